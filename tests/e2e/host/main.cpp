// Starts up as a family application does and prints what the library says.
#include <OstrelKeld/OstrelKeld.h>

#include <cstdio>

// The files whose version resources are asked for, by the names each system gives them.
#ifdef _WIN32
constexpr const char* kHostFile = "keld_e2e_host.exe";
constexpr const char* kLibraryFile = "OstrelKeld.dll";
#else
constexpr const char* kHostFile = "keld_e2e_host";
constexpr const char* kLibraryFile = "libOstrelKeld.so.5";
#endif

int main() {
  CKeldModule module;
  if (!module.KeldInit("Brakvell", nullptr)) return 1;
  std::printf("application: %s\n", CKeldModule::GetAppName().GetString());
  std::printf("host version: %s\n", CKeldModule::GetVersion(kHostFile).GetString());
  std::printf("library version: %s\n", CKeldModule::GetVersion(kLibraryFile).GetString());
  module.Close();
  return 0;
}
