/*
 * Carries out GDI calls with cairo, on the surface that a device context or a bitmap holds.
 * Coordinates stay in 96-dpi design units; a context's cairo_t is made at the first drawing call,
 * and its transform takes them to device pixels. Text goes from 8-bit bytes to UTF-8 and then to a
 * glyph layout cached in the font, which measuring and drawing both read. Fonts, brushes and
 * bitmaps start with a common header, whose stock flag makes DeleteObject leave shared ones alone.
 * A DC does not own what is selected into it, so restore the old object before deleting the new
 * one.
 */
#include "platform/gui/Backend.h"
#include "platform/gui/DisplayScale.h"
#include "platform/gui/Gdi.h"
#include "platform/gui/GdiInternal.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

using namespace keld::gui;

namespace {

// Raised by CreateFontIndirectA and lowered by DeleteObject. Stock fonts stay counted once made,
// because DeleteObject returns early for them.
int g_liveFonts = 0;

// Windows-1252 0x80..0x9F; zero where the code page leaves a hole.
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// One to three bytes, enough for the 16-bit values of the table. 0xE9 takes two: 0xC0 | 3 and 0x80
// | 0x29, that is C3 A9.
void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Font faces matched through fontconfig, kept for the process: matching is the
// slow part of making a font, and dialogs make the same few over and over.
cairo_font_face_t* MatchFace(const char* faceName, int weight, bool italic) {
  // Kept for the life of the process, and reachable to the end of it.
  static auto& cache = *new std::map<std::tuple<std::string, int, bool>, cairo_font_face_t*>;
  // Lower case, so that "Arial" and "ARIAL" share one cache entry.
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
  // A second family for fontconfig to fall back on when the first is not installed.
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  // Fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200. A weight of zero
  // counts as normal.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : FW_NORMAL));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions have to run before FcFontMatch, which expects the configuration's rules and
  // the defaults to be filled in.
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
  // The cache owns the face, so callers must not destroy it. A fallback face is cached too, and
  // the match is not tried again for that key.
  cache[{key, weight, italic}] = face;
  return face;
}

// The identity matrix makes size the em size in design units; display scaling comes later, in
// DrawTextMask. The caller owns the result and must destroy it.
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

void SetSourceColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

HFONT StockFont(int which) {
  static HFONT fonts[2] = {nullptr, nullptr};
  // Two slots: one for DEFAULT_GUI_FONT and one for whatever else is asked, which gets Arial.
  HFONT& f = fonts[which == DEFAULT_GUI_FONT ? 0 : 1];
  if (!f) {
    LOGFONTA lf{};
    lf.lfHeight = -11;  // 8 points at 96 dpi
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, which == DEFAULT_GUI_FONT ? "MS Shell Dlg" : "Arial");
    f = CreateFontIndirectA(&lf);
    // Every caller gets this same handle, so DeleteObject must not free it.
    if (f) f->header.stock = true;
  }
  return f;
}

HBRUSH StockBrush(int which) {
  static HBRUSH__ white, black, hollow;
  static bool init = false;
  if (!init) {
    // These are static objects, not heap ones; the stock flag keeps DeleteObject from calling
    // delete on them.
    for (HBRUSH__* b : {&white, &black, &hollow}) b->header.stock = true;
    white.color = RGB(255, 255, 255);
    hollow.hollow = true;
    init = true;
  }
  switch (which) {
    case WHITE_BRUSH: return &white;
    case BLACK_BRUSH: return &black;
    case NULL_BRUSH: return &hollow;
    default: return nullptr;
  }
}

void ReleaseContext(HDC dc) {
  if (!dc->cr) return;
  // The restore pairs with the cairo_save in Cr and takes off this DC's clip and transform. It
  // runs only if Cr ran, so the save stack of a shared context stays balanced.
  if (dc->shared) cairo_restore(dc->cr);
  else cairo_destroy(dc->cr);
  dc->cr = nullptr;
}

// The drawing context is made when something is first drawn: many DCs (a blit's
// source, a paint that draws nothing) never need one.
cairo_t* Cr(HDC dc) {
  if (!dc->cr) {
    if (dc->shared) {
      dc->cr = dc->shared;
      // DCs that share a context must not overlap in use: a second one would add its clip and
      // transform to those of the first, and the restores would come off in the wrong order.
      cairo_save(dc->cr);
    } else {
      dc->cr = cairo_create(dc->surface);
    }
    // The clip falls on whole device pixels, so that a control's edge is never
    // half drawn; everything after it is in design units.
    CRect device = ToDevice(dc->clip, dc->scale);
    cairo_rectangle(dc->cr, device.left, device.top, device.Width(), device.Height());
    cairo_clip(dc->cr);
    if (dc->scale != 1.0) cairo_scale(dc->cr, dc->scale, dc->scale);
    // Set after the scale, so the origin is in design units: at scale 1.5 an origin of 10 moves
    // drawing by 15 device pixels.
    cairo_translate(dc->cr, dc->originX, dc->originY);
  }
  return dc->cr;
}

void ResetContext(HDC dc) { ReleaseContext(dc); }

// The font is never chosen at creation; with none selected the stock dialog font stands in, so
// text calls have one to measure with.
HFONT DCFont(HDC dc) { return dc->font ? dc->font : StockFont(DEFAULT_GUI_FONT); }

// Looks the string up in the font's own cache and shapes it on a miss. Don't keep the returned
// reference across another call for the same font: that call may clear the cache.
const TextLayout& LayoutOf(HFONT font, const char* text, std::size_t length) {
  std::string key(text, length);
  auto found = font->layouts.find(key);
  if (found != font->layouts.end()) return found->second;
  // Bounds the memory used by changing texts. The whole cache is dropped once it holds 513
  // entries, so it never grows beyond that.
  if (font->layouts.size() > 512) font->layouts.clear();
  TextLayout layout;
  std::string utf8 = AnsiToUtf8(text, static_cast<int>(length));
  if (!utf8.empty() && font->scaled) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font->scaled, 0, 0, utf8.c_str(), static_cast<int>(utf8.size()), &glyphs,
                                         &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
      layout.glyphs.assign(glyphs, glyphs + count);
      cairo_text_extents_t ext;
      cairo_scaled_font_glyph_extents(font->scaled, glyphs, count, &ext);
      // The sum of the advances, not the inked width, so blanks at the end count.
      layout.width = ext.x_advance;
    }
    // The array was allocated by cairo and has been copied into the layout by now.
    cairo_glyph_free(glyphs);
  }
  return font->layouts.emplace(std::move(key), std::move(layout)).first->second;
}

// Unrounded; callers round when they need whole pixels.
double TextWidth(HFONT font, const std::string& ansi) { return LayoutOf(font, ansi.data(), ansi.size()).width; }

// Draws a string's coverage once, at the device resolution of the surface it
// will be shown on, so that scaled text is as sharp as text at 96 dpi.
void DrawTextMask(HFONT font, TextLayout& lay, double scale) {
  cairo_text_extents_t ink;
  cairo_scaled_font_glyph_extents(font->scaled, lay.glyphs.data(), static_cast<int>(lay.glyphs.size()), &ink);
  // Glyphs hinted at another size may reach a pixel further.
  int margin = scale == 1.0 ? 1 : 2;
  // Offset of the mask's corner from the text origin on the baseline. With an ink box at (1, -8)
  // of 20 by 8, scale 1 gives a corner at (0, -9) and a mask of 23 by 11; scale 2 gives (0, -18)
  // and 45 by 21.
  lay.maskX = static_cast<int>(std::floor(ink.x_bearing * scale)) - margin;
  lay.maskY = static_cast<int>(std::floor(ink.y_bearing * scale)) - margin;
  // The margin is added on both sides; the extra pixel covers the fraction lost when the corner
  // was rounded down.
  int w = static_cast<int>(std::ceil(ink.width * scale)) + 2 * margin + 1;
  int h = static_cast<int>(std::ceil(ink.height * scale)) + 2 * margin + 1;
  lay.mask = cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(w, 1), std::max(h, 1));
  lay.maskScale = scale;
  cairo_t* mc = cairo_create(lay.mask);
  if (scale == 1.0) {
    cairo_set_scaled_font(mc, font->scaled);
  } else {
    // The font is set by face, matrix and options instead of as a ready scaled font, so that cairo
    // makes glyphs for the enlarged size rather than for 96 dpi.
    cairo_matrix_t fontMatrix;
    cairo_scaled_font_get_font_matrix(font->scaled, &fontMatrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(font->scaled, options);
    cairo_set_font_face(mc, cairo_scaled_font_get_font_face(font->scaled));
    cairo_set_font_matrix(mc, &fontMatrix);
    cairo_set_font_options(mc, options);
    cairo_font_options_destroy(options);
  }
  // Translated before scaling, because maskX and maskY are already device pixels. The glyph
  // positions, still in design units, then go through the scale.
  cairo_translate(mc, -lay.maskX, -lay.maskY);
  if (scale != 1.0) cairo_scale(mc, scale, scale);
  cairo_show_glyphs(mc, lay.glyphs.data(), static_cast<int>(lay.glyphs.size()));
  cairo_destroy(mc);
  cairo_surface_flush(lay.mask);
}

// Draws one line with the top of its cell at y; the baseline lies font->ascent below. The
// background goes first, then the glyphs, then the underline.
void DrawLine(HDC dc, HFONT font, int x, int y, const std::string& ansi) {
  if (ansi.empty()) return;
  const TextLayout& layout = LayoutOf(font, ansi.data(), ansi.size());
  cairo_t* cr = Cr(dc);
  // Rounded like the widths that the measuring calls return, so background and underline are as
  // wide as the text was measured.
  double width = std::round(layout.width);
  if (dc->bkMode == OPAQUE) {
    SetSourceColor(cr, dc->bkColor);
    cairo_rectangle(cr, x, y, width, font->ascent + font->descent);
    cairo_fill(cr);
  }
  SetSourceColor(cr, dc->textColor);
  if (!layout.glyphs.empty()) {
    // The mask is filled in lazily on the cached layout, so text that is only measured never gets
    // one, and a redraw reuses it.
    TextLayout& lay = const_cast<TextLayout&>(layout);
    // The layout keeps a single mask. Drawing the same text at another scale replaces it, because
    // its pixels fit one resolution only.
    if (lay.mask && lay.maskScale != dc->scale) {
      cairo_surface_destroy(lay.mask);
      lay.mask = nullptr;
    }
    if (!lay.mask) DrawTextMask(font, lay, dc->scale);
    // The mask is in device pixels: it lands on a whole device pixel, unscaled.
    double px = x, py = y + font->ascent;
    // Found through the full transform before it is reset, so origin and scale are included. The
    // mask is then placed with the identity matrix, and the save and restore bring the transform
    // back for the underline.
    cairo_user_to_device(cr, &px, &py);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, lay.mask, std::round(px) + lay.maskX, std::round(py) + lay.maskY);
    cairo_restore(cr);
  }
  if (font->lf.lfUnderline) {
    // At least one unit thick and one below the baseline, so that small fonts don't lose the line
    // or run it through the letters.
    double t = std::max(1.0, std::round(font->underlineThickness));
    double uy = y + font->ascent + std::max(1.0, std::round(font->underlinePos));
    cairo_rectangle(cr, x, uy, width, t);
    cairo_fill(cr);
  }
}

}  // namespace

namespace keld::gui {

std::string AnsiToUtf8(const char* text, int length) {
  std::string out;
  if (!text) return out;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  out.reserve(length);
  for (int i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80 && c < 0xA0) {
      char16_t cp = kCp1252High[c - 0x80];
      // Zero in the table marks an unassigned byte, shown as the replacement character U+FFFD.
      AppendUtf8(out, cp ? cp : 0xFFFD);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

// Decodes a PNG held in memory into a new 24-bit bitmap, or returns null when decoding fails. The
// caller owns the bitmap and frees it with DeleteObject.
HBITMAP BitmapFromPng(const void* data, std::size_t size) {
  struct Reader {
    const unsigned char* p;
    std::size_t left;
  } reader{static_cast<const unsigned char*>(data), size};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* out, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        // Data cut short makes the read fail instead of running past the end of the buffer.
        if (length > r->left) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, r->p, length);
        r->p += length;
        r->left -= length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    // Cairo returns a surface object even on failure, so it has to be released here too.
    cairo_surface_destroy(png);
    return nullptr;
  }
  HBITMAP bitmap = CreateBitmap24(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
  cairo_t* cr = cairo_create(bitmap->surface);
  cairo_set_source_surface(cr, png, 0, 0);
  // Copies the pixels instead of blending them over the new bitmap.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  return bitmap;
}

bool WriteSurfacePng(cairo_surface_t* surface, const char* path) {
  // Drawing still pending has to reach the surface before it is written out.
  cairo_surface_flush(surface);
  return cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
}

// The DC takes its own reference on the surface but none on shared, so the caller must keep shared
// alive until DeleteDC. The clip is in design units of the surface and is not moved by the origin.
HDC CreateSurfaceDC(cairo_surface_t* surface, int originX, int originY, const CRect& clip, int dpi, double scale,
                    cairo_t* shared) {
  HDC dc = new HDC__;
  dc->shared = shared;
  dc->surface = cairo_surface_reference(surface);
  dc->originX = originX;
  dc->originY = originY;
  dc->clip = clip;
  dc->dpi = dpi;
  dc->scale = scale;
  ResetContext(dc);
  return dc;
}

cairo_surface_t* DCSurface(HDC dc) { return dc ? dc->surface : nullptr; }
cairo_surface_t* BitmapSurface(HBITMAP bitmap) { return bitmap ? bitmap->surface : nullptr; }
int LiveFontCount() { return g_liveFonts; }

}  // namespace keld::gui

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // 64 bits, so the product of two ints cannot overflow before the division.
  long long product = static_cast<long long>(number) * numerator;
  // Rounds half away from zero, as Windows does.
  long long half = (denominator < 0 ? -denominator : denominator) / 2;
  // The sign is put aside and the magnitude rounded, so both signs behave alike: 5 * 1 / 2 gives
  // (5 + 1) / 2 = 3, and -5 gives -3.
  bool negative = (product < 0) != (denominator < 0);
  long long magnitude = (product < 0 ? -product : product) + half;
  long long q = magnitude / (denominator < 0 ? -denominator : denominator);
  return static_cast<int>(negative ? -q : q);
}

COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_HOTLIGHT: return RGB(0, 102, 204);
    default: return RGB(0, 0, 0);
  }
}

HBRUSH GetSysColorBrush(int index) {
  // One brush per index, made on first use and kept for the process.
  static auto& brushes = *new std::map<int, HBRUSH>;
  HBRUSH& b = brushes[index];
  if (!b) {
    b = CreateSolidBrush(GetSysColor(index));
    // Callers share this brush, so a DeleteObject on it must do nothing.
    b->header.stock = true;
  }
  return b;
}

HGDIOBJ GetStockObject(int object) {
  switch (object) {
    case DEFAULT_GUI_FONT:
    case ANSI_VAR_FONT:
    // The system font is the same object as the dialog font; ANSI_VAR_FONT gets the Arial one.
    case SYSTEM_FONT: return StockFont(object == SYSTEM_FONT ? DEFAULT_GUI_FONT : object);
    // An index that is not one of the three brushes gives null.
    default: return StockBrush(object);
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object) return FALSE;
  // Works for every kind because each object begins with this header; the kind then tells which
  // type to delete.
  auto* header = static_cast<GdiHeader*>(object);
  // Reported as success, so callers may delete whatever they were handed.
  if (header->stock) return TRUE;
  switch (header->kind) {
    case GdiKind::Font: {
      HFONT f = static_cast<HFONT>(object);
      if (f->scaled) cairo_scaled_font_destroy(f->scaled);
      --g_liveFonts;
      if (f->temporary) {
        // The wrapper object is detached before it is deleted, so it is not destroyed while still
        // holding this handle.
        f->temporary->m_hObject = nullptr;
        delete f->temporary;
      }
      delete f;
      return TRUE;
    }
    case GdiKind::Bitmap: {
      HBITMAP b = static_cast<HBITMAP>(object);
      // Drops only the bitmap's own reference. A DC that has it selected holds another on the
      // surface, but its bitmap pointer would be stale.
      cairo_surface_destroy(b->surface);
      if (b->temporary) {
        b->temporary->m_hObject = nullptr;
        delete b->temporary;
      }
      delete b;
      return TRUE;
    }
    case GdiKind::Brush: delete static_cast<HBRUSH>(object); return TRUE;
  }
  return FALSE;
}

// Returns the bytes written, or 0 when the buffer is too small or the object is a brush.
int GetObjectA(HGDIOBJ object, int size, void* buffer) {
  if (!object || !buffer) return 0;
  auto* header = static_cast<GdiHeader*>(object);
  if (header->kind == GdiKind::Font && size >= static_cast<int>(sizeof(LOGFONTA))) {
    // The font as it was requested, not the face that fontconfig matched.
    std::memcpy(buffer, &static_cast<HFONT>(object)->lf, sizeof(LOGFONTA));
    return sizeof(LOGFONTA);
  }
  if (header->kind == GdiKind::Bitmap && size >= static_cast<int>(sizeof(BITMAP))) {
    cairo_surface_t* s = static_cast<HBITMAP>(object)->surface;
    BITMAP bm{};
    bm.bmWidth = cairo_image_surface_get_width(s);
    bm.bmHeight = cairo_image_surface_get_height(s);
    bm.bmWidthBytes = bm.bmWidth * 3;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 24;
    std::memcpy(buffer, &bm, sizeof(bm));
    return sizeof(BITMAP);
  }
  return 0;
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
  if (!logFont) return nullptr;
  HFONT font = new HFONT__;
  ++g_liveFonts;
  font->lf = *logFont;
  // The caller's name may fill the whole array without a NUL.
  font->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  cairo_font_face_t* face = MatchFace(font->lf.lfFaceName, font->lf.lfWeight, font->lf.lfItalic != 0);
  double size;
  if (logFont->lfHeight < 0) {
    size = -logFont->lfHeight;  // character height: the em size
  } else {
    // Cell height: scale so that ascent plus descent fill it.
    double cell = logFont->lfHeight > 0 ? logFont->lfHeight : 16;
    // Measures the face at size 100 and scales from there: if ascent plus descent come to 115, a
    // cell of 23 gives 23 * 100 / 115 = 20. A height of 0 counts as a cell of 16.
    cairo_scaled_font_t* unit = MakeScaled(face, 100);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(unit, &fe);
    cairo_scaled_font_destroy(unit);
    size = fe.ascent + fe.descent > 0 ? cell * 100 / (fe.ascent + fe.descent) : cell;
  }
  font->scaled = MakeScaled(face, size);
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(font->scaled, &fe);
  // Rounded here once, so that line heights and baselines are whole design units in every text
  // call.
  font->ascent = static_cast<int>(std::lround(fe.ascent));
  font->descent = static_cast<int>(std::lround(fe.descent));
  // Used when the face has no underline figures of its own: a tenth of the size below the baseline
  // and a fourteenth thick.
  font->underlinePos = size * 0.1;
  font->underlineThickness = size / 14.0;
  if (cairo_font_type_t t = cairo_scaled_font_get_type(font->scaled); t == CAIRO_FONT_TYPE_FT) {
    if (FT_Face ft = cairo_ft_scaled_font_lock_face(font->scaled)) {
      if (ft->units_per_EM) {
        // Font units to design units, with the sign turned because FreeType counts upwards: -100
        // in an em of 1000 at size 20 is 2 below the baseline.
        font->underlinePos = -ft->underline_position * size / ft->units_per_EM;
        font->underlineThickness = ft->underline_thickness * size / ft->units_per_EM;
      }
      // Each successful lock needs its unlock; a null face was never locked.
      cairo_ft_scaled_font_unlock_face(font->scaled);
    }
  }
  return font;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  HBRUSH b = new HBRUSH__;
  b->color = color;
  return b;
}

HBITMAP CreateBitmap24(int width, int height) {
  HBITMAP b = new HBITMAP__;
  // At least one pixel each way, so a zero or negative size still gives a usable surface. A pixel
  // takes 32 bits in memory although 24 carry colour.
  b->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1));
  return b;
}

// Only the resolution is taken from dc. As in Windows, the new DC starts on a 1 by 1 bitmap, so a
// real one must be selected before drawing.
HDC CreateCompatibleDC(HDC dc) {
  HDC mem = new HDC__;
  mem->memory = true;
  mem->dpi = dc ? dc->dpi : kDesignDpi;
  mem->defaultBitmap = CreateBitmap24(1, 1);
  mem->bitmap = mem->defaultBitmap;
  mem->surface = cairo_surface_reference(mem->bitmap->surface);
  mem->clip = CRect(0, 0, 1, 1);
  ResetContext(mem);
  return mem;
}

BOOL DeleteDC(HDC dc) {
  if (!dc) return FALSE;
  // The context goes first: on a shared one this restores the state that the next DC expects.
  ReleaseContext(dc);
  cairo_surface_flush(dc->surface);
  cairo_surface_destroy(dc->surface);
  // Freed even when another bitmap is selected; that one belongs to the caller and is left alone.
  if (dc->defaultBitmap) DeleteObject(dc->defaultBitmap);
  if (dc->temporary) {
    dc->temporary->m_hDC = nullptr;
    delete dc->temporary;
  }
  delete dc;
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  auto* header = static_cast<GdiHeader*>(object);
  switch (header->kind) {
    case GdiKind::Font: {
      // With nothing selected yet the stock font is returned, so the caller has a valid object to
      // put back.
      HFONT old = DCFont(dc);
      dc->font = static_cast<HFONT>(object);
      return old;
    }
    case GdiKind::Brush: {
      HBRUSH old = dc->brush ? dc->brush : StockBrush(WHITE_BRUSH);
      dc->brush = static_cast<HBRUSH>(object);
      return old;
    }
    case GdiKind::Bitmap: {
      // Only memory DCs take a bitmap; one made on a given surface keeps it.
      if (!dc->memory) return nullptr;
      HBITMAP old = dc->bitmap;
      cairo_surface_flush(dc->surface);
      cairo_surface_destroy(dc->surface);
      dc->bitmap = static_cast<HBITMAP>(object);
      // The DC holds its own reference on the surface, next to the raw bitmap pointer.
      dc->surface = cairo_surface_reference(dc->bitmap->surface);
      dc->clip = CRect(0, 0, cairo_image_surface_get_width(dc->surface), cairo_image_surface_get_height(dc->surface));
      // The old cairo_t still draws on the former surface with the former clip. Dropping it makes
      // the next Cr build one for the new bitmap.
      ResetContext(dc);
      return old;
    }
  }
  return nullptr;
}

HGDIOBJ GetCurrentObjectFont(HDC dc) { return dc ? DCFont(dc) : nullptr; }

int GetDeviceCaps(HDC dc, int index) {
  int dpi = dc ? dc->dpi : 96;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case BITSPIXEL: return 32;
    // Design units, so a program that sizes itself from this fits the scaled screen.
    case HORZRES: return DesignScreenSize().cx;
    case VERTRES: return DesignScreenSize().cy;
    default: return 0;
  }
}

namespace {

// The Set* of one DC attribute: the value it replaces, or failed without a DC.
template <class T>
T ExchangeDCState(HDC dc, T HDC__::*field, T value, T failed) {
  // Returning the old value lets callers restore it later; the failure value is the one each GDI
  // call uses.
  if (!dc) return failed;
  T old = dc->*field;
  dc->*field = value;
  return old;
}

}  // namespace

int SetBkMode(HDC dc, int mode) { return ExchangeDCState(dc, &HDC__::bkMode, mode, 0); }
int GetBkMode(HDC dc) { return dc ? dc->bkMode : 0; }

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return ExchangeDCState(dc, &HDC__::textColor, color, static_cast<COLORREF>(0xFFFFFFFF));
}
COLORREF GetTextColor(HDC dc) { return dc ? dc->textColor : 0; }

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return ExchangeDCState(dc, &HDC__::bkColor, color, static_cast<COLORREF>(0xFFFFFFFF));
}

int SetStretchBltMode(HDC dc, int mode) { return ExchangeDCState(dc, &HDC__::stretchMode, mode, 0); }
int GetStretchBltMode(HDC dc) { return dc ? dc->stretchMode : 0; }

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size) {
  if (!dc || !size) return FALSE;
  HFONT font = DCFont(dc);
  if (length < 0) length = text ? static_cast<int>(std::strlen(text)) : 0;
  // The unrounded width is rounded once for the whole string, so adding up the widths of its parts
  // may differ by a pixel. Null text has width 0 but still a line's height.
  size->cx = text ? static_cast<LONG>(std::lround(LayoutOf(font, text, static_cast<std::size_t>(length)).width)) : 0;
  size->cy = font->ascent + font->descent;
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) {
  if (!dc) return FALSE;
  if (!text) return FALSE;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  // y is the top of the text cell, since DrawLine adds the ascent itself.
  DrawLine(dc, DCFont(dc), x, y, std::string(text, static_cast<std::size_t>(length)));
  return TRUE;
}

// Lays out text in rect and returns its height in design units. A line that needs no clipping and
// no breaking takes a short path; other text is split into lines first, then measured for
// DT_CALCRECT or drawn.
int DrawTextA(HDC dc, const char* text, int length, RECT* rect, UINT format) {
  if (!dc || !rect || !text) return 0;
  HFONT font = DCFont(dc);
  if (length < 0) length = static_cast<int>(std::strlen(text));
  // DT_NOCLIP is required because this path sets no clip, and measuring is left to the general
  // path, which writes the rectangle.
  if (!(format & DT_CALCRECT) && (format & DT_NOCLIP) && !std::memchr(text, '\n', static_cast<std::size_t>(length))) {
    // One line, the common case of a label: no breaking when it fits.
    const TextLayout& layout = LayoutOf(font, text, static_cast<std::size_t>(length));
    int lineHeight = font->ascent + font->descent;
    int w = static_cast<int>(std::lround(layout.width));
    // Text too wide for DT_WORDBREAK falls through to the line breaking below.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || w <= rect->right - rect->left) {
      int x = rect->left;
      if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - w) / 2;
      else if (format & DT_RIGHT) x = rect->right - w;
      int y = rect->top;
      // Vertical alignment applies to single lines only: a 13 high line in a 20 high rectangle
      // starts 3 below the top.
      if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
      else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) y = rect->bottom - lineHeight;
      DrawLine(dc, font, x, y, std::string(text, static_cast<std::size_t>(length)));
      return lineHeight;
    }
  }
  std::string all(text, length);
  int lineHeight = font->ascent + font->descent;
  int maxWidth = rect->right - rect->left;

  // Break into lines: at line feeds, and at blanks when the line is too wide.
  std::vector<std::string> lines;
  auto width = [&](const std::string& s) { return TextWidth(font, s); };
  std::size_t start = 0;
  // The equality lets a line feed at the end add an empty last line, and empty text still make one
  // line: "a\n" counts as two.
  while (start <= all.size()) {
    std::size_t nl = (format & DT_SINGLELINE) ? std::string::npos : all.find('\n', start);
    std::string para = all.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // Text with CR LF line ends would otherwise draw the carriage return.
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && width(para) > maxWidth) {
      std::string line;
      std::size_t pos = 0;
      while (pos <= para.size()) {
        std::size_t blank = para.find(' ', pos);
        std::string word = para.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
        std::string candidate = line.empty() ? word : line + " " + word;
        // Breaks before the word that would not fit. The test for an empty line puts a word wider
        // than the rectangle on a line of its own, unbroken, and keeps empty lines from being
        // added before it.
        if (!line.empty() && width(candidate) > maxWidth) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        if (blank == std::string::npos) break;
        pos = blank + 1;
      }
      lines.push_back(line);
    } else {
      lines.push_back(para);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }

  int total = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    double widest = 0;
    for (auto& l : lines) widest = std::max(widest, width(l));
    // Right and bottom are replaced, left and top stay, so the rectangle may shrink or grow to fit
    // the text.
    rect->right = rect->left + static_cast<LONG>(std::lround(widest));
    rect->bottom = rect->top + total;
    return total;
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
  }
  // DrawLine gets this same context from Cr, so the clip set here holds for the lines drawn below.
  cairo_t* cr = Cr(dc);
  cairo_save(cr);
  if (!(format & DT_NOCLIP)) {
    cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    cairo_clip(cr);
  }
  for (auto& l : lines) {
    int w = static_cast<int>(std::lround(TextWidth(font, l)));
    int x = rect->left;
    // Negative when the line is wider than the rectangle: it then sticks out equally on both
    // sides, and the clip cuts it unless DT_NOCLIP is set.
    if (format & DT_CENTER) x = rect->left + (maxWidth - w) / 2;
    else if (format & DT_RIGHT) x = rect->right - w;
    DrawLine(dc, font, x, y, l);
    y += lineHeight;
  }
  // Takes off the clip, which would otherwise stay on the DC for later calls.
  cairo_restore(cr);
  return total;
}

BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!dc || !rect || !brush) return FALSE;
  // A hollow brush paints nothing, and that counts as success.
  if (brush->hollow) return TRUE;
  cairo_t* cr = Cr(dc);
  SetSourceColor(cr, brush->color);
  cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  cairo_fill(cr);
  return TRUE;
}

namespace {

// Paints source, whose (sourceX, sourceY) lands on (x, y) of dest, scaled from
// srcWidth by srcHeight to width by height and clipped to that rectangle; the
// HALFTONE stretch mode smooths a scaled picture.
void PaintScaled(HDC dest, int x, int y, int width, int height, cairo_surface_t* source, double sourceX,
                 double sourceY, int srcWidth, int srcHeight, bool replace) {
  cairo_t* cr = Cr(dest);
  cairo_save(cr);
  // cairo_paint fills everything inside the clip, so this rectangle is what limits the picture;
  // with the padding below, edge pixels would otherwise spread over the rest.
  cairo_rectangle(cr, x, y, width, height);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  bool same = width == srcWidth && height == srcHeight;
  // From here on units are source pixels, which is why sourceX and sourceY are used unscaled
  // below. A source 10 wide drawn 20 wide gives a factor of 2.
  if (!same) cairo_scale(cr, static_cast<double>(width) / srcWidth, static_cast<double>(height) / srcHeight);
  cairo_set_source_surface(cr, source, -sourceX, -sourceY);
  cairo_pattern_t* pattern = cairo_get_source(cr);
  // A picture shown larger on a scaled display is smoothed like a HALFTONE stretch.
  bool smooth = (!same && dest->stretchMode == HALFTONE) || dest->scale != 1.0;
  cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  if (replace) {
    // Smoothing at the border reads beyond the picture; repeating the edge pixels keeps
    // transparent ones from mixing in.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  }
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
  // Plain copying is the one raster operation carried out. A zero source size would divide by zero
  // in PaintScaled.
  if (!dest || !src || rop != SRCCOPY || srcWidth == 0 || srcHeight == 0) return FALSE;
  // Pending drawing on the source has to be finished before its pixels are read.
  cairo_surface_flush(src->surface);
  PaintScaled(dest, x, y, width, height, src->surface, srcX + src->originX, srcY + src->originY, srcWidth,
              srcHeight, true);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  // Equal sizes mean no stretch, so pixels are copied unfiltered unless the destination's display
  // scale is not 1.
  return StretchBlt(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                    int srcWidth, int srcHeight, UINT transparentColor) {
  if (!dest || !src || srcWidth <= 0 || srcHeight <= 0) return FALSE;
  // The key colour becomes fully transparent in a copy of the source area.
  cairo_surface_flush(src->surface);
  cairo_surface_t* masked = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, srcWidth, srcHeight);
  // Direct access to the pixels: the source has to be an image surface with 32 bits a pixel.
  const unsigned char* sdata = cairo_image_surface_get_data(src->surface);
  int sstride = cairo_image_surface_get_stride(src->surface);
  int sw = cairo_image_surface_get_width(src->surface), sh = cairo_image_surface_get_height(src->surface);
  unsigned char* ddata = cairo_image_surface_get_data(masked);
  int dstride = cairo_image_surface_get_stride(masked);
  // COLORREF keeps red in the low byte, cairo in the high one of the three: RGB(255, 128, 0) is
  // 0x0080FF there and 0xFF8000 here.
  std::uint32_t key = (GetRValue(transparentColor) << 16) | (GetGValue(transparentColor) << 8) | GetBValue(transparentColor);
  for (int row = 0; row < srcHeight; ++row) {
    int sy = srcY + src->originY + row;
    auto* out = reinterpret_cast<std::uint32_t*>(ddata + row * dstride);
    for (int col = 0; col < srcWidth; ++col) {
      int sx = srcX + src->originX + col;
      std::uint32_t px = 0;
      // The top byte of a 24-bit pixel is undefined, so it is masked off before the comparison.
      // Places outside the source count as black.
      if (sx >= 0 && sy >= 0 && sx < sw && sy < sh) px = reinterpret_cast<const std::uint32_t*>(sdata + sy * sstride)[sx] & 0xFFFFFF;
      out[col] = px == key ? 0 : (0xFF000000u | px);
    }
  }
  // Tells cairo that the pixels were written behind its back, so it does not use stale contents.
  cairo_surface_mark_dirty(masked);
  // Blended rather than replaced, so the destination shows through where the key colour was.
  PaintScaled(dest, x, y, width, height, masked, 0, 0, srcWidth, srcHeight, false);
  cairo_surface_destroy(masked);
  return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  // 0xFFFFFFFF is no colour and marks failure, here and for a point outside the surface.
  if (!dc) return 0xFFFFFFFF;
  cairo_surface_flush(dc->surface);
  // Reads one device pixel: at scale 2, design point (3, 4) with no origin is the pixel at (6, 8).
  int px = ToDevice(x + dc->originX, dc->scale), py = ToDevice(y + dc->originY, dc->scale);
  if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(dc->surface) ||
      py >= cairo_image_surface_get_height(dc->surface))
    return 0xFFFFFFFF;
  std::uint32_t v = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(dc->surface) +
                                                           py * cairo_image_surface_get_stride(dc->surface))[px];
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}
