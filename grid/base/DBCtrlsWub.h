#pragma once
// The data-aware editors of the grid family. TCustomDBEditWub is the single-line (optionally
// word-wrapping) editor the others derive from: a masked edit over a field of a data source through
// TFieldDataLinkWub, or, given neither a data source nor a field, over a value of its own.
//
// Showing and posting are separate: the field's value is shown on every record change (its edit
// text while focused and modifiable, its display text otherwise); typing puts the link into edit
// state; leaving the editor, Enter in a grid or the dataset's post asks the editor for its text.
// The ReadOnly property is the user's and never changes by itself; what changes is the edit
// window's own read-only flag, which follows the link's edit state.
//
// An editor can live inside another window control, its holder (a grid's cell, a filter row):
// the holder offers IInplaceEditHolderWub and sees the editor's messages and keys first; the
// editor offers IHostedEditorWub for the holder to dress it.

#include <functional>
#include <memory>

#include "grid/base/DBCtrlsWubDataLink.h"
#include "grid/base/EditButtonControlWub.h"
#include "grid/base/ToolCtrlsWubDropDowns.h"
#include "platform/graphics/ImgList.h"
#include "platform/rtl/Interfaces.h"
#include "platform/vcl/DataAware.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Mask.h"

// Sent to a data-aware editor when something its window is made from changed (its edit image):
// the window is made again.
constexpr UINT WM_RECREATEEDITOR_WUB = WM_USER + 101;

// What a window control hosting an editor answers it.
class IInplaceEditHolderWub {
public:
  static constexpr GUID Iid{0x4BE708F1, 0x4EA2, 0x4AC7, {0xBA, 0x64, 0x89, 0xD7, 0xD2, 0xB8, 0x3E, 0x09}};
  virtual ~IInplaceEditHolderWub() = default;
  // Whether the editor may change its value.
  virtual bool HolderAllowsEditing(TWinControl* Editor) = 0;
  // Screen position and message time of the press that opened the editor; the holder forgets
  // the time once reported.
  virtual bool TakeLastMouseDown(TPoint& Pos, Integer& Time) = 0;
  // Sees every message of the editor first; a non-zero Result ends the editor's own handling.
  virtual void PreviewEditorMessage(TWinControl* Editor, TMessage& Message) = 0;
  // A key zeroed here goes no further in the editor.
  virtual void EditorKeyDown(TWinControl* Editor, Word& Key, TShiftState Shift) = 0;
  virtual void EditorKeyPress(TWinControl* Editor, WideChar& Key) = 0;
  virtual void EditorKeyUp(TWinControl* Editor, Word& Key, TShiftState Shift) = 0;
};

// What an editor offers the holder that hosts it.
class IHostedEditorWub {
public:
  static constexpr GUID Iid{0x81F0C558, 0xB001, 0x4477, {0xBA, 0xA6, 0x2D, 0xC3, 0x73, 0xFC, 0xDF, 0x88}};
  virtual ~IHostedEditorWub() = default;
  virtual TFont* GetEditorFont() = 0;
  virtual void AttachHolder(TWinControl* Holder) = 0;
  virtual void SetEditorBorderStyle(TBorderStyle Value) = 0;
  virtual void SetEditorFont(TFont* Value) = 0;
  virtual void SetEditorColor(TColor Value) = 0;
  virtual void SetEditorKeyPress(TKeyPressEvent Value) = 0;
  virtual void SetEditorExit(TNotifyEvent Value) = 0;
};

using TOnCheckDrawRequiredStateEventWub = TEvent<void(TObject* Sender, bool& DrawState)>;
using TUpdateDataEventWub = TEvent<void(TObject* Sender, bool& Handled)>;
using TGetImageIndexEventWub = TEvent<void(TObject* Sender, Integer& ImageIndex)>;

// The image at an editor's left edge. A change of what the editor's window is laid out from (the
// list, visibility, width, the height rule) has the editor make its window again; a change of the
// index only repaints it.
class TEditImageWub : public TPersistent {
  VCL_DECLARE_CLASS(TEditImageWub, TPersistent)
public:
  explicit TEditImageWub(TWinControl* Editor) : editor_(Editor) {}
  static void DescribePublished(TPublishedInfo& P);
  // Copies the list, index, visibility and width of another edit image (not UseImageHeight).
  void Assign(TPersistent* Source) override;

  Integer GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer Value);
  TCustomImageList* GetImages() const { return images_; }
  // The editor hears of the list going away.
  void SetImages(TCustomImageList* Value);
  bool GetUseImageHeight() const { return useImageHeight_; }
  void SetUseImageHeight(bool Value);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  // 0: the image list's width.
  Integer GetWidth() const { return width_; }
  void SetWidth(Integer Value);
  // Visible and with a list to draw from.
  bool IsShown() const { return visible_ && images_; }

private:
  template <class T>
  void Store(T& Field, T Value);
  TWinControl* editor_;
  Integer imageIndex_ = -1, width_ = 0;
  TCustomImageList* images_ = nullptr;
  bool useImageHeight_ = true, visible_ = false;
};

// The hint window of an editor's full-text tooltip: it measures in the editor's font, given as
// the hint data.
class TToolTipsWindow : public THintWindow {
  VCL_DECLARE_CLASS(TToolTipsWindow, THintWindow)
public:
  using THintWindow::THintWindow;
  TRect CalcHintRect(Integer MaxWidth, const String& AHint, void* AData) override;
};

class TCustomDBEditWub : public TDataLinkControl<TCustomMaskEdit, TFieldDataLinkWub>,
                         public IHostedEditorWub,
                         public IDropDownOwnerWub {
  VCL_DECLARE_CLASS(TCustomDBEditWub, TCustomMaskEdit)
public:
  explicit TCustomDBEditWub(TComponent* AOwner);
  ~TCustomDBEditWub() override;
  static void DescribeMessages(TMessageMapBuilder<TCustomDBEditWub>& M);

  // Shows Text and posts it (a bound editor puts the dataset into edit state first). A failing
  // post shows the field's value again and raises the error. An editor with a field name but no
  // field to write into refuses with EDatabaseError and keeps what it showed.
  void SetText(const String& Value);
  Variant GetValue() { return GetValueAsVariant(); }
  void SetValue(const Variant& Value) { AssignValue(Value); }
  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  const String& GetDataField() const { return GetDataLink()->GetDataFieldName(); }
  void SetDataField(const String& Value) { SetDataFieldName(Value); }
  TField* GetLinkedField() const { return GetDataLink()->GetLinkedField(); }
  // The shown text's alignment: the field's until set.
  TAlignment GetAlignment() const;
  void SetAlignment(TAlignment Value);
  bool IsAlignmentStored() const { return alignmentSet_; }
  bool GetWordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);
  bool GetWantReturns() const { return wantReturns_; }
  void SetWantReturns(bool Value) { wantReturns_ = Value; }
  bool GetWantTabs() const { return wantTabs_; }
  void SetWantTabs(bool Value) { wantTabs_ = Value; }
  bool GetHighlightRequired() const { return highlightRequired_; }
  void SetHighlightRequired(bool Value);
  const String& GetLastKeyPressText() const { return lastKeyPressText_; }
  void Clear() { SetText(String()); }
  // The field's mask until one is set here; an unbound editor then posts its text again, a bound
  // one shows the field again.
  void SetEditMask(const String& Value);
  bool IsEditMaskStored() const { return editMaskSet_; }
  // Only an unbound editor's own non-empty text is stored with a form.
  bool IsTextStored() { return IsUnbound() && !GetText().empty(); }
  void SetAutoSize(bool Value) override;

  // ---- look ----
  // The active look (buttons drawn hot) without focus or mouse.
  bool GetAlwaysShowBorder() const { return alwaysShowBorder_; }
  void SetAlwaysShowBorder(bool Value);
  bool GetBorderActive() const { return borderActive_; }
  TEditImageWub* GetEditImage() const { return editImage_.get(); }
  // The edit image's list; assigning one also shows the image.
  TCustomImageList* GetImages() const { return editImage_->GetImages(); }
  void SetImages(TCustomImageList* Value);
  Integer GetImageWidth() const { return imageWidth_; }
  TGetImageIndexEventWub GetOnGetImageIndex() const { return onGetImageIndex_; }
  void SetOnGetImageIndex(TGetImageIndexEventWub Value);

  // ---- hints ----
  // The full text as a hint when it does not fit; the ordinary hint follows the editor's own
  // ShowHint, which the control's hint switch combines with Tooltips.
  bool GetTooltips() const { return tooltips_; }
  void SetTooltips(bool Value);
  bool GetShowHint() const { return showHint_; }
  void SetShowHint(bool Value);
  bool IsShowHintStored() const { return !GetParentShowHint(); }
  bool TextDoesNotFit();

  // ---- edit buttons ----
  // The main button (hidden unless an editor shows it) and the extra buttons; assignment copies.
  TEditButtonWub* GetEditButton() const { return editButton_.get(); }
  void SetEditButton(TEditButtonWub* Value) { editButton_->Assign(Value); }
  TEditButtonsWub* GetEditButtons() const { return editButtons_.get(); }
  void SetEditButtons(TEditButtonsWub* Value) { editButtons_->Assign(Value); }
  bool GetFlat() const { return flat_; }
  void SetFlat(bool Value);
  bool GetDropDownOpen() const { return dropDownOpen_; }
  // Total width of the button controls with their separators, and their common height.
  Integer GetButtonWidth() const { return buttonWidth_; }
  Integer GetButtonHeight() const { return buttonHeight_; }
  // The control of entry Index: 0 the main button, i the extra button i - 1; nullptr without one.
  TEditButtonControlWub* GetButtonControl(Integer Index) const;
  // Drop-down windows close themselves through this.
  void CloseUp(bool Accept) override { CloseDropDown(Accept); }
  TButtonClickEventWub GetOnButtonClick() const { return onButtonClick_; }
  void SetOnButtonClick(const TButtonClickEventWub& Value) { onButtonClick_ = Value; }
  TButtonDownEventWub GetOnButtonDown() const { return onButtonDown_; }
  void SetOnButtonDown(const TButtonDownEventWub& Value) { onButtonDown_ = Value; }

  // ---- recent values ----
  TMRUListWub* GetMRUList() const { return mruList_.get(); }
  void SetMRUList(TMRUListWub* Value) { mruList_->Assign(Value); }
  // The pop-up of recent values, once it was first needed.
  TMRUListboxWub* GetMRUPopup() const { return mruPopup_; }
  bool IsMRUDroppedDown() const { return mruPopup_ && mruPopup_->GetVisible(); }
  // Whether a recent value matches the text: it starts with it (with or without regard to case,
  // as the list says), unless the list's OnItemFilter decides otherwise. The list filters by the
  // same rule itself; editors that match otherwise override this.
  virtual void MatchMRUItem(const String& Item, bool& Accept);

  // ---- areas (client coordinates) ----
  TRect GetButtonsArea();
  TRect GetImageArea();

  // ---- hosted in another control ----
  TWinControl* GetInplaceEditHolder() const { return holder_; }
  // Raises Exception when Holder does not offer IInplaceEditHolderWub; the editor then keeps the
  // holder it had (or none).
  void SetInplaceEditHolder(TWinControl* Value);
  bool GetInplaceMode() const { return holder_ != nullptr; }
  bool GetVisible() const;
  void SetVisible(bool Value);
  void SetFocus() override;
  void MoveTo(const TRect& Rect);
  // Actions for the editor itself first, then dataset actions for its data source.
  bool ExecuteAction(TBasicAction* Action) override {
    return TCustomMaskEdit::ExecuteAction(Action) || GetDataLink()->ExecuteAction(Action);
  }
  bool UpdateAction(TBasicAction* Action) override {
    return TCustomMaskEdit::UpdateAction(Action) || GetDataLink()->UpdateAction(Action);
  }

  // IHostedEditorWub
  TFont* GetEditorFont() override { return GetFont(); }
  void AttachHolder(TWinControl* Holder) override { SetInplaceEditHolder(Holder); }
  void SetEditorBorderStyle(TBorderStyle Value) override { SetBorderStyle(Value); }
  void SetEditorFont(TFont* Value) override { GetFont()->Assign(Value); }
  void SetEditorColor(TColor Value) override { SetColor(Value); }
  void SetEditorKeyPress(TKeyPressEvent Value) override { SetOnKeyPress(Value); }
  void SetEditorExit(TNotifyEvent Value) override { SetOnExit(Value); }

  TOnCheckDrawRequiredStateEventWub GetOnCheckDrawRequiredState() const { return onCheckDrawRequiredState_; }
  void SetOnCheckDrawRequiredState(const TOnCheckDrawRequiredStateEventWub& Value) {
    onCheckDrawRequiredState_ = Value;
  }
  TUpdateDataEventWub GetOnUpdateData() const { return onUpdateData_; }
  void SetOnUpdateData(const TUpdateDataEventWub& Value) { onUpdateData_ = Value; }

protected:
  // Which of the typed-text properties an editor publishes besides those every data-aware editor
  // shares: a free-text editor all (EditMask, Text, WordWrap, WantReturns, WantTabs), one choosing
  // from a list all but the two Want properties, one that keeps a value of its own none.
  enum TTextPropertiesWub { tpAllWub, tpSingleLineWub, tpNoneWub };
  static void DescribeEditorProperties(TPublishedInfo& P, TTextPropertiesWub Text);
  // Puts Button (a descendant's kind of main button) in place of the plain one; from a constructor.
  void ReplaceMainEditButton(std::unique_ptr<TEditButtonWub> Button);
  // Writes Text as the editor's own, not the user's: Change sees GetWritingOwnText() while it does.
  // Nothing is written while an own text is being written already.
  void WriteOwnText(const String& Text);
  bool GetWritingOwnText() const { return writingOwnText_; }
  // A write made in code (Text, Value, a combo's ItemIndex): ignored by a bound editor at design
  // time; otherwise a bound editor puts the dataset into edit state (refusing clearly without a
  // field to write into), Show shows the value, and it is posted unless the write comes from
  // inside the posting itself. A failing post shows the field's value again and raises.
  void WriteAndPost(const std::function<void()>& Show);
  virtual bool CanUseButtons() { return GetEnabled() && GetDataLink()->IsLinkActive(); }
  virtual TEditButtonControlWub* CreateButtonControl() { return editButton_->MakeButtonControl(); }
  // Opens the main button's drop-down unless one is open; the click ending the same press then
  // leaves it open. A two-part (up/down) button steps the value instead, when the editor steps.
  virtual void DropDownFromButton(bool Down);
  // Whether the value steps by an up/down button and the wheel (a number, the element at the
  // caret); StepValueBy steps it once the editor is editing.
  virtual bool CanStepValue() { return false; }
  virtual void StepValueBy(bool Up) {}
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  virtual void OpenDropDown();
  virtual void CloseDropDown(bool Accept);
  virtual void HandleButtonClick(TObject* Sender);
  virtual void HandleButtonDown(TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled);
  virtual void HandleButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void HandleButtonMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y) {}
  // The user resized the open recent values by their grip: the list keeps the rows and width.
  virtual void MRUPopupResized(TObject* Sender);
  virtual TMRUListboxWub* CreateMRUPopup();
  // After a change the user made in the edit window: drops the recent values down or closes them.
  virtual void TextChangedByUser();
  // The main button, else the first collection button, that Key presses; nil when none does.
  TEditButtonWub* ButtonByShortCut(TShortCut Key);
  void RebuildButtonControls();
  void RefreshButtonControls();
  void ApplyEditRect();
  void CreateWnd() override;
  void WMSize(TMessage& Message);
  virtual bool IsUnbound() const { return GetDataLink()->GetUnbound(); }
  virtual TAlignment GetFieldAlignment() const;
  virtual String GetFieldEditMask() const;
  virtual Integer GetBaseImageIndex() { return -1; }
  virtual Variant GetValueAsVariant() { return Variant(GetText()); }
  virtual bool AcceptsChar(WideChar Key);
  virtual void DataLinkActiveChanged() { ClearFieldMaxLength(); }
  virtual TRect GetTextAreaRect();
  virtual void FieldDataChanged();
  virtual void EditingStateChanged() { RefreshReadOnlyState(); }
  virtual void ShowText(const String& Text) { TControl::SetText(Text); }
  virtual void ShowValue(const Variant& Value) { ShowText(ValueText(Value)); }
  virtual void PostValueToField();
  virtual void PaintRequiredMark(TCanvas* Canvas);
  // What the editor paints itself: the component's name while designing without data, the
  // field's display text when painted as a copy for another control, else the edit text.
  virtual String GetPaintText();
  // The text as CharCase shows it.
  String CasedText(const String& Text) const;
  virtual void ClearFieldMaxLength();
  virtual void SetDataFieldName(const String& Value);
  virtual void SetFocusedState(bool Value);
  virtual void AssignValue(const Variant& Value);
  virtual void RefreshReadOnlyState();
  virtual void PostEditValue();
  // Fits the height to the font's text (or a taller image) and the border.
  virtual void FitHeightToFont();
  // A single-bordered auto-sized editor keeps the fitted height.
  virtual void UpdateHeightStyle();
  virtual void RefreshShowHint();
  virtual void RefreshImageIndex();
  // The rectangle the editor paints its own text into.
  TRect PaintTextRect();
  void RefreshBorderActive();

  void CreateParams(TCreateParams& Params) override;
  void Change() override;
  bool EditCanModify() override { return GetDataLink()->StartEditing(); }
  void Reset() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void DataSourceChanged() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  // Every child control of an editor is a part of it (buttons, separators, pop-ups), made again
  // with it: none belongs in a description.
  void GetChildren(TGetChildProc Proc, TComponent* Root) override {}

  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);
  void CMWantSpecialKey(TMessage& Message);
  void CMShowingChanged(TMessage& Message);
  void CMCancelMode(TMessage& Message);
  // Whether Control is Window or lies inside it.
  static bool IsWithin(TControl* Control, TWinControl* Window);
  // Whether Window is DropDown's window or a child window of it.
  static bool IsWindowOf(HWND Window, TWinControl* DropDown);
  // What an editor answers while its drop-down window is open: it wants Enter and Esc, the wheel
  // turns the drop-down first, and the focus going elsewhere or a press elsewhere (or, with
  // CloseOnOwnCancel, on the editor itself) closes it. True when answered.
  bool AnswerOpenDropDownMessage(TMessage& Message, TWinControl* DropDown, bool CloseOnOwnCancel);
  void WMGetDlgCode(TMessage& Message);
  // A character beyond the basic plane comes as two messages: LastKeyPressText holds it whole
  // while the first is handled, and a first half taken takes the second with it.
  void WMChar(TMessage& Message);
  void WMStartEditing(TMessage& Message);
  void PaintWindow(HDC DC) override;
  void WMRecreateEditor(TMessage&) { RecreateWnd(); }
  void WMSetCursor(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMLButtonDown(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMHintShow(TMessage& Message);
  void CMParentShowHintChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMSysColorChange(TMessage& Message);
  void CMRefreshButtons(TMessage& Message);
  void CMRecreateWnd(TMessage& Message);

  bool GetFocusedState() const { return focused_; }
  bool GetKeepOpenOnClick() const { return keepOpenOnClick_; }
  void SetKeepOpenOnClick(bool Value) { keepOpenOnClick_ = Value; }

private:
  TButtonClickEventWub onButtonClick_;
  TButtonDownEventWub onButtonDown_;
  TOnCheckDrawRequiredStateEventWub onCheckDrawRequiredState_;
  TUpdateDataEventWub onUpdateData_;
  void LinkRecordChanged(TObject*);
  void LinkEditingChanged(TObject*) { EditingStateChanged(); }
  void LinkUpdateData(TObject*) { PostEditValue(); }
  void LinkActiveChanged(TObject*) { DataLinkActiveChanged(); }
  static String ValueText(const Variant& Value);
  bool ShouldDrawRequiredMark();
  void MRUDropDownRequest(TObject*);
  void MRUCloseUpRequest(TObject*, bool Accept);
  void MRUPopupMouseUp(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y);
  // Keys the open recent-values list takes; true when the key was used.
  bool RouteKeyToMRUList(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void ButtonChanged();
  void ButtonsUpdated(TCollectionItem*) { ButtonChanged(); }
  void MainButtonChanged(TObject*) { ButtonChanged(); }
  void ResetButtonControl(TEditButtonControlLineRec& Entry, TEditButtonWub* Button, Integer Index,
                          Integer AvailableHeight, Integer& CommonHeight);
  TEditButtonWub* ButtonOfEntry(Integer Index) const;
  void PopupButtonMenu(TEditButtonControlWub* Control, TPopupMenu* Menu);
  static TAlignment MirroredAlignment(TAlignment Value);
  void PaintAlignedText(TCanvas* Canvas, TAlignment Alignment);
  void PaintEditImage(TCanvas* Canvas);
  // Under right-to-left reading on Middle-East systems the window's reading order and alignment
  // bits follow the editor's bi-di settings.
  void RefreshMiddleEastStyle();
  void ResetCaretAfterExit();
  Integer FittedHeight();
  void MoveInPlace(const TRect& Rect, bool Redraw);
  void HideInPlace();
  void TurnIntoDoubleClick(TMessage& Message);
  // The wheel without a modifier key steps a value that steps; true when it did.
  bool WheelStep(TShiftState Shift, bool Up);

  bool readOnly_ = false, wordWrap_ = false, wantReturns_ = false, wantTabs_ = false;
  bool highlightRequired_ = false, posting_ = false, focused_ = false, alignmentSet_ = false;
  bool writingOwnText_ = false;
  TAlignment alignment_ = taLeftJustify;
  String lastKeyPressText_;
  std::unique_ptr<TMRUListWub> mruList_;
  TMRUListboxWub* mruPopup_ = nullptr;  // owned as a child control
  Integer inputDepth_ = 0;              // inside a user's input message
  bool userTextChanged_ = false;
  WideChar swallowedChar_ = 0;  // the character of a key-down the recent values took
  std::unique_ptr<TEditButtonWub> editButton_;
  std::unique_ptr<TEditButtonsWub> editButtons_;
  TEditButtonControlList buttonControls_;
  Integer buttonWidth_ = 0, buttonHeight_ = 0;
  bool flat_ = false, dropDownOpen_ = false, keepOpenOnClick_ = false;
  bool alwaysShowBorder_ = false, borderActive_ = false, mouseInside_ = false;
  bool tooltips_ = false, showHint_ = false, refreshingHint_ = false, editMaskSet_ = false;
  std::unique_ptr<TEditImageWub> editImage_;
  Integer imageWidth_ = 0;
  TGetImageIndexEventWub onGetImageIndex_;
  TWinControl* holder_ = nullptr;
  IInplaceEditHolderWub* holderInterface_ = nullptr;
};

class TDBEditWub : public TCustomDBEditWub {
  VCL_DECLARE_CLASS(TDBEditWub, TCustomDBEditWub)
public:
  using TCustomDBEditWub::TCustomDBEditWub;
  static void DescribePublished(TPublishedInfo& P);
};

// A data-aware check box painting its own glyph and caption. Boolean fields show directly; other
// fields by matching their text against ValueChecked / ValueUnchecked (';'-separated, without
// regard to case, an empty entry matching an empty text); anything else shows grayed. Without
// data it keeps an own value: True, False or Null (grayed).
class TCustomDBCheckBoxWub : public TDataLinkControl<TButtonControl, TFieldDataLinkWub> {
  VCL_DECLARE_CLASS(TCustomDBCheckBoxWub, TButtonControl)
public:
  explicit TCustomDBCheckBoxWub(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TCustomDBCheckBoxWub>& M);

  TCheckBoxState GetState() const { return state_; }
  // Shows and posts the state (a bound box puts the dataset into edit state first); a refused
  // post shows the field's state again and raises the error.
  void SetState(TCheckBoxState Value);
  bool GetChecked() const { return state_ == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  const String& GetValueChecked() const { return valueChecked_; }
  void SetValueChecked(const String& Value);
  const String& GetValueUnchecked() const { return valueUnchecked_; }
  void SetValueUnchecked(const String& Value);
  bool GetAllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
  bool GetFlat() const { return flat_; }
  void SetFlat(bool Value);
  TLeftRight GetAlignment() const { return alignment_; }
  void SetAlignment(TLeftRight Value);
  const String& GetDataField() const { return GetDataLink()->GetDataFieldName(); }
  void SetDataField(const String& Value) { GetDataLink()->SetDataFieldName(Value); }
  bool GetReadOnly() const { return GetDataLink()->GetReadOnly(); }
  void SetReadOnly(bool Value) { GetDataLink()->SetReadOnly(Value); }
  // The glyph's active look without focus or mouse (when visual styles are off).
  bool GetAlwaysShowBorder() const { return alwaysShowBorder_; }
  void SetAlwaysShowBorder(bool Value);
  // Only an unbound box's own state, and only when not unchecked, is stored with a form.
  bool IsStateStored() const { return IsUnbound() && state_ != cbUnchecked; }
  bool GetSpaceDown() const { return spaceDown_; }
  // A click made by a caller cycles the state as a person's does.
  void Click() override;
  bool ExecuteAction(TBasicAction* Action) override {
    return TButtonControl::ExecuteAction(Action) || GetDataLink()->ExecuteAction(Action);
  }
  bool UpdateAction(TBasicAction* Action) override {
    return TButtonControl::UpdateAction(Action) || GetDataLink()->UpdateAction(Action);
  }

  TUpdateDataEventWub GetOnUpdateData() const { return onUpdateData_; }
  void SetOnUpdateData(const TUpdateDataEventWub& Value) { onUpdateData_ = Value; }

protected:
  virtual bool IsUnbound() const { return GetDataLink()->GetUnbound(); }
  virtual void DrawControl(TCanvas* Canvas);
  virtual void DrawStateAt(TCanvas* Canvas, TCheckBoxState State, bool Focused, bool Hot, bool Pressed);
  virtual void DrawCaption(TCanvas* Canvas, TRect Rect, bool Focused);
  virtual void DrawCheckGlyph(TCanvas* Canvas, const TRect& Rect, TCheckBoxState State, bool Focused, bool Hot,
                              bool Pressed);
  virtual void ApplyState(TCheckBoxState Value);
  virtual void PostStateToField();
  // The next state (through grayed with AllowGrayed), when the link may edit.
  virtual void CycleState();
  virtual void PostEditValue();
  TCheckBoxState GetFieldState();
  // The button window's own pushed state: the mouse held over the box, or Space held.
  bool IsPushed() const;

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void KeyPress(WideChar& Key) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void WndProc(TMessage& Message) override;
  void DataSourceChanged() override;
  void ClickByAccelerator() override;
  void WMCancelMode(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void CMRecreateWnd(TMessage&) { RecreateWnd(); }
  void CNCommand(TMessage& Message);
  void CMExit(TMessage& Message);
  void CMWantSpecialKey(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void WMPaint(TMessage& Message);
  // A message after which the box looks different: handled as inherited, then painted anew.
  void LookChanged(TMessage& Message);

private:
  TUpdateDataEventWub onUpdateData_;
  void LinkRecordChanged(TObject*);
  void LinkUpdateData(TObject*) { PostEditValue(); }

  TCheckBoxState state_ = cbUnchecked;
  String valueChecked_ = "True", valueUnchecked_ = "False";
  TLeftRight alignment_ = taRightJustify;
  bool allowGrayed_ = false, flat_ = false, modified_ = false, mouseInside_ = false, posting_ = false;
  bool alwaysShowBorder_ = false, spaceDown_ = false;
};

class TDBCheckBoxWub : public TCustomDBCheckBoxWub {
  VCL_DECLARE_CLASS(TDBCheckBoxWub, TCustomDBCheckBoxWub)
public:
  using TCustomDBCheckBoxWub::TCustomDBCheckBoxWub;
  static void DescribePublished(TPublishedInfo& P);
};

void RegisterDBCtrlsWubClasses();
