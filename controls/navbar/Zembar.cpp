// The bar control: properties, header list, active-header change with its slide, timers and
// storage.

#include "controls/navbar/ZembarDragDrop.h"
#include "platform/classes/PublishedDescription.h"

#include "platform/classes/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TZembar)
VCL_IMPLEMENT_MESSAGES(TZembar)

namespace {
// A slide frame every 10 ms: the frames the synchronous loop painted, now one per tick; input
// waits for the slide's end.
constexpr UINT kSlideInterval = 10;
const char* const kAlignNames[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
const char* const kSaveName = "FEPCOMPONENTSAVEDATA";
}  // namespace

void RegisterZembarClasses() {
  RegisterClasses({TZembar::StaticClass(), TfepHeader::StaticClass(), TfepButton::StaticClass(),
                   TfepInplaceEdit::StaticClass(), TfepBackground::StaticClass(), TfepBarSettings::StaticClass()});
}

TZembar::TZembar(TComponent* AOwner)
    : TCustomControl(AOwner),
      headers_(std::make_unique<TfepHeaders>(this)),
      background_(std::make_unique<TfepBackground>()),
      settings_(std::make_unique<TfepBarSettings>()),
      headerImages_(std::make_unique<TfepHeaderImages>(this)),
      border_(std::make_unique<TfepBorder>()),
      closeButton_(std::make_unique<TfepCloseButton>(this)) {
  static const bool registered = (RegisterZembarClasses(), true);
  (void)registered;
  SetControlStyle(GetControlStyle() << csCaptureMouse << csClickEvents << csOpaque);
  SetBounds(0, 0, 120, 250);
  SetAlign(alLeft);
  SetColor(clBtnFace);
  SetTabStop(true);
  auto changed = TNotifyEvent(this, &TZembar::ParameterChanged);
  for (TfepPersistent* p :
       std::initializer_list<TfepPersistent*>{background_.get(), settings_.get(), headerImages_.get(), border_.get()})
    p->SetOnChangeParameter(changed);
  // Last: its window's parent is the bar, whose settings must all be in place.
  inplaceEditor_ = std::make_unique<TfepInplaceEditor>(this);
  EnterRegistry();
}

TZembar::~TZembar() = default;

void TZembar::BeforeDestruction() {
  LeaveRegistry();
  painting_ = true;
  activeHeader_ = nullptr;
  hotHeader_ = bodyHeader_ = nullptr;
  hotButton_ = nullptr;
  TCustomControl::BeforeDestruction();
  closeButton_.reset();
  headers_->BeginUpdate();
  auto endUpdate = Finally([this] { headers_->EndUpdate(); });
  for (Integer i = GetHeaderCount() - 1; i >= 0; --i) headers_->Delete(i);
}

void TZembar::DescribePublished(TPublishedInfo& P) {
  using Z = TZembar;
  P.Property("ActiveHeader", &Z::GetActiveHeader, &Z::SetActiveHeader).Stored(false);
  P.Property("AlertColor", &Z::GetAlertColor, &Z::SetAlertColor).Default(TColor(255));
  P.Property("AutoButtonScrollDelay", &Z::GetAutoButtonScrollDelay, &Z::SetAutoButtonScrollDelay)
      .Default(Cardinal(600));
  P.Property("AutoScrollDelay", &Z::GetAutoScrollDelay, &Z::SetAutoScrollDelay).Default(Cardinal(500));
  P.Property("AutoChangeDelay", &Z::GetAutoChangeDelay, &Z::SetAutoChangeDelay).Default(Cardinal(100));
  P.Property("AlertInterval", &Z::GetAlertInterval, &Z::SetAlertInterval).Default(Cardinal(500));
  P.Property("Background", &Z::GetBackground, &Z::SetBackground);
  P.Property("BevelInner", &Z::GetBevelInner, &Z::SetBevelInner).Default(bvNone);
  P.Property("BevelOuter", &Z::GetBevelOuter, &Z::SetBevelOuter).Default(bvRaised);
  P.Property("BevelWidth", &Z::GetBevelWidth, &Z::SetBevelWidth).Default(1);
  P.Property("Border", &Z::GetBorder, &Z::SetBorder);
  P.Property("BorderStyle", &Z::GetBorderStyle, &Z::SetBorderStyle).Default(bsSingle);
  P.Property("CommonStyle", &Z::GetCommonStyle, &Z::SetCommonStyle).NoDefault();
  P.Property("CloseButton", &Z::GetCloseButton, &Z::SetCloseButton);
  P.Property("DropMarkColor", &Z::GetDropMarkColor, &Z::SetDropMarkColor).Default(TColor(0));
  P.Property("EachHeaderSelection", &Z::GetEachHeaderSelection, &Z::SetEachHeaderSelection).Default(false);
  P.Property("ExplorerMethod", &Z::GetExplorerMethod, &Z::SetExplorerMethod).Default(emCloseUp);
  P.Property("Flat", &Z::GetFlat, &Z::SetFlat).Default(true);
  P.Property("Headers", &Z::GetHeaders, &Z::SetHeaders);
  P.Property("HeaderImages", &Z::GetHeaderImages, &Z::SetHeaderImages);
  P.Property("InplaceEditor", &Z::GetInplaceEditor, &Z::SetInplaceEditor);
  P.Property("HeaderScrollAcceleration", &Z::GetHeaderScrollAcceleration, &Z::SetHeaderScrollAcceleration)
      .Default(Byte(5));
  P.Property("ScrollChange", &Z::GetScrollChange, &Z::SetScrollChange).Default(Word(50));
  P.Property("HeaderScrollType", &Z::GetHeaderScrollType, &Z::SetHeaderScrollType)
      .Default(TfepHeaderScrollType::stAccelerated);
  P.Property("HeaderScrollValue", &Z::GetHeaderScrollValue, &Z::SetHeaderScrollValue).Default(Byte(20));
  P.Property("PreSet", &Z::GetPreSet, &Z::SetPreSet).Stored(false);
  P.Property("ScrollBoxSize", &Z::GetScrollBoxSize, &Z::SetScrollBoxSize).Default(Word(15));
  P.Property("Settings", &Z::GetSettings, &Z::SetSettings);
  P.Property("ScrollView", &Z::GetScrollView, &Z::SetScrollView).Default(ssNormal);
  P.Property("Options", &Z::GetOptions, &Z::SetOptions).NoDefault();
  P.Property("Version", &Z::GetVersion, &Z::SetVersion).NoDefault();
  P.Property("ViewStyle", &Z::GetViewStyle, &Z::SetViewStyle).Default(vsOutlook);
  P.Property("Align", &Z::GetAlign, &Z::SetAlign).Default(alNone);
  P.Property("BorderWidth", &Z::GetBorderWidth, &Z::SetBorderWidth).Default(0);
  // Painting takes the colour from Background.Color: not a property of its own here.
  P.Property("Color", &Z::GetColor, &Z::SetColor).Stored(false);
  P.Property("TabStop", &Z::GetTabStop, &Z::SetTabStop).Default(false);
  // The close header's own drawing events, published by the bar that holds it.
  P.Event(
      "OnDrawCloseHeader", [](Z* z) { return z->closeButton_->GetHeader()->GetOnDrawHeaderButton(); },
      [](Z* z, TfepEventDrawHeader e) { z->closeButton_->GetHeader()->SetOnDrawHeaderButton(e); });
  P.Event(
      "OnAfterDrawCloseHeader", [](Z* z) { return z->closeButton_->GetHeader()->GetOnAfterDrawHeaderButton(); },
      [](Z* z, TfepEventDrawHeader e) { z->closeButton_->GetHeader()->SetOnAfterDrawHeaderButton(e); });
  P.Event("OnChange", &Z::GetOnChange, &Z::SetOnChange);
  P.Event("OnCanChange", &Z::GetOnCanChange, &Z::SetOnCanChange);
  P.Event("OnDrawCloseButton", &Z::GetOnDrawCloseButton, &Z::SetOnDrawCloseButton);
  P.Event("OnDrawHeaderButtons", &Z::GetOnDrawHeaderButtons, &Z::SetOnDrawHeaderButtons);
  P.Event("OnAfterDrawHeaderButtons", &Z::GetOnAfterDrawHeaderButtons, &Z::SetOnAfterDrawHeaderButtons);
  P.Event("OnChangeViewStyle", &Z::GetOnChangeViewStyle, &Z::SetOnChangeViewStyle);
  P.Event("OnHide", &Z::GetOnHide, &Z::SetOnHide);
  P.Event("OnShow", &Z::GetOnShow, &Z::SetOnShow);
  P.Event(
      "OnClose", [](Z* z) { return z->closeButton_->GetOnClose(); },
      [](Z* z, TNotifyEvent e) { z->closeButton_->SetOnClose(e); });
  P.Event("OnAfterChangeStyle", &Z::GetOnAfterChangeStyle, &Z::SetOnAfterChangeStyle);
  P.Event("OnEditorContextPopup", &Z::GetOnEditorContextPopup, &Z::SetOnEditorContextPopup);
  P.Event("OnDragAllowed", &Z::GetOnDragAllowed, &Z::SetOnDragAllowed);
  P.Event("OnDragOver", &Z::GetOnOleDragOver, &Z::SetOnOleDragOver);
  P.Event("OnDragEnter", &Z::GetOnOleDragEnter, &Z::SetOnOleDragEnter);
  P.Event("OnDragDrop", &Z::GetOnOleDragDrop, &Z::SetOnOleDragDrop);
}

void TZembar::DescribeMessages(TMessageMapBuilder<TZembar>& M) {
  M.On<&TZembar::WMEraseBkgnd>(WM_ERASEBKGND);
  M.On<&TZembar::WMSize>(WM_SIZE);
  M.On<&TZembar::WMTimer>(WM_TIMER);
  M.On<&TZembar::WMCancelMode>(WM_CANCELMODE);
  M.On<&TZembar::CMVisibleChanged>(CM_VISIBLECHANGED);
  M.On<&TZembar::CMEnabledChanged>(CM_ENABLEDCHANGED);
  M.On<&TZembar::CMFontChanged>(CM_FONTCHANGED);
  M.On<&TZembar::CMTextChanged>(CM_TEXTCHANGED);
  M.On<&TZembar::CMBorderChanged>(CM_BORDERCHANGED);
  M.On<&TZembar::CMCtl3DChanged>(CM_CTL3DCHANGED);
  M.On<&TZembar::CMColorChanged>(CM_COLORCHANGED);
  M.On<&TZembar::CMSysColorChange>(CM_SYSCOLORCHANGE);
  M.On<&TZembar::CMMouseEnter>(CM_MOUSEENTER);
  M.On<&TZembar::CMMouseLeave>(CM_MOUSELEAVE);
  M.On<&TZembar::CMDialogChar>(CM_DIALOGCHAR);
  M.On<&TZembar::CMHintShow>(CM_HINTSHOW);
  M.On<&TZembar::CNNotify>(CN_NOTIFY);
  M.On<&TZembar::CMDesignHitTest>(CM_DESIGNHITTEST);
  M.On<&TZembar::WMNCButtonDown>(WM_NCLBUTTONDOWN);
  M.On<&TZembar::WMNCButtonDown>(WM_NCRBUTTONDOWN);
  M.On<&TZembar::WMNCButtonDown>(WM_NCMBUTTONDOWN);
  M.On<&TZembar::WMSetFocus>(WM_SETFOCUS);
  M.On<&TZembar::WMKillFocus>(WM_KILLFOCUS);
  M.On<&TZembar::CMDrag>(CM_DRAG);
}

void TZembar::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // A single border is the sunken client edge when the control looks three-dimensional.
  if (borderStyle_ == bsSingle) {
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TZembar::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  for (TBevelCut cut : {bevelOuter_, bevelInner_})
    if (cut != bvNone) InflateRect(Rect, -bevelWidth_, -bevelWidth_);
}

void TZembar::SetBorderWidth(Integer Value) {
  TCustomControl::SetBorderWidth(Value);
  RecreateWnd();
}

void TZembar::CMCtl3DChanged(TMessage& Message) {
  if (borderStyle_ == bsSingle) RecreateWnd();
  InheritedMessage<TZembar>(Message);
}

// A colour given to the bar makes its window again. The paint takes Background.Color into the
// control's colour itself; that never destroys the window whose paint is running.
void TZembar::CMColorChanged(TMessage& Message) {
  InheritedMessage<TZembar>(Message);
  if (!painting_) RecreateWnd();
}

void TZembar::CMSysColorChange(TMessage& Message) {
  InheritedMessage<TZembar>(Message);
  if (GetComponentState().Contains(csLoading)) return;
  TMessage colors{WM_SYSCOLORCHANGE, 0, 0, 0};
  DefaultHandler(colors);
}

void TZembar::CMFontChanged(TMessage& Message) {
  InheritedMessage<TZembar>(Message);
  Redraw();
}

void TZembar::CMTextChanged(TMessage& Message) {
  DefaultHandler(Message);
  Redraw();
}

// ---- properties ----------------------------------------------------------------------------------
void TZembar::SetBorderStyle(TBorderStyle Value) {
  if (borderStyle_ == Value) return;
  borderStyle_ = Value;
  RecreateWnd();
}

void TZembar::SetAlertInterval(Cardinal Value) {
  if (alertInterval_ == Value) return;
  alertInterval_ = Value;
  if (alertButton_ && HandleAllocated()) KillTimer(GetHandle(), kAlertTimer);
  StartAlertTimer();
}

void TZembar::SetEachHeaderSelection(bool Value) {
  if (eachHeaderSelection_ == Value) return;
  eachHeaderSelection_ = Value;
  for (Integer i = 0; i < GetHeaderCount(); ++i) GetHeader(i)->selectedIndex_ = -1;
  Redraw();
}

void TZembar::SetExplorerMethod(TfepExplorerMethod Value) {
  if (explorerMethod_ == Value) return;
  explorerMethod_ = Value;
  for (Integer i = 0; i < GetHeaderCount(); ++i) GetHeader(i)->SetFirstVisibleIndex(0);
  if (!GetComponentState().Contains(csLoading) && GetHeaderCount() > 0) SetActiveHeader(GetHeader(0));
  Redraw();
}

void TZembar::SetOptions(TfepBarOptions Value) {
  if (options_ == Value) return;
  auto accepts = [](TfepBarOptions o) { return o.Contains(boAcceptOLEDrop) || o.Contains(boInternalDrop); };
  bool before = accepts(options_), after = accepts(Value);
  options_ = Value;
  if (HandleAllocated() && !IsDesigning() && before != after) RegisterDropTarget(after);
  Redraw();
}

String TZembar::GetVersion() const {
  constexpr Word kVersion = 0x020D;
  return IntToStr(kVersion >> 8) + "." + IntToStr(kVersion & 0xFF);
}

void TZembar::SetViewStyle(TfepViewStyle Value) {
  if (viewStyle_ == Value) return;
  bool can = true;
  DoChangeViewStyle(viewStyle_, Value, can);
  if (!can) return;
  explorerScrollOffset_ = 0;
  viewStyle_ = Value;
  if (HandleAllocated()) RecreateWnd();
  Redraw();
}

// ---- headers -------------------------------------------------------------------------------------
TfepHeader* TZembar::GetHeaderByIndex(Integer Index) const {
  if (Index >= GetHeaderCount()) return nullptr;
  return headers_->GetItem(Index);
}

TfepHeader* TZembar::GetHeader(Integer Index) const {
  return Index >= 0 && Index < GetHeaderCount() ? headers_->GetItem(Index) : nullptr;
}

Integer TZembar::GetHeaderCount() const { return headers_ ? headers_->GetCount() : 0; }

Integer TZembar::GetVisibleHeaderCount() const {
  Integer n = 0;
  for (Integer i = 0; i < GetHeaderCount(); ++i) n += GetHeader(i)->GetVisible() ? 1 : 0;
  return n;
}

Integer TZembar::GetActiveIndex() const { return activeHeader_ ? activeHeader_->GetIndex() : -1; }

Integer TZembar::NextVisibleHeaderIndex(Integer Index) const {
  for (Integer i = Index + 1; i < GetHeaderCount(); ++i)
    if (GetHeader(i)->GetVisible()) return i;
  return -1;
}

void TZembar::DeleteHeader(TfepHeader* Header) {
  if (Header) headers_->Delete(Header->GetIndex());
}

void TZembar::DeleteHeaderByIndex(Integer Index) { headers_->Delete(Index); }

void TZembar::ClearHeaders() {
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  for (Integer i = GetHeaderCount() - 1; i >= 0; --i) DeleteHeaderByIndex(i);
}

// ---- update and redraw ---------------------------------------------------------------------------
void TZembar::BeginUpdate() {
  ++updateCount_;
  updating_ = true;
}

void TZembar::EndUpdate() {
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) {
    updating_ = false;
    Redraw();
  }
}

bool TZembar::IsLoadingOrDestroying() const {
  TComponentState s = GetComponentState();
  return s.Contains(csLoading) || s.Contains(csDestroying);
}

void TZembar::Redraw() {
  TComponentState s = GetComponentState();
  if (s.Contains(csLoading) || s.Contains(csDestroying)) return;
  if (HandleAllocated()) InvalidateRect(GetHandle(), nullptr, FALSE);
}

void TZembar::ParameterChanged(TObject* Sender) { Redraw(); }

void TZembar::CMVisibleChanged(TMessage& Message) {
  InheritedMessage<TZembar>(Message);
  if (GetVisible())
    DoShow();
  else
    DoHide();
  Redraw();
}

void TZembar::CMEnabledChanged(TMessage& Message) {
  InheritedMessage<TZembar>(Message);
  Redraw();
}

void TZembar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove || !headers_) return;
  headerImages_->Removed(AComponent);
  for (Integer i = 0; i < GetHeaderCount(); ++i) {
    TfepHeader* h = GetHeader(i);
    h->GetImages()->Removed(AComponent);
    if (h->GetPopupMenu() == AComponent) h->SetPopupMenu(nullptr);
    for (Integer j = 0; j < h->GetButtonCount(); ++j)
      if (h->GetButton(j)->GetPopupMenu() == AComponent) h->GetButton(j)->SetPopupMenu(nullptr);
  }
}

// ---- events --------------------------------------------------------------------------------------
void TZembar::DoChange(Integer OldIndex, Integer NewIndex) { onChange_(this, OldIndex, NewIndex); }
void TZembar::DoCanChange(TfepHeader* NewHeader, bool& CanChange) { onCanChange_(this, NewHeader, CanChange); }
void TZembar::DoChangeViewStyle(TfepViewStyle Old, TfepViewStyle New, bool& CanChange) {
  onChangeViewStyle_(this, Old, New, CanChange);
}
void TZembar::DoShow() { onShow_(this); }
void TZembar::DoHide() { onHide_(this); }
void TZembar::DoClose() { closeButton_->GetOnClose()(this); }

// ---- active header -------------------------------------------------------------------------------
void TZembar::SetActiveHeader(TfepHeader* Value) {
  bool designing = IsDesigning();
  if (Value && !Value->GetVisible() && !designing) return;
  FinishSlide();  // a change during a slide starts from the slide's end
  BeginUpdate();
  // The handlers asked below may free the bar (closing the form that holds it) or delete the
  // header it changes to: the change stops there, with nothing more read of either.
  std::shared_ptr<bool> alive = alive_;
  std::shared_ptr<const bool> valueAlive = Value ? Value->GetAliveFlag() : nullptr;
  auto endUpdate = Finally([this, alive] {
    if (*alive) EndUpdate();
  });
  auto gone = [&] { return !*alive || (valueAlive && !*valueAlive); };
  bool can = true;
  if (!designing) DoCanChange(Value, can);
  if (gone()) return;
  if (Value && can) can = designing || Value->IsEnabled() || options_.Contains(boChangeToDisabled);
  if (!can) return;
  Integer oldIndex = GetActiveIndex(), newIndex = Value ? Value->GetIndex() : -1;
  if (!designing && !GetComponentState().Contains(csDestroying)) DoChange(oldIndex, newIndex);
  if (gone()) return;
  if (!IsSingleOpen()) {
    if (Value) Value->SetOpened(!Value->GetOpened());
  } else {
    slidingIndex_ = -1;
  }
  if (!designing && Value) Value->GetOnChange()(Value);
  if (gone()) return;
  // Only after the header's own handler: one that raises keeps the old header active, and the
  // picture must not slide towards a header that never opens. The change itself is complete
  // before this returns; only the picture slides on the timer.
  if (IsSingleOpen() && Value != activeHeader_ && Value && activeHeader_ &&
      headerScrollType_ != TfepHeaderScrollType::stNone && headerScrollValue_ != 0 && HandleAllocated() && GetShowing())
    StartSlide(Value);
  activeHeader_ = Value;
  if (activeHeader_) activeHeader_->SetCaptionState(2);
}

namespace {

void MoveCaption(TfepHeader* AHeader, Integer Dy) {
  TRect caption = AHeader->GetCaptionRect();
  OffsetRect(caption, 0, Dy);
  AHeader->SetCaptionRect(caption);
}

}  // namespace

// The picture of the slide starts from the old layout: the old header keeps its body until the
// new one's has grown over it.
void TZembar::StartSlide(TfepHeader* Value) {
  slide_ = std::make_unique<TSlide>();
  slide_->Target = Value;
  slide_->Old = activeHeader_;
  slide_->Multiplier = 1;
  slide_->PassesLeft = activeHeader_->GetBodyRect().GetHeight() / headerScrollValue_ + 1;
  Value->SetCaptionState(2);
  Integer newIndex = Value->GetIndex(), oldIndex = activeHeader_->GetIndex();
  slidingIndex_ = newIndex;
  const TRect& caption = Value->GetCaptionRect();
  Integer bottom = caption.Bottom;
  Value->SetBodyRect(newIndex < oldIndex ? TRect(caption.Left, bottom, activeHeader_->GetBodyRect().Right, bottom)
                                         : TRect(caption.Left, bottom - 1, caption.Right, bottom));
  SetTimer(GetHandle(), kSlideTimer, kSlideInterval, nullptr);
}

// One pass of the slide; false when the slide has reached its end.
bool TZembar::SlideStep() {
  TSlide& s = *slide_;
  if (s.PassesLeft-- <= 0) return false;
  TfepHeader* value = s.Target;
  TfepHeader* old = s.Old;
  Integer step = headerScrollValue_ * s.Multiplier;
  Integer newIndex = value->GetIndex(), oldIndex = old->GetIndex();
  bool above = newIndex < oldIndex;
  Integer lo = std::min(newIndex, oldIndex), hi = std::max(newIndex, oldIndex);
  Integer dy = above ? step : -step;
  for (Integer i = lo + 1; i < hi; ++i) MoveCaption(GetHeader(i), dy);
  // The two are different headers: a slide starts only for another one.
  TRect valueBody = value->GetBodyRect(), oldBody = old->GetBodyRect();
  if (above) {
    valueBody.Bottom += step;
    MoveCaption(old, step);
    oldBody.Top += step;
  } else {
    MoveCaption(value, -step);
    valueBody.Top -= step;
    oldBody.Bottom -= step;
  }
  value->SetBodyRect(valueBody);
  old->SetBodyRect(oldBody);
  // The tool box's scroll boxes sit on the captions: the one on a moving caption moves with it
  // (the old header's up box when it slides down, the down box on the caption below it when the
  // new header slides up). Other scroll boxes are not shown during the slide.
  if (viewStyle_ == vsOutlook && scrollView_ == ssToolBox)
    OffsetRect(scrollRects_[above ? 2 : 3], 0, dy);
  else
    scrollRects_[2] = scrollRects_[3] = TRect();
  if (headerScrollType_ == TfepHeaderScrollType::stAccelerated) ++s.Multiplier;
  if (above) return old->GetBodyRect().Bottom >= old->GetCaptionRect().Bottom;
  TfepHeader* first = hi - lo > 1 ? GetHeader(lo + 1) : value;
  return first->GetCaptionRect().Top >= old->GetCaptionRect().Bottom + 1;
}

void TZembar::FinishSlide() {
  if (!slide_) return;
  StopSlide();
  Redraw();
}

void TZembar::StopSlide() {
  slide_.reset();
  if (HandleAllocated()) KillTimer(GetHandle(), kSlideTimer);
  slidingIndex_ = -1;
}

void TZembar::WMTimer(TMessage& Message) {
  // The timers that move the content under the pointer take any hint away first.
  bool movesContent = Message.WParam == kExplorerScrollTimer || Message.WParam == kDragChangeTimer ||
                      Message.WParam == kDragScrollBoxTimer;
  if (movesContent && Application) Application->CancelHint();
  // A drag resting on a bar no longer on the screen (it or its form hidden) lets go as when it
  // leaves the bar: the hidden bar changes no header and scrolls no buttons nobody sees.
  bool dragTimer = Message.WParam == kDragChangeTimer || Message.WParam == kDragScrollBoxTimer;
  if (dragTimer && !IsWindowVisible(GetHandle())) {
    KillTimer(GetHandle(), Message.WParam);
    return EndDragOver();
  }
  switch (Message.WParam) {
    case kSlideTimer:
      if (!slide_)
        KillTimer(GetHandle(), kSlideTimer);
      else if (SlideStep())
        Redraw();
      else
        FinishSlide();
      break;
    case kDragChangeTimer:  // a drag rests on another header: open it
      KillTimer(GetHandle(), kDragChangeTimer);
      if (dropHeader_ && IsSingleOpen() && dropHeader_ != activeHeader_)
        SetActiveHeader(dropHeader_);
      else if (dropHeader_ && !IsSingleOpen() && !dropHeader_->GetOpened())
        dropHeader_->SetOpened(true);
      break;
    case kDragScrollBoxTimer:  // a drag rests on a scroll box
      if (dropHeader_ && scrollStates_[3] == 1)
        dropHeader_->ScrollDown(), Redraw();
      else if (dropHeader_ && scrollStates_[2] == 1)
        dropHeader_->ScrollUp(), Redraw();
      else
        KillTimer(GetHandle(), kDragScrollBoxTimer);
      break;
    case kCloseTimer:
      KillTimer(GetHandle(), kCloseTimer);
      DoClose();
      break;
    case kExplorerScrollTimer:
      // A bar no longer on the screen (it or its form hidden under a held arrow) lets go: it must
      // not go on scrolling what nobody sees.
      if (!IsWindowVisible(GetHandle()))
        ReleaseScrollControls();
      else if (scrollStates_[1] == 1)
        ExplorerScrollDown();
      else if (scrollStates_[0] == 1)
        ExplorerScrollUp();
      else
        KillTimer(GetHandle(), kExplorerScrollTimer);
      break;
    case kAlertTimer:
      if (!alertButton_) {
        KillTimer(GetHandle(), kAlertTimer);
      } else if (!sourceDragRunning_) {
        alertButton_->SetAlertPhase(!alertButton_->GetAlertPhase());
        if (!IsDragging()) Redraw();
      }
      break;
    default: InheritedMessage<TZembar>(Message);
  }
}

void TZembar::ForgetButton(TfepButton* Button) {
  // The hint showing is the going button's: the hint's area stays where the button was, so it
  // would go on showing over the button that takes its place.
  if (Button == hotButton_ && Application) Application->CancelHint();
  for (TfepButton** state : {&hotButton_, &dragSourceButton_, &dropTargetButton_, &savedDropTargetButton_})
    if (*state == Button) *state = nullptr;
  ForgetEditTarget(Button);
}

// A header that goes is forgotten whatever the handlers said of it: an OnCanChange that refused to
// let it stop being active does not keep a destroyed header active.
void TZembar::ForgetHeader(TfepHeader* Header) {
  for (TfepHeader** state : {&activeHeader_, &hotHeader_, &bodyHeader_, &dropHeader_})
    if (*state == Header) *state = nullptr;
  ForgetEditTarget(Header);
}

// An edit of a caption that goes ends unapplied: its text has nowhere to go.
void TZembar::ForgetEditTarget(TObject* Target) {
  if (!inplaceEditor_ || inplaceEditor_->GetTarget() != Target) return;
  inplaceEditor_->EndEdit(true);
  inplaceEditor_->SetTarget(nullptr, false);
}

void TZembar::SetAlertButton(TfepButton* Value) {
  if (alertButton_) {
    alertButton_->SetAlerting(false);
    alertButton_->SetAlertPhase(false);
  }
  alertButton_ = Value;
  if (Value) {
    Value->SetAlerting(true);
    Value->SetAlertPhase(false);
    StartAlertTimer();
  } else if (HandleAllocated()) {
    KillTimer(GetHandle(), kAlertTimer);
  }
}

// Without a window yet the blink starts with the window (CreateWnd).
void TZembar::StartAlertTimer() {
  if (alertButton_ && HandleAllocated()) SetTimer(GetHandle(), kAlertTimer, alertInterval_, nullptr);
}

// ---- storage -------------------------------------------------------------------------------------
void TZembar::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  Filer->DefineProperty(
      "AlignInfo",
      [this](TReader* Reader) {
        String text = Reader->ReadString();
        for (Integer i = 0; i < Integer(std::size(kAlignNames)); ++i)
          if (text == kAlignNames[i]) return SetAlign(TAlign(i));
      },
      [this](TWriter* Writer) {
        Integer a = GetAlign();
        Writer->WriteString(a < Integer(std::size(kAlignNames)) ? kAlignNames[a] : "alCustom");
      },
      true);
  Filer->DefineProperty(
      "ActiveIndex", [this](TReader* Reader) { storedActiveIndex_ = Reader->ReadInteger(); },
      [this](TWriter* Writer) { Writer->WriteInteger(GetActiveIndex()); }, true);
}

void TZembar::Loaded() {
  TCustomControl::Loaded();
  activeHeader_ = GetHeader(storedActiveIndex_);
  loaded_ = true;
}

// The bar's name is changed only for the stream and comes back whatever happens.
void TZembar::SaveToStream(TStream* Stream) {
  String name = GetName();
  auto restore = Finally([&] { ChangeName(name); });
  ChangeName(kSaveName);
  String text = WriteComponentToText(this);
  Stream->WriteBuffer(text.data(), Integer(text.size()));
}

void TZembar::LoadFromStream(TStream* Stream) {
  BeginUpdate();
  auto end = Finally([this, name = GetName()] {
    ChangeName(name);
    EndUpdate();
  });
  String text;
  char buffer[4096];
  for (Integer n; (n = Stream->Read(buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  ChangeName(kSaveName);
  ReadComponentFromText(text, this);
}

void TZembar::SaveToFile(const String& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

void TZembar::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}
