#include "platform/gui/cairo/CairoFunctions.h"

#include "platform/classlib/LibraryLoader.h"
#include "platform/gui/standin/Backend.h"

namespace keld::gui {

CairoFunctionTable g_cairo;
FontconfigFunctionTable g_fontconfig;

namespace {
void FillCairo(ProcFinder& find) { KELD_CAIRO_FUNCTIONS(KELD_FIND_PROC, g_cairo) }
void FillFontconfig(ProcFinder& find) { KELD_FONTCONFIG_FUNCTIONS(KELD_FIND_PROC, g_fontconfig) }
}  // namespace

bool CairoLoaded() {
  // The sonames of the libraries the build was configured against.
  static OnDemandLibrary cairo(KELD_CAIRO_SONAME, FillCairo);
  static OnDemandLibrary fontconfig(KELD_FONTCONFIG_SONAME, FillFontconfig);
  // Both tried, so that each missing one is traced.
  const bool fontconfigLoaded = fontconfig.Load();
  return cairo.Load() && fontconfigLoaded;
}

bool CanDrawFrames() { return CairoLoaded(); }

}  // namespace keld::gui
