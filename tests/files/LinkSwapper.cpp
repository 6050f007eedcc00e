// The racing attacker of the Windows build's former-folder test, run natively
// beside Wine: in ROOT it makes an empty KeldF of its own and a link "bait" to
// TARGET, and swaps the two atomically, again and again, until STOP exists or
// SECONDS have passed. Then it writes the number of swaps to COUNT.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s ROOT TARGET SECONDS STOP COUNT\n", argv[0]);
    return 2;
  }
  const int root = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) return 3;
  const time_t end = time(nullptr) + std::atol(argv[3]);
  long swaps = 0;
  while (time(nullptr) < end && access(argv[4], F_OK) != 0) {
    for (int i = 0; i < 100; ++i) {
      mkdirat(root, "KeldF", 0777);
      symlinkat(argv[2], root, "bait");
      if (renameat2(root, "KeldF", root, "bait", RENAME_EXCHANGE) == 0) ++swaps;
    }
  }
  std::FILE* count = std::fopen(argv[5], "w");
  if (!count) return 4;
  std::fprintf(count, "%ld\n", swaps);
  return std::fclose(count) == 0 ? 0 : 4;
}
