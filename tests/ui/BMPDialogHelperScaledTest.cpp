// The layout's spacing on the headless backend's scaled screens.
#include "tests/gui/HeadlessFixture.h"

#include <OstrelKeld/BMPDialogHelper.h>

namespace {

// A scaled screen scales the whole window; the layout keeps its design units.
TEST_F(HeadlessTest, SpacingStaysInDesignUnitsOnScaledScreens) {
  gui->SetDpi(120);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  int x = 0, y = 0;
  CBMPDialogHelper::GetXYSpacing(&dc, x, y, 32);
  EXPECT_EQ(x, 3);
  CBMPDialogHelper::GetXYSpacing(&dc, x, y, 16);
  EXPECT_EQ(y, 6);
}

}  // namespace
