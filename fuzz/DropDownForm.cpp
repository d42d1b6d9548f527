// Form descriptions holding combo boxes and popup edits, as stored forms bring them (the order
// form's company selector among them): the text is read onto a form, then every drop-down editor
// has its settings, its glyph and its popup's look and feel read, lays out its face and paints,
// and the form is written back. A description that cannot be read raises an error and leaves
// nothing behind.

#include "editors/qvDropDownEdit.h"
#include "fuzz/FuzzForm.h"
#include "platform/vcl/Forms.h"

namespace {

void Exercise(TqvCustomDropDownEdit* edit) {
  TqvCustomDropDownEditProperties* props = edit->GetActiveProperties();
  if (TBitmap* glyph = props->GetButtonGlyph()) glyph->GetEmpty();
  props->GetPopupAlignment();
  edit->GetDisplayText();
  edit->GetPopupLookAndFeel()->GetActualKind();
  PaintOnBitmap(edit, 200, 21);
  // The view info is calculated on the control's own canvas, as the editor does it: only while the
  // control has its window.
  if (edit->HandleAllocated()) edit->CalculateEditViewInfo(TPoint(-1, -1), 0, TShiftState{}, false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  RegisterDropDownEditClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzFormDescription(data, size, [](TComponent* component) {
    if (auto* edit = dynamic_cast<TqvCustomDropDownEdit*>(component)) Exercise(edit);
  });
}
