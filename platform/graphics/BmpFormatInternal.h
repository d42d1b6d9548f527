#pragma once
// The BMP file format: reading 1, 4, 8, 16, 24 and 32 bits per pixel (palettes, RLE4 and RLE8,
// bit fields, bottom-up and top-down rows, core and later headers) and writing 1, 24 and 32
// bits. Used by the graphics sources only.

#include <vector>

#include "platform/graphics/Graphics.h"

namespace bmp {

// Little-endian integers as the image file formats store them.
inline uint16_t U16(const Byte* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t U32(const Byte* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct Image {
  Integer Width = 0;
  Integer Height = 0;
  bool Mono = false;  // a black-and-white 1-bit image: pixels are 0 or 0xFFFFFF
  TPixelFormat Format = pfDevice;
  std::vector<uint32_t> Pixels;  // top-down rows of 0xAARRGGBB words
};

// Bad data raise EInvalidGraphic "Bitmap image is not valid".
Image Decode(const Byte* data, size_t size);
// Reads one BMP file from the stream's position, leaving the stream after its data.
Image Read(TStream* stream);
// bits: 1 (black where the pixel is black, white elsewhere), 24 or 32.
std::vector<Byte> Encode(const TPixelBuffer& pixels, int bits);

}  // namespace bmp
