// Form descriptions holding data grids, as stored forms bring them: columns with their titles,
// footers and row-panel places ("InRowLinePos", "InRowLineHeight", any values), the column
// defaults and the grid's settings. The text is read onto a form; every grid is laid out, its cells
// classified, laid out again as row panels (stretched, sorted, searched, painted) and it is written
// back. A description that cannot be read raises an error and leaves nothing behind.

#include "fuzz/FuzzForm.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubPanels.h"

namespace {

void Exercise(TDBGridWub* grid) {
  if (grid->GetWidth() > 2000 || grid->GetHeight() > 2000) grid->SetBounds(0, 0, 400, 300);
  grid->LayoutChanged();
  for (Integer col = 0; col < grid->GetFullColCount(); ++col)
    for (Integer row = 0; row < grid->GetFullRowCount(); ++row) {
      Integer areaCol = 0, areaRow = 0;
      grid->GetCellType(col, row, areaCol, areaRow);
    }
  for (Integer i = 0; i < grid->GetColumns()->GetCount(); ++i) {
    TColumnWub* column = grid->GetColumns()->GetItem(i);
    column->GetTitle()->SortMarkerAreaWidth();
    grid->GetColumns()->FindColumnByStorageName(column->StorageName());
  }
}

void ExerciseRowPanel(TDBGridWub* grid) {
  grid->GetRowPanel()->SetActive(true);
  PaintOnBitmap(grid, 400, 300);
  TDBGridColumnsWub* columns = grid->GetColumns();
  columns->LayoutPanel();
  columns->ScalePanelWidths(grid->GetRowPanelWidth(), grid->GetRowPanelWidth() / 2 + 7);
  grid->SortColumnsByPanelPosition();
  for (Integer i = 0; i < columns->GetCount(); ++i) {
    TColumnWub* column = columns->GetItem(i);
    columns->FindRowPanelColumn(column, i % 2 == 0, false, true);
    columns->TopColumnInBand(column);
    columns->BottomColumnInBand(column);
    const TRowPanelPlaceWub& place = column->GetRowPanelPlace();
    TRect rect;
    grid->PanelColumnAtPoint(TPoint(place.X, place.Y), rect, true);
    grid->PanelColumnAt(TPoint(place.ContentX, place.Y), false);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  RegisterDBGridWubClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzFormDescription(data, size, [](TComponent* component) {
    if (auto* grid = dynamic_cast<TDBGridWub*>(component)) {
      Exercise(grid);
      ExerciseRowPanel(grid);
    }
  });
}
