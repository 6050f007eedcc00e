// keldhost's settings commands where POSIX shows: the second user set up by
// setpriv, the store's owner, modes, a planted symlink, the terminal message box.
#include "FolderLink.h"
#include "SettingsHostFixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

void SettingsHost::PrepareSecondUser() {
  const char* user = std::getenv("KELD_TEST_AS_USER");
  if (!user || !*user) return;
  // A skip or a failed ASSERT here returns only from this helper. That is enough: SetUp does
  // nothing after the call, and gtest does not run a test's body after either one in SetUp.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a second user";
  m_user = static_cast<unsigned>(std::stoul(user));
  m_as = AsUser(m_user);
  // The second user needs search rights on the root of the tree to reach any file below it.
  fs::permissions(tree.Root(), fs::perms(0755));
  for (const char* own : {"documents", "home"})
    ASSERT_EQ(chown(tree.Path(own).c_str(), m_user, m_user), 0);
  // m_as is already set by now, so the empty prefix kRoot must be passed to keep this one run
  // root's; plain Run would go as the second user.
  ChildOutcome admin = Run({"repair-folders"}, kRoot);
  ASSERT_EQ(admin.exitCode, 0) << admin.out << admin.err;
}

// The shared folder may be root's, but a new file belongs to whoever creates it, so its owner
// tells which user the prefixed command really ran as.
TEST_F(SettingsHost, TheStoreIsWrittenByTheUserWhoSets) {
  ASSERT_EQ(Run({"--app", "Brakvell", "set", "W0", "44000"}).exitCode, 0);
  struct stat file {};
  ASSERT_EQ(stat(tree.Path("appdata/WinVornSys/BRK.keldf").c_str(), &file), 0);
  EXPECT_EQ(file.st_uid, m_user);
}

TEST_F(SettingsHost, TheTraceShowsItsMessageInTheTerminal) {
  // Tracing is off until a mode is stored; without this step the next run would only say so.
  ASSERT_EQ(Run({"logmodes", "Brakvell", "both"}).exitCode, 0);
  ChildOutcome on = Run({"--app", "Brakvell", "trace", "hello", "there"});
  EXPECT_EQ(on.exitCode, 0);
  EXPECT_NE(on.err.find("hello there\n"), std::string::npos) << on.err;  // the message box
}

TEST_F(SettingsHost, AnotherUserCannotWriteARestrictedStore) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a second user";
  ASSERT_EQ(Run({"--app", "Brakvell", "set", "W0", "1"}).exitCode, 0);
  fs::permissions(tree.Root(), fs::perms(0755));
  // Both modes matter: write access to the folder would allow a new file to be put in place of the
  // store, and write access to the file would allow a change in place. Reading stays open to all.
  fs::permissions(tree.Path("appdata/WinVornSys"), fs::perms(0755));
  fs::permissions(tree.Path("appdata/WinVornSys/BRK.keldf"), fs::perms(0644));
  // The writer must differ from the store's owner: if the tests already run as 65534, 65533 is
  // taken instead.
  const std::vector<std::string> nobody = AsUser(m_user == 65534 ? 65533 : 65534);
  ChildOutcome run = Run({"--app", "Brakvell", "set", "W0", "2"}, nobody);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("cannot store W0 in " + tree.Path("appdata/WinVornSys/BRK.keldf")), std::string::npos)
      << run.err;
  // The old value 1 shows that the refused write left the store whole.
  ChildOutcome read = Run({"--app", "Brakvell", "get", "W0"}, nobody);
  EXPECT_EQ(read.out, "1\n");
}

TEST_F(SettingsHost, RepairFoldersMendsTheModes) {
  const std::string folders[] = {tree.Path(std::string("appdata/") + kCompany), tree.Path("appdata/WinVornSys"),
                                 tree.Path(std::string("common/") + kCompany),
                                 tree.Path(std::string("common/") + kCompany + "/VornSys")};
  ChildOutcome run = Run({"repair-folders"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const std::string& folder : folders) EXPECT_EQ(fs::status(folder).permissions(), fs::perms::all) << folder;

  // An administrator's tool left the settings folder closed to other users.
  fs::permissions(folders[1], fs::perms(0755));
  run = Run({"repair-folders"});
  // Only a folder's owner or root may change its mode. The second user's run therefore reports the
  // refusal, leaves 0755 as it was and exits 1, while root's run mends it and names the mode it
  // found.
  const std::string line = AsRoot() ? "given shared access (mode was 0755): " + folders[1] + "\n"
                                    : "NOT shared: " + folders[1] + " (error 5: Access is denied.)\n";
  EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
  EXPECT_EQ(run.exitCode, AsRoot() ? 0 : 1) << run.err;
  EXPECT_EQ(fs::status(folders[1]).permissions(), AsRoot() ? fs::perms::all : fs::perms(0755));
  EXPECT_EQ(run.err, AsRoot() ? "" : "keldhost: 1 shared folder is not shared (run this as root)\n");
}

TEST_F(SettingsHost, APlantedLinksTargetIsNotOpenedToAll) {
  const std::string system = tree.Path(std::string("common/") + kCompany + "/VornSys");
  // Run as root, who may change any folder's mode, so only the command's own refusal to follow the
  // link can keep documents closed.
  ASSERT_EQ(Run({"repair-folders"}, kRoot).exitCode, 0);
  fs::remove_all(system);
  ASSERT_TRUE(PlantFolderLink(tree.Path("documents"), system));
  EXPECT_EQ(Run({"repair-folders"}, kRoot).exitCode, 1);
  EXPECT_NE(fs::status(tree.Path("documents")).permissions(), fs::perms::all);
}

TEST_F(SettingsHost, ALockTimeOutAndARefusedFileAreNamedAsTheReason) {
  ASSERT_EQ(Run({"--app", "Brakvell", "set", "W0", "1"}).exitCode, 0);
  const std::string file = tree.Path("appdata/WinVornSys/BRK.keldf");
  // Another program holds the writers' lock on the folder past the wait.
  const int folder = open(tree.Path("appdata/WinVornSys").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX), 0);
  ChildOutcome held = Run({"--app", "Brakvell", "set", "W0", "2"});
  // Releases the lock; otherwise the second half would time out too and never reach the refused
  // file.
  close(folder);
  EXPECT_EQ(held.exitCode, 1);
  EXPECT_EQ(held.err, "keldhost: cannot store W0 in " + file +
                          ": another program holds the settings lock; the wait for it timed out\n");

  // A folder in the store's place is refused even to root, whom a read-only mode would not stop.
  fs::remove(file);
  fs::create_directory(file);
  ChildOutcome refused = Run({"--app", "Brakvell", "set", "W0", "2"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "keldhost: cannot store W0 in " + file +
                             ": access is denied (the file is not a plain file this user may write)\n");
}
