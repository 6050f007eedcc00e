// keldhost's folder, settings and trace commands run as a user or administrator
// would, in a private tree that the runs share.
#ifndef KELD_TESTS_E2E_SETTINGSHOSTFIXTURE_H
#define KELD_TESTS_E2E_SETTINGSHOSTFIXTURE_H

#include "ChildProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline const std::vector<std::string> kRoot;
inline constexpr char kCompany[] = "VORN Ostrel Redevizedo Inc";

class SettingsHost : public ::testing::Test {
protected:
  void SetUp() override { PrepareSecondUser(); }
  // On Linux, with KELD_TEST_AS_USER set, the runs are made as that unprivileged
  // user on a machine an administrator has prepared: the all-users folders are
  // root's, the shared folders under them made by keldhost repair-folders, the
  // documents the user's. Under Wine the second user runs the whole program.
  void PrepareSecondUser();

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
  unsigned m_user = 0;
  std::vector<std::string> m_as;
};

#endif
