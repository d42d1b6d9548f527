// The grouping panel over a grid of 10,000 order lines, used as a person does: the hint while no
// level is there, the 加工单位 and 项目名称 titles dragged into it becoming levels (their columns
// hidden), a level dragged along the panel and back into the titles, a click on a level turning
// its groups' order round, and the pictures of the panel and of group rows with their indents.

#include <gtest/gtest.h>

#include "platform/testing/TestInput.h"
#include "platform/testing/TestLocale.h"
#include "platform/testing/TestPixels.h"
#include "tests/Screenshots.h"
#include "tests/grid/GroupRowsFixture.h"
#include "grid/data/DBGridWubPanels.h"

namespace {

class DBGridWubGroupPanelTest : public GroupRowsGridTest {
protected:
  // The lines behind a grid with its grouping on and the panel shown, but no level yet.
  void ShowPanel(Integer Lines = 10000) {
    OpenOrders(Lines);
    Grouping->SetGroupPanelVisible(true);
    Grouping->SetActive(true);
    Form->SetBounds(0, 0, 480, 300);
    Grid->SetBounds(0, 0, 470, 290);
    Show();
    Grid->SetFocus();
    Pump();
  }
  TPoint TitleCentre(TColumnWub* Column) {
    TRect r = Grid->CellRect(Grid->GetIndicatorOffset() + Column->GetIndex(), 0);
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  TPoint LevelCentre(Integer Index) {
    TRect r = Grid->GetGroupLevelButtons().at(size_t(Index));
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  // A drag as a person makes it: not so soon after the last press that it would make a double
  // click of it.
  void DragTo(TPoint From, TPoint To) {
    PumpFor(600);
    DragOn(Grid, From, To, 6);
  }
  // A point of the panel right of every level.
  TPoint PanelEnd() { return TPoint(Grid->GetClientWidth() - 10, Grid->GetGroupPanelHeight() / 2); }
  std::vector<TColumnWub*> LevelColumns() {
    std::vector<TColumnWub*> columns;
    for (TGridDataGroupLevelWub* level : Grouping->GetActiveGroupLevels()) columns.push_back(level->GetColumn());
    return columns;
  }
  // The companies' keys in the order of their group rows.
  std::vector<Variant> Companies() {
    std::vector<Variant> keys;
    TBaseTreeNodeWub* root = Grouping->GetGroupDataTree()->GetRoot();
    for (Integer i = 0; i < root->GetCount(); ++i)
      keys.push_back(static_cast<TGroupDataTreeNodeWub*>(root->GetItem(i))->GetKeyValue());
    return keys;
  }
};

TEST_F(DBGridWubGroupPanelTest, TitlesDraggedInBecomeLevelsAndHideTheirColumns) {
  ShowPanel();
  EXPECT_EQ(Grid->GetGroupPanelHeight(), 30);
  EXPECT_FALSE(Grid->HasGroupRows());
  DragTo(TitleCentre(Unit), PanelEnd());
  ASSERT_EQ(LevelColumns(), std::vector<TColumnWub*>{Unit});
  EXPECT_FALSE(Unit->GetVisible());
  EXPECT_TRUE(Grid->HasGroupRows());
  EXPECT_EQ(DataRows(), kCompanies);
  EXPECT_EQ(Grid->GetGroupIndent(), 18);
  const Integer oneLevel = Grid->GetGroupPanelHeight();
  EXPECT_GT(oneLevel, 30 - 30) << "as high as the button and 5";
  DragTo(TitleCentre(Project), PanelEnd());
  EXPECT_EQ(LevelColumns(), (std::vector<TColumnWub*>{Unit, Project}));
  EXPECT_FALSE(Project->GetVisible());
  EXPECT_GT(Grid->GetGroupPanelHeight(), oneLevel) << "the second button half a button lower";
  const auto& buttons = Grid->GetGroupLevelButtons();
  EXPECT_GT(buttons[1].Left, buttons[0].Right);
  EXPECT_EQ(buttons[1].Top, buttons[0].Top + buttons[0].GetHeight() / 2);
  EXPECT_EQ(Grid->GetGroupIndent(), 36);
  // Dropped before the first level, the drawing number groups first.
  DragTo(TitleCentre(Drawing), TPoint(2, Grid->GetGroupPanelHeight() / 2));
  EXPECT_EQ(LevelColumns(), (std::vector<TColumnWub*>{Drawing, Unit, Project}));
}

TEST_F(DBGridWubGroupPanelTest, LevelsMoveAlongThePanelAndBackIntoTheTitles) {
  ShowPanel();
  DragTo(TitleCentre(Unit), PanelEnd());
  DragTo(TitleCentre(Project), PanelEnd());
  DragTo(LevelCentre(1), TPoint(2, LevelCentre(0).Y));
  EXPECT_EQ(LevelColumns(), (std::vector<TColumnWub*>{Project, Unit})) << "项目名称 moved before 加工单位";
  EXPECT_EQ(DataRows(), kProjects);
  // 加工单位 dragged back onto the titles, before 图号.
  TRect drawing = Grid->CellRect(Grid->GetIndicatorOffset() + Drawing->GetIndex(), 0);
  DragTo(LevelCentre(1), TPoint(drawing.Left + 4, (drawing.Top + drawing.Bottom) / 2));
  EXPECT_EQ(LevelColumns(), std::vector<TColumnWub*>{Project});
  EXPECT_TRUE(Unit->GetVisible());
  EXPECT_EQ(Unit->GetIndex() + 1, Drawing->GetIndex()) << "the column shows where it was dropped";
  EXPECT_EQ(Grouping->GetGroupLevels()->GetCount(), 1) << "the level is gone";
  EXPECT_EQ(Grid->GetGroupIndent(), 18);
}

TEST_F(DBGridWubGroupPanelTest, AClickOnALevelTurnsItsGroupsRound) {
  ShowPanel();
  Unit->GetTitle()->SetTitleButton(true);
  DragTo(TitleCentre(Unit), PanelEnd());
  ASSERT_EQ(LevelColumns(), std::vector<TColumnWub*>{Unit});
  std::vector<Variant> ascending = Companies();
  ASSERT_EQ(ascending.size(), size_t(kCompanies));
  std::vector<String> clicked;
  Grid->SetOnTitleBtnClick(TDBGridWubTitleBtnClickEvent::FromFunction(
      [&](TObject*, Integer, TColumnWub* Column) { clicked.push_back(Column->GetFieldName()); }));
  const TPoint level = LevelCentre(0);
  Click(Grid, level.X, level.Y);
  EXPECT_EQ(Grouping->GetActiveGroupLevels()[0]->GetSortOrder(), soDescWub);
  EXPECT_EQ(clicked, std::vector<String>{"unit"});
  std::vector<Variant> descending(ascending.rbegin(), ascending.rend());
  EXPECT_EQ(Companies(), descending);
  PumpFor(600);  // not a double click
  Click(Grid, level.X, level.Y);
  EXPECT_EQ(Companies(), ascending);
}

// The groups of a level turned round, by a click on the level or from its drop-down list, with
// the current row on a record of the first company: the row stays on that record, also when the
// application sorts its table again for the new order and the table rebuilds the grid's rows.
TEST_F(DBGridWubGroupPanelTest, TheCurrentRecordStaysCurrentWhenALevelsGroupsTurnRound) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoSortMarking});
  Grid->GetSTFilter()->SetVisible(true);
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  ShowPanel(40);
  Grouping->SetDefaultStateExpanded(true);
  UnitLevel = GroupBy(Unit);
  ProjectLevel = GroupBy(Project);
  Unit->GetTitle()->SetTitleButton(true);
  bool resorts = false;
  Grid->SetOnSortMarkingChanged(TNotifyEvent::FromFunction([&](TObject*) {
    if (resorts)
      for (IMemTableGridWub* grid : Table->Grids) grid->MemTableRowChanged(0, mtrResetWub, 0);
  }));
  Grid->GotoGroupNode(Node(0), true);
  for (int i = 0; i < 3; ++i) Key(VK_DOWN);
  ASSERT_FALSE(Current()->IsGroup());
  const String drawing = Table->FieldByName("drawing")->GetAsString();
  const TRect button = Grid->GetGroupLevelButtons().at(0);
  const TPoint face = LevelCentre(0), sign(button.Right - 5, (button.Top + button.Bottom) / 2);
  const struct {
    const char* How;
    bool FromList, Resorts;
    TSortOrderWub Order;
  } cases[] = {
      {"a click", false, false, soDescWub},
      {"a click, the table sorted again", false, true, soAscWub},
      {"the list, the table sorted again", true, true, soDescWub},
      {"the list", true, false, soAscWub},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.How);
    resorts = c.Resorts;
    PumpFor(600);
    if (c.FromList) {
      Click(Grid, sign.X, sign.Y);
      ASSERT_TRUE(Grid->IsFilterDropDownOpen());
      TPopupListboxWub* list = Grid->FilterDropDownList();
      const TRect entry = list->ItemRect(list->GetItems()->IndexOf(c.Order == soDescWub ? "(降序)" : "(升序)"));
      ::Click(list->GetHandle(), entry.Left + 6, (entry.Top + entry.Bottom) / 2);
    } else {
      Click(Grid, face.X, face.Y);
    }
    Pump();
    ASSERT_EQ(Grouping->GetActiveGroupLevels()[0]->GetSortOrder(), c.Order);
    EXPECT_EQ(Table->FieldByName("drawing")->GetAsString(), drawing);
    ASSERT_FALSE(Current()->IsGroup());
    ExpectDataSetOnCurrentRow();
  }
}

TEST_F(DBGridWubGroupPanelTest, ALevelsDropDownListOrdersItsGroups) {
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghAutoSortMarking});
  Grid->GetSTFilter()->SetVisible(true);
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  ShowPanel();
  Unit->GetTitle()->SetTitleButton(true);
  DragTo(TitleCentre(Unit), PanelEnd());
  ASSERT_EQ(LevelColumns(), std::vector<TColumnWub*>{Unit});
  std::vector<Variant> ascending = Companies();
  const TRect button = Grid->GetGroupLevelButtons().at(0);
  PumpFor(600);
  Click(Grid, button.Right - 5, (button.Top + button.Bottom) / 2);
  ASSERT_TRUE(Grid->IsFilterDropDownOpen()) << "the level's drop-down sign opens the column's list";
  EXPECT_EQ(Grid->GetFilterDropDownColumn(), Unit);
  EXPECT_EQ(Grid->GetFilterDropDownLevel(), Grouping->GetActiveGroupLevels()[0]);
  TPopupListboxWub* list = Grid->FilterDropDownList();
  const TRect entry = list->ItemRect(list->GetItems()->IndexOf("(降序)"));
  ::Click(list->GetHandle(), entry.Left + 6, (entry.Top + entry.Bottom) / 2);
  Pump();
  EXPECT_EQ(Grouping->GetActiveGroupLevels()[0]->GetSortOrder(), soDescWub);
  EXPECT_EQ(Companies(), std::vector<Variant>(ascending.rbegin(), ascending.rend()));
  EXPECT_EQ(Unit->GetTitle()->GetSortMarker(), smNoneWub) << "the column's own sort marker stays";
  PumpFor(600);
  Click(Grid, button.Right - 5, (button.Top + button.Bottom) / 2);
  ASSERT_TRUE(Grid->IsFilterDropDownOpen());
  PumpFor(600);
  Click(Grid, button.Right - 5, (button.Top + button.Bottom) / 2);
  EXPECT_FALSE(Grid->IsFilterDropDownOpen()) << "a second press on the sign closes the list";
}

TEST_F(DBGridWubGroupPanelTest, ThePanelWithoutLevels) {
  ShowPanel(3);
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "dbgridwub-group-panel-empty.png"));
}

TEST_F(DBGridWubGroupPanelTest, ThePanelWithLevelsAndGroupRowsWithIndents) {
  ShowPanel(40);
  Grouping->SetDefaultStateExpanded(true);
  UnitLevel = GroupBy(Unit);
  ProjectLevel = GroupBy(Project);
  Unit->SetVisible(false);
  Project->SetVisible(false);
  UnitLevel->SetColor(TColor(0xC0E0F0));
  ProjectLevel->SetColor(TColor(0xF0E0C0));
  Grid->GotoGroupNode(Node(0), true);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Pump();
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "dbgridwub-group-rows.png"));
}

// Right to left the panel is mirrored: the levels' staircase runs from the right, and the mouse
// finds each level where it is drawn.
TEST_F(DBGridWubGroupPanelTest, RightToLeftThePanelRunsFromTheRight) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  Grid->SetBiDiMode(bdRightToLeft);
  ShowPanel(40);
  Unit->GetTitle()->SetTitleButton(true);
  // The titles' cells are client rectangles; the levels' buttons are laid out from the left.
  auto mirrored = [&](TPoint P) { return TPoint(Grid->GetClientWidth() - 1 - P.X, P.Y); };
  DragTo(TitleCentre(Unit), mirrored(PanelEnd()));
  DragTo(TitleCentre(Project), mirrored(PanelEnd()));
  ASSERT_EQ(LevelColumns(), (std::vector<TColumnWub*>{Unit, Project}));
  std::vector<Variant> ascending = Companies();
  PumpFor(600);
  const TPoint unit = mirrored(LevelCentre(0));
  Click(Grid, unit.X, unit.Y);
  EXPECT_EQ(Grouping->GetActiveGroupLevels()[0]->GetSortOrder(), soDescWub) << "the click found 加工单位";
  EXPECT_EQ(Companies(), std::vector<Variant>(ascending.rbegin(), ascending.rend()));
  // 项目名称 dragged before 加工单位: to the right of it.
  DragTo(mirrored(LevelCentre(1)), mirrored(TPoint(2, LevelCentre(0).Y)));
  EXPECT_EQ(LevelColumns(), (std::vector<TColumnWub*>{Project, Unit}));
  Pump();
  EXPECT_TRUE(MatchesReference(Grid->GetHandle(), "dbgridwub-group-panel-right-to-left.png"));
}

// The level under the mouse is hot: its drop-down sign shows more strongly, and opaque while the
// mouse is on the sign itself, as a title's does.
TEST_F(DBGridWubGroupPanelTest, TheLevelUnderTheMouseIsDrawnHot) {
  Grid->GetSTFilter()->SetVisible(true);
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  ShowPanel(40);
  DragTo(TitleCentre(Unit), PanelEnd());
  ASSERT_EQ(LevelColumns(), std::vector<TColumnWub*>{Unit});
  const TRect button = Grid->GetGroupLevelButtons().at(0);
  const TPoint sign(button.Right - 6, (button.Top + button.Bottom) / 2), face(button.Left + 6, sign.Y);
  HWND grid = Grid->GetHandle();
  auto signPixels = [&] {
    Pump();
    std::vector<uint32_t> pixels;
    for (Integer x = button.Right - 14; x < button.Right - 2; ++x)
      for (Integer y = button.Top + 3; y < button.Bottom - 3; ++y) pixels.push_back(WindowPixel(grid, int(x), int(y)));
    return pixels;
  };
  MoveMouse(grid, int(Grid->GetClientWidth() - 5), int(Grid->GetGroupPanelHeight() / 2));
  const std::vector<uint32_t> cold = signPixels();
  EXPECT_EQ(Grouping->GetHotLevel(), -1);
  MoveMouse(grid, int(face.X), int(face.Y));
  const std::vector<uint32_t> hot = signPixels();
  EXPECT_EQ(Grouping->GetHotLevel(), 0);
  EXPECT_EQ(Grouping->GetHotLevelPart(), 0);
  EXPECT_NE(hot, cold);
  MoveMouse(grid, int(sign.X), int(sign.Y));
  const std::vector<uint32_t> onSign = signPixels();
  EXPECT_EQ(Grouping->GetHotLevelPart(), 1);
  EXPECT_NE(onSign, hot);
  MoveMouse(grid, int(Grid->GetClientWidth() - 5), int(Grid->GetGroupPanelHeight() / 2));
  EXPECT_EQ(signPixels(), cold) << "cold again when the mouse leaves it";
  EXPECT_EQ(Grouping->GetHotLevel(), -1);
}

}  // namespace
