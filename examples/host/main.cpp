// A family program's start: its identity from the catalogue, its own product
// version, the library's, and one setting kept between runs.
#include <OstrelKeld/OstrelKeld.h>

#include <cstdio>
#include <cstdlib>

int main() {
  CKeldModule keld;  // one per run
  // The catalogue name; the executable must be named as the catalogue's
  // Executable column for it ("brakvell"), since its version is read from there.
  if (!keld.KeldInit("Brakvell", nullptr)) return 1;
  CProgram* me = keld.GetProgramInfo();  // this program's catalogue entry
  std::printf("%s %s\n", me->GetName().GetString(), keld.GetVersion().GetString());
  std::printf("%s\n", me->GetCopyRight().GetString());
  std::printf("library %s\n", CKeldModule::GetVersion("libOstrelKeld.so.5").GetString());

  // A per-application setting, shared by every user of the machine.
  const int runs = std::atoi(keld.GetRegistryTHISAPPExternal("Brakvell", "Runs")) + 1;
  CString text;
  text.Format("%d", runs);
  if (!keld.SetRegistryTHISAPPExternal("Brakvell", "Runs", text))
    std::printf("settings not stored (error %lu)\n", static_cast<unsigned long>(GetLastError()));
  else
    std::printf("run %d on this machine\n", runs);
  keld.Close();
  return 0;
}
