// Blits between memory device contexts: a colour-keyed copy leaves the key's
// pixels alone, a halftone stretch keeps the colours of large areas.
#include "platform/gui/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Blits, CopyStretchAndKeyOut) {
  CBitmap source;
  // The left half of the 4x2 source holds the key colour and the right half an ordinary one, so a
  // single bitmap serves both the keyed copy and the stretch.
  source.CreateBitmap24(4, 2);
  CDC src;
  src.CreateCompatibleDC(nullptr);
  src.SelectObject(&source);
  src.FillSolidRect(0, 0, 2, 2, RGB(255, 128, 255));  // the key colour
  src.FillSolidRect(2, 0, 2, 2, RGB(20, 40, 60));

  CBitmap target;
  target.CreateBitmap24(16, 8);
  CDC dst;
  dst.CreateCompatibleDC(&src);
  CBitmap* old = dst.SelectObject(&target);
  dst.FillSolidRect(0, 0, 16, 8, RGB(1, 2, 3));
  dst.TransparentBlt(0, 0, 4, 2, &src, 0, 0, 4, 2, RGB(255, 128, 255));
  EXPECT_EQ(dst.GetPixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(dst.GetPixel(3, 1), RGB(20, 40, 60));

  dst.SetStretchBltMode(HALFTONE);
  EXPECT_EQ(dst.GetStretchBltMode(), HALFTONE);
  // Rows 4 to 7 lie below the keyed copy. The stretch is fourfold across, so each half of the
  // source covers 8 target columns. The samples at x = 1 and x = 15 stay clear of the seam at x =
  // 8, where a halftone may mix the colours.
  dst.StretchBlt(0, 4, 16, 4, &src, 0, 0, 4, 2, SRCCOPY);
  EXPECT_EQ(dst.GetPixel(1, 5), RGB(255, 128, 255));
  EXPECT_EQ(dst.GetPixel(15, 7), RGB(20, 40, 60));
  dst.SelectObject(old);
}

TEST(Fonts, ALogicalFontReadsBackAndMeasuresText) {
  LOGFONTA wanted{};
  wanted.lfHeight = -13;
  wanted.lfWeight = FW_BOLD;
  std::strcpy(wanted.lfFaceName, "Arial");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&wanted));
  LOGFONTA back{};
  EXPECT_EQ(font.GetLogFont(&back), static_cast<int>(sizeof(LOGFONTA)));
  EXPECT_EQ(back.lfHeight, -13);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_STREQ(back.lfFaceName, "Arial");

  CBitmap canvas;
  canvas.CreateBitmap24(8, 8);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* oldBitmap = dc.SelectObject(&canvas);
  CFont* oldFont = dc.SelectObject(&font);
  // Compares handles, so the check holds whichever CFont object stands for the selected font.
  EXPECT_EQ(dc.GetCurrentFont()->m_hObject, font.m_hObject);
  CSize one = dc.GetTextExtent("Wide", 4);
  CSize two = dc.GetTextExtent("WideWide", 8);
  EXPECT_GT(one.cx, 0);
  EXPECT_GT(two.cx, one.cx);
  // The height comes from the font and not from the length of the text.
  EXPECT_EQ(two.cy, one.cy);
  dc.SelectObject(oldFont);
  dc.SelectObject(oldBitmap);
}
