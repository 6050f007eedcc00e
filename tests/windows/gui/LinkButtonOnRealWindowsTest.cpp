// The library's own link control over real windows, as the new-version window
// uses it for "Remind Me Later": the real pointer over it colours it as hovered
// and shows the hand; leaving puts the link's colour back with no trace.
#include "ui/LinkButton.h"

#include "tests/windows/gui/ScreenProbes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const COLORREF kLink = RGB(0, 0, 238);
const COLORREF kHover = RGB(255, 0, 0);

// Pixels near a colour: the letters' edges are blended with the picture.
bool Near(COLORREF c, COLORREF wanted) {
  return std::abs(GetRValue(c) - GetRValue(wanted)) < 40 && std::abs(GetGValue(c) - GetGValue(wanted)) < 40 &&
         std::abs(GetBValue(c) - GetBValue(wanted)) < 40;
}

TEST(LinkButtonOnRealWindows, HoverColoursItAndLeavingPutsTheLinkColourBack) {
  PictureWindow parent;
  ASSERT_TRUE(MakePopup(parent));
  HWND item = CreateWindowExA(0, "STATIC", "Remind Me Later", WS_CHILD | WS_VISIBLE, 10, 10, 150, 30, parent.m_hWnd,
                              reinterpret_cast<HMENU>(4064), nullptr, nullptr);
  ASSERT_NE(item, nullptr);
  CLinkButton link;
  ASSERT_TRUE(link.SubclassWindow(item));
  link.SetLinkColors(kLink, kHover);
  link.SetLinkFont("Arial", 14, FW_BOLD);

  auto linkInk = [&] { return CountPixels(parent, link, [](COLORREF c) { return Near(c, kLink); }); };
  auto hoverInk = [&] { return CountPixels(parent, link, [](COLORREF c) { return Near(c, kHover); }); };
  ASSERT_TRUE(Painted(parent));
  EXPECT_GT(linkInk(), 20);
  EXPECT_EQ(hoverInk(), 0);

  CRect r;
  link.GetWindowRect(&r);
  MovePointerTo(r.CenterPoint());
  ASSERT_TRUE(PumpUntil([&] { return link.IsHovered(); }, 3000));
  ASSERT_TRUE(Painted(parent));
  EXPECT_GT(hoverInk(), 20);
  EXPECT_EQ(linkInk(), 0);
  ASSERT_TRUE(PumpUntil([&] { return GetCursor() == link.GetHandCursor(); }, 3000));

  CRect whole;
  parent.GetWindowRect(&whole);
  MovePointerTo(CPoint(whole.right + 40, whole.bottom + 40));
  ASSERT_TRUE(PumpUntil([&] { return !link.IsHovered(); }, 3000));
  ASSERT_TRUE(Painted(parent));
  EXPECT_EQ(hoverInk(), 0);
  EXPECT_GT(linkInk(), 20);
}

}  // namespace
