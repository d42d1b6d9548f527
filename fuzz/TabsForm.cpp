// Form descriptions holding page controls and tab sheets, as stored forms bring them: the text is
// read onto a form, then every tab strip is laid out, hit-tested, painted and written back. A
// description that cannot be read raises an error and leaves nothing behind.

#include "controls/tabs/QorPageControl.h"
#include "controls/tabs/QorRegister.h"
#include "fuzz/FuzzForm.h"
#include "platform/vcl/Forms.h"

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

void Exercise(TQorCustomTabControl* strip) {
  // Painting needs a bitmap of the control's size: keep it to a size a screen has.
  if (strip->GetWidth() > 2000 || strip->GetHeight() > 2000) strip->SetBounds(0, 0, 400, 300);
  strip->UpdateLayout();
  for (Integer x = 0; x < strip->GetWidth(); x += 37)
    for (Integer y = 0; y < strip->GetHeight(); y += 23) strip->TabAtPos({x, y});
  TBitmap target;
  target.SetSize(std::max(1, strip->GetWidth()), std::max(1, strip->GetHeight()));
  strip->PaintTo(target.GetCanvas()->GetHandle(), 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  RegisterTabControlsClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzFormDescription(data, size, [](TComponent* component) {
    if (auto* strip = dynamic_cast<TQorCustomTabControl*>(component)) Exercise(strip);
  });
}
