#pragma once
// The platform's string routines over UTF-8 String.
//
// Positions and lengths: Pos, PosEx, AnsiPos, Copy, Delete, Insert, IsDelimiter and
// LastDelimiter count BYTES of the UTF-8 text, 1-based, with 0 meaning "not found" - the same
// unit as String::size(). Searching never finds a match that starts inside a character, because
// UTF-8 sequences cannot overlap.
// LeftStr, RightStr, MidStr and ReverseString count whole CHARACTERS (code points), so they
// never cut a character in two.
//
// Case: the plain routines (UpperCase, LowerCase, CompareText, SameText) touch ASCII letters
// only and compare bytes. The Ansi routines map the case of every character the C library knows
// (Latin, Greek, Cyrillic, ...); Chinese and other caseless characters stay as they are.
// Ansi comparison orders characters by their lower-case code point, so 'a' < 'B' < 'c' and
// punctuation sorts before letters; Chinese text is therefore in code point order (not pinyin).
// AnsiCompareStr breaks a case-insensitive tie by putting the lower-case letter first
// ("a" < "A" < "b").

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "platform/rtl/System.h"

// An ASCII letter in upper (lower) case; any other character as it is, whatever its unit (a
// UTF-8 byte, a UTF-16 unit, a code point): names, keywords and format letters are ASCII and read
// in either case, whatever locale the process runs in.
template <class TChar>
constexpr TChar AsciiUpper(TChar c) {
  return c >= TChar('a') && c <= TChar('z') ? TChar(c - ('a' - 'A')) : c;
}
template <class TChar>
constexpr TChar AsciiLower(TChar c) {
  return c >= TChar('A') && c <= TChar('Z') ? TChar(c + ('a' - 'A')) : c;
}

String UpperCase(const String& s);
String LowerCase(const String& s);
String AnsiUpperCase(const String& s);
String AnsiLowerCase(const String& s);

// Comparisons return < 0, 0 or > 0.
int CompareStr(const String& a, const String& b);
int CompareText(const String& a, const String& b);
bool SameText(const String& a, const String& b);
int AnsiCompareStr(const String& a, const String& b);
int AnsiCompareText(const String& a, const String& b);
bool AnsiSameStr(const String& a, const String& b);
bool AnsiSameText(const String& a, const String& b);
// A hash equal for every two texts AnsiCompareText finds equal, for tables looked up by name
// without regard to case; the two function objects key such a table.
size_t AnsiTextHash(std::string_view s);
struct TAnsiTextHash {
  size_t operator()(const String& s) const { return AnsiTextHash(s); }
};
struct TAnsiTextEqual {
  bool operator()(const String& a, const String& b) const { return AnsiCompareText(a, b) == 0; }
};

// Remove the characters <= ' ' (blanks and control characters) at the ends.
String Trim(const String& s);
String TrimLeft(const String& s);
String TrimRight(const String& s);

Integer Pos(const String& substr, const String& s);
// Searches from byte position offset (1-based); 0 when not found or offset is out of range.
Integer PosEx(const String& substr, const String& s, Integer offset = 1);
Integer AnsiPos(const String& substr, const String& s);

// Count bytes from the 1-based index; an index below 1 counts as 1, everything is clamped to
// the text.
String Copy(const String& s, Integer index, Integer count);
// Does nothing when index is outside 1..Length(s) or count <= 0.
void Delete(String& s, Integer index, Integer count);
// An index below 1 inserts at the front, one past the end or more appends.
void Insert(const String& source, String& s, Integer index);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
// The set [rfReplaceAll, rfIgnoreCase] is written {rfReplaceAll, rfIgnoreCase}.
class TReplaceFlags {
public:
  TReplaceFlags() = default;
  TReplaceFlags(std::initializer_list<TReplaceFlag> flags) {
    for (auto f : flags) bits_ |= 1u << f;
  }
  bool Contains(TReplaceFlag f) const { return (bits_ >> f) & 1u; }

private:
  unsigned bits_ = 0;
};

// rfIgnoreCase compares like AnsiSameText, character by character.
String StringReplace(const String& s, const String& oldPattern, const String& newPattern, TReplaceFlags flags);

String StringOfChar(char ch, Integer count);
String DupeString(const String& s, Integer count);
String ReverseString(const String& s);

String QuotedStr(const String& s);
String AnsiQuotedStr(const String& s, char quote);
// Takes a quoted string from the front of text: the result has doubled quotes made single, and
// text is advanced past the closing quote (to its end when the quote is never closed). When
// text does not start with quote the result is empty and text is untouched.
String AnsiExtractQuotedStr(std::string_view& text, char quote);
// The quoted string that starts s with the quotes removed; s itself when it does not start with
// quote or the quote is never closed.
String AnsiDequotedStr(const String& s, char quote);

// Whether the character at byte index (1-based) is one of the characters of delimiters.
bool IsDelimiter(const String& delimiters, const String& s, Integer index);
// Byte index (1-based) of the last character of s that is one of delimiters; 0 when none.
Integer LastDelimiter(const String& delimiters, const String& s);

enum TTextLineBreakStyle { tlbsLF, tlbsCRLF };
// CR, LF, CR LF and LF CR each become one line break of the given style.
String AdjustLineBreaks(const String& s, TTextLineBreakStyle style = tlbsCRLF);

// Breaks text longer than maxCol characters after the last of breakChars that fits, inserting
// breakStr; text inside '...' or "..." is not broken, existing CR/LF start a new line.
String WrapText(const String& line, const String& breakStr, const String& breakChars, Integer maxCol);
// Breaks with CR LF after a blank, '-' or a tab.
String WrapText(const String& line, Integer maxCol = 45);

String LeftStr(const String& s, Integer count);
String RightStr(const String& s, Integer count);
// Characters from the 1-based character index start.
String MidStr(const String& s, Integer start, Integer count);

bool AnsiStartsText(const String& subText, const String& text);
bool AnsiEndsText(const String& subText, const String& text);
bool AnsiContainsText(const String& text, const String& subText);
// Replaces every occurrence of fromText, ignoring case.
String AnsiReplaceText(const String& text, const String& fromText, const String& toText);
