// The report utilities: rectangles, tokens, tolerant numbers, page ranges, bracketed
// expressions, hexadecimal streams and the CRC-32.

#include <gtest/gtest.h>

#include "platform/classes/DataModule.h"
#include "platform/classes/Filer.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestPixels.h"
#include "platform/vcl/Forms.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassOptions.h"
#include "report/qelClassPages.h"
#include "report/qelClassReport.h"
#include "report/qelUtils.h"

namespace {

std::vector<String> Items(const TStrings& List) {
  std::vector<String> items;
  for (Integer i = 0; i < List.GetCount(); ++i) items.push_back(List.Get(i));
  return items;
}

std::vector<String> Pages(const String& Text, Integer PageCount) {
  TStringList list;
  ParsePageRanges(Text, &list, PageCount);
  return Items(list);
}

TEST(qelRectAreaTest, OverlapsNeedMoreThanTheTolerance) {
  TqelRectArea a(10, 10, 20, 20);
  EXPECT_TRUE(a.OverlapsHorizontally(TqelRectArea(19.9, 0, 30, 5)));
  EXPECT_FALSE(a.OverlapsHorizontally(TqelRectArea(19.99995, 0, 30, 5)));
  EXPECT_FALSE(a.OverlapsHorizontally(TqelRectArea(0, 0, 10.00005, 5)));
  EXPECT_TRUE(a.OverlapsVertically(TqelRectArea(0, 0, 5, 10.001)));
  EXPECT_FALSE(a.OverlapsVertically(TqelRectArea(0, 20, 5, 30)));
}

TEST(qelRectAreaTest, HorizontalIntersectionIsTheCommonSpan) {
  TqelRectArea a(10, 10, 20, 20);
  auto common = a.HorizontalIntersection(TqelRectArea(15, 50, 40, 60));
  ASSERT_TRUE(common);
  EXPECT_EQ(common->GetX(), 15);
  EXPECT_EQ(common->GetX1(), 20);
  EXPECT_EQ(common->GetY(), 0);
  EXPECT_EQ(common->GetY1(), 0);
  EXPECT_FALSE(a.HorizontalIntersection(TqelRectArea(20, 0, 30, 5)));
  EXPECT_EQ(MaxValue(1, 2), 2);
  EXPECT_EQ(MinValue(1, 2), 1);
}

TEST(qelUtilsTextTest, SplitStringKeepsInnerEmptyItemsOnly) {
  struct Case {
    String text;
    std::vector<String> items;
  };
  const Case cases[] = {
      {"", {}}, {"a", {"a"}}, {"a;b", {"a", "b"}}, {"a;b;", {"a", "b"}}, {"a;;b", {"a", "", "b"}}, {";a", {"", "a"}},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.Add("old");
    SplitString(c.text, &list, ';');
    EXPECT_EQ(Items(list), c.items) << c.text;
  }
}

TEST(qelUtilsTextTest, NextTokenMovesPastTheDelimiter) {
  Integer pos = 1;
  EXPECT_EQ(NextToken("ab,cd", pos, ','), "ab");
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(NextToken("ab,cd", pos, ','), "cd");
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(NextToken("ab,cd", pos, ','), "");
}

TEST(qelUtilsNumbersTest, StrToFloatAnyTakesBothSeparatorsAndDropsSpaces) {
  for (char separator : {'.', ','}) {
    const char saved = FormatSettings.DecimalSeparator;
    FormatSettings.DecimalSeparator = separator;
    EXPECT_DOUBLE_EQ(StrToFloatAny("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatAny("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatAny("1 000,25"), 1000.25);
    EXPECT_RAISES_CONTAINING(StrToFloatAny("1x"), EConvertError, "not a valid floating point");
    FormatSettings.DecimalSeparator = saved;
  }
}

TEST(qelUtilsNumbersTest, FloatToStrShortShowsTwoDecimalsUnlessWhole) {
  EXPECT_EQ(FloatToStrShort(3), "3");
  EXPECT_EQ(FloatToStrShort(-12), "-12");
  EXPECT_EQ(FloatToStrShort(2.5), "2.50");
  EXPECT_EQ(FloatToStrShort(0.125), "0.13");
}

TEST(qelUtilsPagesTest, RangesInTheOrderWritten) {
  struct Case {
    String text;
    Integer pageCount;
    std::vector<String> pages;
  };
  const Case cases[] = {
      {"1,3,5-12", 20, {"1", "3", "5", "6", "7", "8", "9", "10", "11", "12"}},
      {"2 - 4", 20, {"2", "3", "4"}},
      {"7-", 9, {"7", "8", "9"}},
      {"5-3", 9, {}},
      {"", 9, {}},
      {"   ", 9, {}},
      {"4,2", 9, {"4", "2"}},
      // A range never runs past the last page (the print dialog's box takes any number).
      {"1-999999999", 3, {"1", "2", "3"}},
      {"8-2000000000", 9, {"8", "9"}},
      {"999999999-1000000000", 9, {}},
      // Found by fuzzing: a start below the first page (the integer conversion reads "$FFFFFFF0"
      // as -16) begins at page 1.
      {"$FFFFFFF0-3", 9, {"1", "2", "3"}},
      {"0-2", 9, {"1", "2"}},
      // A single page is kept as written.
      {"12", 9, {"12"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Pages(c.text, c.pageCount), c.pages) << c.text;
}

TEST(qelUtilsPagesTest, ANumberThatIsNoneIsAConversionError) {
  for (const char* text : {"1,,2", "a", "1-b", "-", "3--4", "99999999999"})
    EXPECT_THROW(Pages(text, 9), EConvertError) << text;
}

TEST(qelUtilsBracketsTest, NestingAndQuotes) {
  struct Case {
    String text;
    Integer start;
    String result;
    Integer endPos;
    Integer startPos;
  };
  const Case cases[] = {
      {"[a[b]c] x", 1, "a[b]c", 7, 1},
      {"x [a] y", 1, "a", 5, 3},
      {"['a]']", 1, "'a]'", 6, 1},
      {"[\"a]\" b]", 1, "\"a]\" b", 8, 1},
      {"[\"it's]\"]", 1, "\"it's]\"", 9, 1},
      {"[abc", 1, "abc", 4, 1},
      {"", 1, "", 0, 1},
      {"[中]文]", 1, "中", 5, 1},
  };
  for (const auto& c : cases) {
    String result;
    Integer endPos = -1, startPos = c.start;
    ExtractBracketed(c.text, "[", "]", result, endPos, startPos);
    EXPECT_EQ(result, c.result) << c.text;
    EXPECT_EQ(endPos, c.endPos) << c.text;
    EXPECT_EQ(startPos, c.startPos) << c.text;
  }
}

TEST(qelUtilsBracketsTest, LongDelimitersAndWideText) {
  String result;
  Integer endPos = 0, startPos = 1;
  ExtractBracketed("<%a<%b%>%>!", "<%", "%>", result, endPos, startPos);
  EXPECT_EQ(result, "a<%b%>");
  EXPECT_EQ(endPos, 10);
  WideString wide;
  startPos = 1;
  ExtractBracketed(u"[单价*[数量]] 元", u"[", u"]", wide, endPos, startPos);
  EXPECT_EQ(wide, u"单价*[数量]");
  EXPECT_EQ(endPos, 9);
}

TEST(qelUtilsBracketsTest, ReplacingEveryExpressionOnce) {
  // Each expression becomes "<" + its text + ">" and a "[" of its own, never scanned again.
  auto replaced = [](String Text, const String& Open, const String& Close) {
    ReplaceBracketed(Text, Open, Close, [](const String& Inner) { return "<" + Inner + ">["; });
    return Text;
  };
  struct TCase {
    const char* Text;
    const char* Open;
    const char* Close;
    const char* Replaced;
  };
  const TCase cases[] = {
      {"a [x] b [y] c", "[", "]", "a <x>[ b <y>[ c"},
      {"[[1]]", "[", "]", "<[1]>["},
      {"['a]b'] \"[\"", "[", "]", "<'a]b'>[ \"[\""},
      {"\"[x]\"", "[", "]", "\"<x>[\""},
      {"[x] [y", "[", "]", "<x>[ [y"},
      {"[]", "[", "]", "<>["},
      {"<%2*3%>%>", "<%", "%>", "<2*3>[%>"},
      {"合计[1]元", "[", "]", "合计<1>[元"},
      {"[x]", "", "]", "[x]"},
      {"[x]", "[", "", "[x]"},
      {"", "[", "]", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(replaced(c.Text, c.Open, c.Close), c.Replaced) << c.Text;
  WideString wide = u"[单价]*2";
  ReplaceBracketed(wide, u"[", u"]", [](const WideString&) { return WideString(u"7"); });
  EXPECT_EQ(wide, u"7*2");
}

TEST(qelUtilsBracketsTest, SplittingATextAtItsExpressions) {
  // Literal parts and expressions joined as "literal{expression}", the last literal after them.
  auto split = [](const char16_t* Text, const char16_t* Open, const char16_t* Close) {
    WideString joined;
    for (const TqelBracketedPart& part : SplitBracketed(Text, Open, Close))
      joined += part.Literal + (part.IsExpression ? u"{" + part.Expression + u"}" : WideString());
    return WideToUtf8(joined);
  };
  struct TCase {
    const char16_t* Text;
    const char16_t* Open;
    const char16_t* Close;
    const char* Parts;
  };
  const TCase cases[] = {
      {u"a [x] b [y] c", u"[", u"]", "a {x} b {y} c"},
      {u"[[1]]", u"[", u"]", "{[1]}"},
      {u"['a]b'] \"[\"", u"[", u"]", "{'a]b'} \"[\""},
      {u"[x] [y", u"[", u"]", "{x} [y"},
      {u"[]", u"[", u"]", "{}"},
      {u"<%2*3%>%>", u"<%", u"%>", "{2*3}%>"},
      {u"合计[单价]元", u"[", u"]", "合计{单价}元"},
      {u"[x]", u"", u"]", "[x]"},
      {u"", u"[", u"]", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(split(c.Text, c.Open, c.Close), c.Parts) << c.Parts;
  EXPECT_EQ(SplitBracketed(u"[x]", u"[", u"]").size(), 2u);
  EXPECT_FALSE(SplitBracketed(u"[x]", u"[", u"]").back().IsExpression);
}

TEST(qelUtilsBracketsTest, WhatTheEvaluatorRaisesLeavesTheTextAsItWas) {
  String text = "[1] [2]";
  EXPECT_THROW(ReplaceBracketed(text, "[", "]",
                                [](const String& Inner) -> String {
                                  if (Inner == "2") throw EConvertError("bad");
                                  return "one";
                                }),
               EConvertError);
  EXPECT_EQ(text, "[1] [2]");
}

TEST(qelUtilsBracketsTest, AMultiByteCharacterAtTheEndIsNotReadPast) {
  // The last character's bytes are cut off: the scan stops at the end of the text.
  String text = "[a\xE4\xB8";
  String result;
  Integer endPos = 0, startPos = 1;
  ExtractBracketed(text, "[", "]", result, endPos, startPos);
  EXPECT_EQ(result, "a\xE4\xB8");
  EXPECT_EQ(endPos, 4);
}

TEST(qelUtilsStreamsTest, HexRoundTrip) {
  TMemoryStream source;
  const Byte bytes[] = {0x00, 0x0F, 0xA5, 0xFF, 0x10};
  source.WriteBuffer(bytes, sizeof bytes);
  const String hex = StreamToHex(&source);
  EXPECT_EQ(hex, "000FA5FF10");
  TMemoryStream target;
  HexToStream(hex, &target);
  EXPECT_EQ(target.GetSize(), 5);
  EXPECT_EQ(0, memcmp(target.GetMemory(), bytes, sizeof bytes));
}

TEST(qelUtilsStreamsTest, HexToStreamWritesAtTheStartAndReadsBothCases) {
  TMemoryStream target;
  target.WriteBuffer("xyz!", 4);
  HexToStream("616263", &target);
  EXPECT_EQ(StreamToHex(&target), "61626321");
  HexToStream("fFeE", &target);
  EXPECT_EQ(StreamToHex(&target), "FFEE6321");
}

TEST(qelUtilsStreamsTest, BadHexTextIsAnErrorAndWritesNothing) {
  struct Case {
    String text;
    String message;
  };
  const Case cases[] = {
      {"abc", "Hexadecimal text of odd length (3)"},
      {"0g", "Invalid hexadecimal digit at position 2"},
      {"zz", "Invalid hexadecimal digit at position 1"},
      {"00 1", "Invalid hexadecimal digit at position 3"},
  };
  for (const auto& c : cases) {
    TMemoryStream target;
    target.WriteBuffer("keep", 4);
    EXPECT_RAISES(HexToStream(c.text, &target), EConvertError, c.message);
    EXPECT_EQ(StreamToHex(&target), "6B656570") << c.text;
  }
}

TEST(qelUtilsStreamsTest, Crc32OfAbcAndThePositionKept) {
  TStringStream abc("abc");
  abc.SetPosition(2);
  EXPECT_EQ(StreamCRC32(&abc), 0x352441C2u);
  EXPECT_EQ(abc.GetPosition(), 2);
  TMemoryStream empty;
  EXPECT_EQ(StreamCRC32(&empty), 0u);
}

}  // namespace

namespace {

// A report-like owner: the look-up knows reports by their class name. Its own namespace keeps it
// apart from the report classes in a batch of test files.
namespace standin {
class TqelReport : public TComponent {
  VCL_DECLARE_CLASS(TqelReport, TComponent)
public:
  using TComponent::TComponent;
};
VCL_IMPLEMENT_CLASS(TqelReport)
}  // namespace standin

TComponent* gGlobalModule = nullptr;
TComponent* FindTestGlobal(const String& Name) {
  if (Name == "Broken") throw EListError("List index out of bounds (3)");
  return gGlobalModule && SameText(gGlobalModule->GetName(), Name) ? gGlobalModule : nullptr;
}

class qelComponentPathTest : public ::testing::Test {
protected:
  TDataModule Module{nullptr};
  TComponent* Query = nullptr;
  TComponent* Panel = nullptr;
  void SetUp() override {
    Module.SetName("U_data");
    Query = new TComponent(&Module);
    Query->SetName("ADO_process_info");
    Panel = new TComponent(&Module);
    Panel->SetName("Panel1");
    gGlobalModule = &Module;
    RegisterFindGlobalComponentProc(FindTestGlobal);
  }
  void TearDown() override {
    UnregisterFindGlobalComponentProc(FindTestGlobal);
    gGlobalModule = nullptr;
  }
};

TEST_F(qelComponentPathTest, DottedNamesReachGlobalComponents) {
  EXPECT_EQ(FindComponentByPath(nullptr, "U_data.ADO_process_info"), Query);
  EXPECT_EQ(FindComponentByPath(nullptr, "u_data.ado_process_info"), Query);
  EXPECT_EQ(FindComponentByPath(nullptr, "U_data.Missing"), nullptr);
  EXPECT_EQ(FindComponentByPath(nullptr, "Nowhere.ADO_process_info"), nullptr);
  // Global, container, component: the container is looked up in the global one.
  EXPECT_EQ(FindComponentByPath(nullptr, "U_data.Panel1.Anything"), nullptr);
  EXPECT_RAISES(FindComponentByPath(nullptr, "Broken.X"), EClassNotFound, "Missing Broken.X");
}

TEST_F(qelComponentPathTest, PlainNamesLookInTheOwnerThenTheReportsOwner) {
  TComponent form(nullptr);
  auto* report = new standin::TqelReport(&form);
  auto* dataset = new TComponent(&form);
  dataset->SetName("qelDBDataset1");
  auto* memo = new TComponent(report);
  memo->SetName("Memo27");
  EXPECT_EQ(FindComponentByPath(report, "memo27"), memo);
  EXPECT_EQ(FindComponentByPath(report, "qelDBDataset1"), dataset);
  EXPECT_EQ(FindComponentByPath(&form, "Memo27"), nullptr);
  // Only a report passes the search on to its owner.
  TComponent plain(nullptr);
  auto* other = new TComponent(&plain);
  auto* sibling = new TComponent(&plain);
  sibling->SetName("Sibling");
  EXPECT_EQ(FindComponentByPath(other, "Sibling"), nullptr);
  EXPECT_EQ(FindComponentByPath(nullptr, "x"), nullptr);
}

TEST_F(qelComponentPathTest, FullNames) {
  TComponent form(nullptr);
  form.SetName("F_process_info");
  auto* report = new standin::TqelReport(&form);
  auto* memo = new TComponent(report);
  memo->SetName("Memo1");
  auto* onForm = new TComponent(&form);
  onForm->SetName("DataSource1");
  TComponent loose(nullptr);
  loose.SetName("Loose");
  EXPECT_EQ(GetComponentFullName(report, nullptr), "");
  EXPECT_EQ(GetComponentFullName(report, &loose), "Loose");
  EXPECT_EQ(GetComponentFullName(report, memo), "Memo1");
  EXPECT_EQ(GetComponentFullName(report, onForm), "DataSource1");
  EXPECT_EQ(GetComponentFullName(report, Query), "U_data.ADO_process_info");
  EXPECT_EQ(GetComponentFullName(report, Panel), "U_data.Panel1");
}

}  // namespace

namespace {

std::vector<std::tuple<String, String, UINT>> gUtilsBoxes;
int RecordUtilsBox(const String& Text, const String& Caption, UINT Flags) {
  gUtilsBoxes.emplace_back(Text, Caption, Flags);
  return IDOK;
}

TEST(qelUtilsMessagesTest, ErrorMessageBoxHasTheErrorCaptionAndIcon) {
  const TMessageBoxProc saved = MessageBoxProc;
  MessageBoxProc = RecordUtilsBox;
  gUtilsBoxes.clear();
  ErrorMessageBox("DataSet qelDBDataset1 is not connected to data");
  MessageBoxProc = saved;
  ASSERT_EQ(gUtilsBoxes.size(), 1u);
  EXPECT_EQ(std::get<0>(gUtilsBoxes[0]), "DataSet qelDBDataset1 is not connected to data");
  EXPECT_EQ(std::get<1>(gUtilsBoxes[0]), "Error");
  EXPECT_EQ(std::get<2>(gUtilsBoxes[0]) & 0xF0u, static_cast<UINT>(MB_ICONERROR));
}

TEST(qelUtilsMessagesTest, AReportErrorIsShownAsTheEngineOptionsSay) {
  const TMessageBoxProc saved = MessageBoxProc;
  MessageBoxProc = RecordUtilsBox;
  auto restore = Finally([saved] { MessageBoxProc = saved; });
  TqelReport report(nullptr);
  const String text = "The following error(s) have occured:\r\nDataset \"x\" does not exist";
  gUtilsBoxes.clear();
  report.GetEngineOptions()->SetNewSilentMode(simSilent);
  ShowReportError(&report, text);
  EXPECT_TRUE(gUtilsBoxes.empty());
  report.GetEngineOptions()->SetNewSilentMode(simReThrow);
  EXPECT_RAISES(ShowReportError(&report, text), Exception, text);
  EXPECT_TRUE(gUtilsBoxes.empty());
  report.GetEngineOptions()->SetNewSilentMode(simMessageBoxes);
  ShowReportError(&report, text);
  ASSERT_EQ(gUtilsBoxes.size(), 1u);
  EXPECT_EQ(std::get<0>(gUtilsBoxes[0]), text);
  EXPECT_EQ(std::get<1>(gUtilsBoxes[0]), "Error");
}

class qelUtilsTempFileTest : public TTempFolderTest {};

TEST_F(qelUtilsTempFileTest, ALongFolderIsUsedWhole) {
  // Longer than the 64 characters a fixed buffer once held.
  const String dir = Path(String(80, 'd'));
  ASSERT_TRUE(ForceDirectories(dir));
  for (const String& given : {dir, dir + "/"}) {
    const String name = GetTempFileNameIn(given);
    EXPECT_EQ(ExtractFilePath(name), IncludeTrailingPathDelimiter(dir));
    EXPECT_EQ(ExtractFileName(name).substr(0, 2), "qe");
    EXPECT_TRUE(FileExists(name));
  }
  const String inTemp = GetTempFileNameIn("");
  EXPECT_EQ(ExtractFilePath(inTemp), GetTempPath());
  DeleteFile(inTemp);
}

TEST(qelUtilsPicturesTest, StretchDIBAndDrawGraphicFillTheRectangle) {
  TBitmap source;
  source.SetSize(2, 2);
  source.GetCanvas()->GetBrush()->SetColor(clRed);
  source.GetCanvas()->FillRect(TRect(0, 0, 2, 2));
  for (bool viaBitmap : {true, false}) {
    TBitmap target;
    target.SetSize(20, 20);
    DrawGraphic(target.GetCanvas(), TRect(5, 5, 15, 15), &source, viaBitmap);
    EXPECT_EQ(BitmapPixel(target.GetHandle(), 10, 10), 0xFF0000u) << viaBitmap;
    EXPECT_EQ(BitmapPixel(target.GetHandle(), 2, 2), 0xFFFFFFu) << viaBitmap;
  }
}

TEST(qelUtilsPicturesTest, AStripCutIntoCellsAlternatesBetweenTwoLists) {
  TBitmap strip;
  strip.SetSize(48, 16);
  TImageList first(nullptr), second(nullptr);
  for (TImageList* list : {&first, &second}) {
    list->SetWidth(16);
    list->SetHeight(16);
  }
  ImageListFromStrip(&strip, 16, 16, &second, &first);
  EXPECT_EQ(first.GetCount(), 2);
  EXPECT_EQ(second.GetCount(), 1);
  TBitmap canvasBitmap;
  canvasBitmap.SetSize(4, 4);
  DrawTransparentBitmap(canvasBitmap.GetCanvas(), 0, 0, nullptr);  // nothing for nil
}

}  // namespace
