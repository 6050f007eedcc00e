// Dialogs and bitmaps by ID come from the module whose resource context is
// current: here this program's own (ProbeResources.rc).
#include "platform/gui/Dialog.h"

#include "tests/windows/gui/ProbeResourceIds.h"

#include <OstrelKeld/classlib/ModuleState.h>

#include <gtest/gtest.h>

namespace {

// This program's resources are current for the test.
class OwnResources : public ::testing::Test {
protected:
  // The resource handle is shared module state, so the previous one is saved here and put back in
  // TearDown; otherwise later tests would look up resources in the wrong module.
  // GetModuleHandleA(nullptr) is the running program.
  void SetUp() override {
    m_previous = AfxGetModuleState()->m_hCurrentResourceHandle;
    AfxGetModuleState()->m_hCurrentResourceHandle = GetModuleHandleA(nullptr);
  }
  void TearDown() override { AfxGetModuleState()->m_hCurrentResourceHandle = m_previous; }

private:
  HINSTANCE m_previous = nullptr;
};

class ResourceDialog : public CDialog {
public:
  ResourceDialog() : CDialog(IDD_PROBE) {}
  CString text;

protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    GetDlgItem(IDC_PROBE_TEXT)->GetWindowText(text);
    // Posted, so it is handled only after initialisation, when the modal loop runs, and ends the
    // dialog as a click on OK would.
    PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
  }
};

TEST_F(OwnResources, ADialogByIdIsTheModulesTemplate) {
  ResourceDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_STREQ(dialog.text.GetString(), "Resource text");

  CDialog missing(IDD_PROBE + 1000);
  // An id without a template must give -1, which no button id can be mistaken for.
  EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(OwnResources, ABitmapByIdIsTheModulesWithItsPixels) {
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(IDB_PROBE));
  BITMAP info{};
  ASSERT_TRUE(bitmap.GetBitmap(&info));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  // Red at the left and blue at the right would show swapped if the colour channels were read in
  // the wrong order.
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(2, 0), RGB(0, 0, 255));
  EXPECT_EQ(dc.GetPixel(2, 1), RGB(128, 128, 128));
  // The old bitmap goes back first because GDI will not delete a bitmap that is still selected
  // into a DC.
  dc.SelectObject(old);

  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(IDB_PROBE + 1000));
}

}  // namespace
