// The drop-down editors' popup window under an editor of a form, used as a person uses it: opened
// below or above the editor, resized by its grip and edges with the mouse (never below its minimum,
// never out of the work area, never by the edges away from the grip), closed by its close button
// and by a modal result; its frame pictured in each border style.

#include <gtest/gtest.h>

#include "editors/qvDropDownEdit.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/Screenshots.h"

namespace {

// An editor as the popup window sees it: an edit that tells the popup where it is, what size its
// content wants, and records what the popup tells it.
class TPopupOwnerEdit : public TEdit, public IqvEditPopupOwner {
public:
  using TEdit::TEdit;
  void GetPopupOwnerBounds(TRect& R) override { R = GetBoundsRect(); }
  void GetPopupContentSize(TSize& ASize) override { ASize = ContentSize; }
  void SetPopupClientBounds(const TRect& R) override { ClientBounds = R; }
  void ClosePopupWithReason(Integer AReason) override {
    Reasons.push_back(AReason);
    Popup->ClosePopup();
  }
  void FinalizePopup() override { ++Finalized; }
  TqvLookAndFeelKind GetPopupLookAndFeelKind() override { return Kind; }
  void PopupResizedByUser() override { ++ResizedByUser; }
  bool ResizePopupList(TSize& AClientSize, Integer AAvailableHeight) override {
    if (!RowHeight) return true;
    // A list of whole rows, never higher than the room it has.
    AClientSize.cy = std::min(AClientSize.cy, AAvailableHeight) / RowHeight * RowHeight;
    return AClientSize.cy > 0;
  }

  TqvCustomEditPopupWindow* Popup = nullptr;
  TSize ContentSize{120, 80};
  TRect ClientBounds;
  TqvLookAndFeelKind Kind = lfStandard;
  std::vector<Integer> Reasons;
  Integer Finalized = 0;
  Integer ResizedByUser = 0;
  Integer RowHeight = 0;
};

class TEditPopupWindowTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    App = std::make_unique<TApplication>(nullptr);
    Form = new TForm(App.get(), TForm::CreateNewTag{});
    Form->SetBounds(100, 100, 400, 300);
    Edit = new TPopupOwnerEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 150, 21);
    Popup = new TqvCustomEditPopupWindow(Edit);
    Edit->Popup = Popup;
    Popup->SetTakesFocus(false);
    Popup->SetOwnerControlParent(Form);
    Popup->SetAutoSize(true);
    Form->Show();
    Edit->SetFocus();
    PumpMessages();
  }
  void TearDown() override {
    App.reset();
    THeadlessTest::TearDown();
  }
  void Open() {
    Popup->Popup(Edit);
    PumpMessages();
  }
  void WithPanel() {
    Popup->SetBorderStyle(epbsSingle);
    Popup->SetSysPanel(true);
    Popup->SetSizeable(true);
    Popup->SetCloseButton(true);
  }
  // Opens a popup with a system panel, AContentWidth wide and aligned so, from a form towards the
  // screen's right.
  void OpenAligned(Integer AContentWidth, TqvPopupHorzAlignment AAlignment) {
    Form->SetLeft(400);
    Edit->ContentSize = TSize{AContentWidth, 80};
    Popup->SetHorzAlignment(AAlignment);
    WithPanel();
    Open();
  }
  TqvCustomEditPopupWindowViewInfo* Info() { return Popup->GetViewInfo(); }
  TPoint Centre(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

  std::unique_ptr<TApplication> App;
  TForm* Form = nullptr;
  TPopupOwnerEdit* Edit = nullptr;
  TqvCustomEditPopupWindow* Popup = nullptr;
};

TEST(TEditPopupWindowViewInfoTest, TheFrameExtentFollowsTheBorderStyleEdgeAndShadow) {
  struct TCase {
    TqvEditPopupBorderStyle Style;
    bool Native, ClientEdge, Shadow;
    Integer Left, Right;
  };
  const TCase cases[] = {
      {epbsDefault, false, false, false, 0, 0}, {epbsSingle, false, false, false, 1, 1},
      {epbsFrame3D, false, false, false, 4, 4}, {epbsFlat, false, false, false, 2, 2},
      {epbsDefault, false, true, false, 0, 0},  {epbsSingle, false, true, false, 3, 3},
      {epbsFrame3D, false, true, false, 6, 6},  {epbsFlat, false, true, false, 3, 3},
      {epbsFrame3D, true, false, false, 1, 1},  {epbsFlat, true, true, false, 3, 3},
      {epbsSingle, false, false, true, 1, 4},
  };
  for (const TCase& c : cases) {
    TqvCustomEditPopupWindowViewInfo info;
    info.SetPopupBorderStyle(c.Style);
    info.SetNativeStyle(c.Native);
    info.SetClientEdge(c.ClientEdge);
    info.SetShadow(c.Shadow);
    TRect e;
    info.GetFrameExtent(e);
    EXPECT_EQ(e, TRect(c.Left, c.Left, c.Right, c.Right)) << int(c.Style) << c.Native << c.ClientEdge << c.Shadow;
  }
}

TEST(TEditPopupWindowViewInfoTest, TheSystemPanelLiesOnTheGripsSideWithItsButtonAcross) {
  TqvCustomEditPopupWindowViewInfo info;
  info.SetPopupBorderStyle(epbsSingle);
  info.SetSysPanel(true);
  info.SetSizeable(true);
  info.SetCloseButton(true);
  info.SetBounds(TRect(0, 0, 200, 150));
  const Integer panel = info.GetSysPanelHeight();
  ASSERT_GT(panel, 0);
  for (Integer corner : {0, 1, 2, 3}) {
    info.SetGripCorner(corner);
    info.Calculate();
    const bool top = corner < 2, left = corner % 2 == 0;
    EXPECT_EQ(info.GetClientRect().Top, top ? 1 + panel + 1 : 1) << corner;
    EXPECT_EQ(info.GetClientRect().Bottom, top ? 149 : 149 - panel - 1) << corner;
    EXPECT_EQ(left ? info.GetGripSizingRect().Left : info.GetGripSizingRect().Right, left ? 1 : 199) << corner;
    EXPECT_EQ(top ? info.GetGripSizingRect().Top : info.GetGripSizingRect().Bottom, top ? 1 : 149) << corner;
    EXPECT_FALSE(IsRectEmpty(info.GetCloseButtonRect())) << corner;
    // The close button sits at the end away from the grip, in the panel.
    EXPECT_EQ(left, info.GetCloseButtonRect().Left > 100) << corner;
    EXPECT_EQ(top, info.GetCloseButtonRect().Bottom <= info.GetClientRect().Top) << corner;
  }
  info.SetCloseButton(false);
  info.Calculate();
  EXPECT_TRUE(IsRectEmpty(info.GetCloseButtonRect())) << "no close button, no rectangle";
}

TEST(TEditPopupWindowViewInfoTest, OnlyTheEdgesOnTheGripsSidesAndTheGripSize) {
  TqvCustomEditPopupWindowViewInfo info;
  info.SetPopupBorderStyle(epbsFrame3D);
  info.SetSizeable(true);
  info.SetBounds(TRect(0, 0, 200, 150));
  struct TCase {
    Integer Corner;
    TPoint P;
    bool Sizing;
    Integer Horz, Vert;
  };
  const TCase cases[] = {
      {3, TPoint(199, 75), true, 1, 0}, {3, TPoint(100, 149), true, 0, 1}, {3, TPoint(199, 149), true, 1, 1},
      {3, TPoint(0, 75), false, 0, 0},  {3, TPoint(100, 0), false, 0, 0},  {3, TPoint(100, 75), false, 0, 0},
      {0, TPoint(0, 75), true, -1, 0},  {0, TPoint(100, 0), true, 0, -1},  {0, TPoint(199, 75), false, 0, 0},
      {2, TPoint(0, 149), true, -1, 1}, {1, TPoint(199, 0), true, 1, -1},  {3, TPoint(250, 75), false, 0, 0},
  };
  for (const TCase& c : cases) {
    info.SetGripCorner(c.Corner);
    info.Calculate();
    Integer h = 9, v = 9;
    EXPECT_EQ(info.GetSizingDirection(c.P, h, v), c.Sizing) << c.Corner << " " << c.P.X << "," << c.P.Y;
    EXPECT_EQ(h, c.Horz) << c.Corner << " " << c.P.X << "," << c.P.Y;
    EXPECT_EQ(v, c.Vert) << c.Corner << " " << c.P.X << "," << c.P.Y;
  }
  info.SetSizeable(false);
  Integer h, v;
  EXPECT_FALSE(info.GetSizingDirection(TPoint(199, 149), h, v)) << "not sizeable";
}

TEST(TEditPopupWindowViewInfoTest, SizingCursors) {
  EXPECT_EQ(EditPopupSizingCursor(-1, -1), crSizeNWSE);
  EXPECT_EQ(EditPopupSizingCursor(1, 1), crSizeNWSE);
  EXPECT_EQ(EditPopupSizingCursor(-1, 1), crSizeNESW);
  EXPECT_EQ(EditPopupSizingCursor(1, 0), crSizeWE);
  EXPECT_EQ(EditPopupSizingCursor(0, -1), crSizeNS);
  EXPECT_EQ(EditPopupSizingCursor(0, 0), crDefault);
}

// The colours of the four rings of a 3-D frame drawn by AInfo, at the left side's middle, and
// where the rectangle ends.
std::vector<COLORREF> FrameRings(TqvCustomEditPopupWindowViewInfo& AInfo, TRect& R) {
  TBitmap bitmap;
  bitmap.SetSize(20, 20);
  TqvCanvas canvas(bitmap.GetCanvas());
  R = TRect(0, 0, 20, 20);
  AInfo.DrawFrame(&canvas, R);
  std::vector<COLORREF> rings;
  for (int x = 0; x < 4; ++x) rings.push_back(bitmap.GetCanvas()->GetPixels(x, 10));
  return rings;
}

TEST(TEditPopupWindowViewInfoTest, ThePopupEditsThreeDFrameIsFlatInsideWithOrWithoutClientEdge) {
  TqvCustomEditPopupWindowViewInfo plain;
  TqvPopupEditPopupWindowViewInfo popupEdit;
  for (TqvCustomEditPopupWindowViewInfo* info : {&plain, static_cast<TqvCustomEditPopupWindowViewInfo*>(&popupEdit)})
    info->SetPopupBorderStyle(epbsFrame3D);
  const COLORREF inactive = ColorToRGB(clInactiveBorder), face = ColorToRGB(clBtnFace);
  TRect r;
  const std::vector<COLORREF> flatInside = FrameRings(popupEdit, r);
  EXPECT_EQ(flatInside[2], inactive);
  EXPECT_EQ(flatInside[3], face);
  EXPECT_EQ(r, TRect(4, 4, 16, 16));
  const std::vector<COLORREF> sunkenInside = FrameRings(plain, r);
  EXPECT_EQ(sunkenInside[2], face);
  EXPECT_NE(sunkenInside[3], face) << "the plain popup's sunken edge without a client edge";
  EXPECT_EQ(r, TRect(4, 4, 16, 16));
  plain.SetClientEdge(true);
  EXPECT_EQ(FrameRings(plain, r), flatInside) << "with a client edge both are flat inside";
  popupEdit.SetPopupBorderStyle(epbsFlat);
  plain.SetPopupBorderStyle(epbsFlat);
  EXPECT_EQ(FrameRings(popupEdit, r), FrameRings(plain, r)) << "other styles as the plain popup";
}

TEST_F(TEditPopupWindowTest, ThePopupEditsWindowDrawsWithItsOwnViewInfo) {
  auto* window = new TqvPopupEditPopupWindow(Edit);
  window->SetBorderStyle(epbsFrame3D);
  EXPECT_NE(dynamic_cast<TqvPopupEditPopupWindowViewInfo*>(window->GetViewInfo()), nullptr);
  EXPECT_EQ(window->GetViewInfo()->GetPopupBorderStyle(), epbsFrame3D);
  EXPECT_EQ(dynamic_cast<TqvPopupEditPopupWindowViewInfo*>(Popup->GetViewInfo()), nullptr);
}

TEST_F(TEditPopupWindowTest, AnAutoSizedPopupWrapsItsContentBelowTheEditor) {
  Popup->SetBorderStyle(epbsFrame3D);
  Open();
  ASSERT_TRUE(IsPopupWindowShown(Popup));
  EXPECT_EQ(Popup->GetWidth(), 120 + 8);
  EXPECT_EQ(Popup->GetHeight(), 80 + 8);
  EXPECT_EQ(Popup->GetBoundsRect().GetTopLeft(), Form->ClientToScreen(TPoint(10, 31)));
  EXPECT_EQ(Info()->GetGripCorner(), 3) << "below and to the right";
  EXPECT_EQ(Info()->GetClientRect(), TRect(4, 4, 124, 84));
  EXPECT_EQ(GetFocus(), Edit->GetHandle());
}

// What the popup holds fills the room inside its frame, as the popup's own view info measures it.
TEST_F(TEditPopupWindowTest, AChildAlignedToTheClientFillsTheRoomInsideTheFrame) {
  Popup->SetBorderStyle(epbsFrame3D);
  auto* content = new TPanel(Popup);
  content->SetParent(Popup);
  content->SetAlign(alClient);
  Open();
  ASSERT_TRUE(IsPopupWindowShown(Popup));
  EXPECT_EQ(content->GetBoundsRect(), Info()->GetClientRect());
  EXPECT_EQ(content->GetBoundsRect(), TRect(4, 4, 124, 84));
}

TEST_F(TEditPopupWindowTest, TheDefaultBorderStyleDrawsNoFrameLines) {
  Open();
  EXPECT_EQ(Popup->GetWidth(), 120);
  for (const TPoint p : {TPoint(0, 40), TPoint(60, 0), TPoint(119, 40), TPoint(60, 79)})
    EXPECT_EQ(PaintedPixel(Popup->GetHandle(), p.X, p.Y), ColorToRGB(clBtnFace)) << p.X << "," << p.Y;
}

// The system panel below the client area: the separator line across it, the innermost ring of a
// 3-D frame beside it and the panel's last rows keep their own colours when the panel is filled.
TEST_F(TEditPopupWindowTest, FillingThePanelLeavesTheSeparatorAndTheFrameBesideIt) {
  struct TCase {
    const char* Name;
    TqvEditPopupBorderStyle Style;
    bool ClientEdge;
    Integer RowsAboveBottom;  // the row checked, counted from the window's bottom edge
    TColor Color;
  } const cases[] = {
      {"separator", epbsSingle, false, 20, clBtnText},
      {"separator beyond the client edge", epbsSingle, true, 20, clBtnText},
      {"panel row next to the frame", epbsSingle, true, 2, clBtnFace},
      {"3-D frame's sunken ring", epbsFrame3D, false, 4, clBtnHighlight},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WithPanel();
    Popup->SetBorderStyle(c.Style);
    Popup->SetClientEdge(c.ClientEdge);
    Open();
    ASSERT_TRUE(IsPopupWindowShown(Popup));
    ASSERT_EQ(Info()->GetGripCorner(), 3);
    ASSERT_EQ(Info()->GetPanelHeight(), 18);
    const Integer x = Popup->GetWidth() / 2;  // between the close button and the grip
    EXPECT_EQ(PaintedPixel(Popup->GetHandle(), x, Popup->GetHeight() - c.RowsAboveBottom), ColorToRGB(c.Color));
    Popup->ClosePopup();
    PumpMessages();
  }
}

TEST_F(TEditPopupWindowTest, WithoutAutoSizeThePreferredSizeOrTheEditorsWidth) {
  Popup->SetAutoSize(false);
  Popup->SetBorderStyle(epbsSingle);
  Popup->SetMinHeight(60);
  Open();
  EXPECT_EQ(Popup->GetWidth(), 150) << "as wide as the editor";
  EXPECT_EQ(Popup->GetHeight(), 60) << "the minimum height";
  Popup->ClosePopup();
  Popup->SetPreferredWidth(250);
  Popup->SetPreferredHeight(200);
  Open();
  EXPECT_EQ(Popup->GetBoundsRect(), Bounds(Popup->GetLeft(), Popup->GetTop(), 250, 200));
}

TEST_F(TEditPopupWindowTest, APopupOpenedAboveItsEditorHasItsGripAndPanelAtTheTopAndItsShadowBelow) {
  Form->SetTop(650);  // the editor near the work area's bottom
  WithPanel();
  Popup->SetShadow(true);
  Open();
  const TPoint editorTop = Form->ClientToScreen(TPoint(10, 10));
  EXPECT_EQ(Info()->GetGripCorner(), 1) << "above, growing to the right";
  EXPECT_EQ(Popup->GetBoundsRect().Bottom, editorTop.Y + 3) << "moved 3 pixels down for the shadow";
  EXPECT_GT(Info()->GetClientRect().Top, Info()->GetPanelHeight()) << "the panel at the top";
  EXPECT_LT(Info()->GetGripSizingRect().Top, Info()->GetClientRect().Top);
  const TRect r = Popup->GetBoundsRect();
  HBITMAP shot = ScreenArea(RECT{r.Left - 4, r.Top - 4, r.Right + 4, r.Bottom + 4});
  EXPECT_TRUE(MatchesReference(shot, "EditPopupWindowAbove.png")) << "the grip's lines point into its corner";
  DeleteObject(shot);
}

TEST_F(TEditPopupWindowTest, ARightAlignedPopupGrowsToTheLeftFromItsBottomLeftGrip) {
  OpenAligned(250, phaRight);
  const TRect before = Popup->GetBoundsRect();
  EXPECT_EQ(before.Right, Form->ClientToScreen(TPoint(160, 0)).X) << "right edges meet";
  EXPECT_EQ(Info()->GetGripCorner(), 2);
  const TPoint grip = Centre(Info()->GetGripSizingRect());
  EXPECT_LT(grip.X, 50) << "the grip at the left";
  Drag(Popup->GetHandle(), POINT{grip.X, grip.Y}, POINT{grip.X - 30, grip.Y + 20});
  EXPECT_EQ(Popup->GetBoundsRect(), TRect(before.Left - 30, before.Top, before.Right, before.Bottom + 20))
      << "the right edge stays with the editor";
}

TEST_F(TEditPopupWindowTest, NarrowingNeverTakesThePopupOffItsEditor) {
  OpenAligned(400, phaCenter);
  const TRect before = Popup->GetBoundsRect();
  const Integer editorLeft = Form->ClientToScreen(TPoint(10, 0)).X;
  ASSERT_LT(before.Left, editorLeft) << "centred, the popup starts left of its editor";
  ASSERT_EQ(Info()->GetGripCorner(), 3);
  const TPoint grip = Centre(Info()->GetGripSizingRect());
  Drag(Popup->GetHandle(), POINT{grip.X, grip.Y}, POINT{grip.X - 350, grip.Y});
  EXPECT_EQ(Popup->GetBoundsRect(), TRect(before.Left, before.Top, editorLeft + 1, before.Bottom))
      << "one pixel still under the editor";
}

TEST_F(TEditPopupWindowTest, DraggingTheGripResizesAndTheEditorHearsIt) {
  WithPanel();
  Open();
  const TRect before = Popup->GetBoundsRect();
  const TPoint grip = Centre(Info()->GetGripSizingRect());
  Drag(Popup->GetHandle(), POINT{grip.X, grip.Y}, POINT{grip.X + 40, grip.Y + 30});
  PumpMessages();
  EXPECT_EQ(Popup->GetBoundsRect(), TRect(before.Left, before.Top, before.Right + 40, before.Bottom + 30));
  EXPECT_EQ(Edit->ResizedByUser, 5) << "once for each of the drag's five moves";
  EXPECT_FALSE(TqvCustomEditPopupWindow::IsResizing());
  EXPECT_EQ(Edit->ClientBounds, Info()->GetClientRect()) << "the content follows";
  EXPECT_TRUE(IsPopupWindowShown(Popup));
}

TEST_F(TEditPopupWindowTest, InsideTheWindowOnlyADragFromTheGripWithinItsExtentGrowsIt) {
  WithPanel();
  Popup->SetBorderStyle(epbsFrame3D);
  Open();
  ASSERT_EQ(Info()->GetGripCorner(), 3);
  struct TCase {
    const char* What;
    bool FromGrip;  // else from the bottom edge, 3 pixels in
    Integer Dx, Dy;
    bool EndBelowGrip;  // the pointer ends inside the window just below the grip
    Integer GrowX, GrowY;
  };
  const TCase cases[] = {
      {"a small drag inside the grip grows", true, 3, 3, false, 3, 3},
      {"the bottom edge inside the window does not", false, 0, 2, false, 0, 0},
      {"the bottom edge once out of the window does", false, 0, 23, false, 0, 23},
      {"the grip dragged below its extent grows only sideways", true, 2, 0, true, 2, 0},
  };
  for (const TCase& c : cases) {
    const TRect before = Popup->GetBoundsRect();
    const TRect grip = Info()->GetGripSizingRect();
    const TPoint from = c.FromGrip ? Centre(grip) : TPoint(before.GetWidth() / 2, before.GetHeight() - 3);
    TPoint to(from.X + c.Dx, from.Y + c.Dy);
    if (c.EndBelowGrip) to.Y = grip.Bottom + 1;
    ASSERT_LT(grip.Bottom + 1, before.GetHeight());
    Drag(Popup->GetHandle(), POINT{from.X, from.Y}, POINT{to.X, to.Y}, 1);
    PumpMessages();
    EXPECT_EQ(Popup->GetBoundsRect(), TRect(before.Left, before.Top, before.Right + c.GrowX, before.Bottom + c.GrowY))
        << c.What;
  }
}

TEST_F(TEditPopupWindowTest, ClosingDuringAResizeEndsItWithoutResizing) {
  WithPanel();
  Open();
  const TRect before = Popup->GetBoundsRect();
  const TPoint grip = Popup->ClientToScreen(Centre(Info()->GetGripSizingRect()));
  InjectMouse(grip.X, grip.Y, TMouseAction::Move);
  InjectMouse(grip.X, grip.Y, TMouseAction::LeftDown);
  InjectMouse(grip.X + 30, grip.Y + 30, TMouseAction::Move);
  PumpMessages();
  ASSERT_TRUE(TqvCustomEditPopupWindow::IsResizing());
  Popup->ClosePopup();
  EXPECT_FALSE(TqvCustomEditPopupWindow::IsResizing());
  InjectMouse(grip.X + 30, grip.Y + 30, TMouseAction::LeftUp);
  PumpMessages();
  Open();
  EXPECT_EQ(Popup->GetBoundsRect(), before);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TEditPopupWindowTest, TheEdgesAwayFromTheGripDoNotResize) {
  Popup->SetBorderStyle(epbsFrame3D);
  Popup->SetSizeable(true);
  Open();
  const TRect before = Popup->GetBoundsRect();
  Drag(Popup->GetHandle(), POINT{1, 40}, POINT{-30, 40});
  Drag(Popup->GetHandle(), POINT{60, 1}, POINT{60, -30});
  EXPECT_EQ(Popup->GetBoundsRect(), before);
  EXPECT_EQ(Edit->ResizedByUser, 0);
  MoveMouse(Popup->GetHandle(), 1, 40);
  EXPECT_EQ(Popup->GetCursor(), crDefault);
  const Integer right = Popup->GetWidth() - 1;
  MoveMouse(Popup->GetHandle(), right, 40);
  EXPECT_EQ(Popup->GetCursor(), crSizeWE) << "the sizing cursor over the right edge";
  Drag(Popup->GetHandle(), POINT{right, 40}, POINT{right + 25, 40});
  EXPECT_EQ(Popup->GetWidth(), before.GetWidth() + 25) << "the right edge does";
}

TEST_F(TEditPopupWindowTest, ResizingKeepsTheMinimumAndTheWorkAreaAndWholeListRows) {
  WithPanel();
  Popup->SetMinWidth(100);
  Popup->SetMinHeight(60);
  Open();
  TPoint grip = Centre(Info()->GetGripSizingRect());
  Drag(Popup->GetHandle(), POINT{grip.X, grip.Y}, POINT{grip.X - 200, grip.Y - 200}, 50);
  EXPECT_EQ(Popup->GetBoundsRect(), Bounds(Popup->GetLeft(), Popup->GetTop(), 100, 60)) << "not below the minimum";
  grip = Centre(Info()->GetGripSizingRect());
  Drag(Popup->GetHandle(), POINT{grip.X, grip.Y}, POINT{grip.X + 2000, grip.Y + 2000});
  EXPECT_EQ(Popup->GetBoundsRect().Right, 1024);
  EXPECT_EQ(Popup->GetBoundsRect().Bottom, 768 - 30) << "not out of the work area";

  Edit->RowHeight = 16;
  Popup->SetMinHeight(0);
  Popup->ClosePopup();
  Open();
  grip = Centre(Info()->GetGripSizingRect());
  Drag(Popup->GetHandle(), POINT{grip.X, grip.Y}, POINT{grip.X, grip.Y - 37}, 10);
  TRect e;
  Info()->GetClientExtent(e);
  EXPECT_EQ((Popup->GetHeight() - e.Top - e.Bottom) % 16, 0) << "the list took whole rows";
}

TEST_F(TEditPopupWindowTest, TheCloseButtonClosesPlainlyUnlessTheCloseQueryRefuses) {
  WithPanel();
  bool allow = false;
  Popup->SetOnCloseQuery(TCloseQueryEvent::FromFunction([&](TObject*, bool& CanClose) { CanClose = allow; }));
  Open();
  const TPoint button = Centre(Info()->GetCloseButtonRect());
  for (TTestButton held : {TTestButton::Right, TTestButton::Middle}) {
    Drag(Popup->GetHandle(), POINT{button.X + 60, button.Y}, POINT{button.X, button.Y}, 3, held);
    EXPECT_EQ(Info()->GetCloseButtonState(), qbsNormal) << "not hot under a held button";
  }
  MoveMouse(Popup->GetHandle(), button.X, button.Y);
  EXPECT_EQ(Info()->GetCloseButtonState(), qbsHot);
  Click(Popup->GetHandle(), button.X, button.Y);
  EXPECT_TRUE(IsPopupWindowShown(Popup)) << "refused";
  EXPECT_EQ(Info()->GetCloseButtonState(), qbsHot);
  EXPECT_TRUE(Edit->Reasons.empty());
  allow = true;
  Click(Popup->GetHandle(), button.X, button.Y);
  EXPECT_FALSE(IsPopupWindowShown(Popup));
  EXPECT_EQ(Edit->Reasons, std::vector<Integer>{qvcrClosed});
  EXPECT_EQ(GetFocus(), Edit->GetHandle());
}

// A close query that fails is reported once; the button is released all the same and the next
// click closes.
TEST_F(TEditPopupWindowTest, ACloseQueryThatFailsReleasesTheCloseButton) {
  WithPanel();
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  bool fail = true;
  Popup->SetOnCloseQuery(TCloseQueryEvent::FromFunction([&](TObject*, bool& CanClose) {
    if (fail) throw Exception("订单已锁定");
    CanClose = true;
  }));
  Open();
  const TPoint button = Centre(Info()->GetCloseButtonRect());
  MoveMouse(Popup->GetHandle(), button.X, button.Y);
  Click(Popup->GetHandle(), button.X, button.Y);
  PumpMessages();
  EXPECT_TRUE(IsPopupWindowShown(Popup));
  EXPECT_EQ(Info()->GetCloseButtonState(), qbsHot);
  EXPECT_EQ(reported, std::vector<String>{"订单已锁定"});
  fail = false;
  Click(Popup->GetHandle(), button.X, button.Y);
  EXPECT_FALSE(IsPopupWindowShown(Popup));
  EXPECT_EQ(Edit->Reasons, std::vector<Integer>{qvcrClosed});
}

TEST_F(TEditPopupWindowTest, LeavingThePopupPutsTheCloseButtonAndTheCursorBack) {
  WithPanel();
  Open();
  const TPoint grip = Centre(Info()->GetGripSizingRect());
  const TPoint button = Centre(Info()->GetCloseButtonRect());
  const TPoint outside = Form->ScreenToClient(Popup->ClientToScreen(TPoint(Popup->GetWidth() + 20, 10)));
  // The application notices at its idle moments which control the pointer is over.
  auto moveTo = [&](HWND AWindow, const TPoint& P) {
    MoveMouse(AWindow, P.X, P.Y);
    PumpMessages();
    App->SetOnIdle(TIdleEvent::FromFunction([](TObject*, bool& Done) { Done = false; }));
    App->HandleMessage();
    App->SetOnIdle({});
    PumpMessages();
  };
  moveTo(Popup->GetHandle(), grip);
  EXPECT_EQ(Popup->GetCursor(), crSizeNWSE) << "the sizing cursor over the grip";
  moveTo(Form->GetHandle(), outside);
  EXPECT_EQ(Popup->GetCursor(), crDefault);
  moveTo(Popup->GetHandle(), button);
  ASSERT_EQ(Info()->GetCloseButtonState(), qbsHot);
  moveTo(Form->GetHandle(), outside);
  EXPECT_EQ(Info()->GetCloseButtonState(), qbsNormal);
  EXPECT_TRUE(IsPopupWindowShown(Popup));
}

TEST_F(TEditPopupWindowTest, AModalResultClosesThroughTheEditorWithItsReason) {
  const std::pair<TModalResult, Integer> cases[] = {{mrOk, qvcrEnter}, {mrCancel, qvcrEscape}, {mrAbort, qvcrClosed}};
  for (const auto& [result, reason] : cases) {
    Open();
    Popup->SetModalResult(result);
    Popup->CloseOnResult();
    EXPECT_FALSE(IsPopupWindowShown(Popup));
    EXPECT_EQ(Edit->Reasons.back(), reason) << int(result);
  }
}

TEST_F(TEditPopupWindowTest, AForwardedCharacterReachesTheFocusedControlOnlyWhileShown) {
  WideString typed;
  Edit->SetOnKeyPress(TKeyPressEvent::FromFunction([&](TObject*, WideChar& Key) { typed += Key; }));
  PostMessage(Popup->GetHandle(), QV_POPUPFORWARDCHAR, u'中', 0);
  PumpMessages();
  EXPECT_TRUE(typed.empty()) << "closed: nothing";
  Open();
  PostMessage(Popup->GetHandle(), QV_POPUPFORWARDCHAR, u'中', 0);
  PumpMessages();
  EXPECT_EQ(typed, u"中");
}

TEST_F(TEditPopupWindowTest, APopupOfAHiddenEditorIsFinalizedAndNotShown) {
  Edit->Hide();
  Open();
  EXPECT_EQ(Edit->Finalized, 1);
  EXPECT_FALSE(IsPopupWindowShown(Popup));
}

// The popup in each border style, with a client edge, a shadow and the system panel, as the five
// looks of the editors use them.
struct TFrameLook {
  const char* Name;
  TqvEditPopupBorderStyle Style;
  bool Native;
  TqvLookAndFeelKind Kind;
  friend void PrintTo(const TFrameLook& Look, std::ostream* Out) { *Out << Look.Name; }
};
class TEditPopupWindowFrameTest : public TEditPopupWindowTest, public ::testing::WithParamInterface<TFrameLook> {};

TEST_P(TEditPopupWindowFrameTest, ThePopupsFrameAndPanel) {
  const TFrameLook& look = GetParam();
  WithPanel();
  Popup->SetBorderStyle(look.Style);
  Popup->SetNativeStyle(look.Native);
  Popup->SetClientEdge(true);
  Popup->SetShadow(true);
  Edit->Kind = look.Kind;
  Open();
  ASSERT_TRUE(IsPopupWindowShown(Popup));
  const TRect r = Popup->GetBoundsRect();
  HBITMAP shot = ScreenArea(RECT{r.Left - 4, r.Top - 4, r.Right + 4, r.Bottom + 4});
  EXPECT_TRUE(MatchesReference(shot, String("EditPopupWindow") + look.Name + ".png"));
  DeleteObject(shot);
}

INSTANTIATE_TEST_SUITE_P(Looks, TEditPopupWindowFrameTest,
                         ::testing::Values(TFrameLook{"Flat", epbsFlat, false, lfFlat},
                                           TFrameLook{"Standard", epbsFrame3D, false, lfStandard},
                                           TFrameLook{"UltraFlat", epbsSingle, false, lfUltraFlat},
                                           TFrameLook{"Office11", epbsDefault, false, lfOffice11},
                                           TFrameLook{"Native", epbsSingle, true, lfStandard}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
