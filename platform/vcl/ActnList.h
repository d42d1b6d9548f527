#pragma once
// Actions: commands with their caption, enabled and checked state, hint, image and shortcut, kept
// apart from the controls that invoke them. A control linked to an action (TControl::SetAction)
// follows the action's properties through its action link, runs the action when clicked and asks
// the action to update itself while the application is idle.

#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Listeners.h"

class TBasicAction;
class TCustomAction;
class TCustomActionList;
class TCustomImageList;

// Keyboard shortcuts: the virtual key in the low byte, modifiers in the high bits.
using TShortCut = Word;
inline constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;

// The link between an action and one client (a control, a menu item). A client makes its link
// from a link class (the class's virtual constructor takes the client), so a client class chooses
// which of its properties follow the action by the link class it answers.
//
// An action hands each new property value to its links' setters before it keeps the value
// itself; a link passes it on to its client only while the property is linked, which the client
// links take to mean "while the client's value still equals the action's". A value the client
// was given on its own therefore stays. The change report (Change, OnChange with the action as
// Sender) is for changes no property setter covers: the client then takes every value again.
class TBasicActionLink : public TObject {
  VCL_DECLARE_CLASS(TBasicActionLink, TObject)
public:
  using CreateArg = TObject*;
  explicit TBasicActionLink(TObject* AClient) : client_(AClient) {}
  ~TBasicActionLink() override;

  TBasicAction* GetAction() const { return action_; }
  void SetAction(TBasicAction* Value);
  TObject* GetClient() const { return client_; }
  // Runs the action on behalf of the client (Target: the control that invoked it).
  virtual bool Execute(TComponent* Target = nullptr);
  virtual bool Update();
  virtual bool IsOnExecuteLinked() { return true; }
  virtual void SetOnExecute(const TNotifyEvent& Value) {}
  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }

protected:
  friend class TBasicAction;
  virtual void Change();

private:
  TNotifyEvent onChange_;
  TObject* client_;
  TBasicAction* action_ = nullptr;
};

class TBasicAction : public TComponent {
  VCL_DECLARE_CLASS(TBasicAction, TComponent)
public:
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
  ~TBasicAction() override;
  static void DescribePublished(TPublishedInfo& P);

  const TNotifyEvent& GetOnExecute() const { return onExecute_; }
  void SetOnExecute(const TNotifyEvent& Value);
  // OnExecute when assigned (true), else false.
  virtual bool Execute();
  // OnUpdate when assigned (true), else false.
  virtual bool Update();
  virtual bool HandlesTarget(TObject* Target) { return false; }
  virtual void UpdateTarget(TObject* Target) {}
  virtual void ExecuteTarget(TObject* Target) {}
  TComponent* GetActionComponent() const { return actionComponent_; }
  void SetActionComponent(TComponent* Value) { actionComponent_ = Value; }

  void RegisterChanges(TBasicActionLink* Link);
  void UnRegisterChanges(TBasicActionLink* Link);

  TNotifyEvent GetOnUpdate() const { return onUpdate_; }
  void SetOnUpdate(const TNotifyEvent& Value) { onUpdate_ = Value; }

protected:
  // The change report to every client link.
  virtual void Change();
  // Hands a new value to the links that are TActionLinks (before the action keeps it). A control
  // told may free the action (a handler of its own): the answer is then false.
  template <class F>
  bool ForEachActionLink(F&& Set);

private:
  TNotifyEvent onUpdate_;
  TNotifyEvent onExecute_;
  TListenerList<TBasicActionLink> clients_;
  TComponent* actionComponent_ = nullptr;
};

// An action that belongs to an action list.
class TContainedAction : public TBasicAction {
  VCL_DECLARE_CLASS(TContainedAction, TBasicAction)
public:
  explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  ~TContainedAction() override;
  static void DescribePublished(TPublishedInfo& P);

  TCustomActionList* GetActionList() const { return actionList_; }
  void SetActionList(TCustomActionList* Value);
  const String& GetCategory() const { return category_; }
  void SetCategory(const String& Value) { category_ = Value; }
  Integer GetIndex() const;

  // The list's OnExecute, then the application's, then the action's own.
  bool Execute() override;
  // The list's OnUpdate, then the application's, then the action's own.
  bool Update() override;

  TComponent* GetParentComponent() override;
  bool HasParent() override { return actionList_ != nullptr; }
  void SetParentComponent(TComponent* Value) override;

private:
  friend class TCustomActionList;
  TCustomActionList* actionList_ = nullptr;
  String category_;
};

class TCustomAction : public TContainedAction {
  VCL_DECLARE_CLASS(TCustomAction, TContainedAction)
public:
  explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

  const String& GetCaption() const { return caption_; }
  void SetCaption(const String& Value);
  bool GetChecked() const { return checked_; }
  void SetChecked(bool Value);
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool Value);
  Integer GetHelpContext() const { return helpContext_; }
  void SetHelpContext(Integer Value);
  const String& GetHint() const { return hint_; }
  void SetHint(const String& Value);
  Integer GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer Value);
  TShortCut GetShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut Value);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  // Runs the action for its shortcut when it is enabled; answers whether it ran.
  bool HandleShortCut();

private:
  // Hands Value to the links through Push, then keeps it in Field (nothing when unchanged).
  template <class T, class Push>
  void SetProperty(T& Field, const T& Value, Push push);

  String caption_;
  bool checked_ = false;
  bool enabled_ = true;
  Integer helpContext_ = 0;
  String hint_;
  Integer imageIndex_ = -1;
  TShortCut shortCut_ = 0;
  bool visible_ = true;
};

// The link of a client that shows an action's properties. A property is linked while the action
// is a TCustomAction; the setters do nothing here: client links pass the values on.
class TActionLink : public TBasicActionLink {
  VCL_DECLARE_CLASS(TActionLink, TBasicActionLink)
public:
  using TBasicActionLink::TBasicActionLink;
  virtual bool IsCaptionLinked() { return IsCustomAction(); }
  virtual bool IsCheckedLinked() { return IsCustomAction(); }
  virtual bool IsEnabledLinked() { return IsCustomAction(); }
  virtual bool IsHelpContextLinked() { return IsCustomAction(); }
  virtual bool IsHintLinked() { return IsCustomAction(); }
  virtual bool IsImageIndexLinked() { return IsCustomAction(); }
  virtual bool IsShortCutLinked() { return IsCustomAction(); }
  virtual bool IsVisibleLinked() { return IsCustomAction(); }
  virtual void SetCaption(const String& Value) {}
  virtual void SetChecked(bool Value) {}
  virtual void SetEnabled(bool Value) {}
  virtual void SetHelpContext(Integer Value) {}
  virtual void SetHint(const String& Value) {}
  virtual void SetImageIndex(Integer Value) {}
  virtual void SetShortCut(TShortCut Value) {}
  virtual void SetVisible(bool Value) {}

protected:
  // The action as a TCustomAction (nullptr for other actions).
  TCustomAction* CustomAction() const;
  bool IsCustomAction() const { return CustomAction() != nullptr; }
};

template <class F>
bool TBasicAction::ForEachActionLink(F&& Set) {
  return clients_.ForEach([&](TBasicActionLink* link) {
    if (auto* l = dynamic_cast<TActionLink*>(link)) Set(l);
  });
}

class TAction : public TCustomAction {
  VCL_DECLARE_CLASS(TAction, TCustomAction)
public:
  explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
};

using TActionEvent = TEvent<void(TBasicAction* Action, bool& Handled)>;

class TCustomActionList : public TComponent {
  VCL_DECLARE_CLASS(TCustomActionList, TComponent)
public:
  explicit TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}
  ~TCustomActionList() override;

  Integer GetActionCount() const { return static_cast<Integer>(actions_.size()); }
  TContainedAction* GetAction(Integer Index) const;
  // OnExecute of the list; answers whether it handled the action.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);
  // Runs the enabled action whose shortcut is ShortCut; answers whether one ran.
  bool IsShortCut(TShortCut ShortCut);

  void GetChildren(TGetChildProc Proc, TComponent* Root) override;

  // The image list the actions' ImageIndex refers to; forgotten when it is destroyed.
  TCustomImageList* GetImages() const { return images_; }
  void SetImages(TCustomImageList* Value);
  TActionEvent GetOnExecute() const { return onExecute_; }
  void SetOnExecute(const TActionEvent& Value) { onExecute_ = Value; }
  TActionEvent GetOnUpdate() const { return onUpdate_; }
  void SetOnUpdate(const TActionEvent& Value) { onUpdate_ = Value; }
  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TActionEvent onExecute_;
  TActionEvent onUpdate_;
  TNotifyEvent onChange_;
  friend class TContainedAction;
  std::vector<TContainedAction*> actions_;
  TCustomImageList* images_ = nullptr;
};

class TActionList : public TCustomActionList {
  VCL_DECLARE_CLASS(TActionList, TCustomActionList)
public:
  explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
};
