// Printable objects: frames and their lines, the view base with its drawing sequence and
// differences, stretchable objects, highlights and display formats.
#include <algorithm>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Math.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassReport.h"
#include "report/qelDiffTextInternal.h"
#include "report/qelUtils.h"
#include "report/qelUtils.h"
#include "report/qelXML.h"

VCL_IMPLEMENT_CLASS(TqelFrameLine)
VCL_IMPLEMENT_CLASS(TqelFrame)
VCL_IMPLEMENT_CLASS(TqelView)
VCL_IMPLEMENT_CLASS(TqelStretcheable)
VCL_IMPLEMENT_CLASS(TqelHighlight)
VCL_IMPLEMENT_CLASS(TqelFormat)

namespace {

const char* const kLineNames[] = {"Frame.LeftLine.Width", "Frame.TopLine.Width", "Frame.RightLine.Width",
                                  "Frame.BottomLine.Width"};

Integer FrameTypBits(TqelFrameTypes Typ) {
  return (Typ.Contains(ftLeft) ? 1 : 0) | (Typ.Contains(ftRight) ? 2 : 0) | (Typ.Contains(ftTop) ? 4 : 0) |
         (Typ.Contains(ftBottom) ? 8 : 0);
}

// Whether every value a frame stores as a difference is the same in both: most printed copies
// keep the frame of their design, which then needs no comparing value by value.
bool IsSameFrame(const TqelFrame* A, const TqelFrame* B) {
  auto sameLine = [](const TqelFrameLine* a, const TqelFrameLine* b) {
    return a->GetColor() == b->GetColor() && a->GetStyle() == b->GetStyle() && a->GetWidth() == b->GetWidth();
  };
  return A->GetColor() == B->GetColor() && A->GetStyle() == B->GetStyle() && A->GetWidth() == B->GetWidth() &&
         A->IsDropShadow() == B->IsDropShadow() && A->GetShadowColor() == B->GetShadowColor() &&
         A->GetShadowWidth() == B->GetShadowWidth() && A->GetTyp() == B->GetTyp() &&
         std::equal(A->GetLines().begin(), A->GetLines().end(), B->GetLines().begin(), sameLine);
}

// Most prints change neither the tag nor the URL: a text equal to its copy is not copied again.
void CopyIfChanged(String& To, const String& From) {
  if (To != From) To = From;
}

}  // namespace

// ---- Frames ----

void TqelFrameLine::DescribePublished(TPublishedInfo& P) {
  using L = TqelFrameLine;
  P.Property("Color", &L::GetColor, &L::SetColor).Stored([](L* l) {
    return !l->frame_ || l->color_ != l->frame_->GetColor();
  });
  P.Property("Style", &L::GetStyle, &L::SetStyle).Stored([](L* l) {
    return !l->frame_ || l->style_ != l->frame_->GetStyle();
  });
  P.Property("Width", &L::GetWidth, &L::SetWidth).Stored([](L* l) {
    return !l->frame_ || l->width_ != l->frame_->GetWidth();
  });
}

void TqelFrameLine::SetWidth(Extended Value) {
  if (!qelIsDrawableLength(Value, 1)) {
    const auto& lines = frame_ ? frame_->GetLines() : std::array<TqelFrameLine*, 4>{};
    const auto side = std::find(lines.begin(), lines.end(), this) - lines.begin();
    throw TqelInvalidLengthException(side < 4 ? kLineNames[side] : "Width");
  }
  width_ = Value;
}

void TqelFrameLine::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqelFrameLine*>(Source);
  if (!source) return TPersistent::Assign(Source);
  color_ = source->color_;
  style_ = source->style_;
  width_ = source->width_;
}

TqelFrame::TqelFrame() {
  for (TqelFrameLine*& line : lines_) line = new TqelFrameLine(this);
}

TqelFrame::~TqelFrame() {
  for (TqelFrameLine* line : lines_) delete line;
}

void TqelFrame::DescribePublished(TPublishedInfo& P) {
  using F = TqelFrame;
  P.Property("Color", &F::GetColor, &F::SetColor).Default(clBlack);
  P.Property("DropShadow", &F::IsDropShadow, &F::SetDropShadow).Default(false);
  P.Property("ShadowColor", &F::GetShadowColor, &F::SetShadowColor).Default(clBlack);
  P.Property("ShadowWidth", &F::GetShadowWidth, &F::SetShadowWidth).Stored([](F* f) { return f->shadowWidth_ != 4; });
  P.Property("Style", &F::GetStyle, &F::SetStyle).Default(fsSolid);
  P.Property("Typ", &F::GetTyp, &F::SetTyp).Stored([](F* f) { return !(f->typ_ == TqelFrameTypes()); });
  P.Property("Width", &F::GetWidth, &F::SetWidth).Stored([](F* f) { return f->width_ != 1; });
  P.Property("LeftLine", &F::GetLeftLine, &F::SetLeftLine);
  P.Property("TopLine", &F::GetTopLine, &F::SetTopLine);
  P.Property("RightLine", &F::GetRightLine, &F::SetRightLine);
  P.Property("BottomLine", &F::GetBottomLine, &F::SetBottomLine);
}

void TqelFrame::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqelFrame*>(Source);
  if (!source) return TPersistent::Assign(Source);
  color_ = source->color_;
  dropShadow_ = source->dropShadow_;
  shadowColor_ = source->shadowColor_;
  shadowWidth_ = source->shadowWidth_;
  style_ = source->style_;
  typ_ = source->typ_;
  width_ = source->width_;
  for (size_t i = 0; i < lines_.size(); ++i) lines_[i]->Assign(source->lines_[i]);
}

void TqelFrame::SetColor(TColor Value) {
  color_ = Value;
  for (TqelFrameLine* line : lines_) line->SetColor(Value);
}

void TqelFrame::SetStyle(TqelFrameStyle Value) {
  style_ = Value;
  for (TqelFrameLine* line : lines_) line->SetStyle(Value);
}

void TqelFrame::SetShadowWidth(Extended Value) { shadowWidth_ = qelDrawableLength("Frame.ShadowWidth", Value, 1); }

void TqelFrame::SetWidth(Extended Value) {
  width_ = qelDrawableLength("Frame.Width", Value, 1);
  for (TqelFrameLine* line : lines_) line->SetWidth(Value);
}

// ---- The view ----

TqelView::TqelView(TComponent* AOwner) : TqelReportComponent(AOwner), frame_(new TqelFrame) {
  SetComponentFlags(GetComponentFlags() | cfFullDiff);
}

TqelView::~TqelView() { delete frame_; }

void TqelView::DescribePublished(TPublishedInfo& P) {
  using V = TqelView;
  P.Property("Align", &V::GetAlign, &V::SetAlign).Default(baNone);
  P.Property("Printable", &V::IsPrintable, &V::SetPrintable).Default(true);
  P.Property("ShiftMode", &V::GetShiftMode, &V::SetShiftMode).Default(smAlways);
  P.Property("Left", &V::GetLeft, &V::SetLeft);
  P.Property("Top", &V::GetTop, &V::SetTop);
  P.Property("Width", &V::GetWidth, &V::SetWidth);
  P.Property("Height", &V::GetHeight, &V::SetHeight);
  P.Property("GroupIndex", &V::GetGroupIndex, &V::SetGroupIndex).Default(0);
  P.Property("Restrictions", &V::GetRestrictions, &V::SetRestrictions).Stored([](V* v) {
    return !(v->GetRestrictions() == TqelRestrictions());
  });
  P.Property("Visible", &V::IsVisible, &V::SetVisible).Default(true);
  P.Property("OnAfterData", &V::GetOnAfterData, &V::SetOnAfterData);
  P.Property("OnAfterPrint", &V::GetOnAfterPrint, &V::SetOnAfterPrint);
  P.Property("OnBeforePrint", &V::GetOnBeforePrint, &V::SetOnBeforePrint);
  P.Property("OnPreviewClick", &V::GetOnPreviewClick, &V::SetOnPreviewClick);
}

void TqelView::SetDataSet(TqelDataSet* Value) {
  qelPrintSettingsChanged();
  if (dataSet_) dataSet_->RemoveFreeNotification(this);
  dataSet_ = Value;
  if (dataSet_) dataSet_->FreeNotification(this);
  dataSetName_ = dataSet_ ? dataSet_->GetUserName() : String();
}

String TqelView::GetDataSetName() const { return dataSet_ ? dataSet_->GetUserName() : dataSetName_; }

void TqelView::SetDataSetName(const String& Value) {
  TComponent* requester = GetReport() ? static_cast<TComponent*>(GetReport()) : this;
  TqelDataSet* found = FindDataSet(nullptr, Value, requester);
  qelPrintSettingsChanged();
  if (dataSet_) dataSet_->RemoveFreeNotification(this);
  dataSet_ = found;
  if (dataSet_) dataSet_->FreeNotification(this);
  dataSetName_ = Value;
}

void TqelView::Notification(TComponent* AComponent, TOperation Operation) {
  TqelReportComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == dataSet_) {
    dataSet_ = nullptr;
    qelPrintSettingsChanged();
  }
}

void TqelView::PrepareDraw(TCanvas* Canvas, Extended ScaleX, Extended ScaleY, Extended OffsetX, Extended OffsetY) {
  canvas_ = Canvas;
  scaleX_ = ScaleX;
  scaleY_ = ScaleY;
  offsetX_ = OffsetX;
  offsetY_ = OffsetY;
  const Extended left = GetAbsLeft(), top = GetAbsTop();
  x_ = NearestPixel(OffsetX + ScaleX * left);
  y_ = NearestPixel(OffsetY + ScaleY * top);
  x1_ = NearestPixel(OffsetX + ScaleX * (left + GetWidth()));
  y1_ = NearestPixel(OffsetY + ScaleY * (top + GetHeight()));
  if (frame_->IsDropShadow()) {
    x1_ -= NearestPixel(ScaleX * frame_->GetShadowWidth());
    y1_ -= NearestPixel(ScaleY * frame_->GetShadowWidth());
  }
  frameWidth_ = NearestPixel(ScaleX * frame_->GetWidth());
}

void TqelView::FillBackground() {
  if (color_ != clTransparent) {
    canvas_->GetBrush()->SetStyle(bsSolid);
    canvas_->GetBrush()->SetColor(color_);
    canvas_->FillRect(TRect(x_, y_, x1_, y1_));
  }
  if (brushStyle_ < bsHorizontal || brushStyle_ > bsDiagCross) return;
  HDC dc = canvas_->GetHandle();
  TSelectedObject hatch(dc, CreateHatchBrush(int(brushStyle_) - 2, ColorToRGB(frame_->GetColor())),
                        TSelectedObject::soOwned);
  // Without a pen and with the gaps left alone: the pen and background mode on the canvas are
  // whatever the object drawn before left there, and would outline the hatch or fill its gaps
  // in that object's colours. The frame draws the sides Typ asks for; Color is already filled.
  TSelectedObject noOutline(dc, GetStockObject(NULL_PEN));
  const int mode = SetBkMode(dc, TRANSPARENT);
  Rectangle(dc, x_, y_, x1_ + 1, y1_ + 1);
  SetBkMode(dc, mode);
}

void TqelView::DrawThickLine(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer W) {
  if (W == 0) W = 1;
  const bool flat = std::abs(X2 - X1) > std::abs(Y2 - Y1);
  // Only the strokes that the clip box shows are drawn: a line millions of pixels thick costs
  // the canvas's pixels, not millions of strokes. A stroke's pen reaches its width either side.
  const TRect visible = canvas_->GetClipRect();
  const Integer reach = canvas_->GetPen()->GetWidth();
  const Integer low = flat ? std::min(Y1, Y2) : std::min(X1, X2), high = flat ? std::max(Y1, Y2) : std::max(X1, X2);
  const Integer first = std::max(-(W / 2), (flat ? visible.Top : visible.Left) - reach - high);
  const Integer last = std::min(W / 2 - (W % 2 == 0 ? 1 : 0), (flat ? visible.Bottom : visible.Right) + reach - low);
  for (Integer i = first; i <= last; ++i) {
    if (flat) {
      canvas_->MoveTo(X1, Y1 + i);
      canvas_->LineTo(X2, Y2 + i);
    } else {
      canvas_->MoveTo(X1 + i, Y1);
      canvas_->LineTo(X2 + i, Y2);
    }
  }
}

void TqelView::SetLinePen(const TqelFrameLine* Line) {
  TPen* pen = canvas_->GetPen();
  pen->SetColor(Line->GetColor());
  const TqelFrameStyle style = Line->GetStyle();
  if (style == fsSolid || style == fsDouble) {
    pen->SetStyle(psSolid);
    pen->SetWidth(NearestPixel(Line->GetWidth() * scaleX_));
  } else {
    pen->SetStyle(TPenStyle(style));  // dash, dot, dash-dot and dash-dot-dot share the ordinals
    pen->SetWidth(1);
  }
}

void TqelView::DrawFrameLine(Integer X1, Integer Y1, Integer X2, Integer Y2, const TqelFrameLine* Line, Integer Side,
                             bool JoinA, bool JoinB) {
  const Integer w = NearestPixel(Line->GetWidth() * scaleX_);
  if (Line->GetStyle() == fsSolid) {
    canvas_->MoveTo(X1, Y1);
    canvas_->LineTo(X2, Y2);
    return;
  }
  if (Line->GetStyle() != fsDouble) return DrawThickLine(X1, Y1, X2, Y2, w);
  // Two lines w pixels either side of the centre: the outer one runs past the corners where the
  // neighbouring sides are, the inner one stops short of them.
  Integer a = JoinA ? w : 0, c = JoinB ? w : 0, b = -a, d = -c;
  if (Side == 0 || Side == 2) {
    a = -a;
    b = -b;
    c = -c;
    d = -d;
  }
  const bool vertical = X1 == X2;
  if (vertical) {
    canvas_->MoveTo(X1 - w, Y1 + a);
    canvas_->LineTo(X2 - w, Y2 - c);
  } else {
    canvas_->MoveTo(X1 + a, Y1 - w);
    canvas_->LineTo(X2 - c, Y2 - w);
  }
  if (color_ != clTransparent) {
    canvas_->GetPen()->SetColor(color_);
    canvas_->MoveTo(X1, Y1);
    canvas_->LineTo(X2, Y2);
  }
  canvas_->GetPen()->SetColor(Line->GetColor());
  if (vertical) {
    canvas_->MoveTo(X1 + w, Y1 + b);
    canvas_->LineTo(X2 + w, Y2 - d);
  } else {
    canvas_->MoveTo(X1 + b, Y1 + w);
    canvas_->LineTo(X2 - d, Y2 + w);
  }
}

void TqelView::DrawBorder() {
  TPen* pen = canvas_->GetPen();
  if (frame_->IsDropShadow()) {
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    pen->SetColor(frame_->GetShadowColor());
    const Integer s = NearestPixel(frame_->GetShadowWidth() * scaleX_);
    DrawThickLine(x1_ + s / 2, y_ + s, x1_ + s / 2, y1_, s);
    const Integer t = NearestPixel(frame_->GetShadowWidth() * scaleY_);
    DrawThickLine(x_ + t, y1_ + t / 2, x1_ + t, y1_ + t / 2, t);
  }
  const TqelFrameTypes typ = frame_->GetTyp();
  if (typ == TqelFrameTypes() || frame_->GetColor() == clTransparent || frame_->GetWidth() == 0) return;
  canvas_->GetBrush()->SetStyle(bsSolid);
  if (frame_->GetStyle() != fsSolid) {
    if (color_ == clTransparent)
      canvas_->GetBrush()->SetStyle(bsClear);
    else
      canvas_->GetBrush()->SetColor(color_);
  }
  const bool left = typ.Contains(ftLeft), right = typ.Contains(ftRight);
  const bool top = typ.Contains(ftTop), bottom = typ.Contains(ftBottom);
  if (left) {
    SetLinePen(frame_->GetLeftLine());
    const Integer k = pen->GetWidth() == 2 ? 1 : 0;
    DrawFrameLine(x_, y_ - k, x_, y1_, frame_->GetLeftLine(), 0, top, bottom);
  }
  if (right) {
    SetLinePen(frame_->GetRightLine());
    DrawFrameLine(x1_, y_, x1_, y1_, frame_->GetRightLine(), 1, top, bottom);
  }
  if (top) {
    SetLinePen(frame_->GetTopLine());
    DrawFrameLine(x_, y_, x1_, y_, frame_->GetTopLine(), 2, left, right);
  }
  if (bottom) {
    SetLinePen(frame_->GetBottomLine());
    const Integer k = pen->GetWidth() == 1 ? 1 : 0;
    DrawFrameLine(x_, y1_, x1_ + k, y1_, frame_->GetBottomLine(), 3, left, right);
  }
}

void TqelView::Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) {
  PrepareDraw(Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
  FillBackground();
  DrawBorder();
}

void TqelView::SaveState() {
  TqelReportComponent::SaveState();
  CopyIfChanged(savedTagStr_, tagStr_);
  CopyIfChanged(savedURL_, url_);
}

void TqelView::RestoreState() {
  TqelReportComponent::RestoreState();
  CopyIfChanged(tagStr_, savedTagStr_);
  CopyIfChanged(url_, savedURL_);
}

void TqelView::FetchData() {
  TqelReportComponent::FetchData();
  if (tagStr_.find('[') != String::npos) ExpandBrackets(tagStr_);
  if (url_.find('[') != String::npos) ExpandBrackets(url_);
}

void TqelView::ExpandBrackets(String& Text) {
  TqelReport* report = GetReport();
  if (!report) return;
  ReplaceBracketed(Text, "[", "]", [report](const String& Expression) { return VarToStr(report->Calc(Expression)); });
}

String TqelView::FrameDiffText(const TqelFrame* Reference) const {
  const TqelFrame* f = frame_;
  String text;
  const bool color = f->GetColor() != Reference->GetColor();
  const bool style = f->GetStyle() != Reference->GetStyle();
  const bool width = f->GetWidth() != Reference->GetWidth();
  if (color) text += DiffNumberAttribute("Frame.Color", Integer(f->GetColor()));
  if (f->IsDropShadow() != Reference->IsDropShadow()) text += DiffBoolAttribute("Frame.DropShadow", f->IsDropShadow());
  if (f->GetShadowColor() != Reference->GetShadowColor())
    text += DiffNumberAttribute("Frame.ShadowColor", Integer(f->GetShadowColor()));
  if (f->GetShadowWidth() != Reference->GetShadowWidth())
    text += DiffFloatAttribute("Frame.ShadowWidth", f->GetShadowWidth());
  if (style) text += DiffNumberAttribute("Frame.Style", Integer(f->GetStyle()));
  if (!(f->GetTyp() == Reference->GetTyp())) text += DiffNumberAttribute("Frame.Typ", FrameTypBits(f->GetTyp()));
  if (width) text += DiffFloatAttribute("Frame.Width", f->GetWidth());
  static const char* const kNames[] = {"Frame.LeftLine", "Frame.TopLine", "Frame.RightLine", "Frame.BottomLine"};
  for (size_t i = 0; i < 4; ++i) {
    const TqelFrameLine* line = f->GetLines()[i];
    const TqelFrameLine* ref = Reference->GetLines()[i];
    const char* const name = kNames[i];
    // Against the frame's own value when the frame's attribute was written, else the reference.
    if (color ? line->GetColor() != f->GetColor() : line->GetColor() != ref->GetColor())
      text += DiffNumberAttribute(String(name) + ".Color", Integer(line->GetColor()));
    if (style ? line->GetStyle() != f->GetStyle() : line->GetStyle() != ref->GetStyle())
      text += DiffNumberAttribute(String(name) + ".Style", Integer(line->GetStyle()));
    if (width ? line->GetWidth() != f->GetWidth() : line->GetWidth() != ref->GetWidth())
      text += DiffFloatAttribute(String(name) + ".Width", line->GetWidth());
  }
  return text;
}

String TqelView::DiffText(TqelComponent* Reference) {
  String text = TqelReportComponent::DiffText(Reference);
  auto* ref = ClassCast<TqelView>(Reference);
  if (!ref) return text;
  if (brushStyle_ != ref->brushStyle_) text += DiffNumberAttribute("BrushStyle", Integer(brushStyle_));
  if (align_ != ref->align_) text += DiffNumberAttribute("Align", Integer(align_));
  if (color_ != ref->color_) text += DiffNumberAttribute("Color", Integer(color_));
  // Most printed copies keep their design's frame.
  if (!IsSameFrame(frame_, ref->frame_)) text += FrameDiffText(ref->frame_);
  if (cursor_ != ref->cursor_) text += DiffNumberAttribute("Cursor", cursor_);
  if (printable_ != ref->printable_) text += DiffBoolAttribute("Printable", printable_);
  if (tagStr_ != ref->tagStr_) text += DiffAttribute("TagStr", EscapeXML(tagStr_));
  if (url_ != ref->url_) text += DiffAttribute("URL", EscapeXML(url_));
  return text;
}

// ---- Highlight and display format ----

TqelHighlight::TqelHighlight() : font_(new TFont) {
  font_->SetName("Arial");
  font_->SetSize(10);
  font_->SetColor(TColor(255));
  font_->SetCharset(Byte(DEFAULT_CHARSET));
}

TqelHighlight::~TqelHighlight() { delete font_; }

void TqelHighlight::DescribePublished(TPublishedInfo& P) {
  using H = TqelHighlight;
  P.Property("Color", &H::GetColor, &H::SetColor).Default(clTransparent);
  P.Property("Condition", &H::GetCondition, &H::SetCondition);
  P.Property("Font", &H::GetFont, &H::SetFont);
}

void TqelHighlight::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqelHighlight*>(Source);
  if (!source) return TPersistent::Assign(Source);
  font_->Assign(source->font_);
  color_ = source->color_;
  condition_ = source->condition_;
  qelPrintSettingsChanged();
}

void TqelFormat::DescribePublished(TPublishedInfo& P) {
  using F = TqelFormat;
  P.Property("DecimalSeparator", &F::GetDecimalSeparator, &F::SetDecimalSeparator);
  P.Property("FormatStr", &F::GetFormatStr, &F::SetFormatStr);
  P.Property("Kind", &F::GetKind, &F::SetKind).Default(fkText);
}

void TqelFormat::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqelFormat*>(Source);
  if (!source) return TPersistent::Assign(Source);
  decimalSeparator_ = source->decimalSeparator_;
  formatStr_ = source->formatStr_;
  kind_ = source->kind_;
}
