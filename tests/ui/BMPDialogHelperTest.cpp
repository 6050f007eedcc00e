// The layout arithmetic of the bitmap dialogs.
#include "tests/gui/HeadlessFixture.h"
#include "ui/TextStatic.h"

#include <OstrelKeld/BMPDialogHelper.h>

#include <memory>

namespace {

// Gives each layout test a 500 x 286 parent window and real child statics to move about in it.
class LayoutTest : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 286), nullptr, 0));
  }
  CStatic* Child(int width, int height) {
    auto c = std::make_unique<CStatic>();
    // The starting corner (7, 9) matches no expected position, so a control that was never moved
    // fails its test.
    c->Create("x", WS_CHILD | WS_VISIBLE, CRect(7, 9, 7 + width, 9 + height), &parent);
    children.push_back(std::move(c));
    return children.back().get();
  }
  // GetWindowRect answers in screen coordinates; the expected rectangles are relative to the
  // parent's client area.
  CRect InParent(CWnd* c) {
    CRect r;
    c->GetWindowRect(&r);
    parent.ScreenToClient(&r);
    return r;
  }
  CWnd parent;
  // Owns the statics that Child hands out as plain pointers. Declared after parent, so they are
  // destroyed before it.
  std::vector<std::unique_ptr<CStatic>> children;
};

TEST_F(LayoutTest, SpacingUnitsAt96Dpi) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  struct Case {
    double factor;
    // At 96 dpi the spacing is 96 / factor: 96 / 32 is 3 and 96 / 4 is 24. For 200 the quotient is
    // 0.48, yet 1 is expected, so the spacing does not drop to zero.
    int expected;
  } cases[] = {{32, 3}, {16, 6}, {4, 24}, {200, 1}};
  for (const Case& c : cases) {
    int x = 0, y = 0;
    CBMPDialogHelper::GetXYSpacing(&dc, x, y, c.factor);
    EXPECT_EQ(x, c.expected) << c.factor;
    EXPECT_EQ(y, c.expected) << c.factor;
  }
}

TEST(ButtonRect, ScalesTheDesignRectangle) {
  CRect button;
  CRect client(0, 0, 500, 286);
  CBMPDialogHelper::SetButtonRect(button, client, 23, 115);
  // At the design size the button is 121 x 20: 23 + 121 = 144 and 115 + 20 = 135. A client twice
  // as large doubles position and size alike.
  EXPECT_EQ(button, CRect(23, 115, 144, 135));
  CRect big(0, 0, 1000, 572);
  CBMPDialogHelper::SetButtonRect(button, big, 23, 115);
  EXPECT_EQ(button, CRect(46, 230, 288, 270));
  // The client's own offset is not added.
  CRect offset(10, 10, 510, 296);
  CBMPDialogHelper::SetButtonRect(button, offset, 23, 164);
  EXPECT_EQ(button, CRect(23, 164, 144, 184));
}

TEST_F(LayoutTest, StacksDownTheLeftEdge) {
  CStatic* a = Child(40, 12);
  CStatic* b = Child(60, 12);
  CStatic* c = Child(30, 14);
  int top = 75;
  CBMPDialogHelper::MoveLeftEdgeControl(a, 189, top, 3);
  CBMPDialogHelper::MoveLeftEdgeControl(b, 189, top, 3);
  CBMPDialogHelper::MoveLeftEdgeControl(c, 189, top, 3);
  // Each call moves top on by the control's height plus the spacing of 3: 75 + 12 + 3 = 90, then
  // 105, then 105 + 14 + 3 = 122.
  EXPECT_EQ(InParent(a), CRect(189, 75, 229, 87));
  EXPECT_EQ(InParent(b), CRect(189, 90, 249, 102));
  EXPECT_EQ(InParent(c), CRect(189, 105, 219, 119));
  EXPECT_EQ(top, 122);
}

TEST_F(LayoutTest, RightEdgeLiesMarginInsideBounds) {
  CStatic* label = Child(80, 12);
  int left = 0, top = 157;
  CBMPDialogHelper::MoveRightEdgeControl(label, left, top, 3, 6, CRect(0, 0, 500, 286));
  // The left edge is computed from the right: 500 - 6 - 80 = 414. It is also handed back through
  // left, while top moves on to 157 + 12 + 3 = 172.
  EXPECT_EQ(left, 414);
  EXPECT_EQ(InParent(label), CRect(414, 157, 494, 169));
  EXPECT_EQ(top, 172);
}

TEST_F(LayoutTest, NullControlsChangeNothing) {
  // Values that differ from zero, so that a call which reset them would show.
  int left = 17, top = 75;
  CBMPDialogHelper::MoveLeftEdgeControl(nullptr, 189, top, 3);
  CBMPDialogHelper::MoveRightEdgeControl(nullptr, left, top, 3, 6, CRect(0, 0, 500, 286));
  CBMPDialogHelper::SetTextAndFont(nullptr, "x", "Verdana", 7, 400, 0, true);
  EXPECT_EQ(left, 17);
  EXPECT_EQ(top, 75);
}

TEST(BMPDialogHelper, DesignSizeStatics) {
  EXPECT_EQ(CBMPDialogHelper::m_dBMPWidth, 500.0);
  EXPECT_EQ(CBMPDialogHelper::m_dBMPHeight, 286.0);
  // Copying and assigning have nothing to compare; it is enough that they compile and run.
  CBMPDialogHelper a, b(a);
  a = b;
}

}  // namespace
