// The local calendar time of a moment, as the runtime's local time conversion gives
// it (the zone's rules, leap seconds included where the zone counts them).
#ifndef KELD_CLASSLIB_LOCALTIME_H
#define KELD_CLASSLIB_LOCALTIME_H

#include <ctime>

bool AfxLocalTime(std::time_t moment, std::tm& local);

#endif
