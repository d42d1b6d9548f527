// Dragging buttons inside a bar, between bars and through the two OLE formats.

#include <functional>

#include "controls/navbar/ZembarDragDrop.h"
#include "platform/vcl/ExtCtrls.h"
#include "tests/navbar/NavbarFixture.h"

namespace {
// A data object offering the given bytes in the two formats.
TComPtr<IDataObject> ForeignData(const TfepBytes& Reference, const TfepBytes& Resource) {
  TDragFormats formats;
  formats.Registered["Zembar Reference"] = std::vector<BYTE>(Reference.begin(), Reference.end());
  formats.Registered["Zembar Resource"] = std::vector<BYTE>(Resource.begin(), Resource.end());
  return CreateDataObject(formats);
}

// A panel at form point (140, 100), 60 x 40, that starts a drag of the class library's own when
// pressed.
void AddDraggablePanel(TForm* Form) {
  auto* panel = new TPanel(Form);
  panel->SetBounds(140, 100, 60, 40);
  panel->SetDragMode(dmAutomatic);
  panel->SetParent(Form);
}

// A drag of Bar's button at From, as a hand does it: pressed and moved away; then Hand, at every
// wait of the drag's loop while the drag holds the mouse, moves and releases it.
void DragButton(TVirtualClockBackend& Backend, TZembar* Bar, const TPoint& From, const std::function<void()>& Hand) {
  Backend.SetOnWait([&] {
    if (Bar->IsDragging() && GetCapture() && GetCapture() != Bar->GetHandle()) Hand();
  });
  InjectMouse(From.X, From.Y, TMouseAction::Move);
  InjectMouse(From.X, From.Y, TMouseAction::LeftDown);
  InjectMouse(From.X, From.Y + 12, TMouseAction::Move);
  PumpMessages();
  Backend.SetOnWait(nullptr);
}

}  // namespace

TEST(NavbarDragData, BlocksHaveTheirByteLayouts) {
  TfepRecordWriter w;
  w.Begin(kfepDragRecord);
  w.Begin(kfepButtonPositionRecord);
  w.WriteInt(1);
  w.WriteInt(2);
  w.End();
  w.End();
  TfepBytes block = fepBlock(w.GetBytes());
  const uint8_t expected[] = {24, 0, 0, 0, 1, 0, 0, 0, 16, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
  EXPECT_EQ(block, TfepBytes(std::begin(expected), std::end(expected)));
  auto payload = fepReadBlock(block.data(), block.size());
  ASSERT_TRUE(payload);
  EXPECT_EQ(fepReadResourcePayload(*payload), (TfepButtonPosition{1, 2}));
  TfepBytes ref = fepBlock(fepReferencePayload({77, 5}));
  EXPECT_EQ(ref.size(), 12u);
  EXPECT_EQ(fepReadReferencePayload(*fepReadBlock(ref.data(), ref.size())), (TfepBarReference{77, 5}));
}

TEST(NavbarDragData, TruncatedAndForgedBlocksAreRefused) {
  TfepRecordWriter w;
  w.Begin(kfepDragRecord);
  w.Begin(kfepButtonPositionRecord);
  w.WriteInt(0);
  w.WriteInt(0);
  w.End();
  w.End();
  TfepBytes good = fepBlock(w.GetBytes());
  for (size_t n = 0; n < good.size(); ++n) {  // every truncation
    auto payload = fepReadBlock(good.data(), n);
    EXPECT_FALSE(payload && fepReadResourcePayload(*payload)) << n;
  }
  TfepBytes huge = good;
  huge[0] = 0xFF, huge[3] = 0x7F;  // a size larger than the bytes there are
  EXPECT_FALSE(fepReadBlock(huge.data(), huge.size()));
  TfepBytes negative = good;
  negative[3] = 0x80;
  EXPECT_FALSE(fepReadBlock(negative.data(), negative.size()));
  TfepBytes inner = w.GetBytes();
  inner[4] = 100;  // the drag record claims more than it holds
  EXPECT_FALSE(fepReadResourcePayload(inner));
  EXPECT_FALSE(fepReadReferencePayload(TfepBytes(7)));
  EXPECT_FALSE(fepReadReferencePayload(TfepBytes(9)));
}

TEST_F(NavbarTest, ForgedReferencesNameNoBar) {
  TZembar* bar = MainWindowBar();
  TfepBytes resource = fepBlock(TfepBytes(24));
  auto own = ForeignData(fepBlock(fepReferencePayload({uint32_t(getpid()), bar->GetIdentity()})), resource);
  EXPECT_EQ(TfepDragDropManager::SourceBarOf(own.Get()), bar);
  auto forged = ForeignData(fepBlock(fepReferencePayload({uint32_t(getpid()), bar->GetIdentity() + 1000})), resource);
  EXPECT_EQ(TfepDragDropManager::SourceBarOf(forged.Get()), nullptr);
  auto otherProcess =
      ForeignData(fepBlock(fepReferencePayload({uint32_t(getpid()) + 1, bar->GetIdentity()})), resource);
  EXPECT_EQ(TfepDragDropManager::SourceBarOf(otherProcess.Get()), nullptr);
  auto truncated = ForeignData(TfepBytes{8, 0, 0, 0, 1}, resource);
  EXPECT_EQ(TfepDragDropManager::SourceBarOf(truncated.Get()), nullptr);
}

TEST_F(NavbarTest, DataObjectAnswersFormatQueries) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  TfepDragDropManager* m = bar->GetDropManager();
  ASSERT_NE(m, nullptr);
  FORMATETC f{fepResourceFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
  EXPECT_EQ(m->QueryGetData(&f), DV_E_TYMED);
  f.tymed = TYMED_HGLOBAL;
  f.dwAspect = DVASPECT_ICON;
  EXPECT_EQ(m->QueryGetData(&f), DV_E_DVASPECT);
  f.dwAspect = DVASPECT_CONTENT;
  f.lindex = 0;
  EXPECT_EQ(m->QueryGetData(&f), DV_E_LINDEX);
  f.lindex = -1;
  EXPECT_EQ(m->QueryGetData(&f), S_OK);
  f.cfFormat = 1;
  EXPECT_EQ(m->QueryGetData(&f), DV_E_FORMATETC);
  STGMEDIUM medium;
  f.cfFormat = fepResourceFormat();
  EXPECT_EQ(m->GetData(&f, &medium), E_FAIL);  // no drag runs: no source button
  IEnumFORMATETC* e = nullptr;
  ASSERT_EQ(m->EnumFormatEtc(DATADIR_GET, &e), S_OK);
  TComPtr<IEnumFORMATETC> en = TComPtr<IEnumFORMATETC>::Adopt(e);
  FORMATETC out[2];
  ULONG fetched = 0;
  EXPECT_EQ(en->Next(2, out, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(en->Next(1, out, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(en->Skip(1), S_FALSE);
}

// Any program may hold the enumerator and skip by any count: one past the end, and counts that
// do not fit a signed position, leave the position where it was.
TEST_F(NavbarTest, SkippingPastTheEndByAnyCountKeepsThePosition) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  IEnumFORMATETC* e = nullptr;
  ASSERT_EQ(bar->GetDropManager()->EnumFormatEtc(DATADIR_GET, &e), S_OK);
  TComPtr<IEnumFORMATETC> en = TComPtr<IEnumFORMATETC>::Adopt(e);
  ASSERT_EQ(en->Skip(1), S_OK);
  for (ULONG count : {2ul, 0x7FFFFFFFul, 0x80000000ul, 0xFFFFFFFFul}) {
    EXPECT_EQ(en->Skip(count), S_FALSE) << count;
    FORMATETC out[2];
    ULONG fetched = 0;
    EXPECT_EQ(en->Next(2, out, &fetched), S_FALSE) << count;  // one entry was left, and still is
    EXPECT_EQ(fetched, 1u) << count;
    EXPECT_EQ(out[0].cfFormat, fepResourceFormat()) << count;
    ASSERT_EQ(en->Reset(), S_OK);
    ASSERT_EQ(en->Skip(1), S_OK);
  }
  EXPECT_EQ(en->Skip(1), S_OK);  // exactly to the end
  EXPECT_EQ(en->Skip(0), S_OK);
}

TEST_F(NavbarTest, DraggingAButtonWithinItsHeaderMovesIt) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  TfepHeader* h = bar->GetHeader(1);
  TRect first = h->GetButton(0)->GetButtonRect(), last = h->GetButton(2)->GetButtonRect();
  Drag(bar->GetHandle(), {Centre(first).X, Centre(first).Y}, {Centre(last).X, last.Bottom - 3}, 8);
  PumpMessages();
  EXPECT_EQ(Captions(h), (std::vector<String>{"选择查询", "到货查询", "加工单"}));
  EXPECT_TRUE(Form->Clicks.empty());
  // Dropped after its upper neighbour: it lands there, one place up (not two).
  TRect middle = h->GetButton(1)->GetButtonRect(), upper = h->GetButton(0)->GetButtonRect();
  Drag(bar->GetHandle(), {Centre(h->GetButton(2)->GetButtonRect()).X, Centre(h->GetButton(2)->GetButtonRect()).Y},
       {Centre(upper).X, upper.Bottom - 3}, 8);
  PumpMessages();
  EXPECT_EQ(Captions(h), (std::vector<String>{"选择查询", "加工单", "到货查询"}));
  (void)middle;
}

TEST_F(NavbarTest, DraggingAButtonToAnotherHeaderMovesIt) {
  TZembar* bar = BothHeadersOpen();
  TfepHeader* base = bar->GetHeader(0);
  TfepHeader* orders = bar->GetHeader(1);
  TRect from = orders->GetButton(0)->GetButtonRect(), to = base->GetButton(0)->GetButtonRect();
  Drag(bar->GetHandle(), {Centre(from).X, Centre(from).Y}, {Centre(to).X, to.Top + 3}, 8);
  PumpMessages();
  EXPECT_EQ(Captions(base), (std::vector<String>{"加工单", "基础设置", "员工设置"}));
  EXPECT_EQ(Captions(orders), (std::vector<String>{"选择查询", "到货查询"}));
}

// In the multi-open layout a drag resting on the down arrow scrolls the column every
// AutoScrollDelay (timer 2), and the arrow is not left held when the drag ends.
TEST_F(NavbarTest, ADragRestingOnTheExplorerArrowScrollsTheColumn) {
  TZembar* bar = MainWindowBar();
  bar->SetViewStyle(vsExplorerBar);
  bar->SetAutoScrollDelay(10);
  ShowForm(260);
  TRect down = bar->GetScrollRect(1);
  ASSERT_GT(down.GetHeight(), 0);
  TRect from = bar->GetHeader(0)->GetButton(0)->GetButtonRect();
  Drag(bar->GetHandle(), {Centre(from).X, Centre(from).Y}, {Centre(down).X, Centre(down).Y}, 48);
  PumpMessages();
  EXPECT_GT(bar->GetExplorerScrollOffset(), 0);
  EXPECT_NE(bar->GetScrollState(1), 1);
}

// Ctrl pressed once the drag runs, as a person chooses a copy: the dragged button stays.
TEST_F(NavbarTest, CtrlPressedDuringTheDragCopiesTheButton) {
  TZembar* bar = BothHeadersOpen();
  TfepHeader* base = bar->GetHeader(0);
  TfepHeader* orders = bar->GetHeader(1);
  TRect from = orders->GetButton(0)->GetButtonRect(), to = base->GetButton(0)->GetButtonRect();
  DragPressingKeys(bar->GetHandle(), {Centre(from).X, Centre(from).Y}, {Centre(to).X, to.Top + 3}, MK_CONTROL, 2, 8);
  PumpMessages();
  EXPECT_EQ(Captions(base), (std::vector<String>{"加工单", "基础设置", "员工设置"}));
  EXPECT_EQ(Captions(orders), (std::vector<String>{"加工单", "选择查询", "到货查询"}));
  // The copy is a button of its own that clicks like the original.
  EXPECT_NE(base->GetButton(0), orders->GetButton(0));
  base->GetButton(0)->Click();
  EXPECT_EQ(Form->Clicks, std::vector<String>{"加工单"});
  // Within one header a Ctrl drop inserts a copy after the target and moves nothing.
  TRect second = orders->GetButton(1)->GetButtonRect(), third = orders->GetButton(2)->GetButtonRect();
  DragPressingKeys(bar->GetHandle(), {Centre(second).X, Centre(second).Y}, {Centre(third).X, third.Bottom - 3},
                   MK_CONTROL, 3, 8);
  PumpMessages();
  EXPECT_EQ(Captions(orders), (std::vector<String>{"加工单", "选择查询", "到货查询", "选择查询"}));
}

// A press with Shift or Ctrl already held never arms a drag: the button is clicked, nothing moves.
TEST_F(NavbarTest, APressWithShiftOrCtrlHeldArmsNoDrag) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  TfepHeader* h = bar->GetHeader(1);
  for (UINT keys : {UINT(MK_CONTROL), UINT(MK_SHIFT)}) {
    TRect first = h->GetButton(0)->GetButtonRect(), last = h->GetButton(2)->GetButtonRect();
    Drag(bar->GetHandle(), {Centre(first).X, Centre(first).Y}, {Centre(last).X, last.Bottom - 3}, 8, TTestButton::Left,
         keys);
    PumpMessages();
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(Captions(h), (std::vector<String>{"加工单", "选择查询", "到货查询"})) << keys;
  }
}

// A drag resting on another header's caption makes it active after AutoChangeDelay (timer 3);
// the drop then lands among its buttons.
TEST_F(NavbarTest, ADragRestingOnAHeaderActivatesItAfterTheDelay) {
  struct Case {
    Cardinal Delay;
    bool AutoChange;
    Integer ActiveAfter;
    std::vector<String> Base, Orders;
  } cases[] = {
      {10, true, 0, {"加工单", "基础设置", "员工设置"}, {"选择查询", "到货查询"}},
      {60000, true, 1, {"基础设置", "员工设置"}, {"加工单", "选择查询", "到货查询"}},
      {10, false, 1, {"基础设置", "员工设置"}, {"加工单", "选择查询", "到货查询"}},
  };
  for (const Case& c : cases) {
    TZembar* bar = MainWindowBar();
    bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
    bar->SetAutoChangeDelay(c.Delay);
    TfepBarOptions o = bar->GetOptions();
    bar->SetOptions(c.AutoChange ? o + TfepBarOptions{boAutoChangeHeader} : o - TfepBarOptions{boAutoChangeHeader});
    ShowForm();
    TfepHeader* base = bar->GetHeader(0);
    TfepHeader* orders = bar->GetHeader(1);
    TRect from = orders->GetButton(0)->GetButtonRect(), to = base->GetCaptionRect();
    Drag(bar->GetHandle(), {Centre(from).X, Centre(from).Y}, {Centre(to).X, Centre(to).Y}, 24);
    PumpMessages();
    SCOPED_TRACE(testing::Message() << "delay " << c.Delay << " auto change " << c.AutoChange);
    EXPECT_EQ(bar->GetActiveIndex(), c.ActiveAfter);
    EXPECT_EQ(Captions(base), c.Base);
    EXPECT_EQ(Captions(orders), c.Orders);
    delete Form;
    Form = nullptr;
  }
}

// A drag held still on another header's caption until the header opens, and released there
// without a further move, drops among the buttons now under the mouse: those of the opened header.
TEST_F(NavbarTest, ADropWithoutAMoveAfterTheHeaderOpenedLandsInIt) {
  TZembar* bar = MainWindowBar();
  bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
  bar->SetAutoChangeDelay(100);
  ShowForm();
  TfepHeader* base = bar->GetHeader(0);
  TfepHeader* orders = bar->GetHeader(1);
  TPoint from = bar->ClientToScreen(Centre(orders->GetButton(0)->GetButtonRect()));
  TPoint rest = bar->ClientToScreen(Centre(base->GetCaptionRect()));
  // The hand, once the drag runs: onto the caption, still until the header has opened, up.
  DWORD restStart = 0;
  DragButton(Backend, bar, from, [&] {
    if (restStart == 0) {
      InjectMouse(rest.X, rest.Y + 2, TMouseAction::Move);
      InjectMouse(rest.X, rest.Y, TMouseAction::Move);
      restStart = GetTickCount();
    } else if (bar->GetActiveHeader() == base && GetTickCount() - restStart >= 300) {
      InjectMouse(rest.X, rest.Y, TMouseAction::LeftUp);
    }
  });
  EXPECT_EQ(bar->GetActiveHeader(), base);
  EXPECT_EQ(Captions(base), (std::vector<String>{"加工单", "基础设置", "员工设置"}));
  EXPECT_EQ(Captions(orders), (std::vector<String>{"选择查询", "到货查询"}));
}

// A drag resting on another header's caption opens it with its slide; released there while the
// header still slides in, before any drag over has seen its buttons laid out, the drop lands among
// them as once the slide has ended.
TEST_F(NavbarTest, ADropWhileTheOpenedHeaderStillSlidesLandsInIt) {
  TZembar* bar = MainWindowBar();
  bar->SetHeaderScrollType(TfepHeaderScrollType::stLinear);
  bar->SetHeaderScrollValue(1);
  bar->SetAutoChangeDelay(100);
  ShowForm();
  TfepHeader* base = bar->GetHeader(0);
  TfepHeader* orders = bar->GetHeader(1);
  TPoint from = bar->ClientToScreen(Centre(orders->GetButton(0)->GetButtonRect()));
  TPoint rest = bar->ClientToScreen(Centre(base->GetCaptionRect()));
  bool released = false;
  DragButton(Backend, bar, from, [&] {
    if (released) return;
    if (bar->GetActiveHeader() != base) {
      InjectMouse(rest.X, rest.Y + 2, TMouseAction::Move);
      InjectMouse(rest.X, rest.Y, TMouseAction::Move);
    } else if (bar->IsSliding()) {
      InjectMouse(rest.X, rest.Y, TMouseAction::LeftUp);
      released = true;
    }
  });
  ASSERT_TRUE(released);
  EXPECT_FALSE(bar->IsSliding());
  EXPECT_EQ(bar->GetActiveHeader(), base);
  EXPECT_EQ(Captions(base), (std::vector<String>{"加工单", "基础设置", "员工设置"}));
  EXPECT_EQ(Captions(orders), (std::vector<String>{"选择查询", "到货查询"}));
}

// A drag resting on the active header's scroll-down box scrolls its buttons every
// AutoButtonScrollDelay (timer 4). When the drag ends the box is no longer held: a later release
// of the mouse elsewhere does not scroll.
TEST_F(NavbarTest, ADragRestingOnAScrollBoxScrollsTheHeader) {
  for (Cardinal delay : {Cardinal(10), Cardinal(60000)}) {
    TZembar* bar = MainWindowBar();
    bar->SetAutoButtonScrollDelay(delay);
    ShowForm(190);
    TfepHeader* orders = bar->GetHeader(1);
    ASSERT_TRUE(orders->CanScrollDown());
    TRect box = bar->GetScrollRect(3);
    ASSERT_GT(box.GetHeight(), 0);
    TRect from = orders->GetButton(0)->GetButtonRect();
    Drag(bar->GetHandle(), {Centre(from).X, Centre(from).Y}, {Centre(box).X, Centre(box).Y}, 48);
    PumpMessages();
    SCOPED_TRACE(testing::Message() << "delay " << delay);
    Integer scrolled = orders->GetFirstVisibleIndex();
    if (delay == 10)
      EXPECT_GT(scrolled, 0);
    else
      EXPECT_EQ(scrolled, 0);
    EXPECT_NE(bar->GetScrollState(3), 1);
    ClickBar(bar, {orders->GetBodyRect().Left + 3, orders->GetBodyRect().Top + 3});
    EXPECT_EQ(orders->GetFirstVisibleIndex(), scrolled);
    delete Form;
    Form = nullptr;
  }
}

// A drag resting on a scroll box or on another header whose bar leaves the screen (the bar or its
// form hidden) lets the box and the header go as when the drag leaves the bar: the hidden bar
// neither scrolls its buttons nor changes its header, and the next drag over it does both again.
TEST_F(NavbarTest, ADragRestingOnABarThatLeavesTheScreenLetsGo) {
  enum Rest { OnScrollBox, OnHeader };
  for (Rest rest : {OnScrollBox, OnHeader}) {
    for (bool formHidden : {false, true}) {
      SCOPED_TRACE(testing::Message() << (rest == OnScrollBox ? "scroll box" : "header") << " form " << formHidden);
      TZembar* bar = MainWindowBar();
      bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
      bar->SetAutoButtonScrollDelay(50);
      bar->SetAutoChangeDelay(50);
      bar->SetOptions(bar->GetOptions() + TfepBarOptions{boAutoChangeHeader, boAutoScroll});
      AddDraggablePanel(Form);
      ShowForm(190);
      TfepHeader* orders = bar->GetHeader(1);
      ASSERT_TRUE(orders->CanScrollDown());
      TRect target = rest == OnScrollBox ? bar->GetScrollRect(3) : bar->GetHeader(0)->GetCaptionRect();
      TPoint at = bar->ClientToScreen(Centre(target)), panel = Form->ClientToScreen({170, 120});
      auto dragToTarget = [&] {
        InjectMouse(panel.X, panel.Y, TMouseAction::Move);
        InjectMouse(panel.X, panel.Y, TMouseAction::LeftDown);
        for (int step = 1; step <= 8; ++step)
          InjectMouse(panel.X + (at.X - panel.X) * step / 8, panel.Y + (at.Y - panel.Y) * step / 8, TMouseAction::Move);
        PumpMessages();
      };
      auto moved = [&] { return orders->GetFirstVisibleIndex() != 0 || bar->GetActiveIndex() != 1; };
      dragToTarget();
      ASSERT_FALSE(moved()) << "nothing before the delay";
      TWinControl* hidden = formHidden ? static_cast<TWinControl*>(Form) : bar;
      hidden->Hide();
      PumpFor(500);
      EXPECT_FALSE(moved());
      InjectMouse(at.X, at.Y, TMouseAction::LeftUp);
      PumpMessages();
      hidden->Show();
      PumpMessages();
      dragToTarget();
      PumpFor(500);
      EXPECT_TRUE(moved()) << "the next drag acts again";
      InjectMouse(at.X, at.Y, TMouseAction::LeftUp);
      PumpMessages();
      delete Form;
      Form = nullptr;
    }
  }
}

TEST_F(NavbarTest, DropEffectFollowsTheSourceAndTheKeys) {
  TZembar* bar = MainWindowBar();
  TZembar other(nullptr);
  const DWORD all = DROPEFFECT_COPY | DROPEFFECT_MOVE, link = all | DROPEFFECT_LINK;
  struct Case {
    TObject* Source;
    TShiftState Shift;
    DWORD Allowed, Expected;
  } cases[] = {
      {bar, {}, all, DROPEFFECT_MOVE},
      {&other, {}, all, DROPEFFECT_COPY},
      {nullptr, {}, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {bar, {ssCtrl}, all, DROPEFFECT_COPY},
      {bar, {ssCtrl, ssShift}, all, DROPEFFECT_MOVE},
      {bar, {ssCtrl, ssShift}, link, DROPEFFECT_LINK},
      {&other, {ssShift}, all, DROPEFFECT_MOVE},
  };
  for (const Case& c : cases) EXPECT_EQ(bar->GetDropEffect(c.Source, c.Shift, c.Allowed), c.Expected);
}

TEST_F(NavbarTest, AButtonFromAnotherBarReachesTheDropEventUnmoved) {
  TZembar* bar = MainWindowBar();
  auto* other = new TZembar(Form);
  other->SetAlign(alRight);
  auto* h = static_cast<TfepHeader*>(other->GetHeaders()->Add());
  h->AddButton()->SetCaption("Other");
  other->SetParent(Form);
  other->SetActiveHeader(h);
  ShowForm();
  std::vector<Integer> effects;
  bar->SetOnOleDragDrop(
      TfepEventDragDrop::FromFunction([&](TZembar*, TObject* source, IDataObject*, const std::vector<Word>& formats,
                                          TShiftState, TPoint, Integer& effect, TfepDropMode) {
        EXPECT_EQ(source, other);
        EXPECT_EQ(formats.size(), 2u);
        effects.push_back(effect);
      }));
  TRect from = h->GetButton(0)->GetButtonRect();
  TPoint start = other->ClientToScreen(Centre(from));
  TPoint target = bar->ClientToScreen(Centre(bar->GetHeader(1)->GetButton(0)->GetButtonRect()));
  TPoint formStart = Form->ScreenToClient(start), formTarget = Form->ScreenToClient(target);
  Drag(Form->GetHandle(), {formStart.X, formStart.Y}, {formTarget.X, formTarget.Y}, 8);
  PumpMessages();
  EXPECT_EQ(effects, std::vector<Integer>{DROPEFFECT_NONE});
  EXPECT_EQ(bar->GetHeader(1)->GetButtonCount(), 3);
  EXPECT_EQ(h->GetButtonCount(), 1);
}

namespace {
// The visible top-level windows: a drag's image, had one been left behind, would be one more.
size_t VisibleTopLevelWindows() {
  std::vector<HWND> tops;
  EnumWindows(
      [](HWND h, LPARAM list) {
        if (IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tops));
  return tops.size();
}
}  // namespace

// A drop the target bar's handler fails is reported once, by the application, and the drag ends
// as any other: nothing holds the mouse, no target stays marked, the source bar keeps its button
// and still clicks, and the same drag works again once the handler succeeds.
TEST_F(NavbarTest, ADropHandlerThatRaisesOverAnotherBarIsReportedOnce) {
  TZembar* bar = MainWindowBar();
  auto* other = new TZembar(Form);
  other->SetAlign(alRight);
  auto* h = static_cast<TfepHeader*>(other->GetHeaders()->Add());
  TfepButton* source = h->AddButton();
  source->SetCaption("Other");
  Integer otherClicks = 0;
  source->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++otherClicks; }));
  other->SetParent(Form);
  other->SetActiveHeader(h);
  ShowForm();
  const size_t windows = VisibleTopLevelWindows();
  std::vector<String> reports;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reports.push_back(E->GetMessage()); }));
  bool fail = true;
  Integer drops = 0;
  bar->SetOnOleDragDrop(TfepEventDragDrop::FromFunction(
      [&](TZembar*, TObject*, IDataObject*, const std::vector<Word>&, TShiftState, TPoint, Integer&, TfepDropMode) {
        if (fail) throw Exception("放不下");
        ++drops;
      }));
  TPoint start = Form->ScreenToClient(other->ClientToScreen(Centre(source->GetButtonRect())));
  TPoint target = Form->ScreenToClient(bar->ClientToScreen(Centre(bar->GetHeader(1)->GetButton(0)->GetButtonRect())));
  Drag(Form->GetHandle(), {start.X, start.Y}, {target.X, target.Y}, 8);
  PumpMessages();
  EXPECT_EQ(reports, std::vector<String>{"放不下"});
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(other->IsDragging());
  EXPECT_EQ(bar->GetDropTargetButton(), nullptr);
  EXPECT_EQ(VisibleTopLevelWindows(), windows);
  EXPECT_EQ(h->GetButtonCount(), 1);
  EXPECT_EQ(bar->GetHeader(1)->GetButtonCount(), 3);
  ClickBar(other, Centre(source->GetButtonRect()));
  EXPECT_EQ(otherClicks, 1);
  fail = false;
  Drag(Form->GetHandle(), {start.X, start.Y}, {target.X, target.Y}, 8);
  PumpMessages();
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(NavbarTest, AButtonOrBarDestroyedDuringItsOwnDragEndsTheDragSafely) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  TfepHeader* h = bar->GetHeader(1);
  bool deleted = false;
  bar->SetOnOleDragOver(TfepEventDragOver::FromFunction(
      [&](TZembar*, TObject*, TShiftState, TDragState, TPoint, TfepDropMode, Integer&, bool&) {
        if (!deleted) h->DeleteButton(h->GetButton(0)), deleted = true;
      }));
  TRect first = h->GetButton(0)->GetButtonRect(), last = h->GetButton(2)->GetButtonRect();
  Drag(bar->GetHandle(), {Centre(first).X, Centre(first).Y}, {Centre(last).X, last.Bottom - 3}, 8);
  PumpMessages();
  EXPECT_EQ(Captions(h), (std::vector<String>{"选择查询", "到货查询"}));
  // The bar itself goes while a drag of its own is over it.
  TRect second = h->GetButton(0)->GetButtonRect();
  bar->SetOnOleDragOver(TfepEventDragOver::FromFunction(
      [&](TZembar* sender, TObject*, TShiftState, TDragState, TPoint, TfepDropMode, Integer&, bool&) {
        if (Form->Zembar1) delete sender;
      }));
  Drag(Form->GetHandle(), {Centre(second).X, Centre(second).Y}, {Centre(second).X, second.Bottom + 40}, 8);
  PumpMessages();
  EXPECT_EQ(Form->Zembar1, nullptr);
}

TEST_F(NavbarTest, TheClassLibrarysOwnDragReachesTheDropEvent) {
  TZembar* bar = MainWindowBar();
  AddDraggablePanel(Form);
  ShowForm();
  std::vector<bool> fromDragObject;
  std::vector<bool> hadData;
  bar->SetOnOleDragDrop(TfepEventDragDrop::FromFunction([&](TZembar*, TObject* source, IDataObject* data,
                                                            const std::vector<Word>& formats, TShiftState, TPoint,
                                                            Integer&, TfepDropMode) {
    fromDragObject.push_back(dynamic_cast<TDragObject*>(source) != nullptr);
    hadData.push_back(data != nullptr || !formats.empty());
  }));
  TPoint target = Centre(bar->GetHeader(1)->GetButton(1)->GetButtonRect());
  Drag(Form->GetHandle(), {170, 120}, {target.X, target.Y}, 8);
  PumpMessages();
  EXPECT_EQ(fromDragObject, std::vector<bool>{true});
  EXPECT_EQ(hadData, std::vector<bool>{false});
  EXPECT_EQ(bar->GetDropTargetButton(), nullptr);
}

// A drop handler that raises ends the drag over the bar all the same: it is reported once, no
// target stays marked, and the header the drag last rested on is not opened after the drop.
TEST_F(NavbarTest, AClassLibraryDropWhoseHandlerRaisesLeavesNoTargetBehind) {
  TZembar* bar = MainWindowBar();
  AddDraggablePanel(Form);
  ShowForm();
  std::vector<String> reports;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reports.push_back(E->GetMessage()); }));
  bar->SetOnOleDragDrop(
      TfepEventDragDrop::FromFunction([](TZembar*, TObject*, IDataObject*, const std::vector<Word>&, TShiftState,
                                         TPoint, Integer&, TfepDropMode) { throw Exception("不能放下"); }));
  TPoint caption = Form->ScreenToClient(bar->ClientToScreen(Centre(bar->GetHeader(0)->GetCaptionRect())));
  Drag(Form->GetHandle(), {170, 120}, {caption.X, caption.Y}, 8);
  PumpMessages();
  EXPECT_EQ(reports, std::vector<String>{"不能放下"});
  EXPECT_EQ(bar->GetDropTargetButton(), nullptr);
  PumpFor(bar->GetAutoChangeDelay() * 2);
  EXPECT_EQ(bar->GetActiveIndex(), 1);
}

// A drag-over handler that raises refuses the class library's drag as it refuses an OLE drag: the
// drop does not reach the bar's drop event.
TEST_F(NavbarTest, AClassLibraryDragWhoseOverHandlerRaisesIsRefused) {
  TZembar* bar = MainWindowBar();
  AddDraggablePanel(Form);
  ShowForm();
  bar->SetOnOleDragOver(
      TfepEventDragOver::FromFunction([](TZembar*, TObject*, TShiftState, TDragState, TPoint, TfepDropMode, Integer&,
                                         bool&) { throw Exception("不能拖到这里"); }));
  Integer drops = 0;
  bar->SetOnOleDragDrop(TfepEventDragDrop::FromFunction([&](TZembar*, TObject*, IDataObject*, const std::vector<Word>&,
                                                            TShiftState, TPoint, Integer&, TfepDropMode) { ++drops; }));
  TPoint target = Centre(bar->GetHeader(1)->GetButton(1)->GetButtonRect());
  Drag(Form->GetHandle(), {170, 120}, {target.X, target.Y}, 8);
  PumpMessages();
  EXPECT_EQ(drops, 0);
  EXPECT_EQ(bar->GetDropTargetButton(), nullptr);
}
