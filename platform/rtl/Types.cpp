#include "platform/rtl/Types.h"

#include <algorithm>

bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
  if (IsRectEmpty(r)) r = {};
  dst = r;
  return !IsRectEmpty(r);
}

bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
  if (IsRectEmpty(a))
    dst = b;
  else if (IsRectEmpty(b))
    dst = a;
  else
    dst = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
  if (IsRectEmpty(dst)) dst = {};
  return !IsRectEmpty(dst);
}

bool SubtractRect(TRect& dst, const TRect& a, const TRect& b) {
  dst = a;
  TRect inter;
  if (!IntersectRect(inter, a, b)) return !IsRectEmpty(dst);
  bool fullWidth = inter.Left == a.Left && inter.Right == a.Right;
  bool fullHeight = inter.Top == a.Top && inter.Bottom == a.Bottom;
  if (fullWidth && fullHeight)
    dst = {};
  else if (fullWidth && inter.Top == a.Top)
    dst.Top = inter.Bottom;
  else if (fullWidth && inter.Bottom == a.Bottom)
    dst.Bottom = inter.Top;
  else if (fullHeight && inter.Left == a.Left)
    dst.Left = inter.Right;
  else if (fullHeight && inter.Right == a.Right)
    dst.Right = inter.Left;
  return !IsRectEmpty(dst);
}
