// A small host for the real-display test: shows a test dialog over the library's
// splash picture with a text, a link and a link button, or a message box, and
// exits with the result of the modal run.
// Usage: gui_dialog_host dialog|msgbox
#include "platform/gui/Dialog.h"
#include "ui/HyperLink.h"
#include "ui/LinkButton.h"
#include "ui/TextStatic.h"

#include "platform/gui/MessageBox.h"
#include "platform/gui/WindowRole.h"

#include <OstrelKeld/BMPDialogHelper.h>
#include <OstrelKeld/classlib/ModuleState.h>

#include <cstdio>
#include <cstring>

namespace {

const DWORD kText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
// The numbers 201 to 204 tie these entries to the members in DoDataExchange, and 204 also to
// OnCommand. Only "[X]" has SS_NOTIFY, without which a static control does not report clicks to
// its parent.
const DLGITEMTEMPLATE_K kItems[] = {
    {"STATIC", "Static", 201, kText, WS_EX_TRANSPARENT, 110, 40, 150, 10},
    {"STATIC", "www.example.org", 202, kText, 0, 110, 60, 100, 10},
    {"STATIC", "Remind Me Later", 203, kText, WS_EX_TRANSPARENT, 110, 80, 80, 10},
    {"STATIC", "[X]", 204, kText | SS_NOTIFY, 0, 300, 3, 12, 8},
};
// The final 4 is the number of entries in kItems and has to change with it.
const DLGTEMPLATE_K kTemplate = {WS_POPUP | DS_SETFONT, 0, 0, 0, 319, 186, "KeldE2E Dialog", 8, FW_NORMAL,
                                 "MS Shell Dlg", kItems, 4};

// Sets up in two stages: OnInitDialog loads the picture and gives the controls their text, fonts
// and colours, and the first OnPaint positions them, once there is a device context to measure
// with.
class TestDialog : public CDialog {
public:
  TestDialog() { InitModalIndirect(&kTemplate); }

  BOOL OnInitDialog() override {
    // The base class goes first because, as in MFC, it runs DoDataExchange, and the control
    // members used below must be attached by then.
    CDialog::OnInitDialog();
    m_background.LoadBitmap(4016);
    SetWindowPos(nullptr, 40, 30, 500, 286, SWP_NOZORDER);
    CBMPDialogHelper::SetTextAndFont(&m_text, "Hello from the dialog toolkit", "Verdana", 10, FW_BOLD,
                                     RGB(255, 255, 255), true);
    CBMPDialogHelper::SetTextAndFont(&m_close, "[X]", "Verdana", 7, FW_BOLD, RGB(255, 255, 255), true);
    m_link.SetLinkFont(10);
    m_button.SetLinkColors(RGB(128, 128, 128), RGB(128, 0, 0));
    m_button.SetLinkFont("Verdana", 9, FW_NORMAL);
    m_button.SetUnderlineMode(umOnHover);
    return TRUE;
  }

protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, 201, m_text);
    DDX_Control(dx, 202, m_link);
    DDX_Control(dx, 203, m_button);
    DDX_Control(dx, 204, m_close);
  }
  void OnPaint() override {
    CPaintDC dc(this);
    if (!m_laidOut) {
      // Set before anything is moved, so that further paints caused by the moves do not lay out
      // again.
      m_laidOut = true;
      int x = 0, y = 0;
      CBMPDialogHelper::GetXYSpacing(&dc, x, y, 32);
      CRect client;
      GetClientRect(&client);
      CRect r;
      m_close.GetClientRect(&r);
      // Right-aligned from the label's own width: in a client area 500 wide, a label of 20 with a
      // spacing of 10 starts at 470.
      m_close.MoveWindow(client.right - r.Width() - x, client.top + y, r.Width(), r.Height());
      int top = 90;
      CBMPDialogHelper::MoveLeftEdgeControl(&m_text, 189, top, y);
      CBMPDialogHelper::MoveLeftEdgeControl(&m_link, 189, top, y);
      CBMPDialogHelper::MoveLeftEdgeControl(&m_button, 189, top, y);
    }
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    // The previous bitmap is kept so that it can be selected back below; GDI objects should not be
    // destroyed while a device context still holds them.
    CBitmap* old = mem.SelectObject(&m_background);
    BITMAP bm{};
    m_background.GetBitmap(&bm);
    CRect client;
    GetClientRect(&client);
    dc.StretchBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    mem.SelectObject(old);
  }
  // Dragged by its picture, as the library's dialogs are.
  void OnLButtonDown(UINT, CPoint point) override {
    // With the mouse captured, moves and the button release still arrive here when the pointer
    // runs ahead of the window.
    SetCapture();
    m_dragging = true;
    m_grab = point;
  }
  void OnLButtonUp(UINT, CPoint) override {
    ReleaseCapture();
    m_dragging = false;
  }
  void OnMouseMove(UINT flags, CPoint point) override {
    // A move seen by the dialog itself means the pointer is not over the button, which can then
    // drop its hover underline.
    m_button.MouseLeft(this);
    if (m_dragging) {
      CPoint screen = point;
      ClientToScreen(&screen);
      // Keeps the grabbed point under the pointer: grabbed at (30, 10) with the pointer now at
      // screen (230, 110), the window goes to (200, 100). This works because the popup has no
      // caption or border, so client and window corners coincide.
      SetWindowPos(nullptr, screen.x - m_grab.x, screen.y - m_grab.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    CDialog::OnMouseMove(flags, point);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // A click on "[X]" ends the modal run the way Cancel does; other commands go to the base
    // class.
    if (LOWORD(wParam) == 204) {
      OnCancel();
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }

private:
  CBitmap m_background;
  CTextStatic m_text;
  CHyperLink m_link;
  CLinkButton m_button;
  CTextStatic m_close;
  bool m_laidOut = false;
  bool m_dragging = false;
  CPoint m_grab;
};

// The same dialog as a start-up splash screen.
class SplashDialog : public TestDialog {
public:
  BOOL OnInitDialog() override {
    TestDialog::OnInitDialog();
    ShowAsSplashScreen(*this);
    // The separate title lets the splash window be told apart from the plain dialog.
    SetWindowText("KeldE2E Splash");
    return TRUE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Stays in effect until main returns, so the library's resources, such as the splash picture,
  // can be found throughout.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // "splash" is accepted as well, and any other unknown word shows the plain dialog.
  const char* mode = argc > 1 ? argv[1] : "dialog";
  INT_PTR result;
  if (std::strcmp(mode, "msgbox") == 0) {
    result = AfxMessageBox("Unable to open hyperlink:\n\nThe specified file was not found.", MB_ICONEXCLAMATION);
  } else if (std::strcmp(mode, "splash") == 0) {
    SplashDialog splash;
    result = splash.DoModal();
  } else {
    TestDialog dialog;
    result = dialog.DoModal();
  }
  std::printf("%d\n", static_cast<int>(result));
  // An exit status holds one byte, so a negative result, such as the -1 of a dialog that could not
  // be created, becomes 100; the printed line keeps the real value.
  return result < 0 ? 100 : static_cast<int>(result);
}
