#include <gtest/gtest.h>

#include "grid/base/ToolCtrlsWubDropDowns.h"
#include "platform/rtl/Format.h"
#include "platform/testing/TestPixels.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/Screenshots.h"
#include "tests/gridbase/SolidImages.h"
#include "tests/vcl/VclFixture.h"

namespace {

const std::vector<TMonitorConfig> kOneScreen = {{{0, 0, 1024, 768}, {0, 0, 1024, 738}}};

// An edit that drops a list down below itself, as the editors do: F4 opens it, the arrows move in
// it, Enter or a click takes the item, Esc closes it without taking anything. The edit keeps the
// focus all along and hands the list the keys it wants it to see.
class TDropDownEdit : public TEdit, public IDropDownOwnerWub {
  VCL_DECLARE_CLASS(TDropDownEdit, TEdit)
public:
  explicit TDropDownEdit(TComponent* AOwner) : TEdit(AOwner) {
    List = new TPopupListboxWub(this);
    List->SetVisible(false);
    List->SetOnMouseUp(TMouseEvent::FromFunction([this](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) {
      if (List->GetCloseOnMouseUp() && List->ItemAtPos(TPoint(X, Y), true) >= 0) CloseUp(true);
    }));
  }
  void DropDown() {
    List->SetParent(TEdit::GetParentForm());
    List->SetWidth(GetWidth() + 40);
    List->SetRowCount(std::min<Integer>(List->GetItems()->GetCount(), 6));
    TPoint at = PositionDropDownForControl(this, List, taLeftJustify);
    List->SetBounds(at.X, at.Y, List->GetWidth(), List->GetHeight());
    List->SetItemIndex(List->GetItems()->IndexOf(GetText()));
    List->SetVisible(true);
  }
  void CloseUp(bool Accept) override {
    if (!List->GetVisible()) return;
    List->SetVisible(false);
    Integer index = List->GetItemIndex();
    if (Accept && index >= 0) SetText(List->GetItems()->Get(index));
    ++Closed;
  }
  TPopupListboxWub* List;
  int Closed = 0;

protected:
  void KeyDown(Word& Key, TShiftState Shift) override {
    TEdit::KeyDown(Key, Shift);
    bool open = List->GetVisible();
    if (Key == VK_F4 && !open)
      DropDown();
    else if (open && (Key == VK_UP || Key == VK_DOWN))
      SendMessage(List->GetHandle(), WM_KEYDOWN, Key, 0);
    else if (open && (Key == VK_RETURN || Key == VK_ESCAPE))
      CloseUp(Key == VK_RETURN);
    else
      return;
    Key = 0;
  }
  void KeyPress(WideChar& Key) override {
    TEdit::KeyPress(Key);
    if (!List->GetVisible() || Key < 32) return;
    SendMessage(List->GetHandle(), WM_CHAR, Key, 0);
    Key = 0;
  }
};
VCL_IMPLEMENT_CLASS(TDropDownEdit)

class DropDownsTest : public FormTest {
protected:
  void TearDown() override {
    SetMonitors(kOneScreen);
    FormTest::TearDown();
  }
  // A pop-up list of the form with Count items "Item 0".. and rows of 16 pixels.
  TPopupListboxWub* MakeList(int Count) {
    auto* list = new TPopupListboxWub(Form);
    list->SetParent(Form);
    for (int i = 0; i < Count; ++i) list->GetItems()->Add("Item " + IntToStr(i));
    list->HandleNeeded();
    return list;
  }
  // Presses at From (client point of Control), moves by Offset in five steps and releases.
  void DragBy(TControl* Control, TPoint From, TPoint Offset) {
    TPoint start = At(Control, From.X, From.Y);
    InjectMouse(start.X, start.Y, TMouseAction::Move);
    InjectMouse(start.X, start.Y, TMouseAction::LeftDown);
    Pump();
    for (int i = 1; i <= 5; ++i) {
      InjectMouse(start.X + Offset.X * i / 5, start.Y + Offset.Y * i / 5, TMouseAction::Move);
      Pump();
    }
    InjectMouse(start.X + Offset.X, start.Y + Offset.Y, TMouseAction::LeftUp);
    Pump();
  }
  // A character as the editor hands it on while it reads the typed key from the queue.
  void Char(TWinControl* Control, char16_t C) {
    PostMessage(Control->GetHandle(), WM_CHAR, WPARAM(C), 0);
    Pump();
  }
};

// ---- Placement ---------------------------------------------------------------------------------

TEST_F(DropDownsTest, PlacementKeepsTheDropDownInsideTheNearestWorkArea) {
  // A second screen to the right whose task bar is at the top.
  SetMonitors({{{0, 0, 1024, 768}, {0, 0, 1024, 738}}, {{1024, 0, 2048, 768}, {1024, 40, 2048, 768}}});
  Show();
  struct Case {
    const char* what;
    TRect master;
    int rows, width;
    TAlignment align;
    TPoint at;
    int height, placedWidth;
    TSizeGripCornerWub grip;
  } cases[] = {
      {"room below", {100, 100, 200, 120}, 10, 120, taLeftJustify, {100, 120}, 164, 120, sgcBottomRightWub},
      {"only room above", {100, 700, 200, 720}, 10, 120, taLeftJustify, {100, 536}, 164, 120, sgcTopRightWub},
      // 484 high: 338 below, 380 above; shrunk to the 23 whole rows that fit above.
      {"room on neither side", {100, 380, 200, 400}, 30, 120, taLeftJustify, {100, 8}, 372, 120, sgcTopRightWub},
      {"past the right edge", {960, 100, 1010, 120}, 10, 120, taLeftJustify, {904, 120}, 164, 120, sgcBottomLeftWub},
      {"right-aligned past the left edge",
       {10, 100, 60, 120},
       10,
       120,
       taRightJustify,
       {0, 120},
       164,
       120,
       sgcBottomRightWub},
      {"right-aligned", {300, 100, 400, 120}, 10, 120, taRightJustify, {280, 120}, 164, 120, sgcBottomLeftWub},
      {"centred", {300, 100, 400, 120}, 10, 120, taCenter, {290, 120}, 164, 120, sgcBottomRightWub},
      {"second screen, its task bar on top",
       {1100, 60, 1200, 80},
       30,
       120,
       taLeftJustify,
       {1100, 80},
       484,
       120,
       sgcBottomRightWub},
      {"second screen, above is only 20 high",
       {1100, 60, 1200, 80},
       45,
       120,
       taLeftJustify,
       {1100, 80},
       676,
       120,
       sgcBottomRightWub},
      {"wider than the screen",
       {1100, 100, 1200, 120},
       10,
       1100,
       taLeftJustify,
       {1024, 120},
       164,
       1024,
       sgcBottomLeftWub},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPopupListboxWub* list = MakeList(50);
    list->SetWidth(c.width);
    list->SetRowCount(c.rows);
    TPoint at = PositionDropDownForRect(c.master, list, c.align);
    EXPECT_EQ(at, c.at);
    EXPECT_EQ(list->GetHeight(), c.height);
    EXPECT_EQ(list->GetWidth(), c.placedWidth);
    EXPECT_EQ(list->GetSizeGrip()->GetCorner(), c.grip);
    delete list;
  }
}

TEST_F(DropDownsTest, TheGripFlipsOnlyToACornerOnTheSideNamed) {
  Show();
  TPopupListboxWub* list = MakeList(3);
  TSizeGripWub* grip = list->GetSizeGrip();
  struct Case {
    TSizeGripCornerWub from;
    int side;
    TSizeGripCornerWub to;
  } cases[] = {
      {sgcTopRightWub, 0, sgcTopLeftWub},       {sgcBottomRightWub, 0, sgcBottomLeftWub},
      {sgcTopLeftWub, 0, sgcTopLeftWub},        {sgcTopLeftWub, 1, sgcTopRightWub},
      {sgcBottomLeftWub, 1, sgcBottomRightWub}, {sgcBottomRightWub, 1, sgcBottomRightWub},
      {sgcBottomRightWub, 2, sgcTopRightWub},   {sgcBottomLeftWub, 2, sgcTopLeftWub},
      {sgcTopLeftWub, 2, sgcTopLeftWub},        {sgcTopRightWub, 3, sgcBottomRightWub},
      {sgcTopLeftWub, 3, sgcBottomLeftWub},     {sgcBottomLeftWub, 3, sgcBottomLeftWub},
      {sgcTopRightWub, 7, sgcTopRightWub},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " side " << c.side);
    grip->SetCorner(c.from);
    grip->FlipToSide(c.side);
    EXPECT_EQ(grip->GetCorner(), c.to);
    // And it sits in that corner of the list's client area.
    TRect client = list->GetClientRect();
    bool right = c.to == sgcTopRightWub || c.to == sgcBottomRightWub;
    bool bottom = c.to == sgcBottomRightWub || c.to == sgcBottomLeftWub;
    EXPECT_EQ(grip->GetLeft(), right ? client.Right - grip->GetWidth() : 0);
    EXPECT_EQ(grip->GetTop(), bottom ? client.Bottom - grip->GetHeight() : 0);
  }
  // Moved by anyone else, it goes back to its corner.
  grip->SetBounds(3, 3, grip->GetWidth(), grip->GetHeight());
  EXPECT_EQ(grip->GetLeft(), list->GetClientRect().Right - grip->GetWidth());
  // Hidden and shown without touching Visible.
  list->SetVisible(true);
  Pump();
  grip->ShowGrip(false);
  EXPECT_FALSE(IsWindowVisible(grip->GetHandle()));
  EXPECT_TRUE(grip->GetVisible());
  grip->ShowGrip(true);
  EXPECT_TRUE(IsWindowVisible(grip->GetHandle()));
}

// ---- The list ----------------------------------------------------------------------------------

TEST_F(DropDownsTest, BoundsSnapToWholeRowsAndNeverBelowOne) {
  Show();
  TPopupListboxWub* list = MakeList(10);
  struct Case {
    int height, rows, snapped;
  } cases[] = {{100, 6, 100}, {99, 5, 84}, {83, 4, 68}, {20, 1, 20}, {5, 1, 20}, {0, 1, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    list->SetSizeChanged(false);
    list->SetBounds(300, 300, 90, c.height);
    EXPECT_EQ(list->GetRowCount(), c.rows);
    EXPECT_EQ(list->GetHeight(), c.snapped);
    EXPECT_EQ(list->GetClientRect().GetHeight() % 16, 0);
  }
  list->SetSizeChanged(false);
  list->SetBounds(300, 300, 90, 100);
  list->SetBounds(300, 300, 90, 100);
  EXPECT_TRUE(list->GetSizeChanged());
  list->SetSizeChanged(false);
  list->SetBounds(310, 300, 90, 100);
  EXPECT_FALSE(list->GetSizeChanged()) << "a move alone is no size change";
  list->SetRowCount(0);
  EXPECT_EQ(list->GetHeight(), 20);
  EXPECT_FALSE(list->CanFocus());
}

TEST_F(DropDownsTest, TheFrameFollowsCtl3DAndTheSizeKeepsAMinimum) {
  Show();
  TPopupListboxWub* list = MakeList(3);
  list->SetBounds(300, 300, 90, 52);
  EXPECT_EQ(list->GetFrameWidth(), 2);
  EXPECT_EQ(list->GetClientRect().GetWidth(), 90 - 4);
  EXPECT_FALSE(GetWindowLong(list->GetHandle(), GWL_STYLE) & WS_BORDER);
  EXPECT_FALSE(GetWindowLong(list->GetHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_TRUE(GetWindowLong(list->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  list->SetCtl3D(false);
  EXPECT_EQ(list->GetFrameWidth(), 0);
  EXPECT_TRUE(GetWindowLong(list->GetHandle(), GWL_STYLE) & WS_BORDER) << "the window was made again";
  EXPECT_EQ(GetAncestor(list->GetHandle(), GA_ROOT), list->GetHandle()) << "and is on the desktop again";
  list->SetBounds(300, 300, 3, 52);
  EXPECT_EQ(list->GetWidth(), GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(DropDownsTest, ASourceListMakesTheListVirtual) {
  Show();
  TPopupListboxWub* list = MakeList(2);
  TStringList source;
  for (const char* s : {"alpha", "beta", "gamma"}) source.Add(s);
  list->SetSourceItems(&source);
  EXPECT_EQ(list->GetStyle(), lbVirtualOwnerDraw);
  list->SetCount(source.GetCount());
  EXPECT_EQ(list->GetItems()->GetCount(), 3);
  EXPECT_EQ(list->GetItems()->Get(2), "gamma");
  EXPECT_EQ(list->SourceItemText(7), "") << "past the source's end";
  Char(list, u'b');
  EXPECT_EQ(list->GetItemIndex(), 1);
  list->SetSourceItems(nullptr);
  EXPECT_EQ(list->GetStyle(), lbOwnerDrawFixed);
  EXPECT_EQ(list->SourceItemText(0), "");
  EXPECT_EQ(list->SourceItemObject(0), nullptr);
}

TEST_F(DropDownsTest, ImagesStandInAColumnBeforeTheText) {
  Show();
  TCustomImageList images(nullptr);
  AddSolidImages(images, {clRed, clLime});
  TPopupListboxWub* list = MakeList(3);
  list->SetImages(&images);
  // Item 0 shows image 0; the others image 1.
  list->SetOnItemImageIndex(TListGetImageIndexEventWub::FromFunction(
      [](TObject*, Integer item, Integer& image) { image = item == 0 ? 0 : 1; }));
  list->SetBounds(300, 300, 90, 4 + 3 * 16);
  list->SetVisible(true);
  Pump();
  // The image column is 12 wide: the 8 x 8 image centred in it, the row's middle.
  EXPECT_EQ(WindowPixel(list->GetHandle(), 5, 6), PixelOf(RGB(255, 0, 0)));
  EXPECT_EQ(WindowPixel(list->GetHandle(), 5, 16 + 6), PixelOf(RGB(0, 255, 0)));
  EXPECT_EQ(WindowPixel(list->GetHandle(), 1, 6), PixelOf(GetSysColor(COLOR_WINDOW)));
}

TEST_F(DropDownsTest, TypedLettersSearchAPrefixThatAPauseStartsAgain) {
  Show();
  TPopupListboxWub* list = MakeList(0);
  for (const char* s : {"Apple", "Apricot", "banana", "Blueberry", "Cherry", "苹果", "苹果汁"})
    list->GetItems()->Add(s);
  struct Step {
    std::u16string typed;
    DWORD pauseBefore;
    const char* search;
    int selected;
  } steps[] = {
      {u"a", 0, "a", 0},    {u"p", 100, "ap", 0},   {u"r", 1999, "apr", 1},
      {u"b", 2001, "b", 2}, {u"l", 10, "bl", 3},    {u"x", 10, "blx", 3},
      {u"c", 3000, "c", 4}, {u"苹", 3000, "苹", 5}, {u"果汁", 0, "苹果汁", 6},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.search);
    Backend.AdvanceClock(s.pauseBefore);
    for (char16_t c : s.typed) Char(list, c);
    EXPECT_EQ(list->GetSearchText(), s.search);
    EXPECT_EQ(list->GetItemIndex(), s.selected);
  }
  Char(list, VK_BACK);
  EXPECT_EQ(list->GetSearchText(), "");
  for (int i = 0; i < 40; ++i) Char(list, u'z');
  EXPECT_EQ(list->GetSearchText(), String(32, 'z')) << "the 33rd character is not added";
  Char(list, VK_ESCAPE);
  EXPECT_EQ(list->GetSearchText(), "");
}

// An item object that refuses the focus and keeps the list open on a click.
class TStayOpenItem : public TPopupListboxItemWub {
public:
  // Swallows the letter q.
  void KeyPress(TPopupListboxWub*, Integer, bool&, TShiftState, WideChar& Key) override {
    if (Key == u'q') Key = 0;
  }
  bool ClosesOnExecute(TPopupListboxWub*, Integer) override { return false; }
  bool IsFocusable(TPopupListboxWub*, Integer) override { return false; }
  int Drawn = 0;
  void DrawItem(TPopupListboxWub* List, Integer Index, TRect R, TOwnerDrawState State) override {
    ++Drawn;
    EXPECT_FALSE(State.Contains(odFocused));
    TPopupListboxItemWub::DrawItem(List, Index, R, State);
  }
};

TEST_F(DropDownsTest, ItemObjectsDrawThemselvesAndDecideWhetherAClickCloses) {
  Show();
  TDropDownEdit* edit = Make<TDropDownEdit>(TRect(20, 20, 150, 41));
  TStayOpenItem stayOpen;
  for (int i = 0; i < 4; ++i) edit->List->GetItems()->Add("Item " + IntToStr(i));
  edit->List->GetItems()->PutObject(2, &stayOpen);
  edit->List->SetUseItemObjects(true);
  edit->SetFocus();
  Key(VK_F4);
  ASSERT_TRUE(edit->List->GetVisible());
  EXPECT_EQ(stayOpen.Drawn, 1);
  TRect item2 = edit->List->ItemRect(2);
  Click(edit->List, item2.Left + 5, item2.Top + 3);
  EXPECT_TRUE(edit->List->GetVisible()) << "this item keeps the list open";
  EXPECT_FALSE(edit->List->GetCloseOnMouseUp());
  ASSERT_EQ(edit->List->GetItemIndex(), 2);
  Key('Q');
  EXPECT_EQ(edit->List->GetSearchText(), "") << "the selected item took the key";
  TRect item1 = edit->List->ItemRect(1);
  Click(edit->List, item1.Left + 5, item1.Top + 3);
  EXPECT_FALSE(edit->List->GetVisible());
  EXPECT_EQ(edit->GetText(), "Item 1");
}

TEST_F(DropDownsTest, TheWheelTurnsTheListAndACloseLaterClosesWithoutAccepting) {
  Show();
  TDropDownEdit* edit = Make<TDropDownEdit>(TRect(20, 20, 150, 41));
  for (int i = 0; i < 20; ++i) edit->List->GetItems()->Add("Item " + IntToStr(i));
  edit->SetText("Item 0");
  edit->SetFocus();
  Key(VK_F4);
  // The wheel goes to the focused edit; the editors pass it on to their list, which turns it
  // rather than offering it to the focused control of its form.
  TPoint inside = At(edit->List, 10, 10);
  SendMessage(edit->List->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(inside.X, inside.Y));
  EXPECT_EQ(edit->List->GetTopIndex(), 1);
  SendMessage(edit->List->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(120)), MAKELPARAM(inside.X, inside.Y));
  EXPECT_EQ(edit->List->GetTopIndex(), 0);
  SendMessage(edit->List->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  PostMessage(edit->List->GetHandle(), WM_CLOSEUPLATER_WUB, 0, 0);
  EXPECT_TRUE(edit->List->GetVisible()) << "later, not now";
  Pump();
  EXPECT_FALSE(edit->List->GetVisible());
  EXPECT_EQ(edit->GetText(), "Item 0") << "closed without taking the item";
  // A list whose owner offers no closing ignores the message.
  TPopupListboxWub* lonely = MakeList(2);
  PostMessage(lonely->GetHandle(), WM_CLOSEUPLATER_WUB, 0, 0);
  Pump();
}

// ---- Driven by a person --------------------------------------------------------------------------

class DropDownFormTest : public DropDownsTest {
protected:
  TDropDownEdit* edit = nullptr;
  void SetUp() override {
    DropDownsTest::SetUp();
    edit = Make<TDropDownEdit>(TRect(20, 20, 150, 41));
    for (const char* s : {"车削", "铣削", "磨削", "热处理", "电镀", "喷涂", "线切割", "装配"})
      edit->List->GetItems()->Add(s);
    edit->SetText("铣削");
    Show();
    edit->SetFocus();
    Pump();
  }
  // The focus and the activation stay where the person left them.
  void ExpectEditKeepsTheFocus() {
    EXPECT_EQ(GetFocus(), edit->GetHandle());
    EXPECT_EQ(GetActiveWindow(), Form->GetHandle());
  }
};

TEST_F(DropDownFormTest, KeysMoveInTheOpenListAndEnterTakesTheItem) {
  Key(VK_F4);
  ASSERT_TRUE(edit->List->GetVisible());
  ExpectEditKeepsTheFocus();
  EXPECT_EQ(GetAncestor(edit->List->GetHandle(), GA_ROOT), edit->List->GetHandle()) << "a top-level window";
  RECT list{}, editRect{};
  GetWindowRect(edit->List->GetHandle(), &list);
  GetWindowRect(edit->GetHandle(), &editRect);
  EXPECT_EQ(list.Top, editRect.Bottom);
  EXPECT_EQ(list.Left, editRect.Left);
  EXPECT_EQ(edit->List->GetItemIndex(), 1) << "opens on the edit's value";
  Key(VK_DOWN);
  Key(VK_DOWN);
  ExpectEditKeepsTheFocus();
  EXPECT_EQ(edit->List->GetItemIndex(), 3);
  EXPECT_EQ(edit->GetText(), "铣削") << "moving is not choosing";
  Key(VK_RETURN);
  EXPECT_FALSE(edit->List->GetVisible());
  EXPECT_EQ(edit->GetText(), "热处理");
  ExpectEditKeepsTheFocus();
}

TEST_F(DropDownFormTest, EscClosesWithoutTakingTheItem) {
  Key(VK_F4);
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_FALSE(edit->List->GetVisible());
  EXPECT_EQ(edit->GetText(), "铣削");
  EXPECT_EQ(edit->Closed, 1);
  ExpectEditKeepsTheFocus();
}

TEST_F(DropDownFormTest, TheMouseHighlightsWhatItPointsAtAndAClickTakesIt) {
  Key(VK_F4);
  TRect item = edit->List->ItemRect(5);
  TPoint p = At(edit->List, item.Left + 10, item.Top + 5);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  Pump();
  EXPECT_EQ(edit->List->GetItemIndex(), 5);
  EXPECT_EQ(edit->List->GetHotIndex(), 5);
  ExpectEditKeepsTheFocus();
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  Pump();
  ExpectEditKeepsTheFocus();
  InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_FALSE(edit->List->GetVisible());
  EXPECT_EQ(edit->GetText(), "喷涂");
  ExpectEditKeepsTheFocus();
  // Typing while the list is open searches it.
  Key(VK_F4);
  InjectText("装");
  Pump();
  EXPECT_EQ(edit->List->GetItemIndex(), 7);
  Key(VK_RETURN);
  EXPECT_EQ(edit->GetText(), "装配");
}

// A list dropped down under the resting mouse hears a move there (the windowing system's, when a
// window shows under the mouse): it keeps the item it opened on, every time it opens, until the
// mouse moves to another point.
TEST_F(DropDownFormTest, AListOpenedUnderTheRestingMouseKeepsItsItemUntilTheMouseMoves) {
  Key(VK_F4);
  const TRect item = edit->List->ItemRect(4);
  const TPoint p = At(edit->List, item.Left + 10, item.Top + 5);
  Key(VK_ESCAPE);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  Pump();
  for (int drop = 1; drop <= 2; ++drop) {
    Key(VK_F4);
    ASSERT_TRUE(edit->List->GetVisible());
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    Pump();
    EXPECT_EQ(edit->List->GetItemIndex(), 1) << "drop " << drop;
    Key(VK_ESCAPE);
  }
  Key(VK_F4);
  InjectMouse(p.X + 1, p.Y, TMouseAction::Move);
  Pump();
  EXPECT_EQ(edit->List->GetItemIndex(), 4) << "the mouse moved";
  EXPECT_EQ(edit->List->GetHotIndex(), 4);
}

// The list is filled anew while the item last under the mouse is beyond its new items: pointing
// at an item still highlights it, with nothing reported.
TEST_F(DropDownFormTest, PointingAfterTheItemsShrankHighlightsWithoutAnError) {
  Key(VK_F4);
  auto pointAt = [&](Integer Index) {
    TRect item = edit->List->ItemRect(Index);
    TPoint p = At(edit->List, item.Left + 10, item.Top + 5);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    Pump();
  };
  pointAt(5);
  ASSERT_EQ(edit->List->GetHotIndex(), 5);
  Key(VK_ESCAPE);
  edit->List->GetItems()->Clear();
  for (const char* s : {"车削", "铣削"}) edit->List->GetItems()->Add(s);
  Key(VK_F4);
  pointAt(1);
  EXPECT_EQ(edit->List->GetHotIndex(), 1);
  EXPECT_EQ(edit->List->GetItemIndex(), 1);
  EXPECT_TRUE(Boxes.empty()) << (Boxes.empty() ? "" : Boxes[0].Text);
}

TEST_F(DropDownFormTest, NearTheScreensEdgesTheListStaysInsideTheWorkArea) {
  // The form at the bottom right corner of the work area (1024 x 738).
  Form->SetBounds(1024 - 160, 738 - 50, 160, 50);
  Pump();
  Key(VK_F4);
  ASSERT_TRUE(edit->List->GetVisible());
  ExpectEditKeepsTheFocus();
  RECT list{}, editRect{};
  GetWindowRect(edit->List->GetHandle(), &list);
  GetWindowRect(edit->GetHandle(), &editRect);
  EXPECT_EQ(list.Bottom, editRect.Top) << "above the edit";
  EXPECT_EQ(list.Right, 1024) << "moved left to the edge";
  EXPECT_GE(list.Left, 0);
  EXPECT_GE(list.Top, 0);
  EXPECT_EQ(edit->List->GetSizeGrip()->GetCorner(), sgcTopLeftWub);
}

TEST_F(DropDownFormTest, AnOpenDropDownListLooksRight) {
  Key(VK_F4);
  Key(VK_DOWN);
  RECT area{40, 40, 300, 200};
  HBITMAP shot = ScreenArea(area);
  EXPECT_TRUE(MatchesReference(shot, "gridbase-dropdown-list.png"));
  DeleteObject(shot);
}

// ---- Size grip -----------------------------------------------------------------------------------

TEST_F(DropDownsTest, DraggingTheGripResizesTheListWithinTheWorkArea) {
  Show();
  TPopupListboxWub* list = MakeList(30);
  list->SetBounds(800, 500, 120, 164);
  list->SetVisible(true);
  Pump();
  int resized = 0;
  list->GetSizeGrip()->SetOnParentResize(TNotifyEvent::FromFunction([&](TObject*) { ++resized; }));
  TSizeGripWub* grip = list->GetSizeGrip();
  ASSERT_EQ(grip->GetCorner(), sgcBottomRightWub);
  // Wider by 40 and taller by 3 rows and a bit (snapped to whole rows).
  DragBy(grip, {grip->GetWidth() - 3, grip->GetHeight() - 3}, {40, 52});
  EXPECT_EQ(list->GetWidth(), 160);
  EXPECT_EQ(list->GetHeight(), 164 + 48);
  EXPECT_EQ(resized, 5) << "once for each of the drag's five moves";
  EXPECT_EQ(grip->GetLeft(), list->GetClientRect().Right - grip->GetWidth()) << "back in its corner";
  // Far beyond the work area: the list ends at its edges.
  DragBy(grip, {grip->GetWidth() - 3, grip->GetHeight() - 3}, {600, 600});
  RECT r{};
  GetWindowRect(list->GetHandle(), &r);
  EXPECT_LE(r.Right, 1024);
  EXPECT_LE(r.Bottom, 738);
  EXPECT_GT(r.Right, 1024 - 16);
  // A grip at the top left moves the list's top left and keeps its bottom right.
  grip->SetCorner(sgcTopLeftWub);
  Pump();
  GetWindowRect(list->GetHandle(), &r);
  LONG right = r.Right, bottom = r.Bottom;
  DragBy(grip, {2, 2}, {-900, -900});
  GetWindowRect(list->GetHandle(), &r);
  EXPECT_EQ(r.Right, right);
  EXPECT_GE(r.Left, 0);
  EXPECT_GE(r.Top, 0);
  EXPECT_LE(r.Bottom, bottom);
}

// ---- Recent values -------------------------------------------------------------------------------

TEST(MRUListWub, AddingMovesEqualEntriesToTheEndAndTrimsToTheLimit) {
  struct Case {
    const char* what;
    bool caseSensitive;
    int limit;
    std::vector<String> start, added, result;
  } cases[] = {
      {"padded text is its own entry", false, 100, {"a"}, {" a "}, {"a", " a "}},
      {"other case moves the entry", false, 100, {"A", "b"}, {"a"}, {"b", "A"}},
      {"case counts when sensitive", true, 100, {"A", "b"}, {"a"}, {"A", "b", "a"}},
      {"blank texts are not kept", false, 100, {"x"}, {"", "  ", "\t\r\n"}, {"x"}},
      {"a fourth drops the oldest", false, 3, {"1", "2", "3"}, {"4"}, {"2", "3", "4"}},
      {"Chinese", false, 100, {"车削", "铣削"}, {"车削"}, {"铣削", "车削"}},
      {"mixed case letters", false, 2, {"Abc"}, {"aBC", "x", "y"}, {"x", "y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMRUListWub list(nullptr);
    list.SetCaseSensitive(c.caseSensitive);
    list.SetLimit(c.limit);
    for (const String& s : c.start) list.GetItems()->Add(s);
    for (const String& s : c.added) list.AddRecent(s);
    std::vector<String> got;
    for (Integer i = 0; i < list.GetItems()->GetCount(); ++i) got.push_back(list.GetItems()->Get(i));
    EXPECT_EQ(got, c.result);
  }
}

TEST(MRUListWub, LimitTogglesAndAssign) {
  TMRUListWub list(nullptr);
  int toggles = 0;
  list.SetOnActiveToggle(TNotifyEvent::FromFunction([&](TObject*) { ++toggles; }));
  list.SetActive(true);
  list.SetActive(true);
  EXPECT_EQ(toggles, 1);
  for (const char* s : {"1", "2", "3", "4"}) list.AddRecent(s);
  list.SetLimit(2);
  EXPECT_EQ(list.GetItems()->GetCommaText(), "3,4");
  list.SetLimit(-1);
  EXPECT_EQ(list.GetItems()->GetCount(), 0) << "a negative limit keeps nothing";
  list.SetLimit(5);
  list.AddRecent("x");
  list.SetRows(9);
  list.SetCaseSensitive(true);
  TMRUListWub copy(nullptr);
  copy.Assign(&list);
  EXPECT_TRUE(copy.GetActive());
  EXPECT_EQ(copy.GetItems()->GetCommaText(), "x");
  EXPECT_EQ(copy.GetLimit(), 5);
  EXPECT_EQ(copy.GetRows(), 9);
  EXPECT_TRUE(copy.GetCaseSensitive());
}

TEST_F(DropDownsTest, CollectingMatchesFiltersAndStopsForAWaitingKey) {
  TMRUListWub list(nullptr);
  for (const char* s : {"Alpha", "alpine", "Beta", "ALP", "车削", "车床"}) list.GetItems()->Add(s);
  TStringList target;
  target.Add("stale");
  struct Case {
    bool caseSensitive;
    const char* typed;
    const char* found;
  } cases[] = {{false, "alp", "Alpha,alpine,ALP"},
               {true, "alp", "alpine"},
               {false, "", "Alpha,alpine,Beta,ALP,车削,车床"},
               {false, "车", "车削,车床"},
               {false, "x", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    list.SetCaseSensitive(c.caseSensitive);
    EXPECT_TRUE(list.CollectMatchingItems(&target, c.typed));
    EXPECT_EQ(target.GetCommaText(), c.found);
  }
  list.SetCaseSensitive(false);
  list.SetOnItemFilter(TAcceptEventWub::FromFunction([](TObject*, bool& accept) { accept = !accept; }));
  list.CollectMatchingItems(&target, "alp");
  EXPECT_EQ(target.GetCommaText(), "Beta,车削,车床");
  list.SetOnItemFilter({});
  // A key waiting in the queue stops a long scan at its next hundredth entry.
  for (int i = 0; i < 250; ++i) list.GetItems()->Add("alp" + IntToStr(i));
  list.SetStopOnPendingKey(true);
  Show();
  PostMessage(Form->GetHandle(), WM_KEYDOWN, 'A', 0);
  EXPECT_FALSE(list.CollectMatchingItems(&target, "alp"));
  Pump();
  EXPECT_TRUE(list.CollectMatchingItems(&target, "alp"));
  EXPECT_EQ(target.GetCount(), 253);
}

TEST_F(DropDownsTest, TheRecentValuesListShowsItsScrollBarBesideTheGrip) {
  Show();
  auto* list = new TMRUListboxWub(Form);
  list->SetParent(Form);
  for (const char* s : {"车削", "铣削", "磨削"}) list->GetItems()->Add(s);
  list->SetBounds(100, 400, 140, 4 + 5 * 16);
  list->SetVisible(true);
  Pump();
  TScrollBar* bar = list->GetScrollBar();
  EXPECT_FALSE(bar->GetVisible()) << "all rows fit";
  EXPECT_TRUE(list->GetSizeGrip()->GetTriangular());
  for (const char* s : {"热处理", "电镀", "喷涂", "线切割", "装配"}) list->GetItems()->Add(s);
  list->ArrangeScrollBar();
  EXPECT_TRUE(bar->GetVisible());
  EXPECT_FALSE(list->GetSizeGrip()->GetTriangular()) << "square on the right, under the scroll bar";
  EXPECT_EQ(bar->GetMax(), 7);
  EXPECT_EQ(bar->GetPageSize(), 5);
  EXPECT_EQ(bar->GetTop() + bar->GetHeight(), list->GetSizeGrip()->GetTop());
  // Placed above its editor, the grip goes to the top and the bar below it.
  SendMessage(list->GetHandle(), WM_DROPDOWNPLACED_WUB, 2, 0);
  EXPECT_EQ(list->GetSizeGrip()->GetCorner(), sgcTopRightWub);
  EXPECT_EQ(bar->GetTop(), list->GetSizeGrip()->GetHeight());
  SendMessage(list->GetHandle(), WM_DROPDOWNPLACED_WUB, 3, 0);
  SendMessage(list->GetHandle(), WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(bar->GetPosition(), list->GetTopIndex());
  EXPECT_EQ(list->GetTopIndex(), 3) << "the last page: 8 rows, 5 shown";
  // Its arrows scroll the list.
  list->SetTopIndex(0);
  list->ArrangeScrollBar();
  TPoint arrow = At(bar, bar->GetWidth() / 2, bar->GetHeight() - 3);
  InjectMouse(arrow.X, arrow.Y, TMouseAction::Move);
  InjectMouse(arrow.X, arrow.Y, TMouseAction::LeftDown);
  InjectMouse(arrow.X, arrow.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(list->GetTopIndex(), 1);
  EXPECT_EQ(bar->GetPosition(), 1);
  list->SetItemIndex(1);
  HBITMAP shot = ScreenArea(RECT{90, 390, 250, 500});
  EXPECT_TRUE(MatchesReference(shot, "gridbase-recent-values.png"));
  DeleteObject(shot);
}

// ---- Special row ---------------------------------------------------------------------------------

TEST(SpecRowWub, CellsTextSplitsAtSemicolonsAndControlCharacters) {
  struct Case {
    const char* text;
    std::vector<String> cells;
  } cases[] = {
      {"a;\"b;c\";d", {"a", "b;c", "d"}},
      {"  \t a b ; c", {"a b ", " c"}},
      {"\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},
      {"one\r\ntwo", {"one", "two"}},
      {"a;;b", {"a", "", "b"}},
      {"\"open", {"open"}},
      {"", {}},
      {"（空）;无", {"（空）", "无"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TSpecRowWub row(nullptr);
    row.SetCellsText(c.text);
    std::vector<String> got;
    for (Integer i = 0; i < row.GetCellsStrings()->GetCount(); ++i) got.push_back(row.CellTextByIndex(i));
    EXPECT_EQ(got, c.cells);
    EXPECT_EQ(row.CellTextByIndex(-1), "");
    EXPECT_EQ(row.CellTextByIndex(Integer(c.cells.size())), "");
  }
}

TEST_F(DropDownsTest, TheSpecialRowFollowsItsOwnerUntilGivenItsOwnLook) {
  auto* owner = new TTestPanel(Form);
  owner->SetColor(clInfoBk);
  owner->GetFont()->SetName("Arial");
  TSpecRowWub row(owner);
  int changes = 0;
  row.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  EXPECT_EQ(row.GetColor(), clInfoBk);
  EXPECT_EQ(row.GetFont()->GetName(), "Arial");
  EXPECT_FALSE(row.IsFontAssigned()) << "reading the owner's font does not make it the row's own";
  EXPECT_EQ(changes, 0);
  owner->GetFont()->SetName("Courier New");
  EXPECT_EQ(row.GetFont()->GetName(), "Courier New");
  row.GetFont()->SetSize(14);
  EXPECT_TRUE(row.IsFontAssigned());
  EXPECT_EQ(changes, 1);
  owner->GetFont()->SetName("Arial");
  EXPECT_EQ(row.GetFont()->GetName(), "Courier New");
  row.SetColor(clYellow);
  owner->SetColor(clWindow);
  EXPECT_EQ(row.GetColor(), clYellow);
  EXPECT_EQ(row.GetShortCut(), 32814);
  EXPECT_TRUE(row.GetShowIfNotInKeyList());
  EXPECT_TRUE(VarIsNull(row.GetValue()));
  // One change for an update however much it changes; none for a setter that changes nothing.
  changes = 0;
  row.SetVisible(false);
  EXPECT_EQ(changes, 0);
  TSpecRowWub copy(nullptr);
  int copyChanges = 0;
  copy.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++copyChanges; }));
  row.SetCellsText("（空）;-");
  row.SetValue(0);
  row.SetVisible(true);
  copy.Assign(&row);
  EXPECT_EQ(copyChanges, 1);
  EXPECT_EQ(copy.GetCellsText(), "（空）;-");
  EXPECT_EQ(copy.GetColor(), clYellow);
  EXPECT_EQ(copy.GetFont()->GetSize(), 14);
  EXPECT_TRUE(copy.GetVisible());
  EXPECT_FALSE(VarIsNull(copy.GetValue()));
  EXPECT_EQ(copy.GetValue(), Variant(0));
}

// Draws the special row as lookup lists show it: its cells in its colour and font.
class TSpecialRowItem : public TPopupListboxItemWub {
public:
  explicit TSpecialRowItem(TSpecRowWub* Row) : row_(Row) {}
  void DrawItem(TPopupListboxWub* List, Integer, TRect R, TOwnerDrawState State) override {
    TCanvas* canvas = List->GetCanvas();
    if (!State.Contains(odSelected)) {
      canvas->GetBrush()->SetColor(row_->GetColor());
      canvas->GetFont()->Assign(row_->GetFont());
    }
    canvas->FillRect(R);
    canvas->TextOut(R.Left + 2, R.Top, row_->CellTextByIndex(0));
    canvas->TextOut(R.Left + 60, R.Top, row_->CellTextByIndex(1));
  }

private:
  TSpecRowWub* row_;
};

TEST_F(DropDownsTest, TheSpecialRowLooksRight) {
  Show();
  TPopupListboxWub* list = MakeList(0);
  TSpecRowWub row(list);
  row.SetCellsText("（空）;不选择");
  row.SetColor(clInfoBk);
  row.GetFont()->SetStyle(TFontStyles() << fsBold);
  TSpecialRowItem special(&row);
  list->SetUseItemObjects(true);
  list->GetItems()->AddObject("", &special);
  for (const char* s : {"车削", "铣削", "磨削", "热处理"}) list->GetItems()->Add(s);
  list->SetBounds(100, 400, 140, 4 + 5 * 16);
  list->SetItemIndex(2);
  list->SetVisible(true);
  Pump();
  EXPECT_TRUE(MatchesReference(list->GetHandle(), "gridbase-extra-row.png"));
}

}  // namespace
