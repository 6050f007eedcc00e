// Fuzzes the version reader. The first byte picks what the rest is: a whole ELF
// image, or a note payload wrapped in a valid image (so that the JSON side gets
// inputs the container would otherwise mostly reject).
#include "ElfImage.h"
#include "platform/os/VersionInfo.h"

#include <cstdio>
#include <cstring>

namespace {

void Query(const std::vector<char>& block) {
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length)) return;
  const WORD* pairs = static_cast<const WORD*>(value);
  for (UINT i = 0; i < length / 4; ++i) {
    char query[64];
    std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\ProductVersion", pairs[2 * i], pairs[2 * i + 1]);
    void* version = nullptr;
    UINT versionLength = 0;
    if (VerQueryValueA(block.data(), query, &version, &versionLength) && versionLength > 0 &&
        std::strlen(static_cast<const char*>(version)) + 1 != versionLength)
      __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<char> block;
  if (data[0] & 1) {
    ElfImage elf;
    elf.is64 = data[0] & 2;
    elf.bigEndian = data[0] & 4;
    elf.notes.push_back({"FDO", 0xcafe1a7e, std::string(reinterpret_cast<const char*>(data + 1), size - 1)});
    std::string image = elf.Build();
    if (VersionInfoFromImage(image.data(), image.size(), block)) Query(block);
  } else if (VersionInfoFromImage(data + 1, size - 1, block)) {
    Query(block);
  }
  return 0;
}
