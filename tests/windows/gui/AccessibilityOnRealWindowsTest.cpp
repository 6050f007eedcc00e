// The library's drawn controls as Active Accessibility shows them, read through
// oleacc as a screen reader does: a link is a link and a command label a push
// button, each named by its text, whose default action does what a click does; a
// plain text stays the system's static text.
#include "platform/gui/Accessibility.h"
#include "ui/LinkButton.h"

#include "tests/windows/gui/ScreenProbes.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <string>
#include <vector>

namespace {

// A parent that records the commands its controls send.
class CommandRecorder : public PictureWindow {
public:
  std::vector<std::pair<int, int>> commands;  // id, code

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return TRUE;
  }
};

// IAccessible's id, so that the suite does not link oleacc: the library loads it.
const IID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

struct Oleacc {
  HMODULE module = LoadLibraryA("oleacc.dll");
  decltype(&::AccessibleObjectFromWindow) fromWindow =
      module ? reinterpret_cast<decltype(&::AccessibleObjectFromWindow)>(
                   reinterpret_cast<void*>(GetProcAddress(module, "AccessibleObjectFromWindow")))
             : nullptr;
};

struct Read {
  LONG role = 0;
  std::wstring name;
  std::wstring action;
  LONG state = 0;
};

Read ReadObject(IAccessible* object) {
  Read out;
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT role;
  role.vt = VT_EMPTY;
  if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) out.role = role.lVal;
  BSTR text = nullptr;
  if (SUCCEEDED(object->get_accName(self, &text)) && text) out.name = text, SysFreeString(text);
  text = nullptr;
  if (SUCCEEDED(object->get_accDefaultAction(self, &text)) && text) out.action = text, SysFreeString(text);
  VARIANT state;
  state.vt = VT_EMPTY;
  if (SUCCEEDED(object->get_accState(self, &state)) && state.vt == VT_I4) out.state = state.lVal;
  return out;
}

IAccessible* ObjectOf(const Oleacc& oleacc, HWND hwnd) {
  IAccessible* object = nullptr;
  if (FAILED(oleacc.fromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                               reinterpret_cast<void**>(&object))))
    return nullptr;
  return object;
}

TEST(AccessibilityOnRealWindows, LinksAndCommandLabelsHaveTheirRolesNamesAndActions) {
  ASSERT_FALSE(GetModuleHandleA("oleacc.dll")) << "oleacc loaded before anything asked";
  CommandRecorder parent;
  ASSERT_TRUE(MakePopup(parent));
  auto make = [&](const char* text, int id, DWORD style) {
    return CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | style, 10, 10 + 20 * (id - 100), 150, 18,
                           parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  };
  HWND rights = make("All rights reserved.", 100, 0);
  HWND web = make("ostrelkeld.example", 101, WS_TABSTOP);
  HWND remind = make("Remind Me Later", 102, 0);
  HWND close = make("[X]", 103, WS_TABSTOP | SS_NOTIFY);
  ASSERT_TRUE(rights && web && remind && close);
  CLinkButton webLink, remindButton;
  CStatic text, closeMark;
  ASSERT_TRUE(text.SubclassWindow(rights));
  ASSERT_TRUE(webLink.SubclassWindow(web));
  ASSERT_TRUE(remindButton.SubclassWindow(remind));
  ASSERT_TRUE(closeMark.SubclassWindow(close));
  SetAccessibleRole(web, AccessibleRole::Link);

  Oleacc oleacc;
  ASSERT_TRUE(oleacc.fromWindow);
  struct Case {
    HWND hwnd;
    LONG role;
    const wchar_t* name;
    const wchar_t* action;  // null: not compared
  } cases[] = {
      {rights, ROLE_SYSTEM_STATICTEXT, L"All rights reserved.", nullptr},
      {web, ROLE_SYSTEM_LINK, L"ostrelkeld.example", L"Jump"},
      {remind, ROLE_SYSTEM_PUSHBUTTON, L"Remind Me Later", L"Press"},
      {close, ROLE_SYSTEM_PUSHBUTTON, L"[X]", L"Press"},
  };
  for (const Case& c : cases) {
    IAccessible* object = ObjectOf(oleacc, c.hwnd);
    ASSERT_NE(object, nullptr);
    Read read = ReadObject(object);
    EXPECT_EQ(read.role, c.role) << GetDlgCtrlID(c.hwnd);
    EXPECT_EQ(read.name, c.name) << GetDlgCtrlID(c.hwnd);
    if (c.action) {
      EXPECT_EQ(read.action, c.action) << GetDlgCtrlID(c.hwnd);
      EXPECT_TRUE(read.state & STATE_SYSTEM_FOCUSABLE) << GetDlgCtrlID(c.hwnd);
    }
    object->Release();
  }

  // The default action is a click: the control's command reaches the parent.
  for (HWND hwnd : {web, remind}) {
    IAccessible* object = ObjectOf(oleacc, hwnd);
    ASSERT_NE(object, nullptr);
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    EXPECT_EQ(object->accDoDefaultAction(self), S_OK);
    object->Release();
    int id = GetDlgCtrlID(hwnd);
    EXPECT_TRUE(PumpUntil([&] {
      return !parent.commands.empty() && parent.commands.back() == std::make_pair(id, static_cast<int>(STN_CLICKED));
    }, 3000)) << id;
  }

  // The dialog itself keeps the system's object, with its children.
  IAccessible* window = ObjectOf(oleacc, parent.m_hWnd);
  ASSERT_NE(window, nullptr);
  LONG count = 0;
  EXPECT_EQ(window->get_accChildCount(&count), S_OK);
  EXPECT_GE(count, 4);
  window->Release();
  parent.DestroyWindow();
}

}  // namespace
