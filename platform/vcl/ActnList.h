#pragma once
// Actions: commands with their caption, enabled and checked state, hint, image and shortcut, kept
// apart from the controls that invoke them. A control linked to an action (TControl::SetAction)
// follows the action's properties through its action link, runs the action when clicked and asks
// the action to update itself while the application is idle.

#include <vector>

#include "platform/classes/Classes.h"

class TBasicAction;
class TCustomActionList;

// Keyboard shortcuts: the virtual key in the low byte, modifiers in the high bits.
using TShortCut = Word;
enum : TShortCut { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0 };

// The link between an action and one client (a control, a menu item).
class TBasicActionLink : public TObject {
  VCL_DECLARE_CLASS(TBasicActionLink, TObject)
public:
  explicit TBasicActionLink(TObject* AClient) : client_(AClient) {}
  ~TBasicActionLink() override;

  TBasicAction* GetAction() const { return action_; }
  void SetAction(TBasicAction* Value);
  TObject* Client() const { return client_; }
  // Runs the action on behalf of the client (Target: the control that invoked it).
  virtual bool Execute(TComponent* Target = nullptr);
  virtual bool Update();
  TNotifyEvent OnChange;

protected:
  friend class TBasicAction;
  // The action's properties changed: the client copies the linked ones.
  virtual void Change() { OnChange(client_); }

private:
  TObject* client_;
  TBasicAction* action_ = nullptr;
};

class TBasicAction : public TComponent {
  VCL_DECLARE_CLASS(TBasicAction, TComponent)
public:
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
  ~TBasicAction() override;
  static void DescribePublished(TPublishedInfo& P);

  // OnExecute when assigned (true), else false.
  virtual bool Execute();
  // OnUpdate when assigned (true), else false.
  virtual bool Update();
  virtual bool HandlesTarget(TObject* Target) { return false; }
  virtual void UpdateTarget(TObject* Target) {}
  virtual void ExecuteTarget(TObject* Target) {}
  TComponent* ActionComponent() const { return actionComponent_; }
  void SetActionComponent(TComponent* Value) { actionComponent_ = Value; }

  void RegisterChanges(TBasicActionLink* Link);
  void UnRegisterChanges(TBasicActionLink* Link);

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

protected:
  // Tells every client link that the action changed.
  virtual void Change();

private:
  std::vector<TBasicActionLink*> clients_;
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
  void SetCategory(const String& Value) { category_ = Value; Change(); }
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
  String caption_;
  bool checked_ = false;
  bool enabled_ = true;
  Integer helpContext_ = 0;
  String hint_;
  Integer imageIndex_ = -1;
  TShortCut shortCut_ = 0;
  bool visible_ = true;
};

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

  TComponent* Images = nullptr;
  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  TNotifyEvent OnChange;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TContainedAction;
  std::vector<TContainedAction*> actions_;
};

class TActionList : public TCustomActionList {
  VCL_DECLARE_CLASS(TActionList, TCustomActionList)
public:
  explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
};
