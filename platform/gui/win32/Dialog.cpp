// CDialog over the dialog manager: modal runs with DialogBoxIndirectParamA or
// DialogBoxParamA from the resources, modeless ones with CreateDialog*, the
// object routed to from before the dialog's first message.
#include "platform/gui/Dialog.h"

#include "platform/gui/win32/DialogTemplateBlock.h"
#include "platform/gui/win32/DpiContext.h"
#include "platform/gui/win32/WindowRouting.h"

#include <OstrelKeld/classlib/ModuleState.h>

using namespace keld::gui::win32;

namespace {

// Everything goes through the object (subclassed in front of the dialog manager);
// this only catches a dialog whose creation the hook missed.
INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG || CWnd::FromHandlePermanent(hwnd)) return FALSE;
  auto* dialog = reinterpret_cast<CDialog*>(lParam);
  if (!dialog || !SubclassToObject(hwnd, dialog)) return FALSE;
  return dialog->WindowProc(message, wParam, lParam);
}

// The dialog manager's modal loop offers each message to the thread's filter
// (MSGF_DIALOGBOX) before it dispatches it: that is where the objects' own
// pretranslation runs, from the window up to its top-level window.
thread_local int t_modalDepth = 0;
thread_local HHOOK t_filter = nullptr;

bool PretranslateWalk(MSG* msg) {
  for (HWND w = msg->hwnd; w;) {
    if (CWnd* wnd = CWnd::FromHandlePermanent(w))
      if (wnd->PreTranslateMessage(msg)) return true;
    w = (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) ? ::GetParent(w) : nullptr;
  }
  return false;
}

LRESULT CALLBACK ModalFilterProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_DIALOGBOX && PretranslateWalk(reinterpret_cast<MSG*>(lParam))) return TRUE;
  return CallNextHookEx(t_filter, code, wParam, lParam);
}

// One filter for the thread however deep the modal runs nest.
struct ModalFilter {
  ModalFilter() {
    if (t_modalDepth++ == 0) t_filter = SetWindowsHookExA(WH_MSGFILTER, &ModalFilterProc, nullptr, GetCurrentThreadId());
  }
  ~ModalFilter() {
    if (--t_modalDepth == 0 && t_filter) {
      UnhookWindowsHookEx(t_filter);
      t_filter = nullptr;
    }
  }
  ModalFilter(const ModalFilter&) = delete;
  ModalFilter& operator=(const ModalFilter&) = delete;
};

// Templates by ID come from the module whose resource context is current.
HINSTANCE ResourceInstance() { return AfxGetResourceHandle(); }

HWND OwnerOf(CWnd* parent, DWORD style) {
  HWND h = parent ? parent->m_hWnd : nullptr;
  return h && !(style & WS_CHILD) ? GetAncestor(h, GA_ROOT) : h;
}

}  // namespace

CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDialog::InitModalIndirect(const DLGTEMPLATE_K* dialogTemplate, CWnd* parent) {
  m_lpDialogTemplate = dialogTemplate;
  if (parent) m_pParentWnd = parent;
  return dialogTemplate != nullptr;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  if (m_hWnd) return FALSE;
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  DesignDpiScope units;
  CreationScope scope(this);
  HWND hwnd = CreateDialogParamA(ResourceInstance(), MAKEINTRESOURCE(templateId), OwnerOf(parent, 0), &DialogProc,
                                 reinterpret_cast<LPARAM>(this));
  return hwnd && m_hWnd == hwnd;
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE_K* dialogTemplate, CWnd* parent) {
  m_lpDialogTemplate = dialogTemplate;
  m_pParentWnd = parent;
  return dialogTemplate ? CreateFromTemplate(dialogTemplate, parent, false) : FALSE;
}

BOOL CDialog::CreateFromTemplate(const DLGTEMPLATE_K* t, CWnd* parent, bool) {
  if (m_hWnd) return FALSE;
  std::vector<DWORD> block = BuildDialogTemplate(*t);
  DesignDpiScope units;
  CreationScope scope(this);
  HWND hwnd = CreateDialogIndirectParamA(ResourceInstance(), reinterpret_cast<LPCDLGTEMPLATEA>(block.data()),
                                         OwnerOf(parent, t->style), &DialogProc, reinterpret_cast<LPARAM>(this));
  return hwnd && m_hWnd == hwnd;
}

void CDialog::MapDialogRect(LPRECT rect) const {
  if (rect && m_hWnd) ::MapDialogRect(m_hWnd, rect);
}

INT_PTR CDialog::DoModal() {
  if (m_hWnd) return -1;
  m_bEnded = false;
  m_nModalResult = -1;
  INT_PTR result = -1;
  ModalFilter filter;
  DesignDpiScope units;
  {
    CreationScope scope(this);
    if (m_lpDialogTemplate) {
      std::vector<DWORD> block = BuildDialogTemplate(*m_lpDialogTemplate);
      result = DialogBoxIndirectParamA(ResourceInstance(), reinterpret_cast<LPCDLGTEMPLATEA>(block.data()),
                                       OwnerOf(m_pParentWnd, m_lpDialogTemplate->style), &DialogProc,
                                       reinterpret_cast<LPARAM>(this));
    } else {
      result = DialogBoxParamA(ResourceInstance(), MAKEINTRESOURCE(m_nIDTemplate), OwnerOf(m_pParentWnd, 0),
                               &DialogProc, reinterpret_cast<LPARAM>(this));
    }
  }
  // -1 (or 0 for a bad owner) when the dialog could not be made.
  return result;
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  m_bEnded = true;
  if (m_hWnd) ::EndDialog(m_hWnd, result);
}
