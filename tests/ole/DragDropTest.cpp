// OLE drag and drop: registration, the modal drag loop driven by input through the window
// manager, data objects and their storage, and the desktop's side (MIME form, drags leaving the
// program, drags coming from other programs).

#include "platform/ole/DragDrop.h"

#include "platform/backend/desktop/QtDragDrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/rtl/CodePage.h"
#include "tests/windows/WinFixture.h"

namespace {

// A block as the navigation bar hands it out: 32-bit little-endian integers.
std::vector<BYTE> Block(std::initializer_list<int32_t> values) {
  std::vector<BYTE> bytes;
  for (int32_t v : values)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(BYTE(uint32_t(v) >> shift));
  return bytes;
}

const std::vector<BYTE> kResource = Block({24, 1, 16, 2, 8, 1, 3});
const std::vector<BYTE> kReference = Block({8, 4242, 0x1234});

TDragFormats BarFormats() {
  TDragFormats f;
  f.Registered["Zembar Resource"] = kResource;
  f.Registered["Zembar Reference"] = kReference;
  return f;
}

struct TDropEvent {
  String What;
  DWORD Keys;
  POINT Pt;
  DWORD Effect;  // the effect answered
};

// Chooses copy with Ctrl, move with Shift, else its own choice; keeps what it sees.
class TRecordingTarget : public TUnknownImpl<IDropTarget> {
public:
  std::vector<TDropEvent> Events;
  DWORD Choice = DROPEFFECT_MOVE;
  HRESULT EnterResult = S_OK;
  TDragFormats Dropped;

  HRESULT DragEnter(IDataObject*, DWORD keys, POINT pt, DWORD* effect) override {
    Record("enter", keys, pt, effect);
    return EnterResult;
  }
  HRESULT DragOver(DWORD keys, POINT pt, DWORD* effect) override {
    Record("over", keys, pt, effect);
    return S_OK;
  }
  HRESULT DragLeave() override {
    Events.push_back({"leave", 0, {}, 0});
    return S_OK;
  }
  HRESULT Drop(IDataObject* data, DWORD keys, POINT pt, DWORD* effect) override {
    Record("drop", keys, pt, effect);
    Dropped = DragFormatsOf(data);
    return S_OK;
  }

  std::vector<String> Sequence() const {
    std::vector<String> out;
    for (const TDropEvent& e : Events) out.push_back(e.What);
    return out;
  }

private:
  void Record(const char* what, DWORD keys, POINT pt, DWORD* effect) {
    DWORD want = (keys & MK_CONTROL) ? DROPEFFECT_COPY : (keys & MK_SHIFT) ? DROPEFFECT_MOVE : Choice;
    *effect &= want;
    Events.push_back({what, keys, pt, *effect});
  }
};

// Goes on while the left button is down; Esc cancels.
class TTestSource : public TUnknownImpl<IDropSource> {
public:
  std::vector<DWORD> Feedback;
  HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD effect) override {
    Feedback.push_back(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
};

class TCursorBackend : public TVirtualClockBackend {
public:
  std::vector<HCURSOR> Shown;
  void SetCursorShape(HCURSOR cursor) override { Shown.push_back(cursor); }
};

}  // namespace

class DragDropTest : public WinTest {
protected:
  // Screen places: the source, the registered target (with a child), an unregistered window.
  static constexpr RECT kSource{100, 100, 300, 250}, kTargetRect{400, 100, 600, 250}, kOther{100, 300, 300, 450};
  static constexpr POINT kInSource{150, 150}, kInTarget{450, 150}, kInChild{570, 230}, kInOther{150, 350},
      kOutside{900, 650};

  TComPtr<TRecordingTarget> Target{new TRecordingTarget};
  TComPtr<TTestSource> Source{new TTestSource};
  TComPtr<IDataObject> Data = CreateDataObject(BarFormats());
  HWND SourceWnd = nullptr, TargetWnd = nullptr, ChildWnd = nullptr, OtherWnd = nullptr;
  std::deque<std::function<void()>> Steps;
  HRESULT Result = E_UNEXPECTED;
  DWORD Effect = 0xFFFF;

  void SetUp() override {
    WinTest::SetUp();
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    SourceWnd = Top(WS_POPUP | WS_VISIBLE, kSource);
    TargetWnd = Top(WS_POPUP | WS_VISIBLE, kTargetRect);
    ChildWnd = Child(TargetWnd, {150, 110, 200, 150});
    OtherWnd = Top(WS_POPUP | WS_VISIBLE, kOther);
    ASSERT_EQ(RegisterDragDrop(TargetWnd, Target.Get()), S_OK);
    // Each wait of the drag loop plays the next step of the user's hand.
    Backend.SetOnWait([this] {
      if (Steps.empty()) throw std::runtime_error("the drag waits for input the test did not give");
      auto step = std::move(Steps.front());
      Steps.pop_front();
      step();
    });
  }

  void TearDown() override {
    Backend.SetOnWait(nullptr);
    OleUninitialize();
    WinTest::TearDown();
  }

  static std::function<void()> MoveTo(POINT pt, UINT modifiers = 0) {
    return [=] { InjectMouse(pt.X, pt.Y, TMouseAction::Move, modifiers); };
  }
  static std::function<void()> ReleaseAt(POINT pt, UINT modifiers = 0) {
    return [=] { InjectMouse(pt.X, pt.Y, TMouseAction::LeftUp, modifiers); };
  }

  // Presses in the source window, whose WM_LBUTTONDOWN starts the drag, then plays the steps.
  void Drag(std::vector<std::function<void()>> steps, DWORD ok = DROPEFFECT_COPY | DROPEFFECT_MOVE) {
    Steps.assign(steps.begin(), steps.end());
    Handlers[SourceWnd] = [this, ok](UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (msg != WM_LBUTTONDOWN) return std::nullopt;
      Result = DoDragDrop(Data.Get(), Source.Get(), ok, &Effect);
      return 0;
    };
    InjectMouse(kInSource.X, kInSource.Y, TMouseAction::LeftDown);
    Pump();
    EXPECT_TRUE(Steps.empty()) << "the drag ended before the hand did";
    EXPECT_EQ(GetCapture(), nullptr);
  }
};

TEST_F(DragDropTest, ADragBetweenTwoWindowsDeliversTheRegisteredFormatsBytes) {
  Drag({MoveTo({200, 160}), MoveTo(kInTarget), ReleaseAt(kInTarget)});
  EXPECT_EQ(Result, DRAGDROP_S_DROP);
  EXPECT_EQ(Effect, DROPEFFECT_MOVE);
  EXPECT_EQ(Target->Dropped.Registered, BarFormats().Registered);
  ASSERT_FALSE(Target->Events.empty());
  EXPECT_EQ(Target->Events.back().Pt, kInTarget);  // screen coordinates
}

TEST_F(DragDropTest, EnterOverLeaveAndDropFollowTheMouseAcrossWindows) {
  // Over the target, over its child (which belongs to it), to an unregistered window, back.
  Drag({MoveTo(kInTarget), MoveTo(kInChild), MoveTo(kInOther), MoveTo(kInTarget), ReleaseAt(kInTarget)});
  EXPECT_EQ(Target->Sequence(), (std::vector<String>{"enter", "over", "leave", "enter", "drop"}));
  EXPECT_EQ(Target->Events[1].Pt, kInChild);
  for (const TDropEvent& e : Target->Events) {
    if (e.What != "leave" && e.What != "drop") {
      EXPECT_EQ(e.Keys, DWORD(MK_LBUTTON)) << e.What;
    }
  }
  EXPECT_EQ(Target->Events.back().Keys, 0u);  // the button is up when dropping
  // Feedback: the start over the source (nobody), the target's move, nobody over the other
  // window, the move again.
  EXPECT_EQ(Source->Feedback,
            (std::vector<DWORD>{DROPEFFECT_NONE, DROPEFFECT_MOVE, DROPEFFECT_MOVE, DROPEFFECT_NONE, DROPEFFECT_MOVE}));
}

TEST_F(DragDropTest, KeyStatesChooseTheEffect) {
  struct Case {
    UINT Modifiers;
    DWORD TargetChoice;
    DWORD Ok;
    DWORD Expected;
  } cases[] = {
      {MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
      {MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {0, DROPEFFECT_COPY, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
      {0, DROPEFFECT_MOVE, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      // A target answering more than the source allows is held to what is allowed.
      {0, DROPEFFECT_LINK | DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_COPY},
  };
  for (const Case& c : cases) {
    Target->Events.clear();
    Target->Choice = c.TargetChoice;
    Drag({MoveTo(kInTarget, c.Modifiers), ReleaseAt(kInTarget, c.Modifiers)}, c.Ok);
    EXPECT_EQ(Result, DRAGDROP_S_DROP) << c.Modifiers;
    EXPECT_EQ(Effect, c.Expected) << c.Modifiers;
    ASSERT_FALSE(Target->Events.empty());
    EXPECT_EQ(Target->Events.back().Keys & (MK_CONTROL | MK_SHIFT), c.Modifiers);
  }
}

TEST_F(DragDropTest, EscapeCancelsAndLeavesTheTarget) {
  Drag({MoveTo(kInTarget), [] { InjectKey(VK_ESCAPE, true); }});
  EXPECT_EQ(Result, DRAGDROP_S_CANCEL);
  EXPECT_EQ(Effect, DROPEFFECT_NONE);
  EXPECT_EQ(Target->Sequence(), (std::vector<String>{"enter", "leave"}));
  InjectMouse(kInTarget.X, kInTarget.Y, TMouseAction::LeftUp);
  Pump();
}

// While the hand rests over a target the drag goes on asking it, as after a move: a target whose
// content moved under the resting mouse (by its own timer) chooses again before the drop.
TEST_F(DragDropTest, ATargetUnderTheRestingMouseIsAskedAgain) {
  Drag({MoveTo(kInTarget), [] {}, [] {}, ReleaseAt(kInTarget)});
  std::vector<String> sequence = Target->Sequence();
  ASSERT_GE(sequence.size(), 3u);
  EXPECT_EQ(sequence.front(), "enter");
  EXPECT_EQ(sequence.back(), "drop");
  EXPECT_EQ(std::count(sequence.begin(), sequence.end(), String("over")), Integer(sequence.size()) - 2);
  for (const TDropEvent& e : Target->Events) {
    EXPECT_EQ(e.Pt, kInTarget) << e.What;
    if (e.What == "over") {
      EXPECT_EQ(e.Keys, DWORD(MK_LBUTTON));
    }
  }
}

TEST_F(DragDropTest, DroppingWhereNobodyIsRegisteredGivesNoEffect) {
  Drag({MoveTo(kInTarget), MoveTo(kInOther), ReleaseAt(kInOther)});
  EXPECT_EQ(Result, DRAGDROP_S_CANCEL);
  EXPECT_EQ(Effect, DROPEFFECT_NONE);
  EXPECT_EQ(Target->Sequence(), (std::vector<String>{"enter", "leave"}));
}

TEST_F(DragDropTest, ATargetRefusingDragEnterIsNotCalledAgainWhileTheMouseStaysOverIt) {
  Target->EnterResult = E_ABORT;
  Drag({MoveTo(kInTarget), MoveTo({460, 160}), ReleaseAt({460, 160})});
  EXPECT_EQ(Target->Sequence(), (std::vector<String>{"enter"}));
  EXPECT_EQ(Result, DRAGDROP_S_CANCEL);
  EXPECT_EQ(Effect, DROPEFFECT_NONE);
}

TEST_F(DragDropTest, MessagesKeepRunningAndTheCursorShowsTheEffect) {
  TCursorBackend cursors;
  cursors.SetOnWait(Backend.GetOnWait());
  SetWindowBackend(&cursors);
  int ticks = 0;
  Handlers[TargetWnd] = [&](UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_TIMER) ++ticks;
    return std::nullopt;
  };
  SetTimer(TargetWnd, 1, 50, nullptr);
  Drag({[] {}, MoveTo(kInTarget, MK_CONTROL), [] {}, ReleaseAt(kInTarget, MK_CONTROL)});
  SetWindowBackend(&Backend);
  EXPECT_GE(ticks, 1) << "the timer did not run during the drag";
  // Nobody over the source, then copy over the target, then the cursor from before the drag
  // (none: the test windows' class has no cursor).
  std::vector<HCURSOR> expected{LoadCursor(nullptr, IDC_NO), DragCursor(DROPEFFECT_COPY), nullptr};
  EXPECT_NE(std::search(cursors.Shown.begin(), cursors.Shown.end(), expected.begin(), expected.end()),
            cursors.Shown.end());
  EXPECT_NE(DragCursor(DROPEFFECT_COPY), DragCursor(DROPEFFECT_MOVE));
  EXPECT_NE(DragCursor(DROPEFFECT_MOVE), DragCursor(DROPEFFECT_LINK));
}

TEST_F(DragDropTest, RegistrationErrors) {
  HWND dead = Top();
  DestroyWindow(dead);
  EXPECT_EQ(RegisterDragDrop(TargetWnd, Target.Get()), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(RegisterDragDrop(dead, Target.Get()), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RegisterDragDrop(OtherWnd, nullptr), E_INVALIDARG);
  EXPECT_EQ(RevokeDragDrop(OtherWnd), DRAGDROP_E_NOTREGISTERED);
  EXPECT_EQ(RevokeDragDrop(dead), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RevokeDragDrop(TargetWnd), S_OK);
  EXPECT_EQ(RevokeDragDrop(TargetWnd), DRAGDROP_E_NOTREGISTERED);

  // Counted initialisation: drag and drop needs it until the last OleUninitialize.
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  OleUninitialize();
  EXPECT_EQ(RegisterDragDrop(TargetWnd, Target.Get()), S_OK);
  OleUninitialize();
  EXPECT_EQ(RegisterDragDrop(OtherWnd, Target.Get()), CO_E_NOTINITIALIZED);
  DWORD effect = 7;
  EXPECT_EQ(DoDragDrop(Data.Get(), Source.Get(), DROPEFFECT_COPY, &effect), CO_E_NOTINITIALIZED);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  EXPECT_EQ(DoDragDrop(nullptr, Source.Get(), DROPEFFECT_COPY, &effect), E_INVALIDARG);
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  // The last OleUninitialize gave the registration up.
  EXPECT_EQ(RevokeDragDrop(TargetWnd), DRAGDROP_E_NOTREGISTERED);
}

TEST_F(DragDropTest, TheDesktopCarriesOnADragThatLeavesTheProgram) {
  struct TFakeDesktop : TNativeDragDrop {
    TDragFormats Carried;
    DWORD Allowed = 0;
    bool CanDragOut() const override { return true; }
    DWORD DragOut(const TDragFormats& data, DWORD allowed) override {
      Carried = data;
      Allowed = allowed;
      // The desktop's drag ended over one of our windows; the release must not reach it.
      InjectMouse(kInOther.X, kInOther.Y, TMouseAction::LeftUp);
      return DROPEFFECT_COPY | DROPEFFECT_LINK;  // LINK was not allowed
    }
  } desktop;
  SetNativeDragDrop(&desktop);
  Drag({MoveTo(kInTarget), MoveTo(kOutside)}, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  SetNativeDragDrop(nullptr);
  EXPECT_EQ(Result, DRAGDROP_S_DROP);
  EXPECT_EQ(Effect, DROPEFFECT_COPY);
  EXPECT_EQ(desktop.Allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  EXPECT_EQ(desktop.Carried.Registered, BarFormats().Registered);
  EXPECT_EQ(Target->Sequence(), (std::vector<String>{"enter", "leave"}));
  // The release that ended the desktop's drag went to the drag, and the button is up.
  Pump();
  EXPECT_TRUE(Only({WM_LBUTTONUP, WM_NCLBUTTONUP}).empty());
  EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
}

TEST_F(DragDropTest, WithoutTheDesktopADragOutsideTheProgramHasNoTarget) {
  Drag({MoveTo(kOutside), MoveTo(kInTarget), ReleaseAt(kInTarget)});
  EXPECT_EQ(Result, DRAGDROP_S_DROP);
  EXPECT_EQ(Target->Sequence(), (std::vector<String>{"enter", "drop"}));
}

TEST_F(DragDropTest, ADragFromAnotherProgramReachesTheRegisteredTarget) {
  TNativeDropSink* sink = NativeDropSink();
  ASSERT_NE(sink, nullptr);
  DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(sink->DragEnter(BarFormats(), kInOther, MK_LBUTTON, allowed), DROPEFFECT_NONE);
  EXPECT_EQ(sink->DragOver(kInChild, MK_LBUTTON | MK_CONTROL, allowed), DROPEFFECT_COPY);
  EXPECT_EQ(sink->Drop(kInChild, MK_CONTROL, allowed), DROPEFFECT_COPY);
  EXPECT_EQ(Target->Sequence(), (std::vector<String>{"enter", "drop"}));
  EXPECT_EQ(Target->Dropped.Registered, BarFormats().Registered);

  EXPECT_EQ(sink->DragEnter(BarFormats(), kInTarget, MK_LBUTTON, allowed), DROPEFFECT_MOVE);
  sink->DragLeave();
  EXPECT_EQ(Target->Sequence(), (std::vector<String>{"enter", "drop", "enter", "leave"}));

  OleUninitialize();
  EXPECT_EQ(NativeDropSink(), nullptr);
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
}

// ==== Data objects ====================================================================================
class DataObjectTest : public ::testing::Test {
protected:
  UINT Resource = RegisterClipboardFormat("Zembar Resource");
  UINT Reference = RegisterClipboardFormat("Zembar Reference");
  TComPtr<IDataObject> Data = CreateDataObject(BarFormats());

  static FORMATETC Format(UINT cf, DWORD tymed = TYMED_HGLOBAL) {
    FORMATETC f;
    f.cfFormat = CLIPFORMAT(cf);
    f.tymed = tymed;
    return f;
  }
};

TEST_F(DataObjectTest, EnumeratesItsFormats) {
  IEnumFORMATETC* raw = nullptr;
  ASSERT_EQ(Data->EnumFormatEtc(DATADIR_GET, &raw), S_OK);
  auto formats = TComPtr<IEnumFORMATETC>::Adopt(raw);
  FORMATETC got[3];
  ULONG fetched = 9;
  EXPECT_EQ(formats->Next(2, got, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  // Standard formats by number, then registered ones by name.
  EXPECT_EQ((std::vector<UINT>{got[0].cfFormat, got[1].cfFormat}), (std::vector<UINT>{Reference, Resource}));
  EXPECT_EQ(got[0].tymed, DWORD(TYMED_HGLOBAL | TYMED_ISTREAM));
  EXPECT_EQ(got[0].lindex, -1);
  EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(formats->Next(2, got, nullptr), E_INVALIDARG);

  EXPECT_EQ(formats->Reset(), S_OK);
  EXPECT_EQ(formats->Skip(3), S_FALSE);  // past the end: the position stays
  EXPECT_EQ(formats->Skip(1), S_OK);
  IEnumFORMATETC* cloneRaw = nullptr;
  ASSERT_EQ(formats->Clone(&cloneRaw), S_OK);
  auto clone = TComPtr<IEnumFORMATETC>::Adopt(cloneRaw);
  ASSERT_EQ(clone->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(got[0].cfFormat, Resource);
  EXPECT_EQ(clone->Next(1, got, nullptr), S_FALSE);
  EXPECT_EQ(formats->Next(1, got, nullptr), S_OK);  // the original kept its own position

  IEnumFORMATETC* none = reinterpret_cast<IEnumFORMATETC*>(1);
  EXPECT_EQ(Data->EnumFormatEtc(DATADIR_SET, &none), E_NOTIMPL);
  EXPECT_EQ(none, nullptr);
}

TEST_F(DataObjectTest, RequestsItCannotServeAreAnsweredWithTheirReason) {
  struct Case {
    const char* What;
    FORMATETC Request;
    HRESULT Expected;
  };
  FORMATETC icon = Format(Resource), index = Format(Resource);
  icon.dwAspect = DVASPECT_ICON;
  index.lindex = 0;
  const Case cases[] = {
      {"offered", Format(Resource), S_OK},
      {"stream", Format(Resource, TYMED_ISTREAM), S_OK},
      {"not offered", Format(CF_BITMAP), DV_E_FORMATETC},
      {"no storage it has", Format(Resource, TYMED_GDI), DV_E_TYMED},
      {"icon aspect", icon, DV_E_DVASPECT},
      {"one index", index, DV_E_LINDEX},
  };
  for (Case c : cases) {
    EXPECT_EQ(Data->QueryGetData(&c.Request), c.Expected) << c.What;
    STGMEDIUM medium;
    EXPECT_EQ(Data->GetData(&c.Request, &medium), c.Expected) << c.What;
    if (SUCCEEDED(c.Expected)) {
      ReleaseStgMedium(&medium);
    } else {
      EXPECT_EQ(medium.tymed, DWORD(TYMED_NULL)) << c.What;
    }
  }
  FORMATETC f = Format(Resource);
  STGMEDIUM medium;
  EXPECT_EQ(Data->SetData(&f, &medium, FALSE), E_NOTIMPL);
  EXPECT_EQ(Data->GetDataHere(&f, &medium), E_NOTIMPL);
  EXPECT_EQ(Data->DAdvise(&f, 0, nullptr, nullptr), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(Data->DUnadvise(1), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(Data->EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);
  FORMATETC canonical;
  EXPECT_EQ(Data->GetCanonicalFormatEtc(&f, &canonical), DATA_S_SAMEFORMATETC);
  IDropTarget* wrong = nullptr;
  EXPECT_EQ(Data->QueryInterface(IDropTarget::Iid, reinterpret_cast<void**>(&wrong)), E_NOINTERFACE);
  EXPECT_EQ(wrong, nullptr);
}

TEST_F(DataObjectTest, ServesBytesInMovableMemoryOrAStream) {
  FORMATETC f = Format(Resource, TYMED_HGLOBAL);
  STGMEDIUM medium;
  ASSERT_EQ(Data->GetData(&f, &medium), S_OK);
  ASSERT_EQ(medium.tymed, DWORD(TYMED_HGLOBAL));
  ASSERT_EQ(GlobalSize(medium.hGlobal), 28u);
  EXPECT_EQ(std::memcmp(GlobalLock(medium.hGlobal), kResource.data(), 28), 0);
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  EXPECT_EQ(medium.hGlobal, nullptr);

  f = Format(Reference, TYMED_ISTREAM);
  ASSERT_EQ(Data->GetData(&f, &medium), S_OK);
  ASSERT_EQ(medium.tymed, DWORD(TYMED_ISTREAM));
  std::vector<BYTE> read(20, 0xEE);
  ULONG count = 0;
  EXPECT_EQ(medium.pstm->Read(read.data(), 20, &count), S_OK);
  EXPECT_EQ(count, 12u);
  EXPECT_EQ(std::vector<BYTE>(read.begin(), read.begin() + 12), kReference);
  ReleaseStgMedium(&medium);

  // Everything the object offers, by format name.
  EXPECT_EQ(DragFormatsOf(Data.Get()).Registered, BarFormats().Registered);
}

TEST(MemoryStreamTest, ReadsWritesSeeksAndGrowsItsBlock) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(mem), "abcd", 4);
  GlobalUnlock(mem);
  IStream* raw = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(mem, FALSE, &raw), S_OK);
  auto stream = TComPtr<IStream>::Adopt(raw);
  uint64_t at = 0;
  EXPECT_EQ(stream->Seek(2, STREAM_SEEK_SET, &at), S_OK);
  EXPECT_EQ(stream->Write("XYZ", 3, nullptr), S_OK);  // over the end: the block grows
  EXPECT_EQ(GlobalSize(mem), 5u);
  EXPECT_EQ(stream->Seek(-5, STREAM_SEEK_CUR, &at), S_OK);
  EXPECT_EQ(at, 0u);
  char text[8] = {};
  ULONG count = 0;
  EXPECT_EQ(stream->Read(text, 8, &count), S_OK);
  EXPECT_EQ(String(text, count), "abXYZ");
  EXPECT_EQ(stream->Seek(-1, STREAM_SEEK_SET, &at), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->Seek(0, 7, &at), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->SetSize(2), S_OK);
  EXPECT_EQ(stream->Seek(0, STREAM_SEEK_END, &at), S_OK);
  EXPECT_EQ(at, 2u);
  stream = {};
  EXPECT_EQ(GlobalFree(mem), nullptr);  // not deleted with the stream: still a live block

  EXPECT_EQ(CreateStreamOnHGlobal(reinterpret_cast<HGLOBAL>(0x10), TRUE, &raw), E_INVALIDARG);
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &raw), S_OK);  // a new block, freed with it
  raw->Release();
}

// ==== The MIME form ====================================================================================
namespace {

std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

std::vector<BYTE> WideZ(const String& utf8) {
  std::vector<BYTE> b;
  for (char16_t c : Utf8ToWide(utf8)) b.insert(b.end(), {BYTE(c & 0xFF), BYTE(c >> 8)});
  b.insert(b.end(), {0, 0});
  return b;
}

std::vector<BYTE> AnsiZ(const String& utf8) {
  std::vector<BYTE> b = Bytes(Utf8ToAnsi936(utf8));
  b.push_back(0);
  return b;
}

}  // namespace

TEST(MimeFormTest, FormatsBecomeMimeTypesAndBack) {
  TDragFormats data = BarFormats();
  data.Registered["a;b/c%"] = Bytes("odd");
  data.Standard[CF_UNICODETEXT] = WideZ("Grüße 你好");
  std::vector<TMimeEntry> mime = MimeEntriesOf(data);
  std::vector<TMimeEntry> expected{
      {"application/x-velmora-Zembar%20Reference", kReference},
      {"application/x-velmora-Zembar%20Resource", kResource},
      {"application/x-velmora-a%3Bb%2Fc%25", Bytes("odd")},
      {"text/plain", Bytes("Grüße 你好")},
  };
  std::sort(mime.begin(), mime.end(), [](auto& a, auto& b) { return a.Type < b.Type; });
  std::sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.Type < b.Type; });
  EXPECT_EQ(mime, expected);

  TDragFormats back = DragFormatsOfMime(mime);
  EXPECT_EQ(back.Registered, data.Registered);
  EXPECT_EQ(back.Standard[CF_UNICODETEXT], WideZ("Grüße 你好"));
  EXPECT_EQ(back.Standard[CF_TEXT], AnsiZ("Grüße 你好"));
}

TEST(MimeFormTest, TextAndForeignTypes) {
  TDragFormats ansiOnly;
  ansiOnly.Standard[CF_TEXT] = AnsiZ("订单 12");
  ansiOnly.Standard[CF_BITMAP] = Bytes("not carried");
  EXPECT_EQ(MimeEntriesOf(ansiOnly), (std::vector<TMimeEntry>{{"text/plain", Bytes("订单 12")}}));

  TDragFormats in = DragFormatsOfMime({{"image/png", Bytes("png")},
                                       {"application/x-velmora-bad%2", Bytes("x")},
                                       {"application/x-velmora-Zembar%20Resource", kResource}});
  EXPECT_TRUE(in.Standard.empty());
  EXPECT_EQ(in.Registered, (std::map<String, std::vector<BYTE>>{{"Zembar Resource", kResource}}));
}

TEST(MimeFormTest, ADataObjectSurvivesTheTripThroughMime) {
  TComPtr<IDataObject> original = CreateDataObject(BarFormats());
  TComPtr<IDataObject> arrived = CreateDataObject(DragFormatsOfMime(MimeEntriesOf(DragFormatsOf(original.Get()))));
  FORMATETC f;
  f.cfFormat = CLIPFORMAT(RegisterClipboardFormat("Zembar Resource"));
  STGMEDIUM medium;
  ASSERT_EQ(arrived->GetData(&f, &medium), S_OK);
  ASSERT_EQ(GlobalSize(medium.hGlobal), kResource.size());
  EXPECT_EQ(std::memcmp(GlobalLock(medium.hGlobal), kResource.data(), kResource.size()), 0);
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
}
