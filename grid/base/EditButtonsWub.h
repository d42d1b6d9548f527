#pragma once
// The edit-button model the data-aware editors and the data grid's columns share: the collection
// item TEditButtonWub with its collection and two preset variants, and the action link that lets
// a button follow an action. The faces are painted by PaintEditButtonFace.

#include <memory>

#include "grid/base/ToolCtrlsWub.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"

enum TEditButtonStyleWub {
  ebsDropDownWub,
  ebsEllipsisWub,
  ebsGlyphWub,
  ebsUpDownWub,
  ebsPlusWub,
  ebsMinusWub,
  ebsAltDropDownWub,
  ebsAltUpDownWub
};
VCL_ENUM_TYPEINFO(TEditButtonStyleWub, "ebsDropDownWub", "ebsEllipsisWub", "ebsGlyphWub", "ebsUpDownWub", "ebsPlusWub",
                  "ebsMinusWub", "ebsAltDropDownWub", "ebsAltUpDownWub")
// The face PaintEditButtonFace paints for a button style (a glyph button: the drop-down face).
TEditButtonFaceKindWub EditButtonFaceKind(TEditButtonStyleWub Style);

using TButtonClickEventWub = TEvent<void(TObject* Sender, bool& Handled)>;
using TButtonDownEventWub = TEvent<void(TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled)>;

class TEditButtonActionLinkWub;
class TEditButtonControlWub;

class TEditButtonWub : public TCollectionItem {
  VCL_DECLARE_CLASS(TEditButtonWub, TCollectionItem)
public:
  // As an item of Collection (created in one update of it).
  explicit TEditButtonWub(TCollection* Collection);
  // For an editor, outside any collection.
  explicit TEditButtonWub(TWinControl* EditControl);
  ~TEditButtonWub() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  TBasicAction* GetAction() const;
  void SetAction(TBasicAction* Value);
  TPopupMenu* GetDropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(TPopupMenu* Value) { dropdownMenu_ = Value; }
  TWinControl* GetEditControl() const { return editControl_; }
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool Value);
  TBitmap* GetGlyph() const { return glyph_.get(); }
  // Copies the picture; always a change.
  void SetGlyph(TBitmap* Value);
  const String& GetHint() const { return hint_; }
  void SetHint(const String& Value);
  Integer GetNumGlyphs() const { return numGlyphs_; }
  // Kept within 1..4.
  void SetNumGlyphs(Integer Value);
  TShortCut GetShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut Value) { shortCut_ = Value; }
  TEditButtonStyleWub GetStyle() const { return style_; }
  void SetStyle(TEditButtonStyleWub Value);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  // 0: the hosting editor's default width.
  Integer GetWidth() const { return width_; }
  void SetWidth(Integer Value);
  // The width the button takes in a host whose default is DefaultWidth: a Width below 1 (0, or a
  // negative one, which has no size of its own) takes the default, wherever the button is laid
  // out, painted or found under the mouse.
  Integer WidthOrDefault(Integer DefaultWidth) const { return width_ >= 1 ? width_ : DefaultWidth; }
  TButtonClickEventWub GetOnClick() const { return onClick_; }
  void SetOnClick(const TButtonClickEventWub& Value) { onClick_ = Value; }
  TButtonDownEventWub GetOnDown() const { return onDown_; }
  void SetOnDown(const TButtonDownEventWub& Value) { onDown_ = Value; }
  // How an owning editor hears of changes of a button outside a collection.
  TNotifyEvent GetOnInternalChange() const { return onInternalChange_; }
  void SetOnInternalChange(const TNotifyEvent& Value) { onInternalChange_ = Value; }

  // A button control for the editor: owned by it, inside it, 10 x 17, visible, opaque.
  virtual TEditButtonControlWub* MakeButtonControl();
  // OnClick when assigned; otherwise the linked action runs for the editor (or the collection's
  // owner) and the click counts as handled.
  virtual void HandleClick(TObject* Sender, bool& Handled);
  // Asks the action to update itself.
  virtual void RefreshFromAction();
  // Whether Key presses this button: a button that is greyed or not shown cannot be pressed, by
  // the mouse or by its shortcut, so its key goes on as any other key.
  bool AnswersShortCut(TShortCut Key) const { return Key != 0 && Key == shortCut_ && visible_ && enabled_; }
  // Whether the property Test names (IsHintLinked, ...) shows the linked action's value; such a
  // property is not stored.
  bool IsPropertyLinked(bool (TActionLink::*Test)()) const;

protected:
  // Takes the action's values (with CheckDefaults only where the button still has its default).
  virtual void ApplyAction(TBasicAction* Action, bool CheckDefaults);
  virtual TClass GetLinkClass() const;
  void NotifyChange();

private:
  TButtonClickEventWub onClick_;
  TButtonDownEventWub onDown_;
  TNotifyEvent onInternalChange_;
  friend class TEditButtonActionLinkWub;
  void FollowAction(TObject* Sender);

  std::unique_ptr<TEditButtonActionLinkWub> actionLink_;
  TPopupMenu* dropdownMenu_ = nullptr;
  TWinControl* editControl_ = nullptr;
  bool enabled_ = true;
  std::unique_ptr<TBitmap> glyph_;
  String hint_;
  Integer numGlyphs_ = 1;
  TShortCut shortCut_ = 0;
  TEditButtonStyleWub style_ = ebsDropDownWub;
  bool visible_ = false;
  Integer width_ = 0;
};

// Alt+Down: the key that drops a list down.
inline constexpr TShortCut kAltDownShortCutWub = 32808;

// A button whose shortcut starts as Alt+Down.
class TDropDownEditButtonWub : public TEditButtonWub {
  VCL_DECLARE_CLASS(TDropDownEditButtonWub, TEditButtonWub)
public:
  explicit TDropDownEditButtonWub(TCollection* Collection);
  explicit TDropDownEditButtonWub(TWinControl* EditControl);
  static void DescribePublished(TPublishedInfo& P);
};

// A visible button whose shortcut starts as Alt+Down.
class TVisibleEditButtonWub : public TEditButtonWub {
  VCL_DECLARE_CLASS(TVisibleEditButtonWub, TEditButtonWub)
public:
  explicit TVisibleEditButtonWub(TCollection* Collection);
  explicit TVisibleEditButtonWub(TWinControl* EditControl);
  static void DescribePublished(TPublishedInfo& P);
};

class TEditButtonsWub : public TCollection {
  VCL_DECLARE_CLASS(TEditButtonsWub, TCollection)
public:
  TEditButtonsWub(TPersistent* Owner, TClass ItemClass) : TCollection(ItemClass), owner_(Owner) {}
  TPersistent* GetOwner() const override { return owner_; }
  TEditButtonWub* GetItem(Integer Index) const { return static_cast<TEditButtonWub*>(TCollection::GetItem(Index)); }
  TEditButtonWub* Add() { return static_cast<TEditButtonWub*>(TCollection::Add()); }
  // Heard after every update of the collection.
  TEvent<void(TCollectionItem* Item)> GetOnInternalUpdate() const { return onInternalUpdate_; }
  void SetOnInternalUpdate(const TEvent<void(TCollectionItem* Item)>& Value) { onInternalUpdate_ = Value; }

protected:
  void Update(TCollectionItem* Item) override;

private:
  TEvent<void(TCollectionItem* Item)> onInternalUpdate_;
  TPersistent* owner_;
};

// A property of the button is linked while the action has it and the button still shows the
// action's value; the action's changes reach linked properties only.
class TEditButtonActionLinkWub : public TActionLink {
  VCL_DECLARE_CLASS(TEditButtonActionLinkWub, TActionLink)
public:
  explicit TEditButtonActionLinkWub(TObject* Client);
  bool IsEnabledLinked() override;
  bool IsHintLinked() override;
  bool IsShortCutLinked() override;
  bool IsVisibleLinked() override;
  void SetEnabled(bool Value) override;
  void SetHint(const String& Value) override;
  void SetShortCut(TShortCut Value) override;
  void SetVisible(bool Value) override;

private:
  TEditButtonWub* client_;
};
