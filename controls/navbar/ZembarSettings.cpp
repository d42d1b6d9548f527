#include "controls/navbar/ZembarSettings.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"

#include <cmath>

VCL_IMPLEMENT_CLASS(TfepPersistent)
VCL_IMPLEMENT_CLASS(TfepBorder)
VCL_IMPLEMENT_CLASS(TfepImageLists)
VCL_IMPLEMENT_CLASS(TfepButtonImages)
VCL_IMPLEMENT_CLASS(TfepHeaderImages)
VCL_IMPLEMENT_CLASS(TfepGradient)
VCL_IMPLEMENT_CLASS(TfepCustomBackground)
VCL_IMPLEMENT_CLASS(TfepBackground)
VCL_IMPLEMENT_CLASS(TfepButtonBackground)
VCL_IMPLEMENT_CLASS(TfepGlyph)
VCL_IMPLEMENT_CLASS(TfepStatusButton)
VCL_IMPLEMENT_CLASS(TfepXPColors)
VCL_IMPLEMENT_CLASS(TfepBarSettings)

// ==== TfepPersistent ================================================================================
void TfepPersistent::DescribePublished(TPublishedInfo& P) {
  P.Event("OnChangeParameter", &TfepPersistent::GetOnChangeParameter, &TfepPersistent::SetOnChangeParameter);
}

void TfepPersistent::Changed() { onChangeParameter_(this); }

// ==== TfepBorder ====================================================================================
void TfepBorder::DescribePublished(TPublishedInfo& P) {
  static const char* const kNames[] = {"Top", "Bottom", "Left", "Right", "Separator"};
  for (Integer i = 1; i <= 5; ++i)
    P.Property(
         kNames[i - 1], [i](TfepBorder* b) { return b->GetWidth(i); },
         [i](TfepBorder* b, Word v) { b->SetWidth(i, v); })
        .Default(0);
}

Word TfepBorder::GetWidth(Integer Index) const {
  return Index >= 1 && Index <= 5 ? widths_[size_t(Index - 1)] : Word(0);
}

void TfepBorder::SetWidth(Integer Index, Word Value) {
  if (Index < 1 || Index > 5) return;
  widths_[size_t(Index - 1)] = Value;
  Changed();
}

void TfepBorder::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TfepBorder*>(Source);
  if (!s) return TfepPersistent::Assign(Source);
  widths_ = s->widths_;
  Changed();
}

// ==== Image lists ===================================================================================
TfepImageLists::TfepImageLists(TComponent* Owner, Integer Count) : owner_(Owner) {
  for (Integer i = 0; i < Count; ++i) lists_.push_back(std::make_unique<TImageListRef>(Owner, [this] { Changed(); }));
}

TCustomImageList* TfepImageLists::GetList(Integer Index) const {
  return Index >= 1 && Index <= Integer(lists_.size()) ? lists_[size_t(Index - 1)]->Get() : nullptr;
}

void TfepImageLists::SetList(Integer Index, TCustomImageList* Value) {
  if (Index < 1 || Index > Integer(lists_.size())) return;
  TImageListRef& ref = *lists_[size_t(Index - 1)];
  if (ref.Get() == Value)
    Changed();
  else
    ref.Set(Value);  // reports the change
}

void TfepImageLists::Removed(TComponent* AComponent) {
  for (auto& ref : lists_) ref->Removed(AComponent);
}

void TfepImageLists::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TfepImageLists*>(Source);
  if (!s || s->lists_.size() != lists_.size()) return TfepPersistent::Assign(Source);
  for (Integer i = 1; i <= Integer(lists_.size()); ++i) SetList(i, s->GetList(i));
  Changed();
}

namespace {
template <class C>
void DescribeLists(TPublishedInfo& P, std::initializer_list<const char*> names) {
  Integer i = 1;
  for (const char* name : names) {
    P.Property(
        name, [i](C* c) { return c->GetList(i); }, [i](C* c, TCustomImageList* v) { c->SetList(i, v); });
    ++i;
  }
}
}  // namespace

void TfepButtonImages::DescribePublished(TPublishedInfo& P) {
  DescribeLists<TfepButtonImages>(P, {"Normal", "Hot", "Small", "HotSmall", "Disabled", "DisabledSmall"});
}

void TfepHeaderImages::DescribePublished(TPublishedInfo& P) { DescribeLists<TfepHeaderImages>(P, {"Normal", "Hot"}); }

// ==== TfepGradient ==================================================================================
TfepGradient::TfepGradient() : cache_(std::make_unique<TBitmap>()) {
  cache_->SetPixelFormat(pf32bit);
  Rebuild();
}

TfepGradient::~TfepGradient() = default;

void TfepGradient::DescribePublished(TPublishedInfo& P) {
  P.Property("BeginColor", &TfepGradient::GetBeginColor, &TfepGradient::SetBeginColor).Default(TColor(0));
  P.Property("EndColor", &TfepGradient::GetEndColor, &TfepGradient::SetEndColor).Default(TColor(0xFF0000));
  P.Property("DrawStyle", &TfepGradient::GetDrawStyle, &TfepGradient::SetDrawStyle).Default(gtLeftToRight);
  P.Property("Direction", &TfepGradient::GetDirection, &TfepGradient::SetDirection).Default(gdNormal);
}

void TfepGradient::SetBeginColor(TColor Value) {
  begin_ = Value;
  Rebuild();
  Changed();
}

void TfepGradient::SetEndColor(TColor Value) {
  end_ = Value;
  Rebuild();
  Changed();
}

void TfepGradient::SetDrawStyle(TfepGradientStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  Rebuild();
  Changed();
}

void TfepGradient::SetDirection(TfepGradientDirection Value) {
  if (direction_ == Value) return;
  direction_ = Value;
  Rebuild();
  Changed();
}

void TfepGradient::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TfepGradient*>(Source);
  if (!s) return TfepPersistent::Assign(Source);
  begin_ = s->begin_;
  end_ = s->end_;
  style_ = s->style_;
  Rebuild();
  Changed();
}

// The ramp takes the channels from the raw colour value: a system colour is not resolved, so
// its index byte counts as red (clBtnFace starts the ramp at red 15).
void TfepGradient::Rebuild() {
  cached_ = TRect();
  uint32_t from = uint32_t(direction_ == gdNormal ? begin_ : end_);
  uint32_t to = uint32_t(direction_ == gdNormal ? end_ : begin_);
  auto channel = [](uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
  bool thereAndBack = style_ == gtVerticalToCenter || style_ == gtHorizontalToCenter;
  for (int k = 0; k < 256; ++k) {
    uint32_t entry = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      int f = channel(from, shift), t = channel(to, shift), v;
      if (!thereAndBack)
        v = k == 0 ? f : f + int(std::nearbyint((k - 1) * double(t - f) / 255));
      else if (k <= 128)
        v = k == 0 ? f : f + int(std::nearbyint((k - 1) * double(t - f) / 127));
      else
        v = t + int(std::nearbyint((k - 128) * double(f - t) / 127));
      entry |= uint32_t(v & 0xFF) << shift;
    }
    ramp_[size_t(k)] = TColor(int32_t(entry));
  }
}

void TfepGradient::Render(Integer W, Integer H) {
  ++renders_;
  cache_->SetSize(W, H);
  TCanvas* c = cache_->GetCanvas();
  c->GetPen()->SetStyle(psClear);
  c->GetBrush()->SetStyle(bsSolid);
  auto brush = [&](Integer k) { c->GetBrush()->SetColor(ramp_[size_t(k)]); };
  auto poly = [&](std::vector<TPoint> pts) { c->Polygon(pts); };
  Integer bw = Integer(W / 255.0 + 1), bh = Integer(H / 255.0 + 1);
  switch (style_) {
    case gtLeftToRight:
    case gtHorizontalToCenter:
      for (Integer k = 0; k < 256; ++k) {
        Integer x = k == 0 ? 0 : (k - 1) * W / 255;
        brush(k);
        c->FillRect(TRect(x, 0, x + bw, H));
      }
      break;
    case gtTopToBottom:
    case gtVerticalToCenter:
      for (Integer k = 0; k < 256; ++k) {
        Integer y = k == 0 ? 0 : (k - 1) * H / 255;
        brush(k);
        c->FillRect(TRect(0, y, W, y + bh));
      }
      break;
    case gtCornerTopLeft:
      for (Integer k = 0; k < 256; ++k) {
        Integer x = (255 - k) * W / 255, y = (255 - k) * H / 255;
        brush(k);
        poly({{0, y}, {x, y}, {x, 0}, {x + bw, 0}, {x + bw, y + bh}, {0, y + bh}});
      }
      break;
    case gtCornerTopRight:
      for (Integer k = 0; k < 256; ++k) {
        Integer x = k * W / 255, y = (255 - k) * H / 255;
        brush(k);
        poly({{x + bw, 0}, {x + bw, y}, {W, y}, {W, y + bh}, {x, y + bh}, {x, 0}});
      }
      break;
    case gtCornerBottomRight:
      for (Integer k = 0; k < 256; ++k) {
        Integer x = k * W / 255, y = k * H / 255;
        brush(k);
        poly({{W, y + bh}, {x + bw, y + bh}, {x + bw, H}, {x, H}, {x, y}, {W, y}});
      }
      break;
    case gtCornerBottomLeft:
      for (Integer k = 0; k < 256; ++k) {
        Integer x = (255 - k) * W / 255, y = k * H / 255;
        brush(k);
        poly({{x, H}, {x, y + bh}, {0, y + bh}, {0, y}, {x + bw, y}, {x + bw, H}});
      }
      break;
    case gtDiagonalFalling:
    case gtDiagonalRising: {
      Integer dw = Integer(W / 127.0 + 1), dh = Integer(H / 127.0 + 1);
      for (Integer i = 0; i < 128; ++i) {
        Integer x = i * W / 127;
        if (style_ == gtDiagonalFalling) {
          Integer y = i * H / 127;
          brush(i);
          poly({{x, 0}, {x + dw, 0}, {0, y + dh}, {0, y}});
          brush(128 + i);
          poly({{W, y}, {W, y + dh}, {x + dw, H}, {x, H}});
        } else {
          Integer y = (127 - i) * H / 127;
          brush(i);
          poly({{x, H}, {x + dw, H}, {0, y}, {0, y + dh}});
          brush(128 + i);
          poly({{W, y + dh}, {W, y}, {x + dw, 0}, {x, 0}});
        }
      }
      break;
    }
    case gtEllipse: {
      c->GetBrush()->SetColor(TColor(0xC0C0C0));
      c->FillRect(TRect(0, 0, W, H));
      Integer n = W / 2 - 2, u = 1, v = 1;
      for (Integer i = 2; i <= n - 1; ++i) {
        brush(Integer(i * 255.0 / n));
        c->Ellipse(u, v, W - u, H - v);
        v = Integer(double(i) * H / W);
        u = i;
      }
      break;
    }
    case gtPyramid: {
      c->GetPen()->SetStyle(psSolid);
      c->GetPen()->SetWidth(1);
      double f = 255.0 / (W + H);
      auto line = [&](Integer k, TPoint a, TPoint b) {
        c->GetPen()->SetColor(ramp_[size_t(std::clamp(k, 0, 255))]);
        c->MoveTo(a.X, a.Y);
        c->LineTo(b.X, b.Y);
      };
      TPoint mid(W / 2, H / 2);
      for (Integer i = 0; i <= W; ++i) {
        line(Integer(i * f), {i, 0}, mid);
        line(Integer((H + i) * f), mid, {i, H});
      }
      for (Integer i = 0; i <= H; ++i) {
        line(Integer((W + i) * f), {W, i}, mid);
        line(Integer(i * f), mid, {-1, i});
      }
      break;
    }
  }
}

void TfepGradient::Draw(TCanvas* Canvas, const TRect& Rect) {
  if (Rect.GetWidth() != cached_.GetWidth() || Rect.GetHeight() != cached_.GetHeight()) {
    cached_ = Rect;
    if (Rect.GetWidth() > 0 && Rect.GetHeight() > 0) Render(Rect.GetWidth(), Rect.GetHeight());
  }
  if (!Canvas || Rect.GetWidth() <= 0 || Rect.GetHeight() <= 0) return;
  HDC src = cache_->GetCanvas()->GetHandle();
  if (style_ == gtEllipse)
    TransparentBlt(Canvas->GetHandle(), Rect.Left, Rect.Top, Rect.GetWidth() - 1, Rect.GetHeight() - 1, src, 0, 0,
                   Rect.GetWidth() - 1, Rect.GetHeight() - 1, 0xC0C0C0);
  else
    BitBlt(Canvas->GetHandle(), Rect.Left, Rect.Top, Rect.GetWidth(), Rect.GetHeight(), src, 0, 0, SRCCOPY);
}

// ==== Backgrounds ===================================================================================
TfepCustomBackground::TfepCustomBackground(TColor InitialColor)
    : bitmap_(std::make_unique<TBitmap>()), color_(InitialColor), gradient_(std::make_unique<TfepGradient>()) {}

TfepCustomBackground::~TfepCustomBackground() = default;

void TfepCustomBackground::DescribePublished(TPublishedInfo& P) {
  P.Property("AlphaBlend", &TfepCustomBackground::GetAlphaBlend, &TfepCustomBackground::SetAlphaBlend).Default(Byte(0));
  P.Property("Bitmap", &TfepCustomBackground::GetBitmap, &TfepCustomBackground::SetBitmap);
  P.Property("BitmapCopy", &TfepCustomBackground::GetBitmapCopy, &TfepCustomBackground::SetBitmapCopy)
      .Default(bcSrcCopy);
  P.Property("Color", &TfepCustomBackground::GetColor, &TfepCustomBackground::SetColor).Default(clBtnFace);
  P.Property("Gradient", &TfepCustomBackground::GetGradient, &TfepCustomBackground::SetGradient);
  P.Property("Grayscale", &TfepCustomBackground::GetGrayscale, &TfepCustomBackground::SetGrayscale).Default(false);
  P.Property("Style", &TfepCustomBackground::GetStyle, &TfepCustomBackground::SetStyle).Default(btSolid);
}

void TfepCustomBackground::SetOnChangeParameter(const TNotifyEvent& Value) {
  TfepPersistent::SetOnChangeParameter(Value);
  gradient_->SetOnChangeParameter(Value);
}

void TfepCustomBackground::SetBitmap(TBitmap* Value) {
  bitmap_->Assign(Value);
  Changed();
}

void TfepCustomBackground::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TfepCustomBackground*>(Source);
  if (!s) return TfepPersistent::Assign(Source);
  alpha_ = s->alpha_;
  bitmap_->Assign(s->bitmap_.get());
  style_ = s->style_;
  bitmapCopy_ = s->bitmapCopy_;
  color_ = s->color_;
  gradient_->Assign(s->gradient_.get());
  grayscale_ = s->grayscale_;
  Changed();
}

void TfepCustomBackground::Paint(TBitmap* Target, const TRect& Rect) {
  if (busy_ || Rect.GetWidth() <= 0) return;
  busy_ = true;
  auto done = Finally([&] { busy_ = false; });
  TCanvas* c = Target->GetCanvas();
  c->GetBrush()->SetStyle(bsSolid);
  switch (style_) {
    case btBitmap:
      FillColor(c, Rect);
      DrawBitmap(c, Rect, false);
      break;
    case btGradient:
      FillColor(c, Rect);
      gradient_->Draw(c, Rect);
      break;
    case btSolid: FillColor(c, Rect); break;
    case btTileBitmap:
      FillColor(c, Rect);
      DrawBitmap(c, Rect, true);
      break;
    case btTransparent: break;
  }
  ApplyAlpha(Target, Rect);
  ApplyGrayscale(Target, Rect);
}

void TfepCustomBackground::FillColor(TCanvas* Canvas, const TRect& Rect) {
  Canvas->GetBrush()->SetColor(color_);
  Canvas->FillRect(Rect);
}

void TfepCustomBackground::DrawBitmap(TCanvas* Canvas, const TRect& Rect, bool Tiled) {
  Integer w = bitmap_->GetWidth(), h = bitmap_->GetHeight();
  if (w <= 0 || h <= 0) return;
  static const DWORD kRops[] = {MERGECOPY, MERGEPAINT, SRCCOPY, SRCERASE, SRCPAINT};
  HDC dc = Canvas->GetHandle();
  int saved = SaveDC(dc);
  auto restore = Finally([dc, saved] { RestoreDC(dc, saved); });
  IntersectClipRect(dc, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  HDC src = bitmap_->GetCanvas()->GetHandle();
  for (Integer y = Rect.Top; y < Rect.Bottom; y += h) {
    for (Integer x = Rect.Left; x < Rect.Right; x += w) {
      BitBlt(dc, x, y, w, h, src, 0, 0, kRops[bitmapCopy_]);
      if (!Tiled) break;
    }
    if (!Tiled) break;
  }
}

void TfepCustomBackground::ApplyAlpha(TBitmap* Target, const TRect& Rect) {
  if (alpha_ != 255) fepBlend(Target, Rect, Byte(255 - alpha_), color_);
}

void TfepCustomBackground::ApplyGrayscale(TBitmap* Target, const TRect& Rect) {
  if (!grayscale_) return;
  TRect r;
  if (!IntersectRect(r, Rect, TRect(0, 0, Target->GetWidth(), Target->GetHeight()))) return;
  for (Integer y = r.Top; y < r.Bottom; ++y) {
    auto* row = static_cast<uint32_t*>(Target->GetScanLine(y));
    for (Integer x = r.Left; x < r.Right; ++x) {
      uint32_t p = row[x];
      uint32_t g = ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) + (p >> 24)) >> 2;
      row[x] = g | (g << 8) | (g << 16) | (g << 24);
    }
  }
}

void fepBlend(TBitmap* Target, TRect Rect, Byte A, TColor Color) {
  Integer w = Target->GetWidth(), h = Target->GetHeight();
  if (Rect.Left >= w || Rect.Top >= h) return;
  Rect.Left = std::max(Rect.Left, 0);
  Rect.Top = std::max(Rect.Top, 0);
  Rect.Right = std::min(Rect.Right, w);
  Rect.Bottom = std::min(Rect.Bottom, h);
  COLORREF rgb = ColorToRGB(Color);
  uint32_t t = (uint32_t(GetRValue(rgb)) << 16) | (uint32_t(GetGValue(rgb)) << 8) | GetBValue(rgb);
  uint32_t a = A, na = 255 - a;
  for (Integer y = Rect.Top; y < Rect.Bottom; ++y) {
    auto* row = static_cast<uint32_t*>(Target->GetScanLine(y));
    for (Integer x = Rect.Left; x < Rect.Right; ++x) {
      uint32_t p = row[x] & 0xFFFFFF;
      if (p == t) continue;
      row[x] = (((a * (t & 0xFF00FF) + na * (p & 0xFF00FF)) & 0xFF00FF00u) |
                (((t & 0xFF00) * a + (p & 0xFF00) * na) & 0xFF0000)) >>
               8;
    }
  }
}

// ==== TfepGlyph =====================================================================================
TfepGlyph::TfepGlyph() : bitmap_(std::make_unique<TBitmap>()) {}
TfepGlyph::~TfepGlyph() = default;

void TfepGlyph::DescribePublished(TPublishedInfo& P) {
  P.Property("Position", &TfepGlyph::GetPosition, &TfepGlyph::SetPosition).Default(gpBottomRight);
  P.Property("Bitmap", &TfepGlyph::GetBitmap, &TfepGlyph::SetBitmap);
  P.Property("Transparent", &TfepGlyph::GetTransparent, &TfepGlyph::SetTransparent).Default(true);
  P.Property("Visible", &TfepGlyph::GetVisible, &TfepGlyph::SetVisible).Default(true);
}

void TfepGlyph::SetBitmap(TBitmap* Value) {
  bitmap_->Assign(Value);
  Changed();
}

void TfepGlyph::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TfepGlyph*>(Source);
  if (!s) return TfepPersistent::Assign(Source);
  position_ = s->position_;
  bitmap_->Assign(s->bitmap_.get());
  transparent_ = s->transparent_;
  visible_ = s->visible_;
  Changed();
}

void TfepGlyph::Draw(TCanvas* Canvas, const TRect& Rect) {
  if (!visible_ || busy_ || Rect.GetWidth() <= 0 || bitmap_->GetEmpty()) return;
  auto busy = RaiseFlag(busy_);
  Integer w = bitmap_->GetWidth(), h = bitmap_->GetHeight(), x = Rect.Left, y = Rect.Top;
  switch (position_) {
    case gpTopLeft: break;
    case gpTopRight: x = Rect.Right - w; break;
    case gpBottomLeft: y = Rect.Bottom - h; break;
    case gpBottomRight:
      x = Rect.Right - w;
      y = Rect.Bottom - h;
      break;
    case gpCenter:
      x += (Rect.GetWidth() - w) / 2;
      y += (Rect.GetHeight() - h) / 2;
      break;
  }
  HDC dc = Canvas->GetHandle();
  int saved = SaveDC(dc);
  auto restore = Finally([dc, saved] { RestoreDC(dc, saved); });
  IntersectClipRect(dc, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  bitmap_->SetTransparentMode(tmAuto);
  bitmap_->SetTransparent(transparent_);
  Canvas->Draw(x, y, bitmap_.get());
}

// ==== TfepStatusButton ==============================================================================
void TfepStatusButton::DescribePublished(TPublishedInfo& P) {
  static const char* const kNames[] = {"ArrowColor", "Background", "BorderColor"};
  for (Integer i = 1; i <= 3; ++i)
    P.Property(
        kNames[i - 1], [i](TfepStatusButton* s) { return s->GetColor(i); },
        [i](TfepStatusButton* s, TColor v) { s->SetColor(i, v); });
  P.Property("Transparent", &TfepStatusButton::GetTransparent, &TfepStatusButton::SetTransparent).Default(false);
}

TColor TfepStatusButton::GetColor(Integer Index) const {
  return Index >= 1 && Index <= 3 ? colors_[size_t(Index - 1)] : clBtnFace;
}

void TfepStatusButton::SetColor(Integer Index, TColor Value) {
  if (Index < 1 || Index > 3) return;
  colors_[size_t(Index - 1)] = Value;
  Changed();
}

void TfepStatusButton::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TfepStatusButton*>(Source);
  if (!s) return TfepPersistent::Assign(Source);
  colors_ = s->colors_;
  transparent_ = s->transparent_;
  Changed();
}

// ==== TfepXPColors ==================================================================================
void TfepXPColors::DescribePublished(TPublishedInfo& P) {
  P.Property("BorderColor", &TfepXPColors::GetBorderColor, &TfepXPColors::SetBorderColor).NoDefault();
  P.Property("Background", &TfepXPColors::GetBackground, &TfepXPColors::SetBackground).NoDefault();
  P.Property("PressedBackground", &TfepXPColors::GetPressedBackground, &TfepXPColors::SetPressedBackground).NoDefault();
  P.Property("UseShadow", &TfepXPColors::GetUseShadow, &TfepXPColors::SetUseShadow).NoDefault();
  P.Property("ShadowColor", &TfepXPColors::GetShadowColor, &TfepXPColors::SetShadowColor).NoDefault();
}

void TfepXPColors::Reset() {
  border_ = TColor(0x800000);
  background_ = TColor(14199984);
  pressed_ = TColor(13076383);
  useShadow_ = true;
  shadow_ = clBlack;
}

void TfepXPColors::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TfepXPColors*>(Source);
  if (!s) return TfepPersistent::Assign(Source);
  border_ = s->border_;
  background_ = s->background_;
  useShadow_ = s->useShadow_;
  shadow_ = s->shadow_;
  Changed();
}

// ==== TfepBarSettings ===============================================================================
TfepBarSettings::TfepBarSettings()
    : buttonFont_(std::make_unique<TFont>()),
      buttonHighlightFont_(std::make_unique<TFont>()),
      font_(std::make_unique<TFont>()),
      highlightFont_(std::make_unique<TFont>()),
      captionPen_(std::make_unique<TPen>()),
      headerPen_(std::make_unique<TPen>()),
      statusButton_(std::make_unique<TfepStatusButton>()),
      xpColors_(std::make_unique<TfepXPColors>()) {
  auto changed = TNotifyEvent::FromFunction([this](TObject*) { Changed(); });
  for (auto& b : buttons_) {
    b = std::make_unique<TfepButtonBackground>();
    b->SetOnChangeParameter(changed);
  }
  for (TGraphicsObject* g :
       std::initializer_list<TGraphicsObject*>{buttonFont_.get(), buttonHighlightFont_.get(), font_.get(),
                                               highlightFont_.get(), captionPen_.get(), headerPen_.get()})
    g->SetOnChange(changed);
  statusButton_->SetOnChangeParameter(changed);
  xpColors_->SetOnChangeParameter(changed);
}

TfepBarSettings::~TfepBarSettings() = default;

void TfepBarSettings::DescribePublished(TPublishedInfo& P) {
  using S = TfepBarSettings;
  P.Property("Alignment", &S::GetAlignment, &S::SetAlignment).Default(taCenter);
  static const char* const kButtons[] = {"ButtonUp", "ButtonDown", "ButtonFocused", "ButtonDisabled"};
  for (Integer i = 1; i <= 4; ++i)
    P.Property(
        kButtons[i - 1], [i](S* s) { return s->GetButtonBackground(i); },
        [i](S* s, TfepButtonBackground* v) { s->SetButtonBackground(i, v); });
  P.Property("ButtonFont", &S::GetButtonFont, &S::SetButtonFont);
  P.Property("ButtonHighlightFont", &S::GetButtonHighlightFont, &S::SetButtonHighlightFont);
  P.Property("ButtonStyle", &S::GetButtonStyle, &S::SetButtonStyle).NoDefault();
  P.Property("ButtonView", &S::GetButtonView, &S::SetButtonView).NoDefault();
  P.Property("CaptionStyle", &S::GetCaptionStyle, &S::SetCaptionStyle).Default(csButtonStyle);
  P.Property("CaptionPen", &S::GetCaptionPen, &S::SetCaptionPen);
  P.Property("Color", &S::GetColor, &S::SetColor).Default(clBtnFace);
  P.Property("Distance", &S::GetDistance, &S::SetDistance).Default(2);
  P.Property("ExplorerAddOn", &S::GetExplorerAddOn, &S::SetExplorerAddOn).NoDefault();
  P.Property("Font", &S::GetFont, &S::SetFont);
  P.Property("GlyphTop", &S::GetGlyphTop, &S::SetGlyphTop).Default(10);
  P.Property("HeaderPen", &S::GetHeaderPen, &S::SetHeaderPen);
  P.Property("HighlightFont", &S::GetHighlightFont, &S::SetHighlightFont);
  P.Property("Height", &S::GetHeight, &S::SetHeight).NoDefault();
  P.Property("KeySupport", &S::GetKeySupport, &S::SetKeySupport).Default(true);
  P.Property("Layout", &S::GetLayout, &S::SetLayout).Default(glGlyphLeft);
  static const char* const kSizes[] = {"LargeWidth", "LargeHeight", "SmallHeight"};
  for (Integer i = 1; i <= 3; ++i) {
    P.Property(
         kSizes[i - 1], [i](S* s) { return s->GetSize(i); }, [i](S* s, Integer v) { s->SetSize(i, v); })
        .NoDefault();
    if (i == 2) P.Property("PicLabDistance", &S::GetPicLabDistance, &S::SetPicLabDistance).NoDefault();
  }
  P.Property("StatusButton", &S::GetStatusButton, &S::SetStatusButton);
  P.Property("XPColors", &S::GetXPColors, &S::SetXPColors);
}

TfepButtonBackground* TfepBarSettings::GetButtonBackground(Integer Index) const {
  return Index >= 1 && Index <= 4 ? buttons_[size_t(Index - 1)].get() : nullptr;
}

void TfepBarSettings::SetButtonBackground(Integer Index, TfepButtonBackground* Value) {
  if (auto* b = GetButtonBackground(Index)) b->Assign(Value);
}

Integer TfepBarSettings::GetSize(Integer Index) const {
  return Index >= 1 && Index <= 3 ? sizes_[size_t(Index - 1)] : -1;
}

void TfepBarSettings::SetSize(Integer Index, Integer Value) {
  if (Index >= 1 && Index <= 3) Update(sizes_[size_t(Index - 1)], Value);
}

// One change report for the whole copy: the owned objects stay silent meanwhile.
void TfepBarSettings::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TfepBarSettings*>(Source);
  if (!s) return TfepPersistent::Assign(Source);
  TNotifyEvent saved = onChangeParameter_;
  onChangeParameter_ = {};
  auto restore = Finally([&] { onChangeParameter_ = saved; });
  alignment_ = s->alignment_;
  color_ = s->color_;
  font_->Assign(s->font_.get());
  highlightFont_->Assign(s->highlightFont_.get());
  height_ = s->height_;
  layout_ = s->layout_;
  headerPen_->Assign(s->headerPen_.get());
  captionPen_->Assign(s->captionPen_.get());
  captionStyle_ = s->captionStyle_;
  explorerAddOn_ = s->explorerAddOn_;
  statusButton_->Assign(s->statusButton_.get());
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->Assign(s->buttons_[i].get());
  xpColors_->Assign(s->xpColors_.get());
  sizes_ = s->sizes_;
  distance_ = s->distance_;
  buttonStyle_ = s->buttonStyle_;
  buttonView_ = s->buttonView_;
  picLabDistance_ = s->picLabDistance_;
  glyphTop_ = s->glyphTop_;
  buttonFont_->Assign(s->buttonFont_.get());
  buttonHighlightFont_->Assign(s->buttonHighlightFont_.get());
  onChangeParameter_ = saved;
  Changed();
}
