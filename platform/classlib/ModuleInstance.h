// The instance handle of the module that holds an address. On Windows it is that
// module's own handle, which resource lookups and GetModuleFileNameA need; the
// stand-ins elsewhere take any address inside a module as naming it.
#ifndef KELD_CLASSLIB_MODULEINSTANCE_H
#define KELD_CLASSLIB_MODULEINSTANCE_H

#include <OstrelKeld/classlib/WinTypes.h>

// Null when no loaded module holds the address.
HINSTANCE ModuleInstanceOf(const void* address);

#endif
