// CTextStatic: text drawn transparently over the dialog's picture in its own
// colour and font, optionally fitted to the text.
#ifndef KELD_UI_TEXTSTATIC_H
#define KELD_UI_TEXTSTATIC_H

#include "ui/StaticFont.h"

class CTextStatic : public CStatic {
public:
  CTextStatic();

  void SetTextColors(COLORREF text, COLORREF back = static_cast<COLORREF>(-1));
  void SetTextFont(CString face, int points, int weight, bool fit);
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetBackColor() const { return m_clrBack; }

  CFont m_font;

protected:
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;

private:
  COLORREF m_clrText;
  COLORREF m_clrBack;
};

#endif
