#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "tests/rtl/Tracked.h"

namespace {

std::vector<String> Lines(const TStrings& list) {
  std::vector<String> lines;
  for (Integer i = 0; i < list.GetCount(); ++i) lines.push_back(list[i]);
  return lines;
}

// A list that counts its change events.
struct CountingList : TStringList {
  int changes = 0, changings = 0;
  CountingList() {
    SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { ++changes; }));
    SetOnChanging(TNotifyEvent::FromFunction([this](TObject*) { ++changings; }));
  }
};

}  // namespace

TEST(StringList, TextEndsEveryLineWithCrLf) {
  TStringList list;
  EXPECT_EQ(list.GetText(), "");
  list.Add("a");
  list.Add("");
  list.Add("中文");
  EXPECT_EQ(list.GetText(), "a\r\n\r\n中文\r\n");
}

TEST(StringList, SettingTextSplitsOnAnyLineBreak) {
  struct Case {
    const char* text;
    std::vector<String> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\n", {""}},
      {"x\r\r\ny", {"x", "", "y"}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines) << c.text;
  }
}

TEST(StringList, CommaTextQuotesWhatNeedsIt) {
  struct Case {
    std::vector<String> items;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{""}, "\"\""},
      {{"a", "b"}, "a,b"},
      {{"a b", "c"}, "\"a b\",c"},
      {{"x,y", "say \"hi\""}, "\"x,y\",\"say \"\"hi\"\"\""},
      {{"tab\there", "中文"}, "\"tab\there\",中文"},
      {{"a", "", "b"}, "a,,b"},
  };
  for (const Case& c : cases) {
    TStringList list;
    for (const String& s : c.items) list.Add(s);
    EXPECT_EQ(list.GetCommaText(), c.text);
  }
}

TEST(StringList, CommaTextReadsQuotesBlanksAndEmptyItems) {
  struct Case {
    const char* text;
    std::vector<String> items;
  } cases[] = {
      {"a,b", {"a", "b"}},
      {"  a , b  ", {"a", "b"}},
      {"a b,c", {"a", "b", "c"}},  // blanks split outside quotes
      {"\"a b\",\"x,y\"", {"a b", "x,y"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {",", {"", ""}},
      {"\"\"", {""}},
      {"\"open", {"open"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(Lines(list), c.items) << c.text;
  }
}

TEST(StringList, CommaTextRoundTrips) {
  TStringList list, copy;
  for (const char* s : {"", "plain", "with space", "q\"uote", "comma,inside", "line\r\nbreak", "中文"}) list.Add(s);
  copy.SetCommaText(list.GetCommaText());
  EXPECT_EQ(Lines(copy), Lines(list));
}

TEST(StringList, DelimitedTextWithStrictDelimiter) {
  TStringList list;
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  list.SetDelimitedText("a b;'c;d';e");
  EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b", "c;d", "e"}));
  list.SetStrictDelimiter(true);
  list.SetDelimitedText(" a b ;'c;d';e");
  EXPECT_EQ(Lines(list), (std::vector<String>{" a b ", "c;d", "e"}));
  EXPECT_EQ(list.GetDelimitedText(), " a b ;'c;d';e");
}

// Reading drops blanks around items, so with a blank delimiter an empty item needs quotes.
TEST(StringList, DelimitedTextRoundTripsEmptyItemsWithBlankDelimiters) {
  struct Case {
    char delimiter;
    bool strict;
    std::vector<String> items;
    const char* text;
  } cases[] = {
      {' ', false, {"a", "", "b", ""}, "a \"\" b \"\""},
      {' ', false, {"", "a b"}, "\"\" \"a b\""},
      {'\t', false, {"", "", "x"}, "\"\"\t\"\"\tx"},
      {' ', true, {"a", "", "b", ""}, "a  b "},
      {';', false, {"a", "", ""}, "a;;"},
  };
  for (const Case& c : cases) {
    TStringList list, back;
    for (TStringList* l : {&list, &back}) {
      l->SetDelimiter(c.delimiter);
      l->SetStrictDelimiter(c.strict);
    }
    for (const String& s : c.items) list.Add(s);
    EXPECT_EQ(list.GetDelimitedText(), c.text);
    back.SetDelimitedText(list.GetDelimitedText());
    EXPECT_EQ(Lines(back), c.items) << c.text;
  }
}

TEST(StringList, NamesValuesAndValueFromIndex) {
  TStringList list;
  list.SetText("Server=db1\r\nno separator\r\nPort=1433\r\nEmpty=\r\nPath=a=b");
  EXPECT_EQ(list.GetNames(0), "Server");
  EXPECT_EQ(list.GetNames(1), "");
  EXPECT_EQ(list.GetValues("server"), "db1");
  EXPECT_EQ(list.GetValues("Path"), "a=b");
  EXPECT_EQ(list.GetValues("missing"), "");
  EXPECT_EQ(list.GetValueFromIndex(2), "1433");
  EXPECT_EQ(list.IndexOfName("PORT"), 2);

  list.SetValues("Port", "1521");
  list.SetValues("User", "sa");
  list.SetValues("Server", "");
  EXPECT_EQ(list.GetText(), "no separator\r\nPort=1521\r\nEmpty=\r\nPath=a=b\r\nUser=sa\r\n");

  list.SetNameValueSeparator(':');
  list.Add("Key:v");
  EXPECT_EQ(list.GetValues("key"), "v");
}

TEST(StringList, SortedFindAndDuplicates) {
  TStringList list;
  list.SetSorted(true);
  for (const char* s : {"pear", "Apple", "banana", "apple"}) list.Add(s);
  EXPECT_EQ(Lines(list), (std::vector<String>{"Apple", "banana", "pear"}));  // dupIgnore

  Integer index = -1;
  EXPECT_TRUE(list.Find("BANANA", index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(list.Find("cherry", index));
  EXPECT_EQ(index, 2);  // where it would go
  EXPECT_EQ(list.IndexOf("PEAR"), 2);

  list.SetDuplicates(dupAccept);
  EXPECT_EQ(list.Add("apple"), 0);
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_TRUE(list.Find("APPLE", index));
  EXPECT_EQ(index, 0);

  list.SetDuplicates(dupError);
  EXPECT_RAISES(list.Add("Pear"), EStringListError, "String list does not allow duplicates");
  EXPECT_EQ(list.GetCount(), 4);
}

// A string that sorts after the last one is appended without a search; one equal to the last, or
// before it, still meets the duplicates rule at the place a search finds.
TEST(StringList, SortedListFilledInItsOwnOrderKeepsTheDuplicatesRules) {
  struct Case {
    TDuplicates duplicates;
    std::vector<const char*> added;
    std::vector<String> listed;
    Integer lastIndex;
  } cases[] = {
      {dupIgnore, {"apple", "Apple", "banana", "BANANA", "cherry"}, {"apple", "banana", "cherry"}, 2},
      {dupIgnore, {"a", "b", "c", "B"}, {"a", "b", "c"}, 1},
      {dupAccept, {"a", "b", "B"}, {"a", "B", "b"}, 1},
      {dupAccept, {"a", "b", "c", "b0"}, {"a", "b", "b0", "c"}, 2},
  };
  for (const Case& c : cases) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.duplicates);
    Integer index = -1;
    for (const char* s : c.added) index = list.Add(s);
    EXPECT_EQ(Lines(list), c.listed) << c.added.back();
    EXPECT_EQ(index, c.lastIndex) << c.added.back();
  }
  TStringList refusing;
  refusing.SetSorted(true);
  refusing.SetDuplicates(dupError);
  for (const char* s : {"a", "b"}) refusing.Add(s);
  EXPECT_RAISES(refusing.Add("B"), EStringListError, "String list does not allow duplicates");
  EXPECT_EQ(Lines(refusing), (std::vector<String>{"a", "b"}));
}

// Sorting keeps strings the comparison takes for equal in the order they were in.
TEST(StringList, SortIsStable) {
  TStringList list;
  int tag[5];
  const char* texts[] = {"B", "b", "A", "a", "B"};
  for (int i = 0; i < 5; ++i) list.AddObject(texts[i], reinterpret_cast<TObject*>(&tag[i]));
  list.Sort();
  EXPECT_EQ(Lines(list), (std::vector<String>{"A", "a", "B", "b", "B"}));
  EXPECT_EQ(list.GetObjects(2), reinterpret_cast<TObject*>(&tag[0]));
  EXPECT_EQ(list.GetObjects(4), reinterpret_cast<TObject*>(&tag[4]));
}

TEST(StringList, SortedListRefusesPositionalChanges) {
  TStringList list;
  list.Add("b");
  list.Add("a");
  list.SetSorted(true);
  EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b"}));
  for (auto change : std::vector<std::function<void()>>{
           [&] { list.Insert(0, "z"); }, [&] { list.SetStrings(0, "z"); }, [&] { list.Move(0, 1); },
           [&] { list.CustomSort([](TStringList*, Integer, Integer) { return 0; }); }}) {
    EXPECT_RAISES(change(), EStringListError, "Operation not allowed on sorted list");
  }
  EXPECT_EQ(Lines(list), (std::vector<String>{"a", "b"}));
}

TEST(StringList, CaseSensitiveOrderAndLookup) {
  TStringList list;
  list.SetCaseSensitive(true);
  list.SetSorted(true);
  for (const char* s : {"b", "B", "a", "A"}) list.Add(s);
  EXPECT_EQ(Lines(list), (std::vector<String>{"a", "A", "b", "B"}));
  EXPECT_EQ(list.IndexOf("B"), 3);
  list.SetCaseSensitive(false);
  list.SetDuplicates(dupError);
  EXPECT_THROW(list.Add("a"), EStringListError);
}

TEST(StringList, BadIndexRaisesWithTheIndex) {
  TStringList list;
  list.Add("x");
  struct Case {
    std::function<void()> op;
    const char* message;
  } cases[] = {
      {[&] { list.Get(1); }, "List index out of bounds (1)"},
      {[&] { list.Delete(-1); }, "List index out of bounds (-1)"},
      {[&] { list.Insert(3, "y"); }, "List index out of bounds (3)"},
      {[&] { list.SetObjects(5, nullptr); }, "List index out of bounds (5)"},
      {[&] { list.Exchange(0, 2); }, "List index out of bounds (2)"},
  };
  for (const Case& c : cases) {
    EXPECT_RAISES(c.op(), EStringListError, c.message) << c.message;
  }
}

TEST(StringList, ChangeEventsAndUpdates) {
  CountingList list;
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(list.changes, 2);
  EXPECT_EQ(list.changings, 2);

  list.BeginUpdate();
  list.BeginUpdate();
  list.Add("c");
  list.Delete(0);
  list.SetText("x\ny\nz");
  list.EndUpdate();
  EXPECT_EQ(list.changes, 2);  // still inside the outer update
  list.EndUpdate();
  EXPECT_EQ(list.changes, 3);
  EXPECT_EQ(list.changings, 3);

  list.SetCommaText("1,2,3");  // one update for the whole text
  EXPECT_EQ(list.changes, 4);
}

TEST(StringList, CustomSortIsStableAndSortsObjectsAlong) {
  TStringList list;
  int tag[4];
  for (int i = 0; i < 4; ++i) list.AddObject("k" + std::to_string(i % 2), reinterpret_cast<TObject*>(&tag[i]));
  list.CustomSort([](TStringList* l, Integer a, Integer b) {
    return -AnsiCompareText(l->GetStrings(a), l->GetStrings(b));  // descending
  });
  EXPECT_EQ(Lines(list), (std::vector<String>{"k1", "k1", "k0", "k0"}));
  EXPECT_EQ(list.GetObjects(0), reinterpret_cast<TObject*>(&tag[1]));
  EXPECT_EQ(list.GetObjects(1), reinterpret_cast<TObject*>(&tag[3]));
  EXPECT_EQ(list.GetObjects(2), reinterpret_cast<TObject*>(&tag[0]));
}

TEST(StringList, OwnedObjectsAreDeletedOnDeleteClearAndDestruction) {
  int deletions = 0;
  {
    TStringList list(true);
    for (int i = 0; i < 4; ++i) list.AddObject("o", new Tracked(deletions));
    list.Delete(0);
    EXPECT_EQ(deletions, 1);
    list.Move(0, 2);  // moving keeps the object
    EXPECT_EQ(deletions, 1);
    list.Clear();
    EXPECT_EQ(deletions, 4);
    list.AddObject("last", new Tracked(deletions));
  }
  EXPECT_EQ(deletions, 5);
}

TEST(StringList, AssignAddStringsEqualsExchangeMove) {
  TStringList a, b;
  a.SetCommaText("one,two,three");
  a.SetDelimiter(';');
  b.Assign(&a);
  EXPECT_TRUE(b.Equals(&a));
  EXPECT_EQ(b.GetDelimiter(), ';');
  b.Exchange(0, 2);
  EXPECT_EQ(b.GetCommaText(), "three,two,one");
  EXPECT_FALSE(b.Equals(&a));
  b.Move(0, 2);
  EXPECT_EQ(b.GetCommaText(), "two,one,three");
  b.AddStrings(&a);
  EXPECT_EQ(b.GetCount(), 6);
  EXPECT_EQ(b.IndexOf("THREE"), 2);
  EXPECT_EQ(b.IndexOfObject(nullptr), 0);
  EXPECT_THROW(b.Assign(nullptr), EConvertError);
}

class StringListFiles : public TTempFolderTest {};

TEST_F(StringListFiles, LoadsEachEncoding) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<String> lines;
  } cases[] = {
      {"UTF-8", "a\r\n中文\n", {"a", "中文"}},
      {"UTF-8 with mark", "\xEF\xBB\xBFx\r\n测试", {"x", "测试"}},
      {"UTF-16LE with mark",
       std::string("\xFF\xFE"
                   "a\0\r\0\n\0\x2D\x4E\x87\x65",
                   12),
       {"a", "中文"}},
      {"code page 936", "\xD6\xD0\xCE\xC4\r\n\xB2\xE2\xCA\xD4 ok", {"中文", "测试 ok"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    WriteBytes(Path("in.txt"), c.bytes);
    TStringList list;
    list.LoadFromFile(Path("in.txt"));
    EXPECT_EQ(Lines(list), c.lines) << c.what;
  }
}

TEST_F(StringListFiles, SavesEachEncodingAndReadsItBack) {
  struct Case {
    TTextEncoding encoding;
    std::string bytes;
  } cases[] = {
      {TTextEncoding::UTF8, "a\r\n中文\r\n"},
      {TTextEncoding::UTF16LE, std::string("\xFF\xFE"
                                           "a\0\r\0\n\0\x2D\x4E\x87\x65\r\0\n\0",
                                           16)},
      {TTextEncoding::ANSI, "a\r\n\xD6\xD0\xCE\xC4\r\n"},
  };
  for (const Case& c : cases) {
    TStringList list, back;
    list.SetText("a\n中文");
    list.SaveToFile(Path("out.txt"), c.encoding);
    EXPECT_EQ(ReadBytes(Path("out.txt")), c.bytes);
    back.LoadFromFile(Path("out.txt"));
    EXPECT_TRUE(back.Equals(&list));
  }
}

TEST_F(StringListFiles, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    const char* what;
    TTextEncoding encoding;
    std::string bytes;
    std::vector<String> lines;
  } cases[] = {
      {"after a mark",
       TTextEncoding::Auto,
       "\xEF\xBB\xBF"
       "a\xFF"
       "b\r\n\xD6\xD0",
       {"a\uFFFDb", "\uFFFD\uFFFD"}},
      {"a mark and a cut character",
       TTextEncoding::Auto,
       "\xEF\xBB\xBF"
       "ok\xE4\xB8",
       {"ok\uFFFD\uFFFD"}},
      {"UTF-8 asked for", TTextEncoding::UTF8, "\xC0\xAF/\xED\xA0\x80", {"\uFFFD\uFFFD/\uFFFD\uFFFD\uFFFD"}},
      {"valid text is kept", TTextEncoding::UTF8, "\xEF\xBF\xBD中", {"\uFFFD中"}},
  };
  for (const Case& c : cases) {
    TStringStream stream(c.bytes);
    TStringList list;
    list.LoadFromStream(&stream, c.encoding);
    EXPECT_EQ(Lines(list), c.lines) << c.what;
  }
}

// Reading drops one leading mark, so a first line that starts with U+FEFF is saved after one.
TEST_F(StringListFiles, FirstLineStartingWithByteOrderMarkSurvives) {
  struct Case {
    TTextEncoding encoding;
    std::string bytes;
  } cases[] = {
      {TTextEncoding::UTF8, "\xEF\xBB\xBF\xEF\xBB\xBFx\r\ny\r\n"},
      {TTextEncoding::UTF16LE, std::string("\xFF\xFE\xFF\xFEx\0\r\0\n\0y\0\r\0\n\0", 16)},
  };
  for (const Case& c : cases) {
    TStringList list, back;
    list.SetText("\uFEFFx\ny");
    list.SaveToFile(Path("mark.txt"), c.encoding);
    EXPECT_EQ(ReadBytes(Path("mark.txt")), c.bytes);
    back.LoadFromFile(Path("mark.txt"));
    EXPECT_EQ(Lines(back), Lines(list));
  }
  TStringList list;
  list.SetText("x\n\uFEFFy");  // only the start of the text matters
  TStringStream out("");
  list.SaveToStream(&out);
  EXPECT_EQ(out.GetDataString(), "x\r\n\xEF\xBB\xBFy\r\n");
}

TEST_F(StringListFiles, StreamsReadFromTheirPosition) {
  TStringStream stream("skip|one\r\ntwo");
  stream.SetPosition(5);
  TStringList list;
  list.LoadFromStream(&stream);
  EXPECT_EQ(Lines(list), (std::vector<String>{"one", "two"}));
  TMemoryStream out;
  list.SaveToStream(&out);
  EXPECT_EQ(out.GetSize(), 10);
}

TEST_F(StringListFiles, FailedLoadAndSaveRaise) {
  TStringList list;
  list.Add("keep");
  EXPECT_THROW(list.LoadFromFile(Path("missing.txt")), EFOpenError);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_THROW(list.SaveToFile(Path("no/such/folder/x.txt")), EFCreateError);
}
