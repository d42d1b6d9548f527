// Headers, command buttons and the close header.

#include <cstdio>

#include "controls/navbar/Zembar.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TfepButtonActionLink)
VCL_IMPLEMENT_CLASS(TfepButtons)
VCL_IMPLEMENT_CLASS(TfepButton)
VCL_IMPLEMENT_CLASS(TfepHeaders)
VCL_IMPLEMENT_CLASS(TfepHeader)
VCL_IMPLEMENT_CLASS(TfepCloseButton)

namespace {
// The first "<prefix><n>", n from 1, that no other item of the collection bears (ignoring case).
template <class Item>
String FirstFreeName(TCollection* Collection, const char* Prefix, Item* Self) {
  for (Integer n = 1;; ++n) {
    String name = Prefix + IntToStr(n);
    bool taken = false;
    for (Integer i = 0; i < Collection->GetCount() && !taken; ++i) {
      auto* other = static_cast<Item*>(Collection->GetItem(i));
      taken = other != Self && AnsiCompareText(other->GetName(), name) == 0;
    }
    if (!taken) return name;
  }
}

// Raises the duplicate-name error when another item of the collection has Name (ignoring case).
// Container and Kind name the message: "This bar already contains header with name ...".
template <class Item>
void CheckUniqueName(TCollection* Collection, const String& Name, Item* Self, const char* Container, const char* Kind) {
  if (!Collection) return;
  for (Integer i = 0; i < Collection->GetCount(); ++i) {
    auto* other = static_cast<Item*>(Collection->GetItem(i));
    if (other != Self && AnsiCompareText(other->GetName(), Name) == 0)
      throw Exception(String("This ") + Container + " already contains " + Kind + " with name " + Name +
                      "\n\rPlease type another one to continue.");
  }
}

// Moves an item to Value (above the last position: to the last); the collection checks the rest.
void MoveItem(TCollectionItem* Item, Integer Value) {
  if (Value == Item->GetIndex()) return;
  Integer last = Item->GetCollection()->GetCount() - 1;
  Item->SetIndex(Value > last ? last : Value);
}
}  // namespace

// ==== TfepButtonActionLink ==========================================================================
TfepButtonActionLink::TfepButtonActionLink(TObject* AClient) : TActionLink(AClient), client_(As<TfepButton>(AClient)) {}

bool TfepButtonActionLink::IsCaptionLinked() {
  return IsCustomAction() && client_->GetCaption() == CustomAction()->GetCaption();
}
bool TfepButtonActionLink::IsEnabledLinked() {
  return IsCustomAction() && client_->GetEnabled() == CustomAction()->GetEnabled();
}
bool TfepButtonActionLink::IsHelpContextLinked() {
  return IsCustomAction() && client_->GetHelpContext() == CustomAction()->GetHelpContext();
}
bool TfepButtonActionLink::IsHintLinked() {
  return IsCustomAction() && client_->GetHint() == CustomAction()->GetHint();
}
bool TfepButtonActionLink::IsImageIndexLinked() {
  return IsCustomAction() && client_->GetImageIndex() == CustomAction()->GetImageIndex();
}
bool TfepButtonActionLink::IsVisibleLinked() {
  return IsCustomAction() && client_->GetVisible() == CustomAction()->GetVisible();
}
bool TfepButtonActionLink::IsOnExecuteLinked() {
  return GetAction() && client_->GetOnClick() == GetAction()->GetOnExecute();
}
void TfepButtonActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) client_->SetCaption(Value);
}
void TfepButtonActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) client_->SetEnabled(Value);
}
void TfepButtonActionLink::SetHelpContext(Integer Value) {
  if (IsHelpContextLinked()) client_->SetHelpContext(Value);
}
void TfepButtonActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) client_->SetHint(Value);
}
void TfepButtonActionLink::SetImageIndex(Integer Value) {
  if (IsImageIndexLinked()) client_->SetImageIndex(Value);
}
void TfepButtonActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) client_->SetVisible(Value);
}
void TfepButtonActionLink::SetOnExecute(const TNotifyEvent& Value) {
  if (IsOnExecuteLinked()) client_->SetOnClick(Value);
}

// ==== TfepButtons ===================================================================================
TfepButtons::TfepButtons(TfepHeader* Header, TZembar* Bar)
    : TOwnedCollection(Header, TfepButton::StaticClass()), header_(Header), bar_(Bar) {}

TfepButton* TfepButtons::GetItem(Integer Index) const { return static_cast<TfepButton*>(TCollection::GetItem(Index)); }

// ==== TfepButton ====================================================================================
TfepButton::TfepButton(TCollection* Collection)
    : TCollectionItem(Collection), font_(std::make_unique<TFont>()), highlightFont_(std::make_unique<TFont>()) {
  auto changed = TNotifyEvent::FromFunction([this](TObject*) { Changed(); });
  font_->SetOnChange(changed);
  highlightFont_->SetOnChange(changed);
  if (Collection) name_ = FirstFreeName(Collection, "fepButton", this);
  // The button reports to the bar itself: a header's OnChangeParameter is the form's to set.
  if (auto* buttons = dynamic_cast<TfepButtons*>(Collection); buttons && buttons->GetBar())
    changeHandler_ = TNotifyEvent(buttons->GetBar(), &TZembar::ParameterChanged);
}

TfepButton::~TfepButton() {
  if (TZembar* bar = GetBar()) bar->ForgetButton(this);
  StopAlert();
}

void TfepButton::DescribePublished(TPublishedInfo& P) {
  using B = TfepButton;
  P.Property("Action", &B::GetAction, &B::SetAction);
  P.Property("AutoSize", &B::GetAutoSize, &B::SetAutoSize).NoDefault();
  P.Property("Alignment", &B::GetAlignment, &B::SetAlignment).Default(taCenter);
  P.Property("AllowGrayed", &B::GetAllowGrayed, &B::SetAllowGrayed).NoDefault();
  P.Property("ButtonIndex", &B::GetButtonIndex, &B::SetButtonIndex).NoDefault();
  P.Property("ButtonKind", &B::GetButtonKind, &B::SetButtonKind).Default(bkButton);
  P.Property("ButtonStyle", &B::GetButtonStyle, &B::SetButtonStyle).NoDefault();
  P.Property("ButtonView", &B::GetButtonView, &B::SetButtonView).NoDefault();
  P.Property("BiDiMode", &B::GetBiDiMode, &B::SetBiDiMode).Stored([](B* b) { return !b->GetParentBiDiMode(); });
  P.Property("Checked", &B::GetChecked, &B::SetChecked).NoDefault();
  P.Property("Caption", &B::GetCaption, &B::SetCaption).NoDefault();
  P.Property("Color", &B::GetColor, &B::SetColor).NoDefault();
  P.Property("Cursor", &B::GetCursor, &B::SetCursor).Default(crDefault);
  P.Property("CheckState", &B::GetCheckState, &B::SetCheckState).NoDefault();
  P.Property("Enabled", &B::GetEnabled, &B::SetEnabled).NoDefault();
  P.Property("Font", &B::GetFont, &B::SetFont);
  P.Property("HighlightFont", &B::GetHighlightFont, &B::SetHighlightFont);
  P.Property("HelpContext", &B::GetHelpContext, &B::SetHelpContext).NoDefault();
  P.Property("Height", &B::GetHeight, &B::SetHeight).Default(Word(20));
  P.Property("Hint", &B::GetHint, &B::SetHint).NoDefault();
  P.Property("ImageIndex", &B::GetImageIndex, &B::SetImageIndex).NoDefault();
  P.Property("Margin", &B::GetMargin, &B::SetMargin).Default(4);
  P.Property("Name", &B::GetName, &B::SetName).NoDefault();
  P.Property("PopupMenu", &B::GetPopupMenu, &B::SetPopupMenu);
  P.Property("ShowAccelChar", &B::GetShowAccelChar, &B::SetShowAccelChar).Default(true);
  P.Property("ParentBiDiMode", &B::GetParentBiDiMode, &B::SetParentBiDiMode).Default(true);
  P.Property("Tag", &B::GetTag, &B::SetTag).Default(0);
  P.Property("Transparent", &B::GetTransparent, &B::SetTransparent).NoDefault();
  P.Property("Options", &B::GetOptions, &B::SetOptions).NoDefault();
  P.Property("UserString", &B::GetUserString, &B::SetUserString).NoDefault();
  P.Property("Visible", &B::GetVisible, &B::SetVisible).NoDefault();
  P.Property("Width", &B::GetWidth, &B::SetWidth).Default(Word(20));
  P.Property("WordWrap", &B::GetWordWrap, &B::SetWordWrap).Default(false);
  P.Event("OnClick", &B::GetOnClick, &B::SetOnClick);
  P.Event("OnBeforeDrawButton", &B::GetOnBeforeDrawButton, &B::SetOnBeforeDrawButton);
  P.Event("OnDrawButton", &B::GetOnDrawButton, &B::SetOnDrawButton);
  P.Event("OnAfterDrawButton", &B::GetOnAfterDrawButton, &B::SetOnAfterDrawButton);
}

void TfepButton::Changed() {
  if (changeHandler_) changeHandler_(this);
}

void TfepButton::SetButtonIndex(Integer Value) {
  if (Value == GetIndex()) return;
  MoveItem(this, Value);
  Changed();
}

void TfepButton::SetBiDiMode(TBiDiMode Value) {
  if (biDiMode_ == Value) return;
  biDiMode_ = Value;
  parentBiDiMode_ = false;
  Changed();
}

void TfepButton::SetChecked(bool Value) {
  if (checked_ == Value) return;
  checked_ = Value;
  checkState_ = Value ? cbChecked : cbUnchecked;
  Changed();
}

void TfepButton::SetCheckState(TCheckBoxState Value) {
  if (checkState_ == Value) return;
  checkState_ = Value;
  if (Value != cbGrayed) checked_ = Value == cbChecked;
  Changed();
}

void TfepButton::SetColor(TColor Value) {
  if (color_ == Value) return;
  color_ = Value;
  if (!transparent_) Changed();
}

void TfepButton::SetFont(TFont* Value) {
  font_->Assign(Value);
  Changed();
}

void TfepButton::SetHighlightFont(TFont* Value) {
  highlightFont_->Assign(Value);
  Changed();
}

void TfepButton::SetHeight(Word Value) {
  if (height_ == Value) return;
  height_ = Value;
  if (!autoSize_) Changed();
}

void TfepButton::SetWidth(Word Value) {
  if (width_ == Value) return;
  width_ = Value;
  if (!autoSize_) Changed();
}

void TfepButton::SetName(const String& Value) {
  if (AnsiCompareText(name_, Value) == 0) return;
  CheckUniqueName(GetCollection(), Value, this, "header", "button");
  name_ = Value;
  Changed();
}

void TfepButton::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TfepButton*>(Source);
  if (!s) return TCollectionItem::Assign(Source);
  SetAction(s->GetAction());
  SetAlignment(s->alignment_);
  SetAutoSize(s->autoSize_);
  SetBiDiMode(s->biDiMode_);
  SetButtonStyle(s->style_);
  SetButtonView(s->view_);
  SetCaption(s->caption_);
  SetColor(s->color_);
  SetCursor(s->cursor_);
  SetEnabled(s->enabled_);
  SetFont(s->font_.get());
  SetHeight(s->height_);
  SetHelpContext(s->helpContext_);
  SetHighlightFont(s->highlightFont_.get());
  SetHint(s->hint_);
  SetImageIndex(s->imageIndex_);
  SetOptions(s->options_);
  SetParentBiDiMode(s->parentBiDiMode_);
  SetShowAccelChar(s->showAccelChar_);
  SetTag(s->tag_);
  SetTransparent(s->transparent_);
  SetVisible(s->visible_);
  SetWidth(s->width_);
  SetWordWrap(s->wordWrap_);
  onAfterDrawButton_ = s->onAfterDrawButton_;
  onBeforeDrawButton_ = s->onBeforeDrawButton_;
  onClick_ = s->onClick_;
  onDrawButton_ = s->onDrawButton_;
  Changed();
}

TfepHeader* TfepButton::GetHeader() const {
  auto* c = dynamic_cast<TfepButtons*>(GetCollection());
  return c ? c->GetHeader() : nullptr;
}

TZembar* TfepButton::GetBar() const {
  auto* c = dynamic_cast<TfepButtons*>(GetCollection());
  return c ? c->GetBar() : nullptr;
}

Integer TfepButton::GetHeaderIndex() const {
  TfepHeader* h = GetHeader();
  return h ? h->GetIndex() : -1;
}

bool TfepButton::IsFirstVisible() const { return GetHeader() && GetHeader()->GetFirstVisibleButton() == this; }
bool TfepButton::IsLastVisible() const { return GetHeader() && GetHeader()->GetLastVisibleButton() == this; }

TfepBarSettings* TfepButton::GetActiveSettings() const { return GetHeader()->GetActiveSettings(); }

TfepButtonView TfepButton::GetActiveView() const {
  return options_.Contains(boCustomView) ? view_ : GetActiveSettings()->GetButtonView();
}

TfepButtonStyle TfepButton::GetActiveStyle() const {
  return options_.Contains(boCustomStyle) ? style_ : GetActiveSettings()->GetButtonStyle();
}

UINT fepBiDiFlags(UINT Flags, bool RightToLeftAlignment, bool RightToLeftReading) {
  if (RightToLeftAlignment && !(Flags & DT_CENTER)) Flags ^= DT_RIGHT;  // DT_LEFT is 0
  if (RightToLeftReading) Flags |= DT_RTLREADING;
  return Flags;
}

bool TfepButton::UseRightToLeftAlignment() const { return SysLocale.MiddleEast && biDiMode_ == bdRightToLeft; }
bool TfepButton::UseRightToLeftReading() const { return SysLocale.MiddleEast && biDiMode_ != bdLeftToRight; }

TFont* TfepButton::ActiveFont(bool Highlight) const {
  bool high = Highlight && hoverState_ != 0;
  if (options_.Contains(boCustomFont)) return high ? highlightFont_.get() : font_.get();
  TfepBarSettings* s = GetActiveSettings();
  return high ? s->GetButtonHighlightFont() : s->GetButtonFont();
}

Integer TfepButton::GetVisualState() const {
  TfepHeader* h = GetHeader();
  if (h && h->GetSelectedIndex() == GetIndex()) return 1;
  return hoverState_;
}

void TfepButton::HideRects() { buttonRect_ = checkRect_ = imageRect_ = focusRect_ = labelRect_ = kfepHidden; }

void TfepButton::SetAction(TBasicAction* Value) {
  if (!Value) {
    actionLink_.reset();
    return;
  }
  if (!actionLink_) actionLink_.reset(As<TfepButtonActionLink>(GetActionLinkClass()->Create(this)));
  actionLink_->SetAction(Value);
  actionLink_->SetOnChange(TNotifyEvent::FromFunction([this](TObject* Sender) {
    if (Sender == GetAction()) ActionChange(Sender, false);
  }));
  TZembar* bar = GetBar();
  ActionChange(Value, !bar || !bar->IsLoaded());
}

void TfepButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || caption_.empty() || caption_ == name_) SetCaption(a->GetCaption());
  if (!CheckDefaults || enabled_) SetEnabled(a->GetEnabled());
  if (!CheckDefaults || helpContext_ == 0) SetHelpContext(a->GetHelpContext());
  if (!CheckDefaults || hint_.empty()) SetHint(a->GetHint());
  if (!CheckDefaults || imageIndex_ == -1) SetImageIndex(a->GetImageIndex());
  if (!CheckDefaults || visible_) SetVisible(a->GetVisible());
  if (!CheckDefaults || !onClick_) onClick_ = a->GetOnExecute();
}

void TfepButton::StepCheckState() {
  if (!allowGrayed_) return SetCheckState(checkState_ == cbChecked ? cbUnchecked : cbChecked);
  SetCheckState(checkState_ == cbUnchecked ? cbChecked : checkState_ == cbChecked ? cbGrayed : cbUnchecked);
}

void TfepButton::Click() {
  if (!enabled_) return;
  StopAlert();
  TBasicAction* action = GetAction();
  if (onClick_ && action && !(onClick_ == action->GetOnExecute()))
    onClick_(this);
  else if (actionLink_)
    actionLink_->Execute();
  else
    onClick_(this);
}

void TfepButton::StopAlert() {
  TZembar* bar = GetBar();
  if (alerting_ && bar) bar->SetAlertButton(nullptr);
}

// ==== TfepHeaders ===================================================================================
TfepHeaders::TfepHeaders(TZembar* Bar) : TOwnedCollection(Bar, TfepHeader::StaticClass()), bar_(Bar) {}

TfepHeader* TfepHeaders::GetItem(Integer Index) const { return static_cast<TfepHeader*>(TCollection::GetItem(Index)); }

// A report about the active header, or about the whole collection while none is active, leaves
// the bar without an active header (with its events). Loading sets the active header itself at
// its end, without events.
void TfepHeaders::Update(TCollectionItem* Item) {
  if (bar_->IsLoadingOrDestroying()) return;
  if (Item == bar_->GetActiveHeader()) bar_->SetActiveHeader(nullptr);
  bar_->Redraw();
}

// ==== TfepHeader ====================================================================================
TfepHeader::TfepHeader(TCollection* Collection) : TCollectionItem(Collection) {
  auto* headers = dynamic_cast<TfepHeaders*>(Collection);
  bar_ = headers ? headers->GetBar() : nullptr;
  Init();
  if (headers) {
    name_ = FirstFreeName(Collection, "fepHeader", this);
    buttons_ = std::make_unique<TfepButtons>(this, bar_);
    SetOnChangeParameter(TNotifyEvent(bar_, &TZembar::ParameterChanged));
  }
}

TfepHeader::TfepHeader(TZembar* Bar) : TCollectionItem(nullptr), bar_(Bar) {
  Init();
  SetOnChangeParameter(TNotifyEvent(Bar, &TZembar::ParameterChanged));
}

void TfepHeader::Init() {
  background_ = std::make_unique<TfepBackground>();
  glyph_ = std::make_unique<TfepGlyph>();
  images_ = std::make_unique<TfepButtonImages>(bar_);
  settings_ = std::make_unique<TfepBarSettings>();
}

// Nothing may leave a destructor: a handler that raises as the header goes is reported as any
// handler's error is, and the header goes all the same.
TfepHeader::~TfepHeader() {
  *alive_ = false;
  if (bar_) {
    bar_->FinishSlide();  // the slide's picture holds the headers it moves
    HandleExceptionsOf(bar_, [this] { LeaveBar(); });
    bar_->ForgetHeader(this);
  }
  if (buttons_) {
    for (Integer i = buttons_->GetCount() - 1; i >= 0; --i) buttons_->Delete(i);
  }
}

// The header stops being active, then leaves its collection here rather than in the item's own
// destructor: the collection's report of it leaving runs the bar's events too.
void TfepHeader::LeaveBar() {
  auto leaveCollection = Finally([this] { SetCollection(nullptr); });
  if (bar_->GetActiveHeader() == this) bar_->SetActiveHeader(nullptr);
}

void TfepHeader::DescribePublished(TPublishedInfo& P) {
  using H = TfepHeader;
  P.Property("AllowSelected", &H::GetAllowSelected, &H::SetAllowSelected).Default(false);
  P.Property("Background", &H::GetBackground, &H::SetBackground);
  P.Property("Glyph", &H::GetGlyph, &H::SetGlyph);
  P.Property("Images", &H::GetImages, &H::SetImages);
  P.Property("Buttons", &H::GetButtons, &H::SetButtons);
  P.Property("BiDiMode", &H::GetBiDiMode, &H::SetBiDiMode).NoDefault();
  P.Property("Caption", &H::GetCaption, &H::SetCaption).NoDefault();
  P.Property("Enabled", &H::GetEnabled, &H::SetEnabled).Default(true);
  P.Property("FirstButtonTop", &H::GetFirstButtonTop, &H::SetFirstButtonTop).NoDefault();
  P.Property("HeaderIndex", &H::GetHeaderIndex, &H::SetHeaderIndex).Default(-1);
  P.Property("HeaderState", &H::GetHeaderState, &H::SetHeaderState).Default(hsOpened);
  P.Property("Settings", &H::GetSettings, &H::SetSettings);
  P.Property("ImageIndex", &H::GetImageIndex, &H::SetImageIndex).Default(-1);
  P.Property("Margin", &H::GetMargin, &H::SetMargin).Default(Word(4));
  P.Property("Name", &H::GetName, &H::SetName).NoDefault();
  P.Property("Options", &H::GetOptions, &H::SetOptions).NoDefault();
  P.Property("Opened", &H::GetOpened, &H::SetOpened).NoDefault();
  P.Property("PopupMenu", &H::GetPopupMenu, &H::SetPopupMenu);
  P.Property("Tag", &H::GetTag, &H::SetTag).Default(0);
  P.Property("Transparent", &H::GetTransparent, &H::SetTransparent).Default(false);
  P.Property("SelectedIndex", &H::GetSelectedIndex, &H::SetSelectedIndex).Default(-1);
  P.Property("Spacing", &H::GetSpacing, &H::SetSpacing).Default(Word(2));
  P.Property("Visible", &H::GetVisible, &H::SetVisible).Default(true);
  P.Event("OnChange", &H::GetOnChange, &H::SetOnChange);
  P.Event("OnChangeParameter", &H::GetOnChangeParameter, &H::SetOnChangeParameter);
  P.Event("OnCheckScroll", &H::GetOnCheckScroll, &H::SetOnCheckScroll);
  P.Event("OnDrawHeaderButton", &H::GetOnDrawHeaderButton, &H::SetOnDrawHeaderButton);
  P.Event("OnDrawHeaderBody", &H::GetOnDrawHeaderBody, &H::SetOnDrawHeaderBody);
  P.Event("OnAfterDrawHeaderButton", &H::GetOnAfterDrawHeaderButton, &H::SetOnAfterDrawHeaderButton);
  P.Event("OnAfterDrawHeaderBody", &H::GetOnAfterDrawHeaderBody, &H::SetOnAfterDrawHeaderBody);
  P.Event("OnDrawStatusButton", &H::GetOnDrawStatusButton, &H::SetOnDrawStatusButton);
}

void TfepHeader::Changed() { onChangeParameter_(this); }

void TfepHeader::SetOnChangeParameter(const TNotifyEvent& Value) {
  onChangeParameter_ = Value;
  images_->SetOnChangeParameter(Value);
  settings_->SetOnChangeParameter(Value);
  background_->SetOnChangeParameter(Value);
  glyph_->SetOnChangeParameter(Value);
}

void TfepHeader::SetButtons(TfepButtons* Value) {
  if (buttons_) buttons_->Assign(Value);
}

void TfepHeader::SetAllowSelected(bool Value) {
  if (allowSelected_ == Value) return;
  allowSelected_ = Value;
  selectedIndex_ = -1;
  Changed();
}

void TfepHeader::SetHeaderIndex(Integer Value) {
  if (!GetCollection() || Value == GetIndex()) return;
  MoveItem(this, Value);
  if (bar_) bar_->Redraw();
}

void TfepHeader::SetHeaderState(TfepHeaderState Value) {
  if (bar_) bar_->FinishSlide();  // the rectangles cleared below are those the slide moves
  state_ = Value;
  captionRect_ = bodyRect_ = TRect();
  for (Integer i = 0; i < GetButtonCount(); ++i) GetButton(i)->HideRects();
  if (bar_ && bar_->GetViewStyle() == vsExplorerBar) Changed();
}

void TfepHeader::SetOpened(bool Value) {
  if (Value != GetOpened()) SetHeaderState(Value ? hsOpened : hsClosed);
}

void TfepHeader::SetName(const String& Value) {
  if (AnsiCompareText(name_, Value) == 0) return;
  CheckUniqueName(GetCollection(), Value, this, "bar", "header");
  name_ = Value;
  TCollectionItem::Changed(false);
}

void TfepHeader::SetSelectedIndex(Integer Value) {
  if (!allowSelected_) Value = -1;
  Value = std::clamp(Value, -1, GetButtonCount() - 1 < -1 ? -1 : GetButtonCount() - 1);
  if (bar_ && !bar_->GetEachHeaderSelection()) {
    for (Integer i = 0; i < bar_->GetHeaderCount(); ++i) {
      TfepHeader* h = bar_->GetHeader(i);
      if (h != this) h->selectedIndex_ = -1;
    }
  }
  Update(selectedIndex_, Value);
}

void TfepHeader::SetVisible(bool Value) {
  if (visible_ == Value) return;
  visible_ = Value;
  if (bar_) {
    bar_->FinishSlide();  // the slide's picture is of the headers as they were shown
    if (!Value && bar_->GetActiveHeader() == this) bar_->SetActiveHeaderDirect(nullptr);
  }
  Changed();
}

void TfepHeader::SetCaptionState(Integer Value) {
  captionState_ = Value;
  statusRect_ = kfepHidden;
}

void TfepHeader::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TfepHeader*>(Source);
  if (!s) return TCollectionItem::Assign(Source);
  background_->Assign(s->background_.get());
  images_->Assign(s->images_.get());
  biDiMode_ = s->biDiMode_;
  caption_ = s->caption_;
  enabled_ = s->enabled_;
  state_ = s->state_;
  settings_->Assign(s->settings_.get());
  imageIndex_ = s->imageIndex_;
  margin_ = s->margin_;
  options_ = s->options_;
  transparent_ = s->transparent_;
  spacing_ = s->spacing_;
  visible_ = s->visible_;
  onChange_(this);
}

TfepButton* TfepHeader::GetButtonByIndex(Integer Index) const {
  if (!buttons_ || Index >= buttons_->GetCount()) return nullptr;
  return buttons_->GetItem(Index);
}

TfepButton* TfepHeader::GetButton(Integer Index) const {
  return Index >= 0 && Index < GetButtonCount() ? buttons_->GetItem(Index) : nullptr;
}

Integer TfepHeader::GetButtonCount() const { return buttons_ ? buttons_->GetCount() : 0; }

TfepButton* TfepHeader::AddButton() {
  auto* b = static_cast<TfepButton*>(buttons_->Add());
  Changed();
  return b;
}

void TfepHeader::DeleteButton(TfepButton* Button) {
  if (!Button) return;
  Button->StopAlert();
  buttons_->Delete(Button->GetIndex());
  Changed();
}

void TfepHeader::DeleteButtonByIndex(Integer Index) { DeleteButton(buttons_->GetItem(Index)); }

void TfepHeader::ClearButtons() {
  for (Integer i = GetButtonCount() - 1; i >= 0; --i) DeleteButton(GetButton(i));
}

TZembar* TfepHeader::GetBar() const { return bar_; }

TfepBarSettings* TfepHeader::GetActiveSettings() const {
  if (!bar_ || !bar_->GetCommonStyle() || options_.Contains(hoCustomSettings)) return settings_.get();
  return bar_->GetSettings();
}

bool TfepHeader::UseRightToLeftAlignment() const { return SysLocale.MiddleEast && biDiMode_ == bdRightToLeft; }
bool TfepHeader::UseRightToLeftReading() const { return SysLocale.MiddleEast && biDiMode_ != bdLeftToRight; }

// The image the caption shows, in the list's size: disabled in state 3; empty without one.
void TfepHeader::RebuildCaptionImage(TCustomImageList* List, Integer State) {
  if (!captionImage_) captionImage_ = std::make_unique<TBitmap>();
  bool has = List && imageIndex_ >= 0 && imageIndex_ < List->GetCount();
  if (!has) {
    captionImage_->SetSize(0, 0);
    return;
  }
  captionImage_->SetSize(List->GetWidth(), List->GetHeight());
  TCanvas* c = captionImage_->GetCanvas();
  c->GetBrush()->SetColor(clWhite);
  c->FillRect(TRect(0, 0, List->GetWidth(), List->GetHeight()));
  List->Draw(c, 0, 0, imageIndex_, State != 3);
}

bool TfepHeader::IsEnabled() const { return enabled_ && (!bar_ || bar_->GetEnabled()); }

void TfepHeader::CheckRadioButton(TfepButton* Button) {
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  for (Integer i = 0; i < GetButtonCount(); ++i) GetButton(i)->SetChecked(false);
  Button->SetChecked(true);
}

void TfepHeader::ScrollUp() {
  if (firstVisibleIndex_ > 0) --firstVisibleIndex_;
}

bool TfepHeader::CanScrollDown() const { return lastFittingIndex_ < GetButtonCount() - 1; }

void TfepHeader::ScrollDown() {
  if (CanScrollDown()) firstVisibleIndex_ = std::clamp(firstVisibleIndex_ + 1, 0, GetButtonCount() - 1);
}

TfepButton* TfepHeader::GetFirstVisibleButton() const {
  for (Integer i = 0; i < GetButtonCount(); ++i)
    if (GetButton(i)->GetVisible()) return GetButton(i);
  return nullptr;
}

TfepButton* TfepHeader::GetLastVisibleButton() const {
  for (Integer i = GetButtonCount() - 1; i >= 0; --i)
    if (GetButton(i)->GetVisible()) return GetButton(i);
  return nullptr;
}

void TfepHeader::BeginUpdate() {
  if (bar_) bar_->BeginUpdate();
}

void TfepHeader::EndUpdate() {
  if (bar_) bar_->EndUpdate();
}

// ==== TfepCloseButton ===============================================================================
TfepCloseButton::TfepCloseButton(TZembar* Bar) : bar_(Bar), header_(std::make_unique<TfepHeader>(Bar)) {
  header_->SetOptions({hoAlwaysFlat, hoCustomSettings});
  header_->GetSettings()->SetExplorerAddOn(0);
  header_->GetSettings()->SetAlignment(taLeftJustify);
  header_->SetCaption("Favorites");
  header_->SetVisible(false);
}

TfepCloseButton::~TfepCloseButton() = default;

void TfepCloseButton::DescribePublished(TPublishedInfo& P) {
  using C = TfepCloseButton;
  P.Property("Caption", &C::GetCaption, &C::SetCaption).NoDefault();
  P.Property("Font", &C::GetFont, &C::SetFont);
  P.Property("Height", &C::GetHeight, &C::SetHeight).NoDefault();
  P.Property("ImageIndex", &C::GetImageIndex, &C::SetImageIndex).NoDefault();
  P.Property("Margin", &C::GetMargin, &C::SetMargin).NoDefault();
  P.Property("Transparent", &C::GetTransparent, &C::SetTransparent).NoDefault();
  P.Property("Visible", &C::GetVisible, &C::SetVisible).Default(false);
  P.Event("OnClose", &C::GetOnClose, &C::SetOnClose);
}

template <class F>
void TfepCloseButton::Apply(F&& change) {
  change(*header_);
  bar_->Redraw();
}

const String& TfepCloseButton::GetCaption() const { return header_->GetCaption(); }
void TfepCloseButton::SetCaption(const String& Value) {
  if (Value != GetCaption()) Apply([&](TfepHeader& h) { h.SetCaption(Value); });
}
TFont* TfepCloseButton::GetFont() const { return header_->GetSettings()->GetFont(); }
void TfepCloseButton::SetFont(TFont* Value) {
  Apply([&](TfepHeader& h) { h.GetSettings()->SetFont(Value); });
}
Integer TfepCloseButton::GetHeight() const { return header_->GetSettings()->GetHeight(); }
void TfepCloseButton::SetHeight(Integer Value) {
  if (Value != GetHeight()) Apply([&](TfepHeader& h) { h.GetSettings()->SetHeight(Value); });
}
Integer TfepCloseButton::GetImageIndex() const { return header_->GetImageIndex(); }
void TfepCloseButton::SetImageIndex(Integer Value) {
  if (Value != GetImageIndex()) Apply([&](TfepHeader& h) { h.SetImageIndex(Value); });
}
Word TfepCloseButton::GetMargin() const { return header_->GetMargin(); }
void TfepCloseButton::SetMargin(Word Value) {
  if (Value != GetMargin()) Apply([&](TfepHeader& h) { h.SetMargin(Value); });
}
bool TfepCloseButton::GetTransparent() const { return header_->GetTransparent(); }
void TfepCloseButton::SetTransparent(bool Value) {
  if (Value != GetTransparent()) Apply([&](TfepHeader& h) { h.SetTransparent(Value); });
}
bool TfepCloseButton::GetVisible() const { return header_->GetVisible(); }
void TfepCloseButton::SetVisible(bool Value) {
  if (Value != GetVisible()) Apply([&](TfepHeader& h) { h.SetVisible(Value); });
}

void TfepCloseButton::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TfepCloseButton*>(Source);
  if (!s) return TPersistent::Assign(Source);
  bar_->BeginUpdate();
  auto endUpdate = Finally([bar = bar_] { bar->EndUpdate(); });
  SetCaption(s->GetCaption());
  SetFont(s->GetFont());
  SetHeight(s->GetHeight());
  SetImageIndex(s->GetImageIndex());
  SetMargin(s->GetMargin());
  SetTransparent(s->GetTransparent());
  SetVisible(s->GetVisible());
}
