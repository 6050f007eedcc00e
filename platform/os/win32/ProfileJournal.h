// The rollback journal of an in-place write on Windows (its format:
// ProfileJournalFormat.h, the same as on Linux). Where the file cannot be
// replaced, because another program holds it open without letting it be deleted
// (or this user may change it but not delete it), its old text is first written
// and flushed to ".<name>.journal" beside it, with the file's own access list;
// only then is the file marked (kInPlaceMark), rewritten where it stands, flushed
// and unmarked, and the journal emptied and removed. A kill at any point leaves either the untouched file or a
// whole journal that the next access rolls back; a torn one is never applied.
//
// A journal is applied only when its writer could have written the file anyway:
// the file lets everyone write it, or the journal's owner is the file's owner, an
// administrator or the system. Anyone else's is ignored, so that a planted
// journal cannot put text into a file its planter may not write.
#ifndef KELD_OS_WIN32_PROFILEJOURNAL_H
#define KELD_OS_WIN32_PROFILEJOURNAL_H

#include "platform/os/ProfileFileNames.h"
#include "platform/os/win32/ProfileFileIo.h"

#include <string>

// The path of name's journal.
std::string ProfileJournalPath(const ProfilePathParts& name);

// The old text of a journal that applies to the file (its volume and number);
// false when there is none that does.
bool ReadValidProfileJournal(const ProfilePathParts& name, const ProfileJournalFileId& file, std::string& old);

// Under the writers' lock: rolls back a crashed in-place write and clears away
// whatever else stands at the journal's name (torn, stale or planted; nothing is
// followed). False, with the last error set, when a journal that applies could
// not be applied or removed: the file must not be written then.
bool RecoverProfileJournal(const ProfilePathParts& name);

// A journal being written for one in-place write.
class CProfileJournal {
public:
  CProfileJournal() = default;
  CProfileJournal(const CProfileJournal&) = delete;
  CProfileJournal& operator=(const CProfileJournal&) = delete;
  ~CProfileJournal() { m_file.Release(); }
  // Writes and flushes the journal of old, the text of the file id, with access.
  bool Begin(const ProfilePathParts& name, const ProfileJournalFileId& id, const std::string& old,
             const CKeptAccessList& access);
  // The write is done (or undone): the journal no longer applies.
  void Retire();

private:
  std::string m_path;
  CHandle m_file;
};

#endif
