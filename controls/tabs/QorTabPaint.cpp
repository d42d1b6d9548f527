// How the tab strip paints: composed in its work bitmap and copied to the screen in one step.

#include "controls/tabs/QorTabs.h"

#include <algorithm>

#include "controls/tabs/QorGrafx.h"
#include "platform/rtl/ScopeGuard.h"

// ==== Painting ====================================================================================

void TQorCustomTabControl::DoGetTextColor(Integer Tab, TQorTextStyle Style, TColor& Color, bool& Handled) {
  onGetTextColor_(this, Tab, Style, Color, Handled);
}

void TQorCustomTabControl::DoPaintBackground(TCanvas* Canvas, const TRect& Rect, bool& Handled) {
  onPaintBackground_(this, Canvas, Rect, Handled);
}

void TQorCustomTabControl::DoPaintCardBackground(TCanvas* Canvas, Integer Row, const TRect& Rect, bool& Handled) {
  onPaintCardBackground_(this, Canvas, Row, Rect, Handled);
}

void TQorCustomTabControl::DoPaintTabBackground(TCanvas* Canvas, Integer Tab, const TRect& Rect, bool& Handled) {
  onPaintTabBackground_(this, Canvas, Tab, Rect, Handled);
}

void TQorCustomTabControl::Paint() {
  paintedOnce_ = true;
  parentImageCurrent_ = false;
  UpdateLayout();
  Integer w = GetWidth(), h = GetHeight();
  if (workBitmap_->GetWidth() != w || workBitmap_->GetHeight() != h) workBitmap_->SetSize(w, h);
  TCanvas* canvas = workBitmap_->GetCanvas();
  canvas->GetBrush()->SetColor(clBlack);
  canvas->GetBrush()->SetStyle(bsSolid);
  TRect client(0, 0, w, h);
  bool handled = false;
  DoPaintBackground(canvas, client, handled);
  if (!handled) {
    if (transparent_) {
      PaintParentBackground(this, canvas, false);
    } else {
      canvas->GetBrush()->SetColor(backgroundColor_);
      canvas->FillRect(client);
    }
  }
  PlaceChildButtons();
  for (TControl* child :
       {static_cast<TControl*>(closeButton_), static_cast<TControl*>(menuButton_), static_cast<TControl*>(scroller_)})
    if (child) child->Invalidate();
  PaintTabsAndCards(canvas);
  GetCanvas()->CopyRect(client, canvas, client);
  // Skipping the shadow serves the one paint a hover asked for: a later paint, whatever its cause
  // (the window uncovered), may show the card's edges and draws the shadow again.
  hotRepaintOnly_ = false;
}

void TQorCustomTabControl::PaintTabsAndCards(TCanvas* Canvas) {
  Integer count = tabs_->GetCount();
  if (count > 0) {
    Integer firstOnRow0 = -1;
    for (Integer i = 0; i < count && firstOnRow0 < 0; ++i)
      if (tabs_->GetItem(i)->GetVisible() && tabs_->GetItem(i)->GetRow() == 0) firstOnRow0 = i;
    Integer b = firstOnRow0 <= 0 ? count - 1 : firstOnRow0 - 1;
    Integer c = rowCount_ - 1, i = b;
    do {
      TQorTabData* t = tabs_->GetItem(i);
      if (t->GetVisible() && IsTabFullyShown(i) && i >= firstShownIndex_ && i != tabIndex_) {
        if (t->GetRow() < c && c > 0) {
          PaintCard(Canvas, c);
          c = t->GetRow();
        }
        PaintTab(Canvas, i);
      }
      i = i == 0 ? count - 1 : i - 1;
    } while (i != b);
    if (c == 1) PaintCard(Canvas, 1);
  }
  if (tabIndex_ >= 0 && tabIndex_ >= firstShownIndex_ && IsTabFullyShown(tabIndex_)) PaintTab(Canvas, tabIndex_);
  PaintCard(Canvas, 0);
}

void TQorCustomTabControl::PaintCard(TCanvas* Canvas, Integer Row) {
  TRect card = CardRect(Row);
  if (IsRectEmpty(card)) return;
  TRect fill = card;
  if (cardVisible_) {
    fill.Right += 1;
    fill.Bottom += 1;
  }
  bool handled = false;
  DoPaintCardBackground(Canvas, Row, fill, handled);
  if (!handled) {
    bool colored = useColoredTabs_ && tabIndex_ >= 0;
    Canvas->GetBrush()->SetColor(colored ? tabs_->GetItem(tabIndex_)->GetColor() : GetColor());
    Canvas->FillRect(fill);
  }
  if (!showCardFrame_) return;
  commands_.Clear();
  commands_.AddColorReset();
  AddCardFrame(Row, card);
  ReplayCommands();
}

void TQorCustomTabControl::AddCardShadow(TQorOutlineCommands& List, const TRect& r) const {
  if (hotRepaintOnly_) return;
  List.AddMoveTo({r.Right - 1, r.Top + 1});
  List.AddShadowLineTo({r.Right - 1, r.Bottom - 1}, 30);
  List.AddShadowLineTo({r.Left, r.Bottom - 1}, 30);
  List.AddMoveTo({r.Right - 1, r.Top});
  for (TPoint p :
       {TPoint{r.Right, r.Top}, TPoint{r.Right, r.Bottom}, TPoint{r.Left, r.Bottom}, TPoint{r.Left, r.Bottom - 1}})
    List.AddShadowLineTo(p, 15);
}

// What the shadow lines of every card read of the parent.
std::vector<TRect> TQorCustomTabControl::CardShadowAreas() const {
  TQorOutlineCommands shadows;
  for (Integer row = 0; row < rowCount_; ++row) AddCardShadow(shadows, CardRect(row));
  return shadows.ShadowRects();
}

void TQorCustomTabControl::AddCardFrame(Integer Row, const TRect& r) {
  TPoint P0{r.Left, r.Top}, P1{r.Right, r.Top}, P2{r.Right, r.Bottom}, P3{r.Left, r.Bottom};
  bool topShadow = tabOrientation_ == toTop && tabSequence_ == tsStandard && showShadow_;
  auto& k = commands_;
  auto lines = [&](std::initializer_list<TPoint> points) {
    for (TPoint p : points) k.AddLineTo(p);
  };
  k.AddPen();
  bool gap = tabIndex_ >= 0 && Row == 0 && IsTabFullyShown(tabIndex_);
  if (!gap) {
    k.AddMoveTo(P0);
    if (topShadow) {
      lines({{r.Right - 2, r.Top}, {r.Right - 2, r.Bottom - 2}, {r.Left, r.Bottom - 2}, P0});
      AddCardShadow(commands_, r);
    } else {
      k.AddLineTo(P1);
      if (showFullFrame_) lines({P2, P3, P0});
    }
    return;
  }
  // The frame stays open where the selected tab joins the card.
  std::vector<TPoint> shape = TabShapePoints(tabStyle_, softCorners_, LayoutDrawnRect(tabIndex_), cutCornerSize_);
  TPoint G0 = Map({shape.front().X + 1, shape.front().Y}), G1 = Map(shape.back());
  switch (tabOrientation_) {
    case toTop:
      k.AddMoveTo(P0);
      k.AddLineTo(G0);
      k.AddMoveTo(G1);
      if (topShadow) {
        if (showFullFrame_)
          lines({{r.Right - 2, r.Top}, {r.Right - 2, r.Bottom - 2}, {r.Left, r.Bottom - 2}, {r.Left, r.Top - 1}});
        else
          k.AddLineTo({r.Right - 2, r.Top});
        AddCardShadow(commands_, r);
      } else if (showFullFrame_) {
        lines({P1, P2, P3, P0});
      } else {
        k.AddLineTo({r.Right + 1, r.Top});
      }
      break;
    case toLeft:
      if (showFullFrame_) {
        k.AddMoveTo(P0);
        lines({P1, P2, P3, G0});
        k.AddMoveTo(G1);
        k.AddLineTo(P0);
      } else {
        k.AddMoveTo({P3.X - 1, P3.Y});
        k.AddLineTo({G0.X - 1, G0.Y});
        k.AddMoveTo({G1.X - 1, G1.Y});
        k.AddLineTo({P0.X - 1, P0.Y});
      }
      break;
    case toBottom:
      if (showFullFrame_) {
        k.AddMoveTo(P0);
        lines({P1, P2, {G1.X - 1, G1.Y}});
        k.AddMoveTo({G0.X - 1, G0.Y});
        lines({P3, P0});
      } else {
        k.AddMoveTo({P2.X, P2.Y + 1});
        k.AddLineTo({G1.X - 1, G1.Y + 1});
        k.AddMoveTo({G0.X - 1, G0.Y + 1});
        k.AddLineTo({P3.X, P3.Y + 1});
      }
      break;
    case toRight:
      if (showFullFrame_) {
        k.AddMoveTo(P0);
        lines({P1, G0});
        k.AddMoveTo(G1);
        lines({P2, P3, P0});
      } else {
        k.AddMoveTo({P1.X + 1, P1.Y});
        k.AddLineTo({G0.X + 1, G0.Y});
        k.AddMoveTo({G1.X + 1, G1.Y});
        k.AddLineTo({r.Right + 1, r.Bottom + 1});
      }
      break;
  }
}

// Onto the work bitmap, where the tabs and cards are composed.
void TQorCustomTabControl::ReplayCommands() {
  commands_.Replay(workBitmap_.get(), GetAdjustedFlatColor(),
                   commands_.HasShadow() ? ParentImageUnderShadows() : nullptr);
}

// The parent is painted once a paint, under the shadow lines of all the cards, rather than again
// for every card with its region made again line by line.
TBitmap* TQorCustomTabControl::ParentImageUnderShadows() {
  if (!parentImageCurrent_) ParentImageUnder(CardShadowAreas());
  parentImageCurrent_ = true;
  return parentImage_.get();
}

// The parent is painted only where the shadow lines read it: the parent's whole image, made for
// a few lines, filled two bitmaps of the strip's size on every paint.
void TQorCustomTabControl::ParentImageUnder(const std::vector<TRect>& Areas) {
  if (!parentImage_) parentImage_ = std::make_unique<TBitmap>();
  parentImage_->SetSize(GetWidth(), GetHeight());
  TCanvas* parent = parentImage_->GetCanvas();
  HDC dc = parent->GetHandle();
  if (!shadowRegion_ || Areas != shadowAreas_) {
    shadowRegion_.reset(CreateRectRgn(0, 0, 0, 0));
    for (const TRect& r : Areas) {
      HRGN line = CreateRectRgnIndirect(&r);
      CombineRgn(shadowRegion_.get(), shadowRegion_.get(), line, RGN_OR);
      DeleteObject(line);
    }
    shadowAreas_ = Areas;
  }
  SelectClipRgn(dc, shadowRegion_.get());
  // White where the parent paints nothing, as a new bitmap is.
  parent->GetBrush()->SetColor(clWhite);
  parent->GetBrush()->SetStyle(bsSolid);
  parent->FillRect(TRect(0, 0, GetWidth(), GetHeight()));
  PaintParentBackground(this, parent, false);
  SelectClipRgn(dc, nullptr);
}

void TQorCustomTabControl::PaintTab(TCanvas* Canvas, Integer Tab) {
  TRect drawn = DrawnTabRect(Tab), clip, meet;
  GetClipBox(Canvas->GetHandle(), &clip);
  TRect grown = drawn;
  InflateRect(grown, 1, 1);
  if (!IntersectRect(meet, grown, clip)) return;
  if (HRGN region = TabRegion(Tab)) {
    HDC dc = Canvas->GetHandle();
    int saved = SaveDC(dc);
    if (saved == 0) throw EInvalidOperation("Error saving device context");
    auto restore = Finally([dc, saved] { RestoreDC(dc, saved); });
    SelectClipRgn(dc, region);
    PaintTabBackground(Canvas, Tab, drawn);
    PaintTabContent(Canvas, Tab, drawn);
  }
  commands_.Clear();
  commands_.AddColorReset();
  std::vector<TPoint> p = MappedShape(Tab);
  if (tabStyle_ != tsRoundCorners) {
    commands_.AddOutline(p);
  } else if (tabOrientation_ == toLeft) {
    commands_.AddPen();
    commands_.AddMoveTo(p[1]);
    commands_.AddLineTo(p[0]);
    commands_.AddMoveTo(p[1]);
    for (size_t i = 2; i < p.size(); ++i) commands_.AddLineTo(p[i]);
  } else {
    commands_.AddPen();
    commands_.AddMoveTo(p[4]);
    commands_.AddLineTo(p[5]);
    commands_.AddMoveTo(p[4]);
    for (Integer i = 3; i >= 0; --i) commands_.AddLineTo(p[size_t(i)]);
  }
  ReplayCommands();
}

void TQorCustomTabControl::PaintTabBackground(TCanvas* Canvas, Integer Tab, const TRect& Drawn) {
  bool handled = false;
  DoPaintTabBackground(Canvas, Tab, Drawn, handled);
  if (handled) return;
  TQorTabData* t = tabs_->GetItem(Tab);
  TColor face = GetColor(), unselected = tabColors_->GetUnselected(), shade = tabColors_->GetShadow();
  if (useColoredTabs_) {
    face = unselected = t->GetColor();
    shade = ColorToRGB(t->GetColor()) == ColorToRGB(clWhite) ? clBtnFace : DarkenColor(t->GetColor(), 30);
  }
  TRect r = Drawn;
  InflateRect(r, 1, 1);
  if (Tab == tabIndex_ || !useGradients_ || !GetFullColorDisplay()) {
    Canvas->GetBrush()->SetColor(Tab == tabIndex_ ? face : unselected);
    Canvas->FillRect(r);
    return;
  }
  // From the outer edge toward the card.
  bool farSide = tabOrientation_ == toBottom || tabOrientation_ == toRight;
  DrawGradientFill(Canvas, r, IsHorizontal() ? gkVertical : gkHorizontal, farSide ? shade : unselected,
                   farSide ? unselected : shade, 1);
}

TRect TQorCustomTabControl::ContentRect(const TRect& Drawn) const {
  TQorTabShapeMetrics m = GetShapeMetrics();
  Integer w = Drawn.GetWidth(), h = Drawn.GetHeight(), cut = cutCornerSize_;
  bool first = tabOrientation_ == toTop || tabOrientation_ == toLeft;  // the outer edge at 0
  TRect r = Drawn;
  if (tabStyle_ == tsRoundCorners) {
    InflateRect(r, HasVerticalText() ? -2 : -4, HasVerticalText() ? -4 : -2);
  } else if (IsHorizontal()) {
    switch (tabStyle_) {
      case tsSingleSlant:
        InflateRect(r, -1, -1);
        r.Right -= 2 * TabOverlapFor(m, h) + 2;
        OffsetRect(r, 3, 0);
        if (first)
          r.Top += 2;
        else
          r.Bottom -= 2, OffsetRect(r, 0, 1);
        break;
      case tsDoubleSlant:
        InflateRect(r, 1, -1);
        InflateRect(r, -TabOverlapFor(m, h), 0);
        OffsetRect(r, 1, 0);
        if (first)
          r.Top += 2;
        else
          r.Bottom -= 2, OffsetRect(r, 0, 1);
        break;
      case tsCutCorner: {
        Integer side = HasVerticalText() ? 4 : cut + 3, outer = HasVerticalText() ? cut + 3 : 3;
        InflateRect(r, -side, -1);
        if (first)
          r.Top += outer;
        else
          r.Bottom -= outer, OffsetRect(r, 0, 1);
        break;
      }
      case tsBackSlant:
        InflateRect(r, -1, -1);
        r.Left += 2 * TabOverlapFor(m, h) + 2;
        OffsetRect(r, -3, 0);
        if (first)
          r.Top += 2;
        else
          r.Bottom -= 2, OffsetRect(r, 0, -1);
        break;
      default: break;
    }
  } else {
    bool left = tabOrientation_ == toLeft;
    auto outerSide = [&](Integer by) {
      if (left)
        r.Left += by;
      else
        r.Right -= by;
    };
    switch (tabStyle_) {
      case tsSingleSlant:
        InflateRect(r, -1, -1);
        if (left)
          r.Top += 2 * TabOverlapFor(m, w) + 2, OffsetRect(r, 0, -2);
        else
          r.Bottom -= 2 * TabOverlapFor(m, w) + 2, OffsetRect(r, 0, 2);
        OffsetRect(r, 0, 1);
        outerSide(2);
        break;
      case tsDoubleSlant:
        InflateRect(r, -1, 1);
        InflateRect(r, 0, -TabOverlapFor(m, w));
        r.Bottom += 2;
        OffsetRect(r, 0, 1);
        outerSide(2);
        break;
      case tsCutCorner:
        InflateRect(r, -1, HasVerticalText() ? -(cut + 3) : -4);
        outerSide(HasVerticalText() ? 5 : cut + 5);
        break;
      case tsBackSlant:
        InflateRect(r, -1, -1);
        if (left)
          r.Bottom -= 2 * TabOverlapFor(m, w) + 2, OffsetRect(r, 0, 2);
        else
          r.Top += 2 * TabOverlapFor(m, w) + 2, OffsetRect(r, 0, -2);
        OffsetRect(r, 0, -1);
        outerSide(2);
        break;
      default: break;
    }
    if (!left) OffsetRect(r, 1, 0);
  }
  InflateRect(r, -1, -1);
  return r;
}

TColor TQorCustomTabControl::TextColor(Integer Tab, TQorTextStyle Style, TColor Default) {
  TColor color = Default;
  bool handled = false;
  DoGetTextColor(Tab, Style, color, handled);
  return handled ? color : Default;
}

void TQorCustomTabControl::PaintBar(TCanvas* Canvas, const TRect& Drawn, TColor Color) {
  TRect r = Drawn;
  InflateRect(r, 1, 1);
  switch (tabOrientation_) {
    case toTop: r.Bottom = r.Top + 6; break;
    case toLeft: r.Right = r.Left + 6; break;
    case toBottom: r.Top = r.Bottom - 4; break;
    case toRight: r.Left = r.Right - 4; break;
  }
  Canvas->GetBrush()->SetColor(Color);
  Canvas->FillRect(r);
}

void TQorCustomTabControl::PaintTabContent(TCanvas* Canvas, Integer Tab, const TRect& Drawn) {
  using enum TQorHorizontalAlignment;
  TQorTabData* t = tabs_->GetItem(Tab);
  TRect content = ContentRect(Drawn), imageArea = content, textArea = content;
  TSize image = TabImageSize(t);
  Integer gap = t->GetImageIndex() >= 0 ? imageMargin_ : 0;
  switch (imagePosition_) {
    case ipLeft:
      imageArea.Right = imageArea.Left + image.cx;
      textArea.Left += image.cx + gap;
      break;
    case ipRight:
      imageArea.Left = imageArea.Right - image.cx;
      textArea.Right -= image.cx + gap;
      break;
    case ipTop:
      imageArea.Bottom = imageArea.Top + image.cy;
      textArea.Top += image.cy + gap;
      break;
    case ipBottom:
      imageArea.Top = imageArea.Bottom - image.cy;
      textArea.Bottom -= image.cy + gap;
      break;
    case ipBack:
    case ipStretch: break;
  }
  if (t->GetImageIndex() >= 0 && images_) {
    TPoint at{imageArea.Left, imageArea.Top};
    if (imagePosition_ != ipStretch) {
      Integer freeX = imageArea.GetWidth() - image.cx, freeY = imageArea.GetHeight() - image.cy;
      at.X += imageAlignment_ == haLeft ? 0 : imageAlignment_ == haCenter ? freeX / 2 : freeX;
      at.Y += imageAlignmentVertical_ == TQorVerticalAlignment::vaTop      ? 0
              : imageAlignmentVertical_ == TQorVerticalAlignment::vaCenter ? freeY / 2
                                                                           : freeY;
    }
    bool ownDisabled = t->GetDisabledIndex() >= 0;
    Integer index = ownDisabled && !t->GetEnabled() ? t->GetDisabledIndex() : t->GetImageIndex();
    images_->Draw(Canvas, at.X, at.Y, index, t->GetEnabled() || ownDisabled);
  }
  bool selected = Tab == tabIndex_, bold = selected && boldCurrentTab_;
  if (!t->GetEnabled()) {
    TRect shifted = textArea;
    OffsetRect(shifted, 1, 1);
    DrawCaption(Canvas, t->GetCaption(), shifted,
                TextColor(Tab, tsDisabledHighlight, textColors_->GetDisabledHighlight()), bold);
    DrawCaption(Canvas, t->GetCaption(), textArea, TextColor(Tab, tsDisabledShadow, textColors_->GetDisabledShadow()),
                bold);
  } else {
    TColor color;
    if (Tab == hotIndex_ && hotTrack_) {
      color = TextColor(Tab, tsHotTrack, hotTrackStyle_ == htsText ? hotTrackColor_ : textColors_->GetSelected());
      if (hotTrackStyle_ == htsTab)
        PaintBar(Canvas, Drawn,
                 hotTrackColorType_ == htctActual ? hotTrackColor_ : OppositeHueColor(hotTrackColor_, 140));
    } else if (selected) {
      color = TextColor(Tab, tsSelected, textColors_->GetSelected());
      if (hotTrack_ && hotTrackStyle_ == htsTab) PaintBar(Canvas, Drawn, tabColors_->GetHighlightBar());
    } else {
      color = TextColor(Tab, tsUnselected, textColors_->GetUnselected());
    }
    DrawCaption(Canvas, t->GetCaption(), textArea, color, bold);
  }
  if (showFocusRect_ && selected && Focused()) {
    TRect focus = textArea;
    if (IsHorizontal())
      InflateRect(focus, 1, 0);
    else
      InflateRect(focus, 0, 1);
    if (tabStyle_ == tsRoundCorners) {
      Integer in = IsHorizontal() ? 1 : 2;
      switch (tabOrientation_) {
        case toTop: focus.Top += in; break;
        case toBottom: focus.Bottom -= in; break;
        case toLeft: focus.Left += in; break;
        case toRight: focus.Right -= in; break;
      }
    }
    Canvas->GetBrush()->SetColor(clWhite);
    Canvas->GetFont()->SetColor(clBlack);
    Canvas->DrawFocusRect(focus);
  }
}

void TQorCustomTabControl::DrawCaption(TCanvas* Canvas, const String& Caption, TRect Area, TColor Color, bool Bold) {
  using enum TQorHorizontalAlignment;
  if (Caption.empty()) return;
  SelectWorkFont(Canvas, Bold);
  TOrientation turned = textOrientation_;
  Integer rotation = Canvas->GetFont()->GetOrientation();
  Canvas->GetFont()->SetOrientation(0);
  std::vector<String> lines = SplitCaptionLines(Caption);
  std::vector<TSize> sizes = MeasureCaptionLines(Canvas, lines);
  TSize whole = CaptionSize(sizes, turned == orVertical);
  Canvas->GetFont()->SetOrientation(rotation);
  Canvas->GetFont()->SetColor(Color);
  Canvas->GetBrush()->SetStyle(bsClear);
  bool right = tabOrientation_ == toRight;
  if (turned == orHorizontal) {
    Integer free = Area.GetHeight() - whole.cy;
    if (textAlignmentVertical_ == TQorVerticalAlignment::vaCenter)
      Area.Top += free / 2, Area.Bottom -= free / 2;
    else if (textAlignmentVertical_ == TQorVerticalAlignment::vaBottom)
      Area.Top = Area.Bottom - whole.cy;
    Integer y = Area.Top;
    for (size_t i = 0; i < lines.size(); ++i) {
      Integer freeX = Area.GetWidth() - sizes[i].cx;
      Integer x = Area.Left + (textAlignment_ == haLeft ? 0 : textAlignment_ == haCenter ? freeX / 2 : freeX);
      DrawCaptionLine(Canvas, lines[i], {x, y});
      y += sizes[i].cy;
    }
  } else {
    Integer free = Area.GetWidth() - whole.cx;
    if (textAlignment_ == haCenter)
      Area.Left += free / 2, Area.Right -= free / 2;
    else if (right ? textAlignment_ == haLeft : textAlignment_ == haRight) {
      if (right)
        Area.Right = Area.Left + whole.cx;
      else
        Area.Left = Area.Right - whole.cx;
    }
    Integer across = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      Integer freeY = Area.GetHeight() - sizes[i].cx;
      if (right) {
        Integer off = textAlignmentVertical_ == TQorVerticalAlignment::vaTop      ? 0
                      : textAlignmentVertical_ == TQorVerticalAlignment::vaCenter ? freeY / 2
                                                                                  : freeY;
        DrawCaptionLine(Canvas, lines[i], {Area.Right - across, Area.Top + off});
      } else {
        Integer off = textAlignmentVertical_ == TQorVerticalAlignment::vaTop      ? freeY
                      : textAlignmentVertical_ == TQorVerticalAlignment::vaCenter ? freeY / 2
                                                                                  : 0;
        DrawCaptionLine(Canvas, lines[i], {Area.Left + across, Area.Bottom - off});
      }
      across += sizes[i].cy;
    }
  }
  Canvas->GetBrush()->SetStyle(bsSolid);
  Canvas->GetFont()->SetOrientation(0);
}

// Each piece moves the pen on by its extent: along x, or up (down on right strips) when turned.
// The last piece is not measured: nothing is drawn after it.
void TQorCustomTabControl::DrawCaptionLine(TCanvas* Canvas, const String& Line, TPoint At) {
  TQorCaptionPieces pieces = SplitAcceleratorLine(Line);
  Integer rotation = Canvas->GetFont()->GetOrientation();
  auto advance = [&](const String& piece) {
    Canvas->GetFont()->SetOrientation(0);
    TSize size = Canvas->TextExtent(piece);
    Canvas->GetFont()->SetOrientation(rotation);
    if (rotation == 0)
      At.X += size.cx;
    else if (rotation == 900)
      At.Y -= size.cx;
    else
      At.Y += size.cx;
  };
  auto draw = [&](const String& piece, bool more) {
    if (piece.empty()) return;
    Canvas->TextOut(At.X, At.Y, piece);
    if (more) advance(piece);
  };
  draw(pieces.Before, !pieces.Key.empty() || !pieces.After.empty());
  if (!pieces.Key.empty()) {
    TFontStyles style = Canvas->GetFont()->GetStyle();
    TFontStyles underlined = style;
    underlined.Include(fsUnderline);
    Canvas->GetFont()->SetStyle(underlined);
    draw(pieces.Key, !pieces.After.empty());
    Canvas->GetFont()->SetStyle(style);
  }
  draw(pieces.After, false);
}
