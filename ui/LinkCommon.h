// What the two link controls share: the underline modes, fitting a static to its
// text, the hand cursor and the classes-root lookup of the registered browser.
#ifndef KELD_UI_LINKCOMMON_H
#define KELD_UI_LINKCOMMON_H

#include "platform/gui/Static.h"
#include "platform/os/Registry.h"

enum UnderlineMode { umOnHover = -1, umNever = 0, umAlways = 1 };

// Resizes a control to its window text measured in font; a left-aligned control
// keeps its left edge, SS_RIGHT its right edge, SS_CENTER its centre, and with
// SS_CENTERIMAGE the text height is centred in the old height.
void FitStaticToText(CWnd& control, CFont& font);
// A copy of the hand cursor, the caller's to destroy; null when there is none.
HCURSOR LoadHandCursor();
// Reads the default value of root\subKey into value (at least 260 bytes); the
// status of opening the key, 0 on success.
LONG QueryClassesRootDefault(HKEY root, const char* subKey, char* value);
// Builds the LOGFONT the link fonts are made from.
LOGFONTA LinkLogFont(CWnd& control, const char* face, int points, int weight);

#endif
