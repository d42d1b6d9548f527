#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "lookandfeel/qvScrollBar.h"
#include "platform/classes/Filer.h"
#include "platform/testing/TestExpect.h"
#include "tests/lookandfeel/QvFormTest.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/BackendHooks.h"
#include "tests/Screenshots.h"

namespace {

class QvScrollBarTest : public QvFormTest {
protected:
  void SetUp() override {
    QvFormTest::SetUp();
    Form->SetBounds(100, 100, 400, 300);
    Bar = PlaceBar();
    Bar->SetOnScroll(TScrollEvent::FromFunction([this](TObject*, TScrollCode Code, Integer& Pos) {
      Codes.push_back(Code);
      if (Answer) Pos = *Answer;
    }));
    Bar->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { ++Changes; }));
    ShowForm();
  }
  // A bar on the form at (20, 20), 200 pixels long.
  TqvScrollBar* PlaceBar() {
    auto* bar = new TqvScrollBar(Form);
    bar->SetParent(Form);
    bar->SetBounds(20, 20, 200, bar->GetHeight());
    return bar;
  }
  TPoint Centre(const TRect& R) const { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }
  // The left button held down (or let go) at a client point of the bar, as the desktop sends it.
  void Hold(const TPoint& P) {
    Inject(P, TMouseAction::Move);
    Inject(P, TMouseAction::LeftDown);
  }
  void Slide(const TPoint& P) { Inject(P, TMouseAction::Move); }
  void Let(const TPoint& P) { Inject(P, TMouseAction::LeftUp); }
  void Inject(const TPoint& P, TMouseAction A) {
    POINT s{P.X, P.Y};
    ClientToScreen(Bar->GetHandle(), &s);
    InjectMouse(s.X, s.Y, A);
    PumpMessages();
  }
  Integer TrackStart() const { return Bar->GetFirstArrow().Right; }
  Integer TrackEnd() const { return Bar->GetSecondArrow().Left; }

  TqvScrollBar* Bar = nullptr;
  std::vector<TScrollCode> Codes;
  const Integer* Answer = nullptr;
  Integer Changes = 0;
};

TEST_F(QvScrollBarTest, ANewBarIsHorizontalWithTheDefaultRange) {
  TqvScrollBar bar(nullptr);
  EXPECT_EQ(bar.GetKind(), sbHorizontal);
  EXPECT_EQ(bar.GetWidth(), 121);
  EXPECT_EQ(bar.GetHeight(), GetScrollBarMetrics().cy);
  EXPECT_EQ(bar.GetMin(), 0);
  EXPECT_EQ(bar.GetMax(), 100);
  EXPECT_EQ(bar.GetPosition(), 0);
  EXPECT_EQ(bar.GetPageSize(), 0);
  EXPECT_EQ(bar.GetSmallChange(), 1);
  EXPECT_EQ(bar.GetLargeChange(), 1);
  EXPECT_EQ(bar.GetMinThumbSize(), 8);
}

TEST_F(QvScrollBarTest, ARangeOutOfOrderIsRefusedAndChangesNothing) {
  Bar->SetParams(10, 50, 20, 5);
  const struct { Integer Min, Max, Page; } cases[] = {{60, 50, 5}, {10, 9, 0}, {0, 50, 51}};
  for (const auto& c : cases) {
    EXPECT_RAISES(Bar->SetParams(c.Min, c.Max, 20, c.Page), EInvalidOperation, "Scrollbar property out of range");
    EXPECT_EQ(Bar->GetMin(), 10);
    EXPECT_EQ(Bar->GetMax(), 50);
    EXPECT_EQ(Bar->GetPosition(), 20);
    EXPECT_EQ(Bar->GetPageSize(), 5);
  }
}

TEST_F(QvScrollBarTest, PositionsAreClampedButMayPassTheLastWholePage) {
  Bar->SetParams(0, 100, 500, 10);
  EXPECT_EQ(Bar->GetPosition(), 100);
  EXPECT_EQ(Bar->GetThumb().Right, TrackEnd());
  Bar->SetPosition(91);
  EXPECT_EQ(Bar->GetThumb().Right, TrackEnd());
  Bar->SetPosition(-5);
  EXPECT_EQ(Bar->GetPosition(), 0);
  EXPECT_EQ(Bar->GetThumb().Left, TrackStart());
}

// Whatever the range, the thumb lies inside the track and where its position says.
TEST_F(QvScrollBarTest, TheThumbStaysInTheTrackForEveryRange) {
  const struct {
    Integer Min, Max, Position, Page;
    bool AtStart, AtEnd;
  } cases[] = {
      {50, 100, 70, 80, true, false},                     // a page larger than the range
      {0, 100, 100, 100, false, true},                    // a page one short of the range
      {10, 10, 10, 0, true, false},                       // empty range, no page: thumb at the start
      {INT_MIN, INT_MAX, INT_MAX, 1 << 30, false, true},  // the whole 32-bit range
      {INT_MIN, INT_MAX, INT_MIN, 1 << 30, true, false},
      {INT_MIN, INT_MAX, INT_MAX, 0, false, true},
      {-2000000000, 2000000000, 2000000000, 1000, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Min << ".." << c.Max << " at " << c.Position << " page " << c.Page);
    Bar->SetParams(c.Min, c.Max, c.Position, c.Page);
    const TRect thumb = Bar->GetThumb();
    ASSERT_FALSE(IsRectEmpty(thumb));
    EXPECT_GE(thumb.Left, TrackStart());
    EXPECT_LE(thumb.Right, TrackEnd());
    EXPECT_GE(thumb.GetWidth(), Bar->GetMinThumbSize());
    if (c.AtStart) {
      EXPECT_EQ(thumb.Left, TrackStart());
    }
    if (c.AtEnd) {
      EXPECT_EQ(thumb.Right, TrackEnd());
    }
    EXPECT_EQ(Bar->GetFirstPageArea().Right, thumb.Left);
    EXPECT_EQ(Bar->GetSecondPageArea().Left, thumb.Right);
  }
}

TEST_F(QvScrollBarTest, NoThumbForAnEmptyPagedRangeAShortBarOrADisabledBar) {
  Bar->SetParams(10, 10, 10, 5);
  EXPECT_TRUE(IsRectEmpty(Bar->GetThumb()));
  EXPECT_EQ(Bar->HitTest(TPoint(100, 5)), sbpNone);
  Bar->SetParams(0, 100, 0, 0);
  Bar->SetBounds(20, 20, 20, Bar->GetHeight());
  EXPECT_EQ(Bar->GetFirstArrow(), TRect(0, 0, 10, Bar->GetHeight()));
  EXPECT_EQ(Bar->GetSecondArrow(), TRect(10, 0, 20, Bar->GetHeight()));
  EXPECT_TRUE(IsRectEmpty(Bar->GetThumb()));
  Bar->SetBounds(20, 20, 200, Bar->GetHeight());
  Bar->SetEnabled(false);
  EXPECT_TRUE(IsRectEmpty(Bar->GetThumb()));
  EXPECT_EQ(Bar->GetPartState(sbpLineUp), qbsDisabled);
  EXPECT_EQ(Bar->GetPartState(sbpLineDown), qbsDisabled);
}

TEST_F(QvScrollBarTest, ChangingKindSwapsWidthAndHeight) {
  const Integer h = Bar->GetHeight();
  Bar->SetKind(sbVertical);
  EXPECT_EQ(Bar->GetWidth(), h);
  EXPECT_EQ(Bar->GetHeight(), 200);
  EXPECT_EQ(Bar->GetSecondArrow().Bottom, 200);
}

TEST_F(QvScrollBarTest, ArrowAndPageClicksScrollOnceThenEndTheScroll) {
  Bar->SetParams(0, 100, 50, 10);
  Bar->SetLargeChange(10);
  const struct {
    TqvScrollBarPart Part;
    TScrollCode Code;
    Integer Expected;
  } cases[] = {{sbpLineDown, scLineDown, 51},
               {sbpLineUp, scLineUp, 50},
               {sbpPageDown, scPageDown, 60},
               {sbpPageUp, scPageUp, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    Codes.clear();
    Changes = 0;
    const TRect rects[] = {{},
                           Bar->GetFirstArrow(),
                           Bar->GetSecondArrow(),
                           Bar->GetThumb(),
                           Bar->GetFirstPageArea(),
                           Bar->GetSecondPageArea()};
    Click(Bar->GetHandle(), Centre(rects[c.Part]).X, Centre(rects[c.Part]).Y);
    EXPECT_EQ(Bar->GetPosition(), c.Expected);
    EXPECT_EQ(Codes, (std::vector<TScrollCode>{c.Code, scEndScroll}));
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(Bar->GetPressedPart(), sbpNone);
  }
}

TEST_F(QvScrollBarTest, HoldingAnArrowRepeatsAfter400ThenEvery60AndPausesOffIt) {
  const TPoint arrow = Centre(Bar->GetSecondArrow());
  Hold(arrow);
  EXPECT_EQ(Bar->GetPosition(), 1);
  EXPECT_EQ(Bar->GetPartState(sbpLineDown), qbsPressed);
  PumpFor(380);
  EXPECT_EQ(Bar->GetPosition(), 1);
  PumpFor(40);
  EXPECT_EQ(Bar->GetPosition(), 2);
  PumpFor(50);
  EXPECT_EQ(Bar->GetPosition(), 3);
  PumpFor(120);
  EXPECT_EQ(Bar->GetPosition(), 5);
  Slide(TPoint(arrow.X, arrow.Y + 60));  // off the bar
  PumpFor(300);
  EXPECT_EQ(Bar->GetPosition(), 5);
  Slide(arrow);
  PumpFor(70);
  EXPECT_EQ(Bar->GetPosition(), 6);
  Codes.clear();
  Let(arrow);
  EXPECT_EQ(Codes, (std::vector<TScrollCode>{scEndScroll}));
  PumpFor(300);
  EXPECT_EQ(Bar->GetPosition(), 6);
}

// A bar whose form is hidden while an arrow is held stops repeating, as one hidden itself does:
// it must not go on scrolling what nobody sees. Shown again, holding repeats as before.
TEST_F(QvScrollBarTest, HidingTheFormWhileAnArrowIsHeldStopsTheRepeat) {
  const TPoint arrow = Centre(Bar->GetSecondArrow());
  Hold(arrow);
  PumpFor(500);
  Form->Hide();
  PumpMessages();
  const Integer position = Bar->GetPosition();
  PumpFor(500);
  EXPECT_EQ(Bar->GetPosition(), position);
  EXPECT_NE(Bar->GetPartState(sbpLineDown), qbsPressed);
  Let(arrow);
  ShowForm();
  Hold(arrow);
  PumpFor(500);
  EXPECT_GT(Bar->GetPosition(), position + 1);
  Let(arrow);
}

TEST_F(QvScrollBarTest, PageRepeatsStopWhenTheThumbReachesTheCursor) {
  Bar->SetParams(0, 100, 0, 10);
  Bar->SetLargeChange(10);
  const TPoint target(TrackEnd() - 20, 5);
  Hold(target);
  PumpFor(2000);
  Let(target);
  EXPECT_LT(Bar->GetPosition(), 100);
  EXPECT_TRUE(PtInRect(Bar->GetThumb(), target) || Bar->GetThumb().Left > target.X);
}

TEST_F(QvScrollBarTest, DraggingTheThumbTracksAndReleasingReportsThePosition) {
  Bar->SetParams(0, 100, 0, 10);
  const TPoint from = Centre(Bar->GetThumb());
  Drag(Bar->GetHandle(), from, TPoint(from.X + 60, from.Y));
  EXPECT_EQ(Bar->GetThumb().Left, TrackStart() + 60);
  const Integer expected =
      static_cast<Integer>((91.0 * 60) / (TrackEnd() - TrackStart() - Bar->GetThumb().GetWidth()) + 0.5);
  EXPECT_EQ(Bar->GetPosition(), expected);
  ASSERT_GE(Codes.size(), 3u);
  EXPECT_EQ(Codes.front(), scTrack);
  EXPECT_EQ(Codes[Codes.size() - 2], scPosition);
  EXPECT_EQ(Codes.back(), scEndScroll);
  // Past the end the thumb stops at the second arrow.
  Drag(Bar->GetHandle(), Centre(Bar->GetThumb()), TPoint(TrackEnd() + 30, from.Y));
  EXPECT_EQ(Bar->GetThumb().Right, TrackEnd());
  EXPECT_EQ(Bar->GetPosition(), 91);
}

TEST_F(QvScrollBarTest, StrayingFromTheBarSnapsTheThumbBackUnlessTrackingIsUnlimited) {
  Bar->SetParams(0, 100, 20, 10);
  const TPoint from = Centre(Bar->GetThumb());
  const TPoint strays[] = {{from.X + 40, Bar->GetHeight() + 137}, {from.X + 40, -137}, {Bar->GetWidth() + 35, from.Y}};
  for (const TPoint& stray : strays) {
    Hold(from);
    Slide(TPoint(from.X + 40, from.Y));
    EXPECT_GT(Bar->GetPosition(), 20);
    Slide(stray);
    EXPECT_EQ(Bar->GetPosition(), 20);
    Let(stray);
    EXPECT_EQ(Bar->GetPosition(), 20);
  }
  Bar->SetUnlimitedTracking(true);
  const Integer thumbLeft = Bar->GetThumb().Left;
  Hold(from);
  Slide(TPoint(from.X + 40, from.Y + 300));
  EXPECT_EQ(Bar->GetThumb().Left, thumbLeft + 40);
  EXPECT_GT(Bar->GetPosition(), 20);
  Let(TPoint(from.X + 40, from.Y + 300));
}

// The thumb of a position past the last whole page sits where that page's does: a click on it
// that moves nothing must leave the position alone, as must a drag that comes back to its start.
TEST_F(QvScrollBarTest, ABareClickOrARoundTripOnTheThumbKeepsThePosition) {
  Bar->SetParams(0, 100, 100, 10);
  const TPoint on = Centre(Bar->GetThumb());
  Changes = 0;
  Click(Bar->GetHandle(), on.X, on.Y);
  EXPECT_EQ(Bar->GetPosition(), 100);
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(Codes, (std::vector<TScrollCode>{scTrack, scPosition, scEndScroll}));
  Hold(on);
  Slide(TPoint(on.X - 50, on.Y));
  EXPECT_LT(Bar->GetPosition(), 100);
  Slide(on);
  EXPECT_EQ(Bar->GetPosition(), 100);
  EXPECT_EQ(Bar->GetThumb().Right, TrackEnd());
  Let(on);
  EXPECT_EQ(Bar->GetPosition(), 100);
}

TEST_F(QvScrollBarTest, TheScrollHandlerMayChangeThePositionWithinTheRange) {
  const struct { Integer Answer, Expected, Changes; } cases[] = {{40, 40, 1}, {500, 100, 1}, {-3, 0, 1}, {100, 100, 0}};
  for (const auto& c : cases) {
    Bar->SetPosition(c.Expected == 100 && c.Changes == 0 ? 100 : 50);
    Changes = 0;
    Answer = &c.Answer;
    Bar->PerformScroll(scLineDown);
    Answer = nullptr;
    EXPECT_EQ(Bar->GetPosition(), c.Expected);
    EXPECT_EQ(Changes, c.Changes);
  }
}

TEST_F(QvScrollBarTest, LineScrollsAtTheEdgesOfTheWholeRangeDoNotWrap) {
  Bar->SetParams(INT_MIN, INT_MAX, INT_MAX, 0);
  Bar->SetSmallChange(100);
  Bar->PerformScroll(scLineDown);
  EXPECT_EQ(Bar->GetPosition(), INT_MAX);
  Bar->SetPosition(INT_MIN);
  Bar->PerformScroll(scLineUp);
  EXPECT_EQ(Bar->GetPosition(), INT_MIN);
  Bar->PerformScroll(scBottom);
  EXPECT_EQ(Bar->GetPosition(), INT_MAX);
}

TEST_F(QvScrollBarTest, DisablingTheBarStopsARunningPress) {
  Hold(Centre(Bar->GetSecondArrow()));
  EXPECT_EQ(Bar->GetPressedPart(), sbpLineDown);
  Codes.clear();
  Bar->SetEnabled(false);
  EXPECT_EQ(Bar->GetPressedPart(), sbpNone);
  EXPECT_EQ(Codes, (std::vector<TScrollCode>{scEndScroll}));
  PumpFor(1000);
  EXPECT_EQ(Bar->GetPosition(), 1);
  Let(Centre(Bar->GetSecondArrow()));
}

// A handler that raises as the thumb is let go is reported once, and the press ends with the
// button: the thumb no longer follows the mouse afterwards.
TEST_F(QvScrollBarTest, AReleaseWhoseScrollHandlerRaisesStillEndsTheDrag) {
  Bar->SetParams(0, 100, 30, 10);
  Integer reports = 0;
  App->SetOnException(TExceptionEvent::FromFunction([&](TObject*, Exception*) { ++reports; }));
  Bar->SetOnScroll(TScrollEvent::FromFunction([](TObject*, TScrollCode Code, Integer&) {
    if (Code == scPosition) throw Exception("the handler fails");
  }));
  const TPoint from = Centre(Bar->GetThumb());
  Hold(from);
  Slide(TPoint(from.X + 20, from.Y));
  Let(TPoint(from.X + 20, from.Y));
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(Bar->GetPressedPart(), sbpNone);
  const Integer released = Bar->GetPosition();
  const Integer thumbLeft = Bar->GetThumb().Left;
  Slide(TPoint(from.X + 60, from.Y));
  EXPECT_EQ(Bar->GetPosition(), released) << "a move without the button scrolls nothing";
  EXPECT_EQ(Bar->GetThumb().Left, thumbLeft);
}

// A scroll or change handler may free its bar (the list it scrolls closes): at the press, in the
// middle of the auto-repeat, or as the arrow or the thumb is let go. The bar touches nothing of
// itself afterwards, no mouse capture is left behind, and a new bar in its place scrolls as ever.
TEST_F(QvScrollBarTest, AHandlerMayFreeItsBarAtThePressMidRepeatOrAtTheRelease) {
  const struct {
    const char* Name;
    bool OnThumb;   // the thumb dragged, else the second arrow held
    bool OnChange;  // freed by OnChange, else by OnScroll with Code
    TScrollCode Code;
    Integer Nth;  // at the Nth such notice
  } cases[] = {{"press", false, false, scLineDown, 1},          {"repeat", false, false, scLineDown, 2},
               {"repeat's change", false, true, scLineDown, 2}, {"release", false, false, scEndScroll, 1},
               {"thumb press", true, false, scTrack, 1},        {"thumb release", true, false, scPosition, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!Bar) Bar = PlaceBar();
    PumpMessages();
    Bar->SetParams(0, 100, 30, 10);
    Integer heard = 0;
    auto freeAtNth = [this, &heard, nth = c.Nth] {
      if (++heard != nth) return;
      TqvScrollBar* doomed = std::exchange(Bar, nullptr);
      delete doomed;
    };
    if (c.OnChange)
      Bar->SetOnChange(TNotifyEvent::FromFunction([freeAtNth](TObject*) mutable { freeAtNth(); }));
    else
      Bar->SetOnScroll(
          TScrollEvent::FromFunction([freeAtNth, code = c.Code](TObject*, TScrollCode Code, Integer&) mutable {
            if (Code == code) freeAtNth();
          }));
    const TPoint from = Bar->ClientToScreen(Centre(c.OnThumb ? Bar->GetThumb() : Bar->GetSecondArrow()));
    const TPoint to(from.X + (c.OnThumb ? 20 : 0), from.Y);
    InjectMouse(from.X, from.Y, TMouseAction::Move);
    InjectMouse(from.X, from.Y, TMouseAction::LeftDown);
    PumpFor(c.OnThumb ? 10 : 500);
    InjectMouse(to.X, to.Y, TMouseAction::Move);
    InjectMouse(to.X, to.Y, TMouseAction::LeftUp);
    PumpFor(200);
    EXPECT_EQ(Bar, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
  }
  Bar = PlaceBar();
  PumpMessages();
  Click(Bar->GetHandle(), Centre(Bar->GetSecondArrow()).X, Centre(Bar->GetSecondArrow()).Y);
  EXPECT_EQ(Bar->GetPosition(), 1);
}

// A stored bar comes back with its range, kind and look; a bar of defaults stores none of them.
TEST_F(QvScrollBarTest, ABarIsReadFromAndWrittenToAFormDescription) {
  TqvScrollBar bar(nullptr);
  ReadComponentFromText(
      "object Bar: TqvScrollBar\n"
      "  Kind = sbVertical\n"
      "  LargeChange = 20\n"
      "  LookAndFeel.Kind = lfUltraFlat\n"
      "  Max = 500\n"
      "  PageSize = 50\n"
      "  Position = 600\n"
      "  UnlimitedTracking = True\n"
      "end\n",
      &bar);
  EXPECT_EQ(bar.GetKind(), sbVertical);
  EXPECT_EQ(bar.GetLargeChange(), 20);
  EXPECT_EQ(bar.GetLookAndFeel()->GetKind(), lfUltraFlat);
  EXPECT_EQ(bar.GetMax(), 500);
  EXPECT_EQ(bar.GetPageSize(), 50);
  EXPECT_EQ(bar.GetPosition(), 500);
  EXPECT_TRUE(bar.GetUnlimitedTracking());
  TqvScrollBar copy(nullptr);
  ReadComponentFromText(WriteComponentToText(&bar), &copy);
  EXPECT_EQ(WriteComponentToText(&copy), WriteComponentToText(&bar));
  EXPECT_EQ(copy.GetPosition(), 500);
  const String plain = WriteComponentToText(Bar);
  for (const char* name : {"Kind", "Max", "Position", "SmallChange", "UnlimitedTracking"})
    EXPECT_EQ(plain.find(name), String::npos) << name << " in " << plain;
}

// Only a painter that shows a hot state makes the thumb hot; leaving the bar cools every part.
TEST_F(QvScrollBarTest, HotTrackingFollowsTheCursorAndThePainter) {
  Bar->SetParams(0, 100, 30, 10);
  const struct {
    TqvLookAndFeelKind Kind;
    TqvButtonState Thumb;
  } cases[] = {{lfStandard, qbsNormal}, {lfUltraFlat, qbsHot}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    Bar->GetLookAndFeel()->SetKind(c.Kind);
    MoveMouse(Bar->GetHandle(), Centre(Bar->GetSecondArrow()).X, Centre(Bar->GetSecondArrow()).Y);
    RunIdle();
    EXPECT_EQ(Bar->GetHotPart(), sbpLineDown);
    EXPECT_EQ(Bar->GetPartState(sbpLineDown), qbsHot);
    EXPECT_EQ(Bar->GetPartState(sbpLineUp), qbsNormal);
    MoveMouse(Bar->GetHandle(), Centre(Bar->GetThumb()).X, Centre(Bar->GetThumb()).Y);
    EXPECT_EQ(Bar->GetHotPart(), sbpThumbnail);
    EXPECT_EQ(Bar->GetPartState(sbpThumbnail), c.Thumb);
    MoveMouse(Form->GetHandle(), 300, 200);
    RunIdle();
    EXPECT_EQ(Bar->GetHotPart(), sbpNone);
  }
}

// Bars of three looks, both kinds, a disabled one, an empty paged range and a hot arrow.
TEST_F(QvScrollBarTest, BarsLookAsTheirPaintersDrawThem) {
  Bar->SetParams(0, 100, 30, 10);
  const struct {
    TqvLookAndFeelKind Kind;
    TScrollBarKind Bar;
    Integer Left, Top, Min, Max, Position, Page;
    bool Enabled;
  } bars[] = {{lfFlat, sbHorizontal, 20, 60, 0, 100, 100, 0, true},
              {lfUltraFlat, sbHorizontal, 20, 100, 0, 100, 60, 40, true},
              {lfStandard, sbHorizontal, 20, 140, 0, 100, 50, 10, false},
              {lfStandard, sbHorizontal, 20, 180, 10, 10, 10, 5, true},
              {lfStandard, sbVertical, 260, 20, 0, 100, 20, 25, true},
              {lfUltraFlat, sbVertical, 300, 20, 0, 1000, 1000, 0, true}};
  for (const auto& b : bars) {
    auto* bar = new TqvScrollBar(Form);
    bar->SetParent(Form);
    bar->GetLookAndFeel()->SetKind(b.Kind);
    bar->SetKind(b.Bar);
    bar->SetBounds(b.Left, b.Top, b.Bar == sbHorizontal ? 200 : bar->GetWidth(),
                   b.Bar == sbHorizontal ? bar->GetHeight() : 200);
    bar->SetParams(b.Min, b.Max, b.Position, b.Page);
    bar->SetEnabled(b.Enabled);
  }
  Bar->GetLookAndFeel()->SetKind(lfUltraFlat);
  MoveMouse(Bar->GetHandle(), Centre(Bar->GetSecondArrow()).X, Centre(Bar->GetSecondArrow()).Y);
  PumpMessages();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "lookandfeel-scrollbars.png"));
}

}  // namespace
