// The viewer's small controls: the scroll window's clamped positions and the bars that show them,
// the flat combo box's list and faces, the colour blend, the tool-bar panel's alignment.
#include <gtest/gtest.h>

#include "PreviewTestSupport.h"
#include "platform/testing/vcl/TestControls.h"
#include "report/qelPreview.h"

namespace {

// Counts the change notifications a descendant hears.
class TCountingScrollWin : public TqelScrollWin {
public:
  using TqelScrollWin::TqelScrollWin;
  int HorzChanges = 0, VertChanges = 0;

protected:
  void HorzPositionChanged() override { ++HorzChanges; }
  void VertPositionChanged() override { ++VertChanges; }
};

class qelPreviewControlsTest : public TViewerFormTest {};

SCROLLINFO BarOf(TWinControl* Control, int Bar) {
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(Control->GetHandle(), Bar, &info);
  return info;
}

TEST_F(qelPreviewControlsTest, PositionsAreClampedToRangeLessPage) {
  struct Case {
    Integer Range, Page, Wanted, Expected;
  };
  const Case cases[] = {{300, 200, 500, 100}, {300, 400, 500, 0}, {300, 200, -5, 0}, {300, 200, 40, 40}};
  for (const Case& c : cases) {
    auto* win = Place<TCountingScrollWin>(0, 0, 200, 200);
    win->SetVertRange(c.Range);
    win->SetVertPage(c.Page);
    win->SetVertPosition(c.Wanted);
    EXPECT_EQ(win->GetVertPosition(), c.Expected) << c.Range << " " << c.Page << " " << c.Wanted;
    EXPECT_EQ(BarOf(win, SB_VERT).nPos, c.Expected);
    delete win;
  }
}

TEST_F(qelPreviewControlsTest, BarShowsNoRangeWhileThePageIsLarger) {
  auto* win = Place<TCountingScrollWin>(0, 0, 200, 200);
  win->SetHorzPage(200);
  win->SetHorzRange(300);
  EXPECT_EQ(BarOf(win, SB_HORZ).nMax, 300);
  EXPECT_EQ(BarOf(win, SB_HORZ).nPage, 200u);
  win->SetHorzPage(400);
  EXPECT_EQ(BarOf(win, SB_HORZ).nMax, 0);
}

TEST_F(qelPreviewControlsTest, TheSamePositionAgainTellsNothing) {
  auto* win = Place<TCountingScrollWin>(0, 0, 200, 200);
  win->SetHorzRange(1000);
  win->SetHorzPage(100);
  win->SetHorzPosition(50);
  win->SetHorzPosition(50);
  win->SetHorzPosition(5000);
  win->SetHorzPosition(900);
  EXPECT_EQ(win->HorzChanges, 2);
  EXPECT_EQ(win->VertChanges, 0);
}

TEST_F(qelPreviewControlsTest, ScrollBarMessagesMoveByTheChanges) {
  auto* win = Place<TCountingScrollWin>(0, 0, 200, 200);
  win->SetVertRange(1000);
  win->SetVertPage(100);
  win->SetLargeChange(300);
  win->SetSmallChange(8);
  struct Case {
    WORD Code;
    Integer Expected;
  };
  const Case cases[] = {{SB_LINEDOWN, 8}, {SB_PAGEDOWN, 308}, {SB_LINEUP, 300}, {SB_PAGEUP, 0},
                        {SB_BOTTOM, 900}, {SB_TOP, 0},        {SB_ENDSCROLL, 0}};
  for (const Case& c : cases) {
    SendMessage(win->GetHandle(), WM_VSCROLL, MAKEWPARAM(c.Code, 0), 0);
    EXPECT_EQ(win->GetVertPosition(), c.Expected) << c.Code;
  }
}

TEST_F(qelPreviewControlsTest, BlendMixesByPercentOrPerMille) {
  EXPECT_EQ(Blend(TColor(0xFF0000), TColor(0xFFFFFF), 30), TColor(0xFFB3B3));
  EXPECT_EQ(Blend(TColor(0x000000), TColor(0xFFFFFF), 50), TColor(0x808080));
  // From 100 up, A counts in thousandths of C1.
  EXPECT_EQ(Blend(TColor(0x0000FF), TColor(0x000000), 500), TColor(0x000080));
  EXPECT_EQ(Blend(clWhite, clBlack, 1000), clWhite);
}

TEST_F(qelPreviewControlsTest, ComboListIsAsHighAsItsItems) {
  auto* combo = Place<TqelComboBox>(10, 10, 80, 21);
  combo->SetDropDownCount(8);
  const Integer row = combo->GetItemHeight();
  EXPECT_EQ(combo->DropDownHeight(), row + 2);
  for (const char* item : {"25%", "50%", "75%"}) combo->GetItems()->Add(item);
  EXPECT_EQ(combo->DropDownHeight(), 3 * row + 2);
  for (int i = 0; i < 10; ++i) combo->GetItems()->Add("x");
  EXPECT_EQ(combo->DropDownHeight(), 8 * row + 2);
}

TEST_F(qelPreviewControlsTest, DroppedListTakesListWidth) {
  auto* combo = Place<TqelComboBox>(10, 10, 49, 21);
  combo->SetListWidth(100);
  for (const char* item : {"25%", "50%", "75%", "100%"}) combo->GetItems()->Add(item);
  combo->SetDroppedDown(true);
  PumpMessages();
  RECT r{};
  GetWindowRect(combo->GetListHandle(), &r);
  EXPECT_EQ(r.Right - r.Left, 100);
  EXPECT_EQ(r.Bottom - r.Top, combo->DropDownHeight());
  EXPECT_FALSE(combo->IsUpDropdown());
  combo->SetDroppedDown(false);
}

TEST_F(qelPreviewControlsTest, ButtonFaceFollowsTheMouse) {
  auto* combo = Place<TqelComboBox>(10, 10, 60, 21);
  const int inButton = 60 - 4;
  EXPECT_EQ(ControlPixel(combo, inButton, 4), ColorPixel(clBtnFace));
  MoveMouse(combo->GetHandle(), inButton, 4);
  RunIdle();
  EXPECT_TRUE(combo->IsMouseInControl());
  EXPECT_EQ(ControlPixel(combo, inButton, 4), ColorPixel(Blend(clHighlight, clWindow, 30)));
  EXPECT_EQ(ControlPixel(combo, 0, 0), ColorPixel(clHighlight));
  MoveMouse(Host->GetHandle(), 300, 300);
  RunIdle();
  EXPECT_FALSE(combo->IsMouseInControl());
  EXPECT_EQ(ControlPixel(combo, inButton, 4), ColorPixel(clBtnFace));
}

TEST_F(qelPreviewControlsTest, ReadOnlyReachesTheEdit) {
  auto* combo = Place<TqelComboBox>(10, 10, 60, 21);
  combo->SetReadOnly(true);
  EXPECT_TRUE(GetWindowLong(combo->GetEditHandle(), GWL_STYLE) & ES_READONLY);
  combo->SetReadOnly(false);
  EXPECT_FALSE(GetWindowLong(combo->GetEditHandle(), GWL_STYLE) & ES_READONLY);
}

TEST_F(qelPreviewControlsTest, ToolBarPanelStacksOnASideBar) {
  auto* side = Place<TPanel>(0, 0, 100, 300);
  side->SetAlign(alLeft);
  auto* inSide = new TPanel(Host);
  inSide->SetParent(side);
  auto* top = Place<TPanel>(0, 0, 300, 40);
  auto* onSideBar = new TqelTBPanel(Host);
  onSideBar->SetParent(inSide);
  auto* onToolBar = new TqelTBPanel(Host);
  onToolBar->SetParent(top);
  EXPECT_EQ(onSideBar->GetAlign(), alTop);
  EXPECT_EQ(onToolBar->GetAlign(), alLeft);
  EXPECT_EQ(onToolBar->GetWidth(), 8);
}

}  // namespace
