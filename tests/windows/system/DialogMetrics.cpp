// What the on-screen tests need to know of the screen's fonts, asked of the system
// rather than guessed:
//   keld_dialog_metrics.exe DLL TEMPLATE_ID [FACE POINTS WEIGHT]...
// First where the dialog manager puts the controls of the DLL's dialog template, in
// pixels of the dialog's client area, "control <id> <left> <top> <width> <height>"
// a line; then for each font "text <face> <points> <weight> <height>", the height
// of a text control fitted to one line of it (the font made at the screen's
// resolution, as the library's text controls make it). Measured as the library's
// windows are meant to see any screen, in 96-dpi units: as a program that
// declares no resolution awareness.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

void PrintTextHeight(const char* face, int points, int weight) {
  HDC screen = GetDC(nullptr);
  LOGFONTA lf{};
  lf.lfHeight = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  lf.lfWeight = weight;
  lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(screen, font);
  SIZE extent{};
  GetTextExtentPoint32A(screen, "Xg", 2, &extent);
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  std::printf("text %s %d %d %ld\n", face, points, weight, extent.cy);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (argc - 3) % 3 != 0) {
    std::fprintf(stderr, "usage: %s DLL TEMPLATE_ID [FACE POINTS WEIGHT]...\n", argv[0]);
    return 2;
  }
  SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_UNAWARE);
  HMODULE dll = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!dll) {
    std::fprintf(stderr, "cannot load %s: %lu\n", argv[1], GetLastError());
    return 1;
  }
  HRSRC found = FindResourceA(dll, MAKEINTRESOURCEA(std::atoi(argv[2])), MAKEINTRESOURCEA(5));
  HGLOBAL loaded = found ? LoadResource(dll, found) : nullptr;
  auto* dialogTemplate = loaded ? static_cast<LPCDLGTEMPLATEA>(LockResource(loaded)) : nullptr;
  if (!dialogTemplate) {
    std::fprintf(stderr, "no dialog template %s: %lu\n", argv[2], GetLastError());
    return 1;
  }
  // The template has no WS_VISIBLE: the dialog is made and measured unseen.
  HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, nullptr, Quiet, 0);
  if (!dialog) {
    std::fprintf(stderr, "cannot make the dialog: %lu\n", GetLastError());
    return 1;
  }
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    std::printf("control %d %ld %ld %ld %ld\n", GetDlgCtrlID(child), r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  DestroyWindow(dialog);
  FreeLibrary(dll);
  for (int i = 3; i + 2 < argc; i += 3) PrintTextHeight(argv[i], std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
  return 0;
}
