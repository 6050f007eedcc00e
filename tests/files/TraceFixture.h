// A private tree with the library's file trace switched on, so that a test can
// read what the library traced.
#ifndef KELD_TESTS_FILES_TRACEFIXTURE_H
#define KELD_TESTS_FILES_TRACEFIXTURE_H

#include "TempTree.h"

#include "diag/Trace.h"
#include "platform/os/OsVersion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

class TracedTree : public ::testing::Test {
protected:
  void SetUp() override {
    m_umask = umask(022);
    keld::SetTraceTarget("Tracer", dmFile);
  }
  void TearDown() override {
    keld::SetTraceTarget("", dmOff);
    SetVersionExForTesting(nullptr);
    umask(m_umask);
  }

  std::string TraceFile() const { return tree.Path("documents/SpecialDebug_Tracer.txt"); }
  std::string Trace() const { return TempTree::ReadFile(TraceFile()); }
  // Removing a file that does not exist is no error, so this may come before anything is traced.
  void ClearTrace() const { std::filesystem::remove(TraceFile()); }
  static unsigned ModeOf(const std::string& path) {
    // A failed stat gives a value outside 07777, which no expected mode can equal. Links are
    // followed.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 01000000;
  }
  // Describes another Windows to the library.
  void DescribeWindows(DWORD major, DWORD minor, DWORD platform = VER_PLATFORM_WIN32_NT) {
    // Starts from zero so that nothing from an earlier description remains.
    m_version = OSVERSIONINFOA{};
    m_version.dwOSVersionInfoSize = sizeof m_version;
    m_version.dwMajorVersion = major;
    m_version.dwMinorVersion = minor;
    m_version.dwPlatformId = platform;
    SetVersionExForTesting(&m_version);
  }

  TempTree tree;
  OSVERSIONINFOA m_version{};
  mode_t m_umask = 0;
};

#endif
