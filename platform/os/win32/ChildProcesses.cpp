#include "platform/os/win32/ChildProcesses.h"

#include <map>
#include <mutex>

namespace {

std::mutex g_lock;

std::map<DWORD, HANDLE>& Children() {
  static std::map<DWORD, HANDLE> children;
  return children;
}

}  // namespace

DWORD KeepChildProcess(HANDLE process) {
  DWORD id = GetProcessId(process);
  std::lock_guard<std::mutex> hold(g_lock);
  HANDLE& kept = Children()[id];
  if (kept) CloseHandle(kept);  // an id the system gave again: the old one was never waited for
  kept = process;
  return id;
}

HANDLE TakeChildProcess(DWORD processId) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto found = Children().find(processId);
  if (found == Children().end()) return nullptr;
  HANDLE process = found->second;
  Children().erase(found);
  return process;
}
