// The library's resources as a Windows module carries them: found by ID, the
// bitmaps loaded by the system with the Linux pictures' size and pixels, and the
// dialog templates read back as the table they were written from.
#include "res/DialogTemplates.h"
#include "res/ResourceIds.h"
#include "tests/windows/res/DialogTemplateReader.h"
#include "tests/windows/res/PngPicture.h"
#include "tests/windows/res/QuotedDialogFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// LoadLibraryA needs backslashes in a path, while the build may hand over paths with forward
// slashes.
std::string WindowsPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// Loads the module once for all tests of the suite. If that fails, the assertion in SetUp reports
// it and keeps the test's body from running with a null handle.
class ResourceModuleTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { module_ = LoadLibraryA(WindowsPath(KELD_RESOURCE_MODULE).c_str()); }
  static void TearDownTestSuite() {
    if (module_) FreeLibrary(module_);
  }
  void SetUp() override { ASSERT_NE(module_, nullptr) << "cannot load " << KELD_RESOURCE_MODULE; }

  // Returns a copy of the resource's bytes, or an empty string if it is not found or cannot be
  // loaded. The locked memory belongs to the module and is not freed here.
  static std::string Resource(LPCSTR type, UINT id) {
    HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(id), type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module_, found);
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    return bytes ? std::string(bytes, SizeofResource(module_, found)) : std::string();
  }

  static HMODULE module_;
};
HMODULE ResourceModuleTest::module_ = nullptr;

std::vector<UINT> BitmapIds() {
  std::vector<UINT> ids;
  // The logos' ids run without a gap and both ends count. The bitmaps outside that range are
  // listed one by one, so a new one has to be added below to be tested.
  for (UINT id = IDB_LOGO_FIRST; id <= IDB_LOGO_LAST; ++id) ids.push_back(id);
  ids.insert(ids.end(), {IDB_ABOUT_BACKGROUND, IDB_ABOUT_BUTTON_HOVER, IDB_SPLASH_BACKGROUND});
  return ids;
}

TEST_F(ResourceModuleTest, EveryResourceIsFoundByTypeAndId) {
  for (UINT id : BitmapIds()) {
    EXPECT_FALSE(Resource(RT_BITMAP, id).empty()) << "bitmap " << id;
    // The same number under the other type must find nothing, which shows that the type is part of
    // the lookup.
    EXPECT_TRUE(Resource(RT_DIALOG, id).empty()) << "bitmap " << id << " as a dialog";
  }
  for (UINT id : {IDD_UPGRADE_NOTIFY, IDD_ABOUTBOX}) {
    EXPECT_FALSE(Resource(RT_DIALOG, id).empty()) << "dialog " << id;
    EXPECT_TRUE(Resource(RT_BITMAP, id).empty()) << "dialog " << id << " as a bitmap";
  }
  // The number just before the logos belongs to no bitmap.
  EXPECT_TRUE(Resource(RT_BITMAP, IDB_LOGO_FIRST - 1).empty());
}

// The pixels of a bitmap the system loaded, top-down, 0x00RRGGBB.
std::vector<std::uint32_t> PixelsOf(HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height asks for the rows from the top down, the order in which ReadPngPicture
  // delivers them.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  // With 32 bits a pixel fills one element of the vector and rows need no padding.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  HDC dc = CreateCompatibleDC(nullptr);
  int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  // An incomplete copy gives an empty result, which the caller's comparison of sizes then reports.
  if (rows != height) return {};
  // The upper byte carries no colour and may hold anything, so it is cleared as it is for the PNG.
  for (std::uint32_t& px : pixels) px &= 0x00FFFFFF;
  return pixels;
}

TEST_F(ResourceModuleTest, BitmapsAreTheLinuxPicturesIn24Bits) {
  for (UINT id : BitmapIds()) {
    SCOPED_TRACE("bitmap " + std::to_string(id));
    std::optional<Picture> png = ReadPngPicture(WindowsPath(KELD_BITMAP_FOLDER "/bitmap-" + std::to_string(id) + ".png"));
    ASSERT_TRUE(png);

    std::string raw = Resource(RT_BITMAP, id);
    ASSERT_GE(raw.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    // A bitmap resource begins directly with this header, without the file header of a .bmp. The
    // depth is read here because LoadBitmapA may convert the picture to the screen's format.
    std::memcpy(&header, raw.data(), sizeof(header));
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));

    HBITMAP bitmap = LoadBitmapA(module_, MAKEINTRESOURCEA(id));
    ASSERT_NE(bitmap, nullptr);
    BITMAP shape{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof(shape), &shape), static_cast<int>(sizeof(shape)));
    EXPECT_EQ(static_cast<unsigned>(shape.bmWidth), png->width);
    EXPECT_EQ(static_cast<unsigned>(shape.bmHeight), png->height);
    std::vector<std::uint32_t> pixels = PixelsOf(bitmap, shape.bmWidth, shape.bmHeight);
    // The pixels have been copied, so the bitmap can go before the assertions below, which may
    // leave the test.
    DeleteObject(bitmap);
    // Must stop the test on a difference, since the loop uses one index for both vectors.
    ASSERT_EQ(pixels.size(), png->pixels.size());
    std::size_t differing = 0, first = 0;
    // Runs backwards so that first ends up as the lowest differing index. With a width of 125,
    // index 130 is reported as (5,1).
    for (std::size_t i = pixels.size(); i-- > 0;)
      if (pixels[i] != png->pixels[i]) {
        ++differing;
        first = i;
      }
    EXPECT_EQ(differing, 0u) << "first at (" << first % png->width << "," << first / png->width << "): 0x" << std::hex
                             << pixels[first] << " for 0x" << png->pixels[first];
  }
}

TEST_F(ResourceModuleTest, SizesAreThoseTheDialogsDrawOn) {
  struct Case {
    UINT id;
    LONG width, height;
  } cases[] = {{IDB_LOGO_FIRST, 125, 80}, {IDB_LOGO_COMMON, 125, 80}, {IDB_LOGO_LAST, 125, 80},
               {IDB_ABOUT_BACKGROUND, 500, 286}, {IDB_SPLASH_BACKGROUND, 500, 286}, {IDB_ABOUT_BUTTON_HOVER, 121, 20}};
  for (const Case& c : cases) {
    HBITMAP bitmap = LoadBitmapA(module_, MAKEINTRESOURCEA(c.id));
    ASSERT_NE(bitmap, nullptr) << c.id;
    BITMAP shape{};
    GetObjectA(bitmap, sizeof(shape), &shape);
    // Deleted before the checks; the size stays available in shape, which is a copy.
    DeleteObject(bitmap);
    EXPECT_EQ(shape.bmWidth, c.width) << c.id;
    EXPECT_EQ(shape.bmHeight, c.height) << c.id;
  }
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Returns void because ASSERT_* requires it. A failed assertion leaves only this function, so a
// caller that loops goes on to its next dialog.
void ExpectSameDialog(const std::string& raw, const DLGTEMPLATE_K& d) {
  std::optional<ReadDialog> got = ReadDialogTemplateEx(raw.data(), raw.size());
  // A resource that was not found arrives as an empty string and fails here, just as a damaged
  // template does.
  ASSERT_TRUE(got);
  EXPECT_EQ(got->style, d.style);
  EXPECT_EQ(got->exStyle, d.exStyle);
  // Compared as one list so that a failure prints the position and size together.
  EXPECT_EQ(std::vector<short>({got->x, got->y, got->cx, got->cy}), std::vector<short>({d.x, d.y, d.cx, d.cy}));
  // The table has no fields compared for a menu, a window class or italics, so the template must
  // leave them empty.
  EXPECT_EQ(got->menu, "");
  EXPECT_EQ(got->windowClass, "");
  EXPECT_EQ(got->caption, d.caption);
  EXPECT_EQ(got->pointSize, d.pointSize);
  EXPECT_EQ(got->weight, d.weight);
  EXPECT_EQ(got->italic, 0);
  EXPECT_EQ(got->faceName, d.faceName);
  // Must stop on a difference, since the loop takes its count from the table and indexes the
  // controls that were read.
  ASSERT_EQ(got->items.size(), static_cast<std::size_t>(d.itemCount));
  for (int i = 0; i < d.itemCount; ++i) {
    const DLGITEMTEMPLATE_K& w = d.items[i];
    const ReadDialogItem& g = got->items[static_cast<std::size_t>(i)];
    SCOPED_TRACE("control " + std::to_string(w.id));
    EXPECT_EQ(g.id, w.id);
    EXPECT_EQ(Upper(g.className), Upper(w.className));  // the system's class names ignore case
    EXPECT_EQ(g.text, w.text);
    EXPECT_EQ(g.style, w.style);
    EXPECT_EQ(g.exStyle, w.exStyle);
    EXPECT_EQ(std::vector<short>({g.x, g.y, g.cx, g.cy}), std::vector<short>({w.x, w.y, w.cx, w.cy}));
  }
}

TEST_F(ResourceModuleTest, DialogTemplatesReadBackAsTheTable) {
  // The loop follows the table, so a dialog added there is tested without a change here. The trace
  // names the dialog in each failure.
  for (const keld::res::NumberedDialog& want : keld::res::kDialogs) {
    SCOPED_TRACE("dialog " + std::to_string(want.id));
    ExpectSameDialog(Resource(RT_DIALOG, want.id), *want.dialog);
  }
}

// Quotes, backslashes, a caption and a class by name come through the script whole.
TEST_F(ResourceModuleTest, ScriptTextsKeepWhatTheScriptEscapes) {
  // Among the fixture's texts is a button's \" in which the backslash and the quote each need
  // their own escape. A doubling left in or taken out once too often would change the text
  // compared.
  ExpectSameDialog(Resource(RT_DIALOG, kQuotedDialogId), kQuotedDialog);
}

}  // namespace
