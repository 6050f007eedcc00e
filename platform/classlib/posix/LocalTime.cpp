/*
 * Converts a moment to local time through localtime_r, which fills the caller's tm instead of a
 * shared one.
 */
#include "platform/classlib/LocalTime.h"

#include <time.h>

bool AfxLocalTime(std::time_t moment, std::tm& local) { return localtime_r(&moment, &local) != nullptr; }
