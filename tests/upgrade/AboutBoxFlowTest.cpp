// The start-up flow of AboutBox against a web site of the test's own: when it
// asks, what it records in "W0", and which window the user gets. The clock is
// fixed; a driver inside the modal loop looks at the window in front and closes
// it, or clicks it where the user would.
#include "tests/upgrade/AboutBoxFlowFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

using flow::kJan1st2009;

class FlowTest : public FlowFixture {
protected:
  // One start-up: "notify", "splash", "about" or "nothing", told by the dialog's
  // template and its caption (what task switchers show).
  std::string StartUp(bool splash = true, CKeldModule* host = nullptr) {
    std::string shown = "nothing";
    ModalDriver driver([&] {
      CDialog* dialog = ModalDialogInFront();
      if (!dialog) return false;
      shown = Describe(*dialog);
      dialog->EndDialog(IDCANCEL);
      return true;
    });
    RunModal([&] { (host ? host : &module)->AboutBox(splash, nullptr); });
    EXPECT_TRUE(driver.Ran());
    return shown;
  }
  static std::string Describe(const CDialog& dialog) {
    CString caption;
    dialog.GetWindowText(caption);
    if (dialog.GetTemplateId() == IDD_UPGRADE_NOTIFY) return "notify";
    if (dialog.GetTemplateId() != IDD_ABOUTBOX) return "template " + std::to_string(dialog.GetTemplateId());
    // The about box is called "About <program>", the splash by the program's name.
    std::string text = caption.GetString();
    return text == "About" || text.rfind("About ", 0) == 0 ? "about" : "splash";
  }

  // One start-up where the user clicks the notification window at the centre of
  // a rectangle of it.
  void StartUpAndClick(CRect (*where)(CUpgradeNotify&), int button = 1) {
    bool clicked = false;
    ModalDriver driver([&] {
      auto* notify = dynamic_cast<CUpgradeNotify*>(ModalDialogInFront());
      if (!notify) return false;
      CPoint centre = where(*notify).CenterPoint();
      clicked = true;
      ClickInModalLoop(OnScreen(*notify, centre.x, centre.y), button);
      return true;
    });
    // Had the click missed, the modal loop would wait for ever: the headless
    // backend ends the test, real windows the run's time-out.
    RunModal([&] { module.AboutBox(true, nullptr); });
    EXPECT_TRUE(clicked) << "no notification window";
  }

  void RunModal(const std::function<void()>& run) {
#ifndef _WIN32
    gui->PretendDisplay(true);
#endif
    run();
#ifndef _WIN32
    gui->PretendDisplay(false);
#endif
  }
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
