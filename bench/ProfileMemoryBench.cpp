// The memory each profile function takes for files just under the size cap, set
// against a plain read of the same file: every figure is the peak resident size of
// a fresh process that makes one call, less the peak of one that only reads the
// file whole (ReadFloor). Files of many short lines are the hard ones.
//   profile_memory_bench                 prints the table and the worst figure
//   profile_memory_bench --one OP FILE   (what each measured process runs)
#include "platform/os/Profile.h"
#include "platform/os/ProfileStorage.h"

#include "FileFloor.h"
#include "TempTree.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Room for every name of any file under the cap.
constexpr DWORD kListSize = kMaxProfileFileSize * 2;

struct Operation {
  const char* name;
  std::function<void(const char* file)> run;
};

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      {"plain read", [](const char* file) { (void)ReadFloor(file); }},
      {"read",
       [](const char* file) {
         char buffer[260];
         KeldGetPrivateProfileString("RootKey", "W0", "", buffer, sizeof buffer, file);
       }},
      {"sections",
       [](const char* file) {
         // Left unset, so only what the call writes becomes resident.
         std::unique_ptr<char[]> buffer(new char[kListSize]);
         KeldGetPrivateProfileString(nullptr, nullptr, "", buffer.get(), kListSize, file);
       }},
      {"keys",
       [](const char* file) {
         std::unique_ptr<char[]> buffer(new char[kListSize]);
         KeldGetPrivateProfileString("RootKey", nullptr, "", buffer.get(), kListSize, file);
       }},
      {"write", [](const char* file) { KeldWritePrivateProfileString("RootKey", "W0", "1", file); }},
      {"remove key", [](const char* file) { KeldWritePrivateProfileString("RootKey", "W1", nullptr, file); }},
      {"set section", [](const char* file) { KeldWritePrivateProfileSection("RootKey", "a=1\0", file); }},
      {"del section", [](const char* file) { KeldWritePrivateProfileString("RootKey", nullptr, nullptr, file); }},
  };
  return operations;
}

// Texts of just under the cap, each line as short as its kind allows.
std::string Filled(const std::string& head, const std::string& line) {
  std::string text = head;
  while (text.size() + line.size() <= static_cast<size_t>(kMaxProfileFileSize)) text += line;
  return text;
}

struct Shape {
  const char* name;
  std::string text;
};

std::vector<Shape> Shapes() {
  std::string settings = "[RootKey]\r\n";
  for (int i = 1; settings.size() < static_cast<size_t>(kMaxProfileFileSize) - 64; ++i)
    settings += "W" + std::to_string(i) + "=Value " + std::to_string(i) + "\r\n";
  return {
      {"settings lines", settings},
      {"bare line feeds", Filled("", "\n")},
      {"bare CRs", Filled("", "\r")},
      {"one-letter sections", Filled("", "[a\n")},
      {"one-letter keys", Filled("[RootKey]\n", "a=\n")},
  };
}

// The peak resident size of this process so far, in KiB.
long PeakKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Runs operation on file in a fresh process; its peak in KiB, or -1.
long MeasureInChild(const char* self, const char* operation, const std::string& file) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(self, self, "--one", operation, file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  char text[64] = {};
  ssize_t got = read(out[0], text, sizeof text - 1);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::atol(text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--one") == 0) {
    for (const Operation& operation : Operations())
      if (operation.name == std::string(argv[2])) {
        operation.run(argv[3]);
        std::printf("%ld\n", PeakKib());
        return 0;
      }
    return 2;
  }

  TempTree tree;
  const std::string file = tree.Path("appdata/app.keldf");
  std::printf("%-22s", "MiB above a plain read");
  for (size_t i = 1; i < Operations().size(); ++i) std::printf(" %11s", Operations()[i].name);
  std::printf("\n");
  double worst = 0;
  for (const Shape& shape : Shapes()) {
    std::printf("%-22s", shape.name);
    long floor = -1;
    for (const Operation& operation : Operations()) {
      TempTree::WriteFile(file, shape.text);  // every write starts from the same file
      const long peak = MeasureInChild("/proc/self/exe", operation.name, file);
      if (floor < 0) {
        floor = peak;
        continue;
      }
      const double above = (peak < 0 || floor < 0) ? -1 : (peak - floor) / 1024.0;
      worst = std::max(worst, above);
      std::printf(" %11.1f", above);
    }
    std::printf("\n");
  }
  std::printf("worst: %.1f MiB above a plain read of the same file (goal: 16)\n", worst);
  return 0;
}
