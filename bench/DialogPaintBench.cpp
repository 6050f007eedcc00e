// Painting a 500 by 286 bitmap dialog with six text controls and a link, against
// the floor of a bare cairo paint of the same background surface; each at 96 dpi
// and on a 192-dpi screen, where both draw twice as large, the picture smoothed.
#include "platform/gui/Dialog.h"
#include "platform/gui/cairo/FramePaint.h"
#include "platform/gui/cairo/GdiHandles.h"
#include "platform/gui/WndInternal.h"
#include "platform/gui/headless/HeadlessBackend.h"
#include "ui/HyperLink.h"
#include "ui/TextStatic.h"

#include <OstrelKeld/BMPDialogHelper.h>
#include <OstrelKeld/classlib/ModuleState.h>

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <memory>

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

// The floor: the background surface painted onto a frame of the same size.
void BM_BareCairoPaint(benchmark::State& state) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CBitmap background;
  background.LoadBitmap(4016);
  cairo_surface_t* source = keld::gui::BitmapSurface(static_cast<HBITMAP>(background.m_hObject));
  double scale = static_cast<double>(state.range(0)) / 96;
  cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(500 * scale),
                                                      static_cast<int>(286 * scale));
  for (auto _ : state) {
    cairo_t* cr = cairo_create(frame);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, source, 0, 0);
    if (scale != 1) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(frame);
    benchmark::DoNotOptimize(frame);
  }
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
