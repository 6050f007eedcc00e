// A private X server for one test, on the display number it picks itself, so that
// tests running at once never share a screen.
#ifndef KELD_TESTS_XVFBDISPLAY_H
#define KELD_TESTS_XVFBDISPLAY_H

#include <sys/types.h>

#include <string>
#include <vector>

class XvfbDisplay {
public:
  XvfbDisplay() = default;
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // True when Xvfb and the tools tests drive it with (xdotool, ImageMagick's
  // import) are installed.
  static bool ToolsFound();

  // Starts the server with one screen of size ("800x600x24") and the extra
  // arguments, and points DISPLAY at it. False when it did not start.
  bool Start(const std::string& size, const std::vector<std::string>& extra = {});
  // ":N" once started.
  const std::string& Name() const { return m_name; }

private:
  pid_t m_server = -1;
  std::string m_name;
};

#endif
