#pragma once
// Points, sizes and rectangles with the platform's field names. A rectangle's Right and Bottom are
// exclusive, as everywhere in the window system. The constructors let TPoint(x, y) and
// TRect(l, t, r, b) compile on compilers without parenthesized aggregate initialization.

#include "platform/rtl/System.h"

struct TPoint {
  Integer X = 0;
  Integer Y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(Integer x, Integer y) : X(x), Y(y) {}
  constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
  Integer cx = 0;
  Integer cy = 0;
  constexpr TSize() = default;
  constexpr TSize(Integer width, Integer height) : cx(width), cy(height) {}
  constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
  Integer Left = 0;
  Integer Top = 0;
  Integer Right = 0;
  Integer Bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(Integer left, Integer top, Integer right, Integer bottom)
      : Left(left), Top(top), Right(right), Bottom(bottom) {}
  constexpr Integer GetWidth() const { return Right - Left; }
  constexpr Integer GetHeight() const { return Bottom - Top; }
  constexpr TPoint GetTopLeft() const { return {Left, Top}; }
  constexpr TPoint GetBottomRight() const { return {Right, Bottom}; }
  constexpr bool operator==(const TRect&) const = default;
};

constexpr TPoint Point(Integer x, Integer y) { return {x, y}; }
constexpr TRect Rect(Integer left, Integer top, Integer right, Integer bottom) { return {left, top, right, bottom}; }
constexpr TRect Bounds(Integer left, Integer top, Integer width, Integer height) {
  return {left, top, left + width, top + height};
}

constexpr bool IsRectEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }
constexpr bool PtInRect(const TRect& r, const TPoint& p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}
constexpr void OffsetRect(TRect& r, Integer dx, Integer dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
}
constexpr void InflateRect(TRect& r, Integer dx, Integer dy) {
  r.Left -= dx;
  r.Right += dx;
  r.Top -= dy;
  r.Bottom += dy;
}
constexpr void SetRect(TRect& r, Integer left, Integer top, Integer right, Integer bottom) {
  r = {left, top, right, bottom};
}
constexpr void SetRectEmpty(TRect& r) { r = {}; }
constexpr bool EqualRect(const TRect& a, const TRect& b) { return a == b; }
// The intersection; an empty result is the all-zero rectangle, and the result tells whether the
// intersection is non-empty.
bool IntersectRect(TRect& dst, const TRect& a, const TRect& b);
// The smallest rectangle holding both; empty operands are ignored.
bool UnionRect(TRect& dst, const TRect& a, const TRect& b);
// a minus b when b covers a whole side of a, else a unchanged.
bool SubtractRect(TRect& dst, const TRect& a, const TRect& b);
