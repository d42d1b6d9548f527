#pragma once
// The checks a person's input keeps on a data grid, after every step.

#include "fuzz/FuzzPerson.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"

// A grid that numbers its records keeps its vertical thumb at the current record, except while a
// record is being inserted.
inline void CheckThumb(TDBGridWub* Grid) {
  TDataSet* table = Grid->GetDataSource() ? Grid->GetDataSource()->GetDataSet() : nullptr;
  if (!table || !Grid->HandleAllocated() || !table->GetActive() || table->GetState() > dsEdit ||
      Grid->IsRowScrollMode())
    return;
  TDBGridWubSumList* numbers = Grid->GetSumList();
  if (!numbers->HasRecordNumbers()) return;
  SCROLLINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.fMask = SIF_ALL;
  if (!(GetWindowLong(Grid->GetHandle(), GWL_STYLE) & WS_VSCROLL) || !GetScrollInfo(Grid->GetHandle(), SB_VERT, &bar) ||
      bar.nMax <= bar.nMin)
    return;
  CheckThat(bar.nPos == numbers->GetRecordNumber(), "the grid's vertical thumb is not at its current record");
}
