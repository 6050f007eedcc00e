// What the two link controls share: the underline modes and the two fonts, fitting
// a static to its text, the hand cursor, the colours of the text, the start of a
// hover, and the classes-root lookup of the registered browser.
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

// Makes plain and underlined from the control's font (the GUI font when it has none).
void CreateLinkFonts(CWnd& control, CFont& plain, CFont& underlined);
// Remakes both fonts from lf and gives the control the one mode shows at rest; it
// is moved to the new plain font before the underlined one it may show goes.
void ApplyLinkFont(CWnd& control, LOGFONTA lf, CFont& plain, CFont& underlined, UnderlineMode mode);
// Switches current to mode, with the font and a repaint when the control exists.
void ChangeUnderlineMode(CWnd& control, UnderlineMode& current, UnderlineMode mode, CFont& plain,
                         CFont& underlined);
// Takes cursor as the hand held, or a copy of the desktop's for null; the one held
// before is destroyed.
void ReplaceHandCursor(HCURSOR& held, HCURSOR cursor);
// CtlColor of a link: text in colour, drawn over what the parent painted.
HBRUSH LinkCtlColor(CDC* dc, COLORREF text);
// OnSetCursor of a link: the hand, while there is one.
BOOL SetLinkCursor(HCURSOR hand);
// The pointer's first move over a link: hovered, underlined for umOnHover and
// repainted. False when it was hovered already.
bool StartLinkHover(CWnd& control, bool& hover, UnderlineMode mode, CFont& underlined);

#endif
