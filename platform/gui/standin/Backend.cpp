#include "platform/gui/standin/Backend.h"

#include <cstdlib>
#include <memory>

namespace keld::gui {

namespace {
std::unique_ptr<Backend>& Slot() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
}  // namespace

Backend& CurrentBackend() {
  auto& slot = Slot();
  if (!slot) {
    // A display shows frames drawn by cairo: without it there is no window to show.
    const char* display = std::getenv("DISPLAY");
    if (display && *display && CanDrawFrames()) slot.reset(CreateX11Backend());
    if (!slot) slot.reset(CreateHeadlessBackend());
  }
  return *slot;
}

bool BackendChosen() { return Slot() != nullptr; }

void InstallBackend(Backend* backend) { Slot().reset(backend); }

}  // namespace keld::gui
