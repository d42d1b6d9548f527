#pragma once
// Searching by halving.

#include <cstddef>

// The longest of the lengths 1..Limit for which Fits holds, 0 when none does, where Fits holds up
// to some length and not beyond (a longer head of a text is never narrower): a few tests rather
// than one per length.
template <class TFits>
size_t LongestFitting(size_t Limit, TFits Fits) {
  size_t low = 0, high = Limit;  // the answer lies in low..high
  while (low < high) {
    const size_t middle = high - (high - low) / 2;
    if (Fits(middle))
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}
