// A writer killed at a random moment never leaves a damaged or empty store: every
// write it finished is still there and the file is whole.
#include "platform/os/Profile.h"
#include "platform/os/posix/ProfileFile.h"
#include "platform/os/ProfileParser.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unordered_map>
#include <unistd.h>
#include <vector>

namespace {

// Each trial forks a writer that stores K0, K1 and so on, each key with its own number as value,
// and sends a number down a pipe once that write has returned. The parent kills it at a random
// moment, reads the numbers that got through and checks the file against them.
TEST(ProfileCrashTest, KilledWriterLeavesEveryFinishedWrite) {
  TempTree tree;
  const std::string file = tree.Path("appdata/app.keldf");
  // A large entry makes each write long enough for kills to land inside it.
  const std::string padding(256 * 1024, 'p');
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "Padding", padding.c_str(), file.c_str()));

  std::mt19937 random(std::random_device{}());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // lastDone is the highest number reported so far, over all trials; -1 makes the first writer
  // start at K0.
  int trials = 0, lastDone = -1;
  for (; trials < 300 && std::chrono::steady_clock::now() < deadline; ++trials) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    // A write that landed but was killed before its report is repeated here with the same value,
    // so the checks still hold.
    const int first = lastDone + 1;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(report[0]);
      for (int i = first;; ++i) {
        std::string key = "K" + std::to_string(i);
        if (!KeldWritePrivateProfileString("RootKey", key.c_str(), std::to_string(i).c_str(), file.c_str())) _exit(3);
        // Told only once the write has returned.
        if (write(report[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
      }
    }
    // Without this close the parent would hold a write end itself, and the read loop below would
    // block instead of reaching end of file.
    close(report[1]);
    usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, exit " << WEXITSTATUS(status);
    // Reports sent before the kill stay in the pipe, so draining it after waitpid loses none.
    int done;
    while (read(report[0], &done, sizeof done) == static_cast<ssize_t>(sizeof done)) lastDone = done;
    close(report[0]);

    std::string bytes;
    ASSERT_TRUE(ReadProfileBytes(file.c_str(), bytes)) << "trial " << trials;
    ASSERT_TRUE(bytes.size() > padding.size() && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0)
        << "trial " << trials << ": the store is cut, " << bytes.size() << " bytes";
    std::unordered_map<std::string_view, std::string_view> entries;
    CProfileLineReader reader(bytes);
    for (ProfileLine line; reader.Next(line);)
      if (line.kind == ProfileLineKind::Entry) entries.emplace(line.name, line.value);
    ASSERT_EQ(entries["Padding"], padding) << "trial " << trials;
    // A missing key makes operator[] insert an empty value, which then fails the comparison.
    for (int i = 0; i <= lastDone; ++i)
      ASSERT_EQ(entries["K" + std::to_string(i)], std::to_string(i))
          << "trial " << trials << ": finished write of K" << i << " lost";
  }
  // The next write clears the temporary copies killed writers left.
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "Last", "1", file.c_str()));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(tree.Path("appdata")))
    if (entry.path().filename() != "app.keldf") left.push_back(entry.path().filename().string());
  // The message is evaluated only on failure, so front() is not called on an empty vector.
  EXPECT_TRUE(left.empty()) << left.size() << " left, first " << left.front();
  EXPECT_GE(trials, 100) << "too few trials in the time";
  RecordProperty("trials", trials);
  RecordProperty("writes", lastDone + 1);
  EXPECT_GT(lastDone, 0) << "no write ever finished before a kill";
}

}  // namespace
