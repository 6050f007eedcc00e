// Draws the library's pictures (program logos and dialog backgrounds) and writes
// them as PNG files and as a C++ source that embeds them, each drawn for 96, 144
// and 192 dpi; with --rc, for the Windows
// build, also as 24-bit BMP files and a resource script whose BITMAP statements
// name them.
// Usage: MakeBitmaps [--rc] <output folder> <output .cpp|.rc> <catalogue source> <brand> <tagline>
// The logos take their marks from the program names of the catalogue's source.
#include "res/tools/ResourceScript.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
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

// A picture of width by height design units drawn at scale times 96 dpi: the
// same shapes in more pixels, so a scaled screen shows them without stretching.
cairo_surface_t* ScaledSurface(cairo_format_t format, int width, int height, double scale) {
  return cairo_image_surface_create(format, static_cast<int>(std::ceil(width * scale)),
                                    static_cast<int>(std::ceil(height * scale)));
}

cairo_t* ScaledContext(cairo_surface_t* surface, double scale) {
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  return cr;
}

// The dark left panel behind the logos, where their edges are seen.
const int kPanelR = 22, kPanelG = 44, kPanelB = 64;

// A logo's mark from its program's catalogue name: the initials of its first two
// words ("Kestadel Pipe" KP, "Brakvell" B); digits and signs are not initials.
std::string MarkOf(const std::string& name) {
  std::string mark;
  bool wordStart = true;
  for (char c : name) {
    if (c == ' ') {
      wordStart = true;
      continue;
    }
    if (wordStart && std::isalpha(static_cast<unsigned char>(c)) && mark.size() < 2)
      mark += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    wordStart = false;
  }
  return mark.empty() ? "?" : mark;
}

// Drawn antialiased on transparency, then laid on the key colour RGB(255,128,255):
// a pixel the shape covers fully keeps its colour, an edge pixel is mixed with the
// panel it will be shown on, and an untouched pixel becomes the key colour, so
// that no pink fringe ever shows.
cairo_surface_t* OntoKeyColour(cairo_surface_t* argb) {
  int w = cairo_image_surface_get_width(argb), h = cairo_image_surface_get_height(argb);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_surface_flush(argb);
  const unsigned char* src = cairo_image_surface_get_data(argb);
  unsigned char* dst = cairo_image_surface_get_data(out);
  int ss = cairo_image_surface_get_stride(argb), ds = cairo_image_surface_get_stride(out);
  for (int y = 0; y < h; ++y) {
    auto* in = reinterpret_cast<const std::uint32_t*>(src + y * ss);
    auto* px = reinterpret_cast<std::uint32_t*>(dst + y * ds);
    for (int x = 0; x < w; ++x) {
      std::uint32_t v = in[x];
      unsigned a = v >> 24;
      if (a == 0) {
        px[x] = 0xFF80FF;
        continue;
      }
      // Premultiplied: colour + panel * (1 - alpha).
      auto mix = [a](unsigned c, int panel) {
        return std::min(255u, c + static_cast<unsigned>(panel) * (255 - a) / 255);
      };
      px[x] = (mix((v >> 16) & 0xFF, kPanelR) << 16) | (mix((v >> 8) & 0xFF, kPanelG) << 8) | mix(v & 0xFF, kPanelB);
    }
  }
  cairo_surface_mark_dirty(out);
  return out;
}

// The family's mark, drawn about (cx, cy) for a 64-unit square times size: a
// ring around a keel, two ribs rising from it like the strokes of a V.
void FamilyMark(cairo_t* cr, double cx, double cy, double size) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size, size);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 3);
  cairo_arc(cr, 0, 0, 25, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 5);
  cairo_move_to(cr, -14, -14);
  cairo_line_to(cr, 0, 12);
  cairo_line_to(cr, 14, -14);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, -16, 4);
  cairo_curve_to(cr, -8, 18, 8, 18, 16, 4);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// What each program of the family is for, shown by its logo's pictogram.
enum class Field { Family, Truss, Surface, Soil, Drafting, Survey, Beam, Airflow, Stress, Loads, Reinforcement,
                   Pipes, Plot, Gear, Mesh, Gauge };

Field FieldOf(int logo) {
  switch (logo) {
    case 1207: return Field::Truss;          // frames and trusses
    case 1208: return Field::Surface;        // lofted surfaces
    case 1209: return Field::Soil;           // foundations in layered ground
    case 1210: return Field::Drafting;       // drawings
    case 1211: return Field::Survey;         // site surveys
    case 1212: return Field::Beam;           // beams
    case 1213: return Field::Airflow;        // ventilation
    case 1214: return Field::Stress;         // strength of materials
    case 1215: return Field::Loads;          // load take-down
    case 1216: return Field::Reinforcement;  // reinforced concrete
    case 1217: return Field::Pipes;          // pipe networks
    case 1218: return Field::Plot;           // plots of results
    case 1219: return Field::Gear;           // machine parts
    case 1221: return Field::Mesh;           // finite element meshes
    case 1222: return Field::Gauge;          // the test bench
    default: return Field::Family;
  }
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

void Triangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_close_path(cr);
}

// A pin support under a point: a small triangle on a ground line.
void Support(cairo_t* cr, double x, double y) {
  Triangle(cr, x, y, x + 6, y + 8, x - 6, y + 8);
  Line(cr, x - 9, y + 11, x + 9, y + 11);
}

// Footings, bars: filled rectangles of x, y, width and height.
void FillRects(cairo_t* cr, std::initializer_list<std::array<double, 4>> rects) {
  for (const auto& r : rects) cairo_rectangle(cr, r[0], r[1], r[2], r[3]);
  cairo_fill(cr);
}

// The members drawn so far, then a thinner pin support under each end.
void Supports(cairo_t* cr, double left, double right, double y) {
  cairo_stroke(cr);
  cairo_set_line_width(cr, 2);
  Support(cr, left, y);
  Support(cr, right, y);
}

// An arrow pointing down to (x, y).
void ArrowDown(cairo_t* cr, double x, double top, double y) {
  Line(cr, x, top, x, y - 1);
  cairo_move_to(cr, x - 4, y - 6);
  cairo_line_to(cr, x, y);
  cairo_line_to(cr, x + 4, y - 6);
}

// A gear of n teeth about (cx, cy), its hub left open.
void GearPath(cairo_t* cr, double cx, double cy, double outer, double inner, int teeth) {
  for (int i = 0; i < teeth * 4; ++i) {
    double a = 2 * kPi * i / (teeth * 4.0);
    double r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// The pictogram of a field in white strokes on a 64 by 64 tile.
void Pictogram(cairo_t* cr, Field field) {
  Rgb(cr, 255, 255, 255);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (field) {
    case Field::Truss:
      Line(cr, 11, 38, 53, 38);
      Line(cr, 18, 22, 46, 22);
      for (double x : {11.0, 25.0, 39.0}) {
        Line(cr, x, 38, x + 7, 22);
        Line(cr, x + 7, 22, x + 14, 38);
      }
      Supports(cr, 13, 51, 40);
      break;
    case Field::Surface:
      for (int i = 0; i < 4; ++i) {
        double y = 18 + i * 9;
        cairo_move_to(cr, 8, y + 8);
        cairo_curve_to(cr, 22, y - 6, 40, y + 14, 56, y);
      }
      cairo_stroke(cr);
      cairo_set_line_width(cr, 2);
      Line(cr, 8, 26, 8, 53);
      Line(cr, 56, 18, 56, 45);
      Line(cr, 32, 20, 32, 47);
      break;
    case Field::Soil:
      for (int i = 0; i < 3; ++i) {
        double y = 30 + i * 10;
        cairo_move_to(cr, 6, y);
        cairo_curve_to(cr, 20, y - 5, 44, y + 5, 58, y);
      }
      cairo_stroke(cr);
      // A pile driven through the layers, its cap above the ground.
      cairo_rectangle(cr, 26, 12, 12, 6);
      cairo_fill(cr);
      cairo_set_line_width(cr, 5);
      Line(cr, 32, 18, 32, 56);
      break;
    case Field::Drafting:
      Triangle(cr, 10, 54, 10, 12, 52, 54);
      Triangle(cr, 17, 47, 17, 29, 35, 47);
      cairo_stroke(cr);
      // A pencil along the long edge.
      cairo_set_line_width(cr, 4);
      Line(cr, 30, 14, 54, 38);
      cairo_stroke(cr);
      Triangle(cr, 54, 38, 58, 46, 50, 42);
      cairo_fill(cr);
      break;
    case Field::Survey:
      cairo_rectangle(cr, 23, 10, 18, 12);
      cairo_stroke(cr);
      Line(cr, 41, 16, 50, 16);
      Line(cr, 32, 22, 32, 28);
      Line(cr, 32, 28, 16, 56);
      Line(cr, 32, 28, 48, 56);
      Line(cr, 32, 28, 32, 56);
      break;
    case Field::Beam:
      cairo_rectangle(cr, 8, 34, 48, 7);
      cairo_fill(cr);
      for (double x : {14.0, 25.0, 36.0, 47.0}) ArrowDown(cr, x, 14, 31);
      Line(cr, 14, 14, 47, 14);
      Supports(cr, 12, 52, 42);
      break;
    case Field::Airflow:
      for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 32, 32);
        cairo_rotate(cr, i * 2 * kPi / 3);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 4, -14, 16, -22, 22, -14);
        cairo_curve_to(cr, 16, -8, 8, -4, 0, 0);
        cairo_restore(cr);
      }
      cairo_fill(cr);
      cairo_arc(cr, 32, 32, 26, 0, 2 * kPi);
      cairo_stroke(cr);
      break;
    case Field::Stress:
      Line(cr, 10, 8, 10, 54);
      Line(cr, 10, 54, 56, 54);
      cairo_stroke(cr);
      cairo_move_to(cr, 10, 54);
      cairo_line_to(cr, 22, 22);
      cairo_curve_to(cr, 28, 12, 40, 12, 54, 16);
      break;
    case Field::Loads:
      // Loads taken down through a two-storey frame to its footings.
      for (double x : {16.0, 32.0, 48.0}) ArrowDown(cr, x, 6, 17);
      cairo_stroke(cr);
      cairo_rectangle(cr, 12, 20, 40, 32);
      Line(cr, 12, 36, 52, 36);
      Line(cr, 32, 20, 32, 52);
      cairo_stroke(cr);
      FillRects(cr, {{8, 52, 10, 5}, {27, 52, 10, 5}, {46, 52, 10, 5}});
      break;
    case Field::Reinforcement:
      RoundedRect(cr, 12, 10, 40, 44, 3);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 2);
      RoundedRect(cr, 18, 16, 28, 32, 4);
      cairo_stroke(cr);
      for (auto [x, y] : {std::pair{22.0, 20.0}, {42.0, 20.0}, {22.0, 44.0}, {42.0, 44.0}, {32.0, 44.0}})
        cairo_arc(cr, x, y, 3.2, 0, 2 * kPi), cairo_fill(cr);
      break;
    case Field::Pipes:
      cairo_set_line_width(cr, 4);
      Line(cr, 12, 16, 32, 32);
      Line(cr, 32, 32, 52, 16);
      Line(cr, 32, 32, 32, 50);
      Line(cr, 12, 50, 52, 50);
      cairo_stroke(cr);
      for (auto [x, y] : {std::pair{12.0, 16.0}, {52.0, 16.0}, {32.0, 32.0}, {12.0, 50.0}, {52.0, 50.0}})
        cairo_arc(cr, x, y, 5, 0, 2 * kPi), cairo_fill(cr);
      break;
    case Field::Plot:
      Line(cr, 8, 8, 8, 56);
      Line(cr, 8, 56, 58, 56);
      cairo_stroke(cr);
      FillRects(cr, {{14, 40, 8, 13}, {28, 28, 8, 25}, {42, 18, 8, 35}});
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, 12, 34);
      cairo_line_to(cr, 28, 22);
      cairo_line_to(cr, 40, 24);
      cairo_line_to(cr, 56, 8);
      break;
    case Field::Gear:
      GearPath(cr, 32, 32, 25, 19, 10);
      cairo_stroke(cr);
      cairo_arc(cr, 32, 32, 8, 0, 2 * kPi);
      cairo_stroke(cr);
      break;
    case Field::Mesh: {
      const double p[][2] = {{8, 50}, {22, 12}, {40, 10}, {56, 26}, {52, 54}, {30, 56}, {32, 32}};
      cairo_set_line_width(cr, 2);
      for (int i = 0; i < 6; ++i) {
        Line(cr, p[i][0], p[i][1], p[(i + 1) % 6][0], p[(i + 1) % 6][1]);
        Line(cr, p[i][0], p[i][1], p[6][0], p[6][1]);
      }
      cairo_stroke(cr);
      for (const auto& q : p) cairo_arc(cr, q[0], q[1], 3, 0, 2 * kPi), cairo_fill(cr);
      break;
    }
    case Field::Gauge:
      cairo_arc(cr, 32, 36, 22, kPi * 0.8, kPi * 2.2);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 2);
      for (int i = 0; i <= 6; ++i) {
        double a = kPi * (0.8 + 1.4 * i / 6.0);
        Line(cr, 32 + 16 * std::cos(a), 36 + 16 * std::sin(a), 32 + 20 * std::cos(a), 36 + 20 * std::sin(a));
      }
      cairo_stroke(cr);
      cairo_set_line_width(cr, 3);
      Line(cr, 32, 36, 44, 22);
      cairo_stroke(cr);
      cairo_arc(cr, 32, 36, 4, 0, 2 * kPi);
      cairo_fill(cr);
      break;
    case Field::Family:
      FamilyMark(cr, 32, 32, 1.0);
      return;
  }
  cairo_stroke(cr);
}

// A 125 by 80 logo: a tile with the pictogram of the program's field, and its
// mark (or the family's name) beside it. Everything stays in the top 72 rows,
// clear of the about box's first button below it.
cairo_surface_t* Logo(int id, const std::string& name, bool common, const std::string& family, double scale) {
  cairo_surface_t* argb = ScaledSurface(CAIRO_FORMAT_ARGB32, 125, 80, scale);
  cairo_t* cr = ScaledContext(argb, scale);
  int index = id - 1207;
  int r, g, b;
  HsvToRgb(std::fmod(index * 47.0, 360.0), 0.62, 0.80, r, g, b);
  if (common) {
    r = 64;
    g = 132;
    b = 196;
  }
  // The tile, lighter at the top.
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 4, 0, 68);
  cairo_pattern_add_color_stop_rgb(fill, 0, (r + (255 - r) * 0.25) / 255.0, (g + (255 - g) * 0.25) / 255.0,
                                   (b + (255 - b) * 0.25) / 255.0);
  cairo_pattern_add_color_stop_rgb(fill, 1, r * 0.8 / 255.0, g * 0.8 / 255.0, b * 0.8 / 255.0);
  cairo_set_source(cr, fill);
  RoundedRect(cr, 6, 4, 64, 64, 12);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
  cairo_save(cr);
  cairo_translate(cr, 6, 4);
  Pictogram(cr, common ? Field::Family : FieldOf(id));
  cairo_restore(cr);
  // The mark beside the tile in a light tint of its colour (not underlined: it
  // is no link).
  std::string mark = common ? family : MarkOf(name);
  cairo_set_source_rgb(cr, (r + (255 - r) * 0.6) / 255.0, (g + (255 - g) * 0.6) / 255.0, (b + (255 - b) * 0.6) / 255.0);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, mark.size() > 2 ? 12 : 20);
  cairo_text_extents_t e;
  cairo_text_extents(cr, mark.c_str(), &e);
  double left = 97 - e.width / 2 - e.x_bearing;
  cairo_move_to(cr, left, 40 - e.height / 2 - e.y_bearing);
  cairo_show_text(cr, mark.c_str());
  cairo_destroy(cr);
  cairo_surface_t* logo = OntoKeyColour(argb);
  cairo_surface_destroy(argb);
  return logo;
}

// The header's brand: the family's company, a large name and its full name beside.
struct Brand {
  std::string name;
  std::string tagline;
};

// A 500 by 286 dialog background: a dark band along the top and the bottom, a
// dark left panel, a light panel right of x 165 from y 75 down, and, for the about
// box, three dark buttons of 121 by 20 at (23,115), (23,139) and (23,164).
cairo_surface_t* Background(bool buttons, const Brand& brand, double scale) {
  cairo_surface_t* s = ScaledSurface(CAIRO_FORMAT_RGB24, 500, 286, scale);
  cairo_t* cr = ScaledContext(s, scale);
  cairo_pattern_t* left = cairo_pattern_create_linear(0, 0, 0, 286);
  cairo_pattern_add_color_stop_rgb(left, 0, 0.10, 0.20, 0.30);
  cairo_pattern_add_color_stop_rgb(left, 1, 0.05, 0.12, 0.20);
  cairo_set_source(cr, left);
  cairo_paint(cr);
  cairo_pattern_destroy(left);
  // Light panel with a soft gradient.
  cairo_pattern_t* panel = cairo_pattern_create_linear(165, 75, 500, 266);
  cairo_pattern_add_color_stop_rgb(panel, 0, 0.97, 0.98, 0.96);
  cairo_pattern_add_color_stop_rgb(panel, 1, 0.89, 0.92, 0.90);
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
  // The brand's logotype: the family's mark, the name in widely spaced capitals
  // over a green rule, and its full name beside it in small capitals.
  Rgb(cr, 226, 236, 230);
  FamilyMark(cr, 192, 48, 0.5);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 22);
  double pen = 214;
  for (char c : brand.name) {
    char letter[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(c))), 0};
    cairo_text_extents_t le;
    cairo_text_extents(cr, letter, &le);
    cairo_move_to(cr, pen, 57);
    cairo_show_text(cr, letter);
    pen += le.x_advance + 3;
  }
  pen -= 3;
  Rgb(cr, 91, 158, 98);
  cairo_rectangle(cr, 214, 61, pen - 214, 2);
  cairo_fill(cr);
  std::string tagline;
  for (char c : brand.tagline) tagline += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Rgb(cr, 127, 171, 157);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  cairo_move_to(cr, pen + 12, 57);
  cairo_show_text(cr, tagline.c_str());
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
      // The outline on half-pixel centres, so that its one pixel is crisp.
      Rgb(cr, 8, 30, 40);
      RoundedRect(cr, 23.5, y + 0.5, 120, 19, 4);
      cairo_fill_preserve(cr);
      Rgb(cr, 91, 158, 98);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      // The bullet on the middle of the label's text (drawn from 2 below the top).
      Rgb(cr, 127, 171, 157);
      cairo_arc(cr, 36.5, y + 8.5, 3.5, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  cairo_destroy(cr);
  return s;
}

// The look of a button of the about box under the pointer: lighter, with a
// brighter outline; the key colour outside its rounded corners.
cairo_surface_t* HoveredButton(double scale) {
  cairo_surface_t* argb = ScaledSurface(CAIRO_FORMAT_ARGB32, 121, 20, scale);
  cairo_t* cr = ScaledContext(argb, scale);
  Rgb(cr, 24, 70, 78);
  RoundedRect(cr, 0.5, 0.5, 120, 19, 4);
  cairo_fill_preserve(cr);
  Rgb(cr, 149, 197, 148);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Rgb(cr, 222, 236, 226);
  cairo_arc(cr, 13.5, 8.5, 3.5, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_t* out = OntoKeyColour(argb);
  cairo_surface_destroy(argb);
  return out;
}

// The logo resource and catalogue name of each row of the catalogue's source:
// lines of the form  Add(new CProgram(id, "name", "store", "exe", year, logo));
// a logo given by name (the common one) is not a number and is left out.
std::map<int, std::string> LogoNames(const std::string& catalogueSource) {
  std::map<int, std::string> names;
  std::ifstream in(catalogueSource);
  std::string line;
  while (std::getline(in, line)) {
    std::size_t at = line.find("new CProgram(");
    if (at == std::string::npos) continue;
    std::size_t q1 = line.find('"', at);
    std::size_t q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
    std::size_t close = line.rfind(')');
    std::size_t comma = close == std::string::npos ? close : line.rfind(',', close);
    if (q2 == std::string::npos || comma == std::string::npos) continue;
    int logo = std::atoi(line.c_str() + comma + 1);
    if (logo > 0 && !names.count(logo)) names[logo] = line.substr(q1 + 1, q2 - q1 - 1);
  }
  return names;
}

struct Png {
  std::vector<unsigned char> bytes;
};

// The resolution every picture is designed for.
constexpr int kDesignDpi = 96;

// One picture of one resource, drawn for a screen of dpi pixels per inch.
struct Picture {
  int id;
  int dpi;
  cairo_surface_t* surface;
};

cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
  auto* png = static_cast<Png*>(closure);
  png->bytes.insert(png->bytes.end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// A BMP file of an RGB24 surface: 24 bits per pixel, bottom-up rows padded to four bytes, as the
// resource compiler takes it for a BITMAP resource.
bool WriteBmp(cairo_surface_t* surface, const std::string& path) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
  const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(h);
  std::vector<unsigned char> file;
  auto put16 = [&file](std::uint32_t v) { file.push_back(v & 0xFF); file.push_back((v >> 8) & 0xFF); };
  auto put32 = [&put16](std::uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
  // The file header, then the BITMAPINFOHEADER (40 bytes, 96 dots per inch).
  file.push_back('B');
  file.push_back('M');
  put32(14 + 40 + imageBytes);
  put32(0);
  put32(14 + 40);
  put32(40);
  put32(static_cast<std::uint32_t>(w));
  put32(static_cast<std::uint32_t>(h));
  put16(1);
  put16(24);
  put32(0);
  put32(imageBytes);
  put32(3780);
  put32(3780);
  put32(0);
  put32(0);
  for (int y = h - 1; y >= 0; --y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      file.push_back(row[x] & 0xFF);
      file.push_back((row[x] >> 8) & 0xFF);
      file.push_back((row[x] >> 16) & 0xFF);
    }
    file.resize(file.size() + (rowBytes - static_cast<std::uint32_t>(w) * 3), 0);
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out.flush());
}

bool WriteCppSource(const std::vector<Picture>& pictures, FILE* out) {
  std::fprintf(out,
               "// Generated by res/tools/MakeBitmaps; do not edit.\n"
               "#include \"res/BitmapData.h\"\n\nnamespace {\n");
  for (const Picture& p : pictures) {
    Png png;
    if (cairo_surface_write_to_png_stream(p.surface, Collect, &png) != CAIRO_STATUS_SUCCESS) return false;
    std::fprintf(out, "const unsigned char kBitmap%d_%d[] = {", p.id, p.dpi);
    for (std::size_t i = 0; i < png.bytes.size(); ++i)
      std::fprintf(out, "%s%u,", i % 24 == 0 ? "\n" : "", png.bytes[i]);
    std::fprintf(out, "};\n");
  }
  std::fprintf(out, "}  // namespace\n\nconst keld::gui::ResourceEntry kKeldBitmapEntries[] = {\n");
  for (const Picture& p : pictures)
    std::fprintf(out, "    {RT_BITMAP, %d, kBitmap%d_%d, sizeof(kBitmap%d_%d), %d},\n", p.id, p.id, p.dpi, p.id, p.dpi,
                 p.dpi);
  std::fprintf(out, "};\nconst std::size_t kKeldBitmapCount = %zu;\n", pictures.size());
  return true;
}

// Windows makes the library's dialogs at 96 dpi and stretches them whole on a
// scaled screen, so a set drawn for more pixels would never be chosen there: the
// script names the 96-dpi set only.
bool WriteResourceScript(const std::vector<Picture>& pictures, const std::string& folder, FILE* out) {
  WriteScriptHeader(out, "res/tools/MakeBitmaps");
  std::fprintf(out, "// The 96-dpi set only: Windows stretches the library's dialogs whole.\n");
  for (const Picture& p : pictures) {
    if (p.dpi != kDesignDpi) continue;
    std::string path = folder + "/bitmap-" + std::to_string(p.id) + ".bmp";
    std::optional<std::string> name = ScriptString(path, false);
    if (!name || !WriteBmp(p.surface, path)) return false;
    std::fprintf(out, "%d BITMAP %s\n", p.id, name->c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool script = argc > 1 && std::string(argv[1]) == "--rc";
  if (script) {
    --argc;
    ++argv;
  }
  if (argc != 6) {
    std::fprintf(stderr, "usage: MakeBitmaps [--rc] <folder> <output.cpp|.rc> <catalogue.cpp> <brand> <tagline>\n");
    return 2;
  }
  std::string folder = argv[1];
  std::map<int, std::string> names = LogoNames(argv[3]);
  Brand brand{argv[4], argv[5]};
  std::vector<Picture> pictures;
  // Each picture is drawn for 96 dpi and, for the Linux build, for 144 and 192.
  std::vector<int> dpis{kDesignDpi};
  if (!script) dpis.insert(dpis.end(), {144, 192});
  for (int dpi : dpis) {
    double scale = dpi / static_cast<double>(kDesignDpi);
    // Logo 1220 is the family's common one; a logo no row names gets the family's too.
    for (int id = 1207; id <= 1222; ++id)
      pictures.push_back({id, dpi, Logo(id, names.count(id) ? names[id] : "", id == 1220 || !names.count(id), brand.name, scale)});
    pictures.push_back({1224, dpi, Background(true, brand, scale)});
    pictures.push_back({1225, dpi, HoveredButton(scale)});
    pictures.push_back({4016, dpi, Background(false, brand, scale)});
  }

  bool ok = true;
  for (const Picture& p : pictures) {
    std::string path = folder + "/bitmap-" + std::to_string(p.id);
    if (p.dpi != kDesignDpi) path.append("-").append(std::to_string(p.dpi));
    path += ".png";
    if (cairo_surface_write_to_png(p.surface, path.c_str()) != CAIRO_STATUS_SUCCESS) ok = false;
  }
  FILE* out = ok ? std::fopen(argv[2], "w") : nullptr;
  if (out) {
    ok = script ? WriteResourceScript(pictures, folder, out) : WriteCppSource(pictures, out);
    if (std::fclose(out) != 0) ok = false;
    if (!ok) std::remove(argv[2]);
  } else {
    ok = false;
  }
  for (const Picture& p : pictures) cairo_surface_destroy(p.surface);
  return ok ? 0 : 1;
}
