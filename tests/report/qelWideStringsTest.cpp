// The wide string list: lines and their breaks, bounds, streams with and without a mark, assigning
// to and from 8-bit lists, and the "UTF8" and "Strings" properties of form descriptions.

#include <gtest/gtest.h>

#include <functional>

#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "report/qelWideStrings.h"

namespace {

std::vector<WideString> Lines(const TWideStrings& List) {
  std::vector<WideString> lines;
  for (Integer i = 0; i < List.GetCount(); ++i) lines.push_back(List.GetString(i));
  return lines;
}

std::vector<WideString> LinesOf(const WideString& Text) {
  TWideStrings list;
  list.SetText(Text);
  return Lines(list);
}

struct TBreakCase {
  WideString text;
  std::vector<WideString> lines;
};

const std::vector<TBreakCase>& BreakCases() {
  static const std::vector<TBreakCase> cases = {
      {u"", {}},
      {u"a\r\nb\r\n", {u"a", u"b"}},
      {u"\r\n", {u""}},
      {u"\u2028", {u""}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"a\rb", {u"a", u"b"}},
      {u"a\u2028b", {u"a", u"b"}},
      {u"a\r\n\u2028b", {u"a", u"b"}},
      {u"a\r\n\r\nb", {u"a", u"", u"b"}},
      {WideString(u"a\0b", 3), {u"a"}},
      {WideString(u"a\0", 2), {u"a"}},
      {u"单价\r\n总价", {u"单价", u"总价"}},
      {u"单价", {u"单价"}},
      {u"a\r", {u"a"}},
      {u"a\n", {u"a"}},
      {u"a\r\n\u2028", {u"a"}},
      {u"a\u2028\r\n", {u"a", u""}},
      {u"ab\r\n\r\n", {u"ab", u""}},
      {u"one line longer than the room a short string has\r\n", {u"one line longer than the room a short string has"}},
  };
  return cases;
}

TEST(TWideStringsTest, SetTextBreaks) {
  for (const TBreakCase& c : BreakCases()) EXPECT_EQ(LinesOf(c.text), c.lines) << WideToUtf8(c.text);
}

// ExchangeText over lists of any shape gives the lines SetText gives, none with an object, and
// leaves its argument holding some text to reuse.
TEST(TWideStringsTest, ExchangeTextGivesTheLinesSetTextGives) {
  TObject marker;
  const WideString before[] = {u"", u"x", u"a line before, longer than the room a short string has", u"1\r\n2\r\n3"};
  for (const WideString& old : before)
    for (const TBreakCase& c : BreakCases()) {
      TWideStrings list;
      list.SetText(old);
      list.SetObject(0, &marker);
      const uint64_t changes = list.GetChangeCount();
      WideString text = c.text;
      list.ExchangeText(text);
      EXPECT_EQ(Lines(list), c.lines) << WideToUtf8(c.text) << " over " << WideToUtf8(old);
      for (Integer i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.GetObject(i), nullptr);
      EXPECT_GT(list.GetChangeCount(), changes);
      text += u"reused";
      EXPECT_EQ(Lines(list), c.lines) << "after its argument changed";
    }
}

TEST(TWideStringsTest, SwapLinesChangesLinesAndObjectsOver) {
  TObject first, second;
  TWideStrings design, printed;
  design.AddObject(u"[qelDBDataset1.\"零件图号\"]", &first);
  design.AddObject(u"c", &second);
  printed.SetText(u"A-10000");
  const uint64_t designChanges = design.GetChangeCount(), printedChanges = printed.GetChangeCount();
  design.SwapLines(printed);
  EXPECT_EQ(Lines(design), std::vector<WideString>{u"A-10000"});
  EXPECT_EQ(Lines(printed), (std::vector<WideString>{u"[qelDBDataset1.\"零件图号\"]", u"c"}));
  EXPECT_EQ(printed.GetObject(0), &first);
  EXPECT_EQ(printed.GetObject(1), &second);
  EXPECT_GT(design.GetChangeCount(), designChanges);
  EXPECT_GT(printed.GetChangeCount(), printedChanges);
  printed.SwapLines(printed);
  EXPECT_EQ(Lines(printed), (std::vector<WideString>{u"[qelDBDataset1.\"零件图号\"]", u"c"}));
}

TEST(TWideStringsTest, SetTextReplacesEveryLineAndItsObject) {
  // The texts set one after another over the same list, as a text object's rows set them: the
  // lines are those of the last text only, with no object left from before.
  TWideStrings list;
  TObject marker;
  list.AddObject(u"old", &marker);
  list.AddObject(u"lines", &marker);
  list.AddObject(u"here", &marker);
  for (const WideString& text : {WideString(u"a\r\nb"), WideString(u"one line that is longer"),
                                 WideString(u"x\r\ny\r\nz\r\nw"), WideString(u"")}) {
    list.SetText(text);
    EXPECT_EQ(Lines(list), LinesOf(text)) << WideToUtf8(text);
    for (Integer i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.GetObject(i), nullptr);
  }
}

TEST(TWideStringsTest, IsTextAnswersWhetherGetTextGivesIt) {
  TWideStrings list;
  EXPECT_TRUE(list.IsText(u""));
  EXPECT_FALSE(list.IsText(u"\r\n"));
  list.SetText(u"单价\r\n\r\nb");
  for (const WideString& text : {WideString(u"单价\r\n\r\nb\r\n"), WideString(u"单价\r\n\r\nb"),
                                 WideString(u"单价\r\n\r\nb\r\nc"), WideString(u"单价\r\nb\r\n"),
                                 WideString(u"单价\n\r\nb\r\n"), WideString(u""), WideString(u"单价\r\n\r\nb\r\n\r\n")})
    EXPECT_EQ(list.IsText(text), text == list.GetText()) << WideToUtf8(text);
}

// A text object keeps a copy of its lines and knows by the count whether the copy still holds:
// every change counts, reading does not.
TEST(TWideStringsTest, EveryChangeToTheLinesCountsAndReadingDoesNot) {
  TObject marker;
  TWideStrings other;
  other.Add(u"other");
  TStringList narrow;
  narrow.Add("narrow");
  struct TCase {
    const char* Change;
    std::function<void(TWideStrings&)> Apply;
  };
  const TCase cases[] = {
      {"SetString", [](TWideStrings& l) { l.SetString(0, u"a"); }},
      {"SetString at the end", [](TWideStrings& l) { l.SetString(l.GetCount(), u"c"); }},
      {"SetObject", [&](TWideStrings& l) { l.SetObject(1, &marker); }},
      {"Add", [](TWideStrings& l) { l.Add(u"c"); }},
      {"AddObject", [&](TWideStrings& l) { l.AddObject(u"c", &marker); }},
      {"AddStrings", [&](TWideStrings& l) { l.AddStrings(&other); }},
      {"Delete", [](TWideStrings& l) { l.Delete(0); }},
      {"Insert", [](TWideStrings& l) { l.Insert(1, u"c"); }},
      {"Clear", [](TWideStrings& l) { l.Clear(); }},
      {"SetText", [](TWideStrings& l) { l.SetText(u"a\r\nb"); }},
      {"Assign", [&](TWideStrings& l) { l.Assign(&other); }},
      {"Assign from 8-bit lines", [&](TWideStrings& l) { l.Assign(&narrow); }},
      {"AssignLines", [&](TWideStrings& l) { l.AssignLines(other); }},
      {"SwapLines", [&](TWideStrings& l) { l.SwapLines(other); }},
      {"ExchangeText",
       [](TWideStrings& l) {
         WideString text = u"a";
         l.ExchangeText(text);
       }},
      {"LoadFromStream",
       [](TWideStrings& l) {
         TStringStream stream("x");
         l.LoadFromStream(&stream);
       }},
  };
  for (const TCase& c : cases) {
    TWideStrings list;
    list.SetText(u"a\r\nb");
    const uint64_t before = list.GetChangeCount();
    list.GetText();
    list.IsText(u"a\r\nb\r\n");
    list.GetString(0);
    list.GetLine(1);
    list.IndexOf(u"b");
    EXPECT_EQ(list.GetChangeCount(), before) << "reading, before " << c.Change;
    c.Apply(list);
    EXPECT_GT(list.GetChangeCount(), before) << c.Change;
  }
}

TEST(TWideStringsTest, AssignLinesGivesEveryLineAndObjectOverAnyCount) {
  TObject first, second;
  TWideStrings source;
  source.AddObject(u"[qelDBDataset1.\"零件图号\"]", &first);
  source.AddObject(u"", nullptr);
  source.AddObject(u"c", &second);
  const WideString before[] = {u"", u"A-10000", u"a\r\nb\r\nc", u"1\r\n2\r\n3\r\n4\r\n5"};
  for (const WideString& text : before) {
    TWideStrings list;
    list.SetText(text);
    list.SetObject(0, &second);
    list.AssignLines(source);
    EXPECT_EQ(Lines(list), Lines(source)) << WideToUtf8(text);
    for (Integer i = 0; i < source.GetCount(); ++i) EXPECT_EQ(list.GetObject(i), source.GetObject(i)) << i;
  }
  const uint64_t changes = source.GetChangeCount();
  source.AssignLines(source);
  EXPECT_EQ(Lines(source), (std::vector<WideString>{u"[qelDBDataset1.\"零件图号\"]", u"", u"c"}));
  EXPECT_GT(source.GetChangeCount(), changes);
}

TEST(TWideStringsTest, GetTextEndsEveryLine) {
  TWideStrings list;
  EXPECT_EQ(list.GetText(), u"");
  list.Add(u"a");
  list.Add(u"b");
  EXPECT_EQ(list.GetText(), u"a\r\nb\r\n");
}

TEST(TWideStringsTest, TheTableTextsOfTheOrderForm) {
  // The order entry screen sets its memos' texts this way.
  TWideStrings list;
  list.SetText(u"合        计：");
  EXPECT_EQ(Lines(list), std::vector<WideString>{u"合        计："});
  list.SetText(u"（小写）：\r\n");
  EXPECT_EQ(Lines(list), std::vector<WideString>{u"（小写）："});
  list.SetText(u"[SUM(<qelDBDataset1.\"总价\">)]");
  EXPECT_EQ(list.GetString(0), u"[SUM(<qelDBDataset1.\"总价\">)]");
}

TEST(TWideStringsTest, BoundsOfReadsAndWrites) {
  TWideStrings list;
  TObject marker;
  list.AddObject(u"a", &marker);
  EXPECT_EQ(list.GetString(-1), u"");
  EXPECT_EQ(list.GetString(1), u"");
  EXPECT_EQ(&list.GetLine(0), &list.GetLine(0));
  EXPECT_EQ(list.GetLine(0), u"a");
  EXPECT_RAISES(list.GetLine(1), EStringListError, "Wide String Out of Bounds");
  EXPECT_RAISES(list.GetLine(-1), EStringListError, "Wide String Out of Bounds");
  EXPECT_EQ(list.GetObject(0), &marker);
  EXPECT_EQ(list.GetObject(5), nullptr);
  list.SetObject(5, &marker);  // ignored
  list.SetString(1, u"b");     // Count appends
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"a", u"b"}));
  EXPECT_RAISES(list.SetString(3, u"x"), EStringListError, "Wide String Out of Bounds");
  EXPECT_RAISES(list.SetString(-1, u"x"), EStringListError, "Wide String Out of Bounds");
  EXPECT_RAISES(list.Delete(2), EListError, "List index out of bounds (2)");
  list.Delete(0);
  EXPECT_EQ(Lines(list), std::vector<WideString>{u"b"});
  EXPECT_EQ(list.IndexOf(u"b"), 0);
  EXPECT_EQ(list.IndexOf(u"B"), -1);
}

TEST(TWideStringsTest, InsertBeforeAnIndexOrAtTheEnd) {
  TWideStrings list;
  list.Insert(0, u"b");
  list.Insert(0, u"a");
  list.Insert(2, u"d");
  list.Insert(2, u"c");
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"a", u"b", u"c", u"d"}));
  EXPECT_RAISES(list.Insert(5, u"x"), EStringListError, "Wide String Out of Bounds");
  EXPECT_RAISES(list.Insert(-1, u"x"), EStringListError, "Wide String Out of Bounds");
  EXPECT_EQ(list.GetCount(), 4);
}

TEST(TWideStringsTest, AddStringsOfItselfDoublesIt) {
  TWideStrings list;
  list.Add(u"a");
  list.AddStrings(&list);
  EXPECT_EQ(Lines(list), (std::vector<WideString>{u"a", u"a"}));
}

String StreamBytes(const TWideStrings& List) {
  TMemoryStream stream;
  List.SaveToStream(&stream);
  return String(static_cast<const char*>(stream.GetMemory()), stream.GetSize());
}

std::vector<WideString> LoadedFrom(const String& Bytes) {
  TStringStream stream(Bytes);
  TWideStrings list;
  list.Add(u"old");
  list.LoadFromStream(&stream);
  return Lines(list);
}

TEST(TWideStringsTest, SavedWithoutAMarkAndReadBackAs8BitText) {
  TWideStrings list;
  list.SetText(u"ab");
  EXPECT_EQ(StreamBytes(list), String("a\0b\0\r\0\n\0", 8));
  // No mark: the bytes are 8-bit text, zeros end the first line.
  EXPECT_EQ(LoadedFrom(StreamBytes(list)), std::vector<WideString>{u"a"});
}

TEST(TWideStringsTest, LoadFromStreamKinds) {
  struct Case {
    String bytes;
    std::vector<WideString> lines;
  };
  const Case cases[] = {
      {String("\xFF\xFE"
              "a\0\r\0\n\0\x2D\x4E",
              10),
       {u"a", u"中"}},
      {String("\xFF\xFE"
              "a\0b",
              5),
       {u"a"}},  // an odd last byte is no part of the text
      // Two bytes are 8-bit text even when they look like the mark.
      {"\xFF\xFE", {Utf8ToWide(Ansi936ToUtf8("\xFF\xFE"))}},
      {"ab", {u"ab"}},
      {"x", {u"x"}},
      {"", {}},
      {"单价\r\n", {u"单价"}},
      {Utf8ToAnsi936("总价"), {u"总价"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(LoadedFrom(cases[i].bytes), cases[i].lines) << i;
}

class TWideStringsFileTest : public TTempFolderTest {};

TEST_F(TWideStringsFileTest, AFileWithTheMarkIsUtf16) {
  const String name = Path("memo.txt");
  WriteBytes(name, String("\xFF\xFE\x55\x53\xF7\x4E", 6));
  TWideStrings list;
  list.LoadFromFile(name);
  EXPECT_EQ(Lines(list), std::vector<WideString>{u"单价"});
  list.Add(u"x");
  list.SaveToFile(name);
  EXPECT_EQ(ReadBytes(name), String("\xFF\xFE\x55\x53\xF7\x4E\r\0\n\0x\0\r\0\n\0", 16));
  EXPECT_THROW(list.LoadFromFile(Path("missing.txt")), EFOpenError);
}

TEST_F(TWideStringsFileTest, SavedFilesReadBackAsTheyWere) {
  struct Case {
    std::vector<WideString> lines;
  };
  const Case cases[] = {{{u"单价", u"", u"x"}}, {{u""}}, {{}}, {{u"a"}}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const String name = Path("round" + std::to_string(i) + ".txt");
    TWideStrings saved;
    for (const WideString& line : cases[i].lines) saved.Add(line);
    saved.SaveToFile(name);
    TWideStrings loaded;
    loaded.Add(u"old");
    loaded.LoadFromFile(name);
    EXPECT_EQ(Lines(loaded), cases[i].lines) << i;
  }
}

TEST(TWideStringsTest, AssignToAndFrom8BitLists) {
  TStringList strings;
  TObject marker;
  strings.AddObject("数量", &marker);
  strings.Add("b");
  TWideStrings wide;
  wide.Add(u"old");
  wide.Assign(&strings);
  EXPECT_EQ(Lines(wide), (std::vector<WideString>{u"数量", u"b"}));
  EXPECT_EQ(wide.GetObject(0), &marker);
  TStringList back;
  back.Add("old");
  back.Assign(&wide);
  EXPECT_EQ(back.GetText(), "数量\r\nb\r\n");
  EXPECT_EQ(back.GetObject(0), &marker);
  TWideStrings copy;
  copy.Assign(&wide);
  EXPECT_EQ(Lines(copy), Lines(wide));
  TPersistent other;
  EXPECT_RAISES(wide.Assign(&other), EConvertError, "Cannot assign a TPersistent to a TWideStrings");
}

// An 8-bit list that refuses a repeated line raises, and its update is closed again: one left open
// would keep its OnChange silent for good.
TEST(TWideStringsTest, AnAssignTheListRefusesLeavesItHearingLaterChanges) {
  TWideStrings wide;
  wide.Add(u"a");
  wide.Add(u"a");
  TStringList strings;
  strings.SetSorted(true);
  strings.SetDuplicates(dupError);
  int changes = 0;
  strings.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  EXPECT_THROW(strings.Assign(&wide), EStringListError);
  EXPECT_EQ(strings.GetUpdateCount(), 0);
  changes = 0;
  strings.Add("later");
  EXPECT_EQ(changes, 1);
}

// A component with a memo, as a text object publishes its lines.
class TMemoHolder : public TComponent {
  VCL_DECLARE_CLASS(TMemoHolder, TComponent)
public:
  using TComponent::TComponent;
  TWideStrings Memo;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Memo", [](TMemoHolder* h) { return &h->Memo; });
  }
};
VCL_IMPLEMENT_CLASS(TMemoHolder)

TEST(TWideStringsFormTest, Utf8LinesRoundTrip) {
  RegisterClass(TMemoHolder::StaticClass());
  TMemoHolder holder(nullptr);
  holder.SetName("Memo1");
  holder.Memo.SetText(u"单价 1\r\n\r\nab'c\r\n中1");
  const String text = WriteComponentToText(&holder);
  EXPECT_NE(text.find("Memo.UTF8 = ("), String::npos) << text;
  TMemoHolder read(nullptr);
  ReadComponentFromText(text, &read);
  EXPECT_EQ(Lines(read.Memo), Lines(holder.Memo)) << text;
  holder.Memo.Clear();
  EXPECT_EQ(WriteComponentToText(&holder).find("UTF8"), String::npos);
}

TEST(TWideStringsFormTest, StoredUtf8BytesThroughTheCodePage) {
  // The designs keep each line's UTF-8 bytes as a string of the system code page: the
  // characters below are the bytes of "单价" read as code page 936.
  const String stored = Ansi936ToUtf8("\xE5\x8D\x95\xE4\xBB\xB7");
  const String text =
      "object Memo1: TMemoHolder\n  Memo.UTF8 = (\n    '" + stored + "'\n    'plain'\n    '总价')\nend\n";
  RegisterClass(TMemoHolder::StaticClass());
  TMemoHolder read(nullptr);
  ReadComponentFromText(text, &read);
  EXPECT_EQ(Lines(read.Memo), (std::vector<WideString>{u"单价", u"plain", u"总价"}));
}

TEST(TWideStringsFormTest, TheOlderStringsAreReadAndLinesThatKeepAreWrittenAsUtf8) {
  RegisterClass(TMemoHolder::StaticClass());
  TMemoHolder read(nullptr);
  ReadComponentFromText("object Memo1: TMemoHolder\n  Memo.Strings = (\n    'a'\n    '数量')\nend\n", &read);
  EXPECT_EQ(Lines(read.Memo), (std::vector<WideString>{u"a", u"数量"}));
  const String text = WriteComponentToText(&read);
  EXPECT_EQ(text.find("Strings"), String::npos) << text;
  EXPECT_NE(text.find("UTF8"), String::npos) << text;
}

// A short line whose code-page bytes happen to be UTF-8 themselves ("元" is D4 AA in code page
// 936, which is also U+052A) would be read back as that other character from the "UTF8" form:
// such lines go under "Strings", as they stand.
TEST(TWideStringsFormTest, LinesTheUtf8FormWouldChangeAreStoredAsTheyStand) {
  RegisterClass(TMemoHolder::StaticClass());
  const WideString cases[] = {u"元", u"页", u"第 1 页\r\n元", u"合计：\r\n页"};
  for (const WideString& lines : cases) {
    TMemoHolder holder(nullptr);
    holder.SetName("Memo1");
    holder.Memo.SetText(lines);
    const String text = WriteComponentToText(&holder);
    EXPECT_NE(text.find("Memo.Strings = ("), String::npos) << text;
    EXPECT_EQ(text.find("UTF8"), String::npos) << text;
    TMemoHolder read(nullptr);
    ReadComponentFromText(text, &read);
    EXPECT_EQ(Lines(read.Memo), Lines(holder.Memo)) << text;
  }
}

}  // namespace
