// The resource section of a module that has none. Every module provides its own;
// the layer link checks stand in for the library's with this one.
#include "platform/gui/Resources.h"

namespace keld::gui {

const ResourceSection& ModuleResourceSection() {
  static const ResourceSection none{nullptr, 0};
  return none;
}

}  // namespace keld::gui
