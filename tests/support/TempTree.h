// A private folder tree for one test: the family's folders, the user's documents and
// HOME all point into it, so nothing a test does reaches the real machine.
#ifndef KELD_TESTS_TEMPTREE_H
#define KELD_TESTS_TEMPTREE_H

#include <string>

class TempTree {
public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& Root() const { return m_root; }
  // Root() + "/" + relative, each separator the system's own.
  std::string Path(const std::string& relative) const;

  static std::string ReadFile(const std::string& path);
  static void WriteFile(const std::string& path, const std::string& content);

private:
  std::string m_root;
};

#endif
