// What the tests of the library's bitmap dialogs share: a headless display, a
// private folder tree with a module initialised in it, a fake desktop opener that
// records the pages it is asked for, and a driver that acts inside a modal loop.
#ifndef KELD_TESTS_UI_DIALOGTESTSUPPORT_H
#define KELD_TESTS_UI_DIALOGTESTSUPPORT_H

#include "tests/gui/HeadlessFixture.h"

#ifndef _WIN32
#include "FakePrograms.h"
#endif
#include "TempTree.h"

#include <OstrelKeld/KeldModule.h>

#include <OstrelKeld/classlib/ModuleState.h>

#include "KeldBuildSettings.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A control's rectangle in its dialog's client coordinates.
inline CRect RectIn(const CWnd& dialog, const CWnd& control) {
  CRect r;
  control.GetWindowRect(&r);
  dialog.ScreenToClient(&r);
  return r;
}

// What the desktop opener is given for a page of the family site: the shell
// opens a "www." target as http.
inline std::string OpenedAs(const CString& target) {
  std::string t = target.GetString();
  return t.rfind("www.", 0) == 0 ? "http://" + t : t;
}

// A pixel of a bitmap as it is stored.
inline COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
#ifdef _WIN32
  // Read whole once: a read a pixel at a time costs Wine seconds for a logo. The
  // system never hands out a deleted bitmap's handle again as the same value.
  struct Read {
    BITMAP size{};
    std::vector<RGBQUAD> pixels;
  };
  static std::map<HBITMAP, Read> reads;
  auto it = reads.find(bitmap);
  if (it == reads.end()) {
    Read read;
    if (!GetObjectA(bitmap, sizeof read.size, &read.size)) return CLR_INVALID;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = read.size.bmWidth;
    info.bmiHeader.biHeight = -read.size.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    read.pixels.assign(static_cast<size_t>(read.size.bmWidth) * read.size.bmHeight, RGBQUAD{});
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, read.size.bmHeight, read.pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != read.size.bmHeight) return CLR_INVALID;
    it = reads.emplace(bitmap, std::move(read)).first;
  }
  const Read& read = it->second;
  if (x < 0 || y < 0 || x >= read.size.bmWidth || y >= read.size.bmHeight) return CLR_INVALID;
  const RGBQUAD& q = read.pixels[static_cast<size_t>(y) * read.size.bmWidth + x];
  return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
#else
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(bitmap));
  COLORREF c = memory.GetPixel(x, y);
  memory.SelectObject(old);
  return c;
#endif
}

// A dialog under test that counts the times it is cancelled.
template <class Dialog>
class CancelCounting : public Dialog {
public:
  using Dialog::Dialog;
  void OnCancel() override {
    ++cancels;
    Dialog::OnCancel();
  }
  int cancels = 0;
};

// The dialog in front of the user while its modal loop runs, or null; with
// shownOnly false also one the system has not shown yet.
inline CDialog* ModalDialogInFront(bool shownOnly = true) {
#ifdef _WIN32
  struct Search {
    bool shownOnly;
    HWND found;
  } search{shownOnly, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        char name[16] = "";
        GetClassNameA(w, name, sizeof name);
        if (std::string(name) != "#32770" || (s->shownOnly && !IsWindowVisible(w))) return TRUE;
        s->found = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  HWND found = search.found;
#else
  (void)shownOnly;
  HWND found = keld::gui::ModalWindow();
#endif
  return found ? dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(found)) : nullptr;
}

// Runs a step inside whatever modal loop is running, on the loop's first idle
// moment after its first paint: a hidden window's 1 ms timer. A step that returns
// false (its window not on screen yet) is tried again on the next tick, up to
// `tries` times; then the dialog in front is ended, so that a step that never
// happens fails the test instead of leaving the loop waiting for ever.
class ModalDriver : public CWnd {
public:
  explicit ModalDriver(std::function<bool()> step, int tries = 500) : m_step(std::move(step)), m_tries(tries) {
    CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
    SetTimer(1, 1);
  }
  bool Ran() const { return m_ran; }

protected:
  void OnTimer(UINT_PTR id) override {
    KillTimer(id);
    if (m_step()) {
      m_ran = true;
    } else if (--m_tries > 0) {
      SetTimer(1, 1);
    } else if (CDialog* dialog = ModalDialogInFront(false)) {
      dialog->EndDialog(IDCANCEL);
    }
  }

private:
  std::function<bool()> m_step;
  int m_tries;
  bool m_ran = false;
};

#ifdef _WIN32
// Whether this process started a program since the last look. The shell starts
// the page opener (winebrowser) before it returns, and a program started by one
// in a job is in the job at once: the job's notices say so without waiting.
inline bool StartedAProgram() {
  static const HANDLE port = [] {
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    HANDLE queue = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT link{job, queue};
    if (!job || !queue || !SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &link, sizeof link) ||
        !AssignProcessToJobObject(job, GetCurrentProcess()))
      ADD_FAILURE() << "no job for this process: " << GetLastError();
    return queue;
  }();
  bool started = false;
  DWORD message = 0;
  ULONG_PTR key = 0;
  LPOVERLAPPED processId = nullptr;
  while (GetQueuedCompletionStatus(port, &message, &key, &processId, 0))
    if (message == JOB_OBJECT_MSG_NEW_PROCESS &&
        static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(processId)) != GetCurrentProcessId())
      started = true;
  return started;
}
#endif

class DialogTest : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    unsetenv("KELD_SNAPSHOT_DIR");
#ifdef _WIN32
    // The shell hands pages to winebrowser, which starts the stand-in xdg-open the
    // run put on the Unix PATH; it writes its arguments to this file.
    const char* record = std::getenv("KELD_TEST_OPENER_RECORD");
    ASSERT_NE(record, nullptr) << "run through tests/windows/gui/ui-suite.sh";
    openerRecord = std::string("Z:") + record;
    ForgetOpened();
#else
    bin = tree.Path("bin");
    std::filesystem::create_directories(bin);
    PutFirstOnPath(bin);
    unsetenv("BROWSER");
    openerRecord = tree.Path("opener.args");
    WriteArgvRecorder(bin + "/xdg-open", openerRecord);
#endif
  }
  void Init(const char* appName) { ASSERT_TRUE(module.KeldInit(appName, nullptr)); }
  // The pages the opener was asked for (at most the last one), without $0.
  std::vector<std::string> Opened() {
#ifdef _WIN32
    // The opener writes its record after the shell has returned: when the shell
    // started it, wait for the record; when nothing was started, nothing comes.
    if (StartedAProgram()) PumpUntil([&] { return std::filesystem::exists(openerRecord); }, 3000);
    std::ifstream in(openerRecord, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> argv;
    for (std::string::size_type start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
      argv.push_back(text.substr(start, end - start));
#else
    std::vector<std::string> argv = ReadArgv(openerRecord);
#endif
    if (!argv.empty()) argv.erase(argv.begin());
    return argv;
  }
  void ForgetOpened() {
    std::filesystem::remove(openerRecord);
#ifdef _WIN32
    StartedAProgram();
#endif
  }
  // Creates a dialog without a modal loop, shows it and lets it paint once.
  template <class Dialog>
  void Open(Dialog& dialog, UINT templateId) {
    ASSERT_TRUE(dialog.Create(templateId, nullptr));
    dialog.ShowWindow(SW_SHOW);
#ifdef _WIN32
    // The keyboard goes to the active window.
    SetForegroundWindow(dialog.m_hWnd);
#endif
    gui->Pump();
  }
  // A click at a screen point from inside a modal loop: the headless loop takes
  // it from its queue, real windows get it from the system at once.
  void ClickInModalLoop(CPoint screenPoint, int button = 1) {
#ifdef _WIN32
    gui->Click(screenPoint.x, screenPoint.y, button);
#else
    gui->QueueClick(screenPoint.x, screenPoint.y, button);
#endif
  }
  // A left press at one client point and its release at another.
  void PressRelease(const CWnd& wnd, CPoint press, CPoint release) {
    PointAt(wnd, press.x, press.y);
    gui->PressButton(1);
    PointAt(wnd, release.x, release.y);
    gui->ReleaseButton(1);
  }

  TempTree tree;
  std::string bin;
  std::string openerRecord;
  CKeldModule module;
  // Templates and bitmaps are the library's own resources.
  AFX_MAINTAIN_STATE2 libraryResources{AfxGetStaticModuleState()};
};

// A dialog test with the program's logo, for the dialogs that draw one.
class LogoDialogTest : public DialogTest {
protected:
  void InitWithLogo(const char* appName) {
    Init(appName);
    logo.reset(module.GetAppBitMap());
    ASSERT_NE(logo, nullptr);
  }
  // The dialog goes before the logo it draws.
  std::unique_ptr<CBitmap> logo;
};

#endif
