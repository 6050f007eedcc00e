// The bare file work a settings read or write cannot go below, for the benchmarks
// that set the engine against it.
#ifndef KELD_BENCH_FILEFLOOR_H
#define KELD_BENCH_FILEFLOOR_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "SettingsText.h"

// open + fstat + read of the whole file + close, into a string as any reader of
// the whole file keeps it; how many bytes it read.
inline size_t ReadFloor(const std::string& file) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  std::string bytes;
  size_t have = 0;
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    bytes.resize(static_cast<size_t>(st.st_size));
    while (have < bytes.size()) {
      ssize_t got = read(fd, bytes.data() + have, bytes.size() - have);
      if (got <= 0) break;
      have += static_cast<size_t>(got);
    }
  }
  close(fd);
  return have;
}

// bytes written to temp, fsynced and renamed over file, then the folder fsynced so
// that the new name is durable, as the engine publishes; false when a step failed.
inline bool WriteFloor(const std::string& folder, const std::string& temp, const std::string& file,
                       const std::string& bytes) {
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  bool ok = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  ok = rename(temp.c_str(), file.c_str()) == 0 && ok;
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ok = dir >= 0 && fsync(dir) == 0 && ok;
  if (dir >= 0) close(dir);
  return ok;
}

#endif
