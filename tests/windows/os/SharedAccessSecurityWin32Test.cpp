// The descriptor shared folders and files are made with, read back from our own
// object (Wine keeps no access lists of its own to read back from a folder).
#include "platform/os/SharedAccessSecurity.h"

#include "platform/os/SharedAccessMode.h"

#include "WinTempFolder.h"

#include <sddl.h>

#include <gtest/gtest.h>

namespace {

// Gives only the chosen parts of a descriptor as text. A failure comes back as text too, so a
// comparison that fails prints the error code.
std::string Sddl(PSECURITY_DESCRIPTOR descriptor, SECURITY_INFORMATION parts) {
  char* text = nullptr;
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, parts, &text, nullptr))
    return "unreadable: " + std::to_string(GetLastError());
  // Copied before the release: the system allocates the text, and the caller has to free it with
  // LocalFree.
  std::string result = text;
  LocalFree(text);
  return result;
}

}  // namespace

TEST(WindowsSharedAccess, EveryUserMayModifyAndOnlyTheSystemAndAdministratorsMayChangeRights) {
  SharedAccessSecurity security;
  const SharedAccessSecurity::Steps& steps = security.BuildSteps();
  // Each building step keeps its own error code, with 0 for success, so a failure names the step
  // that caused it.
  EXPECT_EQ(steps.init, 0u);
  EXPECT_EQ(steps.dacl, 0u);
  EXPECT_EQ(steps.group, 0u);
  EXPECT_EQ(steps.sacl, 0u);

  LPSECURITY_ATTRIBUTES attributes = security.Attributes();
  EXPECT_EQ(attributes->nLength, sizeof(SECURITY_ATTRIBUTES));
  // This concerns handles, which child processes may inherit. It is separate from the OICI flags
  // below, which pass the rights on to files and folders made inside.
  EXPECT_TRUE(attributes->bInheritHandle);
  PSECURITY_DESCRIPTOR descriptor = attributes->lpSecurityDescriptor;
  EXPECT_TRUE(IsValidSecurityDescriptor(descriptor));

  // Inherited by files (OI) and folders (CI) made inside; 0x1301bf is modify:
  // read, write, execute and delete without WRITE_DAC and WRITE_OWNER.
  EXPECT_EQ(Sddl(descriptor, DACL_SECURITY_INFORMATION), "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;BU)");
  // The descriptor names no group and has no audit list, so asking for just these parts gives an
  // empty text.
  EXPECT_EQ(Sddl(descriptor, GROUP_SECURITY_INFORMATION | SACL_SECURITY_INFORMATION), "");
}

TEST(WindowsSharedAccess, FoldersAndFilesAreCreatedWithIt) {
  WinTempFolder temp;
  SharedAccessSecurity security;
  const std::string folder = temp.Path("shared");
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), security.Attributes())) << GetLastError();
  EXPECT_TRUE(IsFolder(folder));
  // CREATE_NEW fails if the file is already there, so success means that this call made it with
  // the given descriptor.
  HANDLE file = CreateFileA((folder + "\\settings.ini").c_str(), FILE_ALL_ACCESS,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, security.Attributes(), CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  CloseHandle(file);
  // The same object serves more than one creation.
  EXPECT_TRUE(CreateDirectoryA(temp.Path("shared\\inner").c_str(), security.Attributes()));
}

TEST(WindowsSharedAccess, RepairMakesOrSharesAFolderAndRefusesAFile) {
  WinTempFolder temp;
  const std::string folder = temp.Path("repaired");
  std::string formerAccess = "?";
  DWORD error = 1;
  EXPECT_EQ(RepairSharedFolderA(folder.c_str(), &formerAccess, &error), FolderRepair::Created);
  EXPECT_EQ(error, 0u);
  EXPECT_TRUE(IsFolder(folder));

  // A second repair finds the access the first gave, also where the system keeps
  // it in a form of its own.
  EXPECT_EQ(RepairSharedFolderA(folder.c_str(), &formerAccess, &error), FolderRepair::AlreadyShared);
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(formerAccess, "");

  // A folder some tool left only readable to all is shared again, and the report
  // says what it had.
  PSECURITY_DESCRIPTOR closed = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;OICI;FA;;;SY)(A;OICI;FRFX;;;WD)", SDDL_REVISION_1, &closed,
                                                                   nullptr));
  ASSERT_TRUE(SetFileSecurityA(folder.c_str(), DACL_SECURITY_INFORMATION, closed)) << GetLastError();
  LocalFree(closed);
  EXPECT_EQ(RepairSharedFolderA(folder.c_str(), &formerAccess, &error), FolderRepair::Repaired);
  EXPECT_EQ(error, 0u);
  EXPECT_EQ(formerAccess.rfind("access list was D:", 0), 0u) << formerAccess;
  EXPECT_EQ(RepairSharedFolderA(folder.c_str(), &formerAccess, &error), FolderRepair::AlreadyShared);

  const std::string file = temp.Path("file");
  CloseHandle(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_EQ(RepairSharedFolderA(file.c_str(), &formerAccess, &error), FolderRepair::Failed);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_EQ(RepairSharedFolderA(temp.Path("missing\\inner").c_str(), &formerAccess, &error), FolderRepair::Failed);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}
