#include "platform/os/OsVersionOverride.h"

// Our callers' name stands for KeldGetVersionExA; from here on it is the system's.
#undef GetVersionExA

BOOL KeldGetVersionExA(LPOSVERSIONINFOA info) {
  BOOL result = FALSE;
  if (AnswerVersionBeforeTheSystem(info, &result)) return result;
  return GetVersionExA(info);
}
