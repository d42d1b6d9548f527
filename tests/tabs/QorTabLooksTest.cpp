// The tab strip's looks, compared with their reference pictures: the five shapes on the four
// sides, several rows, and the scroll arrows with the close and menu buttons.

#include <gtest/gtest.h>

#include "controls/tabs/QorTabs.h"
#include "tests/Screenshots.h"
#include "tests/tabs/TabsFixture.h"

namespace {

class QorTabLooksTest : public TabsTest {
protected:
  TForm* Form = nullptr;

  void SetUp() override {
    TabsTest::SetUp();
    Form = TForm::CreateNew(App.get());
  }
  TQorCustomTabControl* Strip(const TRect& bounds, TQorTabStyle style, TQorTabOrientation side,
                              std::initializer_list<const char*> captions, Integer selected) {
    auto* s = new TQorCustomTabControl(Form);
    s->SetBoundsRect(bounds);
    s->SetTabStop(false);
    s->SetTabStyle(style);
    s->SetTabOrientation(side);
    if (side == toLeft || side == toRight) s->SetTextOrientation(orVertical);
    for (const char* c : captions) {
      auto* t = new TQorTabData;
      t->SetCaption(c);
      s->GetTabs()->Add(t);
    }
    s->SetParent(Form);
    s->SetTabIndex(selected);
    return s;
  }
  void ShowForm() {
    Form->Show();
    Pump();
    FlushWindowSurfaces();
  }
};

TEST_F(QorTabLooksTest, FiveShapesOnFourSides) {
  const TQorTabStyle styles[] = {tsSingleSlant, tsDoubleSlant, tsCutCorner, tsRoundCorners, tsBackSlant};
  const TQorTabOrientation sides[] = {toTop, toLeft, toRight, toBottom};
  // Side strips need more height for the same tabs than top and bottom strips need width.
  const Integer tops[] = {8, 108, 278, 448}, heights[] = {92, 162, 162, 92};
  Form->SetBounds(0, 0, 5 * 160 + 20, 590);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col)
      Strip(Bounds(8 + col * 160, tops[row], 150, heights[row]), styles[col], sides[row], {"Ab", "Cde", "F"}, 1);
  ShowForm();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "tabs-shapes.png"));
}

TEST_F(QorTabLooksTest, RowsAndScrollArrowsOnFourSides) {
  const TQorTabOrientation sides[] = {toTop, toLeft, toBottom, toRight};
  Form->SetBounds(0, 0, 4 * 170 + 20, 2 * 170 + 40);
  for (int i = 0; i < 4; ++i) {
    TQorCustomTabControl* rows = Strip(Bounds(8 + i * 170, 8, 160, 160), tsSingleSlant, sides[i],
                                       {"One", "Two", "Three", "Four", "Five", "Six"}, 4);
    rows->SetMultiLine(true);
    TQorCustomTabControl* scrolled =
        Strip(Bounds(8 + i * 170, 178, 160, 160), tsDoubleSlant, sides[i], {"A", "B", "C", "D", "E", "F", "G", "H"}, 0);
    scrolled->SetShowCloseButton(true);
    scrolled->SetShowMenuButton(true);
  }
  ShowForm();
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "tabs-rows-and-scrolling.png"));
}

}  // namespace
