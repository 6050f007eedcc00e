// The cairo and fontconfig functions the drawing code calls, looked up when the
// first bitmap, font, device context or frame is made: a host that draws nothing
// never loads cairo, fontconfig, FreeType or their tree.
#ifndef KELD_GUI_CAIRO_CAIROFUNCTIONS_H
#define KELD_GUI_CAIRO_CAIROFUNCTIONS_H

#include "platform/classlib/LibraryLoader.h"

#include <cairo.h>
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

// Lists each cairo function once and leaves it to the X argument what the list turns into. The
// structs below expand the lists with KELD_DECLARE_PROC to get their members, and
// CairoFunctions.cpp expands them again with KELD_FIND_PROC to fill those members from the loaded
// libraries. T is handed unchanged to each X, so it can name the table being filled. CairoLoaded
// sets the filling going and has to return true before a call goes through either table. Each line
// but a list's last needs its closing backslash, and a // comment inside a list would swallow the
// entries after it.
#define KELD_CAIRO_FUNCTIONS(X, T)                       \
  X(T, cairo_clip)                                       \
  X(T, cairo_create)                                     \
  X(T, cairo_destroy)                                    \
  X(T, cairo_fill)                                       \
  X(T, cairo_font_face_status)                           \
  X(T, cairo_font_options_create)                        \
  X(T, cairo_font_options_destroy)                       \
  X(T, cairo_font_options_set_antialias)                 \
  X(T, cairo_font_options_set_hint_metrics)              \
  X(T, cairo_font_options_set_hint_style)                \
  X(T, cairo_ft_font_face_create_for_pattern)            \
  X(T, cairo_ft_scaled_font_lock_face)                   \
  X(T, cairo_ft_scaled_font_unlock_face)                 \
  X(T, cairo_get_matrix)                                 \
  X(T, cairo_get_source)                                 \
  X(T, cairo_glyph_free)                                 \
  X(T, cairo_identity_matrix)                            \
  X(T, cairo_image_surface_create)                       \
  X(T, cairo_image_surface_create_from_png_stream)       \
  X(T, cairo_image_surface_get_data)                     \
  X(T, cairo_image_surface_get_height)                   \
  X(T, cairo_image_surface_get_stride)                   \
  X(T, cairo_image_surface_get_width)                    \
  X(T, cairo_mask_surface)                               \
  X(T, cairo_matrix_init_identity)                       \
  X(T, cairo_matrix_init_scale)                          \
  X(T, cairo_paint)                                      \
  X(T, cairo_pattern_set_extend)                         \
  X(T, cairo_pattern_set_filter)                         \
  X(T, cairo_rectangle)                                  \
  X(T, cairo_restore)                                    \
  X(T, cairo_save)                                       \
  X(T, cairo_scale)                                      \
  X(T, cairo_scaled_font_create)                         \
  X(T, cairo_scaled_font_destroy)                        \
  X(T, cairo_scaled_font_extents)                        \
  X(T, cairo_scaled_font_get_font_face)                  \
  X(T, cairo_scaled_font_get_font_matrix)                \
  X(T, cairo_scaled_font_get_font_options)               \
  X(T, cairo_scaled_font_get_type)                       \
  X(T, cairo_scaled_font_glyph_extents)                  \
  X(T, cairo_scaled_font_text_to_glyphs)                 \
  X(T, cairo_set_dash)                                   \
  X(T, cairo_set_font_face)                              \
  X(T, cairo_set_font_matrix)                            \
  X(T, cairo_set_font_options)                           \
  X(T, cairo_set_line_width)                             \
  X(T, cairo_set_operator)                               \
  X(T, cairo_set_scaled_font)                            \
  X(T, cairo_set_source_rgb)                             \
  X(T, cairo_set_source_surface)                         \
  X(T, cairo_show_glyphs)                                \
  X(T, cairo_stroke)                                     \
  X(T, cairo_stroke_preserve)                            \
  X(T, cairo_surface_destroy)                            \
  X(T, cairo_surface_flush)                              \
  X(T, cairo_surface_mark_dirty)                         \
  X(T, cairo_surface_reference)                          \
  X(T, cairo_surface_status)                             \
  X(T, cairo_surface_write_to_png_stream)                \
  X(T, cairo_toy_font_face_create)                       \
  X(T, cairo_translate)                                  \
  X(T, cairo_user_to_device)

// Kept apart from the cairo list because each list is looked up in one library, under that
// library's own soname. MatchFace shows the order these calls need: the pattern is created and
// given its families, weight and slant, then both substitutions run, and only then does
// FcFontMatch search. The pattern and the match are each destroyed by the caller.
// FcWeightFromOpenType converts to fontconfig's own weight scale, where 400 becomes 80.
#define KELD_FONTCONFIG_FUNCTIONS(X, T)                  \
  X(T, FcConfigSubstitute)                               \
  X(T, FcDefaultSubstitute)                              \
  X(T, FcFontMatch)                                      \
  X(T, FcPatternAddInteger)                              \
  X(T, FcPatternAddString)                               \
  X(T, FcPatternCreate)                                  \
  X(T, FcPatternDestroy)                                 \
  X(T, FcWeightFromOpenType)

namespace keld::gui {

// Members and lookups come from the same list, so a function added there is both declared and
// searched for, and the two cannot drift apart.
struct CairoFunctionTable {
  // The underscore only fills the T position, since a declaration has no table object to name.
  KELD_CAIRO_FUNCTIONS(KELD_DECLARE_PROC, _)
};
// No FreeType function needs a table of its own: the font code locks the face through cairo and
// then just reads its fields.
struct FontconfigFunctionTable {
  KELD_FONTCONFIG_FUNCTIONS(KELD_DECLARE_PROC, _)
};

// One instance of each table serves the whole process. They have static storage, so they start
// zeroed and hold nothing usable until CairoLoaded has run.
extern CairoFunctionTable g_cairo;
// CairoLoaded tries both libraries even if fontconfig fails, so one table may be filled while the
// answer is still false. Test that result, not a table.
extern FontconfigFunctionTable g_fontconfig;

// Loads cairo and fontconfig the first time; false (reported once) when either
// cannot be used. Whatever makes a drawing object from nothing asks this first.
bool CairoLoaded();

}  // namespace keld::gui

#endif
