#pragma once
// The data grid's scroll bars: when each shows, whether the grid follows the thumb while it is
// dragged, pixel steps, and an external scroll bar control standing in for the window's own bar.

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

class TCustomDBGridWub;

// ---- Scroll-bar settings -------------------------------------------------------------------------

enum TScrollBarVisibleModeWub { sbAlwaysShowWub, sbNeverShowWub, sbAutoShowWub };
VCL_ENUM_TYPEINFO(TScrollBarVisibleModeWub, "sbAlwaysShowWub", "sbNeverShowWub", "sbAutoShowWub")

// A scroll bar of the grid: when it shows, whether the grid moves while the thumb is dragged,
// pixel steps, and an external scroll bar control that stands in for the window's own bar.
class TDBGridWubScrollBar : public TPersistent {
  VCL_DECLARE_CLASS(TDBGridWubScrollBar, TPersistent)
public:
  TDBGridWubScrollBar(TCustomDBGridWub* Grid, TScrollBarKind Kind);
  ~TDBGridWubScrollBar() override;
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;
  TCustomDBGridWub* GetGrid() const { return grid_; }
  TScrollBarKind GetKind() const { return kind_; }

  // Taking a bar over raises when another control already took its messages over.
  TScrollBar* GetExtScrollBar() const { return extScrollBar_; }
  void SetExtScrollBar(TScrollBar* Value);
  bool GetSmoothStep() const { return smoothStep_; }
  void SetSmoothStep(bool Value);
  bool GetTracking() const { return tracking_; }
  void SetTracking(bool Value) { tracking_ = Value; }
  // Not sbNeverShowWub; true sets sbAutoShowWub, false sbNeverShowWub.
  bool GetVisible() const { return visibleMode_ != sbNeverShowWub; }
  void SetVisible(bool Value);
  TScrollBarVisibleModeWub GetVisibleMode() const { return visibleMode_; }
  void SetVisibleMode(TScrollBarVisibleModeWub Value);

  // The bar shows: the external bar's Visible, else Visible and the window's bar style.
  bool IsShown();
  // The bar would show: always, never, or when its range can scroll.
  bool IsNeeded();
  // The external bar's scroll information, else the window's bar of this kind.
  bool ReadScrollInfo(SCROLLINFO& Info);
  // The external bar shows as Visible says.
  void UpdateExtScrollBar();

protected:
  virtual void SmoothStepChanged();

private:
  void ExtWindowProc(TMessage& Message);
  void ReleaseExtScrollBar();

  TCustomDBGridWub* grid_;
  TScrollBarKind kind_;
  TScrollBar* extScrollBar_ = nullptr;
  bool tracking_ = true, smoothStep_ = false;
  TScrollBarVisibleModeWub visibleMode_ = sbAutoShowWub;
};

class THorzDBGridWubScrollBar : public TDBGridWubScrollBar {
  VCL_DECLARE_CLASS(THorzDBGridWubScrollBar, TDBGridWubScrollBar)
public:
  THorzDBGridWubScrollBar(TCustomDBGridWub* Grid, TScrollBarKind Kind);
  static void DescribePublished(TPublishedInfo& P);
};

class TVertDBGridWubScrollBar : public TDBGridWubScrollBar {
  VCL_DECLARE_CLASS(TVertDBGridWubScrollBar, TDBGridWubScrollBar)
public:
  using TDBGridWubScrollBar::TDBGridWubScrollBar;
  static void DescribePublished(TPublishedInfo& P);
};
