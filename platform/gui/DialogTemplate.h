// A dialog template as the resource compiler leaves it: the dialog's style, size
// in dialog units and font, and its controls.
#ifndef KELD_GUI_DIALOGTEMPLATE_H
#define KELD_GUI_DIALOGTEMPLATE_H

#include <OstrelKeld/classlib/WinTypes.h>

struct DLGITEMTEMPLATE_K {
  const char* className;  // "STATIC", "BUTTON"
  const char* text;
  WORD id;
  DWORD style;
  DWORD exStyle;
  short x;
  short y;
  short cx;
  short cy;
};

struct DLGTEMPLATE_K {
  DWORD style;
  DWORD exStyle;
  short x;
  short y;
  short cx;
  short cy;
  const char* caption;
  WORD pointSize;
  WORD weight;
  const char* faceName;
  const DLGITEMTEMPLATE_K* items;
  int itemCount;
};

#endif
