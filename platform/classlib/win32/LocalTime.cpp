#include "platform/classlib/LocalTime.h"

#include <time.h>

// The Windows runtime's reentrant form takes its arguments the other way round and
// returns an errno value.
bool AfxLocalTime(std::time_t moment, std::tm& local) { return localtime_s(&local, &moment) == 0; }
