/*
 * Shows a message box as text on the terminal and turns a typed line into its answer. Output goes
 * to stderr, or to the terminal itself when stderr is redirected and stdin is interactive. Without
 * an interactive stdin nothing is read and the default answer is returned.
 */
#include "platform/gui/standin/MessageBoxTerminal.h"

#include "platform/gui/MessageBox.h"

#include <OstrelKeld/classlib/ModuleState.h>
#include <OstrelKeld/classlib/WinApp.h>

#include <unistd.h>

#include <cstdio>
#include <string>

int AfxMessageBoxTerminal(const char* text, UINT type, UINT) {
  const bool interactive = isatty(STDIN_FILENO);
  // When stderr is redirected but a user sits at the terminal, the text must
  // still reach them before we wait.
  FILE* out = stderr;
  FILE* tty = nullptr;
  if (interactive && !isatty(STDERR_FILENO) && (tty = std::fopen("/dev/tty", "w"))) out = tty;

  // The framework's default caption: the application's name.
  const char* caption = "";
  if (CWinApp* app = AfxGetApp()) caption = app->m_pszAppName.GetString();
  const char* kind = (type & 0xF0u) == MB_ICONERROR         ? "error"
                     : (type & 0xF0u) == MB_ICONEXCLAMATION ? "warning"
                     : (type & 0xF0u) == MB_ICONINFORMATION ? "information"
                                                            : nullptr;
  if (*caption || kind) std::fprintf(out, "[%s%s%s]\n", caption, kind && *caption ? ": " : "", kind ? kind : "");
  std::fprintf(out, "%s\n", text ? text : "");
  const UINT buttons = type & 0x0Fu;
  // The answer for a bare Enter, end of input or no user: Yes for a yes/no box, OK for the others.
  int answer = buttons == MB_YESNO ? IDYES : IDOK;
  if (interactive) {
    std::fputs(buttons == MB_YESNO ? "[y/n, Enter] " : "[Enter] ", out);
    std::fflush(out);
    std::string line;
    // Reads the whole line, so that leftover characters do not answer the next box.
    for (int ch; (ch = std::fgetc(stdin)) != EOF && ch != '\n';) line += static_cast<char>(ch);
    if (buttons == MB_YESNO && !line.empty() && (line[0] == 'n' || line[0] == 'N')) answer = IDNO;
  }
  std::fflush(out);
  if (tty) std::fclose(tty);
  return answer;
}
