// The page control and its tab sheets: the master-data screen's pages read from their form
// description and switched by mouse, Ctrl+Tab and accelerator; hidden tabs; moving, closing and
// docking.

#include <gtest/gtest.h>

#include <utility>

#include "controls/tabs/QorPageControl.h"
#include "controls/tabs/QorRegister.h"
#include "platform/classes/Filer.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/tabs/TabsFixture.h"

namespace {

// The master-data form's page control as its description places it: four sheets, the first
// active, the stored row thickness 19; an edit on each sheet stands for the sheet's editors.
const char* MasterData = R"(object F_dept_info: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 330
  object QorPageControl1: TQorPageControl
    Left = 0
    Top = 0
    Width = 377
    Height = 257
    ActivePage = TabSheet1
    TabIndex = 0
    TabOrder = 0
    FixedDimension = 19
    object TabSheet1: TQorTabSheet
      Caption = '外协公司信息'
      object Edit1: TEdit
        Left = 8
        Top = 8
        Width = 120
        Height = 21
        TabOrder = 0
      end
    end
    object TabSheet2: TQorTabSheet
      Caption = '加工内容'
      object Edit2: TEdit
        Left = 8
        Top = 8
        Width = 120
        Height = 21
        TabOrder = 0
      end
    end
    object TabSheet3: TQorTabSheet
      Caption = '项目预设'
      object Edit3: TEdit
        Left = 8
        Top = 8
        Width = 120
        Height = 21
        TabOrder = 0
      end
    end
    object TabSheet4: TQorTabSheet
      Caption = '使用单位信息'
      object Edit4: TEdit
        Left = 8
        Top = 8
        Width = 120
        Height = 21
        TabOrder = 0
      end
    end
  end
end)";

class QorPageControlTest : public TabsTest {
protected:
  TForm* Form = nullptr;
  TQorPageControl* Pages = nullptr;
  std::vector<String> Log;

  void SetUp() override {
    TabsTest::SetUp();
    RegisterTabControlsClasses();
    RegisterClasses({TEdit::StaticClass()});
    Form = TForm::CreateNew(App.get());
  }
  void LoadMasterData() {
    ReadComponentFromText(MasterData, Form);
    Pages = static_cast<TQorPageControl*>(Form->FindComponent("QorPageControl1"));
    ASSERT_NE(Pages, nullptr);
    Pages->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { Log.push_back("change"); }));
    Pages->SetOnPageChange(TNotifyEvent::FromFunction([this](TObject*) { Log.push_back("page"); }));
  }
  TQorTabSheet* Sheet(int n) { return static_cast<TQorTabSheet*>(Form->FindComponent("TabSheet" + std::to_string(n))); }
  TEdit* Edit(int n) { return static_cast<TEdit*>(Form->FindComponent("Edit" + std::to_string(n))); }
  void ShowForm() {
    Form->Show();
    Pump();
  }
  void CtrlTab(bool shift = false) {
    InjectKey(VK_CONTROL, true);
    if (shift) InjectKey(VK_SHIFT, true);
    InjectKey(VK_TAB, true);
    InjectKey(VK_TAB, false);
    if (shift) InjectKey(VK_SHIFT, false);
    InjectKey(VK_CONTROL, false);
    Pump();
  }
  // A button of the screen below the pages that shows the sheet when clicked.
  TButton* ShowButton(TQorTabSheet* sheet) {
    auto* show = new TButton(Form);
    show->SetBounds(10, 270, 80, 25);
    show->SetParent(Form);
    show->SetOnClick(TNotifyEvent::FromFunction([this, sheet](TObject*) { Pages->SetActivePage(sheet); }));
    return show;
  }
  // Only the active sheet is shown.
  void ExpectShown(TQorTabSheet* active) {
    EXPECT_EQ(Pages->GetActivePage(), active);
    for (Integer i = 0; i < Pages->GetPageCount(); ++i)
      EXPECT_EQ(Pages->GetPage(i)->GetVisible(), Pages->GetPage(i) == active) << "page " << i;
  }
};

TEST_F(QorPageControlTest, TheMasterDataPagesLoadWithTheFirstSheetShown) {
  LoadMasterData();
  EXPECT_EQ(Pages->GetBoundsRect(), TRect(0, 0, 377, 257));
  ASSERT_EQ(Pages->GetPageCount(), 4);
  const char* captions[] = {"外协公司信息", "加工内容", "项目预设", "使用单位信息"};
  ASSERT_EQ(Pages->GetTabs()->GetCount(), 4);
  for (Integer i = 0; i < 4; ++i) {
    EXPECT_EQ(Pages->GetPage(i), Sheet(i + 1)) << "page order is the description's order";
    EXPECT_EQ(Pages->GetTabs()->GetItem(i)->GetCaption(), captions[i]);
    EXPECT_EQ(Sheet(i + 1)->GetPageIndex(), i);
  }
  EXPECT_EQ(Pages->GetFixedDimension(), 19) << "the stored thickness serves until the first layout";
  EXPECT_EQ(Pages->GetTabIndex(), 0);
  EXPECT_EQ(Pages->GetActivePageIndex(), 0);
  ExpectShown(Sheet(1));
  EXPECT_TRUE(Log.empty());
  ShowForm();
  TRect display = Pages->GetDisplayRect();
  EXPECT_EQ(Sheet(1)->GetBoundsRect(), display) << "the sheet fills the display area";
  EXPECT_GT(display.Top, 10);
}

TEST_F(QorPageControlTest, TheDescriptionIsWrittenBackWithSheetsInPageOrder) {
  LoadMasterData();
  Sheet(3)->SetPageIndex(0);
  String text = WriteComponentToText(Form);
  EXPECT_LT(text.find("TabSheet3: TQorTabSheet"), text.find("TabSheet1: TQorTabSheet"));
  EXPECT_NE(text.find("FixedDimension = "), String::npos);
  EXPECT_EQ(text.find("PageIndex"), String::npos) << "the child order carries it";
  TForm* again = TForm::CreateNew(App.get());
  ReadComponentFromText(text, again);
  auto* pages = static_cast<TQorPageControl*>(again->FindComponent("QorPageControl1"));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->GetPage(0)->GetName(), "TabSheet3");
  EXPECT_EQ(pages->GetActivePage()->GetName(), "TabSheet1");
}

// Written back, the page control and its sheets hold what the stored description holds: a page
// control is a tab stop by default, and a sheet's place among its siblings and its colour's source
// are the page control's to set.
TEST_F(QorPageControlTest, TheDescriptionIsWrittenBackWithOnlyTheStoredValues) {
  LoadMasterData();
  String text = WriteComponentToText(Form);
  const size_t pages = text.find("object QorPageControl1"), edit = text.find("object Edit1");
  ASSERT_LT(pages, edit);
  const String written = text.substr(pages, edit - pages);
  for (const char* value : {"TabStop", "ParentColor"})
    EXPECT_EQ(written.find(value), String::npos) << value << " in\n" << written;
  const size_t order = written.find("TabOrder = 0");
  EXPECT_NE(order, String::npos) << "the page control's own";
  EXPECT_EQ(written.find("TabOrder", order + 1), String::npos) << "no sheet's, in\n" << written;
}

TEST_F(QorPageControlTest, AStoredRowThicknessOutOfRangeIsAReadError) {
  for (const char* bad : {"-5", "2000000000"}) {
    String text = MasterData;
    text.replace(text.find("FixedDimension = 19"), 19, String("FixedDimension = ") + bad);
    TForm* form = TForm::CreateNew(App.get());
    EXPECT_THROW(ReadComponentFromText(text, form), EReadError) << bad;
    EXPECT_EQ(form->FindComponent("QorPageControl1"), nullptr) << "nothing half-read is kept";
  }
}

TEST_F(QorPageControlTest, AStoredDefaultPageWinsOverTheStoredActivePage) {
  String text = MasterData;
  text.insert(text.find("    TabIndex = 0"), "    ActivePageDefault = TabSheet3\n");
  ReadComponentFromText(text, Form);
  Pages = static_cast<TQorPageControl*>(Form->FindComponent("QorPageControl1"));
  ASSERT_NE(Pages, nullptr);
  EXPECT_EQ(Pages->GetActivePageDefault(), Sheet(3));
  ExpectShown(Sheet(3));
  EXPECT_EQ(Pages->GetTabIndex(), 2);
  delete Sheet(3);
  EXPECT_EQ(Pages->GetActivePageDefault(), nullptr) << "forgotten when freed";
}

TEST_F(QorPageControlTest, SavingResourcesGivesHiddenSheetsWindowsUp) {
  LoadMasterData();
  ShowForm();
  Pages->SetActivePage(Sheet(2));
  Pages->SetActivePage(Sheet(1));
  EXPECT_TRUE(Sheet(2)->HandleAllocated());
  Pages->SetSaveResources(true);
  EXPECT_TRUE(Sheet(1)->HandleAllocated());
  for (int n : {2, 3, 4}) EXPECT_FALSE(Sheet(n)->HandleAllocated()) << n;
  ClickTab(Pages, 2);
  ExpectShown(Sheet(3));
  EXPECT_TRUE(Sheet(3)->HandleAllocated()) << "made again when shown";
  EXPECT_FALSE(Sheet(1)->HandleAllocated()) << "the page left gives its window up";
  EXPECT_EQ(Edit(3)->GetParent(), Sheet(3));
}

TEST_F(QorPageControlTest, AClickOnATabShowsItsSheet) {
  LoadMasterData();
  ShowForm();
  ClickTab(Pages, 2);
  ExpectShown(Sheet(3));
  EXPECT_EQ(Pages->GetTabIndex(), 2);
  EXPECT_EQ(Log, (std::vector<String>{"change", "page"}));
}

// A page change may close the screen, freeing the page control in OnChanging, OnChange or
// OnPageChange, whether the tab is clicked or reached with Ctrl+Tab: it touches nothing of itself
// afterwards, and the form goes on.
TEST_F(QorPageControlTest, AHandlerMayFreeThePageControlWhileThePageChanges) {
  enum class TFreer { Changing, Change, PageChange };
  const struct {
    const char* Name;
    bool ByKey;
    TFreer Freer;
  } cases[] = {{"a click, OnChanging", false, TFreer::Changing},
               {"a click, OnChange", false, TFreer::Change},
               {"a click, OnPageChange", false, TFreer::PageChange},
               {"Ctrl+Tab, OnChanging", true, TFreer::Changing},
               {"Ctrl+Tab, OnPageChange", true, TFreer::PageChange}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Form = TForm::CreateNew(App.get());
    LoadMasterData();
    ShowForm();
    auto freePages = [this] { delete std::exchange(Pages, nullptr); };
    switch (c.Freer) {
      case TFreer::Changing:
        Pages->SetOnChanging(
            TQorTabChangingEvent::FromFunction([freePages](TObject*, Integer, bool&) { freePages(); }));
        break;
      case TFreer::Change:
        Pages->SetOnChange(TNotifyEvent::FromFunction([freePages](TObject*) { freePages(); }));
        break;
      case TFreer::PageChange:
        Pages->SetOnPageChange(TNotifyEvent::FromFunction([freePages](TObject*) { freePages(); }));
        break;
    }
    if (c.ByKey) {
      Edit(1)->SetFocus();
      Pump();
      CtrlTab();
    } else {
      ClickTab(Pages, 2);
    }
    EXPECT_EQ(Pages, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    delete Form;
  }
}

// A button of the screen shows a sheet whose tab is hidden; the page change that follows closes
// the screen, freeing the page control: nothing of it is touched afterwards.
TEST_F(QorPageControlTest, ShowingAHiddenTabsSheetMayFreeThePageControlInThePageChange) {
  LoadMasterData();
  Sheet(3)->SetTabVisible(false);
  TButton* show = ShowButton(Sheet(3));
  ShowForm();
  Pages->SetOnPageChange(TNotifyEvent::FromFunction([this](TObject*) { delete std::exchange(Pages, nullptr); }));
  ClickAt(show, {5, 5});
  EXPECT_EQ(Pages, nullptr);
  EXPECT_EQ(Form->FindComponent("QorPageControl1"), nullptr);
}

// Showing a sheet whose tab is hidden tells the page change; its handler may give the sheet its
// tab back or show another sheet. The tab of the sheet shown afterwards is the selected one.
TEST_F(QorPageControlTest, APageChangeHandlerOfATablessSheetKeepsWhatItChose) {
  const struct {
    const char* Name;
    int Shows;
    Integer Tab;
  } cases[] = {{"its tab given back", 3, 2}, {"another sheet shown", 4, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Form = TForm::CreateNew(App.get());
    LoadMasterData();
    Sheet(3)->SetTabVisible(false);
    TButton* show = ShowButton(Sheet(3));
    ShowForm();
    bool handled = false;
    Pages->SetOnPageChange(TNotifyEvent::FromFunction([&](TObject*) {
      if (std::exchange(handled, true)) return;
      if (c.Shows == 3)
        Sheet(3)->SetTabVisible(true);
      else
        Pages->SetActivePage(Sheet(c.Shows));
    }));
    ClickAt(show, {5, 5});
    Pump();
    ExpectShown(Sheet(c.Shows));
    EXPECT_EQ(Pages->GetTabIndex(), c.Tab);
    delete Form;
  }
}

TEST_F(QorPageControlTest, CtrlTabMovesThroughThePagesAndShiftBack) {
  LoadMasterData();
  ShowForm();
  Edit(1)->SetFocus();
  Pump();
  CtrlTab();
  ExpectShown(Sheet(2));
  CtrlTab();
  ExpectShown(Sheet(3));
  CtrlTab(true);
  ExpectShown(Sheet(2));
  Pages->SetActivePage(Sheet(4));
  CtrlTab();
  ExpectShown(Sheet(1));  // wraps round
}

TEST_F(QorPageControlTest, CtrlTabOutsideThePageControlLeavesThePages) {
  LoadMasterData();
  auto* outside = new TEdit(Form);
  outside->SetBounds(10, 270, 100, 21);
  outside->SetParent(Form);
  ShowForm();
  outside->SetFocus();
  Pump();
  CtrlTab();
  ExpectShown(Sheet(1));
}

TEST_F(QorPageControlTest, AnAcceleratorInACaptionSelectsItsPage) {
  LoadMasterData();
  Sheet(2)->SetCaption("加工内容(&N)");
  ShowForm();
  InjectKey(VK_MENU, true);
  InjectKey('N', true);
  InjectKey('N', false);
  InjectKey(VK_MENU, false);
  Pump();
  ExpectShown(Sheet(2));
  EXPECT_TRUE(Pages->Focused());
}

TEST_F(QorPageControlTest, ARefusingOnChangingKeepsThePage) {
  LoadMasterData();
  ShowForm();
  std::vector<Integer> asked;
  Pages->SetOnChanging(TQorTabChangingEvent::FromFunction([&](TObject*, Integer index, bool& allow) {
    asked.push_back(index);
    allow = false;
  }));
  ClickTab(Pages, 1);
  ExpectShown(Sheet(1));
  Edit(1)->SetFocus();
  Pump();
  CtrlTab();
  ExpectShown(Sheet(1));
  Pages->SetActivePage(Sheet(4));
  ExpectShown(Sheet(1));
  EXPECT_EQ(Pages->GetTabIndex(), 0);
  EXPECT_EQ(asked, (std::vector<Integer>{1, 1, 3}));
  EXPECT_TRUE(Log.empty()) << "neither OnChange nor OnPageChange";
}

// OnChanging may choose a page itself: the page it chooses is told once, and a click it refuses
// after that tells nothing more; one it allows is a second change, told as such.
TEST_F(QorPageControlTest, APageChosenInsideOnChangingIsToldOnce) {
  LoadMasterData();
  ShowForm();
  bool choosing = false, allowClick = false;
  Pages->SetOnChanging(TQorTabChangingEvent::FromFunction([&](TObject*, Integer, bool& allow) {
    if (choosing) return;
    choosing = true;
    Pages->SetActivePage(Sheet(4));
    choosing = false;
    allow = allowClick;
  }));
  ClickTab(Pages, 2);
  ExpectShown(Sheet(4));
  EXPECT_EQ(Pages->GetTabIndex(), 3);
  EXPECT_EQ(Log, (std::vector<String>{"change", "page"}));
  allowClick = true;
  Pages->SetActivePage(Sheet(1));
  ExpectShown(Sheet(1));
  Log.clear();
  ClickTab(Pages, 2);
  ExpectShown(Sheet(3));
  EXPECT_EQ(Pages->GetTabIndex(), 2);
  EXPECT_EQ(Log, (std::vector<String>{"change", "page", "change", "page"}));
}

// OnChanging may hide or free sheets, renumbering the tabs: the tab clicked then stands for
// another sheet or for none. The sheet clicked is shown under its new number while it has a tab;
// else the shown sheet keeps its tab selected and nothing is told.
TEST_F(QorPageControlTest, ASheetClickedWhileOnChangingRenumbersTheTabsIsTheOneShown) {
  const struct {
    const char* Name;
    Integer Clicked;
    int Sheet;
    bool Free;
    int Shown;
    Integer Tab;
  } cases[] = {{"the clicked sheet's tab hidden", 3, 4, false, 1, 0},
               {"the clicked sheet freed", 3, 4, true, 1, 0},
               {"an earlier tab hidden", 2, 2, false, 3, 1},
               {"the shown sheet freed", 3, 1, true, 4, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Form = TForm::CreateNew(App.get());
    Log.clear();
    LoadMasterData();
    ShowForm();
    Pages->SetOnChanging(TQorTabChangingEvent::FromFunction([&](TObject*, Integer, bool&) {
      if (c.Free)
        delete Sheet(c.Sheet);
      else
        Sheet(c.Sheet)->SetTabVisible(false);
    }));
    ClickTab(Pages, c.Clicked);
    ExpectShown(Sheet(c.Shown));
    EXPECT_EQ(Pages->GetTabIndex(), c.Tab);
    EXPECT_EQ(Pages->GetTabs()->GetCount(), 3);
    // A sheet shown is told; none is told when the shown sheet stays.
    EXPECT_EQ(Log.empty() ? "" : Log.back(), c.Shown == 1 ? "" : "page");
    delete Form;
  }
}

TEST_F(QorPageControlTest, HiddenSheetsHaveNoTab) {
  LoadMasterData();
  Sheet(2)->SetTabVisible(false);
  ASSERT_EQ(Pages->GetTabs()->GetCount(), 3);
  EXPECT_EQ(Pages->GetTabs()->GetItem(1)->GetCaption(), "项目预设");
  EXPECT_EQ(Sheet(2)->GetTabIndex(), -1);
  EXPECT_EQ(Sheet(3)->GetTabIndex(), 1) << "later tabs are renumbered";
  ShowForm();
  ClickTab(Pages, 1);
  ExpectShown(Sheet(3));
  Edit(3)->SetFocus();
  Pump();
  CtrlTab(true);
  ExpectShown(Sheet(1));  // Ctrl+Shift+Tab passes over the hidden sheet
}

TEST_F(QorPageControlTest, HidingTheActiveSheetsTabKeepsTheSheetShown) {
  LoadMasterData();
  ShowForm();
  Pages->SetActivePage(Sheet(2));
  Sheet(2)->SetTabVisible(false);
  EXPECT_EQ(Pages->GetTabIndex(), -1);
  ExpectShown(Sheet(2));
}

// Disabling a tab moves the selection to a tab that may be selected; with none to go to, the
// active sheet keeps its tab selected, as its page stays shown.
TEST_F(QorPageControlTest, DisablingTheActiveSheetsTabWithNowhereToGoKeepsItSelected) {
  LoadMasterData();
  ShowForm();
  for (int n : {2, 3}) Sheet(n)->SetTabVisible(false);
  Pages->SetOnChanging(TQorTabChangingEvent::FromFunction([](TObject*, Integer, bool& Allow) { Allow = false; }));
  Sheet(1)->SetTabEnabled(false);  // the other tab refuses the change
  Pump();
  ExpectShown(Sheet(1));
  EXPECT_EQ(Pages->GetTabIndex(), 0);
  Pages->SetOnChanging({});
  Sheet(4)->SetTabVisible(false);  // no other tab at all
  Pump();
  ExpectShown(Sheet(1));
  EXPECT_EQ(Pages->GetTabIndex(), 0);
  Sheet(3)->SetTabVisible(true);  // a tab that may be selected takes the selection and its page
  Pump();
  ExpectShown(Sheet(3));
  EXPECT_EQ(Pages->GetTabIndex(), 1);
}

// Moving a sheet renumbers the tabs; the shown sheet's tab stays the selected one, also while
// OnChanging refuses every change of page (none takes place).
TEST_F(QorPageControlTest, MovingTheActiveSheetKeepsItsTabSelectedWhileChangesAreRefused) {
  LoadMasterData();
  ShowForm();
  Pages->SetActivePage(Sheet(3));
  Integer asked = 0;
  Pages->SetOnChanging(TQorTabChangingEvent::FromFunction([&](TObject*, Integer, bool& Allow) {
    ++asked;
    Allow = false;
  }));
  Sheet(3)->SetPageIndex(0);
  Pump();
  ExpectShown(Sheet(3));
  EXPECT_EQ(Pages->GetTabIndex(), 0);
  EXPECT_EQ(asked, 0) << "no page change to ask about";
  Pages->SetOnChanging({});
}

// An exit handler of the control the focus leaves shows a message box; when it closes, the form
// gives the focus back to the page control, which still passes it on to the page's first control.
TEST_F(QorPageControlTest, AHiddenTabsPageTakesTheFocusAfterAMessageBoxInAnExitHandler) {
  LoadMasterData();
  auto* outside = new TEdit(Form);
  outside->SetBounds(10, 270, 100, 21);
  outside->SetParent(Form);
  Sheet(2)->SetTabVisible(false);
  Pages->SetActivePage(Sheet(2));
  ShowForm();
  outside->SetFocus();
  Pump();
  outside->SetOnExit(TNotifyEvent::FromFunction([&](TObject*) {
    AnswerNextModal([](HWND) { InjectKeyPress(VK_RETURN); });
    ShowMessage("数量不能为空");
  }));
  Pages->SetFocus();
  Pump();
  EXPECT_TRUE(Edit(2)->Focused());
  EXPECT_EQ(Form->GetActiveControl(), Edit(2));
}

TEST_F(QorPageControlTest, ASheetsVisibleCannotBeAssigned) {
  LoadMasterData();
  EXPECT_RAISES(Sheet(2)->SetVisible(true), EInvalidOperation, "You cannot change the Visible property of a page");
  ExpectShown(Sheet(1));
}

TEST_F(QorPageControlTest, APageIndexBeyondTheLastIsRefused) {
  LoadMasterData();
  EXPECT_RAISES(Sheet(1)->SetPageIndex(4), EInvalidOperation,
                "4 is an invalid PageIndex value. PageIndex must be between 0 and 3");
  EXPECT_THROW(Sheet(1)->SetPageIndex(-1), EListError);
  EXPECT_EQ(Sheet(1)->GetPageIndex(), 0) << "nothing moved";
  std::vector<std::pair<Integer, Integer>> moves;
  Pages->SetOnTabOrderChange(
      TQorTabOrderChangeEvent::FromFunction([&](TObject*, Integer from, Integer to) { moves.emplace_back(from, to); }));
  Sheet(1)->SetPageIndex(3);
  EXPECT_EQ(Pages->GetPage(3), Sheet(1));
  EXPECT_EQ(Pages->GetTabs()->GetItem(3)->GetCaption(), "外协公司信息");
  EXPECT_EQ(moves, (std::vector<std::pair<Integer, Integer>>{{0, 3}}));
}

// A tab dropped onto another moves the active sheet to the page place of the sheet behind the
// target tab: with a hidden sheet before it, that is not the target's tab number.
TEST_F(QorPageControlTest, DraggingATabMovesItsSheetToTheTargetsPagePlace) {
  LoadMasterData();
  Pages->SetAllowTabDragging(true);
  Sheet(2)->SetTabVisible(false);  // tabs: 1, 3, 4; pages: 1, 2, 3, 4
  ShowForm();
  TPoint from = TabCentre(Pages, 2), to = TabCentre(Pages, 1);
  Drag(Pages->GetHandle(), {from.X, from.Y}, {to.X, to.Y});  // sheet 4 onto the tab of sheet 3
  EXPECT_EQ(Pages->GetActivePage(), Sheet(4));
  EXPECT_EQ(Sheet(4)->GetPageIndex(), 2) << "sheet 3's page place, not its tab number";
  EXPECT_EQ(Pages->GetPage(3), Sheet(3));
  EXPECT_EQ(Pages->GetPage(1), Sheet(2)) << "the hidden sheet stays where it was";
  EXPECT_EQ(Pages->GetTabs()->GetItem(1)->GetCaption(), "使用单位信息");
  EXPECT_EQ(Pages->GetTabIndex(), 1) << "the moved sheet's tab stays selected";
}

// A tab dropped on another moves its sheet, and OnTabOrderChange may free the page control then (a
// rearranged screen rebuilt from scratch): the drop touches nothing of it afterwards, and the drag
// ends.
TEST_F(QorPageControlTest, AnOrderChangeThatFreesThePageControlEndsTheDrag) {
  LoadMasterData();
  Pages->SetAllowTabDragging(true);
  Pages->SetOnTabOrderChange(TQorTabOrderChangeEvent::FromFunction(
      [this](TObject*, Integer, Integer) { delete std::exchange(Pages, nullptr); }));
  ShowForm();
  TPoint from = TabCentre(Pages, 3), to = TabCentre(Pages, 1);
  Drag(Pages->GetHandle(), {from.X, from.Y}, {to.X, to.Y});
  Pump();
  EXPECT_EQ(Pages, nullptr);
  EXPECT_EQ(DragObject(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(QorPageControlTest, ClosingTheActiveTabFreesItsSheetAndSelectsThePreviousTab) {
  LoadMasterData();
  Pages->SetShowCloseButton(true);
  ShowForm();
  Pages->SetActivePage(Sheet(3));
  Pump();
  TQorTabCloseButton* close = Pages->GetCloseButton();
  ASSERT_NE(close, nullptr);
  auto clickClose = [&] { ClickAt(close, {3, 3}); };
  clickClose();
  EXPECT_EQ(Pages->GetPageCount(), 4) << "nothing closes without an OnClose that allows it";
  Pages->SetOnClose(TQorTabCloseEvent::FromFunction([](TObject*, bool& allow) { allow = true; }));
  clickClose();
  EXPECT_EQ(Pages->GetPageCount(), 3);
  EXPECT_EQ(Form->FindComponent("TabSheet3"), nullptr);
  ExpectShown(Sheet(2));
  EXPECT_EQ(Pages->GetTabIndex(), 1);
}

// A page-change handler that raises as the closed tab's sheet goes is shown like any handler's
// error: the sheet goes all the same, and the previous tab takes over (its own change raising too).
TEST_F(QorPageControlTest, ATabClosedWhileThePageChangeRaisesGoesWithTheErrorShown) {
  LoadMasterData();
  Pages->SetShowCloseButton(true);
  Pages->SetOnClose(TQorTabCloseEvent::FromFunction([](TObject*, bool& allow) { allow = true; }));
  ShowForm();
  Pages->SetActivePage(Sheet(3));
  Pump();
  std::vector<String> reports;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reports.push_back(E->GetMessage()); }));
  Pages->SetOnPageChange(TNotifyEvent::FromFunction([](TObject*) { throw Exception("页面未保存"); }));
  ClickAt(Pages->GetCloseButton(), {3, 3});
  EXPECT_EQ(Pages->GetPageCount(), 3);
  EXPECT_EQ(Form->FindComponent("TabSheet3"), nullptr);
  EXPECT_EQ(Pages->GetTabs()->GetCount(), 3);
  ExpectShown(Sheet(2));
  EXPECT_EQ(Pages->GetTabIndex(), 1);
  EXPECT_EQ(reports, (std::vector<String>{"页面未保存", "页面未保存"}));
}

// A sheet moved to another page control arrives there even when the page change of the one it
// leaves raises; the program's call hears the error.
TEST_F(QorPageControlTest, ASheetMovedWhileThePageChangeRaisesArrivesAndTheCallerHearsIt) {
  LoadMasterData();
  ShowForm();
  auto* other = new TQorPageControl(Form);
  other->SetParent(Form);
  Pages->SetOnPageChange(TNotifyEvent::FromFunction([](TObject*) { throw Exception("页面未保存"); }));
  EXPECT_RAISES(Sheet(1)->SetPageControl(other), Exception, "页面未保存");
  EXPECT_EQ(Sheet(1)->GetParent(), other);
  EXPECT_EQ(other->GetPageCount(), 1);
  EXPECT_EQ(Pages->GetPageCount(), 3);
  EXPECT_EQ(Pages->GetTabs()->GetCount(), 3);
  EXPECT_EQ(Pages->GetActivePage(), nullptr);
}

// A tab hidden before the shown sheet renumbers its tab; a change handler that raises then still
// leaves the tabs laid out, so the person's click finds them.
TEST_F(QorPageControlTest, TabsRenumberedWhileTheChangeRaisesAreStillLaidOut) {
  LoadMasterData();
  ShowForm();
  Pages->SetActivePage(Sheet(3));
  Pump();
  Pages->SetOnChange(TNotifyEvent::FromFunction([](TObject*) { throw Exception("页面未保存"); }));
  EXPECT_RAISES(Sheet(1)->SetTabVisible(false), Exception, "页面未保存");
  EXPECT_EQ(Pages->GetTabIndex(), 1);
  Pages->SetOnChange({});
  Pump();
  ClickTab(Pages, 0);
  ExpectShown(Sheet(2));
}

// The person closes the form: its sheets go before the page control, the one before the shown
// sheet first, and the page control fires none of its events while the form goes (their handlers
// belong to the form that is going).
TEST_F(QorPageControlTest, ClosingTheFormFiresNoPageEvents) {
  LoadMasterData();
  Form->SetOnClose(TCloseEvent::FromFunction([](TObject*, TCloseAction& Action) { Action = caFree; }));
  Sheet(1)->SetPageIndex(3);  // the first sheet, shown, behind the others
  ShowForm();
  Pages->SetOnChanging(
      TQorTabChangingEvent::FromFunction([this](TObject*, Integer, bool&) { Log.push_back("changing"); }));
  Log.clear();
  const TComponentLife form(Form);
  PostMessage(Form->GetHandle(), WM_CLOSE, 0, 0);  // its close box, as the desktop sends it
  Pump();
  ASSERT_FALSE(form.IsAlive());
  Form = nullptr;
  EXPECT_TRUE(Log.empty()) << Log.front();
}

// Freed alone, the page control lets its sheets go without its events; they outlive it.
TEST_F(QorPageControlTest, APageControlFreedAloneFiresNoPageEvents) {
  LoadMasterData();
  ShowForm();
  Sheet(1)->SetPageIndex(3);
  Log.clear();
  delete Pages;
  EXPECT_TRUE(Log.empty()) << Log.front();
  EXPECT_EQ(Sheet(4)->GetPageControl(), nullptr);
  EXPECT_EQ(Sheet(4)->GetParent(), nullptr);
}

TEST_F(QorPageControlTest, AColouredSheetTurnsColouredTabsOn) {
  LoadMasterData();
  EXPECT_FALSE(Pages->GetUseColoredTabs());
  Pages->SetColor(clAqua);
  EXPECT_EQ(Sheet(2)->GetColor(), clAqua) << "sheets take the page control's colour";
  Sheet(2)->SetColor(clYellow);
  EXPECT_TRUE(Pages->GetUseColoredTabs());
  EXPECT_EQ(Pages->GetTabs()->GetItem(1)->GetColor(), clYellow);
  Pages->SetUseColoredTabs(false);
  EXPECT_EQ(Sheet(2)->GetColor(), clAqua) << "back to the page control's colour";
}

TEST_F(QorPageControlTest, AWindowDockedIntoThePageControlBecomesASheet) {
  LoadMasterData();
  Pages->SetDockSite(true);
  ShowForm();
  auto* tool = new TPanel(Form);
  tool->SetDragKind(dkDock);
  tool->SetBounds(0, 0, 200, 150);
  ASSERT_TRUE(tool->ManualFloat(Bounds(500, 100, 200, 150)));
  Pump();
  ASSERT_TRUE(tool->ManualDock(Pages));
  Pump();
  ASSERT_EQ(Pages->GetPageCount(), 5);
  TQorTabSheet* sheet = Pages->GetPage(4);
  EXPECT_EQ(sheet->GetOwner(), Pages);
  EXPECT_EQ(tool->GetParent(), sheet);
  EXPECT_EQ(tool->GetHostDockSite(), Pages);
  EXPECT_EQ(tool->GetAlign(), alClient);
  EXPECT_EQ(tool->GetBoundsRect(), sheet->GetClientRect()) << "the window fills its sheet";
  ExpectShown(sheet);
  EXPECT_EQ(Pages->GetTabIndex(), 4);
  bool canDock = true;
  TRect influence;
  Pages->GetSiteInfo(tool, influence, {0, 0}, canDock);
  EXPECT_FALSE(canDock) << "already docked here";

  tool->SetCaption("Tool window\r\nsecond line");
  EXPECT_EQ(sheet->GetCaption(), "Tool window") << "up to the line break";
  EXPECT_EQ(Pages->GetTabs()->GetItem(4)->GetCaption(), "Tool window");
  tool->Hide();
  EXPECT_FALSE(sheet->GetTabVisible());
  EXPECT_EQ(Pages->GetTabs()->GetCount(), 4);
  tool->Show();
  EXPECT_TRUE(sheet->GetTabVisible());

  ASSERT_TRUE(tool->ManualFloat(Bounds(500, 100, 200, 150)));
  Pump();
  EXPECT_EQ(Pages->GetPageCount(), 4) << "the sheet goes with the window";
  EXPECT_NE(tool->GetHostDockSite(), Pages);
  ExpectShown(Sheet(1));
}

TEST_F(QorPageControlTest, DoubleClickingADockedWindowsTabFloatsIt) {
  LoadMasterData();
  Pages->SetDockSite(true);
  ShowForm();
  auto* tool = new TPanel(Form);
  tool->SetDragKind(dkDock);
  tool->SetBounds(0, 0, 200, 150);
  ASSERT_TRUE(tool->ManualDock(Pages));
  Pump();
  ASSERT_EQ(Pages->GetPageCount(), 5);
  TPoint tab = TabCentre(Pages, 0);
  DoubleClick(Pages->GetHandle(), tab.X, tab.Y);
  EXPECT_EQ(Pages->GetPageCount(), 5) << "a sheet of the form's own is not floated";
  tab = TabCentre(Pages, 4);
  Pages->SetDblClickUndocks(false);
  DoubleClick(Pages->GetHandle(), tab.X, tab.Y);
  EXPECT_EQ(tool->GetHostDockSite(), Pages) << "not while DblClickUndocks is off";
  Pages->SetDblClickUndocks(true);
  DoubleClick(Pages->GetHandle(), tab.X, tab.Y);
  Pump();
  EXPECT_NE(tool->GetHostDockSite(), Pages);
  EXPECT_EQ(Pages->GetPageCount(), 4) << "its sheet went with it";
}

}  // namespace

// The control's own hint stays its own where no tab's hint ever took its place (tab hints off):
// read with HotTrack off, HotTrack turned off, or a tab hovered and left.
// A click may move the clicked sheet, as a screen that keeps its last used page first does; the
// pointer then rests over the tab of another sheet, whose hint and hot look it shows.
TEST_F(QorPageControlTest, TheHoverFollowsTheSheetsAfterTheHoveredSheetMoves) {
  LoadMasterData();
  Pages->SetTabHints(true);
  Pages->SetHotTrack(true);
  for (int n = 1; n <= 4; ++n) Sheet(n)->SetHint("sheet " + std::to_string(n));
  Pages->Recalculate();  // the tabs take the sheets' hints
  Pages->SetOnTabClick(TNotifyEvent::FromFunction([this](TObject*) { Pages->GetActivePage()->SetPageIndex(0); }));
  ShowForm();
  ClickTab(Pages, 2);
  PumpFor(3 * 60);
  ASSERT_EQ(Pages->GetPage(0), Sheet(3));
  TPoint p = Pages->ScreenToClient(Mouse->GetCursorPos());
  Integer under = Pages->TabAtPos(p);
  ASSERT_GE(under, 0);
  EXPECT_EQ(Pages->GetHotIndex(), under);
  EXPECT_EQ(Pages->GetHint(), Pages->PageForTab(under)->GetHint());
  EXPECT_NE(Pages->GetHint(), "sheet 3") << "the moved sheet is no longer under the pointer";
}

TEST_F(QorPageControlTest, ItsOwnHintOutlivesHotTrackingThatNeverReplacedIt) {
  TForm* stored = TForm::CreateNew(App.get());
  ReadComponentFromText(R"(object F_plain: TForm
  object Plain: TQorPageControl
    Hint = '部门资料'
    HotTrack = False
  end
end)",
                        stored);
  auto* plain = static_cast<TQorPageControl*>(stored->FindComponent("Plain"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetHint(), "部门资料") << "read with HotTrack off";
  LoadMasterData();
  Pages->SetHint("the sheets");
  Pages->SetHotTrack(false);
  EXPECT_EQ(Pages->GetHint(), "the sheets") << "HotTrack turned off";
  Pages->SetHotTrack(true);
  ShowForm();
  for (TPoint client : {TabCentre(Pages, 1), TPoint{Pages->GetWidth() / 2, Pages->GetHeight() / 2}}) {
    TPoint p = Pages->ClientToScreen(client);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    Pump();
  }
  PumpFor(3 * 60);  // the hover timer sees the pointer over the sheet
  EXPECT_EQ(Pages->GetHotIndex(), -1);
  EXPECT_EQ(Pages->GetHint(), "the sheets") << "a tab hovered and left";
}
