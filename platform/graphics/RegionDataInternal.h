#pragma once
// The area behind a region handle: horizontal bands, each with sorted, disjoint spans of pixels.
// Bands are disjoint, sorted top to bottom, never empty, and two touching bands never hold the
// same spans, so that equal areas have equal representations.

#include <vector>

#include "platform/rtl/Types.h"

namespace gdi {

struct Span {
  int Left;
  int Right;  // exclusive
  bool operator==(const Span&) const = default;
};

struct Band {
  int Top;
  int Bottom;  // exclusive
  std::vector<Span> Spans;
};

class RegionData {
public:
  RegionData() = default;
  explicit RegionData(const TRect& r);
  // A region from one pixel span per row (rows top..top+rows.size()), empty spans skipped.
  static RegionData FromRows(int top, const std::vector<Span>& rows);
  // A region from any number of spans per row.
  static RegionData FromRowSpans(int top, const std::vector<std::vector<Span>>& rows);
  // Adds the row y, below every row added so far, from spans in any order (overlapping and empty
  // ones allowed); Spans is the caller's scratch and is left sorted and joined. A builder that
  // reuses one scratch list allocates only for the bands that differ from the one above.
  void AddRow(int y, std::vector<Span>& Spans);

  enum class Op { And, Or, Xor, Diff };
  static RegionData Combine(const RegionData& a, const RegionData& b, Op op);
  // Takes r out of the region in place: only the bands r's rows reach are rebuilt (a drawing
  // covering a rectangle of a surface's unpainted area does so at every fill).
  void Subtract(const TRect& r);
  // The part of the region inside r: Combine with r's region by And, without the general merge
  // (every drawing call clips its rectangle by the DC's clip region so).
  RegionData ClippedTo(const TRect& r) const;

  bool IsEmpty() const { return bands_.empty(); }
  bool IsRect() const { return bands_.size() == 1 && bands_[0].Spans.size() == 1; }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int GetComplexity() const;
  TRect GetBox() const;
  // A large rectangle inside the region: the largest that one band's span makes with the
  // touching bands above and below whose spans hold it (the region's own, when it is one).
  TRect GetLargestRect() const;
  bool Contains(int x, int y) const;
  bool Intersects(const TRect& r) const;
  void Offset(int dx, int dy);
  // The region as rectangles, band by band.
  std::vector<TRect> GetRects() const;
  const std::vector<Band>& GetBands() const { return bands_; }
  // The spans of the row y, or nullptr when the row is empty.
  const std::vector<Span>* GetRow(int y) const;
  bool operator==(const RegionData& o) const;

private:
  void Append(int top, int bottom, std::vector<Span> spans);
  std::vector<Band> bands_;
};

}  // namespace gdi
