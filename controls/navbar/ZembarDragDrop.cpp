// Dragging and dropping command buttons over the platform's OLE drag and drop: the drop-target,
// drop-source and data object of a bar window, and the bar's side of a drag.

#include "controls/navbar/ZembarDragDrop.h"

#include <unistd.h>

#include <cstring>
#include <map>

#include "platform/classes/LifeWatch.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Forms.h"

namespace {
// The live bars of this process by identity. Dropped data names its source bar by identity, so
// data that names a bar that is gone, or never was, finds nothing.
using TLiveBars = std::map<uint32_t, TZembar*>;
constinit TUnitObject<TLiveBars> gLiveBars;

// OLE drag and drop is initialised for the bars while the unit runs.
void StartZembar() {
  OleInitialize(nullptr);
  gLiveBars.Make();
}

void StopZembar() {
  gLiveBars.Free();
  OleUninitialize();
}

}  // namespace

constinit TUnit ZembarUnit("Zembar", {}, StartZembar, StopZembar);

namespace {

TLiveBars& LiveBars() { return gLiveBars.In(ZembarUnit); }

uint32_t CurrentProcessId() { return uint32_t(getpid()); }

FORMATETC Format(CLIPFORMAT Cf) { return FORMATETC{Cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

TShiftState ShiftOfKeys(DWORD Keys) { return KeysToShiftState(WORD(Keys)); }

// The bytes of a format the data object offers in global memory; nothing when it offers none.
std::optional<TfepBytes> BlockOf(IDataObject* Data, CLIPFORMAT Cf) {
  if (!Data) return std::nullopt;
  FORMATETC f = Format(Cf);
  STGMEDIUM m;
  if (FAILED(Data->GetData(&f, &m))) return std::nullopt;
  std::optional<TfepBytes> payload;
  if (m.tymed == TYMED_HGLOBAL && m.hGlobal) {
    if (auto* p = static_cast<const uint8_t*>(GlobalLock(m.hGlobal))) {
      payload = fepReadBlock(p, GlobalSize(m.hGlobal));
      GlobalUnlock(m.hGlobal);
    }
  }
  ReleaseStgMedium(&m);
  return payload;
}
}  // namespace

// Asked of the window system each time: it answers the same number for a name while it runs,
// and a window system installed anew (a test's backend) numbers its formats anew.
CLIPFORMAT fepResourceFormat() { return CLIPFORMAT(RegisterClipboardFormat("Zembar Resource")); }
CLIPFORMAT fepReferenceFormat() { return CLIPFORMAT(RegisterClipboardFormat("Zembar Reference")); }

// ==== TfepFormatEtcList =============================================================================
const FORMATETC& TfepFormatEtcList::GetItem(Integer Index) const {
  CheckIndex(Index);
  return items_[size_t(Index)];
}

void TfepFormatEtcList::SetItem(Integer Index, const FORMATETC& Value) {
  CheckIndex(Index);
  items_[size_t(Index)] = Value;
}

Integer TfepFormatEtcList::Add(const FORMATETC& Value) {
  items_.push_back(Value);
  return GetCount() - 1;
}

void TfepFormatEtcList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) throw EListError("FormatEtcList: Invalid item index.");
}

// ==== TfepEnumFormatEtc =============================================================================
HRESULT TfepEnumFormatEtc::Next(ULONG Count, FORMATETC* Formats, ULONG* Fetched) {
  ULONG left = ULONG(list_.GetCount() - position_), k = std::min(Count, left);
  for (ULONG i = 0; i < k; ++i) Formats[i] = list_.GetItem(position_ + Integer(i));
  position_ += Integer(k);
  if (Fetched) *Fetched = k;
  return k == Count ? S_OK : S_FALSE;
}

// Compared in the count's own unsigned range: a caller's count need not fit a signed position.
HRESULT TfepEnumFormatEtc::Skip(ULONG Count) {
  if (Count > ULONG(list_.GetCount() - position_)) return S_FALSE;
  position_ += Integer(Count);
  return S_OK;
}

HRESULT TfepEnumFormatEtc::Clone(IEnumFORMATETC** Enumerator) {
  if (!Enumerator) return E_FAIL;
  auto* copy = new TfepEnumFormatEtc(list_);
  copy->position_ = position_;
  copy->AddRef();
  *Enumerator = copy;
  return S_OK;
}

// ==== TfepDragDropManager ===========================================================================
TfepDragDropManager::TfepDragDropManager(TZembar* Bar) : bar_(Bar) { BuildFormatList(); }

void TfepDragDropManager::BuildFormatList() {
  formats_.Clear();
  formats_.Add(Format(fepReferenceFormat()));
  formats_.Add(Format(fepResourceFormat()));
}

uint32_t TfepDragDropManager::Release() {
  if (bar_ && !bar_->GetComponentState().Contains(csDestroying)) bar_->Redraw();
  return TUnknownImpl<IDropTarget, IDropSource, IDataObject>::Release();
}

TZembar* TfepDragDropManager::SourceBarOf(IDataObject* DataObject) {
  std::optional<TfepBytes> block = BlockOf(DataObject, fepReferenceFormat());
  std::optional<TfepBarReference> ref = block ? fepReadReferencePayload(*block) : std::nullopt;
  if (!ref || ref->ProcessId != CurrentProcessId()) return nullptr;
  return TZembar::FindLiveBar(ref->BarIdentity);
}

HRESULT TfepDragDropManager::QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) {
  if (EscapePressed || ((KeyState & MK_LBUTTON) && (KeyState & MK_RBUTTON))) return DRAGDROP_S_CANCEL;
  return KeyState & (MK_LBUTTON | MK_RBUTTON) ? S_OK : DRAGDROP_S_DROP;
}

HRESULT TfepDragDropManager::GetData(FORMATETC* Request, STGMEDIUM* Medium) {
  if (!Request || !Medium) return E_FAIL;
  try {
    for (Integer i = 0; i < formats_.GetCount(); ++i) {
      const FORMATETC& f = formats_.GetItem(i);
      if ((f.tymed & Request->tymed) && f.lindex == Request->lindex && f.dwAspect == Request->dwAspect &&
          f.cfFormat == Request->cfFormat)
        return RenderData(*Request, *Medium);
    }
    return DV_E_FORMATETC;
  } catch (...) {
    Medium->hGlobal = nullptr;
    return E_FAIL;
  }
}

HRESULT TfepDragDropManager::RenderData(const FORMATETC& Request, STGMEDIUM& Medium) {
  if (!bar_) return E_FAIL;
  TfepBytes payload;
  if (Request.cfFormat == fepResourceFormat())
    payload = bar_->GetResourcePayload();
  else if (Request.cfFormat == fepReferenceFormat())
    payload = fepReferencePayload({CurrentProcessId(), bar_->GetIdentity()});
  if (payload.empty()) return E_FAIL;
  TfepBytes block = fepBlock(payload);
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, block.size());
  if (!mem) return E_FAIL;
  std::memcpy(GlobalLock(mem), block.data(), block.size());
  GlobalUnlock(mem);
  Medium.tymed = TYMED_HGLOBAL;
  Medium.hGlobal = mem;
  Medium.pUnkForRelease = nullptr;
  return S_OK;
}

HRESULT TfepDragDropManager::QueryGetData(FORMATETC* Request) {
  if (!Request || formats_.GetCount() == 0) return DV_E_FORMATETC;
  int closeness = 0;
  for (Integer i = 0; i < formats_.GetCount(); ++i) {
    const FORMATETC& f = formats_.GetItem(i);
    if (f.cfFormat != Request->cfFormat) continue;
    if (!(f.tymed & Request->tymed))
      closeness = std::max(closeness, 1);
    else if (f.dwAspect != Request->dwAspect)
      closeness = std::max(closeness, 2);
    else if (f.lindex != Request->lindex)
      closeness = std::max(closeness, 3);
    else
      return S_OK;
  }
  static const HRESULT kAnswers[] = {DV_E_FORMATETC, DV_E_TYMED, DV_E_DVASPECT, DV_E_LINDEX};
  return kAnswers[closeness];
}

HRESULT TfepDragDropManager::SetData(FORMATETC* Format, STGMEDIUM*, BOOL Release) {
  if (Release || !Format) return E_FAIL;
  bool replaced = false;
  for (Integer i = 0; i < formats_.GetCount(); ++i)
    if (formats_.GetItem(i).cfFormat == Format->cfFormat) formats_.SetItem(i, *Format), replaced = true;
  if (!replaced) formats_.Add(*Format);
  return E_FAIL;
}

HRESULT TfepDragDropManager::EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enumerator) {
  if (!Enumerator) return E_FAIL;
  *Enumerator = nullptr;
  if (Direction != DATADIR_GET) return OLE_S_USEREG;
  auto* e = new TfepEnumFormatEtc(formats_);
  e->AddRef();
  *Enumerator = e;
  return S_OK;
}

HRESULT TfepDragDropManager::DragEnter(IDataObject* Data, DWORD KeyState, POINT Pt, DWORD* Effect) {
  if (!bar_ || !Effect) return E_ABORT;
  sourceBar_ = SourceBarOf(Data);
  TfepBarOption needed = sourceBar_ ? boInternalDrop : boAcceptOLEDrop;
  if (!bar_->GetOptions().Contains(needed)) return E_ABORT;
  return bar_->OleDragEnter(Data, KeyState, *Effect, Pt);
}

HRESULT TfepDragDropManager::DragOver(DWORD KeyState, POINT Pt, DWORD* Effect) {
  if (!bar_ || !Effect) return E_ABORT;
  return bar_->OleDragOver(sourceBar_, KeyState, *Effect, Pt, dsDragMove);
}

HRESULT TfepDragDropManager::DragLeave() {
  if (!bar_) return S_OK;
  bar_->OleDragLeave();
  sourceBar_ = nullptr;
  bar_->Redraw();
  return S_OK;
}

HRESULT TfepDragDropManager::Drop(IDataObject* Data, DWORD KeyState, POINT Pt, DWORD* Effect) {
  if (!bar_ || !Effect) return E_ABORT;
  return bar_->OleDrop(Data, KeyState, *Effect, Pt);
}

// ==== The bar's side ================================================================================
TZembar* TZembar::FindLiveBar(uint32_t Identity) {
  auto it = LiveBars().find(Identity);
  return it == LiveBars().end() ? nullptr : it->second;
}

void TZembar::EnterRegistry() {
  static uint32_t next = 0;
  identity_ = ++next;
  LiveBars()[identity_] = this;
}

void TZembar::LeaveRegistry() {
  LiveBars().erase(identity_);
  *alive_ = false;
  if (dropManager_) {
    dropManager_->Detach();
    dropManager_->Release();
    dropManager_ = nullptr;
  }
}

// An alert set before the bar had its window blinks from the window's start.
void TZembar::CreateWnd() {
  TCustomControl::CreateWnd();
  StartAlertTimer();
  if (IsDesigning()) return;
  if (!dropManager_) {
    dropManager_ = new TfepDragDropManager(this);
    dropManager_->AddRef();
  }
  if (options_.Contains(boAcceptOLEDrop) || options_.Contains(boInternalDrop)) RegisterDropTarget(true);
}

// The slide's frames come from the window's timer, which goes with the window: a slide left
// running would never end and would keep the bar from taking input.
void TZembar::DestroyWnd() {
  if (!IsDesigning() && HandleAllocated()) RegisterDropTarget(false);
  SetAlertButton(nullptr);
  FinishSlide();
  TCustomControl::DestroyWnd();
}

void TZembar::RegisterDropTarget(bool Register) {
  if (!dropManager_ || !HandleAllocated()) return;
  if (Register)
    RegisterDragDrop(GetHandle(), dropManager_);
  else
    RevokeDragDrop(GetHandle());
}

bool TZembar::DoDragAllowed(TfepButton* Button) {
  bool allowed = true;
  onDragAllowed_(this, Button, allowed);
  return allowed;
}

void TZembar::PrepareButtonDrag(Integer X, Integer Y, TShiftState Shift) {
  Integer kind = 0;
  TfepButton* button = DropTargetAt(X, Y, kind);
  // Only a press the button itself took arms a drag: not one beside it, on an arrow over it or on
  // a disabled button.
  if (button && !button->IsPressed()) button = nullptr;
  bool allowed = GetDragMode() == dmAutomatic || IsDragging();
  if (button && !Survives(this, [&] { allowed = DoDragAllowed(button); })) return;
  if (!IsDesigning() && !Focused() && CanFocus()) SetFocus();
  dragStart_ = TPoint(X, Y);
  if (button && allowed && !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !IsDragging()) {
    dragThreshold_ = Mouse->GetDragThreshold();
    dragWaiting_ = true;
  }
}

void TZembar::StartButtonDrag() {
  if (!hotButton_ || !dropManager_) return;
  dragSourceButton_ = hotButton_;
  dragSourceButton_->SetHoverState(0);
  dropHeader_ = nullptr;
  dragWaiting_ = false;
  dragging_ = true;
  dropMode_ = dmButton;
  sourceDragRunning_ = true;
  std::shared_ptr<bool> alive = alive_;
  TComPtr<TfepDragDropManager> manager(dropManager_);
  DWORD effect = DROPEFFECT_NONE;
  auto finish = Finally([this, alive] {
    if (!*alive) return;  // the bar went away during its own drag
    sourceDragRunning_ = false;
    dragging_ = false;
    dragSourceButton_ = nullptr;
  });
  DoDragDrop(manager.Get(), manager.Get(), DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  if (!*alive) return;
  sourceDragRunning_ = false;
  // The button may have gone during the drag (deleted by a handler): then nothing is left to move.
  if (effect == DROPEFFECT_MOVE && dragSourceButton_) {
    BeginUpdate();
    auto endUpdate = Finally([this] { EndUpdate(); });
    dragSourceButton_->GetHeader()->DeleteButton(dragSourceButton_);
  }
}

TfepBytes TZembar::GetResourcePayload() {
  if (!dragSourceButton_) return {};
  TfepRecordWriter w;
  w.Begin(kfepDragRecord);
  WriteButtonRecord(w, dragSourceButton_);
  w.End();
  return w.GetBytes();
}

void TZembar::WriteButtonRecord(TfepRecordWriter& Writer, TfepButton* Button) {
  Writer.Begin(kfepButtonPositionRecord);
  Writer.WriteInt(Button->GetHeaderIndex());
  Writer.WriteInt(Button->GetIndex());
  Writer.End();
}

DWORD TZembar::GetDropEffect(TObject* Source, TShiftState Shift, DWORD Allowed) {
  DWORD preferred = Source == this ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
  DWORD base = Allowed & preferred ? preferred : Allowed;
  bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
  if (ctrl && shift) return Allowed & DROPEFFECT_LINK ? DROPEFFECT_LINK : base;
  if (ctrl) return Allowed & DROPEFFECT_COPY ? DROPEFFECT_COPY : base;
  if (shift && (Allowed & DROPEFFECT_MOVE)) return DROPEFFECT_MOVE;
  return base;
}

HRESULT TZembar::OleDragEnter(IDataObject* DataObject, DWORD Keys, DWORD& Effect, POINT Pt) {
  try {
    TShiftState shift = ShiftOfKeys(Keys);
    TPoint p = ScreenToClient(TPoint(Pt.X, Pt.Y));
    TObject* source = dropManager_ ? dropManager_->GetSourceBar() : nullptr;
    Integer effect = Integer(GetDropEffect(source, shift, Effect));
    bool accept = true;
    std::shared_ptr<bool> alive = alive_;
    onOleDragEnter_(this, DataObject, source, shift, dsDragEnter, p, dropMode_, effect, accept);
    if (!*alive) return E_UNEXPECTED;  // a handler destroyed the bar
    onOleDragOver_(this, source, shift, dsDragEnter, p, dropMode_, effect, accept);
    if (!*alive) return E_UNEXPECTED;
    dropAccepted_ = accept;
    Effect = accept ? DWORD(effect) : DROPEFFECT_NONE;
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT TZembar::OleDragOver(TObject* Source, DWORD Keys, DWORD& Effect, POINT Pt, TDragState State) {
  try {
    TShiftState shift = ShiftOfKeys(Keys);
    TPoint p = ScreenToClient(TPoint(Pt.X, Pt.Y));
    bool accept = true;
    Integer kind = 0;
    TfepButton* candidate = DropTargetAt(p.X, p.Y, kind);
    if (options_.Contains(boAutoChangeHeader)) {
      TfepHeader* h = DropHeaderAt(p.X, p.Y);
      if (h && h != dropHeader_) {
        dropHeader_ = h;
        SetTimer(GetHandle(), kDragChangeTimer, autoChangeDelay_, nullptr);
      }
    }
    if (options_.Contains(boAutoScroll)) CheckDragAutoScroll(p.X, p.Y);
    if (candidate != dropTargetButton_) {
      if (dropTargetButton_) Redraw();
      dropTargetButton_ = candidate;
    }
    dropMode_ = dropTargetButton_ ? dmButton : dmNowhere;
    if (dropTargetButton_) Redraw();
    Integer effect = Integer(GetDropEffect(Source, shift, Effect));
    std::shared_ptr<bool> alive = alive_;
    onOleDragOver_(this, Source, shift, State, p, dropMode_, effect, accept);
    if (!*alive) return E_UNEXPECTED;  // a handler destroyed the bar
    dropAccepted_ = accept;
    Effect = accept ? DWORD(effect) : DROPEFFECT_NONE;
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// A drag over the bar has left it or dropped: no target, no drop header, and the scroll controls
// the drag held down come up again (a later release would otherwise scroll by them).
void TZembar::EndDragOver() {
  if (dropTargetButton_) InvalidateButton(dropTargetButton_);
  dropTargetButton_ = nullptr;
  dropHeader_ = nullptr;
  for (Integer& state : scrollStates_)
    if (state == 1) state = 0;
}

bool TZembar::OleDragLeave() {
  EndDragOver();
  bool accept = false;
  Integer effect = DROPEFFECT_NONE;
  std::shared_ptr<bool> alive = alive_;
  onOleDragOver_(this, nullptr, {}, dsDragLeave, TPoint(), dropMode_, effect, accept);
  if (*alive) dropAccepted_ = accept;
  return accept;
}

// A handler that fails the drop is reported, once, by the application (the failure reaches no
// caller: the platform's drag loop only reads the answer); the drag ends as any other.
HRESULT TZembar::OleDrop(IDataObject* DataObject, DWORD Keys, DWORD& Effect, POINT Pt) {
  if (Effect == DROPEFFECT_NONE) return E_FAIL;
  std::shared_ptr<bool> alive = alive_;
  HRESULT answer = E_UNEXPECTED;
  HandleExceptionsOf(this, [&] { answer = DropData(DataObject, Keys, Effect, Pt); });
  if (*alive) EndDragOver();  // unless a handler destroyed the bar
  return answer;
}

HRESULT TZembar::DropData(IDataObject* DataObject, DWORD Keys, DWORD& Effect, POINT Pt) {
  TShiftState shift = ShiftOfKeys(Keys);
  TPoint p = ScreenToClient(TPoint(Pt.X, Pt.Y));
  std::vector<Word> formats;
  IEnumFORMATETC* e = nullptr;
  if (!DataObject || FAILED(DataObject->EnumFormatEtc(DATADIR_GET, &e)) || !e) return E_UNEXPECTED;
  TComPtr<IEnumFORMATETC> en = TComPtr<IEnumFORMATETC>::Adopt(e);
  if (FAILED(en->Reset())) return E_UNEXPECTED;
  for (FORMATETC f; en->Next(1, &f, nullptr) == S_OK;) formats.push_back(f.cfFormat);
  TObject* source = dropManager_ ? dropManager_->GetSourceBar() : nullptr;
  Effect = GetDropEffect(source, shift, Effect);
  // A drop while a header slides in (one the drag opened) lands where the slide ends: no drag over
  // has found that header's buttons yet, as the slide had not laid them out.
  if (IsSliding()) {
    FinishSlide();
    Update();
    Integer kind = 0;
    dropTargetButton_ = DropTargetAt(p.X, p.Y, kind);
    dropMode_ = dropTargetButton_ ? dmButton : dmNowhere;
  }
  if (options_.Contains(boInternalDrop)) {
    Integer kind = dropTargetButton_ ? dropTargetButton_->GetDropMarkKind() : 1;
    if (InternalDrop(DataObject, dropTargetButton_, kind, Effect)) return E_FAIL;
  }
  if (!onOleDragDrop_) return E_FAIL;
  Integer effect = Integer(Effect);
  onOleDragDrop_(this, source, DataObject, formats, shift, p, effect, dropMode_);
  Effect = DWORD(effect);
  return S_OK;
}

bool TZembar::InternalDrop(IDataObject* DataObject, TfepButton* Button, Integer Kind, DWORD& Effect) {
  if (Kind == 0) {
    Effect = DROPEFFECT_NONE;
    return false;
  }
  TZembar* source = TfepDragDropManager::SourceBarOf(DataObject);
  if (!source) return false;
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  source->BeginUpdate();
  auto endSourceUpdate = Finally([source] { source->EndUpdate(); });
  try {
    return MoveDroppedButton(DataObject, Button, Kind, Effect);
  } catch (...) {
    Effect = DROPEFFECT_NONE;
    return false;
  }
}

// The index a moved button ends at when dropped before (kind 1) or after (kinds 2, 3) Target,
// counted after it has left its own place: dropping a button after itself leaves it there.
static Integer MovedIndex(TfepButton* Source, TfepButton* Target, Integer Kind) {
  Integer wanted = Target->GetIndex() + (Kind == 1 ? 0 : 1);
  return Source->GetIndex() < wanted ? wanted - 1 : wanted;
}

bool TZembar::MoveDroppedButton(IDataObject* DataObject, TfepButton* Button, Integer Kind, DWORD& Effect) {
  bool move = Effect & DROPEFFECT_MOVE;
  FORMATETC f = Format(fepResourceFormat());
  bool handled = DataObject && DataObject->QueryGetData(&f) == S_OK;
  Effect = DROPEFFECT_NONE;
  if (!handled) return false;
  // The data must describe this bar's own drag source button: forged or stale data is refused.
  std::optional<TfepBytes> block = BlockOf(DataObject, fepResourceFormat());
  std::optional<TfepButtonPosition> pos = block ? fepReadResourcePayload(*block) : std::nullopt;
  TZembar* source = TfepDragDropManager::SourceBarOf(DataObject);
  TfepButton* dragged = dragSourceButton_;
  if (source != this || !dragged || !pos || pos->HeaderIndex != dragged->GetHeaderIndex() ||
      pos->ButtonIndex != dragged->GetIndex())
    return false;
  BeginUpdate();
  auto end = Finally([this] { EndUpdate(); });
  auto copyInto = [&](TfepHeader* header, Integer index) {
    auto* b = static_cast<TfepButton*>(header->GetButtons()->Insert(index));
    b->Assign(dragged);
  };
  if (Button && Button->GetHeader() != dragged->GetHeader()) {
    copyInto(Button->GetHeader(), Button->GetIndex() + (Kind == 1 ? 0 : 1));
    Effect = move ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
  } else if (Button && move) {
    dragged->SetButtonIndex(MovedIndex(dragged, Button, Kind));
  } else if (Button) {
    copyInto(Button->GetHeader(), Button->GetIndex() + (Kind == 1 ? 0 : 1));
  } else if (dropHeader_ && dropHeader_->GetButtonCount() == 0) {
    copyInto(dropHeader_, 0);
    Effect = move ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
  } else {
    return false;
  }
  return true;
}

TfepButton* TZembar::DropTargetAt(Integer X, Integer Y, Integer& Kind) {
  Kind = 0;
  for (Integer i = 0; i < GetHeaderCount(); ++i) {
    TfepHeader* h = GetHeader(i);
    if (IsSingleOpen() ? h != activeHeader_ : !h->GetOpened()) continue;
    TfepButton* first = h->GetFirstVisibleButton();
    TfepButton* last = h->GetLastVisibleButton();
    for (Integer j = 0; j < h->GetButtonCount(); ++j) {
      TfepButton* b = h->GetButton(j);
      if (!b->GetVisible()) continue;
      TRect r = b->GetButtonRect();
      if (r == kfepHidden) continue;
      r.Left = -1000;
      r.Right = 20000;
      if (IsSingleOpen() && b == first) r.Top = -10000;
      if (IsSingleOpen() && b == last) r.Bottom = 20000;
      if (!PtInRect(r, TPoint(X, Y))) continue;
      const TRect& br = b->GetButtonRect();
      b->SetDropMarkKind(2);
      if (Y < br.Top + (br.Bottom - br.Top) / 2) {
        Kind = 1;
        if (b == first) return b->SetDropMarkKind(1), b;
      } else {
        Kind = 3;
      }
      if (b == last) b->SetDropMarkKind(3);
      return b;
    }
  }
  return nullptr;
}

TfepHeader* TZembar::DropHeaderAt(Integer X, Integer Y) {
  for (Integer i = 0; i < GetHeaderCount(); ++i) {
    TfepHeader* h = GetHeader(i);
    if (PtInRect(h->GetCaptionRect(), TPoint(X, Y)) || PtInRect(h->GetBodyRect(), TPoint(X, Y))) return h;
  }
  return nullptr;
}

void TZembar::InvalidateButton(TfepButton* Button) {
  if (updateCount_ > 0 || !HandleAllocated() || !Button) return;
  RECT r{Button->GetButtonRect().Left, Button->GetButtonRect().Top, Button->GetButtonRect().Right,
         Button->GetButtonRect().Bottom};
  InvalidateRect(GetHandle(), &r, FALSE);
}

void TZembar::DrawDropMark(TCanvas* Canvas, TRect R, Integer Kind) {
  if (!dropAccepted_ || dropMode_ != dmButton) return;
  Integer L = R.Left, T = R.Top, Rr = R.Right, B = R.Bottom;
  std::vector<TPoint> pts;
  if (Kind == 1)
    pts = {{L + 5, T - 1}, {Rr - 5, T - 1}, {Rr - 2, T + 5}, {Rr - 2, T - 2}, {L + 2, T - 2}, {L + 2, T + 5}};
  else if (Kind == 3)
    pts = {{L + 5, B + 1}, {Rr - 5, B + 1}, {Rr - 2, B - 5}, {Rr - 2, B + 2}, {L + 2, B + 2}, {L + 2, B - 5}};
  else if (Kind == 2)
    pts = {{L + 5, B + 1},  {Rr - 5, B + 1}, {Rr - 2, B - 4}, {Rr - 2, B + 6},
           {Rr - 5, B + 2}, {L + 5, B + 2},  {L + 2, B + 6},  {L + 2, B - 4}};
  if (pts.empty()) return;
  TPenStyle pen = Canvas->GetPen()->GetStyle();
  TColor brush = Canvas->GetBrush()->GetColor();
  Canvas->GetPen()->SetStyle(psClear);
  Canvas->GetBrush()->SetColor(dropMarkColor_);
  Canvas->Polygon(pts);
  Canvas->GetPen()->SetStyle(pen);
  Canvas->GetBrush()->SetColor(brush);
}

void TZembar::CheckDragAutoScroll(Integer X, Integer Y) {
  size_t first = IsSingleOpen() ? 2 : 0;
  UINT_PTR timer = IsSingleOpen() ? kDragScrollBoxTimer : kExplorerScrollTimer;
  Cardinal delay = IsSingleOpen() ? autoButtonScrollDelay_ : autoScrollDelay_;
  for (size_t k = first; k < first + 2; ++k) {
    bool inside = PtInRect(scrollRects_[k], TPoint(X, Y));
    bool was = scrollStates_[k] == 1;
    scrollStates_[k] = inside ? 1 : 0;
    if (inside && !was) SetTimer(GetHandle(), timer, delay, nullptr);
  }
}

// The class library's drags: the same target search and events as an OLE drag, with the drag
// object as Source; the message's result is the chosen effect (0: refused).
void TZembar::CMDrag(TMessage& Message) {
  auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
  if (rec->Docking) return InheritedMessage<TZembar>(Message);
  DWORD keys = (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0);
  POINT screen{rec->Pos.X, rec->Pos.Y};
  switch (TDragMessage(Message.WParam)) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
      DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
      // A failed answer (a handler raised) leaves the effect as offered: it refuses, not accepts.
      HRESULT answer = OleDragOver(rec->Source, keys, effect, screen, TDragState(Message.WParam));
      Message.Result = SUCCEEDED(answer) ? LRESULT(effect) : 0;
      savedDropTargetButton_ = dropTargetButton_;
      if (TDragMessage(Message.WParam) == dmDragLeave) EndDragOver();
      break;
    }
    case dmDragDrop: {
      if (dropTargetButton_) InvalidateButton(dropTargetButton_);
      dropTargetButton_ = savedDropTargetButton_;
      // The drag is over whatever the handler does: a target or header kept would stay marked
      // and be opened by the header timer after the drop.
      auto endDragOver = Finally([this] { EndDragOver(); });
      TPoint p = ScreenToClient(rec->Pos);
      Integer effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
      onOleDragDrop_(this, rec->Source, nullptr, {}, ShiftOfKeys(keys), p, effect, dropMode_);
      break;
    }
    case dmFindTarget: {
      TControl* c = ControlAtPos(ScreenToClient(rec->Pos), false);
      Message.Result = LRESULT(c && !dynamic_cast<TWinControl*>(c) ? c : static_cast<TControl*>(this));
      break;
    }
    case dmDragCancel: break;
  }
}
