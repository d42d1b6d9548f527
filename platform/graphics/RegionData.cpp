#include "platform/graphics/RegionDataInternal.h"

#include <algorithm>

#include "platform/graphics/Gdi.h"

namespace gdi {
namespace {

bool Inside(bool a, bool b, RegionData::Op op) {
  switch (op) {
    case RegionData::Op::And: return a && b;
    case RegionData::Op::Or: return a || b;
    case RegionData::Op::Xor: return a != b;
    case RegionData::Op::Diff: return a && !b;
  }
  return false;
}

// Sweeps the edges of both span lists from left to right and keeps the stretches where the
// operation holds.
std::vector<Span> CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, RegionData::Op op) {
  std::vector<int> xs;
  xs.reserve((a.size() + b.size()) * 2);
  for (const Span& s : a) {
    xs.push_back(s.Left);
    xs.push_back(s.Right);
  }
  for (const Span& s : b) {
    xs.push_back(s.Left);
    xs.push_back(s.Right);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::vector<Span> out;
  size_t ia = 0, ib = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    int x = xs[i];
    while (ia < a.size() && a[ia].Right <= x) ++ia;
    while (ib < b.size() && b[ib].Right <= x) ++ib;
    bool inA = ia < a.size() && a[ia].Left <= x;
    bool inB = ib < b.size() && b[ib].Left <= x;
    if (!Inside(inA, inB, op)) continue;
    if (!out.empty() && out.back().Right == x)
      out.back().Right = xs[i + 1];
    else
      out.push_back({x, xs[i + 1]});
  }
  return out;
}

// The spans without the columns left..right.
std::vector<Span> CutSpans(const std::vector<Span>& spans, int left, int right) {
  std::vector<Span> out;
  out.reserve(spans.size() + 1);
  for (const Span& s : spans) {
    if (s.Right <= left || s.Left >= right) {
      out.push_back(s);
      continue;
    }
    if (s.Left < left) out.push_back({s.Left, left});
    if (right < s.Right) out.push_back({right, s.Right});
  }
  return out;
}

bool Meets(const std::vector<Span>& spans, int left, int right) {
  return std::any_of(spans.begin(), spans.end(), [&](const Span& s) { return s.Left < right && left < s.Right; });
}

const std::vector<Span>& SpansAt(const std::vector<Band>& bands, int y) {
  static const std::vector<Span> kNone;
  auto it = std::upper_bound(bands.begin(), bands.end(), y, [](int v, const Band& b) { return v < b.Bottom; });
  if (it == bands.end() || it->Top > y) return kNone;
  return it->Spans;
}

}  // namespace

RegionData::RegionData(const TRect& r) {
  if (!IsRectEmpty(r)) bands_.push_back({r.Top, r.Bottom, {{r.Left, r.Right}}});
}

void RegionData::Append(int top, int bottom, std::vector<Span> spans) {
  if (spans.empty() || top >= bottom) return;
  if (!bands_.empty() && bands_.back().Bottom == top && bands_.back().Spans == spans) {
    bands_.back().Bottom = bottom;
    return;
  }
  bands_.push_back({top, bottom, std::move(spans)});
}

RegionData RegionData::FromRows(int top, const std::vector<Span>& rows) {
  RegionData r;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Left < rows[i].Right) r.Append(top + int(i), top + int(i) + 1, {rows[i]});
  return r;
}

RegionData RegionData::FromRowSpans(int top, const std::vector<std::vector<Span>>& rows) {
  RegionData r;
  std::vector<Span> spans;
  for (size_t i = 0; i < rows.size(); ++i) {
    spans.assign(rows[i].begin(), rows[i].end());
    r.AddRow(top + int(i), spans);
  }
  return r;
}

void RegionData::AddRow(int y, std::vector<Span>& Spans) {
  std::sort(Spans.begin(), Spans.end(), [](const Span& x, const Span& z) { return x.Left < z.Left; });
  size_t kept = 0;
  for (const Span& s : Spans) {
    if (s.Left >= s.Right) continue;
    if (kept > 0 && s.Left <= Spans[kept - 1].Right)
      Spans[kept - 1].Right = std::max(Spans[kept - 1].Right, s.Right);
    else
      Spans[kept++] = s;
  }
  Spans.resize(kept);
  if (Spans.empty()) return;
  if (!bands_.empty() && bands_.back().Bottom == y && bands_.back().Spans == Spans) {
    bands_.back().Bottom = y + 1;
    return;
  }
  bands_.push_back({y, y + 1, Spans});
}

RegionData RegionData::Combine(const RegionData& a, const RegionData& b, Op op) {
  if (op == Op::Diff && b.IsRect()) {
    RegionData out = a;
    out.Subtract(b.GetBox());
    return out;
  }
  std::vector<int> ys;
  for (const Band& band : a.bands_) {
    ys.push_back(band.Top);
    ys.push_back(band.Bottom);
  }
  for (const Band& band : b.bands_) {
    ys.push_back(band.Top);
    ys.push_back(band.Bottom);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  RegionData out;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const auto& sa = SpansAt(a.bands_, ys[i]);
    const auto& sb = SpansAt(b.bands_, ys[i]);
    out.Append(ys[i], ys[i + 1], CombineSpans(sa, sb, op));
  }
  return out;
}

void RegionData::Subtract(const TRect& r) {
  if (IsRectEmpty(r)) return;
  auto first = std::upper_bound(bands_.begin(), bands_.end(), r.Top, [](int v, const Band& b) { return v < b.Bottom; });
  auto last = first;
  bool meets = false;
  for (; last != bands_.end() && last->Top < r.Bottom; ++last) meets = meets || Meets(last->Spans, r.Left, r.Right);
  if (!meets) return;
  // The bands reached, cut, with the ones just above and below them so that bands left with
  // the same spans as a neighbour join it again.
  auto from = first == bands_.begin() ? first : first - 1;
  auto to = last == bands_.end() ? last : last + 1;
  RegionData rebuilt;
  for (auto it = from; it != to; ++it) {
    if (it < first || it >= last) {
      rebuilt.Append(it->Top, it->Bottom, std::move(it->Spans));
      continue;
    }
    int top = std::max(it->Top, r.Top), bottom = std::min(it->Bottom, r.Bottom);
    rebuilt.Append(it->Top, top, it->Spans);
    rebuilt.Append(top, bottom, CutSpans(it->Spans, r.Left, r.Right));
    rebuilt.Append(bottom, it->Bottom, std::move(it->Spans));
  }
  auto at = bands_.erase(from, to);
  bands_.insert(at, std::make_move_iterator(rebuilt.bands_.begin()), std::make_move_iterator(rebuilt.bands_.end()));
}

RegionData RegionData::ClippedTo(const TRect& r) const {
  RegionData out;
  if (IsRectEmpty(r)) return out;
  for (const Band& band : bands_) {
    if (band.Bottom <= r.Top) continue;
    if (band.Top >= r.Bottom) break;
    std::vector<Span> spans;
    for (const Span& s : band.Spans)
      if (std::max(s.Left, r.Left) < std::min(s.Right, r.Right))
        spans.push_back({std::max(s.Left, r.Left), std::min(s.Right, r.Right)});
    out.Append(std::max(band.Top, r.Top), std::min(band.Bottom, r.Bottom), std::move(spans));
  }
  return out;
}

int RegionData::GetComplexity() const {
  if (IsEmpty()) return NULLREGION;
  return IsRect() ? SIMPLEREGION : COMPLEXREGION;
}

TRect RegionData::GetBox() const {
  if (IsEmpty()) return {};
  TRect box{bands_.front().Spans.front().Left, bands_.front().Top, bands_.front().Spans.back().Right,
            bands_.back().Bottom};
  for (const Band& b : bands_) {
    box.Left = std::min(box.Left, b.Spans.front().Left);
    box.Right = std::max(box.Right, b.Spans.back().Right);
  }
  return box;
}

namespace {
bool Holds(const Band& band, const Span& s) {
  return std::any_of(band.Spans.begin(), band.Spans.end(),
                     [&](const Span& o) { return o.Left <= s.Left && s.Right <= o.Right; });
}
}  // namespace

TRect RegionData::GetLargestRect() const {
  TRect best{};
  long long bestArea = 0;
  for (size_t i = 0; i < bands_.size(); ++i)
    for (const Span& s : bands_[i].Spans) {
      size_t top = i, bottom = i;
      while (top > 0 && bands_[top - 1].Bottom == bands_[top].Top && Holds(bands_[top - 1], s)) --top;
      while (bottom + 1 < bands_.size() && bands_[bottom + 1].Top == bands_[bottom].Bottom &&
             Holds(bands_[bottom + 1], s))
        ++bottom;
      long long area = (long long)(s.Right - s.Left) * (bands_[bottom].Bottom - bands_[top].Top);
      if (area > bestArea) {
        bestArea = area;
        best = {s.Left, bands_[top].Top, s.Right, bands_[bottom].Bottom};
      }
    }
  return best;
}

const std::vector<Span>* RegionData::GetRow(int y) const {
  const auto& spans = SpansAt(bands_, y);
  return spans.empty() ? nullptr : &spans;
}

bool RegionData::Contains(int x, int y) const {
  for (const Span& s : SpansAt(bands_, y))
    if (x >= s.Left && x < s.Right) return true;
  return false;
}

bool RegionData::Intersects(const TRect& r) const {
  if (IsRectEmpty(r)) return false;
  for (const Band& band : bands_) {
    if (band.Bottom <= r.Top) continue;
    if (band.Top >= r.Bottom) break;
    for (const Span& s : band.Spans)
      if (s.Left < r.Right && r.Left < s.Right) return true;
  }
  return false;
}

void RegionData::Offset(int dx, int dy) {
  for (Band& b : bands_) {
    b.Top += dy;
    b.Bottom += dy;
    for (Span& s : b.Spans) {
      s.Left += dx;
      s.Right += dx;
    }
  }
}

std::vector<TRect> RegionData::GetRects() const {
  std::vector<TRect> out;
  for (const Band& b : bands_)
    for (const Span& s : b.Spans) out.push_back({s.Left, b.Top, s.Right, b.Bottom});
  return out;
}

bool RegionData::operator==(const RegionData& o) const {
  if (bands_.size() != o.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i)
    if (bands_[i].Top != o.bands_[i].Top || bands_[i].Bottom != o.bands_[i].Bottom ||
        bands_[i].Spans != o.bands_[i].Spans)
      return false;
  return true;
}

}  // namespace gdi
