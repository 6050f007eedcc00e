// The base of the library's picture windows over real windows: the background
// bitmap stretched over the dialog with the logo's key colour let through, a real
// drag carrying the window along, and a real right click closing it as cancelled.
#include "ui/BitmapDialog.h"

#include "tests/windows/gui/ProbeResourceIds.h"
#include "tests/windows/gui/ScreenProbes.h"

#include <OstrelKeld/classlib/ModuleState.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const DLGTEMPLATE_K kTemplate = {WS_POPUP | DS_SETFONT, 0, 0, 0, 150, 80, "", 8, FW_NORMAL, "MS Shell Dlg", nullptr, 0};
const COLORREF kLogo = RGB(20, 40, 60);

void Press(DWORD down, DWORD up) {
  INPUT presses[2] = {};
  presses[0].type = presses[1].type = INPUT_MOUSE;
  presses[0].mi.dwFlags = down;
  presses[1].mi.dwFlags = up;
  SendInput(2, presses, sizeof(INPUT));
}

class PictureDialog : public CBitmapDialog {
public:
  explicit PictureDialog(CBitmap* logo) : CBitmapDialog(0, nullptr, logo) {}

  COLORREF cells[2][3] = {};
  COLORREF keyedOut = 0;
  COLORREF logo = 0;
  CRect before;
  CRect afterDrag;
  CPoint dragBy{40, 30};

protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_hBackground = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_PROBE));
    SetWindowPos(nullptr, 0, 0, 300, 160, SWP_NOMOVE | SWP_NOZORDER);
    SetTimer(1, 10);
    // As on a busy machine: the first tick is due before the dialog is shown.
    Sleep(50);
    SetTimer(99, 8000);  // a run nothing ends gives a code no case expects
    return TRUE;
  }
  void LayOutControls(CDC*, CRect) override {}
  CPoint LogoPosition(CDC&, const CRect&) override { return CPoint(0, 0); }

  void OnTimer(UINT_PTR id) override {
    if (id == 99) {
      EndDialog(-99);
      return;
    }
    // A modal dialog is shown only once its loop finds the queue empty: on a busy
    // machine this timer is due first. A hidden window has no update region and
    // reads CLR_INVALID, so wait for it to be on screen and painted.
    if (!::IsWindowVisible(m_hWnd) || GetUpdateRect(m_hWnd, nullptr, FALSE)) return;
    GetWindowRect(&before);
    const CPoint grab(before.left + 150, before.top + 100);
    if (::WindowFromPoint(grab) != m_hWnd) return;
    CClientDC dc(this);
    COLORREF read[2][3];
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col) {
        read[row][col] = dc.GetPixel(50 + 100 * col, 40 + 80 * row);
        if (read[row][col] == CLR_INVALID) return;
      }
    KillTimer(1);
    std::copy(&read[0][0], &read[0][0] + 6, &cells[0][0]);
    keyedOut = dc.GetPixel(5, 5);
    logo = dc.GetPixel(15, 5);
    // A drag from inside the picture, then (on its release) a right click.
    MovePointerTo(grab);
    Press(MOUSEEVENTF_LEFTDOWN, 0);
    MovePointerTo(CPoint(before.left + 150 + dragBy.x, before.top + 100 + dragBy.y));
    Press(MOUSEEVENTF_LEFTUP, 0);
  }
  void OnLButtonUp(UINT flags, CPoint point) override {
    CBitmapDialog::OnLButtonUp(flags, point);
    GetWindowRect(&afterDrag);
    Press(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
  }
};

TEST(BitmapDialogOnRealWindows, ShowsItsPictureMovesWithADragAndARightClickCloses) {
  HINSTANCE previous = AfxGetModuleState()->m_hCurrentResourceHandle;
  AfxGetModuleState()->m_hCurrentResourceHandle = GetModuleHandleA(nullptr);
  CBitmap logo;
  ASSERT_TRUE(logo.CreateBitmap24(20, 10));
  {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&logo);
    dc.FillSolidRect(0, 0, 10, 10, KELD_LOGO_KEY_COLOR);
    dc.FillSolidRect(10, 0, 10, 10, kLogo);
    dc.SelectObject(old);
  }

  PictureDialog dialog(&logo);
  ASSERT_TRUE(dialog.InitModalIndirect(&kTemplate));
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  AfxGetModuleState()->m_hCurrentResourceHandle = previous;

  // The resource's 3x2 picture over the whole client area.
  EXPECT_EQ(dialog.cells[0][0], RGB(255, 0, 0));
  EXPECT_EQ(dialog.cells[0][1], RGB(0, 255, 0));
  EXPECT_EQ(dialog.cells[0][2], RGB(0, 0, 255));
  EXPECT_EQ(dialog.cells[1][0], RGB(255, 255, 255));
  EXPECT_EQ(dialog.cells[1][1], RGB(0, 0, 0));
  EXPECT_EQ(dialog.cells[1][2], RGB(128, 128, 128));
  EXPECT_EQ(dialog.keyedOut, RGB(255, 0, 0));
  EXPECT_EQ(dialog.logo, kLogo);

  EXPECT_EQ(dialog.afterDrag.Size(), dialog.before.Size());
  EXPECT_EQ(dialog.afterDrag.TopLeft() - dialog.before.TopLeft(), dialog.dragBy);
}

}  // namespace
