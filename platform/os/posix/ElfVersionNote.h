// The product version stamped into an ELF file by keld_add_version_info: a
// ".note.package" note (owner "FDO") whose JSON payload lists translations.
#ifndef KELD_OS_POSIX_ELFVERSIONNOTE_H
#define KELD_OS_POSIX_ELFVERSIONNOTE_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct VersionTranslation {
  WORD language = 0;
  WORD codePage = 0;
  std::optional<std::string> productVersion;
};

// Random access to the bytes of an ELF image, bounds-checked.
class ElfImageReader {
public:
  virtual ~ElfImageReader() = default;
  std::uint64_t Size() const { return m_size; }
  bool Read(std::uint64_t offset, std::size_t length, void* out) const {
    if (offset > m_size || length > m_size - offset) return false;
    return ReadRaw(offset, length, static_cast<unsigned char*>(out));
  }

protected:
  explicit ElfImageReader(std::uint64_t size) : m_size(size) {}
  virtual bool ReadRaw(std::uint64_t offset, std::size_t length, unsigned char* out) const = 0;

private:
  std::uint64_t m_size;
};

class MemoryElfImage : public ElfImageReader {
public:
  MemoryElfImage(const void* data, std::size_t size)
      : ElfImageReader(size), m_data(static_cast<const unsigned char*>(data)) {}

private:
  bool ReadRaw(std::uint64_t offset, std::size_t length, unsigned char* out) const override;
  const unsigned char* m_data;
};

// An open file; the descriptor stays the caller's.
class FileElfImage : public ElfImageReader {
public:
  FileElfImage(int fd, std::uint64_t size) : ElfImageReader(size), m_fd(fd) {}

private:
  bool ReadRaw(std::uint64_t offset, std::size_t length, unsigned char* out) const override;
  int m_fd;
};

// The translations of the image's version note. The last error tells why there is none.
std::optional<std::vector<VersionTranslation>> ReadVersionNote(const ElfImageReader& image);

#endif
