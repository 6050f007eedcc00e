/*
 * Places and styles the controls of a bitmap window. The move helpers stack controls downwards by
 * advancing the caller's top after each one, so they must be called from top to bottom. Button
 * positions are given on a 500 by 286 design and scaled to the real client area.
 */
#include <OstrelKeld/BMPDialogHelper.h>

#include "ui/TextStatic.h"

double CBMPDialogHelper::m_dBMPWidth = 500.0;
double CBMPDialogHelper::m_dBMPHeight = 286.0;

CBMPDialogHelper::CBMPDialogHelper() = default;
CBMPDialogHelper::CBMPDialogHelper(const CBMPDialogHelper&) {}
CBMPDialogHelper& CBMPDialogHelper::operator=(const CBMPDialogHelper&) { return *this; }
CBMPDialogHelper::~CBMPDialogHelper() = default;

// Turns the device's dots per inch into a spacing: 96 dpi with factor 10 gives 9. The lower limit
// of 1 keeps the spacing from vanishing.
void CBMPDialogHelper::GetXYSpacing(CDC* dc, int& x, int& y, double factor) {
  HDC hdc = dc ? dc->GetSafeHdc() : nullptr;
  x = static_cast<int>(GetDeviceCaps(hdc, LOGPIXELSX) / factor);
  y = static_cast<int>(GetDeviceCaps(hdc, LOGPIXELSY) / factor);
  if (x < 1) x = 1;
  if (y < 1) y = 1;
}

// With top 10, height 20 and gap 5 the next control starts at 35. A null control leaves top as it
// was, so it takes up no room.
void CBMPDialogHelper::MoveLeftEdgeControl(CStatic* control, int left, int& top, int gap) {
  if (!control) return;
  CRect client;
  control->GetClientRect(&client);
  control->MoveWindow(left, top, client.Width(), client.Height(), TRUE);
  top += client.Height() + gap;
}

// left is only an output: bounds.right 500, width 80 and margin 10 give 410.
void CBMPDialogHelper::MoveRightEdgeControl(CStatic* control, int& left, int& top, int gap, int margin,
                                            CRect bounds) {
  if (!control) return;
  CRect client;
  control->GetClientRect(&client);
  left = bounds.right - client.Width() - margin;
  control->MoveWindow(left, top, client.Width(), client.Height(), TRUE);
  top += client.Height() + gap;
}

// Fractions are cut off. For a 600 by 300 client, x 50 and y 143 give left 60 and top 150; the 121
// by 20 button becomes 145 by 20.
void CBMPDialogHelper::SetButtonRect(CRect& button, CRect& client, double x, double y) {
  double w = client.Width();
  double h = client.Height();
  button.left = static_cast<int>(w * (x / m_dBMPWidth));
  button.top = static_cast<int>(h * (y / m_dBMPHeight));
  button.right = button.left + static_cast<int>(w * (121 / m_dBMPWidth));
  button.bottom = button.top + static_cast<int>(h * (20 / m_dBMPHeight));
}

void CBMPDialogHelper::SetTextAndFont(CTextStatic* control, CString text, CString face, int points, int weight,
                                      UINT color, bool fit) {
  if (!control) return;
  control->SetWindowText(text);
  control->SetTextColors(color, static_cast<COLORREF>(-1));
  control->SetTextFont(face, points, weight, fit);
}
