#include "platform/gui/Dialog.h"

#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/FrameSnapshot.h"
#include "platform/gui/GdiInternal.h"
#include "platform/gui/KeyboardFocus.h"
#include "platform/gui/Resources.h"
#include "platform/gui/standin/WndInternal.h"

#include <OstrelKeld/classlib/ModuleState.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace keld::gui;

namespace keld::gui {

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      HBRUSH brush = reinterpret_cast<HBRUSH>(
          SendMessageA(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
      CRect client(0, 0, hwnd->rect.Width(), hwnd->rect.Height());
      FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
      return TRUE;
    }
    case WM_CLOSE:
      // A dialog closed from outside ends as cancelled.
      SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
      return 0;
    case WM_LBUTTONDBLCLK:
      // A dialog that does not ask for double clicks sees a second press.
      return SendMessageA(hwnd, WM_LBUTTONDOWN, wParam, lParam);
    case WM_KEYDOWN:
      DialogKey(hwnd, static_cast<unsigned>(wParam), GetKeyState(VK_SHIFT) < 0);
      return 0;
    default: return BaseWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace keld::gui

CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
  DestroyDialogFont();
}

void CDialog::DestroyDialogFont() {
  if (m_hDialogFont) DeleteObject(m_hDialogFont);
  m_hDialogFont = nullptr;
}

const DLGTEMPLATE_K* CDialog::FindTemplate() const {
  if (m_lpDialogTemplate) return m_lpDialogTemplate;
  const ResourceEntry* entry = FindResourceEntry(AfxGetResourceHandle(), RT_DIALOG, m_nIDTemplate);
  return entry ? static_cast<const DLGTEMPLATE_K*>(entry->data) : nullptr;
}

BOOL CDialog::InitModalIndirect(const DLGTEMPLATE_K* dialogTemplate, CWnd* parent) {
  m_lpDialogTemplate = dialogTemplate;
  if (parent) m_pParentWnd = parent;
  return dialogTemplate != nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  const DLGTEMPLATE_K* t = FindTemplate();
  return t ? CreateFromTemplate(t, parent, (t->style & WS_VISIBLE) != 0) : FALSE;
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE_K* dialogTemplate, CWnd* parent) {
  m_lpDialogTemplate = dialogTemplate;
  m_pParentWnd = parent;
  return dialogTemplate ? CreateFromTemplate(dialogTemplate, parent, (dialogTemplate->style & WS_VISIBLE) != 0) : FALSE;
}

BOOL CDialog::CreateFromTemplate(const DLGTEMPLATE_K* t, CWnd* parent, bool show) {
  if (m_hWnd) return FALSE;
  m_bEnded = false;
  m_nModalResult = -1;
  int dpi = kDesignDpi;
  DestroyDialogFont();
  LOGFONTA lf{};
  lf.lfHeight = -MulDiv((t->style & DS_SETFONT) && t->pointSize ? t->pointSize : 8, dpi, 72);
  lf.lfWeight = t->weight ? t->weight : FW_NORMAL;
  std::strncpy(lf.lfFaceName, (t->style & DS_SETFONT) && t->faceName ? t->faceName : "MS Shell Dlg", LF_FACESIZE - 1);
  m_hDialogFont = CreateFontIndirectA(&lf);
  CSize base = DialogBaseUnitsOf(m_hDialogFont, dpi);
  m_nBaseX = base.cx;
  m_nBaseY = base.cy;

  CRect rect(t->x, t->y, t->x + t->cx, t->y + t->cy);
  MapDialogRect(&rect);
  DWORD style = t->style & ~WS_VISIBLE;
  HWND parentHwnd = parent ? parent->m_hWnd : nullptr;
  if (!(style & WS_CHILD) && parentHwnd) parentHwnd = TopLevelOf(parentHwnd);
  HWND dialog = CreateWindowHandle(t->exStyle, KELD_DIALOG_CLASS, t->caption, style, rect, parentHwnd, 0, this);
  if (!dialog) return FALSE;
  SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(m_hDialogFont), 0);
  for (int i = 0; i < t->itemCount; ++i) {
    const DLGITEMTEMPLATE_K& item = t->items[i];
    CRect r(item.x, item.y, item.x + item.cx, item.y + item.cy);
    MapDialogRect(&r);
    HWND control = CreateWindowHandle(item.exStyle, item.className, item.text, item.style | WS_CHILD, r, dialog,
                                      item.id, nullptr);
    if (control) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_hDialogFont), 0);
  }
  if (!(style & WS_CHILD)) CenterWindow();
  CRect placed = dialog->rect;
  LRESULT defaultFocus = SendMessage(WM_INITDIALOG, 0, 0);
  if (m_hWnd && defaultFocus) FocusFirstTabStop(m_hWnd);
  // A dialog that took another size in its initialisation (its background
  // bitmap's) but chose no place of its own is centred again.
  if (m_hWnd && !(style & WS_CHILD) && m_hWnd->rect.TopLeft() == placed.TopLeft() &&
      m_hWnd->rect.Size() != placed.Size())
    CenterWindow();
  if (show && m_hWnd) ShowWindow(SW_SHOW);
  return m_hWnd != nullptr;
}

void CDialog::MapDialogRect(LPRECT rect) const {
  if (!rect) return;
  rect->left = MulDiv(rect->left, m_nBaseX, 4);
  rect->right = MulDiv(rect->right, m_nBaseX, 4);
  rect->top = MulDiv(rect->top, m_nBaseY, 8);
  rect->bottom = MulDiv(rect->bottom, m_nBaseY, 8);
}

INT_PTR CDialog::DoModal() {
  const DLGTEMPLATE_K* t = FindTemplate();
  if (!t) return -1;
  Backend& backend = CurrentBackend();
  if (!backend.HasDisplay()) {
    // Nothing can be shown. A machine without a display may still ask to see the
    // first frame.
    const char* dir = std::getenv("KELD_SNAPSHOT_DIR");
    if (dir && *dir && CreateFromTemplate(t, m_pParentWnd, true)) {
      PumpPending();
      if (m_hWnd) {
        HWND top = TopLevelOf(m_hWnd);
        PaintTopLevel(top);
        WriteFrameSnapshot(top, dir, std::to_string(m_nIDTemplate).c_str());
      }
      if (m_hWnd) DestroyWindow();
    }
    return -1;
  }
  if (!CreateFromTemplate(t, m_pParentWnd, true)) return -1;
  HWND self = m_hWnd;
  RunModalLoop(self, [this] { return m_bEnded; });
  if (m_hWnd) DestroyWindow();
  return m_nModalResult;
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  m_bEnded = true;
}
