// The cairo and fontconfig functions the drawing code calls, looked up when the
// first bitmap, font, device context or frame is made: a host that draws nothing
// never loads cairo, fontconfig, FreeType or their tree.
#ifndef KELD_GUI_CAIRO_CAIROFUNCTIONS_H
#define KELD_GUI_CAIRO_CAIROFUNCTIONS_H

#include <cairo.h>
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#define KELD_CAIRO_FUNCTIONS(X)                      \
  X(cairo_clip)                                      \
  X(cairo_create)                                    \
  X(cairo_destroy)                                   \
  X(cairo_fill)                                      \
  X(cairo_font_face_status)                          \
  X(cairo_font_options_create)                       \
  X(cairo_font_options_destroy)                      \
  X(cairo_font_options_set_antialias)                \
  X(cairo_font_options_set_hint_metrics)             \
  X(cairo_font_options_set_hint_style)               \
  X(cairo_ft_font_face_create_for_pattern)           \
  X(cairo_ft_scaled_font_lock_face)                  \
  X(cairo_ft_scaled_font_unlock_face)                \
  X(cairo_get_source)                                \
  X(cairo_glyph_free)                                \
  X(cairo_identity_matrix)                           \
  X(cairo_image_surface_create)                      \
  X(cairo_image_surface_create_from_png_stream)      \
  X(cairo_image_surface_get_data)                    \
  X(cairo_image_surface_get_height)                  \
  X(cairo_image_surface_get_stride)                  \
  X(cairo_image_surface_get_width)                   \
  X(cairo_mask_surface)                              \
  X(cairo_matrix_init_identity)                      \
  X(cairo_matrix_init_scale)                         \
  X(cairo_paint)                                     \
  X(cairo_pattern_set_extend)                        \
  X(cairo_pattern_set_filter)                        \
  X(cairo_rectangle)                                 \
  X(cairo_restore)                                   \
  X(cairo_save)                                      \
  X(cairo_scale)                                     \
  X(cairo_scaled_font_create)                        \
  X(cairo_scaled_font_destroy)                       \
  X(cairo_scaled_font_extents)                       \
  X(cairo_scaled_font_get_font_face)                 \
  X(cairo_scaled_font_get_font_matrix)               \
  X(cairo_scaled_font_get_font_options)              \
  X(cairo_scaled_font_get_type)                      \
  X(cairo_scaled_font_glyph_extents)                 \
  X(cairo_scaled_font_text_to_glyphs)                \
  X(cairo_set_dash)                                  \
  X(cairo_set_font_face)                             \
  X(cairo_set_font_matrix)                           \
  X(cairo_set_font_options)                          \
  X(cairo_set_line_width)                            \
  X(cairo_set_operator)                              \
  X(cairo_set_scaled_font)                           \
  X(cairo_set_source_rgb)                            \
  X(cairo_set_source_surface)                        \
  X(cairo_show_glyphs)                               \
  X(cairo_stroke)                                    \
  X(cairo_stroke_preserve)                           \
  X(cairo_surface_destroy)                           \
  X(cairo_surface_flush)                             \
  X(cairo_surface_mark_dirty)                        \
  X(cairo_surface_reference)                         \
  X(cairo_surface_status)                            \
  X(cairo_surface_write_to_png)                      \
  X(cairo_toy_font_face_create)                      \
  X(cairo_translate)                                 \
  X(cairo_user_to_device)

#define KELD_FONTCONFIG_FUNCTIONS(X) \
  X(FcConfigSubstitute)        \
  X(FcDefaultSubstitute)       \
  X(FcFontMatch)               \
  X(FcPatternAddInteger)       \
  X(FcPatternAddString)        \
  X(FcPatternCreate)           \
  X(FcPatternDestroy)          \
  X(FcWeightFromOpenType)

namespace keld::gui {

#define KELD_GUI_SLOT(name) decltype(&::name) name = nullptr;
struct CairoFunctionTable {
  KELD_CAIRO_FUNCTIONS(KELD_GUI_SLOT)
};
struct FontconfigFunctionTable {
  KELD_FONTCONFIG_FUNCTIONS(KELD_GUI_SLOT)
};
#undef KELD_GUI_SLOT

extern CairoFunctionTable g_cairo;
extern FontconfigFunctionTable g_fontconfig;

// Loads cairo and fontconfig the first time; false (reported once) when either
// cannot be used. Whatever makes a drawing object from nothing asks this first.
bool CairoLoaded();

}  // namespace keld::gui

#endif
