#include "platform/classlib/ModuleInstance.h"

HINSTANCE ModuleInstanceOf(const void* address) {
  HMODULE module = nullptr;
  // The library is never unloaded while its own code asks, so no reference is taken.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(address), &module))
    return nullptr;
  return module;
}
