#pragma once
// The standard edit actions: cut, copy, paste, select all and delete, on the edit control they
// are bound to or, unbound, on the focused edit control. A control of another kind may take them
// itself (its ExecuteAction and UpdateAction see them first).

#include "platform/vcl/ActnList.h"

class TCustomEdit;

class TEditAction : public TAction {
  VCL_DECLARE_CLASS(TEditAction, TAction)
public:
  explicit TEditAction(TComponent* AOwner) : TAction(AOwner) {}
  ~TEditAction() override;
  static void DescribePublished(TPublishedInfo& P);
  // The edit control the action works on; nullptr: the focused one.
  TCustomEdit* GetControl() const { return control_; }
  void SetControl(TCustomEdit* Value);
  // A focused edit control: the bound one, or any while unbound.
  bool HandlesTarget(TObject* Target) override;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TCustomEdit* control_ = nullptr;
};

// Enabled while text is selected.
class TEditCut : public TEditAction {
  VCL_DECLARE_CLASS(TEditCut, TEditAction)
public:
  using TEditAction::TEditAction;
  void ExecuteTarget(TObject* Target) override;
  void UpdateTarget(TObject* Target) override;
};

// Enabled while text is selected.
class TEditCopy : public TEditAction {
  VCL_DECLARE_CLASS(TEditCopy, TEditAction)
public:
  using TEditAction::TEditAction;
  void ExecuteTarget(TObject* Target) override;
  void UpdateTarget(TObject* Target) override;
};

// Enabled while the clipboard holds text and the control may change.
class TEditPaste : public TEditAction {
  VCL_DECLARE_CLASS(TEditPaste, TEditAction)
public:
  using TEditAction::TEditAction;
  void ExecuteTarget(TObject* Target) override;
  void UpdateTarget(TObject* Target) override;
};

// Enabled while the control holds text.
class TEditSelectAll : public TEditAction {
  VCL_DECLARE_CLASS(TEditSelectAll, TEditAction)
public:
  using TEditAction::TEditAction;
  void ExecuteTarget(TObject* Target) override;
  void UpdateTarget(TObject* Target) override;
};

// Removes the selected text; enabled while text is selected and the control may change.
class TEditDelete : public TEditAction {
  VCL_DECLARE_CLASS(TEditDelete, TEditAction)
public:
  using TEditAction::TEditAction;
  void ExecuteTarget(TObject* Target) override;
  void UpdateTarget(TObject* Target) override;
};

// Makes the standard actions known to the form reader.
void RegisterStdActionClasses();
