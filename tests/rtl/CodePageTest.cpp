#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <thread>

#include "platform/rtl/CodePage.h"

namespace {

// The program's own interface texts, all inside code page 936.
const char* const kInterfaceTexts[] = {"系统信息",     "系统提示", "错误提示",
                                       "提示信息",     "询问",     "超级用户",
                                       "计算机管理员", "两清状况", "壹贰叁肆伍陆柒捌玖拾佰仟万亿元角分整"};

size_t CountChinese(const String& s) { return Utf8Length(s); }

}  // namespace

TEST(CodePage936, InterfaceTextsRoundTripWithTwoBytesPerCharacter) {
  for (const char* text : kInterfaceTexts) {
    std::string bytes = Utf8ToAnsi936(text);
    EXPECT_EQ(bytes.size(), 2 * CountChinese(text)) << text;
    EXPECT_EQ(bytes.find('?'), std::string::npos) << text;
    EXPECT_EQ(Ansi936ToUtf8(bytes), text);
  }
}

TEST(CodePage936, MixedTextKeepsAsciiAsSingleBytes) {
  struct Case {
    const char* utf8;
    size_t bytes;
  } cases[] = {
      {"外协加工当日表.xls", 7 * 2 + 4},
      {"注：初始密码为空", 8 * 2},  // the full-width colon is a GBK character too
      {"Order 2024-01 第3批", 14 + 2 + 1 + 2},
      {"", 0},
  };
  for (const auto& c : cases) {
    std::string bytes = Utf8ToAnsi936(c.utf8);
    EXPECT_EQ(bytes.size(), c.bytes) << c.utf8;
    EXPECT_EQ(Ansi936ToUtf8(bytes), c.utf8);
  }
}

TEST(CodePage936, KnownByteValues) {
  EXPECT_EQ(Utf8ToAnsi936("系统"), "\xCF\xB5\xCD\xB3");
  EXPECT_EQ(Ansi936ToUtf8("\xD6\xD0\xCE\xC4"), "中文");
}

TEST(CodePage936, UnmappableAndMalformedBecomeQuestionMarks) {
  struct Case {
    std::string in;
    std::string out;
  } toAnsi[] = {
      {"a\U0001F600b", "a?b"},  // emoji: no GBK form
      {"系\U0001F600统", "\xCF\xB5?\xCD\xB3"},
      {"x\xFFy", "x?y"},   // invalid UTF-8 byte
      {"\xE7\xB3", "??"},  // truncated character: one per byte
  };
  for (const auto& c : toAnsi) EXPECT_EQ(Utf8ToAnsi936(c.in), c.out) << c.in;

  struct Back {
    std::string in;
    std::string out;
  } fromAnsi[] = {
      {"\xCF\xB5\xFF", "系?"},  // 0xFF is never a GBK byte
      {"a\xCF", "a?"},          // lead byte without its trail byte
      {"\xCF\x20"
       "b",
       "? b"},  // a blank is not a trail byte: it stays
  };
  for (const auto& c : fromAnsi) EXPECT_EQ(Ansi936ToUtf8(c.in), c.out);
}

TEST(CodePage936, ConvertsOnSeveralThreads) {
  auto work = [] {
    for (int i = 0; i < 200; ++i)
      if (Ansi936ToUtf8(Utf8ToAnsi936("计算机管理员")) != "计算机管理员") return false;
    return true;
  };
  bool a = false, b = false;
  std::thread t1([&] { a = work(); }), t2([&] { b = work(); });
  t1.join();
  t2.join();
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
}

TEST(Utf16, RoundTripsIncludingSurrogatePairs) {
  const char* texts[] = {"", "abc", "系统提示", "é ß Ж", "a\U0001F600z"};
  for (const char* text : texts) EXPECT_EQ(WideToUtf8(Utf8ToWide(text)), text) << text;
  EXPECT_EQ(Utf8ToWide("a\U0001F600"), u"a\U0001F600");
  EXPECT_EQ(Utf8ToWide("系").size(), 1u);
}

TEST(Utf16, SurrogateHalvesAreToldApartAndJoined) {
  const WideString pair = Utf8ToWide("\xF0\xA0\xAE\xB7");  // U+20BB7, two units
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_TRUE(IsHighSurrogate(pair[0]));
  EXPECT_FALSE(IsLowSurrogate(pair[0]));
  EXPECT_TRUE(IsLowSurrogate(pair[1]));
  EXPECT_FALSE(IsHighSurrogate(pair[1]));
  EXPECT_EQ(JoinSurrogates(pair[0], pair[1]), U'\U00020BB7');
  for (char32_t unit : {char32_t(0xD7FF), char32_t(0xE000), char32_t(u'A'), char32_t(0x4E2D)})
    EXPECT_FALSE(IsSurrogate(unit)) << uint32_t(unit);
  for (char32_t unit : {char32_t(0xD800), char32_t(0xDBFF), char32_t(0xDC00), char32_t(0xDFFF)})
    EXPECT_TRUE(IsSurrogate(unit)) << uint32_t(unit);
}

// Random texts of every length of sequence, malformed bytes and lone surrogates included: the
// conversions give what decoding character by character gives.
TEST(Utf16, ConversionsAgreeWithDecodingCharacterByCharacter) {
  std::mt19937 random(39);
  const char32_t kSamples[] = {U'a',      U'~',      U'\u00E9', U'\u07FF', U'\u0800',     U'\u1000',    U'\u4E2D',
                               U'\uD7FF', U'\uE000', U'\uFFFD', U'\uFFFF', U'\U0001F600', U'\U0010FFFF'};
  auto appendUnits = [](WideString& units, char32_t ch) {
    if (ch < 0x10000) {
      units += char16_t(ch);
    } else {
      units += char16_t(0xD800 + ((ch - 0x10000) >> 10));
      units += char16_t(0xDC00 + ((ch - 0x10000) & 0x3FF));
    }
  };
  for (int round = 0; round < 2000; ++round) {
    String bytes;
    WideString units;
    const int length = int(random() % 12);
    for (int i = 0; i < length; ++i) {
      const char32_t sample = kSamples[random() % std::size(kSamples)];
      if (random() % 4 == 0)
        bytes += char(0x80 + random() % 0x80);  // a byte that starts no character
      else
        Utf8Append(bytes, sample);
      if (random() % 4 == 0)
        units += char16_t(0xD800 + random() % 0x800);  // a surrogate, maybe alone
      else
        appendUnits(units, sample);
    }
    WideString decoded;
    for (size_t pos = 0; pos < bytes.size();) appendUnits(decoded, Utf8Next(bytes, pos));
    ASSERT_EQ(Utf8ToWide(bytes), decoded) << bytes;
    WideString appended = units;
    AppendUtf8ToWide(appended, bytes);
    ASSERT_EQ(appended, units + decoded) << bytes;
    String encoded;
    for (size_t i = 0; i < units.size(); ++i) {
      char32_t ch = units[i];
      if (IsHighSurrogate(ch) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]))
        ch = JoinSurrogates(ch, units[++i]);
      Utf8Append(encoded, ch);
    }
    ASSERT_EQ(WideToUtf8(units), encoded);
  }
}

// Appended to a text, every length of sequence, the malformed ones and those cut short at the
// end give the units Utf8ToWide gives, after the text that was there.
TEST(Utf16, AppendingConvertsEveryLengthAfterTheTextThere) {
  const struct {
    const char* Bytes;
    std::u16string_view Units;
  } cases[] = {
      {"", u""},
      {"A~", u"A~"},
      {"\xC3\xA9\xDF\xBF", u"\u00E9\u07FF"},
      {"\xE4\xB8\xAD\xEF\xBF\xBD", u"\u4E2D\uFFFD"},
      {"\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", u"\U0001F600\U0010FFFF"},
      {"a\x80"
       "b",
       u"a\uFFFDb"},                            // a byte that starts no character
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {"x\xE4\xB8", u"x\uFFFD\uFFFD"},          // cut short at the end
      // Three bytes under each kind of lead: E0 and ED limit the second byte, the others do not.
      {"\xE0\xA0\x80\xE1\x80\x80\xEC\xBF\xBF", u"\u0800\u1000\uCFFF"},
      {"\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", u"\uD7FF\uE000\uFFFF"},
      {"\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},  // overlong
      {"\xE4\xB8\x41", u"\uFFFD\uFFFDA"},       // a third byte that continues nothing
      {"\xE4\x41\xAD", u"\uFFFDA\uFFFD"},
      {"\xEF\xBF", u"\uFFFD\uFFFD"},
      {"\xF0\x9F\x98", u"\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    for (const WideString& before : {WideString(), WideString(u"系统"), WideString(40, u'x')}) {
      WideString text = before;
      AppendUtf8ToWide(text, c.Bytes);
      EXPECT_EQ(text, before + WideString(c.Units)) << c.Bytes;
    }
    EXPECT_EQ(Utf8ToWide(c.Bytes), c.Units) << c.Bytes;
  }
}

TEST(Utf16, MalformedInputBecomesReplacementCharacter) {
  EXPECT_EQ(Utf8ToWide("a\x80"
                       "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf8ToWide("\xC0\xAF"), u"\uFFFD\uFFFD");            // overlong '/'
  EXPECT_EQ(Utf8ToWide("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
  EXPECT_EQ(WideToUtf8(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(WideToUtf8(std::u16string(u"x") + u'\xDC00'), "x\xEF\xBF\xBD");
}

TEST(Utf8, CountsAndIteratesCharacters) {
  const String s = "a系\U0001F600é";
  EXPECT_EQ(Utf8Length(s), 4u);
  std::u32string chars;
  for (size_t pos = 0; pos < s.size();) chars += Utf8Next(s, pos);
  EXPECT_EQ(chars, U"a系\U0001F600é");
  EXPECT_EQ(Utf8Offset(s, 0), 0u);
  EXPECT_EQ(Utf8Offset(s, 2), 4u);
  EXPECT_EQ(Utf8Offset(s, 4), s.size());
  EXPECT_EQ(Utf8Offset(s, 99), s.size());
  EXPECT_EQ(Utf8Length("\xFF\xFE"), 2u);
}

TEST(Utf8, ValidUtf8ReplacesEachMalformedByte) {
  struct Case {
    std::string text, valid;
  } cases[] = {
      {"", ""},
      {"plain 中文 \U0001F600", "plain 中文 \U0001F600"},
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},  // a real U+FFFD stays
      {"a\x80"
       "b",
       "a\uFFFDb"},
      {"\xC0\xAF", "\uFFFD\uFFFD"},
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"\xE4\xB8", "\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {std::string("nul\0x", 5), std::string("nul\0x", 5)},
  };
  for (const auto& c : cases) {
    String valid = ValidUtf8(c.text);
    EXPECT_EQ(valid, c.valid) << c.text;
    EXPECT_TRUE(IsValidUtf8(valid)) << c.text;
    EXPECT_EQ(IsValidUtf8(c.text), valid == c.text) << c.text;
  }
}

TEST(Utf8, AppendEncodesEveryRange) {
  struct Case {
    char32_t ch;
    const char* bytes;
  } cases[] = {{U'A', "A"},
               {U'\u00E9', "\xC3\xA9"},
               {U'\u7CFB', "\xE7\xB3\xBB"},
               {U'\U0001F600', "\xF0\x9F\x98\x80"},
               {0xD800, "\xEF\xBF\xBD"},
               {0x110000, "\xEF\xBF\xBD"}};
  for (const auto& c : cases) {
    String out;
    Utf8Append(out, c.ch);
    EXPECT_EQ(out, c.bytes) << static_cast<uint32_t>(c.ch);
    // Written into a buffer, the same bytes and their count.
    char buffer[4];
    EXPECT_EQ(String(buffer, EncodeUtf8(c.ch, buffer)), c.bytes) << static_cast<uint32_t>(c.ch);
  }
}

TEST(Utf8, CopyToBufferNeverCutsACharacter) {
  // "ab系c": 系 takes bytes 2..4, so the text is 6 bytes.
  struct Case {
    const char* name;
    size_t size;
    bool nullBuffer;
    size_t copied;
    const char* text;
  } cases[] = {
      {"exactly fits with its NUL", 7, false, 6, "ab系c"},
      {"one byte short cuts after the Chinese character", 6, false, 5, "ab系"},
      {"one byte short in the middle of the Chinese character", 5, false, 2, "ab"},
      {"two bytes short in the middle of the Chinese character", 4, false, 2, "ab"},
      {"room only for the NUL", 1, false, 0, ""},
      {"zero-size buffer", 0, false, 0, nullptr},
      {"null buffer asking for the length", 16, true, 0, nullptr},
  };
  for (const auto& c : cases) {
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    size_t copied = CopyUtf8ToBuffer("ab系c", c.nullBuffer ? nullptr : buffer, c.size);
    EXPECT_EQ(copied, c.copied) << c.name;
    if (c.text) {
      EXPECT_STREQ(buffer, c.text) << c.name;
      EXPECT_EQ(buffer[copied + 1], '#') << c.name << ": nothing written past the NUL";
    } else {
      EXPECT_EQ(buffer[0], '#') << c.name << ": nothing written";
    }
  }
}

TEST(Utf8, FitStopsBeforeACutCharacter) {
  const String s = "a系\U0001F600";  // 1 + 3 + 4 bytes
  struct Case {
    size_t room, fit;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 4}, {7, 4}, {8, 8}, {99, 8}};
  for (const auto& c : cases) EXPECT_EQ(Utf8Fit(s, c.room), c.fit) << c.room;
}
