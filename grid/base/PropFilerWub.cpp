#include "grid/base/PropFilerWub.h"
#include "platform/classes/PublishedDescription.h"

#include <cmath>
#include <utility>
#include <vector>

VCL_IMPLEMENT_CLASS(TStoragePropertyInterceptor)
VCL_IMPLEMENT_CLASS(TFormStoragePropertyInterceptor)

// ---- The registry --------------------------------------------------------------------------------

namespace {

using TInterceptorPairs = std::vector<std::pair<TClass, TClass>>;  // target, interceptor

constinit TUnitObject<TInterceptorPairs> gInterceptors;

// The unit starts with the forms' interceptor registered.
void StartPropFiler() {
  gInterceptors.Make(TInterceptorPairs{{TCustomForm::StaticClass(), TFormStoragePropertyInterceptor::StaticClass()}});
}

}  // namespace

constinit TUnit PropFilerWubUnit("PropFilerWub", {}, StartPropFiler, FreeUnitObject<gInterceptors>);

namespace {
TInterceptorPairs& Registry() { return gInterceptors.In(PropFilerWubUnit); }
}  // namespace

void AddPropertyInterceptorClass(TClass TargetClass, TClass InterceptorClass) {
  TInterceptorPairs& pairs = Registry();
  for (size_t i = pairs.size(); i-- > 0;)
    if (pairs[i].first == TargetClass) RemovePropertyInterceptorClass(TargetClass, pairs[i].second);
  pairs.emplace_back(TargetClass, InterceptorClass);
}

void RemovePropertyInterceptorClass(TClass TargetClass, TClass InterceptorClass) {
  TInterceptorPairs& pairs = Registry();
  for (size_t i = pairs.size(); i-- > 0;)
    if (pairs[i] == std::pair(TargetClass, InterceptorClass)) pairs.erase(pairs.begin() + Integer(i));
}

TClass FindPropertyInterceptorClass(TClass TargetClass) {
  for (const auto& [target, interceptor] : Registry())
    if (target == TargetClass) return interceptor;
  return nullptr;
}

// ---- Forms ---------------------------------------------------------------------------------------

TRect FormNormalBounds(TCustomForm* Form) {
  if (Form->GetWindowState() != wsNormal && Form->HandleAllocated()) {
    WINDOWPLACEMENT placement;
    if (GetWindowPlacement(Form->GetHandle(), &placement)) return placement.rcNormalPosition;
  }
  return TRect(Form->GetLeft(), Form->GetTop(), Form->GetLeft() + Form->GetWidth(), Form->GetTop() + Form->GetHeight());
}

TFormStoragePropertyInterceptor::TFormStoragePropertyInterceptor(TObject* Target)
    : TStoragePropertyInterceptor(Target) {
  TCustomForm* form = GetForm();
  if (!form) return;
  TRect bounds = FormNormalBounds(form);
  left_ = bounds.Left;
  top_ = bounds.Top;
  width_ = bounds.GetWidth();
  height_ = bounds.GetHeight();
  pixelsPerInch_ = form->GetPixelsPerInch();
  windowState_ = form->GetWindowState();
  activeControl_ = form->GetActiveControl();
}

void TFormStoragePropertyInterceptor::DescribePublished(TPublishedInfo& P) {
  using T = TFormStoragePropertyInterceptor;
  // Read in only: a description gives them, the interceptor never stores them.
  P.Property("ActiveControl", &T::GetActiveControl, &T::SetActiveControl).Stored(false);
  P.Property("Height", &T::GetHeight, &T::SetHeight);
  P.Property("Left", &T::GetLeft, &T::SetLeft);
  P.Property("PixelsPerInch", &T::GetPixelsPerInch, &T::SetPixelsPerInch).Stored(false);
  P.Property("Top", &T::GetTop, &T::SetTop);
  P.Property("Width", &T::GetWidth, &T::SetWidth);
  P.Property("WindowState", &T::GetWindowState, &T::SetWindowState).Stored(false);
}

TCustomForm* TFormStoragePropertyInterceptor::GetForm() const { return dynamic_cast<TCustomForm*>(GetSubject()); }

TRect TFormStoragePropertyInterceptor::GetFormBounds() const {
  TCustomForm* form = GetForm();
  return form ? FormNormalBounds(form) : TRect();
}

Integer TFormStoragePropertyInterceptor::GetHeight() const { return GetFormBounds().GetHeight(); }
Integer TFormStoragePropertyInterceptor::GetLeft() const { return GetFormBounds().Left; }
Integer TFormStoragePropertyInterceptor::GetTop() const { return GetFormBounds().Top; }
Integer TFormStoragePropertyInterceptor::GetWidth() const { return GetFormBounds().GetWidth(); }

void TFormStoragePropertyInterceptor::SetLeft(Integer Value) {
  left_ = Value;
  positionRead_ = true;
}

void TFormStoragePropertyInterceptor::SetTop(Integer Value) {
  top_ = Value;
  positionRead_ = true;
}

void TFormStoragePropertyInterceptor::AfterPropertiesRead() {
  Integer screenPpi = Screen ? Screen->GetPixelsPerInch() : 0;
  if (pixelsPerInch_ > 0 && screenPpi > 0) {
    auto scale = [&](Integer v) { return static_cast<Integer>(std::lround(double(v) * screenPpi / pixelsPerInch_)); };
    height_ = scale(height_);
    left_ = scale(left_);
    top_ = scale(top_);
    width_ = scale(width_);
  }
  TCustomForm* form = GetForm();
  if (!form) return;
  form->SetWindowState(windowState_);
  TRect bounds(left_, top_, left_ + width_, top_ + height_);
  if (form->GetWindowState() != wsNormal && form->HandleAllocated()) {
    WINDOWPLACEMENT placement;
    GetWindowPlacement(form->GetHandle(), &placement);
    placement.rcNormalPosition = bounds;
    SetWindowPlacement(form->GetHandle(), &placement);
  } else {
    form->SetBounds(left_, top_, width_, height_);
  }
  bool centred = form->GetPosition() == poScreenCenter || form->GetPosition() == poDesktopCenter;
  if (centred && !form->GetComponentState().Contains(csDesigning) && positionRead_) form->SetPosition(poDesigned);
  // Last: a stored control that can no longer take the focus is refused, and that refusal must
  // not cost the form its stored place.
  form->SetActiveControl(activeControl_);
}
