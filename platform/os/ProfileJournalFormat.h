// The rollback journal of an in-place settings write, as it is stored on every
// system: ".<name>.journal" beside the file, a header naming the very file (its
// volume and file number) and checksumming the old text that follows it. Each
// file layer writes, syncs, applies and removes it with its own calls
// (posix/ProfileJournal.cpp, win32/ProfileJournal.cpp).
#ifndef KELD_OS_PROFILEJOURNALFORMAT_H
#define KELD_OS_PROFILEJOURNALFORMAT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Which file a journal was written for.
struct ProfileJournalFileId {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const ProfileJournalFileId&) const = default;
};

constexpr std::size_t kProfileJournalHeaderSize = 40;

std::string ProfileJournalName(const std::string& base);

// The header of a journal of old (written before old itself).
std::string ProfileJournalHeader(const ProfileJournalFileId& id, std::string_view old);

// Takes a whole journal apart: false when it is cut short, damaged or not one.
bool ParseProfileJournal(std::string_view bytes, ProfileJournalFileId& id, std::string& old);

#endif
