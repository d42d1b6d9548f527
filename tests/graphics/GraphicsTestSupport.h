// Small helpers the graphics tests share: a sheet to draw on and little-endian byte writers for
// hand-made image files.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Graphics.h"

// A white bitmap of the given size to draw on.
inline std::unique_ptr<TBitmap> Sheet(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(w, h);
  return b;
}

inline void Put16(std::vector<Byte>& o, uint32_t v) {
  o.push_back(Byte(v));
  o.push_back(Byte(v >> 8));
}
inline void Put32(std::vector<Byte>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(Byte(v >> (8 * i)));
}
