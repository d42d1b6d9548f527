#pragma once
// A headless desktop with the application and a shown form that the viewer's controls are
// placed on; a report with prepared pages a test shapes, shown in a preview control.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "ReportEngineTestSupport.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Forms.h"
#include "report/qelPreview.h"

class TViewerFormTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    Backend.SetWakeWaits(true);
    app_ = std::make_unique<TApplication>(nullptr);
    Host = TForm::CreateNew(app_.get());
    Host->SetBounds(0, 0, 640, 480);
    Host->Show();
    PumpMessages();
  }
  void TearDown() override {
    app_.reset();
    THeadlessTest::TearDown();
  }

  // A control of class T on the host form at the bounds given.
  template <class T>
  T* Place(Integer Left, Integer Top, Integer Width, Integer Height) {
    auto* control = new T(Host);
    control->SetParent(Host);
    control->SetBounds(Left, Top, Width, Height);
    PumpMessages();
    return control;
  }

  // The application's idle work once: it tracks the control under the mouse.
  void RunIdle() {
    Application->ProcessMessages();
    Application->HandleMessage();
    Application->ProcessMessages();
  }

  TForm* Host = nullptr;

private:
  std::unique_ptr<TApplication> app_;
};

// Prepared pages of the sizes a test gives, each drawn with its texts at their places (pixels
// at zoom 1), an outline of the entries given, and the mouse over a page recorded.

struct TViewerText {
  String Text;
  Integer X = 0, Y = 0;
};

struct TViewerEntry {
  String Text;
  Integer Page = 0, Top = 0;
  std::vector<TViewerEntry> Children;
};

class TViewerOutline : public TTestOutline {
public:
  using TTestOutline::TTestOutline;
  void LevelRoot() override { path_.clear(); }
  void LevelUp() override {
    if (!path_.empty()) path_.pop_back();
  }
  Integer EntryCount() override { return Integer(Level().size()); }
  void GetEntry(Integer Index, String& Text, Integer& Page, Integer& Top) override {
    const TViewerEntry& entry = Level()[size_t(Index)];
    Text = entry.Text;
    Page = entry.Page;
    Top = entry.Top;
  }
  void EnterEntry(Integer Index) override { path_.push_back(&Level()[size_t(Index)]); }

  std::vector<TViewerEntry> Entries;

private:
  std::vector<TViewerEntry>& Level() { return path_.empty() ? Entries : path_.back()->Children; }
  std::vector<TViewerEntry*> path_;
};

class TViewerPages : public TTestPreviewPages {
public:
  explicit TViewerPages(TqelReport* AReport) : TTestPreviewPages(AReport) {
    SetOutline(std::make_unique<TViewerOutline>(this));
  }
  TViewerOutline* GetViewerOutline() { return static_cast<TViewerOutline*>(GetOutline()); }

  // Count pages of W by H pixels, with no text.
  void SetPages(Integer Count, Integer W = 794, Integer H = 1123) {
    Sizes.assign(size_t(Count), TPoint(W, H));
    Texts.assign(size_t(Count), {});
    Pages = Count;
  }
  Integer Count() override { return Integer(Sizes.size()); }
  TPoint PageSize(Integer Index) override {
    return Index >= 0 && Index < Count() ? Sizes[size_t(Index)] : TPoint(0, 0);
  }
  void Clear() override {
    TTestPreviewPages::Clear();
    if (FailClear) throw Exception("The pages cannot be cleared");
    Sizes.clear();
    Texts.clear();
  }
  // A page with a top margin of 10 mm.
  TqelReportPage* Page(Integer Index) override {
    if (Index < 0 || Index >= Count()) return nullptr;
    page_ = std::make_unique<TqelReportPage>(nullptr);
    page_->SetTopMargin(10);
    return page_.get();
  }
  void DrawPage(Integer Index, TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override {
    if (FailDraw) throw Exception("The page cannot be drawn");
    Drawn.push_back(Index);
    Canvas->GetFont()->SetSize(10);
    Canvas->GetBrush()->SetStyle(bsClear);
    for (const TViewerText& text : Texts[size_t(Index)])
      Canvas->TextOut(Integer(OffsetX + text.X * ScaleX), Integer(OffsetY + text.Y * ScaleY), text.Text);
  }
  void ObjectOver(Integer Index, Integer X, Integer Y, TMouseButton, TShiftState, double, double OffsetX,
                  double OffsetY, bool Click, TCursor& Cursor) override {
    Over.push_back(
        Format("%d %d %d %s", {Index, X - Integer(OffsetX), Y - Integer(OffsetY), Click ? "click" : "move"}));
    if (OverCursor) Cursor = *OverCursor;
  }
  void AddEmptyPage(Integer Index) override {
    Sizes.insert(Sizes.begin() + std::max(Index, 0), TPoint(794, 1123));
    Texts.insert(Texts.begin() + std::max(Index, 0), std::vector<TViewerText>{});
  }
  void DeletePage(Integer Index) override {
    Sizes.erase(Sizes.begin() + Index);
    Texts.erase(Texts.begin() + Index);
  }
  bool LoadFromFile(const String& FileName, bool) override {
    Files.push_back("load " + FileName);
    if (FailFiles) throw EFOpenError("Cannot open file \"" + FileName + "\"");
    SetPages(2);
    return true;
  }
  bool Print() override {
    Files.push_back("print from " + IntToStr(GetCurrentPage()));
    if (FailFiles) throw Exception("The printer is gone");
    return true;
  }
  void SaveToFile(const String& FileName) override {
    Files.push_back("save " + FileName);
    if (FailFiles) throw EFCreateError("Cannot create file \"" + FileName + "\"");
  }

  std::vector<TPoint> Sizes;
  std::vector<std::vector<TViewerText>> Texts;
  std::vector<Integer> Drawn;
  // "<page> <x> <y> click|move", the point relative to the page's corner.
  std::vector<String> Over;
  std::vector<String> Files;
  std::optional<TCursor> OverCursor;
  bool FailFiles = false;
  bool FailClear = false;
  bool FailDraw = false;

private:
  std::unique_ptr<TqelReportPage> page_;
};

// A report whose prepared pages are TViewerPages, shown in a preview control filling the host.
class TPreviewTest : public TViewerFormTest {
protected:
  void SetUp() override {
    TViewerFormTest::SetUp();
    SetReportEngineFactories([](TqelReport* r) { return new TTestEngine(r); },
                             [](TqelReport* r) { return new TViewerPages(r); });
    Report = new TqelReport(Host);
    Pages = static_cast<TViewerPages*>(Report->GetPreviewPages());
    Preview = new TqelPreview(Host);
    Preview->SetParent(Host);
    Preview->SetAlign(alClient);
    PumpMessages();
  }
  void TearDown() override {
    SetReportEngineFactories(nullptr, nullptr);
    TViewerFormTest::TearDown();
  }

  // Count A4 pages (or W by H) shown in the preview.
  void ShowPages(Integer Count, Integer W = 794, Integer H = 1123) {
    Pages->SetPages(Count, W, H);
    Report->SetPreview(Preview);
    PumpMessages();
  }
  TqelPreviewWorkspace* Area() { return Preview->GetPageWorkspace(); }

  TqelReport* Report = nullptr;
  TViewerPages* Pages = nullptr;
  TqelPreview* Preview = nullptr;
};
