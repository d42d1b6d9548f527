#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/Strings.h"

TEST(Case, AsciiRoutinesLeaveOtherCharactersAlone) {
  EXPECT_EQ(UpperCase("abc xyz 1_é系"), "ABC XYZ 1_é系");
  EXPECT_EQ(LowerCase("ABC É系"), "abc É系");
}

// One letter at a time, whatever the unit: the ASCII letters change case, nothing else does
// (the letters' neighbours, a UTF-8 byte of another character, a UTF-16 unit, a code point).
TEST(Case, AsciiLettersChangeCaseInEveryCharacterWidth) {
  const struct {
    char32_t In, Upper, Lower;
  } cases[] = {
      {U'a', U'A', U'a'},
      {U'z', U'Z', U'z'},
      {U'A', U'A', U'a'},
      {U'Z', U'Z', U'z'},
      {U'`', U'`', U'`'},
      {U'{', U'{', U'{'},
      {U'@', U'@', U'@'},
      {U'[', U'[', U'['},
      {U'5', U'5', U'5'},
      {U'\xE9', U'\xE9', U'\xE9'},
      {U'\xC9', U'\xC9', U'\xC9'},
      {U'\xFF41', U'\xFF41', U'\xFF41'},
      {U'\x10061', U'\x10061', U'\x10061'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsciiUpper(c.In), c.Upper) << uint32_t(c.In);
    EXPECT_EQ(AsciiLower(c.In), c.Lower) << uint32_t(c.In);
    if (c.In > 0xFFFF) continue;
    EXPECT_EQ(AsciiUpper(char16_t(c.In)), char16_t(c.Upper)) << uint32_t(c.In);
    EXPECT_EQ(AsciiLower(char16_t(c.In)), char16_t(c.Lower)) << uint32_t(c.In);
  }
  // A byte of a UTF-8 sequence whose value, taken as a character, would be a letter's.
  for (char byte : String("\xC3\xA9\xE4\xB8\x8A")) {
    EXPECT_EQ(AsciiUpper(byte), byte);
    EXPECT_EQ(AsciiLower(byte), byte);
  }
  static_assert(AsciiUpper('q') == 'Q' && AsciiLower(u'Q') == u'q');
}

TEST(Case, AnsiRoutinesMapWholeCharacters) {
  struct Case {
    const char* lower;
    const char* upper;
  } cases[] = {
      {"abc", "ABC"}, {"éèçñü", "ÉÈÇÑÜ"}, {"αβγ", "ΑΒΓ"}, {"жёя", "ЖЁЯ"}, {"系统提示 x1", "系统提示 X1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiUpperCase(c.lower), c.upper);
    EXPECT_EQ(AnsiLowerCase(c.upper), c.lower);
  }
  EXPECT_EQ(AnsiUpperCase("a\xFFz"), "A\xFFZ");  // a malformed byte is kept as it is
}

TEST(Compare, AnsiCompareTextOrdersLettersIgnoringCase) {
  std::vector<String> words = {"c", "B", "a", "_x", "Ab", "aa"};
  std::sort(words.begin(), words.end(), [](const String& x, const String& y) { return AnsiCompareText(x, y) < 0; });
  EXPECT_EQ(words, (std::vector<String>{"_x", "a", "aa", "Ab", "B", "c"}));
  EXPECT_EQ(AnsiCompareText("ÉCOLE", "école"), 0);
  EXPECT_EQ(AnsiCompareText("Жук", "жук"), 0);
  EXPECT_LT(AnsiCompareText("abc", "abcd"), 0);
  EXPECT_GT(AnsiCompareText("系统", "提示"), 0);  // code point order: U+7CFB > U+63D0
  EXPECT_NE(AnsiCompareText("\xFF", "\xFE"), 0);
  // ASCII and other characters mixed in one name, at one position and after each other.
  EXPECT_EQ(AnsiCompareText("1st到货数量", "1ST到货数量"), 0);
  EXPECT_EQ(AnsiCompareText("到货ID", "到货id"), 0);
  EXPECT_LT(AnsiCompareText("z", "é"), 0);
  EXPECT_GT(AnsiCompareText("É", "z"), 0);
}

TEST(Compare, AnsiTextHashAgreesWithAnsiCompareText) {
  // Texts AnsiCompareText finds equal must hash alike, or a hashed table misses names that a
  // search by comparison finds: case in ASCII and beyond, mixed runs, and a character whose
  // lower case is an ASCII letter (the Kelvin sign).
  const std::pair<const char*, const char*> same[] = {
      {"", ""},
      {"Types", "TYPES"},
      {"ÉCOLE", "école"},
      {"Жук", "жук"},
      {"1st到货数量", "1ST到货数量"},
      {"到货ID", "到货id"},
      {"\u212A", "k"},
      {"a\xFFz", "A\xFFZ"},
  };
  for (const auto& [a, b] : same) {
    ASSERT_EQ(AnsiCompareText(a, b), 0) << a << " vs " << b;
    EXPECT_EQ(AnsiTextHash(a), AnsiTextHash(b)) << a << " vs " << b;
  }
  std::unordered_map<String, int, TAnsiTextHash, TAnsiTextEqual> table = {{"Name", 1}, {"Другое", 2}};
  EXPECT_EQ(table.at("NAME"), 1);
  EXPECT_EQ(table.at("ДРУГОЕ"), 2);
  EXPECT_EQ(table.count("Names"), 0u);
  EXPECT_NE(AnsiTextHash("\xFF"), AnsiTextHash("\xFE"));
}

TEST(Compare, AnsiCompareStrPutsLowerCaseFirstOnTies) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"a", "A", -1},    {"A", "a", 1}, {"A", "b", -1}, {"a", "B", -1}, {"B", "a", 1},
      {"abc", "abc", 0}, {"", "", 0},   {"", "a", -1},  {"é", "É", -1},
  };
  for (const auto& c : cases) {
    int r = AnsiCompareStr(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
  EXPECT_TRUE(AnsiSameStr("系统", "系统"));
  EXPECT_FALSE(AnsiSameStr("a", "A"));
  EXPECT_TRUE(AnsiSameText("Straße", "STRAßE"));
}

TEST(Compare, PlainRoutinesCompareBytesWithAsciiFolding) {
  EXPECT_EQ(CompareText("abc", "ABC"), 0);
  EXPECT_LT(CompareText("a", "b"), 0);
  EXPECT_GT(CompareText("a_", "aZ"), 0);  // '_' sorts after the upper-case letters
  EXPECT_NE(CompareText("é", "É"), 0);
  EXPECT_GT(CompareStr("a", "B"), 0);
  EXPECT_LT(CompareStr("ab", "abc"), 0);
  EXPECT_TRUE(SameText("Hello", "hELLO"));
  EXPECT_FALSE(SameText("Hello", "Hell"));
}

TEST(Trim, RemovesBlanksAndControlCharacters) {
  struct Case {
    const char* in;
    const char* both;
    const char* left;
    const char* right;
  } cases[] = {
      {"  a b \t\r\n", "a b", "a b \t\r\n", "  a b"},
      {"\x01x\x1F", "x", "x\x1F", "\x01x"},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {" 系统 ", "系统", "系统 ", " 系统"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trim(c.in), c.both);
    EXPECT_EQ(TrimLeft(c.in), c.left);
    EXPECT_EQ(TrimRight(c.in), c.right);
  }
}

TEST(Positions, PosAndPosExCountBytesFromOne) {
  struct Case {
    const char* sub;
    const char* s;
    Integer offset;
    Integer pos;
  } cases[] = {
      {"b", "abcb", 1, 2}, {"b", "abcb", 3, 4}, {"b", "abcb", 5, 0},  {"b", "abcb", 0, 0},
      {"", "abc", 1, 0},   {"x", "abc", 1, 0},  {"统", "系统", 1, 4}, {"abc", "ab", 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PosEx(c.sub, c.s, c.offset), c.pos) << c.sub << "/" << c.s;
  EXPECT_EQ(Pos("lo", "hello"), 4);
  EXPECT_EQ(AnsiPos("提示", "系统提示"), 7);
}

TEST(Positions, CopyClampsLikeThePlatform) {
  struct Case {
    Integer index, count;
    const char* out;
  } cases[] = {
      {1, 3, "abc"}, {2, 2, "bc"}, {0, 2, "ab"}, {-5, 1, "a"},       {4, 10, "def"},
      {7, 1, ""},    {2, 0, ""},   {2, -1, ""},  {1, 100, "abcdef"},
  };
  for (const auto& c : cases) EXPECT_EQ(Copy("abcdef", c.index, c.count), c.out) << c.index;
}

TEST(Positions, DeleteAndInsert) {
  struct Del {
    Integer index, count;
    const char* out;
  } dels[] = {{2, 2, "adef"}, {1, 100, ""}, {0, 2, "abcdef"}, {7, 1, "abcdef"}, {3, 0, "abcdef"}};
  for (const auto& c : dels) {
    String s = "abcdef";
    Delete(s, c.index, c.count);
    EXPECT_EQ(s, c.out) << c.index;
  }
  struct Ins {
    Integer index;
    const char* out;
  } inss[] = {{1, "XYabc"}, {2, "aXYbc"}, {4, "abcXY"}, {99, "abcXY"}, {-3, "XYabc"}};
  for (const auto& c : inss) {
    String s = "abc";
    Insert("XY", s, c.index);
    EXPECT_EQ(s, c.out) << c.index;
  }
}

TEST(Replace, StringReplaceFlags) {
  struct Case {
    const char* s;
    const char* from;
    const char* to;
    TReplaceFlags flags;
    const char* out;
  } cases[] = {
      {"aXbxc", "x", "-", {}, "aXb-c"},
      {"axbxc", "x", "-", {}, "a-bxc"},
      {"axbxc", "x", "-", {rfReplaceAll}, "a-b-c"},
      {"aXbxc", "x", "-", {rfReplaceAll, rfIgnoreCase}, "a-b-c"},
      {"aXbxc", "x", "-", {rfIgnoreCase}, "a-bxc"},
      {"aaa", "a", "aa", {rfReplaceAll}, "aaaaaa"},  // no re-scan of inserted text
      {"abc", "", "x", {rfReplaceAll}, "abc"},
      {"系统提示系统", "系统", "S", {rfReplaceAll}, "S提示S"},
      {"ÉCOLE école", "école", "x", {rfReplaceAll, rfIgnoreCase}, "x x"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.out) << c.s;
  EXPECT_EQ(AnsiReplaceText("One one ONE", "one", "1"), "1 1 1");
}

TEST(Quotes, QuoteAndDequote) {
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(QuotedStr(""), "''");
  EXPECT_EQ(QuotedStr("''x'"), "'''''x'''");  // quotes first, in a row and last
  EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"'abc'", "abc"}, {"'it''s'", "it's"}, {"abc", "abc"}, {"'abc", "'abc"}, {"''", ""}, {"'a'b", "a"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiDequotedStr(c.in, '\''), c.out) << c.in;
}

TEST(Quotes, ExtractQuotedStrAdvancesPastTheClosingQuote) {
  std::string_view text = "'a''b' rest";
  EXPECT_EQ(AnsiExtractQuotedStr(text, '\''), "a'b");
  EXPECT_EQ(text, " rest");
  std::string_view plain = "abc";
  EXPECT_EQ(AnsiExtractQuotedStr(plain, '\''), "");
  EXPECT_EQ(plain, "abc");
  std::string_view open = "'abc";
  EXPECT_EQ(AnsiExtractQuotedStr(open, '\''), "abc");
  EXPECT_TRUE(open.empty());
}

TEST(Delimiters, IsDelimiterAndLastDelimiter) {
  EXPECT_TRUE(IsDelimiter("\\/:", "C:\\dir", 2));
  EXPECT_FALSE(IsDelimiter("\\/:", "C:\\dir", 1));
  EXPECT_FALSE(IsDelimiter("\\/:", "C:\\dir", 0));
  EXPECT_FALSE(IsDelimiter("\\/:", "C:\\dir", 7));
  EXPECT_TRUE(IsDelimiter("，", "a，b", 2));   // a whole-character delimiter
  EXPECT_FALSE(IsDelimiter("，", "a，b", 3));  // inside that character
  EXPECT_EQ(LastDelimiter("\\.", "C:\\dir\\file.txt"), 12);
  EXPECT_EQ(LastDelimiter(".", "none"), 0);
  EXPECT_EQ(LastDelimiter("、", "甲、乙、丙"), 10);
}

TEST(LineBreaks, AdjustLineBreaks) {
  EXPECT_EQ(AdjustLineBreaks("a\rb\nc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\ne");
  EXPECT_EQ(AdjustLineBreaks("a\r\n\r\nb"), "a\r\n\r\nb");
  EXPECT_EQ(AdjustLineBreaks("a\r\nb\rc", tlbsLF), "a\nb\nc");
}

TEST(Characters, LeftRightMidCountCharacters) {
  const String s = "系统abc";
  EXPECT_EQ(LeftStr(s, 1), "系");
  EXPECT_EQ(LeftStr(s, 0), "");
  EXPECT_EQ(LeftStr(s, 99), s);
  EXPECT_EQ(RightStr(s, 4), "统abc");
  EXPECT_EQ(RightStr(s, 99), s);
  EXPECT_EQ(RightStr(s, -1), "");
  EXPECT_EQ(MidStr(s, 2, 2), "统a");
  EXPECT_EQ(MidStr(s, 0, 1), "系");
  EXPECT_EQ(MidStr(s, 6, 1), "");
  EXPECT_EQ(MidStr(s, 3, 0), "");
}

TEST(Characters, RepeatAndReverse) {
  EXPECT_EQ(StringOfChar('-', 3), "---");
  EXPECT_EQ(StringOfChar('-', -1), "");
  EXPECT_EQ(DupeString("ab", 3), "ababab");
  EXPECT_EQ(DupeString("ab", 0), "");
  EXPECT_EQ(ReverseString("ab系统"), "统系ba");
  EXPECT_EQ(ReverseString(""), "");
}

TEST(Characters, StartsEndsContainsIgnoringCase) {
  EXPECT_TRUE(AnsiStartsText("ÉC", "école"));
  EXPECT_FALSE(AnsiStartsText("école!", "école"));
  EXPECT_TRUE(AnsiStartsText("", "x"));
  EXPECT_TRUE(AnsiEndsText("XLS", "外协加工当日表.xls"));
  EXPECT_FALSE(AnsiEndsText("xlsx", "表.xls"));
  EXPECT_TRUE(AnsiEndsText("", "x"));
  EXPECT_TRUE(AnsiContainsText("系统提示 OK", "ok"));
  EXPECT_FALSE(AnsiContainsText("系统提示", "信息"));
  EXPECT_FALSE(AnsiContainsText("abc", ""));
}

TEST(Wrap, WrapTextBreaksAfterTheLastBreakCharacterThatFits) {
  struct Case {
    const char* in;
    const char* breakStr;
    const char* chars;
    Integer maxCol;
    const char* out;
  } cases[] = {
      {"The quick brown fox jumps", "\r\n", " ", 10, "The quick \r\nbrown fox \r\njumps"},
      {"short", "\n", " ", 10, "short"},
      {"say 'a b c d' end", "\n", " ", 5, "say \n'a b c d' \nend"},  // no break inside quotes
      {"aaaaaaaaaaaa bb", "\n", " ", 5, "aaaaaaaaaaaa \nbb"},        // nothing fits: break later
      {"ab cd\nef gh", "|", " ", 4, "ab |cd\nef |gh"},
      {"系统 提示 信息", "\n", " ", 4, "系统 \n提示 \n信息"},  // columns are characters
      {"well-known words", "\n", "-", 6, "well-\nknown words"},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.in, c.breakStr, c.chars, c.maxCol), c.out) << c.in;
  EXPECT_EQ(WrapText("one two", 4), "one \r\ntwo");
}
