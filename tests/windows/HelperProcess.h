// Programs started from the Windows suites: the test helpers that lie beside the
// test program, their output caught in a file, and what Wine offers to plant a
// link from the Linux side.
#ifndef KELD_TESTS_WINDOWS_HELPERPROCESS_H
#define KELD_TESTS_WINDOWS_HELPERPROCESS_H

#include <OstrelKeld/classlib/WinTypes.h>

#include "ProgramFolder.h"

#include <string>
#include <vector>

class CHelperProcess {
public:
  // Starts helper (a program beside this one, e.g. "keld_profile_writer.exe") with
  // args, each quoted; its output goes to a file of its own.
  CHelperProcess(const std::string& helper, const std::vector<std::string>& args);
  ~CHelperProcess();
  CHelperProcess(const CHelperProcess&) = delete;
  CHelperProcess& operator=(const CHelperProcess&) = delete;

  bool Started() const { return m_process != nullptr; }
  // Waits up to timeoutMs; the exit code, or -1 on a time-out (the process is then killed).
  int Wait(DWORD timeoutMs = 60000);
  void Kill();
  std::string Output() const;

private:
  HANDLE m_process = nullptr;
  std::string m_outputPath;
};

// Makes link a symbolic link to target: the system's way where it works, else
// (under Wine, whose CreateSymbolicLinkA makes nothing) a Unix symlink made with
// /bin/ln. False when neither could.
bool PlantSymbolicLink(const std::string& target, const std::string& link);

#endif
