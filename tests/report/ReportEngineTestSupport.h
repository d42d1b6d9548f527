#pragma once
// The report's partners for tests of the report component: an engine whose Run places nothing
// (a test gives it what to do) and which records the pages, columns and bands it is asked for,
// prepared pages that only count, an outline that records what it is given, and a preview
// control that records what the report tells it. A TReportEngineTest installs them for
// the reports a test makes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/qelClass.h"

class TTestEngine : public TqelCustomEngine {
public:
  using TqelCustomEngine::TqelCustomEngine;
  void FinishPage() override {}
  void NewColumn() override { Calls.push_back("NewColumn"); }
  void NewPage() override { Calls.push_back("NewPage"); }
  void ShowBand(TqelBand* Band) override { Calls.push_back("ShowBand " + Band->GetName()); }
  void ShowBandOfClass(TClass) override {}
  double PageHeadersHeight() override { return 0; }
  double PageFootersHeight() override { return 0; }
  double FreeSpace() override { return Free; }
  // Records each look-up as "Name|Expression|band name|Flags".
  Variant GetAggregateValue(const String& Name, const String& Expression, TqelBand* Band, Integer Flags) override {
    AggregateCalls.push_back(Name + "|" + Expression + "|" + (Band ? Band->GetName() : String()) + "|" +
                             IntToStr(Flags));
    return AggregateResult;
  }
  bool Run() override {
    ++Runs;
    SetRunning(true);
    auto stop = Finally([this] { SetRunning(false); });
    if (OnRun) OnRun();
    return Result;
  }

  std::function<void()> OnRun;
  bool Result = true;
  int Runs = 0;
  double Free = 0;
  // "NewPage", "NewColumn", "ShowBand MasterData1" ...
  std::vector<String> Calls;
  std::vector<String> AggregateCalls;
  Variant AggregateResult = Null();
};

class TTestOutline : public TqelCustomOutline {
public:
  using TqelCustomOutline::TqelCustomOutline;
  void AddItem(const String& Text, Integer Top) override { Calls.push_back("AddItem " + Text + " " + IntToStr(Top)); }
  void LevelRoot() override { Calls.push_back("LevelRoot"); }
  void LevelUp() override { Calls.push_back("LevelUp"); }
  Integer EntryCount() override { return 0; }
  void GetEntry(Integer, String&, Integer&, Integer&) override {}
  void EnterEntry(Integer) override {}
  TqelXMLItem* LastEntry() override { return nullptr; }
  void MoveEntriesAfter(TqelXMLItem*, Integer) override {}

  // "AddItem <text> <top>", "LevelRoot", "LevelUp".
  std::vector<String> Calls;
};

class TTestPreviewPages : public TqelCustomPreviewPages {
public:
  explicit TTestPreviewPages(TqelReport* AReport) : TqelCustomPreviewPages(AReport) {
    SetOutline(std::make_unique<TTestOutline>(this));
  }
  Integer Count() override { return Pages; }
  void Clear() override {
    Pages = 0;
    ++Clears;
    SetOutputPage(-1);
  }
  void PrepareBuild() override {}
  void FinishBuild() override {}
  Integer LogicalPageNumber() override { return LogicalNumber; }
  Integer LogicalPageTotal() override { return LogicalTotal; }
  // What the report component's tests never reach: nothing is stored or drawn.
  TqelReportPage* Page(Integer) override { return nullptr; }
  TPoint PageSize(Integer) override { return TPoint(0, 0); }
  void AppendObject(TqelReportComponent*) override {}
  void AppendPage(TqelReportPage*) override {}
  void RegisterSourcePage(TqelReportPage*) override {}
  void RegisterSourceObject(TqelReportComponent*) override {}
  void MarkPassStart() override {}
  void DropPassOutput(bool) override {}
  Integer CutFrom(Integer) override { return 0; }
  void CountLogicalPage() override {}
  void CloseLogicalGroup() override {}
  double PasteAt(double, double) override { return 0; }
  void MoveAnchors(Integer, Integer) override {}
  // Numbers the pictures in the order they come, as a picture cache would.
  void CachePicture(TqelPictureView* Picture) override {
    CachedPictures.push_back(Picture);
    Picture->SetImageIndex(static_cast<Integer>(CachedPictures.size()));
  }
  bool HasBandOnPage(TqelBand*) override { return false; }
  Integer ObjectPosition() override { return 0; }
  Integer LastAnchorIndex() override { return -1; }
  double BottomOfBands() override { return 0; }
  void SetSourcePageSize(TqelReportPage*, double, double) override {}
  void AddEmptyPage(Integer) override {}
  void DeletePage(Integer) override {}
  void ModifyPage(Integer, TqelReportPage*) override {}
  void DrawPage(Integer, TCanvas*, double, double, double, double) override {}
  void ObjectOver(Integer, Integer, Integer, TMouseButton, TShiftState, double, double, double, bool,
                  TCursor&) override {}
  void AppendPreparedPages(TqelReport*) override {}
  void ReadStream(TStream*, bool) override {}
  void WriteStream(TStream*) override {}
  bool LoadFromFile(const String&, bool) override { return false; }
  void SaveToFile(const String&) override {}
  bool Export(TqelCustomExportFilter*) override { return false; }
  bool Print() override { return false; }

  Integer Pages = 0;
  int Clears = 0;
  std::vector<TqelPictureView*> CachedPictures;
  Integer LogicalNumber = 0;
  Integer LogicalTotal = 0;
};

// Records each call as "Init", "Lock", "Started 0", "Advanced 2" ...
class TTestPreview : public TqelCustomPreview {
public:
  using TqelCustomPreview::TqelCustomPreview;
  void Init() override { Calls.push_back("Init"); }
  void Lock() override { Calls.push_back("Lock"); }
  void Unlock() override { Calls.push_back("Unlock"); }
  void RefreshReport() override { Calls.push_back("RefreshReport"); }
  void ProgressStarted(TqelReport*, TqelProgressType, Integer Progress) override {
    Calls.push_back("Started " + IntToStr(Progress));
  }
  void ProgressAdvanced(TqelReport*, TqelProgressType, Integer Progress) override {
    Calls.push_back("Advanced " + IntToStr(Progress));
  }
  void ProgressStopped(TqelReport*, TqelProgressType, Integer Progress) override {
    Calls.push_back("Stopped " + IntToStr(Progress));
  }
  void SetPageNo(Integer Value) override { Calls.push_back("PageNo " + IntToStr(Value)); }
  void ShowPosition(Integer Page, Integer Top) override {
    Calls.push_back("ShowPosition " + IntToStr(Page) + " " + IntToStr(Top));
  }

  std::vector<String> Calls;
};

inline TTestEngine* TestEngineOf(TqelReport* Report) { return static_cast<TTestEngine*>(Report->GetEngine()); }
inline TTestPreviewPages* TestPagesOf(TqelReport* Report) {
  return static_cast<TTestPreviewPages*>(Report->GetPreviewPages());
}
inline TTestOutline* TestOutlineOf(TqelReport* Report) {
  return static_cast<TTestOutline*>(Report->GetPreviewPages()->GetOutline());
}

class TReportEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetReportEngineFactories([](TqelReport* r) { return new TTestEngine(r); },
                             [](TqelReport* r) { return new TTestPreviewPages(r); });
  }
  void TearDown() override { SetReportEngineFactories(nullptr, nullptr); }
};

// A design: a report (errors kept silent) with a page "Page1" holding a data band "MasterData1".
class TReportDesignTest : public TReportEngineTest {
protected:
  void SetUp() override {
    TReportEngineTest::SetUp();
    report = std::make_unique<TqelReport>(nullptr);
    report->GetEngineOptions()->SetNewSilentMode(simSilent);
    page = new TqelReportPage(report.get());
    page->SetName("Page1");
    band = new TqelMasterData(page);
    band->SetName("MasterData1");
  }
  void TearDown() override {
    report.reset();
    TReportEngineTest::TearDown();
  }

  std::unique_ptr<TqelReport> report;
  TqelReportPage* page = nullptr;
  TqelMasterData* band = nullptr;
};
