// Text output, measuring and the DrawText layout.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/BidiText.h"
#include "platform/graphics/FontFamilies.h"
#include "platform/graphics/GdiInternal.h"
#include "platform/rtl/Search.h"

namespace gdi {

std::u32string ToUtf32(const String& s, int count) {
  // An ASCII start (most texts are ASCII throughout) is one character per byte.
  const size_t most = count < 0 ? s.size() : std::min(s.size(), size_t(count));
  size_t i = 0;
  while (i < most && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  std::u32string out(s.begin(), s.begin() + std::ptrdiff_t(i));
  while (i < s.size() && (count < 0 || int(out.size()) < count)) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + size_t(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }  // a malformed byte stands for itself
    out.push_back(cp);
    i += size_t(len);
  }
  return out;
}

String FromUtf32(const std::u32string& s) {
  String out;
  for (char32_t c : s) {
    if (c < 0x80)
      out += char(c);
    else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

namespace {
// The box a run covers: its cell, turned about the reference point, within its clip.
TRect RunBounds(const GlyphRun& run, int ascent, int descent) {
  int width = 0;
  for (int a : *run.Advances) width += a;
  const double angle = run.Angle * std::numbers::pi / 1800, c = std::cos(angle), s = std::sin(angle);
  double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
  for (int x : {run.Shift.X, run.Shift.X + width})
    for (int y : {run.Shift.Y - ascent, run.Shift.Y + descent}) {
      const double rx = x * c + y * s, ry = -x * s + y * c;
      left = std::min(left, rx);
      right = std::max(right, rx);
      top = std::min(top, ry);
      bottom = std::max(bottom, ry);
    }
  TRect box{run.Ref.X + int(std::floor(left)), run.Ref.Y + int(std::floor(top)), run.Ref.X + int(std::ceil(right)),
            run.Ref.Y + int(std::ceil(bottom))};
  if (run.Clip) IntersectRect(box, box, *run.Clip);
  return box;
}

// Where a run's glyphs may put ink: its box widened by a line's height on every side for the
// parts of glyphs beyond their cells, within its clip.
TRect InkBounds(const GlyphRun& run, int ascent, int descent) {
  GlyphRun unclipped = run;
  unclipped.Clip.reset();
  TRect box = RunBounds(unclipped, ascent, descent);
  InflateRect(box, ascent + descent, ascent + descent);
  if (run.Clip) IntersectRect(box, box, *run.Clip);
  return box;
}
}  // namespace

void PaintGlyphs(DcObj* d, const GlyphRun& run) {
  Target t = TargetAsIs(d);
  if (run.Text->empty()) return;
  if (!t) {
    Recorded(d, [&] {
      ENHMETARECORD r{EMR_EXTTEXTOUTW};
      r.Text = FromUtf32(*run.Text);
      r.Points = {run.Ref, run.Shift};
      r.Values = *run.Advances;
      if (run.Clip) r.Rects = {*run.Clip};
      r.Angle = run.Angle;
      r.Natural = run.Natural;
      const auto& m = CurrentFont(d)->GetEngine(true).GetMetrics();
      r.rclBounds = RunBounds(run, m.Ascent, m.Descent);
      return r;
    });
    return;
  }
  // Natural runs are drawn as one string, others character by character at their positions.
  std::vector<int> positions;
  if (!run.Natural) {
    positions.resize(run.Text->size());
    int pos = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
      positions[i] = pos;
      pos += (*run.Advances)[i];
    }
  }
  backend::TextRun tr;
  tr.Text = run.Text;
  tr.Positions = run.Natural ? nullptr : positions.data();
  tr.X = run.Ref.X;
  tr.Y = run.Ref.Y;
  tr.Shift = run.Shift;
  tr.Color = t.Pixel(ToPixel(d->S.TextColor & 0xFFFFFF));
  tr.AngleDegrees = run.Angle / 10.0;
  // The glyphs blend into what is under them.
  if (t.Bitmap->Unpainted) {
    const auto& m = CurrentFont(d)->GetEngine(!t.Mono).GetMetrics();
    RevealIn(t, InkBounds(run, m.Ascent, m.Descent));
  }
  backend::DrawText({t.Bits, t.Width, t.Height, t.Stride}, CurrentFont(d)->GetEngine(!t.Mono), tr,
                    VisibleRects(t, run.Clip ? *run.Clip : TRect{0, 0, t.Width, t.Height}));
}

}  // namespace gdi

using namespace gdi;

namespace {

const backend::Font& Measurer(DcObj* d) { return CurrentFont(d)->GetEngine(true); }

// Advances of each character with the DC's character extra and justification applied.
std::vector<int> Advances(DcObj* d, const std::u32string& text) {
  std::vector<int> adv;
  Measurer(d).Advances(text, adv);
  int extra = d->S.CharExtra;
  int breaks = d->S.BreakCount, breakExtra = d->S.BreakExtra, seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    adv[i] += extra;
    if (breaks > 0 && text[i] == U' ') {
      adv[i] += breakExtra / breaks + (seen < breakExtra % breaks ? 1 : 0);
      ++seen;
    }
  }
  return adv;
}

int Sum(const std::vector<int>& v) {
  int s = 0;
  for (int x : v) s += x;
  return s;
}

bool NaturalAdvances(const DcObj* d) { return d->S.CharExtra == 0 && d->S.BreakCount == 0; }

struct RunOptions {
  const std::vector<int>* advances = nullptr;  // nullptr: natural advances
  const std::vector<int>* natural = nullptr;   // the natural advances when measured already
  bool opaque = false;                         // fill the text cell with the background colour
  const TRect* clip = nullptr;                 // device rectangle
  std::vector<size_t> underlined;              // characters with a prefix underline
  bool underlinesOnly = false;
  bool rightToLeft = false;  // right-to-left reading order
};

// A run as the reader sees it under right-to-left reading: characters, their advances and the
// underlined characters in visual order. Text with a right-to-left script is then placed character
// by character, so that nothing below reorders it again.
struct VisualRun {
  std::u32string text;
  std::vector<int> advances;
  std::vector<size_t> underlined;
  bool positioned = false;
};

VisualRun ToVisual(const std::u32string& text, const std::vector<int>& adv, const std::vector<size_t>& underlined) {
  TVisualLine line = RightToLeftLine(text);
  VisualRun v{std::move(line.Text), {}, {}, line.HasRightToLeftScript};
  v.advances.reserve(adv.size());
  for (size_t k = 0; k < line.Logical.size(); ++k) {
    v.advances.push_back(adv[line.Logical[k]]);
    if (std::find(underlined.begin(), underlined.end(), line.Logical[k]) != underlined.end()) v.underlined.push_back(k);
  }
  return v;
}

// Draws one run whose cell's top-left corner is at the device point (x, top).
void DrawRun(DcObj* d, int x, int top, const std::u32string& text, const RunOptions& o) {
  Target t = TargetAsIs(d);
  if (text.empty() || (!t && !d->Recorder)) return;
  const auto& m = Measurer(d).GetMetrics();
  std::vector<int> natural;
  const std::vector<int>* adv = o.advances ? o.advances : o.natural;
  if (!adv) {
    Measurer(d).Advances(text, natural);
    adv = &natural;
  }
  if (o.rightToLeft) {
    VisualRun v = ToVisual(text, *adv, o.underlined);
    RunOptions visual = o;
    visual.rightToLeft = false;
    visual.underlined = v.underlined;
    visual.advances = o.advances || v.positioned ? &v.advances : nullptr;
    visual.natural = nullptr;  // mirrored brackets are measured anew
    DrawRun(d, x, top, v.text, visual);
    return;
  }
  int width = Sum(*adv);
  TRect cell{x, top, x + width, top + m.Ascent + m.Descent};
  const TRect clip = o.clip ? *o.clip : TRect{0, 0, t.Width, t.Height};
  // Only a background box and underlines need the visible area here; the glyphs find their own.
  RegionData visible = (o.opaque && !o.underlinesOnly) || !o.underlined.empty() ? VisibleArea(t, clip) : RegionData();
  if (o.opaque && !o.underlinesOnly) {
    RegionData bk = RegionData::Combine(RegionData(cell), visible, RegionData::Op::And);
    PaintSolid(d, bk, ToPixel(d->S.BkColor & 0xFFFFFF), R2_COPYPEN);
  }
  if (!o.underlinesOnly) {
    GlyphRun run;
    run.Text = &text;
    run.Advances = adv;
    run.Natural = !o.advances;
    run.Ref = {x, top + m.Ascent};
    run.Clip = clip;
    PaintGlyphs(d, run);
  }
  uint32_t color = t.Pixel(ToPixel(d->S.TextColor & 0xFFFFFF));
  for (size_t i : o.underlined) {
    if (i >= text.size()) continue;
    int left = x;
    for (size_t k = 0; k < i; ++k) left += (*adv)[k];
    TRect line{left, top + m.Ascent + 1, left + (*adv)[i], top + m.Ascent + 2};
    PaintSolid(d, RegionData::Combine(RegionData(line), visible, RegionData::Op::And), color, R2_COPYPEN);
  }
}

// The top-left of a run's cell for a reference point and the DC's text alignment.
POINT AlignedOrigin(DcObj* d, POINT ref, int width) {
  const auto& m = Measurer(d).GetMetrics();
  UINT a = d->S.TextAlign;
  int x = ref.X, y = ref.Y;
  if ((a & TA_CENTER) == TA_CENTER)
    x -= width / 2;
  else if (a & TA_RIGHT)
    x -= width;
  if ((a & TA_BASELINE) == TA_BASELINE)
    y -= m.Ascent;
  else if (a & TA_BOTTOM)
    y -= m.Ascent + m.Descent;
  return {x, y};
}

// Text output at a logical point with the DC's alignment, updating the current position when
// asked to.
void Output(DcObj* d, int x, int y, const std::u32string& text, RunOptions o) {
  std::vector<int> adv = o.advances ? *o.advances : Advances(d, text);
  bool updateCp = d->S.TextAlign & TA_UPDATECP;
  POINT ref = ToDevice(d->S, updateCp ? d->S.Current : POINT{x, y});
  int width = Sum(adv);
  POINT origin = AlignedOrigin(d, ref, width);
  LONG escapement = CurrentFont(d)->Log.lfEscapement;
  if (escapement != 0) {
    // Rotated text: drawn around the reference point, without a background box.
    GlyphRun run;
    run.Text = &text;
    run.Advances = &adv;
    VisualRun v;
    if (o.rightToLeft) {
      v = ToVisual(text, adv, {});
      run.Text = &v.text;
      run.Advances = &v.advances;
    }
    run.Ref = ref;
    run.Shift = {origin.X - ref.X, origin.Y - ref.Y + Measurer(d).GetMetrics().Ascent};
    run.Angle = escapement;
    if (o.clip) run.Clip = *o.clip;
    PaintGlyphs(d, run);
  } else {
    bool natural = !o.advances && NaturalAdvances(d);
    o.advances = natural ? nullptr : &adv;
    o.natural = natural ? &adv : nullptr;
    DrawRun(d, origin.X, origin.Y, text, o);
  }
  if (updateCp) {
    UINT a = d->S.TextAlign;
    int dx = (a & TA_CENTER) == TA_CENTER ? 0 : (a & TA_RIGHT) ? -width : width;
    d->S.Current = ToLogical(d->S, {ref.X + dx, ref.Y});
  }
}

}  // namespace

BOOL TextOut(HDC dc, int x, int y, const String& text, int count) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  RunOptions o;
  o.opaque = d->S.BkMode == OPAQUE;
  Output(d, x, y, ToUtf32(text, count), o);
  return TRUE;
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const String& text, int count, const int* dx) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  TRect clip;
  if (rect) {
    clip = ToDeviceRect(d->S, *rect);
    if (options & ETO_OPAQUE)
      PaintSolid(d, VisibleArea(TargetAsIs(d), clip), ToPixel(d->S.BkColor & 0xFFFFFF), R2_COPYPEN);
  }
  std::u32string chars = ToUtf32(text, count);
  RunOptions o;
  o.opaque = d->S.BkMode == OPAQUE && !(options & ETO_OPAQUE);
  o.clip = rect && (options & ETO_CLIPPED) ? &clip : nullptr;
  std::vector<int> advances;
  if (dx) {
    advances.assign(dx, dx + chars.size());
    o.advances = &advances;
  }
  o.rightToLeft = options & ETO_RTLREADING;
  Output(d, x, y, chars, o);
  return TRUE;
}

namespace {
// Tab positions: explicit stops (the last one repeating its interval), else every 8 average
// character widths; all measured from the tab origin.
int NextTab(int pos, int origin, int tabCount, const int* stops, int aveWidth) {
  int rel = pos - origin;
  if (tabCount == 0 || !stops) {
    int step = std::max(1, aveWidth * 8);
    return origin + (rel / step + 1) * step;
  }
  if (tabCount == 1) {
    int step = std::max(1, std::abs(stops[0]));
    return origin + (rel / step + 1) * step;
  }
  for (int i = 0; i < tabCount; ++i)
    if (std::abs(stops[i]) > rel) return origin + std::abs(stops[i]);
  int step = std::max(1, aveWidth * 8);
  return origin + (rel / step + 1) * step;
}

// Splits text at tabs into pieces with their x positions; returns the total width.
int LayoutTabs(DcObj* d, const std::u32string& text, int x, int tabCount, const int* stops, int tabOrigin,
               std::vector<std::pair<int, std::u32string>>* pieces) {
  int pos = x;
  std::u32string piece;
  int pieceStart = pos;
  int ave = Measurer(d).GetMetrics().AveCharWidth;
  for (char32_t c : text) {
    if (c == U'\t') {
      if (pieces && !piece.empty()) pieces->push_back({pieceStart, piece});
      piece.clear();
      pos = NextTab(pos, tabOrigin, tabCount, stops, ave);
      pieceStart = pos;
      continue;
    }
    std::u32string one(1, c);
    pos += Sum(Advances(d, one));
    piece += c;
  }
  if (pieces && !piece.empty()) pieces->push_back({pieceStart, piece});
  return pos - x;
}
}  // namespace

LONG TabbedTextOut(HDC dc, int x, int y, const String& text, int count, int tabCount, const int* tabStops,
                   int tabOrigin) {
  DcObj* d = LookupDc(dc);
  if (!d) return 0;
  std::u32string chars = ToUtf32(text, count);
  std::vector<std::pair<int, std::u32string>> pieces;
  int width = LayoutTabs(d, chars, x, tabCount, tabStops, tabOrigin, &pieces);
  const auto& m = Measurer(d).GetMetrics();
  POINT ref = ToDevice(d->S, {x, y});
  POINT origin = AlignedOrigin(d, ref, 0);
  if (d->S.BkMode == OPAQUE)
    PaintSolid(d, VisibleArea(TargetAsIs(d), {origin.X, origin.Y, origin.X + width, origin.Y + m.Ascent + m.Descent}),
               ToPixel(d->S.BkColor & 0xFFFFFF), R2_COPYPEN);
  for (const auto& [px, piece] : pieces) {
    std::vector<int> adv = Advances(d, piece);
    RunOptions o;
    o.advances = NaturalAdvances(d) ? nullptr : &adv;
    DrawRun(d, origin.X + (px - x), origin.Y, piece, o);
  }
  return LONG(uint32_t(width & 0xFFFF) | (uint32_t(m.Ascent + m.Descent) << 16));
}

DWORD GetTabbedTextExtent(HDC dc, const String& text, int count, int tabCount, const int* tabStops) {
  DcObj* d = LookupDc(dc);
  if (!d) return 0;
  int width = LayoutTabs(d, ToUtf32(text, count), 0, tabCount, tabStops, 0, nullptr);
  const auto& m = Measurer(d).GetMetrics();
  return DWORD(uint32_t(width & 0xFFFF) | (uint32_t(m.Ascent + m.Descent) << 16));
}

BOOL GetTextExtentPoint32(HDC dc, const String& text, int count, SIZE* size) {
  return GetTextExtentExPoint(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPoint(HDC dc, const String& text, int count, int maxExtent, int* fit, int* dx, SIZE* size) {
  DcObj* d = LookupDc(dc);
  if (!d || !size) return FALSE;
  std::u32string chars = ToUtf32(text, count);
  std::vector<int> adv = Advances(d, chars);
  int total = 0, fitting = 0;
  for (size_t i = 0; i < adv.size(); ++i) {
    total += adv[i];
    if (dx) dx[i] = total;
    if (total <= maxExtent) fitting = int(i) + 1;
  }
  if (fit) *fit = fitting;
  const auto& m = Measurer(d).GetMetrics();
  *size = {total, m.Ascent + m.Descent};
  return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
  DcObj* d = LookupDc(dc);
  if (!d || !tm) return FALSE;
  FontObj* f = CurrentFont(d);
  const auto& m = Measurer(d).GetMetrics();
  *tm = TEXTMETRIC{};
  tm->tmAscent = m.Ascent;
  tm->tmDescent = m.Descent;
  tm->tmHeight = m.Ascent + m.Descent;
  tm->tmInternalLeading = std::max(0, tm->tmHeight - f->GetEmPixels());
  tm->tmExternalLeading = m.Leading;
  tm->tmAveCharWidth = m.AveCharWidth;
  tm->tmMaxCharWidth = m.MaxCharWidth;
  tm->tmWeight = f->Log.lfWeight == FW_DONTCARE ? FW_NORMAL : f->Log.lfWeight;
  tm->tmItalic = f->Log.lfItalic;
  tm->tmUnderlined = f->Log.lfUnderline;
  tm->tmStruckOut = f->Log.lfStrikeOut;
  tm->tmPitchAndFamily = BYTE((f->Log.lfPitchAndFamily & 0xF0) |
                              ((f->Log.lfPitchAndFamily & 3) == FIXED_PITCH ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE);
  tm->tmCharSet = f->Log.lfCharSet == DEFAULT_CHARSET ? BYTE(ANSI_CHARSET) : f->Log.lfCharSet;
  return TRUE;
}

UINT GetOutlineTextMetrics(HDC dc, UINT size, OUTLINETEXTMETRIC* otm) {
  constexpr UINT kSize = sizeof(OUTLINETEXTMETRIC);
  DcObj* d = LookupDc(dc);
  if (!d) return 0;
  if (!otm) return kSize;
  if (size < kSize) return 0;
  OUTLINETEXTMETRIC out;
  GetTextMetrics(dc, &out.otmTextMetrics);
  const TEXTMETRIC& tm = out.otmTextMetrics;
  const auto& m = Measurer(d).GetMetrics();
  out.otmSize = kSize;
  out.otmfsSelection = (tm.tmItalic ? OTM_ITALIC : 0) | (tm.tmUnderlined ? OTM_UNDERSCORE : 0) |
                       (tm.tmStruckOut ? OTM_STRIKEOUT : 0) | (tm.tmWeight >= FW_BOLD ? OTM_BOLD : 0);
  out.otmEMSquare = UINT(CurrentFont(d)->GetEmPixels());
  out.otmAscent = tm.tmAscent;
  out.otmDescent = -tm.tmDescent;
  out.otmLineGap = UINT(tm.tmExternalLeading);
  out.otmsCapEmHeight = UINT(std::max(0, m.CapHeight));
  out.otmsXHeight = UINT(std::max(0, m.XHeight));
  out.otmrcFontBox = RECT{0, tm.tmAscent, tm.tmMaxCharWidth, -tm.tmDescent};
  out.otmsStrikeoutSize = UINT(m.LineWidth);
  out.otmsStrikeoutPosition = m.StrikeOutPos;
  out.otmsUnderscoreSize = m.LineWidth;
  out.otmsUnderscorePosition = -m.UnderlinePos;
  *otm = out;
  return kSize;
}

int GetTextFace(HDC dc, int count, String* face) {
  DcObj* d = LookupDc(dc);
  if (!d) return 0;
  String name = CurrentFont(d)->Log.lfFaceName;
  if (face) *face = name.substr(0, size_t(std::max(0, count - 1)));
  return int(name.size()) + 1;
}

UINT SetTextAlign(HDC dc, UINT align) {
  DcObj* d = LookupDc(dc);
  if (!d) return 0xFFFFFFFF;
  UINT old = d->S.TextAlign;
  d->S.TextAlign = align;
  return old;
}

UINT GetTextAlign(HDC dc) {
  DcObj* d = LookupDc(dc);
  return d ? d->S.TextAlign : 0xFFFFFFFF;
}

int SetTextCharacterExtra(HDC dc, int extra) {
  DcObj* d = LookupDc(dc);
  if (!d) return int(0x80000000);
  int old = d->S.CharExtra;
  d->S.CharExtra = extra;
  return old;
}

int GetTextCharacterExtra(HDC dc) {
  DcObj* d = LookupDc(dc);
  return d ? d->S.CharExtra : int(0x80000000);
}

BOOL SetTextJustification(HDC dc, int breakExtra, int breakCount) {
  DcObj* d = LookupDc(dc);
  if (!d) return FALSE;
  d->S.BreakExtra = breakCount > 0 ? breakExtra : 0;
  d->S.BreakCount = std::max(0, breakCount);
  return TRUE;
}

// ==== DrawText ================================================================================
namespace {

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

struct Line {
  std::u32string text;
  std::vector<size_t> underlined;
};

struct Layout {
  DcObj* d;
  UINT format;
  int tabWidth;

  int Width(const std::u32string& s) const {
    if (!(format & DT_EXPANDTABS)) return Sum(Advances(d, s));
    int stops[1] = {tabWidth};
    return LayoutTabs(d, s, 0, 1, stops, 0, nullptr);
  }
};

// Removes '&' prefixes: "&&" is one '&', "&x" underlines x.
std::u32string StripPrefixes(const std::u32string& s, std::vector<size_t>& underlined) {
  std::u32string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'&' && i + 1 < s.size()) {
      ++i;
      if (s[i] != U'&') underlined.push_back(out.size());
    } else if (s[i] == U'&') {
      continue;  // a trailing '&' shows nothing
    }
    out += s[i];
  }
  return out;
}

// Breaks a paragraph into lines that fit the width: after spaces (and expanded tabs), and around
// wide (CJK) characters. A word wider than the line stays whole unless the edit-control rule
// breaks it. An expanded tab reaches the next tab stop from the line's start.
std::vector<std::u32string> WrapParagraph(const Layout& l, const std::u32string& p, int width) {
  std::vector<std::u32string> lines;
  std::vector<int> adv = Advances(l.d, p);
  const bool tabs = l.format & DT_EXPANDTABS;
  auto blank = [&](char32_t c) { return c == U' ' || (tabs && c == U'\t'); };
  auto step = [&](size_t i, int w) { return tabs && p[i] == U'\t' ? l.tabWidth - w % l.tabWidth : adv[i]; };
  size_t start = 0;
  while (start < p.size()) {
    int w = 0;
    size_t i = start, lastBreak = std::string::npos;
    for (; i < p.size(); ++i) {
      if (i > start && (blank(p[i]) || IsWide(p[i]) || IsWide(p[i - 1])) &&
          !(l.format & DT_NOFULLWIDTHCHARBREAK && IsWide(p[i]) && !blank(p[i])))
        lastBreak = i;
      if (!blank(p[i]) && w + step(i, w) > width && i > start) break;
      w += step(i, w);
    }
    if (i >= p.size()) {
      lines.push_back(p.substr(start));
      break;
    }
    size_t end = lastBreak != std::string::npos && lastBreak > start ? lastBreak : std::string::npos;
    if (end == std::string::npos) {
      if (l.format & DT_EDITCONTROL)
        end = i;  // break inside the word
      else {
        end = i;  // the long word runs on to the next break opportunity
        while (end < p.size() && !blank(p[end]) && !IsWide(p[end])) ++end;
      }
    }
    std::u32string line = p.substr(start, end - start);
    while (!line.empty() && blank(line.back())) line.pop_back();
    lines.push_back(line);
    start = end;
    while (start < p.size() && blank(p[start])) ++start;
  }
  if (lines.empty()) lines.push_back({});
  return lines;
}

std::u32string Ellipsize(const Layout& l, const std::u32string& s, int width, UINT format) {
  static const std::u32string kDots = U"...";
  if (l.Width(s) <= width) return s;
  if (format & DT_PATH_ELLIPSIS) {
    size_t slash = s.find_last_of(U"\\/");
    if (slash != std::u32string::npos && slash > 0) {
      const std::u32string tail = kDots + s.substr(slash);
      size_t kept = LongestFitting(slash, [&](size_t n) { return l.Width(s.substr(0, n) + tail) <= width; });
      return s.substr(0, kept) + tail;
    }
  }
  if (format & DT_WORD_ELLIPSIS) {
    // The text cut before one of its blanks (or whole), the longest that fits with the dots.
    std::vector<size_t> cuts;
    for (size_t i = 1; i < s.size(); ++i)
      if (s[i] == U' ') cuts.push_back(i);
    cuts.push_back(s.size());
    size_t fitting =
        LongestFitting(cuts.size(), [&](size_t n) { return l.Width(s.substr(0, cuts[n - 1]) + kDots) <= width; });
    if (fitting > 0) return s.substr(0, cuts[fitting - 1]) + kDots;
  }
  size_t kept = LongestFitting(s.size(), [&](size_t n) { return l.Width(s.substr(0, n) + kDots) <= width; });
  return s.substr(0, kept) + kDots;
}

std::vector<Line> BuildLines(const Layout& l, const std::u32string& source, int width, UINT format) {
  std::vector<Line> lines;
  std::vector<std::u32string> paragraphs;
  if (format & DT_SINGLELINE) {
    std::u32string flat;
    for (char32_t c : source)
      if (c != U'\r' && c != U'\n') flat += c;
    paragraphs.push_back(flat);
  } else {
    std::u32string cur;
    for (size_t i = 0; i < source.size(); ++i) {
      if (source[i] == U'\r' || source[i] == U'\n') {
        paragraphs.push_back(cur);
        cur.clear();
        if (source[i] == U'\r' && i + 1 < source.size() && source[i + 1] == U'\n') ++i;
      } else {
        cur += source[i];
      }
    }
    paragraphs.push_back(cur);
  }
  for (const auto& para : paragraphs) {
    std::vector<size_t> marks;
    std::u32string plain = (format & DT_NOPREFIX) ? para : StripPrefixes(para, marks);
    std::vector<std::u32string> pieces;
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
      pieces = WrapParagraph(l, plain, width);
    else
      pieces.push_back(plain);
    size_t offset = 0;
    for (auto& piece : pieces) {
      size_t at = plain.find(piece, offset);
      if (at == std::u32string::npos) at = offset;
      Line line;
      line.text = piece;
      for (size_t m : marks)
        if (m >= at && m < at + piece.size()) line.underlined.push_back(m - at);
      offset = at + piece.size();
      if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        line.text = Ellipsize(l, line.text, width, format);
        if (line.text != piece) line.underlined.clear();
      }
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace

int DrawTextEx(HDC dc, String& text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  DcObj* d = LookupDc(dc);
  if (!d || !rect) return 0;
  int tabChars = 8;
  if (format & DT_TABSTOP) {
    // The tab size lives in bits 8..15, which then stand for no other flag.
    tabChars = int((format >> 8) & 0xFF);
    format &= ~0xFF00u;
    format |= DT_TABSTOP;
  }
  if (params && params->iTabLength > 0) tabChars = params->iTabLength;
  const auto& m = Measurer(d).GetMetrics();
  Layout l{d, format, std::max(1, tabChars * m.AveCharWidth)};

  TRect r = *rect;
  if (params) {
    r.Left += params->iLeftMargin;
    r.Right -= params->iRightMargin;
  }
  std::u32string source = ToUtf32(text, count);
  std::vector<Line> lines = BuildLines(l, source, std::max(0, r.GetWidth()), format);
  if (params) params->uiLengthDrawn = UINT(source.size());

  int lineHeight = m.Ascent + m.Descent + ((format & DT_EXTERNALLEADING) ? m.Leading : 0);
  int total = lineHeight * int(lines.size());
  int maxWidth = 0;
  for (const Line& line : lines) maxWidth = std::max(maxWidth, l.Width(line.text));

  if ((format & DT_MODIFYSTRING) && (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) && lines.size() == 1)
    text = FromUtf32(lines[0].text);

  if (format & DT_CALCRECT) {
    r.Right = r.Left + maxWidth;
    r.Bottom = r.Top + total;
    if (params) {
      r.Left -= params->iLeftMargin;
      r.Right += params->iRightMargin;
    }
    *rect = r;
    return total;
  }

  int top = r.Top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = r.Top + (r.GetHeight() - total) / 2;
    else if (format & DT_BOTTOM)
      top = r.Bottom - total;
  }
  TRect clipDev = ToDeviceRect(d->S, r);
  for (const Line& line : lines) {
    int w = l.Width(line.text);
    int x = r.Left;
    if (format & DT_CENTER)
      x = r.Left + (r.GetWidth() - w) / 2;
    else if (format & DT_RIGHT)
      x = r.Right - w;
    POINT origin = ToDevice(d->S, {x, top});
    RunOptions o;
    o.opaque = d->S.BkMode == OPAQUE;
    o.clip = (format & DT_NOCLIP) ? nullptr : &clipDev;
    if (!(format & DT_HIDEPREFIX)) o.underlined = line.underlined;
    o.underlinesOnly = format & DT_PREFIXONLY;
    o.rightToLeft = format & DT_RTLREADING;
    if (format & DT_EXPANDTABS) {
      std::vector<std::pair<int, std::u32string>> pieces;
      int stops[1] = {l.tabWidth};
      LayoutTabs(d, line.text, 0, 1, stops, 0, &pieces);
      for (const auto& [px, piece] : pieces) DrawRun(d, origin.X + px, origin.Y, piece, o);
    } else {
      std::vector<int> adv = Advances(d, line.text);
      if (!NaturalAdvances(d)) o.advances = &adv;
      DrawRun(d, origin.X, origin.Y, line.text, o);
    }
    top += lineHeight;
  }
  if (format & (DT_VCENTER | DT_BOTTOM) && (format & DT_SINGLELINE)) return top - r.Top;
  return total;
}

int DrawText(HDC dc, String& text, int count, RECT* rect, UINT format) {
  return DrawTextEx(dc, text, count, rect, format, nullptr);
}

int DrawText(HDC dc, const String& text, int count, RECT* rect, UINT format) {
  String copy = text;
  return DrawTextEx(dc, copy, count, rect, format & ~DT_MODIFYSTRING, nullptr);
}

std::vector<String> GetFontFamilies() { return backend::FontFamilies(); }
