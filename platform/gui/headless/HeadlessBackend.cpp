/*
 * Stands in for a display by keeping each native window as a plain record, input as a queue and
 * time as a number. Queue only appends an event, while Feed appends one at the current pointer
 * position and then pumps. Pump drains the queue through NextEvent into HandleEvent and afterwards
 * runs the pending work. AdvanceClock moves the time from timer to timer, pumping in between. The
 * free functions at the end read back window records and painted frames, and create the backend.
 */
#include "platform/gui/headless/HeadlessBackend.h"

#include "platform/gui/cairo/FramePaint.h"
#include "platform/gui/cairo/GdiHandles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace keld::gui {

// info.title points into title, so whatever changes the string must set the pointer again.
struct NativeWindow {
  NativeWindowInfo info;
  std::string title;
};

NativeWindow* HeadlessBackend::CreateNative(const NativeWindowInfo& info) {
  ++m_windows;
  auto* n = new NativeWindow{info, info.title ? info.title : ""};
  // The caller's title may not outlive this call, so the record points at its own copy. A null
  // title has become an empty string.
  n->info.title = n->title.c_str();
  return n;
}

// Not one of this process's windows: not counted.
NativeWindow* HeadlessBackend::ForeignNative(std::uintptr_t) { return new NativeWindow{NativeWindowInfo{}, ""}; }

void HeadlessBackend::SetNativeTitle(NativeWindow* window, const char* utf8) {
  if (!window) return;
  window->title = utf8 ? utf8 : "";
  window->info.title = window->title.c_str();
}

void HeadlessBackend::SetNativeKind(NativeWindow* window, WindowKind kind) {
  if (window) window->info.kind = kind;
}

void HeadlessBackend::MoveNative(NativeWindow* window, const CRect& screenRect) {
  if (window) window->info.rect = screenRect;
}

void HeadlessBackend::DestroyNative(NativeWindow* window) {
  --m_windows;
  delete window;
}

bool HeadlessBackend::NextEvent(int timeoutMs, Event& event) {
  // Nothing waits here: the clock only moves when a test moves it, or a modal
  // loop waits in pretend mode.
  if (m_events.empty()) {
    // A wait is over at once, with its whole length added to the clock: a timeout of 50 at 1000
    // returns at 1050.
    if (m_pretendDisplay && timeoutMs > 0) m_now += static_cast<unsigned>(timeoutMs);
    if (m_pretendDisplay && timeoutMs < 0) {
      std::fprintf(stderr, "headless backend: a modal loop waits for input that never comes\n");
      std::abort();
    }
    return false;
  }
  event = m_events.front();
  m_events.pop_front();
  // Key events are left out because QueueKey stamps them with the pointer position at queueing
  // time. A key queued after a click elsewhere would otherwise move the pointer back.
  if (event.type != EventType::KeyDown) m_pointer = CPoint(event.screenX, event.screenY);
  return true;
}

void HeadlessBackend::Feed(EventType type, int button) {
  Event e;
  e.type = type;
  e.screenX = m_pointer.x;
  e.screenY = m_pointer.y;
  e.button = button;
  m_events.push_back(e);
  Pump();
}

void HeadlessBackend::Queue(EventType type, int x, int y, int button, unsigned key, bool shift) {
  Event e;
  e.shift = shift;
  e.type = type;
  e.screenX = x;
  e.screenY = y;
  e.button = button;
  e.key = key;
  m_events.push_back(e);
}

void HeadlessBackend::SetMonitors(const std::vector<CRect>& monitors) {
  m_monitors = monitors;
  // The screen reaches from 0, 0 to the furthest right and bottom edges. A 1280x1024 monitor with
  // a 1920x1080 one to its right gives 3200x1080.
  LONG right = 0, bottom = 0;
  for (const CRect& m : monitors) {
    right = std::max(right, m.right);
    bottom = std::max(bottom, m.bottom);
  }
  m_screen = CSize(right, bottom);
}

void HeadlessBackend::QueueKey(unsigned virtualKey, bool shift) {
  Queue(EventType::KeyDown, m_pointer.x, m_pointer.y, 0, virtualKey, shift);
}

void HeadlessBackend::PressKey(unsigned virtualKey, bool shift) {
  QueueKey(virtualKey, shift);
  Pump();
}

void HeadlessBackend::QueueClick(int screenX, int screenY, int button) {
  Queue(EventType::MouseMove, screenX, screenY, 0, 0);
  Queue(EventType::ButtonDown, screenX, screenY, button, 0);
  Queue(EventType::ButtonUp, screenX, screenY, button, 0);
}

void HeadlessBackend::AdvanceClock(unsigned ms) {
  // The clock stops at each due time instead of jumping to the target, so handlers see the time
  // their timer was due. From 1000, a repeating 30 ms timer advanced by 100 fires at 1030, 1060
  // and 1090, and the clock ends at 1100. Pumping first lets handlers set or stop timers before
  // the next delay is asked for.
  std::uint64_t target = m_now + ms;
  for (;;) {
    Pump();
    int delay = NextTimerDelay();
    // A timer due exactly at the target still fires.
    if (delay < 0 || m_now + static_cast<unsigned>(delay) > target) break;
    m_now += static_cast<unsigned>(delay);
    FireDueTimers();
  }
  m_now = target;
  Pump();
}

void HeadlessBackend::MovePointer(int screenX, int screenY) {
  m_pointer = CPoint(screenX, screenY);
  Feed(EventType::MouseMove, 0);
}

void HeadlessBackend::PressButton(int button) { Feed(EventType::ButtonDown, button); }
void HeadlessBackend::ReleaseButton(int button) { Feed(EventType::ButtonUp, button); }

void HeadlessBackend::Click(int screenX, int screenY, int button) {
  MovePointer(screenX, screenY);
  PressButton(button);
  ReleaseButton(button);
}

void HeadlessBackend::Pump() {
  Event e;
  while (NextEvent(0, e)) HandleEvent(e);
  PumpPending();
}

CRect NativeRect(HWND top) { return top && top->native ? top->native->info.rect : CRect(); }
NativeWindowInfo NativeInfoOf(HWND top) { return top && top->native ? top->native->info : NativeWindowInfo{}; }

COLORREF FramePixel(HWND top, int x, int y) {
  // No frame, or a point outside it, gives 0xFFFFFFFF, which no RGB value equals as its top byte
  // is zero.
  cairo_surface_t* frame = FrameOf(top);
  if (!frame) return 0xFFFFFFFF;
  cairo_surface_flush(frame);
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(frame) || y >= cairo_image_surface_get_height(frame))
    return 0xFFFFFFFF;
  // The stride is in bytes, so the row is found before the cast and the column after it.
  auto v = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(frame) +
                                                  y * cairo_image_surface_get_stride(frame))[x];
  // cairo keeps red in the higher bits, COLORREF in the lowest byte: 0x336699 becomes 0x996633.
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

int CountFramePixels(HWND top, const CRect& rect, COLORREF color) {
  // The right and bottom edges are excluded.
  int n = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      if (FramePixel(top, x, y) == color) ++n;
  return n;
}

bool FramePngBytes(HWND top, std::string& png) {
  cairo_surface_t* frame = FrameOf(top);
  return frame && SurfacePngBytes(frame, png);
}

// KELD_HEADLESS_DPI draws the frames of a machine without a display as a screen
// of that resolution would show them (pictures of the windows at 144 dpi).
Backend* CreateHeadlessBackend() {
  auto* backend = new HeadlessBackend;
  if (const char* dpi = std::getenv("KELD_HEADLESS_DPI")) {
    int value = std::atoi(dpi);
    // Text that is no number reads as 0 and, like any value out of range, leaves the default of
    // 96.
    if (value >= 48 && value <= 480) backend->SetDpi(value);
  }
  return backend;
}

HeadlessBackend& UseHeadlessBackend() {
  auto* backend = new HeadlessBackend;
  InstallBackend(backend);
  return *backend;
}

}  // namespace keld::gui
