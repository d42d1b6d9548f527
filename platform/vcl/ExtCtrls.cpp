#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/ExtCtrls.h"

#include <algorithm>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Mask.h"

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, Integer Width) {
  TPen* pen = Canvas->GetPen();
  pen->SetWidth(1);
  pen->SetStyle(psSolid);
  for (Integer i = 0; i < Width && Rect.GetWidth() > 0 && Rect.GetHeight() > 0; ++i) {
    TRect& r = Rect;
    pen->SetColor(TopColor);
    Canvas->Polyline({{r.Left, r.Bottom - 2}, {r.Left, r.Top}, {r.Right - 1, r.Top}});
    pen->SetColor(BottomColor);
    Canvas->Polyline({{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left - 1, r.Bottom - 1}});
    InflateRect(r, -1, -1);
  }
}

// ==== TTimer =============================================================================================

VCL_IMPLEMENT_CLASS(TTimer)

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
  if (window_) DeallocateHWnd(window_);
}

void TTimer::DescribePublished(TPublishedInfo& P) {
  P.Property("Enabled", &TTimer::GetEnabled, &TTimer::SetEnabled).Default(true);
  P.Property("Interval", &TTimer::GetInterval, &TTimer::SetInterval).Default(Cardinal(1000));
  P.Event("OnTimer", &TTimer::GetOnTimer, &TTimer::SetOnTimer);
}

void TTimer::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  UpdateTimer();
}

void TTimer::SetInterval(Cardinal Value) {
  if (Value == interval_) return;
  interval_ = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  onTimer_ = Value;
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  if (running_) KillTimer(window_, 1);
  running_ = false;
  if (GetComponentState().Contains(csLoading)) return;
  if (!enabled_ || interval_ == 0 || !onTimer_) return;
  if (!window_) window_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
  if (!SetTimer(window_, 1, interval_, nullptr)) throw EOutOfResources("Not enough timers available");
  running_ = true;
}

void TTimer::WndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) {
    Message.Result = DefWindowProc(window_, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  HandleExceptionsOf(this, [this] { Timer(); });
}

void TTimer::Timer() {
  if (enabled_ && onTimer_) onTimer_(this);
}

// ==== Panels ===============================================================================================

VCL_IMPLEMENT_CLASS(TCustomPanel)
VCL_IMPLEMENT_MESSAGES(TCustomPanel)
VCL_IMPLEMENT_CLASS(TPanel)

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(
      {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks, csReplicatable});
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TCustomPanel::GetAlignment, &TCustomPanel::SetAlignment).Default(taCenter);
  P.Property("BevelInner", &TCustomPanel::GetBevelInner, &TCustomPanel::SetBevelInner).Default(bvNone);
  P.Property("BevelOuter", &TCustomPanel::GetBevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised);
  P.Property("BevelWidth", &TCustomPanel::GetBevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
  P.Property("BorderStyle", &TCustomPanel::GetBorderStyle, &TCustomPanel::SetBorderStyle).Default(bsNone);
  P.Property("Color", &TCustomPanel::GetColor, &TCustomPanel::SetColor).Default(clBtnFace).Stored([](TCustomPanel* p) {
    return !p->GetParentColor();
  });
  P.Property("FullRepaint", &TCustomPanel::GetFullRepaint, &TCustomPanel::SetFullRepaint).Default(true);
  P.Property("Locked", &TCustomPanel::GetLocked, &TCustomPanel::SetLocked).Default(false);
  P.Property("ParentColor", &TCustomPanel::GetParentColor, &TCustomPanel::SetParentColor).Default(false);
  P.Property("VerticalAlignment", &TCustomPanel::GetVerticalAlignment, &TCustomPanel::SetVerticalAlignment)
      .Default(taVerticalCenter);
}

void TCustomPanel::DescribeMessages(TMessageMapBuilder<TCustomPanel>& M) {
  M.On<&TCustomPanel::CMTextChanged>(CM_TEXTCHANGED).On<&TCustomPanel::CMBorderChanged>(CM_BORDERCHANGED);
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment Value) {
  verticalAlignment_ = Value;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
  bevelInner_ = Value;
  BevelsChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  bevelOuter_ = Value;
  BevelsChanged();
}

void TCustomPanel::SetBevelWidth(Integer Value) {
  if (Value < 1) throw ERangeError("BevelWidth must be at least 1");
  bevelWidth_ = Value;
  BevelsChanged();
}

// The bevels take client space: the aligned children move.
void TCustomPanel::BevelsChanged() {
  Realign();
  Invalidate();
}

void TCustomPanel::CMBorderChanged(TMessage& Message) {
  InheritedMessage<TCustomPanel>(Message);
  Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
  if (Value != bsNone && Value != bsSingle) throw ERangeError("A panel's border style is bsNone or bsSingle");
  if (Value == borderStyle_) return;
  borderStyle_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomPanel::SetFullRepaint(bool Value) {
  if (Value == fullRepaint_) return;
  fullRepaint_ = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (borderStyle_ == bsSingle) {
    if (GetCtl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
  if (!fullRepaint_) Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  Integer bevels = (bevelOuter_ != bvNone ? bevelWidth_ : 0) + (bevelInner_ != bvNone ? bevelWidth_ : 0);
  InflateRect(Rect, -bevels, -bevels);
}

namespace {
// The colours of a bevel: bvSpace keeps the panel's colour.
void BevelColors(TBevelCut Bevel, TColor Face, TColor& Top, TColor& Bottom) {
  switch (Bevel) {
    case bvLowered:
      Top = clBtnShadow;
      Bottom = clBtnHighlight;
      break;
    case bvRaised:
      Top = clBtnHighlight;
      Bottom = clBtnShadow;
      break;
    default: Top = Bottom = Face; break;
  }
}
}  // namespace

void TCustomPanel::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  TColor top, bottom;
  if (bevelOuter_ != bvNone) {
    BevelColors(bevelOuter_, GetColor(), top, bottom);
    Frame3D(c, r, top, bottom, bevelWidth_);
  }
  Frame3D(c, r, GetColor(), GetColor(), GetBorderWidth());
  if (bevelInner_ != bvNone) {
    BevelColors(bevelInner_, GetColor(), top, bottom);
    Frame3D(c, r, top, bottom, bevelWidth_);
  }
  c->GetBrush()->SetColor(GetColor());
  c->GetBrush()->SetStyle(bsSolid);
  c->FillRect(r);
  String caption = GetCaption();
  if (caption.empty()) return;
  c->GetBrush()->SetStyle(bsClear);
  static const TTextFormats horizontal[] = {tfLeft, tfRight, tfCenter};
  static const TTextFormats vertical[] = {tfTop, tfBottom, tfVerticalCenter};
  TTextFormat format{tfSingleLine, tfExpandTabs, horizontal[alignment_], vertical[verticalAlignment_]};
  if (UseRightToLeftReading()) format << tfRtlReading;
  c->TextRect(r, caption, format);
}

// ==== Bevel ================================================================================================

VCL_IMPLEMENT_CLASS(TBevel)

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(GetControlStyle() << csReplicatable);
  SetBounds(0, 0, 50, 50);
}

void TBevel::DescribePublished(TPublishedInfo& P) {
  P.Property("Shape", &TBevel::GetShape, &TBevel::SetShape).Default(bsBox);
  P.Property("Style", &TBevel::GetStyle, &TBevel::SetStyle).Default(bsLowered);
}

void TBevel::SetShape(TBevelShape Value) {
  shape_ = Value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
  style_ = Value;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas* c = GetCanvas();
  TColor first = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor second = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
  Integer w = GetWidth(), h = GetHeight();
  auto line = [c](TColor color, Integer x1, Integer y1, Integer x2, Integer y2) {
    c->GetPen()->SetColor(color);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  TRect r{0, 0, w, h};
  switch (shape_) {
    case bsBox: Frame3D(c, r, first, second, 1); break;
    case bsFrame: {  // an etched groove: one frame, and the other one pixel further right and down
      c->GetPen()->SetWidth(1);
      c->GetBrush()->SetStyle(bsClear);
      c->GetPen()->SetColor(second);
      c->Rectangle(1, 1, w, h);
      c->GetPen()->SetColor(first);
      c->Rectangle(0, 0, w - 1, h - 1);
      break;
    }
    case bsTopLine:
      line(first, 0, 0, w, 0);
      line(second, 0, 1, w, 1);
      break;
    case bsBottomLine:
      line(first, 0, h - 2, w, h - 2);
      line(second, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      line(first, 0, 0, 0, h);
      line(second, 1, 0, 1, h);
      break;
    case bsRightLine:
      line(first, w - 2, 0, w - 2, h);
      line(second, w - 1, 0, w - 1, h);
      break;
    case bsSpacer: break;
  }
}

// ==== Shape ================================================================================================

VCL_IMPLEMENT_CLASS(TShape)

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
  SetControlStyle(GetControlStyle() << csReplicatable);
  SetBounds(0, 0, 65, 65);
  pen_->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
  brush_->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
}

TShape::~TShape() = default;

void TShape::DescribePublished(TPublishedInfo& P) {
  P.Property("Brush", &TShape::GetBrush, &TShape::SetBrush);
  P.Property("Pen", &TShape::GetPen, &TShape::SetPen);
  P.Property("Shape", &TShape::GetShape, &TShape::SetShape).Default(stRectangle);
}

void TShape::SetShape(TShapeType Value) {
  shape_ = Value;
  Invalidate();
}

void TShape::Paint() {
  TCanvas* c = GetCanvas();
  c->SetPen(pen_.get());
  c->SetBrush(brush_.get());
  Integer pw = pen_->GetStyle() == psClear ? 0 : pen_->GetWidth();
  // The outline stays inside the bounds: a pen of width n is centred on a line n/2 inside.
  Integer x = pw / 2, y = pw / 2;
  Integer w = GetWidth() - pw + (pw > 0 ? 1 : 0), h = GetHeight() - pw + (pw > 0 ? 1 : 0);
  Integer s = std::min(w, h);
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  switch (shape_) {
    case stRectangle:
    case stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    case stRoundSquare: c->RoundRect(x, y, x + w, y + h, s / 4, s / 4); break;
    case stEllipse:
    case stCircle: c->Ellipse(x, y, x + w, y + h); break;
  }
}

// ==== Image ================================================================================================

VCL_IMPLEMENT_CLASS(TImage)

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()) {
  SetControlStyle(GetControlStyle() << csReplicatable);
  SetBounds(0, 0, 105, 105);
  picture_->SetOnChange(TNotifyEvent(this, &TImage::PictureChanged));
}

TImage::~TImage() { picture_->SetOnChange(nullptr); }

void TImage::DescribePublished(TPublishedInfo& P) {
  P.Property("AutoSize", &TImage::GetAutoSize, &TImage::SetAutoSize).Default(false);
  P.Property("Center", &TImage::GetCenter, &TImage::SetCenter).Default(false);
  P.Property("Picture", &TImage::GetPicture, &TImage::SetPicture);
  P.Property("Proportional", &TImage::GetProportional, &TImage::SetProportional).Default(false);
  P.Property("Stretch", &TImage::GetStretch, &TImage::SetStretch).Default(false);
  P.Property("Transparent", &TImage::GetTransparent, &TImage::SetTransparent).Default(false);
}

TCanvas* TImage::GetCanvas() {
  if (!picture_->GetGraphic()) {
    TBitmap bitmap;
    bitmap.SetSize(GetWidth(), GetHeight());
    picture_->SetGraphic(&bitmap);
  }
  auto* bitmap = dynamic_cast<TBitmap*>(picture_->GetGraphic());
  if (!bitmap) throw EInvalidOperation("Can only modify an image if it contains a bitmap");
  return bitmap->GetCanvas();
}

void TImage::SetCenter(bool Value) {
  center_ = Value;
  Invalidate();
}

void TImage::SetStretch(bool Value) {
  stretch_ = Value;
  Invalidate();
}

void TImage::SetProportional(bool Value) {
  proportional_ = Value;
  Invalidate();
}

void TImage::SetTransparent(bool Value) {
  transparent_ = Value;
  if (TGraphic* g = picture_->GetGraphic()) g->SetTransparent(Value);
  Invalidate();
}

void TImage::PictureChanged(TObject*) {
  if (TGraphic* g = picture_->GetGraphic(); g && !dynamic_cast<TIcon*>(g)) g->SetTransparent(transparent_);
  if (GetAutoSize() && picture_->GetWidth() > 0 && picture_->GetHeight() > 0)
    SetBounds(GetLeft(), GetTop(), picture_->GetWidth(), picture_->GetHeight());
  Invalidate();
}

bool TImage::CanAutoSize(Integer& NewWidth, Integer& NewHeight) {
  if (picture_->GetWidth() <= 0 || picture_->GetHeight() <= 0) return false;
  NewWidth = picture_->GetWidth();
  NewHeight = picture_->GetHeight();
  return true;
}

TRect TImage::GetDestRect() {
  Integer w = picture_->GetWidth(), h = picture_->GetHeight();
  Integer cw = GetWidth(), ch = GetHeight();
  if ((stretch_ || (proportional_ && (w > cw || h > ch))) && w > 0 && h > 0) {
    if (proportional_) {
      // The largest size of the picture's proportions that fits.
      if (int64_t(cw) * h <= int64_t(ch) * w) {
        h = Integer(int64_t(h) * cw / w);
        w = cw;
      } else {
        w = Integer(int64_t(w) * ch / h);
        h = ch;
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  Integer x = center_ ? (cw - w) / 2 : 0, y = center_ ? (ch - h) / 2 : 0;
  return TRect{x, y, x + w, y + h};
}

void TImage::Paint() {
  TCanvas* c = TGraphicControl::GetCanvas();
  if (GetComponentState().Contains(csDesigning)) {
    c->GetPen()->SetStyle(psDash);
    c->GetBrush()->SetStyle(bsClear);
    c->Rectangle(0, 0, GetWidth(), GetHeight());
  }
  if (TGraphic* g = picture_->GetGraphic(); g && !g->GetEmpty()) c->StretchDraw(GetDestRect(), g);
}

// ==== Paint box ============================================================================================

VCL_IMPLEMENT_CLASS(TPaintBox)

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(GetControlStyle() << csReplicatable);
  SetBounds(0, 0, 105, 105);
}

void TPaintBox::DescribePublished(TPublishedInfo& P) {
  P.Event("OnPaint", &TPaintBox::GetOnPaint, &TPaintBox::SetOnPaint);
}

void TPaintBox::Paint() {
  TCanvas* c = GetCanvas();
  c->GetFont()->Assign(GetFont());
  c->GetBrush()->SetColor(GetColor());
  if (GetComponentState().Contains(csDesigning)) {
    c->GetPen()->SetStyle(psDash);
    c->GetBrush()->SetStyle(bsClear);
    c->Rectangle(0, 0, GetWidth(), GetHeight());
    c->GetBrush()->SetStyle(bsSolid);
    c->GetPen()->SetStyle(psSolid);
  }
  if (onPaint_) onPaint_(this);
}

// ==== Splitter =============================================================================================

VCL_IMPLEMENT_CLASS(TSplitter)

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetAlign(alLeft);
  SetBounds(0, 0, 3, 100);
  SetCursor(crHSplit);
}

void TSplitter::DescribePublished(TPublishedInfo& P) {
  P.Property("Align", &TSplitter::GetAlign, &TSplitter::SetAlign).Default(alLeft);
  P.Property("Beveled", &TSplitter::GetBeveled, &TSplitter::SetBeveled).Default(false);
  P.Property("Cursor", &TSplitter::GetCursor, &TSplitter::SetCursor).Default(crHSplit);
  P.Property("MinSize", &TSplitter::GetMinSize, &TSplitter::SetMinSize).Default(30);
  P.Property("ResizeStyle", &TSplitter::GetResizeStyle, &TSplitter::SetResizeStyle).Default(rsPattern);
  P.Event("OnCanResize", &TSplitter::GetOnCanResize, &TSplitter::SetOnCanResize);
  P.Event("OnMoved", &TSplitter::GetOnMoved, &TSplitter::SetOnMoved);
}

void TSplitter::SetBeveled(bool Value) {
  beveled_ = Value;
  Invalidate();
}

void TSplitter::SetMinSize(Integer Value) {
  if (Value < 1) throw ERangeError("MinSize must be at least 1");
  minSize_ = Value;
}

bool TSplitter::IsVertical() const { return GetAlign() == alLeft || GetAlign() == alRight; }

void TSplitter::Paint() {
  TCanvas* c = GetCanvas();
  TRect r = GetClientRect();
  c->GetBrush()->SetColor(GetColor());
  c->FillRect(r);
  if (beveled_) Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
}

// The neighbour: the visible control with the same alignment whose edge touches the splitter's
// side facing the way the alignment stacks (a left-aligned splitter resizes the control on its
// left).
TControl* TSplitter::FindControl() const {
  TWinControl* parent = GetParent();
  if (!parent) return nullptr;
  for (Integer i = 0; i < parent->GetControlCount(); ++i) {
    TControl* c = parent->GetControl(i);
    if (c == this || !c->GetVisible() || c->GetAlign() != GetAlign()) continue;
    bool touches = false;
    switch (GetAlign()) {
      case alLeft: touches = c->GetLeft() + c->GetWidth() == GetLeft(); break;
      case alRight: touches = c->GetLeft() == GetLeft() + GetWidth(); break;
      case alTop: touches = c->GetTop() + c->GetHeight() == GetTop(); break;
      case alBottom: touches = c->GetTop() == GetTop() + GetHeight(); break;
      default: break;
    }
    if (touches) return c;
  }
  return nullptr;
}

Integer TSplitter::GetControlSize() const { return IsVertical() ? control_->GetWidth() : control_->GetHeight(); }

// The largest size that leaves the rest of the parent's client extent (beside the other controls
// aligned on the same axis) at least MinSize.
Integer TSplitter::GetMaxSize() const {
  TWinControl* parent = GetParent();
  Integer extent = IsVertical() ? parent->GetClientWidth() : parent->GetClientHeight();
  for (Integer i = 0; i < parent->GetControlCount(); ++i) {
    TControl* c = parent->GetControl(i);
    if (c == control_ || !c->GetVisible()) continue;
    TAlign a = c->GetAlign();
    bool sameAxis = IsVertical() ? (a == alLeft || a == alRight) : (a == alTop || a == alBottom);
    if (sameAxis) extent -= IsVertical() ? c->GetWidth() : c->GetHeight();
  }
  return std::max(extent - minSize_, minSize_);
}

bool TSplitter::CanResize(Integer& NewSize) {
  bool accept = true;
  if (onCanResize_) onCanResize_(this, NewSize, accept);
  return accept;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  control_ = FindControl();
  if (!control_) return;
  dragging_ = true;
  downPos_ = TPoint{GetLeft() + X, GetTop() + Y};  // in the parent: the splitter itself may move
  startSize_ = newSize_ = GetControlSize();
  if (resizeStyle_ == rsLine || resizeStyle_ == rsPattern) MoveBar(newSize_);
}

void TSplitter::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!dragging_) return;
  Integer moved = IsVertical() ? GetLeft() + X - downPos_.X : GetTop() + Y - downPos_.Y;
  bool grows = GetAlign() == alLeft || GetAlign() == alTop;
  Integer size = std::clamp(startSize_ + (grows ? moved : -moved), minSize_, GetMaxSize());
  if (size == newSize_ || !CanResize(size)) return;
  newSize_ = size;
  if (resizeStyle_ == rsUpdate)
    ApplySize(size);
  else if (resizeStyle_ != rsNone)
    MoveBar(size);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!dragging_) return;
  dragging_ = false;
  HideBar();
  if (newSize_ == startSize_) return;
  ApplySize(newSize_);
  if (onMoved_) onMoved_(this);
}

void TSplitter::ApplySize(Integer Size) {
  if (IsVertical())
    control_->SetWidth(Size);
  else
    control_->SetHeight(Size);
}

// Where the splitter will be when the control has the size.
TRect TSplitter::BarRect(Integer Size) const {
  Integer delta = Size - GetControlSize();
  TRect r = GetBoundsRect();
  switch (GetAlign()) {
    case alLeft: OffsetRect(r, delta, 0); break;
    case alRight: OffsetRect(r, -delta, 0); break;
    case alTop: OffsetRect(r, 0, delta); break;
    case alBottom: OffsetRect(r, 0, -delta); break;
    default: break;
  }
  return r;
}

void TSplitter::InvertBar(Integer Size) {
  TWinControl* parent = GetParent();
  if (!parent || !parent->HandleAllocated()) return;
  TRect r = BarRect(Size);
  TWindowDC dc(parent->GetHandle(), GetDCEx(parent->GetHandle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS));
  PatBlt(dc.GetDC(), r.Left, r.Top, r.GetWidth(), r.GetHeight(), DSTINVERT);
}

void TSplitter::MoveBar(Integer Size) {
  HideBar();
  InvertBar(Size);
  barSize_ = Size;
}

void TSplitter::HideBar() {
  if (barSize_ >= 0) InvertBar(barSize_);
  barSize_ = -1;
}

// ==== Radio group ==========================================================================================

VCL_IMPLEMENT_CLASS(TCustomRadioGroup)
VCL_IMPLEMENT_MESSAGES(TCustomRadioGroup)
VCL_IMPLEMENT_CLASS(TRadioGroup)

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), items_(std::make_unique<TStringList>()) {
  SetControlStyle(GetControlStyle() >> csAcceptsControls);
  items_->SetOnChange(TNotifyEvent(this, &TCustomRadioGroup::ItemsChanged));
}

TCustomRadioGroup::~TCustomRadioGroup() { items_->SetOnChange(nullptr); }

void TCustomRadioGroup::DescribePublished(TPublishedInfo& P) {
  P.Property("Columns", &TCustomRadioGroup::GetColumns, &TCustomRadioGroup::SetColumns).Default(1);
  P.Property("ItemIndex", &TCustomRadioGroup::GetItemIndex, &TCustomRadioGroup::SetItemIndex).Default(-1);
  P.Property("Items", &TCustomRadioGroup::GetItems, &TCustomRadioGroup::SetItems);
}

void TCustomRadioGroup::DescribeMessages(TMessageMapBuilder<TCustomRadioGroup>& M) {
  M.On<&TCustomRadioGroup::CMEnabledChanged>(CM_ENABLEDCHANGED).On<&TCustomRadioGroup::CMFontChanged>(CM_FONTCHANGED);
}

void TCustomRadioGroup::SetItemIndex(Integer Value) {
  // While reading, the items may come later: the index is checked once everything is read.
  if (!GetComponentState().Contains(csLoading)) Value = std::clamp(Value, -1, items_->GetCount() - 1);
  if (Value == itemIndex_) return;
  itemIndex_ = Value;
  CheckButtons();
}

void TCustomRadioGroup::SetColumns(Integer Value) {
  Value = std::clamp(Value, 1, 16);
  if (Value == columns_) return;
  columns_ = Value;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  itemIndex_ = std::clamp(itemIndex_, -1, items_->GetCount() - 1);
  UpdateButtons();
}

void TCustomRadioGroup::Resize() {
  TCustomGroupBox::Resize();
  ArrangeButtons();
}

void TCustomRadioGroup::CMEnabledChanged(TMessage& Message) {
  InheritedMessage<TCustomRadioGroup>(Message);
  for (TRadioButton* b : buttons_) b->SetEnabled(GetEnabled());
}

void TCustomRadioGroup::CMFontChanged(TMessage& Message) {
  InheritedMessage<TCustomRadioGroup>(Message);
  ArrangeButtons();
}

void TCustomRadioGroup::ItemsChanged(TObject*) {
  if (GetComponentState().Contains(csLoading)) return;
  if (itemIndex_ >= items_->GetCount()) itemIndex_ = items_->GetCount() - 1;
  UpdateButtons();
}

// One button per item, captions from the items.
void TCustomRadioGroup::UpdateButtons() {
  while (Integer(buttons_.size()) > items_->GetCount()) {
    delete buttons_.back();
    buttons_.pop_back();
  }
  while (Integer(buttons_.size()) < items_->GetCount()) {
    auto* b = new TRadioButton(this);
    b->SetOnClick(TNotifyEvent(this, &TCustomRadioGroup::ButtonClicked));
    b->SetParent(this);
    buttons_.push_back(b);
  }
  for (size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->SetCaption(items_->Get(Integer(i)));
    buttons_[i]->SetEnabled(GetEnabled());
  }
  CheckButtons();
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::CheckButtons() {
  updating_ = true;
  auto done = Finally([&] { updating_ = false; });
  for (size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->SetChecked(Integer(i) == itemIndex_);
    buttons_[i]->SetTabStop(Integer(i) == itemIndex_ || (itemIndex_ < 0 && i == 0));
  }
}

void TCustomRadioGroup::CreateWnd() {
  TCustomGroupBox::CreateWnd();
  ArrangeButtons();
}

// Column after column, each filled top to bottom, over the area inside the frame (measured with
// the window's font, so once there is a window).
void TCustomRadioGroup::ArrangeButtons() {
  if (buttons_.empty() || !HandleAllocated()) return;
  TRect r = GetClientRect();
  AdjustClientRect(r);
  Integer count = Integer(buttons_.size());
  Integer perColumn = (count + columns_ - 1) / columns_;
  Integer width = std::max((r.GetWidth() - 8) / columns_, 0);
  Integer height = std::max(r.GetHeight() / perColumn, 0);
  Integer top = r.Top + (r.GetHeight() - height * perColumn) / 2;
  for (Integer i = 0; i < count; ++i)
    buttons_[size_t(i)]->SetBounds(r.Left + 6 + (i / perColumn) * width, top + (i % perColumn) * height, width, height);
}

void TCustomRadioGroup::ButtonClicked(TObject* Sender) {
  if (updating_) return;
  auto it = std::find(buttons_.begin(), buttons_.end(), Sender);
  if (it == buttons_.end()) return;
  Integer index = Integer(it - buttons_.begin());
  if (index == itemIndex_) return;
  if (!CanModify()) {  // the button may not change: the checked one stays
    CheckButtons();
    return;
  }
  itemIndex_ = index;
  CheckButtons();
  Click();
}

void RegisterExtCtrlsClasses() {
  RegisterButtonsClasses();
  RegisterMaskClasses();
  RegisterClasses({TTimer::StaticClass(), TCustomPanel::StaticClass(), TPanel::StaticClass(), TBevel::StaticClass(),
                   TShape::StaticClass(), TImage::StaticClass(), TPaintBox::StaticClass(), TSplitter::StaticClass(),
                   TCustomRadioGroup::StaticClass(), TRadioGroup::StaticClass()});
}
