#pragma once
// The standard controls of the class library, built over the window manager's own window classes
// (EDIT, BUTTON, LISTBOX, COMBOBOX, SCROLLBAR, STATIC): labels, edits and memos, buttons, check
// boxes and radio buttons, group boxes, combo boxes, list boxes, scroll bars and static texts.
//
// What a control holds while it has no window (text, items, selection, check state) is kept by
// the control and handed to the window when it is (re)created; the window is the truth while it
// exists. Notifications from the windows come back as CN_COMMAND / CN_DRAWITEM / CN_MEASUREITEM /
// CN_HSCROLL / CN_VSCROLL and become the events.

#include <memory>

#include "platform/rtl/StringList.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/StdCtrls.h"

// ---- Enumerations ------------------------------------------------------------------------------------
enum TTextLayout { tlTop, tlCenter, tlBottom };
VCL_ENUM_TYPEINFO(TTextLayout, "tlTop", "tlCenter", "tlBottom")
enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
VCL_ENUM_TYPEINFO(TEllipsisPosition, "epNone", "epPathEllipsis", "epEndEllipsis", "epWordEllipsis")
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
VCL_ENUM_TYPEINFO(TEditCharCase, "ecNormal", "ecUpperCase", "ecLowerCase")
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
VCL_ENUM_TYPEINFO(TScrollStyle, "ssNone", "ssHorizontal", "ssVertical", "ssBoth")
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
VCL_ENUM_TYPEINFO(TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed")
// The side of a check box or radio button its caption is on (taLeftJustify or taRightJustify).
using TLeftRight = TAlignment;
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
VCL_ENUM_TYPEINFO(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable")
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
VCL_ENUM_TYPEINFO(TListBoxStyle, "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual",
                  "lbVirtualOwnerDraw")
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
// The step of a scroll bar's arrows and pages (1..32767).
using TScrollBarInc = SmallInt;
VCL_ENUM_TYPEINFO(TScrollBarKind, "sbHorizontal", "sbVertical")
enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
VCL_ENUM_TYPEINFO(TStaticBorderStyle, "sbsNone", "sbsSingle", "sbsSunken")

// The state of an owner-drawn item (the ODS_* flags of DRAWITEMSTRUCT).
enum TOwnerDrawStateE {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit
};
using TOwnerDrawState = Set<TOwnerDrawStateE>;
TOwnerDrawState OwnerDrawStateFromODS(UINT itemState);
// The height of a line of text in Font (its cell height), measured without a window.
Integer TextLineHeight(TFont* Font);

// ---- Event types -------------------------------------------------------------------------------------
using TDrawItemEvent = TEvent<void(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State)>;
// The platform's measure event stands aside (reached as StdCtrls::TMeasureItemEvent): the editors
// declare an event of the same name with their own parameters.
namespace StdCtrls {
using TMeasureItemEvent = TEvent<void(TWinControl* Control, Integer Index, Integer& Height)>;
}
using TScrollEvent = TEvent<void(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos)>;
using TLBGetDataEvent = TEvent<void(TWinControl* Control, Integer Index, String& Data)>;
using TLBGetDataObjectEvent = TEvent<void(TWinControl* Control, Integer Index, TObject*& DataObject)>;
// lbVirtual: Index receives the first item that begins with FindString (it starts at -1: none).
using TLBFindDataEvent = TEvent<void(TWinControl* Control, const String& FindString, Integer& Index)>;

// ---- Labels ------------------------------------------------------------------------------------------
// A caption painted on the parent. Alt+ its accelerator letter focuses FocusControl.
class TCustomLabel : public TGraphicControl {
  VCL_DECLARE_CLASS(TCustomLabel, TGraphicControl)
public:
  explicit TCustomLabel(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TCustomLabel>& M);

  TWinControl* GetFocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* Value);
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TTextLayout GetLayout() const { return layout_; }
  void SetLayout(TTextLayout Value);
  bool GetWordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);
  bool GetTransparent() const { return !GetControlStyle().Contains(csOpaque); }
  void SetTransparent(bool Value);
  bool GetShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool Value);
  TEllipsisPosition GetEllipsisPosition() const { return ellipsisPosition_; }
  void SetEllipsisPosition(TEllipsisPosition Value);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void Paint() override;
  // The text drawn: the caption.
  virtual String GetLabelText();
  // Draws (or with tfCalcRect measures into Rect) the label text with the canvas's font.
  virtual void DoDrawText(TRect& Rect, TTextFormat Format);
  // AutoSize: fits the bounds to the text, keeping the side Alignment anchors.
  void AdjustSize() override;
  void CMTextChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMDialogChar(TMessage& Message);

private:
  TTextFormat GetTextFormat() const;
  TWinControl* focusControl_ = nullptr;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool wordWrap_ = false;
  bool showAccelChar_ = true;
  TEllipsisPosition ellipsisPosition_ = epNone;
};

class TLabel : public TCustomLabel {
  VCL_DECLARE_CLASS(TLabel, TCustomLabel)
public:
  using TCustomLabel::TCustomLabel;
};

// ---- Edits -------------------------------------------------------------------------------------------
// A single-line edit over the EDIT class. Positions (SelStart, SelLength) count UTF-16 units.
class TCustomEdit : public TWinControl {
  VCL_DECLARE_CLASS(TCustomEdit, TWinControl)
public:
  explicit TCustomEdit(TComponent* AOwner);
  // Everything but Text (which TEdit adds; data-aware edits show their field instead).
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TCustomEdit>& M);

  bool GetAutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool Value) { autoSelect_ = Value; }
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  TEditCharCase GetCharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase Value);
  bool GetHideSelection() const { return hideSelection_; }
  void SetHideSelection(bool Value);
  Integer GetMaxLength() const { return maxLength_; }  // 0: no limit
  void SetMaxLength(Integer Value);
  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  WideChar GetPasswordChar() const { return passwordChar_; }
  void SetPasswordChar(WideChar Value);
  // Typed and pasted text makes the round trip through the OEM code page (ES_OEMCONVERT).
  bool GetOEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool Value);
  bool GetModified();
  void SetModified(bool Value);
  bool GetCanUndo();

  Integer GetSelStart();
  void SetSelStart(Integer Value);
  Integer GetSelLength();
  void SetSelLength(Integer Value);
  String GetSelText();
  void SetSelText(const String& Value);  // replaces the selection (undoable)

  void Clear();
  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void SelectAll();
  void Undo();
  void ClearUndo();

  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  // OnChange; called for every change of the text (typed or set).
  virtual void Change();
  // Ctrl+A selects the whole text (after OnKeyDown, which may take the key).
  void KeyDown(Word& Key, TShiftState Shift) override;
  // AutoSize: the height that fits one line of the font with the border.
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void CNCommand(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMEnter(TMessage& Message);
  void CMFontChanged(TMessage& Message);

private:
  TNotifyEvent onChange_;
  bool autoSelect_ = true;
  TBorderStyle borderStyle_ = bsSingle;
  TEditCharCase charCase_ = ecNormal;
  bool hideSelection_ = true;
  Integer maxLength_ = 0;
  bool readOnly_ = false;
  WideChar passwordChar_ = 0;
  bool oemConvert_ = false;
  bool modified_ = false;  // while there is no window
  bool creating_ = false;  // the window is being made: its text is not a change
};

class TEdit : public TCustomEdit {
  VCL_DECLARE_CLASS(TEdit, TCustomEdit)
public:
  using TCustomEdit::TCustomEdit;
  static void DescribePublished(TPublishedInfo& P);
};

class TCustomMemo;

// The lines of a memo, read and written through its window (or its text while it has none).
class TMemoStrings : public TStrings {
  VCL_DECLARE_CLASS(TMemoStrings, TStrings)
public:
  explicit TMemoStrings(TCustomMemo* Memo) : memo_(Memo) {}
  Integer GetCount() const override;
  String Get(Integer Index) const override;
  void Put(Integer Index, const String& S) override;
  void Clear() override;
  void Delete(Integer Index) override;
  void InsertObject(Integer Index, const String& S, TObject* AObject) override;
  String GetText() const override;
  void SetText(const String& Value) override;

protected:
  void SetUpdateState(bool Updating) override;

private:
  void CheckIndex(Integer Index, Integer Limit) const;
  TCustomMemo* memo_;
};

class TCustomMemo : public TCustomEdit {
  VCL_DECLARE_CLASS(TCustomMemo, TCustomEdit)
public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;
  // Everything but Lines (TMemo adds it).
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TCustomMemo>& M);

  TStrings* GetLines() const { return lines_.get(); }
  void SetLines(TStrings* Value) { lines_->Assign(Value); }
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TScrollStyle GetScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle Value);
  bool GetWordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);
  bool GetWantReturns() const { return wantReturns_; }
  void SetWantReturns(bool Value) { wantReturns_ = Value; }
  bool GetWantTabs() const { return wantTabs_; }
  void SetWantTabs(bool Value) { wantTabs_ = Value; }
  // The caret as (column, line).
  TPoint GetCaretPos();
  void SetCaretPos(const TPoint& Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  // Without WantReturns Enter goes to the form (the default button) and types nothing.
  void KeyPress(WideChar& Key) override;
  void WMGetDlgCode(TMessage& Message);

private:
  std::unique_ptr<TMemoStrings> lines_;
  TAlignment alignment_ = taLeftJustify;
  TScrollStyle scrollBars_ = ssNone;
  bool wordWrap_ = true;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
};

class TMemo : public TCustomMemo {
  VCL_DECLARE_CLASS(TMemo, TCustomMemo)
public:
  using TCustomMemo::TCustomMemo;
  static void DescribePublished(TPublishedInfo& P);
};

// ---- Buttons -----------------------------------------------------------------------------------------
// The base of the BUTTON-class controls: the window keeps the caption while it exists.
class TButtonControl : public TWinControl {
  VCL_DECLARE_CLASS(TButtonControl, TWinControl)
public:
  explicit TButtonControl(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TButtonControl>& M);
  bool GetWordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  // The accelerator of the caption (Alt+letter, or the letter alone when the focus is not in an
  // edit): focuses the control and clicks it.
  void CMDialogChar(TMessage& Message);
  virtual void ClickByAccelerator();

  // Set while the control changes its own check state, so the window's BN_CLICKED is not a user's.
  bool clicksDisabled_ = false;

private:
  bool wordWrap_ = false;
};

class TButton : public TButtonControl {
  VCL_DECLARE_CLASS(TButton, TButtonControl)
public:
  explicit TButton(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TButton>& M);

  bool GetDefault() const { return default_; }
  void SetDefault(bool Value);
  bool GetCancel() const { return cancel_; }
  void SetCancel(bool Value) { cancel_ = Value; }
  TModalResult GetModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult Value) { modalResult_ = Value; }
  // Sets the form's ModalResult (closing a modal form), then OnClick.
  void Click() override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  // Shows the button as the default one (thick frame) or not.
  virtual void SetButtonStyle(bool ADefault);
  void CNCommand(TMessage& Message);
  void CMDialogKey(TMessage& Message);
  void CMFocusChanged(TMessage& Message);
  void ClickByAccelerator() override { Click(); }

private:
  bool default_ = false;
  bool cancel_ = false;
  bool active_ = false;  // Enter clicks this button: it is focused, or Default and no button is
  TModalResult modalResult_ = mrNone;
};

class TCustomCheckBox : public TButtonControl {
  VCL_DECLARE_CLASS(TCustomCheckBox, TButtonControl)
public:
  explicit TCustomCheckBox(TComponent* AOwner);
  // Everything but Checked and State (TCheckBox adds them).
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TCustomCheckBox>& M);

  TLeftRight GetAlignment() const { return alignment_; }
  void SetAlignment(TLeftRight Value);
  bool GetAllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
  TCheckBoxState GetState() const { return state_; }
  // A change of state fires OnClick (as a click does).
  virtual void SetState(TCheckBoxState Value);
  bool GetChecked() const { return state_ == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  // A click: unchecked -> checked -> unchecked; with AllowGrayed unchecked -> grayed -> checked
  // -> unchecked.
  virtual void Toggle();
  void CNCommand(TMessage& Message);
  void ClickByAccelerator() override;

private:
  TLeftRight alignment_ = taRightJustify;
  bool allowGrayed_ = false;
  TCheckBoxState state_ = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
  VCL_DECLARE_CLASS(TCheckBox, TCustomCheckBox)
public:
  using TCustomCheckBox::TCustomCheckBox;
  static void DescribePublished(TPublishedInfo& P);
};

// Checking one unchecks the other radio buttons of the same parent. A radio button is a tab stop
// while it is checked, so Tab goes to the checked button of a group.
class TRadioButton : public TButtonControl {
  VCL_DECLARE_CLASS(TRadioButton, TButtonControl)
public:
  explicit TRadioButton(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TRadioButton>& M);

  TLeftRight GetAlignment() const { return alignment_; }
  void SetAlignment(TLeftRight Value);
  bool GetChecked() const { return checked_; }
  // Checking fires OnClick.
  void SetChecked(bool Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CNCommand(TMessage& Message);
  void ClickByAccelerator() override;

private:
  void UncheckSiblings();
  TLeftRight alignment_ = taRightJustify;
  bool checked_ = false;
};

// ---- Group box ---------------------------------------------------------------------------------------
// A container that paints its etched frame and its caption on the top edge itself.
class TCustomGroupBox : public TCustomControl {
  VCL_DECLARE_CLASS(TCustomGroupBox, TCustomControl)
public:
  explicit TCustomGroupBox(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TCustomGroupBox>& M);

protected:
  void CreateParams(TCreateParams& Params) override;
  void AdjustClientRect(TRect& Rect) override;
  void Paint() override;
  void CMDialogChar(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
};

class TGroupBox : public TCustomGroupBox {
  VCL_DECLARE_CLASS(TGroupBox, TCustomGroupBox)
public:
  using TCustomGroupBox::TCustomGroupBox;
};

// ---- Item lists backed by windows --------------------------------------------------------------------
// The items of a list box or combo box: through LB_* / CB_* messages while the window exists, in a
// string list of their own while it does not (moved into the window when it is created and back
// when it is destroyed). BeginUpdate stops the window redrawing (WM_SETREDRAW) until EndUpdate.
class TWindowItemStrings : public TStrings {
  VCL_DECLARE_CLASS(TWindowItemStrings, TStrings)
public:
  struct Messages {
    UINT GetCount, GetText, GetTextLen, GetItemData, SetItemData, AddString, InsertString, DeleteString, ResetContent,
        FindStringExact, GetCurSel, SetCurSel;
  };
  explicit TWindowItemStrings(const Messages& Msgs);
  ~TWindowItemStrings() override;

  Integer GetCount() const override;
  String Get(Integer Index) const override;
  TObject* GetObject(Integer Index) const override;
  void PutObject(Integer Index, TObject* AObject) override;
  void Put(Integer Index, const String& S) override;
  void Clear() override;
  void Delete(Integer Index) override;
  void InsertObject(Integer Index, const String& S, TObject* AObject) override;
  Integer AddObject(const String& S, TObject* AObject) override;
  Integer IndexOf(const String& S) const override;

  // Moves the kept items into the window (after it is created) and back (before it goes).
  void MoveToWindow(HWND Window);
  void MoveFromWindow();
  // Sorted: kept items stay sorted while there is no window (the window sorts by itself).
  void SetSorted(bool Value);

protected:
  void SetUpdateState(bool Updating) override;

  void CheckIndex(Integer Index, Integer Limit) const;

private:
  LRESULT Send(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0) const;
  Integer SortedPosition(const String& S) const;

  Messages msgs_;
  HWND window_ = nullptr;
  std::unique_ptr<TStringList> kept_;
  bool sorted_ = false;
};

class TCustomListBox;

// A virtual list box's items come from its OnData / OnDataObject and cannot be added or changed.
class TListBoxStrings : public TWindowItemStrings {
  VCL_DECLARE_CLASS(TListBoxStrings, TWindowItemStrings)
public:
  explicit TListBoxStrings(TCustomListBox* ListBox);
  Integer GetCount() const override;
  String Get(Integer Index) const override;
  TObject* GetObject(Integer Index) const override;
  void PutObject(Integer Index, TObject* AObject) override;
  void Put(Integer Index, const String& S) override;
  void InsertObject(Integer Index, const String& S, TObject* AObject) override;
  Integer AddObject(const String& S, TObject* AObject) override;

private:
  bool IsVirtual() const;
  void CheckNotVirtual() const;
  TCustomListBox* listBox_;
};

class TComboBoxStrings : public TWindowItemStrings {
  VCL_DECLARE_CLASS(TComboBoxStrings, TWindowItemStrings)
public:
  TComboBoxStrings();
};

// ---- Combo boxes -------------------------------------------------------------------------------------
// The combo box's edit (csDropDown, csSimple) and drop-down list windows are subclassed so that
// their keys and mouse messages reach the control: EditWndProc and ListWndProc see them first
// (derived controls override them, calling the inherited one for the default).
class TCustomCombo : public TWinControl {
  VCL_DECLARE_CLASS(TCustomCombo, TWinControl)
public:
  explicit TCustomCombo(TComponent* AOwner);
  ~TCustomCombo() override;
  static void DescribeMessages(TMessageMapBuilder<TCustomCombo>& M);

  TStrings* GetItems() const { return items_.get(); }
  void SetItems(TStrings* Value) { items_->Assign(Value); }
  Integer GetItemIndex();
  void SetItemIndex(Integer Value);
  Integer GetDropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(Integer Value);
  bool GetDroppedDown();
  void SetDroppedDown(bool Value);
  Integer GetMaxLength() const { return maxLength_; }
  void SetMaxLength(Integer Value);
  Integer GetSelStart();
  void SetSelStart(Integer Value);
  Integer GetSelLength();
  void SetSelLength(Integer Value);
  String GetSelText();
  void SelectAll();
  void Clear();
  void AddItem(const String& Item, TObject* AObject) { items_->AddObject(Item, AObject); }
  bool Focused() override;
  HWND GetEditHandle() const { return editHandle_; }
  HWND GetListHandle() const { return listHandle_; }

  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }
  TNotifyEvent GetOnSelect() const { return onSelect_; }
  void SetOnSelect(const TNotifyEvent& Value) { onSelect_ = Value; }
  TNotifyEvent GetOnDropDown() const { return onDropDown_; }
  void SetOnDropDown(const TNotifyEvent& Value) { onDropDown_ = Value; }
  TNotifyEvent GetOnCloseUp() const { return onCloseUp_; }
  void SetOnCloseUp(const TNotifyEvent& Value) { onCloseUp_ = Value; }

protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  // The messages of the inner windows, before their own class procedures.
  virtual void EditWndProc(TMessage& Message);
  virtual void ListWndProc(TMessage& Message);
  // Calls the inner window's own procedure.
  void DefaultEditProc(TMessage& Message);
  void DefaultListProc(TMessage& Message);
  void WMCreate(TMessage& Message);
  void CNCommand(TMessage& Message);

  std::unique_ptr<TWindowItemStrings> items_;

private:
  TNotifyEvent onChange_;
  TNotifyEvent onSelect_;
  TNotifyEvent onDropDown_;
  TNotifyEvent onCloseUp_;
  // Keys and characters typed into the edit go through the control's key events first.
  void ForwardKey(TMessage& Message);
  void SubclassInnerWindows();
  HWND editHandle_ = nullptr;
  HWND listHandle_ = nullptr;
  WNDPROC editInstance_, listInstance_;
  WNDPROC editDefProc_ = nullptr, listDefProc_ = nullptr;
  Integer itemIndex_ = -1;  // while there is no window
  Integer dropDownCount_ = 8;
  Integer maxLength_ = 0;
};

class TCustomComboBox : public TCustomCombo {
  VCL_DECLARE_CLASS(TCustomComboBox, TCustomCombo)
public:
  explicit TCustomComboBox(TComponent* AOwner);
  // Everything but Text and ItemIndex (TComboBox adds them).
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TCustomComboBox>& M);

  TComboBoxStyle GetStyle() const { return style_; }
  virtual void SetStyle(TComboBoxStyle Value);
  bool GetSorted() const { return sorted_; }
  void SetSorted(bool Value);
  TEditCharCase GetCharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase Value);
  Integer GetItemHeight();
  void SetItemHeight(Integer Value);
  bool GetAutoComplete() const { return autoComplete_; }
  void SetAutoComplete(bool Value) { autoComplete_ = Value; }
  TCanvas* GetCanvas() const { return canvas_.get(); }

  TDrawItemEvent GetOnDrawItem() const { return onDrawItem_; }
  void SetOnDrawItem(const TDrawItemEvent& Value) { onDrawItem_ = Value; }
  StdCtrls::TMeasureItemEvent GetOnMeasureItem() const { return onMeasureItem_; }
  void SetOnMeasureItem(const StdCtrls::TMeasureItemEvent& Value) { onMeasureItem_ = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  virtual void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(Integer Index, Integer& Height);
  void KeyPress(WideChar& Key) override;
  void CNDrawItem(TMessage& Message);
  void CNMeasureItem(TMessage& Message);

private:
  TDrawItemEvent onDrawItem_;
  StdCtrls::TMeasureItemEvent onMeasureItem_;
  // AutoComplete: completes the typed prefix with the first item that starts with it.
  void CompleteTyped(WideChar& Key);
  // The height of the items the control draws itself: ItemHeight, or 16 when it was never set.
  Integer OwnerDrawnItemHeight() const;
  std::unique_ptr<TCanvas> canvas_;
  TComboBoxStyle style_ = csDropDown;
  bool sorted_ = false;
  TEditCharCase charCase_ = ecNormal;
  Integer itemHeight_ = 0;  // 0: from the font
  bool autoComplete_ = true;
};

class TComboBox : public TCustomComboBox {
  VCL_DECLARE_CLASS(TComboBox, TCustomComboBox)
public:
  using TCustomComboBox::TCustomComboBox;
  static void DescribePublished(TPublishedInfo& P);
};

// ---- List boxes --------------------------------------------------------------------------------------
class TCustomListBox : public TWinControl {
  VCL_DECLARE_CLASS(TCustomListBox, TWinControl)
public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TCustomListBox>& M);

  TStrings* GetItems() const { return items_.get(); }
  void SetItems(TStrings* Value) { items_->Assign(Value); }
  TListBoxStyle GetStyle() const { return style_; }
  void SetStyle(TListBoxStyle Value);
  Integer GetItemIndex();
  // Virtual, so that a list that must know of every change of its highlight sees each write.
  virtual void SetItemIndex(Integer Value);
  bool GetMultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool Value);
  bool GetExtendedSelect() const { return extendedSelect_; }
  void SetExtendedSelect(bool Value);
  bool GetSelected(Integer Index);
  void SetSelected(Integer Index, bool Value);
  Integer GetSelCount();
  bool GetSorted() const { return sorted_; }
  void SetSorted(bool Value);
  Integer GetTopIndex();
  void SetTopIndex(Integer Value);
  Integer GetItemHeight();
  void SetItemHeight(Integer Value);
  bool GetIntegralHeight() const { return integralHeight_; }
  void SetIntegralHeight(bool Value);
  Integer GetColumns() const { return columns_; }
  void SetColumns(Integer Value);
  // The width in pixels the list scrolls horizontally over (LB_SETHORIZONTALEXTENT); a
  // horizontal scroll bar shows while it exceeds the client width. 0: none.
  Integer GetScrollWidth();
  void SetScrollWidth(Integer Value);
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  // lbVirtual / lbVirtualOwnerDraw: the number of items (their texts come from OnData).
  Integer GetCount();
  void SetCount(Integer Value);
  TCanvas* GetCanvas() const { return canvas_.get(); }
  // Whether typing searches the items by their beginning; lists that search as the user types
  // (beyond the window's own one-letter search) do so only while it is on.
  bool GetAutoComplete() const { return autoComplete_; }
  void SetAutoComplete(bool Value) { autoComplete_ = Value; }

  // The item at the client point: -1 when none (Existing) or the position past the last item.
  Integer ItemAtPos(const TPoint& Pos, bool Existing);
  TRect ItemRect(Integer Index);
  void Clear();
  void ClearSelection();
  void SelectAll();
  void DeleteSelected();
  void AddItem(const String& Item, TObject* AObject) { items_->AddObject(Item, AObject); }

  TDrawItemEvent GetOnDrawItem() const { return onDrawItem_; }
  void SetOnDrawItem(const TDrawItemEvent& Value) { onDrawItem_ = Value; }
  StdCtrls::TMeasureItemEvent GetOnMeasureItem() const { return onMeasureItem_; }
  void SetOnMeasureItem(const StdCtrls::TMeasureItemEvent& Value) { onMeasureItem_ = Value; }
  TLBGetDataEvent GetOnData() const { return onData_; }
  void SetOnData(const TLBGetDataEvent& Value) { onData_ = Value; }
  TLBGetDataObjectEvent GetOnDataObject() const { return onDataObject_; }
  void SetOnDataObject(const TLBGetDataObjectEvent& Value) { onDataObject_ = Value; }
  TLBFindDataEvent GetOnDataFind() const { return onDataFind_; }
  void SetOnDataFind(const TLBFindDataEvent& Value) { onDataFind_ = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;
  // lbVirtual: the first item beginning with Data, from OnDataFind (-1 without a handler).
  virtual Integer DoFindData(const String& Data);
  virtual void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(Integer Index, Integer& Height);
  // lbVirtual: the text and object of an item.
  virtual String DoGetData(Integer Index);
  virtual TObject* DoGetDataObject(Integer Index);
  void WMCreate(TMessage& Message);
  void CNCommand(TMessage& Message);
  void CNDrawItem(TMessage& Message);
  void CNMeasureItem(TMessage& Message);

private:
  TDrawItemEvent onDrawItem_;
  StdCtrls::TMeasureItemEvent onMeasureItem_;
  TLBGetDataEvent onData_;
  TLBGetDataObjectEvent onDataObject_;
  TLBFindDataEvent onDataFind_;
  friend class TListBoxStrings;
  bool IsVirtual() const { return style_ == lbVirtual || style_ == lbVirtualOwnerDraw; }
  std::unique_ptr<TWindowItemStrings> items_;
  std::unique_ptr<TCanvas> canvas_;
  TListBoxStyle style_ = lbStandard;
  bool multiSelect_ = false;
  bool extendedSelect_ = true;
  bool sorted_ = false;
  bool integralHeight_ = false;
  Integer itemHeight_ = 16;
  Integer columns_ = 0;
  Integer scrollWidth_ = 0;  // while there is no window
  TBorderStyle borderStyle_ = bsSingle;
  Integer count_ = 0;  // lbVirtual
  bool autoComplete_ = true;
  // While there is no window.
  Integer itemIndex_ = -1;
  Integer topIndex_ = 0;
  std::vector<Integer> selectedKept_;
};

class TListBox : public TCustomListBox {
  VCL_DECLARE_CLASS(TListBox, TCustomListBox)
public:
  using TCustomListBox::TCustomListBox;
};

// ---- Scroll bar --------------------------------------------------------------------------------------
class TScrollBar : public TWinControl {
  VCL_DECLARE_CLASS(TScrollBar, TWinControl)
public:
  explicit TScrollBar(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TScrollBar>& M);

  TScrollBarKind GetKind() const { return kind_; }
  void SetKind(TScrollBarKind Value);
  Integer GetMin() const { return min_; }
  void SetMin(Integer Value) { SetParams(position_, Value, max_); }
  Integer GetMax() const { return max_; }
  void SetMax(Integer Value) { SetParams(position_, min_, Value); }
  Integer GetPosition() const { return position_; }
  void SetPosition(Integer Value) { SetParams(Value, min_, max_); }
  Integer GetPageSize() const { return pageSize_; }
  void SetPageSize(Integer Value);
  TScrollBarInc GetSmallChange() const { return smallChange_; }
  void SetSmallChange(TScrollBarInc Value) { smallChange_ = Value; }
  TScrollBarInc GetLargeChange() const { return largeChange_; }
  void SetLargeChange(TScrollBarInc Value) { largeChange_ = Value; }
  // Sets all three at once; EInvalidOperation when Max < Min; Position is kept inside.
  void SetParams(Integer APosition, Integer AMin, Integer AMax);

  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }
  TScrollEvent GetOnScroll() const { return onScroll_; }
  void SetOnScroll(const TScrollEvent& Value) { onScroll_ = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, Integer& ScrollPos);
  void CNHScroll(TMessage& Message) { DoScroll(Message); }
  void CNVScroll(TMessage& Message) { DoScroll(Message); }

private:
  TNotifyEvent onChange_;
  TScrollEvent onScroll_;
  void DoScroll(TMessage& Message);
  void UpdateWindow();
  TScrollBarKind kind_ = sbHorizontal;
  Integer min_ = 0, max_ = 100, position_ = 0, pageSize_ = 0;
  TScrollBarInc smallChange_ = 1, largeChange_ = 1;
};

// ---- Static text -------------------------------------------------------------------------------------
// A caption in a STATIC window of its own (unlike a label, it can be above other windows).
class TCustomStaticText : public TWinControl {
  VCL_DECLARE_CLASS(TCustomStaticText, TWinControl)
public:
  explicit TCustomStaticText(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TCustomStaticText>& M);

  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TStaticBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TStaticBorderStyle Value);
  TWinControl* GetFocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* Value);
  bool GetShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CMDialogChar(TMessage& Message);

private:
  TAlignment alignment_ = taLeftJustify;
  TStaticBorderStyle borderStyle_ = sbsNone;
  TWinControl* focusControl_ = nullptr;
  bool showAccelChar_ = true;
};

class TStaticText : public TCustomStaticText {
  VCL_DECLARE_CLASS(TStaticText, TCustomStaticText)
public:
  using TCustomStaticText::TCustomStaticText;
};

// Registers the classes above with the class registry (the form reader creates them by name).
void RegisterStdCtrlsClasses();
