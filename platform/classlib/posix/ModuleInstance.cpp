/*
 * Casts the address itself to the module handle, without a loader lookup, so null stays null.
 */
#include "platform/classlib/ModuleInstance.h"

HINSTANCE ModuleInstanceOf(const void* address) { return reinterpret_cast<HINSTANCE>(const_cast<void*>(address)); }
