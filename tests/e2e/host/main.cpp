// Starts up as a family application does and prints what the library says.
#include <OstrelKeld/OstrelKeld.h>

#include <cstdio>

int main() {
  CKeldModule module;
  if (!module.KeldInit("Brakvell", nullptr)) return 1;
  std::printf("application: %s\n", CKeldModule::GetAppName().GetString());
  std::printf("host version: %s\n", CKeldModule::GetVersion("keld_e2e_host").GetString());
  std::printf("library version: %s\n", CKeldModule::GetVersion("libOstrelKeld.so.5").GetString());
  module.Close();
  return 0;
}
