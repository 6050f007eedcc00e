// Keeps a text line of a bitmap dialog whole when its text is longer than the
// design allowed for (a long published version, a long program name): the line
// moves left as far as the picture allows, then takes a smaller font, and as a
// last resort wraps onto more lines. A version number is never cut.
#ifndef KELD_UI_LINEFIT_H
#define KELD_UI_LINEFIT_H

#include "ui/TextStatic.h"

// The smallest font a line is shrunk to, in pixels of the 96-dpi layout (7.5 points).
constexpr int kSmallestLinePixels = 10;

// Fits line (already fitted to its text) between minLeft and maxRight of its
// parent's client area; returns its left edge afterwards.
int KeepLineWhole(CTextStatic& line, int minLeft, int maxRight);

#endif
