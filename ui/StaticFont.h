// The fonts of the dialogs' statics and fitting a static to its text.
#ifndef KELD_UI_STATICFONT_H
#define KELD_UI_STATICFONT_H

#include "platform/gui/Static.h"

// Resizes a control to its window text measured in font; a left-aligned control
// keeps its left edge, SS_RIGHT its right edge, SS_CENTER its centre, and with
// SS_CENTERIMAGE the text height is centred in the old height.
void FitStaticToText(CWnd& control, CFont& font);
// The LOGFONT of face at points on the control's screen.
LOGFONTA LinkLogFont(CWnd& control, const char* face, int points, int weight);

#endif
