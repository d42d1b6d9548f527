#pragma once
// Printable objects: TqelView is the base of everything that puts ink on a page, with its frame
// (four lines and a drop shadow), background and hatch, dataset field and the differences
// prepared pages store for each printed copy. Text objects also own a highlight and a display
// format.

#include "report/qelClassComponents.h"

enum TqelFrameStyle { fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble };
VCL_ENUM_TYPEINFO(TqelFrameStyle, "fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot", "fsDouble")
enum TqelFrameType { ftLeft, ftRight, ftTop, ftBottom };
VCL_ENUM_TYPEINFO(TqelFrameType, "ftLeft", "ftRight", "ftTop", "ftBottom")
using TqelFrameTypes = Set<TqelFrameType>;
VCL_SET_TYPEINFO(TqelFrameTypes)
enum TqelShiftMode { smDontShift, smAlways, smWhenOverlapped };
VCL_ENUM_TYPEINFO(TqelShiftMode, "smDontShift", "smAlways", "smWhenOverlapped")
enum TqelStretchMode { smDontStretch, smActualHeight, smMaxHeight };
VCL_ENUM_TYPEINFO(TqelStretchMode, "smDontStretch", "smActualHeight", "smMaxHeight")
enum TqelFormatKind { fkText, fkNumeric, fkDateTime, fkBoolean };
VCL_ENUM_TYPEINFO(TqelFormatKind, "fkText", "fkNumeric", "fkDateTime", "fkBoolean")

class TqelFrame;

// One side of a frame; stored only where it differs from its frame.
class TqelFrameLine : public TPersistent {
  VCL_DECLARE_CLASS(TqelFrameLine, TPersistent)
public:
  explicit TqelFrameLine(TqelFrame* AFrame) : frame_(AFrame) {}
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  TqelFrame* GetFrame() const { return frame_; }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  TqelFrameStyle GetStyle() const { return style_; }
  void SetStyle(TqelFrameStyle Value) { style_ = Value; }
  Extended GetWidth() const { return width_; }
  // A width that cannot be drawn raises TqelInvalidLengthException.
  void SetWidth(Extended Value);

private:
  TqelFrame* frame_;
  TColor color_ = clBlack;
  TqelFrameStyle style_ = fsSolid;
  Extended width_ = 1;
};

// Writing the frame's Color, Style or Width writes all four lines; the lines are published after
// those, so a stored line value read later survives.
class TqelFrame : public TPersistent {
  VCL_DECLARE_CLASS(TqelFrame, TPersistent)
public:
  TqelFrame();
  ~TqelFrame() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  TqelFrameLine* GetLeftLine() const { return lines_[0]; }
  TqelFrameLine* GetTopLine() const { return lines_[1]; }
  TqelFrameLine* GetRightLine() const { return lines_[2]; }
  TqelFrameLine* GetBottomLine() const { return lines_[3]; }
  void SetLeftLine(TqelFrameLine* Value) { lines_[0]->Assign(Value); }
  void SetTopLine(TqelFrameLine* Value) { lines_[1]->Assign(Value); }
  void SetRightLine(TqelFrameLine* Value) { lines_[2]->Assign(Value); }
  void SetBottomLine(TqelFrameLine* Value) { lines_[3]->Assign(Value); }
  // Left, top, right, bottom: the order prepared pages store them in.
  const std::array<TqelFrameLine*, 4>& GetLines() const { return lines_; }

  TColor GetColor() const { return color_; }
  void SetColor(TColor Value);
  bool IsDropShadow() const { return dropShadow_; }
  void SetDropShadow(bool Value) { dropShadow_ = Value; }
  TColor GetShadowColor() const { return shadowColor_; }
  void SetShadowColor(TColor Value) { shadowColor_ = Value; }
  Extended GetShadowWidth() const { return shadowWidth_; }
  // Widths (here and below) that cannot be drawn raise TqelInvalidLengthException.
  void SetShadowWidth(Extended Value);
  TqelFrameStyle GetStyle() const { return style_; }
  void SetStyle(TqelFrameStyle Value);
  TqelFrameTypes GetTyp() const { return typ_; }
  void SetTyp(TqelFrameTypes Value) { typ_ = Value; }
  Extended GetWidth() const { return width_; }
  void SetWidth(Extended Value);

private:
  std::array<TqelFrameLine*, 4> lines_;
  TColor color_ = clBlack;
  bool dropShadow_ = false;
  TColor shadowColor_ = clBlack;
  Extended shadowWidth_ = 4;
  TqelFrameStyle style_ = fsSolid;
  TqelFrameTypes typ_;
  Extended width_ = 1;
};

class TqelView : public TqelReportComponent {
  VCL_DECLARE_CLASS(TqelView, TqelReportComponent)
public:
  explicit TqelView(TComponent* AOwner);
  ~TqelView() override;
  static void DescribePublished(TPublishedInfo& P);

  TqelAlign GetAlign() const override { return align_; }
  void SetAlign(TqelAlign Value) { align_ = Value; }
  TBrushStyle GetBrushStyle() const { return brushStyle_; }
  void SetBrushStyle(TBrushStyle Value) { brushStyle_ = Value; }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  Integer GetCursor() const { return cursor_; }
  void SetCursor(Integer Value) { cursor_ = Value; }
  const String& GetDataField() const { return dataField_; }
  void SetDataField(const String& Value) {
    dataField_ = Value;
    qelPrintSettingsChanged();
  }
  TqelDataSet* GetDataSet() const { return dataSet_; }
  // Also makes DataSetName the dataset's user name (empty for none).
  void SetDataSet(TqelDataSet* Value);
  // The bound dataset's user name, else the name as stored.
  String GetDataSetName() const;
  // Keeps the name and binds the dataset of that name the report finds.
  void SetDataSetName(const String& Value);
  TqelFrame* GetFrame() const { return frame_; }
  void SetFrame(TqelFrame* Value) { frame_->Assign(Value); }
  bool IsPrintable() const { return printable_; }
  void SetPrintable(bool Value) { printable_ = Value; }
  TqelShiftMode GetShiftMode() const { return shiftMode_; }
  void SetShiftMode(TqelShiftMode Value) { shiftMode_ = Value; }
  const String& GetTagStr() const { return tagStr_; }
  void SetTagStr(const String& Value) {
    tagStr_ = Value;
    qelPrintSettingsChanged();
  }
  const String& GetURL() const { return url_; }
  void SetURL(const String& Value) {
    url_ = Value;
    qelPrintSettingsChanged();
  }
  // The names of the script procedures run around printing and on a click in the preview.
  const String& GetOnAfterData() const { return onAfterData_; }
  void SetOnAfterData(const String& Value) {
    onAfterData_ = Value;
    qelPrintSettingsChanged();
  }
  const String& GetOnAfterPrint() const { return onAfterPrint_; }
  void SetOnAfterPrint(const String& Value) {
    onAfterPrint_ = Value;
    qelPrintSettingsChanged();
  }
  const String& GetOnBeforePrint() const { return onBeforePrint_; }
  void SetOnBeforePrint(const String& Value) {
    onBeforePrint_ = Value;
    qelPrintSettingsChanged();
  }
  const String& GetPrintEvent(bool After) override { return After ? onAfterPrint_ : onBeforePrint_; }
  const String& GetOnPreviewClick() const { return onPreviewClick_; }
  void SetOnPreviewClick(const String& Value) { onPreviewClick_ = Value; }

  // A dataset is bound and DataField names a field.
  bool IsDataField() const { return dataSet_ && !dataField_.empty(); }

  // The device geometry: X, Y, X1, Y1 (the shadow taken off the right and bottom edges), the
  // frame's width in pixels, and the canvas and factors drawn with.
  virtual void PrepareDraw(TCanvas* Canvas, Extended ScaleX, Extended ScaleY, Extended OffsetX, Extended OffsetY);
  // The colour (unless transparent), then the hatch in the frame's colour.
  virtual void FillBackground();
  // The drop shadow, then the sides of the frame that Typ names.
  virtual void DrawBorder();
  void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;
  void SaveState() override;
  void RestoreState() override;
  // TagStr and URL with their bracketed expressions evaluated, for one printed copy.
  void FetchData() override;
  // Each "[...]" of Text replaced by the value the report gives its expression (nothing for an
  // object outside a report).
  void ExpandBrackets(String& Text);
  // The component's differences, then BrushStyle, Align, Color, the frame, Cursor, Printable,
  // TagStr and URL where they differ from Reference.
  String DiffText(TqelComponent* Reference) override;

  Integer GetX() const { return x_; }
  Integer GetY() const { return y_; }
  Integer GetX1() const { return x1_; }
  Integer GetY1() const { return y1_; }
  Integer GetWidthPx() const { return x1_ - x_; }
  Integer GetHeightPx() const { return y1_ - y_; }
  Integer GetFrameWidth() const { return frameWidth_; }
  TCanvas* GetCanvas() const { return canvas_; }
  Extended GetScaleX() const { return scaleX_; }
  Extended GetScaleY() const { return scaleY_; }
  Extended GetOffsetX() const { return offsetX_; }
  Extended GetOffsetY() const { return offsetY_; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool IsAlignable() const override { return true; }
  // Offsets -(W div 2) .. (W div 2) - (1 when W is even) across the line, one pixel each; W 0 is 1.
  void DrawThickLine(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer W);
  void SetLinePen(const TqelFrameLine* Line);
  // Moves the device rectangle PrepareDraw computed (the frame of a dot-matrix text runs between
  // its cells).
  void SetDeviceRect(Integer X, Integer Y, Integer X1, Integer Y1) {
    x_ = X;
    y_ = Y;
    x1_ = X1;
    y1_ = Y1;
  }
  // Side: 0 left, 1 right, 2 top, 3 bottom; JoinA and JoinB: the sides meeting its two ends.
  void DrawFrameLine(Integer X1, Integer Y1, Integer X2, Integer Y2, const TqelFrameLine* Line, Integer Side,
                     bool JoinA, bool JoinB);

private:
  String FrameDiffText(const TqelFrame* Reference) const;

  TqelAlign align_ = baNone;
  TBrushStyle brushStyle_ = bsSolid;
  TColor color_ = clTransparent;
  Integer cursor_ = 0;
  String dataField_;
  TqelDataSet* dataSet_ = nullptr;
  String dataSetName_;
  TqelFrame* frame_;
  bool printable_ = true;
  TqelShiftMode shiftMode_ = smAlways;
  String tagStr_, savedTagStr_;
  String url_, savedURL_;
  String onAfterData_, onAfterPrint_, onBeforePrint_, onPreviewClick_;
  Integer x_ = 0, y_ = 0, x1_ = 0, y1_ = 0, frameWidth_ = 0;
  Extended scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
  TCanvas* canvas_ = nullptr;
};

// What the engine stretches and splits over pages (text and line objects).
class TqelStretcheable : public TqelView {
  VCL_DECLARE_CLASS(TqelStretcheable, TqelView)
public:
  using TqelView::TqelView;
  TqelStretchMode GetStretchMode() const { return stretchMode_; }
  void SetStretchMode(TqelStretchMode Value) {
    stretchMode_ = Value;
    qelPrintSettingsChanged();
  }
  // The height the object needs (the base: its Height).
  virtual Extended CalcHeight() { return GetHeight(); }
  // Keeps what fits in the height for this part and the rest for the next; answers the height
  // left at the bottom (the base: 0).
  virtual Extended FitPart() { return 0; }
  virtual void StartSplit() {}

private:
  TqelStretchMode stretchMode_ = smDontStretch;
};

// Colouring of a text object while its Condition holds (Active is the latest result).
class TqelHighlight : public TPersistent {
  VCL_DECLARE_CLASS(TqelHighlight, TPersistent)
public:
  TqelHighlight();
  ~TqelHighlight() override;
  static void DescribePublished(TPublishedInfo& P);
  // Font, colour and condition; not Active.
  void Assign(TPersistent* Source) override;
  bool IsActive() const { return active_; }
  void SetActive(bool Value) { active_ = Value; }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  const String& GetCondition() const { return condition_; }
  void SetCondition(const String& Value) {
    condition_ = Value;
    qelPrintSettingsChanged();
  }
  TFont* GetFont() const { return font_; }
  void SetFont(TFont* Value) { font_->Assign(Value); }

private:
  bool active_ = false;
  TColor color_ = clTransparent;
  String condition_;
  TFont* font_;
};

// A text object's display format.
class TqelFormat : public TPersistent {
  VCL_DECLARE_CLASS(TqelFormat, TPersistent)
public:
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  const String& GetDecimalSeparator() const { return decimalSeparator_; }
  void SetDecimalSeparator(const String& Value) { decimalSeparator_ = Value; }
  const String& GetFormatStr() const { return formatStr_; }
  void SetFormatStr(const String& Value) { formatStr_ = Value; }
  TqelFormatKind GetKind() const { return kind_; }
  void SetKind(TqelFormatKind Value) { kind_ = Value; }

private:
  String decimalSeparator_;
  String formatStr_;
  TqelFormatKind kind_ = fkText;
};
