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

// A most-recently-used list of keys entries, "Recent File 00001" to the last one,
// whose keys all share their first twelve bytes; a read of the last walks the file.
inline std::string RecentFileKey(int number) {
  std::string digits = std::to_string(number);
  return "Recent File " + std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}
inline std::string RecentFileText(int keys) {
  std::string text = "[RootKey]\r\n";
  for (int i = 1; i <= keys; ++i) text += RecentFileKey(i) + "=C:\\Drawings\\Part " + std::to_string(i) + ".dwg\r\n";
  return text;
}

#endif
