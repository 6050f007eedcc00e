// The library's resource section: its dialog templates and bitmaps by ID.
#include "res/BitmapData.h"
#include "res/DialogTemplates.h"

#include <vector>

namespace {

std::vector<keld::gui::ResourceEntry> BuildTable() {
  std::vector<keld::gui::ResourceEntry> table(kKeldBitmapEntries, kKeldBitmapEntries + kKeldBitmapCount);
  for (const keld::res::NumberedDialog& d : keld::res::kDialogs)
    table.push_back({RT_DIALOG, d.id, d.dialog, sizeof(*d.dialog), 96});
  return table;
}

}  // namespace

namespace keld::gui {

const ResourceSection& ModuleResourceSection() {
  static const std::vector<ResourceEntry> table = BuildTable();
  static const ResourceSection section{table.data(), table.size()};
  return section;
}

}  // namespace keld::gui
