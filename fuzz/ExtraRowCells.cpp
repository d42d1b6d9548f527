// The cells of a special row's CellsText, as stored in form descriptions. Whatever the text, the
// cells hold no more bytes than it, and the cells written back as quoted strings read back the
// same cells.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "grid/base/ToolCtrlsWubDropDowns.h"

namespace {

String Quoted(const String& cell) {
  String out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String text(reinterpret_cast<const char*>(data), size);
  TStringList cells;
  TSpecRowWub::SplitCellsText(text, &cells);
  size_t bytes = 0;
  String joined;
  for (Integer i = 0; i < cells.GetCount(); ++i) {
    bytes += cells.Get(i).size();
    if (i > 0) joined += ';';
    joined += Quoted(cells.Get(i));
  }
  Check(bytes <= text.size());
  TStringList back;
  TSpecRowWub::SplitCellsText(joined, &back);
  Check(back.GetCount() == cells.GetCount());
  for (Integer i = 0; i < cells.GetCount(); ++i) Check(back.Get(i) == cells.Get(i));
  return 0;
}
