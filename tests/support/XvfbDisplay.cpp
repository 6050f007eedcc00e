/*
 * Starts Xvfb as a child process, waits on a pipe for the display number it reports and exports
 * that as DISPLAY. The destructor stops the child and reaps it, so no zombie stays behind.
 */
#include "XvfbDisplay.h"

#include "ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

XvfbDisplay::~XvfbDisplay() {
  if (m_server > 0) {
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
  }
}

bool XvfbDisplay::ToolsFound() { return OnPath("Xvfb") && OnPath("xdotool") && OnPath("import"); }

bool XvfbDisplay::Start(const std::string& size, const std::vector<std::string>& extra) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  // The server writes its display number to the inherited end when it is ready.
  std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size};
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.insert(argv.end(), {"-nolisten", "tcp", "-noreset"});
  m_server = StartChild(argv);
  // With this copy of the write end closed, a server that exits without reporting gives end of
  // file instead of a read that blocks for ever.
  close(fds[1]);
  char buf[32] = {0};
  const ssize_t n = m_server > 0 ? read(fds[0], buf, sizeof(buf) - 1) : -1;
  close(fds[0]);
  if (n <= 0) return false;
  // A report of "99\n" becomes ":99".
  m_name = ":" + std::string(buf, static_cast<std::size_t>(n));
  while (!m_name.empty() && m_name.back() == '\n') m_name.pop_back();
  setenv("DISPLAY", m_name.c_str(), 1);
  return true;
}
