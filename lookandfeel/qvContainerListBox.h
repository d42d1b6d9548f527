#pragma once
// The platform list box as the drop-down editors host it: painter-drawn scroll bars laid over the
// system ones and following the list's own look-and-feel, and incremental search as the user
// types, a pause starting the search afresh.

#include <memory>

#include "lookandfeel/qvGraphics.h"
#include "lookandfeel/qvLookAndFeels.h"
#include "lookandfeel/qvScrollBar.h"
#include "platform/vcl/StdCtrls.h"

class TqvCustomInnerListBox : public TListBox {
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
  virtual bool IsDefaultDrawing() { return !OnDrawItem; }
  virtual void UpdateScrollBars();

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void DestroyWindowHandle() override;
  void KeyPress(WideChar& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;

private:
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
};
