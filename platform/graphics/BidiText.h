// The order in which the characters of one line of text are seen, for text that mixes left-to-right
// and right-to-left scripts: the implicit part of the Unicode bidirectional algorithm (no explicit
// embeddings or overrides, which the system's texts never carry).
#pragma once

#include <string>
#include <vector>

namespace gdi {

// The resolved embedding level of each character of one line laid out in a paragraph of the given
// direction (0 and even levels run left to right, odd levels right to left).
std::vector<int> BidiLevels(const std::u32string& line, bool rightToLeft);

// The logical index of each character in visual order, from left to right.
std::vector<size_t> VisualOrder(const std::vector<int>& levels);

// The character shown for c in a right-to-left run: the other one of a pair of brackets, else c.
char32_t MirroredChar(char32_t c);

// A line in the order it is seen with right-to-left paragraph direction: Latin and digit runs keep
// their order, runs of right-to-left scripts and the neutrals between them run from right to left.
struct TVisualLine {
  std::u32string Text;                // visual order, brackets of right-to-left runs mirrored
  std::vector<size_t> Logical;        // the logical index of each visual character
  bool HasRightToLeftScript = false;  // a Hebrew, Arabic or similar character, or an Arabic digit
};
TVisualLine RightToLeftLine(const std::u32string& line);

}  // namespace gdi
