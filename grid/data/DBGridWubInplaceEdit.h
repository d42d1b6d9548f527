#pragma once
// The data grid's cell editor: the base grid's in-place editor with what a data cell needs. Its
// edit style follows the current column's ButtonStyle and field (plain, ellipsis, pick list,
// lookup list, calendar, up-down, calculator); it shows the column's edit buttons beside the text,
// drops a list under the cell (the pick list, the column's lookup list, the month calendar or the
// calculator) and the column's recent values, searches the lists while typing, shows an image
// beside the text and a red mark under an empty required field, wraps the text of tall cells, and
// pastes into list columns by their rules. It always works on the grid's current column and
// record, and reads and writes the field only through the column and the grid.
//
// The drop-down lists and the recent-values list (DropDown, CloseUp, the list keys, the search
// while typing, the list text after a deletion and the recent-values operations) live in
// DBGridWubInplaceLists.cpp.

#include <memory>

#include "grid/base/EditButtonControlWub.h"
#include "grid/base/GridsWub.h"
#include "grid/base/ToolCtrlsWubDropDowns.h"
#include "platform/data/DB.h"
#include "platform/vcl/Controls.h"

class TCustomDBGridWub;
class TColumnWub;
class TPopupDataGridWub;
class TPopupMonthCalendarWub;
class TPopupCalculatorWub;

// The edit styles of the grid's editor, chosen from the column's ButtonStyle and field.
enum TGridEditorStyleWub {
  gesPlain,
  gesEllipsis,
  gesPickList,
  gesLookupList,
  gesCalendar,
  gesUpDown,
  gesDropDown,
  gesAltUpDown,
  gesAltDropDown,
  gesAltCalendar
};

// Options of LocateStrings: with loPartialKey a line that starts with the text matches.
enum TLocateStringsOptionWub { lsoPartialKeyWub };
using TLocateStringsOptionsWub = Set<TLocateStringsOptionWub>;

class TDBGridInplaceEdit : public TInplaceEdit, public IDropDownOwnerWub {
  VCL_DECLARE_CLASS(TDBGridInplaceEdit, TInplaceEdit)
public:
  explicit TDBGridInplaceEdit(TComponent* AOwner);
  ~TDBGridInplaceEdit() override;
  static void DescribeMessages(TMessageMapBuilder<TDBGridInplaceEdit>& M);

  // The data grid the editor belongs to, and its current column (nullptr when the grid has no
  // columns or the current index is out of range).
  TCustomDBGridWub* GetDBGrid() const;
  TColumnWub* GetColumn() const;

  TGridEditorStyleWub GetEditStyle() const { return editStyle_; }
  // Applies the style: the active list, the editor's ReadOnly from the column's, a repaint.
  void SetEditStyle(TGridEditorStyleWub Value);
  // The style the current column and field call for.
  TGridEditorStyleWub ChooseEditStyle();
  // The drop-down window of the current style, or nullptr.
  TWinControl* GetActiveList() const { return activeList_; }
  TPopupListboxWub* GetPickList() const { return pickList_; }
  TPopupDataGridWub* GetLookupList() const { return lookupList_; }
  TPopupMonthCalendarWub* GetMonthCalendar() const { return monthCalendar_; }
  TPopupCalculatorWub* GetCalculator() const { return calculator_; }
  TMRUListboxWub* GetMRUListControl() const { return mruListControl_; }
  TMRUListWub* GetMRUList() const { return mruList_; }
  TDataSource* GetLookupSource() const { return lookupSource_.get(); }
  bool IsListVisible() const { return listVisible_; }
  bool IsDroppedDown() const { return droppedDown_; }
  bool IsMRUDroppedDown() const;
  bool GetWordWrap() const { return wordWrap_; }
  Integer GetImageIndex() const { return imageIndex_; }
  // The editor's ReadOnly was forced by the cell parameters.
  bool IsReadOnlySet() const { return readOnlySet_; }
  // Total width of the button controls with their separators, and the main button's height.
  Integer GetButtonsWidth() const { return buttonsWidth_; }
  Integer GetButtonHeight() const { return buttonHeight_; }
  // The control of entry Index (0 the main button, i the column's edit button i - 1), or nullptr.
  TEditButtonControlWub* GetButtonControl(Integer Index) const;
  TShape* GetButtonSeparator(Integer Index) const;
  // In the grid's row-panel mode only the editor repaints; otherwise the grid under it too.
  void Invalidate() override;

  // ---- the drop-down lists (DBGridWubInplaceLists.cpp) ----
  // Opens the active list under the cell.
  void DropDown();
  // Closes the open list, writing its choice when Accept (the lists close through it too).
  void CloseUp(bool Accept) override;
  // The list keys of a key message (WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN) for the list styles;
  // Shift is the state of Shift, Ctrl and Alt as the message arrived. A key the lists consume
  // becomes 0 in Message.WParam, and the message goes no further.
  void HandleListKeys(TMessage& Message, TShiftState Shift);
  // The keys of the open recent-values list, in every style, on the same terms.
  void HandleMRUListKeys(TMessage& Message, TShiftState Shift);
  // The grid's editor text and edit value brought in line with the editor's text after a
  // deletion.
  void MatchListText();
  // The index of the first line equal to Text (or, with lsoPartialKeyWub, starting with it),
  // without regard to case; -1 when none.
  static Integer LocateStrings(TStrings* List, const String& Text, TLocateStringsOptionsWub Options);
  void DropDownMRUList();
  void CloseUpMRUList(bool Accept);

protected:
  // The column frees its drop-down grid with itself: the editor forgets it and, unless it goes
  // away too, becomes plain.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void PaintWindow(HDC DC) override;
  void DefaultHandler(TMessage& Message) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // The wheel is swallowed while a list is open; otherwise the form hands it to the grid.
  void MouseWheelHandler(TMessage& Message) override;
  void AdjustTextMargins() override;
  void LoadCellContents() override;

  void CMCancelMode(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMPaste(TMessage& Message);
  void WMSetCursor(TMessage& Message);

  // ---- what descendants replace, in this order ----
  virtual void RecomputeImageIndex();
  virtual TEditButtonControlWub* MakeEditButtonControl();
  // The recent-values list control (DBGridWubInplaceLists.cpp).
  virtual TMRUListboxWub* MakeRecentValuesList();
  virtual TPopupCalculatorWub* GetPopupCalculator();
  // A press of the main button: a step of the up-down styles (Up: the top half), else the list.
  virtual void ButtonDown(bool Up);
  // The text area inside the editor.
  virtual void GetEditRect(TRect& Rect);
  // The search while typing in list columns (DBGridWubInplaceLists.cpp); a consumed text
  // becomes empty.
  virtual void ProcessTypedText(String& Text);
  virtual void EditButtonClicked(TObject* Sender);
  virtual void EditButtonDown(TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled);
  virtual void EditButtonDrag(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
  virtual void EditButtonRelease(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  // Whether a recent value fits the editor's text (DBGridWubInplaceLists.cpp).
  virtual void MatchMRUItem(const String& Text, bool& Accept);
  // The user resized the recent values (DBGridWubInplaceLists.cpp).
  virtual void RecentValuesListSized(TObject* Sender);
  virtual void PaintRequiredMark(TCanvas* Canvas);
  virtual void TextChangedByUser();

private:
  TWinControl* ListOfStyle(TGridEditorStyleWub Style);
  // Takes List as the lookup list, asking to hear when it is freed.
  void WatchLookupList(TPopupDataGridWub* List);
  void ResizeButtonControls(size_t Count);
  bool DressButtonControl(Integer Index, bool Flat);
  void RebuildButtonControls();
  bool HasListKeys() const;
  bool IsWholeTextSelected();
  bool AllowsChange();
  bool StartFieldEdit();
  void ShowListText(const String& Text, Integer Caret);
  void FollowOpenList();
  bool IsCaretOnEdgeLine(bool Up);
  void DeleteInList(TColumnWub* Column);
  void BackspaceInList(TColumnWub* Column, Word& Key);
  static bool HasModifiableKeyFieldsOf(TColumnWub* Column);
  void ChooseSpecialRow(TColumnWub* Column);
  bool PressButtonByShortCut(TColumnWub* Column, TShortCut Key);
  bool TakeTypedCharacter(WideChar& Key);
  // Whether Column edits a number, which holds at most one decimal separator.
  static bool HoldsNumber(TColumnWub* Column);
  // How many decimal separators the text holds outside the selection (which typing and pasting
  // replace).
  Integer KeptDecimalSeparators();
  void PasteIntoList(TColumnWub* Column, const String& Pasted);
  static bool IsWindowWithin(HWND Window, TWinControl* Control);
  void RefreshGridFocus();
  bool IsRequiredMarkDue();
  // The width of the record's tree before the text, or 0.
  Integer TreeRoom();

  // ---- list callbacks (DBGridWubInplaceLists.cpp) ----
  void PickListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void LookupListCloseUp(TObject* Sender, bool Accept);
  void LookupListColumnsChanged(TObject* Sender, Integer FromIndex, Integer ToIndex);
  void MRUListMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void ShowActiveList(TColumnWub* Column);
  void FillPickList(TColumnWub* Column);
  Integer WidestPickListLine();
  bool FillLookupList(TColumnWub* Column);
  void FillMonthCalendar(TColumnWub* Column);
  void FillCalculator();
  void HideActiveList();
  void RememberLookupList(TColumnWub* Column);
  void AcceptLookupListKey(TColumnWub* Column, const Variant& Key, const String& Text);
  void AcceptPickListItem(Integer Index);
  void AcceptCalendarDate(TColumnWub* Column, TDateTime Date);
  void AcceptCalculatorValue(TColumnWub* Column, const Variant& Value);
  bool IsListTextAccepted();
  void PassKeyToCalculator(TMessage& Message);
  static bool IsListNavigationKey(Word Key, TShiftState Shift, bool Sideways);
  void ShowBrowsedItem();
  void SearchLookupList(TColumnWub* Column, String& Text);

  // The owned data source that feeds the lookup list with the column's lookup dataset while the
  // list is open.
  std::unique_ptr<TDataSource> lookupSource_;
  TGridEditorStyleWub editStyle_ = gesPlain;
  // The editor's own painting (the image, the required mark).
  std::unique_ptr<TControlCanvas> canvas_;
  TWinControl* activeList_ = nullptr;
  // The column's drop-down data grid (the column owns it).
  TPopupDataGridWub* lookupList_ = nullptr;
  // Made on first use, children of the editor.
  TPopupListboxWub* pickList_ = nullptr;
  // The lines and objects the pick list window was last filled with, and the width of the widest
  // in the font it was measured in (-1: not measured).
  struct TPickListFill {
    std::vector<String> Lines;
    std::vector<TObject*> Objects;
    LOGFONT Font;
    Integer Widest = -1;
  };
  TPickListFill pickListFill_;
  TPopupMonthCalendarWub* monthCalendar_ = nullptr;
  TPopupCalculatorWub* calculator_ = nullptr;
  bool listVisible_ = false, droppedDown_ = false;
  // While set, closing a list only releases the main button.
  bool closeLock_ = false;
  // A button press opened the list: the click that ends the press does not close it again.
  bool noClickClose_ = false;
  // The user changed the lookup list's columns while it was open.
  bool listColumnsChanged_ = false;
  // Entry 0 the main button, entry i + 1 the column's edit button i.
  TEditButtonControlList buttonControls_;
  Integer buttonsWidth_ = 0;
  Integer buttonHeight_ = 0;
  bool wordWrap_ = false;
  Integer imageIndex_ = -1;
  bool readOnlySet_ = false;
  // The current column's recent values and their list control (made on first use).
  TMRUListWub* mruList_ = nullptr;
  TMRUListboxWub* mruListControl_ = nullptr;
  // The last change of the text came from the user.
  bool userChanged_ = false;
  // The whole character of the key press being processed (UTF-8).
  String typedText_;
};
