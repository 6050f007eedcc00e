// The racing attacker of the Windows build's former-folder tests, run natively
// beside Wine, again and again until STOP exists or SECONDS have passed; then it
// writes the number of swaps to COUNT.
//   former ROOT TARGET ...: in ROOT an empty KeldF of its own and a link "bait" to
//     TARGET, swapped atomically.
//   into ROOT SETTINGS TARGET ...: ROOT/KeldF/sub/evil.sh planted, and SETTINGS/sub
//     swapped atomically with a link "bait" to TARGET.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int OpenFolder(int at, const char* name) { return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }

long SwapFormer(int root, const char* target) {
  long swaps = 0;
  for (int i = 0; i < 100; ++i) {
    mkdirat(root, "KeldF", 0777);
    symlinkat(target, root, "bait");
    if (renameat2(root, "KeldF", root, "bait", RENAME_EXCHANGE) == 0) ++swaps;
  }
  return swaps;
}

long SwapInto(int root, int settings, int realSub) {
  unlinkat(realSub, "evil.sh", 0);  // keeps every round a fresh one
  mkdirat(root, "KeldF", 0777);
  int former = OpenFolder(root, "KeldF");
  if (former >= 0) {
    mkdirat(former, "sub", 0777);
    int sub = OpenFolder(former, "sub");
    if (sub >= 0) {
      int file = openat(sub, "evil.sh", O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (file >= 0) close(file);
      close(sub);
    }
    close(former);
  }
  long swaps = 0;
  for (int i = 0; i < 50; ++i)
    if (renameat2(settings, "sub", settings, "bait", RENAME_EXCHANGE) == 0) ++swaps;
  return swaps;
}

}  // namespace

int main(int argc, char** argv) {
  const bool into = argc == 8 && std::strcmp(argv[1], "into") == 0;
  if (!into && !(argc == 7 && std::strcmp(argv[1], "former") == 0)) {
    std::fprintf(stderr, "usage: %s former ROOT TARGET SECONDS STOP COUNT\n"
                         "       %s into ROOT SETTINGS TARGET SECONDS STOP COUNT\n", argv[0], argv[0]);
    return 2;
  }
  char** rest = argv + (into ? 5 : 4);  // SECONDS STOP COUNT
  const int root = OpenFolder(AT_FDCWD, argv[2]);
  const int settings = into ? OpenFolder(AT_FDCWD, argv[3]) : -1;
  if (root < 0 || (into && settings < 0)) return 3;
  int realSub = -1;
  if (into) {
    mkdirat(settings, "sub", 0777);
    realSub = OpenFolder(settings, "sub");
    symlinkat(argv[4], settings, "bait");
    if (realSub < 0) return 3;
  }
  const time_t end = time(nullptr) + std::atol(rest[0]);
  long swaps = 0;
  while (time(nullptr) < end && access(rest[1], F_OK) != 0)
    swaps += into ? SwapInto(root, settings, realSub) : SwapFormer(root, argv[3]);
  std::FILE* count = std::fopen(rest[2], "w");
  if (!count) return 4;
  std::fprintf(count, "%ld\n", swaps);
  return std::fclose(count) == 0 ? 0 : 4;
}
