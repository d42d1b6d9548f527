#include <gtest/gtest.h>

#include "lookandfeel/qvControls.h"
#include "lookandfeel/qvPopupWindow.h"
#include "tests/lookandfeel/QvFormTest.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/windows/WindowBackend.h"

namespace {

struct PositionCase {
  const char* Name;
  TqvPopupPlacement Placement;
  TRect Owner;
  Integer Width, Height;
  TRect WorkArea;
  TPoint Expected;
};

// Work area 0,0 - 1000,800 unless a case says otherwise; the popup is 200 x 100.
const PositionCase kPositions[] = {
    {"below, fits", {phaLeft, pvaBottom, pdirVertical}, {100, 100, 300, 120}, 200, 100, {0, 0, 1000, 800}, {100, 120}},
    {"below near the bottom, more room above: above",
     {phaLeft, pvaBottom, pdirVertical},
     {100, 750, 300, 770},
     200,
     100,
     {0, 0, 1000, 800},
     {100, 650}},
    {"below near the bottom, no more room above: stays below",
     {phaLeft, pvaBottom, pdirVertical},
     {100, 10, 300, 770},
     200,
     100,
     {0, 0, 1000, 800},
     {100, 770}},
    {"above near the top, more room below: below",
     {phaLeft, pvaTop, pdirVertical},
     {100, 20, 300, 40},
     200,
     100,
     {0, 0, 1000, 800},
     {100, 40}},
    {"right-aligned",
     {phaRight, pvaBottom, pdirVertical},
     {100, 100, 400, 120},
     200,
     100,
     {0, 0, 1000, 800},
     {200, 120}},
    {"wider than the room on the right: pushed left",
     {phaLeft, pvaBottom, pdirVertical},
     {900, 100, 950, 120},
     200,
     100,
     {0, 0, 1000, 800},
     {800, 120}},
    {"never starts left of the work area",
     {phaRight, pvaBottom, pdirVertical},
     {10, 100, 50, 120},
     200,
     100,
     {0, 0, 1000, 800},
     {0, 120}},
    {"centred under the owner",
     {phaCenter, pvaBottom, pdirVertical},
     {100, 100, 300, 120},
     100,
     100,
     {0, 0, 1000, 800},
     {150, 120}},
    {"beside on the right",
     {phaRight, pvaTop, pdirHorizontal},
     {100, 100, 300, 120},
     200,
     100,
     {0, 0, 1000, 800},
     {300, 100}},
    {"beside on the right near the edge, more room left: left",
     {phaRight, pvaTop, pdirHorizontal},
     {700, 100, 900, 120},
     200,
     100,
     {0, 0, 1000, 800},
     {500, 100}},
    {"beside, clamped up from the bottom",
     {phaRight, pvaTop, pdirHorizontal},
     {100, 750, 300, 770},
     200,
     100,
     {0, 0, 1000, 800},
     {300, 700}},
    {"a work area of zero size: across the direction at its corner",
     {phaLeft, pvaBottom, pdirVertical},
     {100, 100, 300, 120},
     200,
     100,
     {50, 60, 50, 60},
     {50, 0}},
    {"a work area of negative size: its corner",
     {phaCenter, pvaCenter, pdirHorizontal},
     {100, 100, 300, 120},
     200,
     100,
     {50, 60, -40, -30},
     {50, 60}},
    {"a popup of zero size",
     {phaLeft, pvaBottom, pdirVertical},
     {100, 100, 300, 120},
     0,
     0,
     {0, 0, 1000, 800},
     {100, 120}},
};

TEST(QvPopupPosition, PlacesFlipsAndClamps) {
  for (const auto& c : kPositions) {
    std::vector<TPoint> asked;
    const TPoint p = CalculatePopupPosition(c.Placement, c.Owner, c.Width, c.Height, [&](const TPoint& o) {
      asked.push_back(o);
      return c.WorkArea;
    });
    EXPECT_EQ(p, c.Expected) << c.Name;
    EXPECT_EQ(asked.size(), 1u) << c.Name << ": the work area is looked up once";
  }
}

class QvPopupWindowTest : public QvFormTest {
protected:
  void SetUp() override {
    QvFormTest::SetUp();
    Edit = Place<TEdit>(Bounds(10, 10, 120, 21));
    ShowForm();
  }
  void TearDown() override {
    Popup.reset();
    QvFormTest::TearDown();
  }
  // A popup under the edit with one button of 80 x 20 inside.
  void MakePopup(TqvPopupBorderStyle Style) {
    Popup = std::make_unique<TqvPopupWindow>();
    Popup->SetPopupBorderStyle(Style);
    Popup->SetBorderGap(2);
    Popup->SetOwnerControlParent(Form);
    Popup->SetOwnerRect(Edit->GetBoundsRect());
    Button = new TButton(Popup.get());
    Button->SetParent(Popup.get());
    Button->SetBounds(0, 0, 80, 20);
  }
  TEdit* Edit = nullptr;
  std::unique_ptr<TqvPopupWindow> Popup;
  TButton* Button = nullptr;
};

TEST_F(QvPopupWindowTest, ShowsUnderItsOwnerSizedAroundItsChildren) {
  MakePopup(pbst3D);
  Popup->ShowPopup();
  PumpMessages();
  EXPECT_TRUE(Popup->GetVisible());
  const TPoint below = Form->ClientToScreen(TPoint(10, 31));
  EXPECT_EQ(Popup->GetLeft(), below.X);
  EXPECT_EQ(Popup->GetTop(), below.Y);
  EXPECT_EQ(Popup->GetWidth(), 4 + 80 + 4) << "frame 2 and gap 2 on both sides";
  EXPECT_EQ(Popup->GetHeight(), 4 + 20 + 4);
  EXPECT_EQ(Button->GetLeft(), 4);

  // Shown again: the children are not pushed further in and the size stays.
  Popup->ClosePopup();
  EXPECT_FALSE(Popup->GetVisible());
  Popup->ShowPopup();
  EXPECT_EQ(Button->GetLeft(), 4);
  EXPECT_EQ(Button->GetTop(), 4);
  EXPECT_EQ(Popup->GetWidth(), 88);
}

TEST_F(QvPopupWindowTest, FrameWidthFollowsTheBorderStyle) {
  const std::pair<TqvPopupBorderStyle, Integer> cases[] = {{pbstNone, 0}, {pbstSingle, 1}, {pbstFlat, 1}, {pbst3D, 2}};
  for (const auto& [style, width] : cases) {
    MakePopup(style);
    for (Integer side = 0; side < 4; ++side) {
      EXPECT_EQ(Popup->GetFrameWidth(side), width) << style;
      EXPECT_EQ(Popup->GetClientOffset(side), width + 2) << style;
    }
  }
}

TEST_F(QvPopupWindowTest, TheFormItCameFromKeepsAnActiveCaption) {
  ASSERT_TRUE(Form->GetActive());
  MakePopup(pbstSingle);
  Form->NcActivate.clear();
  Popup->ShowPopup();
  PumpMessages();
  ASSERT_TRUE(Popup->GetActive()) << "showing activates the popup";
  ASSERT_FALSE(Form->NcActivate.empty());
  EXPECT_EQ(Form->NcActivate.back(), 1u) << "the caption of the form the popup came from stays active";
}

TEST_F(QvPopupWindowTest, AClickOutsideClosesIt) {
  MakePopup(pbstSingle);
  Popup->ShowPopup();
  PumpMessages();
  ASSERT_TRUE(Popup->GetActive());
  Click(Form->GetHandle(), 200, 150);
  EXPECT_FALSE(Popup->GetVisible()) << "the click activated the form, which closed the popup";
  EXPECT_TRUE(Form->GetActive());
}

TEST_F(QvPopupWindowTest, SwitchingToAnotherProgramClosesIt) {
  MakePopup(pbstSingle);
  Popup->ShowPopup();
  PumpMessages();
  ASSERT_TRUE(Popup->GetVisible());
  NotifyAppDeactivated();
  PumpMessages();
  EXPECT_FALSE(Popup->GetVisible());
}

}  // namespace
