// The splash and the about box show the version of the DLL the host has loaded.
#include <OstrelKeld/KeldModule.h>

#include "ui/SecSplashDlg.h"

#include "KeldBuildSettings.h"

#include <gtest/gtest.h>

TEST(LibraryVersion, TheWindowsShowTheLoadedDllsVersion) {
  EXPECT_EQ(CKeldModule::GetVersion(CSecSplashDlg::LibraryFileName()), KELD_SETTING_LIBRARY_VERSION);
}
