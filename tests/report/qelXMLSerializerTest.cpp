#include <gtest/gtest.h>

#include <memory>

#include "ReportTestObjects.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TestExpect.h"
#include "report/qelXMLSerializer.h"

namespace {

String Saved(TqelComponent* obj) {
  TStringStream out;
  obj->SaveToStream(&out);
  return out.GetDataString();
}

void Load(TqelComponent* obj, const String& xml) {
  TStringStream in(xml);
  obj->LoadFromStream(&in);
}

String Header() { return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"; }

class qelXMLSerializerTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterTestObjects();
    report = std::make_unique<TqelReport>(nullptr);
  }

  // A report with nested objects, an own font, a frame, lines, a reference and a Chinese memo.
  void Build() {
    auto* page = new TTestPage(report.get());
    page->SetName("Page1");
    page->SetBounds(0, 0, 794, 1123);
    auto* band = new TTestBand(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 100.5, 718.110236220472, 18.89765);
    auto* memo = new TTestMemo(band);
    memo->SetName("Memo27");
    memo->SetBounds(3.77953, 0, 120, 18.89765);
    memo->SetMemoText(u"零件图号\r\n单价 & \"总价\"\r\n");
    TFont font;
    font.SetName("宋体");
    font.SetSize(12);
    font.SetColor(clBlack);
    font.SetStyle(TFontStyles{fsBold});
    memo->SetFont(&font);
    memo->GetFrame()->SetWidth(0.5);
    memo->GetFrame()->SetColor(255);
    memo->GetLines()->SetText("a\r\nb<c>\r\n");
    memo->SetAlign(baWidth);
    auto* view = new TTestView(band);
    view->SetName("View1");
    view->SetCaption("line1\r\nline2");
    view->SetLink(memo);
    view->SetCount(7);
    report->GetVariables()->SetVariable("标题", "外协加工通知单");
    TqelStyleItem* style = report->GetStyles()->Add();
    style->SetName("Heading");
    style->GetFont()->SetStyle(TFontStyles{fsBold});
    // Every design read has its data page.
    report->EnsureDataPage();
  }

  std::unique_ptr<TqelReport> report;
};

TEST_F(qelXMLSerializerTest, ATreeRoundTripsByteForByte) {
  Build();
  String first = Saved(report.get());
  TqelReport loaded(nullptr);
  Load(&loaded, first);
  EXPECT_EQ(loaded.GetErrors()->GetCount(), 0) << loaded.GetErrors()->GetText();
  EXPECT_EQ(Saved(&loaded), first);
  auto* memo = dynamic_cast<TTestMemo*>(loaded.FindObject("memo27"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->GetOwner(), &loaded);
  EXPECT_EQ(memo->GetParent()->GetName(), "MasterData1");
  // One trailing line break is not stored.
  EXPECT_EQ(memo->GetMemoText(), u"零件图号\r\n单价 & \"总价\"");
  EXPECT_EQ(memo->GetFont()->GetName(), "宋体");
  EXPECT_FALSE(memo->IsParentFont());
  EXPECT_DOUBLE_EQ(memo->GetFrame()->GetWidth(), 0.5);
  EXPECT_EQ(memo->GetFrame()->GetColor(), 255);
  EXPECT_EQ(memo->GetLines()->GetText(), "a\r\nb<c>\r\n");
  EXPECT_EQ(memo->GetAlign(), baWidth);
  auto* view = dynamic_cast<TTestView*>(loaded.FindObject("View1"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetLink(), memo);
  EXPECT_EQ(view->GetCaption(), "line1\r\nline2");
  EXPECT_TRUE(view->IsParentFont());
  EXPECT_EQ(view->GetFont()->GetName(), "Arial");
  EXPECT_DOUBLE_EQ(loaded.FindObject("MasterData1")->GetTop(), 100.5);
  EXPECT_EQ(loaded.GetVariables()->GetVariable("标题").AsString(), "外协加工通知单");
  ASSERT_EQ(loaded.GetStyles()->GetCount(), 1);
  EXPECT_TRUE(loaded.GetStyles()->Find("heading")->GetFont()->GetStyle().Contains(fsBold));
}

TEST_F(qelXMLSerializerTest, TheFileIsIndentedOneElementPerObject) {
  auto* page = new TTestPage(report.get());
  page->SetName("Page1");
  page->SetWidth(10);
  auto* memo = new TTestMemo(page);
  memo->SetName("Memo1");
  memo->SetMemoText(u"a<b\r\n\r\n");
  // The report's own attributes stand in its start tag.
  const String saved = Saved(report.get());
  ASSERT_EQ(saved.rfind(Header() + "<TqelReport Version=\"4.3\"", 0), 0u) << saved;
  EXPECT_EQ(saved.substr(saved.find(">\r\n", Header().size()) + 3),
            String("  <TTestPage Name=\"Page1\" Left=\"0\" Top=\"0\" Width=\"10\" Height=\"0\">\r\n"
                   "    <TTestMemo Name=\"Memo1\" Left=\"0\" Top=\"0\" Width=\"0\" Height=\"0\" Frame.Width=\"1\""
                   " Lines.Text=\"\" Data=\"\" Text=\"a&#60;b&#13;&#10;\"/>\r\n"
                   "  </TTestPage>\r\n"
                   "</TqelReport>\r\n"));
}

TEST_F(qelXMLSerializerTest, AgainstABaseOnlyDifferencesAreWritten) {
  TTestView a(nullptr), b(nullptr);
  TqelXMLSerializer serializer(nullptr);
  a.SetBounds(1, 2, 3, 4);
  b.SetBounds(1.0000001, 2, 3, 5);
  a.SetCaption("x");
  b.SetCaption("x");
  EXPECT_EQ(serializer.PropsToText(&a, "", &b), " Height=\"4\"");
  b.SetCaption("");
  EXPECT_EQ(serializer.PropsToText(&a, "", &b), " Height=\"4\" Caption=\"x\"");
  // Without a base floats are always written, empty strings never.
  a.SetCaption("");
  String all = serializer.PropsToText(&a, "", nullptr);
  EXPECT_NE(all.find(" Left=\"1\""), String::npos);
  EXPECT_EQ(all.find("Caption"), String::npos);
  EXPECT_EQ(all.find("Count"), String::npos);
  serializer.SetSerializeDefaultValues(true);
  EXPECT_NE(serializer.PropsToText(&a, "", nullptr).find(" Count=\"0\""), String::npos);
}

// A value that has no text (an array) fails the write, and the object is not left as being
// written: the report would otherwise store its lists in the serializer's form from then on.
TEST_F(qelXMLSerializerTest, AFailedWriteLeavesNoObjectBeingWritten) {
  Build();
  auto* view = dynamic_cast<TTestView*>(report->FindObject("View1"));
  ASSERT_NE(view, nullptr);
  view->SetData(VarArrayCreate({0, 1}, varInteger));
  TqelXMLSerializer serializer(nullptr);
  EXPECT_THROW(serializer.PropsToText(view, "", nullptr), Exception);
  EXPECT_FALSE(view->IsWriting());
  view->SetData(Variant());
  report->GetVariables()->SetVariable("Rows", VarArrayCreate({0, 1}, varInteger));
  EXPECT_THROW(Saved(report.get()), Exception);
  EXPECT_FALSE(report->IsWriting());
}

struct AttributeCase {
  const char* Text;
  double Top;
  TqelAlign Align;
  const char* FontName;
};

TEST_F(qelXMLSerializerTest, AttributesAreAppliedByKind) {
  const AttributeCase cases[] = {
      {" t=\"1,5\"", 1.5, baNone, "Arial"},
      {" t=\"1.5\" Align=\"2\"", 1.5, baRight, "Arial"},
      {" Align=\"baRight\"", 0, baRight, "Arial"},
      {" Font.Name=\"Tahoma\"", 0, baNone, "Tahoma"},
      {" Nothing.Name=\"x\" Unknown=\"1\"", 0, baNone, "Arial"},
      {" Top=\"1 000,25\"", 1000.25, baNone, "Arial"},
  };
  for (const auto& c : cases) {
    TTestView view(nullptr);
    TqelXMLSerializer serializer(nullptr);
    serializer.TextToProps(c.Text, &view);
    EXPECT_EQ(serializer.GetErrors()->GetCount(), 0) << c.Text;
    EXPECT_DOUBLE_EQ(view.GetTop(), c.Top) << c.Text;
    EXPECT_EQ(view.GetAlign(), c.Align) << c.Text;
    EXPECT_EQ(view.GetFont()->GetName(), c.FontName) << c.Text;
  }
}

TEST_F(qelXMLSerializerTest, TextsInTheSystemCodePageAreReadAsWideText) {
  // "零件" in code page 936: a memo's lines as a wide string list's "Text", or the "x" form.
  const String ansi = "\xC1\xE3\xBC\xFE";
  TqelMemoView memo(nullptr);
  TqelXMLSerializer serializer(nullptr);
  serializer.TextToProps(" Memo.Text=\"" + ansi + "&#13;&#10;b&#38;c\"", &memo);
  EXPECT_EQ(memo.GetMemo()->GetText(), u"零件\r\nb&c\r\n");
  serializer.TextToProps(" x=\"" + ansi + "\"", &memo);
  EXPECT_EQ(memo.GetMemo()->GetText(), u"零件\r\n");
  EXPECT_EQ(serializer.GetErrors()->GetCount(), 0);
}

TEST_F(qelXMLSerializerTest, BadValuesAreCollectedAndTheRestIsRead) {
  TTestView view(nullptr);
  TqelXMLSerializer serializer(nullptr);
  serializer.TextToProps(" Align=\"99\" Count=\"x\" Align=\"baMiddle\" Caption=\"kept\" Left=\"-\"", &view);
  EXPECT_EQ(view.GetAlign(), baNone);
  EXPECT_EQ(view.GetCaption(), "kept");
  EXPECT_EQ(serializer.GetErrors()->GetCount(), 4) << serializer.GetErrors()->GetText();
  // Binary data that is no hexadecimal is an error; hexadecimal that is no data is dropped.
  TqelReport report(nullptr);
  TqelXMLSerializer reader(nullptr);
  reader.TextToProps(" PropData=\"4A4\" PropData=\"ZZ\" PropData=\"4A4B\"", &report);
  EXPECT_EQ(reader.GetErrors()->GetCount(), 2) << reader.GetErrors()->GetText();
  EXPECT_EQ(report.GetVariables()->GetCount(), 0);
}

TEST_F(qelXMLSerializerTest, UnknownAndForeignClassesAreSkippedWithTheirSubtrees) {
  Load(report.get(), Header() +
                         "<TqelReport>"
                         "<TTestPage Name=\"Page1\">"
                         "<TNoSuchBand Name=\"B1\"><TTestMemo Name=\"Lost\"/></TNoSuchBand>"
                         "<TNoSuchBand Name=\"B2\"/>"
                         "<TStringList Name=\"S\"/><TComponent Name=\"C\"/>"
                         "<TTestMemo Name=\"Kept\" Link=\"Missing\"/>"
                         "</TTestPage></TqelReport>");
  EXPECT_EQ(report->GetErrors()->GetText(),
            "Cannot find class TComponent\r\nCannot find class TNoSuchBand\r\n"
            "Cannot find class TStringList\r\n");
  EXPECT_EQ(report->FindObject("Lost"), nullptr);
  auto* kept = dynamic_cast<TTestMemo*>(report->FindObject("Kept"));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetLink(), nullptr);
  // The page, the memo and the data page every loaded design gets.
  EXPECT_EQ(report->GetComponentCount(), 3);
}

TEST_F(qelXMLSerializerTest, MalformedXMLIsAnErrorOfTheLoad) {
  report->GetEngineOptions()->SetNewSilentMode(simSilent);
  Load(report.get(), Header() + "<TqelReport><TTestPage></TqelReport>");
  EXPECT_GE(report->GetErrors()->IndexOf("Invalid file format"), 0);
  // An object that is not a report raises it.
  TTestPage page(nullptr);
  EXPECT_RAISES(Load(&page, Header() + "<TTestPage><TTestPage></TqelReport>"), TqelInvalidXMLException,
                "Invalid file format");
}

// A design whose page size or margin cannot be drawn says so and keeps the page as it was made.
TEST_F(qelXMLSerializerTest, AnUndrawablePageSizeOrMarginIsAnErrorOfTheLoad) {
  report->GetEngineOptions()->SetNewSilentMode(simSilent);
  Load(report.get(), Header() +
                         "<TqelReport><TqelReportPage Name=\"Page1\" PaperWidth=\"1e300\" PaperHeight=\"-1e12\" "
                         "LeftMargin=\"1e300\" TopMargin=\"1e10\" RightMargin=\"7\"/></TqelReport>");
  EXPECT_GE(report->GetErrors()->IndexOf("Invalid file format"), 0);
  auto* page = dynamic_cast<TqelReportPage*>(report->FindObject("Page1"));
  ASSERT_NE(page, nullptr);
  const TqelReportPage made(nullptr);
  EXPECT_EQ(page->GetPaperWidth(), made.GetPaperWidth());
  EXPECT_EQ(page->GetPaperHeight(), made.GetPaperHeight());
  EXPECT_EQ(page->GetLeftMargin(), made.GetLeftMargin());
  EXPECT_EQ(page->GetTopMargin(), made.GetTopMargin());
  EXPECT_EQ(page->GetRightMargin(), 7);
}

// Readers that refuse a file whole for a length that cannot be drawn learn it from the flag, not
// from the messages: other bad attributes leave it down.
TEST_F(qelXMLSerializerTest, OnlyALengthThatCannotBeDrawnIsFlagged) {
  TqelReportPage page(nullptr);
  TqelXMLSerializer serializer(nullptr);
  serializer.TextToProps(" Orientation=\"poSideways\" Columns=\"x\"", &page);
  EXPECT_EQ(serializer.GetErrors()->GetCount(), 2);
  EXPECT_FALSE(serializer.IsLengthRefused());
  serializer.TextToProps(" PaperWidth=\"1e300\" LeftMargin=\"4\"", &page);
  EXPECT_TRUE(serializer.IsLengthRefused());
  EXPECT_GE(serializer.GetErrors()->IndexOf("Invalid file format"), 0);
  EXPECT_GE(serializer.GetErrors()->IndexOf("PaperWidth is too large to be drawn"), 0);
  EXPECT_EQ(page.GetLeftMargin(), 4);
}

TEST_F(qelXMLSerializerTest, ShortTagsAndObjectsFromText) {
  TTestPage page(nullptr);
  TqelXMLSerializer serializer(nullptr);
  TqelComponent* obj =
      serializer.ObjectFromText(&page, " TTestMemo Name=\"M\" l=\"2,5\" u=\"&#38;零\" Caption=\"c\"", false);
  auto* memo = dynamic_cast<TTestMemo*>(obj);
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->GetParent(), &page);
  EXPECT_DOUBLE_EQ(memo->GetLeft(), 2.5);
  EXPECT_EQ(memo->GetMemoText(), u"&零");
  EXPECT_FALSE(memo->IsLoading());
  EXPECT_EQ(serializer.ObjectFromText(&page, "  ", false), nullptr);
  EXPECT_THROW(serializer.ObjectFromText(&page, "TNoSuch a=\"1\"", false), EClassNotFound);
  EXPECT_THROW(serializer.ObjectFromText(&page, "TStringList", false), EClassNotFound);
  TStringStream out;
  TqelXMLSerializer writer(&out);
  writer.WriteShortTag(memo);
  EXPECT_EQ(out.GetDataString(), "<" + writer.ObjectText(memo) + "/>");
  EXPECT_EQ(memo->FullDiffText(nullptr), writer.ObjectText(memo).substr(10));
  EXPECT_EQ(memo->FullDiffText(memo), writer.ObjectText(memo).substr(10) + " ");
}

// Prepared pages make every object of a page from its source object's text, planned once, and
// the object's own attributes: the object is the one its whole text makes, attribute for
// attribute, whether the plan was resolved on the source object, on an object of another class,
// or holds attributes that fail.
TEST_F(qelXMLSerializerTest, AnObjectFromAPlanIsTheObjectFromItsText) {
  Build();
  auto* source = dynamic_cast<TTestMemo*>(report->FindObject("Memo27"));
  ASSERT_NE(source, nullptr);
  TTestPage page(nullptr);
  TqelXMLSerializer writer(nullptr);
  const String text = writer.ObjectText(source);
  const String own = " l=\"7\" u=\"第二行\" Font.Size=\"20\" Frame.Width=\"2\" Count=\"x\"";
  struct TCase {
    const char* Why;
    String Text;
    TPersistent* Sample;
  };
  TTestView view(nullptr);
  const TCase cases[] = {{"resolved on its source", text, source},
                         {"resolved on another class", text, &view},
                         {"with no sample", text, nullptr},
                         {"with failing attributes", text + " Align=\"baNone2\" Frame.Width=\"1e300\"", source}};
  for (const TCase& c : cases) {
    TqelXMLSerializer byText(nullptr), byPlan(nullptr);
    TqelComponent* expected = byText.ObjectFromText(&page, c.Text + own, true);
    TqelComponent* made = byPlan.ObjectFromPlan(&page, byPlan.PlanObject(c.Sample, c.Text), own, true);
    ASSERT_NE(made, nullptr) << c.Why;
    EXPECT_EQ(made->ClassType(), expected->ClassType()) << c.Why;
    EXPECT_EQ(writer.ObjectText(made), writer.ObjectText(expected)) << c.Why;
    EXPECT_EQ(byPlan.GetErrors()->GetText(), byText.GetErrors()->GetText()) << c.Why;
    EXPECT_EQ(byPlan.IsLengthRefused(), byText.IsLengthRefused()) << c.Why;
    EXPECT_FALSE(made->IsLoading()) << c.Why;
  }
  TqelXMLSerializer serializer(nullptr);
  EXPECT_THROW(serializer.PlanObject(source, "TNoSuch a=\"1\""), EClassNotFound);
  EXPECT_EQ(serializer.ObjectFromPlan(&page, serializer.PlanObject(source, " "), own, true), nullptr);
}

TEST_F(qelXMLSerializerTest, AnObjectsTagIsWrittenAndReadBack) {
  // The tag is a 64-bit number, as wide as a pointer.
  TTestPage page(nullptr);
  TqelXMLSerializer serializer(nullptr);
  TqelComponent* obj = serializer.ObjectFromText(&page, "TTestMemo Tag=\"5000000000\"", false);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->GetTag(), 5000000000);
  TStringStream out;
  TqelXMLSerializer writer(&out);
  EXPECT_NE(writer.ObjectText(obj).find(" Tag=\"5000000000\""), String::npos) << writer.ObjectText(obj);
  obj->SetTag(0);
  EXPECT_EQ(writer.ObjectText(obj).find("Tag="), String::npos) << writer.ObjectText(obj);
}

}  // namespace

// A name with a malformed character reference names no object: the load lists the error and goes
// on with the elements after it, instead of leaving the report half read.
TEST_F(qelXMLSerializerTest, AMalformedReferenceInANameIsAnErrorOfTheLoad) {
  report->GetEngineOptions()->SetNewSilentMode(simSilent);
  EXPECT_NO_THROW(Load(report.get(), Header() + "<TqelReport><TqelReportPage Name=\"Page1\">"
                                                "<TqelMemoView Name=\"M&#1x;\"/><TqelMemoView Name=\"Memo2\"/>"
                                                "</TqelReportPage></TqelReport>"));
  EXPECT_GT(report->GetErrors()->GetCount(), 0);
  EXPECT_NE(report->FindObject("Memo2"), nullptr);
}
