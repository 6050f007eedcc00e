#include "platform/os/ProfileParser.h"

#include <OstrelKeld/classlib/String.h>

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kCrLf = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The header line of the first section named section, or lines.size().
size_t FindSection(const std::vector<ProfileLine>& lines, std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].kind == ProfileLineKind::Section && ProfileNamesEqual(lines[i].name, section))
      return i;
  return lines.size();
}

// One past the last line of the section whose header is at header.
size_t SectionEnd(const std::vector<ProfileLine>& lines, size_t header) {
  size_t i = header + 1;
  while (i < lines.size() && lines[i].kind != ProfileLineKind::Section) ++i;
  return i;
}

// Where a new line of the section goes: after its last non-blank line, so the
// blank lines that separate it from the next section stay in place.
size_t InsertPoint(const std::vector<ProfileLine>& lines, size_t header, size_t end) {
  size_t at = end;
  while (at > header + 1 && lines[at - 1].kind == ProfileLineKind::Blank) --at;
  return at;
}

struct Document {
  std::string_view bom;
  std::vector<ProfileLine> lines;
};

Document Parse(std::string_view bytes) {
  Document doc;
  CProfileLineReader reader(bytes);
  doc.bom = reader.Bom();
  ProfileLine line;
  while (reader.Next(line)) doc.lines.push_back(line);
  return doc;
}

// Writes the lines back, each with CRLF. The views may point into the old text and
// into strings the edit made, so the result is built before either goes.
std::string Render(const Document& doc) {
  size_t size = doc.bom.size();
  for (const ProfileLine& line : doc.lines) size += line.text.size() + kCrLf.size();
  std::string out;
  out.reserve(size);
  out.append(doc.bom);
  for (const ProfileLine& line : doc.lines) {
    out.append(line.text);
    out.append(kCrLf);
  }
  return out;
}

ProfileLine MadeLine(const std::string& text) {
  ProfileLine line;
  line.kind = ProfileLineKind::Other;
  line.text = text;
  return line;
}

std::string EntryText(std::string_view key, std::string_view value) {
  std::string text;
  text.reserve(key.size() + 1 + value.size());
  text.append(key).append("=").append(value);
  return text;
}

std::string HeaderText(std::string_view section) {
  std::string text;
  text.reserve(section.size() + 2);
  text.append("[").append(section).append("]");
  return text;
}

}  // namespace

CProfileLineReader::CProfileLineReader(std::string_view bytes) : m_rest(bytes) {
  if (m_rest.substr(0, kBom.size()) == kBom) {
    m_bom = m_rest.substr(0, kBom.size());
    m_rest.remove_prefix(kBom.size());
  }
  m_done = m_rest.empty();
}

bool CProfileLineReader::Next(ProfileLine& line) {
  if (m_done) return false;
  // A plain scan: find_first_of calls memchr on the set for every byte.
  size_t end = 0;
  while (end < m_rest.size() && m_rest[end] != '\r' && m_rest[end] != '\n') ++end;
  if (end == m_rest.size()) end = std::string_view::npos;
  std::string_view text = m_rest.substr(0, end);
  if (end == std::string_view::npos) {
    m_done = true;
    m_rest = {};
  } else {
    size_t skip = (m_rest[end] == '\r' && end + 1 < m_rest.size() && m_rest[end + 1] == '\n') ? 2 : 1;
    m_rest.remove_prefix(end + skip);
    // A final line end does not start another line.
    m_done = m_rest.empty();
  }

  line = ProfileLine();
  line.text = text;
  std::string_view body = ProfileTrim(text);
  if (body.empty()) {
    line.kind = ProfileLineKind::Blank;
  } else if (body.front() == '[') {
    line.kind = ProfileLineKind::Section;
    std::string_view name = body.substr(1);
    size_t close = name.find(']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    line.name = ProfileTrim(name);
  } else if (body.front() == ';') {
    line.kind = ProfileLineKind::Comment;
  } else if (size_t eq = body.find('='); eq != std::string_view::npos) {
    line.kind = ProfileLineKind::Entry;
    line.name = ProfileTrim(body.substr(0, eq));
    line.value = ProfileTrim(body.substr(eq + 1));
  } else {
    line.kind = ProfileLineKind::Other;
  }
  return true;
}

std::string_view ProfileTrim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool ProfileNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AfxAnsiToLower(static_cast<unsigned char>(a[i])) !=
        AfxAnsiToLower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string_view ProfileUnquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool ProfileFindValue(std::string_view bytes, std::string_view section, std::string_view key,
                      std::string_view& value) {
  section = ProfileTrim(section);
  key = ProfileTrim(key);
  CProfileLineReader reader(bytes);
  ProfileLine line;
  bool inSection = false, seenSection = false;
  while (reader.Next(line)) {
    if (line.kind == ProfileLineKind::Section) {
      // Only the first section of the name counts.
      if (seenSection) return false;
      inSection = ProfileNamesEqual(line.name, section);
      seenSection = inSection;
    } else if (inSection && line.kind == ProfileLineKind::Entry && ProfileNamesEqual(line.name, key)) {
      value = ProfileUnquote(line.value);
      return true;
    }
  }
  return false;
}

std::vector<std::string_view> ProfileSectionNames(std::string_view bytes) {
  std::vector<std::string_view> names;
  CProfileLineReader reader(bytes);
  ProfileLine line;
  while (reader.Next(line))
    if (line.kind == ProfileLineKind::Section) names.push_back(line.name);
  return names;
}

bool ProfileKeyNames(std::string_view bytes, std::string_view section,
                     std::vector<std::string_view>& keys) {
  section = ProfileTrim(section);
  keys.clear();
  CProfileLineReader reader(bytes);
  ProfileLine line;
  bool inSection = false;
  while (reader.Next(line)) {
    if (line.kind == ProfileLineKind::Section) {
      if (inSection) return true;
      inSection = ProfileNamesEqual(line.name, section);
    } else if (inSection && line.kind == ProfileLineKind::Entry) {
      keys.push_back(line.name);
    }
  }
  return inSection;
}

bool ProfileSetValue(std::string& bytes, std::string_view section, std::string_view key,
                     std::string_view value) {
  section = ProfileTrim(section);
  key = ProfileTrim(key);
  Document doc = Parse(bytes);
  std::string header, entry;
  size_t at = FindSection(doc.lines, section);
  if (at == doc.lines.size()) {
    header = HeaderText(section);
    entry = EntryText(key, value);
    doc.lines.push_back(MadeLine(header));
    doc.lines.push_back(MadeLine(entry));
  } else {
    size_t end = SectionEnd(doc.lines, at);
    size_t found = end;
    for (size_t i = at + 1; i < end; ++i)
      if (doc.lines[i].kind == ProfileLineKind::Entry && ProfileNamesEqual(doc.lines[i].name, key)) {
        found = i;
        break;
      }
    if (found != end) {
      const ProfileLine& old = doc.lines[found];
      // Rewriting an unchanged entry would only churn the file.
      if (old.value == value && old.text == EntryText(old.name, old.value)) return false;
      // The stored spelling of the key is kept, as the platform does.
      entry = EntryText(old.name, value);
      doc.lines[found] = MadeLine(entry);
    } else {
      entry = EntryText(key, value);
      doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(InsertPoint(doc.lines, at, end)),
                       MadeLine(entry));
    }
  }
  bytes = Render(doc);
  return true;
}

bool ProfileRemoveKey(std::string& bytes, std::string_view section, std::string_view key) {
  section = ProfileTrim(section);
  key = ProfileTrim(key);
  Document doc = Parse(bytes);
  size_t at = FindSection(doc.lines, section);
  if (at == doc.lines.size()) return false;
  size_t end = SectionEnd(doc.lines, at);
  std::vector<ProfileLine> kept;
  kept.reserve(doc.lines.size());
  bool removed = false;
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    const ProfileLine& line = doc.lines[i];
    if (i > at && i < end && line.kind == ProfileLineKind::Entry && ProfileNamesEqual(line.name, key)) {
      removed = true;
      continue;
    }
    kept.push_back(line);
  }
  if (!removed) return false;
  doc.lines.swap(kept);
  bytes = Render(doc);
  return true;
}

bool ProfileRemoveSection(std::string& bytes, std::string_view section) {
  section = ProfileTrim(section);
  // Whole lines, with their own line ends, are cut out of the text; every other
  // byte stays as it was.
  std::string kept;
  bool removed = false, dropping = false;
  size_t keptFrom = 0;
  CProfileLineReader reader(bytes);
  ProfileLine line;
  while (reader.Next(line)) {
    const size_t start = static_cast<size_t>(line.text.data() - bytes.data());
    if (line.kind == ProfileLineKind::Section) {
      const bool drop = ProfileNamesEqual(line.name, section);
      if (drop && !dropping) kept.append(bytes, keptFrom, start - keptFrom);
      if (!drop && dropping) keptFrom = start;
      dropping = drop;
      removed = removed || drop;
    }
  }
  if (!removed) return false;
  if (!dropping) kept.append(bytes, keptFrom, std::string::npos);
  bytes.swap(kept);
  return true;
}

bool ProfileReplaceSection(std::string& bytes, std::string_view section,
                           const std::vector<std::string_view>& entries) {
  section = ProfileTrim(section);
  Document doc = Parse(bytes);
  std::string header;
  std::vector<ProfileLine> added;
  added.reserve(entries.size());
  for (std::string_view entry : entries) {
    ProfileLine line;
    line.kind = ProfileLineKind::Other;
    line.text = entry;
    added.push_back(line);
  }
  size_t at = FindSection(doc.lines, section);
  if (at == doc.lines.size()) {
    header = HeaderText(section);
    doc.lines.push_back(MadeLine(header));
    doc.lines.insert(doc.lines.end(), added.begin(), added.end());
  } else {
    size_t end = SectionEnd(doc.lines, at);
    std::vector<ProfileLine> body;
    for (size_t i = at + 1; i < end; ++i)
      if (doc.lines[i].kind != ProfileLineKind::Entry && doc.lines[i].kind != ProfileLineKind::Other)
        body.push_back(doc.lines[i]);
    std::vector<ProfileLine> result(doc.lines.begin(), doc.lines.begin() + static_cast<std::ptrdiff_t>(at + 1));
    // Comments stay at the head of the section, blank separators at its tail.
    size_t tail = body.size();
    while (tail > 0 && body[tail - 1].kind == ProfileLineKind::Blank) --tail;
    result.insert(result.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(tail));
    result.insert(result.end(), added.begin(), added.end());
    result.insert(result.end(), body.begin() + static_cast<std::ptrdiff_t>(tail), body.end());
    result.insert(result.end(), doc.lines.begin() + static_cast<std::ptrdiff_t>(end), doc.lines.end());
    doc.lines.swap(result);
  }
  std::string out = Render(doc);
  if (out == bytes) return false;
  bytes.swap(out);
  return true;
}
