// Menu items, menus, the main menu of forms and pop-up menus.

#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/Menus.h"

#include <algorithm>

#include "platform/classes/LifeWatch.h"
#include "platform/graphics/Gdi.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Forms.h"

// ==== Shortcut names ==================================================================================

namespace {

struct KeyName {
  WORD Key;
  const char* Name;
};

// The keys with names of their own; letters, digits and function keys are named in KeyText.
constexpr KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},      {VK_TAB, "Tab"},     {VK_RETURN, "Enter"},   {VK_ESCAPE, "Esc"},      {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},   {VK_END, "End"},        {VK_HOME, "Home"},       {VK_LEFT, "Left"},
    {VK_UP, "Up"},          {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},      {VK_INSERT, "Ins"},      {VK_DELETE, "Del"},
    {VK_MULTIPLY, "Num *"}, {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num Del"}, {VK_DIVIDE, "Num /"},
    {VK_OEM_1, ";"},        {VK_OEM_PLUS, "="},  {VK_OEM_COMMA, ","},    {VK_OEM_MINUS, "-"},     {VK_OEM_PERIOD, "."},
    {VK_OEM_2, "/"},        {VK_OEM_3, "`"},     {VK_OEM_4, "["},        {VK_OEM_5, "\\"},        {VK_OEM_6, "]"},
    {VK_OEM_7, "'"},
};

String KeyText(WORD key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return String(1, char(key));
  if (key >= VK_F1 && key <= VK_F24) return "F" + std::to_string(key - VK_F1 + 1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return "Num " + std::to_string(key - VK_NUMPAD0);
  for (const KeyName& k : kKeyNames)
    if (k.Key == key) return k.Name;
  return String();
}

constexpr struct {
  TShortCut Flag;
  const char* Prefix;
} kModifiers[] = {{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}};

bool StartsWithNoCase(const String& text, size_t at, const String& prefix) {
  return text.size() - at >= prefix.size() && SameText(text.substr(at, prefix.size()), prefix);
}

}  // namespace

String ShortCutToText(TShortCut ShortCut) {
  String name = KeyText(WORD(ShortCut & 0xFF));
  if (name.empty()) return String();
  String text;
  for (const auto& m : kModifiers)
    if (ShortCut & m.Flag) text += m.Prefix;
  return text + name;
}

TShortCut TextToShortCut(const String& Text) {
  TShortCut modifiers = 0;
  size_t at = 0;
  for (bool found = true; found;) {
    found = false;
    for (const auto& m : kModifiers)
      if (StartsWithNoCase(Text, at, m.Prefix)) {
        modifiers |= m.Flag;
        at += std::char_traits<char>::length(m.Prefix);
        found = true;
      }
  }
  const String rest = Text.substr(at);
  if (rest.empty()) return 0;
  for (WORD key = 1; key < 0x100; ++key)
    if (SameText(KeyText(key), rest)) return TShortCut(modifiers | key);
  return 0;
}

String StripHotkey(const String& Text) {
  String out;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '&' && i + 1 < Text.size()) ++i;  // "&&" keeps one
    out += Text[i];
  }
  return out;
}

// ==== Command identifiers =============================================================================

namespace {

std::vector<bool>& UsedCommands() {
  static std::vector<bool> used(1, true);  // 0 is never a command
  return used;
}

UINT AllocateCommand() {
  std::vector<bool>& used = UsedCommands();
  auto free = std::find(used.begin(), used.end(), false);
  if (free != used.end()) {
    *free = true;
    return UINT(free - used.begin());
  }
  if (used.size() > 0xFFFF) throw EMenuError("Too many menu items");
  used.push_back(true);
  return UINT(used.size() - 1);
}

void ReleaseCommand(UINT command) { UsedCommands()[command] = false; }

// A canvas on a device context for the length of one owner-draw message.
struct TDcCanvas {
  TCanvas Canvas;
  explicit TDcCanvas(HDC dc) {
    Canvas.SetHandle(dc);
    if (Screen) Canvas.GetFont()->Assign(Screen->GetMenuFont());
  }
  ~TDcCanvas() { Canvas.SetHandle(nullptr); }
};

constexpr int kGutter = 20;       // room for the check mark or the image
constexpr int kTextMargin = 6;    // between the gutter and the caption
constexpr int kShortCutGap = 24;  // between the caption and the shortcut

}  // namespace

// ==== TMenuItem ========================================================================================

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), command_(AllocateCommand()) {}

TMenuItem::~TMenuItem() {
  if (parent_) parent_->Remove(this);
  while (!items_.empty()) delete items_.back();  // each leaves items_ as it goes
  if (handle_ && IsMenu(handle_)) DestroyMenu(handle_);
  ReleaseCommand(command_);
}

void TMenuItem::DescribePublished(TPublishedInfo& P) {
  // A value that follows the action is the action's to store.
  auto unlinked = [](bool (TMenuActionLink::*linked)()) {
    return [linked](TMenuItem* i) { return !i->actionLink_ || !(i->actionLink_.get()->*linked)(); };
  };
  P.Property("Action", &TMenuItem::GetAction, &TMenuItem::SetAction);
  P.Property("AutoCheck", &TMenuItem::GetAutoCheck, &TMenuItem::SetAutoCheck).Default(false);
  P.Property("AutoHotkeys", &TMenuItem::GetAutoHotkeys, &TMenuItem::SetAutoHotkeys).Default(maParent);
  P.Property("AutoLineReduction", &TMenuItem::GetAutoLineReduction, &TMenuItem::SetAutoLineReduction).Default(maParent);
  P.Property("Bitmap", &TMenuItem::GetBitmap, &TMenuItem::SetBitmap).Stored([](TMenuItem* i) {
    return i->bitmap_ && !i->bitmap_->GetEmpty();
  });
  P.Property("Break", &TMenuItem::GetBreak, &TMenuItem::SetBreak).Default(mbNone);
  P.Property("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption)
      .Stored(unlinked(&TMenuActionLink::IsCaptionLinked));
  P.Property("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked)
      .Default(false)
      .Stored(unlinked(&TMenuActionLink::IsCheckedLinked));
  P.Property("SubMenuImages", &TMenuItem::GetSubMenuImages, &TMenuItem::SetSubMenuImages);
  P.Property("Default", &TMenuItem::GetDefault, &TMenuItem::SetDefault).Default(false);
  P.Property("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled)
      .Default(true)
      .Stored(unlinked(&TMenuActionLink::IsEnabledLinked));
  P.Property("GroupIndex", &TMenuItem::GetGroupIndex, &TMenuItem::SetGroupIndex).Default(Byte(0));
  P.Property("HelpContext", &TMenuItem::GetHelpContext, &TMenuItem::SetHelpContext)
      .Default(0)
      .Stored(unlinked(&TMenuActionLink::IsHelpContextLinked));
  P.Property("Hint", &TMenuItem::GetHint, &TMenuItem::SetHint).Stored(unlinked(&TMenuActionLink::IsHintLinked));
  P.Property("ImageIndex", &TMenuItem::GetImageIndex, &TMenuItem::SetImageIndex)
      .Default(-1)
      .Stored(unlinked(&TMenuActionLink::IsImageIndexLinked));
  P.Property("RadioItem", &TMenuItem::GetRadioItem, &TMenuItem::SetRadioItem).Default(false);
  P.Property("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut)
      .Default(TShortCut(0))
      .Stored(unlinked(&TMenuActionLink::IsShortCutLinked));
  P.Property("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible)
      .Default(true)
      .Stored(unlinked(&TMenuActionLink::IsVisibleLinked));
  P.Event("OnAdvancedDrawItem", &TMenuItem::GetOnAdvancedDrawItem, &TMenuItem::SetOnAdvancedDrawItem);
  P.Event("OnClick", &TMenuItem::GetOnClick, &TMenuItem::SetOnClick);
  P.Event("OnDrawItem", &TMenuItem::GetOnDrawItem, &TMenuItem::SetOnDrawItem);
  P.Event("OnMeasureItem", &TMenuItem::GetOnMeasureItem, &TMenuItem::SetOnMeasureItem);
}

// ---- properties ----

void TMenuItem::SetCaption(const String& Value) {
  if (Value == caption_) return;
  caption_ = Value;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (Value == shortCut_) return;
  shortCut_ = Value;
  Changed();
}

void TMenuItem::SetChecked(bool Value) {
  if (Value == checked_) return;
  checked_ = Value;
  if (Value && radioItem_) TurnSiblingsOff();
  Changed();
}

void TMenuItem::TurnSiblingsOff() {
  if (!parent_) return;
  for (TMenuItem* sibling : parent_->items_)
    if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->SetChecked(false);
}

void TMenuItem::SetRadioItem(bool Value) {
  if (Value == radioItem_) return;
  radioItem_ = Value;
  if (Value && checked_) TurnSiblingsOff();
  Changed();
}

void TMenuItem::SetGroupIndex(Byte Value) {
  if (Value == groupIndex_) return;
  groupIndex_ = Value;
  if (radioItem_ && checked_) TurnSiblingsOff();
}

void TMenuItem::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  Changed();
}

void TMenuItem::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  Changed();
}

void TMenuItem::SetDefault(bool Value) {
  if (Value == default_) return;
  if (Value && parent_)
    for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
  default_ = Value;
  Changed();
}

void TMenuItem::SetImageIndex(Integer Value) {
  if (Value == imageIndex_) return;
  imageIndex_ = Value;
  Changed();
}

TBitmap* TMenuItem::GetBitmap() {
  if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
  return bitmap_.get();
}

void TMenuItem::SetBitmap(TBitmap* Value) {
  GetBitmap()->Assign(Value);
  Changed();
}

void TMenuItem::SetBreak(TMenuBreak Value) {
  if (Value == break_) return;
  break_ = Value;
  Changed();
}

void TMenuItem::SetAutoLineReduction(TMenuItemAutoFlag Value) {
  if (Value == autoLineReduction_) return;
  autoLineReduction_ = Value;
  RebuildHandle();
}

void TMenuItem::SetSubMenuImages(TCustomImageList* Value) {
  if (subMenuImages_) subMenuImages_->RemoveFreeNotification(this);
  subMenuImages_ = Value;
  if (Value) Value->FreeNotification(this);
  RebuildHandle();
}

// ---- actions ----

TBasicAction* TMenuItem::GetAction() const { return actionLink_ ? actionLink_->GetAction() : nullptr; }

void TMenuItem::SetAction(TBasicAction* Value) {
  if (!Value) {
    actionLink_.reset();
    return;
  }
  if (!actionLink_) actionLink_.reset(As<TMenuActionLink>(GetActionLinkClass()->Create(this)));
  actionLink_->SetAction(Value);
  actionLink_->SetOnChange(TNotifyEvent(this, &TMenuItem::DoActionChange));
  ActionChange(Value, GetComponentState().Contains(csLoading));
  Value->FreeNotification(this);
}

TClass TMenuItem::GetActionLinkClass() { return TMenuActionLink::StaticClass(); }

void TMenuItem::DoActionChange(TObject* Sender) {
  if (Sender == GetAction()) ActionChange(Sender, false);
}

// CheckDefaults: only properties still at their defaults follow the action (while loading, the
// description's own values win).
void TMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || caption_.empty()) SetCaption(a->GetCaption());
  if (!CheckDefaults || !checked_) SetChecked(a->GetChecked());
  if (!CheckDefaults || enabled_) SetEnabled(a->GetEnabled());
  if (!CheckDefaults || helpContext_ == 0) SetHelpContext(a->GetHelpContext());
  if (!CheckDefaults || hint_.empty()) SetHint(a->GetHint());
  if (!CheckDefaults || imageIndex_ == -1) SetImageIndex(a->GetImageIndex());
  if (!CheckDefaults || shortCut_ == 0) SetShortCut(a->GetShortCut());
  if (!CheckDefaults || visible_) SetVisible(a->GetVisible());
  if (!CheckDefaults || !onClick_) onClick_ = a->GetOnExecute();
}

bool TMenuActionLink::IsCaptionLinked() {
  return TActionLink::IsCaptionLinked() && client_->GetCaption() == CustomAction()->GetCaption();
}
bool TMenuActionLink::IsCheckedLinked() {
  return TActionLink::IsCheckedLinked() && client_->GetChecked() == CustomAction()->GetChecked();
}
bool TMenuActionLink::IsEnabledLinked() {
  return TActionLink::IsEnabledLinked() && client_->GetEnabled() == CustomAction()->GetEnabled();
}
bool TMenuActionLink::IsHelpContextLinked() {
  return TActionLink::IsHelpContextLinked() && client_->GetHelpContext() == CustomAction()->GetHelpContext();
}
bool TMenuActionLink::IsHintLinked() {
  return TActionLink::IsHintLinked() && client_->GetHint() == CustomAction()->GetHint();
}
bool TMenuActionLink::IsImageIndexLinked() {
  return TActionLink::IsImageIndexLinked() && client_->GetImageIndex() == CustomAction()->GetImageIndex();
}
bool TMenuActionLink::IsShortCutLinked() {
  return TActionLink::IsShortCutLinked() && client_->GetShortCut() == CustomAction()->GetShortCut();
}
bool TMenuActionLink::IsVisibleLinked() {
  return TActionLink::IsVisibleLinked() && client_->GetVisible() == CustomAction()->GetVisible();
}
bool TMenuActionLink::IsOnExecuteLinked() {
  return TActionLink::IsOnExecuteLinked() && GetAction() && client_->GetOnClick() == GetAction()->GetOnExecute();
}
void TMenuActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) client_->SetCaption(Value);
}
void TMenuActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) client_->SetChecked(Value);
}
void TMenuActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) client_->SetEnabled(Value);
}
void TMenuActionLink::SetHelpContext(Integer Value) {
  if (IsHelpContextLinked()) client_->SetHelpContext(Value);
}
void TMenuActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) client_->SetHint(Value);
}
void TMenuActionLink::SetImageIndex(Integer Value) {
  if (IsImageIndexLinked()) client_->SetImageIndex(Value);
}
void TMenuActionLink::SetShortCut(TShortCut Value) {
  if (IsShortCutLinked()) client_->SetShortCut(Value);
}
void TMenuActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) client_->SetVisible(Value);
}
void TMenuActionLink::SetOnExecute(const TNotifyEvent& Value) {
  if (IsOnExecuteLinked()) client_->SetOnClick(Value);
}

void TMenuItem::InitiateAction() {
  if (actionLink_) actionLink_->Update();
}

void TMenuItem::InitiateActions() {
  for (TMenuItem* item : std::vector<TMenuItem*>(items_)) item->InitiateAction();
}

void TMenuItem::Loaded() {
  TComponent::Loaded();
  if (actionLink_) ActionChange(actionLink_->GetAction(), true);
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (actionLink_ && AComponent == actionLink_->GetAction()) actionLink_.reset();
  if (AComponent == subMenuImages_) SetSubMenuImages(nullptr);
}

// ---- the tree ----

TMenuItem* TMenuItem::GetItem(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) throw EMenuError("Menu index out of bounds: " + std::to_string(Index));
  return items_[size_t(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(GetCount(), Item); }

void TMenuItem::Add(const std::vector<TMenuItem*>& AItems) {
  for (TMenuItem* item : AItems) Add(item);
}

void TMenuItem::Insert(Integer Index, TMenuItem* Item) {
  if (!Item) throw EMenuError("Cannot insert a nil menu item");
  if (Item->parent_) throw EMenuError("Menu inserted twice");
  if (Item == this || Item->menu_) throw EMenuError("Cannot insert a menu item into itself");
  for (TMenuItem* p = parent_; p; p = p->parent_)
    if (p == Item) throw EMenuError("Cannot insert a menu item into its own submenu");
  if (Index < 0 || Index > GetCount()) throw EMenuError("Menu index out of bounds: " + std::to_string(Index));
  items_.insert(items_.begin() + Index, Item);
  Item->parent_ = this;
  if (Item->radioItem_ && Item->checked_) Item->TurnSiblingsOff();
  ChildrenChanged();
}

void TMenuItem::Delete(Integer Index) {
  TMenuItem* item = GetItem(Index);
  items_.erase(items_.begin() + Index);
  item->parent_ = nullptr;
  // The child's submenu stays its own: take it off this menu before refilling.
  if (!GetComponentState().Contains(csDestroying)) ChildrenChanged();
}

void TMenuItem::Remove(TMenuItem* Item) {
  Integer index = IndexOf(Item);
  if (index < 0) throw EMenuError("Menu item not found");
  Delete(index);
}

void TMenuItem::Clear() {
  while (!items_.empty()) delete items_.back();
}

Integer TMenuItem::IndexOf(TMenuItem* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : Integer(it - items_.begin());
}

TMenuItem* TMenuItem::Find(const String& ACaption) const {
  const String wanted = StripHotkey(ACaption);
  for (TMenuItem* item : items_)
    if (SameText(StripHotkey(item->caption_), wanted)) return item;
  return nullptr;
}

Integer TMenuItem::GetMenuIndex() const { return parent_ ? parent_->IndexOf(const_cast<TMenuItem*>(this)) : -1; }

void TMenuItem::SetMenuIndex(Integer Value) {
  if (!parent_) return;
  TMenuItem* parent = parent_;
  Value = std::clamp<Integer>(Value, 0, parent->GetCount() - 1);
  if (Value == GetMenuIndex()) return;
  parent->Remove(this);
  parent->Insert(Value, this);
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  return root->menu_;
}

TMenuItem* TMenuItem::FindItem(UINT_PTR Value, TFindItemKind Kind) {
  bool match = (Kind == fkCommand && command_ == Value) ||
               (Kind == fkHandle && handle_ && reinterpret_cast<UINT_PTR>(handle_) == Value) ||
               (Kind == fkShortCut && parent_ && shortCut_ != 0 && shortCut_ == Value);
  if (match) return this;
  for (TMenuItem* item : items_)
    if (TMenuItem* found = item->FindItem(Value, Kind)) return found;
  return nullptr;
}

// ---- descriptions ----

TComponent* TMenuItem::GetParentComponent() {
  if (parent_ && parent_->menu_) return parent_->menu_;
  return parent_;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  if (parent_) parent_->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(Value))
    menu->GetItems()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(Value))
    item->Add(this);
}

void TMenuItem::GetChildren(TGetChildProc Proc, TComponent* Root) {
  for (TMenuItem* item : std::vector<TMenuItem*>(items_))
    if (item->GetOwner() == Root) Proc(item);
}

void TMenuItem::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* item = dynamic_cast<TMenuItem*>(Child); item && item->parent_ == this) item->SetMenuIndex(Order);
}

// ---- the platform's menu ----

String TMenuItem::GetMenuText() const {
  if (shortCut_ == 0) return caption_;
  String name = ShortCutToText(shortCut_);
  return name.empty() ? caption_ : caption_ + "\t" + name;
}

HMENU TMenuItem::GetHandle() {
  if (handle_ && IsMenu(handle_)) return handle_;
  bool bar = menu_ && !menu_->IsPopup();
  handle_ = bar ? CreateMenu() : CreatePopupMenu();
  AppendEntries(handle_);
  return handle_;
}

void TMenuItem::Changed() {
  if (parent_) parent_->RebuildHandle();
}

void TMenuItem::ChildrenChanged() {
  RebuildHandle();
  Changed();
}

// Refills this item's menu (its children's entries) when it exists; the children's own menus
// are kept (RemoveMenu), so only this level is rebuilt.
void TMenuItem::RebuildHandle() {
  if (GetComponentState().Contains(csDestroying)) return;
  if (handle_ && IsMenu(handle_)) {
    while (GetMenuItemCount(handle_) > 0) RemoveMenu(handle_, 0, MF_BYPOSITION);
    AppendEntries(handle_);
  }
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged(this, true);
}

bool TMenuItem::HasLineReduction() const {
  for (const TMenuItem* i = this; i; i = i->parent_)
    if (i->autoLineReduction_ != maParent) return i->autoLineReduction_ == maAutomatic;
  TMenu* menu = GetParentMenu();
  return !menu || menu->GetAutoLineReduction() == maAutomatic;
}

TCustomImageList* TMenuItem::GetImagesForMe() const {
  for (const TMenuItem* p = parent_; p; p = p->parent_)
    if (p->subMenuImages_) return p->subMenuImages_;
  TMenu* menu = GetParentMenu();
  return menu ? menu->GetImages() : nullptr;
}

// Owner drawing: everything when the menu asks for it; items of pop-ups when there are images to
// show beside them.
bool TMenuItem::IsOwnerDrawn() const {
  TMenu* menu = GetParentMenu();
  if (menu && menu->GetOwnerDraw()) return true;
  bool onBar = parent_ && parent_->menu_ && !parent_->menu_->IsPopup();
  return !onBar && (GetImagesForMe() || (bitmap_ && !bitmap_->GetEmpty()));
}

void TMenuItem::AppendEntries(HMENU Menu) {
  std::vector<TMenuItem*> shown;
  for (TMenuItem* item : items_)
    if (item->visible_) shown.push_back(item);
  if (HasLineReduction()) {
    // No separator first, last or next to another one.
    std::vector<TMenuItem*> reduced;
    for (TMenuItem* item : shown)
      if (!item->IsLine() || (!reduced.empty() && !reduced.back()->IsLine())) reduced.push_back(item);
    if (!reduced.empty() && reduced.back()->IsLine()) reduced.pop_back();
    shown = std::move(reduced);
  }
  const bool bar = menu_ && !menu_->IsPopup();
  UINT position = 0;
  for (TMenuItem* item : shown) {
    MENUITEMINFO info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_SUBMENU;
    info.fType = item->IsLine() ? MFT_SEPARATOR : MFT_STRING;
    if (item->radioItem_) info.fType |= MFT_RADIOCHECK;
    if (item->break_ == mbBreak) info.fType |= MFT_MENUBREAK;
    if (item->break_ == mbBarBreak) info.fType |= MFT_MENUBARBREAK;
    if (item->IsOwnerDrawn()) info.fType |= MFT_OWNERDRAW;
    info.fState = (item->enabled_ ? 0u : UINT(MFS_GRAYED)) | (item->checked_ ? UINT(MFS_CHECKED) : 0u) |
                  (item->default_ ? UINT(MFS_DEFAULT) : 0u);
    info.wID = item->command_;
    info.hSubMenu = item->GetCount() > 0 ? item->GetHandle() : nullptr;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(item);
    info.dwTypeData = bar ? item->caption_ : item->GetMenuText();
    InsertMenuItem(Menu, position++, TRUE, &info);
  }
}

// ---- running ----

void TMenuItem::Click() {
  if (!enabled_) return;
  if (autoCheck_ && !GetComponentState().Contains(csDesigning)) SetChecked(!checked_);
  TBasicAction* action = GetAction();
  if (onClick_ && action && !(onClick_ == action->GetOnExecute()))
    onClick_(this);
  else if (!GetComponentState().Contains(csDesigning) && actionLink_)
    actionLink_->Execute(this);
  else if (onClick_)
    onClick_(this);
}

// ---- owner drawing ----

void TMenuItem::MeasureItem(TCanvas* ACanvas, Integer& Width, Integer& Height) {
  TCustomImageList* images = GetImagesForMe();
  if (IsLine()) {
    Height = GetSystemMetrics(SM_CYMENU) / 2;
  } else {
    Height = std::max<Integer>(ACanvas->TextHeight("Wg") + 6, images ? images->GetHeight() + 4 : 0);
    String shortCut = ShortCutToText(shortCut_);
    Width = kGutter + kTextMargin + ACanvas->TextWidth(StripHotkey(caption_)) +
            (shortCut.empty() ? 0 : kShortCutGap + ACanvas->TextWidth(shortCut)) + kTextMargin;
    if (images) Width += std::max<Integer>(0, images->GetWidth() - kGutter + 4);
  }
  TMenu* menu = GetParentMenu();
  if (menu && menu->GetOwnerDraw() && onMeasureItem_) onMeasureItem_(this, ACanvas, Width, Height);
}

void TMenuItem::DrawItem(TCanvas* ACanvas, TRect ARect, TOwnerDrawState State) {
  TMenu* menu = GetParentMenu();
  bool ownerEvents = menu && menu->GetOwnerDraw();
  if (ownerEvents && onAdvancedDrawItem_)
    onAdvancedDrawItem_(this, ACanvas, ARect, State);
  else if (ownerEvents && onDrawItem_)
    onDrawItem_(this, ACanvas, ARect, State.Contains(odSelected));
  else
    DefaultDrawItem(ACanvas, ARect, State);
}

// The look of an ordinary item, for owner-drawn ones without handlers: the highlight, the image
// (or check mark) in the gutter, the caption with its hotkey underlined, the shortcut on the right.
void TMenuItem::DefaultDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State) {
  bool selected = State.Contains(odSelected) && !IsLine();
  ACanvas->GetBrush()->SetColor(selected ? clHighlight : clMenu);
  ACanvas->FillRect(ARect);
  if (IsLine()) {
    Integer y = (ARect.Top + ARect.Bottom) / 2 - 1;
    ACanvas->GetPen()->SetColor(clBtnShadow);
    ACanvas->MoveTo(ARect.Left + 1, y);
    ACanvas->LineTo(ARect.Right - 1, y);
    ACanvas->GetPen()->SetColor(clBtnHighlight);
    ACanvas->MoveTo(ARect.Left + 1, y + 1);
    ACanvas->LineTo(ARect.Right - 1, y + 1);
    return;
  }
  TCustomImageList* images = GetImagesForMe();
  Integer gutter = images ? std::max<Integer>(kGutter, images->GetWidth() + 4) : kGutter;
  if (images && imageIndex_ >= 0 && imageIndex_ < images->GetCount()) {
    images->Draw(ACanvas, ARect.Left + (gutter - images->GetWidth()) / 2,
                 ARect.Top + (ARect.GetHeight() - images->GetHeight()) / 2, imageIndex_, enabled_);
  } else if (bitmap_ && !bitmap_->GetEmpty()) {
    ACanvas->Draw(ARect.Left + (gutter - bitmap_->GetWidth()) / 2,
                  ARect.Top + (ARect.GetHeight() - bitmap_->GetHeight()) / 2, bitmap_.get());
  } else if (checked_) {
    ACanvas->GetFont()->SetColor(selected ? clHighlightText : clMenuText);
    RECT box = ARect;
    box.Right = box.Left + gutter;
    DrawText(ACanvas->GetHandle(), radioItem_ ? "\u25CF" : "\u2713", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  ACanvas->GetBrush()->SetStyle(bsClear);
  ACanvas->GetFont()->SetColor(!enabled_ ? clGrayText : selected ? clHighlightText : clMenuText);
  RECT text = ARect;
  text.Left += gutter + kTextMargin;
  text.Right -= kTextMargin;
  DrawText(ACanvas->GetHandle(), caption_, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (String shortCut = ShortCutToText(shortCut_); !shortCut.empty())
    DrawText(ACanvas->GetHandle(), shortCut, -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ==== TMenu =============================================================================================

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), items_(std::make_unique<TMenuItem>(nullptr)) {
  items_->menu_ = this;
}

TMenu::~TMenu() = default;

void TMenu::DescribePublished(TPublishedInfo& P) {
  P.Property("AutoHotkeys", &TMenu::GetAutoHotkeys, &TMenu::SetAutoHotkeys).Default(maAutomatic);
  P.Property("AutoLineReduction", &TMenu::GetAutoLineReduction, &TMenu::SetAutoLineReduction).Default(maAutomatic);
  P.Property("BiDiMode", &TMenu::GetBiDiMode, &TMenu::SetBiDiMode).Stored([](TMenu* m) { return !m->parentBiDiMode_; });
  P.Property("Images", &TMenu::GetImages, &TMenu::SetImages);
  P.Property("OwnerDraw", &TMenu::GetOwnerDraw, &TMenu::SetOwnerDraw).Default(false);
  P.Property("ParentBiDiMode", &TMenu::GetParentBiDiMode, &TMenu::SetParentBiDiMode).Default(true);
  P.Event("OnChange", &TMenu::GetOnChange, &TMenu::SetOnChange);
}

void TMenu::SetImages(TCustomImageList* Value) {
  if (images_) images_->RemoveFreeNotification(this);
  images_ = Value;
  if (Value) Value->FreeNotification(this);
  MenuChanged(nullptr, true);
}

void TMenu::SetOwnerDraw(bool Value) {
  if (Value == ownerDraw_) return;
  ownerDraw_ = Value;
  MenuChanged(nullptr, true);
}

void TMenu::SetAutoLineReduction(TMenuAutoFlag Value) {
  if (Value == autoLineReduction_) return;
  autoLineReduction_ = Value;
  MenuChanged(nullptr, true);
}

void TMenu::SetParentBiDiMode(bool Value) {
  parentBiDiMode_ = Value;
  if (Value) biDiMode_ = bdLeftToRight;
}

void TMenu::ParentBiDiModeChanged(TControl* Parent) {
  if (parentBiDiMode_ && Parent) biDiMode_ = Parent->GetBiDiMode();
}

void TMenu::SetWindowHandle(HWND Value) { windowHandle_ = Value; }

// Source nullptr: every level changed (images, owner drawing): the whole tree is refilled.
void TMenu::MenuChanged(TMenuItem* Source, bool Rebuild) {
  if (GetComponentState().Contains(csLoading) || GetComponentState().Contains(csDestroying)) return;
  if (!Source) {
    std::vector<TMenuItem*> pending{items_.get()};
    while (!pending.empty()) {
      TMenuItem* item = pending.back();
      pending.pop_back();
      if (item->handle_ && IsMenu(item->handle_)) {
        while (GetMenuItemCount(item->handle_) > 0) RemoveMenu(item->handle_, 0, MF_BYPOSITION);
        item->AppendEntries(item->handle_);
      }
      for (TMenuItem* child : item->items_) pending.push_back(child);
    }
  }
  if (onChange_) onChange_(this, Source, Rebuild);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == images_) SetImages(nullptr);
}

void TMenu::GetChildren(TGetChildProc Proc, TComponent* Root) { items_->GetChildren(Proc, Root); }

void TMenu::SetChildOrder(TComponent* Child, Integer Order) { items_->SetChildOrder(Child, Order); }

TMenuItem* TMenu::FindItem(UINT_PTR Value, TFindItemKind Kind) const { return items_->FindItem(Value, Kind); }

bool TMenu::IsShortCut(TMessage& Message) {
  if (!windowHandle_ || !IsWindow(windowHandle_)) return false;
  const TShortCut sc = ShortCut(Word(Message.WParam), KeyDataToShiftState(LONG(Message.LParam)));
  // The submenus on the way are clicked first (their handlers set their items' states); when a
  // handler moved or freed the item, the search starts again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    TMenuItem* item = FindItem(sc, fkShortCut);
    if (!item) return false;
    std::vector<TMenuItem*> path;
    for (TMenuItem* p = item->parent_; p && p->parent_; p = p->parent_) path.insert(path.begin(), p);
    bool blocked = false;
    for (TMenuItem* p : path) {
      p->InitiateAction();
      if (!p->GetEnabled()) {
        blocked = true;
        break;
      }
      p->Click();
    }
    if (blocked) return true;
    if (FindItem(sc, fkShortCut) != item) continue;
    item->InitiateAction();
    if (item->GetEnabled()) item->Click();
    return true;
  }
  return true;
}

bool TMenu::DispatchCommand(WORD ACommand) {
  TMenuItem* item = FindItem(ACommand, fkCommand);
  if (!item || item == items_.get()) return false;
  item->Click();
  return true;
}

bool TMenu::DispatchPopup(HMENU AMenu) {
  TMenuItem* item = FindItem(reinterpret_cast<UINT_PTR>(AMenu), fkHandle);
  if (!item) return false;
  if (!GetComponentState().Contains(csDesigning)) item->InitiateActions();
  item->Click();
  return true;
}

void TMenu::OwnerDrawMessage(TMessage& Message, TMenuItem* Item) {
  if (Message.Msg == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    TWindowDC screen(nullptr);
    TDcCanvas canvas(screen.GetDC());
    Integer width = Integer(mis->itemWidth), height = Integer(mis->itemHeight);
    Item->MeasureItem(&canvas.Canvas, width, height);
    mis->itemWidth = UINT(std::max<Integer>(width, 0));
    mis->itemHeight = UINT(std::max<Integer>(height, 0));
  } else {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    TDcCanvas canvas(dis->hDC);
    Item->DrawItem(&canvas.Canvas, dis->rcItem, OwnerDrawStateFromODS(dis->itemState));
  }
  Message.Result = 1;
}

bool TMenu::HandleMenuMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_COMMAND:
      return Message.LParam == 0 && HIWORD(Message.WParam) <= 1 && DispatchCommand(LOWORD(Message.WParam));
    case WM_INITMENUPOPUP: return DispatchPopup(reinterpret_cast<HMENU>(Message.WParam));
    case WM_MENUSELECT: {
      const UINT flags = HIWORD(Message.WParam);
      HMENU menu = reinterpret_cast<HMENU>(Message.LParam);
      if (flags == 0xFFFF && !menu) {  // the menu closed
        if (Application) Application->SetHint(String());
        return false;
      }
      TMenuItem* item = (flags & MF_POPUP)
                            ? FindItem(reinterpret_cast<UINT_PTR>(GetSubMenu(menu, LOWORD(Message.WParam))), fkHandle)
                            : FindItem(LOWORD(Message.WParam), fkCommand);
      if (!item) return false;
      if (Application) Application->SetHint(GetLongHint(item->GetHint()));
      return true;
    }
    case WM_MEASUREITEM:
    case WM_DRAWITEM: {
      // Both records start with the control type and, for menus, the item's command.
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
      if (!mis || mis->CtlType != ODT_MENU) return false;
      TMenuItem* item = FindItem(mis->itemID, fkCommand);
      if (!item) return false;
      OwnerDrawMessage(Message, item);
      return true;
    }
  }
  return false;
}

// ==== TMainMenu ==========================================================================================

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() { SetWindowHandle(nullptr); }

void TMainMenu::DescribePublished(TPublishedInfo& P) {
  P.Property("AutoMerge", &TMainMenu::GetAutoMerge, &TMainMenu::SetAutoMerge).Default(false);
}

void TMainMenu::SetWindowHandle(HWND Value) {
  HWND old = windowHandle_;
  if (old && old != Value && IsWindow(old) && GetMenu(old) == GetItems()->handle_) ::SetMenu(old, nullptr);
  TMenu::SetWindowHandle(Value);
  if (!Value) return;
  ParentBiDiModeChanged(FindControl(Value));
  ::SetMenu(Value, GetHandle());
}

void TMainMenu::MenuChanged(TMenuItem* Source, bool Rebuild) {
  if (GetComponentState().Contains(csDestroying)) return;
  TMenu::MenuChanged(Source, Rebuild);
  if (windowHandle_ && IsWindow(windowHandle_) && GetMenu(windowHandle_) == GetItems()->handle_)
    DrawMenuBar(windowHandle_);
}

// ==== Pop-up menus =======================================================================================

namespace {

// The pop-up menus alive, and the hidden window that hears their commands while one is tracked.
struct TPopupList {
  ~TPopupList() {
    if (Window) DeallocateHWnd(Window);
  }
  TListenerList<TPopupMenu> Menus;
  HWND Window = nullptr;

  void Add(TPopupMenu* Menu) {
    if (Menus.IsEmpty()) EnsureWindow();
    Menus.Add(Menu);
  }
  // The window is a top-level window: made again when something destroyed it.
  HWND EnsureWindow() {
    if (!Window || !IsWindow(Window)) Window = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
    return Window;
  }
  void Remove(TPopupMenu* Menu) {
    Menus.Remove(Menu);
    if (Menus.IsEmpty() && Window) {
      DeallocateHWnd(Window);
      Window = nullptr;
    }
  }
  // A menu's handler may free menus or make new ones: each menu still listed is asked once.
  void WndProc(TMessage& Message) {
    bool handled = false;
    auto ask = [&] {
      for (const auto& entry : Menus.Snapshot())
        if (Menus.IsListed(entry) && entry.Listener->HandleMenuMessage(Message)) {
          handled = true;
          return;
        }
    };
    if (!HandleExceptionsOf(nullptr, ask) || handled) return;
    Message.Result = DefWindowProc(Window, Message.Msg, Message.WParam, Message.LParam);
  }
};

constinit TUnitObject<TPopupList> gPopupList;

}  // namespace

constinit TUnit MenusUnit("Menus", {}, MakeUnitObject<gPopupList>, FreeUnitObject<gPopupList>);

namespace {
TPopupList& PopupList() { return gPopupList.In(MenusUnit); }
}  // namespace

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {
  PopupList().Add(this);
  windowHandle_ = PopupList().Window;
}

TPopupMenu::~TPopupMenu() {
  if (gPopupList.Exists()) PopupList().Remove(this);
}

void TPopupMenu::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TPopupMenu::GetAlignment, &TPopupMenu::SetAlignment).Default(paLeft);
  P.Property("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
  P.Property("HelpContext", &TPopupMenu::GetHelpContext, &TPopupMenu::SetHelpContext).Default(0);
  P.Property("TrackButton", &TPopupMenu::GetTrackButton, &TPopupMenu::SetTrackButton).Default(tbRightButton);
  P.Event("OnClose", &TPopupMenu::GetOnClose, &TPopupMenu::SetOnClose);
  P.Event("OnPopup", &TPopupMenu::GetOnPopup, &TPopupMenu::SetOnPopup);
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
  popupComponent_ = Value;
  if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::DoPopup(TObject* Sender) {
  if (onPopup_) onPopup_(Sender);
}

void TPopupMenu::DoClose() {
  if (onClose_) onClose_(this);
}

// OnPopup, or an item's handler run while the menu is tracked (a submenu's OnClick as it opens),
// may free the menu: nothing of it is used after that.
void TPopupMenu::Popup(Integer X, Integer Y) {
  popupPoint_ = {X, Y};
  windowHandle_ = PopupList().EnsureWindow();
  TComponentLife life(this);
  DoPopup(this);
  if (!life.IsAlive()) return;
  static const UINT align[2][3] = {{TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN},
                                   {TPM_RIGHTALIGN, TPM_LEFTALIGN, TPM_CENTERALIGN}};
  UINT flags =
      align[IsRightToLeft() ? 1 : 0][alignment_] | (trackButton_ == tbRightButton ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON);
  TrackPopupMenu(GetHandle(), flags, X, Y, 0, windowHandle_, nullptr);
  if (life.IsAlive()) DoClose();
}

void TPopupMenu::Popup(Integer X, Integer Y, TControl* AComponent) {
  if (HWND captured = GetCapture()) SendMessage(captured, WM_CANCELMODE, 0, 0);
  SetPopupComponent(AComponent);
  ParentBiDiModeChanged(AComponent);
  Popup(X, Y);
}

// ==== Building menus in code ==============================================================================

TMenuItem* NewItem(const String& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled, TNotifyEvent AOnClick,
                   Integer hCtx, const String& AName) {
  auto* item = new TMenuItem(nullptr);
  item->SetName(AName);
  item->SetCaption(ACaption);
  item->SetShortCut(AShortCut);
  item->SetChecked(AChecked);
  item->SetEnabled(AEnabled);
  item->SetHelpContext(hCtx);
  item->SetOnClick(AOnClick);
  return item;
}

TMenuItem* NewSubMenu(const String& ACaption, Integer hCtx, const String& AName, const std::vector<TMenuItem*>& Items,
                      bool AEnabled) {
  TMenuItem* item = NewItem(ACaption, 0, false, AEnabled, TNotifyEvent(), hCtx, AName);
  item->Add(Items);
  return item;
}

TMenuItem* NewLine() { return NewItem("-", 0, false, true, TNotifyEvent()); }

TMainMenu* NewMenu(TComponent* Owner, const String& AName, const std::vector<TMenuItem*>& Items) {
  auto* menu = new TMainMenu(Owner);
  menu->SetName(AName);
  menu->GetItems()->Add(Items);
  return menu;
}

TPopupMenu* NewPopupMenu(TComponent* Owner, const String& AName, TPopupAlignment Alignment, bool AutoPopup,
                         const std::vector<TMenuItem*>& Items) {
  auto* menu = new TPopupMenu(Owner);
  menu->SetName(AName);
  menu->SetAlignment(Alignment);
  menu->SetAutoPopup(AutoPopup);
  menu->GetItems()->Add(Items);
  return menu;
}

void RegisterMenuClasses() {
  RegisterClasses(
      {TMenuItem::StaticClass(), TMenu::StaticClass(), TMainMenu::StaticClass(), TPopupMenu::StaticClass()});
}

VCL_IMPLEMENT_CLASS(TMenuItem)
VCL_IMPLEMENT_CLASS(TMenuActionLink)
VCL_IMPLEMENT_CLASS(TMenu)
VCL_IMPLEMENT_CLASS(TMainMenu)
VCL_IMPLEMENT_CLASS(TPopupMenu)
