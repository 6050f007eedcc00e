// The INI text rules of the profile engine, on bytes in memory: how lines are split
// and classified, how names are matched, and the edits a write makes. No file access
// here, so the rules can be tested and fuzzed on their own.
//
// Lines end in CRLF, LF or a lone CR; a UTF-8 byte-order mark before the first line
// is kept but not part of it. A line whose first non-blank character is '[' is a
// section header (the name runs to the first ']' or the line's end), ';' starts a
// comment, and a line holding '=' is an entry. Names and values are trimmed of
// white space; names are compared with the ANSI case fold. Lookups use the first
// section of a name and, in it, the first entry of a key. Every edit but section
// removal writes all lines back with CRLF, keeping blank, comment and unparsed
// lines as they were. No edit keeps a record per line: the text is walked again
// instead, and the result is sized before it is built, so that a text of many
// short lines costs no more than its own size a few times over.
#ifndef KELD_OS_PROFILEPARSER_H
#define KELD_OS_PROFILEPARSER_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class ProfileLineKind { Blank, Comment, Section, Entry, Other };

struct ProfileLine {
  ProfileLineKind kind = ProfileLineKind::Blank;
  std::string_view text;   // the whole line without its line end
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // entry value, trimmed
};

// Walks the lines of an INI text without copying it.
class CProfileLineReader {
public:
  explicit CProfileLineReader(std::string_view bytes);
  // The byte-order mark the text starts with, or empty.
  std::string_view Bom() const { return m_bom; }
  // The text not yet read.
  std::string_view Rest() const { return m_rest; }
  bool Next(ProfileLine& line);

private:
  std::string_view m_bom;
  std::string_view m_rest;
  bool m_done = false;
};

std::string_view ProfileTrim(std::string_view text);
bool ProfileNamesEqual(std::string_view a, std::string_view b);

// A value as a reader gets it: one pair of matching quotes (' or ") around it
// removed, as the platform does.
std::string_view ProfileUnquote(std::string_view value);
// The value of key in the first section named section, unquoted; false when there
// is none.
bool ProfileFindValue(std::string_view bytes, std::string_view section, std::string_view key,
                      std::string_view& value);
// Hands each name to a caller, which returns false to stop; names are given as
// they are found, so that a list of many takes no memory of its own.
using ProfileNameVisitor = std::function<bool(std::string_view name)>;
// Section names in file order (every header, duplicates included).
void ProfileSectionNames(std::string_view bytes, const ProfileNameVisitor& visit);
// Key names of the first section named section, in file order; false when the
// section is missing.
bool ProfileKeyNames(std::string_view bytes, std::string_view section, const ProfileNameVisitor& visit);

// Edits; each returns whether the text changed. Names are trimmed before use.
bool ProfileSetValue(std::string& bytes, std::string_view section, std::string_view key,
                     std::string_view value);
// Removes every entry of key in the first section of the name, so that no earlier
// shadowed duplicate comes back into view.
bool ProfileRemoveKey(std::string& bytes, std::string_view section, std::string_view key);
// Removes every section of the name, header and body, found as the reader finds
// sections; every other byte of the text is kept as it was.
bool ProfileRemoveSection(std::string& bytes, std::string_view section);
// Replaces the entries of the first section of the name with the given lines
// ("key=value"), creating the section when missing; its comments stay.
bool ProfileReplaceSection(std::string& bytes, std::string_view section,
                           const std::vector<std::string_view>& entries);

#endif
