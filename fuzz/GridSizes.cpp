// The base grid's stored sizes ("ColWidths" and "RowHeights") as form descriptions bring them. A
// description either reads, and then writes again and reads back the same, or is refused with an
// exception; either way each stored list is whole: empty or one size for every cell (a list the
// grid cannot take changes nothing, though what the description set before it stays set, as for
// every property a failed read has passed).

#include <cstdlib>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "grid/base/GridsWub.h"
#include "platform/classes/Filer.h"

namespace {

class TFuzzGridWub : public TCustomGridWub {
  VCL_DECLARE_CLASS(TFuzzGridWub, TCustomGridWub)
public:
  explicit TFuzzGridWub(TComponent* AOwner) : TCustomGridWub(AOwner) {}

protected:
  void DrawCell(Integer, Integer, const TRect&, TGridDrawState) override {}
};

VCL_IMPLEMENT_CLASS(TFuzzGridWub)

struct Deleter {
  void operator()(TComponent* c) const { delete c; }
};
using Owned = std::unique_ptr<TFuzzGridWub, Deleter>;

Owned NewGrid() {
  Owned g(new TFuzzGridWub(nullptr));
  g->SetName("Grid1");
  g->SetColCount(6);
  g->SetRowCount(4);
  g->SetContraRowCount(1);
  g->SetColWidths(2, 33);
  return g;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterClasses({TFuzzGridWub::StaticClass()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String text(reinterpret_cast<const char*>(data), size);
  Owned grid = NewGrid();
  auto whole = [&] {
    const TIntegerArray &cols = grid->GetStoredColWidths(), &rows = grid->GetStoredRowHeights();
    Check(cols.empty() || (Integer(cols.size()) == 7 && cols[0] == 6));
    Check(rows.empty() || (Integer(rows.size()) == 6 && rows[0] == 5));
  };
  try {
    ReadComponentFromText(text, grid.get());
  } catch (const Exception&) {
    whole();
    return 0;
  }
  whole();
  const String written = WriteComponentToText(grid.get());
  Owned again = NewGrid();
  ReadComponentFromText(written, again.get());
  Check(WriteComponentToText(again.get()) == written);
  return 0;
}
