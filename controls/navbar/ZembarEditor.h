#pragma once
// The in-place caption editor of the bar: a borderless edit window over a caption, and the
// published settings object through which a form description sets it.

#include "platform/vcl/StdCtrls.h"

class TZembar;
class TfepInplaceEditor;

class TfepInplaceEdit : public TCustomEdit {
  VCL_DECLARE_CLASS(TfepInplaceEdit, TCustomEdit)
public:
  explicit TfepInplaceEdit(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TfepInplaceEdit>& M);

  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  bool GetActivate() const { return activate_; }
  void SetActivate(bool Value) { activate_ = Value; }
  TColor GetBorderColor() const { return borderColor_; }
  void SetBorderColor(TColor Value);
  bool GetFlat() const { return flat_; }
  void SetFlat(bool Value);
  bool GetShowBorder() const { return showBorder_; }
  void SetShowBorder(bool Value);
  bool GetWordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);
  bool GetHot() const { return hot_; }
  // The editor that runs edits in this window; nullptr once it is gone.
  void SetSettings(TfepInplaceEditor* Value) { settings_ = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void WMKillFocus(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void DoContextPopup(const TPoint& MousePos, bool& Handled) override;

private:
  void RepaintFrame();
  TAlignment alignment_ = taLeftJustify;
  bool activate_ = false;
  TColor borderColor_ = clBtnShadow;
  bool flat_ = true, showBorder_ = true, wordWrap_ = true, hot_ = false;
  TfepInplaceEditor* settings_ = nullptr;
};

// What a description sets of the caption editor, and the edit under way: its target (a header or
// a button), whether the target is a header, and whether an edit runs.
class TfepInplaceEditor : public TPersistent {
  VCL_DECLARE_CLASS(TfepInplaceEditor, TPersistent)
public:
  explicit TfepInplaceEditor(TZembar* Bar);
  ~TfepInplaceEditor() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  TAlignment GetAlignment() const { return edit_->GetAlignment(); }
  void SetAlignment(TAlignment Value) { edit_->SetAlignment(Value); }
  TColor GetBorderColor() const { return edit_->GetBorderColor(); }
  void SetBorderColor(TColor Value) { edit_->SetBorderColor(Value); }
  bool GetFlat() const { return edit_->GetFlat(); }
  void SetFlat(bool Value) { edit_->SetFlat(Value); }
  bool GetShowBorder() const { return edit_->GetShowBorder(); }
  void SetShowBorder(bool Value) { edit_->SetShowBorder(Value); }
  TFont* GetFont() const { return edit_->GetFont(); }
  void SetFont(TFont* Value) { edit_->GetFont()->Assign(Value); }
  bool GetWordWrap() const { return edit_->GetWordWrap(); }
  void SetWordWrap(bool Value) { edit_->SetWordWrap(Value); }
  TComponent* GetPopupMenu() const { return edit_->GetPopupMenu(); }
  void SetPopupMenu(TComponent* Value) { edit_->SetPopupMenu(Value); }
  // The window's own context handler; without one the window's right click goes to the bar's
  // OnEditorContextPopup.
  TContextPopupEvent GetOnContextPopup() const { return edit_->GetOnContextPopup(); }
  void SetOnContextPopup(const TContextPopupEvent& Value) { edit_->SetOnContextPopup(Value); }
  TfepInplaceEdit* GetEdit() const { return edit_; }

  // Ends a running edit: the text goes to the target's caption unless Cancel, then OnChange.
  void EndEdit(bool Cancel);

  // The header or button whose caption is edited, and whether an edit runs.
  TObject* GetTarget() const { return target_; }
  bool IsTargetHeader() const { return targetIsHeader_; }
  void SetTarget(TObject* Value, bool IsHeader) {
    target_ = Value;
    targetIsHeader_ = IsHeader;
  }
  bool IsEditing() const { return editing_; }
  void SetEditing(bool Value) { editing_ = Value; }
  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }

private:
  TObject* target_ = nullptr;
  bool targetIsHeader_ = false;
  bool editing_ = false;
  TNotifyEvent onChange_;
  TZembar* bar_;
  TfepInplaceEdit* edit_;
};
