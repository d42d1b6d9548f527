#pragma once
// The class library's menus: TMenuItem (one command, separator or submenu), TMenu (a tree of items
// behind one HMENU), TMainMenu (a form's menu bar) and TPopupMenu (a shortcut menu, also the
// PopupMenu of controls).
//
// Items become real menu items (platform/windows/Menus.h). An item's HMENU holds its children; it
// is made when first asked for and refilled whenever an item of that level changes, so the handle
// always shows the items' present state. Item text is the caption followed by a tab and the
// shortcut's name ("保存\tCtrl+S"); a caption "-" is a separator.
//
// Commands: every item has a command identifier unique in the program (Command). WM_COMMAND for
// it reaches the form (main menu) or the popup list's window (pop-up menus), which call
// DispatchCommand: the item's Click. WM_INITMENUPOPUP calls DispatchPopup: the submenu's item
// updates its children's actions and fires its OnClick, so handlers can set the states of the
// items about to show.
//
// Shortcuts: a key goes first to the pop-up menus of the focused control and its parents, then to
// the form (OnShortCut, the main menu, the action lists), then to the application (TWinControl::
// IsMenuKey). TMenu::IsShortCut finds the item with that shortcut (hidden ones included, as on
// the platform), clicks the submenus on its way down so their handlers run, and clicks it when it
// is enabled; the key counts as used whenever such an item exists.
//
// Ownership: an item belongs to its Owner (usually the form) like any component; destroying an
// item removes it from its parent and destroys its children with it; Clear destroys the children.

#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"  // TOwnerDrawState
#include "platform/rtl/Listeners.h"
#include "platform/rtl/Units.h"
#include "platform/windows/Menus.h"

// The unit holding the pop-up menus alive and the window that hears their commands.
extern TUnit MenusUnit;

class TMenu;
class TMenuItem;
class TMenuActionLink;

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
VCL_ENUM_TYPEINFO(TMenuBreak, "mbNone", "mbBreak", "mbBarBreak")
// How items' hotkeys and separators are looked after: maAutomatic, maManual, or (items only)
// as their parent does.
enum TMenuItemAutoFlag { maAutomatic, maManual, maParent };
VCL_ENUM_TYPEINFO(TMenuItemAutoFlag, "maAutomatic", "maManual", "maParent")
using TMenuAutoFlag = TMenuItemAutoFlag;
enum TPopupAlignment { paLeft, paRight, paCenter };
VCL_ENUM_TYPEINFO(TPopupAlignment, "paLeft", "paRight", "paCenter")
enum TTrackButton { tbRightButton, tbLeftButton };
VCL_ENUM_TYPEINFO(TTrackButton, "tbRightButton", "tbLeftButton")
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };

using TMenuChangeEvent = TEvent<void(TObject* Sender, TMenuItem* Source, bool Rebuild)>;
using TMenuDrawItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State)>;
using TMenuMeasureItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, Integer& Width, Integer& Height)>;

// ---- Shortcut names ---------------------------------------------------------------------------------
// "Ctrl+S", "F2", "Del", "Shift+Ins", "Shift+Ctrl+Alt+Enter": modifiers in the order Shift, Ctrl,
// Alt, then the key's name; "" for 0 or a key without a name.
String ShortCutToText(TShortCut ShortCut);
// The reverse, ignoring case; 0 when the text names no key.
TShortCut TextToShortCut(const String& Text);
// The caption without its hotkey marks ("&File" -> "File", "A&&B" -> "A&B").
String StripHotkey(const String& Text);

// ---- Items ---------------------------------------------------------------------------------------------
class TMenuItem : public TComponent {
  VCL_DECLARE_CLASS(TMenuItem, TComponent)
public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;
  static void DescribePublished(TPublishedInfo& P);

  // ---- appearance and state ----
  const String& GetCaption() const { return caption_; }
  void SetCaption(const String& Value);
  TShortCut GetShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut Value);
  bool GetChecked() const { return checked_; }
  // Checking a radio item unchecks the other radio items of its group among its siblings.
  void SetChecked(bool Value);
  bool GetRadioItem() const { return radioItem_; }
  void SetRadioItem(bool Value);
  Byte GetGroupIndex() const { return groupIndex_; }
  void SetGroupIndex(Byte Value);
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool Value);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  bool GetDefault() const { return default_; }
  void SetDefault(bool Value);
  bool GetAutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool Value) { autoCheck_ = Value; }
  const String& GetHint() const { return hint_; }
  void SetHint(const String& Value) { hint_ = Value; }
  Integer GetHelpContext() const { return helpContext_; }
  void SetHelpContext(Integer Value) { helpContext_ = Value; }
  Integer GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer Value);
  // A picture shown beside the caption; empty by default.
  TBitmap* GetBitmap();
  void SetBitmap(TBitmap* Value);
  TMenuBreak GetBreak() const { return break_; }
  void SetBreak(TMenuBreak Value);
  TMenuItemAutoFlag GetAutoHotkeys() const { return autoHotkeys_; }
  void SetAutoHotkeys(TMenuItemAutoFlag Value) { autoHotkeys_ = Value; }
  TMenuItemAutoFlag GetAutoLineReduction() const { return autoLineReduction_; }
  void SetAutoLineReduction(TMenuItemAutoFlag Value);
  // The images of this item's children (instead of the menu's Images).
  TCustomImageList* GetSubMenuImages() const { return subMenuImages_; }
  void SetSubMenuImages(TCustomImageList* Value);
  bool IsLine() const { return caption_ == "-"; }

  // ---- actions ----
  TBasicAction* GetAction() const;
  void SetAction(TBasicAction* Value);
  TMenuActionLink* GetActionLink() const { return actionLink_.get(); }
  // Asks the linked action to update itself.
  void InitiateAction();
  // InitiateAction of every child.
  void InitiateActions();

  // ---- the tree ----
  Integer GetCount() const { return static_cast<Integer>(items_.size()); }
  TMenuItem* GetItem(Integer Index) const;
  TMenuItem* operator[](Integer Index) const { return GetItem(Index); }
  // EMenuError when the item is nil or already has a parent.
  void Add(TMenuItem* Item);
  void Add(const std::vector<TMenuItem*>& AItems);
  void Insert(Integer Index, TMenuItem* Item);
  // Takes the child out without destroying it.
  void Delete(Integer Index);
  void Remove(TMenuItem* Item);
  // Destroys every child.
  void Clear();
  Integer IndexOf(TMenuItem* Item) const;
  // The child whose caption, without hotkey marks, is ACaption (ignoring case); nullptr.
  TMenuItem* Find(const String& ACaption) const;
  TMenuItem* GetParent() const { return parent_; }
  Integer GetMenuIndex() const;
  void SetMenuIndex(Integer Value);
  TMenu* GetParentMenu() const;
  // The command identifier (WM_COMMAND), unique in the program.
  UINT GetCommand() const { return command_; }
  // The popup menu holding the children (made on first use).
  HMENU GetHandle();
  // The item's text on the platform's menu: the caption, and the shortcut after a tab.
  String GetMenuText() const;

  // Runs the item: AutoCheck toggles Checked, then OnClick (or the action). Nothing when disabled.
  virtual void Click();

  // ---- owner drawing (WM_MEASUREITEM / WM_DRAWITEM of owner-drawn items) ----
  void MeasureItem(TCanvas* ACanvas, Integer& Width, Integer& Height);
  void DrawItem(TCanvas* ACanvas, TRect ARect, TOwnerDrawState State);

  // ---- descriptions ----
  bool HasParent() override { return true; }
  TComponent* GetParentComponent() override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;

  TNotifyEvent GetOnClick() const { return onClick_; }
  void SetOnClick(const TNotifyEvent& Value) { onClick_ = Value; }
  TMenuDrawItemEvent GetOnDrawItem() const { return onDrawItem_; }
  void SetOnDrawItem(const TMenuDrawItemEvent& Value) { onDrawItem_ = Value; }
  TAdvancedMenuDrawItemEvent GetOnAdvancedDrawItem() const { return onAdvancedDrawItem_; }
  void SetOnAdvancedDrawItem(const TAdvancedMenuDrawItemEvent& Value) { onAdvancedDrawItem_ = Value; }
  TMenuMeasureItemEvent GetOnMeasureItem() const { return onMeasureItem_; }
  void SetOnMeasureItem(const TMenuMeasureItemEvent& Value) { onMeasureItem_ = Value; }

protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  // The class of the item's action link (its virtual constructor takes the item).
  virtual TClass GetActionLinkClass();

private:
  TNotifyEvent onClick_;
  TMenuDrawItemEvent onDrawItem_;
  TAdvancedMenuDrawItemEvent onAdvancedDrawItem_;
  TMenuMeasureItemEvent onMeasureItem_;
  friend class TMenu;
  friend class TMainMenu;
  void DoActionChange(TObject* Sender);
  // This item's entry on its parent's menu changed.
  void Changed();
  // The children changed: refills this level and this item's own entry.
  void ChildrenChanged();
  void RebuildHandle();
  void AppendEntries(HMENU Menu);
  bool IsOwnerDrawn() const;
  TCustomImageList* GetImagesForMe() const;
  bool HasLineReduction() const;
  void TurnSiblingsOff();
  TMenuItem* FindItem(UINT_PTR Value, TFindItemKind Kind);
  void DefaultDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State);

  TMenu* menu_ = nullptr;  // set on the root item of a menu
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  HMENU handle_ = nullptr;
  UINT command_ = 0;
  String caption_;
  TShortCut shortCut_ = 0;
  bool checked_ = false;
  bool radioItem_ = false;
  Byte groupIndex_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
  bool default_ = false;
  bool autoCheck_ = false;
  String hint_;
  Integer helpContext_ = 0;
  Integer imageIndex_ = -1;
  std::unique_ptr<TBitmap> bitmap_;
  TMenuBreak break_ = mbNone;
  TMenuItemAutoFlag autoHotkeys_ = maParent;
  TMenuItemAutoFlag autoLineReduction_ = maParent;
  TCustomImageList* subMenuImages_ = nullptr;
  std::unique_ptr<TMenuActionLink> actionLink_;
};

// The action link of a menu item: every property the action has, and OnClick (from OnExecute),
// follows the action while the item's value equals the action's.
class TMenuActionLink : public TActionLink {
  VCL_DECLARE_CLASS(TMenuActionLink, TActionLink)
public:
  using CreateArg = TMenuItem*;
  explicit TMenuActionLink(TMenuItem* AClient) : TActionLink(AClient), client_(AClient) {}
  bool IsCaptionLinked() override;
  bool IsCheckedLinked() override;
  bool IsEnabledLinked() override;
  bool IsHelpContextLinked() override;
  bool IsHintLinked() override;
  bool IsImageIndexLinked() override;
  bool IsShortCutLinked() override;
  bool IsVisibleLinked() override;
  bool IsOnExecuteLinked() override;
  void SetCaption(const String& Value) override;
  void SetChecked(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetHelpContext(Integer Value) override;
  void SetHint(const String& Value) override;
  void SetImageIndex(Integer Value) override;
  void SetShortCut(TShortCut Value) override;
  void SetVisible(bool Value) override;
  void SetOnExecute(const TNotifyEvent& Value) override;

protected:
  TMenuItem* client_;
};

class EMenuError : public Exception {
public:
  using Exception::Exception;
};

// ---- Menus -----------------------------------------------------------------------------------------------
class TMenu : public TComponent {
  VCL_DECLARE_CLASS(TMenu, TComponent)
public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  static void DescribePublished(TPublishedInfo& P);

  TMenuItem* GetItems() const { return items_.get(); }
  TCustomImageList* GetImages() const { return images_; }
  void SetImages(TCustomImageList* Value);
  bool GetOwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool Value);
  TMenuAutoFlag GetAutoHotkeys() const { return autoHotkeys_; }
  void SetAutoHotkeys(TMenuAutoFlag Value) { autoHotkeys_ = Value; }
  TMenuAutoFlag GetAutoLineReduction() const { return autoLineReduction_; }
  void SetAutoLineReduction(TMenuAutoFlag Value);
  TBiDiMode GetBiDiMode() const { return biDiMode_; }
  void SetBiDiMode(TBiDiMode Value) {
    biDiMode_ = Value;
    parentBiDiMode_ = false;
  }
  bool GetParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool Value);
  bool IsRightToLeft() const { return biDiMode_ != bdLeftToRight; }
  HMENU GetHandle() const { return items_->GetHandle(); }
  // The window that hears this menu's messages: the form of a main menu, the pop-up list's
  // window for pop-up menus; nullptr while there is none.
  HWND GetWindowHandle() const { return windowHandle_; }
  virtual void SetWindowHandle(HWND Value);

  // fkCommand: Value is a command identifier; fkHandle: an HMENU; fkShortCut: a TShortCut.
  TMenuItem* FindItem(UINT_PTR Value, TFindItemKind Kind) const;
  // A key message (CN_KEYDOWN, CN_SYSKEYDOWN): runs the item with its shortcut (see the file
  // comment); false when no item has it or the menu has no window.
  bool IsShortCut(TMessage& Message);
  bool DispatchCommand(WORD ACommand);
  bool DispatchPopup(HMENU AMenu);
  // The menu messages of this menu's window (WM_COMMAND, WM_INITMENUPOPUP, WM_MENUSELECT,
  // WM_MEASUREITEM and WM_DRAWITEM of menu items); true when it handled the message.
  bool HandleMenuMessage(TMessage& Message);

  // The root's children, for descriptions.
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  TComponent* GetChildParent() override { return this; }
  void SetChildOrder(TComponent* Child, Integer Order) override;

  TMenuChangeEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TMenuChangeEvent& Value) { onChange_ = Value; }

protected:
  friend class TMenuItem;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // An item of this menu changed; Rebuild: the structure changed.
  virtual void MenuChanged(TMenuItem* Source, bool Rebuild);
  virtual bool IsPopup() const { return false; }
  void ParentBiDiModeChanged(TControl* Parent);
  HWND windowHandle_ = nullptr;

private:
  TMenuChangeEvent onChange_;
  void OwnerDrawMessage(TMessage& Message, TMenuItem* Item);
  std::unique_ptr<TMenuItem> items_;
  TCustomImageList* images_ = nullptr;
  bool ownerDraw_ = false;
  TMenuAutoFlag autoHotkeys_ = maAutomatic;
  TMenuAutoFlag autoLineReduction_ = maAutomatic;
  TBiDiMode biDiMode_ = bdLeftToRight;
  bool parentBiDiMode_ = true;
};

// A form's menu bar (TCustomForm::SetMenu). The form calls SetWindowHandle when its window is made
// and forwards its menu messages to HandleMenuMessage.
class TMainMenu : public TMenu {
  VCL_DECLARE_CLASS(TMainMenu, TMenu)
public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;
  static void DescribePublished(TPublishedInfo& P);
  // Shows the menu as the window's menu bar (nullptr: leaves the window it was on).
  void SetWindowHandle(HWND Value) override;
  bool GetAutoMerge() const { return autoMerge_; }
  void SetAutoMerge(bool Value) { autoMerge_ = Value; }

protected:
  void MenuChanged(TMenuItem* Source, bool Rebuild) override;
  bool IsPopup() const override { return false; }

private:
  bool autoMerge_ = false;
};

class TPopupMenu : public TMenu, public IPopupMenu {
  VCL_DECLARE_CLASS(TPopupMenu, TMenu)
public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  static void DescribePublished(TPublishedInfo& P);

  // Fires OnPopup, then shows the menu at the screen point (aligned by Alignment) and tracks it
  // until it closes; a chosen item runs once its WM_COMMAND is handled. OnClose follows.
  virtual void Popup(Integer X, Integer Y);
  // IPopupMenu: for a control (its right click or menu key when AutoPopup, a tool button's
  // drop-down): the mouse capture is cancelled, PopupComponent set, then Popup.
  void Popup(Integer X, Integer Y, TControl* AComponent) override;
  bool IsShortCut(TMessage& Message) override { return TMenu::IsShortCut(Message); }
  bool GetAutoPopup() const override { return autoPopup_; }
  void SetAutoPopup(bool Value) { autoPopup_ = Value; }
  TPopupAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment Value) { alignment_ = Value; }
  TTrackButton GetTrackButton() const { return trackButton_; }
  void SetTrackButton(TTrackButton Value) { trackButton_ = Value; }
  Integer GetHelpContext() const { return helpContext_; }
  void SetHelpContext(Integer Value) { helpContext_ = Value; }
  // The component the menu was last shown for (a control's right click sets it).
  TComponent* GetPopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* Value);
  TPoint GetPopupPoint() const { return popupPoint_; }

  TNotifyEvent GetOnPopup() const { return onPopup_; }
  void SetOnPopup(const TNotifyEvent& Value) { onPopup_ = Value; }
  TNotifyEvent GetOnClose() const { return onClose_; }
  void SetOnClose(const TNotifyEvent& Value) { onClose_ = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool IsPopup() const override { return true; }
  virtual void DoPopup(TObject* Sender);
  virtual void DoClose();

private:
  TNotifyEvent onPopup_;
  TNotifyEvent onClose_;
  bool autoPopup_ = true;
  TPopupAlignment alignment_ = paLeft;
  TTrackButton trackButton_ = tbRightButton;
  Integer helpContext_ = 0;
  TComponent* popupComponent_ = nullptr;
  TPoint popupPoint_;
};

// ---- Building menus in code --------------------------------------------------------------------------
// Items without an owner: their menu (or parent item) destroys them.
TMenuItem* NewItem(const String& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled, TNotifyEvent AOnClick,
                   Integer hCtx = 0, const String& AName = String());
TMenuItem* NewSubMenu(const String& ACaption, Integer hCtx, const String& AName, const std::vector<TMenuItem*>& Items,
                      bool AEnabled = true);
TMenuItem* NewLine();
TMainMenu* NewMenu(TComponent* Owner, const String& AName, const std::vector<TMenuItem*>& Items);
TPopupMenu* NewPopupMenu(TComponent* Owner, const String& AName, TPopupAlignment Alignment, bool AutoPopup,
                         const std::vector<TMenuItem*>& Items);

// Registers the menu classes for descriptions.
void RegisterMenuClasses();
