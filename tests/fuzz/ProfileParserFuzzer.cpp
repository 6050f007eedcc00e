// Fuzzes the INI rules. The first byte picks an edit and the names' case; the second
// sets where the input splits into the file's text and the value to write. Beyond not
// crashing, each edit must do what it says and leave every other lookup alone.
#include "platform/os/ProfileParser.h"

#include "ProfileFuzzInput.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The lookup rules written the plain way, a byte at a time, for the fast scan to
// agree with on every input.
bool PlainFindValue(std::string_view bytes, std::string_view section, std::string_view key, std::string_view& value) {
  section = ProfileTrim(section);
  key = ProfileTrim(key);
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bool inSection = false;
  while (!bytes.empty()) {
    size_t end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    std::string_view body = ProfileTrim(bytes.substr(0, end));
    if (end < bytes.size()) ++end;
    if (end < bytes.size() && bytes[end - 1] == '\r' && bytes[end] == '\n') ++end;
    bytes.remove_prefix(end);
    if (body.empty() || body.front() == ';') continue;
    if (body.front() == '[') {
      if (inSection) return false;
      inSection = ProfileNamesEqual(ProfileTrim(body.substr(1, body.find(']', 1) - 1)), section);
    } else if (size_t eq = body.find('='); inSection && eq != std::string_view::npos &&
                                           ProfileNamesEqual(ProfileTrim(body.substr(0, eq)), key)) {
      value = ProfileUnquote(ProfileTrim(body.substr(eq + 1)));
      return true;
    }
  }
  return false;
}

// The fast lookup and the plain one agree on the value or its absence.
void CheckLookup(std::string_view bytes, std::string_view section, std::string_view key) {
  std::string_view fast, plain;
  const bool found = ProfileFindValue(bytes, section, key, fast);
  Check(found == PlainFindValue(bytes, section, key, plain));
  // The same bytes of the text, not just equal ones.
  Check(!found || fast == plain);
  Check(!found || fast.empty() || fast.data() == plain.data());
}

std::vector<std::string_view> SectionNames(std::string_view bytes) {
  std::vector<std::string_view> names;
  ProfileSectionNames(bytes, [&names](std::string_view name) {
    names.push_back(name);
    return true;
  });
  return names;
}

// Every (section, key) the first-match rule can see, with its value.
std::map<std::pair<std::string, std::string>, std::string> Visible(const std::string& bytes) {
  std::map<std::pair<std::string, std::string>, std::string> seen;
  for (std::string_view section : SectionNames(bytes)) {
    std::vector<std::string_view> keys;
    ProfileKeyNames(bytes, section, [&keys](std::string_view key) {
      keys.push_back(key);
      return true;
    });
    for (std::string_view key : keys) {
      std::string_view value;
      Check(ProfileFindValue(bytes, section, key, value));
      CheckLookup(bytes, section, key);
      std::string folded(section);
      std::string foldedKey(key);
      for (char& c : folded) c = static_cast<char>(c | 0x20);
      for (char& c : foldedKey) c = static_cast<char>(c | 0x20);
      seen.emplace(std::make_pair(folded, foldedKey), std::string(value));
    }
  }
  return seen;
}

bool PlainLetters(std::string_view text) {
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ProfileFuzzInput input;
  if (!SplitProfileFuzzInput(data, size, false, input)) return 0;
  const unsigned op = input.op;
  std::string& text = input.text;
  std::string& value = input.value;

  const char* section = (op & 0x10) ? "rootkey" : "RootKey";
  const char* key = (op & 0x20) ? "w0" : "W0";

  // Reading alone: every line classified, every listed name found again.
  auto before = Visible(text);
  CheckLookup(text, section, key);
  CheckLookup(text, section, "");
  CheckLookup(text, "", key);
  CheckLookup(text, section, value);
  CheckLookup(text, value, key);

  std::string edited = text;
  switch (op % 4) {
    case 0: {
      ProfileSetValue(edited, section, key, value);
      std::string_view found;
      Check(ProfileFindValue(edited, section, key, found));
      Check(found == ProfileUnquote(ProfileTrim(value)));
      break;
    }
    case 1: {
      ProfileRemoveKey(edited, section, key);
      std::string_view found;
      Check(!ProfileFindValue(edited, section, key, found));
      break;
    }
    case 2:
      ProfileRemoveSection(edited, section);
      for (std::string_view name : SectionNames(edited)) Check(!ProfileNamesEqual(name, section));
      break;
    default: {
      std::vector<std::string_view> entries;
      std::string list = "a=1\nb=" + value;
      for (char& c : list) c = c == '\n' ? '\0' : c;
      list.push_back('\0');
      for (std::size_t at = 0; at < list.size() && list[at];) {
        std::size_t end = list.find('\0', at);
        entries.emplace_back(list.data() + at, end - at);
        at = end + 1;
      }
      ProfileReplaceSection(edited, section, entries);
      std::string_view found;
      Check(ProfileFindValue(edited, section, "a", found) && found == "1");
      break;
    }
  }

  // Nothing else the reader could see has changed, unless the edit's own section
  // was taken away or rewritten; names with odd bytes fold differently, so compare
  // only plain ones.
  if (edited != text && op % 4 != 3) {
    auto after = Visible(edited);
    for (const auto& [where, was] : before) {
      if (!PlainLetters(where.first) || !PlainLetters(where.second)) continue;
      if (where.first == "rootkey" && (where.second == "w0" || op % 4 == 2)) continue;
      auto it = after.find(where);
      Check(it != after.end() && it->second == was);
    }
  }
  if (edited != text) {
    if (op % 4 == 2) {
      // A removal only cuts lines out: what is left is the text's own bytes.
      Check(edited.size() < text.size());
    } else {
      // Every other edit writes CRLF only.
      for (std::size_t i = 0; i < edited.size(); ++i)
        if (edited[i] == '\r') Check(i + 1 < edited.size() && edited[i + 1] == '\n');
    }
  }
  return 0;
}
