#pragma once
// Comparing a window's picture with a reference picture kept with the sources, pixel for pixel.
// tests/Screenshots.h names the folders and the switch that rewrites references.

#include <vector>

#include "platform/windows/Windows.h"

struct TReferenceCheck {
  String ReferenceFile;  // the reference PNG
  String OutputDir;      // where the picture taken and the difference picture go on a mismatch
  bool Update = false;   // rewrite the reference from the picture taken instead of comparing
  // Areas of the picture left out of the comparison: only for drawing that differs from run to
  // run by nature (a randomly named temporary folder, say), never to hide a wrong picture.
  std::vector<RECT> Ignored;
};

// Takes the window's picture as Screenshot does, saved as <OutputDir>/<reference name>, and
// compares it with the reference: an empty answer when every pixel is the same (or the reference
// was rewritten), else what differs, with a difference picture saved as
// <OutputDir>/<reference stem>-diff.png (differing pixels red over a faded reference).
String CompareWithReference(HWND hwnd, const TReferenceCheck& check);
// The same for a picture composed by the test itself (several windows, a drawing on a bitmap).
String CompareWithReference(HBITMAP picture, const TReferenceCheck& check);
