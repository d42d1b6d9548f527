// The grid's settings objects for the filter row, the row panel and the row detail panel, the
// title images, the in-title filter button's room, right-to-left columns and the grid line colours.

#include <gtest/gtest.h>

#include "grid/base/ToolCtrlsWub.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeGuard.h"
#include "tests/grid/GridFixture.h"
#include "grid/data/DBGridWubPanels.h"

namespace {

using DBGridWubSettingsTest = GridFormTest;

TEST_F(DBGridWubSettingsTest, InstantApplyFollowsLocalUntilAssigned) {
  TSTDBGridWubFilter* filter = Grid->GetSTFilter();
  EXPECT_FALSE(filter->GetVisible());
  EXPECT_EQ(filter->GetLocation(), stflUnderTitleFilterWub);
  EXPECT_FALSE(filter->GetInstantApply());
  filter->SetLocal(true);
  EXPECT_TRUE(filter->GetInstantApply());
  filter->SetInstantApply(false);
  filter->SetLocal(true);
  EXPECT_FALSE(filter->GetInstantApply()) << "an assigned value no longer follows Local";
  String text = WriteComponentToText(Grid);
  EXPECT_NE(text.find("STFilter.InstantApply = False"), String::npos) << text;
  EXPECT_NE(text.find("STFilter.Local = True"), String::npos) << text;
}

TEST_F(DBGridWubSettingsTest, TheFilterButtonTakesRoomOnlyInsideTheTitles) {
  TColumnWub* c = AddColumn("code");
  EXPECT_EQ(c->GetTitle()->FilterButtonWidth(), 0);
  Grid->GetSTFilter()->SetVisible(true);
  EXPECT_EQ(c->GetTitle()->FilterButtonWidth(), 0) << "a filter row of its own leaves the title alone";
  Grid->GetSTFilter()->SetLocation(stflInTitleFilterWub);
  EXPECT_EQ(c->GetTitle()->FilterButtonWidth(), GetSystemMetrics(SM_CXVSCROLL));
  Grid->SetFlat(true);
  EXPECT_EQ(c->GetTitle()->FilterButtonWidth(), GetFlatButtonWidth() + (AreThemesEnabled() ? 0 : 1));
}

TEST_F(DBGridWubSettingsTest, SettingsObjectsAreStoredOnlyWhenTheyDiffer) {
  String plain = WriteComponentToText(Grid);
  for (const char* name : {"STFilter.", "RowPanel.", "RowDetailPanel.", "TitleImages"})
    EXPECT_EQ(plain.find(name), String::npos) << name << "\n" << plain;
  Grid->GetRowPanel()->SetNavKeysNavigationType(rpntCellToCellWub);
  Grid->GetRowDetailPanel()->SetHeight(80);
  Grid->GetRowDetailPanel()->SetColor(clYellow);
  auto* images = new TImageList(Form);
  images->SetName("Images");
  Grid->SetTitleImages(images);
  String text = WriteComponentToText(Grid);
  for (const char* line : {"RowPanel.NavKeysNavigationType = rpntCellToCellWub", "RowDetailPanel.Height = 80",
                           "RowDetailPanel.Color = clYellow", "TitleImages = Form1.Images"})
    EXPECT_NE(text.find(line), String::npos) << line << "\n" << text;
  delete images;
  EXPECT_EQ(Grid->GetTitleImages(), nullptr) << "the grid lets go of freed title images";
}

TEST_F(DBGridWubSettingsTest, TheDetailPanelsColourFollowsTheGridWhileParentColor) {
  TRowDetailPanelWub* panel = Grid->GetRowDetailPanel();
  EXPECT_EQ(panel->GetColor(), Grid->GetFixedColor());
  EXPECT_EQ(panel->GetHeight(), 120);
  panel->SetParentColor(true);
  Grid->SetColor(clAqua);
  EXPECT_EQ(panel->GetColor(), clAqua);
  panel->SetColor(clLime);
  EXPECT_FALSE(panel->GetParentColor());
  EXPECT_EQ(panel->GetColor(), clLime);
}

TEST_F(DBGridWubSettingsTest, GridLineColoursFollowTheLook) {
  TGridLineColorsWub* lines = Grid->GetLineColors();
  Grid->SetFlat(true);
  EXPECT_EQ(lines->GetDarkLineColor(), TColor(0x808080));
  EXPECT_EQ(lines->GetContraRowsLineColor(), lines->GetBrightLineColor())
      << "footer lines are data lines on a window-coloured footer";
  Grid->SetFooterColor(clInfoBk);
  EXPECT_EQ(lines->GetContraRowsLineColor(), lines->GetDarkLineColor());
  Grid->SetFooterColor(clWindow);
  Grid->SetOptionsWub(Grid->GetOptionsWub() + TDBGridWubOptions{dghFooter3D});
  EXPECT_EQ(lines->GetContraRowsLineColor(), lines->GetDarkLineColor());
  Grid->SetFlat(false);
  TColor expected = !AreThemesEnabled() ? clBlack : clBtnShadow;
  EXPECT_EQ(lines->GetDarkLineColor(), expected);
}

TEST_F(DBGridWubSettingsTest, AColumnIsRightToLeftOnlyInAMiddleEastLocale) {
  TColumnWub* c = AddColumn("code");
  c->SetBiDiMode(bdRightToLeft);
  TSysLocale saved = SysLocale;
  auto restore = Finally([&] { SysLocale = saved; });
  SysLocale.MiddleEast = false;
  EXPECT_FALSE(c->IsRightToLeftAligned());
  SysLocale.MiddleEast = true;
  EXPECT_TRUE(c->IsRightToLeftAligned());
  c->SetBiDiMode(bdLeftToRight);
  EXPECT_FALSE(c->IsRightToLeftAligned());
}

}  // namespace

namespace {

// With ParentFont the titles and footers take the form's font; a title or footer font set on its
// own stops that for both. With ParentColor the footers take the grid's colour until a footer
// colour is set.
TEST_F(DBGridWubSettingsTest, TitleAndFooterFontsAndTheFooterColourFollowTheParentUntilSet) {
  ASSERT_TRUE(Grid->GetParentFont());
  Form->GetFont()->SetSize(14);
  EXPECT_EQ(Grid->GetTitleFont()->GetSize(), 14);
  EXPECT_EQ(Grid->GetFooterFont()->GetSize(), 14);
  EXPECT_TRUE(Grid->GetParentFont()) << "following the parent is no choice of the user's";
  Grid->GetTitleFont()->SetStyle({fsBold});
  EXPECT_FALSE(Grid->GetParentFont());
  Form->GetFont()->SetSize(9);
  EXPECT_EQ(Grid->GetTitleFont()->GetSize(), 14);
  EXPECT_EQ(Grid->GetFooterFont()->GetSize(), 14);
  Grid->SetParentFont(true);
  EXPECT_EQ(Grid->GetFooterFont()->GetSize(), 9);
  TFont footer;
  footer.Assign(Grid->GetFooterFont());
  footer.SetColor(clNavy);
  Grid->SetFooterFont(&footer);
  EXPECT_FALSE(Grid->GetParentFont());

  Grid->SetParentColor(true);
  Form->SetColor(clYellow);
  EXPECT_EQ(Grid->GetFooterColor(), clYellow);
  Grid->SetFooterColor(clAqua);
  EXPECT_FALSE(Grid->GetParentColor());
  Form->SetColor(clLime);
  EXPECT_EQ(Grid->GetFooterColor(), clAqua);
}

}  // namespace
