#pragma once
// What a metafile canvas records: the calls its TCanvas methods report, each with the pen, brush
// and font in force. Used by the graphics sources only.

#include <vector>

#include "platform/graphics/Graphics.h"

struct TMetafileState {
  TPen Pen;
  TBrush Brush;
  TFont Font;
};

class TMetafileRecorder {
public:
  explicit TMetafileRecorder(TCanvas* canvas) : canvas_(canvas) {}
  // Adds the record with the canvas's current objects; Bounds default to Rect.
  void Add(TMetafileRecord record);
  // The canvas's objects changed: the next record takes a fresh copy.
  void StateChanged() { state_.reset(); }
  std::vector<TMetafileRecord> Take() { return std::move(records_); }

private:
  TCanvas* canvas_;
  std::shared_ptr<TMetafileState> state_;
  std::vector<TMetafileRecord> records_;
};
