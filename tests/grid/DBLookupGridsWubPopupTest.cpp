// The pop-up data grid through the input simulator: an edit keeps the focus while the grid drops
// down under it; the mouse follows the records, a release on a record or the special row accepts,
// one outside the window does not; the size grip goes where the placement says.

#include <gtest/gtest.h>

#include "platform/testing/TestInput.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/grid/LookupGridFixture.h"

namespace {

class DBLookupGridsWubPopupTest : public LookupGridFormTest {
protected:
  TEdit* Edit = nullptr;
  TPopupDataGridWub* Popup = nullptr;
  std::vector<String> Closes;
  int UserChanges = 0;

  // The edit at the top of the form and the pop-up under it, over the lines' company.
  void DropDown() {
    OpenLines(true);
    Edit = Make<TEdit>("Edit", Form, TRect(10, 10, 210, 31));
    Popup = new TPopupDataGridWub(Form);
    Popup->SetParent(Form);
    Popup->SetDataSource(LineSource);
    Popup->SetDataField("company");
    Popup->GetSpecRow()->SetCellsText("(none)");
    Popup->GetSpecRow()->SetVisible(true);
    Popup->SetOnCloseUp(TCloseUpEventWub::FromFunction(
        [this](TObject*, bool Accept) { Closes.push_back(Accept ? "accept" : "cancel"); }));
    Popup->SetOnUserKeyValueChange(TNotifyEvent::FromFunction([this](TObject*) { ++UserChanges; }));
    Show();
    Edit->SetFocus();
    Popup->SetAutoFitColWidths(true);
    Popup->SetRowCount(4);
    TPoint at = PositionDropDownForControl(Edit, Popup, taLeftJustify);
    Popup->SetBounds(at.X, at.Y, Edit->GetWidth(), Popup->GetHeight());
    Popup->Show();
    PumpMessages();
    ASSERT_EQ(Popup->GetVisibleRowCount(), 4);
  }
  HWND PopupWindow() { return Popup->GetHandle(); }
};

TEST_F(DBLookupGridsWubPopupTest, AClickOnARecordAcceptsItAndTheEditKeepsTheFocus) {
  DropDown();
  EXPECT_TRUE(GetWindowLong(PopupWindow(), GWL_STYLE) & WS_POPUP);
  EXPECT_TRUE(GetWindowLong(PopupWindow(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  TPoint p = RowPoint(Popup, 2);
  ::Click(PopupWindow(), p.X, p.Y);
  EXPECT_EQ(Code(), "C3");
  EXPECT_EQ(Closes, std::vector<String>{"accept"});
  EXPECT_GT(UserChanges, 0) << "the user changed the key";
  EXPECT_EQ(GetFocus(), Edit->GetHandle()) << "the pop-up never takes the focus";
  EXPECT_EQ(GetActiveWindow(), Form->GetHandle()) << "nor the activation";
}

TEST_F(DBLookupGridsWubPopupTest, AClickOnTheSpecialRowAcceptsIt) {
  DropDown();
  TPoint spec = SpecRowPoint(Popup);
  ::Click(PopupWindow(), spec.X, spec.Y);
  EXPECT_TRUE(Lines->FieldByName("code")->IsNull());
  EXPECT_EQ(Closes, std::vector<String>{"accept"});
}

TEST_F(DBLookupGridsWubPopupTest, AReleaseOutsideTheWindowClosesWithoutAccepting) {
  DropDown();
  TPoint p = RowPoint(Popup, 0);
  ::MouseDown(PopupWindow(), p.X, p.Y);
  ::MouseUp(PopupWindow(), p.X, Popup->GetHeight() + 40);
  EXPECT_EQ(Closes, std::vector<String>{"cancel"});
}

TEST_F(DBLookupGridsWubPopupTest, TheMouseOverARecordSelectsItWithoutAButton) {
  DropDown();
  TPoint p = RowPoint(Popup, 3);
  MoveMouse(PopupWindow(), p.X, p.Y - 2);
  MoveMouse(PopupWindow(), p.X, p.Y);
  EXPECT_EQ(Code(), "C4");
  EXPECT_TRUE(Closes.empty()) << "following the mouse does not close";
  Popup->SetReadOnly(true);
  p = RowPoint(Popup, 1);
  MoveMouse(PopupWindow(), p.X, p.Y);
  EXPECT_EQ(Code(), "C4") << "a read-only pop-up only shows";
}

// Shown again under the resting mouse, the pop-up hears a move there (the windowing system's, when
// a window shows under the mouse) and keeps its record until the mouse moves to another point.
TEST_F(DBLookupGridsWubPopupTest, ShownUnderTheRestingMouseItKeepsTheRecordUntilTheMouseMoves) {
  DropDown();
  const TPoint p = RowPoint(Popup, 2);
  Popup->Hide();
  PumpMessages();
  MoveMouse(PopupWindow(), p.X, p.Y);
  Popup->Show();
  MoveMouse(PopupWindow(), p.X, p.Y);
  EXPECT_EQ(Code(), "C1");
  MoveMouse(PopupWindow(), p.X + 1, p.Y);
  EXPECT_EQ(Code(), "C3");
}

// A record whose key the data side refuses is reported once while the mouse moves over it, not
// at every move; after another record was taken it is tried (and reported) again.
TEST_F(DBLookupGridsWubPopupTest, FollowingTheMouseReportsARefusedRecordOnce) {
  DropDown();
  Lines->FieldByName("code")->SetOnValidate(TFieldNotifyEvent::FromFunction([](TField* Field) {
    if (Field->GetAsString() == "C3") throw EDatabaseError("C3 is retired");
  }));
  const TPoint refused = RowPoint(Popup, 2);
  for (int dy : {-2, -1, 0, 1, 2}) MoveMouse(PopupWindow(), refused.X, refused.Y + dy);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "C3 is retired.");
  EXPECT_EQ(Code(), "C1");
  const TPoint other = RowPoint(Popup, 1);
  MoveMouse(PopupWindow(), other.X, other.Y);
  EXPECT_EQ(Code(), "C2");
  MoveMouse(PopupWindow(), refused.X, refused.Y);
  EXPECT_EQ(Boxes.size(), 2u);
  EXPECT_EQ(Code(), "C2");
}

TEST_F(DBLookupGridsWubPopupTest, ThePlacementPutsTheSizeGripOnItsSide) {
  DropDown();
  TSizeGripWub* grip = Popup->GetSizeGrip();
  EXPECT_EQ(grip->GetCorner(), sgcBottomRightWub);
  SendMessage(PopupWindow(), WM_DROPDOWNPLACED_WUB, 2, 0);
  EXPECT_EQ(grip->GetCorner(), sgcTopRightWub) << "above the editor the grip goes to the top";
  SendMessage(PopupWindow(), WM_DROPDOWNPLACED_WUB, 0, 0);
  EXPECT_EQ(grip->GetCorner(), sgcTopLeftWub);
  EXPECT_EQ(grip->GetLeft(), 0);
  EXPECT_EQ(grip->GetTop(), 0);
}

TEST_F(DBLookupGridsWubPopupTest, TheWindowIsNeverSmallerThanAScrollBarSquare) {
  DropDown();
  Popup->SetBounds(Popup->GetLeft(), Popup->GetTop(), 2, Popup->GetHeight());
  RECT r{};
  GetWindowRect(PopupWindow(), &r);
  EXPECT_GE(r.Right - r.Left, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_TRUE(Popup->IsSizedByUser()) << "a size change marks the pop-up sized";
}

TEST_F(DBLookupGridsWubPopupTest, WithoutCtl3DTheWindowHasAPlainBorder) {
  DropDown();
  EXPECT_FALSE(GetWindowLong(PopupWindow(), GWL_STYLE) & WS_BORDER);
  Popup->SetCtl3D(false);
  EXPECT_TRUE(GetWindowLong(PopupWindow(), GWL_STYLE) & WS_BORDER) << "the window is made again";
  EXPECT_TRUE(GetWindowLong(PopupWindow(), GWL_STYLE) & WS_POPUP);
}

}  // namespace
