// keldhost's upgrade commands run in a private tree against a site on 127.0.0.1.
#ifndef KELD_TESTS_UPGRADE_KELDHOSTUPGRADEFIXTURE_H
#define KELD_TESTS_UPGRADE_KELDHOSTUPGRADEFIXTURE_H

#include "ChildProcess.h"
#include "LoopbackServers.h"
#include "TempTree.h"

#include <OstrelKeld/classlib/OleDateTime.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Today's day number as the policy counts days: whole days since 30 December 1899.
inline long Today() { return static_cast<long>(COleDateTime::GetCurrentTime().m_dt); }

struct KeldhostUpgrade : ::testing::Test {
  void SetUp() override {
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("KELD_WEB_BASE_URL", server.BaseURL().c_str(), 1);
    setenv("KELD_SITE_POLICY", tree.Path("site/policy.ini").c_str(), 1);
  }

  // prefix: a command that runs keldhost (setpriv ...), or nothing.
  ChildOutcome Run(std::vector<std::string> args, const std::vector<std::string>& prefix = {}) {
    args.insert(args.begin(), KELDHOST_FILE);
    args.insert(args.begin(), prefix.begin(), prefix.end());
    return RunChild(args, tree.Root());
  }

  TempTree tree;
  LoopbackHttpServer server;
};

#endif
