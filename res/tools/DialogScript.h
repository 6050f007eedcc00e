// Writes dialog templates as the DIALOGEX statements of a Windows resource script.
#ifndef KELD_RES_TOOLS_DIALOGSCRIPT_H
#define KELD_RES_TOOLS_DIALOGSCRIPT_H

#include "res/DialogTemplates.h"
#include "res/tools/ResourceScript.h"

#include <cstdio>
#include <optional>
#include <span>
#include <string>

namespace keld::res {

inline bool WriteDialogStatement(FILE* out, UINT id, const DLGTEMPLATE_K& d) {
  std::optional<std::string> face = ScriptString(d.faceName, true), caption = ScriptString(d.caption, true);
  if (!face || !caption) return false;
  std::fprintf(out, "%u DIALOGEX %d, %d, %d, %d\n", id, d.x, d.y, d.cx, d.cy);
  std::fprintf(out, "STYLE 0x%08X\nEXSTYLE 0x%08X\n", static_cast<unsigned>(d.style), static_cast<unsigned>(d.exStyle));
  // The compiler would add WS_CAPTION for a CAPTION statement; an empty one is left out.
  if (*d.caption) std::fprintf(out, "CAPTION %s\n", caption->c_str());
  // Italic off; DEFAULT_CHARSET, as the system picks for the face.
  std::fprintf(out, "FONT %u, %s, %u, 0, 1\nBEGIN\n", d.pointSize, face->c_str(), d.weight);
  for (int i = 0; i < d.itemCount; ++i) {
    const DLGITEMTEMPLATE_K& item = d.items[i];
    std::optional<std::string> text = ScriptString(item.text, true), className = ScriptString(item.className, true);
    if (!text || !className) return false;
    // The compiler adds WS_CHILD and WS_VISIBLE to every control; clearing them first
    // keeps a hidden control hidden.
    std::fprintf(out, "    CONTROL %s, %u, %s, NOT 0x%08X | 0x%08X, %d, %d, %d, %d, 0x%08X\n", text->c_str(), item.id,
                 className->c_str(), static_cast<unsigned>(WS_CHILD | WS_VISIBLE), static_cast<unsigned>(item.style),
                 item.x, item.y, item.cx, item.cy, static_cast<unsigned>(item.exStyle));
  }
  std::fprintf(out, "END\n\n");
  return true;
}

// The whole script, or nothing: a dialog the script cannot carry removes the file.
inline bool WriteDialogScript(const char* path, const char* generator, std::span<const NumberedDialog> dialogs) {
  FILE* out = std::fopen(path, "w");
  if (!out) return false;
  WriteScriptHeader(out, generator);
  bool ok = true;
  for (const NumberedDialog& d : dialogs) {
    if (!WriteDialogStatement(out, d.id, *d.dialog)) {
      std::fprintf(stderr, "%s: dialog %u has text the script cannot carry\n", generator, d.id);
      ok = false;
    }
  }
  if (std::fclose(out) != 0) ok = false;
  if (!ok) std::remove(path);
  return ok;
}

}  // namespace keld::res

#endif
