// Edit button faces: the painter, its glyphs in the classic and themed looks, and the cache.

#include <cmath>
#include <memory>

#include "grid/base/ToolCtrlsWub.h"
#include "grid/base/ThemeDataWub.h"

namespace {

// The first state that applies: disabled, pressed, hot, normal (the order of every part here).
int PartState(bool Enabled, bool Pressed, bool Hot, int Normal, int HotState, int PressedState, int Disabled) {
  if (!Enabled) return Disabled;
  if (Pressed) return PressedState;
  return Hot ? HotState : Normal;
}

struct TButtonFaceKey {
  Integer Width, Height;
  Byte Kind;
  bool Flat, Pressed, Hot, Enabled, SecondHalf;
  TCheckBoxState CheckState;
  bool operator==(const TButtonFaceKey&) const = default;
};

// Painted faces by key; searched linearly, never evicted. Remembers the visual style the faces
// were painted in and empties itself when it changes, so no face of an old style is shown.
class TButtonsBitmapCache {
public:
  TBitmap* Find(const TButtonFaceKey& Key) {
    FollowTheme();
    for (auto& [key, bitmap] : entries_)
      if (key == Key) return bitmap.get();
    return nullptr;
  }
  TBitmap* Add(const TButtonFaceKey& Key, std::unique_ptr<TBitmap> Bitmap) {
    entries_.emplace_back(Key, std::move(Bitmap));
    return entries_.back().second.get();
  }
  void Clear() { entries_.clear(); }
  Integer GetCount() const { return static_cast<Integer>(entries_.size()); }

private:
  void FollowTheme() {
    WideString style = CurrentStyle();
    if (style == style_) return;
    Clear();
    style_ = style;
  }
  static WideString CurrentStyle() {
    if (!AreThemesEnabled()) return u"classic";
    char16_t file[260] = {}, colour[260] = {};
    GetCurrentThemeName(file, 260, colour, 260, nullptr, 0);
    return WideString(file) + u";" + WideString(colour);
  }
  std::vector<std::pair<TButtonFaceKey, std::unique_ptr<TBitmap>>> entries_;
  WideString style_ = u"classic";
};

constinit TUnitObject<TButtonsBitmapCache> gButtonsBitmapCache;

}  // namespace

constinit TUnit ToolCtrlsWubUnit("ToolCtrlsWub", {}, MakeUnitObject<gButtonsBitmapCache>,
                                 FreeUnitObject<gButtonsBitmapCache>);

namespace {

TButtonsBitmapCache& ButtonsBitmapCache() { return gButtonsBitmapCache.In(ToolCtrlsWubUnit); }

// Row colours of a themed glyph: a dark edge fading out, or grey text fading to white.
std::pair<TColor, TColor> ThemedGlyphColours(bool Enabled) {
  if (Enabled) return {MixColors(cl3DDkShadow, clBlack, 30), cl3DDkShadow};
  return {clGrayText, MixColors(clGrayText, clWhite, 30)};
}

using TSegments = std::vector<std::pair<TPoint, TPoint>>;

// Rectangles as horizontal rows of one pixel, top to bottom (each row one segment).
TSegments RowsOf(const std::vector<TRect>& Parts) {
  TSegments rows;
  Integer top = INT32_MAX, bottom = INT32_MIN;
  for (const TRect& r : Parts) top = std::min(top, r.Top), bottom = std::max(bottom, r.Bottom);
  for (Integer y = top; y < bottom; ++y) {
    Integer left = INT32_MAX, right = INT32_MIN;
    for (const TRect& r : Parts)
      if (y >= r.Top && y < r.Bottom) left = std::min(left, r.Left), right = std::max(right, r.Right);
    if (left < right) rows.push_back({TPoint(left, y), TPoint(right, y)});
  }
  return rows;
}

// A glyph made of rectangles: disabled ones get a highlight copy one pixel right and down first;
// classic ones are filled in one colour, themed ones drawn row by row in the glyph gradient.
void DrawRectGlyph(TCanvas* Canvas, const std::vector<TRect>& Parts, bool Enabled, bool Themed) {
  auto fill = [&](TColor colour, Integer shift) {
    Canvas->GetBrush()->SetColor(colour);
    for (TRect r : Parts) {
      OffsetRect(r, shift, shift);
      Canvas->FillRect(r);
    }
  };
  if (!Enabled) fill(clBtnHighlight, 1);
  if (!Themed) {
    fill(Enabled ? clBtnText : clBtnShadow, 0);
    return;
  }
  auto [from, to] = ThemedGlyphColours(Enabled);
  if (Parts.size() == 3) {  // the ellipsis: each dot its own rows
    for (const TRect& dot : Parts) DrawGradientGlyphLines(Canvas, TPoint(), RowsOf({dot}), to, from);
    return;
  }
  DrawGradientGlyphLines(Canvas, TPoint(), RowsOf(Parts), to, from);
}

std::vector<TRect> EllipsisDots(const TRect& R) {
  Integer s = R.GetWidth() > 7 ? 2 : 1, g = R.GetWidth() < 12 ? 1 : 2;
  Integer x = R.Left + R.GetWidth() / 2 - s / 2, y = R.Top + R.GetHeight() / 2 - s / 2;
  std::vector<TRect> dots;
  for (Integer dx : {-(s + g), 0, s + g}) dots.push_back(TRect(x + dx, y, x + dx + s, y + s));
  return dots;
}

std::vector<TRect> SignBars(const TRect& R, bool Plus, bool Flat) {
  Integer m = std::min(R.GetWidth(), R.GetHeight());
  Integer l = std::max(1, m * 4 / 7);
  Integer t = std::max(1, l / 3);
  if (Flat) --l;
  if ((l & 1) != (m & 1)) ++l;
  if (Plus && (l & 1) != (t & 1)) l += m < 12 ? 1 : -1;
  Integer x = R.Left + (R.GetWidth() - l) / 2, y = R.Top + (R.GetHeight() - t) / 2;
  std::vector<TRect> bars = {TRect(x, y, x + l, y + t)};
  if (Plus) {
    Integer shift = l / 2 - t / 2;
    bars.push_back(TRect(x + shift, y - shift, x + shift + t, y - shift + l));
  }
  return bars;
}

// A triangle within R pointing down or up; its rows from the wide edge to the tip.
TSegments Triangle(const TRect& R, bool Down, bool Themed) {
  Integer m = std::min(R.GetWidth(), R.GetHeight());
  Integer d = m >= 19 ? 9 : m >= 16 ? 7 : (m > 11 || Themed) ? 5 : 3;
  Integer rows = d / 2 + 1;
  Integer left = (R.Left + R.Right - d) / 2, top = (R.Top + R.Bottom - rows) / 2;
  TSegments lines;
  for (Integer i = 0; i < rows; ++i) {
    Integer x = Down ? i : d / 2 - i, width = Down ? d - 2 * i : 2 * i + 1;
    lines.push_back({TPoint(left + x, top + i), TPoint(left + x + width, top + i)});
  }
  if (!Down) std::reverse(lines.begin(), lines.end());
  return lines;
}

// The frame of the kinds drawn on a push button; answers the rect left inside it.
TRect PaintButtonFrame(TCanvas* Canvas, TRect R, bool Enabled, bool Flat, bool Hot, bool Pressed, bool Themed) {
  HDC dc = Canvas->GetHandle();
  if (Themed) {
    if (Flat) {
      TThemeDataWub(u"ToolBar")
          .Draw(dc, TP_BUTTON, PartState(Enabled, Pressed, true, TS_HOT, TS_HOT, TS_PRESSED, TS_DISABLED), R);
    } else {
      TThemeDataWub(u"Button").Draw(
          dc, BP_PUSHBUTTON, PartState(Enabled, Pressed, Hot, PBS_NORMAL, PBS_HOT, PBS_PRESSED, PBS_DISABLED), R);
    }
    InflateRect(R, -2, -2);
  } else if (!Flat) {
    DrawEdge(dc, &R, Pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
    InflateRect(R, -2, -2);
  } else {
    Canvas->GetBrush()->SetColor(clBtnFace);
    Canvas->FillRect(R);
    InflateRect(R, -1, -1);
  }
  return R;
}

void PaintArrowButton(TCanvas* Canvas, TEditButtonFaceKindWub Kind, const TRect& R, bool Enabled, bool Flat, bool Hot,
                      bool Pressed, bool SecondHalf, bool Themed) {
  HDC dc = Canvas->GetHandle();
  if (Kind == efkDropDownWub && Themed) {
    TThemeDataWub(u"ComboBox")
        .Draw(dc, CP_DROPDOWNBUTTON,
              PartState(Enabled, Pressed, Hot, CBXS_NORMAL, CBXS_HOT, CBXS_PRESSED, CBXS_DISABLED), R);
    return;
  }
  if (Themed) {
    int state = SecondHalf ? PartState(Enabled, Pressed, Hot, DNS_NORMAL, DNS_HOT, DNS_PRESSED, DNS_DISABLED)
                           : PartState(Enabled, Pressed, Hot, UPS_NORMAL, UPS_HOT, UPS_PRESSED, UPS_DISABLED);
    TThemeDataWub(u"Spin").Draw(dc, SecondHalf ? SPNP_DOWN : SPNP_UP, state, R);
    return;
  }
  UINT state = Kind == efkDropDownWub ? DFCS_SCROLLCOMBOBOX : SecondHalf ? DFCS_SCROLLDOWN : DFCS_SCROLLUP;
  if (Pressed) state |= DFCS_PUSHED;
  if (Flat) state |= DFCS_FLAT;
  if (!Enabled) state |= DFCS_INACTIVE;
  TRect r = R;
  DrawFrameControl(dc, &r, DFC_SCROLL, state);
}

void PaintGlyphButton(TCanvas* Canvas, TEditButtonFaceKindWub Kind, const TRect& R, bool Enabled, bool Flat, bool Hot,
                      bool Pressed, bool SecondHalf, bool Themed) {
  TRect inner = PaintButtonFrame(Canvas, R, Enabled, Flat, Hot, Pressed, Themed);
  Integer shift = Pressed ? 1 : 0;
  if (Kind == efkAltDropDownWub || Kind == efkAltUpDownWub) {
    bool down = Kind == efkAltDropDownWub || SecondHalf;
    TRect place = R;
    OffsetRect(place, shift, shift);
    TSegments lines = Triangle(place, down, Themed);
    if (Themed) {
      auto [from, to] = ThemedGlyphColours(Enabled);
      DrawGradientGlyphLines(Canvas, TPoint(), lines, to, from);
    } else {
      TColor colour = Enabled ? clWindowText : clGrayText;
      DrawGradientGlyphLines(Canvas, TPoint(), lines, colour, colour);
    }
    return;
  }
  OffsetRect(inner, shift, shift);
  std::vector<TRect> parts = Kind == efkEllipsisWub ? EllipsisDots(inner) : SignBars(inner, Kind == efkPlusWub, Flat);
  DrawRectGlyph(Canvas, parts, Enabled, Themed);
}

TRect Inset(TRect R, Integer By) {
  InflateRect(R, -By, -By);
  return R;
}

// The centred square with the side of Rect's shorter edge (an odd difference leaves the extra
// pixel at the far side).
TRect CentredSquare(const TRect& Rect) {
  Integer side = std::max(0, std::min(Rect.GetWidth(), Rect.GetHeight()));
  Integer left = Rect.Left + (Rect.GetWidth() - side) / 2, top = Rect.Top + (Rect.GetHeight() - side) / 2;
  return TRect(left, top, left + side, top + side);
}

void FrameIn(HDC DC, const TRect& R, TColor Colour) {
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Colour));
  FrameRect(DC, &R, brush);
  DeleteObject(brush);
}

// A face (or half) at R through the cache, or painted directly.
void PaintFacePart(TCanvas* Canvas, const TRect& R, TEditButtonFaceKindWub Kind, bool Enabled, bool Flat, bool Hot,
                   bool Pressed, bool SecondHalf, TCheckBoxState CheckState) {
  auto paint = [&](TCanvas* target, const TRect& at) {
    if (Kind == efkCheckBoxWub)
      PaintCheckBoxFace(target->GetHandle(), at, CheckState, Hot, Pressed, Flat, Enabled);
    else
      PaintSingleButtonFace(target, Kind, at, Enabled, Flat, Hot, Pressed, SecondHalf);
  };
  if (!UseButtonsBitmapCache) {
    paint(Canvas, R);
    return;
  }
  TButtonFaceKey key{std::max(0, R.GetWidth()),
                     std::max(0, R.GetHeight()),
                     Byte(Kind),
                     Flat,
                     Pressed,
                     Hot,
                     Enabled,
                     SecondHalf,
                     CheckState};
  TBitmap* face = ButtonsBitmapCache().Find(key);
  if (!face) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(key.Width, key.Height);
    // What a face leaves unpainted (around a check box) shows the window colour, the usual
    // background of the editors and cells the faces sit in.
    bitmap->GetCanvas()->GetBrush()->SetColor(clWindow);
    bitmap->GetCanvas()->FillRect(TRect(0, 0, key.Width, key.Height));
    paint(bitmap->GetCanvas(), TRect(0, 0, key.Width, key.Height));
    face = ButtonsBitmapCache().Add(key, std::move(bitmap));
  }
  if (key.Width > 0 && key.Height > 0)
    BitBlt(Canvas->GetHandle(), R.Left, R.Top, key.Width, key.Height, face->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
}

void PaintCheckBoxCell(TCanvas* Canvas, const TRect& Rect, TColor ParentColor, bool Pressed, bool Flat, bool Hot,
                       bool Enabled, TCheckBoxState CheckState) {
  bool themed = AreThemesEnabled();
  TRect box = CentredSquare(Rect);
  if (Flat && !themed) box = Inset(box, 1);
  PaintFacePart(Canvas, box, efkCheckBoxWub, Enabled, Flat, Hot, Pressed, false, CheckState);
  if (!Flat) return;
  if (!themed) box = Inset(box, -1);
  if (Hot && !themed)
    DrawEdge(Canvas->GetHandle(), &box, BDR_SUNKENOUTER, BF_RECT);
  else
    FrameIn(Canvas->GetHandle(), box, ParentColor);
}

}  // namespace

bool UseButtonsBitmapCache = true;

void FlushButtonBitmapCache() { ButtonsBitmapCache().Clear(); }

Integer ButtonBitmapCacheCount() { return ButtonsBitmapCache().GetCount(); }

TColor MixColors(TColor First, TColor Second, Integer Percent) {
  COLORREF a = ColorToRGB(First), b = ColorToRGB(Second);
  auto mix = [Percent](Integer x, Integer y) { return static_cast<BYTE>(std::lround(x + (y - x) * Percent / 100.0)); };
  return TColor(RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b))));
}

void DrawGradientGlyphLines(TCanvas* Canvas, TPoint Origin, const std::vector<std::pair<TPoint, TPoint>>& Segments,
                            TColor ToColor, TColor FromColor) {
  COLORREF from = ColorToRGB(FromColor), to = ColorToRGB(ToColor);
  double steps = std::max<double>(double(Segments.size()) - 1, 1);
  auto channel = [steps](Integer f, Integer t, size_t i) {
    return static_cast<BYTE>(std::lround(f - (f - t) / steps * double(i)));
  };
  for (size_t i = 0; i < Segments.size(); ++i) {
    Canvas->GetPen()->SetColor(
        TColor(RGB(channel(GetRValue(from), GetRValue(to), i), channel(GetGValue(from), GetGValue(to), i),
                   channel(GetBValue(from), GetBValue(to), i))));
    Canvas->GetPen()->SetWidth(1);
    Canvas->GetPen()->SetStyle(psSolid);
    const auto& [a, b] = Segments[i];
    Canvas->MoveTo(Origin.X + a.X, Origin.Y + a.Y);
    Canvas->LineTo(Origin.X + b.X, Origin.Y + b.Y);
  }
}

void PaintSingleButtonFace(TCanvas* Canvas, TEditButtonFaceKindWub Kind, TRect Rect, bool Enabled, bool Flat, bool Hot,
                           bool Pressed, bool SecondHalf) {
  bool themed = AreThemesEnabled();
  bool hotFlat = Flat && Hot && !themed;
  HDC dc = Canvas->GetHandle();
  std::unique_ptr<TSavedClip> clip;
  if (hotFlat) {
    clip = std::make_unique<TSavedClip>(dc);
    TRect inner = Inset(Rect, 1);
    IntersectClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
  }
  // A classic flat face is drawn larger so the frame's 3-D border falls outside.
  Integer grow = Flat && !themed ? (Hot ? 1 : 2) : 0;
  TRect r = Inset(Rect, -grow);
  if (Kind == efkDropDownWub || Kind == efkUpDownWub)
    PaintArrowButton(Canvas, Kind, r, Enabled, Flat, Hot, Pressed, SecondHalf, themed);
  else
    PaintGlyphButton(Canvas, Kind, r, Enabled, Flat, Hot, Pressed, SecondHalf, themed);
  if (hotFlat) {
    clip.reset();
    DrawEdge(dc, &Rect, Pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  }
}

void PaintCheckBoxFace(HDC DC, const TRect& Rect, TCheckBoxState CheckState, bool Hot, bool Pressed, bool Flat,
                       bool Enabled) {
  bool themed = AreThemesEnabled();
  TRect box = CentredSquare(Rect);
  std::unique_ptr<TSavedClip> clip;
  if (Flat) {
    clip = std::make_unique<TSavedClip>(DC);
    TRect inner = Inset(box, themed ? 2 : 1);
    IntersectClipRect(DC, inner.Left, inner.Top, inner.Right, inner.Bottom);
  }
  if (themed) {
    int base = CheckState == cbChecked  ? CBS_CHECKEDNORMAL
               : CheckState == cbGrayed ? CBS_MIXEDNORMAL
                                        : CBS_UNCHECKEDNORMAL;
    int offset = PartState(Enabled, Pressed, Hot, 0, 1, 2, 3);
    TThemeDataWub(u"Button").Draw(DC, BP_CHECKBOX, base + offset, Rect);
  } else {
    UINT state = DFCS_BUTTONCHECK;
    if (CheckState == cbChecked) state |= DFCS_CHECKED;
    if (CheckState == cbGrayed) state |= DFCS_CHECKED | DFCS_BUTTON3STATE;
    if (!Enabled) state |= DFCS_INACTIVE;
    if (Pressed) state |= DFCS_PUSHED;
    TRect r = Flat ? Inset(box, -1) : box;
    DrawFrameControl(DC, &r, DFC_BUTTON, state);
  }
  if (!Flat) return;
  clip.reset();
  FrameIn(DC, themed ? Inset(box, 1) : box, Hot && !themed ? clBtnFace : clBtnShadow);
}

void PaintEditButtonFace(TCanvas* Canvas, const TRect& Rect, TColor ParentColor, TEditButtonFaceKindWub Kind,
                         Integer PressedPart, bool Flat, bool Active, bool Enabled, TCheckBoxState CheckState) {
  if (Kind == efkCheckBoxWub) {
    PaintCheckBoxCell(Canvas, Rect, ParentColor, PressedPart != 0, Flat, Active, Enabled, CheckState);
    return;
  }
  bool themed = AreThemesEnabled();
  bool flatFrame = Flat && !Active && !themed;
  TRect face = flatFrame ? Inset(Rect, 1) : Rect;
  HDC dc = Canvas->GetHandle();
  std::unique_ptr<TSavedClip> clip;
  if (!UseButtonsBitmapCache) {
    clip = std::make_unique<TSavedClip>(dc);
    IntersectClipRect(dc, face.Left, face.Top, face.Right, face.Bottom);
  }
  if (Kind == efkUpDownWub || Kind == efkAltUpDownWub) {
    Integer half = Rect.GetHeight() / 2;
    TRect top(Rect.Left, Rect.Top, Rect.Right, Rect.Top + half);
    TRect bottom(Rect.Left, Rect.Bottom - half, Rect.Right, Rect.Bottom);
    if (flatFrame) top = Inset(top, 1), bottom = Inset(bottom, 1);
    if (Kind == efkAltUpDownWub && themed) ++top.Bottom, --bottom.Top;  // the halves overlap
    PaintFacePart(Canvas, top, Kind, Enabled, Flat, Active, PressedPart == 1, false, CheckState);
    PaintFacePart(Canvas, bottom, Kind, Enabled, Flat, Active, PressedPart == 2, true, CheckState);
    Integer mid = (face.Top + face.Bottom) / 2;
    TRect band(face.Left, mid, face.Right, mid + (face.GetHeight() & 1));
    if (flatFrame) --band.Top, ++band.Bottom;
    if (band.GetHeight() > 0) {
      Canvas->GetBrush()->SetColor(ParentColor);
      Canvas->FillRect(band);
    }
  } else {
    PaintFacePart(Canvas, face, Kind, Enabled, Flat, Active, PressedPart != 0, false, CheckState);
  }
  clip.reset();
  if (flatFrame) FrameIn(dc, Rect, ParentColor);
}

Integer EditButtonHeightForWidth(Integer Width, bool Flat) {
  return Flat ? static_cast<Integer>(std::lround(Width * 3 / 2.0)) : Width;
}

Integer ComputeFlatButtonWidth() {
  TBitmap sheet;
  sheet.SetSize(1, 1);
  Integer width = static_cast<Integer>(std::lround(sheet.GetCanvas()->TextHeight("0") * 2 / 3.0));
  bool even = (width & 1) == 0;
  if (AreThemesEnabled() ? !even : even) ++width;
  return std::min(width, GetSystemMetrics(SM_CXVSCROLL));
}

namespace {

struct TMeasures {
  Integer CheckBoxWidth, CheckBoxHeight;
};

// The check-box images hold four columns and three rows.
TMeasures Measure() {
  TMeasures m{0, 0};
  HBITMAP boxes = LoadBitmap(nullptr, OBM_CHECKBOXES);
  BITMAP info{};
  if (boxes && GetObject(boxes, sizeof info, &info)) {
    m.CheckBoxWidth = info.bmWidth / 4;
    m.CheckBoxHeight = info.bmHeight / 3;
  }
  if (boxes) DeleteObject(boxes);
  return m;
}

const TMeasures& Measures() {
  static const TMeasures measures = Measure();
  return measures;
}

}  // namespace

// The width follows the visual themes, which may be switched on or off while the program runs.
Integer GetFlatButtonWidth() {
  static Integer widths[2] = {0, 0};  // without themes, with them
  Integer& width = widths[AreThemesEnabled() ? 1 : 0];
  if (width == 0) width = ComputeFlatButtonWidth();
  return width;
}
Integer GetCheckBoxWidth() { return Measures().CheckBoxWidth; }
Integer GetCheckBoxHeight() { return Measures().CheckBoxHeight; }

TRect AlignCheckBoxRect(const TRect& Rect, TAlignment Alignment, TTextLayout Layout) {
  Integer w = std::min(GetCheckBoxWidth(), Rect.GetWidth()), h = std::min(GetCheckBoxHeight(), Rect.GetHeight());
  Integer left = Rect.Left, top = Rect.Top;
  if (Rect.GetWidth() > w) {
    if (Alignment == taRightJustify)
      left = Rect.Right - w;
    else if (Alignment == taCenter)
      left = Rect.Left + Rect.GetWidth() / 2 - w / 2;
  }
  if (Rect.GetHeight() > h) {
    if (Layout == tlCenter)
      top = Rect.Top + Rect.GetHeight() / 2 - h / 2;
    else if (Layout == tlBottom)
      top = Rect.Bottom - h;
  }
  return TRect(left, top, left + w, top + h);
}
