// Form descriptions holding the class library's controls and grids, as stored forms bring them:
// edits, memos, masked edits, lists, combo boxes, buttons, panels, pages, tree and list views,
// string grids and data grids. The text is read onto a form; every control is then laid out,
// painted, its grid hit-tested and its cells read, and the form is written back. A description
// that cannot be read raises an error and leaves nothing behind.

#include <algorithm>

#include "fuzz/FuzzForm.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Mask.h"

namespace {

void ExerciseGrid(TCustomGrid* grid) {
  for (Integer x = 0; x < grid->GetWidth(); x += 41)
    for (Integer y = 0; y < grid->GetHeight(); y += 17) grid->MouseCoord(x, y);
  if (auto* strings = dynamic_cast<TStringGrid*>(grid))
    for (Integer col = 0; col < std::min(strings->GetColCount(), 20); ++col)
      for (Integer row = 0; row < std::min(strings->GetRowCount(), 20); ++row) strings->GetCells(col, row);
}

void Exercise(TComponent* component) {
  auto* control = dynamic_cast<TWinControl*>(component);
  if (!control) return;
  PaintOnBitmap(control, 300, 200);
  if (auto* grid = dynamic_cast<TCustomGrid*>(control)) ExerciseGrid(grid);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  RegisterMaskClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzFormDescription(data, size, Exercise);
}
