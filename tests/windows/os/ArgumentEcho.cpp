// Writes the arguments it was given, each ended by a NUL, to the file named in
// KELD_ECHO_FILE, and exits with 7: a program whose view of its command line the
// launch tests can read.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const char* out = std::getenv("KELD_ECHO_FILE");
  if (!out) return 2;
  std::FILE* file = std::fopen(out, "wb");
  if (!file) return 3;
  for (int i = 1; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, file);
  std::fclose(file);
  return 7;
}
