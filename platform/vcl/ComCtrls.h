#pragma once
// The common controls of the class library, over the window classes of CommCtrl.h: the tool bar
// with its tool buttons, the status bar with its panels, the tree view with its nodes, the
// date-time picker, the month calendar, the up-down control and the progress bar.
//
// Each control keeps what it shows (buttons, panels, nodes, dates, positions) itself and hands it
// to its window whenever the window is (re)created, so a control works without a window (while a
// description is read) and keeps everything across RecreateWnd. Notifications of the windows come
// back as CN_COMMAND / CN_NOTIFY / CN_DRAWITEM / CN_HSCROLL / CN_VSCROLL and become the events.

#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/ImgList.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Controls.h"
#include "platform/windows/CommCtrl.h"

using TImageIndex = Integer;
class TToolBar;
class TStatusBar;
class TTreeNode;
class TTreeNodes;
class TCustomTreeView;

// Registers the classes of this unit with the class registry (the form reader creates them).
void RegisterComCtrlsClasses();

// A reference from a control to an image list: follows the list's changes and clears itself when
// the list is destroyed (the owner control forwards its Notification to Removed).
class TImageListRef {
public:
  TImageListRef(TComponent* Owner, std::function<void()> Changed);
  ~TImageListRef();
  TImageListRef(const TImageListRef&) = delete;
  TImageListRef& operator=(const TImageListRef&) = delete;
  TCustomImageList* Get() const { return list_; }
  void Set(TCustomImageList* Value);
  // Call from Notification(opRemove): true when the removed component was this list.
  bool Removed(TComponent* AComponent);

private:
  TComponent* owner_;
  std::function<void()> changed_;
  TCustomImageList* list_ = nullptr;
  std::unique_ptr<TChangeLink> link_;
};

// ==== Tool bar ====================================================================================
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
VCL_ENUM_TYPEINFO(TToolButtonStyle, "tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider")
enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
VCL_ENUM_TYPEINFO(TEdgeBorder, "ebLeft", "ebTop", "ebRight", "ebBottom")
using TEdgeBorders = Set<TEdgeBorder>;
enum TEdgeStyle { esNone, esRaised, esLowered };
VCL_ENUM_TYPEINFO(TEdgeStyle, "esNone", "esRaised", "esLowered")

// A button of a tool bar. It is a child control of the bar placed over the bar's button of the
// same position; the bar's window draws and clicks it (OnClick comes from the window's command).
// Mouse events (OnMouseDown/Up/Move) fire as for other controls.
class TToolButton : public TGraphicControl {
  VCL_DECLARE_CLASS(TToolButton, TGraphicControl)
public:
  explicit TToolButton(TComponent* AOwner);
  ~TToolButton() override;
  static void DescribePublished(TPublishedInfo& P);

  TToolButtonStyle GetStyle() const { return style_; }
  void SetStyle(TToolButtonStyle Value);
  bool GetGrouped() const { return grouped_; }
  void SetGrouped(bool Value);
  // Down: checked (check buttons) or held pressed. Putting a grouped button down raises the others
  // of its group.
  bool GetDown() const { return down_; }
  void SetDown(bool Value);
  // A grouped check button that is down rises again when clicked (otherwise it stays down).
  bool GetAllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool Value) { allowAllUp_ = Value; }
  TImageIndex GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(TImageIndex Value);
  bool GetIndeterminate() const { return indeterminate_; }
  void SetIndeterminate(bool Value);
  bool GetMarked() const { return marked_; }
  void SetMarked(bool Value);
  // The bar starts a new row after this button.
  bool GetWrap() const { return wrap_; }
  void SetWrap(bool Value);
  // A component implementing IPopupMenu shown below the button by its drop-down arrow.
  TComponent* GetDropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(TComponent* Value);
  // Shows the drop-down menu below the button; false when there is none.
  bool CheckMenuDropdown();
  // The position among the bar's buttons; -1 outside a bar.
  Integer GetIndex() const;
  TToolBar* GetToolBar() const;

protected:
  friend class TToolBar;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetTextValue(const String& Value) override;
  void CMEnabledChanged(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);

public:
  static void DescribeMessages(TMessageMapBuilder<TToolButton>& M);

private:
  void Changed();
  TToolButtonStyle style_ = tbsButton;
  bool grouped_ = false, down_ = false, allowAllUp_ = false, indeterminate_ = false;
  bool marked_ = false, wrap_ = false;
  TImageIndex imageIndex_ = -1;
  TComponent* dropdownMenu_ = nullptr;
};

class TToolBar : public TWinControl {
  VCL_DECLARE_CLASS(TToolBar, TWinControl)
public:
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TToolBar>& M);

  // The bar's items in order: tool buttons and other controls placed on the bar (a control that is
  // not a tool button takes a gap of its width). GetButton gives nullptr for such a control.
  Integer GetButtonCount() const { return Integer(items_.size()); }
  TToolButton* GetButton(Integer Index) const;
  TControl* GetItem(Integer Index) const;
  Integer IndexOfItem(const TControl* Control) const;
  // Rows the buttons take (1 with no wrapping).
  Integer GetRowCount();

  TCustomImageList* GetImages() const { return images_.Get(); }
  void SetImages(TCustomImageList* Value) { images_.Set(Value); }
  TCustomImageList* GetHotImages() const { return hotImages_.Get(); }
  void SetHotImages(TCustomImageList* Value) { hotImages_.Set(Value); }
  TCustomImageList* GetDisabledImages() const { return disabledImages_.Get(); }
  void SetDisabledImages(TCustomImageList* Value) { disabledImages_.Set(Value); }
  bool GetShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool Value);
  bool GetList() const { return list_; }
  void SetList(bool Value);
  bool GetFlat() const { return flat_; }
  void SetFlat(bool Value);
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool Value);
  bool GetWrapable() const { return wrapable_; }
  void SetWrapable(bool Value);
  Integer GetButtonWidth() const { return buttonWidth_; }
  void SetButtonWidth(Integer Value);
  Integer GetButtonHeight() const { return buttonHeight_; }
  void SetButtonHeight(Integer Value);
  Integer GetIndent() const { return indent_; }
  void SetIndent(Integer Value);
  TEdgeBorders GetEdgeBorders() const { return edgeBorders_; }
  void SetEdgeBorders(TEdgeBorders Value);
  TEdgeStyle GetEdgeInner() const { return edgeInner_; }
  void SetEdgeInner(TEdgeStyle Value);
  TEdgeStyle GetEdgeOuter() const { return edgeOuter_; }
  void SetEdgeOuter(TEdgeStyle Value);
  void SetAutoSize(bool Value) override;
  // Whether the buttons run from the right edge leftwards (right-to-left reading); each
  // FlipChildren turns the bar round, as it moves the children of other controls across.
  bool IsMirrored() const { return mirrored_; }
  void FlipChildren(bool AllLevels) override;

  void GetChildren(TGetChildProc Proc, TComponent* Root) override;

protected:
  friend class TToolButton;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  // Gives the window every item again and places the controls over their buttons.
  void UpdateButtons();
  // One button's state after a change of its properties.
  void ButtonChanged(TToolButton* Button);
  void CNCommand(TMessage& Message);
  void CNNotify(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void WMSize(TMessage& Message);

private:
  void SyncItems(TControl* Moved);
  Integer PositionIndex(const TControl* Control) const;
  TBBUTTON ButtonOf(Integer Index, String& Text) const;
  void PlaceControls();
  void ReadDownStates();
  void UpdateImageLists();
  void RecreateIfWindow();
  TRect GetEdgeSizes() const;

  std::vector<TControl*> items_;
  std::vector<TRect> placed_;  // where PlaceControls put each item (to tell a move by the program)
  TImageListRef images_, hotImages_, disabledImages_;
  bool showCaptions_ = false, list_ = false, flat_ = false, transparent_ = false;
  bool wrapable_ = true, mirrored_ = false;
  Integer buttonWidth_ = 23, buttonHeight_ = 22, indent_ = 0;
  TEdgeBorders edgeBorders_{ebTop};
  TEdgeStyle edgeInner_ = esRaised, edgeOuter_ = esLowered;
  bool placing_ = false;
};

// ==== Status bar ==================================================================================
enum TStatusPanelStyle { psText, psOwnerDraw };
VCL_ENUM_TYPEINFO(TStatusPanelStyle, "psText", "psOwnerDraw")
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
VCL_ENUM_TYPEINFO(TStatusPanelBevel, "pbNone", "pbLowered", "pbRaised")

class TStatusPanel : public TCollectionItem {
  VCL_DECLARE_CLASS(TStatusPanel, TCollectionItem)
public:
  // The bar hears about the panel once it is whole.
  explicit TStatusPanel(TCollection* Collection) : TCollectionItem(Collection) { Changed(true); }
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  String GetDisplayName() override { return text_.empty() ? TCollectionItem::GetDisplayName() : text_; }

  const String& GetText() const { return text_; }
  void SetText(const String& Value);
  Integer GetWidth() const { return width_; }
  void SetWidth(Integer Value);
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TStatusPanelBevel GetBevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel Value);
  TStatusPanelStyle GetStyle() const { return style_; }
  void SetStyle(TStatusPanelStyle Value);

private:
  String text_;
  Integer width_ = 50;
  TAlignment alignment_ = taLeftJustify;
  TStatusPanelBevel bevel_ = pbLowered;
  TStatusPanelStyle style_ = psText;
};

class TStatusPanels : public TCollection {
  VCL_DECLARE_CLASS(TStatusPanels, TCollection)
public:
  explicit TStatusPanels(TStatusBar* StatusBar);
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* GetItem(Integer Index) const { return static_cast<TStatusPanel*>(TCollection::GetItem(Index)); }
  TPersistent* GetOwner() const override;

protected:
  void Update(TCollectionItem* Item) override;

private:
  TStatusBar* statusBar_;
};

using TDrawPanelEvent = TEvent<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TStatusBar : public TWinControl {
  VCL_DECLARE_CLASS(TStatusBar, TWinControl)
public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TStatusBar>& M);

  TStatusPanels* GetPanels() const { return panels_.get(); }
  void SetPanels(TStatusPanels* Value) { panels_->Assign(Value); }
  bool GetSimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool Value);
  const String& GetSimpleText() const { return simpleText_; }
  void SetSimpleText(const String& Value);
  bool GetSizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool Value);
  // Kept for descriptions; showing the application's hints is not built.
  bool GetAutoHint() const { return autoHint_; }
  void SetAutoHint(bool Value) { autoHint_ = Value; }
  TCanvas* GetCanvas() const { return canvas_.get(); }

  TDrawPanelEvent GetOnDrawPanel() const { return onDrawPanel_; }
  void SetOnDrawPanel(const TDrawPanelEvent& Value) { onDrawPanel_ = Value; }

protected:
  friend class TStatusPanels;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  virtual void DrawPanel(TStatusPanel* Panel, const TRect& Rect);
  void UpdatePanels();
  void UpdatePanel(Integer Index);
  void CNDrawItem(TMessage& Message);

private:
  TDrawPanelEvent onDrawPanel_;
  std::unique_ptr<TStatusPanels> panels_;
  std::unique_ptr<TCanvas> canvas_;
  bool simplePanel_ = false, sizeGrip_ = true, autoHint_ = false;
  String simpleText_;
};

// ==== Tree view ===================================================================================
enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };
VCL_ENUM_TYPEINFO(TNodeAttachMode, "naAdd", "naAddFirst", "naAddChild", "naAddChildFirst", "naInsert")
enum TSortType { stNone, stData, stText, stBoth };
VCL_ENUM_TYPEINFO(TSortType, "stNone", "stData", "stText", "stBoth")
enum THitTest {
  htAbove,
  htBelow,
  htNowhere,
  htOnItem,
  htOnButton,
  htOnIcon,
  htOnIndent,
  htOnLabel,
  htOnRight,
  htOnStateIcon,
  htToLeft,
  htToRight
};
VCL_ENUM_TYPEINFO(THitTest, "htAbove", "htBelow", "htNowhere", "htOnItem", "htOnButton", "htOnIcon", "htOnIndent",
                  "htOnLabel", "htOnRight", "htOnStateIcon", "htToLeft", "htToRight")
using THitTests = Set<THitTest>;

class TTreeNodes : public TPersistent {
  VCL_DECLARE_CLASS(TTreeNodes, TPersistent)
public:
  explicit TTreeNodes(TCustomTreeView* AOwner);
  ~TTreeNodes() override;
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;  // the tree view

  Integer GetCount() const { return count_; }
  // Depth-first position (the AbsoluteIndex); EListError when out of range.
  TTreeNode* GetItem(Integer Index) const;
  TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front(); }

  // Sibling is a node of the level to add to (nullptr: the top level).
  TTreeNode* Add(TTreeNode* Sibling, const String& S) { return AddObject(Sibling, S, nullptr); }
  TTreeNode* AddObject(TTreeNode* Sibling, const String& S, void* Ptr);
  TTreeNode* AddFirst(TTreeNode* Sibling, const String& S) { return AddObjectFirst(Sibling, S, nullptr); }
  TTreeNode* AddObjectFirst(TTreeNode* Sibling, const String& S, void* Ptr);
  TTreeNode* AddChild(TTreeNode* Parent, const String& S) { return AddChildObject(Parent, S, nullptr); }
  TTreeNode* AddChildObject(TTreeNode* Parent, const String& S, void* Ptr);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const String& S) { return AddChildObjectFirst(Parent, S, nullptr); }
  TTreeNode* AddChildObjectFirst(TTreeNode* Parent, const String& S, void* Ptr);
  // Before Sibling (nullptr: at the end of the top level).
  TTreeNode* Insert(TTreeNode* Sibling, const String& S) { return InsertObject(Sibling, S, nullptr); }
  TTreeNode* InsertObject(TTreeNode* Sibling, const String& S, void* Ptr);
  void Delete(TTreeNode* Node);
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  Integer GetUpdateCount() const { return updateCount_; }
  TTreeNode* GetNode(HTREEITEM ItemId) const;

private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  TTreeNode* NewNode(const String& S, void* Ptr);
  TTreeNode* Attach(TTreeNode* Node, TTreeNode* Relative, TNodeAttachMode Mode);
  std::vector<TTreeNode*>& SiblingsOf(TTreeNode* Parent);
  void Detach(TTreeNode* Node);
  void Destroy(TTreeNode* Node);
  void InsertIntoWindow(TTreeNode* Node);
  void RemoveFromWindow(TTreeNode* Node);
  void ForgetHandles(TTreeNode* Node);
  void SortSiblings(TTreeNode* Parent, const std::function<bool(TTreeNode*, TTreeNode*)>& Less, bool Recurse);
  void ReorderWindow(TTreeNode* Parent);

  TCustomTreeView* owner_;
  std::vector<TTreeNode*> roots_;
  Integer count_ = 0;
  Integer updateCount_ = 0;
};

class TTreeNode : public TPersistent {
  VCL_DECLARE_CLASS(TTreeNode, TPersistent)
public:
  explicit TTreeNode(TTreeNodes* AOwner);
  ~TTreeNode() override;
  void Assign(TPersistent* Source) override;

  TTreeNodes* GetOwner() const override { return owner_; }
  TCustomTreeView* GetTreeView() const;
  HTREEITEM GetItemId() const { return handle_; }
  const String& GetText() const { return text_; }
  void SetText(const String& Value);
  void* GetData() const { return data_; }
  void SetData(void* Value) { data_ = Value; }
  TImageIndex GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(TImageIndex Value);
  TImageIndex GetSelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(TImageIndex Value);
  // Any integer is kept; only 0..14 show a state image.
  Integer GetStateIndex() const { return stateIndex_; }
  void SetStateIndex(Integer Value);
  bool GetExpanded() const { return expanded_; }
  void SetExpanded(bool Value);
  bool GetSelected() const;
  void SetSelected(bool Value);
  bool GetFocused() const { return GetSelected(); }
  void SetFocused(bool Value) { SetSelected(Value); }
  // Whether the node shows a button: it has children, or HasChildren was set.
  bool GetHasChildren() const { return hasChildren_ || !children_.empty(); }
  void SetHasChildren(bool Value);
  TTreeNode* GetParent() const { return parent_; }
  Integer GetCount() const { return Integer(children_.size()); }
  TTreeNode* GetItem(Integer Index) const;  // EListError when out of range
  Integer GetIndex() const;
  Integer GetLevel() const;
  Integer GetAbsoluteIndex() const;
  bool GetDeleting() const { return deleting_; }
  bool IsVisible() const;  // every ancestor is expanded

  TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front(); }
  TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back(); }
  TTreeNode* GetNext() const;  // depth first, all nodes
  TTreeNode* GetPrev() const;
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;
  TTreeNode* GetNextChild(TTreeNode* Value) const { return Value ? Value->GetNextSibling() : nullptr; }
  bool HasAsParent(const TTreeNode* Value) const;

  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  void MakeVisible();
  // Starts editing the label (the window must exist); false when refused.
  bool EditText();
  void EndEdit(bool Cancel);
  void Delete();
  void DeleteChildren();
  // Moves the node (with its children) relative to Destination; Destination may not be the node
  // or one of its descendants (EInvalidOperation).
  virtual void MoveTo(TTreeNode* Destination, TNodeAttachMode Mode);
  // The node's row (TextOnly: its label) in client coordinates; empty when it is not shown.
  TRect DisplayRect(bool TextOnly) const;
  bool AlphaSort(bool ARecurse = false);

private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  TTreeNodes* owner_;
  TTreeNode* parent_ = nullptr;
  std::vector<TTreeNode*> children_;
  HTREEITEM handle_ = nullptr;
  String text_;
  void* data_ = nullptr;
  TImageIndex imageIndex_ = -1, selectedIndex_ = -1;
  Integer stateIndex_ = -1;
  bool expanded_ = false, hasChildren_ = false, deleting_ = false;
};

using TTVCompare = std::function<Integer(TTreeNode* Node1, TTreeNode* Node2, LPARAM Data)>;

using TTVChangingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVChangedEvent = TEvent<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = TEvent<void(TObject* Sender, TTreeNode* Node)>;
using TTVEditingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = TEvent<void(TObject* Sender, TTreeNode* Node, String& S)>;
using TTVCompareEvent =
    TEvent<void(TObject* Sender, TTreeNode* Node1, TTreeNode* Node2, Integer Data, Integer& Compare)>;

class TCustomTreeView : public TWinControl {
  VCL_DECLARE_CLASS(TCustomTreeView, TWinControl)
public:
  explicit TCustomTreeView(TComponent* AOwner);
  ~TCustomTreeView() override;
  static void DescribeMessages(TMessageMapBuilder<TCustomTreeView>& M);

  TTreeNodes* GetItems() const { return items_.get(); }
  void SetItems(TTreeNodes* Value) { items_->Assign(Value); }
  TTreeNode* GetSelected() const { return selected_; }
  // Selects the node (nullptr: none) as a user would: OnChanging may refuse.
  void SetSelected(TTreeNode* Value);
  TTreeNode* GetTopItem();
  void SetTopItem(TTreeNode* Value);
  TTreeNode* GetDropTarget() const { return dropTarget_; }
  void SetDropTarget(TTreeNode* Value);
  bool GetShowButtons() const { return showButtons_; }
  void SetShowButtons(bool Value) { SetStyleFlag(showButtons_, Value); }
  bool GetShowLines() const { return showLines_; }
  void SetShowLines(bool Value) { SetStyleFlag(showLines_, Value); }
  bool GetShowRoot() const { return showRoot_; }
  void SetShowRoot(bool Value) { SetStyleFlag(showRoot_, Value); }
  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { SetStyleFlag(readOnly_, Value); }
  bool GetHideSelection() const { return hideSelection_; }
  void SetHideSelection(bool Value) { SetStyleFlag(hideSelection_, Value); }
  bool GetRowSelect() const { return rowSelect_; }
  void SetRowSelect(bool Value) { SetStyleFlag(rowSelect_, Value); }
  bool GetHotTrack() const { return hotTrack_; }
  void SetHotTrack(bool Value) { SetStyleFlag(hotTrack_, Value); }
  bool GetToolTips() const { return toolTips_; }
  void SetToolTips(bool Value) { SetStyleFlag(toolTips_, Value); }
  bool GetAutoExpand() const { return autoExpand_; }
  void SetAutoExpand(bool Value) { SetStyleFlag(autoExpand_, Value); }
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  TCustomImageList* GetImages() const { return images_.Get(); }
  void SetImages(TCustomImageList* Value) { images_.Set(Value); }
  TCustomImageList* GetStateImages() const { return stateImages_.Get(); }
  void SetStateImages(TCustomImageList* Value) { stateImages_.Set(Value); }
  Integer GetIndent() const { return indent_; }
  void SetIndent(Integer Value);
  TSortType GetSortType() const { return sortType_; }
  void SetSortType(TSortType Value);
  bool GetIsEditing() const;

  // Sorts by text (OnCompare decides when assigned) the top level, and with ARecurse every level.
  bool AlphaSort(bool ARecurse = true);
  bool CustomSort(const TTVCompare& SortProc, LPARAM Data, bool ARecurse = true);
  void FullExpand();
  void FullCollapse();
  TTreeNode* GetNodeAt(Integer X, Integer Y);
  THitTests GetHitTestInfoAt(Integer X, Integer Y);

  TTVChangingEvent GetOnChanging() const { return onChanging_; }
  void SetOnChanging(const TTVChangingEvent& Value) { onChanging_ = Value; }
  TTVChangedEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TTVChangedEvent& Value) { onChange_ = Value; }
  TTVExpandingEvent GetOnExpanding() const { return onExpanding_; }
  void SetOnExpanding(const TTVExpandingEvent& Value) { onExpanding_ = Value; }
  TTVExpandedEvent GetOnExpanded() const { return onExpanded_; }
  void SetOnExpanded(const TTVExpandedEvent& Value) { onExpanded_ = Value; }
  TTVCollapsingEvent GetOnCollapsing() const { return onCollapsing_; }
  void SetOnCollapsing(const TTVCollapsingEvent& Value) { onCollapsing_ = Value; }
  TTVExpandedEvent GetOnCollapsed() const { return onCollapsed_; }
  void SetOnCollapsed(const TTVExpandedEvent& Value) { onCollapsed_ = Value; }
  TTVEditingEvent GetOnEditing() const { return onEditing_; }
  void SetOnEditing(const TTVEditingEvent& Value) { onEditing_ = Value; }
  TTVEditedEvent GetOnEdited() const { return onEdited_; }
  void SetOnEdited(const TTVEditedEvent& Value) { onEdited_ = Value; }
  TTVExpandedEvent GetOnDeletion() const { return onDeletion_; }
  void SetOnDeletion(const TTVExpandedEvent& Value) { onDeletion_ = Value; }
  TTVExpandedEvent GetOnGetImageIndex() const { return onGetImageIndex_; }
  void SetOnGetImageIndex(const TTVExpandedEvent& Value) { onGetImageIndex_ = Value; }
  TTVExpandedEvent GetOnGetSelectedIndex() const { return onGetSelectedIndex_; }
  void SetOnGetSelectedIndex(const TTVExpandedEvent& Value) { onGetSelectedIndex_ = Value; }
  TTVCompareEvent GetOnCompare() const { return onCompare_; }
  void SetOnCompare(const TTVCompareEvent& Value) { onCompare_ = Value; }

protected:
  friend class TTreeNode;
  friend class TTreeNodes;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CNNotify(TMessage& Message);
  virtual bool CanChange(TTreeNode* Node);
  virtual void Change(TTreeNode* Node);
  virtual bool CanExpand(TTreeNode* Node);
  virtual void Expand(TTreeNode* Node);
  virtual bool CanCollapse(TTreeNode* Node);
  virtual void Collapse(TTreeNode* Node);
  virtual bool CanEdit(TTreeNode* Node);
  virtual void Edit(TTreeNode* Node, String& S);
  virtual void Delete(TTreeNode* Node);
  virtual void GetImageIndex(TTreeNode* Node);
  virtual void GetSelectedIndex(TTreeNode* Node);
  // Negative, zero or positive as Node1 sorts before, with or after Node2.
  Integer CompareNodes(TTreeNode* Node1, TTreeNode* Node2);
  bool IsSyncing() const { return syncing_ > 0; }

private:
  TTVChangingEvent onChanging_;
  TTVChangedEvent onChange_;
  TTVExpandingEvent onExpanding_;
  TTVExpandedEvent onExpanded_;
  TTVCollapsingEvent onCollapsing_;
  TTVExpandedEvent onCollapsed_;
  TTVEditingEvent onEditing_;
  TTVEditedEvent onEdited_;
  TTVExpandedEvent onDeletion_;
  TTVExpandedEvent onGetImageIndex_;
  TTVExpandedEvent onGetSelectedIndex_;
  TTVCompareEvent onCompare_;
  void SetStyleFlag(bool& Flag, bool Value);
  void NodeSelected(TTreeNode* Node);
  void ApplyImageLists();
  bool IsKeptSorted() const { return sortType_ == stText || sortType_ == stBoth; }

  std::unique_ptr<TTreeNodes> items_;
  TTreeNode* selected_ = nullptr;
  TTreeNode* dropTarget_ = nullptr;
  TImageListRef images_, stateImages_;
  bool showButtons_ = true, showLines_ = true, showRoot_ = true, readOnly_ = false;
  bool hideSelection_ = true, rowSelect_ = false, hotTrack_ = false, toolTips_ = true;
  bool autoExpand_ = false;
  TBorderStyle borderStyle_ = bsSingle;
  Integer indent_ = 19;
  TSortType sortType_ = stNone;
  Integer syncing_ = 0;       // the window is being filled: its notifications are echoes
  Integer manualExpand_ = 0;  // a node expands by the program: the node fires the events itself
};

class TTreeView : public TCustomTreeView {
  VCL_DECLARE_CLASS(TTreeView, TCustomTreeView)
public:
  explicit TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
};

// ==== Date-time picker and month calendar =========================================================
enum TDateTimeKind { dtkDate, dtkTime };
VCL_ENUM_TYPEINFO(TDateTimeKind, "dtkDate", "dtkTime")
enum TDTDateMode { dmComboBox, dmUpDown };
VCL_ENUM_TYPEINFO(TDTDateMode, "dmComboBox", "dmUpDown")
enum TDTDateFormat { dfShort, dfLong };
VCL_ENUM_TYPEINFO(TDTDateFormat, "dfShort", "dfLong")
enum TCalDayOfWeek {
  dowMonday,
  dowTuesday,
  dowWednesday,
  dowThursday,
  dowFriday,
  dowSaturday,
  dowSunday,
  dowLocaleDefault
};
VCL_ENUM_TYPEINFO(TCalDayOfWeek, "dowMonday", "dowTuesday", "dowWednesday", "dowThursday", "dowFriday", "dowSaturday",
                  "dowSunday", "dowLocaleDefault")

VELMORA_EXCEPTION(EDateTimeError, Exception)

// What the picker and the calendar share: a date inside an optional range (0: no limit).
class TCommonCalendar : public TWinControl {
  VCL_DECLARE_CLASS(TCommonCalendar, TWinControl)
public:
  explicit TCommonCalendar(TComponent* AOwner);
  TDateTime GetMinDate() const { return minDate_; }
  void SetMinDate(TDateTime Value);
  TDateTime GetMaxDate() const { return maxDate_; }
  void SetMaxDate(TDateTime Value);

protected:
  void Loaded() override;
  // EDateTimeError when Value lies outside the range (dates compared without their time).
  void CheckRange(TDateTime Value) const;
  // The range to the window (MCM_SETRANGE or DTM_SETRANGE, which the class sets).
  void SendRange();
  UINT rangeMessage_ = 0;
  TDateTime minDate_ = 0, maxDate_ = 0;
};

class TDateTimePicker : public TCommonCalendar {
  VCL_DECLARE_CLASS(TDateTimePicker, TCommonCalendar)
public:
  explicit TDateTimePicker(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TDateTimePicker>& M);

  // Date keeps the time of day, Time keeps the date.
  TDateTime GetDate() const { return DateOf(dateTime_); }
  void SetDate(TDateTime Value);
  TDateTime GetTime() const { return TimeOf(dateTime_); }
  void SetTime(TDateTime Value);
  TDateTime GetDateTime() const { return dateTime_; }
  void SetDateTime(TDateTime Value);
  TDateTimeKind GetKind() const { return kind_; }
  void SetKind(TDateTimeKind Value);
  TDTDateFormat GetDateFormat() const { return dateFormat_; }
  void SetDateFormat(TDTDateFormat Value);
  TDTDateMode GetDateMode() const { return dateMode_; }
  void SetDateMode(TDTDateMode Value);
  bool GetShowCheckbox() const { return showCheckbox_; }
  void SetShowCheckbox(bool Value);
  bool GetChecked() const { return checked_; }
  void SetChecked(bool Value);
  // A custom display format ("yyyy-MM-dd HH:mm"); empty: the one Kind and DateFormat choose.
  const String& GetFormat() const { return format_; }
  void SetFormat(const String& Value);
  bool GetDroppedDown() const { return droppedDown_; }

  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }
  TNotifyEvent GetOnDropDown() const { return onDropDown_; }
  void SetOnDropDown(const TNotifyEvent& Value) { onDropDown_ = Value; }
  TNotifyEvent GetOnCloseUp() const { return onCloseUp_; }
  void SetOnCloseUp(const TNotifyEvent& Value) { onCloseUp_ = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  virtual void Change();
  void CNNotify(TMessage& Message);

private:
  TNotifyEvent onChange_;
  TNotifyEvent onDropDown_;
  TNotifyEvent onCloseUp_;
  void SendValue();
  TDateTime dateTime_;
  TDateTimeKind kind_ = dtkDate;
  TDTDateFormat dateFormat_ = dfShort;
  TDTDateMode dateMode_ = dmComboBox;
  bool showCheckbox_ = false, checked_ = true, droppedDown_ = false;
  String format_;
};

class TMonthCalendar : public TCommonCalendar {
  VCL_DECLARE_CLASS(TMonthCalendar, TCommonCalendar)
public:
  explicit TMonthCalendar(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TMonthCalendar>& M);

  TDateTime GetDate() const { return date_; }
  void SetDate(TDateTime Value);
  bool GetShowToday() const { return showToday_; }
  void SetShowToday(bool Value);
  bool GetShowTodayCircle() const { return showTodayCircle_; }
  void SetShowTodayCircle(bool Value);
  bool GetWeekNumbers() const { return weekNumbers_; }
  void SetWeekNumbers(bool Value);
  TCalDayOfWeek GetFirstDayOfWeek() const { return firstDayOfWeek_; }
  void SetFirstDayOfWeek(TCalDayOfWeek Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
  void CNNotify(TMessage& Message);

private:
  void SendDate();
  void SendFirstDay();
  TDateTime date_;
  bool showToday_ = true, showTodayCircle_ = true, weekNumbers_ = false;
  TCalDayOfWeek firstDayOfWeek_ = dowLocaleDefault;
};

// ==== Up-down =====================================================================================
enum TUDAlignButton { udLeft, udRight };
VCL_ENUM_TYPEINFO(TUDAlignButton, "udLeft", "udRight")
enum TUDOrientation { udHorizontal, udVertical };
VCL_ENUM_TYPEINFO(TUDOrientation, "udHorizontal", "udVertical")
enum TUDBtnType { btNext, btPrev };
VCL_ENUM_TYPEINFO(TUDBtnType, "btNext", "btPrev")
enum TUpDownDirection { updNone, updUp, updDown };
VCL_ENUM_TYPEINFO(TUpDownDirection, "updNone", "updUp", "updDown")

using TUDClickEvent = TEvent<void(TObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = TEvent<void(TObject* Sender, bool& AllowChange)>;
using TUDChangingEventEx =
    TEvent<void(TObject* Sender, bool& AllowChange, SmallInt NewValue, TUpDownDirection Direction)>;

class TUpDown : public TWinControl {
  VCL_DECLARE_CLASS(TUpDown, TWinControl)
public:
  explicit TUpDown(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TUpDown>& M);

  // The buddy control: shows the position and sits beside the arrows.
  TWinControl* GetAssociate() const { return associate_; }
  void SetAssociate(TWinControl* Value);
  SmallInt GetMin() const { return min_; }
  void SetMin(SmallInt Value);
  SmallInt GetMax() const { return max_; }
  void SetMax(SmallInt Value);
  SmallInt GetPosition();
  void SetPosition(SmallInt Value);
  Integer GetIncrement() const { return increment_; }
  void SetIncrement(Integer Value);
  TUDOrientation GetOrientation() const { return orientation_; }
  void SetOrientation(TUDOrientation Value);
  bool GetArrowKeys() const { return arrowKeys_; }
  void SetArrowKeys(bool Value);
  bool GetThousands() const { return thousands_; }
  void SetThousands(bool Value);
  bool GetWrap() const { return wrap_; }
  void SetWrap(bool Value);
  TUDAlignButton GetAlignButton() const { return alignButton_; }
  void SetAlignButton(TUDAlignButton Value);

  TUDClickEvent GetOnClick() const { return onClick_; }
  void SetOnClick(const TUDClickEvent& Value) { onClick_ = Value; }
  TUDChangingEvent GetOnChanging() const { return onChanging_; }
  void SetOnChanging(const TUDChangingEvent& Value) { onChanging_ = Value; }
  TUDChangingEventEx GetOnChangingEx() const { return onChangingEx_; }
  void SetOnChangingEx(const TUDChangingEventEx& Value) { onChangingEx_ = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual bool CanChange(SmallInt NewValue, TUpDownDirection Direction);
  // The button click beside the control's own click, which stays visible to derived classes.
  using TWinControl::Click;
  virtual void Click(TUDBtnType Button);
  void CNNotify(TMessage& Message);
  void CNScroll(TMessage& Message);

private:
  TUDClickEvent onClick_;
  TUDChangingEvent onChanging_;
  TUDChangingEventEx onChangingEx_;
  void SendRange();
  void SendBuddy();
  TWinControl* associate_ = nullptr;
  TUDBtnType lastButton_ = btNext;  // the way the last step went
  SmallInt min_ = 0, max_ = 100, position_ = 0;
  Integer increment_ = 1;
  TUDOrientation orientation_ = udVertical;
  bool arrowKeys_ = true, thousands_ = true, wrap_ = false;
  TUDAlignButton alignButton_ = udRight;
};

// ==== Progress bar ================================================================================
enum TProgressBarOrientation { pbHorizontal, pbVertical };
VCL_ENUM_TYPEINFO(TProgressBarOrientation, "pbHorizontal", "pbVertical")

class TProgressBar : public TWinControl {
  VCL_DECLARE_CLASS(TProgressBar, TWinControl)
public:
  explicit TProgressBar(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);

  Integer GetMin() const { return min_; }
  void SetMin(Integer Value);
  Integer GetMax() const { return max_; }
  void SetMax(Integer Value);
  // Kept inside Min..Max.
  Integer GetPosition() const { return position_; }
  void SetPosition(Integer Value);
  Integer GetStep() const { return step_; }
  void SetStep(Integer Value) { step_ = Value; }
  // Advances by Step; past Max it starts again from Min, as the platform's bar does.
  void StepIt();
  void StepBy(Integer Delta) { SetPosition(position_ + Delta); }
  bool GetSmooth() const { return smooth_; }
  void SetSmooth(bool Value);
  TProgressBarOrientation GetOrientation() const { return orientation_; }
  void SetOrientation(TProgressBarOrientation Value);
  TColor GetBarColor() const { return barColor_; }
  void SetBarColor(TColor Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Loaded() override;

private:
  void CheckRange(Integer Min, Integer Max) const;
  void SendAll();
  Integer min_ = 0, max_ = 100, position_ = 0, step_ = 10;
  bool smooth_ = false;
  TProgressBarOrientation orientation_ = pbHorizontal;
  TColor barColor_ = clDefault;
};
