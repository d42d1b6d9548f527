// The scroll bar's classic geometry and drawing (ScrollBarDraw.h).

#include "platform/windows/ScrollBarDrawInternal.h"

#include <algorithm>
#include <memory>

#include "platform/windows/KeptPictures.h"

namespace sbar {

namespace {
constexpr int kMinThumb = 8;
}  // namespace

void TState::Apply(const SCROLLINFO& si) {
  if (si.fMask & SIF_RANGE) {
    Min = si.nMin;
    Max = std::max(si.nMax, si.nMin);
  }
  if (si.fMask & SIF_PAGE) Page = std::min(si.nPage, UINT(Max - Min + 1));
  if (si.fMask & SIF_POS) Pos = si.nPos;
  Pos = std::clamp(Pos, Min, std::max(GetMaxPos(), Min));
}

void TState::Fill(SCROLLINFO& si) const {
  if (si.fMask & SIF_RANGE) {
    si.nMin = Min;
    si.nMax = Max;
  }
  if (si.fMask & SIF_PAGE) si.nPage = Page;
  if (si.fMask & SIF_POS) si.nPos = Pos;
  if (si.fMask & SIF_TRACKPOS) si.nTrackPos = ThumbTracking ? TrackPos : Pos;
}

RECT TGeometry::GetPiece(int from, int to) const {
  return Vertical ? RECT{Bar.Left, Bar.Top + from, Bar.Right, Bar.Top + to}
                  : RECT{Bar.Left + from, Bar.Top, Bar.Left + to, Bar.Bottom};
}

TGeometry Measure(const TState& s, const RECT& bar, bool vertical, int arrow, int fixedThumb, bool enabled) {
  TGeometry g;
  g.Bar = bar;
  g.Vertical = vertical;
  g.Length = vertical ? bar.Bottom - bar.Top : bar.Right - bar.Left;
  g.Arrow = std::min(arrow, g.Length / 2);
  int track = g.Length - 2 * g.Arrow;
  int range = s.Max - s.Min + 1;
  g.Enabled = enabled && s.Arrows != ESB_DISABLE_BOTH && s.Max > s.Min && (s.Page == 0 || int(s.Page) <= s.Max - s.Min);
  g.ThumbLen = s.Page ? std::max(int(int64_t(track) * s.Page / range), kMinThumb) : fixedThumb;
  g.Thumb = g.Enabled && g.ThumbLen <= track;
  if (!g.Thumb) return g;
  int span = s.GetMaxPos() - s.Min;
  int pos = std::clamp(s.ThumbTracking ? s.TrackPos : s.Pos, s.Min, std::max(s.Min, s.GetMaxPos()));
  g.ThumbPos = g.Arrow + (span > 0 ? int(int64_t(track - g.ThumbLen) * (pos - s.Min) / span) : 0);
  return g;
}

int PartAt(const TGeometry& g, int offset) {
  if (!g.Enabled || offset < 0 || offset >= g.Length) return kNone;
  if (offset < g.Arrow) return kArrowUp;
  if (offset >= g.Length - g.Arrow) return kArrowDown;
  if (!g.Thumb) return kNone;
  if (offset < g.ThumbPos) return kPageUp;
  if (offset < g.ThumbPos + g.ThumbLen) return kThumb;
  return kPageDown;
}

int CodeOf(int part) {
  switch (part) {
    case kArrowUp: return SB_LINEUP;
    case kPageUp: return SB_PAGEUP;
    case kPageDown: return SB_PAGEDOWN;
    default: return SB_LINEDOWN;
  }
}

int PosAtThumb(const TState& s, const TGeometry& g, int thumbStart) {
  int track = g.Length - 2 * g.Arrow - g.ThumbLen;
  if (track <= 0) return s.Min;
  int at = std::clamp(thumbStart - g.Arrow, 0, track);
  return s.Min + int((int64_t(at) * (s.GetMaxPos() - s.Min) + track / 2) / track);
}

namespace {

// The arrows and the track, the track in its held colour between an arrow and the thumb while a
// page part is held.
void DrawArrowsAndTrack(HDC dc, const TState& s, const TGeometry& g) {
  auto arrow = [&](int part, RECT r, UINT kind, UINT disabledBit) {
    UINT state = kind;
    if (!g.Enabled || (s.Arrows & disabledBit)) state |= DFCS_INACTIVE;
    if (s.Pressed == part) state |= DFCS_PUSHED | DFCS_FLAT;
    DrawFrameControl(dc, &r, DFC_SCROLL, state);
  };
  arrow(kArrowUp, g.GetPiece(0, g.Arrow), g.Vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, ESB_DISABLE_LTUP);
  arrow(kArrowDown, g.GetPiece(g.Length - g.Arrow, g.Length), g.Vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT,
        ESB_DISABLE_RTDN);
  HBRUSH track = GetSysColorBrush(COLOR_SCROLLBAR);
  HBRUSH held = GetSysColorBrush(COLOR_3DDKSHADOW);
  int trackEnd = g.Length - g.Arrow;
  RECT before = g.GetPiece(g.Arrow, g.Thumb ? g.ThumbPos : trackEnd);
  FillRect(dc, &before, s.Pressed == kPageUp ? held : track);
  if (!g.Thumb) return;
  RECT after = g.GetPiece(g.ThumbPos + g.ThumbLen, trackEnd);
  FillRect(dc, &after, s.Pressed == kPageDown ? held : track);
}

// What a bar's arrows and track look like depends on: the system colours are fixed.
struct TBarKey {
  int Width, Height;
  bool Vertical;
  int Arrow;
  bool Enabled;
  UINT Arrows;
  bool operator==(const TBarKey&) const = default;
};

TBarKey KeyOf(const TState& s, const TGeometry& g) {
  return {g.Bar.Right - g.Bar.Left, g.Bar.Bottom - g.Bar.Top, g.Vertical, g.Arrow, g.Enabled, s.Arrows};
}

// A bar's arrows and track with nothing held, drawn once on a bitmap of their own and kept: a
// window's bar is drawn again whenever its frame is (at every show, every scroll, every change of
// the range), the same each time but for the thumb, and the arrows' and the track's few dozen
// small fills cost several times one copy of their pixels.
class TBarPicture {
public:
  TBarPicture(const TState& s, const TGeometry& g) : picture_(g.Bar.Right - g.Bar.Left, g.Bar.Bottom - g.Bar.Top) {
    TState plain = s;
    plain.Pressed = kNone;
    TGeometry at = g;
    OffsetRect(at.Bar, -g.Bar.Left, -g.Bar.Top);
    at.Thumb = false;
    DrawArrowsAndTrack(picture_.GetHandle(), plain, at);
  }

  void PaintOn(HDC dc, const RECT& bar) const {
    BitBlt(dc, bar.Left, bar.Top, bar.Right - bar.Left, bar.Bottom - bar.Top, picture_.GetHandle(), 0, 0, SRCCOPY);
  }

private:
  wm::TPictureDC picture_;
};

// Held parts change the look, and only while the mouse holds them: those bars are drawn afresh.
// So are bars on a DC that scales, which would stretch the copy where the fills land on its own
// pixels, and on a monochrome one, which turns colours to black and white otherwise for a copy than
// for a fill.
bool FromPicture(HDC dc, const TState& s) {
  return s.Pressed == kNone && GetMapMode(dc) == MM_TEXT && GetDeviceCaps(dc, BITSPIXEL) == 32;
}

}  // namespace

void Draw(HDC dc, const TState& s, const TGeometry& g) {
  static auto* pictures =
      new wm::TKeptFew<TBarKey, TBarPicture, 16>;  // never freed: drawing may go on while statics go
  if (FromPicture(dc, s))
    pictures->With(
        KeyOf(s, g), [&] { return std::make_unique<TBarPicture>(s, g); },
        [&](const TBarPicture& picture) { picture.PaintOn(dc, g.Bar); });
  else
    DrawArrowsAndTrack(dc, s, g);
  if (!g.Thumb) return;
  RECT thumb = g.GetPiece(g.ThumbPos, g.ThumbPos + g.ThumbLen);
  FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

}  // namespace sbar
