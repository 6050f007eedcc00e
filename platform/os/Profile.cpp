#include "platform/os/Profile.h"

#include "platform/os/LastError.h"
#include "platform/os/ProfileStorage.h"
#include "platform/os/ProfileParser.h"

#include <cstring>
#include <functional>
#include <new>
#include <vector>

namespace {

// A line end in a name or value would let the text add lines of its own: other
// keys or sections the caller never wrote.
bool HasLineEnd(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

// Copies names as they come, each NUL-terminated, with a final extra NUL. A list
// that does not fit, or that fills the buffer to its last byte (the platform counts
// that as not fitting), is cut and ends in two NULs, and size-2 is returned.
class CNameList {
public:
  CNameList(char* buffer, DWORD size) : m_buffer(buffer), m_size(size), m_cut(size < 2) {}
  // False once the list is cut.
  bool Add(std::string_view name) {
    if (m_cut) return false;
    name = name.substr(0, name.find('\0'));
    if (name.empty()) return true;
    if (m_used + name.size() + 1 >= m_size - 1) {
      // A list that already fills all but the last byte has no room for any of it.
      const size_t room = m_used < m_size - 2 ? m_size - 2 - m_used : 0;
      std::memcpy(m_buffer + m_used, name.data(), room);
      m_buffer[m_size - 2] = '\0';
      m_buffer[m_size - 1] = '\0';
      m_cut = true;
      return false;
    }
    std::memcpy(m_buffer + m_used, name.data(), name.size());
    m_used += static_cast<DWORD>(name.size());
    m_buffer[m_used++] = '\0';
    return true;
  }
  DWORD Finish() {
    if (m_size < 2) {
      m_buffer[0] = '\0';
      return 0;
    }
    if (m_cut) return m_size - 2;
    m_buffer[m_used] = '\0';
    if (m_used == 0) m_buffer[1] = '\0';
    return m_used;
  }

private:
  char* m_buffer;
  DWORD m_size;
  DWORD m_used = 0;
  bool m_cut;
};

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

// The platform's codes for a write that names no section (ERROR_FILE_NOT_FOUND) or
// an empty file (ERROR_ACCESS_DENIED: the name is its Windows folder, no file).
bool WritableNames(const char* section, const char* fileName) {
  const DWORD error = !section                 ? ERROR_FILE_NOT_FOUND
                      : !fileName              ? ERROR_INVALID_PARAMETER
                      : !*fileName             ? ERROR_ACCESS_DENIED
                                               : ERROR_SUCCESS;
  if (error == ERROR_SUCCESS) return true;
  SetLastError(error);
  return false;
}

// A removal from a file that does not exist leaves it existing and empty, as the
// platform's does (an empty file is published again as it is).
BOOL Remove(const char* fileName, const std::function<bool(std::string&)>& remove) {
  return RewriteProfileFile(fileName, [&](std::string& bytes) { return remove(bytes) || bytes.empty(); });
}

DWORD GetProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, DWORD size,
                       const char* fileName) {
  std::string bytes;
  DWORD readError = ERROR_SUCCESS;
  bool read = ReadProfileBytes(fileName, bytes, &readError);

  if (!section || !key) {
    // A missing file has no names: one NUL, and nothing after it touched.
    if (!read) {
      buffer[0] = '\0';
      return 0;
    }
    CNameList list(buffer, size);
    auto add = [&list](std::string_view name) { return list.Add(name); };
    if (!section)
      ProfileSectionNames(bytes, add);
    else
      ProfileKeyNames(bytes, section, add);
    return list.Finish();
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
  if (!WritableNames(section, fileName)) return FALSE;
  if (HasLineEnd(section) || HasLineEnd(key) || HasLineEnd(value)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string sectionName(section);
  if (!key) return Remove(fileName, [&](std::string& bytes) { return ProfileRemoveSection(bytes, sectionName); });
  std::string keyName(key);
  if (!value) return Remove(fileName, [&](std::string& bytes) { return ProfileRemoveKey(bytes, sectionName, keyName); });
  std::string text(value);
  return RewriteProfileFile(fileName,
                            [&](std::string& bytes) { return ProfileSetValue(bytes, sectionName, keyName, text); });
}

BOOL WriteProfileSection(const char* section, const char* text, const char* fileName) {
  if (!WritableNames(section, fileName)) return FALSE;
  if (HasLineEnd(section)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string sectionName(section);
  if (!text) return Remove(fileName, [&](std::string& bytes) { return ProfileRemoveSection(bytes, sectionName); });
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
