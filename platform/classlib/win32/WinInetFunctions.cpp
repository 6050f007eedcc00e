#include "platform/classlib/win32/WinInetFunctions.h"

namespace keld {

WinInetFunctionTable g_wininet;

namespace {
void FillWinInet(ProcFinder& find) { KELD_WININET_FUNCTIONS(KELD_FIND_PROC, g_wininet) }
}  // namespace

bool WinInetLoaded() {
  static OnDemandLibrary wininet("wininet.dll", FillWinInet);
  return wininet.Load();
}

}  // namespace keld
