// Text: a string's glyphs laid out once per font, drawn through a coverage mask,
// measured, and broken into lines for DrawText.
#include "platform/gui/standin/CodePage.h"
#include "platform/gui/cairo/GdiHandles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace keld::gui;

namespace {

// The result is a reference into the font's cache. A later call for the same font may empty that
// cache, so finish with one layout before asking for the next. The key is the raw string with its
// length, so embedded zero bytes count too.
const TextLayout& LayoutOf(HFONT font, const char* text, std::size_t length) {
  std::string key(text, length);
  auto found = font->layouts.find(key);
  if (found != font->layouts.end()) return found->second;
  // The cache is emptied whole rather than trimmed: a new string that finds 513 entries starts it
  // afresh.
  if (font->layouts.size() > 512) font->layouts.clear();
  TextLayout layout;
  std::string utf8 = AnsiToUtf8(text, static_cast<int>(length));
  // Text that converts to nothing, or a font without a scaled font, gets an empty layout of width
  // 0, which is cached as well.
  if (!utf8.empty() && font->scaled) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    // With a null glyph pointer cairo allocates the array itself, hence the cairo_glyph_free
    // below. Glyphs are placed from the origin 0, 0, so one layout serves every position.
    if (cairo_scaled_font_text_to_glyphs(font->scaled, 0, 0, utf8.c_str(), static_cast<int>(utf8.size()), &glyphs,
                                         &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
      layout.glyphs.assign(glyphs, glyphs + count);
      cairo_text_extents_t ext;
      cairo_scaled_font_glyph_extents(font->scaled, glyphs, count, &ext);
      layout.width = ext.x_advance;
    }
    cairo_glyph_free(glyphs);
  }
  return font->layouts.emplace(std::move(key), std::move(layout)).first->second;
}

double TextWidth(HFONT font, const std::string& ansi) { return LayoutOf(font, ansi.data(), ansi.size()).width; }

// Draws a string's coverage once, at the device resolution of the surface it
// will be shown on, so that scaled text is as sharp as text at 96 dpi.
void DrawTextMask(HFONT font, TextLayout& lay, double scale) {
  cairo_text_extents_t ink;
  cairo_scaled_font_glyph_extents(font->scaled, lay.glyphs.data(), static_cast<int>(lay.glyphs.size()), &ink);
  // Glyphs hinted at another size may reach a pixel further.
  int margin = scale == 1.0 ? 1 : 2;
  // The mask's top left corner relative to the text origin, in device pixels. With an x bearing of
  // 0.4 at scale 1.5, the floor of 0.6 is 0, and the margin of 2 makes it -2.
  lay.maskX = static_cast<int>(std::floor(ink.x_bearing * scale)) - margin;
  lay.maskY = static_cast<int>(std::floor(ink.y_bearing * scale)) - margin;
  // The margin counts on both sides, and the extra pixel makes up for the floor above, which may
  // have moved the start left by part of a pixel. An ink width of 10.2 at scale 1.5 gives 16 + 4 +
  // 1 = 21.
  int w = static_cast<int>(std::ceil(ink.width * scale)) + 2 * margin + 1;
  int h = static_cast<int>(std::ceil(ink.height * scale)) + 2 * margin + 1;
  lay.mask = cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(w, 1), std::max(h, 1));
  lay.maskScale = scale;
  cairo_t* mc = cairo_create(lay.mask);
  if (scale == 1.0) {
    cairo_set_scaled_font(mc, font->scaled);
  } else {
    // A scaled font is tied to the scale it was made for. Setting face, matrix and options
    // separately lets cairo make one for the scale applied below, so glyphs are rasterised at
    // device size.
    cairo_matrix_t fontMatrix;
    cairo_scaled_font_get_font_matrix(font->scaled, &fontMatrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(font->scaled, options);
    cairo_set_font_face(mc, cairo_scaled_font_get_font_face(font->scaled));
    cairo_set_font_matrix(mc, &fontMatrix);
    cairo_set_font_options(mc, options);
    cairo_font_options_destroy(options);
  }
  // The shift comes before the scale because maskX and maskY are already device pixels; in the
  // other order they would be scaled too.
  cairo_translate(mc, -lay.maskX, -lay.maskY);
  if (scale != 1.0) cairo_scale(mc, scale, scale);
  cairo_show_glyphs(mc, lay.glyphs.data(), static_cast<int>(lay.glyphs.size()));
  cairo_destroy(mc);
  cairo_surface_flush(lay.mask);
}

// Here x and y are the top left of the line, and the baseline lies font->ascent below. An empty
// string draws nothing, not even its background.
void DrawLine(HDC dc, HFONT font, int x, int y, const std::string& ansi) {
  if (ansi.empty()) return;
  const TextLayout& layout = LayoutOf(font, ansi.data(), ansi.size());
  cairo_t* cr = Cr(dc);
  double width = std::round(layout.width);
  if (dc->bkMode == OPAQUE) {
    SetSourceColor(cr, dc->bkColor);
    cairo_rectangle(cr, x, y, width, font->ascent + font->descent);
    cairo_fill(cr);
  }
  SetSourceColor(cr, dc->textColor);
  if (!layout.glyphs.empty()) {
    // The mask is filled in lazily on the cached layout, so the next drawing of this string at the
    // same scale reuses it.
    TextLayout& lay = const_cast<TextLayout&>(layout);
    // A mask fits one scale only; a DC with another scale has it redrawn.
    if (lay.mask && lay.maskScale != dc->scale) {
      cairo_surface_destroy(lay.mask);
      lay.mask = nullptr;
    }
    if (!lay.mask) DrawTextMask(font, lay, dc->scale);
    // The mask is in device pixels: it lands on a whole device pixel, unscaled.
    double px = x, py = y + font->ascent;
    cairo_user_to_device(cr, &px, &py);
    cairo_save(cr);
    // Without the identity matrix the mask, already at device size, would be scaled a second time.
    // Rounding the origin keeps its pixels aligned with the surface's: a device x of 16.5 becomes
    // 17.
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, lay.mask, std::round(px) + lay.maskX, std::round(py) + lay.maskY);
    cairo_restore(cr);
  }
  if (font->lf.lfUnderline) {
    // Thickness and distance below the baseline are each at least 1, so a small font's underline
    // neither vanishes nor touches the baseline.
    double t = std::max(1.0, std::round(font->underlineThickness));
    double uy = y + font->ascent + std::max(1.0, std::round(font->underlinePos));
    cairo_rectangle(cr, x, uy, width, t);
    cairo_fill(cr);
  }
}

}  // namespace

BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size) {
  if (!dc || !size) return FALSE;
  HFONT font = DCFont(dc);
  // A negative length means the text ends at its zero byte.
  if (length < 0) length = text ? static_cast<int>(std::strlen(text)) : 0;
  size->cx = text ? static_cast<LONG>(std::lround(LayoutOf(font, text, static_cast<std::size_t>(length)).width)) : 0;
  size->cy = font->ascent + font->descent;
  return TRUE;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) {
  if (!dc) return FALSE;
  if (!text) return FALSE;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  DrawLine(dc, DCFont(dc), x, y, std::string(text, static_cast<std::size_t>(length)));
  return TRUE;
}

int DrawTextA(HDC dc, const char* text, int length, RECT* rect, UINT format) {
  if (!dc || !rect || !text) return 0;
  HFONT font = DCFont(dc);
  if (length < 0) length = static_cast<int>(std::strlen(text));
  // Measuring, clipping and line feeds need the general path below.
  if (!(format & DT_CALCRECT) && (format & DT_NOCLIP) && !std::memchr(text, '\n', static_cast<std::size_t>(length))) {
    // One line, the common case of a label: no breaking when it fits.
    const TextLayout& layout = LayoutOf(font, text, static_cast<std::size_t>(length));
    int lineHeight = font->ascent + font->descent;
    int w = static_cast<int>(std::lround(layout.width));
    // DT_SINGLELINE overrides DT_WORDBREAK here, as it does in the general path. A line too wide
    // for its rectangle falls through to be broken.
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || w <= rect->right - rect->left) {
      int x = rect->left;
      if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - w) / 2;
      else if (format & DT_RIGHT) x = rect->right - w;
      int y = rect->top;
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
  // The test is <= so that text ending in a line feed still yields its last, empty line: "a\n"
  // makes two lines, and empty text makes one.
  while (start <= all.size()) {
    std::size_t nl = (format & DT_SINGLELINE) ? std::string::npos : all.find('\n', start);
    std::string para = all.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // Drops the carriage return of a CR LF pair.
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && width(para) > maxWidth) {
      std::string line;
      std::size_t pos = 0;
      // Greedy filling: words join the line until the next would pass maxWidth. If "aa bb" fits
      // but "aa bb cc" does not, the lines are "aa bb" and "cc", and the blank at the break is
      // dropped. A single word wider than maxWidth is not split; it gets a line to itself.
      while (pos <= para.size()) {
        std::size_t blank = para.find(' ', pos);
        std::string word = para.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
        std::string candidate = line.empty() ? word : line + " " + word;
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
  // Nothing is drawn when measuring. Left and top stay, and right and bottom move to fit. The
  // width passed in has already served as the limit for breaking, and an unbreakable word may push
  // right beyond it.
  if (format & DT_CALCRECT) {
    double widest = 0;
    for (auto& l : lines) widest = std::max(widest, width(l));
    rect->right = rect->left + static_cast<LONG>(std::lround(widest));
    rect->bottom = rect->top + total;
    return total;
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
  }
  cairo_t* cr = Cr(dc);
  // The save and restore pair keeps the clip from outlasting this call on the DC's context.
  cairo_save(cr);
  if (!(format & DT_NOCLIP)) {
    cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    cairo_clip(cr);
  }
  for (auto& l : lines) {
    int w = static_cast<int>(std::lround(TextWidth(font, l)));
    int x = rect->left;
    if (format & DT_CENTER) x = rect->left + (maxWidth - w) / 2;
    else if (format & DT_RIGHT) x = rect->right - w;
    DrawLine(dc, font, x, y, l);
    y += lineHeight;
  }
  cairo_restore(cr);
  return total;
}

