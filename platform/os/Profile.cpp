#include "platform/os/Profile.h"

#include "platform/os/LastError.h"
#include "platform/os/ProfileStorage.h"
#include "platform/os/ProfileParser.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// A line end in a name or value would let the text add lines of its own: other
// keys or sections the caller never wrote.
bool HasLineEnd(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

// Copies a list of names, each NUL-terminated, with a final extra NUL; when it does
// not fit, the list is cut and ends in two NULs, and size-2 is returned.
DWORD CopyList(const std::vector<std::string_view>& names, char* buffer, DWORD size) {
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  DWORD used = 0;
  for (std::string_view name : names) {
    name = name.substr(0, name.find('\0'));
    if (name.empty()) continue;
    if (used + name.size() + 1 > size - 1) {
      // A list that already fills all but the last byte has no room for any of it.
      size_t room = used < size - 2 ? size - 2 - used : 0;
      std::memcpy(buffer + used, name.data(), room);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + used, name.data(), name.size());
    used += static_cast<DWORD>(name.size());
    buffer[used++] = '\0';
  }
  buffer[used] = '\0';
  if (used == 0) buffer[1] = '\0';
  return used;
}

DWORD CopyValue(std::string_view value, char* buffer, DWORD size) {
  value = value.substr(0, value.find('\0'));
  size_t count = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(buffer, value.data(), count);
  buffer[count] = '\0';
  return static_cast<DWORD>(count);
}

// The default loses its trailing blanks, as the platform's does.
DWORD CopyDefault(const char* defaultValue, char* buffer, DWORD size) {
  std::string_view fallback = defaultValue ? defaultValue : "";
  while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) fallback.remove_suffix(1);
  return CopyValue(fallback, buffer, size);
}

// No exception leaves the engine (out of memory on a huge file, above all): it
// becomes a failure with its code.
template <typename Body>
BOOL Guarded(Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  } catch (...) {
    SetLastError(ERROR_GEN_FAILURE);
  }
  return FALSE;
}

DWORD GetProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, DWORD size,
                       const char* fileName) {
  std::string bytes;
  DWORD readError = ERROR_SUCCESS;
  bool read = ReadProfileBytes(fileName, bytes, &readError);

  if (!section) return CopyList(ProfileSectionNames(bytes), buffer, size);
  if (!key) {
    std::vector<std::string_view> keys;
    ProfileKeyNames(bytes, section, keys);
    return CopyList(keys, buffer, size);
  }
  std::string_view value;
  if (read && ProfileFindValue(bytes, section, key, value)) {
    SetLastError(ERROR_SUCCESS);
    return CopyValue(value, buffer, size);
  }
  SetLastError(read ? ERROR_FILE_NOT_FOUND : readError);
  return CopyDefault(defaultValue, buffer, size);
}

BOOL WriteProfileString(const char* section, const char* key, const char* value, const char* fileName) {
  // All null is the platform's "flush the cache": nothing is cached here.
  if (!section && !key && !value) return TRUE;
  if (!section || !fileName || HasLineEnd(section) || HasLineEnd(key) || HasLineEnd(value)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string sectionName(section);
  if (!key)
    return RewriteProfileFile(fileName, [&](std::string& bytes) { return ProfileRemoveSection(bytes, sectionName); });
  std::string keyName(key);
  if (!value)
    return RewriteProfileFile(fileName, [&](std::string& bytes) { return ProfileRemoveKey(bytes, sectionName, keyName); });
  std::string text(value);
  return RewriteProfileFile(fileName,
                            [&](std::string& bytes) { return ProfileSetValue(bytes, sectionName, keyName, text); });
}

BOOL WriteProfileSection(const char* section, const char* text, const char* fileName) {
  if (!section || !fileName || HasLineEnd(section)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string sectionName(section);
  if (!text)
    return RewriteProfileFile(fileName, [&](std::string& bytes) { return ProfileRemoveSection(bytes, sectionName); });
  std::vector<std::string_view> entries;
  for (const char* entry = text; *entry; entry += std::strlen(entry) + 1) {
    if (HasLineEnd(entry)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    entries.emplace_back(entry);
  }
  return RewriteProfileFile(fileName,
                            [&](std::string& bytes) { return ProfileReplaceSection(bytes, sectionName, entries); });
}

}  // namespace

DWORD KeldGetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, DWORD size, const char* fileName) {
  if (!buffer || size == 0) return 0;
  try {
    return GetProfileString(section, key, defaultValue, buffer, size, fileName);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  } catch (...) {
    SetLastError(ERROR_GEN_FAILURE);
  }
  return CopyDefault(defaultValue, buffer, size);
}

BOOL KeldWritePrivateProfileString(const char* section, const char* key, const char* value,
                                   const char* fileName) {
  return Guarded([&] { return WriteProfileString(section, key, value, fileName); });
}

BOOL KeldWritePrivateProfileSection(const char* section, const char* text, const char* fileName) {
  return Guarded([&] { return WriteProfileSection(section, text, fileName); });
}
