// Several processes writing one store at once, and writers killed at any moment:
// no finished write is lost and the store is always whole.
#include "platform/os/Profile.h"
#include "platform/os/ProfileParser.h"
#include "platform/os/ProfileStorage.h"

#include "HelperProcess.h"
#include "ProfileWriterKeys.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr const char* kWriter = "keld_profile_writer.exe";

// Writers "w<i>_" of keys keys each at once; the keys missing from the store after them all.
int LostKeys(const std::string& file, int writers, int keys) {
  std::vector<std::unique_ptr<CHelperProcess>> children;
  for (int i = 0; i < writers; ++i)
    children.push_back(std::make_unique<CHelperProcess>(
        kWriter, std::vector<std::string>{"many", file, WriterPrefix(i), std::to_string(keys)}));
  for (int i = 0; i < writers; ++i) {
    CHelperProcess& child = *children[static_cast<size_t>(i)];
    EXPECT_TRUE(child.Started()) << "writer " << i;
    EXPECT_EQ(child.Wait(), 0) << "writer " << i << ": " << child.Output();
    EXPECT_EQ(child.Output(), "failed=0 broken=0 lost=0\n") << "writer " << i;
  }
  const std::string bytes = TempTree::ReadFile(file);
  return MissingWriterKeys(bytes, writers, keys);
}

TEST(ProfileWritersTest, SixWriterProcessesLoseNoKey) {
  TempTree tree;
  const int kWriters = 6, kKeys = 150;
  EXPECT_EQ(LostKeys(tree.Path("appdata/app.keldf"), kWriters, kKeys), 0) << "of " << kWriters * kKeys;
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tree.Path("appdata"))) ++entries;
  EXPECT_EQ(entries, 1u) << "the store only";
}

// The same while another program holds the file open without delete sharing, so
// that every write lands in place: the writers' lock still orders them.
TEST(ProfileWritersTest, WritersInPlaceLoseNoKey) {
  TempTree tree;
  const std::string file = tree.Path("appdata/app.keldf");
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "39814", file.c_str()));
  HANDLE holder = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const int kWriters = 4, kKeys = 50;
  EXPECT_EQ(LostKeys(file, kWriters, kKeys), 0) << "of " << kWriters * kKeys;
  CloseHandle(holder);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tree.Path("appdata"))) ++entries;
  EXPECT_EQ(entries, 1u) << "the store only";
}

// Killed at a random moment, a writer leaves the store whole: the padding it began
// with, and its keys K0..Kn without a gap (each write keeps the ones before it).
TEST(ProfileWritersTest, KilledWriterLeavesTheStoreWhole) {
  TempTree tree;
  const std::string file = tree.Path("appdata/app.keldf");
  // A large entry makes each write long enough for kills to land inside it.
  const std::string padding(256 * 1024, 'p');
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "Padding", padding.c_str(), file.c_str()));
  std::mt19937 random(std::random_device{}());
  int seen = 0;
  for (int trial = 0; trial < 12; ++trial) {
    SCOPED_TRACE(trial);
    CHelperProcess writer(kWriter, {"many", file, "K", "100000"});
    ASSERT_TRUE(writer.Started());
    Sleep(std::uniform_int_distribution<DWORD>(300, 900)(random));
    writer.Kill();

    std::string bytes;
    ASSERT_TRUE(ReadProfileBytes(file.c_str(), bytes));
    ASSERT_TRUE(bytes.size() > padding.size() && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0)
        << "the store is cut, " << bytes.size() << " bytes";
    std::string_view value;
    ASSERT_TRUE(ProfileFindValue(bytes, "RootKey", "Padding", value));
    ASSERT_EQ(value, padding);
    int keys = 0;
    while (ProfileFindValue(bytes, "RootKey", "K" + std::to_string(keys), value)) ++keys;
    for (int k = keys; k < keys + 50; ++k)
      ASSERT_FALSE(ProfileFindValue(bytes, "RootKey", "K" + std::to_string(k), value)) << "a gap before K" << k;
    seen += keys > 0;
  }
  // The next write clears the temporary copies killed writers left.
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "Last", "1", file.c_str()));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tree.Path("appdata"))) ++entries;
  EXPECT_EQ(entries, 1u);
  EXPECT_GT(seen, 0) << "no write ever finished before a kill";
}

}  // namespace
