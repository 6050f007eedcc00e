/*
 * Checks that a switch of module state changes the current instance handle and application object,
 * and that the end of a scope restores the state before it, nested switches included.
 */
#include <OstrelKeld/classlib/WinApp.h>

#include <gtest/gtest.h>

TEST(ModuleState, TheGuardSwitchesAndRestores) {
  AFX_MODULE_STATE* app = AfxGetModuleState();
  EXPECT_EQ(app, AfxGetAppModuleState());
  EXPECT_EQ(AfxGetInstanceHandle(), nullptr);  // the host's executable
  {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState());
    EXPECT_NE(AfxGetInstanceHandle(), nullptr);
    {
      AFX_MANAGE_STATE(app);
      EXPECT_EQ(AfxGetInstanceHandle(), nullptr);
    }
    EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState());
  }
  EXPECT_EQ(AfxGetModuleState(), app);
}

TEST(ModuleState, AnApplicationObjectBelongsToTheStateItWasMadeIn) {
  {
    CWinApp hostApp("Host");
    EXPECT_EQ(AfxGetApp(), &hostApp);
    // This guard is made after hostApp and so is destroyed first: hostApp ends under the state it
    // was made in.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    EXPECT_NE(AfxGetApp(), &hostApp);
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
}
