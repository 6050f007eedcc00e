// The settings file the profile benchmarks read and write.
#ifndef KELD_BENCH_SETTINGSTEXT_H
#define KELD_BENCH_SETTINGSTEXT_H

#include <string>

// A settings file of one section holding keys entries; the last is "W0=39814",
// so a read of it walks the whole file, and every key before it starts alike.
inline std::string SettingsText(int keys) {
  std::string text = "[RootKey]\r\n";
  for (int i = 1; i < keys; ++i) text += "W" + std::to_string(i) + "=Value " + std::to_string(i) + "\r\n";
  text += "W0=39814\r\n";
  return text;
}

#endif
