#include "platform/rtl/Strings.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Math.h"

namespace {

// Case mapping must not depend on whatever locale the process happens to run in, so it uses
// its own UTF-8 character-type locale; without one only ASCII letters change case.
class CaseLocale {
public:
  CaseLocale() {
    locale_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (!locale_) locale_ = newlocale(LC_CTYPE_MASK, "C.utf8", nullptr);
  }
  ~CaseLocale() {
    if (locale_) freelocale(locale_);
  }
  CaseLocale(const CaseLocale&) = delete;
  CaseLocale& operator=(const CaseLocale&) = delete;
  locale_t Get() const { return locale_; }

private:
  locale_t locale_ = nullptr;
};

locale_t CaseLocaleHandle() {
  static const CaseLocale locale;
  return locale.Get();
}

char32_t CharUpper(char32_t c) {
  if (c < 0x80) return AsciiUpper(c);
  locale_t loc = CaseLocaleHandle();
  return loc ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc)) : c;
}

char32_t CharLower(char32_t c) {
  if (c < 0x80) return AsciiLower(c);
  locale_t loc = CaseLocaleHandle();
  return loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc)) : c;
}

// Decodes for comparing: a malformed byte gets a value of its own above every character, so
// different malformed bytes never compare equal.
char32_t NextForCompare(std::string_view s, size_t& pos) {
  size_t start = pos;
  char32_t c = Utf8Next(s, pos);
  if (c == kReplacementChar && pos - start == 1) return 0x110000 + static_cast<unsigned char>(s[start]);
  return c;
}

// Maps every character with fn, keeping the bytes of characters that do not change.
String MapCase(const String& s, char32_t (*fn)(char32_t)) {
  String out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) {
    // An ASCII character needs no decoding (names mostly are ASCII).
    if (auto b = static_cast<unsigned char>(s[pos]); b < 0x80) {
      char32_t mapped = fn(b);
      if (mapped < 0x80)
        out += static_cast<char>(mapped);
      else
        Utf8Append(out, mapped);
      ++pos;
      continue;
    }
    size_t start = pos;
    char32_t c = Utf8Next(s, pos);
    char32_t mapped = fn(c);
    if (mapped == c)
      out.append(s, start, pos - start);
    else
      Utf8Append(out, mapped);
  }
  return out;
}

// Byte offset just past a case-insensitive match of pattern at pos in text, or npos.
size_t MatchTextAt(std::string_view text, size_t pos, std::string_view pattern) {
  size_t p = 0;
  while (p < pattern.size()) {
    if (pos >= text.size()) return std::string_view::npos;
    if (CharLower(NextForCompare(text, pos)) != CharLower(NextForCompare(pattern, p))) return std::string_view::npos;
  }
  return pos;
}

struct Match {
  size_t start = std::string_view::npos;
  size_t end = std::string_view::npos;
};

// First case-insensitive occurrence of pattern at or after the character boundary from.
Match FindText(std::string_view text, std::string_view pattern, size_t from) {
  for (size_t pos = from; pos < text.size(); Utf8Next(text, pos)) {
    size_t end = MatchTextAt(text, pos, pattern);
    if (end != std::string_view::npos) return {pos, end};
  }
  return {};
}

Match FindStr(std::string_view text, std::string_view pattern, size_t from) {
  size_t start = text.find(pattern, from);
  if (start == std::string_view::npos) return {};
  return {start, start + pattern.size()};
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The bytes of the character that starts at pos.
std::string_view CharAt(std::string_view s, size_t pos) {
  size_t end = pos;
  Utf8Next(s, end);
  return s.substr(pos, end - pos);
}

bool ContainsChar(std::string_view set, std::string_view ch) {
  for (size_t pos = 0; pos < set.size(); pos += CharAt(set, pos).size())
    if (CharAt(set, pos) == ch) return true;
  return false;
}

// Reads a quoted string at the front of text (which starts with quote); true when it was closed.
bool ExtractQuoted(std::string_view& text, char quote, String& out) {
  size_t i = 1;
  while (i < text.size()) {
    if (text[i] == quote) {
      if (i + 1 < text.size() && text[i + 1] == quote) {
        out += quote;
        i += 2;
        continue;
      }
      text.remove_prefix(i + 1);
      return true;
    }
    out += text[i++];
  }
  text.remove_prefix(text.size());
  return false;
}

}  // namespace

String UpperCase(const String& s) {
  String out = s;
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

String LowerCase(const String& s) {
  String out = s;
  for (char& c : out) c = AsciiLower(c);
  return out;
}

String AnsiUpperCase(const String& s) { return MapCase(s, CharUpper); }
String AnsiLowerCase(const String& s) { return MapCase(s, CharLower); }

int CompareStr(const String& a, const String& b) { return Sign(a.compare(b)); }

int CompareText(const String& a, const String& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = static_cast<int>(AsciiUpper(static_cast<unsigned char>(a[i])));
    int cb = static_cast<int>(AsciiUpper(static_cast<unsigned char>(b[i])));
    if (ca != cb) return Sign(ca - cb);
  }
  return (a.size() > b.size()) - (a.size() < b.size());
}

bool SameText(const String& a, const String& b) {
  // Names are mostly found by the very text they were given.
  return a.size() == b.size() && (a == b || CompareText(a, b) == 0);
}

int AnsiCompareText(const String& a, const String& b) {
  size_t pa = 0, pb = 0;
  while (pa < a.size() && pb < b.size()) {
    // Two ASCII characters compare without decoding: field and column names, found by name for
    // every cell a grid shows or exports, mostly are.
    auto ba = static_cast<unsigned char>(a[pa]), bb = static_cast<unsigned char>(b[pb]);
    char32_t ca, cb;
    if (ba < 0x80 && bb < 0x80) {
      ca = AsciiLower(ba), cb = AsciiLower(bb);
      ++pa, ++pb;
    } else {
      ca = CharLower(NextForCompare(a, pa));
      cb = CharLower(NextForCompare(b, pb));
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return (pa < a.size()) - (pb < b.size());
}

int AnsiCompareStr(const String& a, const String& b) {
  int folded = AnsiCompareText(a, b);
  if (folded != 0) return folded;
  for (size_t pa = 0, pb = 0; pa < a.size() && pb < b.size();) {
    char32_t ca = NextForCompare(a, pa);
    char32_t cb = NextForCompare(b, pb);
    if (ca == cb) continue;
    bool aLower = CharLower(ca) == ca, bLower = CharLower(cb) == cb;
    if (aLower != bLower) return aLower ? -1 : 1;
    return ca < cb ? -1 : 1;
  }
  return Sign(a.compare(b));
}

size_t AnsiTextHash(std::string_view s) {
  // Folds each character exactly as AnsiCompareText does, then mixes it in (FNV-1a).
  uint64_t hash = 14695981039346656037ULL;
  for (size_t pos = 0; pos < s.size();) {
    auto b = static_cast<unsigned char>(s[pos]);
    char32_t c;
    if (b < 0x80) {
      c = AsciiLower(b);
      ++pos;
    } else {
      c = CharLower(NextForCompare(s, pos));
    }
    hash = (hash ^ c) * 1099511628211ULL;
  }
  return static_cast<size_t>(hash);
}

bool AnsiSameStr(const String& a, const String& b) { return a == b; }
bool AnsiSameText(const String& a, const String& b) { return AnsiCompareText(a, b) == 0; }

String Trim(const String& s) { return TrimLeft(TrimRight(s)); }

String TrimLeft(const String& s) {
  auto first = std::find_if_not(s.begin(), s.end(), IsBlank);
  return String(first, s.end());
}

String TrimRight(const String& s) {
  auto last = std::find_if_not(s.rbegin(), s.rend(), IsBlank);
  return String(s.begin(), last.base());
}

Integer Pos(const String& substr, const String& s) { return PosEx(substr, s, 1); }

Integer PosEx(const String& substr, const String& s, Integer offset) {
  if (substr.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) return 0;
  size_t found = s.find(substr, static_cast<size_t>(offset - 1));
  return found == String::npos ? 0 : static_cast<Integer>(found + 1);
}

Integer AnsiPos(const String& substr, const String& s) { return Pos(substr, s); }

String Copy(const String& s, Integer index, Integer count) {
  if (count <= 0) return {};
  size_t start = index < 1 ? 0 : static_cast<size_t>(index - 1);
  if (start >= s.size()) return {};
  return s.substr(start, static_cast<size_t>(count));
}

void Delete(String& s, Integer index, Integer count) {
  if (index < 1 || static_cast<size_t>(index) > s.size() || count <= 0) return;
  s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

void Insert(const String& source, String& s, Integer index) {
  size_t at = index < 1 ? 0 : std::min(static_cast<size_t>(index - 1), s.size());
  s.insert(at, source);
}

String StringReplace(const String& s, const String& oldPattern, const String& newPattern, TReplaceFlags flags) {
  if (oldPattern.empty()) return s;
  auto find = flags.Contains(rfIgnoreCase) ? FindText : FindStr;
  String out;
  size_t pos = 0;
  for (Match m = find(s, oldPattern, 0); m.start != std::string_view::npos; m = find(s, oldPattern, pos)) {
    out.append(s, pos, m.start - pos);
    out += newPattern;
    pos = m.end;
    if (!flags.Contains(rfReplaceAll)) break;
  }
  out.append(s, pos, String::npos);
  return out;
}

String StringOfChar(char ch, Integer count) { return count > 0 ? String(static_cast<size_t>(count), ch) : String(); }

String DupeString(const String& s, Integer count) {
  String out;
  if (count <= 0) return out;
  out.reserve(s.size() * static_cast<size_t>(count));
  for (Integer i = 0; i < count; ++i) out += s;
  return out;
}

String ReverseString(const String& s) {
  std::vector<std::string_view> chars;
  for (size_t pos = 0; pos < s.size(); pos += chars.back().size()) chars.push_back(CharAt(s, pos));
  String out;
  out.reserve(s.size());
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) out += *it;
  return out;
}

String QuotedStr(const String& s) { return AnsiQuotedStr(s, '\''); }

String AnsiQuotedStr(const String& s, char quote) {
  String out;
  out.reserve(s.size() + 2);
  out += quote;
  for (size_t from = 0;;) {
    const size_t found = s.find(quote, from);
    if (found == String::npos) {
      out.append(s, from, String::npos);
      break;
    }
    out.append(s, from, found + 1 - from);
    out += quote;
    from = found + 1;
  }
  out += quote;
  return out;
}

String AnsiExtractQuotedStr(std::string_view& text, char quote) {
  String out;
  if (!text.empty() && text[0] == quote) ExtractQuoted(text, quote, out);
  return out;
}

String AnsiDequotedStr(const String& s, char quote) {
  if (s.empty() || s[0] != quote) return s;
  std::string_view rest = s;
  String out;
  return ExtractQuoted(rest, quote, out) ? out : s;
}

bool IsDelimiter(const String& delimiters, const String& s, Integer index) {
  if (index < 1 || static_cast<size_t>(index) > s.size()) return false;
  auto pos = static_cast<size_t>(index - 1);
  if ((static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) return false;  // inside a character
  return ContainsChar(delimiters, CharAt(s, pos));
}

Integer LastDelimiter(const String& delimiters, const String& s) {
  Integer last = 0;
  for (size_t pos = 0; pos < s.size();) {
    std::string_view ch = CharAt(s, pos);
    if (ContainsChar(delimiters, ch)) last = static_cast<Integer>(pos + 1);
    pos += ch.size();
  }
  return last;
}

String AdjustLineBreaks(const String& s, TTextLineBreakStyle style) {
  const char* lineBreak = style == tlbsCRLF ? "\r\n" : "\n";
  String out;
  out.reserve(s.size() + s.size() / 16);
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    char pair = c == '\r' ? '\n' : '\r';
    if (i + 1 < s.size() && s[i + 1] == pair) ++i;
    out += lineBreak;
  }
  return out;
}

String WrapText(const String& line, const String& breakStr, const String& breakChars, Integer maxCol) {
  String out;
  size_t breakAt = String::npos;  // in out, just after the last break character of the line
  Integer column = 0, columnAtBreak = 0;
  char quote = 0;
  for (size_t pos = 0; pos < line.size();) {
    std::string_view ch = CharAt(line, pos);
    pos += ch.size();
    out += ch;
    if (ch == "\r" || ch == "\n") {
      column = 0;
      breakAt = String::npos;
      continue;
    }
    ++column;
    if (ch == "'" || ch == "\"") {
      if (quote == 0)
        quote = ch[0];
      else if (quote == ch[0])
        quote = 0;
    } else if (quote == 0 && ContainsChar(breakChars, ch)) {
      breakAt = out.size();
      columnAtBreak = column;
    }
    if (column > maxCol && breakAt != String::npos) {
      out.insert(breakAt, breakStr);
      column -= columnAtBreak;
      breakAt = String::npos;
    }
  }
  return out;
}

String WrapText(const String& line, Integer maxCol) { return WrapText(line, "\r\n", " -\t", maxCol); }

String LeftStr(const String& s, Integer count) {
  if (count <= 0) return {};
  return s.substr(0, Utf8Offset(s, static_cast<size_t>(count)));
}

String RightStr(const String& s, Integer count) {
  if (count <= 0) return {};
  size_t total = Utf8Length(s);
  if (static_cast<size_t>(count) >= total) return s;
  return s.substr(Utf8Offset(s, total - static_cast<size_t>(count)));
}

String MidStr(const String& s, Integer start, Integer count) {
  if (count <= 0) return {};
  size_t from = Utf8Offset(s, start < 1 ? 0 : static_cast<size_t>(start - 1));
  std::string_view rest = std::string_view(s).substr(from);
  return String(rest.substr(0, Utf8Offset(rest, static_cast<size_t>(count))));
}

bool AnsiStartsText(const String& subText, const String& text) {
  return MatchTextAt(text, 0, subText) != std::string_view::npos;
}

bool AnsiEndsText(const String& subText, const String& text) {
  if (subText.empty()) return true;
  for (size_t pos = 0; pos < text.size(); Utf8Next(text, pos))
    if (MatchTextAt(text, pos, subText) == text.size()) return true;
  return false;
}

bool AnsiContainsText(const String& text, const String& subText) {
  return !subText.empty() && FindText(text, subText, 0).start != std::string_view::npos;
}

String AnsiReplaceText(const String& text, const String& fromText, const String& toText) {
  return StringReplace(text, fromText, toText, {rfReplaceAll, rfIgnoreCase});
}
