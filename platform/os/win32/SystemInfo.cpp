/*
 * Queries the system metric afresh on each call, caching nothing.
 */
#include "platform/os/SystemInfo.h"

BOOL IsRemoteSession() { return GetSystemMetrics(SM_REMOTESESSION) != 0; }
