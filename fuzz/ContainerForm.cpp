// Form descriptions holding style controllers and containers with their four styles, as stored
// forms bring them: the text is read onto a form, then every container computes its look in each
// state and paints, every style is read through its controller chain, and the form is written
// back. A description that cannot be read raises an error and leaves nothing behind.

#include "fuzz/FuzzForm.h"
#include "lookandfeel/qvContainer.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/Forms.h"

namespace {

// The controller and the container as the editors publish them.
class TFuzzStyleController : public TqvStyleController {
  VCL_DECLARE_CLASS(TFuzzStyleController, TqvStyleController)
public:
  using TqvStyleController::TqvStyleController;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Style", &TFuzzStyleController::GetStyle, &TFuzzStyleController::SetStyle);
  }
  void SetStyle(TqvContainerStyle* Value) { GetStyles()->SetNormalStyle(Value); }
};
VCL_IMPLEMENT_CLASS(TFuzzStyleController)

class TFuzzContainer : public TqvContainer {
  VCL_DECLARE_CLASS(TFuzzContainer, TqvContainer)
public:
  using TqvContainer::TqvContainer;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Style", &TFuzzContainer::GetStyle, &TFuzzContainer::SetStyle);
    P.Property("StyleDisabled", &TFuzzContainer::GetStyleDisabled, &TFuzzContainer::SetStyleDisabled);
    P.Property("StyleFocused", &TFuzzContainer::GetStyleFocused, &TFuzzContainer::SetStyleFocused);
    P.Property("StyleHot", &TFuzzContainer::GetStyleHot, &TFuzzContainer::SetStyleHot);
  }
};
VCL_IMPLEMENT_CLASS(TFuzzContainer)

void ReadEveryValue(TqvContainerStyle* style) {
  style->GetBorderColor();
  style->GetBorderStyle();
  style->GetColor();
  style->GetVisibleColor();
  style->GetEdges();
  style->GetHotTrack();
  style->GetShadow();
  style->GetTextColor();
  style->GetTextStyle();
  style->GetTransparentBorder();
  style->GetEffectiveFont();
  for (Integer v = 0; v < style->GetStyleValueCount(); ++v) style->IsValueAssigned(TqvContainerStyleValue(v));
}

void Exercise(TFuzzContainer* container) {
  // Painting needs a bitmap of the control's size: keep it to a size a screen has.
  if (container->GetWidth() > 2000 || container->GetHeight() > 2000 || container->GetWidth() < 0 ||
      container->GetHeight() < 0)
    container->SetBounds(0, 0, 200, 40);
  for (TqvContainerStateItem state : {cstNormal, cstFocused, cstDisabled, cstHot})
    ReadEveryValue(container->GetStyles()->GetStyleFor(state));
  for (bool enabled : {true, false}) {
    container->SetEnabled(enabled);
    container->CalculateViewInfo(TPoint(5, 5), true);
    container->GetShapeBounds();
  }
  TBitmap target;
  target.SetSize(std::max(1, container->GetWidth()), std::max(1, container->GetHeight()));
  container->PaintTo(target.GetCanvas()->GetHandle(), 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  RegisterClasses({TFuzzStyleController::StaticClass(), TFuzzContainer::StaticClass()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzFormDescription(data, size, [](TComponent* component) {
    if (auto* container = dynamic_cast<TFuzzContainer*>(component)) Exercise(container);
    if (auto* controller = dynamic_cast<TFuzzStyleController*>(component))
      for (TqvContainerStateItem state : {cstNormal, cstFocused, cstDisabled, cstHot})
        ReadEveryValue(controller->GetStyles()->GetStyleFor(state));
  });
}
