// The preview's commands on the prepared pages as a whole and its part in a build: files saved
// and loaded and the report built again (the preview unlocked again also when they fail), pages
// added and deleted, commands refused while a build runs, and the refresh step chosen from the
// first page's time.
#include <gtest/gtest.h>

#include "PreviewTestSupport.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/vcl/TestDialogs.h"

namespace {

class qelPreviewCommandsTest : public TPreviewTest {
protected:
  void SetUp() override {
    TPreviewTest::SetUp();
    Engine = static_cast<TTestEngine*>(Report->GetEngine());
    Preview->SetOnPageChanged(
        TqelPageChangedEvent::FromFunction([this](TqelPreview*, Integer PageNo) { Changes.push_back(PageNo); }));
  }
  // The report tells the preview a build starts; the pages then arrive one by one.
  void StartBuild() {
    Engine->SetFinalPass(true);
    Report->DoProgressStart(ptRunning);
    Pages->SetPages(0);
  }
  // Page Index of the build done, Elapsed milliseconds after the one before.
  void BuildPage(DWORD Elapsed) {
    Backend.AdvanceClock(Elapsed);
    Pages->Sizes.push_back(TPoint(794, 1123));
    Pages->Texts.emplace_back();
    Report->DoProgress(ptRunning, Pages->Count());
  }

  TTestEngine* Engine = nullptr;
  std::vector<Integer> Changes;
};

TEST_F(qelPreviewCommandsTest, FailedFileWorkLeavesThePreviewUnlocked) {
  ShowPages(3);
  Pages->FailFiles = true;
  EXPECT_RAISES_CONTAINING(Preview->SaveToFile("/tmp/x.zp3"), EFCreateError, "x.zp3");
  EXPECT_FALSE(Preview->IsLocked());
  EXPECT_FALSE(Area()->IsLocked());
  EXPECT_FALSE(Preview->IsMessageShown());
  Preview->SetPageNo(3);
  EXPECT_RAISES_CONTAINING(Preview->LoadFromFile("/tmp/y.zp3"), EFOpenError, "y.zp3");
  EXPECT_FALSE(Preview->IsLocked());
  // A failed load still shows page 1 of what the pages hold.
  EXPECT_EQ(Preview->GetPageNo(), 1);
  Pages->FailClear = true;
  EXPECT_RAISES(Preview->Clear(), Exception, "The pages cannot be cleared");
  EXPECT_FALSE(Preview->IsLocked());
  EXPECT_EQ(Pages->Files, (std::vector<String>{"save /tmp/x.zp3", "load /tmp/y.zp3"}));
}

TEST_F(qelPreviewCommandsTest, CtrlPPrintsFromTheCurrentPageAndUnlocksAfterAFailure) {
  ShowPages(3);
  Preview->SetPageNo(2);
  Preview->SetFocus();
  PressKey('P', MK_CONTROL);
  EXPECT_EQ(Pages->Files, (std::vector<String>{"print from 2"}));
  Pages->FailFiles = true;
  EXPECT_RAISES(Preview->Print(), Exception, "The printer is gone");
  EXPECT_FALSE(Preview->IsLocked());
}

TEST_F(qelPreviewCommandsTest, LoadShowsTheFirstPageOfTheFile) {
  ShowPages(5);
  Preview->SetPageNo(4);
  Preview->LoadFromFile("/tmp/two.zp3");
  EXPECT_EQ(Preview->GetPageCount(), 2);
  EXPECT_EQ(Preview->GetPageNo(), 1);
  EXPECT_EQ(Area()->GetPageList()->GetCount(), 2);
}

TEST_F(qelPreviewCommandsTest, SaveGivesTheChosenNameTheZp3Extension) {
  ShowPages(2);
  TDialogScript script;
  script.FillFileDialog("/tmp/report.txt");
  Preview->Save();
  EXPECT_TRUE(script.GetFailures().empty());
  EXPECT_EQ(Pages->Files, (std::vector<String>{"save /tmp/report.zp3"}));
}

TEST_F(qelPreviewCommandsTest, DeletingAPageShowsTheOneBefore) {
  struct Case {
    Integer Count, Page, Expected;
  };
  // 4 of 5: the new count 4 is not greater than 4, so page 3 shows.
  const Case cases[] = {{5, 4, 3}, {5, 5, 4}, {5, 2, 2}, {1, 1, 0}};
  for (const Case& c : cases) {
    ShowPages(c.Count);
    Preview->SetPageNo(c.Page);
    Preview->DeletePage();
    EXPECT_EQ(Preview->GetPageCount(), c.Count - 1);
    EXPECT_EQ(Preview->GetPageNo(), c.Expected) << c.Count << " " << c.Page;
  }
}

TEST_F(qelPreviewCommandsTest, AddPageInsertsBeforeTheCurrentOne) {
  ShowPages(2, 300, 400);
  Preview->SetPageNo(2);
  Preview->AddPage();
  EXPECT_EQ(Preview->GetPageCount(), 3);
  EXPECT_EQ(Pages->Sizes[1], TPoint(794, 1123));
  EXPECT_EQ(Area()->GetPageList()->GetCount(), 3);
}

TEST_F(qelPreviewCommandsTest, ClearLeavesPageZeroAndNoRange) {
  ShowPages(3);
  Preview->Clear();
  EXPECT_EQ(Preview->GetPageNo(), 0);
  EXPECT_EQ(Area()->GetVertRange(), 0);
  EXPECT_EQ(Area()->GetHorzRange(), 0);
}

TEST_F(qelPreviewCommandsTest, CommandsWaitWhileABuildRuns) {
  ShowPages(0);
  StartBuild();
  EXPECT_TRUE(Preview->IsRunning());
  BuildPage(1);
  BuildPage(1);
  BuildPage(1);
  Preview->SaveToFile("/tmp/a.zp3");
  Preview->LoadFromFile("/tmp/a.zp3");
  Preview->AddPage();
  Preview->DeletePage();
  Preview->Clear();
  EXPECT_TRUE(Pages->Files.empty());
  EXPECT_EQ(Preview->GetPageCount(), 3);
  // Navigation and zoom go on.
  Preview->Next();
  EXPECT_EQ(Preview->GetPageNo(), 2);
  Preview->First();
  EXPECT_EQ(Preview->GetPageNo(), 1);
  Preview->SetZoom(0.5);
  EXPECT_DOUBLE_EQ(Preview->GetZoom(), 0.5);
  // The thumbnails wait for the end of the build.
  EXPECT_EQ(Preview->GetThumbnailWorkspace()->GetPageList()->GetCount(), 0);
  Report->DoProgressStop(ptRunning);
  EXPECT_FALSE(Preview->IsRunning());
  EXPECT_EQ(Preview->GetThumbnailWorkspace()->GetPageList()->GetCount(), 3);
  Preview->DeletePage();
  EXPECT_EQ(Preview->GetPageCount(), 2);
}

TEST_F(qelPreviewCommandsTest, ANewBuildForgetsTheOpenedDrillDownGroups) {
  ShowPages(0);
  Engine->GetDrillDownKeys()->Add("GroupHeader1.2");
  StartBuild();
  EXPECT_EQ(Engine->GetDrillDownKeys()->GetCount(), 0);
}

TEST_F(qelPreviewCommandsTest, AFailedRebuildLeavesThePreviewUnlocked) {
  ShowPages(3);
  Preview->SetPageNo(2);
  Report->GetEngineOptions()->SetNewSilentMode(simReThrow);
  // The build makes two pages, then fails.
  Engine->OnRun = [this] {
    Pages->SetPages(2);
    throw Exception("The rows are gone");
  };
  EXPECT_RAISES_CONTAINING(Preview->RefreshReport(), Exception, "The rows are gone");
  EXPECT_FALSE(Preview->IsLocked());
  EXPECT_FALSE(Area()->IsLocked());
  EXPECT_FALSE(Preview->GetThumbnailWorkspace()->IsLocked());
  // What the pages hold is laid out and shown.
  EXPECT_EQ(Area()->GetPageList()->GetCount(), 2);
  EXPECT_EQ(Preview->GetPageNo(), 2);
}

TEST_F(qelPreviewCommandsTest, CancelStopsOnlyARunningBuild) {
  ShowPages(2);
  Preview->CancelIfRunning();
  EXPECT_FALSE(Report->IsTerminated());
  StartBuild();
  Preview->CancelIfRunning();
  EXPECT_TRUE(Report->IsTerminated());
}

TEST_F(qelPreviewCommandsTest, RefreshStepFollowsTheFirstPageTime) {
  struct Case {
    DWORD FirstPage;
    Integer Step;
  };
  const Case cases[] = {{3, 50}, {7, 20}, {12, 5}};
  for (const Case& c : cases) {
    ShowPages(0);
    StartBuild();
    BuildPage(0);
    BuildPage(c.FirstPage);
    Changes.clear();
    for (Integer i = 2; i <= 100; ++i) BuildPage(1);
    // Page changes are told at every step (past the second page).
    const size_t expected = size_t(100 / c.Step);
    EXPECT_EQ(Changes.size(), expected) << c.FirstPage;
    Report->DoProgressStop(ptRunning);
  }
}

TEST_F(qelPreviewCommandsTest, FirstPagesAreLaidOutAsTheyArrive) {
  ShowPages(0);
  StartBuild();
  for (int i = 0; i < 60; ++i) BuildPage(1);
  EXPECT_EQ(Preview->GetPageNo(), 1);
  EXPECT_GE(Area()->GetPageList()->GetCount(), 50);
  Report->DoProgressStop(ptRunning);
  EXPECT_EQ(Area()->GetPageList()->GetCount(), 60);
  EXPECT_EQ(Changes.back(), 1);
}

}  // namespace
