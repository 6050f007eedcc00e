// The start-up flow on a machine without a display: nothing waits for the user,
// and with KELD_SNAPSHOT_DIR set the chosen window leaves its first frame there.
#include "tests/upgrade/AboutBoxFlowFixture.h"

#include <cairo.h>

#include <filesystem>
#include <vector>

namespace {

class FlowSnapshotTest : public FlowFixture {
protected:
  void SetUp() override {
    FlowFixture::SetUp();
    snapshots = tree.Path("snapshots");
    std::filesystem::create_directories(snapshots);
  }
  // One start-up without a display: "notify", "splash", "about" or "nothing",
  // from the snapshot the dialog left.
  std::string StartUp(bool splash) {
    gui->PretendDisplay(false);
    setenv("KELD_SNAPSHOT_DIR", snapshots.c_str(), 1);
    module.AboutBox(splash, nullptr);
    unsetenv("KELD_SNAPSHOT_DIR");
    std::vector<std::string> shots;
    for (auto& entry : std::filesystem::directory_iterator(snapshots)) shots.push_back(entry.path().string());
    std::string shown = Shown(shots);
    for (const std::string& shot : shots) std::filesystem::remove(shot);
    return shown;
  }
  static std::string Shown(const std::vector<std::string>& shots) {
    if (shots.size() != 1) return shots.empty() ? "nothing" : "several";
    if (shots[0].find("/1223-") != std::string::npos) return "notify";
    // The splash's picture has no buttons where the about box has the third.
    cairo_surface_t* png = cairo_image_surface_create_from_png(shots[0].c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_height(png) <= 182) {
      cairo_surface_destroy(png);
      return "unreadable " + shots[0];
    }
    std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png) +
                                                                182 * cairo_image_surface_get_stride(png))[140];
    cairo_surface_destroy(png);
    return (pixel & 0xFFFFFF) == BackgroundPixel(IDB_SPLASH_BACKGROUND) ? "splash" : "about";
  }
  static std::uint32_t BackgroundPixel(UINT id) {
    HBITMAP bitmap = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    COLORREF c = BitmapPixel(bitmap, 140, 182);
    DeleteObject(bitmap);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }

  std::string snapshots;
};

TEST_F(FlowSnapshotTest, TheChosenWindowLeavesItsFirstFrame) {
  Publish("9.0.0.0");
  EXPECT_EQ(StartUp(false), "about");
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(StartUp(true), "notify");
  EXPECT_EQ(Requests(), 1u);
  EXPECT_EQ(W0(), "39814");
  // The same day: no request, the splash.
  EXPECT_EQ(StartUp(true), "splash");
  EXPECT_EQ(Requests(), 1u);
}

}  // namespace
