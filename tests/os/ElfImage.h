// Builds small ELF images in memory: a header, one note section and a section-name
// table, in either class and byte order, so that tests can reach layouts the
// compiler never writes (32-bit, big-endian, broken offsets).
#ifndef KELD_TESTS_ELFIMAGE_H
#define KELD_TESTS_ELFIMAGE_H

#include <cstdint>
#include <string>
#include <vector>

// In a namespace of its own: the library has an ElfImage of its own, and two
// classes of one name in one program break the one-definition rule.
namespace elf_fixture {

struct ElfNote {
  std::string owner = "FDO";  // written with its NUL
  std::uint32_t type = 0xcafe1a7e;
  std::string payload;        // written with a NUL, as the stamp does
};

struct ElfImage {
  bool is64 = true;
  bool bigEndian = false;
  std::vector<ElfNote> notes;
  std::uint64_t noteAlign = 4;

  // Offsets of interest in the built image, for tests that damage it.
  std::uint64_t noteOffset = 0;
  std::uint64_t sectionTableOffset = 0;

  std::string Build();

  // The payload keld_add_version_info writes for these translations; an entry
  // "llllcccc" has no product version, "llllcccc=v" has v.
  static std::string Payload(const std::vector<std::string>& translations);
};

inline std::string ElfImage::Payload(const std::vector<std::string>& translations) {
  std::string entries;
  for (const std::string& t : translations) {
    if (!entries.empty()) entries += ",";
    entries += "{\"language\":\"" + t.substr(0, 4) + "\",\"codepage\":\"" + t.substr(4, 4) + "\"";
    if (t.size() > 9) entries += ",\"productVersion\":\"" + t.substr(9) + "\"";
    entries += "}";
  }
  return "{\"type\":\"version-info\",\"name\":\"fixture\",\"version\":\"1\",\"translations\":[" + entries + "]}";
}

inline std::string ElfImage::Build() {
  std::string out;
  auto put = [&](std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
      int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
      out += static_cast<char>((value >> shift) & 0xff);
    }
  };
  auto pad = [&](std::uint64_t align) {
    while (out.size() % align) out += '\0';
  };
  const int word = is64 ? 8 : 4;

  // Header; the section-table offset is patched in at the end.
  out += "\x7f" "ELF";
  out += static_cast<char>(is64 ? 2 : 1);
  out += static_cast<char>(bigEndian ? 2 : 1);
  out += '\x01';
  out.append(9, '\0');
  put(3, 2);                  // e_type: shared object
  put(is64 ? 62 : 3, 2);      // e_machine
  put(1, 4);                  // e_version
  put(0, word);               // e_entry
  put(0, word);               // e_phoff
  const std::size_t shoffAt = out.size();
  put(0, word);               // e_shoff
  put(0, 4);                  // e_flags
  put(is64 ? 64 : 52, 2);     // e_ehsize
  put(0, 2);                  // e_phentsize
  put(0, 2);                  // e_phnum
  put(is64 ? 64 : 40, 2);     // e_shentsize
  put(3, 2);                  // e_shnum
  put(2, 2);                  // e_shstrndx

  pad(noteAlign);
  noteOffset = out.size();
  for (const ElfNote& note : notes) {
    put(note.owner.size() + 1, 4);
    put(note.payload.size() + 1, 4);
    put(note.type, 4);
    out += note.owner;
    out += '\0';
    pad(noteAlign);
    out += note.payload;
    out += '\0';
    pad(noteAlign);
  }
  const std::uint64_t noteSize = out.size() - noteOffset;

  const std::uint64_t namesOffset = out.size();
  const std::string names = std::string("\0.note.package\0.shstrtab\0", 25);
  out += names;
  pad(8);

  sectionTableOffset = out.size();
  auto section = [&](std::uint32_t name, std::uint32_t type, std::uint64_t offset, std::uint64_t size,
                     std::uint64_t align) {
    put(name, 4);
    put(type, 4);
    put(type == 7 ? 2 : 0, word);  // sh_flags: alloc for the note
    put(0, word);                  // sh_addr
    put(offset, word);
    put(size, word);
    put(0, 4);                     // sh_link
    put(0, 4);                     // sh_info
    put(align, word);
    put(0, word);                  // sh_entsize
  };
  section(0, 0, 0, 0, 0);
  section(1, 7, noteOffset, noteSize, noteAlign);
  section(15, 3, namesOffset, names.size(), 1);

  std::string patched;
  std::swap(patched, out);
  put(sectionTableOffset, word);
  patched.replace(shoffAt, word, out);
  return patched;
}

}  // namespace elf_fixture

using elf_fixture::ElfImage;
using elf_fixture::ElfNote;

#endif
