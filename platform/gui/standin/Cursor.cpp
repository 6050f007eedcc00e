// Cursors: the two stock shapes and copies of them, shown by the backend over the
// window under the pointer.
#include "platform/gui/standin/WndInternal.h"

using namespace keld::gui;

struct HICON__ {
  PointerShape shape;
  bool stock;
};

namespace {
HICON__ g_arrow{PointerShape::Arrow, true};
HICON__ g_hand{PointerShape::Hand, true};
HCURSOR g_cursor = &g_arrow;
}  // namespace

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  if (instance) return nullptr;  // no module carries cursor resources here
  if (name == IDC_HAND) return &g_hand;
  if (name == IDC_ARROW) return &g_arrow;
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_cursor;
  g_cursor = cursor;
  HWND top = nullptr;
  // Where the message being handled happened; asking the server would cost a
  // round trip on every mouse move.
  CPoint p = LastMessagePos();
  for (HWND w : g_live)
    if (!w->parent && (w->style & WS_VISIBLE) && CRect(w->rect).PtInRect(p)) top = w;
  if (top) CurrentBackend().SetPointerShape(top->native, cursor ? cursor->shape : PointerShape::Arrow);
  return old;
}

HCURSOR GetCursor() { return g_cursor; }

HICON CopyIcon(HICON icon) {
  if (!icon) return nullptr;
  return new HICON__{icon->shape, false};
}

BOOL DestroyCursor(HCURSOR cursor) {
  if (!cursor || cursor->stock) return FALSE;
  if (g_cursor == cursor) g_cursor = &g_arrow;
  delete cursor;
  return TRUE;
}

