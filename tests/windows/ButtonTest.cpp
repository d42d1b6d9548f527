// The BUTTON class: clicks, check states, radio groups, keys, owner drawing and the look.

#include "platform/testing/TestPixels.h"
#include "platform/windows/StdCtrls.h"
#include "tests/windows/WinFixture.h"

namespace {

class ButtonTest : public WinTest {
protected:
  HWND Parent = nullptr;

  HWND MakeButton(DWORD style, int id = 1, RECT r = {10, 10, 110, 33}, const char* text = "&Button") {
    if (!Parent) Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    return CreateWindowEx(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, r.Left, r.Top, r.Right - r.Left,
                          r.Bottom - r.Top, Parent, reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
  }
  void ClickAt(HWND b, int dx = 5, int dy = 5) {
    POINT p{dx, dy};
    ClientToScreen(b, &p);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    Pump();
    Backend.AdvanceClock(1000);  // the next click is a new one
  }
  static int Clicks(HWND b, int code = BN_CLICKED) {
    int n = 0;
    for (const Logged& l : Log)
      if (l.Msg == WM_COMMAND && L(l.LParam) == b && HIWORD(l.WParam) == code) ++n;
    return n;
  }
  static LRESULT Check(HWND b) { return SendMessage(b, BM_GETCHECK, 0, 0); }
};

TEST_F(ButtonTest, EachClickActsOnceWithTheStyleStates) {
  struct Case {
    DWORD Style;
    std::vector<LRESULT> Checks;  // after each of three clicks
  };
  const Case cases[] = {
      {BS_PUSHBUTTON, {0, 0, 0}},
      {BS_CHECKBOX, {0, 0, 0}},  // not automatic: the owner decides
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED, BST_CHECKED}},
  };
  for (const Case& c : cases) {
    HWND b = MakeButton(c.Style | WS_GROUP);
    Log.clear();
    for (int i = 0; i < 3; ++i) {
      ClickAt(b);
      EXPECT_EQ(Check(b), c.Checks[size_t(i)]) << c.Style << " click " << i;
    }
    EXPECT_EQ(Clicks(b), 3) << c.Style;
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, ReleasingOutsideDoesNotClick) {
  HWND b = MakeButton(BS_AUTOCHECKBOX);
  POINT in{5, 5}, out{300, 300};
  ClientToScreen(b, &in);
  ClientToScreen(b, &out);
  Log.clear();
  InjectMouse(in.X, in.Y, TMouseAction::LeftDown);
  Pump();
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  InjectMouse(out.X, out.Y, TMouseAction::Move);
  Pump();
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0u);
  InjectMouse(out.X, out.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(Clicks(b), 0);
  EXPECT_EQ(Check(b), BST_UNCHECKED);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ButtonTest, SpaceActsOnceOnReleaseWhateverTheRepeats) {
  HWND b = MakeButton(BS_AUTOCHECKBOX);
  SetFocus(b);
  Log.clear();
  InjectKey(VK_SPACE, true);
  InjectKey(VK_SPACE, true);  // auto-repeat
  InjectKey(VK_SPACE, true);
  Pump();
  EXPECT_EQ(Clicks(b), 0);
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), LRESULT(BST_PUSHED | BST_FOCUS));
  InjectKey(VK_SPACE, false);
  Pump();
  EXPECT_EQ(Clicks(b), 1);
  EXPECT_EQ(Check(b), BST_CHECKED);
  EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), LRESULT(BST_CHECKED | BST_FOCUS));
}

// An owner that takes Space's release itself (and lets the button go with BM_SETSTATE).
WNDPROC gButtonProc;
LRESULT SpaceReleaseTaker(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYUP && w == VK_SPACE) return SendMessage(h, BM_SETSTATE, FALSE, 0);
  return CallWindowProc(gButtonProc, h, m, w, l);
}

TEST_F(ButtonTest, ANewSpacePressPushesAgainAfterAReleaseItNeverHeard) {
  HWND b = MakeButton(BS_3STATE);
  gButtonProc = WNDPROC::FromLongPtr(SetWindowLongPtr(b, GWLP_WNDPROC, WNDPROC(SpaceReleaseTaker).ToLongPtr()));
  SetFocus(b);
  Log.clear();
  for (int press = 0; press < 2; ++press) {
    InjectKey(VK_SPACE, true);
    Pump();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED) << press;
    InjectKey(VK_SPACE, false);
    Pump();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0u) << press;
  }
  EXPECT_EQ(Clicks(b), 0) << "the owner took the releases";
  SetWindowLongPtr(b, GWLP_WNDPROC, gButtonProc.ToLongPtr());
}

TEST_F(ButtonTest, AutoRadioButtonsUncheckTheirGroupOnly) {
  HWND r1 = MakeButton(BS_AUTORADIOBUTTON | WS_GROUP, 1, {10, 10, 110, 30});
  HWND r2 = MakeButton(BS_AUTORADIOBUTTON, 2, {10, 40, 110, 60});
  HWND r3 = MakeButton(BS_AUTORADIOBUTTON, 3, {10, 70, 110, 90});
  HWND other = MakeButton(BS_AUTORADIOBUTTON | WS_GROUP, 4, {10, 100, 110, 120});
  // Groups run along the sibling order; keep it the creation order, as a dialog has it.
  for (HWND h : {r1, r2, r3, other}) SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ClickAt(other);
  ClickAt(r1);
  EXPECT_EQ(Check(r1), BST_CHECKED);
  ClickAt(r3);
  EXPECT_EQ(Check(r1), BST_UNCHECKED);
  EXPECT_EQ(Check(r2), BST_UNCHECKED);
  EXPECT_EQ(Check(r3), BST_CHECKED);
  EXPECT_EQ(Check(other), BST_CHECKED);
  ClickAt(r2);
  EXPECT_EQ(Check(r3), BST_UNCHECKED);
  EXPECT_EQ(Check(r2), BST_CHECKED);
}

TEST_F(ButtonTest, SetCheckAndClickMessages) {
  HWND box = MakeButton(BS_3STATE);
  SendMessage(box, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(Check(box), BST_INDETERMINATE);
  HWND two = MakeButton(BS_CHECKBOX, 2, {10, 40, 110, 60});
  SendMessage(two, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(Check(two), BST_CHECKED);  // two states only
  HWND push = MakeButton(BS_PUSHBUTTON, 3, {10, 70, 110, 90});
  SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(Check(push), 0);
  Log.clear();
  SendMessage(two, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks(two), 1);
  SendMessage(push, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(SendMessage(push, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  EnableWindow(push, FALSE);
  SendMessage(push, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks(push), 0);
}

TEST_F(ButtonTest, DialogCodesByStyle) {
  struct Case {
    DWORD Style;
    LRESULT Code;
  };
  const Case cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_AUTOCHECKBOX, DLGC_BUTTON},
      {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_GROUPBOX, DLGC_STATIC},
      {BS_OWNERDRAW, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
  };
  for (const Case& c : cases) {
    HWND b = MakeButton(c.Style);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.Code) << c.Style;
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, TheDefaultButtonWearsABlackFrame) {
  HWND def = MakeButton(BS_DEFPUSHBUTTON);
  HWND plain = MakeButton(BS_PUSHBUTTON, 2, {10, 40, 110, 63});
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  EXPECT_EQ(PaintedPixel(def, 0, 0), frame);
  EXPECT_EQ(PaintedPixel(def, 99, 22), frame);
  EXPECT_NE(PaintedPixel(plain, 0, 0), frame);
  EXPECT_EQ(PaintedPixel(plain, 50, 2), PaintedPixel(def, 50, 3));  // the edge moved in by one
  SendMessage(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_EQ(PaintedPixel(def, 0, 0), PaintedPixel(plain, 0, 0));
  EXPECT_EQ(SendMessage(def, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON));
}

TEST_F(ButtonTest, OwnerDrawnButtonsHearPressAndFocus) {
  struct Draw {
    UINT Action, State;
  };
  std::vector<Draw> draws;
  Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
  Handlers[Parent] = [&](UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m != WM_DRAWITEM) return std::nullopt;
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    EXPECT_EQ(dis->CtlType, UINT(ODT_BUTTON));
    draws.push_back({dis->itemAction, dis->itemState});
    return TRUE;
  };
  HWND b = MakeButton(BS_OWNERDRAW);
  UpdateWindow(b);
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().Action, UINT(ODA_DRAWENTIRE));
  draws.clear();
  POINT p{5, 5};
  ClientToScreen(b, &p);
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  Pump();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].Action, UINT(ODA_FOCUS));
  EXPECT_EQ(draws[0].State, UINT(ODS_FOCUS));
  EXPECT_EQ(draws[1].Action, UINT(ODA_SELECT));
  EXPECT_EQ(draws[1].State, UINT(ODS_SELECTED | ODS_FOCUS));
  InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(draws.back().State, UINT(ODS_FOCUS));
}

TEST_F(ButtonTest, NotifyStyleReportsFocusAndDoubleClicks) {
  HWND b = MakeButton(BS_PUSHBUTTON | BS_NOTIFY);
  HWND quiet = MakeButton(BS_PUSHBUTTON, 2, {10, 40, 110, 63});
  Log.clear();
  POINT p{5, 5};
  ClientToScreen(b, &p);
  for (int i = 0; i < 2; ++i) {
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  }
  Pump();
  EXPECT_EQ(Clicks(b, BN_SETFOCUS), 1);
  EXPECT_EQ(Clicks(b, BN_DOUBLECLICKED), 1);
  EXPECT_EQ(Clicks(b, BN_CLICKED), 2);  // a double click is two clicks
  SetFocus(quiet);
  EXPECT_EQ(Clicks(b, BN_KILLFOCUS), 1);
  EXPECT_EQ(Clicks(quiet, BN_SETFOCUS), 0);
}

TEST_F(ButtonTest, GroupBoxesLetClicksThrough) {
  HWND group = MakeButton(BS_GROUPBOX, 1, {10, 10, 200, 150}, "Group");
  POINT p{50, 50};
  ClientToScreen(group, &p);
  EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, PointToLParam(p.X, p.Y)), LRESULT(HTTRANSPARENT));
  Log.clear();
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  Pump();
  auto downs = Only({WM_LBUTTONDOWN});
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].Hwnd, Parent);
}

}  // namespace
