// Form descriptions holding text editors, as stored forms bring them: their properties (maximum
// length, letter case, echo mode, lookup items) and their look and feel. The text is read onto a
// form; every editor then shows its display text, lays out its face and paints, and the form is
// written back. A description that cannot be read raises an error and leaves nothing behind.

#include "editors/qvTextEdit.h"
#include "fuzz/FuzzForm.h"
#include "platform/vcl/Forms.h"

namespace {

void Exercise(TqvCustomTextEdit* edit) {
  String text;
  edit->GetDisplayText(text);
  edit->GetActiveProperties()->GetLookupItems()->GetCount();
  PaintOnBitmap(edit, 200, 21);
  // The view info is calculated on the control's own canvas, as the editor does it: only while the
  // control has its window.
  if (edit->HandleAllocated()) edit->CalculateEditViewInfo(TPoint(-1, -1), 0, TShiftState{}, false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  RegisterTextEditClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzFormDescription(data, size, [](TComponent* component) {
    if (auto* edit = dynamic_cast<TqvCustomTextEdit*>(component)) Exercise(edit);
  });
}
