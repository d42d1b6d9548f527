// Resolving the direction of each character of a line and the order in which a reader sees them.

#include "platform/graphics/BidiText.h"

#include <algorithm>
#include <utility>

namespace gdi {

namespace {

// The bidirectional character types the resolution distinguishes.
enum class BidiType {
  L,    // left-to-right letters (and whatever is not named below)
  R,    // right-to-left letters: Hebrew and its neighbours
  AL,   // Arabic letters
  EN,   // European digits
  ES,   // number sign: plus and minus
  ET,   // number terminators: currency, percent, degree
  AN,   // Arabic digits
  CS,   // separators inside numbers: comma, full stop, colon, slash
  NSM,  // combining marks
  B,    // paragraph separators
  S,    // segment separators: tab
  WS,   // white space
  ON,   // other neutrals: punctuation, symbols, controls
};

struct TRange {
  char32_t First, Last;
  BidiType Type;
};

// Ranges whose type differs from L, in ascending order; the first range holding a character wins.
constexpr TRange kRanges[] = {
    {0x0000, 0x0008, BidiType::ON},  {0x0009, 0x0009, BidiType::S},   {0x000A, 0x000A, BidiType::B},
    {0x000B, 0x000B, BidiType::S},   {0x000C, 0x000C, BidiType::WS},  {0x000D, 0x000D, BidiType::B},
    {0x000E, 0x001B, BidiType::ON},  {0x001C, 0x001E, BidiType::B},   {0x001F, 0x001F, BidiType::S},
    {0x0020, 0x0020, BidiType::WS},  {0x0021, 0x0022, BidiType::ON},  {0x0023, 0x0025, BidiType::ET},
    {0x0026, 0x002A, BidiType::ON},  {0x002B, 0x002B, BidiType::ES},  {0x002C, 0x002C, BidiType::CS},
    {0x002D, 0x002D, BidiType::ES},  {0x002E, 0x002F, BidiType::CS},  {0x0030, 0x0039, BidiType::EN},
    {0x003A, 0x003A, BidiType::CS},  {0x003B, 0x0040, BidiType::ON},  {0x005B, 0x0060, BidiType::ON},
    {0x007B, 0x0084, BidiType::ON},  {0x0085, 0x0085, BidiType::B},   {0x0086, 0x009F, BidiType::ON},
    {0x00A0, 0x00A0, BidiType::CS},  {0x00A1, 0x00A1, BidiType::ON},  {0x00A2, 0x00A5, BidiType::ET},
    {0x00A6, 0x00AF, BidiType::ON},  {0x00B0, 0x00B1, BidiType::ET},  {0x00B2, 0x00B3, BidiType::EN},
    {0x00B4, 0x00B4, BidiType::ON},  {0x00B6, 0x00B8, BidiType::ON},  {0x00B9, 0x00B9, BidiType::EN},
    {0x00BB, 0x00BF, BidiType::ON},  {0x00D7, 0x00D7, BidiType::ON},  {0x00F7, 0x00F7, BidiType::ON},
    {0x0300, 0x036F, BidiType::NSM}, {0x0483, 0x0489, BidiType::NSM}, {0x0591, 0x05BD, BidiType::NSM},
    {0x05BE, 0x05BE, BidiType::R},   {0x05BF, 0x05BF, BidiType::NSM}, {0x05C0, 0x05C0, BidiType::R},
    {0x05C1, 0x05C2, BidiType::NSM}, {0x05C3, 0x05C3, BidiType::R},   {0x05C4, 0x05C5, BidiType::NSM},
    {0x05C6, 0x05C6, BidiType::R},   {0x05C7, 0x05C7, BidiType::NSM}, {0x05C8, 0x05FF, BidiType::R},
    {0x0600, 0x0605, BidiType::AN},  {0x0606, 0x0607, BidiType::ON},  {0x0608, 0x0608, BidiType::AL},
    {0x0609, 0x060A, BidiType::ET},  {0x060B, 0x060B, BidiType::AL},  {0x060C, 0x060C, BidiType::CS},
    {0x060D, 0x060D, BidiType::AL},  {0x060E, 0x060F, BidiType::ON},  {0x0610, 0x061A, BidiType::NSM},
    {0x061B, 0x064A, BidiType::AL},  {0x064B, 0x065F, BidiType::NSM}, {0x0660, 0x0669, BidiType::AN},
    {0x066A, 0x066A, BidiType::ET},  {0x066B, 0x066C, BidiType::AN},  {0x066D, 0x066F, BidiType::AL},
    {0x0670, 0x0670, BidiType::NSM}, {0x0671, 0x06D5, BidiType::AL},  {0x06D6, 0x06DC, BidiType::NSM},
    {0x06DD, 0x06DD, BidiType::AN},  {0x06DE, 0x06DE, BidiType::ON},  {0x06DF, 0x06E4, BidiType::NSM},
    {0x06E5, 0x06E6, BidiType::AL},  {0x06E7, 0x06E8, BidiType::NSM}, {0x06E9, 0x06E9, BidiType::ON},
    {0x06EA, 0x06ED, BidiType::NSM}, {0x06EE, 0x06EF, BidiType::AL},  {0x06F0, 0x06F9, BidiType::EN},
    {0x06FA, 0x07BF, BidiType::AL},  {0x07C0, 0x089F, BidiType::R},   {0x08A0, 0x08FF, BidiType::AL},
    {0x2000, 0x200A, BidiType::WS},  {0x200B, 0x200D, BidiType::ON},  {0x200F, 0x200F, BidiType::R},
    {0x2010, 0x2027, BidiType::ON},  {0x2028, 0x2028, BidiType::WS},  {0x2029, 0x2029, BidiType::B},
    {0x202A, 0x202E, BidiType::ON},  {0x202F, 0x202F, BidiType::CS},  {0x2030, 0x2034, BidiType::ET},
    {0x2035, 0x2043, BidiType::ON},  {0x2044, 0x2044, BidiType::CS},  {0x2045, 0x205E, BidiType::ON},
    {0x205F, 0x205F, BidiType::WS},  {0x2060, 0x206F, BidiType::ON},  {0x2070, 0x2070, BidiType::EN},
    {0x2074, 0x2079, BidiType::EN},  {0x207A, 0x207B, BidiType::ES},  {0x207C, 0x207E, BidiType::ON},
    {0x2080, 0x2089, BidiType::EN},  {0x208A, 0x208B, BidiType::ES},  {0x208C, 0x208E, BidiType::ON},
    {0x20A0, 0x20CF, BidiType::ET},  {0x20D0, 0x20FF, BidiType::NSM}, {0x2190, 0x2BFF, BidiType::ON},
    {0x3000, 0x3000, BidiType::WS},  {0x3001, 0x3004, BidiType::ON},  {0x3008, 0x3020, BidiType::ON},
    {0xFB1D, 0xFB1D, BidiType::R},   {0xFB1E, 0xFB1E, BidiType::NSM}, {0xFB1F, 0xFB28, BidiType::R},
    {0xFB29, 0xFB29, BidiType::ES},  {0xFB2A, 0xFB4F, BidiType::R},   {0xFB50, 0xFDFF, BidiType::AL},
    {0xFE00, 0xFE0F, BidiType::NSM}, {0xFE10, 0xFE19, BidiType::ON},  {0xFE20, 0xFE2F, BidiType::NSM},
    {0xFE30, 0xFE4F, BidiType::ON},  {0xFE50, 0xFE50, BidiType::CS},  {0xFE51, 0xFE51, BidiType::ON},
    {0xFE52, 0xFE52, BidiType::CS},  {0xFE54, 0xFE54, BidiType::ON},  {0xFE55, 0xFE55, BidiType::CS},
    {0xFE56, 0xFE5E, BidiType::ON},  {0xFE5F, 0xFE5F, BidiType::ET},  {0xFE60, 0xFE61, BidiType::ON},
    {0xFE62, 0xFE63, BidiType::ES},  {0xFE64, 0xFE68, BidiType::ON},  {0xFE69, 0xFE6A, BidiType::ET},
    {0xFE70, 0xFEFE, BidiType::AL},  {0xFEFF, 0xFEFF, BidiType::ON},  {0xFF01, 0xFF02, BidiType::ON},
    {0xFF03, 0xFF05, BidiType::ET},  {0xFF06, 0xFF0A, BidiType::ON},  {0xFF0B, 0xFF0B, BidiType::ES},
    {0xFF0C, 0xFF0C, BidiType::CS},  {0xFF0D, 0xFF0D, BidiType::ES},  {0xFF0E, 0xFF0F, BidiType::CS},
    {0xFF10, 0xFF19, BidiType::EN},  {0xFF1A, 0xFF1A, BidiType::CS},  {0xFF1B, 0xFF20, BidiType::ON},
    {0xFF3B, 0xFF40, BidiType::ON},  {0xFF5B, 0xFF65, BidiType::ON},  {0xFFE0, 0xFFE1, BidiType::ET},
    {0xFFE2, 0xFFE4, BidiType::ON},  {0xFFE5, 0xFFE6, BidiType::ET},  {0xFFE8, 0xFFEE, BidiType::ON},
    {0xFFF9, 0xFFFD, BidiType::ON},  {0x10800, 0x10FFF, BidiType::R}, {0x1E800, 0x1EFFF, BidiType::R},
};

static_assert(std::adjacent_find(std::begin(kRanges), std::end(kRanges),
                                 [](const TRange& a, const TRange& b) {
                                   return a.First > a.Last || a.Last >= b.First;
                                 }) == std::end(kRanges),
              "ranges ascend without overlapping");

BidiType TypeOf(char32_t c) {
  auto it = std::upper_bound(std::begin(kRanges), std::end(kRanges), c,
                             [](char32_t v, const TRange& r) { return v < r.First; });
  if (it == std::begin(kRanges)) return BidiType::L;
  --it;
  return c <= it->Last ? it->Type : BidiType::L;
}

bool IsStrong(BidiType t) { return t == BidiType::L || t == BidiType::R || t == BidiType::AL; }

bool IsNeutral(BidiType t) { return t == BidiType::B || t == BidiType::S || t == BidiType::WS || t == BidiType::ON; }

// Weak types resolved (W1-W7): combining marks, numbers and their separators.
void ResolveWeakTypes(std::vector<BidiType>& t, BidiType sos) {
  const size_t n = t.size();
  for (size_t i = 0; i < n; ++i)  // W1
    if (t[i] == BidiType::NSM) t[i] = i == 0 ? sos : t[i - 1];
  BidiType lastStrong = sos;
  for (size_t i = 0; i < n; ++i) {  // W2, W3
    if (IsStrong(t[i])) lastStrong = t[i];
    if (t[i] == BidiType::EN && lastStrong == BidiType::AL) t[i] = BidiType::AN;
  }
  for (BidiType& x : t)
    if (x == BidiType::AL) x = BidiType::R;
  for (size_t i = 1; i + 1 < n; ++i) {  // W4
    if (t[i - 1] != t[i + 1]) continue;
    if (t[i] == BidiType::ES && t[i - 1] == BidiType::EN) t[i] = BidiType::EN;
    if (t[i] == BidiType::CS && (t[i - 1] == BidiType::EN || t[i - 1] == BidiType::AN)) t[i] = t[i - 1];
  }
  for (size_t i = 0; i < n;) {  // W5: terminators beside European digits
    if (t[i] != BidiType::ET) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && t[end] == BidiType::ET) ++end;
    bool touches = (i > 0 && t[i - 1] == BidiType::EN) || (end < n && t[end] == BidiType::EN);
    if (touches) std::fill(t.begin() + long(i), t.begin() + long(end), BidiType::EN);
    i = end;
  }
  for (BidiType& x : t)  // W6
    if (x == BidiType::ES || x == BidiType::ET || x == BidiType::CS) x = BidiType::ON;
  lastStrong = sos;
  for (BidiType& x : t) {  // W7
    if (x == BidiType::L || x == BidiType::R) lastStrong = x;
    if (x == BidiType::EN && lastStrong == BidiType::L) x = BidiType::L;
  }
}

// Direction a resolved type gives its neutral neighbours (numbers count as right-to-left).
BidiType StrongDirection(BidiType t) { return t == BidiType::L ? BidiType::L : BidiType::R; }

// Neutrals take the direction around them when both sides agree, else the paragraph's (N1, N2).
void ResolveNeutralTypes(std::vector<BidiType>& t, BidiType paragraph) {
  const size_t n = t.size();
  for (size_t i = 0; i < n;) {
    if (!IsNeutral(t[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && IsNeutral(t[end])) ++end;
    BidiType before = i == 0 ? paragraph : StrongDirection(t[i - 1]);
    BidiType after = end == n ? paragraph : StrongDirection(t[end]);
    std::fill(t.begin() + long(i), t.begin() + long(end), before == after ? before : paragraph);
    i = end;
  }
}

}  // namespace

std::vector<int> BidiLevels(const std::u32string& line, bool rightToLeft) {
  const int base = rightToLeft ? 1 : 0;
  const BidiType paragraph = rightToLeft ? BidiType::R : BidiType::L;
  std::vector<BidiType> original(line.size());
  std::transform(line.begin(), line.end(), original.begin(), TypeOf);
  std::vector<BidiType> t = original;
  ResolveWeakTypes(t, paragraph);
  ResolveNeutralTypes(t, paragraph);
  std::vector<int> levels(line.size(), base);
  for (size_t i = 0; i < t.size(); ++i) {  // I1, I2
    if (base == 0)
      levels[i] = t[i] == BidiType::R ? 1 : (t[i] == BidiType::AN || t[i] == BidiType::EN) ? 2 : 0;
    else
      levels[i] = t[i] == BidiType::R ? 1 : 2;
  }
  // L1: separators, and the white space before them and at the end of the line, go back to the
  // paragraph's level.
  bool trailing = true;
  for (size_t i = line.size(); i-- > 0;) {
    BidiType o = original[i];
    if (o == BidiType::S || o == BidiType::B) {
      levels[i] = base;
      trailing = true;
    } else if (o == BidiType::WS && trailing) {
      levels[i] = base;
    } else {
      trailing = false;
    }
  }
  return levels;
}

std::vector<size_t> VisualOrder(const std::vector<int>& levels) {
  std::vector<size_t> order(levels.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (levels.empty()) return order;
  int highest = *std::max_element(levels.begin(), levels.end());
  int lowestOdd = highest + 1;
  for (int l : levels)
    if (l % 2 == 1) lowestOdd = std::min(lowestOdd, l);
  // L2: from the highest level down to the lowest odd one, every run at that level or above turns.
  for (int level = highest; level >= lowestOdd; --level) {
    for (size_t i = 0; i < order.size();) {
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < order.size() && levels[order[end]] >= level) ++end;
      std::reverse(order.begin() + long(i), order.begin() + long(end));
      i = end;
    }
  }
  return order;
}

char32_t MirroredChar(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kPairs[] = {
      {U'(', U')'},     {U'<', U'>'},     {U'[', U']'},     {U'{', U'}'},     {0x00AB, 0x00BB},
      {0x2039, 0x203A}, {0x3008, 0x3009}, {0x300A, 0x300B}, {0x300C, 0x300D}, {0x300E, 0x300F},
      {0x3010, 0x3011}, {0xFF08, 0xFF09}, {0xFF3B, 0xFF3D}, {0xFF5B, 0xFF5D}};
  for (const auto& [open, close] : kPairs) {
    if (c == open) return close;
    if (c == close) return open;
  }
  return c;
}

TVisualLine RightToLeftLine(const std::u32string& line) {
  std::vector<int> levels = BidiLevels(line, true);
  TVisualLine visual;
  visual.Logical = VisualOrder(levels);
  visual.Text.reserve(line.size());
  for (size_t i : visual.Logical) {
    visual.Text += levels[i] % 2 == 1 ? MirroredChar(line[i]) : line[i];
    BidiType t = TypeOf(line[i]);
    if (t == BidiType::R || t == BidiType::AL || t == BidiType::AN) visual.HasRightToLeftScript = true;
  }
  return visual;
}

}  // namespace gdi
