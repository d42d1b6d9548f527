#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/ActnList.h"

#include <algorithm>

#include "platform/graphics/ImgList.h"
#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TBasicActionLink)
VCL_IMPLEMENT_CLASS(TBasicAction)
VCL_IMPLEMENT_CLASS(TContainedAction)
VCL_IMPLEMENT_CLASS(TCustomAction)
VCL_IMPLEMENT_CLASS(TActionLink)
VCL_IMPLEMENT_CLASS(TAction)
VCL_IMPLEMENT_CLASS(TCustomActionList)
VCL_IMPLEMENT_CLASS(TActionList)

// ---- TBasicActionLink ----------------------------------------------------------------------------

TBasicActionLink::~TBasicActionLink() {
  if (action_) action_->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (Value == action_) return;
  if (action_) action_->UnRegisterChanges(this);
  action_ = Value;
  if (action_) action_->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* Target) {
  if (!action_) return false;
  action_->SetActionComponent(Target);
  auto reset = Finally([action = action_] { action->SetActionComponent(nullptr); });
  return action_->Execute();
}

void TBasicActionLink::Change() { onChange_(action_); }

bool TBasicActionLink::Update() { return action_ && action_->Update(); }

// ---- TBasicAction ------------------------------------------------------------------------------------

TBasicAction::~TBasicAction() {
  // The clients' links outlive the action: they forget it.
  clients_.ForEach([](TBasicActionLink* link) { link->action_ = nullptr; });
}

void TBasicAction::DescribePublished(TPublishedInfo& P) {
  P.Event("OnExecute", &TBasicAction::GetOnExecute, &TBasicAction::SetOnExecute);
  P.Event("OnUpdate", &TBasicAction::GetOnUpdate, &TBasicAction::SetOnUpdate);
}

void TBasicAction::SetOnExecute(const TNotifyEvent& Value) {
  if (Value == onExecute_) return;
  if (!clients_.ForEach([&](TBasicActionLink* link) { link->SetOnExecute(Value); })) return;
  onExecute_ = Value;
}

bool TBasicAction::Execute() {
  if (!onExecute_) return false;
  onExecute_(this);
  return true;
}

bool TBasicAction::Update() {
  if (!onUpdate_) return false;
  onUpdate_(this);
  return true;
}

void TBasicAction::RegisterChanges(TBasicActionLink* Link) { clients_.Add(Link); }

void TBasicAction::UnRegisterChanges(TBasicActionLink* Link) { clients_.Remove(Link); }

void TBasicAction::Change() {
  // A client told may let go of the action, or make another let go: each still listed is told once.
  clients_.ForEach([](TBasicActionLink* link) { link->Change(); });
}

// ---- TContainedAction ---------------------------------------------------------------------------------

TContainedAction::~TContainedAction() { SetActionList(nullptr); }

void TContainedAction::DescribePublished(TPublishedInfo& P) {
  P.Property("Category", &TContainedAction::GetCategory, &TContainedAction::SetCategory);
}

void TContainedAction::SetActionList(TCustomActionList* Value) {
  if (Value == actionList_) return;
  if (actionList_) std::erase(actionList_->actions_, this);
  actionList_ = Value;
  if (actionList_) actionList_->actions_.push_back(this);
}

Integer TContainedAction::GetIndex() const {
  if (!actionList_) return -1;
  auto& list = actionList_->actions_;
  return static_cast<Integer>(std::find(list.begin(), list.end(), this) - list.begin());
}

namespace {
// The controls an action without a handler is offered to: the active form's focused control, then
// the form itself.
template <class Offer>
bool OfferToActiveForm(Offer&& offer) {
  TCustomForm* form = Screen ? Screen->GetActiveCustomForm() : nullptr;
  if (!form) return false;
  TWinControl* focused = form->GetActiveControl();
  return (focused && offer(focused)) || offer(form);
}
}  // namespace

bool TContainedAction::Execute() {
  if (actionList_ && actionList_->ExecuteAction(this)) return true;
  if (Application && Application->ExecuteAction(this)) return true;
  return TBasicAction::Execute() || OfferToActiveForm([this](TControl* c) { return c->ExecuteAction(this); });
}

bool TContainedAction::Update() {
  if (actionList_ && actionList_->UpdateAction(this)) return true;
  if (Application && Application->UpdateAction(this)) return true;
  return TBasicAction::Update() || OfferToActiveForm([this](TControl* c) { return c->UpdateAction(this); });
}

TComponent* TContainedAction::GetParentComponent() { return actionList_; }

void TContainedAction::SetParentComponent(TComponent* Value) { SetActionList(dynamic_cast<TCustomActionList*>(Value)); }

// ---- TCustomAction ------------------------------------------------------------------------------------------

// The links see the old value still in the action while they decide whether they are linked.
template <class T, class Push>
void TCustomAction::SetProperty(T& Field, const T& Value, Push push) {
  if (Field == Value) return;
  if (!ForEachActionLink([&](TActionLink* l) { (l->*push)(Value); })) return;
  Field = Value;
}

void TCustomAction::SetCaption(const String& Value) { SetProperty(caption_, Value, &TActionLink::SetCaption); }
void TCustomAction::SetChecked(bool Value) { SetProperty(checked_, Value, &TActionLink::SetChecked); }
void TCustomAction::SetEnabled(bool Value) { SetProperty(enabled_, Value, &TActionLink::SetEnabled); }
void TCustomAction::SetHelpContext(Integer Value) { SetProperty(helpContext_, Value, &TActionLink::SetHelpContext); }
void TCustomAction::SetHint(const String& Value) { SetProperty(hint_, Value, &TActionLink::SetHint); }
void TCustomAction::SetImageIndex(Integer Value) { SetProperty(imageIndex_, Value, &TActionLink::SetImageIndex); }
void TCustomAction::SetShortCut(TShortCut Value) { SetProperty(shortCut_, Value, &TActionLink::SetShortCut); }
void TCustomAction::SetVisible(bool Value) { SetProperty(visible_, Value, &TActionLink::SetVisible); }

TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(GetAction()); }

bool TCustomAction::HandleShortCut() {
  Update();
  if (!enabled_) return false;
  return Execute();
}

void TAction::DescribePublished(TPublishedInfo& P) {
  P.Property("Caption", &TAction::GetCaption, &TAction::SetCaption);
  P.Property("Checked", &TAction::GetChecked, &TAction::SetChecked).Default(false);
  P.Property("Enabled", &TAction::GetEnabled, &TAction::SetEnabled).Default(true);
  P.Property("HelpContext", &TAction::GetHelpContext, &TAction::SetHelpContext).Default(0);
  P.Property("Hint", &TAction::GetHint, &TAction::SetHint);
  P.Property("ImageIndex", &TAction::GetImageIndex, &TAction::SetImageIndex).Default(-1);
  P.Property("ShortCut", &TAction::GetShortCut, &TAction::SetShortCut).Default(0);
  P.Property("Visible", &TAction::GetVisible, &TAction::SetVisible).Default(true);
}

// ---- TCustomActionList ----------------------------------------------------------------------------------------

TCustomActionList::~TCustomActionList() {
  for (TContainedAction* a : std::vector<TContainedAction*>(actions_)) a->actionList_ = nullptr;
}

TContainedAction* TCustomActionList::GetAction(Integer Index) const {
  if (Index < 0 || Index >= GetActionCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return actions_[size_t(Index)];
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
  bool handled = false;
  if (onExecute_) onExecute_(Action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  if (onUpdate_) onUpdate_(Action, handled);
  return handled;
}

bool TCustomActionList::IsShortCut(TShortCut ShortCut) {
  if (ShortCut == scNone) return false;
  for (TContainedAction* a : std::vector<TContainedAction*>(actions_))
    if (auto* ca = dynamic_cast<TCustomAction*>(a); ca && ca->GetShortCut() == ShortCut) return ca->HandleShortCut();
  return false;
}

void TCustomActionList::GetChildren(TGetChildProc Proc, TComponent* Root) {
  for (TContainedAction* a : actions_)
    if (a->GetOwner() == Root) Proc(a);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == images_) images_ = nullptr;
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
  images_ = Value;
  if (Value) Value->FreeNotification(this);
}

void TActionList::DescribePublished(TPublishedInfo& P) {
  P.Property("Images", &TActionList::GetImages, &TActionList::SetImages);
  P.Event("OnChange", &TActionList::GetOnChange, &TActionList::SetOnChange);
  P.Event("OnExecute", &TActionList::GetOnExecute, &TActionList::SetOnExecute);
  P.Event("OnUpdate", &TActionList::GetOnUpdate, &TActionList::SetOnUpdate);
}
