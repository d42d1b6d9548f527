#pragma once
// The extra controls of the class library: panels, bevels, shapes, images, paint boxes, splitters,
// radio groups, and the timer.

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/windows/Windows.h"

enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };
VCL_ENUM_TYPEINFO(TVerticalAlignment, "taAlignTop", "taAlignBottom", "taVerticalCenter")
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
VCL_ENUM_TYPEINFO(TBevelShape, "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer")
enum TBevelStyle { bsLowered, bsRaised };
VCL_ENUM_TYPEINFO(TBevelStyle, "bsLowered", "bsRaised")
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
VCL_ENUM_TYPEINFO(TShapeType, "stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle")
enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
VCL_ENUM_TYPEINFO(TResizeStyle, "rsNone", "rsLine", "rsUpdate", "rsPattern")

// Draws Width nested one-pixel frames inside Rect, top and left in TopColor, bottom and right in
// BottomColor (the top-right and bottom-left corners belong to the bottom colour), and leaves
// Rect as the area inside them.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, Integer Width);

// ---- TTimer ------------------------------------------------------------------------------------------
// OnTimer every Interval milliseconds while Enabled, through a window timer of its own hidden
// window (so it runs from the message loop, like every other event).
class TTimer : public TComponent {
  VCL_DECLARE_CLASS(TTimer, TComponent)
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  static void DescribePublished(TPublishedInfo& P);

  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool Value);
  Cardinal GetInterval() const { return interval_; }
  void SetInterval(Cardinal Value);
  // Setting the event starts the timer when it is enabled (an unassigned event runs none).
  void SetOnTimer(TNotifyEvent Value);
  TNotifyEvent GetOnTimer() const { return onTimer_; }

protected:
  virtual void Timer();
  void Loaded() override;

private:
  TNotifyEvent onTimer_;
  void UpdateTimer();
  void WndProc(TMessage& Message);
  HWND window_ = nullptr;
  bool enabled_ = true;
  Cardinal interval_ = 1000;
  bool running_ = false;
};

// ---- Panels ------------------------------------------------------------------------------------------
// A container painting an outer bevel, a border of BorderWidth in its colour, an inner bevel and
// its caption. Aligned children fill what is inside the border and the bevels.
class TCustomPanel : public TCustomControl {
  VCL_DECLARE_CLASS(TCustomPanel, TCustomControl)
public:
  explicit TCustomPanel(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TCustomPanel>& M);

  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TVerticalAlignment GetVerticalAlignment() const { return verticalAlignment_; }
  void SetVerticalAlignment(TVerticalAlignment Value);
  TBevelCut GetBevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut GetBevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut Value);
  Integer GetBevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(Integer Value);
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  // Whether the whole panel is repainted when it is resized (else only the uncovered parts).
  bool GetFullRepaint() const { return fullRepaint_; }
  void SetFullRepaint(bool Value);
  // Kept for in-place activation hosts; no behaviour of its own here.
  bool GetLocked() const { return locked_; }
  void SetLocked(bool Value) { locked_ = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void AdjustClientRect(TRect& Rect) override;
  void Paint() override;
  void CMTextChanged(TMessage& Message) { Invalidate(); }
  void CMBorderChanged(TMessage& Message);

private:
  void BevelsChanged();
  TAlignment alignment_ = taCenter;
  TVerticalAlignment verticalAlignment_ = taVerticalCenter;
  TBevelCut bevelInner_ = bvNone;
  TBevelCut bevelOuter_ = bvRaised;
  Integer bevelWidth_ = 1;
  TBorderStyle borderStyle_ = bsNone;
  bool fullRepaint_ = true;
  bool locked_ = false;
};

class TPanel : public TCustomPanel {
  VCL_DECLARE_CLASS(TPanel, TCustomPanel)
public:
  using TCustomPanel::TCustomPanel;
};

// ---- Bevel -------------------------------------------------------------------------------------------
// Lines or frames in the 3-D shadow and highlight colours: lowered has the shadow above and left.
class TBevel : public TGraphicControl {
  VCL_DECLARE_CLASS(TBevel, TGraphicControl)
public:
  explicit TBevel(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);

  TBevelShape GetShape() const { return shape_; }
  void SetShape(TBevelShape Value);
  TBevelStyle GetStyle() const { return style_; }
  void SetStyle(TBevelStyle Value);

protected:
  void Paint() override;

private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

// ---- Shape -------------------------------------------------------------------------------------------
// A rectangle, square, rounded rectangle or square, ellipse or circle drawn with Pen and Brush,
// the outline kept inside the bounds.
class TShape : public TGraphicControl {
  VCL_DECLARE_CLASS(TShape, TGraphicControl)
public:
  explicit TShape(TComponent* AOwner);
  ~TShape() override;
  static void DescribePublished(TPublishedInfo& P);

  TBrush* GetBrush() const { return brush_.get(); }
  void SetBrush(TBrush* Value) { brush_->Assign(Value); }
  TPen* GetPen() const { return pen_.get(); }
  void SetPen(TPen* Value) { pen_->Assign(Value); }
  TShapeType GetShape() const { return shape_; }
  void SetShape(TShapeType Value);
  void StyleChanged(TObject* Sender) { Invalidate(); }

protected:
  void Paint() override;

private:
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  TShapeType shape_ = stRectangle;
};

// ---- Image -------------------------------------------------------------------------------------------
// Shows Picture: at its size from the top left, centred, stretched, or stretched keeping its
// proportions. Drawing on Canvas makes the picture a bitmap of the control's size first.
class TImage : public TGraphicControl {
  VCL_DECLARE_CLASS(TImage, TGraphicControl)
public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  static void DescribePublished(TPublishedInfo& P);

  TPicture* GetPicture() const { return picture_.get(); }
  void SetPicture(TPicture* Value) { picture_->Assign(Value); }
  // The picture's bitmap canvas; EInvalidOperation when the picture holds another graphic.
  TCanvas* GetCanvas();
  bool GetCenter() const { return center_; }
  void SetCenter(bool Value);
  bool GetStretch() const { return stretch_; }
  void SetStretch(bool Value);
  bool GetProportional() const { return proportional_; }
  void SetProportional(bool Value);
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool Value);
  // Where the picture goes in the client area.
  TRect GetDestRect();

protected:
  void Paint() override;
  bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;

private:
  void PictureChanged(TObject* Sender);
  std::unique_ptr<TPicture> picture_;
  bool center_ = false;
  bool stretch_ = false;
  bool proportional_ = false;
  bool transparent_ = false;
};

// ---- Paint box ---------------------------------------------------------------------------------------
// An area the program paints in OnPaint, on Canvas (the font and the brush colour preset).
class TPaintBox : public TGraphicControl {
  VCL_DECLARE_CLASS(TPaintBox, TGraphicControl)
public:
  explicit TPaintBox(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  TNotifyEvent GetOnPaint() const { return onPaint_; }
  void SetOnPaint(const TNotifyEvent& Value) { onPaint_ = Value; }

protected:
  void Paint() override;

private:
  TNotifyEvent onPaint_;
};

// ---- Splitter ----------------------------------------------------------------------------------------
using TSplitterCanResizeEvent = TEvent<void(TObject* Sender, Integer& NewSize, bool& Accept)>;

// A bar aligned next to another aligned control; dragging it resizes that control (never below
// MinSize, and never so far that the rest of the parent's client area gets less than MinSize).
// While dragging, rsLine and rsPattern show an inverted bar where the splitter will go, rsUpdate
// resizes at once, rsNone shows nothing; the resize happens on release, then OnMoved.
class TSplitter : public TGraphicControl {
  VCL_DECLARE_CLASS(TSplitter, TGraphicControl)
public:
  explicit TSplitter(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);

  bool GetBeveled() const { return beveled_; }
  void SetBeveled(bool Value);
  Integer GetMinSize() const { return minSize_; }
  void SetMinSize(Integer Value);
  TResizeStyle GetResizeStyle() const { return resizeStyle_; }
  void SetResizeStyle(TResizeStyle Value) { resizeStyle_ = Value; }
  // The control the splitter resizes (found when a drag starts).
  TControl* GetResizeControl() const { return control_; }

  TSplitterCanResizeEvent GetOnCanResize() const { return onCanResize_; }
  void SetOnCanResize(const TSplitterCanResizeEvent& Value) { onCanResize_ = Value; }
  TNotifyEvent GetOnMoved() const { return onMoved_; }
  void SetOnMoved(const TNotifyEvent& Value) { onMoved_ = Value; }

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  using TGraphicControl::CanResize;
  // OnCanResize: may change the size or refuse it.
  virtual bool CanResize(Integer& NewSize);

private:
  TSplitterCanResizeEvent onCanResize_;
  TNotifyEvent onMoved_;
  bool IsVertical() const;  // a bar between left and right neighbours
  TControl* FindControl() const;
  Integer GetControlSize() const;
  Integer GetMaxSize() const;
  TRect BarRect(Integer Size) const;
  void InvertBar(Integer Size);
  void MoveBar(Integer Size);  // the inverted bar to the place for the size
  void HideBar();
  void ApplySize(Integer Size);

  bool beveled_ = false;
  Integer minSize_ = 30;
  TResizeStyle resizeStyle_ = rsPattern;
  TControl* control_ = nullptr;
  bool dragging_ = false;
  TPoint downPos_;
  Integer startSize_ = 0, newSize_ = 0, barSize_ = -1;
};

// ---- Radio group -------------------------------------------------------------------------------------
// A group box with one radio button per line of Items, in Columns columns filled top to bottom.
// ItemIndex is the checked one (-1: none); clicking a button sets it and fires OnClick.
class TCustomRadioGroup : public TCustomGroupBox {
  VCL_DECLARE_CLASS(TCustomRadioGroup, TCustomGroupBox)
public:
  explicit TCustomRadioGroup(TComponent* AOwner);
  ~TCustomRadioGroup() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TCustomRadioGroup>& M);

  TStrings* GetItems() const { return items_.get(); }
  void SetItems(TStrings* Value) { items_->Assign(Value); }
  Integer GetItemIndex() const { return itemIndex_; }
  // Kept inside -1 .. Items.Count - 1.
  void SetItemIndex(Integer Value);
  Integer GetColumns() const { return columns_; }
  // 1 .. 16.
  void SetColumns(Integer Value);
  Integer GetButtonCount() const { return Integer(buttons_.size()); }
  TRadioButton* GetButton(Integer Index) const { return buttons_[size_t(Index)]; }
  void GetChildren(TGetChildProc Proc, TComponent* Root) override {}

protected:
  void Loaded() override;
  void CreateWnd() override;
  void Resize() override;
  // Whether the checked button may change (a data-aware group asks its field).
  virtual bool CanModify() { return true; }
  void CMEnabledChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);

private:
  void ItemsChanged(TObject* Sender);
  void ButtonClicked(TObject* Sender);
  void UpdateButtons();
  void ArrangeButtons();
  void CheckButtons();
  std::unique_ptr<TStringList> items_;
  std::vector<TRadioButton*> buttons_;
  Integer itemIndex_ = -1;
  Integer columns_ = 1;
  bool updating_ = false;
};

class TRadioGroup : public TCustomRadioGroup {
  VCL_DECLARE_CLASS(TRadioGroup, TCustomRadioGroup)
public:
  using TCustomRadioGroup::TCustomRadioGroup;
};

// Registers the classes above and those of Buttons.h and Mask.h with the class registry.
void RegisterExtCtrlsClasses();
