/*
 * Finds the version note in an ELF image, turns its JSON into translations and packs them into one
 * flat block that queries can be answered from. GetFileVersionInfoSizeA and GetFileVersionInfoA
 * both go through ReadBlock, which resolves the name, opens the file and hands a FileImage to
 * ReadVersionNote; VersionInfoFromImage takes the same path from memory. LayOut writes the block
 * and VerQueryValueA reads it back by the same offsets, so the two must change together. Nothing
 * is kept between calls: the size call and the read call each search and parse afresh.
 */
#include "platform/os/VersionInfo.h"

#include "platform/os/LastError.h"
#include "platform/os/ModuleFileName.h"

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#ifndef KELD_MULTIARCH
#  define KELD_MULTIARCH ""
#endif

namespace {

constexpr std::uint32_t kNoteType = 0xcafe1a7e;
constexpr std::uint32_t kShtNote = 7;

// Only headers and note sections are read, and only this much of them: the version
// note is a few hundred bytes, and a hostile file must not make us read gigabytes.
constexpr std::uint64_t kMaxSections = 65536;
constexpr std::uint64_t kMaxNoteSection = 1u << 20;
constexpr std::uint64_t kMaxNoteBytes = 4u << 20;
constexpr std::size_t kMaxPayload = 64u << 10;

// Random access to the bytes of an ELF image, bounds-checked.
class Image {
public:
  virtual ~Image() = default;
  std::uint64_t Size() const { return m_size; }
  bool Read(std::uint64_t offset, std::size_t length, void* out) const {
    // The first test keeps the subtraction from wrapping, and offset + length is not formed
    // because it could overflow. With 100 bytes, offset 90 and length 20 fail as 20 > 10, while
    // offset 100 with length 0 passes.
    if (offset > m_size || length > m_size - offset) return false;
    return ReadRaw(offset, length, static_cast<unsigned char*>(out));
  }

protected:
  explicit Image(std::uint64_t size) : m_size(size) {}
  virtual bool ReadRaw(std::uint64_t offset, std::size_t length, unsigned char* out) const = 0;

private:
  std::uint64_t m_size;
};

class MemoryImage : public Image {
public:
  MemoryImage(const void* data, std::size_t size) : Image(size), m_data(static_cast<const unsigned char*>(data)) {}

private:
  bool ReadRaw(std::uint64_t offset, std::size_t length, unsigned char* out) const override {
    // An empty image may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (length) std::memcpy(out, m_data + offset, length);
    return true;
  }
  const unsigned char* m_data;
};

// Borrows the descriptor: ReadBlock opens and closes it, so the image must not outlive that. pread
// takes its own offset, so reads need no seek and can come in any order.
class FileImage : public Image {
public:
  FileImage(int fd, std::uint64_t size) : Image(size), m_fd(fd) {}

private:
  bool ReadRaw(std::uint64_t offset, std::size_t length, unsigned char* out) const override {
    while (length > 0) {
      ssize_t n = pread(m_fd, out, length, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;  // the file shrank under us
      out += n;
      offset += static_cast<std::uint64_t>(n);
      length -= static_cast<std::size_t>(n);
    }
    return true;
  }
  int m_fd;
};

struct Translation {
  WORD language = 0;
  WORD codePage = 0;
  // Absent and empty differ: without a value LayOut stores offset 0 and the query fails, while an
  // empty string is stored and answers TRUE with length 0.
  std::optional<std::string> productVersion;
};

// Field reader for the image's byte order.
struct Fields {
  bool bigEndian;
  // Gathers width bytes from p into a number, independent of the machine's own byte order. The
  // bytes 12 34 give 0x3412 in a little-endian image and 0x1234 in a big-endian one.
  std::uint64_t Get(const unsigned char* p, int width) const {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= std::uint64_t(p[bigEndian ? width - 1 - i : i]) << (8 * i);
    return v;
  }
};

// Takes exactly four hex digits held in a JSON string: "0409" gives 0x0409, while a JSON number or
// the shorter "409" is refused. out is written only on success.
bool ParseHexWord(const nlohmann::json& value, WORD& out) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() != 4) return false;
  unsigned v = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    v = v * 16 + static_cast<unsigned>(digit);
  }
  out = static_cast<WORD>(v);
  return true;
}

// The translations of a version-info payload; nothing when it is not one of ours
// (other tools put their own package notes under the same owner and type).
std::optional<std::vector<Translation>> ParsePayload(const unsigned char* data, std::size_t size) {
  if (size > kMaxPayload) return std::nullopt;
  // A description may end in NULs, which JSON would reject as trailing text, so parsing stops at
  // the first one, or at the end when there is none.
  const unsigned char* end = static_cast<const unsigned char*>(std::memchr(data, '\0', size));
  if (!end) end = data + size;
  try {
    // With exceptions turned off, bad JSON gives a discarded value, which fails the object test.
    // The catch below is for what can still throw, such as a failed allocation.
    nlohmann::json root = nlohmann::json::parse(data, end, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    auto type = root.find("type");
    if (type == root.end() || !type->is_string() || type->get_ref<const std::string&>() != "version-info")
      return std::nullopt;
    auto list = root.find("translations");
    if (list == root.end() || !list->is_array()) return std::nullopt;
    std::vector<Translation> result;
    // A malformed entry is dropped and the rest are kept, so the list can end up empty and still
    // count as found. A productVersion that is not a string only leaves its translation without
    // one.
    for (const nlohmann::json& entry : *list) {
      if (!entry.is_object()) continue;
      Translation t;
      auto language = entry.find("language");
      auto codePage = entry.find("codepage");
      if (language == entry.end() || codePage == entry.end() || !ParseHexWord(*language, t.language) ||
          !ParseHexWord(*codePage, t.codePage))
        continue;
      auto version = entry.find("productVersion");
      if (version != entry.end() && version->is_string()) {
        const std::string& text = version->get_ref<const std::string&>();
        // JSON can escape a NUL into a string. Cutting there keeps the stored size equal to what
        // strlen measures later in VerQueryValueA.
        t.productVersion = text.substr(0, text.find('\0'));
      }
      result.push_back(std::move(t));
    }
    return result;
  } catch (...) {
    return std::nullopt;
  }
}

// Steps through the notes of one section: three 4-byte fields (name size, description size, type),
// then name and description, each padded to align. With align 4, a note at 0 with a 4-byte name
// and a 30-byte description has its description at 16 and the next note at 48.
std::optional<std::vector<Translation>> WalkNotes(const std::vector<unsigned char>& data, std::uint64_t align,
                                                  const Fields& f) {
  const std::uint64_t size = data.size();
  auto alignUp = [align](std::uint64_t v) { return (v + align - 1) & ~(align - 1); };
  std::uint64_t pos = 0;
  while (pos <= size && size - pos >= 12) {
    const std::uint64_t nameSize = f.Get(&data[pos], 4);
    const std::uint64_t descSize = f.Get(&data[pos + 4], 4);
    const std::uint64_t type = f.Get(&data[pos + 8], 4);
    pos += 12;
    if (nameSize > size - pos) break;
    const std::uint64_t namePos = pos;
    pos = alignUp(pos + nameSize);
    // Padding after the name can carry pos past the end, so that is tested before size - pos,
    // which would wrap.
    if (pos > size || descSize > size - pos) break;
    const std::uint64_t descPos = pos;
    if (type == kNoteType && nameSize == 4 && std::memcmp(&data[namePos], "FDO", 4) == 0) {
      if (auto found = ParsePayload(data.data() + descPos, descSize)) return found;
    }
    pos = alignUp(pos + descSize);
  }
  return std::nullopt;
}

// The version note of an ELF image. The last error tells why there is none.
std::optional<std::vector<Translation>> ReadVersionNote(const Image& image) {
  unsigned char header[64];
  // The identity bytes come first because they give the width (byte 4: 1 for 32-bit, 2 for 64-bit)
  // and byte order (byte 5: 1 for little-endian, 2 for big-endian) needed to read the rest. A file
  // that is not ELF counts as having no note, whereas a header cut short is a bad format.
  if (!image.Read(0, 16, header) || std::memcmp(header, "\x7f" "ELF", 4) != 0 || (header[4] != 1 && header[4] != 2) ||
      (header[5] != 1 && header[5] != 2) || header[6] != 1) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return std::nullopt;
  }
  const bool is64 = header[4] == 2;
  const Fields f{header[5] == 2};
  if (!image.Read(0, is64 ? 64 : 52, header)) {
    SetLastError(ERROR_BAD_FORMAT);
    return std::nullopt;
  }
  const std::uint64_t shoff = is64 ? f.Get(header + 40, 8) : f.Get(header + 32, 4);
  const std::uint64_t shentsize = f.Get(header + (is64 ? 58 : 46), 2);
  std::uint64_t shnum = f.Get(header + (is64 ? 60 : 48), 2);
  const std::uint64_t minEntry = is64 ? 64 : 40;
  if (shoff == 0) {  // no section table at all
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return std::nullopt;
  }
  if (shentsize < minEntry) {
    SetLastError(ERROR_BAD_FORMAT);
    return std::nullopt;
  }

  auto section = [&](std::uint64_t index, unsigned char* out) {
    return image.Read(shoff + index * shentsize, static_cast<std::size_t>(minEntry), out);
  };
  unsigned char entry[64];
  if (shnum == 0) {
    // Extended numbering: the count lives in the first section's size.
    if (!section(0, entry)) {
      SetLastError(ERROR_BAD_FORMAT);
      return std::nullopt;
    }
    shnum = is64 ? f.Get(entry + 32, 8) : f.Get(entry + 20, 4);
  }
  // Capped before the multiplication: 65536 entries of at most 65535 bytes stay below 2^32, so the
  // product cannot overflow. In a file with more sections only the first 65536 are looked at.
  shnum = std::min(shnum, kMaxSections);
  if (shoff > image.Size() || shnum * shentsize > image.Size() - shoff) {
    SetLastError(ERROR_BAD_FORMAT);
    return std::nullopt;
  }

  std::uint64_t budget = kMaxNoteBytes;
  std::vector<unsigned char> notes;
  for (std::uint64_t i = 0; i < shnum; ++i) {
    if (!section(i, entry)) break;
    if (f.Get(entry + 4, 4) != kShtNote) continue;
    const std::uint64_t offset = is64 ? f.Get(entry + 24, 8) : f.Get(entry + 16, 4);
    const std::uint64_t size = is64 ? f.Get(entry + 32, 8) : f.Get(entry + 20, 4);
    // Padding to 8 is used only where the section says so. Other alignments, 0 and 1 among them,
    // are walked as 4, which keeps the mask in WalkNotes valid.
    const std::uint64_t align = (is64 ? f.Get(entry + 48, 8) : f.Get(entry + 32, 4)) == 8 ? 8 : 4;
    if (size < 12 || size > kMaxNoteSection || size > budget) continue;
    notes.resize(static_cast<std::size_t>(size));
    if (!image.Read(offset, notes.size(), notes.data())) continue;
    budget -= size;
    if (auto found = WalkNotes(notes, align, f)) return found;
  }
  SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return std::nullopt;
}

// The block handed to the caller: a header, the translation pairs (what the
// Translation query points at), one offset per translation to its NUL-terminated
// product version (0 for none), then the strings.
constexpr char kMagic[4] = {'K', 'V', 'I', '1'};
constexpr std::size_t kHeaderSize = 16;

void Put32(std::vector<char>& block, std::size_t at, std::uint32_t v) { std::memcpy(&block[at], &v, 4); }
std::uint32_t Get32(const char* block, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, block + at, 4);
  return v;
}

// Sizes the block first, then fills it. For two translations of which only the first has a
// version, "1.2", the pairs sit at 16 and 20, the offsets at 24 and 28 and the text at 32; the
// size is 16 + 16 + 4 = 36. The offset at 24 is 32, the one at 28 stays 0, which no text can have
// because the header lies there.
std::vector<char> LayOut(const std::vector<Translation>& translations) {
  const std::size_t count = translations.size();
  std::size_t size = kHeaderSize + 8 * count;
  for (const Translation& t : translations)
    if (t.productVersion) size += t.productVersion->size() + 1;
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

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string BaseName(const std::string& path) {
  size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The loader's list first: a module already in the process is the one meant, as
// the Windows loader finds a loaded DLL by its base name.
std::string FindLoadedModule(const std::string& name) {
  struct Search {
    const std::string* name;
    std::string found;
  } search{&name, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* s = static_cast<Search*>(data);
        std::string path = info->dlpi_name ? info->dlpi_name : "";
        if (path.empty()) return 0;  // the main program; its folder comes next anyway
        // Loader entries without a regular file behind them, such as the vDSO, are passed over.
        // Returning 1 ends the iteration at the first match; 0 goes on.
        if (BaseName(path) != *s->name || !IsRegularFile(path)) return 0;
        s->found = path;
        return 1;
      },
      &search);
  if (!search.found.empty()) return search.found;
  std::string self = GetModuleFilePath(nullptr).GetString();
  if (!self.empty() && BaseName(self) == name) return self;
  return std::string();
}

// Splits at colons and semicolons and ends each folder with a slash, so that a file name can be
// appended directly: /a::/b/ gives /a/ and /b/. A null list, from an unset variable, adds nothing.
void AppendList(std::vector<CString>& folders, const char* list) {
  if (!list) return;
  std::string text = list;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(":;", start);
    if (end == std::string::npos) end = text.size();
    std::string folder = text.substr(start, end - start);
    // An empty entry would mean the current folder; we do not search that.
    if (!folder.empty()) {
      if (folder.back() != '/') folder += '/';
      folders.emplace_back(folder.c_str());
    }
    start = end + 1;
  }
}

// A name with a separator is returned without checking that it exists; opening it then reports the
// reason. A bare name gives the first regular file found, or an empty string when there is none.
std::string Resolve(const char* fileName) {
  std::string name = fileName;
  if (name.find_first_of("/\\") != std::string::npos) {
    // Ported hosts may write either separator.
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
  }
  std::string loaded = FindLoadedModule(name);
  if (!loaded.empty()) return loaded;
  for (const CString& folder : VersionInfoSearchFolders()) {
    std::string candidate = std::string(folder.GetString()) + name;
    if (IsRegularFile(candidate)) return candidate;
  }
  return std::string();
}

// The block of the named file, or FALSE with the last error set.
BOOL ReadBlock(const char* fileName, std::vector<char>& block) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!*fileName) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::string path = Resolve(fileName);
  if (path.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // Non-blocking so that a FIFO planted under the name cannot hang the caller.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  struct stat st {};
  BOOL ok = FALSE;
  // Checked on the open descriptor, so the file examined is the one that is read, even if the name
  // is replaced meanwhile. Directories are sorted out here because opening one read-only succeeds.
  if (fstat(fd, &st) != 0) {
    SetLastErrorFromErrno(errno);
  } else if (S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
  } else if (!S_ISREG(st.st_mode)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  } else {
    FileImage image(fd, static_cast<std::uint64_t>(st.st_size));
    if (auto translations = ReadVersionNote(image)) {
      block = LayOut(*translations);
      ok = TRUE;
    }
  }
  close(fd);
  return ok;
}

// Both texts must hold at least n characters; VerQueryValueA checks the length of the query first
// for that reason.
bool EqualNoCase(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (AfxAnsiToLower(static_cast<unsigned char>(a[i])) != AfxAnsiToLower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool ParseHex8(const char* text, DWORD& out) {
  DWORD v = 0;
  for (int i = 0; i < 8; ++i) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    v = v * 16 + static_cast<DWORD>(digit);
  }
  out = v;
  return true;
}

}  // namespace

BOOL VersionInfoFromImage(const void* image, std::size_t size, std::vector<char>& block) {
  // Null with size 0 is let through as an empty image; the first header read then fails with
  // ERROR_RESOURCE_DATA_NOT_FOUND.
  if (!image && size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MemoryImage memory(image, size);
  auto translations = ReadVersionNote(memory);
  if (!translations) return FALSE;
  block = LayOut(*translations);
  return TRUE;
}

// Resolve takes the first match, so the order of these lines decides which of several files with
// one name is used. Folders are not checked for existence, and one may be listed twice.
std::vector<CString> VersionInfoSearchFolders() {
  std::vector<CString> folders;
  CString host = GetModuleFolderA(nullptr);
  if (!host.IsEmpty()) folders.push_back(host);
  // The loader ignores it in set-user-ID programs, and so do we.
  AppendList(folders, secure_getenv("LD_LIBRARY_PATH"));
  const std::string multiarch = KELD_MULTIARCH;
  if (!multiarch.empty()) folders.emplace_back(("/usr/local/lib/" + multiarch + "/").c_str());
  folders.emplace_back("/usr/local/lib/");
  if (!multiarch.empty()) {
    folders.emplace_back(("/lib/" + multiarch + "/").c_str());
    folders.emplace_back(("/usr/lib/" + multiarch + "/").c_str());
  }
  folders.emplace_back("/usr/lib/");
  folders.emplace_back("/lib/");
  AppendList(folders, std::getenv("PATH"));
  return folders;
}

DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle) {
  if (handle) *handle = 0;
  std::vector<char> block;
  if (!ReadBlock(fileName, block)) return 0;
  SetLastError(ERROR_SUCCESS);
  // Not 0 on success: even a block without translations has its 16-byte header.
  return static_cast<DWORD>(block.size());
}

BOOL GetFileVersionInfoA(const char* fileName, DWORD, DWORD size, void* data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<char> block;
  if (!ReadBlock(fileName, block)) return FALSE;
  // The file may have changed since its size was asked; never write past the buffer.
  if (block.size() > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(data, block.data(), block.size());
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Answers point into the caller's block, so they hold only as long as that buffer does and are not
// to be freed separately.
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
  // The length test comes first so that the reads at fixed offsets stay inside the query: 16 + 8 +
  // 15 = 39 characters, with the eight digits at offset 16. They carry the language in the upper
  // half, so 040904b0 matches the pair 0x0409, 0x04B0.
  if (queryLength == prefix + 8 + suffix && EqualNoCase(subBlock, kStrings, prefix) &&
      ParseHex8(subBlock + prefix, key) && EqualNoCase(subBlock + prefix + 8, kProductVersion, suffix)) {
    for (std::uint32_t i = 0; i < count; ++i) {
      WORD pair[2];
      std::memcpy(pair, b + kHeaderSize + 4 * i, 4);
      if ((DWORD(pair[0]) << 16 | pair[1]) != key) continue;
      const std::uint32_t offset = Get32(b, kHeaderSize + 4 * count + 4 * i);
      // The first translation with the key decides: when it has no version the query fails, even
      // if a later duplicate has one.
      if (offset == 0) break;
      const std::size_t characters = std::strlen(b + offset);
      *value = const_cast<char*>(b + offset);
      *length = characters ? static_cast<UINT>(characters + 1) : 0;
      return TRUE;
    }
  }
  SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return FALSE;
}
