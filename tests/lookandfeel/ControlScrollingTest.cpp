#include <gtest/gtest.h>

#include "lookandfeel/qvScrollBar.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"
#include "platform/vcl/Forms.h"
#include "tests/Screenshots.h"

namespace {

// A view onto a content of ContentWidth x ContentHeight pixels, scrolled by the painter-drawn
// bars of the control base, one line being 10 pixels.
class TScrolledView : public TqvControl {
public:
  using TqvControl::TqvControl;
  Integer ContentWidth = 1000, ContentHeight = 1000;
  TPoint Offset;
  Integer Scrolls = 0;
  bool MayHide = false;
  bool FailScrolls = false;
  void CalculateScrollBarsParams() override {
    const TRect client = GetClientBounds();
    SetScrollBarInfo(sbHorizontal, 0, ContentWidth - 1, 10, client.GetWidth(), Offset.X, true, true);
    SetScrollBarInfo(sbVertical, 0, ContentHeight - 1, 10, client.GetHeight(), Offset.Y, true, true);
  }
  bool CanHideScrollBar(TScrollBarKind) override { return MayHide; }
  void DoScroll(TScrollBarKind AKind, TScrollCode ACode, Integer& APos) override {
    ++Scrolls;
    if (FailScrolls) throw Exception("the content cannot scroll");
    Integer& offset = AKind == sbHorizontal ? Offset.X : Offset.Y;
    const Integer limit = (AKind == sbHorizontal ? ContentWidth : ContentHeight) - 1;
    if (ACode == scLineUp)
      offset -= 10;
    else if (ACode == scLineDown)
      offset += 10;
    else if (ACode == scPageUp)
      offset -= 100;
    else if (ACode == scPageDown)
      offset += 100;
    else if (ACode == scTrack || ACode == scPosition)
      offset = APos;
    offset = std::clamp<Integer>(offset, 0, limit);
    UpdateScrollBars();
  }
  using TqvControl::StartMouseAction;

protected:
  // The content: white with a line every 50 pixels of it.
  void Paint() override {
    TqvControl::Paint();
    TCanvas* canvas = GetCanvas();
    const TRect client = GetClientBounds();
    canvas->GetBrush()->SetColor(clWindow);
    canvas->FillRect(client);
    canvas->GetPen()->SetColor(clNavy);
    for (Integer y = 50 - Offset.Y % 50; y < client.Bottom; y += 50) {
      canvas->MoveTo(client.Left, y);
      canvas->LineTo(client.Right, y);
    }
  }
};

class QvControlScrollingTest : public THeadlessTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    App = std::make_unique<TApplication>(nullptr);
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(100, 100, 320, 260);
    View = New<TScrolledView>(Form);
    View->SetBounds(10, 10, 200, 150);
    View->SetParent(Form);
    Form->Show();
    View->UpdateScrollBars();
    PumpMessages();
  }
  void TearDown() override {
    App.reset();
    THeadlessTest::TearDown();
  }
  std::unique_ptr<TApplication> App;
  TForm* Form = nullptr;
  TScrolledView* View = nullptr;
};

TEST_F(QvControlScrollingTest, BarsAndTheGripShowInsideTheClientArea) {
  TqvControlScrollBar* h = View->GetHScrollBar();
  TqvControlScrollBar* v = View->GetVScrollBar();
  ASSERT_TRUE(h && v);
  EXPECT_TRUE(h->GetVisible());
  EXPECT_TRUE(v->GetVisible());
  EXPECT_TRUE(View->GetSizeGrip()->GetVisible());
  const Integer thick = GetScrollBarMetrics().cy, wide = GetScrollBarMetrics().cx;
  EXPECT_EQ(View->GetClientBounds(), TRect(0, 0, 200 - wide, 150 - thick));
  EXPECT_EQ(h->GetBoundsRect(), TRect(0, 150 - thick, 200 - wide, 150));
  EXPECT_EQ(v->GetBoundsRect(), TRect(200 - wide, 0, 200, 150 - thick));
  EXPECT_EQ(View->GetSizeGrip()->GetBoundsRect(), TRect(200 - wide, 150 - thick, 200, 150));
  EXPECT_EQ(h->GetPageSize(), 200 - wide);
  EXPECT_EQ(v->GetMax(), 999);
  EXPECT_EQ(ControlPixel(View->GetSizeGrip(), 3, 3), ColorPixel(clBtnFace));
  EXPECT_TRUE(View->IsInternalControl(h));
  EXPECT_TRUE(View->IsInternalControl(View->GetSizeGrip()));
}

TEST_F(QvControlScrollingTest, ArrowsPagesAndTheWheelScrollTheContent) {
  TqvControlScrollBar* v = View->GetVScrollBar();
  const TRect arrow = v->GetSecondArrow();
  Click(v->GetHandle(), (arrow.Left + arrow.Right) / 2, (arrow.Top + arrow.Bottom) / 2);
  EXPECT_EQ(View->Offset.Y, 10);
  EXPECT_EQ(v->GetPosition(), 10);
  const TRect page = v->GetSecondPageArea();
  Click(v->GetHandle(), (page.Left + page.Right) / 2, page.Bottom - 2);
  EXPECT_EQ(View->Offset.Y, 110);
  View->SetFocus();
  MoveMouse(View->GetHandle(), 50, 50);
  Mouse->SetWheelScrollLines(3);
  ASSERT_TRUE(View->Focused());
  ASSERT_EQ(Form->GetActiveControl(), View);
  Wheel(-1);
  EXPECT_EQ(View->Offset.Y, 140) << "three lines down";
  Wheel(1);
  Wheel(1);
  EXPECT_EQ(View->Offset.Y, 80) << "each notch three lines up";
  EXPECT_EQ(v->GetPosition(), 80);
  EXPECT_EQ(View->Offset.X, 0) << "the wheel scrolls the vertical bar";
}

TEST_F(QvControlScrollingTest, AClickOnABarFocusesTheControl) {
  auto* other = new TEdit(Form);
  other->SetBounds(220, 10, 80, 24);
  other->SetParent(Form);
  other->SetFocus();
  TqvControlScrollBar* h = View->GetHScrollBar();
  const TRect arrow = h->GetSecondArrow();
  Click(h->GetHandle(), (arrow.Left + arrow.Right) / 2, (arrow.Top + arrow.Bottom) / 2);
  EXPECT_TRUE(View->Focused());
  EXPECT_EQ(View->Offset.X, 10);
}

TEST_F(QvControlScrollingTest, VisibilityFollowsTheRangeAndTheScrollStyle) {
  const struct {
    Integer Width, Height;
    TScrollStyle Style;
    bool H, V;
  } cases[] = {{1000, 1000, ssBoth, true, true},      {100, 1000, ssBoth, false, true},
               {1000, 100, ssBoth, true, false},      {100, 100, ssBoth, false, false},
               {1000, 1000, ssVertical, false, true}, {1000, 1000, ssHorizontal, true, false},
               {1000, 1000, ssNone, false, false}};
  for (const auto& c : cases) {
    View->ContentWidth = c.Width;
    View->ContentHeight = c.Height;
    View->SetScrollBars(c.Style);
    View->UpdateScrollBars();
    EXPECT_EQ(View->GetHScrollBar()->GetVisible(), c.H) << c.Width << "x" << c.Height << " " << c.Style;
    EXPECT_EQ(View->GetVScrollBar()->GetVisible(), c.V) << c.Width << "x" << c.Height << " " << c.Style;
    EXPECT_EQ(View->GetSizeGrip()->GetVisible(), c.H && c.V);
  }
}

TEST_F(QvControlScrollingTest, AWholeRangePageHidesOrDisablesTheBar) {
  // Hidden when it may hide, shown disabled otherwise.
  class TFixedView : public TScrolledView {
  public:
    using TScrolledView::TScrolledView;
    bool AllowHide = true;
    void CalculateScrollBarsParams() override {
      SetScrollBarInfo(sbVertical, 0, 99, 1, 100, 0, true, AllowHide);
      SetScrollBarInfo(sbHorizontal, 0, 99, 1, 100, 0, true, true);
    }
  };
  auto* view = New<TFixedView>(Form);
  view->SetBounds(10, 10, 100, 100);
  view->SetParent(Form);
  view->UpdateScrollBars();
  EXPECT_FALSE(view->GetVScrollBar()->GetVisible());
  view->AllowHide = false;
  view->UpdateScrollBars();
  EXPECT_TRUE(view->GetVScrollBar()->GetVisible());
  EXPECT_FALSE(view->GetVScrollBar()->GetEnabled());
}

// Content that needs each bar only because the other one takes room: a page five short of the
// range each way, which the other bar's thickness would make up.
TEST_F(QvControlScrollingTest, BarsNeededOnlyForEachOtherGoTogether) {
  class TMutual : public TScrolledView {
  public:
    using TScrolledView::TScrolledView;
    void CalculateScrollBarsParams() override {
      SetScrollBarInfo(sbHorizontal, 0, 99, 1, 95, 0, true, true);
      SetScrollBarInfo(sbVertical, 0, 99, 1, 95, 0, true, true);
    }
  };
  auto* view = New<TMutual>(Form);
  view->SetBounds(10, 10, 100, 100);
  view->SetParent(Form);
  view->MayHide = true;
  view->UpdateScrollBars();
  EXPECT_FALSE(view->GetHScrollBar()->GetVisible());
  EXPECT_FALSE(view->GetVScrollBar()->GetVisible());
  view->MayHide = false;
  view->UpdateScrollBars();
  EXPECT_TRUE(view->GetHScrollBar()->GetVisible()) << "without leave to hide they stay";
  EXPECT_TRUE(view->GetVScrollBar()->GetVisible());
}

TEST_F(QvControlScrollingTest, ANewSystemBarSizeLaysTheBarsOutAgain) {
  SettingsController()->NotifyControls();
  PumpMessages();
  EXPECT_EQ(View->GetVScrollBar()->GetWidth(), GetSystemMetrics(SM_CXVSCROLL));
  View->GetVScrollBar()->SetWidth(30);
  View->GetHScrollBar()->SetHeight(30);
  SettingsController()->NotifyControls();
  PumpMessages();
  EXPECT_EQ(View->GetVScrollBar()->GetWidth(), GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(View->GetHScrollBar()->GetHeight(), GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(View->GetClientBounds().Right, 200 - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(QvControlScrollingTest, MiddleButtonPanningScrollsByTheDistance) {
  View->SetFocus();
  MoveMouse(View->GetHandle(), 80, 60);
  // Panning holds its own loop: the user moves far down, waits, and clicks to end it.
  Integer ticks = 0;
  HWND anchorWindow = nullptr;
  const TPoint at = View->ClientToScreen(TPoint(80, 60));
  Backend.SetOnWait([&] {
    if (ticks == 3) anchorWindow = GetTopWindow(nullptr);
    if (++ticks == 1)
      InjectMouse(View->ClientToScreen(TPoint(80, 60)).X, View->ClientToScreen(TPoint(80, 60)).Y,
                  TMouseAction::MiddleUp);
    else if (ticks == 2)
      InjectMouse(View->ClientToScreen(TPoint(80, 60 + 100)).X, View->ClientToScreen(TPoint(80, 160)).Y,
                  TMouseAction::Move);
    else if (ticks == 12)
      InjectMouse(View->ClientToScreen(TPoint(80, 160)).X, View->ClientToScreen(TPoint(80, 160)).Y,
                  TMouseAction::LeftDown);
  });
  InjectMouse(at.X, at.Y, TMouseAction::MiddleDown);
  PumpMessages();
  Backend.SetOnWait(nullptr);
  EXPECT_FALSE(View->IsScrollingContent());
  EXPECT_GE(View->Offset.Y, 80) << "full speed: a line every tick";
  EXPECT_EQ(View->Offset.X, 0);
  ASSERT_NE(anchorWindow, nullptr);
  EXPECT_NE(anchorWindow, Form->GetHandle()) << "the anchor shows on top while panning";
  EXPECT_FALSE(IsWindow(anchorWindow)) << "and goes with the panning";
  InjectMouse(at.X, at.Y, TMouseAction::LeftUp);
  PumpMessages();
}

// Panning counts every tick of its timer from the start, also while the mouse rests at the
// anchor, and scrolls on the ticks that are a multiple of its speed's step: at the slowest speed
// (just outside the anchor's picture) the twelfth tick from the start, whenever the mouse left.
TEST_F(QvControlScrollingTest, PanningScrollsOnTheTicksCountedFromItsStart) {
  View->SetFocus();
  MoveMouse(View->GetHandle(), 80, 60);
  const TPoint at = View->ClientToScreen(TPoint(80, 60));
  const DWORD start = Backend.GetTickCount();
  std::vector<DWORD> scrolledAt;
  Integer offset = 0;
  bool moved = false, ended = false;
  Backend.SetOnWait([&] {
    const DWORD now = Backend.GetTickCount() - start;
    if (View->Offset.Y != offset) scrolledAt.push_back(now);
    offset = View->Offset.Y;
    if (now == 0) {
      InjectMouse(at.X, at.Y, TMouseAction::MiddleUp);  // a simple middle click: panning goes on
    } else if (now >= 100 && !moved) {
      moved = true;
      InjectMouse(at.X, at.Y + 16, TMouseAction::Move);
    } else if (now >= 500 && !ended) {
      ended = true;
      InjectMouse(at.X, at.Y + 16, TMouseAction::LeftDown);
    }
  });
  InjectMouse(at.X, at.Y, TMouseAction::MiddleDown);
  PumpMessages();
  Backend.SetOnWait(nullptr);
  EXPECT_EQ(scrolledAt, (std::vector<DWORD>{240, 480})) << "the 12th and 24th ticks of 20 ms";
  InjectMouse(at.X, at.Y + 16, TMouseAction::LeftUp);
  PumpMessages();
}

// A scroll that raises while panning is reported once and ends the panning in full: the anchor
// goes, the mouse is free and no more scrolls come.
TEST_F(QvControlScrollingTest, PanningWhoseScrollRaisesEndsInFull) {
  Integer reports = 0;
  App->SetOnException(TExceptionEvent::FromFunction([&](TObject*, Exception*) { ++reports; }));
  View->FailScrolls = true;
  MoveMouse(View->GetHandle(), 80, 60);
  const TPoint at = View->ClientToScreen(TPoint(80, 60));
  Integer waits = 0;
  HWND anchorWindow = nullptr;
  Backend.SetOnWait([&] {
    // By its second wait for input, panning shows its anchor on top.
    if (++waits == 2) {
      anchorWindow = GetTopWindow(nullptr);
      InjectMouse(at.X, at.Y + 100, TMouseAction::Move);
    }
  });
  InjectMouse(at.X, at.Y, TMouseAction::MiddleDown);
  PumpMessages();
  Backend.SetOnWait(nullptr);
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(View->IsScrollingContent());
  ASSERT_NE(anchorWindow, nullptr);
  ASSERT_NE(anchorWindow, Form->GetHandle());
  EXPECT_FALSE(IsWindow(anchorWindow)) << "the anchor goes with the panning";
  EXPECT_EQ(GetCapture(), nullptr);
  const Integer scrolls = View->Scrolls;
  PumpFor(200);
  EXPECT_EQ(View->Scrolls, scrolls) << "the panning's timer is gone";
  InjectMouse(at.X, at.Y + 100, TMouseAction::MiddleUp);
  PumpMessages();
}

TEST_F(QvControlScrollingTest, PressesOnAVeryWideControlReportTheTruePosition) {
  class TWide : public TqvControl {
  public:
    using TqvControl::TqvControl;
    std::vector<TPoint> Actions;
    void StartMouseAction(TMouseButton, Integer X, Integer Y) override { Actions.emplace_back(X, Y); }
    bool HasScrollBars() const override { return false; }
  };
  auto* wide = New<TWide>(Form);
  wide->SetBounds(-39800, 170, 40000, 40);
  wide->SetParent(Form);
  PumpMessages();
  Click(wide->GetHandle(), 39900, 20, TTestButton::Right);
  ASSERT_EQ(wide->Actions.size(), 1u);
  EXPECT_EQ(wide->Actions[0], TPoint(39900, 20));
}

// The bars and the grip of a custom control in three looks.
TEST_F(QvControlScrollingTest, BarsAndGripLookAsTheirPaintersDrawThem) {
  Form->SetBounds(100, 100, 330, 300);
  View->GetLookAndFeel()->SetKind(lfStandard);
  View->Offset.Y = 120;
  View->UpdateScrollBars();
  auto* flat = New<TScrolledView>(Form);
  flat->SetBounds(10, 170, 140, 70);
  flat->SetParent(Form);
  flat->GetLookAndFeel()->SetKind(lfFlat);
  flat->UpdateScrollBars();
  auto* ultra = New<TScrolledView>(Form);
  ultra->SetBounds(160, 170, 140, 70);
  ultra->SetParent(Form);
  ultra->GetLookAndFeel()->SetKind(lfUltraFlat);
  ultra->SetBorderStyle(bsSingle);
  ultra->UpdateScrollBars();
  PumpMessages();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "lookandfeel-control-scrollbars.png"));
}

// ---- Drag and drop of the control's own kind ----

// Records what its drag-and-drop object is told; may finish the drag and drop from inside.
class TDragging : public TqvControl {
public:
  using TqvControl::TqvControl;
  std::vector<String> Log;
  bool FinishInsideMove = false, FinishInsideEnd = false;
  bool StartsDragAndDropAt(const TPoint&) override { return true; }
  bool HasScrollBars() const override { return false; }
};

class TRecordingDrag : public TqvDragAndDropObject {
public:
  using TqvDragAndDropObject::TqvDragAndDropObject;
  TDragging* Owner() const { return static_cast<TDragging*>(GetControl()); }

protected:
  void BeginDragAndDrop() override {
    Owner()->Log.push_back("begin");
    TqvDragAndDropObject::BeginDragAndDrop();
  }
  void DragAndDrop(const TPoint& P, bool& Accepted) override {
    Owner()->Log.push_back("move");
    Accepted = true;
    TqvDragAndDropObject::DragAndDrop(P, Accepted);
    if (Owner()->FinishInsideMove) Owner()->FinishDragAndDrop(false);
    // Still alive here: the object outlives its own call.
    SetDirty(true);
  }
  void EndDragAndDrop(bool Accepted) override {
    Owner()->Log.push_back(Accepted ? "end accepted" : "end cancelled");
    if (Owner()->FinishInsideEnd) Owner()->FinishDragAndDrop(true);
  }
};

class QvDragAndDropTest : public QvControlScrollingTest {
protected:
  void SetUp() override {
    QvControlScrollingTest::SetUp();
    Dragging = New<TDragging>(Form);
    Dragging->SetBounds(10, 170, 200, 60);
    Dragging->SetParent(Form);
    Dragging->SetDragAndDropObjectClass(DragAndDropObjectClassOf<TRecordingDrag>);
    PumpMessages();
  }
  TDragging* Dragging = nullptr;
};

TEST_F(QvDragAndDropTest, APressWithoutMovingNeverBegins) {
  Click(Dragging->GetHandle(), 20, 20);
  EXPECT_TRUE(Dragging->Log.empty());
  EXPECT_EQ(Dragging->GetDragAndDropState(), dndNone);
}

TEST_F(QvDragAndDropTest, LosingTheCaptureDisarmsAPress) {
  struct TCapturer : TObject {
  } capturer;
  const TPoint at = Dragging->ClientToScreen(TPoint(30, 20));
  InjectMouse(at.X, at.Y, TMouseAction::LeftDown);
  PumpMessages();
  EXPECT_EQ(Dragging->GetDragAndDropState(), dndStarting);
  Dragging->SetMouseCaptureObject(&capturer);
  Dragging->SetMouseCaptureObject(nullptr);
  EXPECT_EQ(Dragging->GetDragAndDropState(), dndNone);
  MoveMouse(Dragging->GetHandle(), 120, 30);
  EXPECT_TRUE(Dragging->Log.empty()) << "no drag and drop begins";
  InjectMouse(at.X + 90, at.Y + 10, TMouseAction::LeftUp);
  PumpMessages();
}

// Another window taking the mouse, or the capture simply released, disarms the press: the release
// then goes elsewhere, and a later move without a button must not begin a drag and drop.
TEST_F(QvDragAndDropTest, AnyLossOfTheCaptureDisarmsAPress) {
  // Each pressed at a point of its own, so that the second press is no double click.
  const std::tuple<const char*, Integer, std::function<void()>> losses[] = {
      {"another window takes the mouse", 30, [this] { SetCapture(View->GetHandle()); }},
      {"the capture is released", 80, [] { ReleaseCapture(); }},
  };
  for (const auto& [loss, x, take] : losses) {
    const TPoint at = Dragging->ClientToScreen(TPoint(x, 20));
    InjectMouse(at.X, at.Y, TMouseAction::LeftDown);
    PumpMessages();
    ASSERT_EQ(Dragging->GetDragAndDropState(), dndStarting) << loss;
    take();
    EXPECT_EQ(Dragging->GetDragAndDropState(), dndNone) << loss;
    EXPECT_FALSE(Dragging->IsMouseButtonPressed()) << loss;
    const TPoint elsewhere = View->ClientToScreen(TPoint(40, 40));
    InjectMouse(elsewhere.X, elsewhere.Y, TMouseAction::Move);
    InjectMouse(elsewhere.X, elsewhere.Y, TMouseAction::LeftUp);
    ReleaseCapture();
    PumpMessages();
    MoveMouse(Dragging->GetHandle(), 120, 30);
    EXPECT_TRUE(Dragging->Log.empty()) << loss << ": no drag and drop begins";
    EXPECT_EQ(GetCapture(), nullptr) << loss;
  }
}

TEST_F(QvDragAndDropTest, ADragBeginsBeyondTheThresholdAndAReleaseAccepts) {
  Drag(Dragging->GetHandle(), {20, 20}, {120, 30}, 4);
  ASSERT_GE(Dragging->Log.size(), 3u);
  EXPECT_EQ(Dragging->Log.front(), "begin");
  EXPECT_EQ(Dragging->Log[1], "move");
  EXPECT_EQ(Dragging->Log.back(), "end accepted");
  EXPECT_EQ(Dragging->GetDragAndDropState(), dndNone);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(QvDragAndDropTest, EscapeCancelsAndGivesTheScreenCursorBack) {
  Screen->SetCursor(crHourGlass);
  Backend.SetOnWait(nullptr);
  const TPoint from = Dragging->ClientToScreen(TPoint(20, 20));
  InjectMouse(from.X, from.Y, TMouseAction::LeftDown);
  PumpMessages();
  MoveMouse(Dragging->GetHandle(), 100, 30);
  EXPECT_EQ(Dragging->GetDragAndDropState(), dndActive);
  EXPECT_EQ(Screen->GetCursor(), crDrag);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Dragging->Log.back(), "end cancelled");
  EXPECT_EQ(Screen->GetCursor(), crHourGlass);
  InjectMouse(from.X + 80, from.Y + 10, TMouseAction::LeftUp);
  PumpMessages();
  EXPECT_EQ(Dragging->Log.back(), "end cancelled") << "the release after the cancel ends nothing";
  Screen->SetCursor(crDefault);
}

TEST_F(QvDragAndDropTest, FinishingFromInsideItsOwnCallbacksIsSafeAndEndsOnce) {
  Dragging->FinishInsideEnd = true;
  Drag(Dragging->GetHandle(), {20, 20}, {120, 30}, 3);
  EXPECT_EQ(std::count(Dragging->Log.begin(), Dragging->Log.end(), "end accepted"), 1);
  Dragging->Log.clear();
  Dragging->FinishInsideEnd = false;
  Dragging->FinishInsideMove = true;
  Drag(Dragging->GetHandle(), {40, 20}, {140, 30}, 3);
  ASSERT_FALSE(Dragging->Log.empty());
  EXPECT_EQ(Dragging->Log.front(), "begin");
  EXPECT_EQ(std::count(Dragging->Log.begin(), Dragging->Log.end(), "end cancelled"), 1);
  EXPECT_EQ(Dragging->GetDragAndDropState(), dndNone);
}

TEST_F(QvDragAndDropTest, AnAutomaticDragWaitsForTheMouseToMove) {
  class TSource : public TqvControl {
  public:
    using TqvControl::TqvControl;
    Integer Downs = 0;
    bool HasScrollBars() const override { return false; }
  };
  auto* source = New<TSource>(Form);
  source->SetBounds(220, 10, 80, 60);
  source->SetParent(Form);
  source->SetDragMode(dmAutomatic);
  source->SetOnMouseDown(
      TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++source->Downs; }));
  Integer starts = 0;
  source->SetOnStartDrag(TStartDragEvent::FromFunction([&](TObject*, TDragObject*&) { ++starts; }));
  Click(source->GetHandle(), 10, 10);
  EXPECT_EQ(source->Downs, 1) << "the press reaches OnMouseDown";
  EXPECT_EQ(starts, 0) << "a click without moving starts no drag";
  bool accepted = false;
  Integer copyCursors = 0;
  View->SetOnDragOver(TDragOverEvent::FromFunction([&](TObject*, TObject*, Integer, Integer, TDragState, bool& Accept) {
    Accept = true;
    accepted = true;
    if (DragObject() && DragObject()->GetDragCursor(true, 0, 0) == crqvCopyDrag) ++copyCursors;
  }));
  // Away from the click, which a second press there would make a double click.
  DragPressingKeys(source->GetHandle(), {40, 40}, {-150, 40}, MK_CONTROL, 2, 5);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(copyCursors, 3) << "the three moves with Ctrl held over a target that accepts";
  EXPECT_EQ(CurrentDragObject(), nullptr) << "nothing is dragged any more";
}

TEST_F(QvDragAndDropTest, DragImagesAreDrawnByTheControl) {
  class TPictured : public TqvControl {
  public:
    using TqvControl::TqvControl;
    bool HasScrollBars() const override { return false; }
    bool HasDragImages() override { return true; }
    TPoint GetDragImagesSize() override { return TPoint(16, 12); }
    void DrawDragImage(TqvCanvas* ACanvas, const TRect& R) override {
      ACanvas->SetBrushColor(clRed);
      ACanvas->FillArea(R);
    }
    using TqvControl::GetDragImages;
  };
  auto* pictured = New<TPictured>(Form);
  EXPECT_TRUE(pictured->GetControlStyle().Contains(csDisplayDragImage));
  TDragImageList* images = pictured->GetDragImages();
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->GetCount(), 1);
  EXPECT_EQ(images->GetWidth(), 16);
  EXPECT_EQ(images->GetHeight(), 12);
  EXPECT_EQ(Dragging->GetControlStyle().Contains(csDisplayDragImage), false);
}

// A descendant names the classes of its drag object and of its drag images; naming no drag object
// class leaves the drag to the platform's own object.
class TMarkedDragObject : public TqvDragControlObject {
public:
  using TqvDragControlObject::TqvDragControlObject;
};
class TMarkedDragImages : public TqvDragImageList {
public:
  using TqvDragImageList::TqvDragImageList;
};
class TNamingClasses : public TqvControl {
public:
  using TqvControl::TqvControl;
  TqvDragControlObjectClass ObjectClass = DragControlObjectClassOf<TMarkedDragObject>;
  bool HasScrollBars() const override { return false; }
  bool HasDragImages() override { return true; }
  TPoint GetDragImagesSize() override { return TPoint(8, 8); }
  TqvDragControlObjectClass DragControlObjectClass() override { return ObjectClass; }
  TqvDragImageListClass DragImagesClass() override { return DragImagesClassOf<TMarkedDragImages>; }
  using TqvControl::GetDragImages;
};

TEST_F(QvDragAndDropTest, ADescendantNamesItsDragObjectAndDragImagesClasses) {
  auto* source = New<TNamingClasses>(Form);
  source->SetBounds(220, 10, 80, 60);
  source->SetParent(Form);
  source->SetDragMode(dmAutomatic);
  EXPECT_NE(dynamic_cast<TMarkedDragImages*>(source->GetDragImages()), nullptr);
  std::vector<String> kinds;
  View->SetOnDragOver(TDragOverEvent::FromFunction([&](TObject*, TObject*, Integer, Integer, TDragState, bool& Accept) {
    Accept = true;
    kinds.push_back(dynamic_cast<TMarkedDragObject*>(DragObject())      ? "marked"
                    : dynamic_cast<TqvDragControlObject*>(DragObject()) ? "control's"
                                                                        : "platform's");
  }));
  Drag(source->GetHandle(), {40, 40}, {-150, 40}, 2);
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.front(), "marked");
  kinds.clear();
  source->ObjectClass = nullptr;
  Drag(source->GetHandle(), {20, 20}, {-150, 20}, 2);
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.front(), "platform's");
}

}  // namespace
