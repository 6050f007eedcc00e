// Prints the library's dialog templates as the DIALOGEX statements of a Windows
// resource script, from the same data the Linux resource table embeds.
// Usage: MakeDialogScript <output .rc>
#include "res/DialogTemplates.h"
#include "res/tools/DialogScript.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeDialogScript <output.rc>\n");
    return 2;
  }
  return keld::res::WriteDialogScript(argv[1], "res/tools/MakeDialogScript", keld::res::kDialogs) ? 0 : 1;
}
