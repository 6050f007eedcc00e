// The rollback journal of an in-place write (its format: ProfileJournalFormat.h).
// Where the file cannot be replaced by rename (another user's file in a sticky
// folder), its old text is first written, checksummed and synced, to
// ".<name>.journal" beside it; only then is the file
// rewritten where it stands, synced, and the journal emptied and removed. A kill at
// any point leaves either the untouched file or a whole journal that the next
// access rolls back; a journal that is itself cut short fails its checksum and is
// ignored.
//
// A journal is applied only when its writer could have written the file anyway:
// the file is writable by everyone, or the journal belongs to the file's owner or
// root and nobody else may change it. Anyone else's journal is ignored, so that a
// planted one cannot put text into a file its planter may not write.
#ifndef KELD_OS_POSIX_PROFILEJOURNAL_H
#define KELD_OS_POSIX_PROFILEJOURNAL_H

#include "platform/os/ProfileJournalFormat.h"
#include "platform/os/posix/ProfileFileIo.h"

#include <string>
#include <sys/stat.h>

// The old text of a journal that applies to the file (stat of the file the journal
// must name); false when there is none that does.
bool ReadValidProfileJournal(int dirFd, const std::string& base, const struct stat& file, std::string& old);

// Under the writers' lock: rolls back a crashed in-place write and clears away
// journals that are torn, stale or not to be trusted. False, with errno set, when a
// journal that applies could not be applied or removed; the file must not be
// written then, or readers would go on seeing the journal's text.
bool RecoverProfileJournal(int dirFd, const std::string& base);

// A journal being written for one in-place write.
class CProfileJournal {
public:
  // Writes and syncs the journal of old, the text of the file described by file.
  bool Begin(int dirFd, const std::string& base, const struct stat& file, const std::string& old);
  // The write is done (or undone): the journal no longer applies.
  void Retire();

private:
  int m_dirFd = -1;
  std::string m_name;
  CFd m_fd;
};

#endif
