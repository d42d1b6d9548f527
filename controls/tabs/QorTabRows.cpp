#include "controls/tabs/QorTabRows.h"

#include <algorithm>
#include <map>

Integer CountTabRows(const TQorRowSettings& S, const std::vector<Integer>& Lengths) {
  if (!S.MultiLine || Lengths.empty()) return 1;
  for (Integer rows = 1;; ++rows) {
    Integer available = S.Available - (rows - 1) * S.RowIndent;
    Integer used = 1, pos = S.Margin;
    bool firstOnRow = true, fits = true;
    for (Integer length : Lengths) {
      if (pos + length >= available && !firstOnRow) {
        if (used == rows) {
          fits = false;
          break;
        }
        ++used;
        pos = S.Margin;
        firstOnRow = true;
      }
      // A tab too long for a row of its own takes the row alone.
      pos = pos + length < available ? pos + length - S.Overlap + 1 : available;
      firstOnRow = false;
    }
    // Each row is shorter than the one before: past the point where no tab fits any more,
    // every tab would stand alone, so the count cannot grow beyond the number of tabs.
    if (fits || rows >= Integer(Lengths.size())) return used;
  }
}

std::vector<TQorPlacedTab> PlaceTabs(const TQorRowSettings& S, Integer RowCount, const std::vector<Integer>& Lengths) {
  std::vector<TQorPlacedTab> placed;
  Integer available = S.Available - (RowCount - 1) * S.RowIndent;
  Integer start = S.Reverse ? -S.Margin : S.Margin;
  Integer x = start, y = S.AreaThickness - S.FixedDimension, row = 0;
  bool firstOnRow = true;
  for (Integer length : Lengths) {
    Integer reach = S.Reverse ? -x + length : x + length;
    if (S.MultiLine && reach >= available && !firstOnRow) {
      x = start;
      y -= S.FixedDimension - S.RowOverlap;
      ++row;
    }
    TRect r = S.Reverse ? TRect(x - length, y, x, y + S.FixedDimension) : TRect(x, y, x + length, y + S.FixedDimension);
    placed.push_back({r, row});
    x += S.Reverse ? S.Overlap - length - 1 : length - S.Overlap + 1;
    firstOnRow = false;
  }
  if (S.Reverse) {
    Integer shift = S.MultiLine ? S.ControlLength : start - x;
    for (auto& t : placed) OffsetRect(t.TabRect, shift, 0);
  }
  return placed;
}

void AlignTabRows(const TQorRowSettings& S, Integer RowCount, Integer AreaLength, Integer Extra,
                  std::vector<TQorPlacedTab>& Tabs) {
  for (Integer row = 0; row < RowCount; ++row) {
    std::vector<TQorPlacedTab*> members;
    for (auto& t : Tabs)
      if (t.Row == row) members.push_back(&t);
    if (members.empty()) continue;
    Integer lo = members.front()->TabRect.Left, hi = members.front()->TabRect.Right;
    for (auto* t : members) lo = std::min(lo, t->TabRect.Left), hi = std::max(hi, t->TabRect.Right);
    Integer free = AreaLength - 2 * S.Margin - (RowCount - 1) * S.RowIndent - (hi - lo + Extra);
    if (free < 1) continue;
    Integer n = Integer(members.size()), shift = 0;
    for (Integer i = 0; i < n; ++i) {
      // In reverse the walk went leftward, so the tabs grow and move to the left.
      TQorPlacedTab* t = members[size_t(i)];
      Integer grow = free / n + (i < free % n ? 1 : 0);
      if (S.Reverse) {
        t->TabRect.Right -= shift;
        t->TabRect.Left -= shift + grow;
      } else {
        t->TabRect.Left += shift;
        t->TabRect.Right += shift + grow;
      }
      shift += grow;
    }
  }
}

void BringRowToCard(std::vector<TQorPlacedTab>& Tabs, Integer Selected) {
  if (Selected < 0 || Selected >= Integer(Tabs.size())) return;
  Integer m = 0;
  std::map<Integer, std::pair<Integer, Integer>> across;  // row -> top and bottom, before moving
  for (const auto& t : Tabs) {
    m = std::max(m, t.Row);
    across.emplace(t.Row, std::make_pair(t.TabRect.Top, t.TabRect.Bottom));
  }
  Integer s = Tabs[size_t(Selected)].Row;
  for (auto& t : Tabs) {
    t.Row = (t.Row + m - s + 1) % (m + 1);
    auto place = across.find(t.Row);
    if (place == across.end()) continue;
    t.TabRect.Top = place->second.first;
    t.TabRect.Bottom = place->second.second;
  }
}
