// keldhost's folder, settings and trace commands, run as a user or administrator
// would, in a private tree that the runs share.
#include "ChildProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kRoot;

// Runs as root, or (KELD_TEST_AS_USER set) as that unprivileged user on a machine
// an administrator has prepared: the all-users folders are root's, the shared
// folders under them made by keldhost repair-folders, the documents the user's.
class SettingsHost : public ::testing::Test {
protected:
  void SetUp() override {
    const char* user = std::getenv("KELD_TEST_AS_USER");
    if (!user || !*user) return;
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a second user";
    m_user = static_cast<uid_t>(std::stoul(user));
    m_as = AsUser(m_user);
    fs::permissions(tree.Root(), fs::perms(0755));
    for (const char* own : {"documents", "home"})
      ASSERT_EQ(chown(tree.Path(own).c_str(), m_user, m_user), 0);
    ChildOutcome admin = Run({"repair-folders"}, kRoot);
    ASSERT_EQ(admin.exitCode, 0) << admin.out << admin.err;
  }

  // As the test's user, or with prefix (a command that runs keldhost) as another.
  ChildOutcome Run(const std::vector<std::string>& args) { return Run(args, m_as); }
  ChildOutcome Run(const std::vector<std::string>& args, const std::vector<std::string>& prefix) {
    std::vector<std::string> argv = prefix;
    argv.push_back(KELDHOST_FILE);
    argv.insert(argv.end(), args.begin(), args.end());
    return RunChild(argv, tree.Root());
  }
  bool AsRoot() const { return m_as.empty(); }

  TempTree tree;
  uid_t m_user = 0;
  std::vector<std::string> m_as;
};

}  // namespace

TEST_F(SettingsHost, FoldersListsTheLayout) {
  ChildOutcome run = Run({"--app", "Brakvell", "folders"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string company = "VORN Ostrel Redevizedo Inc";
  for (const std::string& line : {
           "All users:             " + tree.Path("appdata") + "\n",
           "Family root:           " + tree.Path("appdata/") + company + "/\n",
           "Settings folder:       " + tree.Path("appdata/WinVornSys/") + "\n",
           "System folder:         " + tree.Path("common/") + company + "/VornSys/\n",
           "Documents:             " + tree.Path("documents/") + "\n",
           "Application folder:    " + tree.Path("documents/VORN/Brakvell/") + "\n",
           "Autosave folder:       " + tree.Path("documents/VORN/Brakvell/Autosave/") + "\n",
           "Settings file:         " + tree.Path("appdata/WinVornSys/BRK.keldf") + "\n",
           "Trace file:            " + tree.Path("documents/SpecialDebug_Brakvell.txt") + "\n",
       })
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  EXPECT_TRUE(fs::is_directory(tree.Path("common/") + company + "/VornSys"));
}

TEST_F(SettingsHost, SetAndGetForTheRunningAndANamedApplication) {
  EXPECT_EQ(Run({"--app", "Brakvell", "set", "W0", "  44000 "}).exitCode, 0);
  ChildOutcome get = Run({"--app", "brakvell", "get", "W0"});
  EXPECT_EQ(get.exitCode, 0);
  EXPECT_EQ(get.out, "44000\n");
  EXPECT_EQ(Run({"get-for", "Brakvell", "w0"}).out, "44000\n");
  struct stat file {};
  ASSERT_EQ(stat(tree.Path("appdata/WinVornSys/BRK.keldf").c_str(), &file), 0);
  EXPECT_EQ(file.st_uid, m_user);  // written by the user the suite runs as
  EXPECT_EQ(Run({"set-for", "Tessaloft32", "Check For Upgrade", "NO"}).exitCode, 0);
  EXPECT_EQ(Run({"--app", "Tessaloft32", "get", "Check For Upgrade"}).out, "NO\n");
  EXPECT_EQ(Run({"--app", "Tessaloft32", "get", "W0"}).out, "\n");

  ChildOutcome unknown = Run({"set-for", "Nothing Known", "W0", "1"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.err, "keldhost: Nothing Known has no settings store (not in the catalogue)\n");
  EXPECT_EQ(Run({"get-for", "Brakvell"}).exitCode, 2);
}

TEST_F(SettingsHost, AStoreThatCannotBeWrittenExitsOneWithAReason) {
  fs::create_directories(tree.Path("appdata/WinVornSys/BRK.keldf"));
  ChildOutcome run = Run({"--app", "Brakvell", "set", "W0", "1"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err.rfind("keldhost: cannot store W0 in " + tree.Path("appdata/WinVornSys/BRK.keldf") + ": ", 0),
            0u)
      << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

TEST_F(SettingsHost, AnotherUserCannotWriteARestrictedStore) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a second user";
  ASSERT_EQ(Run({"--app", "Brakvell", "set", "W0", "1"}).exitCode, 0);
  fs::permissions(tree.Root(), fs::perms(0755));
  fs::permissions(tree.Path("appdata/WinVornSys"), fs::perms(0755));
  fs::permissions(tree.Path("appdata/WinVornSys/BRK.keldf"), fs::perms(0644));
  const std::vector<std::string> nobody = AsUser(m_user == 65534 ? 65533 : 65534);
  ChildOutcome run = Run({"--app", "Brakvell", "set", "W0", "2"}, nobody);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("cannot store W0 in " + tree.Path("appdata/WinVornSys/BRK.keldf")), std::string::npos)
      << run.err;
  ChildOutcome read = Run({"--app", "Brakvell", "get", "W0"}, nobody);
  EXPECT_EQ(read.out, "1\n");
}

TEST_F(SettingsHost, TraceFollowsTheStoredModes) {
  ChildOutcome off = Run({"--app", "Brakvell", "trace", "nothing"});
  EXPECT_EQ(off.exitCode, 0);
  EXPECT_NE(off.err.find("tracing is off for Brakvell"), std::string::npos);
  EXPECT_FALSE(fs::exists(tree.Path("documents/SpecialDebug_Brakvell.txt")));

  EXPECT_EQ(Run({"logmodes", "Brakvell", "both"}).exitCode, 0);
  EXPECT_EQ(Run({"logmodes", "brakvell"}).out, "both\n");
  ChildOutcome on = Run({"--app", "Brakvell", "trace", "hello", "there"});
  EXPECT_EQ(on.exitCode, 0);
  EXPECT_EQ(on.out, tree.Path("documents/SpecialDebug_Brakvell.txt") + "\n");
  EXPECT_NE(on.err.find("hello there\n"), std::string::npos) << on.err;  // the message box
  std::string text = TempTree::ReadFile(tree.Path("documents/SpecialDebug_Brakvell.txt"));
  EXPECT_EQ(text.rfind("**********\r\n**********\r\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 15), "hello there\r\n\r\n");

  EXPECT_EQ(Run({"logmodes", "Brakvell", "off"}).exitCode, 0);
  EXPECT_EQ(Run({"logmodes", "Brakvell"}).out, "off\n");
  EXPECT_EQ(Run({"logmodes", "Brakvell", "loud"}).exitCode, 2);
}

TEST_F(SettingsHost, RepairFoldersMakesAndMendsTheSharedFolders) {
  const std::string company = "VORN Ostrel Redevizedo Inc";
  const std::string folders[] = {tree.Path("appdata/") + company, tree.Path("appdata/WinVornSys"),
                                 tree.Path("common/") + company, tree.Path("common/") + company + "/VornSys"};
  ChildOutcome run = Run({"repair-folders"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string expected;
  for (const std::string& folder : folders) expected += (AsRoot() ? "created: " : "already shared: ") + folder + "\n";
  EXPECT_EQ(run.out, expected);
  for (const std::string& folder : folders) EXPECT_EQ(fs::status(folder).permissions(), fs::perms::all) << folder;

  // An administrator's tool left the settings folder closed to other users.
  fs::permissions(folders[1], fs::perms(0755));
  run = Run({"repair-folders"});
  const std::string line = AsRoot() ? "given shared access (mode was 0755): " + folders[1] + "\n"
                                    : "NOT shared: " + folders[1] + " (error 5: Access is denied.)\n";
  EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
  EXPECT_EQ(run.exitCode, AsRoot() ? 0 : 1) << run.err;
  EXPECT_EQ(fs::status(folders[1]).permissions(), AsRoot() ? fs::perms::all : fs::perms(0755));
  EXPECT_EQ(run.err, AsRoot() ? "" : "keldhost: 1 shared folder is not shared (run this as root)\n");

  // A link planted in a shared folder's place is not followed.
  fs::remove_all(folders[3]);
  fs::create_directory_symlink(tree.Path("documents"), folders[3]);
  run = Run({"repair-folders"}, kRoot);
  EXPECT_NE(run.out.find("NOT shared: " + folders[3] + " (error 1921: "), std::string::npos) << run.out;
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(fs::status(tree.Path("documents")).permissions(), fs::perms::all);
}
