/*
 * Finds the version note in an ELF image of either width and byte order and returns its
 * translations. ReadVersionNote goes through the section headers and reads each note section
 * within the limits into one reused buffer; WalkNotes steps through that and passes the
 * description of a matching note to ParsePayload. An unfit note section or payload is passed over,
 * so the search goes on until one yields a list. The helpers return nothing without a reason;
 * ReadVersionNote sets the last error.
 */
#include "platform/os/posix/ElfVersionNote.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/HexDigits.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

namespace {

constexpr std::uint32_t kNoteType = 0xcafe1a7e;
constexpr std::uint32_t kShtNote = 7;

// Only headers and note sections are read, and only this much of them: the version
// note is a few hundred bytes, and a hostile file must not make us read gigabytes.
constexpr std::uint64_t kMaxSections = 65536;
constexpr std::uint64_t kMaxNoteSection = 1u << 20;
constexpr std::uint64_t kMaxNoteBytes = 4u << 20;
constexpr std::size_t kMaxPayload = 64u << 10;

// Field reader for the image's byte order.
struct Fields {
  bool bigEndian;
  std::uint64_t Get(const unsigned char* p, int width) const {
    std::uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= std::uint64_t(p[bigEndian ? width - 1 - i : i]) << (8 * i);
    return v;
  }
};

bool ParseHexWord(const nlohmann::json& value, WORD& out) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  std::uint32_t v = 0;
  // The length is tested first, as ParseHexDigits gets a bare pointer with a fixed count of 4. A
  // longer text such as "00409" is refused, not cut.
  if (text.size() != 4 || !ParseHexDigits(text.data(), 4, v)) return false;
  out = static_cast<WORD>(v);
  return true;
}

// The translations of a version-info payload; nothing when it is not one of ours
// (other tools put their own package notes under the same owner and type).
std::optional<std::vector<VersionTranslation>> ParsePayload(const unsigned char* data, std::size_t size) {
  if (size > kMaxPayload) return std::nullopt;
  const unsigned char* end = static_cast<const unsigned char*>(std::memchr(data, '\0', size));
  if (!end) end = data + size;
  try {
    nlohmann::json root = nlohmann::json::parse(data, end, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    auto type = root.find("type");
    if (type == root.end() || !type->is_string() || type->get_ref<const std::string&>() != "version-info")
      return std::nullopt;
    auto list = root.find("translations");
    if (list == root.end() || !list->is_array()) return std::nullopt;
    std::vector<VersionTranslation> result;
    for (const nlohmann::json& entry : *list) {
      if (!entry.is_object()) continue;
      VersionTranslation t;
      auto language = entry.find("language");
      auto codePage = entry.find("codepage");
      if (language == entry.end() || codePage == entry.end() || !ParseHexWord(*language, t.language) ||
          !ParseHexWord(*codePage, t.codePage))
        continue;
      auto version = entry.find("productVersion");
      if (version != entry.end() && version->is_string()) {
        const std::string& text = version->get_ref<const std::string&>();
        t.productVersion = text.substr(0, text.find('\0'));
      }
      result.push_back(std::move(t));
    }
    return result;
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::vector<VersionTranslation>> WalkNotes(const std::vector<unsigned char>& data, std::uint64_t align,
                                                  const Fields& f) {
  const std::uint64_t size = data.size();
  // The mask needs a power of two, and the caller passes 4 or 8. With align 4, 13 becomes (13 + 3)
  // & ~3 = 16.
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
    if (pos > size || descSize > size - pos) break;
    const std::uint64_t descPos = pos;
    // The name size counts the NUL, so comparing four bytes matches FDO with its terminator. A
    // payload that is refused does not end the walk, since the wanted note may follow it.
    if (type == kNoteType && nameSize == 4 && std::memcmp(&data[namePos], "FDO", 4) == 0) {
      if (auto found = ParsePayload(data.data() + descPos, descSize)) return found;
    }
    // The last description may lack its padding: one ending at 46 of 46 bytes puts pos at 48. The
    // loop's first test then stops before size - pos can wrap.
    pos = alignUp(pos + descSize);
  }
  return std::nullopt;
}

}  // namespace

// Does no bounds check of its own, so the range must already lie inside the image.
bool MemoryElfImage::ReadRaw(std::uint64_t offset, std::size_t length, unsigned char* out) const {
  if (length) std::memcpy(out, m_data + offset, length);
  return true;
}

bool FileElfImage::ReadRaw(std::uint64_t offset, std::size_t length, unsigned char* out) const {
  // pread may return fewer bytes than asked, so the loop goes on from where it stopped; true means
  // the whole range was filled.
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

// The version note of an ELF image. The last error tells why there is none.
std::optional<std::vector<VersionTranslation>> ReadVersionNote(const ElfImageReader& image) {
  unsigned char header[64];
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
    // Steps by the file's own entry size but reads only the fields known here, so larger entries
    // work and the 64 bytes of the caller's buffer are enough.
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
    const std::uint64_t align = (is64 ? f.Get(entry + 48, 8) : f.Get(entry + 32, 4)) == 8 ? 8 : 4;
    // A note needs at least its 12-byte header. A section that is too large is skipped without an
    // error, so a smaller one after it can still supply the version.
    if (size < 12 || size > kMaxNoteSection || size > budget) continue;
    notes.resize(static_cast<std::size_t>(size));
    if (!image.Read(offset, notes.size(), notes.data())) continue;
    // Charged only for sections really read; four of the full 1 MiB use up the 4 MiB.
    budget -= size;
    if (auto found = WalkNotes(notes, align, f)) return found;
  }
  SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return std::nullopt;
}
