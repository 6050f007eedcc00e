/*
 * Prints the product catalogue as a tab-separated table, and the running application's own entry
 * as labelled lines. The table comes from a CProgramArray made on the spot and leaves the host
 * context alone, while the single entry and its versions are asked of the context's module. Both
 * commands return kExitOk.
 */
#include "CatalogueCommands.h"

int RunCatalogue(HostContext&) {
  CProgramArray programs;
  std::printf("ID\tName\tStore\tExecutable\tFirst year\tLogo\tWeb name\tFeatures page\tE-mail\tCopyright\n");
  for (INT_PTR i = 0; i < programs.GetSize(); ++i) {
    const CProgram* row = programs[i];
    // The ten values follow the order of the heading line above; a new column has to go into both.
    std::printf("%u\t%s\t%s\t%s\t%d\t%u\t%s\t%s\t%s\t%s\n", row->GetID(), row->GetName().GetString(),
                row->GetStoreName().GetString(), row->GetExeName().GetString(), row->GetFirstYear(),
                row->GetAppLogoResource(), row->GetWebProgramName().GetString(),
                row->GetWebFeaturesPage().GetString(), row->GetEmailAddress().GetString(),
                row->GetCopyRight().GetString());
  }
  return kExitOk;
}

int RunInfo(HostContext& context) {
  CKeldModule& module = context.module;
  const CProgram* entry = module.GetProgramInfo();
  std::printf("Application:      %s\n", entry->GetName().GetString());
  std::printf("ID:               %u\n", entry->GetID());
  std::printf("Store name:       %s\n", entry->GetStoreName().GetString());
  std::printf("Executable:       %s\n", entry->GetExeName().GetString());
  std::printf("Copyright:        %s\n", entry->GetCopyRight().GetString());
  // Versions, names and paths come from files and the system, so they pass through Printable; the
  // catalogue's own texts are printed as they are.
  std::printf("Version:          %s\n", Printable(module.GetVersion()).c_str());
  std::printf("Library version:  %s\n", Printable(CKeldModule::GetVersion(KELDHOST_LIBRARY_FILE)).c_str());
  std::printf("GetAppName:       %s\n", Printable(CKeldModule::GetAppName()).c_str());
  std::printf("Program folder:   %s\n", Printable(CKeldModule::GetAppDir()).c_str());
  return kExitOk;
}
