// Draws the library's pictures (program logos and dialog backgrounds) and writes
// them as PNG files and as a C++ source that embeds them.
// Usage: MakeBitmaps <output folder> <output .cpp>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

void Rgb(cairo_t* cr, int r, int g, int b) { cairo_set_source_rgb(cr, r / 255.0, g / 255.0, b / 255.0); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void HsvToRgb(double h, double s, double v, int& r, int& g, int& b) {
  double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2) - 1)), m = v - c;
  double rr = 0, gg = 0, bb = 0;
  if (h < 60) { rr = c; gg = x; }
  else if (h < 120) { rr = x; gg = c; }
  else if (h < 180) { gg = c; bb = x; }
  else if (h < 240) { gg = x; bb = c; }
  else if (h < 300) { rr = x; bb = c; }
  else { rr = c; bb = x; }
  r = static_cast<int>((rr + m) * 255);
  g = static_cast<int>((gg + m) * 255);
  b = static_cast<int>((bb + m) * 255);
}

// A 125 by 80 logo on the key colour RGB(255,128,255). Edges are drawn without
// antialiasing so that no pixel mixes with the key colour.
cairo_surface_t* Logo(int id) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 125, 80);
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  Rgb(cr, 255, 128, 255);
  cairo_paint(cr);
  int index = id - 1207;
  int r, g, b;
  HsvToRgb(std::fmod(index * 47.0, 360.0), 0.65, 0.75, r, g, b);
  bool common = id == 1220;
  if (common) { r = 40; g = 70; b = 120; }
  // Emblem: a shape chosen by the id, with a monogram.
  Rgb(cr, r, g, b);
  switch (index % 4) {
    case 0: cairo_arc(cr, 40, 40, 32, 0, 2 * kPi); break;
    case 1: RoundedRect(cr, 8, 8, 64, 64, 12); break;
    case 2:
      cairo_move_to(cr, 40, 6);
      cairo_line_to(cr, 76, 74);
      cairo_line_to(cr, 4, 74);
      cairo_close_path(cr);
      break;
    default:
      cairo_move_to(cr, 40, 4);
      cairo_line_to(cr, 76, 40);
      cairo_line_to(cr, 40, 76);
      cairo_line_to(cr, 4, 40);
      cairo_close_path(cr);
      break;
  }
  cairo_fill(cr);
  Rgb(cr, 255, 255, 255);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
  cairo_set_font_size(cr, 26);
  std::string mark = common ? "K" : std::string(1, static_cast<char>('A' + index));
  cairo_text_extents_t e;
  cairo_text_extents(cr, mark.c_str(), &e);
  cairo_move_to(cr, 40 - e.width / 2 - e.x_bearing, 40 - e.height / 2 - e.y_bearing + (index % 4 == 2 ? 10 : 0));
  cairo_show_text(cr, mark.c_str());
  // Three bars right of the emblem.
  for (int i = 0; i < 3; ++i) {
    Rgb(cr, r * (3 - i) / 3, g * (3 - i) / 3, b * (3 - i) / 3);
    cairo_rectangle(cr, 84, 14 + i * 20, 34 - i * 8, 12);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return s;
}

// A 500 by 286 dialog background: a dark band along the top and the bottom, a
// dark left panel, a light panel right of x 165 from y 75 down, and, for the about
// box, three dark buttons of 121 by 20 at (23,115), (23,139) and (23,164).
cairo_surface_t* Background(bool buttons) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 500, 286);
  cairo_t* cr = cairo_create(s);
  cairo_pattern_t* left = cairo_pattern_create_linear(0, 0, 0, 286);
  cairo_pattern_add_color_stop_rgb(left, 0, 0.10, 0.20, 0.30);
  cairo_pattern_add_color_stop_rgb(left, 1, 0.05, 0.12, 0.20);
  cairo_set_source(cr, left);
  cairo_paint(cr);
  cairo_pattern_destroy(left);
  // Light panel with a soft gradient.
  cairo_pattern_t* panel = cairo_pattern_create_linear(165, 75, 500, 266);
  cairo_pattern_add_color_stop_rgb(panel, 0, 0.96, 0.97, 0.95);
  cairo_pattern_add_color_stop_rgb(panel, 1, 0.86, 0.90, 0.88);
  cairo_set_source(cr, panel);
  cairo_rectangle(cr, 165, 75, 335, 191);
  cairo_fill(cr);
  cairo_pattern_destroy(panel);
  // Upper right: a header area with arcs of our own design.
  Rgb(cr, 30, 60, 84);
  cairo_rectangle(cr, 165, 20, 335, 55);
  cairo_fill(cr);
  cairo_set_line_width(cr, 3);
  for (int i = 0; i < 4; ++i) {
    cairo_set_source_rgba(cr, 0.5, 0.75, 0.6, 0.5 - i * 0.1);
    cairo_arc(cr, 480, 75, 30.0 + i * 14, kPi, 1.5 * kPi);
    cairo_stroke(cr);
  }
  Rgb(cr, 226, 236, 230);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 24);
  cairo_move_to(cr, 189, 58);
  cairo_show_text(cr, "OstrelKeld");
  // Top and bottom bands.
  Rgb(cr, 12, 22, 34);
  cairo_rectangle(cr, 0, 0, 500, 20);
  cairo_rectangle(cr, 0, 266, 500, 20);
  cairo_fill(cr);
  Rgb(cr, 91, 158, 98);
  cairo_rectangle(cr, 0, 20, 500, 2);
  cairo_rectangle(cr, 0, 264, 500, 2);
  cairo_fill(cr);
  if (buttons) {
    for (int y : {115, 139, 164}) {
      Rgb(cr, 8, 30, 40);
      RoundedRect(cr, 23, y, 121, 20, 4);
      cairo_fill_preserve(cr);
      Rgb(cr, 91, 158, 98);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      Rgb(cr, 127, 171, 157);
      cairo_arc(cr, 36, y + 10, 4, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  cairo_destroy(cr);
  return s;
}

struct Png {
  std::vector<unsigned char> bytes;
};

cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
  auto* png = static_cast<Png*>(closure);
  png->bytes.insert(png->bytes.end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: MakeBitmaps <folder> <source.cpp>\n");
    return 2;
  }
  std::string folder = argv[1];
  std::vector<std::pair<int, cairo_surface_t*>> pictures;
  for (int id = 1207; id <= 1222; ++id) pictures.emplace_back(id, Logo(id));
  pictures.emplace_back(1224, Background(true));
  pictures.emplace_back(4016, Background(false));

  FILE* out = std::fopen(argv[2], "w");
  if (!out) return 1;
  std::fprintf(out,
               "// Generated by res/tools/MakeBitmaps; do not edit.\n"
               "#include \"res/BitmapData.h\"\n\nnamespace {\n");
  for (auto& [id, surface] : pictures) {
    std::string path = folder + "/bitmap-" + std::to_string(id) + ".png";
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) return 1;
    Png png;
    cairo_surface_write_to_png_stream(surface, Collect, &png);
    std::fprintf(out, "const unsigned char kBitmap%d[] = {", id);
    for (std::size_t i = 0; i < png.bytes.size(); ++i)
      std::fprintf(out, "%s%u,", i % 24 == 0 ? "\n" : "", png.bytes[i]);
    std::fprintf(out, "};\n");
    cairo_surface_destroy(surface);
  }
  std::fprintf(out, "}  // namespace\n\nconst keld::gui::ResourceEntry kKeldBitmapEntries[] = {\n");
  for (auto& [id, surface] : pictures)
    std::fprintf(out, "    {RT_BITMAP, %d, kBitmap%d, sizeof(kBitmap%d)},\n", id, id, id);
  std::fprintf(out, "};\nconst std::size_t kKeldBitmapCount = %zu;\n", pictures.size());
  return std::fclose(out) == 0 ? 0 : 1;
}
