/*
 * Packs the old text's length and checksum with the file's identity into a fixed-size header, and
 * on reading back accepts a journal only if the same checksum comes out again.
 */
#include "platform/os/ProfileJournalFormat.h"

#include <cstring>

namespace {

constexpr char kMagic[8] = {'K', 'E', 'L', 'D', 'J', 'N', 'L', '1'};

struct Header {
  char magic[8];
  std::uint64_t volume;
  std::uint64_t file;
  std::uint64_t length;
  std::uint64_t checksum;
};
// 8 magic bytes and four 8-byte fields make 40, so no padding gets stored; the fields keep the
// machine's own byte order.
static_assert(sizeof(Header) == kProfileJournalHeaderSize);

// Detects a journal cut short or filled with zeros by a crash; trust does not rest
// on it (each system judges who wrote the journal).
std::uint64_t Checksum(const Header& header, std::string_view data) {
  std::uint64_t hash = 14695981039346656037ULL;
  auto mix = [&hash](const void* bytes, size_t count) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i) hash = (hash ^ p[i]) * 1099511628211ULL;
  };
  // The checksum field stays out of the sum, so writer and parser get the same result whatever it
  // holds.
  mix(&header.volume, sizeof header.volume);
  mix(&header.file, sizeof header.file);
  mix(&header.length, sizeof header.length);
  mix(data.data(), data.size());
  return hash;
}

}  // namespace

std::string ProfileJournalName(const std::string& base) { return "." + base + ".journal"; }

std::string ProfileJournalHeader(const ProfileJournalFileId& id, std::string_view old) {
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.volume = id.volume;
  header.file = id.file;
  header.length = old.size();
  header.checksum = Checksum(header, old);
  return std::string(reinterpret_cast<const char*>(&header), sizeof header);
}

bool ParseProfileJournal(std::string_view bytes, ProfileJournalFileId& id, std::string& old) {
  if (bytes.size() < sizeof(Header)) return false;
  Header header;
  std::memcpy(&header, bytes.data(), sizeof header);
  const std::string_view data = bytes.substr(sizeof header);
  // The length must match exactly: with 5 bytes of old text, only a 45-byte journal passes. On
  // failure id and old are left untouched.
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.length != data.size() ||
      header.checksum != Checksum(header, data))
    return false;
  id = {header.volume, header.file};
  old.assign(data);
  return true;
}
