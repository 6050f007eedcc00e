// The bare file work a settings read or write cannot go below, for the benchmarks
// that set the engine against it.
#ifndef KELD_BENCH_FILEFLOOR_H
#define KELD_BENCH_FILEFLOOR_H

#include <fcntl.h>
#include <unistd.h>

#include <string>

// open + one read + close of file; what the read gave.
inline ssize_t ReadFloor(const std::string& file) {
  char buffer[4096];
  int fd = open(file.c_str(), O_RDONLY);
  ssize_t n = read(fd, buffer, sizeof buffer);
  close(fd);
  return n;
}

// bytes written to temp, fsynced and renamed over file, as the engine publishes;
// false when the write or the fsync failed.
inline bool WriteFloor(const std::string& temp, const std::string& file, const std::string& bytes) {
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  bool ok = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
  close(fd);
  rename(temp.c_str(), file.c_str());
  return ok;
}

#endif
