// What the about box and splash suites share: the module with its logo, and a
// dialog under test that counts its cancels.
#ifndef KELD_TESTS_UI_SPLASHTESTFIXTURE_H
#define KELD_TESTS_UI_SPLASHTESTFIXTURE_H

#include "tests/ui/DialogTestSupport.h"

#include "LocalTime.h"

#include "ui/SecSplashDlg.h"

#include "res/ResourceIds.h"

#include <OstrelKeld/classlib/OleDateTime.h>

#include <ctime>

// The logos' key colour, which never reaches the screen.
inline constexpr COLORREF kKey = RGB(255, 128, 255);

using SplashUnderTest = CancelCounting<CSecSplashDlg>;

inline std::time_t MidJune2031() { return LocalTime(2031, 6, 15, 12); }

class SplashTest : public LogoDialogTest {
protected:
  void SetUp() override {
    LogoDialogTest::SetUp();
    InitWithLogo("Brakvell");
  }
  void TearDown() override { AfxSetClock(nullptr); }
};

#endif
