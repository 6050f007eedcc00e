// The library's bitmaps, drawn and embedded at build time.
#ifndef KELD_RES_BITMAPDATA_H
#define KELD_RES_BITMAPDATA_H

#include "platform/gui/Resources.h"

extern const keld::gui::ResourceEntry kKeldBitmapEntries[];
extern const std::size_t kKeldBitmapCount;

#endif
