#pragma once
// Data-aware controls: each shows one field of the current record of a data source and writes what
// the user enters back into it through a TFieldDataLink.
//
// The link follows the record (OnDataChange), the dataset's edit state (OnEditingChange) and the
// dataset opening or closing (OnActiveChange); when the dataset asks for the controls' values
// before posting it fires OnUpdateData, where the control writes its text into the field. A
// control calls Edit() before it lets the user change anything: that puts the dataset in edit
// state when the source's AutoEdit allows it, and refuses when the field cannot be modified.
//
// TDBNavigator moves, inserts, deletes, edits, posts, cancels and refreshes the dataset of its
// source; each button is enabled only when its action makes sense in the dataset's state.

#include <array>
#include <memory>

#include "platform/data/DB.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DataAware.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"

class TFieldDataLink : public TDataLink {
  VCL_DECLARE_CLASS(TFieldDataLink, TDataLink)
public:
  TFieldDataLink() = default;

  const String& GetFieldName() const { return fieldName_; }
  void SetFieldName(const String& Value);
  // The dataset's field named FieldName while the link is active, else nullptr.
  TField* GetField() const { return field_; }
  // The control the link serves (names it in errors, takes the focus for FocusControl).
  TComponent* GetControl() const { return control_; }
  void SetControl(TComponent* Value) { control_ = Value; }
  // Whether the field can be changed through the link: not read-only, the field's dataset allows it.
  bool CanModify() const;
  // Puts the dataset in edit state (AutoEdit) when the field can be modified; true when editing.
  bool Edit();
  // The control's value differs from the field: UpdateRecord will write it.
  void Modified() { modified_ = true; }
  // Shows the field's value again, forgetting what the user typed.
  void Reset();
  bool GetModified() const { return modified_; }

  TNotifyEvent GetOnDataChange() const { return onDataChange_; }
  void SetOnDataChange(const TNotifyEvent& Value) { onDataChange_ = Value; }
  TNotifyEvent GetOnEditingChange() const { return onEditingChange_; }
  void SetOnEditingChange(const TNotifyEvent& Value) { onEditingChange_ = Value; }
  TNotifyEvent GetOnUpdateData() const { return onUpdateData_; }
  void SetOnUpdateData(const TNotifyEvent& Value) { onUpdateData_ = Value; }
  TNotifyEvent GetOnActiveChange() const { return onActiveChange_; }
  void SetOnActiveChange(const TNotifyEvent& Value) { onActiveChange_ = Value; }

protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void FocusControl(TField*& Field) override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

private:
  TComponent* control_ = nullptr;
  TNotifyEvent onDataChange_;
  TNotifyEvent onEditingChange_;
  TNotifyEvent onUpdateData_;
  TNotifyEvent onActiveChange_;
  void UpdateField();
  void SetField(TField* Value);
  String fieldName_;
  TField* field_ = nullptr;
  bool modified_ = false;
};

// A control of Base that shows one field through a TFieldDataLink: DataSource and DataField name
// the field, ReadOnly keeps the user from changing it through this control.
template <class Base>
class TFieldDataControl : public TDataLinkControl<Base, TFieldDataLink> {
  using Linked = TDataLinkControl<Base, TFieldDataLink>;

public:
  const String& GetDataField() const { return this->GetDataLink()->GetFieldName(); }
  void SetDataField(const String& Value) { this->GetDataLink()->SetFieldName(Value); }
  bool GetReadOnly() const { return this->GetDataLink()->GetReadOnly(); }
  void SetReadOnly(bool Value) { this->GetDataLink()->SetReadOnly(Value); }
  TField* GetField() const { return this->GetDataLink()->GetField(); }

protected:
  explicit TFieldDataControl(TComponent* AOwner) : Linked(AOwner, std::make_unique<TFieldDataLink>()) {
    this->GetDataLink()->SetControl(this);
  }
};

// Where a drop-down list lines up against its editor: left edges, right edges, or centred.
enum TDropDownAlign { daLeft, daRight, daCenter };
VCL_ENUM_TYPEINFO(TDropDownAlign, "daLeft", "daRight", "daCenter")

// Whether a data-aware control may show the field's value aligned for right-to-left reading:
// always without a field; never for a numeric field, whose figures keep their alignment.
bool OkToChangeFieldAlignment(TField* AField, TAlignment Alignment);
// Whether a data-aware control aligns right to left: on a Middle-East system locale, for a
// control with BiDiMode bdRightToLeft, when OkToChangeFieldAlignment allows it for the field.
bool DBUseRightToLeftAlignment(TControl* AControl, TField* AField);

// An edit box over a field: the display text while it is not focused, the edit text while it is.
class TDBEdit : public TFieldDataControl<TCustomMaskEdit> {
  VCL_DECLARE_CLASS(TDBEdit, TCustomMaskEdit)
public:
  explicit TDBEdit(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TDBEdit>& M);

protected:
  void Change() override;
  bool EditCanModify() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void Reset() override;
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);
  void WMPaste(TMessage& Message);
  void WMCut(TMessage& Message);

private:
  void DataChange(TObject*);
  void EditingChange(TObject*);
  void UpdateData(TObject*);
  void ShowField();
  bool focused_ = false;
};

// A label showing the field's display text.
class TDBText : public TFieldDataControl<TCustomLabel> {
  VCL_DECLARE_CLASS(TDBText, TCustomLabel)
public:
  explicit TDBText(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TDBText>& M);

  // What the label shows: the field's display text.
  String GetLabelText() override;

protected:
private:
  void DataChange(TObject*);
  std::unique_ptr<TFieldDataLink> dataLink_;
};

// A memo over a memo or string field. Without AutoDisplay the text is loaded on a double click or
// Enter, which keeps scrolling through large texts cheap.
class TDBMemo : public TFieldDataControl<TCustomMemo> {
  VCL_DECLARE_CLASS(TDBMemo, TCustomMemo)
public:
  explicit TDBMemo(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TDBMemo>& M);

  bool GetAutoDisplay() const { return autoDisplay_; }
  void SetAutoDisplay(bool Value);
  // Shows the field's text (what a double click does without AutoDisplay).
  void LoadMemo();

protected:
  void Change() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void DblClick() override;
  void CMExit(TMessage& Message);

private:
  void DataChange(TObject*);
  void UpdateData(TObject*);
  bool autoDisplay_ = true, memoLoaded_ = false, showing_ = false;
};

// A check box over a Boolean field, or a string field holding ValueChecked / ValueUnchecked
// (each a ';'-separated list whose first entry is written). Null shows grayed.
class TDBCheckBox : public TFieldDataControl<TCustomCheckBox> {
  VCL_DECLARE_CLASS(TDBCheckBox, TCustomCheckBox)
public:
  explicit TDBCheckBox(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TDBCheckBox>& M);

  const String& GetValueChecked() const { return valueChecked_; }
  void SetValueChecked(const String& Value);
  const String& GetValueUnchecked() const { return valueUnchecked_; }
  void SetValueUnchecked(const String& Value);
  bool GetChecked() const { return GetState() == cbChecked; }

protected:
  void Toggle() override;
  void CMExit(TMessage& Message);

private:
  void DataChange(TObject*);
  void UpdateData(TObject*);
  TCheckBoxState GetFieldState() const;
  String valueChecked_ = "True", valueUnchecked_ = "False";
};

// A combo box over a field: shows the field's text, writes the chosen or typed text.
class TDBComboBox : public TFieldDataControl<TCustomComboBox> {
  VCL_DECLARE_CLASS(TDBComboBox, TCustomComboBox)
public:
  explicit TDBComboBox(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TDBComboBox>& M);

protected:
  void CreateWnd() override;
  void Change() override;
  void Select() override;
  void KeyPress(WideChar& Key) override;
  void CMExit(TMessage& Message);

private:
  void DataChange(TObject*);
  void UpdateData(TObject*);
  void TextChosen();
  bool showing_ = false;
};

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
VCL_ENUM_TYPEINFO(TNavigateBtn, "nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit", "nbPost",
                  "nbCancel", "nbRefresh")
using TButtonSet = Set<TNavigateBtn>;
using TNavClick = TEvent<void(TObject* Sender, TNavigateBtn Button)>;

class TDBNavigator;

// Follows the dataset's position and state for the navigator's buttons.
class TNavDataLink : public TDataLink {
public:
  explicit TNavDataLink(TDBNavigator* Navigator) : navigator_(Navigator) {}

protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void EditingChanged() override;

private:
  TDBNavigator* navigator_;
};

// One navigator button: a speed button with a glyph drawn from its action.
class TNavButton : public TSpeedButton {
  VCL_DECLARE_CLASS(TNavButton, TSpeedButton)
public:
  TNavButton(TDBNavigator* Navigator, TNavigateBtn Index);
  TNavigateBtn GetIndex() const { return index_; }
  void Click() override;

protected:
  void Paint() override;

private:
  TDBNavigator* navigator_;
  TNavigateBtn index_;
};

class TDBNavigator : public TDataLinkControl<TCustomPanel, TNavDataLink> {
  VCL_DECLARE_CLASS(TDBNavigator, TCustomPanel)
public:
  static constexpr Integer ButtonCount = nbRefresh + 1;
  explicit TDBNavigator(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);

  TButtonSet GetVisibleButtons() const { return visibleButtons_; }
  void SetVisibleButtons(TButtonSet Value);
  bool GetConfirmDelete() const { return confirmDelete_; }
  void SetConfirmDelete(bool Value) { confirmDelete_ = Value; }
  bool GetFlat() const { return flat_; }
  void SetFlat(bool Value);
  // One hint per button in button order; missing ones keep the built-in hint.
  TStrings* GetHints() const { return hints_.get(); }
  void SetHints(TStrings* Value) { hints_->Assign(Value); }
  TNavButton* GetButton(TNavigateBtn Index) const { return buttons_[Index]; }
  // Does what the button does (BeforeAction first, OnClick after), as a click on it does.
  void BtnClick(TNavigateBtn Index);
  // Enables each button for the dataset's state.
  void UpdateButtons();

  TNavClick GetBeforeAction() const { return beforeAction_; }
  void SetBeforeAction(const TNavClick& Value) { beforeAction_ = Value; }
  TNavClick GetOnClick() const { return onClick_; }
  void SetOnClick(const TNavClick& Value) { onClick_ = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DataSourceChanged() override { UpdateButtons(); }
  void Resize() override;

private:
  TNavClick beforeAction_;
  TNavClick onClick_;
  void DoAction(TDataSet* DataSet, TNavigateBtn Index);
  bool ButtonEnabled(TDataSet* DataSet, TNavigateBtn Index) const;
  void LayoutButtons();
  void HintsChanged(TObject*);
  std::array<TNavButton*, ButtonCount> buttons_{};
  std::unique_ptr<TStringList> hints_;
  TButtonSet visibleButtons_;
  bool confirmDelete_ = true, flat_ = false;
};

// Registers the data-aware controls for form descriptions.
void RegisterDBCtrlsClasses();
