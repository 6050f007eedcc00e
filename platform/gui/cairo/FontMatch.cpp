// Fonts: faces matched through fontconfig, scaled by cairo, with FreeType's
// underline metrics.
#include "platform/gui/cairo/GdiHandles.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

using namespace keld::gui;

namespace {

int g_liveFonts = 0;

// Font faces matched through fontconfig, kept for the process: matching is the
// slow part of making a font, and dialogs make the same few over and over.
cairo_font_face_t* MatchFace(const char* faceName, int weight, bool italic) {
  // Kept for the life of the process, and reachable to the end of it.
  static auto& cache = *new std::map<std::tuple<std::string, int, bool>, cairo_font_face_t*>;
  std::string key = faceName;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  auto found = cache.find({key, weight, italic});
  if (found != cache.end()) return found->second;

  FcPattern* pattern = FcPatternCreate();
  // The dialog font of Windows has no file of its own anywhere else; the Arial
  // metrics keep dialog units close to what the templates were drawn with.
  if (key.empty() || key.rfind("ms shell dlg", 0) == 0 || key == "system" || key == "ms sans serif")
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Arial"));
  else
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : FW_NORMAL));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  cairo_font_face_t* face = nullptr;
  if (match) {
    face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
  }
  if (!face || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS)
    face = cairo_toy_font_face_create("sans-serif", italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                      weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cache[{key, weight, italic}] = face;
  return face;
}

cairo_scaled_font_t* MakeScaled(cairo_font_face_t* face, double size) {
  cairo_matrix_t fontMatrix, ctm;
  cairo_matrix_init_scale(&fontMatrix, size, size);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* options = cairo_font_options_create();
  // Whole-pixel advances, so that measured and drawn text agree to the pixel.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &fontMatrix, &ctm, options);
  cairo_font_options_destroy(options);
  return scaled;
}

}  // namespace

namespace keld::gui {

HFONT StockFont(int which) {
  static HFONT fonts[2] = {nullptr, nullptr};
  HFONT& f = fonts[which == DEFAULT_GUI_FONT ? 0 : 1];
  if (!f) {
    LOGFONTA lf{};
    lf.lfHeight = -11;  // 8 points at 96 dpi
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, which == DEFAULT_GUI_FONT ? "MS Shell Dlg" : "Arial");
    f = CreateFontIndirectA(&lf);
    if (f) f->header.stock = true;
  }
  return f;
}

void DestroyFont(HFONT f) {
  if (f->scaled) cairo_scaled_font_destroy(f->scaled);
  --g_liveFonts;
  if (f->temporary) {
    f->temporary->m_hObject = nullptr;
    delete f->temporary;
  }
  delete f;
}

int LiveFontCount() { return g_liveFonts; }

}  // namespace keld::gui

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
  if (!logFont || !CairoLoaded()) return nullptr;
  HFONT font = new HFONT__;
  ++g_liveFonts;
  font->lf = *logFont;
  font->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  cairo_font_face_t* face = MatchFace(font->lf.lfFaceName, font->lf.lfWeight, font->lf.lfItalic != 0);
  double size;
  if (logFont->lfHeight < 0) {
    size = -logFont->lfHeight;  // character height: the em size
  } else {
    // Cell height: scale so that ascent plus descent fill it.
    double cell = logFont->lfHeight > 0 ? logFont->lfHeight : 16;
    cairo_scaled_font_t* unit = MakeScaled(face, 100);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(unit, &fe);
    cairo_scaled_font_destroy(unit);
    size = fe.ascent + fe.descent > 0 ? cell * 100 / (fe.ascent + fe.descent) : cell;
  }
  font->scaled = MakeScaled(face, size);
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(font->scaled, &fe);
  font->ascent = static_cast<int>(std::lround(fe.ascent));
  font->descent = static_cast<int>(std::lround(fe.descent));
  font->underlinePos = size * 0.1;
  font->underlineThickness = size / 14.0;
  if (cairo_font_type_t t = cairo_scaled_font_get_type(font->scaled); t == CAIRO_FONT_TYPE_FT) {
    if (FT_Face ft = cairo_ft_scaled_font_lock_face(font->scaled)) {
      if (ft->units_per_EM) {
        font->underlinePos = -ft->underline_position * size / ft->units_per_EM;
        font->underlineThickness = ft->underline_thickness * size / ft->units_per_EM;
      }
      cairo_ft_scaled_font_unlock_face(font->scaled);
    }
  }
  return font;
}

