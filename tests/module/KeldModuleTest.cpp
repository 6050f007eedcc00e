/*
 * Drives CKeldModule as a host program would: it picks a catalogue entry by name, then reads back
 * the name, ID, store name and folder. The application name and folder are reached through static
 * calls and stay set from one test to the next, while the program info belongs to the object that
 * ran KeldInit. Tests that need a given application therefore call KeldInit themselves.
 */
#include <OstrelKeld/OstrelKeld.h>
#include <OstrelKeld/classlib/WinApp.h>

#include <gtest/gtest.h>

#include "ProgramFolder.h"
#include "TempTree.h"

#include <filesystem>

namespace {

// KeldInit makes the settings folder; every test of this process makes it here.
TempTree tree;

std::string ExecutableFolder() { return ProgramFolder(); }

}  // namespace

// Runs first in this process, before any KeldInit: the library state is still empty.
TEST(KeldModule, BeforeAnyInitialisationTheFolderIsTheLibrarysOwn) {
  CKeldModule module;
  EXPECT_EQ(CKeldModule::GetAppName(), "");
  EXPECT_EQ(module.GetProgramInfo(), nullptr);
  EXPECT_EQ(module.GetAppBitMap(), nullptr);
  std::string appDir = CKeldModule::GetAppDir().GetString();
  EXPECT_NE(appDir, ExecutableFolder());
  EXPECT_TRUE(std::filesystem::exists(appDir + KELD_TEST_LIBRARY_NAME)) << appDir;
}

TEST(KeldModule, InitialisesByNameIgnoringCase) {
  CKeldModule module;
  ASSERT_TRUE(module.KeldInit("ZE$DE32", nullptr));
  ASSERT_NE(module.GetProgramInfo(), nullptr);
  EXPECT_EQ(module.GetProgramInfo()->GetID(), 9);
  // The catalogue's spelling is stored, not the caller's. Code that goes on to GetAppNum needs
  // that spelling: it gives 9 here, but 32600 for the upper-case name KeldInit accepted.
  EXPECT_EQ(CKeldModule::GetAppName(), "Ze$de32");
  EXPECT_EQ(module.GetAppNum("ZE$DE32"), 32600u);  // with case
  EXPECT_EQ(module.GetAppNum("Ze$de32"), 9u);
  EXPECT_EQ(CKeldModule::GetAppDir(), ExecutableFolder().c_str());
  EXPECT_FALSE(module.IsErrorCondition());
  EXPECT_EQ(module.GetErrorCode(), 0);
  EXPECT_EQ(module.GetErrorArray().GetSize(), 0);
}

TEST(KeldModule, UnknownNamesRunAsThePlaceholder) {
  CKeldModule module;
  // An unknown name still returns true, so a caller has to look at the ID or store name to notice.
  EXPECT_TRUE(module.KeldInit("No Such Program", nullptr));
  EXPECT_EQ(module.GetProgramInfo()->GetID(), 0);
  EXPECT_EQ(CKeldModule::GetAppName(), "<Select Software>");
  EXPECT_EQ(module.GetProgramInfo()->GetStoreName(), "");
}

TEST(KeldModule, LooksUpStoreNamesAndIds) {
  CKeldModule module;
  EXPECT_EQ(module.GetStoreName("tessaloft32"), "TSL");
  EXPECT_EQ(module.GetStoreName(""), "");
  EXPECT_EQ(module.GetStoreName("nothing"), "");
  EXPECT_EQ(module.GetAppNameFromID(25), "Quendra32");
  EXPECT_EQ(module.GetAppNameFromID(-1), "");
  // IDs have gaps: 3 lies below the highest, 25, yet has no entry.
  EXPECT_EQ(module.GetAppNameFromID(3), "");
  EXPECT_EQ(module.GetHighestApplicationID(), 25);
}

TEST(KeldModule, TheLibraryStateOutlivesTheObject) {
  {
    CKeldModule module;
    ASSERT_TRUE(module.KeldInit("Brakvell", nullptr));
    module.Close();
    module.Close();
  }
  EXPECT_EQ(CKeldModule::GetAppName(), "Brakvell");
  CKeldModule other;  // constructed, not initialised: the name stays
  EXPECT_EQ(CKeldModule::GetAppName(), "Brakvell");
  EXPECT_EQ(other.GetProgramInfo(), nullptr);
}

TEST(KeldModule, ObjectsBuiltInTheLibraryContextRecordTheLibrarysFolder) {
  CKeldModule host;
  ASSERT_TRUE(host.KeldInit("Brakvell", nullptr));
  EXPECT_EQ(CKeldModule::GetAppDir(), ExecutableFolder().c_str());
  {
    // The macro switches the module state until the block ends. The constructor of inner then
    // replaces the shared folder, and host sees the change too.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CKeldModule inner;
  }
  std::string appDir = CKeldModule::GetAppDir().GetString();
  EXPECT_TRUE(std::filesystem::exists(appDir + KELD_TEST_LIBRARY_NAME)) << appDir;
  EXPECT_NE(appDir, ExecutableFolder());
}

TEST(KeldModule, KeepsTheHostApplicationObject) {
  CWinApp app("Host");
  CKeldModule module;
  EXPECT_TRUE(module.KeldInit("Brakvell", &app));
  EXPECT_TRUE(module.KeldInit("Brakvell", nullptr));  // may start over
}
