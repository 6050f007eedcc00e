#include "platform/os/ProfileParser.h"

#include <OstrelKeld/classlib/String.h>

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kCrLf = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The ANSI case fold, with plain ASCII done here: most names are.
inline unsigned char Fold(unsigned char c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
  return AfxAnsiToLower(c);
}

constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;

// Eight bytes with their ASCII capitals made small, every other byte as it was.
inline std::uint64_t FoldAsciiWord(std::uint64_t word) {
  const std::uint64_t low = word & ~kHighs;
  // The high bit of each byte of these: at least 'A', past 'Z' (no byte carries).
  const std::uint64_t fromA = low + kOnes * (0x80 - 'A'), pastZ = low + kOnes * (0x80 - 'Z' - 1);
  const std::uint64_t capitals = fromA & ~pastZ & ~word & kHighs;
  return word | (capitals >> 2);
}

// Whether count bytes at a and b, read into u and v, are equal after the fold.
inline bool FoldedEqual(std::uint64_t u, std::uint64_t v, const char* a, const char* b, size_t count) {
  if (FoldAsciiWord(u) == FoldAsciiWord(v)) return true;
  // Bytes past ASCII fold by the ANSI table, which only they may match by.
  if (((u | v) & kHighs) == 0) return false;
  for (size_t i = 0; i < count; ++i)
    if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

inline std::uint64_t Word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Names are compared eight bytes at a time: the keys of a most-recently-used list
// share all but their last few.
inline bool NamesEqual(std::string_view a, std::string_view b) {
  const size_t size = a.size();
  if (size != b.size()) return false;
  const char *x = a.data(), *y = b.data();
  if (size < 8) {
    for (size_t i = 0; i < size; ++i)
      if (x[i] != y[i] && Fold(static_cast<unsigned char>(x[i])) != Fold(static_cast<unsigned char>(y[i])))
        return false;
    return true;
  }
  // The last word overlaps the one before it rather than reading past the names.
  for (size_t at = 0;; at += 8) {
    if (at > size - 8) at = size - 8;
    const std::uint64_t u = Word(x + at), v = Word(y + at);
    if (u != v && !FoldedEqual(u, v, x + at, y + at, 8)) return false;
    if (at == size - 8) return true;
  }
}

// The first CR or LF in [p, end), or end: eight bytes at a time, as memchr does,
// for two bytes at once. Settings files run to many short lines, and this scan
// is most of what a read costs.
const char* FindLineEnd(const char* p, const char* end) {
  constexpr std::uint64_t kCrs = kOnes * '\r', kLfs = kOnes * '\n';
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const std::uint64_t cr = word ^ kCrs, lf = word ^ kLfs;
    // A zero byte of either sets its high bit; bits above the first hit may be
    // false, the lowest is exact.
    const std::uint64_t hit = (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
    if (hit) {
      if constexpr (std::endian::native == std::endian::little)
        return p + std::countr_zero(hit) / 8;
      break;
    }
    p += 8;
  }
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return p;
}

// One line of text from *at, without its line end; *at moves past the line end.
std::string_view TakeLine(const char*& at, const char* end) {
  const char* stop = FindLineEnd(at, end);
  std::string_view text(at, static_cast<size_t>(stop - at));
  at = stop;
  if (at < end) at += (*at == '\r' && at + 1 < end && at[1] == '\n') ? 2 : 1;
  return text;
}

// The lines a lookup must look at: those starting with a blank (or another
// control byte), a header's '[', or the key: its first and last bytes in either
// case, and after it a blank or the '=' (the empty key: a line starting with '=').
struct LineOpeners {
  unsigned char first, firstOther, last, lastOther;
  size_t lastAt, afterAt;  // where the key's last byte and the one after it are
  static bool BlankOrSign(unsigned char c) { return c <= ' ' || c == '='; }
  bool StartsKey(const char* at, const char* end) const {
    if (static_cast<size_t>(end - at) <= afterAt) return false;
    const unsigned char c = static_cast<unsigned char>(at[0]), l = static_cast<unsigned char>(at[lastAt]);
    return (c == first || c == firstOther) && (l == last || l == lastOther) &&
           BlankOrSign(static_cast<unsigned char>(at[afterAt]));
  }
  bool Opens(const char* at, const char* end) const {
    const unsigned char c = static_cast<unsigned char>(*at);
    return c == '[' || (c <= ' ' && c != '\r' && c != '\n') || StartsKey(at, end);
  }
};

// Sorts 32 bytes at a time: a bit for each CR or LF (ends) and for each place an
// opener starts. The bytes compared against are set up once per lookup.
class COpenerScan {
public:
  explicit COpenerScan(const LineOpeners& openers) : m_openers(openers) {}
  // How many bytes past the 32 classified must be readable.
  size_t Reach() const { return m_openers.afterAt; }
  void Classify32(const char* p, std::uint32_t& ends, std::uint32_t& opening) const {
    unsigned lowEnds, lowOpening, highEnds, highOpening;
    Classify16(p, lowEnds, lowOpening);
    Classify16(p + 16, highEnds, highOpening);
    ends = lowEnds | (highEnds << 16);
    opening = lowOpening | (highOpening << 16);
  }

private:
  void Classify16(const char* p, unsigned& ends, unsigned& opening) const {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + m_openers.lastAt));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + m_openers.afterAt));
    auto is = [](__m128i bytes, __m128i c) { return _mm_cmpeq_epi8(bytes, c); };
    auto control = [this](__m128i bytes) { return _mm_cmpeq_epi8(_mm_min_epu8(bytes, m_space), bytes); };
    const __m128i lineEnd = _mm_or_si128(is(v, m_cr), is(v, m_lf));
    ends = static_cast<unsigned>(_mm_movemask_epi8(lineEnd));
    // A byte is either case of the key's when it equals both cases with the bits
    // they differ in set (a few other bytes pass too, which the visit sorts out).
    const __m128i firstByte = is(_mm_or_si128(v, m_firstCases), m_firstEither);
    const __m128i lastByte = is(_mm_or_si128(last, m_lastCases), m_lastEither);
    const __m128i key =
        _mm_and_si128(_mm_and_si128(firstByte, lastByte), _mm_or_si128(control(after), is(after, m_sign)));
    const __m128i blank = _mm_andnot_si128(lineEnd, control(v));
    opening = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(blank, key), is(v, m_open))));
#else
    ends = opening = 0;
    for (unsigned i = 0; i < 16; ++i) {
      if (p[i] == '\r' || p[i] == '\n') ends |= 1u << i;
      if (m_openers.Opens(p + i, p + 16 + Reach())) opening |= 1u << i;
    }
#endif
  }

  LineOpeners m_openers;
#if defined(__SSE2__)
  static __m128i Bytes(unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); }
  __m128i m_cr = Bytes('\r'), m_lf = Bytes('\n'), m_space = Bytes(' '), m_open = Bytes('['), m_sign = Bytes('='),
          m_firstCases = Bytes(m_openers.first ^ m_openers.firstOther),
          m_firstEither = Bytes(m_openers.first | m_openers.firstOther),
          m_lastCases = Bytes(m_openers.last ^ m_openers.lastOther),
          m_lastEither = Bytes(m_openers.last | m_openers.lastOther);
#endif
};

// Calls visit(at) for every place a line may start (after each CR and each LF, so
// a CRLF also yields an empty line between its two bytes) with an opener there,
// until visit returns a result; 32 bytes at a time, as most lines have none.
template <typename Visit>
int ForEachOpenedLine(std::string_view text, const LineOpeners& openers, Visit visit) {
  const COpenerScan scan(openers);
  const char* p = text.data();
  const size_t size = text.size();
  unsigned carry = 1;  // the text's first byte starts a line
  size_t block = 0;
  const size_t blocks = size >= 32 + scan.Reach() ? size - 32 - scan.Reach() + 1 : 0;
  while (block < blocks) {
    // Blocks without a line to look at, in a loop of their own: no call in it, so
    // the bytes compared against stay in registers.
    std::uint32_t starts = 0;
    for (; block < blocks && !starts; block += 32) {
      std::uint32_t ends, opening;
      scan.Classify32(p + block, ends, opening);
      starts = ((ends << 1) | carry) & opening;
      carry = ends >> 31;
    }
    const char* base = p + block - 32;
    while (starts) {
      const char* at = base + std::countr_zero(starts);
      starts &= starts - 1;
      if (int result = visit(at)) return result;
    }
  }
  for (; block < size; ++block) {
    const char* at = p + block;
    if (carry && openers.Opens(at, p + size))
      if (int result = visit(at)) return result;
    carry = (*at == '\r' || *at == '\n') ? 1 : 0;
  }
  return 0;
}

const char* SkipBlanks(const char* p, const char* end) {
  while (p < end && IsBlank(*p)) ++p;
  return p;
}

// The trimmed name of a header whose '[' is at open.
std::string_view HeaderName(const char* open, const char* end) {
  const char* name = open + 1;
  const void* close = std::memchr(name, ']', static_cast<size_t>(end - name));
  const char* stop = close ? static_cast<const char*>(close) : end;
  return ProfileTrim(std::string_view(name, static_cast<size_t>(stop - name)));
}

constexpr size_t kNoLine = static_cast<size_t>(-1);

// Where the first section of a name lies, by line number (the first line is 0).
struct SectionSpan {
  size_t header = kNoLine;  // kNoLine when there is no such section
  size_t end = 0;           // one past its last line
  size_t filled = 0;        // one past its last line that is not blank, the header at least
  size_t commented = 0;     // one past its last comment, the header at least
};

// Finds the first section named section, handing each line of its body to
// body(number, line).
template <typename Body>
SectionSpan FindSection(std::string_view bytes, std::string_view section, Body body) {
  SectionSpan span;
  CProfileLineReader reader(bytes);
  ProfileLine line;
  for (size_t number = 0; reader.Next(line); ++number) {
    if (line.kind == ProfileLineKind::Section) {
      if (span.header != kNoLine) return span;
      if (NamesEqual(line.name, section)) {
        span.header = number;
        span.end = span.filled = span.commented = number + 1;
      }
      continue;
    }
    if (span.header == kNoLine) continue;
    span.end = number + 1;
    if (line.kind != ProfileLineKind::Blank) span.filled = number + 1;
    if (line.kind == ProfileLineKind::Comment) span.commented = number + 1;
    body(number, line);
  }
  return span;
}

// An edit as a walk over the lines: the lines drop(number, line) says to leave
// out, and added lines (each a whole line without its end) put before line before
// (kNoLine or past the last: at the end).
struct LineEdit {
  size_t before = kNoLine;
  std::vector<std::string_view> added;
};

// Hands every piece of the edited text, in order, to put.
template <typename Drop, typename Put>
void WalkEdited(std::string_view bytes, const LineEdit& edit, Drop drop, Put put) {
  auto putAdded = [&] {
    for (std::string_view text : edit.added) put(text), put(kCrLf);
  };
  CProfileLineReader reader(bytes);
  put(reader.Bom());
  ProfileLine line;
  size_t number = 0;
  for (; reader.Next(line); ++number) {
    if (number == edit.before) putAdded();
    if (!drop(number, line)) put(line.text), put(kCrLf);
  }
  if (edit.before >= number) putAdded();
}

// The edited text, every line ending in CRLF: measured first, then built once.
template <typename Drop>
std::string Edited(std::string_view bytes, const LineEdit& edit, Drop drop) {
  size_t size = 0;
  WalkEdited(bytes, edit, drop, [&size](std::string_view piece) { size += piece.size(); });
  std::string out;
  out.reserve(size);
  WalkEdited(bytes, edit, drop, [&out](std::string_view piece) { out.append(piece); });
  return out;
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
  const char* at = m_rest.data();
  const char* end = at + m_rest.size();
  std::string_view text = TakeLine(at, end);
  m_rest = std::string_view(at, static_cast<size_t>(end - at));
  // A final line end does not start another line.
  m_done = m_rest.empty();

  line = ProfileLine();
  line.text = text;
  const char* textEnd = text.data() + text.size();
  const char* body = SkipBlanks(text.data(), textEnd);
  if (body == textEnd) {
    line.kind = ProfileLineKind::Blank;
  } else if (*body == '[') {
    line.kind = ProfileLineKind::Section;
    line.name = HeaderName(body, textEnd);
  } else if (*body == ';') {
    line.kind = ProfileLineKind::Comment;
  } else if (const void* eq = std::memchr(body, '=', static_cast<size_t>(textEnd - body))) {
    const char* sign = static_cast<const char*>(eq);
    line.kind = ProfileLineKind::Entry;
    line.name = ProfileTrim(std::string_view(body, static_cast<size_t>(sign - body)));
    line.value = ProfileTrim(std::string_view(sign + 1, static_cast<size_t>(textEnd - sign - 1)));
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

bool ProfileNamesEqual(std::string_view a, std::string_view b) { return NamesEqual(a, b); }

std::string_view ProfileUnquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

bool ProfileFindValue(std::string_view bytes, std::string_view section, std::string_view key,
                      std::string_view& value) {
  section = ProfileTrim(section);
  key = ProfileTrim(key);
  // The reader's rules, without splitting every line: a line is looked at only
  // when it starts with a blank, a header's '[' or what may be the key (see
  // LineOpeners). Blank lines, and the empty ones inside a CRLF, never match, so
  // every CR and LF may end a line.
  // No name holds a line end or an '=' (the first one ends it).
  if (key.find_first_of("\r\n=") != std::string_view::npos) return false;
  const std::string_view text = CProfileLineReader(bytes).Rest();
  const char* end = text.data() + text.size();
  const unsigned char first = key.empty() ? '=' : Fold(static_cast<unsigned char>(key.front()));
  const unsigned char last = key.empty() ? '=' : Fold(static_cast<unsigned char>(key.back()));
  const LineOpeners openers{first, AfxAnsiToUpper(first), last, AfxAnsiToUpper(last),
                            key.empty() ? 0 : key.size() - 1, key.size()};
  bool inSection = false;
  auto visit = [&](const char* at) {
    // Blanks never run past a line end.
    const char* body = SkipBlanks(at, end);
    if (body == end) return 0;
    if (*body == '[') {
      // Only the first section of the name counts.
      if (inSection) return -1;
      inSection = NamesEqual(HeaderName(body, FindLineEnd(body, end)), section);
      return 0;
    }
    if (!inSection || *body == ';' || static_cast<size_t>(end - body) < key.size()) return 0;
    // The trimmed name is the key when the line starts with it and only blanks
    // come between it and the '='; the key holds no line end, so this stays on
    // the line.
    if (!NamesEqual(std::string_view(body, key.size()), key)) return 0;
    const char* sign = SkipBlanks(body + key.size(), end);
    if (sign == end || *sign != '=') return 0;
    const char* lineEnd = FindLineEnd(sign + 1, end);
    value = ProfileUnquote(ProfileTrim(std::string_view(sign + 1, static_cast<size_t>(lineEnd - sign - 1))));
    return 1;
  };
  return ForEachOpenedLine(text, openers, visit) == 1;
}

void ProfileSectionNames(std::string_view bytes, const ProfileNameVisitor& visit) {
  CProfileLineReader reader(bytes);
  ProfileLine line;
  while (reader.Next(line))
    if (line.kind == ProfileLineKind::Section && !visit(line.name)) return;
}

bool ProfileKeyNames(std::string_view bytes, std::string_view section, const ProfileNameVisitor& visit) {
  section = ProfileTrim(section);
  CProfileLineReader reader(bytes);
  ProfileLine line;
  bool inSection = false;
  while (reader.Next(line)) {
    if (line.kind == ProfileLineKind::Section) {
      if (inSection) return true;
      inSection = NamesEqual(line.name, section);
    } else if (inSection && line.kind == ProfileLineKind::Entry && !visit(line.name)) {
      return true;
    }
  }
  return inSection;
}

bool ProfileSetValue(std::string& bytes, std::string_view section, std::string_view key,
                     std::string_view value) {
  section = ProfileTrim(section);
  key = ProfileTrim(key);
  size_t found = kNoLine;
  ProfileLine old;
  const SectionSpan span = FindSection(bytes, section, [&](size_t number, const ProfileLine& line) {
    if (found == kNoLine && line.kind == ProfileLineKind::Entry && NamesEqual(line.name, key)) {
      found = number;
      old = line;
    }
  });
  LineEdit edit;
  std::string header, entry;
  if (span.header == kNoLine) {
    header = HeaderText(section);
    entry = EntryText(key, value);
    edit.added = {header, entry};
  } else if (found != kNoLine) {
    // Rewriting an unchanged entry would only churn the file.
    if (old.value == value && old.text == EntryText(old.name, old.value)) return false;
    // The stored spelling of the key is kept, as the platform does.
    entry = EntryText(old.name, value);
    edit.before = found;
    edit.added = {entry};
  } else {
    entry = EntryText(key, value);
    edit.before = span.filled;
    edit.added = {entry};
  }
  // The entry found, if any, is the line replaced.
  bytes = Edited(bytes, edit, [found](size_t number, const ProfileLine&) { return number == found; });
  return true;
}

bool ProfileRemoveKey(std::string& bytes, std::string_view section, std::string_view key) {
  section = ProfileTrim(section);
  key = ProfileTrim(key);
  bool any = false;
  const SectionSpan span = FindSection(bytes, section, [&](size_t, const ProfileLine& line) {
    any = any || (line.kind == ProfileLineKind::Entry && NamesEqual(line.name, key));
  });
  if (!any) return false;
  bytes = Edited(bytes, LineEdit(), [&](size_t number, const ProfileLine& line) {
    return number > span.header && number < span.end && line.kind == ProfileLineKind::Entry &&
           NamesEqual(line.name, key);
  });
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
  const SectionSpan span = FindSection(bytes, section, [](size_t, const ProfileLine&) {});
  LineEdit edit;
  std::string header;
  if (span.header == kNoLine) {
    header = HeaderText(section);
    edit.added.reserve(entries.size() + 1);
    edit.added.push_back(header);
    edit.added.insert(edit.added.end(), entries.begin(), entries.end());
  } else {
    // Comments stay at the head of the section, blank separators at its tail: the
    // entries go after the last comment, in place of the old entries and odd lines.
    edit.before = span.commented;
    edit.added = entries;
  }
  std::string out = Edited(bytes, edit, [&span](size_t number, const ProfileLine& line) {
    return span.header != kNoLine && number > span.header && number < span.end &&
           (line.kind == ProfileLineKind::Entry || line.kind == ProfileLineKind::Other);
  });
  if (out == bytes) return false;
  bytes.swap(out);
  return true;
}
