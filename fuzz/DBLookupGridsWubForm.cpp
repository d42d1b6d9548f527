// Form descriptions holding lookup grids and their pop-up form, as stored forms bring them: the
// list settings, the row count, the lookup options, the special row and the columns' special-row
// cells. The text is read onto a form; every lookup grid is sized, laid out and asked its column
// widths and special cells, and it is written back. A description that cannot be read raises an
// error and leaves nothing behind.

#include "fuzz/FuzzForm.h"
#include "grid/data/DBLookupGridsWub.h"

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

void Exercise(TDBLookupGridWub* grid) {
  if (grid->GetWidth() > 2000 || grid->GetHeight() > 2000 || grid->GetWidth() < 0) grid->SetBounds(0, 0, 400, 300);
  grid->SetRowCount(grid->GetRowCount());
  grid->LayoutChanged();
  grid->TotalColumnsWidth();
  for (Integer i = 0; i < grid->GetColumns()->GetCount(); ++i)
    if (auto* column = dynamic_cast<TDBLookupGridColumnWub*>(grid->GetColumns()->GetItem(i))) {
      column->GetSpecCell()->GetText();
      column->GetSpecCell()->GetFont();
    }
  grid->GetSpecRow()->CellTextByIndex(grid->GetListFieldIndex());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  RegisterDBLookupGridsWubClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzFormDescription(data, size, [](TComponent* component) {
    if (auto* grid = dynamic_cast<TDBLookupGridWub*>(component)) Exercise(grid);
  });
}
