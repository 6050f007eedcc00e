// Writes the quoted dialog fixture's resource script with the library's writer.
// Usage: MakeQuotedDialogScript <output .rc>
#include "res/tools/DialogScript.h"
#include "tests/windows/res/QuotedDialogFixture.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const keld::res::NumberedDialog dialogs[] = {{kQuotedDialogId, &kQuotedDialog}};
  return keld::res::WriteDialogScript(argv[1], "MakeQuotedDialogScript", dialogs) ? 0 : 1;
}
