#pragma once
// The platform list box as the drop-down editors host it: painter-drawn scroll bars laid over the
// system ones and following the list's own look-and-feel, and incremental search as the user
// types, a pause starting the search afresh.

#include <memory>

#include "lookandfeel/qvContainer.h"
#include "lookandfeel/qvGraphics.h"
#include "lookandfeel/qvLookAndFeels.h"
#include "lookandfeel/qvScrollBar.h"
#include "platform/vcl/StdCtrls.h"

// Hosted by a container, it passes the mouse, keys, drag and drop, its popup menu and its focus
// changes on to it (mouse positions in the container's client coordinates).
class TqvCustomInnerListBox : public TListBox, public IqvContainerInnerControl {
  VCL_DECLARE_CLASS(TqvCustomInnerListBox, TListBox)
public:
  explicit TqvCustomInnerListBox(TComponent* AOwner);
  ~TqvCustomInnerListBox() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TqvCustomInnerListBox>& M);

  // Milliseconds of pause after which typing starts a new search.
  Cardinal GetAutoCompleteDelay() const { return autoCompleteDelay_; }
  void SetAutoCompleteDelay(Cardinal Value) { autoCompleteDelay_ = Value; }
  const String& GetSearchText() const { return searchText_; }
  TqvLookAndFeel* GetLookAndFeel() const { return lookAndFeel_.get(); }
  TqvScrollBar* GetHScrollBar() const { return hScrollBar_; }
  TqvScrollBar* GetVScrollBar() const { return vScrollBar_; }
  TqvCanvas* GetQvCanvas() const { return canvas_.get(); }
  // The corner between both bars, in the list box's window coordinates; empty unless both show.
  TRect GetSizeGripRect();

  virtual void DoIncrementalSearch(WideChar& Key);
  virtual void LookAndFeelChanged(TqvLookAndFeel* Sender, TqvLookAndFeelValues AChangedValues);
  virtual bool IsDefaultDrawing() { return !GetOnDrawItem(); }
  virtual void UpdateScrollBars();

  // The container that hosts the list (not owned; nullptr when none).
  TqvContainer* GetContainer() const { return container_; }
  void SetContainer(TqvContainer* Value);
  // IqvContainerInnerControl
  TWinControl* GetControl() override { return this; }
  TqvContainer* GetControlContainer() override { return container_; }

protected:
  void Click() override;
  void DblClick() override;
  bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) override;
  void DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, Integer X, Integer Y) override;
  IPopupMenu* GetPopupMenuIntf() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  virtual void MouseEnter() {}
  virtual void MouseLeave();
  void DefaultHandler(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void DestroyWindowHandle() override;
  void KeyPress(WideChar& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  // Sends the window a frame repaint of the corner between both scroll bars (none unless both show).
  void RepaintSizeGrip();

private:
  void WMGetDlgCode(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  bool HasLiveContainer() const { return container_ && !container_->IsDestroying(); }
  bool IsContainerDraggingAutomatically() const;
  void AutoDragPress(TMessage& Message);
  void WMNCCalcSize(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void WMSetRedraw(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);
  void CNDrawItem(TMessage& Message);
  void HScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos);
  void VScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos);
  void SetScrollBar(TqvScrollBar* ABar, LONG AObject, int ABarKind);
  void SelectFound(Integer Index);
  bool IsDestroying() const { return GetComponentState().Contains(csDestroying); }

  Cardinal autoCompleteDelay_ = 500;
  String searchText_;
  std::unique_ptr<TqvCanvas> canvas_;
  TqvScrollBar* hScrollBar_ = nullptr;
  TqvScrollBar* vScrollBar_ = nullptr;
  std::unique_ptr<TqvLookAndFeel> lookAndFeel_;
  DWORD lastKeyTime_ = 0;
  Integer scrollBarsLockCount_ = 0;
  bool scrollBarsCalculating_ = false;
  bool redrawLocked_ = false;
  TqvContainer* container_ = nullptr;
};
