#pragma once
// The single-line text editor: its settings (casing, password display, length, the lookup items
// typing completes against), the inner platform edit that does the caret, selection, typing,
// clipboard and input-method work, the lookup data that finds the item a typed prefix starts,
// and the editor control that ties them together. The masked, drop-down and combo-box editors
// derive from these classes.

#include <bitset>
#include <functional>
#include <memory>

#include "editors/qvEdit.h"
#include "editors/qvEditTextUtils.h"
#include "lookandfeel/qvContainerListBox.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/StdCtrls.h"

class TqvCustomTextEdit;
class TqvCustomTextEditLookupData;
class TqvFormatChangeLink;

// How a text editor takes typing: free text, free text completed from the list, only list texts,
// or no typing at all.
enum TqvTextEditingStyle { tesEdit, tesEditList, tesFixedList, tesNoEdit };
VCL_ENUM_TYPEINFO(TqvTextEditingStyle, "tesEdit", "tesEditList", "tesFixedList", "tesNoEdit")
enum TqvEditEchoMode { eemNormal, eemPassword };
VCL_ENUM_TYPEINFO(TqvEditEchoMode, "eemNormal", "eemPassword")

using TqvNewLookupDisplayTextEvent = TEvent<void(TObject* Sender, const String& AText)>;

// ==== Settings ======================================================================================

// Which of the format, length and bound settings were given explicitly.
class TqvTextEditPropertiesValues : public TqvCustomEditPropertiesValues {
  VCL_DECLARE_CLASS(TqvTextEditPropertiesValues, TqvCustomEditPropertiesValues)
public:
  using CreateArg = TPersistent*;
  explicit TqvTextEditPropertiesValues(TPersistent* AOwner) : TqvCustomEditPropertiesValues(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  void RestoreDefaults() override;

  bool GetDisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(bool Value) { SetFlag(displayFormat_, Value); }
  bool GetEditFormat() const { return editFormat_; }
  void SetEditFormat(bool Value) { SetFlag(editFormat_, Value); }
  bool GetMaxLength() const { return maxLength_; }
  void SetMaxLength(bool Value);
  bool GetMaxValue() const { return maxValue_; }
  void SetMaxValue(bool Value) { SetFlag(maxValue_, Value); }
  bool GetMinValue() const { return minValue_; }
  void SetMinValue(bool Value) { SetFlag(minValue_, Value); }
  // A flag is written only when its value is empty and the owner publishes the value itself.
  bool IsDisplayFormatStored();
  bool IsEditFormatStored();
  bool IsMaxValueStored();
  bool IsMinValueStored();

private:
  friend class TqvCustomTextEditProperties;
  void SetFlag(bool& AFlag, bool AValue);
  bool displayFormat_ = false, editFormat_ = false, maxLength_ = false, maxValue_ = false, minValue_ = false;
};

// The settings of every text editor.
class TqvCustomTextEditProperties : public TqvCustomEditProperties {
  VCL_DECLARE_CLASS(TqvCustomTextEditProperties, TqvCustomEditProperties)
public:
  using CreateArg = TPersistent*;
  explicit TqvCustomTextEditProperties(TPersistent* AOwner);
  ~TqvCustomTextEditProperties() override;
  void Assign(TPersistent* Source) override;

  TqvTextEditPropertiesValues* GetAssignedValues() const {
    return static_cast<TqvTextEditPropertiesValues*>(TqvCustomEditProperties::GetAssignedValues());
  }
  void SetAssignedValues(TqvTextEditPropertiesValues* Value) { GetAssignedValues()->Assign(Value); }
  TEditCharCase GetCharCase() const { return charCase_; }
  String GetDisplayFormat();
  void SetDisplayFormat(const String& Value);
  TqvEditEchoMode GetEchoMode() const { return echoMode_; }
  void SetEchoMode(TqvEditEchoMode Value) { Store(echoMode_, Value); }
  String GetEditFormat() const { return editFormat_; }
  void SetEditFormat(const String& Value);
  bool GetExactLookupOnTextChange() const { return exactLookupOnTextChange_; }
  void SetExactLookupOnTextChange(bool Value) { Store(exactLookupOnTextChange_, Value); }
  bool GetFixedListSelection() const { return fixedListSelection_; }
  void SetFixedListSelection(bool Value);
  bool GetHideSelection() const { return hideSelection_; }
  void SetHideSelection(bool Value) { Store(hideSelection_, Value); }
  TImeMode GetImeMode() const { return imeMode_; }
  void SetImeMode(TImeMode Value) { Store(imeMode_, Value); }
  const TImeName& GetImeName() const { return imeName_; }
  void SetImeName(const TImeName& Value) { Store(imeName_, Value); }
  bool IsImeNameStored() const { return !imeName_.empty(); }
  bool GetImmediateUpdateText() const { return immediateUpdateText_; }
  void SetImmediateUpdateText(bool Value) { Store(immediateUpdateText_, Value); }
  bool GetIncrementalSearch() const { return incrementalSearch_; }
  void SetIncrementalSearch(bool Value) { Store(incrementalSearch_, Value); }
  TStrings* GetLookupItems() const { return lookupItems_.get(); }
  void SetLookupItems(TStrings* Value) { lookupItems_->Assign(Value); }
  bool GetLookupItemsSorted() const { return lookupItems_->GetSorted(); }
  void SetLookupItemsSorted(bool Value) { lookupItems_->SetSorted(Value); }
  // The explicit length while its flag is assigned, else the default.
  Integer GetMaxLength();
  void SetMaxLength(Integer Value);
  bool IsMaxLengthStored() const { return GetAssignedValues()->GetMaxLength(); }
  double GetMaxValue();
  void SetMaxValue(double Value);
  double GetMinValue();
  void SetMinValue(double Value);
  bool GetNoTextEditing() const { return noTextEditing_; }
  void SetNoTextEditing(bool Value) { Store(noTextEditing_, Value); }
  bool GetOEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool Value) { Store(oemConvert_, Value); }
  char16_t GetPasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char16_t Value) { Store(passwordChar_, Value); }
  bool GetUseDisplayFormatWhenEditing() const { return useDisplayFormatWhenEditing_; }
  void SetUseDisplayFormatWhenEditing(bool Value) { Store(useDisplayFormatWhenEditing_, Value); }
  // Characters accepted besides the editor's own rule (the first 256 code points).
  const std::bitset<256>& GetValidChars() const { return validChars_; }
  void SetValidChars(const std::bitset<256>& Value) { validChars_ = Value; }
  // 0 normal text editing, 1 no text editing, 2 and 3 buttons only and buttons sizing the editor.
  Integer GetViewStyle() const;
  void SetViewStyle(Integer Value);
  bool HasValueBounds();

  TqvNewLookupDisplayTextEvent GetOnNewLookupDisplayText() const { return onNewLookupDisplayText_; }
  void SetOnNewLookupDisplayText(const TqvNewLookupDisplayTextEvent& Value) { onNewLookupDisplayText_ = Value; }

  // The slots of a text settings class, in order.
  virtual void FormatChanged();
  // True while the settings announce a change of the locale's formats.
  bool IsFormatChanging() const { return formatChanging_; }
  virtual void CheckValueBounds(const Variant& ADisplayValue, String& ErrorText, TqvCustomEdit* AEdit, bool& Error);
  virtual void GetEmptyDisplayValue(Variant& Value) { Value = Variant(String()); }
  virtual bool IsLookupItem(const String& AText) const;
  virtual String GetDefaultDisplayFormat() const { return {}; }
  virtual Integer GetDefaultMaxLength() const;
  virtual Integer GetDropDownPageRowCount() const { return 8; }
  virtual TqvTextEditingStyle GetEditingStyle() const { return noTextEditing_ ? tesNoEdit : tesEdit; }
  virtual TClass GetLookupDataClass() const;
  virtual bool UsesThousandSeparators(bool) const { return false; }
  virtual void GetEditFormatInfo(bool& IsCurrency, bool& UsesGetText, String& Format, TqvCustomEdit* AEdit);
  virtual bool FormatsNumericValues() const { return false; }
  virtual bool IsDropDownKind() const { return false; }
  virtual bool PreventsTextWrapping() const { return false; }
  virtual bool IsPopupKey(Word, TShiftState) { return false; }
  virtual bool IsBoundActive(Integer AKind);
  virtual void NotifyFormatChange() { Changed(); }
  virtual void MaxLengthChanged() { Changed(); }
  virtual void SetCharCase(TEditCharCase Value) { Store(charCase_, Value); }
  virtual bool UsesLookupData() const { return GetLookupDataClass() != nullptr; }
  // Password mode masks every character; otherwise the case is forced.
  virtual void ApplyEchoModeAndCase(String& Text) const;
  virtual bool IsTextValueValid(Variant& Value, bool AEditFocused);

  // Overrides of the settings framework.
  bool CanValidate() const override { return true; }
  TClass AssignedValuesClass() const override { return TqvTextEditPropertiesValues::StaticClass(); }
  Byte GetSourceFormatOptions() const override { return 1; }
  bool ReportsChangeSeparately() const override { return true; }
  bool ComparesEditValues() const override { return true; }
  bool EditValuesEqual(const Variant& AValue1, const Variant& AValue2) override;
  void GetDisplayText(const Variant& AEditValue, WideString& AText, bool AFullText) override;
  Word GetCapabilities() const override;
  bool IsEditValueValid(Variant& AEditValue, bool AEditFocused) override;
  bool RestoresValueOnCancel() const override { return GetEditingStyle() != tesNoEdit; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) override;
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TqvCustomEdit* AEdit) override;
  bool ValueKindCheck(bool) const override { return true; }
  void AlignmentChanged(TObject* Sender) override;
  void SetAlignment(TqvEditAlignment* Value) override;

  // The display value of an edit value: prepared when valid, else its plain string form.
  void GetDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused);
  // A number's text while editing (the edit format, the currency's places or the precision,
  // grouped when the settings ask) or for display (the display format); other text stays as it is.
  String FormatNumber(const String& AText, bool AEditFocused);
  // The editor class these settings go with.
  virtual TClass EditClass() const;
  TqvCustomEditViewData* CreateViewData(TqvCustomEditStyle* AStyle, bool AIsInplace, bool AFlag = false) override;

private:
  template <class T>
  void Store(T& AField, const T& AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
  }
  void LookupItemsChanged(TObject*) { Changed(); }
  void SetIsDisplayFormatAssigned(bool Value);
  bool GetIsDisplayFormatAssigned() const { return GetAssignedValues()->GetDisplayFormat(); }
  friend class TqvTextEditProperties;
  friend class TqvTextEditPropertiesValues;

  TEditCharCase charCase_ = ecNormal;
  String displayFormat_;
  TqvEditEchoMode echoMode_ = eemNormal;
  String editFormat_;
  bool fixedListSelection_ = true;
  bool noTextEditing_ = false;
  bool hideSelection_ = true;
  TImeMode imeMode_ = imDontCare;
  TImeName imeName_;
  bool immediateUpdateText_ = false;
  bool incrementalSearch_ = true;
  std::unique_ptr<TStringList> lookupItems_;
  Integer maxLength_ = 0;
  double maxValue_ = 0;
  double minValue_ = 0;
  bool exactLookupOnTextChange_ = false;
  bool oemConvert_ = false;
  char16_t passwordChar_ = 0;
  bool useDisplayFormatWhenEditing_ = false;
  std::bitset<256> validChars_;
  bool formatChanging_ = false;
  std::unique_ptr<TqvFormatChangeLink> formatLink_;

protected:
  TqvNewLookupDisplayTextEvent onNewLookupDisplayText_;
};

// The text editor's settings, published for form descriptions.
class TqvTextEditProperties : public TqvCustomTextEditProperties {
  VCL_DECLARE_CLASS(TqvTextEditProperties, TqvCustomTextEditProperties)
public:
  using CreateArg = TPersistent*;
  using TqvCustomTextEditProperties::TqvCustomTextEditProperties;
  static void DescribePublished(TPublishedInfo& P);
};

// ==== View data and view info =======================================================================

class TqvCustomTextEditViewInfo;

// Computes where and how a text editor's text is drawn when the inner edit does not show it, and
// the size the text needs.
class TqvCustomTextEditViewData : public TqvCustomEditViewData {
  VCL_DECLARE_CLASS(TqvCustomTextEditViewData, TqvCustomEditViewData)
public:
  using TqvCustomEditViewData::TqvCustomEditViewData;

  virtual bool InnerEditShown();
  virtual Integer GetMaxLineCount() { return 0; }
  virtual bool IsComboBoxLike() { return false; }
  // The layout flags (of the text layout into rows) of the alignment, always on one row here.
  // The layout flags of the view info's text: several rows when a host asks for wrapping and the
  // text needs them.
  virtual void CalculateTextFlags(TqvCanvas* ACanvas, TqvCustomTextEditViewInfo* AViewInfo);
  virtual UINT GetTextFlags();
  virtual TRect GetTextEdges();

  void Initialize() override;
  void PrepareDisplayValue(const Variant& AEditValue, String& AText) override;
  void GetEditContentSize(TqvCanvas* ACanvas, const Variant& AEditValue, const TqvEditSizeProperties& AEditSizeProps,
                          TSize& ASize) override;
  void Calculate(TqvCanvas* ACanvas, const TRect& ABounds, const TPoint& P, Integer AButton, TShiftState AShift,
                 TqvCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(TqvCanvas* ACanvas, const Variant& AEditValue, TqvCustomEditViewInfo* AViewInfo) override;
  TRect GetClientExtent(TqvCustomEditViewInfo* AViewInfo) override;

private:
  bool usesSourceFormat_ = false;

  void WrapTextFlags(TqvCanvas* ACanvas, TqvCustomTextEditViewInfo* AViewInfo);
  bool HasFixedListAdjustment();
};

// A text editor's calculated look: the text drawn (masked or cased already), its rectangle, and
// the part drawn highlighted.
class TqvCustomTextEditViewInfo : public TqvCustomEditViewInfo {
public:
  void PaintBackground(TqvCanvas* ACanvas) override;
  void MoveBy(const TPoint& P) override;
  // The whole text when the mouse rests over it and it does not fit.
  bool GetHintTextAt(const TPoint& P, bool& AIsMultiLine, String& AText, TRect& ARect) override;
  virtual void DrawText(TqvCanvas* ACanvas);
  // The rows are made again at the next drawing (the text or its highlight changed).
  void InvalidateRows() { rowsValid_ = false; }
  // The rows made at the last drawing.
  bool IsRowsValid() const { return rowsValid_; }
  Integer GetRowCount() const { return rowCount_; }
  const TRect& GetRowsRect() const { return rowsRect_; }
  const TqvTextRows& GetRows() const { return rows_; }
  const String& GetRowsText() const { return rowsText_; }

  bool IsComboBoxLike() const { return isComboBoxLike_; }
  void SetComboBoxLike(bool Value) { isComboBoxLike_ = Value; }
  bool IsDrawnSelected() const { return drawnSelected_; }
  void SetDrawnSelected(bool Value) { drawnSelected_ = Value; }
  UINT GetTextFlags() const { return textFlags_; }
  void SetTextFlags(UINT Value) { textFlags_ = Value; }
  TqvTextEditingStyle GetEditingStyle() const { return editingStyle_; }
  void SetEditingStyle(TqvTextEditingStyle Value) { editingStyle_ = Value; }
  bool HasOpenPopup() const { return hasOpenPopup_; }
  void SetHasOpenPopup(bool Value) { hasOpenPopup_ = Value; }
  void SetInnerEditShown(bool Value) { innerEditShown_ = Value; }
  Integer GetSelStart() const { return selStart_; }
  void SetSelStart(Integer Value) { selStart_ = Value; }
  Integer GetSelLength() const { return selLength_; }
  void SetSelLength(Integer Value) { selLength_ = Value; }
  TColor GetSelTextColor() const { return selTextColor_; }
  void SetSelTextColor(TColor Value) { selTextColor_ = Value; }
  TColor GetSelBackgroundColor() const { return selBackgroundColor_; }
  void SetSelBackgroundColor(TColor Value) { selBackgroundColor_ = Value; }
  const String& GetText() const { return text_; }
  void SetText(const String& Value) { text_ = Value; }
  const TRect& GetDrawTextRect() const { return drawTextRect_; }
  void SetDrawTextRect(const TRect& Value) { drawTextRect_ = Value; }
  // The most rows the text is drawn in (0: no limit).
  Integer GetMaxLineCount() const { return maxLineCount_; }
  void SetMaxLineCount(Integer Value) { maxLineCount_ = Value; }
  // With CustomDrawText, the handler draws the text (the combo box's items) instead of DrawText.
  bool IsCustomDrawText() const { return customDrawText_; }
  void SetCustomDrawText(bool Value) { customDrawText_ = Value; }
  void SetDrawTextHandler(const std::function<void(TqvCanvas* ACanvas, const TRect& ARect)>& Value) {
    drawTextHandler_ = Value;
  }

private:
  bool isComboBoxLike_ = false;
  bool drawnSelected_ = false;
  UINT textFlags_ = 0;
  TqvTextEditingStyle editingStyle_ = tesEdit;
  bool hasOpenPopup_ = false;
  bool innerEditShown_ = false;
  Integer selStart_ = 0;
  Integer selLength_ = 0;
  TColor selTextColor_ = clHighlightText;
  TColor selBackgroundColor_ = clHighlight;
  String text_;
  TRect drawTextRect_;
  Integer maxLineCount_ = 0;
  bool customDrawText_ = false;
  std::function<void(TqvCanvas* ACanvas, const TRect& ARect)> drawTextHandler_;
  // The rows made at the last drawing, with the highlight as it was applied then.
  bool rowsValid_ = false;
  Integer rowCount_ = 0;
  Integer rowsSelStart_ = 0;
  Integer rowsSelLength_ = 0;
  TColor rowsSelTextColor_ = clHighlightText;
  TColor rowsSelBackgroundColor_ = clHighlight;
  TqvTextLayoutParams rowsParams_;
  TRect rowsRect_;
  TqvTextRows rows_;
  String rowsText_;  // what the rows point into

  void MakeRows(TqvCanvas* ACanvas);
  bool TextFits(const TRect& AHintArea);
};

// ==== Inner edit ====================================================================================

// What a text editor asks of its inner edit besides IqvCustomInnerEdit.
class IqvInnerTextEdit {
public:
  virtual ~IqvInnerTextEdit() = default;
  virtual void ClearSelection() = 0;
  virtual void CopyToClipboard() = 0;
  virtual TAlignment GetAlignment() = 0;
  virtual bool GetAutoSelect() = 0;
  virtual TEditCharCase GetCharCase() = 0;
  virtual TqvEditEchoMode GetEchoMode() = 0;
  virtual bool GetHideSelection() = 0;
  virtual TImeMode GetImeMode() = 0;
  virtual TImeName GetImeName() = 0;
  virtual bool GetKeyHandled() = 0;
  virtual Integer GetMaxLength() = 0;
  virtual bool GetMultiLine() = 0;
  virtual bool GetOEMConvert() = 0;
  virtual TNotifyEvent GetOnSelChange() = 0;
  virtual char16_t GetPasswordChar() = 0;
  virtual Integer GetSelLength() = 0;
  virtual Integer GetSelStart() = 0;
  virtual String GetSelText() = 0;
  virtual void SelectAll() = 0;
  virtual void SetAlignment(TAlignment Value) = 0;
  virtual void SetAutoSelect(bool Value) = 0;
  virtual void SetCharCase(TEditCharCase Value) = 0;
  virtual void SetEchoMode(TqvEditEchoMode Value) = 0;
  virtual void SetHideSelection(bool Value) = 0;
  virtual void SetKeyHandled(bool Value) = 0;
  virtual void SetImeMode(TImeMode Value) = 0;
  virtual void SetImeName(const TImeName& Value) = 0;
  virtual void SetMaxLength(Integer Value) = 0;
  virtual void SetOEMConvert(bool Value) = 0;
  virtual void SetOnSelChange(const TNotifyEvent& Value) = 0;
  virtual void SetPasswordChar(char16_t Value) = 0;
  virtual void SetSelLength(Integer Value) = 0;
  virtual void SetSelStart(Integer Value) = 0;
  virtual void SetSelText(const String& Value) = 0;
};

// The platform's single-line edit hosted by a text editor. It keeps no input of its own: keys,
// clicks and clipboard messages go to the editor first, so that its validation and completion
// apply, and the editor draws every border around it.
class TqvCustomInnerTextEdit : public TCustomEdit, public IqvCustomInnerEdit, public IqvInnerTextEdit {
  VCL_DECLARE_CLASS(TqvCustomInnerTextEdit, TCustomEdit)
public:
  using CreateArg = TComponent*;
  explicit TqvCustomInnerTextEdit(TComponent* AOwner);

  TqvCustomTextEdit* GetContainer() const;
  // The zero-based character index of the caret.
  Integer CaretCharIndex();
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  virtual void AdjustMargins();
  virtual void MouseEnterNotify(TControl*) {}
  // The editor finds its hot state again from where the mouse is.
  virtual void MouseLeaveNotify(TControl* AControl);
  // The editor decides whether it can take the focus; an action the edit does not take goes to
  // the editor's data binding.
  bool CanFocus() override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;

  // IqvContainerInnerControl
  TWinControl* GetControl() override { return this; }
  TqvContainer* GetControlContainer() override;
  // IqvCustomInnerEdit
  LRESULT CallDefWndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;
  Variant GetEditValue() override { return Variant(GetText()); }
  TNotifyEvent GetOnChange() override { return TCustomEdit::GetOnChange(); }
  bool GetReadOnly() override { return TCustomEdit::GetReadOnly(); }
  void LockBounds(bool ALock) override;
  void SafelySetFocus() override;
  void SetEditValue(const Variant& Value) override;
  void SetParent(TWinControl* AParent) override { TCustomEdit::SetParent(AParent); }
  void SetOnChange(const TNotifyEvent& Value) override { TCustomEdit::SetOnChange(Value); }
  void SetReadOnly(bool Value) override { TCustomEdit::SetReadOnly(Value); }
  // IqvInnerTextEdit
  void ClearSelection() override { TCustomEdit::ClearSelection(); }
  void CopyToClipboard() override { TCustomEdit::CopyToClipboard(); }
  TAlignment GetAlignment() override { return alignment_; }
  bool GetAutoSelect() override { return TCustomEdit::GetAutoSelect(); }
  TEditCharCase GetCharCase() override { return TCustomEdit::GetCharCase(); }
  TqvEditEchoMode GetEchoMode() override { return echoMode_; }
  bool GetHideSelection() override { return TCustomEdit::GetHideSelection(); }
  TImeMode GetImeMode() override { return TCustomEdit::GetImeMode(); }
  TImeName GetImeName() override { return TCustomEdit::GetImeName(); }
  bool GetKeyHandled() override { return keyHandled_; }
  Integer GetMaxLength() override { return TCustomEdit::GetMaxLength(); }
  bool GetMultiLine() override { return false; }
  bool GetOEMConvert() override { return TCustomEdit::GetOEMConvert(); }
  TNotifyEvent GetOnSelChange() override { return onSelChange_; }
  char16_t GetPasswordChar() override { return passwordChar_; }
  Integer GetSelLength() override { return imeChar_ ? savedSelLength_ : TCustomEdit::GetSelLength(); }
  Integer GetSelStart() override { return imeChar_ ? savedSelStart_ : TCustomEdit::GetSelStart(); }
  String GetSelText() override { return TCustomEdit::GetSelText(); }
  void SelectAll() override;
  void SetAlignment(TAlignment Value) override;
  void SetAutoSelect(bool Value) override { TCustomEdit::SetAutoSelect(Value); }
  void SetCharCase(TEditCharCase Value) override { TCustomEdit::SetCharCase(Value); }
  void SetEchoMode(TqvEditEchoMode Value) override;
  void SetHideSelection(bool Value) override { TCustomEdit::SetHideSelection(Value); }
  void SetKeyHandled(bool Value) override { keyHandled_ = Value; }
  void SetImeMode(TImeMode Value) override { TCustomEdit::SetImeMode(Value); }
  void SetImeName(const TImeName& Value) override { TCustomEdit::SetImeName(Value); }
  void SetMaxLength(Integer Value) override { TCustomEdit::SetMaxLength(Value); }
  void SetOEMConvert(bool Value) override { TCustomEdit::SetOEMConvert(Value); }
  void SetOnSelChange(const TNotifyEvent& Value) override { onSelChange_ = Value; }
  void SetPasswordChar(char16_t Value) override;
  void SetSelLength(Integer Value) override;
  void SetSelStart(Integer Value) override;
  void SetSelText(const String& Value) override { TCustomEdit::SetSelText(Value); }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void Click() override;
  void DblClick() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  bool DoMouseWheel(TShiftState, Integer, const TPoint&) override { return false; }
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, Integer X, Integer Y) override;
  void DefaultHandler(TMessage& Message) override;
  void CreateHandle() override;

private:
  struct TPrevState {
    String Text;
    Integer SelStart = 0, SelLength = 0;
  };
  TPrevState SaveState();
  bool StateChanged(const TPrevState& AState);
  void UpdatePasswordChar();
  void HandleChar(TMessage& Message);
  void HandleKeyDown(TMessage& Message);
  void HandleClipboardMessage(TMessage& Message);

  TAlignment alignment_ = taLeftJustify;
  TqvEditEchoMode echoMode_ = eemNormal;
  // Set while a character an input method committed is typed: the selection the editor asks
  // for meanwhile is kept aside and applied once it is in.
  bool imeChar_ = false;
  // The editor set the selection while such a character was typed (a mask moving the caret on).
  bool imeSelectionSet_ = false;
  bool keyHandled_ = false;
  bool creating_ = true;
  Integer boundsLockCount_ = 0;
  char16_t passwordChar_ = 0;
  Integer savedSelStart_ = 0, savedSelLength_ = 0;
  TNotifyEvent onSelChange_;
};

// ==== Lookup data ===================================================================================

class TqvCustomEditListBox;

// What a text editor asks of its lookup data. Keys are item indexes (-1 for none).
class IqvTextEditLookupData {
public:
  virtual ~IqvTextEditLookupData() = default;
  // A size the user proposes for the list, in a height of at most AMaxHeight (0: unlimited).
  virtual bool AllowVisualAreaResize(TSize& Size, Integer AMaxHeight) = 0;
  virtual void SyncListWithCurrentKey() = 0;
  virtual TObject* GetInstance() = 0;
  virtual void BeforeListOpen() = 0;
  virtual void AfterListOpen(const String& AText) = 0;
  virtual bool ContainsText(const String& AText) = 0;
  virtual TWinControl* GetListControl() = 0;
  virtual Variant GetSelectedKey() = 0;
  virtual void GetDisplayTextForKey(const Variant& AKey, String& Text) = 0;
  virtual TNotifyEvent GetOnKeyChanged() = 0;
  virtual TNotifyEvent GetOnItemSelected() = 0;
  // The list's size for the popup, at most AMaxHeight high and, past AMaxWidth (each 0:
  // unlimited), scrolled sideways.
  virtual void MeasureVisualArea(Integer AMaxHeight, Integer AMaxWidth, TSize& Size) = 0;
  virtual void MoveSelection(Integer ADirection, bool ACircular) = 0;
  virtual void CreateListControl(TWinControl* AParent) = 0;
  virtual bool IsEmpty() = 0;
  virtual bool ContainsScreenPoint(const TPoint& P) = 0;
  virtual bool LocatePrefix(String& AText, String& ATail, bool AContinue) = 0;
  virtual void SetListBounds(const TRect& R) = 0;
  virtual void ItemsChanged() = 0;
  virtual void CommitListSelection() = 0;
  virtual void SetSelectedKey(const Variant& AKey) = 0;
  virtual void SetOnKeyChanged(const TNotifyEvent& Value) = 0;
  virtual void SetOnItemSelected(const TNotifyEvent& Value) = 0;
  virtual void SyncWithEditText() = 0;
};

// The list of a text editor's items, shown in a drop-down editor's popup.
class TqvCustomEditListBox : public TqvCustomInnerListBox {
  VCL_DECLARE_CLASS(TqvCustomEditListBox, TqvCustomInnerListBox)
public:
  using CreateArg = TComponent*;
  explicit TqvCustomEditListBox(TComponent* AOwner);

  virtual bool CustomDrawItem(Integer, const TRect&, TOwnerDrawState) { return false; }
  virtual void GetItemText(Integer Index, String& Text);
  virtual void ListInitialized() {}
  virtual Integer RowsHeight(Integer ACount) { return ACount * GetItemHeight(-1); }
  virtual Integer GetItemHeight(Integer Index);
  virtual Integer GetItemWidth(Integer Index);

  // Appends empty items or drops the last ones until the list holds N.
  void SetItemCount(Integer N);
  bool IsVisibleNow();
  // The editor whose popup the list lives in; set by the lookup data.
  TqvCustomTextEdit* GetEdit() const { return edit_; }
  void SetEdit(TqvCustomTextEdit* AEdit) { edit_ = AEdit; }
  // Only a list whose editor takes list texts alone draws the focused item's rectangle.
  bool IsDefaultDrawing() override;
  // Every new highlight re-establishes the rows and is told through OnSelectionChange.
  void SetItemIndex(Integer Value) override;
  // Whether the row under the mouse is highlighted as it moves; on from the start.
  bool GetHotTrack() const { return hotTrack_; }
  void SetHotTrack(bool Value) { hotTrack_ = Value; }

  TNotifyEvent GetOnSelectionChange() const { return onSelectionChange_; }
  void SetOnSelectionChange(const TNotifyEvent& Value) { onSelectionChange_ = Value; }

protected:
  void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
  void MeasureItem(Integer Index, Integer& Height) override;
  void WndProc(TMessage& Message) override;
  // The row under the mouse is highlighted as it moves (not while a press holds the mouse, nor
  // with hot tracking off).
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void Click() override;

private:
  void SelectionMoved();

  TqvCustomTextEdit* edit_ = nullptr;
  bool hotTrack_ = true;

protected:
  TNotifyEvent onSelectionChange_;
};

// The items of a text editor (its settings' lookup items), the key of the item its value stands
// for, the item highlighted in a visible list, and the search for the item a prefix starts.
class TqvCustomTextEditLookupData : public TqvInterfacedPersistent, public IqvTextEditLookupData {
  VCL_DECLARE_CLASS(TqvCustomTextEditLookupData, TqvInterfacedPersistent)
public:
  using CreateArg = TPersistent*;
  explicit TqvCustomTextEditLookupData(TPersistent* AOwner);

  TqvCustomTextEdit* GetEdit() const { return edit_; }
  Integer GetSelectedKeyIndex() const { return selectedKey_; }
  Integer GetListItemIndex() const { return listItemIndex_; }
  TqvCustomEditListBox* GetList() const { return list_; }

  // The slots, in order.
  virtual void GetItemText(Integer Index, String& Text);
  virtual Integer GetItemCount();
  virtual TClass GetListControlClass() { return nullptr; }
  virtual void ListSelectionChanged(TObject* Sender);
  virtual bool DoLocate(String& AText, String& ATail, bool AContinue, bool AExact);
  virtual void UpdateListItemCount();

  // IqvTextEditLookupData
  bool AllowVisualAreaResize(TSize&, Integer) override { return true; }
  void SyncListWithCurrentKey() override { SetListItemIndex(selectedKey_); }
  TObject* GetInstance() override { return this; }
  void BeforeListOpen() override {}
  void AfterListOpen(const String&) override {}
  bool ContainsText(const String& AText) override;
  TWinControl* GetListControl() override { return list_; }
  Variant GetSelectedKey() override { return Variant(selectedKey_); }
  void GetDisplayTextForKey(const Variant& AKey, String& Text) override;
  TNotifyEvent GetOnKeyChanged() override { return onKeyChanged_; }
  TNotifyEvent GetOnItemSelected() override { return onItemSelected_; }
  void MeasureVisualArea(Integer, Integer, TSize& Size) override { Size = TSize{0, 0}; }
  void MoveSelection(Integer ADirection, bool ACircular) override;
  void CreateListControl(TWinControl* AParent) override;
  bool IsEmpty() override { return GetItemCount() == 0; }
  bool ContainsScreenPoint(const TPoint& P) override;
  bool LocatePrefix(String& AText, String& ATail, bool AContinue) override {
    return DoLocate(AText, ATail, AContinue, false);
  }
  void SetListBounds(const TRect& R) override;
  void ItemsChanged() override { UpdateListItemCount(); }
  void CommitListSelection() override;
  void SetSelectedKey(const Variant& AKey) override;
  void SetOnKeyChanged(const TNotifyEvent& Value) override { onKeyChanged_ = Value; }
  void SetOnItemSelected(const TNotifyEvent& Value) override { onItemSelected_ = Value; }
  void SyncWithEditText() override;

protected:
  void SetSelectedKeyIndex(Integer K);
  void SetListItemIndex(Integer K);

private:
  void NotFound(bool AExact, const String& AText);
  TqvCustomTextEditProperties* ActiveProperties();

  Integer selectedKey_ = -1;
  Integer listItemIndex_ = -1;
  TqvCustomEditListBox* list_ = nullptr;
  TqvCustomTextEdit* edit_;
  TNotifyEvent onKeyChanged_;
  TNotifyEvent onItemSelected_;
};

// ==== The control ===================================================================================

// The single-line text editor.
class TqvCustomTextEdit : public TqvCustomEdit {
  VCL_DECLARE_CLASS(TqvCustomTextEdit, TqvCustomEdit)
public:
  using CreateArg = TComponent*;
  explicit TqvCustomTextEdit(TComponent* AOwner) : TqvCustomTextEdit(AOwner, false) {}
  TqvCustomTextEdit(TComponent* AOwner, bool AIsInplace);
  ~TqvCustomTextEdit() override;
  // Keeps the text for window-text messages that come once the inner edit is gone.
  void BeforeDestruction() override;

  TqvCustomTextEditProperties* GetActiveProperties() {
    return static_cast<TqvCustomTextEditProperties*>(TqvCustomEdit::GetActiveProperties());
  }
  TqvCustomTextEditProperties* GetProperties() {
    return static_cast<TqvCustomTextEditProperties*>(TqvCustomEdit::GetProperties());
  }
  bool GetBeepOnEnter() const { return beepOnEnter_; }
  void SetBeepOnEnter(bool Value) { beepOnEnter_ = Value; }
  bool IsCompletionActive() const { return completionActive_; }
  bool IsLookupUpdating() const { return lookupUpdating_; }
  bool IsSynchronizingDisplay() const { return synchronizingDisplay_; }
  bool GetEscapeSwallow() const { return escapeSwallow_; }
  void SetEscapeSwallow(bool Value) { escapeSwallow_ = Value; }
  // UTF-16 positions, 0 while the editing style shows no caret.
  Integer GetSelStart();
  void SetSelStart(Integer Value);
  Integer GetSelLength();
  void SetSelLength(Integer Value);
  Integer GetCaretPosition();
  IqvInnerTextEdit* GetInnerTextEdit();
  // Made on first use, of the class the settings name; nullptr when they use none.
  IqvTextEditLookupData* GetLookupData();
  void SetCompletionActive(bool Value);
  void SetLookupUpdating() { lookupUpdating_ = true; }
  void ClearLookupUpdating() { lookupUpdating_ = false; }
  Integer ItemIndex() { return GetItemIndex(); }
  // The published editors' style and text properties.
  void SetEditStyle(TqvEditStyle* Value) { SetStyle(Value); }
  void SetEditStyleDisabled(TqvEditStyle* Value) { SetStyleDisabled(Value); }
  void SetEditStyleFocused(TqvEditStyle* Value) { SetStyleFocused(Value); }
  void SetEditStyleHot(TqvEditStyle* Value) { SetStyleHot(Value); }
  String GetTextProp() { return GetText(); }
  void SetTextProp(const String& Value) { SetText(Value); }

  // The slots of a text editor, in order.
  virtual void FormatChanged();
  virtual void SyncInnerEditAppearance();
  virtual bool CanReplaceSelection(const String& AText, String& NewText, Integer& NewSelStart);
  virtual void CheckBoundsOnRefresh();
  virtual void BoundsCheckHook() {}
  virtual void DoNewLookupDisplayText(const String& AText);
  virtual Integer GetInnerEditHeight();
  virtual Integer GetItemIndex();
  virtual bool CanUseLookupNavigation(bool) { return false; }
  virtual void LookupItemSelected(TObject* Sender);
  virtual String GetText() { return TqvCustomEdit::GetDisplayText(); }
  virtual bool SetText(const String& AText) { return TrySetDisplayText(AText); }
  virtual void KeyFromItemIndex(Integer AIndex, Variant& AKey) { AKey = Variant(AIndex); }
  virtual void GetEditValueForKey(const Variant& AKey, Variant& AEditValue);
  virtual Integer ItemIndexFromKey(const Variant& AKey);
  virtual bool IsStandaloneUnbound();
  virtual void ResetCompletion();
  virtual void SelectionChanged(TObject*) {}
  virtual void ReplaceTextByUser(const String& AText);
  virtual void SetItemIndex(Integer AIndex);
  virtual void ReplaceSelection(const String& AText);
  virtual void RevalidateTextOnSync();
  virtual void ClearSelection();
  virtual void Undo() { Reset(); }

  // Overrides of the framework.
  void Loaded() override;
  void CalculateInnerControlVisibleArea(const TRect& R, TWinControl* AControl, TqvControlVisibleArea& AArea) override;
  void AdjustInnerEdit() override;
  bool IsModifyingKey(Word Key, TShiftState Shift) override;
  bool IsModifyingChar(char16_t Ch) override;
  void InnerEditChanged(TObject* Sender) override;
  void DoEditKeyDown(Word& Key, TShiftState Shift) override;
  void DoEditKeyPress(char16_t& Key) override;
  void GetEditSizeProperties(TqvEditSizeProperties& AProps) override;
  using TqvCustomEdit::GetDisplayText;
  void GetDisplayText(String& AText) override;
  TClass InnerEditClass() const override { return TqvCustomInnerTextEdit::StaticClass(); }
  void InitializeInnerEdit() override;
  bool AllowsEditing() override { return GetActiveProperties()->GetEditingStyle() != tesNoEdit; }
  void GetDisplayedEditValue(Variant& AValue) override { AValue = Variant(GetText()); }
  void ApplyDisplayValue(const Variant& AValue) override;
  void PostDisplayValue(const Variant& ADisplayValue) override;
  bool IsValidChar(char16_t AChar) override;
  void PropertiesChanged(TObject* Sender) override;
  virtual bool TrySetDisplayText(const String& AText);
  void SetDisplayText(const String& AText) override;
  void SynchronizeDisplayValue() override;
  void UpdateEditValueFromDisplay() override;
  void UpdateDrawnValue() override;
  bool HandlesNavigationKeys() override { return true; }
  void InnerEditWndProc(TMessage& Message) override;
  void UnhookInnerEditWndProc() override;
  void Activate(TqvCustomEditData*& AEditData) override;
  void CopyToClipboard() override;
  void CutToClipboard() override;
  TClass GetPropertiesClass() const override { return TqvCustomTextEditProperties::StaticClass(); }
  bool ShowsInnerEdit() override;
  void PasteFromClipboard() override;
  void DisplayToEditValue(const Variant& ADisplay, Variant& AEdit, bool) override { AEdit = ADisplay; }
  void SelectAll() override;
  bool RefreshContainer(const TPoint& P, Integer AButton, TShiftState AShift, bool AMouseEvent) override;
  TqvContainerViewInfoClass ViewInfoClass() override { return ContainerViewInfoClassOf<TqvCustomTextEditViewInfo>; }
  TqvCustomTextEditViewInfo* GetTextViewInfo() { return static_cast<TqvCustomTextEditViewInfo*>(GetEditViewInfo()); }
  // The painted text and its highlighted part, from the editor's text and selection.
  void PrepareValueForDrawing(TqvCustomTextEditViewInfo* AInfo);
  // The whole text as the hint for the point P (client coordinates) when it does not fit there;
  // the hint stays while the mouse is over the text and shows under the editor.
  bool GiveClippedTextHint(THintInfo& AInfo, const TPoint& P);

protected:
  friend class TqvCustomInnerTextEdit;
  friend class TqvCustomTextEditLookupData;
  void KeyPress(WideChar& Key) override;
  void DoExit() override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) override;
  void WndProc(TMessage& Message) override;
  TqvCustomInnerTextEdit* InnerTextEdit() const;

private:
  bool TryComplete(String& S);
  void MoveLookupSelection(Integer ADirection);
  bool IncrementalSearchApplies();
  bool CanComplete();
  void HandleBackspace(TqvTextEditingStyle AStyle, bool& AFound, char16_t& Key);
  void HandlePrintable(TqvTextEditingStyle AStyle, bool AWasActive, const WideString& AChar, bool& AFound,
                       char16_t& Key);
  bool PeekTypedTrail(char16_t AKey, MSG& ATrail);
  void HandleWindowText(TMessage& Message);
  void RegroupDigits();
  void HandleClipboardText(UINT Msg);

  bool beepOnEnter_ = true;
  bool completionActive_ = false;
  bool settingText_ = false;
  bool synchronizingDisplay_ = false;
  String savedText_;
  bool adjustingInnerEdit_ = false;
  bool escapeSwallow_ = false;
  std::unique_ptr<TqvCustomTextEditLookupData> lookupData_;
  bool lookupDataMade_ = false;
  bool lookupUpdating_ = false;
  std::unique_ptr<TqvFormatChangeLink> formatLink_;
};

// The text editor as a form description places it.
class TqvTextEdit : public TqvCustomTextEdit {
  VCL_DECLARE_CLASS(TqvTextEdit, TqvCustomTextEdit)
public:
  using CreateArg = TComponent*;
  using TqvCustomTextEdit::TqvCustomTextEdit;
  static void DescribePublished(TPublishedInfo& P);
  TqvTextEditProperties* GetProperties() {
    return static_cast<TqvTextEditProperties*>(TqvCustomTextEdit::GetProperties());
  }
  void SetProperties(TqvTextEditProperties* Value) { GetProperties()->Assign(Value); }
  TClass GetPropertiesClass() const override { return TqvTextEditProperties::StaticClass(); }
};

// The text editor's unit: its start registers the editor's settings in the editor registry, its
// filter helper and the editor for form descriptions; it starts with the program.
extern TUnit qvTextEditUnit;
// Starts the unit unless it has started, for anyone who needs the classes known (a form reader).
void RegisterTextEditClasses();
