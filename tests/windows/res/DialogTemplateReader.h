// Reads an extended dialog template (DLGTEMPLATEEX) back from a module's RT_DIALOG
// resource, so tests can compare it with the templates it was written from.
#ifndef KELD_TESTS_WINDOWS_RES_DIALOGTEMPLATEREADER_H
#define KELD_TESTS_WINDOWS_RES_DIALOGTEMPLATEREADER_H

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct ReadDialogItem {
  std::string className;  // a predefined class's ordinal as its name ("STATIC")
  std::string text;
  DWORD id;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
};

struct ReadDialog {
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  std::string menu, windowClass, caption;
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::string faceName;
  std::vector<ReadDialogItem> items;
};

// Null when the bytes are not a whole extended template.
std::optional<ReadDialog> ReadDialogTemplateEx(const void* data, std::size_t size);

#endif
