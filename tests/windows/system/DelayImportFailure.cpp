// Calls a function imported for loading at its first call, from a DLL that is not
// there ("dll") or from kernel32, which lacks it ("function"), with the library's
// delay-load hooks linked in. The call must end the process with a message.
#include <cstdio>
#include <cstring>

extern "C" __declspec(dllimport) int KeldAbsentFunction();
extern "C" __declspec(dllimport) int KeldAbsentKernelFunction();

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int got = std::strcmp(argv[1], "dll") == 0 ? KeldAbsentFunction() : KeldAbsentKernelFunction();
  std::printf("the call returned %d\n", got);
  return 0;
}
