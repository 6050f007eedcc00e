// keld_add_version_info's resource, read back with the system's version functions.
#include "platform/os/VersionInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Owns the bytes of a version resource. VerQueryValueA returns pointers into them, so a block must
// outlive the values looked up in it.
struct Block {
  std::vector<char> data;
  bool ok = false;
};

Block Read(const char* file) {
  Block block;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(file, &handle);
  // A size of 0 means that there is no version information or no readable file; ok stays false and
  // the caller can ask for the last error.
  if (size == 0) return block;
  block.data.resize(size);
  block.ok = GetFileVersionInfoA(file, handle, size, block.data.data()) != FALSE;
  return block;
}

std::vector<std::string> Translations(Block& block) {
  void* value = nullptr;
  UINT length = 0;
  std::vector<std::string> result;
  if (!VerQueryValueA(block.data.data(), "\\VarFileInfo\\Translation", &value, &length)) return result;
  const WORD* pairs = static_cast<const WORD*>(value);
  // The length is in bytes: 12 bytes are 6 WORDs, which make 3 pairs of language and code page.
  // The test on i + 1 keeps half a pair from being read.
  for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2) {
    // Eight hex digits and the terminator. 0x0409 and 0x04b0 give "040904b0", the same form that
    // names a string table in ProductVersion.
    char text[9];
    std::snprintf(text, sizeof text, "%04x%04x", pairs[i], pairs[i + 1]);
    result.push_back(text);
  }
  return result;
}

std::string ProductVersion(Block& block, const std::string& translation) {
  void* value = nullptr;
  UINT length = 0;
  std::string path = "\\StringFileInfo\\" + translation + "\\ProductVersion";
  if (!VerQueryValueA(block.data.data(), path.c_str(), &value, &length)) return "absent";
  return std::string(static_cast<const char*>(value));
}

}  // namespace

TEST(WindowsVersionResource, EachTranslationHasItsOwnProductVersionOrNone) {
  Block block = Read(KELDVI_MULTI);
  ASSERT_TRUE(block.ok) << GetLastError();
  EXPECT_EQ(Translations(block), (std::vector<std::string>{"040904b0", "040704b0", "040c04e4"}));
  EXPECT_EQ(ProductVersion(block, "040904b0"), "1.0.0.1");
  // This translation is listed but has no product version of its own, and no other translation's
  // value may take its place.
  EXPECT_EQ(ProductVersion(block, "040704b0"), "absent");
  EXPECT_EQ(ProductVersion(block, "040c04e4"), "4.5.6.7");

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data.data(), "\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  // Each half packs two numbers, the higher in the upper word: 0x00040005 and 0x00060007 make
  // 4.5.6.7. That equals the third translation's text and not the first one's 1.0.0.1.
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00040005u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00060007u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST(WindowsVersionResource, AModuleWithoutTheStampHasNone) {
  DWORD handle = 0;
  // A module without the resource and a file that does not exist both give size 0.
  EXPECT_EQ(GetFileVersionInfoSizeA(KELDVI_PLAIN, &handle), 0u);
  EXPECT_EQ(GetFileVersionInfoSizeA("C:\\no\\such\\module.dll", &handle), 0u);
}
