// Form descriptions holding page controls, tab sheets and buttons, as stored forms bring them: the
// text is read onto a form, then every tab strip is laid out, hit-tested and painted, every button
// places its caption, paints and is pressed down and up again in its group, and the form is
// written back. A description that cannot be read raises an error and leaves nothing behind.

#include "controls/tabs/QorButton.h"
#include "controls/tabs/QorPageControl.h"
#include "controls/tabs/QorRegister.h"
#include "fuzz/FuzzForm.h"
#include "platform/vcl/Forms.h"

namespace {

void Exercise(TQorCustomTabControl* strip) {
  if (strip->GetWidth() > 2000 || strip->GetHeight() > 2000) strip->SetBounds(0, 0, 400, 300);
  strip->UpdateLayout();
  for (Integer x = 0; x < strip->GetWidth(); x += 37)
    for (Integer y = 0; y < strip->GetHeight(); y += 23) strip->TabAtPos({x, y});
  PaintOnBitmap(strip, 400, 300);
}

void Exercise(TQorButton* button) {
  button->GetTextRect();
  PaintOnBitmap(button, 75, 25);
  const bool down = button->GetDown();
  button->SetDown(!down);
  button->SetDown(down);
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
    if (auto* button = dynamic_cast<TQorButton*>(component)) Exercise(button);
  });
}
