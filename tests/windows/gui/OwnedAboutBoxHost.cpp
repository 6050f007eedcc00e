// A host of its own on Windows: a window it made itself owns the about box it
// shows. A timer of the thread, run by the box's modal loop, finds the box, notes
// its owner (GetWindow GW_OWNER) and closes it. Exit 0: owned by the host's
// window; 1: another owner; 2: no box came.
#include <OstrelKeld/OstrelKeld.h>

#include <cstdio>

namespace {

HWND g_host = nullptr;
HWND g_owner = nullptr;
bool g_found = false;
int g_ticks = 0;

void CALLBACK LookForTheBox(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = FindWindowA(nullptr, "About Brakvell");
  if (box && !g_found) {
    g_found = true;
    g_owner = GetWindow(box, GW_OWNER);
    PostMessageA(box, WM_CLOSE, 0, 0);
  } else if (!g_found && ++g_ticks > 1200) {
    PostQuitMessage(2);
  }
}

}  // namespace

int main() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "KeldOwnerHost";
  RegisterClassA(&windowClass);
  g_host = CreateWindowExA(0, "KeldOwnerHost", "Host Window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 320, 200,
                           nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!g_host) return 3;

  CKeldModule module;
  if (!module.KeldInit("Brakvell", nullptr)) return 4;
  SetTimer(nullptr, 0, 50, LookForTheBox);
  module.AboutBox(false, KeldWndFromHandle(g_host));
  module.Close();
  if (!g_found) return 2;
  std::printf("host %p, about box owner %p\n", static_cast<void*>(g_host), static_cast<void*>(g_owner));
  return g_owner == g_host ? 0 : 1;
}
