/*
 * Packs translations and their product versions into one contiguous byte block, and answers
 * queries on such a block. Layout and lookup share the same offset arithmetic, so a change to
 * either must be mirrored in the other. Query results point into the block itself, so they last
 * only as long as it does.
 */
#include "platform/os/posix/VersionBlock.h"

#include "platform/os/LastError.h"
#include "platform/os/VersionInfo.h"
#include "platform/os/posix/HexDigits.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'K', 'V', 'I', '1'};
constexpr std::size_t kHeaderSize = 16;

// Copied bytewise, so no alignment is needed; numbers are in the host's byte order.
void Put32(std::vector<char>& block, std::size_t at, std::uint32_t v) { std::memcpy(&block[at], &v, 4); }
std::uint32_t Get32(const char* block, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, block + at, 4);
  return v;
}

bool EqualNoCase(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (AfxAnsiToLower(static_cast<unsigned char>(a[i])) != AfxAnsiToLower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool ParseHex8(const char* text, DWORD& out) {
  std::uint32_t v = 0;
  if (!ParseHexDigits(text, 8, v)) return false;
  out = v;
  return true;
}

}  // namespace

// Sizes everything first, so the block is allocated once. One translation with version "1.2.3"
// takes 16 + 8 + 6 = 30 bytes, its string at offset 24.
std::vector<char> LayOutVersionBlock(const std::vector<VersionTranslation>& translations) {
  const std::size_t count = translations.size();
  std::size_t size = kHeaderSize + 8 * count;
  for (const VersionTranslation& t : translations)
    if (t.productVersion) size += t.productVersion->size() + 1;
  // The zero fill supplies each string's NUL and the 0 offset of a translation without a version.
  std::vector<char> block(size, '\0');
  std::memcpy(block.data(), kMagic, 4);
  Put32(block, 4, static_cast<std::uint32_t>(size));
  Put32(block, 8, static_cast<std::uint32_t>(count));
  std::size_t strings = kHeaderSize + 8 * count;
  for (std::size_t i = 0; i < count; ++i) {
    const WORD pair[2] = {translations[i].language, translations[i].codePage};
    std::memcpy(&block[kHeaderSize + 4 * i], pair, 4);
    if (!translations[i].productVersion) continue;
    Put32(block, kHeaderSize + 4 * count + 4 * i, static_cast<std::uint32_t>(strings));
    const std::string& v = *translations[i].productVersion;
    std::memcpy(&block[strings], v.data(), v.size());
    strings += v.size() + 1;
  }
  return block;
}

// On failure value and length are left untouched.
BOOL VerQueryValueA(const void* block, const char* subBlock, void** value, UINT* length) {
  const char* b = static_cast<const char*>(block);
  if (!b || !subBlock || !value || !length || std::memcmp(b, kMagic, 4) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::uint32_t count = Get32(b, 8);
  static const char kTranslation[] = "\\VarFileInfo\\Translation";
  static const char kStrings[] = "\\StringFileInfo\\";
  static const char kProductVersion[] = "\\ProductVersion";
  const std::size_t queryLength = std::strlen(subBlock);

  if (queryLength == sizeof kTranslation - 1 && EqualNoCase(subBlock, kTranslation, queryLength)) {
    if (count == 0) {
      SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
      return FALSE;
    }
    *value = const_cast<char*>(b + kHeaderSize);
    *length = 4 * count;
    return TRUE;
  }

  const std::size_t prefix = sizeof kStrings - 1;
  const std::size_t suffix = sizeof kProductVersion - 1;
  DWORD key = 0;
  // The length test comes first, keeping the fixed positions after it inside the query: 16 + 8 +
  // 15 = 39 characters.
  if (queryLength == prefix + 8 + suffix && EqualNoCase(subBlock, kStrings, prefix) &&
      ParseHex8(subBlock + prefix, key) && EqualNoCase(subBlock + prefix + 8, kProductVersion, suffix)) {
    for (std::uint32_t i = 0; i < count; ++i) {
      WORD pair[2];
      std::memcpy(pair, b + kHeaderSize + 4 * i, 4);
      // Language is the high half: 0x0409 with code page 0x04B0 matches "040904B0".
      if ((DWORD(pair[0]) << 16 | pair[1]) != key) continue;
      const std::uint32_t offset = Get32(b, kHeaderSize + 4 * count + 4 * i);
      // Strings start past the header, so 0 is never a real offset. The first matching pair
      // decides; later duplicates are not tried.
      if (offset == 0) break;
      // The length counts the NUL, except that an empty version gives 0.
      const std::size_t characters = std::strlen(b + offset);
      *value = const_cast<char*>(b + offset);
      *length = characters ? static_cast<UINT>(characters + 1) : 0;
      return TRUE;
    }
  }
  SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return FALSE;
}
