#pragma once
// The character-level reader under the grammar interpreter: it skips blanks and comments and
// reads one token of the kind asked for at the current position, answering with the token's
// text or with "" when no such token stands there. The grammar decides which kind comes next.
// Every setting comes from a language grammar's parser section; the defaults are Pascal's.
//
// Positions are 1-based byte indexes into the source. Error positions are given as text: the
// line, a colon and the column, counting characters (a Chinese character is one column).

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/rtl/Types.h"

class TznParser : public TObject {
  VCL_DECLARE_CLASS(TznParser, TObject)
public:
  TznParser();

  // Clears the keywords and restores every default; the source stays.
  void ResetSettings();
  // Takes every setting of From (its keywords shared until either side adds one); the source
  // stays.
  void CopySettings(const TznParser& From);

  // Settings.
  const String& GetLineComment1() const { return lineComment1_; }
  void SetLineComment1(const String& Value) {
    lineComment1_ = Value;
    NoteClasses();
  }
  const String& GetLineComment2() const { return lineComment2_; }
  void SetLineComment2(const String& Value) {
    lineComment2_ = Value;
    NoteClasses();
  }
  // Opener, comma and closer ("{,}"); missing parts are empty and an empty opener never matches.
  const String& GetBlockComment1() const { return blockComment1_.Text; }
  void SetBlockComment1(const String& Value) {
    blockComment1_ = SplitComment(Value);
    NoteClasses();
  }
  const String& GetBlockComment2() const { return blockComment2_.Text; }
  void SetBlockComment2(const String& Value) {
    blockComment2_ = SplitComment(Value);
    NoteClasses();
  }
  const String& GetHexPrefix() const { return hexPrefix_; }
  void SetHexPrefix(const String& Value) {
    hexPrefix_ = Value;
    NoteClasses();
  }
  // Only the first character is used, as the string quote; a double quote turns on escapes.
  const String& GetQuoteChars() const { return quoteChars_; }
  void SetQuoteChars(const String& Value) {
    quoteChars_ = Value;
    NoteClasses();
  }
  // The identifier characters become exactly the bytes of Chars.
  void SetIdentChars(const String& Value);
  // Adds the bytes From..To to the identifier characters (UTF-8 and code-page text).
  void AddIdentChars(Byte From, Byte To);
  bool IsIdentChar(char C) const { return ClassOf(C) & ccIdent; }
  // Only the first character is used: where it stands among blanks, it and the line end after
  // it are skipped.
  const String& GetContinuationChar() const { return continuation_; }
  void SetContinuationChar(const String& Value) {
    continuation_ = Value;
    NoteClasses();
  }
  // Whether line ends count as blanks. When they do not, both carriage return and line feed are
  // tokens for ReadLineEnd, so sources with LF-only line ends read as those with CR LF.
  bool GetSkipLineEnds() const { return skipLineEnds_; }
  void SetSkipLineEnds(bool Value) {
    skipLineEnds_ = Value;
    NoteClasses();
  }
  bool GetMatchCase() const { return matchCase_; }
  void SetMatchCase(bool Value) { matchCase_ = Value; }
  void AddKeyword(const String& Keyword);
  // Whether S is a keyword: exactly with MatchCase, else ignoring case.
  bool IsKeyword(std::string_view S) const;

  // Reading state.
  void SetSource(const String& Value);
  Integer GetSourceSize() const { return size_; }
  Integer GetPosition() const { return cur_; }
  Integer GetTokenStart() const { return tokenStart_; }
  // Sets the position and the token start (for backtracking). Asked for at every step back, so
  // made inline.
  void MoveTo(Integer Position) { cur_ = tokenStart_ = std::clamp(Position, 1, size_ + 1); }

  void SkipBlanksAndComments();
  // One or more line ends (every following CR and LF); false, consuming nothing, when none.
  bool ReadLineEnd();
  String ReadIdentifier();
  String ReadWord() { return ReadIdentifier(); }
  // An identifier that is not a keyword.
  String ReadNonKeyword();
  // One printable punctuation character; no blanks are skipped before it.
  String ReadPunctuation();
  // Whether ReadPunctuation reads C.
  static bool IsPunctuation(char C);
  // A decimal, hexadecimal (with HexPrefix) or real number; hexadecimal numbers always come
  // out with "$" as their prefix.
  String ReadNumberToken();
  // A string literal of quoted parts and character codes ("#13"), given back between single
  // quotes whatever the source's quote character. An unclosed literal is not read.
  String ReadStringToken();
  // The text of a bracketed report expression up to its matching ">" (not consumed).
  String ReadBracketed();

  // What begins at the next token, past blanks and comments, without moving: the grammar
  // interpreter tries only the alternatives that can start there. It is described in place, in
  // what the interpreter keeps for the position, rather than returned and copied there.
  struct TPeek {
    char First = '\0';  // NUL at the end of the source
    Integer At = 0;     // where it begins
    // The identifier that starts there, "" when none; it views the source, so it holds until
    // the source changes.
    std::string_view Word;
    // The punctuation character there, as a view of the source like Word; "" when none.
    std::string_view Punctuation;
    bool Number = false;    // a digit or the hexadecimal prefix
    bool Quote = false;     // the string quote or "#"
    bool AsciiWord = true;  // Word holds no byte beyond ASCII
  };
  void Peek(TPeek& Token);

  // The current position as "line:column".
  String PositionToLineCol() const;
  String PositionToLineCol(Integer Position) const;
  // Appends the "line:column" of Position to Out.
  void AppendLineCol(String& Out, Integer Position) const;
  // The line (Y) and column (X) of Position. Inline, as the grammar interpreter asks it for every
  // element it places: positions come mostly in the order of the text, within the line of the
  // last answer, where a source without multi-byte characters needs no more than a subtraction.
  TPoint LineColOf(Integer Position) const {
    const size_t last = lastLine_;
    if (asciiSource_ && last <= lineTable_.size() && lineTable_[last - 1] < Position && Position <= size_ + 1 &&
        (last == lineTable_.size() || Position <= lineTable_[last]))
      return TPoint(Position - lineTable_[last - 1], static_cast<Integer>(last));
    return LineColOfAnywhere(Position);
  }
  // The position of a line and column, or -1 when the line is outside the source.
  Integer LineColToPosition(Integer Col, Integer Line) const;

private:
  struct TComment {
    String Text, Opener, Closer;
  };
  static TComment SplitComment(const String& Value);
  // What each byte is to the reader, one look-up per character instead of a comparison with each
  // setting: most characters before a token are plain blanks, and most after them open no
  // comment, continue no line and start a word, a punctuation character or a number.
  enum : Byte {
    ccIdent = 1,        // an identifier character (the setting, kept apart from the rest)
    ccDigit = 2,        // '0'..'9'
    ccBlank = 4,        // skipped before a token (line ends only when they are skipped)
    ccSpecial = 8,      // may open a comment or be the continuation character
    ccHexStart = 16,    // the first character of the hexadecimal prefix
    ccQuote = 32,       // the string quote or "#"
    ccPunctuation = 64  // what ReadPunctuation reads
  };
  Byte ClassOf(char C) const { return classes_[static_cast<unsigned char>(C)]; }
  // Sets every class but the identifier characters from the settings.
  void NoteClasses();

  char At(Integer Position) const { return src_[static_cast<size_t>(Position - 1)]; }
  bool StartsWithAt(Integer Position, const String& Text) const;
  bool SkipComment();
  bool ReadDigits(bool Hex);
  bool ReadInteger();
  bool ReadReal();
  bool ReadQuotedPart(String& Out);
  bool ReadCodePart(String& Out);

  String lineComment1_, lineComment2_, hexPrefix_, quoteChars_, continuation_;
  TComment blockComment1_, blockComment2_;
  std::array<Byte, 256> classes_{};
  bool skipLineEnds_ = true, matchCase_ = false;
  // Words are looked up as they stand in the source, without a text made of them: exactly, and
  // ignoring ASCII case.
  struct TExactHash {
    using is_transparent = void;
    size_t operator()(std::string_view S) const { return std::hash<std::string_view>()(S); }
  };
  struct TNoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view S) const;
  };
  struct TNoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view A, std::string_view B) const;
  };
  struct TKeywords {
    std::unordered_set<String, TExactHash, std::equal_to<>> Exact;
    std::unordered_set<String, TNoCaseHash, TNoCaseEqual> NoCase;
    size_t Longest = 0;  // no longer word is a keyword
  };
  std::shared_ptr<TKeywords> keywords_;

  String src_ = String(1, '\0');  // the text and one NUL as the end marker
  Integer size_ = 0, cur_ = 1, tokenStart_ = 1;
  // The line (1-based) Position stands in.
  Integer LineOf(Integer Position) const;
  // LineColOf for any position and source.
  TPoint LineColOfAnywhere(Integer Position) const;

  std::vector<Integer> lineTable_ = {0};
  mutable size_t lastLine_ = 1;  // the line LineOf found last
  bool asciiSource_ = true;      // no byte of a multi-byte character: columns count bytes
};

// Inline, as the grammar interpreter describes every token position by it: a call cost about as
// much as the description of a short word.
inline void TznParser::Peek(TPeek& Token) {
  // Most tokens follow plain blanks, skipped here; a comment or a continuation is left to
  // SkipBlanksAndComments.
  Integer at = cur_;
  while (at <= size_ && (ClassOf(At(at)) & ccBlank)) ++at;
  if (at <= size_ && (ClassOf(At(at)) & ccSpecial)) {
    const Integer saved = cur_, savedTokenStart = tokenStart_;
    cur_ = at;
    SkipBlanksAndComments();
    at = cur_;
    cur_ = saved;
    tokenStart_ = savedTokenStart;
  }
  // Every field is written in every case, the description being kept from position to position.
  // The end marker, NUL, is described as no token: it is no digit, punctuation or start of a
  // word, and a hexadecimal prefix cannot fit there; only the quote is asked for apart, as a
  // grammar could make NUL its quote character.
  const char* const first = src_.data() + (at - 1);
  const Byte cls = ClassOf(*first);
  Token.First = *first;
  Token.At = at;
  Token.Number = (cls & ccDigit) || ((cls & ccHexStart) && StartsWithAt(at, hexPrefix_));
  Token.Quote = (cls & ccQuote) && at <= size_;
  Token.Punctuation = std::string_view(first, cls & ccPunctuation ? 1 : 0);
  const char* end = first;
  unsigned char bits = 0;
  if ((cls & (ccIdent | ccDigit)) == ccIdent) {
    const char* const last = src_.data() + size_;
    for (; end < last && (ClassOf(*end) & ccIdent); ++end) bits |= static_cast<unsigned char>(*end);
  }
  Token.Word = std::string_view(first, static_cast<size_t>(end - first));
  Token.AsciiWord = bits < 0x80;
}
