// A PNG file's pixels, decoded by the system's imaging component, so that a test
// under Windows can hold a loaded bitmap against the picture the Linux build embeds.
#ifndef KELD_TESTS_WINDOWS_RES_PNGPICTURE_H
#define KELD_TESTS_WINDOWS_RES_PNGPICTURE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Picture {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint32_t> pixels;  // rows top-down, 0x00RRGGBB
};

// Null when the file cannot be read or decoded.
std::optional<Picture> ReadPngPicture(const std::string& path);

#endif
