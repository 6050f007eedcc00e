// The family's two windows as a host shows them: the start-up splash, with the
// once-a-day upgrade check in front of it, and the about box. Without a display
// neither can show, and both return at once.
#include "DialogCommands.h"

int RunStartup(HostContext& context) {
  context.module.AboutBox(true, nullptr);
  return kExitOk;
}

int RunAbout(HostContext& context) {
  context.module.AboutBox(false, nullptr);
  return kExitOk;
}
