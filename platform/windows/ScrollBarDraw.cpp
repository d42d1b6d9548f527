// The scroll bar's classic geometry and drawing (ScrollBarDraw.h).

#include "platform/windows/ScrollBarDrawInternal.h"

#include <algorithm>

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

TGeometry Measure(const TState& s, const RECT& bar, bool vertical, int arrow, int fixedThumb,
                  bool enabled) {
  TGeometry g;
  g.Bar = bar;
  g.Vertical = vertical;
  g.Length = vertical ? bar.Bottom - bar.Top : bar.Right - bar.Left;
  g.Arrow = std::min(arrow, g.Length / 2);
  int track = g.Length - 2 * g.Arrow;
  int range = s.Max - s.Min + 1;
  g.Enabled = enabled && s.Arrows != ESB_DISABLE_BOTH && s.Max > s.Min &&
              (s.Page == 0 || int(s.Page) <= s.Max - s.Min);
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

void Draw(HDC dc, const TState& s, const TGeometry& g) {
  auto arrow = [&](int part, RECT r, UINT kind, UINT disabledBit) {
    UINT state = kind;
    if (!g.Enabled || (s.Arrows & disabledBit)) state |= DFCS_INACTIVE;
    if (s.Pressed == part) state |= DFCS_PUSHED | DFCS_FLAT;
    DrawFrameControl(dc, &r, DFC_SCROLL, state);
  };
  arrow(kArrowUp, g.GetPiece(0, g.Arrow), g.Vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, ESB_DISABLE_LTUP);
  arrow(kArrowDown, g.GetPiece(g.Length - g.Arrow, g.Length),
        g.Vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, ESB_DISABLE_RTDN);
  HBRUSH track = GetSysColorBrush(COLOR_SCROLLBAR);
  HBRUSH held = GetSysColorBrush(COLOR_3DDKSHADOW);
  int trackEnd = g.Length - g.Arrow;
  RECT before = g.GetPiece(g.Arrow, g.Thumb ? g.ThumbPos : trackEnd);
  FillRect(dc, &before, s.Pressed == kPageUp ? held : track);
  if (!g.Thumb) return;
  RECT after = g.GetPiece(g.ThumbPos + g.ThumbLen, trackEnd);
  FillRect(dc, &after, s.Pressed == kPageDown ? held : track);
  RECT thumb = g.GetPiece(g.ThumbPos, g.ThumbPos + g.ThumbLen);
  FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
}

}  // namespace sbar
