#pragma once
// The engine's tests: the bands of the prepared pages as their document stores them, or prepared
// pages that record what the engine writes (pages of placed bands with their texts, cut and
// paste, passes, logical groups), a dataset of rows given in the test, and a fixture that builds small designs on a page of
// 200 x 300 pixels without margins.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "ReportEngineTestSupport.h"
#include "report/qelEngine.h"
#include "report/qelPreviewPages.h"
#include "report/qelXML.h"

// One band as the engine placed it.
struct TPlacedBand {
  String Name;
  TqelBand* Source = nullptr;
  double Left = 0, Top = 0, Height = 0;
  // The texts of its visible text objects, joined by "|".
  String Texts;
  // Its visible objects as "Name:top+height", rounded.
  String Objects;
};

// A memo's lines joined by "~", without the last line end.
inline String OneLine(String Text) {
  while (Text.ends_with("\r\n")) Text.resize(Text.size() - 2);
  for (size_t at; (at = Text.find("\r\n")) != String::npos;) Text.replace(at, 2, "~");
  return Text;
}

// "Name:top+height" of an object placed with that geometry.
inline String ObjectText(const String& Name, double Top, double Height) {
  return Name + ":" + IntToStr(Integer(std::lround(Top))) + "+" + IntToStr(Integer(std::lround(Height)));
}

// What the engine writes; what only the preview reads stays the report tests' nothing.
class TRecordingPages : public TTestPreviewPages {
public:
  using TTestPreviewPages::TTestPreviewPages;
  Integer Count() override { return Integer(Pages.size()); }
  void Clear() override {
    Pages.clear();
    SetOutputPage(-1);
  }
  void PrepareBuild() override { Calls.push_back("PrepareBuild"); }
  void FinishBuild() override { Calls.push_back("FinishBuild"); }
  void AppendObject(TqelReportComponent* Object) override {
    if (!Object->IsVisible()) return;
    auto* band = dynamic_cast<TqelBand*>(Object);
    TPlacedBand placed{Object->GetName(),   band,     Object->GetLeft(), Object->GetTop(),
                       Object->GetHeight(), String(), String()};
    for (TqelComponent* child : Object->GetObjects()) {
      if (!child->IsVisible()) continue;
      placed.Objects +=
          (placed.Objects.empty() ? "" : " ") + ObjectText(child->GetName(), child->GetTop(), child->GetHeight());
      if (auto* memo = dynamic_cast<TqelCustomMemoView*>(child))
        placed.Texts += (placed.Texts.empty() ? "" : "|") + OneLine(WideToUtf8(memo->GetMemo()->GetText()));
    }
    Pages[size_t(GetOutputPage())].push_back(placed);
  }
  void AppendPage(TqelReportPage*) override {
    SetOutputPage(GetOutputPage() + 1);
    if (GetOutputPage() < Count() && GetPageAddMode() != pamAppend) return;
    Pages.emplace_back();
    SetPageAddMode(pamReuse);
    SetOutputPage(Count() - 1);
  }
  void RegisterSourcePage(TqelReportPage* Page) override { Calls.push_back("RegisterSourcePage " + Page->GetName()); }
  void MarkPassStart() override {
    Calls.push_back("MarkPassStart");
    passStartPage_ = Count() - 1;
    passStartObjects_ = passStartPage_ >= 0 ? Integer(Pages.back().size()) : 0;
  }
  void DropPassOutput(bool) override {
    Calls.push_back("DropPassOutput");
    if (passStartPage_ < 0) {
      Pages.clear();
    } else {
      Pages.resize(size_t(passStartPage_ + 1));
      Pages.back().resize(size_t(passStartObjects_));
    }
    SetOutputPage(passStartPage_);
  }
  Integer CutFrom(Integer Position) override {
    Calls.push_back("CutFrom " + IntToStr(Position));
    auto& page = Pages[size_t(GetOutputPage())];
    cut_.assign(page.begin() + Position, page.end());
    page.resize(size_t(Position));
    return Position;
  }
  void CloseLogicalGroup() override { Calls.push_back("CloseLogicalGroup " + IntToStr(Count())); }
  double PasteAt(double X, double Y) override {
    Calls.push_back("PasteAt " + IntToStr(Integer(std::lround(X))) + " " + IntToStr(Integer(std::lround(Y))));
    if (cut_.empty()) return 0;
    const double x0 = cut_.front().Left, y0 = cut_.front().Top;
    for (TPlacedBand& band : cut_) {
      band.Left += X - x0;
      band.Top += Y - y0;
      Pages[size_t(GetOutputPage())].push_back(band);
    }
    cut_.clear();
    return Y - y0;
  }
  void MoveAnchors(Integer FromIndex, Integer Shift) override {
    Calls.push_back("MoveAnchors " + IntToStr(FromIndex) + " " + IntToStr(Shift));
  }
  void SetSourcePageSize(TqelReportPage*, double Width, double Height) override {
    Calls.push_back("SetSourcePageSize " + IntToStr(Integer(std::lround(Width))) + " " +
                    IntToStr(Integer(std::lround(Height))));
  }
  bool HasBandOnPage(TqelBand* Band) override {
    for (const TPlacedBand& placed : Pages[size_t(GetOutputPage())])
      if (placed.Source == Band || (placed.Source && Band->InheritsFrom(TqelPageFooter::StaticClass()) &&
                                    placed.Source->InheritsFrom(TqelPageFooter::StaticClass())))
        return true;
    return false;
  }
  Integer ObjectPosition() override { return Integer(Pages[size_t(GetOutputPage())].size()); }
  double BottomOfBands() override {
    double bottom = 0;
    for (const TPlacedBand& placed : Pages[size_t(GetOutputPage())])
      if (placed.Source && !placed.Source->InheritsFrom(TqelPageFooter::StaticClass()) &&
          !placed.Source->InheritsFrom(TqelOverlay::StaticClass()))
        bottom = std::max(bottom, placed.Top + placed.Height);
    return bottom;
  }
  Integer LogicalPageNumber() override { return GetOutputPage() + 1; }
  Integer LogicalPageTotal() override { return Count(); }

  // Hides the page count of the report tests' pages.
  std::vector<std::vector<TPlacedBand>> Pages;
  std::vector<String> Calls;

private:
  std::vector<TPlacedBand> cut_;
  Integer passStartPage_ = -1;
  Integer passStartObjects_ = 0;
};

using TPlacedPages = std::vector<std::vector<TPlacedBand>>;

// Every page as "[Name:top ...]", tops rounded.
inline String LayoutOf(const TPlacedPages& Pages) {
  String text;
  for (const auto& page : Pages) {
    text += "[";
    for (size_t i = 0; i < page.size(); ++i)
      text += (i ? " " : "") + page[i].Name + ":" + IntToStr(Integer(std::lround(page[i].Top)));
    text += "]";
  }
  return text;
}

// Every placed band that shows text as "Name=texts", pages separated by " / ".
inline String TextsOf(const TPlacedPages& Pages) {
  String text;
  for (size_t p = 0; p < Pages.size(); ++p) {
    String line;
    for (const TPlacedBand& band : Pages[p])
      if (!band.Texts.empty()) line += (line.empty() ? "" : " ") + band.Name + "=" + band.Texts;
    text += (p ? " / " : "") + line;
  }
  return text;
}

// The bands of the prepared pages as their document stores them: each element named by the alias
// of a source copy, its geometry where it differs from that copy.
inline TPlacedPages PlacedOf(TqelPreviewPages* Prepared) {
  auto number = [](TqelXMLItem* item, const char* name, double source) {
    const String text = item->GetAttr(name);
    return text.empty() ? source : StrToFloat(text);
  };
  TPlacedPages pages;
  TqelXMLItem* output = Prepared->GetDocument()->GetRoot()->ChildByName("previewpages");
  for (Integer p = 0; p < output->GetChildCount(); ++p) {
    pages.emplace_back();
    TqelXMLItem* page = output->ChildAt(p);
    for (Integer i = 0; i < page->GetChildCount(); ++i) {
      TqelXMLItem* item = page->ChildAt(i);
      TqelComponent* band = Prepared->SourceObjectOf(item->GetName());
      if (!band) continue;
      TPlacedBand placed{band->GetName(),
                         nullptr,
                         number(item, "l", band->GetLeft()),
                         number(item, "t", band->GetTop()),
                         number(item, "h", band->GetHeight()),
                         String(),
                         String()};
      for (Integer c = 0; c < item->GetChildCount(); ++c) {
        TqelXMLItem* child = item->ChildAt(c);
        TqelComponent* object = Prepared->SourceObjectOf(child->GetName());
        if (!object || child->GetAttr("Visible") == "0" || (!object->IsVisible() && child->GetAttr("Visible") != "1"))
          continue;
        placed.Objects +=
            (placed.Objects.empty() ? "" : " ") + ObjectText(object->GetName(), number(child, "t", object->GetTop()),
                                                             number(child, "h", object->GetHeight()));
        if (object->InheritsFrom(TqelCustomMemoView::StaticClass()))
          placed.Texts += (placed.Texts.empty() ? "" : "|") + OneLine(child->GetAttr("u"));
      }
      pages.back().push_back(placed);
    }
  }
  return pages;
}

// The items under Item of the prepared pages' outline as "text@page:top", depth first, 0-based
// pages.
inline String OutlineOf(TqelXMLItem* Item) {
  String text;
  for (Integer i = 0; i < Item->GetChildCount(); ++i) {
    TqelXMLItem* child = Item->ChildAt(i);
    text +=
        (text.empty() ? "" : " ") + child->GetAttr("text") + "@" + child->GetAttr("page") + ":" + child->GetAttr("top");
    const String below = OutlineOf(child);
    if (!below.empty()) text += " " + below;
  }
  return text;
}

// Rows given by the test: field "N" is the row number (1-based), the others are the row's values.
class TRowsDataSet : public TqelUserDataSet {
public:
  TRowsDataSet(const String& AName, std::vector<String> AFields, std::vector<std::vector<Variant>> ARows)
      : TqelUserDataSet(nullptr), fields_(std::move(AFields)), rows_(std::move(ARows)) {
    SetName(AName);
    SetRangeEnd(reCount);
    SetRangeEndCount(Integer(rows_.size()));
  }
  Variant Value(const String& Index) override {
    if (Index == "N") return Variant(GetRecNo() + 1);
    const auto field = std::find(fields_.begin(), fields_.end(), Index);
    if (field == fields_.end() || GetRecNo() < 0 || GetRecNo() >= Integer(rows_.size())) return Null();
    return rows_[size_t(GetRecNo())][size_t(field - fields_.begin())];
  }

private:
  std::vector<String> fields_;
  std::vector<std::vector<Variant>> rows_;
};

class TEngineTest : public ::testing::Test {
public:
  void SetUp() override {
    InstallFactories();
    report = std::make_unique<TqelReport>(nullptr);
    report->GetEngineOptions()->SetNewSilentMode(simSilent);
    page = AddPage("Page1");
  }
  void TearDown() override {
    report.reset();
    dataSets.clear();
    SetReportEngineFactories(nullptr, nullptr);
  }

  // The engine over the prepared pages, or over pages that record what it writes.
  void InstallFactories() {
    if (recording_)
      SetReportEngineFactories([](TqelReport* r) { return new TqelEngine(r); },
                               [](TqelReport* r) { return new TRecordingPages(r); });
    else
      SetReportEngineFactories([](TqelReport* r) { return new TqelEngine(r); },
                               [](TqelReport* r) { return new TqelPreviewPages(r); });
  }
  // A new design whose pages record the engine's calls (before the test builds its design).
  void RecordCalls() {
    TearDown();
    recording_ = true;
    SetUp();
  }
  TqelReportPage* AddPage(const String& Name) {
    auto* newPage = new TqelReportPage(report.get());
    newPage->SetName(Name);
    newPage->SetLeftMargin(0);
    newPage->SetRightMargin(0);
    newPage->SetTopMargin(0);
    newPage->SetBottomMargin(0);
    newPage->SetPaperWidth(200 / kqelMillimetre);
    // A hair over 300 pixels, so that bands adding up to 300 fit.
    newPage->SetPaperHeight(300.001 / kqelMillimetre);
    return newPage;
  }
  template <class T>
  T* AddBand(const String& Name, double Top, double Height, TqelReportPage* OnPage = nullptr) {
    auto* band = new T(OnPage ? OnPage : page);
    band->SetName(Name);
    band->SetBounds(0, Top, 200, Height);
    return band;
  }
  TqelMemoView* AddMemo(TqelBand* Band, const String& Text, double Top = 0, double Height = 0) {
    const String name = Band->GetName() + "Memo" + IntToStr(Integer(Band->GetObjects().size()));
    auto* memo = new TqelMemoView(Band);
    memo->SetName(name);
    memo->SetBounds(0, Top, 100, Height ? Height : Band->GetHeight());
    memo->GetMemo()->SetText(Utf8ToWide(Text));
    return memo;
  }
  TRowsDataSet* AddRows(const String& Name, std::vector<String> Fields, std::vector<std::vector<Variant>> Rows) {
    dataSets.push_back(std::make_unique<TRowsDataSet>(Name, std::move(Fields), std::move(Rows)));
    report->GetDataSets()->Add()->SetDataSet(dataSets.back().get());
    return dataSets.back().get();
  }
  // The master band "R" over the dataset "Data" of the fields G and V.
  TqelMasterData* DataRows(std::vector<std::vector<Variant>> Values, double Height = 10) {
    auto* rows = AddBand<TqelMasterData>("R", 100, Height);
    rows->SetDataSet(AddRows("Data", {"G", "V"}, std::move(Values)));
    return rows;
  }
  // Count rows of no fields but "N".
  TRowsDataSet* AddNumbered(const String& Name, Integer Count) {
    return AddRows(Name, {}, std::vector<std::vector<Variant>>(size_t(Count)));
  }

  TqelEngine* Engine() const { return static_cast<TqelEngine*>(report->GetEngine()); }
  TRecordingPages* Pages() const { return static_cast<TRecordingPages*>(report->GetPreviewPages()); }
  TqelPreviewPages* Prepared() const { return static_cast<TqelPreviewPages*>(report->GetPreviewPages()); }
  bool Run() { return Engine()->Run(); }
  TPlacedPages Placed() const { return recording_ ? Pages()->Pages : PlacedOf(Prepared()); }
  String Layout() const { return LayoutOf(Placed()); }
  String Texts() const { return TextsOf(Placed()); }
  String Outline() const { return OutlineOf(Prepared()->GetDocument()->GetRoot()->ChildByName("outline")); }

  std::vector<std::unique_ptr<TRowsDataSet>> dataSets;
  std::unique_ptr<TqelReport> report;
  TqelReportPage* page = nullptr;

private:
  bool recording_ = false;
};
