#include "grid/base/EditButtonsWub.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TEditButtonWub)
VCL_IMPLEMENT_CLASS(TDropDownEditButtonWub)
VCL_IMPLEMENT_CLASS(TVisibleEditButtonWub)
VCL_IMPLEMENT_CLASS(TEditButtonsWub)
VCL_IMPLEMENT_CLASS(TEditButtonActionLinkWub)

TEditButtonFaceKindWub EditButtonFaceKind(TEditButtonStyleWub Style) {
  switch (Style) {
    case ebsEllipsisWub: return efkEllipsisWub;
    case ebsUpDownWub: return efkUpDownWub;
    case ebsPlusWub: return efkPlusWub;
    case ebsMinusWub: return efkMinusWub;
    case ebsAltDropDownWub: return efkAltDropDownWub;
    case ebsAltUpDownWub: return efkAltUpDownWub;
    default: return efkDropDownWub;
  }
}

// ---- Buttons -------------------------------------------------------------------------------------

namespace {

std::unique_ptr<TBitmap> TransparentGlyph() {
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetTransparent(true);
  return glyph;
}

// The stored rule of a property an action can give: stored unless it shows the action's value.
auto StoredUnlessLinked(bool (TActionLink::*Test)()) {
  return [Test](TEditButtonWub* b) { return !b->IsPropertyLinked(Test); };
}

// The collection hears of a new button once it is complete: its update opens before the item
// joins and closes when the button is set up, or when setting it up fails.
TCollection* OpenUpdate(TCollection* Collection) {
  if (Collection) Collection->BeginUpdate();
  return Collection;
}

}  // namespace

TEditButtonWub::TEditButtonWub(TCollection* Collection) : TCollectionItem(OpenUpdate(Collection)) {
  auto endUpdate = Finally([Collection] {
    if (Collection) Collection->EndUpdate();
  });
  glyph_ = TransparentGlyph();
}

TEditButtonWub::TEditButtonWub(TWinControl* EditControl)
    : TCollectionItem(nullptr), editControl_(EditControl), glyph_(TransparentGlyph()) {}

TEditButtonWub::~TEditButtonWub() = default;

void TEditButtonWub::DescribePublished(TPublishedInfo& P) {
  using T = TEditButtonWub;
  P.Property("Action", &T::GetAction, &T::SetAction);
  P.Property("DropdownMenu", &T::GetDropdownMenu, &T::SetDropdownMenu);
  P.Property("Enabled", &T::GetEnabled, &T::SetEnabled)
      .Default(true)
      .Stored(StoredUnlessLinked(&TActionLink::IsEnabledLinked));
  P.Property("Glyph", &T::GetGlyph, &T::SetGlyph);
  P.Property("Hint", &T::GetHint, &T::SetHint).Stored(StoredUnlessLinked(&TActionLink::IsHintLinked));
  P.Property("NumGlyphs", &T::GetNumGlyphs, &T::SetNumGlyphs).Default(1);
  P.Property("ShortCut", &T::GetShortCut, &T::SetShortCut)
      .Default(TShortCut(0))
      .Stored(StoredUnlessLinked(&TActionLink::IsShortCutLinked));
  P.Property("Style", &T::GetStyle, &T::SetStyle).Default(ebsDropDownWub);
  P.Property("Visible", &T::GetVisible, &T::SetVisible)
      .Default(false)
      .Stored(StoredUnlessLinked(&TActionLink::IsVisibleLinked));
  P.Property("Width", &T::GetWidth, &T::SetWidth).Default(0);
  P.Event("OnClick", &T::GetOnClick, &T::SetOnClick);
  P.Event("OnDown", &T::GetOnDown, &T::SetOnDown);
}

bool TEditButtonWub::IsPropertyLinked(bool (TActionLink::*Test)()) const {
  return actionLink_ && (actionLink_.get()->*Test)();
}

void TEditButtonWub::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TEditButtonWub*>(Source);
  if (!other) {
    TCollectionItem::Assign(Source);
    return;
  }
  SetAction(other->GetAction());
  dropdownMenu_ = other->dropdownMenu_;
  SetEnabled(other->enabled_);
  SetGlyph(other->glyph_.get());
  SetHint(other->hint_);
  SetNumGlyphs(other->numGlyphs_);
  shortCut_ = other->shortCut_;
  SetStyle(other->style_);
  SetVisible(other->visible_);
  SetWidth(other->width_);
  onClick_ = other->onClick_;
  onDown_ = other->onDown_;
}

TBasicAction* TEditButtonWub::GetAction() const { return actionLink_ ? actionLink_->GetAction() : nullptr; }

void TEditButtonWub::SetAction(TBasicAction* Value) {
  if (!Value) {
    actionLink_.reset();
    return;
  }
  if (!actionLink_) actionLink_.reset(As<TEditButtonActionLinkWub>(GetLinkClass()->Create(this)));
  actionLink_->SetAction(Value);
  actionLink_->SetOnChange(TNotifyEvent(this, &TEditButtonWub::FollowAction));
  ApplyAction(Value, Value->GetComponentState().Contains(csLoading));
}

TClass TEditButtonWub::GetLinkClass() const { return TEditButtonActionLinkWub::StaticClass(); }

void TEditButtonWub::FollowAction(TObject* Sender) {
  if (Sender == GetAction()) ApplyAction(GetAction(), false);
}

void TEditButtonWub::ApplyAction(TBasicAction* Action, bool CheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Action);
  if (!action) return;
  if (!CheckDefaults || enabled_) SetEnabled(action->GetEnabled());
  if (!CheckDefaults || hint_.empty()) SetHint(action->GetHint());
  if (!CheckDefaults || shortCut_ == 0) shortCut_ = action->GetShortCut();
  if (!CheckDefaults || visible_) SetVisible(action->GetVisible());
}

void TEditButtonWub::RefreshFromAction() {
  if (actionLink_) actionLink_->Update();
}

void TEditButtonWub::HandleClick(TObject* Sender, bool& Handled) {
  if (onClick_) {
    onClick_(Sender, Handled);
    return;
  }
  // A link whose action was freed links nothing: the click goes on to the editor's own handling.
  if (!GetAction()) return;
  TComponent* target = editControl_;
  if (!target && GetCollection()) target = dynamic_cast<TComponent*>(GetCollection()->GetOwner());
  actionLink_->Execute(target);
  Handled = true;
}

void TEditButtonWub::NotifyChange() {
  if (onInternalChange_)
    onInternalChange_(this);
  else if (GetCollection())
    Changed(false);
}

void TEditButtonWub::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  NotifyChange();
}

void TEditButtonWub::SetGlyph(TBitmap* Value) {
  glyph_->Assign(Value);
  NotifyChange();
}

void TEditButtonWub::SetHint(const String& Value) {
  if (Value == hint_) return;
  hint_ = Value;
  NotifyChange();
}

void TEditButtonWub::SetNumGlyphs(Integer Value) {
  Value = std::clamp(Value, 1, 4);
  if (Value == numGlyphs_) return;
  numGlyphs_ = Value;
  NotifyChange();
}

void TEditButtonWub::SetStyle(TEditButtonStyleWub Value) {
  if (Value == style_) return;
  style_ = Value;
  NotifyChange();
}

void TEditButtonWub::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  NotifyChange();
}

void TEditButtonWub::SetWidth(Integer Value) {
  if (Value == width_) return;
  width_ = Value;
  NotifyChange();
}

// ---- Variants ------------------------------------------------------------------------------------

TDropDownEditButtonWub::TDropDownEditButtonWub(TCollection* Collection) : TEditButtonWub(Collection) {
  SetShortCut(kAltDownShortCutWub);
}

TDropDownEditButtonWub::TDropDownEditButtonWub(TWinControl* EditControl) : TEditButtonWub(EditControl) {
  SetShortCut(kAltDownShortCutWub);
}

void TDropDownEditButtonWub::DescribePublished(TPublishedInfo& P) {
  P.Property("ShortCut", &TEditButtonWub::GetShortCut, &TEditButtonWub::SetShortCut)
      .Default(kAltDownShortCutWub)
      .Stored(StoredUnlessLinked(&TActionLink::IsShortCutLinked));
}

TVisibleEditButtonWub::TVisibleEditButtonWub(TCollection* Collection) : TEditButtonWub(Collection) {
  SetVisible(true);
  SetShortCut(kAltDownShortCutWub);
}

TVisibleEditButtonWub::TVisibleEditButtonWub(TWinControl* EditControl) : TEditButtonWub(EditControl) {
  SetVisible(true);
  SetShortCut(kAltDownShortCutWub);
}

void TVisibleEditButtonWub::DescribePublished(TPublishedInfo& P) {
  P.Property("ShortCut", &TEditButtonWub::GetShortCut, &TEditButtonWub::SetShortCut)
      .Default(kAltDownShortCutWub)
      .Stored(StoredUnlessLinked(&TActionLink::IsShortCutLinked));
  P.Property("Visible", &TEditButtonWub::GetVisible, &TEditButtonWub::SetVisible)
      .Default(true)
      .Stored(StoredUnlessLinked(&TActionLink::IsVisibleLinked));
}

// ---- The collection ------------------------------------------------------------------------------

void TEditButtonsWub::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  if (onInternalUpdate_) onInternalUpdate_(Item);
}

// ---- The action link -----------------------------------------------------------------------------

TEditButtonActionLinkWub::TEditButtonActionLinkWub(TObject* Client)
    : TActionLink(Client), client_(As<TEditButtonWub>(Client)) {}

bool TEditButtonActionLinkWub::IsEnabledLinked() {
  return TActionLink::IsEnabledLinked() && client_->GetEnabled() == CustomAction()->GetEnabled();
}

bool TEditButtonActionLinkWub::IsHintLinked() {
  return TActionLink::IsHintLinked() && client_->GetHint() == CustomAction()->GetHint();
}

bool TEditButtonActionLinkWub::IsShortCutLinked() {
  return TActionLink::IsShortCutLinked() && client_->GetShortCut() == CustomAction()->GetShortCut();
}

bool TEditButtonActionLinkWub::IsVisibleLinked() {
  return TActionLink::IsVisibleLinked() && client_->GetVisible() == CustomAction()->GetVisible();
}

void TEditButtonActionLinkWub::SetEnabled(bool Value) {
  if (IsEnabledLinked()) client_->SetEnabled(Value);
}

void TEditButtonActionLinkWub::SetHint(const String& Value) {
  if (IsHintLinked()) client_->SetHint(Value);
}

void TEditButtonActionLinkWub::SetShortCut(TShortCut Value) {
  if (IsShortCutLinked()) client_->SetShortCut(Value);
}

void TEditButtonActionLinkWub::SetVisible(bool Value) {
  if (IsVisibleLinked()) client_->SetVisible(Value);
}
