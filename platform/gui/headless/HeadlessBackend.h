// The headless backend: windows drawn in memory, input and the clock driven by
// whoever holds it (tests, or nobody when there is no display).
#ifndef KELD_GUI_HEADLESS_HEADLESSBACKEND_H
#define KELD_GUI_HEADLESS_HEADLESSBACKEND_H

#include "platform/gui/standin/Backend.h"

#include <deque>
#include <string>
#include <vector>

namespace keld::gui {

class HeadlessBackend : public Backend {
public:
  bool HasDisplay() const override { return m_pretendDisplay; }
  int Dpi() const override { return m_dpi; }
  CSize ScreenSize() const override { return m_screen; }
  std::vector<CRect> Monitors() override { return m_monitors; }
  std::uint64_t NowMs() override { return m_now; }
  NativeWindow* CreateNative(const NativeWindowInfo& info) override;
  NativeWindow* ForeignNative(std::uintptr_t id) override;
  void SetNativeTitle(NativeWindow* window, const char* utf8) override;
  void SetNativeKind(NativeWindow* window, WindowKind kind) override;
  void DestroyNative(NativeWindow* window) override;
  void MoveNative(NativeWindow* window, const CRect& screenRect) override;
  void ShowNative(NativeWindow*, bool, bool) override {}
  void Present(NativeWindow*, Surface*) override { ++m_presents; }
  bool NextEvent(int timeoutMs, Event& event) override;
  CPoint PointerPos() override { return m_pointer; }
  void GrabPointer(NativeWindow*) override { m_grabbed = true; }
  void UngrabPointer() override { m_grabbed = false; }
  void SetPointerShape(NativeWindow*, PointerShape shape) override { m_cursor = shape; }
  void Beep() override { ++m_beeps; }

  // Test controls.
  void SetDpi(int dpi) { m_dpi = dpi; }
  // A screen made of these monitors (device pixels, the primary first).
  void SetMonitors(const std::vector<CRect>& monitors);
  // Lets modal loops run, in the clock of this backend: a wait with nothing queued
  // moves the clock to its end. A loop left waiting forever with nothing queued
  // aborts the process, so that a test fails instead of hanging.
  void PretendDisplay(bool on) { m_pretendDisplay = on; }
  // Queues input for a modal loop to take in turn.
  void QueueKey(unsigned virtualKey, bool shift = false);
  // Feeds a key press and delivers it.
  void PressKey(unsigned virtualKey, bool shift = false);
  void QueueClick(int screenX, int screenY, int button = 1);
  // Moves the clock forward, firing each timer when it falls due.
  void AdvanceClock(unsigned ms);
  // Feeds pointer input at a screen position and delivers it.
  void MovePointer(int screenX, int screenY);
  void PressButton(int button);
  void ReleaseButton(int button);
  void Click(int screenX, int screenY, int button = 1);
  // Delivers posted messages, due timers and paints.
  void Pump();

  int Beeps() const { return m_beeps; }
  int Presents() const { return m_presents; }
  bool Grabbed() const { return m_grabbed; }
  PointerShape Cursor() const { return m_cursor; }
  int NativeWindows() const { return m_windows; }

private:
  void Feed(EventType type, int button);
  void Queue(EventType type, int x, int y, int button, unsigned key, bool shift = false);

  int m_dpi = 96;
  CSize m_screen{1280, 1024};
  std::vector<CRect> m_monitors{CRect(0, 0, 1280, 1024)};
  std::uint64_t m_now = 1000;
  CPoint m_pointer{-1000, -1000};
  std::deque<Event> m_events;
  int m_beeps = 0;
  int m_presents = 0;
  int m_windows = 0;
  bool m_grabbed = false;
  bool m_pretendDisplay = false;
  PointerShape m_cursor = PointerShape::Arrow;
};

// Makes a headless backend current (whatever DISPLAY says) and returns it.
HeadlessBackend& UseHeadlessBackend();

// Where the display was asked to show a top-level window, in device pixels, and
// what the window manager would be told of it.
CRect NativeRect(HWND topLevel);
NativeWindowInfo NativeInfoOf(HWND topLevel);  // the title is valid while the window lives
// A pixel of a top-level window's last painted frame, in its client coordinates.
COLORREF FramePixel(HWND topLevel, int x, int y);
// How many pixels of a frame rectangle have exactly this colour.
int CountFramePixels(HWND topLevel, const CRect& rect, COLORREF color);
// The last painted frame as PNG file bytes.
bool FramePngBytes(HWND topLevel, std::string& png);

}  // namespace keld::gui

#endif
