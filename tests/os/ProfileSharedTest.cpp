// The store shared by several processes of several users: a second user's writes in
// a sticky folder, a folder a user may not write, and many writers at once.
#include "platform/os/Profile.h"
#include "platform/os/ProfileParser.h"

#include "ProfileWriterKeys.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Checks writes to one profile file made by separate processes, as root and as uid 65534, through
// the helper's exit code and output and the file's bytes, inode, owner and mode. Start launches a
// helper with its stdout on a pipe; Finish drains the pipe, then reaps the process. RunHelper does
// both for one helper, while LostKeys starts all its writers before finishing the first, so that
// they can overlap. The fixture skips its tests unless run as root, and Folder sets the mode that
// decides how the second user may write.
extern char** environ;

namespace {

const char* const kAsNobody[] = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};

struct Child {
  pid_t pid = -1;
  int out = -1;
};

// Starts the writer helper, as root or as the unprivileged user 65534.
Child Start(bool asNobody, const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  if (asNobody) argv.assign(std::begin(kAsNobody), std::end(kAsNobody));
  argv.push_back(KELD_PROFILE_WRITER);
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  // raw borrows the strings' own buffers, so argv must be complete by now and outlive the spawn: a
  // later push_back could reallocate and leave these pointers dangling.
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  Child child;
  if (posix_spawnp(&child.pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // With this end still open in the parent, the read loop in Finish would never see end of file,
  // and children started later would inherit it.
  close(pipeFds[1]);
  child.out = pipeFds[0];
  return child;
}

// Waits for the child; its output and exit code.
std::pair<std::string, int> Finish(Child child) {
  // The pipe is drained before waitpid, because a child blocked on a full pipe never exits. If
  // pipe() failed in Start, child.out is -1 and read ends the loop at once.
  std::string out;
  char buffer[256];
  ssize_t got;
  while ((got = read(child.out, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(got));
  close(child.out);
  int status = 0;
  if (child.pid < 0 || waitpid(child.pid, &status, 0) != child.pid) return {out, -1};
  // Death by a signal becomes 128 plus its number, as in a shell: SIGKILL (9) gives 137.
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

std::pair<std::string, int> RunHelper(bool asNobody, const std::vector<std::string>& args) {
  return Finish(Start(asNobody, args));
}

// Runs writers "w<i>_" of keys keys each, alternately as root and as the second
// user, and counts the keys missing from the file after them all.
int LostKeys(const std::string& file, int writers, int keys) {
  std::vector<Child> children;
  for (int i = 0; i < writers; ++i)
    children.push_back(Start(i % 2 == 1, {"many", file, WriterPrefix(i), std::to_string(keys)}));
  for (int i = 0; i < writers; ++i) {
    auto [out, code] = Finish(children[static_cast<size_t>(i)]);
    EXPECT_EQ(code, 0) << "writer " << i << ": " << out;
    // EXPECT rather than ASSERT: ASSERT cannot be used in a function returning a value, and the
    // loop must go on to reap the other writers.
    EXPECT_EQ(out, "failed=0 broken=0 lost=0\n") << "writer " << i;
  }
  std::string bytes = TempTree::ReadFile(file);
  return MissingWriterKeys(bytes, writers, keys);
}

class ProfileSharedTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a second user (setpriv --reuid=65534)";
    chmod(m_tree.Root().c_str(), 0755);
    chmod(m_tree.Path("appdata").c_str(), 0755);
  }
  // The shared folder, with the mode an administrator gave it.
  std::string Folder(mode_t mode) {
    std::string folder = m_tree.Path("appdata/shared");
    // An existing folder is left with its files, so a second call only sets the mode and returns
    // the path. The chmod gives the exact bits whatever the umask.
    std::filesystem::create_directory(folder);
    chmod(folder.c_str(), mode);
    return folder;
  }
  std::string Value(const std::string& file, const char* key) {
    char buffer[260];
    KeldGetPrivateProfileString("RootKey", key, "", buffer, sizeof buffer, file.c_str());
    return buffer;
  }

  TempTree m_tree;
};

// In a sticky folder only root or the owner of the file or folder may rename over or delete an
// entry. uid 65534 can add files here but not replace root's, so its write must go into the
// existing file, hence the same inode and owner.
TEST_F(ProfileSharedTest, SecondUserWritesAnotherUsersFileInAStickyFolder) {
  std::string file = Folder(01777) + "/app.keldf";
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "39814", file.c_str()));
  struct stat before;
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  ASSERT_EQ(before.st_uid, 0u);

  auto [out, code] = RunHelper(true, {"set", file, "RootKey", "DEBUG", "FILE"});
  ASSERT_EQ(code, 0) << "error " << out;

  EXPECT_EQ(Value(file, "W0"), "39814");
  EXPECT_EQ(Value(file, "DEBUG"), "FILE");
  EXPECT_EQ(TempTree::ReadFile(file), "[RootKey]\r\nW0=39814\r\nDEBUG=FILE\r\n");
  struct stat after;
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten where it stands";
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(RunHelper(true, {"get", file, "RootKey", "debug"}).first, "FILE\n");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
    ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file, journal or lock file left";
}

// Without the sticky bit, anyone who can write the folder may replace its entries, so here the
// file ends up owned by uid 65534.
TEST_F(ProfileSharedTest, SecondUserReplacesTheFileInAnOpenFolder) {
  std::string file = Folder(0777) + "/app.keldf";
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "39814", file.c_str()));
  ASSERT_EQ(RunHelper(true, {"set", file, "RootKey", "DEBUG", "POPUP"}).second, 0);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0666u) << "still writable by the first user's programs";
  EXPECT_EQ(Value(file, "W0"), "39814");
  EXPECT_EQ(Value(file, "DEBUG"), "POPUP");
}

TEST_F(ProfileSharedTest, FolderTheUserMayNotWriteRefusesTheWrite) {
  std::string file = Folder(0755) + "/app.keldf";
  TempTree::WriteFile(file, "[RootKey]\r\nW0=1\r\n");
  chmod(file.c_str(), 0644);
  auto [out, code] = RunHelper(true, {"set", file, "RootKey", "W0", "2"});
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, "5\n") << "access denied";
  EXPECT_EQ(TempTree::ReadFile(file), "[RootKey]\r\nW0=1\r\n");
}

// The administrator let everyone write the file but not add files to the folder:
// the file is written where it stands, as the platform's functions would.
TEST_F(ProfileSharedTest, WritableFileInAFolderTheUserMayNotAddToIsWrittenInPlace) {
  std::string file = Folder(0755) + "/app.keldf";
  TempTree::WriteFile(file, "[RootKey]\r\nW0=1\r\n");
  chmod(file.c_str(), 0666);
  struct stat before;
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  auto [out, code] = RunHelper(true, {"set", file, "RootKey", "DEBUG", "FILE"});
  ASSERT_EQ(code, 0) << "error " << out;
  EXPECT_EQ(TempTree::ReadFile(file), "[RootKey]\r\nW0=1\r\nDEBUG=FILE\r\n");
  struct stat after;
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
}

// Four writers per user with 500 keys each make 4000 keys. One would go missing if a writer saved
// text it had read before another's change landed.
TEST_F(ProfileSharedTest, EightWritersOfTwoUsersLoseNoKey) {
  EXPECT_EQ(LostKeys(Folder(0777) + "/app.keldf", 8, 500), 0);
}

// Four writers of two users beside another user who keeps deleting the old lock
// path and planting a symlink, a FIFO and a folder there: every key arrives.
TEST_F(ProfileSharedTest, WritersBesideADeleterAndPlanterLoseNothing) {
  const std::string file = Folder(0777) + "/app.keldf", lockPath = file + ".lock";
  pid_t deleter = fork();
  ASSERT_GE(deleter, 0);
  if (deleter == 0) {
    // The group is changed first, since after setresuid the process has lost the right to do it.
    // _exit ends the forked copy without running the test program's exit handlers.
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(3);
    for (unsigned round = 0;; ++round) {
      // One of these two calls clears what the last round planted: unlink a symlink or FIFO, rmdir
      // an empty folder. Every fourth round plants nothing.
      unlink(lockPath.c_str());
      rmdir(lockPath.c_str());
      switch (round % 4) {
        case 0: (void)!symlink("/nonexistent", lockPath.c_str()); break;
        case 1: mkfifo(lockPath.c_str(), 0666); break;
        case 2: mkdir(lockPath.c_str(), 0777); break;
        default: break;
      }
    }
  }
  const int kWriters = 4, kKeys = 400;
  EXPECT_EQ(LostKeys(file, kWriters, kKeys), 0) << "of " << kWriters * kKeys;
  // The deleter loops forever, so it is killed and reaped before the cleanup; still running, it
  // could plant a new entry after remove_all and spoil the count.
  kill(deleter, SIGKILL);
  waitpid(deleter, nullptr, 0);
  std::filesystem::remove_all(lockPath);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Folder(0777))) ++entries;
  EXPECT_EQ(entries, 1u) << "the store only: no lock file";
}

}  // namespace
