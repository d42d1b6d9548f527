#include <gtest/gtest.h>

#include <functional>

#include "script/zn_iparser.h"

namespace {

using TRead = std::function<String(TznParser&)>;

String ReadOnce(TznParser& lexer, const String& source, const TRead& read) {
  lexer.SetSource(source);
  return read(lexer);
}

// The rest of the source after the token.
String Rest(const TznParser& lexer, const String& source) {
  return source.substr(static_cast<size_t>(lexer.GetPosition() - 1));
}

TEST(LexerTest, NumbersAndWhatTheyLeave) {
  struct Case {
    const char* HexPrefix;
    const char* Source;
    const char* Token;
    const char* Left;
  } cases[] = {
      {"$", "$1F", "$1F", ""},   {"0x", "0x1F", "$1F", ""}, {"0x", "0x", "", "0x"},    {"$", "1e5", "1e5", ""},
      {"$", "1e", "1", "e"},     {"$", "1.x", "1", ".x"},   {"$", "1..5", "1", "..5"}, {"$", "2.5E-3;", "2.5E-3", ";"},
      {"$", "  42 ", "42", " "}, {"$", "x", "", "x"},       {"$", "1e+", "1", "e+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Source);
    TznParser lexer;
    lexer.SetHexPrefix(c.HexPrefix);
    EXPECT_EQ(ReadOnce(lexer, c.Source, [](TznParser& l) { return l.ReadNumberToken(); }), c.Token);
    EXPECT_EQ(Rest(lexer, c.Source), c.Left);
  }
}

TEST(LexerTest, StringLiteralsInBothQuotingModes) {
  struct Case {
    const char* Quote;
    const char* Source;
    const char* Token;
  } cases[] = {
      {"'", "'it''s'", "'it's'"},
      {"'", "'a'#13#10'b'", "'a\r\nb'"},
      {"'", "#$41#66", "'AB'"},
      {"'", "'a\\n'", "'a\\n'"},
      {"'", "''", "''"},
      {"'", "'中文'", "'中文'"},
      {"\"", "\"\\t\"", "'t'"},
      {"\"", "\"a\\nb\\r\\x41\\x\\\\\\\"\"", "'a\nb\rA\\\"'"},
      {"\"", "\"say \"\"\"", "'say '"},  // a quote always closes in escape mode
      {"\"", "\"\\x4e2d\"", "'中'"},
      {"'", "'open", ""},
      {"\"", "\"a\\\"", ""},
      {"'", "'line\nend'", ""},
      {"'", "#", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Source);
    TznParser lexer;
    lexer.SetQuoteChars(c.Quote);
    EXPECT_EQ(ReadOnce(lexer, c.Source, [](TznParser& l) { return l.ReadStringToken(); }), c.Token);
    if (String(c.Token).empty()) {
      EXPECT_EQ(lexer.GetPosition(), 1);
    }
  }
}

TEST(LexerTest, CommentsAreSkippedWithTheMarkersOfTheGrammar) {
  TznParser lexer;
  lexer.SetSource("// line\n { block } (* other *) name");
  EXPECT_EQ(lexer.ReadIdentifier(), "name");
  lexer.SetSource("{ never closed");
  EXPECT_EQ(lexer.ReadIdentifier(), "");
  EXPECT_EQ(lexer.GetPosition(), lexer.GetSourceSize() + 1);
  // A line-comment marker made of letters matches the start of a word, and case matters.
  lexer.SetLineComment2("rem");
  lexer.SetSource("remark\nREM x");
  EXPECT_EQ(lexer.ReadIdentifier(), "REM");
}

TEST(LexerTest, IdentifiersKeywordsAndCase) {
  TznParser lexer;
  lexer.AddKeyword("begin");
  EXPECT_EQ(ReadOnce(lexer, "BEGIN", [](TznParser& l) { return l.ReadNonKeyword(); }), "");
  EXPECT_EQ(ReadOnce(lexer, "BEGIN", [](TznParser& l) { return l.ReadWord(); }), "BEGIN");
  EXPECT_EQ(ReadOnce(lexer, "1abc", [](TznParser& l) { return l.ReadIdentifier(); }), "");
  EXPECT_EQ(ReadOnce(lexer, "_a1+", [](TznParser& l) { return l.ReadIdentifier(); }), "_a1");
  lexer.SetMatchCase(true);
  EXPECT_TRUE(lexer.IsKeyword("begin"));
  EXPECT_FALSE(lexer.IsKeyword("Begin"));
  EXPECT_EQ(ReadOnce(lexer, "数量", [](TznParser& l) { return l.ReadIdentifier(); }), "");
  lexer.AddIdentChars(128, 255);
  EXPECT_EQ(ReadOnce(lexer, "数量 := 1", [](TznParser& l) { return l.ReadIdentifier(); }), "数量");
}

TEST(LexerTest, PunctuationIsOneCharacterWithoutSkippingBlanks) {
  TznParser lexer;
  EXPECT_EQ(ReadOnce(lexer, ":=", [](TznParser& l) { return l.ReadPunctuation(); }), ":");
  EXPECT_EQ(ReadOnce(lexer, " :", [](TznParser& l) { return l.ReadPunctuation(); }), "");
  EXPECT_EQ(ReadOnce(lexer, "a", [](TznParser& l) { return l.ReadPunctuation(); }), "");
  EXPECT_EQ(ReadOnce(lexer, "", [](TznParser& l) { return l.ReadPunctuation(); }), "");
}

TEST(LexerTest, LineEndsAreTokensWhenTheGrammarSaysSoWhateverTheirStyle) {
  for (const char* eol : {"\r\n", "\n"}) {
    SCOPED_TRACE(testing::PrintToString(eol));
    TznParser lexer;
    lexer.SetSkipLineEnds(false);
    lexer.SetLineComment1("'");
    lexer.SetSource(String("a ' note") + eol + eol + "b");
    EXPECT_EQ(lexer.ReadIdentifier(), "a");
    EXPECT_TRUE(lexer.ReadLineEnd());  // the comment leaves its line end
    EXPECT_FALSE(lexer.ReadLineEnd());
    EXPECT_EQ(lexer.ReadIdentifier(), "b");
  }
  TznParser skipping;
  skipping.SetSource("a\r\nb");
  skipping.ReadIdentifier();
  EXPECT_FALSE(skipping.ReadLineEnd());
}

TEST(LexerTest, AContinuationCharacterJoinsLinesEvenManyTimesOver) {
  TznParser lexer;
  lexer.SetSkipLineEnds(false);
  lexer.SetContinuationChar("_");
  lexer.SetIdentChars("abc");
  lexer.SetSource("a _\r\n  b");
  EXPECT_EQ(lexer.ReadIdentifier(), "a");
  EXPECT_EQ(lexer.ReadIdentifier(), "b");
  String many(200000, '_');
  lexer.SetSource(many + "\nc");
  EXPECT_EQ(lexer.ReadIdentifier(), "c");
}

TEST(LexerTest, BracketedTextRunsToTheMatchingBracketOutsideQuotes) {
  TznParser lexer;
  lexer.SetSource("Lines.\"a>b\"> rest");
  EXPECT_EQ(lexer.ReadBracketed(), "Lines.\"a>b\"");
  EXPECT_EQ(lexer.GetPosition(), 12);
  lexer.SetSource("x[<y>]'>'> z");
  EXPECT_EQ(lexer.ReadBracketed(), "x[<y>]'>'");
  lexer.SetSource("unclosed <");
  EXPECT_EQ(lexer.ReadBracketed(), "unclosed <");
}

TEST(LexerTest, PositionsAskedInAnyOrderGiveTheirOwnLine) {
  // Forward, backward, repeated, outside the text, and after a new, shorter source.
  TznParser lexer;
  lexer.SetSource("a\nbb\n\nccc\nd");
  const Integer order[] = {1, 2, 3, 5, 6, 7, 8, 11, 12, 13, 12, 4, 1, 9, 9, 0, -4, 13, 14, 30, 2};
  for (Integer position : order) {
    // The line: one more than the line ends before the position.
    Integer line = 1;
    for (Integer i = 1; i < position && i <= 13; ++i)
      line += String("a\nbb\n\nccc\nd")[static_cast<size_t>(i - 1)] == '\n';
    EXPECT_EQ(lexer.PositionToLineCol(position).substr(0, 2), std::to_string(line) + ":") << position;
  }
  lexer.SetSource("x\ny");
  EXPECT_EQ(lexer.PositionToLineCol(3), "2:1");
  EXPECT_EQ(lexer.PositionToLineCol(13), "2:2");
  EXPECT_EQ(lexer.PositionToLineCol(1), "1:1");
}

TEST(LexerTest, PositionsAsLineAndColumn) {
  TznParser lexer;
  const String source = "ab\r\ncd\n中文x\n";
  lexer.SetSource(source);
  struct Case {
    Integer Position;
    const char* LineCol;
  } cases[] = {{1, "1:1"}, {2, "1:2"},  {4, "1:4"},  {5, "2:1"},  {7, "2:3"},
               {8, "3:1"}, {11, "3:2"}, {14, "3:3"}, {15, "3:4"}, {16, "4:1"}};
  for (const Case& c : cases) {
    EXPECT_EQ(lexer.PositionToLineCol(c.Position), c.LineCol) << c.Position;
    lexer.MoveTo(c.Position);
    EXPECT_EQ(lexer.PositionToLineCol(), c.LineCol);
  }
  EXPECT_EQ(lexer.LineColToPosition(1, 1), 1);
  EXPECT_EQ(lexer.LineColToPosition(1, 2), 5);
  EXPECT_EQ(lexer.LineColToPosition(3, 3), 14);
  EXPECT_EQ(lexer.LineColToPosition(1, 0), -1);
  EXPECT_EQ(lexer.LineColToPosition(1, 5), -1);
  // A source of single-byte characters only, whose columns are counted by bytes.
  lexer.SetSource("ab\r\ncd\n");
  for (const Case& c : {Case{2, "1:2"}, Case{5, "2:1"}, Case{7, "2:3"}, Case{8, "3:1"}, Case{20, "3:1"}})
    EXPECT_EQ(lexer.PositionToLineCol(c.Position), c.LineCol) << c.Position;
  // Columns past a line's end go on into the next lines, and never past the end of the source.
  struct Back {
    Integer Col, Line, Position;
  } backs[] = {{1, 1, 1}, {3, 2, 7}, {1, 3, 8}, {5, 1, 5}, {10, 2, 8}, {0, 2, 5}, {-3, 1, 1}, {1, 4, -1}};
  for (const Back& b : backs) EXPECT_EQ(lexer.LineColToPosition(b.Col, b.Line), b.Position) << b.Col << ":" << b.Line;
}

// Lexers given one set of settings share its keywords; adding one to either leaves the other's.
TEST(LexerTest, CopiedSettingsKeepTheirOwnKeywords) {
  TznParser prepared;
  prepared.SetHexPrefix("0x");
  prepared.AddKeyword("begin");
  TznParser lexer;
  lexer.CopySettings(prepared);
  lexer.AddKeyword("end");
  EXPECT_EQ(lexer.GetHexPrefix(), "0x");
  EXPECT_TRUE(lexer.IsKeyword("BEGIN"));
  EXPECT_TRUE(lexer.IsKeyword("end"));
  EXPECT_FALSE(prepared.IsKeyword("end"));
}

TEST(LexerTest, ResetSettingsRestoresTheDefaults) {
  TznParser lexer;
  lexer.SetHexPrefix("0x");
  lexer.SetQuoteChars("\"");
  lexer.SetBlockComment1("/*,*/");
  lexer.AddKeyword("x");
  lexer.SetSkipLineEnds(false);
  lexer.ResetSettings();
  EXPECT_EQ(lexer.GetHexPrefix(), "$");
  EXPECT_EQ(lexer.GetQuoteChars(), "'");
  EXPECT_EQ(lexer.GetBlockComment1(), "{,}");
  EXPECT_EQ(lexer.GetBlockComment2(), "(*,*)");
  EXPECT_EQ(lexer.GetLineComment1(), "//");
  EXPECT_FALSE(lexer.IsKeyword("x"));
  EXPECT_TRUE(lexer.GetSkipLineEnds());
}

}  // namespace
