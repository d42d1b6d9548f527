#include "script/zn_iparser.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "script/zn_xml.h"

VCL_IMPLEMENT_CLASS(TznParser)

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

bool IsHexDigit(char C) { return IsDigit(C) || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f'); }

Integer HexValue(char C) {
  if (IsDigit(C)) return C - '0';
  return (C | 0x20) - 'a' + 10;
}

bool IsLineEnd(char C) { return C == '\r' || C == '\n'; }

// A character code from a string literal as text; false for codes no character has.
bool AppendCode(String& Out, Int64 Code) {
  if (Code < 0 || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return false;
  Utf8Append(Out, static_cast<char32_t>(Code));
  return true;
}

bool IsContinuationByte(char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; }

}  // namespace

TznParser::TznParser() { ResetSettings(); }

TznParser::TComment TznParser::SplitComment(const String& Value) {
  TComment c;
  c.Text = Value;
  size_t comma = Value.find(',');
  c.Opener = Value.substr(0, comma);
  if (comma != String::npos) c.Closer = Value.substr(comma + 1);
  return c;
}

void TznParser::NoteClasses() {
  for (size_t i = 0; i < classes_.size(); ++i) {
    const char c = static_cast<char>(i);
    Byte cls = classes_[i] & ccIdent;
    if (IsDigit(c)) cls |= ccDigit;
    if (i <= 32 && (skipLineEnds_ || !IsLineEnd(c))) cls |= ccBlank;
    if (IsPunctuation(c)) cls |= ccPunctuation;
    if (c == (quoteChars_.empty() ? '\'' : quoteChars_[0]) || c == '#') cls |= ccQuote;
    classes_[i] = cls;
  }
  auto mark = [&](const String& Text, Byte Class) {
    if (!Text.empty()) classes_[static_cast<unsigned char>(Text[0])] |= Class;
  };
  for (const String* opener : {&lineComment1_, &lineComment2_, &blockComment1_.Opener, &blockComment2_.Opener})
    mark(*opener, ccSpecial);
  mark(continuation_, ccSpecial);
  mark(hexPrefix_, ccHexStart);
}

void TznParser::ResetSettings() {
  keywords_ = std::make_shared<TKeywords>();
  lineComment1_ = "//";
  lineComment2_.clear();
  blockComment1_ = SplitComment("{,}");
  blockComment2_ = SplitComment("(*,*)");
  hexPrefix_ = "$";
  quoteChars_ = "'";
  continuation_.clear();
  skipLineEnds_ = true;
  matchCase_ = false;
  SetIdentChars("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
  NoteClasses();
}

void TznParser::SetIdentChars(const String& Value) {
  for (Byte& cls : classes_) cls &= static_cast<Byte>(~ccIdent);
  for (char c : Value) classes_[static_cast<unsigned char>(c)] |= ccIdent;
}

void TznParser::AddIdentChars(Byte From, Byte To) {
  for (Integer c = From; c <= To; ++c) classes_[static_cast<size_t>(c)] |= ccIdent;
}

void TznParser::CopySettings(const TznParser& From) {
  lineComment1_ = From.lineComment1_;
  lineComment2_ = From.lineComment2_;
  hexPrefix_ = From.hexPrefix_;
  quoteChars_ = From.quoteChars_;
  continuation_ = From.continuation_;
  blockComment1_ = From.blockComment1_;
  blockComment2_ = From.blockComment2_;
  classes_ = From.classes_;
  skipLineEnds_ = From.skipLineEnds_;
  matchCase_ = From.matchCase_;
  keywords_ = From.keywords_;
}

size_t TznParser::TNoCaseHash::operator()(std::string_view S) const {
  size_t hash = 14695981039346656037ULL;  // FNV-1a over the upper-case letters
  for (char c : S) hash = (hash ^ static_cast<unsigned char>(AsciiUpper(c))) * 1099511628211ULL;
  return hash;
}

bool TznParser::TNoCaseEqual::operator()(std::string_view A, std::string_view B) const {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                    [](char X, char Y) { return AsciiUpper(X) == AsciiUpper(Y); });
}

void TznParser::AddKeyword(const String& Keyword) {
  if (keywords_.use_count() > 1) keywords_ = std::make_shared<TKeywords>(*keywords_);
  keywords_->Exact.insert(Keyword);
  keywords_->NoCase.insert(Keyword);
  keywords_->Longest = std::max(keywords_->Longest, Keyword.size());
}

bool TznParser::IsKeyword(std::string_view S) const {
  // Asked for every word the grammar interpreter looks at: a word longer than every keyword
  // (most names) is no keyword without a look-up.
  if (S.size() > keywords_->Longest) return false;
  return matchCase_ ? keywords_->Exact.contains(S) : keywords_->NoCase.contains(S);
}

void TznParser::SetSource(const String& Value) {
  // The end marker goes in with the text, not after it: appending it could copy the text again.
  src_.reserve(Value.size() + 1);
  src_.assign(Value);
  src_ += '\0';
  size_ = static_cast<Integer>(Value.size());
  cur_ = tokenStart_ = 1;
  lineTable_.assign(1, 0);
  lastLine_ = 1;
  // Every compile sets its text: the line ends are found by memchr, and whether any character is
  // above ASCII by one pass without a branch per character.
  const char* const text = Value.data();
  const char* const end = text + Value.size();
  for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))); ++p)
    lineTable_.push_back(static_cast<Integer>(p - text) + 1);
  unsigned char bits = 0;
  for (char c : Value) bits |= static_cast<unsigned char>(c);
  asciiSource_ = bits < 0x80;
}

bool TznParser::StartsWithAt(Integer Position, const String& Text) const {
  if (Text.empty() || Position < 1 || Position + static_cast<Integer>(Text.size()) - 1 > size_) return false;
  // Compared a character at a time: the texts are comment openers and the hexadecimal prefix, a
  // character or two, asked for at every opening bracket and number, and a call of a general
  // comparison cost more than these few characters.
  const char* at = src_.data() + (Position - 1);
  for (char c : Text)
    if (*at++ != c) return false;
  return true;
}

// One comment at the position, whose character begins a comment opener, skipped; false when
// none starts there.
bool TznParser::SkipComment() {
  if (StartsWithAt(cur_, lineComment1_) || StartsWithAt(cur_, lineComment2_)) {
    while (cur_ <= size_ && At(cur_) != '\n') ++cur_;
    return true;
  }
  for (const TComment* c : {&blockComment1_, &blockComment2_}) {
    if (!StartsWithAt(cur_, c->Opener)) continue;
    cur_ += static_cast<Integer>(c->Opener.size());
    while (cur_ <= size_ && !StartsWithAt(cur_, c->Closer)) ++cur_;
    if (cur_ <= size_) cur_ += static_cast<Integer>(c->Closer.size());
    return true;
  }
  return false;
}

void TznParser::SkipBlanksAndComments() {
  // A continuation character asks for the line end after the next blanks and comments; each one
  // seen adds such a request (kept as a count rather than by recursion, so a long run of them
  // cannot exhaust the stack).
  Integer lineEndsWanted = 0;
  for (;;) {
    while (cur_ <= size_ && (ClassOf(At(cur_)) & ccBlank)) ++cur_;
    // Most positions start no comment and continue no line, which their class tells.
    if (cur_ <= size_ && (ClassOf(At(cur_)) & ccSpecial)) {
      if (!continuation_.empty() && At(cur_) == continuation_[0]) {
        ++cur_;
        ++lineEndsWanted;
        continue;
      }
      if (cur_ < size_ && SkipComment()) continue;
    }
    if (lineEndsWanted == 0) break;
    --lineEndsWanted;
    while (cur_ <= size_ && IsLineEnd(At(cur_))) ++cur_;
  }
  tokenStart_ = cur_;
}

bool TznParser::ReadLineEnd() {
  SkipBlanksAndComments();
  if (cur_ > size_ || !IsLineEnd(At(cur_))) return false;
  while (cur_ <= size_ && IsLineEnd(At(cur_))) ++cur_;
  return true;
}

String TznParser::ReadIdentifier() {
  SkipBlanksAndComments();
  Integer start = cur_;
  if (cur_ > size_ || !IsIdentChar(At(cur_)) || IsDigit(At(cur_))) return String();
  while (cur_ <= size_ && IsIdentChar(At(cur_))) ++cur_;
  return src_.substr(static_cast<size_t>(start - 1), static_cast<size_t>(cur_ - start));
}

bool TznParser::IsPunctuation(char C) {
  return (C >= 33 && C <= 47) || (C >= 58 && C <= 64) || (C >= 91 && C <= 96) || (C >= 123 && C <= 126);
}

String TznParser::ReadNonKeyword() {
  String s = ReadIdentifier();
  return IsKeyword(s) ? String() : s;
}

String TznParser::ReadPunctuation() {
  if (cur_ > size_) return String();
  char c = At(cur_);
  if (!IsPunctuation(c)) return String();
  ++cur_;
  return String(1, c);
}

bool TznParser::ReadDigits(bool Hex) {
  Integer start = cur_;
  while (cur_ <= size_ && (Hex ? IsHexDigit(At(cur_)) : IsDigit(At(cur_)))) ++cur_;
  return cur_ > start;
}

bool TznParser::ReadInteger() {
  if (StartsWithAt(cur_, hexPrefix_)) {
    cur_ += static_cast<Integer>(hexPrefix_.size());
    return ReadDigits(true);
  }
  return ReadDigits(false);
}

bool TznParser::ReadReal() {
  if (!ReadInteger()) return false;
  if (cur_ <= size_ && At(cur_) == '.') {
    ++cur_;
    if (!ReadDigits(false)) return false;
  }
  if (cur_ <= size_ && (At(cur_) == 'E' || At(cur_) == 'e')) {
    Integer e = cur_++;
    if (cur_ <= size_ && (At(cur_) == '+' || At(cur_) == '-')) ++cur_;
    if (!ReadDigits(false)) cur_ = e;  // an exponent without digits is not part of the number
  }
  return true;
}

String TznParser::ReadNumberToken() {
  SkipBlanksAndComments();
  Integer start = cur_;
  if (!ReadReal()) {
    cur_ = start;
    if (!ReadInteger()) {
      cur_ = start;
      return String();
    }
  }
  // Made where it is returned: a token kept in a variable was moved out of it again.
  const std::string_view token(src_.data() + (tokenStart_ - 1), static_cast<size_t>(cur_ - tokenStart_));
  if (hexPrefix_.empty() || hexPrefix_ == std::string_view("$")) return String(token);
  return StringReplace(String(token), hexPrefix_, "$", {rfReplaceAll});
}

bool TznParser::ReadQuotedPart(String& Out) {
  const char quote = quoteChars_.empty() ? '\'' : quoteChars_[0];
  const bool escapes = quoteChars_ == "\"";
  if (cur_ > size_ || At(cur_) != quote) return false;
  Integer open = cur_++;
  String part;
  auto fail = [&] {
    cur_ = open;
    return false;
  };
  auto forbidden = [](char C) {
    auto code = static_cast<unsigned char>(C);
    return code < 32 && C != '\t';
  };
  for (;;) {
    if (cur_ > size_) return fail();
    char c = At(cur_);
    if (forbidden(c)) return fail();
    if (c == quote) {
      if (!escapes && cur_ + 1 <= size_ && At(cur_ + 1) == quote) {
        part += quote;
        cur_ += 2;
        continue;
      }
      ++cur_;
      break;
    }
    if (escapes && c == '\\') {
      ++cur_;
      if (cur_ > size_ || forbidden(At(cur_))) return fail();
      char e = At(cur_++);
      switch (e | 0x20) {
        case 'n': part += '\n'; break;
        case 'r': part += '\r'; break;
        case 'x': {
          Int64 code = 0;
          bool digits = false;
          while (cur_ <= size_ && IsHexDigit(At(cur_))) {
            code = std::min<Int64>(code * 16 + HexValue(At(cur_++)), 0x7FFFFFFF);
            digits = true;
          }
          if (digits && !AppendCode(part, code)) return fail();
          break;
        }
        default: part += e;
      }
      continue;
    }
    part += c;
    ++cur_;
  }
  Out += part;
  return true;
}

bool TznParser::ReadCodePart(String& Out) {
  if (cur_ > size_ || At(cur_) != '#') return false;
  Integer hash = cur_++;
  Integer digitsStart = cur_;
  bool hex = StartsWithAt(cur_, hexPrefix_);
  if (!ReadInteger()) {
    cur_ = hash;
    return false;
  }
  if (hex) digitsStart += static_cast<Integer>(hexPrefix_.size());
  Int64 code = 0;
  for (Integer i = digitsStart; i < cur_; ++i)
    code = std::min<Int64>(code * (hex ? 16 : 10) + HexValue(At(i)), 0x7FFFFFFF);
  if (!AppendCode(Out, code)) {
    cur_ = hash;
    return false;
  }
  return true;
}

String TznParser::ReadStringToken() {
  SkipBlanksAndComments();
  String text;
  bool any = false;
  while (ReadQuotedPart(text) || ReadCodePart(text)) any = true;
  return any ? "'" + text + "'" : String();
}

String TznParser::ReadBracketed() {
  Integer start = cur_, depth = 1;
  bool inDouble = false, inSingle = false;
  for (; cur_ <= size_; ++cur_) {
    char c = At(cur_);
    if (!inDouble && !inSingle) {
      if (c == '<' || c == '[') ++depth;
      if (c == '>' || c == ']') --depth;
      if (depth == 0) break;
    }
    if (c == '"' && !inSingle) inDouble = !inDouble;
    if (c == '\'' && !inDouble) inSingle = !inSingle;
  }
  return src_.substr(static_cast<size_t>(start - 1), static_cast<size_t>(cur_ - start));
}

String TznParser::PositionToLineCol() const { return PositionToLineCol(cur_); }

String TznParser::PositionToLineCol(Integer Position) const {
  String text;
  AppendLineCol(text, Position);
  return text;
}

Integer TznParser::LineOf(Integer Position) const {
  // Positions are mostly asked for in the order of the text: the line of the last answer, or the
  // one after it, usually holds the next position too.
  const size_t lines = lineTable_.size();
  if (const size_t last = lastLine_; last <= lines && lineTable_[last - 1] < Position) {
    if (last == lines || Position <= lineTable_[last]) return static_cast<Integer>(last);
    if (last + 1 == lines || Position <= lineTable_[last + 1]) return static_cast<Integer>(lastLine_ = last + 1);
  }
  auto it = std::lower_bound(lineTable_.begin(), lineTable_.end(), Position);
  auto line = static_cast<size_t>(it - lineTable_.begin());
  if (line == 0) return 1;  // positions below 1 count as the first line
  lastLine_ = line;
  return static_cast<Integer>(line);
}

void TznParser::AppendLineCol(String& Out, Integer Position) const { AppendSourcePos(Out, LineColOf(Position)); }

TPoint TznParser::LineColOfAnywhere(Integer Position) const {
  Integer line = LineOf(Position);
  Integer lineStart = lineTable_[static_cast<size_t>(line - 1)];
  Integer column = 1;
  if (asciiSource_) {
    // One byte, one column.
    column += std::max(0, std::min(Position, size_ + 1) - lineStart - 1);
  } else {
    for (Integer i = lineStart + 1; i < Position && i <= size_; ++i)
      if (!IsContinuationByte(At(i))) ++column;
  }
  return TPoint(column, line);
}

Integer TznParser::LineColToPosition(Integer Col, Integer Line) const {
  if (Line < 1 || Line > static_cast<Integer>(lineTable_.size())) return -1;
  Integer position = lineTable_[static_cast<size_t>(Line - 1)] + 1;
  if (asciiSource_) return std::min(position + std::max(Col, 1) - 1, size_ + 1);
  for (Integer column = 1; column < Col && position <= size_; ++column) {
    ++position;
    while (position <= size_ && IsContinuationByte(At(position))) ++position;
  }
  return position;
}
