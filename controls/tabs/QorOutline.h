#pragma once
// The outline command list of the tab strip: the outlines of tabs and cards are recorded as
// commands (pen, move, line, shadow line) and replayed onto the work bitmap, so that shadows
// can be blended from the parent's background rather than from what the strip drew.

#include <vector>

#include "controls/tabs/QorTabShapes.h"
#include "platform/graphics/Graphics.h"

class TQorOutlineCommands {
public:
  // Command kinds, each an integer followed by its operands.
  static constexpr Integer ckPen = 0, ckColor = 2, ckMoveTo = 3, ckLineTo = 4, ckShadow30 = 5, ckShadow15 = 6;

  void Clear() { list_.clear(); }
  // Sets the pen to the outline colour.
  void AddPen() { list_.push_back(ckPen); }
  // Recomputes the outline colour (a colour reset).
  void AddColorReset() { Add(ckColor, 0, 0); }
  void AddMoveTo(const TPoint& P) { Add(ckMoveTo, P.X, P.Y); }
  void AddLineTo(const TPoint& P) { Add(ckLineTo, P.X, P.Y); }
  // A line darkening the parent's background by Weight (30 or 15) of black.
  void AddShadowLineTo(const TPoint& P, Integer Weight) { Add(Weight == 30 ? ckShadow30 : ckShadow15, P.X, P.Y); }
  // The pen, a move to the first point and lines to the others (the points already mapped).
  void AddOutline(const std::vector<TPoint>& Points);
  bool HasShadow() const;
  // The pixels each shadow line covers (what Replay reads of the parent's image), one
  // rectangle per line.
  std::vector<TRect> ShadowRects() const;
  const std::vector<Integer>& GetList() const { return list_; }

  // Draws the commands on Target's canvas in OutlineColor; shadow lines blend black into the
  // pixels of ParentImage (the parent's background under the control), which they need only
  // then, and write them straight into Target's pixels: both bitmaps of 32 bits a pixel, Target
  // drawn on unclipped and unmapped.
  void Replay(TBitmap* Target, TColor OutlineColor, TBitmap* ParentImage);

private:
  void Add(Integer Kind, Integer X, Integer Y) { list_.insert(list_.end(), {Kind, X, Y}); }
  // Calls Step(kind, pen, target) for every command but the pen's, the pen being where the
  // commands before it left it.
  template <class F>
  void Walk(F&& Step) const;
  std::vector<Integer> list_;
};
