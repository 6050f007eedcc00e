// The start-up flow of AboutBox against a web site of the test's own: when it
// asks, what it records in "W0", and which window the user gets. The clock is
// fixed; without a display each dialog leaves its first frame as a snapshot,
// which tells which one was shown.
#include "tests/ui/DialogTestSupport.h"
#include "tests/os/ElfImage.h"

#include "upgrade/UpgradeNotify.h"

#include "res/ResourceIds.h"

#include "LocalTime.h"
#include "LoopbackServers.h"

#include <OstrelKeld/classlib/OleDateTime.h>

#include <gmock/gmock.h>

#include <cairo.h>

#include <ctime>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const unsigned kJan1st2009 = 39814;
std::time_t g_now = 0;
std::time_t Clock() { return g_now; }

// Noon of a day number, local time.
std::time_t NoonOf(unsigned day) { return LocalTime(2009, 1, 1 + static_cast<int>(day - kJan1st2009), 12); }

class FlowTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The running program carries version 5.2.1.0, found on PATH.
    ElfImage elf;
    elf.notes.push_back({"FDO", 0xcafe1a7e, ElfImage::Payload({"040904b0=5.2.1.0"})});
    TempTree::WriteFile(bin + "/brakvell", elf.Build());
    chmod((bin + "/brakvell").c_str(), 0755);
    server.Handle("/SW/BRAKVELL.txt", [this] {
      std::lock_guard<std::mutex> lock(mutex);
      return LoopbackReply{200, published, {}};
    });
    server.Start();
    setenv("KELD_WEB_BASE_URL", server.BaseURL().c_str(), 1);
    snapshots = tree.Path("snapshots");
    std::filesystem::create_directories(snapshots);
    AfxSetClock(Clock);
    SetDay(kJan1st2009);
    Init("Brakvell");
    ASSERT_EQ(module.GetVersion(), "5.2.1.0");
  }
  void TearDown() override {
    AfxSetClock(nullptr);
    unsetenv("KELD_WEB_BASE_URL");
    unsetenv("KELD_SNAPSHOT_DIR");
  }
  void SetDay(unsigned day) { g_now = NoonOf(day); }
  void Publish(const std::string& version) {
    std::lock_guard<std::mutex> lock(mutex);
    published = version + "\n";
  }
  std::string W0() { return module.GetRegistryTHISAPPExternal("Brakvell", "W0").GetString(); }
  std::size_t Requests() { return server.Paths().size(); }

  // One start-up without a display: "notify", "splash", "about" or "nothing",
  // from the snapshot the dialog left.
  std::string StartUp(bool splash = true, CKeldModule* host = nullptr) {
    gui->PretendDisplay(false);
    setenv("KELD_SNAPSHOT_DIR", snapshots.c_str(), 1);
    (host ? host : &module)->AboutBox(splash, nullptr);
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
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(bitmap));
    COLORREF c = memory.GetPixel(140, 182);
    memory.SelectObject(old);
    DeleteObject(bitmap);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }

  // One start-up on a display, where the user clicks the notification window at
  // the centre of a rectangle of it. Where that is comes from a window of the
  // same kind laid out beforehand: both open at the same place.
  void StartUpAndClick(CRect (*where)(CUpgradeNotify&), int button = 1) {
    CPoint screen;
    {
      CUpgradeNotify probe(&module, "9.0.0.0", nullptr, nullptr);
      Open(probe, IDD_UPGRADE_NOTIFY);
      CPoint centre = where(probe).CenterPoint();
      screen = OnScreen(probe, centre.x, centre.y);
    }
    gui->PretendDisplay(true);
    // Had the click missed, the modal loop would wait for ever and the headless
    // backend would end the test.
    ModalDriver driver([&] { gui->QueueClick(screen.x, screen.y, button); });
    module.AboutBox(true, nullptr);
    EXPECT_TRUE(driver.Ran());
    gui->PretendDisplay(false);
  }

  LoopbackHttpServer server;
  std::mutex mutex;
  std::string published = "5.2.1.0\n";
  std::string snapshots;
};

CRect RemindLink(CUpgradeNotify& d) { return RectIn(d, d.m_btnRemindLater); }
CRect DownloadLink(CUpgradeNotify& d) { return RectIn(d, d.m_btnDownload); }
CRect CloseMark(CUpgradeNotify& d) { return RectIn(d, d.m_stcClose); }
CRect Picture(CUpgradeNotify&) { return CRect(300, 240, 301, 241); }

TEST_F(FlowTest, AboutBoxMakesNoCheck) {
  Publish("9.0.0.0");
  EXPECT_EQ(StartUp(false), "about");
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(W0(), "");
}

TEST_F(FlowTest, WithoutCurrentEntryTheSplashShowsWithoutACheck) {
  Publish("9.0.0.0");
  CKeldModule bare;
  EXPECT_EQ(StartUp(true, &bare), "splash");
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(FlowTest, DayAfterTheLastCheckAsksOnceAndShowsTheSplash) {
  module.SetRegistryTHISAPPExternal("Brakvell", "W0", "39813");
  EXPECT_EQ(StartUp(), "splash");
  EXPECT_THAT(server.Paths(), ElementsAre("/SW/BRAKVELL.txt"));
  EXPECT_EQ(W0(), "39814");
  EXPECT_EQ(StartUp(), "splash");
  EXPECT_EQ(Requests(), 1u);
}

TEST_F(FlowTest, UnreachableSiteCountsAsTodaysCheck) {
  LoopbackSocket refusing(false);
  setenv("KELD_WEB_BASE_URL", refusing.BaseURL().c_str(), 1);
  EXPECT_EQ(StartUp(), "splash");
  EXPECT_EQ(W0(), "39814");
}

TEST_F(FlowTest, NewerVersionShowsTheNotificationInsteadOfTheSplash) {
  Publish("9.0.0.0");
  EXPECT_EQ(StartUp(), "notify");
  EXPECT_EQ(Requests(), 1u);
  EXPECT_EQ(W0(), "39814");
  // The same day: no request, the splash.
  EXPECT_EQ(StartUp(), "splash");
  EXPECT_EQ(Requests(), 1u);
}

TEST_F(FlowTest, RemindMeLaterHoldsChecksOffForThirtyDays) {
  Publish("9.0.0.0");
  StartUpAndClick(RemindLink);
  EXPECT_EQ(Requests(), 1u);
  EXPECT_EQ(W0(), "39844");
  for (unsigned day : {39815u, 39844u}) {
    SetDay(day);
    EXPECT_EQ(StartUp(), "splash") << day;
    EXPECT_EQ(Requests(), 1u) << day;
  }
  SetDay(39845);
  EXPECT_EQ(StartUp(), "notify");
  EXPECT_EQ(Requests(), 2u);
  EXPECT_EQ(W0(), "39845");
}

TEST_F(FlowTest, EveryOtherWayOfClosingKeepsTodayAsTheLastCheck) {
  struct Case {
    const char* name;
    CRect (*where)(CUpgradeNotify&);
    int button;
  } cases[] = {{"[X]", CloseMark, 1}, {"right click", Picture, 3}, {"Go to Download Page", DownloadLink, 1}};
  unsigned day = kJan1st2009;
  std::size_t requests = 0;
  Publish("9.0.0.0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDay(day);
    StartUpAndClick(c.where, c.button);
    EXPECT_EQ(Requests(), ++requests);
    EXPECT_EQ(W0(), std::to_string(day));
    EXPECT_EQ(StartUp(), "splash");
    EXPECT_EQ(Requests(), requests);
    ++day;  // the next day the window comes back while the version is still newer
  }
  EXPECT_THAT(Opened(), ElementsAre(OpenedAs(KELD_SETTING_WEB_HOST "/software/BRAKVELL/description.asp")));
  SetDay(day);
  EXPECT_EQ(StartUp(), "notify");
}

}  // namespace
