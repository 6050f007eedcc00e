/*
 * Decides a version query before the system is asked, from the size check or a fixed test answer.
 */
#include "platform/os/OsVersionOverride.h"

#include "platform/os/LastError.h"

#include <atomic>

namespace {

// Holds the caller's pointer, not a copy: the structure must outlive its use here.
std::atomic<const OSVERSIONINFOA*> g_override{nullptr};

}  // namespace

void SetVersionExForTesting(const OSVERSIONINFOA* info) { g_override = info; }

bool AnswerVersionBeforeTheSystem(LPOSVERSIONINFOA info, BOOL* result) {
  *result = FALSE;
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return true;
  }
  const OSVERSIONINFOA* fixed = g_override.load();
  // Nothing decided: the caller goes on to the system.
  if (!fixed) return false;
  if (fixed->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {  // a test asking for failure
    SetLastError(ERROR_INVALID_FUNCTION);
    return true;
  }
  *info = *fixed;
  *result = TRUE;
  return true;
}
