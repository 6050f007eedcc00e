/*
 * Answers the Windows version-information calls on POSIX from a version note inside an ELF file.
 * ReadBlock resolves the name, opens the file, accepts regular files alone and lays the note out
 * as a block; VersionInfoFromImage does the last step for bytes already in memory. The size call
 * and the data call each read the file afresh, so nothing is kept between them.
 */
#include "platform/os/VersionInfo.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/ErrnoMapping.h"
#include "platform/os/posix/ElfVersionNote.h"
#include "platform/os/posix/VersionBlock.h"
#include "platform/os/posix/VersionFileLookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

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
  std::string path = ResolveVersionFile(fileName);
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
  if (fstat(fd, &st) != 0) {
    SetLastErrorFromErrno(errno);
  } else if (S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
  } else if (!S_ISREG(st.st_mode)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  } else {
    // The image is built on fd, so its scope ends before the close below. Without a note ok stays
    // FALSE, and the last error is whatever ReadVersionNote left.
    FileElfImage image(fd, static_cast<std::uint64_t>(st.st_size));
    if (auto translations = ReadVersionNote(image)) {
      block = LayOutVersionBlock(*translations);
      ok = TRUE;
    }
  }
  close(fd);
  return ok;
}

}  // namespace

BOOL VersionInfoFromImage(const void* image, std::size_t size, std::vector<char>& block) {
  // Null with size 0 passes as an empty image; null with a size would be read through.
  if (!image && size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MemoryElfImage memory(image, size);
  auto translations = ReadVersionNote(memory);
  if (!translations) return FALSE;
  block = LayOutVersionBlock(*translations);
  return TRUE;
}

DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle) {
  if (handle) *handle = 0;
  std::vector<char> block;
  if (!ReadBlock(fileName, block)) return 0;
  SetLastError(ERROR_SUCCESS);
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
  // Copies the block's own length: 600 bytes into a 1000-byte buffer leave the last 400 untouched.
  std::memcpy(data, block.data(), block.size());
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
