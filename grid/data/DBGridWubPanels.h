#pragma once
// The settings of the data grid's rows beyond the plain data rows: the filter row, the row panel,
// the row detail panel with the control its controls sit on, and the indicator title.

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

class TCustomDBGridWub;

// ---- Filter row, row panel and row detail panel settings -----------------------------------------

enum TSTFilterLocationWub { stflUnderTitleFilterWub, stflInTitleFilterWub };
VCL_ENUM_TYPEINFO(TSTFilterLocationWub, "stflUnderTitleFilterWub", "stflInTitleFilterWub")

// The grid's filter row: whether it shows, under the titles or inside them, and how its filter
// applies. The filter row itself comes with its own issue; these are its settings.
class TSTDBGridWubFilter : public TPersistent {
  VCL_DECLARE_CLASS(TSTDBGridWubFilter, TPersistent)
public:
  explicit TSTDBGridWubFilter(TCustomDBGridWub* Grid) : grid_(Grid) {}
  static void DescribePublished(TPublishedInfo& P);
  // Visible and Local.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  // Local until assigned.
  bool GetInstantApply() const { return instantApplyAssigned_ ? instantApply_ : local_; }
  void SetInstantApply(bool Value);
  bool IsInstantApplyAssigned() const { return instantApplyAssigned_; }
  bool GetLocal() const { return local_; }
  void SetLocal(bool Value) { local_ = Value; }
  TSTFilterLocationWub GetLocation() const { return location_; }
  void SetLocation(TSTFilterLocationWub Value);
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  // While locked the grid leaves its filter editor where it is.
  void Lock() { ++lock_; }
  void Unlock() {
    if (lock_ > 0) --lock_;
  }
  bool IsLocked() const { return lock_ > 0; }

private:
  TCustomDBGridWub* grid_;
  bool instantApply_ = false, instantApplyAssigned_ = false, local_ = false, visible_ = false;
  TSTFilterLocationWub location_ = stflUnderTitleFilterWub;
  Integer lock_ = 0;
};

enum TGridRowPanelNavKeysNavigationTypeWub { rpntRowToRowWub, rpntCellToCellWub };
VCL_ENUM_TYPEINFO(TGridRowPanelNavKeysNavigationTypeWub, "rpntRowToRowWub", "rpntCellToCellWub")
enum TGridRowPanelTabNavigationTypeWub { rpntUpToDownPriorityWub, rpntLeftToRightPriorityWub };
VCL_ENUM_TYPEINFO(TGridRowPanelTabNavigationTypeWub, "rpntUpToDownPriorityWub", "rpntLeftToRightPriorityWub")

// Whether the grid lays each record out as a panel of lines (DBGridWubRowPanel.cpp), and how keys
// move inside it.
class TGridRowPanelWub : public TPersistent {
  VCL_DECLARE_CLASS(TGridRowPanelWub, TPersistent)
public:
  explicit TGridRowPanelWub(TCustomDBGridWub* Grid) : grid_(Grid) {}
  static void DescribePublished(TPublishedInfo& P);
  // Active.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  bool GetActive() const { return active_; }
  void SetActive(bool Value);
  TGridRowPanelNavKeysNavigationTypeWub GetNavKeysNavigationType() const { return navKeys_; }
  void SetNavKeysNavigationType(TGridRowPanelNavKeysNavigationTypeWub Value) { navKeys_ = Value; }
  TGridRowPanelTabNavigationTypeWub GetTabNavigationType() const { return tabNavigation_; }
  void SetTabNavigationType(TGridRowPanelTabNavigationTypeWub Value) { tabNavigation_ = Value; }

private:
  TCustomDBGridWub* grid_;
  bool active_ = false;
  TGridRowPanelNavKeysNavigationTypeWub navKeys_ = rpntRowToRowWub;
  TGridRowPanelTabNavigationTypeWub tabNavigation_ = rpntUpToDownPriorityWub;
};

// The panel of controls that opens under the current record: its size, frame and colour, and
// whether it is open (DBGridWubRowDetail.cpp).
class TRowDetailPanelWub : public TPersistent {
  VCL_DECLARE_CLASS(TRowDetailPanelWub, TPersistent)
public:
  explicit TRowDetailPanelWub(TCustomDBGridWub* Grid);
  static void DescribePublished(TPublishedInfo& P);
  // Active.
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  bool GetActive() const { return active_; }
  void SetActive(bool Value);
  TWinControl* GetActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* Value) { activeControl_ = Value; }
  TBevelEdges GetBevelEdges() const { return bevelEdges_; }
  void SetBevelEdges(TBevelEdges Value);
  TBevelCut GetBevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut Value);
  TBevelKind GetBevelKind() const { return bevelKind_; }
  void SetBevelKind(TBevelKind Value);
  TBevelCut GetBevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut Value);
  TBevelWidth GetBevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(TBevelWidth Value);
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  // The grid's Color while ParentColor.
  TColor GetColor() const;
  void SetColor(TColor Value);
  bool GetParentColor() const { return parentColor_; }
  void SetParentColor(bool Value);
  // 0: as far as the grid allows.
  Integer GetHeight() const { return height_; }
  void SetHeight(Integer Value);
  Integer GetWidth() const { return width_; }
  void SetWidth(Integer Value);
  // Whether the panel is open under the current record. Opening needs a record; the grid's
  // OnRowDetailPanelShow and OnRowDetailPanelHide may refuse. The grid closes it when its record
  // changes.
  bool IsExpanded() const { return expanded_; }
  void SetExpanded(bool Value);

private:
  template <class T>
  void Store(T& Field, const T& Value);
  TCustomDBGridWub* grid_;
  bool active_ = false, expanded_ = false;
  TWinControl* activeControl_ = nullptr;
  TBevelEdges bevelEdges_{beLeft, beTop, beRight, beBottom};
  TBevelCut bevelInner_ = bvRaised, bevelOuter_ = bvLowered;
  TBevelKind bevelKind_ = bkNone;
  TBevelWidth bevelWidth_ = 1;
  TBorderStyle borderStyle_ = bsSingle;
  TColor color_;
  bool parentColor_ = false;
  Integer height_ = 120, width_ = 0;
};

// The container the row detail panel's controls sit on; the grid makes it hidden, named
// "RowDetailData". Ctrl+Up in any of its controls gives the focus back to the grid.
class TRowDetailPanelControlWub : public TScrollingWinControl {
  VCL_DECLARE_CLASS(TRowDetailPanelControlWub, TScrollingWinControl)
public:
  explicit TRowDetailPanelControlWub(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TRowDetailPanelControlWub>& M);
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);

protected:
  void CreateParams(TCreateParams& Params) override;

private:
  void CMChildKey(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);
  TBorderStyle borderStyle_ = bsSingle;
};

// ---- The indicator title -------------------------------------------------------------------------

class TDBGridWubIndicatorTitle : public TPersistent {
  VCL_DECLARE_CLASS(TDBGridWubIndicatorTitle, TPersistent)
public:
  explicit TDBGridWubIndicatorTitle(TCustomDBGridWub* Grid) : grid_(Grid) {}
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;
  TPopupMenu* GetDropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(TPopupMenu* Value);
  bool GetShowDropDownSign() const { return showDropDownSign_; }
  void SetShowDropDownSign(bool Value);
  bool GetTitleButton() const { return titleButton_; }
  void SetTitleButton(bool Value) { titleButton_ = Value; }
  bool GetUseGlobalMenu() const { return useGlobalMenu_; }
  void SetUseGlobalMenu(bool Value) { useGlobalMenu_ = Value; }

private:
  TCustomDBGridWub* grid_;
  TPopupMenu* dropdownMenu_ = nullptr;
  bool showDropDownSign_ = false, titleButton_ = false, useGlobalMenu_ = true;
};
