/*
 * Builds a uniquely named folder under the system's temporary directory, points environment
 * variables at subfolders of it and deletes the tree on destruction. The variables belong to the
 * whole process, so code under test has to read them after the constructor has run.
 */
#include "TempTree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempTree::TempTree() {
  // mkdtemp replaces the X's in place, so it needs this writable copy.
  std::string pattern = (std::filesystem::temp_directory_path() / "keld-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_root = pattern;
  for (const char* sub : {"appdata", "common", "documents", "home"})
    std::filesystem::create_directories(Path(sub));
  setenv("KELD_COMMON_APPDATA", Path("appdata").c_str(), 1);
  setenv("KELD_COMMON_FILES", Path("common").c_str(), 1);
  setenv("KELD_DOCUMENTS", Path("documents").c_str(), 1);
  setenv("HOME", Path("home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", Path("home/.config").c_str(), 1);
}

TempTree::~TempTree() {
  std::error_code ignored;
  // Removing entries needs owner rights on the root, which a test may have taken away. The error
  // codes keep the destructor from throwing.
  std::filesystem::permissions(m_root, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(m_root, ignored);
}

// With the system's separator, as the library gives its paths.
std::string TempTree::Path(const std::string& relative) const {
  return std::filesystem::path(m_root + "/" + relative).make_preferred().string();
}

std::string TempTree::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // A file that cannot be opened yields an empty string; ReadArgv relies on this.
  out << in.rdbuf();
  return out.str();
}

void TempTree::WriteFile(const std::string& path, const std::string& content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}
