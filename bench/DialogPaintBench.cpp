// Painting a 500 by 286 bitmap dialog with six text controls and a link, against
// the floor of bare cairo drawing the same: the background surface and the seven
// text lines in the same fonts, shaped once as any program would keep them; each
// at 96 dpi and on a 192-dpi screen, where both draw twice as large, the picture
// smoothed.
#include "platform/gui/Dialog.h"
#include "platform/gui/cairo/FramePaint.h"
#include "platform/gui/cairo/GdiHandles.h"
#include "platform/gui/standin/WndInternal.h"
#include "platform/gui/headless/HeadlessBackend.h"
#include "ui/HyperLink.h"
#include "ui/TextStatic.h"

#include <OstrelKeld/BMPDialogHelper.h>
#include <OstrelKeld/classlib/ModuleState.h>

#include <benchmark/benchmark.h>

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const DWORD kText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
const DLGITEMTEMPLATE_K kItems[] = {
    {"STATIC", "", 1, kText, 0, 110, 40, 150, 10},  {"STATIC", "", 2, kText, 0, 110, 50, 150, 10},
    {"STATIC", "", 3, kText, 0, 110, 60, 150, 10},  {"STATIC", "", 4, kText, 0, 110, 70, 150, 10},
    {"STATIC", "", 5, kText, 0, 20, 170, 150, 10},  {"STATIC", "[X]", 6, kText, 0, 300, 3, 12, 8},
    {"STATIC", "www.example.org", 7, kText, 0, 110, 80, 100, 10},
};
const DLGTEMPLATE_K kTemplate = {WS_POPUP | DS_SETFONT, 0, 0, 0, 319, 186, "", 8, FW_NORMAL, "MS Shell Dlg",
                                 kItems, 7};

class BenchDialog : public CDialog {
public:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_background.LoadBitmap(4016);
    SetWindowPos(nullptr, 0, 0, 500, 286, SWP_NOMOVE | SWP_NOZORDER);
    const char* lines[] = {"V.O.R.N. Example\x99 Version 5.2.1.0", "Copyright 1994 - 2026",
                           "All rights reserved.", "Technical Library", "5.2.1.0  ", "[X]"};
    for (int i = 0; i < 6; ++i)
      CBMPDialogHelper::SetTextAndFont(&m_texts[i], lines[i], "Verdana", 7, i == 5 ? FW_BOLD : FW_NORMAL,
                                       RGB(91, 158, 98), true);
    m_link.SetLinkColors(RGB(91, 158, 98), RGB(149, 197, 148), RGB(222, 180, 68));
    m_link.SetLinkFont(7);
    return TRUE;
  }
  CBitmap m_background;

protected:
  void DoDataExchange(CDataExchange* dx) override {
    for (int i = 0; i < 6; ++i) DDX_Control(dx, i + 1, m_texts[i]);
    DDX_Control(dx, 7, m_link);
  }
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnPaint() override {
    CPaintDC dc(this);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* old = mem.SelectObject(&m_background);
    dc.StretchBlt(0, 0, 500, 286, &mem, 0, 0, 500, 286, SRCCOPY);
    mem.SelectObject(old);
  }

private:
  CTextStatic m_texts[6];
  CHyperLink m_link;
};

void BM_PaintDialog(benchmark::State& state) {
  keld::gui::UseHeadlessBackend().SetDpi(static_cast<int>(state.range(0)));
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BenchDialog dialog;
  dialog.CreateIndirect(&kTemplate);
  dialog.ShowWindow(SW_SHOW);
  HWND top = dialog.m_hWnd;
  for (auto _ : state) {
    keld::gui::PaintTopLevel(top);
    benchmark::DoNotOptimize(keld::gui::FrameOf(top));
  }
}
BENCHMARK(BM_PaintDialog)->Arg(96)->Arg(192);

// A face of family at weight, as fontconfig matches it.
cairo_font_face_t* BareFace(const char* family, int weight) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  return face;
}

// One line of the dialog's text, shaped once.
struct BareLine {
  cairo_scaled_font_t* font;
  std::vector<cairo_glyph_t> glyphs;
  double r, g, b;
};

BareLine ShapeLine(cairo_font_face_t* face, const char* utf8, double x, double y, COLORREF color) {
  const double size = 7.0 * 96 / 72;  // 7 points at 96 dpi, in dialog pixels
  cairo_matrix_t fontMatrix, ctm;
  cairo_matrix_init_scale(&fontMatrix, size, size);
  cairo_matrix_init_identity(&ctm);
  cairo_font_options_t* options = cairo_font_options_create();
  BareLine line{cairo_scaled_font_create(face, &fontMatrix, &ctm, options), {}, GetRValue(color) / 255.0,
                GetGValue(color) / 255.0, GetBValue(color) / 255.0};
  cairo_font_options_destroy(options);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  cairo_scaled_font_text_to_glyphs(line.font, x, y, utf8, -1, &glyphs, &count, nullptr, nullptr, nullptr);
  line.glyphs.assign(glyphs, glyphs + count);
  cairo_glyph_free(glyphs);
  return line;
}

// The floor: the background surface painted onto a frame of the same size, and the
// dialog's seven lines drawn over it where its controls put them.
void BM_BareCairoPaint(benchmark::State& state) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CBitmap background;
  background.LoadBitmap(4016);
  cairo_surface_t* source = keld::gui::BitmapSurface(static_cast<HBITMAP>(background.m_hObject));
  double scale = static_cast<double>(state.range(0)) / 96;
  cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(500 * scale),
                                                      static_cast<int>(286 * scale));
  cairo_font_face_t* verdana = BareFace("Verdana", FW_NORMAL);
  cairo_font_face_t* verdanaBold = BareFace("Verdana", FW_BOLD);
  cairo_font_face_t* arialBold = BareFace("Arial", FW_BOLD);
  // Dialog units to pixels as the template lays them out (319 x 186 units on 500 x 286).
  auto at = [](int x, int y, cairo_font_face_t* face, const char* text, COLORREF color) {
    return ShapeLine(face, text, x * 500.0 / 319, (y + 8) * 286.0 / 186, color);
  };
  const COLORREF green = RGB(91, 158, 98);
  std::vector<BareLine> lines = {
      at(110, 40, verdana, "V.O.R.N. Example\u2122 Version 5.2.1.0", green),
      at(110, 50, verdana, "Copyright 1994 - 2026", green),
      at(110, 60, verdana, "All rights reserved.", green),
      at(110, 70, verdana, "Technical Library", green),
      at(20, 170, verdana, "5.2.1.0  ", green),
      at(300, 3, verdanaBold, "[X]", green),
      at(110, 80, arialBold, "www.example.org", green),
  };
  for (auto _ : state) {
    cairo_t* cr = cairo_create(frame);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, source, 0, 0);
    if (scale != 1) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const BareLine& line : lines) {
      cairo_set_scaled_font(cr, line.font);
      cairo_set_source_rgb(cr, line.r, line.g, line.b);
      cairo_show_glyphs(cr, line.glyphs.data(), static_cast<int>(line.glyphs.size()));
    }
    cairo_destroy(cr);
    cairo_surface_flush(frame);
    benchmark::DoNotOptimize(frame);
  }
  for (BareLine& line : lines) cairo_scaled_font_destroy(line.font);
  for (cairo_font_face_t* face : {verdana, verdanaBold, arialBold}) cairo_font_face_destroy(face);
  cairo_surface_destroy(frame);
}
BENCHMARK(BM_BareCairoPaint)->Arg(96)->Arg(192);

// The first window of a process on a real display (X11 connection, font
// matching): run with DISPLAY set; once per process, as it happens.
void BM_FirstWindowOnDisplay(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs DISPLAY");
    return;
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    CTextStatic window;
    window.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 100, 20), nullptr, 0);
    window.SetTextFont("Verdana", 10, FW_BOLD, true);
    auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(elapsed.count());
  }
}
BENCHMARK(BM_FirstWindowOnDisplay)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
