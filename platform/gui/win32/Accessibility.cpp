// The library's statics to Active Accessibility (and UI Automation through its
// proxy): the system's own object of the static, with the role of a link, a push
// button (a static the keyboard reaches) or static text, and for the first two a
// default action that does what a click does. oleacc and oleaut32 are loaded when
// the first WM_GETOBJECT comes; buttons and captions keep what Windows gives them.
#include "platform/gui/Accessibility.h"
#include "platform/gui/win32/WindowRouting.h"

#include <windows.h>
#include <oleacc.h>

#include <atomic>

namespace keld::gui::win32 {

namespace {

// SetAccessibleRole writes this window property, RoleOf reads it and ForgetAccessibleRole removes
// it, so all three must use the same name.
const char kRoleProperty[] = "KeldAccessibleRole";
// IAccessible's interface id, here so that nothing links oleacc before it is loaded.
const IID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Function pointers found at run time. They may be called only when ok is true, which needs all
// three to be present.
struct OleAcc {
  decltype(&::CreateStdAccessibleObject) createStd = nullptr;
  decltype(&::LresultFromObject) lresultFromObject = nullptr;
  decltype(&::SysAllocString) sysAllocString = nullptr;
  bool ok = false;
};

const OleAcc& Oleacc() {
  // The lambda runs once, on first use, and its outcome is kept: after a failed load later calls
  // don't try again. The libraries are not freed, so the pointers stay valid.
  static const OleAcc table = [] {
    OleAcc t;
    HMODULE oleacc = LoadLibraryA("oleacc.dll");
    HMODULE oleaut = LoadLibraryA("oleaut32.dll");
    if (!oleacc || !oleaut) return t;
    t.createStd = reinterpret_cast<decltype(t.createStd)>(
        reinterpret_cast<void*>(GetProcAddress(oleacc, "CreateStdAccessibleObject")));
    t.lresultFromObject = reinterpret_cast<decltype(t.lresultFromObject)>(
        reinterpret_cast<void*>(GetProcAddress(oleacc, "LresultFromObject")));
    t.sysAllocString = reinterpret_cast<decltype(t.sysAllocString)>(
        reinterpret_cast<void*>(GetProcAddress(oleaut, "SysAllocString")));
    t.ok = t.createStd && t.lresultFromObject && t.sysAllocString;
    return t;
  }();
  return table;
}

bool IsStatic(HWND hwnd) {
  // Eight characters hold "Static" and its terminator with one to spare. A longer name is cut to
  // seven characters and so still differs: "StaticBar" becomes "StaticB". If the call fails, the
  // empty name doesn't match.
  char name[8] = "";
  GetClassNameA(hwnd, name, sizeof name);
  return lstrcmpiA(name, "Static") == 0;
}

// The role of a static: a link, a push button, or text (which not every system's
// own object says); 0 for other windows.
LONG RoleOf(HWND hwnd) {
  if (!IsStatic(hwnd)) return 0;
  auto role = static_cast<AccessibleRole>(reinterpret_cast<INT_PTR>(GetPropA(hwnd, kRoleProperty)));
  // A link is recognised before the tab stop is looked at, otherwise a link the keyboard reaches
  // would be reported as a button.
  if (role == AccessibleRole::Link) return ROLE_SYSTEM_LINK;
  // A static the keyboard reaches is activated by it, as a button is.
  if (role == AccessibleRole::PushButton || (GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP))
    return ROLE_SYSTEM_PUSHBUTTON;
  return ROLE_SYSTEM_STATICTEXT;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's object of the static, with our role, state and action.
class ControlAccessible : public IAccessible {
public:
  ControlAccessible(HWND hwnd, IAccessible* inner, LONG role) : m_hwnd(hwnd), m_inner(inner), m_role(role) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    // These interfaces must return the wrapper, or the caller would get past the overrides below.
    // Requests for others go to the system's object.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, kIAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    return m_inner->QueryInterface(riid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because the member is gone after delete.
    ULONG left = --m_refs;
    if (left == 0) {
      m_inner->Release();
      delete this;
    }
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return m_inner->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return m_inner->GetTypeInfo(index, lcid, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    return m_inner->GetIDsOfNames(riid, names, count, lcid, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* info, UINT* arg) override {
    return m_inner->Invoke(id, riid, lcid, flags, params, result, info, arg);
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return m_inner->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return m_inner->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return m_inner->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override { return m_inner->get_accName(child, name); }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return m_inner->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return m_inner->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    // Ids other than CHILDID_SELF name parts of the control, which the system's object describes.
    if (!IsSelf(child)) return m_inner->get_accRole(child, role);
    if (!role) return E_POINTER;
    role->vt = VT_I4;
    role->lVal = m_role;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    // The system's state is fetched first and flags are only added to it. The VT_I4 test matters
    // because lVal holds the state only for that type. A focused link gains FOCUSABLE, LINKED and
    // FOCUSED; plain text is left as it came.
    HRESULT hr = m_inner->get_accState(child, state);
    if (SUCCEEDED(hr) && IsSelf(child) && state && state->vt == VT_I4 && Acts()) {
      state->lVal |= STATE_SYSTEM_FOCUSABLE;
      if (m_role == ROLE_SYSTEM_LINK) state->lVal |= STATE_SYSTEM_LINKED;
      if (GetFocus() == m_hwnd) state->lVal |= STATE_SYSTEM_FOCUSED;
    }
    return hr;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return m_inner->get_accHelp(child, help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return m_inner->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return m_inner->get_accKeyboardShortcut(child, keys);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return m_inner->get_accFocus(focus); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return m_inner->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!IsSelf(child) || !Acts()) return m_inner->get_accDefaultAction(child, action);
    // The function pointer can be used here because AnswerGetObject makes these objects only when
    // Oleacc().ok is true. The caller owns the returned string and frees it.
    if (!action) return E_POINTER;
    *action = Oleacc().sysAllocString(m_role == ROLE_SYSTEM_LINK ? L"Jump" : L"Press");
    return *action ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return m_inner->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT child) override {
    return m_inner->accLocation(x, y, w, h, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return m_inner->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return m_inner->accHitTest(x, y, child);
  }
  // Posted: the caller (perhaps another process) gets its answer before a
  // page opens or a modal loop runs.
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!IsSelf(child) || !Acts()) return m_inner->accDoDefaultAction(child);
    // A client may hold this object longer than the control exists, so the window is checked at
    // each call. A disabled control refuses, as it would refuse a click.
    if (!IsWindow(m_hwnd) || !IsWindowEnabled(m_hwnd)) return E_FAIL;
    // The parent gets the notification a click sends: the control's id in the low word,
    // STN_CLICKED in the high word and the handle in lParam. STN_CLICKED is 0, so for id 1001
    // wParam is simply 1001. S_OK means the message was queued, not that the action has run.
    return PostMessageA(GetParent(m_hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_hwnd), STN_CLICKED),
                        reinterpret_cast<LPARAM>(m_hwnd))
               ? S_OK
               : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return m_inner->put_accName(child, name); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return m_inner->put_accValue(child, value);
  }

private:
  // Private, so that outside code can't delete the object or put it on the stack; Release ends its
  // life.
  virtual ~ControlAccessible() = default;
  bool Acts() const { return m_role != ROLE_SYSTEM_STATICTEXT; }
  HWND m_hwnd;
  IAccessible* m_inner;
  LONG m_role;
  // Starts at one, the creator's reference, which AnswerGetObject releases.
  std::atomic<ULONG> m_refs{1};
};

}  // namespace

// True means that result holds the answer to return. On false, result is untouched and the caller
// should go on with its usual handling.
bool AnswerGetObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Object ids are 32-bit and OBJID_CLIENT is negative, so lParam is cut to a LONG first; a 64-bit
  // value of 0xFFFFFFFC would otherwise not equal -4.
  if (message != WM_GETOBJECT || static_cast<LONG>(lParam) != OBJID_CLIENT) return false;
  LONG role = RoleOf(hwnd);
  // The role is tested first, so a request to a window that isn't a static doesn't load the
  // libraries.
  if (!role || !Oleacc().ok) return false;
  IAccessible* inner = nullptr;
  if (FAILED(Oleacc().createStd(hwnd, OBJID_CLIENT, kIAccessible, reinterpret_cast<void**>(&inner))) || !inner)
    return false;
  auto* object = new ControlAccessible(hwnd, inner, role);
  result = Oleacc().lresultFromObject(kIAccessible, wParam, static_cast<IAccessible*>(object));
  // LresultFromObject holds a reference of its own while the client needs the object. Dropping the
  // creator's here leaves the object to the client, or frees it at once if the call failed.
  object->Release();
  return true;
}

// Windows expects a window's properties to be removed before it is destroyed, so this belongs in
// the control's teardown.
void ForgetAccessibleRole(HWND hwnd) { RemovePropA(hwnd, kRoleProperty); }

}  // namespace keld::gui::win32

void SetAccessibleRole(HWND control, AccessibleRole role) {
  // The role is stored as the handle value itself; nothing is allocated, so removing the property
  // is all the cleanup needed.
  if (IsWindow(control))
    SetPropA(control, keld::gui::win32::kRoleProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(role)));
}
