// The tool bar with its tool buttons, the status bar with its panels, the progress bar, and the
// image-list references the common controls share.

#include <algorithm>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ComCtrlsInternal.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/Menus.h"

VCL_IMPLEMENT_CLASS(TToolButton)
VCL_IMPLEMENT_MESSAGES(TToolButton)
VCL_IMPLEMENT_CLASS(TToolBar)
VCL_IMPLEMENT_MESSAGES(TToolBar)
VCL_IMPLEMENT_CLASS(TStatusPanel)
VCL_IMPLEMENT_CLASS(TStatusPanels)
VCL_IMPLEMENT_CLASS(TStatusBar)
VCL_IMPLEMENT_MESSAGES(TStatusBar)
VCL_IMPLEMENT_CLASS(TProgressBar)

namespace {
using comctrls_internal::Loading;
}  // namespace

// ==== TImageListRef ===============================================================================
TImageListRef::TImageListRef(TComponent* Owner, std::function<void()> Changed)
    : owner_(Owner), changed_(std::move(Changed)), link_(std::make_unique<TChangeLink>()) {
  link_->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { changed_(); }));
}

TImageListRef::~TImageListRef() {
  if (list_) list_->UnRegisterChanges(link_.get());
}

void TImageListRef::Set(TCustomImageList* Value) {
  if (Value == list_) return;
  if (list_) list_->UnRegisterChanges(link_.get());
  list_ = Value;
  if (list_) {
    list_->RegisterChanges(link_.get());
    list_->FreeNotification(owner_);
  }
  changed_();
}

bool TImageListRef::Removed(TComponent* AComponent) {
  if (!list_ || AComponent != list_) return false;
  list_->UnRegisterChanges(link_.get());
  list_ = nullptr;
  changed_();
  return true;
}

// ==== TToolButton =================================================================================
void TToolButton::DescribePublished(TPublishedInfo& P) {
  P.Property("AllowAllUp", &TToolButton::GetAllowAllUp, &TToolButton::SetAllowAllUp).Default(false);
  P.Property("DropdownMenu", &TToolButton::GetDropdownMenu, &TToolButton::SetDropdownMenu);
  P.Property("Down", &TToolButton::GetDown, &TToolButton::SetDown).Default(false);
  P.Property("Grouped", &TToolButton::GetGrouped, &TToolButton::SetGrouped).Default(false);
  P.Property("ImageIndex", &TToolButton::GetImageIndex, &TToolButton::SetImageIndex).Default(-1);
  P.Property("Indeterminate", &TToolButton::GetIndeterminate, &TToolButton::SetIndeterminate).Default(false);
  P.Property("Marked", &TToolButton::GetMarked, &TToolButton::SetMarked).Default(false);
  P.Property("Style", &TToolButton::GetStyle, &TToolButton::SetStyle).Default(tbsButton);
  P.Property("Wrap", &TToolButton::GetWrap, &TToolButton::SetWrap).Default(false);
}

void TToolButton::DescribeMessages(TMessageMapBuilder<TToolButton>& M) {
  M.On<&TToolButton::CMEnabledChanged>(CM_ENABLEDCHANGED);
  M.On<&TToolButton::CMVisibleChanged>(CM_VISIBLECHANGED);
}

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  // The bar's window presses and clicks the button; the control only relays mouse events.
  SetControlStyle(GetControlStyle() >> csCaptureMouse);
  SetControlStyle(GetControlStyle() >> csClickEvents);
  SetControlStyle(GetControlStyle() >> csDoubleClicks);
  SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton() = default;

TToolBar* TToolButton::GetToolBar() const { return dynamic_cast<TToolBar*>(GetParent()); }

Integer TToolButton::GetIndex() const {
  TToolBar* bar = GetToolBar();
  return bar ? bar->IndexOfItem(this) : -1;
}

void TToolButton::Changed() {
  if (TToolBar* bar = GetToolBar()) bar->ButtonChanged(this);
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  if (Value == style_) return;
  bool wasGap = style_ == tbsSeparator || style_ == tbsDivider;
  style_ = Value;
  bool isGap = Value == tbsSeparator || Value == tbsDivider;
  if (isGap && !wasGap && !Loading(this)) SetWidth(8);
  Changed();
}

void TToolButton::SetGrouped(bool Value) {
  if (Value == grouped_) return;
  grouped_ = Value;
  Changed();
}

void TToolButton::SetDown(bool Value) {
  if (Value == down_) return;
  down_ = Value;
  TToolBar* bar = GetToolBar();
  if (Value && grouped_ && style_ == tbsCheck && bar) {
    // The other buttons of the group are the grouped check buttons next to this one.
    Integer at = GetIndex();
    auto raise = [&](Integer step) {
      for (Integer i = at + step; i >= 0 && i < bar->GetButtonCount(); i += step) {
        TToolButton* b = bar->GetButton(i);
        if (!b || !b->grouped_ || b->style_ != tbsCheck) break;
        b->down_ = false;
      }
    };
    raise(-1);
    raise(1);
  }
  Changed();
}

void TToolButton::SetImageIndex(TImageIndex Value) {
  if (Value == imageIndex_) return;
  imageIndex_ = Value;
  Changed();
}

void TToolButton::SetIndeterminate(bool Value) {
  if (Value == indeterminate_) return;
  indeterminate_ = Value;
  Changed();
}

void TToolButton::SetMarked(bool Value) {
  if (Value == marked_) return;
  marked_ = Value;
  Changed();
}

void TToolButton::SetWrap(bool Value) {
  if (Value == wrap_) return;
  wrap_ = Value;
  Changed();
}

void TToolButton::SetDropdownMenu(TComponent* Value) {
  if (Value && !dynamic_cast<IPopupMenu*>(Value))
    throw EInvalidOperation("Component '" + Value->GetName() + "' is not a pop-up menu");
  dropdownMenu_ = Value;
  if (Value) Value->FreeNotification(this);
}

bool TToolButton::CheckMenuDropdown() {
  auto* menu = dynamic_cast<IPopupMenu*>(dropdownMenu_);
  if (!menu || !GetParent()) return false;
  TPoint p = ClientToScreen({0, GetHeight()});
  menu->Popup(p.X, p.Y, this);
  return true;
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == dropdownMenu_) dropdownMenu_ = nullptr;
}

void TToolButton::SetTextValue(const String& Value) {
  TGraphicControl::SetTextValue(Value);
  Changed();
}

void TToolButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage<TToolButton>(Message);
  Changed();
}

void TToolButton::CMVisibleChanged(TMessage& Message) {
  InheritedMessage<TToolButton>(Message);
  Changed();
}

// ==== TToolBar ====================================================================================
void TToolBar::DescribePublished(TPublishedInfo& P) {
  P.Property("Align", &TToolBar::GetAlign, &TToolBar::SetAlign).Default(alTop);
  P.Property("AutoSize", &TToolBar::GetAutoSize, &TToolBar::SetAutoSize).Default(false);
  P.Property("ButtonHeight", &TToolBar::GetButtonHeight, &TToolBar::SetButtonHeight).Default(22);
  P.Property("ButtonWidth", &TToolBar::GetButtonWidth, &TToolBar::SetButtonWidth).Default(23);
  P.Property("DisabledImages", &TToolBar::GetDisabledImages, &TToolBar::SetDisabledImages);
  P.Property("EdgeBorders", &TToolBar::GetEdgeBorders, &TToolBar::SetEdgeBorders).Default(TEdgeBorders{ebTop});
  P.Property("EdgeInner", &TToolBar::GetEdgeInner, &TToolBar::SetEdgeInner).Default(esRaised);
  P.Property("EdgeOuter", &TToolBar::GetEdgeOuter, &TToolBar::SetEdgeOuter).Default(esLowered);
  P.Property("Flat", &TToolBar::GetFlat, &TToolBar::SetFlat).Default(false);
  P.Property("HotImages", &TToolBar::GetHotImages, &TToolBar::SetHotImages);
  P.Property("Images", &TToolBar::GetImages, &TToolBar::SetImages);
  P.Property("Indent", &TToolBar::GetIndent, &TToolBar::SetIndent).Default(0);
  P.Property("List", &TToolBar::GetList, &TToolBar::SetList).Default(false);
  P.Property("ShowCaptions", &TToolBar::GetShowCaptions, &TToolBar::SetShowCaptions).Default(false);
  P.Property("Transparent", &TToolBar::GetTransparent, &TToolBar::SetTransparent).Default(false);
  P.Property("Wrapable", &TToolBar::GetWrapable, &TToolBar::SetWrapable).Default(true);
}

void TToolBar::DescribeMessages(TMessageMapBuilder<TToolBar>& M) {
  M.On<&TToolBar::CNCommand>(CN_COMMAND)
      .On<&TToolBar::CNNotify>(CN_NOTIFY)
      .On<&TToolBar::WMNCCalcSize>(WM_NCCALCSIZE)
      .On<&TToolBar::WMNCPaint>(WM_NCPAINT)
      .On<&TToolBar::WMSize>(WM_SIZE);
}

TToolBar::TToolBar(TComponent* AOwner)
    : TWinControl(AOwner),
      images_(this, [this] { UpdateImageLists(); }),
      hotImages_(this, [this] { UpdateImageLists(); }),
      disabledImages_(this, [this] { UpdateImageLists(); }) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csMenuEvents, csSetCaption});
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
  SetColor(clBtnFace);
}

TToolBar::~TToolBar() = default;

TToolButton* TToolBar::GetButton(Integer Index) const { return dynamic_cast<TToolButton*>(GetItem(Index)); }

TControl* TToolBar::GetItem(Integer Index) const {
  if (Index < 0 || Index >= GetButtonCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return items_[size_t(Index)];
}

Integer TToolBar::IndexOfItem(const TControl* Control) const {
  auto it = std::find(items_.begin(), items_.end(), Control);
  return it == items_.end() ? -1 : Integer(it - items_.begin());
}

Integer TToolBar::GetRowCount() {
  if (!HandleAllocated()) return items_.empty() ? 0 : 1;
  return Integer(SendMessage(GetHandle(), TB_GETROWS, 0, 0));
}

void TToolBar::RecreateIfWindow() {
  if (HandleAllocated()) RecreateWnd();
}

void TToolBar::SetShowCaptions(bool Value) {
  if (Value == showCaptions_) return;
  showCaptions_ = Value;
  UpdateButtons();
}

void TToolBar::SetList(bool Value) {
  if (Value == list_) return;
  list_ = Value;
  RecreateIfWindow();
}

void TToolBar::SetFlat(bool Value) {
  if (Value == flat_) return;
  flat_ = Value;
  RecreateIfWindow();
}

void TToolBar::SetTransparent(bool Value) {
  if (Value == transparent_) return;
  transparent_ = Value;
  RecreateIfWindow();
}

void TToolBar::SetWrapable(bool Value) {
  if (Value == wrapable_) return;
  wrapable_ = Value;
  RecreateIfWindow();
}

void TToolBar::SetButtonWidth(Integer Value) {
  if (Value == buttonWidth_) return;
  buttonWidth_ = Value;
  UpdateButtons();
}

void TToolBar::SetButtonHeight(Integer Value) {
  if (Value == buttonHeight_) return;
  buttonHeight_ = Value;
  UpdateButtons();
}

void TToolBar::SetIndent(Integer Value) {
  if (Value == indent_) return;
  indent_ = Value;
  UpdateButtons();
}

void TToolBar::SetEdgeBorders(TEdgeBorders Value) {
  if (Value == edgeBorders_) return;
  edgeBorders_ = Value;
  RecreateIfWindow();
}

void TToolBar::SetEdgeInner(TEdgeStyle Value) {
  if (Value == edgeInner_) return;
  edgeInner_ = Value;
  RecreateIfWindow();
}

void TToolBar::SetEdgeOuter(TEdgeStyle Value) {
  if (Value == edgeOuter_) return;
  edgeOuter_ = Value;
  RecreateIfWindow();
}

void TToolBar::SetAutoSize(bool Value) {
  TWinControl::SetAutoSize(Value);
  PlaceControls();
}

void TToolBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, TOOLBARCLASSNAME);
  Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_TOOLTIPS;
  if (flat_) Params.Style |= TBSTYLE_FLAT;
  if (list_) Params.Style |= TBSTYLE_LIST;
  if (transparent_) Params.Style |= TBSTYLE_TRANSPARENT;
  if (wrapable_) Params.Style |= TBSTYLE_WRAPABLE;
  if (mirrored_) Params.ExStyle |= WS_EX_LAYOUTRTL;
}

// The window lays the buttons out, so the bar mirrors its layout; controls placed on it are items
// of that layout, and with AllLevels their own children are mirrored as well.
void TToolBar::FlipChildren(bool AllLevels) {
  mirrored_ = !mirrored_;
  if (AllLevels)
    for (TControl* item : items_)
      if (auto* windowed = dynamic_cast<TWinControl*>(item)) windowed->FlipChildren(true);
  if (!HandleAllocated()) return;
  const DWORD exStyle = DWORD(GetWindowLong(handle_, GWL_EXSTYLE));
  SetWindowLong(handle_, GWL_EXSTYLE, LONG(mirrored_ ? exStyle | WS_EX_LAYOUTRTL : exStyle & ~DWORD(WS_EX_LAYOUTRTL)));
  PlaceControls();
}

void TToolBar::CreateWnd() {
  TWinControl::CreateWnd();
  SendMessage(handle_, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  UpdateImageLists();
}

void TToolBar::Loaded() {
  TWinControl::Loaded();
  SyncItems(nullptr);
  UpdateButtons();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  images_.Removed(AComponent) || hotImages_.Removed(AComponent) || disabledImages_.Removed(AComponent);
}

void TToolBar::UpdateImageLists() {
  if (HandleAllocated()) {
    SendMessage(handle_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_.Get()));
    SendMessage(handle_, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hotImages_.Get()));
    SendMessage(handle_, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabledImages_.Get()));
  }
  UpdateButtons();  // whether buttons show images depends on the list
}

// Items follow the children: a control that left the bar leaves its list, a new one joins at the
// place its position says (or at the end while a description is read), and a control the program
// moved away from its place moves to the place it was moved to.
void TToolBar::SyncItems(TControl* Moved) {
  auto isChild = [this](TControl* c) {
    for (Integer i = 0; i < GetControlCount(); ++i)
      if (GetControl(i) == c) return true;
    return false;
  };
  for (size_t i = items_.size(); i-- > 0;) {
    if (isChild(items_[i])) continue;
    items_.erase(items_.begin() + long(i));
    if (i < placed_.size()) placed_.erase(placed_.begin() + long(i));
  }
  for (Integer i = 0; i < GetControlCount(); ++i) {
    TControl* c = GetControl(i);
    if (IndexOfItem(c) >= 0) continue;
    bool reading = Loading(this) || Loading(c);
    items_.insert(reading ? items_.end() : items_.begin() + PositionIndex(c), c);
    placed_.clear();
  }
  Integer at = Moved ? IndexOfItem(Moved) : -1;
  if (at < 0 || size_t(at) >= placed_.size()) return;
  const TRect& was = placed_[size_t(at)];
  if (was.Left == Moved->GetLeft() && was.Top == Moved->GetTop()) return;
  items_.erase(items_.begin() + at);
  items_.insert(items_.begin() + PositionIndex(Moved), Moved);
  placed_.clear();
}

// The place of a control among the other items: before the first one that does not lie before
// it (an earlier row, or the same row further left). A control put where a laid-out item is takes
// that item's place; without a window nothing is laid out and equal places keep the order made.
Integer TToolBar::PositionIndex(const TControl* Control) const {
  Integer index = 0;
  bool laidOut = HandleAllocated();
  for (TControl* o : items_) {
    if (o == Control) continue;
    TRect r = o->GetBoundsRect();
    bool earlierRow = r.Bottom <= Control->GetTop();
    bool before = mirrored_ ? r.Right > Control->GetBoundsRect().Right : r.Left < Control->GetLeft();
    before = before || (!laidOut && r.Left == Control->GetLeft());
    bool leftInRow = r.Top <= Control->GetTop() && Control->GetTop() < r.Bottom && before;
    if (!earlierRow && !leftInRow) break;
    ++index;
  }
  return index;
}

void TToolBar::AlignControls(TControl* AControl, TRect& Rect) {
  if (placing_) return;
  SyncItems(AControl);
  UpdateButtons();
}

TBBUTTON TToolBar::ButtonOf(Integer Index, String& Text) const {
  TControl* c = items_[size_t(Index)];
  TBBUTTON b;
  b.idCommand = Index;
  b.fsState = TBSTATE_ENABLED;
  if (!c->GetVisible()) b.fsState |= TBSTATE_HIDDEN;
  auto* tb = dynamic_cast<TToolButton*>(c);
  if (!tb || tb->GetStyle() == tbsSeparator || tb->GetStyle() == tbsDivider) {
    b.fsStyle = BTNS_SEP;
    b.iBitmap = c->GetWidth();
    if (tb && tb->GetWrap()) b.fsState |= TBSTATE_WRAP;
    return b;
  }
  static constexpr BYTE Styles[] = {BTNS_BUTTON, BTNS_CHECK, BTNS_DROPDOWN};
  b.fsStyle = Styles[tb->GetStyle()];
  if (tb->GetGrouped() && tb->GetStyle() == tbsCheck) b.fsStyle |= BTNS_GROUP;
  if (!tb->GetEnabled()) b.fsState &= BYTE(~TBSTATE_ENABLED);
  if (tb->GetDown()) b.fsState |= tb->GetStyle() == tbsCheck ? TBSTATE_CHECKED : TBSTATE_PRESSED;
  if (tb->GetWrap()) b.fsState |= TBSTATE_WRAP;
  if (tb->GetIndeterminate()) b.fsState |= TBSTATE_INDETERMINATE;
  if (tb->GetMarked()) b.fsState |= TBSTATE_MARKED;
  b.iBitmap = images_.Get() && tb->GetImageIndex() >= 0 ? tb->GetImageIndex() : I_IMAGENONE;
  if (showCaptions_) Text = const_cast<TToolButton*>(tb)->GetCaption();
  b.iString = Text.empty() ? 0 : reinterpret_cast<INT_PTR>(Text.c_str());
  return b;
}

void TToolBar::UpdateButtons() {
  if (!HandleAllocated() || Loading(this) || GetComponentState().Contains(csDestroying)) return;
  HWND h = handle_;
  while (SendMessage(h, TB_BUTTONCOUNT, 0, 0) > 0) SendMessage(h, TB_DELETEBUTTON, 0, 0);
  SendMessage(h, TB_SETMAXTEXTROWS, showCaptions_ ? 1 : 0, 0);
  SendMessage(h, TB_SETINDENT, WPARAM(indent_), 0);
  SendMessage(h, TB_SETBUTTONSIZE, 0, MAKELPARAM(WORD(buttonWidth_), WORD(buttonHeight_)));
  std::vector<String> texts(items_.size());
  std::vector<TBBUTTON> buttons;
  for (size_t i = 0; i < items_.size(); ++i) buttons.push_back(ButtonOf(Integer(i), texts[i]));
  if (!buttons.empty()) SendMessage(h, TB_ADDBUTTONS, WPARAM(buttons.size()), reinterpret_cast<LPARAM>(buttons.data()));
  PlaceControls();
}

void TToolBar::ButtonChanged(TToolButton* Button) {
  if (IndexOfItem(Button) >= 0) UpdateButtons();
}

// Puts every control over its button (a control that is not a tool button keeps its size) and,
// with AutoSize, makes the bar as high as its rows.
void TToolBar::PlaceControls() {
  if (!HandleAllocated() || placing_) return;
  placing_ = true;
  auto done = Finally([&] { placing_ = false; });
  placed_.assign(items_.size(), TRect());
  Integer bottom = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    TControl* c = items_[i];
    RECT r{};
    if (!SendMessage(handle_, TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r))) {
      placed_[i] = c->GetBoundsRect();
      continue;
    }
    if (dynamic_cast<TToolButton*>(c))
      c->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    else
      c->SetBounds(r.Left, r.Top, c->GetWidth(), c->GetHeight());
    placed_[i] = c->GetBoundsRect();
    bottom = std::max<Integer>(bottom, r.Bottom);
  }
  if (GetAutoSize() && (GetAlign() == alTop || GetAlign() == alBottom || GetAlign() == alNone)) {
    Integer rows = bottom > 0 ? bottom : buttonHeight_;
    SetHeight(rows + GetHeight() - GetClientHeight());
  }
}

void TToolBar::ReadDownStates() {
  for (size_t i = 0; i < items_.size(); ++i) {
    auto* b = dynamic_cast<TToolButton*>(items_[i]);
    if (b && b->GetStyle() == tbsCheck) b->down_ = SendMessage(handle_, TB_ISBUTTONCHECKED, WPARAM(i), 0) != 0;
  }
}

void TToolBar::CNCommand(TMessage& Message) {
  Integer index = LOWORD(Message.WParam);
  if (index >= GetButtonCount()) return;
  auto* button = GetButton(index);
  if (!button) return;
  // A grouped button that was down stays down (the window's radio behaviour) unless all may be up.
  if (button->GetStyle() == tbsCheck && button->GetGrouped() && button->GetAllowAllUp() && button->GetDown())
    SendMessage(handle_, TB_CHECKBUTTON, WPARAM(index), FALSE);
  ReadDownStates();
  button->Click();
}

void TToolBar::CNNotify(TMessage& Message) {
  auto* hdr = reinterpret_cast<NMHDR*>(Message.LParam);
  if (hdr->code != TBN_DROPDOWN) return;
  auto* nm = reinterpret_cast<NMTOOLBAR*>(Message.LParam);
  TToolButton* button = nm->iItem < GetButtonCount() ? GetButton(nm->iItem) : nullptr;
  // Without a menu the arrow clicks the button.
  Message.Result = button && button->CheckMenuDropdown() ? TBDDRET_DEFAULT : TBDDRET_TREATPRESSED;
}

// Mouse messages over a tool button reach both the button (its mouse events) and the bar's window
// (which presses and clicks it); over other graphic controls they go to those controls.
void TToolBar::WndProc(TMessage& Message) {
  bool mouse = Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL;
  if (!mouse || !handle_) return TWinControl::WndProc(Message);
  bool windowHoldsMouse = GetCapture() == handle_ && !GetCaptureControl();
  TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  TControl* c = ControlAtPos(p, true);
  if (!windowHoldsMouse && c && !dynamic_cast<TToolButton*>(c)) return TWinControl::WndProc(Message);
  if (auto* button = dynamic_cast<TToolButton*>(c)) {
    TMessage m = Message;
    m.LParam = PointToLParam(p.X - button->GetLeft(), p.Y - button->GetTop());
    button->WndProc(m);
  }
  TControl::WndProc(Message);
}

TRect TToolBar::GetEdgeSizes() const {
  Integer w = (edgeInner_ != esNone ? 1 : 0) + (edgeOuter_ != esNone ? 1 : 0);
  return TRect{edgeBorders_.Contains(ebLeft) ? w : 0, edgeBorders_.Contains(ebTop) ? w : 0,
               edgeBorders_.Contains(ebRight) ? w : 0, edgeBorders_.Contains(ebBottom) ? w : 0};
}

void TToolBar::WMNCCalcSize(TMessage& Message) {
  DefaultHandler(Message);
  auto* r = reinterpret_cast<RECT*>(Message.LParam);  // rgrc[0] of the parameters, or the rect
  TRect e = GetEdgeSizes();
  r->Left += e.Left;
  r->Top += e.Top;
  r->Right -= e.Right;
  r->Bottom -= e.Bottom;
}

void TToolBar::WMNCPaint(TMessage& Message) {
  DefaultHandler(Message);
  if (edgeBorders_.IsEmpty() || (edgeInner_ == esNone && edgeOuter_ == esNone)) return;
  static constexpr UINT Outer[] = {0, BDR_RAISEDOUTER, BDR_SUNKENOUTER};
  static constexpr UINT Inner[] = {0, BDR_RAISEDINNER, BDR_SUNKENINNER};
  UINT sides = (edgeBorders_.Contains(ebLeft) ? BF_LEFT : 0) | (edgeBorders_.Contains(ebTop) ? BF_TOP : 0) |
               (edgeBorders_.Contains(ebRight) ? BF_RIGHT : 0) | (edgeBorders_.Contains(ebBottom) ? BF_BOTTOM : 0);
  TWindowDC dc(handle_, GetWindowDC(handle_));
  RECT r{0, 0, GetWidth(), GetHeight()};
  DrawEdge(dc.GetDC(), &r, Outer[edgeOuter_] | Inner[edgeInner_], sides);
}

void TToolBar::WMSize(TMessage& Message) {
  InheritedMessage<TToolBar>(Message);
  PlaceControls();  // wrapping may have moved buttons to other rows
}

// Children are written in the bar's order, so a description read back keeps it.
void TToolBar::GetChildren(TGetChildProc Proc, TComponent* Root) {
  for (TControl* c : items_)
    if (c->GetOwner() == Root) Proc(c);
}

// ==== TStatusPanel ================================================================================
void TStatusPanel::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TStatusPanel::GetAlignment, &TStatusPanel::SetAlignment).Default(taLeftJustify);
  P.Property("Bevel", &TStatusPanel::GetBevel, &TStatusPanel::SetBevel).Default(pbLowered);
  P.Property("Style", &TStatusPanel::GetStyle, &TStatusPanel::SetStyle).Default(psText);
  P.Property("Text", &TStatusPanel::GetText, &TStatusPanel::SetText);
  P.Property("Width", &TStatusPanel::GetWidth, &TStatusPanel::SetWidth);
}

void TStatusPanel::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TStatusPanel*>(Source);
  if (!s) return TCollectionItem::Assign(Source);
  text_ = s->text_;
  width_ = s->width_;
  alignment_ = s->alignment_;
  bevel_ = s->bevel_;
  style_ = s->style_;
  Changed(false);
}

void TStatusPanel::SetText(const String& Value) {
  if (Value == text_) return;
  text_ = Value;
  Changed(false);
}

void TStatusPanel::SetWidth(Integer Value) {
  if (Value == width_) return;
  width_ = Value;
  Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment Value) {
  if (Value == alignment_) return;
  alignment_ = Value;
  Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel Value) {
  if (Value == bevel_) return;
  bevel_ = Value;
  Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle Value) {
  if (Value == style_) return;
  style_ = Value;
  Changed(false);
}

TStatusPanels::TStatusPanels(TStatusBar* StatusBar) : TCollection(TStatusPanel::StaticClass()), statusBar_(StatusBar) {}

TPersistent* TStatusPanels::GetOwner() const { return statusBar_; }

void TStatusPanels::Update(TCollectionItem* Item) {
  if (Item)
    statusBar_->UpdatePanel(Item->GetIndex());
  else
    statusBar_->UpdatePanels();
}

// ==== TStatusBar ==================================================================================
void TStatusBar::DescribePublished(TPublishedInfo& P) {
  P.Property("Align", &TStatusBar::GetAlign, &TStatusBar::SetAlign).Default(alBottom);
  P.Property("AutoHint", &TStatusBar::GetAutoHint, &TStatusBar::SetAutoHint).Default(false);
  P.Property("Panels", &TStatusBar::GetPanels, &TStatusBar::SetPanels);
  P.Property("SimplePanel", &TStatusBar::GetSimplePanel, &TStatusBar::SetSimplePanel).Default(false);
  P.Property("SimpleText", &TStatusBar::GetSimpleText, &TStatusBar::SetSimpleText);
  P.Property("SizeGrip", &TStatusBar::GetSizeGrip, &TStatusBar::SetSizeGrip).Default(true);
  P.Event("OnDrawPanel", &TStatusBar::GetOnDrawPanel, &TStatusBar::SetOnDrawPanel);
}

void TStatusBar::DescribeMessages(TMessageMapBuilder<TStatusBar>& M) { M.On<&TStatusBar::CNDrawItem>(CN_DRAWITEM); }

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner), panels_(std::make_unique<TStatusPanels>(this)), canvas_(std::make_unique<TCanvas>()) {
  SetControlStyle({csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
  SetBounds(0, 0, 150, 19);
  SetAlign(alBottom);
  SetColor(clBtnFace);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, STATUSCLASSNAME);
  Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE;
  if (sizeGrip_) Params.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::CreateWnd() {
  TWinControl::CreateWnd();
  UpdatePanels();
}

void TStatusBar::SetSimplePanel(bool Value) {
  if (Value == simplePanel_) return;
  simplePanel_ = Value;
  if (HandleAllocated()) SendMessage(handle_, SB_SIMPLE, Value, 0);
}

void TStatusBar::SetSimpleText(const String& Value) {
  if (Value == simpleText_) return;
  simpleText_ = Value;
  if (HandleAllocated()) SendMessage(handle_, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>(simpleText_.c_str()));
}

void TStatusBar::SetSizeGrip(bool Value) {
  if (Value == sizeGrip_) return;
  sizeGrip_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

// Every panel is as wide as it says except the last, which takes the rest of the bar.
void TStatusBar::UpdatePanels() {
  if (!HandleAllocated()) return;
  Integer count = panels_->GetCount();
  // A panel still being constructed joins its collection first; it reports again when whole.
  for (Integer i = 0; i < count; ++i)
    if (!dynamic_cast<TStatusPanel*>(panels_->TCollection::GetItem(i))) return;
  std::vector<int> edges;
  int right = 0;
  for (Integer i = 0; i < count; ++i) {
    right += panels_->GetItem(i)->GetWidth();
    edges.push_back(i == count - 1 ? -1 : right);
  }
  if (edges.empty()) edges.push_back(-1);
  SendMessage(handle_, SB_SETPARTS, WPARAM(edges.size()), reinterpret_cast<LPARAM>(edges.data()));
  for (Integer i = 0; i < count; ++i) UpdatePanel(i);
  SendMessage(handle_, SB_SIMPLE, simplePanel_, 0);
  SendMessage(handle_, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>(simpleText_.c_str()));
}

void TStatusBar::UpdatePanel(Integer Index) {
  if (!HandleAllocated()) return;
  TStatusPanel* panel = panels_->GetItem(Index);
  static constexpr WPARAM Bevels[] = {SBT_NOBORDERS, 0, SBT_POPOUT};
  WPARAM flags = WPARAM(Index) | Bevels[panel->GetBevel()];
  if (panel->GetStyle() == psOwnerDraw) {
    SendMessage(handle_, SB_SETTEXT, flags | SBT_OWNERDRAW, LPARAM(Index));
    return;
  }
  // The window centres the text after one tab and right-aligns it after two.
  static const char* const Tabs[] = {"", "\t\t", "\t"};
  String text = Tabs[panel->GetAlignment()] + panel->GetText();
  SendMessage(handle_, SB_SETTEXT, flags, reinterpret_cast<LPARAM>(text.c_str()));
}

void TStatusBar::CNDrawItem(TMessage& Message) {
  auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  Integer index = Integer(di->itemID);
  if (index < 0 || index >= panels_->GetCount()) return;
  canvas_->SetHandle(di->hDC);
  canvas_->SetFont(GetFont());
  canvas_->GetBrush()->SetColor(GetColor());
  DrawPanel(panels_->GetItem(index), di->rcItem);
  canvas_->SetHandle(nullptr);
  Message.Result = 1;
}

void TStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect) {
  if (onDrawPanel_)
    onDrawPanel_(this, Panel, Rect);
  else
    canvas_->FillRect(Rect);
}

// ==== TProgressBar ================================================================================
void TProgressBar::DescribePublished(TPublishedInfo& P) {
  P.Property("BarColor", &TProgressBar::GetBarColor, &TProgressBar::SetBarColor).Default(clDefault);
  P.Property("Max", &TProgressBar::GetMax, &TProgressBar::SetMax).Default(100);
  P.Property("Min", &TProgressBar::GetMin, &TProgressBar::SetMin).Default(0);
  P.Property("Orientation", &TProgressBar::GetOrientation, &TProgressBar::SetOrientation).Default(pbHorizontal);
  P.Property("Position", &TProgressBar::GetPosition, &TProgressBar::SetPosition).Default(0);
  P.Property("Smooth", &TProgressBar::GetSmooth, &TProgressBar::SetSmooth).Default(false);
  P.Property("Step", &TProgressBar::GetStep, &TProgressBar::SetStep).Default(10);
}

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 150, 16); }

void TProgressBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, PROGRESS_CLASS);
  if (smooth_) Params.Style |= PBS_SMOOTH;
  if (orientation_ == pbVertical) Params.Style |= PBS_VERTICAL;
}

void TProgressBar::CreateWnd() {
  TWinControl::CreateWnd();
  SendAll();
}

void TProgressBar::SendAll() {
  if (!HandleAllocated()) return;
  SendMessage(handle_, PBM_SETRANGE32, WPARAM(min_), LPARAM(max_));
  SendMessage(handle_, PBM_SETPOS, WPARAM(position_), 0);
  SendMessage(handle_, PBM_SETSTEP, WPARAM(step_), 0);
  SendMessage(handle_, PBM_SETBARCOLOR, 0,
              barColor_ == clDefault ? LPARAM(CLR_DEFAULT) : LPARAM(ColorToRGB(barColor_)));
}

// A description may give Min and Max in either order; the pair is checked once it is read.
void TProgressBar::CheckRange(Integer Min, Integer Max) const {
  if (Min > Max && !Loading(this))
    throw EInvalidOperation("Progress bar minimum " + std::to_string(Min) + " is greater than maximum " +
                            std::to_string(Max));
}

void TProgressBar::Loaded() {
  TWinControl::Loaded();
  CheckRange(min_, max_);
  position_ = std::clamp(position_, min_, max_);
  SendAll();
}

void TProgressBar::SetMin(Integer Value) {
  CheckRange(Value, max_);
  min_ = Value;
  if (!Loading(this)) position_ = std::max(position_, min_);
  SendAll();
}

void TProgressBar::SetMax(Integer Value) {
  CheckRange(min_, Value);
  max_ = Value;
  if (!Loading(this)) position_ = std::min(position_, max_);
  SendAll();
}

void TProgressBar::SetPosition(Integer Value) {
  position_ = Loading(this) ? Value : std::clamp(Value, min_, max_);
  if (HandleAllocated()) SendMessage(handle_, PBM_SETPOS, WPARAM(position_), 0);
}

void TProgressBar::StepIt() {
  Integer span = max_ - min_, next = position_ + step_;
  if (span > 0 && (next > max_ || next < min_)) next = min_ + ((next - min_) % span + span) % span;
  SetPosition(next);
}

void TProgressBar::SetSmooth(bool Value) {
  if (Value == smooth_) return;
  smooth_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value) {
  if (Value == orientation_) return;
  orientation_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TProgressBar::SetBarColor(TColor Value) {
  barColor_ = Value;
  SendAll();
}
