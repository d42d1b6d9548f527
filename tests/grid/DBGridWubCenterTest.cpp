// The grid centre: its hooks and defaults, the indicator title's shared menu (columns list,
// commands, the grid's own items), the indicator title's press, and the grids' binding to it.

#include <gtest/gtest.h>

#include <deque>

#include "platform/testing/TestExpect.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/StdActns.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubCenter.h"
#include "grid/data/DBGridWubSelection.h"

namespace {

class DBGridWubCenterTest : public GridFormTest {
protected:
  TPopupMenu* BuildMenu() {
    TPopupMenu* menu = nullptr;
    Grid->BuildIndicatorTitleMenu(menu);
    return menu;
  }
  std::vector<String> Captions(TMenuItem* Item) {
    std::vector<String> captions;
    for (Integer i = 0; i < Item->GetCount(); ++i) captions.push_back(Item->GetItem(i)->GetCaption());
    return captions;
  }
  void MakeColumns(std::initializer_list<String> Names) {
    for (const String& name : Names) AddColumn(name, 40);
  }
};

using Texts = std::vector<String>;

TEST_F(DBGridWubCenterTest, AGridUsesTheUnitsCentreUntilGivenAnother) {
  TDBGridWubCenter* standard = GetDBGridWubCenter();
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(Grid->GetCenter(), standard);
  EXPECT_TRUE(standard->HasGrid(Grid));
  auto* own = new TDBGridWubCenter;
  Grid->SetCenter(own);
  EXPECT_FALSE(standard->HasGrid(Grid));
  delete own;
  EXPECT_EQ(Grid->GetCenter(), nullptr);
  // Without a centre the services do nothing.
  TPopupMenu* menu = nullptr;
  Grid->BuildIndicatorTitleMenu(menu);
  EXPECT_EQ(menu, nullptr);
  Grid->SetCenter(standard);
  EXPECT_TRUE(standard->HasGrid(Grid));
}

TEST_F(DBGridWubCenterTest, HooksReplaceTheDefaults) {
  TDBGridWubCenter center;
  Grid->SetCenter(&center);
  std::vector<String> calls;
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoSortMarking});
  center.SetApplySortingHandler(TDBGridWubHandler::FromFunction([&](TCustomDBGridWub* G) {
    EXPECT_EQ(G, Grid);
    calls.push_back("sort");
  }));
  center.SetApplyFilterHandler(TDBGridWubHandler::FromFunction([&](TCustomDBGridWub*) { calls.push_back("filter"); }));
  Grid->DoSortMarkingChanged();
  center.ApplyFilter(Grid);
  // The grid's own event comes before the centre.
  Grid->SetOnSortMarkingChanged(TNotifyEvent::FromFunction([&](TObject*) { calls.push_back("event"); }));
  Grid->DoSortMarkingChanged();
  // Without automatic sort marking nothing is told.
  Grid->SetOptionsWub(Grid->GetOptionsWub() - TDBGridWubOptions{dghAutoSortMarking});
  Grid->DoSortMarkingChanged();
  EXPECT_EQ(calls, (Texts{"sort", "filter", "event"}));
  Grid->SetCenter(GetDBGridWubCenter());
}

// The centre's hook hears of a press on the indicator title before the grid's own handling.
TEST_F(DBGridWubCenterTest, APressOnTheIndicatorTitleGoesThroughTheCentre) {
  TDBGridWubCenter center;
  Grid->SetCenter(&center);
  OpenLines(3);
  Form->Show();
  Pump();
  std::vector<TGridCoord> pressed;
  center.SetIndicatorTitleMouseDownHandler(TDBGridWubCellMouseHandler::FromFunction(
      [&](TCustomDBGridWub* G, TGridCoord Cell, TMouseButton, TShiftState, Integer, Integer) {
        EXPECT_EQ(G, Grid);
        pressed.push_back(Cell);
      }));
  const TRect cell = Grid->CellRect(0, 0);
  ::Click(Grid->GetHandle(), (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  EXPECT_EQ(pressed, (std::vector<TGridCoord>{{0, 0}}));
  Grid->SetCenter(GetDBGridWubCenter());
}

TEST_F(DBGridWubCenterTest, TheSharedMenuListsColumnsAndCommands) {
  MakeColumns({"code", "name", "qty"});
  Grid->GetColumns()->GetItem(1)->SetVisible(false);
  TPopupMenu* menu = BuildMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetName(), "DBGridWubIndicatorTitlePopupMenu");
  EXPECT_EQ(Captions(menu->GetItems()), (Texts{"错误的列", "剪贴", "复制", "粘贴", "删除", "全选"}));
  TMenuItem* columns = menu->GetItems()->GetItem(0);
  EXPECT_EQ(Captions(columns), (Texts{"code", "name", "qty"}));
  EXPECT_TRUE(columns->GetItem(0)->GetChecked());
  EXPECT_FALSE(columns->GetItem(1)->GetChecked());
  // Every build starts afresh on the same menu.
  Grid->GetColumns()->GetItem(2)->GetTitle()->SetCaption("");
  EXPECT_EQ(BuildMenu(), menu);
  EXPECT_EQ(Captions(menu->GetItems()->GetItem(0)), (Texts{"code", "name"}));
  // A column item shows or hides its column.
  menu->GetItems()->GetItem(0)->GetItem(1)->Click();
  EXPECT_TRUE(Grid->GetColumns()->GetItem(1)->GetVisible());
}

TEST_F(DBGridWubCenterTest, TheLastVisibleColumnIsNeverHidden) {
  MakeColumns({"code"});
  TMenuItem* item = BuildMenu()->GetItems()->GetItem(0)->GetItem(0);
  EXPECT_TRUE(item->GetChecked());
  item->Click();
  EXPECT_TRUE(Grid->GetColumns()->GetItem(0)->GetVisible());
}

TEST_F(DBGridWubCenterTest, SelectAllIsOfferedWhenAllowedAndSelectsEverything) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  OpenLines(3);
  TMenuItem* selectAll = BuildMenu()->GetItems()->GetItem(5);
  EXPECT_EQ(selectAll->GetCaption(), "全选");
  EXPECT_FALSE(selectAll->GetEnabled());  // not in EditActions
  Grid->SetEditActions({geaSelectAllWub, geaCopyWub});
  selectAll = BuildMenu()->GetItems()->GetItem(5);
  EXPECT_TRUE(selectAll->GetEnabled());
  // Of the clipboard commands copying alone is among the grid's edit actions.
  EXPECT_TRUE(BuildMenu()->GetItems()->GetItem(2)->GetEnabled());
  EXPECT_FALSE(BuildMenu()->GetItems()->GetItem(1)->GetEnabled());
  selectAll->Click();
  EXPECT_EQ(Grid->GetSelection()->GetSelectionType(), gstAll);
}

TEST_F(DBGridWubCenterTest, TheGridsOwnItemsFollowAfterALine) {
  MakeColumns({"code"});
  auto* own = new TPopupMenu(Form);
  auto* item = new TMenuItem(own);
  item->SetCaption("导出");
  item->SetHint("export");
  item->SetShortCut(TextToShortCut("Ctrl+E"));
  bool clicked = false;
  item->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { clicked = true; }));
  own->GetItems()->Add(item);
  Grid->GetIndicatorTitle()->SetDropdownMenu(own);
  GetDBGridWubCenter()->SetMenuItems(kIndicatorMenuColumns | kIndicatorMenuSelectAll);
  TPopupMenu* menu = BuildMenu();
  EXPECT_EQ(Captions(menu->GetItems()), (Texts{"错误的列", "全选", "-", "导出"}));
  TMenuItem* copy = menu->GetItems()->GetItem(3);
  EXPECT_EQ(copy->GetHint(), "export");
  EXPECT_EQ(copy->GetShortCut(), TextToShortCut("Ctrl+E"));
  copy->Click();
  EXPECT_TRUE(clicked);
  // Without the shared items only the copies, with no line before them.
  GetDBGridWubCenter()->SetMenuItems(0);
  EXPECT_EQ(Captions(BuildMenu()->GetItems()), (Texts{"导出"}));
  Grid->GetIndicatorTitle()->SetUseGlobalMenu(false);
  GetDBGridWubCenter()->SetMenuItems(63);
  EXPECT_EQ(Captions(BuildMenu()->GetItems()), (Texts{"导出"}));
}

TEST_F(DBGridWubCenterTest, TheGridsEventBuildsItsOwnMenu) {
  TPopupMenu own(nullptr);
  Grid->SetOnBuildIndicatorTitleMenu(
      TDBGridWubBuildMenuEvent::FromFunction([&](TCustomDBGridWub*, TPopupMenu*& Menu) { Menu = &own; }));
  EXPECT_EQ(BuildMenu(), &own);
}

TEST_F(DBGridWubCenterTest, WithoutATitleButtonTheIndicatorTitleTogglesSelectingEverything) {
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  OpenLines(3);
  GetDBGridWubCenter()->IndicatorTitleMouseDown(Grid, TGridCoord{0, 0}, mbLeft, {}, 3, 3);
  EXPECT_EQ(Grid->GetSelection()->GetSelectionType(), gstAll);
  GetDBGridWubCenter()->IndicatorTitleMouseDown(Grid, TGridCoord{0, 0}, mbLeft, {}, 3, 3);
  EXPECT_EQ(Grid->GetSelection()->GetSelectionType(), gstNon);
  // The grid's event takes the press instead.
  Integer heard = 0;
  Grid->SetOnIndicatorTitleMouseDown(TGridWubCellMouseEvent::FromFunction(
      [&](TCustomGridWub*, TGridCoord, TMouseButton, TShiftState, Integer, Integer) { ++heard; }));
  GetDBGridWubCenter()->IndicatorTitleMouseDown(Grid, TGridCoord{0, 0}, mbLeft, {}, 3, 3);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(Grid->GetSelection()->GetSelectionType(), gstNon);
}

TEST_F(DBGridWubCenterTest, WithATitleButtonTheMenuDropsDownUnderTheIndicatorTitle) {
  MakeColumns({"code", "name"});
  Grid->GetIndicatorTitle()->SetTitleButton(true);
  Show();
  std::deque<std::function<void()>> script;
  bool pressedMeanwhile = false;
  Backend.SetOnWait([&] {
    ASSERT_FALSE(script.empty()) << "the menu waited with nothing more to do";
    auto step = std::move(script.front());
    script.pop_front();
    step();
  });
  script.push_back([&] {
    pressedMeanwhile = Grid->IsIndicatorTitlePressed();
    InjectKey(VK_ESCAPE, true);
    InjectKey(VK_ESCAPE, false);
  });
  GetDBGridWubCenter()->IndicatorTitleMouseDown(Grid, TGridCoord{0, 0}, mbLeft, {}, 3, 3);
  Backend.SetOnWait(nullptr);
  EXPECT_TRUE(script.empty());
  EXPECT_TRUE(pressedMeanwhile);
  EXPECT_FALSE(Grid->IsIndicatorTitlePressed());
}

}  // namespace

namespace {

// The standard edit actions the grid offers (EditActions) reach it while it has the focus, enabled
// by its tests; the others pass it by.
TEST_F(DBGridWubCenterTest, TheGridTakesTheStandardEditActionsItOffers) {
  MakeColumns({"code", "qty"});
  OpenLines(3);
  Grid->SetOptions(Grid->GetOptions() + TDBGridOptions{dgMultiSelect});
  Grid->SetEditActions({geaSelectAllWub, geaCopyWub, geaPasteWub, geaDeleteWub});
  auto* selectAll = new TEditSelectAll(Form);
  auto* copy = new TEditCopy(Form);
  auto* paste = new TEditPaste(Form);
  auto* cut = new TEditCut(Form);
  auto* erase = new TEditDelete(Form);
  auto* elsewhere = Make<TEdit>(TRect(0, 210, 80, 230));
  Show();
  elsewhere->SetFocus();
  Pump();
  EXPECT_FALSE(Grid->ExecuteAction(selectAll)) << "not while another control has the focus";
  Grid->SetFocus();
  Pump();
  EXPECT_TRUE(Grid->UpdateAction(selectAll));
  EXPECT_TRUE(selectAll->GetEnabled());
  EXPECT_TRUE(Grid->ExecuteAction(selectAll));
  EXPECT_EQ(Grid->GetSelection()->GetSelectionType(), gstAll);
  EXPECT_TRUE(Grid->UpdateAction(copy));
  EXPECT_TRUE(copy->GetEnabled());
  EXPECT_TRUE(Grid->UpdateAction(erase));
  EXPECT_TRUE(erase->GetEnabled()) << "everything selected, deleting allowed";
  EXPECT_FALSE(Grid->UpdateAction(cut)) << "cutting is not among the grid's edit actions";
  Clipboard()->SetAsText("C9");
  EXPECT_TRUE(Grid->UpdateAction(paste));
  EXPECT_TRUE(paste->GetEnabled());
  Grid->SetReadOnly(true);
  EXPECT_TRUE(Grid->UpdateAction(paste));
  EXPECT_FALSE(paste->GetEnabled()) << "a read-only grid takes no paste";
  EXPECT_TRUE(Grid->UpdateAction(erase));
  EXPECT_FALSE(erase->GetEnabled());
  // Through the action's own dispatch, as a menu item or shortcut runs it.
  Grid->SetReadOnly(false);
  Grid->GetSelection()->Clear();
  EXPECT_TRUE(selectAll->Execute());
  EXPECT_EQ(Grid->GetSelection()->GetSelectionType(), gstAll);
}

}  // namespace
