// The bar's window: its border styles, when it is made again, and the colour painting gives it.

#include "platform/vcl/ExtCtrls.h"
#include "tests/navbar/NavbarFixture.h"

namespace {
// A bar that counts the windows made for it and records what reaches its default handling.
class TWatchedBar : public TZembar {
public:
  using TZembar::TZembar;
  Integer Created = 0;
  std::vector<UINT> Defaulted;
  // As the reader marks a component while it reads its description.
  void SetReading(bool On) {
    if (On)
      FComponentState << csLoading;
    else
      FComponentState >> csLoading;
  }
  void DefaultHandler(TMessage& Message) override {
    Defaulted.push_back(Message.Msg);
    TZembar::DefaultHandler(Message);
  }

protected:
  void CreateWnd() override {
    ++Created;
    TZembar::CreateWnd();
  }
};
}  // namespace

class NavbarWindowTest : public NavbarTest {
protected:
  TWatchedBar* Bar = nullptr;
  void SetUp() override {
    NavbarTest::SetUp();
    MainWindowBar();
    ShowForm();
    Bar = new TWatchedBar(Form);
    Bar->SetParent(Form);
    Bar->SetAlign(alRight);
    PumpMessages();
  }
  LONG Style() { return GetWindowLong(Bar->GetHandle(), GWL_STYLE); }
  LONG ExStyle() { return GetWindowLong(Bar->GetHandle(), GWL_EXSTYLE); }
};

TEST_F(NavbarWindowTest, SingleBorderIsTheClientEdgeWhenThreeDimensional) {
  struct Case {
    TBorderStyle Border;
    bool Ctl3D;
    bool WsBorder, ClientEdge;
  } cases[] = {
      {bsNone, true, false, false},
      {bsNone, false, false, false},
      {bsSingle, true, false, true},
      {bsSingle, false, true, false},
  };
  for (const Case& c : cases) {
    Bar->SetCtl3D(c.Ctl3D);
    Bar->SetBorderStyle(c.Border);
    PumpMessages();
    SCOPED_TRACE(testing::Message() << "border " << c.Border << " ctl3d " << c.Ctl3D);
    EXPECT_EQ((Style() & WS_BORDER) != 0, c.WsBorder);
    EXPECT_EQ((ExStyle() & WS_EX_CLIENTEDGE) != 0, c.ClientEdge);
    // The frame takes its pixels from the client area.
    Integer frame = c.ClientEdge ? 2 * GetSystemMetrics(SM_CXEDGE) : c.WsBorder ? 2 : 0;
    EXPECT_EQ(Bar->GetClientWidth(), Bar->GetWidth() - frame);
  }
}

TEST_F(NavbarWindowTest, WindowIsMadeAgainForItsBorderAndThreeDimensionalLook) {
  Integer made = Bar->Created;
  Bar->SetCtl3D(false);  // no single border: the look changes nothing in the window
  EXPECT_EQ(Bar->Created, made);
  Bar->SetBorderStyle(bsSingle);
  EXPECT_EQ(Bar->Created, ++made);
  Bar->SetCtl3D(true);
  PumpMessages();
  EXPECT_EQ(Bar->Created, ++made);
  EXPECT_TRUE(ExStyle() & WS_EX_CLIENTEDGE);
  Bar->SetBorderWidth(3);
  PumpMessages();
  EXPECT_EQ(Bar->Created, ++made);
  EXPECT_EQ(Bar->GetBorderWidth(), 3);
  EXPECT_NE(WriteComponentToText(Bar).find("BorderWidth = 3"), String::npos);
}

TEST_F(NavbarWindowTest, PaintTakesTheBackgroundColourWithoutMakingTheWindowAgain) {
  Integer made = Bar->Created;
  HWND before = Bar->GetHandle();
  EXPECT_EQ(Bar->GetColor(), clGray);  // Background's initial colour, from the first paint
  Bar->GetBackground()->SetColor(clTeal);
  EXPECT_EQ(Bar->GetColor(), clGray);  // until it paints
  PumpMessages();
  EXPECT_EQ(Bar->GetColor(), clTeal);
  EXPECT_EQ(Bar->Created, made);
  EXPECT_EQ(Bar->GetHandle(), before);
  // A colour given from outside makes the window again; the next paint takes Background's back.
  Bar->SetColor(clYellow);
  EXPECT_EQ(Bar->Created, made + 1);
  PumpMessages();
  EXPECT_EQ(Bar->GetColor(), clTeal);
  EXPECT_EQ(Bar->Created, made + 1);
  EXPECT_TRUE(IsWindowVisible(Bar->GetHandle()));
}

TEST_F(NavbarWindowTest, SystemColourChangeReachesTheDefaultHandlingUnlessLoading) {
  Bar->Defaulted.clear();
  Bar->Perform(CM_SYSCOLORCHANGE);
  EXPECT_EQ(std::count(Bar->Defaulted.begin(), Bar->Defaulted.end(), UINT(WM_SYSCOLORCHANGE)), 1);
  // While it is read from a description the bar leaves the window alone.
  Bar->Defaulted.clear();
  Bar->SetReading(true);
  Bar->Perform(CM_SYSCOLORCHANGE);
  Bar->SetReading(false);
  EXPECT_EQ(std::count(Bar->Defaulted.begin(), Bar->Defaulted.end(), UINT(WM_SYSCOLORCHANGE)), 0);
}

// Controls aligned inside the bar keep clear of its border width and both bevels.
TEST_F(NavbarWindowTest, AlignedChildrenStayInsideTheBevels) {
  auto* child = new TPanel(Form);
  child->SetParent(Bar);
  child->SetAlign(alClient);
  Bar->SetBevelOuter(bvRaised);
  Bar->SetBevelInner(bvLowered);
  Bar->SetBevelWidth(2);
  Bar->SetBorderWidth(3);
  Bar->Realign();
  PumpMessages();
  const Integer inset = 3 + 2 + 2;
  EXPECT_EQ(child->GetBoundsRect(), TRect(inset, inset, Bar->GetClientWidth() - inset, Bar->GetClientHeight() - inset));
}
