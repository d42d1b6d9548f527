#include <gtest/gtest.h>

#include <functional>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestPixels.h"
#include "report/qelPrinter.h"
#include "report/qelRes.h"
#include "PreviewPagesTestSupport.h"

namespace {

constexpr uint32_t kPaperRed = 0xFF0000, kPaperWhite = 0xFFFFFF;

// Two output pages of the design: "Hello" at the memo's place on the first, "World" 12.5 pixels
// further right on the second, with an outline entry, an anchor and the logical page numbers.
class TPreparedFileTest : public TPreviewPagesTest {
protected:
  void SetUp() override {
    TPreviewPagesTest::SetUp();
    memo->SetColor(clRed);
    Build();
  }
  // Later: pages of "later" after the two.
  void Build(int Later = 0) {
    pages->Clear();
    memo->SetLeft(10);
    pages->MarkPassStart();
    pages->RegisterSourcePage(page);
    pages->AppendPage(page);
    pages->GetOutline()->LevelRoot();
    pages->GetOutline()->AddItem("First", 20);
    AppendBand(u"Hello");
    pages->AppendPage(page);
    engine->SetCurY(33);
    pages->AddAnchor("second");
    memo->SetLeft(22.5);
    AppendBand(u"World");
    for (int i = 0; i < Later; ++i) {
      pages->AppendPage(page);
      AppendBand(u"later");
    }
    pages->CloseLogicalGroup();
    pages->FinishBuild();
  }
  String Written() {
    TStringStream stream;
    pages->WriteStream(&stream);
    return stream.GetDataString();
  }
  // Prepared pages of a fresh report read from Text.
  std::unique_ptr<TqelPreviewPages> ReadBack(const String& Text) {
    auto read = std::make_unique<TqelPreviewPages>(report.get());
    TStringStream stream(Text);
    read->ReadStream(&stream, false);
    return read;
  }
  // What was written, changed as Change says.
  String Changed(const std::function<void(TqelXMLItem* Root)>& Change) {
    TqelXMLDocument doc;
    TStringStream in(Written());
    doc.ReadStream(&in, false);
    Change(doc.GetRoot());
    TStringStream out;
    doc.WriteStream(&out);
    return out.GetDataString();
  }
  static String MemoText(TqelReportPage* Page) {
    auto* found = dynamic_cast<TqelMemoView*>(Page->FindObject("Memo1"));
    return found ? String(WideToUtf8(found->GetMemo()->GetText())) : String("(none)");
  }
  uint32_t Pixel(int X, int Y) { return BitmapPixel(bitmap.GetHandle(), X, Y); }
  void Draw(Integer Index) {
    bitmap.SetSize(900, 100);
    bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 900, 100));
    pages->DrawPage(Index, bitmap.GetCanvas(), 1, 1, 0, 0);
  }
  TBitmap bitmap;
};

// ---- pages re-created ----

TEST_F(TPreparedFileTest, APageIsRecreatedFromItsSourcePageAndDifferences) {
  TqelReportPage* first = pages->Page(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MemoText(first), "Hello\r\n");
  TqelReportPage* second = pages->Page(1);
  EXPECT_EQ(MemoText(second), "World\r\n");
  EXPECT_EQ(second->FindObject("Memo1")->GetLeft(), 22.5);
  EXPECT_EQ(second->FindObject("MasterData1")->GetParent(), second);
  EXPECT_EQ(pages->Page(2), nullptr);
  EXPECT_EQ(pages->Page(-1), nullptr);
}

TEST_F(TPreparedFileTest, RecentPagesComeFromTheCache) {
  report->GetPreviewOptions()->SetPagesInCache(1);
  TqelReportPage* first = pages->Page(0);
  first->SetTag(77);
  EXPECT_EQ(pages->Page(0), first);
  pages->Page(1);
  // With one page in the cache, the first was freed and is made again.
  EXPECT_EQ(pages->Page(0)->GetTag(), 0);
}

TEST_F(TPreparedFileTest, AnOrdinaryPageIsAsLargeAsItsSourcePage) {
  const TPoint size = pages->PageSize(1);
  EXPECT_EQ(size.X, 794);
  EXPECT_EQ(size.Y, 1123);
  EXPECT_EQ(pages->PageSize(2).X, 0);
}

// ---- drawing ----

TEST_F(TPreparedFileTest, PagesAreDrawnInsideTheirMargins) {
  page->SetLeftMargin(10);
  page->SetRightMargin(30);
  page->SetMirrorMargins(true);
  Build();
  // 10 mm are 37.8 pixels: the memo's fill starts at 47.8.
  Draw(0);
  EXPECT_EQ(Pixel(47, 38), kPaperWhite);
  EXPECT_EQ(Pixel(49, 38), kPaperRed);
  // The second page is odd: its margins are exchanged, 30 mm are 113.4 pixels, and the memo is
  // 22.5 pixels from the band's left.
  Draw(1);
  EXPECT_EQ(Pixel(135, 38), kPaperWhite);
  EXPECT_EQ(Pixel(137, 38), kPaperRed);
  EXPECT_EQ(pages->Page(1)->GetLeftMargin(), 10);
}

TEST_F(TPreparedFileTest, NothingIsDrawnBeyondThePaper) {
  memo->SetLeft(780);
  pages->SetOutputPage(0);
  AppendBand(u"edge");
  Draw(0);
  EXPECT_EQ(Pixel(792, 38), kPaperRed);
  EXPECT_EQ(Pixel(794, 38), kPaperWhite);
  Draw(5);
  EXPECT_EQ(PixelsOtherThan(bitmap.GetHandle(), clWhite), 0);
}

TEST_F(TPreparedFileTest, APrinterGetsOnlyThePrintableViews) {
  TqelVirtualPrinter printer("Virtual", "");
  printer.Initialize();
  auto drawOnPrinter = [&] {
    Draw(99);  // a white bitmap
    printer.GetCanvas()->SetHandle(bitmap.GetCanvas()->GetHandle());
    pages->DrawPage(0, printer.GetCanvas(), 1, 1, 0, 0);
    printer.GetCanvas()->SetHandle(nullptr);
  };
  drawOnPrinter();
  EXPECT_EQ(Pixel(100, 38), kPaperRed);
  memo->SetPrintable(false);
  Build();
  drawOnPrinter();
  EXPECT_EQ(Pixel(100, 38), kPaperWhite);
  Draw(0);
  EXPECT_EQ(Pixel(100, 38), kPaperRed);
}

// ---- the mouse ----

TEST_F(TPreparedFileTest, TheMouseOverAViewShowsItsCursorAndURL) {
  memo->SetURL("https://example.com/");
  pages->SetOutputPage(0);
  AppendBand(u"link");
  std::vector<String> over;
  report->SetOnMouseOverObject(
      TqelMouseOverObjectEvent::FromFunction([&over](TqelReportComponent* View) { over.push_back(View->GetName()); }));
  TCursor cursor = crDefault;
  pages->ObjectOver(0, 50, 25, mbLeft, TShiftState(), 1, 0, 0, false, cursor);
  EXPECT_EQ(cursor, crHandPoint);
  EXPECT_EQ(over, std::vector<String>{"Memo1"});
  cursor = crDefault;
  pages->ObjectOver(0, 5, 5, mbLeft, TShiftState(), 1, 0, 0, false, cursor);
  EXPECT_EQ(cursor, crDefault);
}

TEST_F(TPreparedFileTest, AClickedLinkLeadsToAPageOrAnAnchor) {
  TTestPreview preview(nullptr);
  report->SetPreview(&preview);
  struct Case {
    const char* URL;
    std::vector<String> Calls;
  };
  const Case cases[] = {
      {"@2", {"PageNo 2"}},
      {"@ 3 ", {"PageNo 3"}},
      {"@two", {}},
      // The anchor "second" lies on the second page, 33 pixels down; its text is found in any case.
      {"#second", {"ShowPosition 2 33"}},
      {"#SECOND", {"ShowPosition 2 33"}},
      {"#none", {}},
  };
  for (const Case& c : cases) {
    memo->SetURL(c.URL);
    pages->SetOutputPage(0);
    AppendBand(u"link");
    pages->ClearPageCache();
    preview.Calls.clear();
    TCursor cursor = crDefault;
    pages->ObjectOver(0, 50, 25, mbLeft, TShiftState(), 1, 0, 0, false, cursor);
    EXPECT_TRUE(preview.Calls.empty()) << c.URL << ": the mouse only passing by follows nothing";
    pages->ObjectOver(0, 50, 25, mbLeft, TShiftState(), 1, 0, 0, true, cursor);
    EXPECT_EQ(preview.Calls, c.Calls) << c.URL;
  }
  report->SetPreview(nullptr);
}

TEST_F(TPreparedFileTest, AClickOnADrillDownGroupOpensOrClosesItAndRebuilds) {
  auto* group = new TqelGroupHeader(page);
  group->SetName("GH");
  group->SetBounds(0, 60, 700, 20);
  group->SetDrillDown(true);
  auto* caption = new TqelMemoView(group);
  caption->SetName("Caption");
  caption->SetBounds(10, 0, 200, 20);
  Build();
  group->SetRowNoTotal(3);
  pages->SetOutputPage(0);
  pages->AppendObject(group);
  TTestPreview preview(nullptr);
  report->SetPreview(&preview);
  preview.Calls.clear();
  TStringList* keys = engine->GetDrillDownKeys();
  struct Step {
    Integer X;  // on the group's text, or on the group beside it
    TMouseButton Button;
    bool Click;
    const char* Keys;
    size_t Rebuilds;
  };
  const Step steps[] = {
      {50, mbLeft, false, "", 0},
      {50, mbRight, true, "", 0},
      {50, mbLeft, true, "GH.3", 1},
      {400, mbLeft, true, "", 2},
  };
  for (const Step& s : steps) {
    TCursor cursor = crDefault;
    pages->ObjectOver(0, s.X, 70, s.Button, TShiftState(), 1, 0, 0, s.Click, cursor);
    EXPECT_EQ(cursor, crHandPoint);
    EXPECT_EQ(Trim(keys->GetText()), s.Keys) << s.X << " " << s.Click;
    EXPECT_EQ(preview.Calls, std::vector<String>(s.Rebuilds, "RefreshReport")) << s.X << " " << s.Click;
  }
  report->SetPreview(nullptr);
}

TEST_F(TPreparedFileTest, AClickThatModifiesThePageStoresItWhole) {
  report->SetOnClickObject(
      TqelClickObjectEvent::FromFunction([](TqelReportComponent* View, TMouseButton, TShiftState, bool& Modified) {
        static_cast<TqelMemoView*>(View)->GetMemo()->SetText(u"Clicked");
        Modified = true;
      }));
  TCursor cursor = crDefault;
  pages->ObjectOver(1, 50, 25, mbLeft, TShiftState(), 1, 0, 0, true, cursor);
  TqelXMLItem* element = Element("previewpages")->ChildAt(1);
  EXPECT_EQ(element->GetName(), "TqelReportPage");
  EXPECT_FALSE(element->IsUnloadable());
  EXPECT_EQ(MemoText(pages->Page(1)), "Clicked\r\n");
}

TEST_F(TPreparedFileTest, AClickedPageOutlivesTheOtherPagesDrawnWhileItsHandlerRuns) {
  // A handler that shows a dialog lets the preview repaint behind it: with one page in the
  // cache, drawing the other page evicts the clicked one.
  report->GetPreviewOptions()->SetPagesInCache(1);
  report->SetOnClickObject(
      TqelClickObjectEvent::FromFunction([this](TqelReportComponent* View, TMouseButton, TShiftState, bool& Modified) {
        static_cast<TqelMemoView*>(View)->GetMemo()->SetText(u"Clicked");
        Draw(0);
        Modified = true;
      }));
  TCursor cursor = crDefault;
  pages->ObjectOver(1, 50, 25, mbLeft, TShiftState(), 1, 0, 0, true, cursor);
  EXPECT_EQ(MemoText(pages->Page(1)), "Clicked\r\n");
  EXPECT_EQ(MemoText(pages->Page(0)), "Hello\r\n");
}

TEST_F(TPreparedFileTest, ThePageUnderTheMouseStaysCached) {
  TCursor cursor = crDefault;
  pages->ObjectOver(1, 50, 25, mbLeft, TShiftState(), 1, 0, 0, false, cursor);
  TqelReportPage* second = pages->Page(1);
  pages->ObjectOver(1, 50, 25, mbLeft, TShiftState(), 1, 0, 0, false, cursor);
  EXPECT_EQ(pages->Page(1), second);
}

// ---- editing ----

TEST_F(TPreparedFileTest, AnEmptyPageOfTheSameLayoutGoesBeforeTheIndex) {
  pages->AddEmptyPage(0);
  EXPECT_EQ(pages->Count(), 3);
  EXPECT_EQ(Markup(Element("previewpages")->ChildAt(0)), "<page0/>");
  EXPECT_EQ(MemoText(pages->Page(1)), "Hello\r\n");
}

TEST_F(TPreparedFileTest, TheLastPageIsNeverDeleted) {
  pages->DeletePage(0);
  EXPECT_EQ(pages->Count(), 1);
  EXPECT_EQ(MemoText(pages->Page(0)), "World\r\n");
  pages->DeletePage(0);
  EXPECT_EQ(pages->Count(), 1);
}

TEST_F(TPreparedFileTest, AnotherReportsPagesAreAppendedWhole) {
  SetReportEngineFactories([](TqelReport* r) { return new TTestEngine(r); },
                           [](TqelReport* r) { return new TqelPreviewPages(r); });
  TqelReport other(nullptr);
  auto* otherPages = static_cast<TqelPreviewPages*>(other.GetPreviewPages());
  TStringStream stream(Written());
  otherPages->ReadStream(&stream, false);
  pages->AppendPreparedPages(&other);
  ASSERT_EQ(pages->Count(), 4);
  EXPECT_EQ(Element("previewpages")->ChildAt(3)->GetName(), "TqelReportPage");
  EXPECT_EQ(MemoText(pages->Page(3)), "World\r\n");
}

// ---- files ----

TEST_F(TPreparedFileTest, AWrittenReportReadsBackWithItsNavigation) {
  report->GetPreviewOptions()->SetOutlineWidth(150);
  report->GetReportOptions()->SetName("Order <1>");
  const String text = Written();
  EXPECT_NE(text.find("<report><TqelReport DotMatrixReport=\"0\" PreviewOptions.OutlineVisible=\"0\" "
                      "PreviewOptions.OutlineWidth=\"150\" ReportOptions.Name=\"Order &#60;1&#62;\"/></report>"),
            String::npos);
  EXPECT_NE(text.find("<dictionary><b1 name=\"Page0.MasterData1\"/><m1 name=\"Page0.Memo1\"/></dictionary>"),
            String::npos);
  report->GetPreviewOptions()->SetOutlineWidth(1);
  auto read = ReadBack(text);
  EXPECT_EQ(report->GetPreviewOptions()->GetOutlineWidth(), 150);
  EXPECT_EQ(read->Count(), 2);
  EXPECT_EQ(MemoText(read->Page(1)), "World\r\n");
  EXPECT_EQ(read->GetAnchorPage("second"), 2);
  read->GetOutline()->LevelRoot();
  EXPECT_EQ(read->GetOutline()->EntryCount(), 1);
  read->SetOutputPage(1);
  EXPECT_EQ(read->LogicalPageNumber(), 2);
  EXPECT_EQ(read->LogicalPageTotal(), 2);
  // Written again, nothing differs.
  TStringStream again;
  read->WriteStream(&again);
  EXPECT_EQ(again.GetDataString(), text);
}

TEST_F(TPreparedFileTest, ParkedPagesAreCompleteInTheFile) {
  TTempFolder folder;
  report->GetEngineOptions()->SetTempDir(folder.GetDir());
  pages->PrepareBuild();
  Build(3);
  pages->GetDocument()->UnloadItem(Element("previewpages")->ChildAt(2));
  ASSERT_FALSE(Element("previewpages")->ChildAt(2)->IsLoaded());
  auto read = ReadBack(Written());
  EXPECT_EQ(read->Count(), 5);
  EXPECT_EQ(MemoText(read->Page(2)), "later\r\n");
}

TEST_F(TPreparedFileTest, APageReadForDrawingGoesBackToItsMarkup) {
  report->GetPreviewOptions()->SetPagesInCache(1);
  TqelXMLItem* items = Element("previewpages");
  const String written = Written();
  EXPECT_TRUE(items->ChildAt(1)->IsPacked());
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(MemoText(pages->Page(1)), "World\r\n");
    EXPECT_TRUE(items->ChildAt(1)->IsPacked());
    EXPECT_EQ(MemoText(pages->Page(0)), "Hello\r\n");
  }
  EXPECT_EQ(Written(), written);
}

TEST_F(TPreparedFileTest, AParkedPageShowsTheSameWhenVisitedAgain) {
  TTempFolder folder;
  report->GetEngineOptions()->SetTempDir(folder.GetDir());
  report->GetEngineOptions()->SetUseFileCache(true);
  report->GetPreviewOptions()->SetPagesInCache(1);
  pages->PrepareBuild();
  Build(3);
  const String written = Written();
  pages->GetDocument()->UnloadItem(Element("previewpages")->ChildAt(2));
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(MemoText(pages->Page(2)), "later\r\n") << round;
    EXPECT_EQ(MemoText(pages->Page(1)), "World\r\n") << round;
  }
  EXPECT_EQ(Written(), written);
}

TEST_F(TPreparedFileTest, FilesAreSavedAndLoaded) {
  TTempFolder folder;
  const String name = folder.Path("report.zp3");
  pages->SaveToFile(name);
  TqelPreviewPages read(report.get());
  EXPECT_TRUE(read.LoadFromFile(name, false));
  EXPECT_EQ(read.Count(), 2);
  // A missing file changes nothing, or raises when it must exist.
  EXPECT_FALSE(read.LoadFromFile(folder.Path("missing.zp3"), false));
  EXPECT_EQ(read.Count(), 2);
  EXPECT_THROW(read.LoadFromFile(folder.Path("missing.zp3"), true), EFOpenError);
}

TEST_F(TPreparedFileTest, AMalformedFileIsRefused) {
  TqelPreviewPages read(report.get());
  TStringStream stream("<?xml version=\"1.0\"?><preparedreport><previewpages><page0></page1>");
  EXPECT_THROW(read.ReadStream(&stream, false), TqelInvalidXMLException);
}

// A source page's size or margin that cannot be drawn is a malformed file: nothing of it stays.
TEST_F(TPreparedFileTest, AnUndrawablePageSizeOrMarginIsRefused) {
  const struct {
    const char* Attribute;
    const char* Value;
  } cases[] = {{"PaperWidth", "1e30"},  {"PaperWidth", "1e300"},   {"PaperWidth", "-1e12"}, {"PaperHeight", "1e10"},
               {"LeftMargin", "1e300"}, {"RightMargin", "-1e300"}, {"TopMargin", "1e10"},   {"BottomMargin", "1e300"}};
  for (const auto& c : cases) {
    const String text =
        Changed([&](TqelXMLItem* r) { r->ChildByName("sourcepages")->ChildAt(0)->SetAttr(c.Attribute, c.Value); });
    TqelPreviewPages read(report.get());
    TStringStream stream(text);
    SCOPED_TRACE(String(c.Attribute) + "=" + c.Value);
    EXPECT_RAISES(read.ReadStream(&stream, false), TqelInvalidXMLException, "Invalid file format");
    EXPECT_EQ(read.Count(), 0);
  }
  // A page stored whole with such a size is not re-created; the other pages are.
  pages->ModifyPage(0, pages->Page(0));
  auto whole = ReadBack(
      Changed([](TqelXMLItem* r) { r->ChildByName("previewpages")->ChildAt(0)->SetAttr("PaperWidth", "1e300"); }));
  EXPECT_EQ(whole->Page(0), nullptr);
  EXPECT_NE(whole->Page(1), nullptr);
  // The largest page that can be drawn is still read.
  auto read = ReadBack(
      Changed([](TqelXMLItem* r) { r->ChildByName("sourcepages")->ChildAt(0)->SetAttr("PaperWidth", "500000"); }));
  EXPECT_EQ(read->Count(), 2);
  EXPECT_EQ(read->GetSourcePage(0)->GetPaperWidth(), 500000);
}

// ---- damaged files: what names nothing is skipped and reported once ----

struct DamageCase {
  const char* Name;
  std::function<void(TqelXMLItem* Root)> Change;
  Integer Pages;
  const char* Error;
};

TqelXMLItem* Child(TqelXMLItem* Root, const char* Name, Integer Index) {
  return Root->ChildByName(Name)->ChildAt(Index);
}
void Rename(TqelXMLItem* Item, const char* Name) { Item->SetName(Name); }

TEST_F(TPreparedFileTest, ElementsThatNameNothingAreSkipped) {
  const DamageCase cases[] = {
      {"no page number", [](TqelXMLItem* r) { Rename(Child(r, "previewpages", 0), "page"); }, 1,
       "Prepared page \"page\" names no source page"},
      {"negative page", [](TqelXMLItem* r) { Rename(Child(r, "previewpages", 0), "page-1"); }, 1,
       "Prepared page \"page-1\" names no source page"},
      {"page past the sources", [](TqelXMLItem* r) { Rename(Child(r, "previewpages", 1), "page7"); }, 1,
       "Prepared page \"page7\" names no source page"},
      {"short dictionary name", [](TqelXMLItem* r) { Child(r, "dictionary", 1)->SetText("name=\""); }, 2,
       "Dictionary entry \"m1\" names no object of a source page"},
      {"dictionary name without page", [](TqelXMLItem* r) { Child(r, "dictionary", 1)->SetText("name=\"Memo1\""); }, 2,
       "Dictionary entry \"m1\" names no object of a source page"},
      {"dictionary name past the pages",
       [](TqelXMLItem* r) { Child(r, "dictionary", 1)->SetText("name=\"Page4.Memo1\""); }, 2,
       "Dictionary entry \"m1\" names no object of a source page"},
      {"alias not in the dictionary",
       [](TqelXMLItem* r) { Rename(Child(r, "previewpages", 0)->ChildAt(0)->ChildAt(0), "m9"); }, 2,
       "Unknown object \"m9\" on a prepared page"},
      {"a report where objects stand",
       [](TqelXMLItem* r) { Rename(Child(r, "previewpages", 1)->ChildAt(0), "TqelReport"); }, 2,
       "Unknown object \"TqelReport\" on a prepared page"},
  };
  for (const auto& c : cases) {
    report->GetErrors()->Clear();
    auto read = ReadBack(Changed(c.Change));
    EXPECT_EQ(read->Count(), c.Pages) << c.Name;
    EXPECT_GE(report->GetErrors()->IndexOf(c.Error), 0) << c.Name;
    for (Integer i = 0; i < read->Count(); ++i) {
      EXPECT_NE(read->Page(i), nullptr) << c.Name;
      bitmap.SetSize(100, 100);
      EXPECT_NO_THROW(read->DrawPage(i, bitmap.GetCanvas(), 0.1, 0.1, 0, 0)) << c.Name;
    }
  }
}

TEST_F(TPreparedFileTest, AnObjectStoredUnderItsClassNameIsKept) {
  auto read = ReadBack(Changed([](TqelXMLItem* r) {
    TqelXMLItem* item = Child(r, "previewpages", 0)->ChildAt(0)->AddChild();
    item->SetName("TqelMemoView");
    item->SetText("Name=\"Extra\" Left=\"5\" Text=\"x\"");
  }));
  EXPECT_EQ(report->GetErrors()->GetCount(), 0);
  EXPECT_NE(read->Page(0)->FindObject("Extra"), nullptr);
}

// A view placed beyond any canvas (a damaged or hand-made file) draws as one far outside it: the
// page draws and nothing raises.
TEST_F(TPreparedFileTest, AnObjectBeyondAnyCanvasDrawsAsOneFarOutsideIt) {
  auto read = ReadBack(Changed([](TqelXMLItem* r) {
    TqelXMLItem* item = Child(r, "previewpages", 0)->ChildAt(0)->AddChild();
    item->SetName("TqelMemoView");
    item->SetText("Name=\"Far\" Left=\"1e300\" Width=\"1e300\" Text=\"x\"");
  }));
  ASSERT_NE(read->Page(0)->FindObject("Far"), nullptr);
  bitmap.SetSize(100, 100);
  EXPECT_NO_THROW(read->DrawPage(0, bitmap.GetCanvas(), 1, 1, 0, 0));
}

TEST_F(TPreparedFileTest, ARepeatedProblemIsReportedOnce) {
  report->GetEngineOptions()->SetNewSilentMode(simReThrow);
  const String text = Changed([](TqelXMLItem* r) {
    Rename(Child(r, "previewpages", 0)->ChildAt(0)->ChildAt(0), "zz");
    Rename(Child(r, "previewpages", 1)->ChildAt(0)->ChildAt(0), "zz");
  });
  try {
    ReadBack(text);
    FAIL() << "the problem was not reported";
  } catch (const Exception& e) {
    EXPECT_EQ(e.GetMessage(), "The following error(s) have occured:\r\nUnknown object \"zz\" on a prepared page");
  }
}

}  // namespace

namespace {

// Records what it is handed: "start", "page 0", the names of the objects (the background with its
// left and width), "end 0 at 37.8", "finish".
class TRecordingFilter : public TqelCustomExportFilter {
public:
  using TqelCustomExportFilter::TqelCustomExportFilter;
  TModalResult ShowModal() override {
    Calls.push_back("dialog");
    return DialogResult;
  }
  bool Start() override {
    Calls.push_back("start");
    return true;
  }
  void StartPage(TqelReportPage*, Integer Index) override { Calls.push_back("page " + IntToStr(Index)); }
  void ExportObject(TqelComponent* Object) override {
    String text = Object->GetName();
    if (auto* memo = dynamic_cast<TqelMemoView*>(Object)) text += " " + WideToUtf8(memo->GetMemo()->GetText());
    // The page's background stands over the printable area.
    if (dynamic_cast<TqelPictureView*>(Object))
      text += " " + FloatToStr(Object->GetLeft()) + " " + FloatToStr(Object->GetWidth());
    Calls.push_back(text);
    if (Fail) throw Exception("disk full");
  }
  // The page stands at its margins while its objects are exported.
  void FinishPage(TqelReportPage* Page, Integer Index) override {
    Calls.push_back("end " + IntToStr(Index) + " at " + FloatToStr(Page->GetLeft()));
  }
  void Finish() override { Calls.push_back("finish"); }

  std::vector<String> Calls;
  TModalResult DialogResult = mrOk;
  bool Fail = false;
};

TEST_F(TPreparedFileTest, ExportHandsEveryPageBandByBand) {
  page->SetLeftMargin(10);
  Build();
  TRecordingFilter filter(nullptr);
  EXPECT_TRUE(pages->Export(&filter));
  EXPECT_EQ(filter.GetReport(), report.get());
  EXPECT_EQ(filter.Calls,
            (std::vector<String>{"start", "page 0", "_pagebackground 37.7953 756.2047", "MasterData1",
                                 "Memo1 Hello\r\n", "end 0 at 37.7953", "page 1", "_pagebackground 37.7953 756.2047",
                                 "MasterData1", "Memo1 World\r\n", "end 1 at 37.7953", "finish"}));
}

TEST_F(TPreparedFileTest, ExportTakesOnlyThePagesAsked) {
  TRecordingFilter filter(nullptr);
  filter.SetPageNumbers("2");
  EXPECT_TRUE(pages->Export(&filter));
  EXPECT_EQ(filter.Calls, (std::vector<String>{"start", "page 1", "_pagebackground 0 794", "MasterData1",
                                               "Memo1 World\r\n", "end 1 at 0", "finish"}));
  // Without a preview the current page is the first.
  TRecordingFilter current(nullptr);
  current.SetCurrentPage(true);
  EXPECT_TRUE(pages->Export(&current));
  EXPECT_EQ(current.Calls[1], "page 0");
}

TEST_F(TPreparedFileTest, APageTextThatSelectsNoPageIsRefusedAndExportsNothing) {
  report->GetEngineOptions()->SetNewSilentMode(simReThrow);
  ASSERT_EQ(pages->Count(), 2);
  for (const char* text : {"3", "0", "2-1", "4-9", "0,3-"}) {
    TRecordingFilter filter(nullptr);
    filter.SetPageNumbers(text);
    const String error = "The page numbers \"" + String(text) + "\" select none of the 2 pages";
    EXPECT_RAISES(pages->Export(&filter), Exception, Resources()->GetText("clErrors") + "\r\n" + error);
    EXPECT_TRUE(filter.Calls.empty()) << text << ": the filter was not even started";
    EXPECT_GE(report->GetErrors()->IndexOf(error), 0) << text;
    EXPECT_EQ(filter.GetPageNumbers(), text);
  }
  // A text that selects a page of the report still exports it, and an empty one all of them.
  for (const char* text : {"2,5", "2-9", ""}) {
    TRecordingFilter filter(nullptr);
    filter.SetPageNumbers(text);
    EXPECT_TRUE(pages->Export(&filter)) << text;
    EXPECT_EQ(filter.Calls.front(), "start") << text;
    EXPECT_EQ(filter.Calls[1], String(*text ? "page 1" : "page 0")) << text;
  }
}

TEST_F(TPreparedFileTest, ACancelledDialogOrAFailureEndsTheExport) {
  EXPECT_FALSE(pages->Export(nullptr));
  TRecordingFilter cancelled(nullptr);
  cancelled.SetShowDialog(true);
  cancelled.DialogResult = mrCancel;
  EXPECT_FALSE(pages->Export(&cancelled));
  EXPECT_EQ(cancelled.Calls, std::vector<String>{"dialog"});
  TRecordingFilter failing(nullptr);
  failing.Fail = true;
  EXPECT_FALSE(pages->Export(&failing));
  EXPECT_EQ(failing.Calls, (std::vector<String>{"start", "page 0", "_pagebackground 0 794", "finish"}));
  EXPECT_GE(report->GetErrors()->IndexOf("disk full"), 0);
}

TEST_F(TPreparedFileTest, AFailedExportReportsItsOwnErrorOnly) {
  report->GetEngineOptions()->SetNewSilentMode(simReThrow);
  // What the build before reported stays in the list.
  report->GetErrors()->Add("The build found a problem");
  TRecordingFilter failing(nullptr);
  failing.Fail = true;
  for (const char* round : {"first", "second"}) {
    try {
      pages->Export(&failing);
      ADD_FAILURE() << round << ": no error reported";
    } catch (const Exception& e) {
      EXPECT_EQ(e.GetMessage(), Resources()->GetText("clErrors") + "\r\ndisk full") << round;
    }
  }
  EXPECT_GE(report->GetErrors()->IndexOf("disk full"), 0);
}

TEST_F(TPreparedFileTest, APageWhoseExportFailedStandsBackWhereThePreviewDrawsIt) {
  page->SetLeftMargin(10);
  page->SetTopMargin(5);
  Build();
  TTestPreview preview(nullptr);
  report->SetPreview(&preview);
  TRecordingFilter failing(nullptr);
  failing.Fail = true;
  EXPECT_FALSE(pages->Export(&failing));
  // The page the filter failed on stays in the page cache for the preview.
  TqelReportPage* first = pages->Page(0);
  EXPECT_EQ(first->GetLeft(), 0);
  EXPECT_EQ(first->GetTop(), 0);
  report->SetPreview(nullptr);
}

}  // namespace

namespace {

// ---- pictures ----

// The report's own prepared pages, so that a picture view finds them when it stores its picture.
class TPreparedPicturesTest : public TReportDesignTest {
protected:
  void SetUp() override {
    TReportDesignTest::SetUp();
    SetReportEngineFactories([](TqelReport* r) { return new TTestEngine(r); },
                             [](TqelReport* r) { return new TqelPreviewPages(r); });
    report = std::make_unique<TqelReport>(nullptr);
    report->GetEngineOptions()->SetNewSilentMode(simSilent);
    page = new TqelReportPage(report.get());
    band = new TqelMasterData(page);
    band->SetBounds(0, 0, 700, 100);
    picture = new TqelPictureView(band);
    picture->SetName("Picture1");
    picture->SetBounds(0, 0, 40, 40);
    pages = static_cast<TqelPreviewPages*>(report->GetPreviewPages());
    TestEngineOf(report.get())->SetFinalPass(true);
  }
  void Print(TColor Color) {
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    bitmap.GetCanvas()->GetBrush()->SetColor(Color);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 4, 4));
    picture->GetPicture()->SetGraphic(&bitmap);
    pages->AppendObject(band);
  }
  static Integer ImageIndexOf(TqelReportPage* Page) {
    return static_cast<TqelPictureView*>(Page->FindObject("Picture1"))->GetImageIndex();
  }
  static uint32_t Color(TqelReportPage* Page) {
    TGraphic* graphic = static_cast<TqelPictureView*>(Page->FindObject("Picture1"))->GetPicture()->GetGraphic();
    if (!graphic) return 0x1000000;
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    bitmap.GetCanvas()->Draw(0, 0, graphic);
    return BitmapPixel(bitmap.GetHandle(), 1, 1);
  }

  TqelPictureView* picture = nullptr;
  TqelPreviewPages* pages = nullptr;
};

TEST_F(TPreparedPicturesTest, APictureIsStoredOncePerChangeAndComesBackFromTheCache) {
  pages->RegisterSourcePage(page);
  // The source copy holds no picture: pictures live in the cache only.
  EXPECT_EQ(static_cast<TqelPictureView*>(pages->SourceObjectOf("p1"))->GetPicture()->GetGraphic(), nullptr);
  EXPECT_TRUE(picture->IsPictureStored());
  pages->AppendPage(page);
  Print(clRed);
  pages->AppendPage(page);
  pages->AppendObject(band);  // unchanged: the same picture
  pages->AppendPage(page);
  Print(clBlue);
  EXPECT_EQ(pages->GetPictureCache()->GetCount(), 2);
  EXPECT_EQ(ImageIndexOf(pages->Page(1)), 1);
  EXPECT_EQ(ImageIndexOf(pages->Page(2)), 2);
  EXPECT_EQ(Color(pages->Page(0)), 0xFF0000u);
  EXPECT_EQ(Color(pages->Page(2)), 0x0000FFu);

  // Saved and read back, the pictures keep their indexes.
  TStringStream stream;
  pages->WriteStream(&stream);
  TqelPreviewPages read(report.get());
  stream.SetPosition(0);
  read.ReadStream(&stream, false);
  EXPECT_EQ(read.GetPictureCache()->GetCount(), 2);
  EXPECT_EQ(Color(read.Page(2)), 0x0000FFu);
}

TEST_F(TPreparedPicturesTest, APictureViewWithoutPictureAddsNothing) {
  pages->RegisterSourcePage(page);
  pages->AppendPage(page);
  picture->GetPicture()->SetGraphic(nullptr);
  pages->AppendObject(band);
  EXPECT_EQ(pages->GetPictureCache()->GetCount(), 0);
  EXPECT_EQ(ImageIndexOf(pages->Page(0)), 0);
  EXPECT_EQ(Color(pages->Page(0)), 0x1000000u);
}

TEST_F(TPreparedPicturesTest, AnIndexPastTheCacheClearsThePicture) {
  Print(clRed);
  TqelPictureView view(nullptr);
  view.GetPicture()->Assign(picture->GetPicture());
  view.SetImageIndex(3);
  pages->GetPictureCache()->AddStream();
  pages->GetPictureCache()->GetPicture(&view);
  EXPECT_EQ(view.GetPicture()->GetGraphic(), nullptr);
}

}  // namespace
