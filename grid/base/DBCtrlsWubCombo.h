#pragma once
// The data-aware combo box: the data-aware edit with a visible drop-down button that opens a
// pop-up list of Items. Without key items the text is free and typing completes it from Items;
// with key items Items are the display texts, the value is the matching key, and typing searches
// incrementally in a window that never edits by caret.

#include <functional>
#include <memory>

#include "grid/base/DBCtrlsWub.h"
#include "grid/base/ToolCtrlsWubDropDowns.h"
#include "platform/vcl/DBCtrls.h"

// How the combo's list drops down.
class TDropDownBoxWub : public TPersistent {
  VCL_DECLARE_CLASS(TDropDownBoxWub, TPersistent)
public:
  TDropDownBoxWub() = default;
  static void DescribePublished(TPublishedInfo& P);
  // Copies the alignment, rows, width and sizability (not AutoDrop) of another drop-down box.
  void Assign(TPersistent* Source) override;

  TDropDownAlign GetAlign() const { return align_; }
  void SetAlign(TDropDownAlign Value) { align_ = Value; }
  // Typing a character opens the list.
  bool GetAutoDrop() const { return autoDrop_; }
  void SetAutoDrop(bool Value) { autoDrop_ = Value; }
  Integer GetRows() const { return rows_; }
  void SetRows(Integer Value) { rows_ = Value; }
  // The list shows its size grip.
  bool GetSizable() const { return sizable_; }
  void SetSizable(bool Value) { sizable_ = Value; }
  // -1: the widest item; below 1: the editor's width.
  Integer GetWidth() const { return width_; }
  void SetWidth(Integer Value) { width_ = Value; }

private:
  TDropDownAlign align_ = daLeft;
  bool autoDrop_ = false, sizable_ = false;
  Integer rows_ = 7, width_ = 0;
};

using TCloseUpEventWub = TEvent<void(TObject* Sender, bool Accept)>;
using TBeforeCloseUpEventWub = TEvent<void(TObject* Sender, bool& Accept)>;
using TNotInListEventWub = TEvent<void(TObject* Sender, const String& NewText, bool& RecheckInList)>;
// Fills an empty item list on demand; answers the number of items.
using TFillItemsEventWub = std::function<Integer(TObject* Sender)>;

class TCustomDBComboBoxWub : public TCustomDBEditWub {
  VCL_DECLARE_CLASS(TCustomDBComboBoxWub, TCustomDBEditWub)
public:
  explicit TCustomDBComboBoxWub(TComponent* AOwner);
  ~TCustomDBComboBoxWub() override;

  TDropDownBoxWub* GetDropDownBox() const { return dropDownBox_.get(); }
  void SetDropDownBox(TDropDownBoxWub* Value) { dropDownBox_->Assign(Value); }
  TStringList* GetItems() const { return items_.get(); }
  void SetItems(TStrings* Value) { items_->Assign(Value); }
  TStringListWub* GetKeyItems() const { return keyItems_.get(); }
  void SetKeyItems(TStrings* Value) { keyItems_->Assign(Value); }
  Integer GetItemIndex() const { return itemIndex_; }
  // Chooses an item and posts it, as writing Text does (see WriteAndPost).
  void SetItemIndex(Integer Value);
  bool GetListShown() const { return listShown_; }
  bool GetKeyMode() const { return keyMode_; }
  Integer GetUsableItemCount() const { return usableItemCount_; }
  const Variant& GetKeyValue() const { return keyValue_; }
  TPopupListboxWub* GetPopupList() const { return popupList_; }
  void Clear();
  // The class of the pop-up list (a TPopupListboxWub or a descendant; nullptr for the plain one),
  // used when the list is first made.
  TClass GetPopupListClass() const { return popupListClass_; }
  void SetPopupListClass(TClass Value);
  // The image of the current item: its index unless OnGetItemImageIndex chooses another.
  Integer GetItemImageIndex() const { return itemImageIndex_; }

  TNotInListEventWub GetOnNotInList() const { return onNotInList_; }
  void SetOnNotInList(const TNotInListEventWub& Value) { onNotInList_ = Value; }
  TCloseUpEventWub GetOnCloseUp() const { return onCloseUp_; }
  void SetOnCloseUp(const TCloseUpEventWub& Value) { onCloseUp_ = Value; }
  TBeforeCloseUpEventWub GetOnBeforeCloseUp() const { return onBeforeCloseUp_; }
  void SetOnBeforeCloseUp(const TBeforeCloseUpEventWub& Value) { onBeforeCloseUp_ = Value; }
  TNotifyEvent GetOnDropDown() const { return onDropDown_; }
  void SetOnDropDown(const TNotifyEvent& Value) { onDropDown_ = Value; }
  TFillItemsEventWub GetOnFillItems() const { return onFillItems_; }
  void SetOnFillItems(const TFillItemsEventWub& Value) { onFillItems_ = Value; }
  TListGetImageIndexEventWub GetOnGetItemImageIndex() const { return onGetItemImageIndex_; }
  void SetOnGetItemImageIndex(const TListGetImageIndexEventWub& Value) { onGetItemImageIndex_ = Value; }

protected:
  virtual TDropDownBoxWub* CreateDropDownBox() { return new TDropDownBoxWub(); }
  virtual bool SelectItemByText(const String& Text, bool Partial);
  virtual bool AppendSearchText(const String& S);
  virtual Integer EnsureItems();
  virtual void ApplyItemIndex(Integer Index);

  TAlignment GetFieldAlignment() const override;
  Variant GetValueAsVariant() override;
  bool AcceptsChar(WideChar Key) override;
  void OpenDropDown() override;
  void CloseDropDown(bool Accept) override;
  void FieldDataChanged() override;
  void ShowText(const String& Text) override;
  void ShowValue(const Variant& Value) override;
  void PostValueToField() override;
  void ClearFieldMaxLength() override;
  void RefreshReadOnlyState() override;
  void PostEditValue() override;
  void Change() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  void StepItem(bool Up);
  // A press on the button dragged into the open list becomes a press in the list.
  bool TrackIntoList(TControl* Sender, Integer X, Integer Y);
  Integer GetBaseImageIndex() override { return itemImageIndex_; }
  void RefreshImageIndex() override;
  String GetPaintText() override;
  void DropDownFromButton(bool Down) override;
  void HandleButtonMouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void Click() override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  void DefaultHandler(TMessage& Message) override;

private:
  TNotInListEventWub onNotInList_;
  TCloseUpEventWub onCloseUp_;
  TBeforeCloseUpEventWub onBeforeCloseUp_;
  TNotifyEvent onDropDown_;
  TFillItemsEventWub onFillItems_;
  TListGetImageIndexEventWub onGetItemImageIndex_;
  void ItemsChanged(TObject*);
  void KeyItemsChanged(TObject*);
  void RefreshItemCounts();
  void SyncItemIndex();
  void SelectInOpenList();
  Integer FindItem(const String& Text, bool Partial) const;
  void EnsurePopupList();
  void ListButtonReleased(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y);
  Integer GetWidestItemWidth();
  bool RouteKeyToList(TMessage& Message);
  void CompleteTypedText(WideChar Key);
  void ListItemImage(TObject*, Integer ItemIndex, Integer& ImageIndex);
  bool WheelStep(TShiftState Shift, bool Up);
  // Messages the combo answers before the editor: the open list's keys, wheel and closing, and in
  // key mode the mouse, the cursor and pasting. True when the message was answered.
  bool AnswerListMessage(TMessage& Message);
  bool AnswerKeyModeMessage(TMessage& Message);

  std::unique_ptr<TDropDownBoxWub> dropDownBox_;
  Integer itemIndex_ = -1;
  std::unique_ptr<TStringList> items_;
  std::unique_ptr<TStringListWub> keyItems_;
  bool listShown_ = false;
  TPopupListboxWub* popupList_ = nullptr;  // owned as a child control
  Integer usableItemCount_ = 0;
  bool keyMode_ = false;
  Variant keyValue_;
  Integer itemImageIndex_ = -1;
  TClass popupListClass_ = nullptr;
  bool charTaken_ = false;  // the last character was consumed by the combo or the edit
};

class TDBComboBoxWub : public TCustomDBComboBoxWub {
  VCL_DECLARE_CLASS(TDBComboBoxWub, TCustomDBComboBoxWub)
public:
  using TCustomDBComboBoxWub::TCustomDBComboBoxWub;
  static void DescribePublished(TPublishedInfo& P);
};
