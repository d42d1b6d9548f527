#include "lookandfeel/qvContainer.h"

#include <algorithm>

#include "lookandfeel/qvContainerPopups.h"
#include "lookandfeel/zqOffice11.h"
#include "platform/classes/Filer.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/windows/OwnMessages.h"

VCL_IMPLEMENT_CLASS(TqvContainerStyle)
VCL_IMPLEMENT_CLASS(TqvStyleController)
VCL_IMPLEMENT_CLASS(TqvContainer)

// From the program's start, style controllers stream in the world of the controls (a form reads
// them as it reads its controls).
constinit TUnit qvContainerUnit("qvContainer", {&ClassesUnit}, [] {
  GroupDescendentsWith(TqvStyleController::StaticClass(), TControl::StaticClass());
});

namespace {

[[maybe_unused]] const TUnitAtStartUp gContainerAtStartUp(qvContainerUnit);

TqvStyleController*& DefaultController() {
  static TqvStyleController* controller = nullptr;
  return controller;
}

constexpr const char* StyleValueNames[] = {"BorderColor", "BorderStyle", "Color",     "Edges",     "Font",
                                           "HotTrack",    "Shadow",      "TextColor", "TextStyle", "TransparentBorder"};

// The border style a focused or hot style shows while hot tracking is on.
TqvContainerBorderStyle HotBorderStyle(TqvContainerBorderStyle AStyle) {
  switch (AStyle) {
    case cbsNone: return cbsFlat;
    case cbsSingle:
    case cbsThick: return cbsThick;
    case cbsFlat:
    case cbs3D: return cbs3D;
    default: return AStyle;
  }
}

}  // namespace

TqvStyleController* GetDefaultStyleController() { return DefaultController(); }
void SetDefaultStyleController(TqvStyleController* Value) { DefaultController() = Value; }

// ---- TqvContainerStyle -----------------------------------------------------------------------------

TqvContainerStyle::TqvContainerStyle(TPersistent* AOwner, bool ADirectAccess, TqvContainerStyle* AParentStyle,
                                     TqvContainerStateItem AState)
    : owner_(AOwner),
      parentStyle_(AState == cstNormal ? nullptr : AParentStyle),
      state_(AState),
      directAccess_(ADirectAccess),
      visibleFont_(std::make_unique<TFont>()) {
  if (directAccess_) assignedValues_ = {csvColor, csvFont, csvTextColor, csvTextStyle};
  if (!IsBaseStyle()) return;
  if (!directAccess_) {
    font_ = std::make_unique<TFont>();
    font_->SetOnChange(TNotifyEvent(this, &TqvContainerStyle::FontChanged));
  }
  lookAndFeel_ = std::make_unique<TqvLookAndFeel>(this);
  lookAndFeel_->SetOnChanged(TqvLookAndFeelChangedEvent(this, &TqvContainerStyle::LookAndFeelChanged));
  SetStyleController(GetDefaultStyleController());
}

TqvContainerStyle::~TqvContainerStyle() {
  destroying_ = true;
  if (IsBaseStyle()) {
    if (TqvStyleController* controller = GetEffectiveController()) controller->RemoveListener(this);
    controller_ = nullptr;
  }
  if (font_) font_->SetOnChange({});
  if (lookAndFeel_) lookAndFeel_->SetOnChanged({});
}

void TqvContainerStyle::DescribePublished(TPublishedInfo& P) {
  using S = TqvContainerStyle;
  P.Property("AssignedValues", &S::GetAssignedValues, &S::SetAssignedValues).Stored(false);
  P.Property("BorderColor", &S::GetBorderColor, &S::SetBorderColor).NoDefault().Stored(&S::IsBorderColorStored);
  P.Property("BorderStyle", &S::GetBorderStyle, &S::SetBorderStyle).NoDefault().Stored(&S::IsBorderStyleStored);
  P.Property("Color", &S::GetColor, &S::SetColor).NoDefault().Stored(&S::IsColorStored);
  P.Property("Edges", &S::GetEdges, &S::SetEdges).NoDefault().Stored(&S::IsEdgesStored);
  P.Property("Font", &S::GetFont, &S::SetFont).Stored(&S::IsFontStored);
  P.Property("HotTrack", &S::GetHotTrack, &S::SetHotTrack).NoDefault().Stored(&S::IsHotTrackStored);
  P.Property("LookAndFeel", &S::GetLookAndFeel, &S::SetLookAndFeel).Stored(&S::IsLookAndFeelStored);
  P.Property("Shadow", &S::GetShadow, &S::SetShadow).NoDefault().Stored(&S::IsShadowStored);
  P.Property("StyleController", &S::GetControllerField, &S::SetStyleController).Stored(&S::IsStyleControllerStored);
  P.Property("TextColor", &S::GetTextColor, &S::SetTextColor).NoDefault().Stored(&S::IsTextColorStored);
  P.Property("TextStyle", &S::GetTextStyle, &S::SetTextStyle).NoDefault().Stored(&S::IsTextStyleStored);
  P.Property("TransparentBorder", &S::GetTransparentBorder, &S::SetTransparentBorder)
      .NoDefault()
      .Stored(&S::IsTransparentBorderStored);
}

void TqvContainerStyle::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  // Tells a reader that the font was the style's own even when it equals the default font.
  Filer->DefineProperty(
      "IsFontAssigned",
      [this](TReader* r) {
        r->ReadBoolean();
        GetBaseStyle()->assignedValues_ << csvFont;
      },
      [](TWriter* w) { w->WriteBoolean(true); }, IsFontStored());
}

bool TqvContainerStyle::IsValueStored(TqvContainerStyleValue AValue) {
  if (!assignedValues_.Contains(AValue)) return false;
  TqvContainer* container = GetContainer();
  String name;
  LookupStyleValueName(AValue, name);
  return !container || IsContainerStyleValueStored(container, name, !IsBaseStyle());
}

bool TqvContainerStyle::IsLookAndFeelStored() {
  TqvContainer* container = GetContainer();
  return !container || IsContainerStyleValueStored(container, "LookAndFeel", !IsBaseStyle());
}

bool TqvContainerStyle::IsStyleControllerStored() {
  if (!IsBaseStyle()) return false;
  TqvContainer* container = GetContainer();
  return !container || IsContainerStyleValueStored(container, "StyleController", false);
}

TqvContainer* TqvContainerStyle::GetContainer() { return dynamic_cast<TqvContainer*>(owner_); }

void TqvContainerStyle::EndUpdate() {
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  if (modified_) Changed();
}

void TqvContainerStyle::Changed() {
  modified_ = true;
  if (updateCount_ > 0) return;
  modified_ = false;
  if (!destroying_ && !directAccess_ && onChanged_) onChanged_(this);
}

void TqvContainerStyle::ControllerChanged() {
  // One notice for the whole change, however many values the controller's change touches here.
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  UpdateFont();
  Changed();
}

void TqvContainerStyle::ControllerFreed(TqvStyleController* AController) {
  if (GetBaseStyle()->controller_ == AController) SetStyleController(nullptr);
}

void TqvContainerStyle::FontChanged(TObject*) {
  if (fontAssignedLock_ == 0) assignedValues_ << csvFont;
  Changed();
}

void TqvContainerStyle::LookAndFeelChanged(TqvLookAndFeel*, TqvLookAndFeelValues AChangedValues) {
  // A change the look-and-feel took from a controller's style reaches this style through the
  // controller's own notice; telling it here too would announce it twice.
  if (GetEffectiveController() && (AChangedValues * lookAndFeel_->GetAssignedValues()).IsEmpty()) return;
  Changed();
}

TqvStyleController* TqvContainerStyle::GetDefaultStyleController() { return ::GetDefaultStyleController(); }

TqvStyleController* TqvContainerStyle::GetEffectiveController() {
  TqvContainerStyle* base = GetBaseStyle();
  if (base->controller_) return base->controller_;
  TqvStyleController* fallback = GetDefaultStyleController();
  // The default controller's own styles take values from nobody.
  return fallback && owner_ != fallback ? fallback : nullptr;
}

TqvContainerStyle* TqvContainerStyle::GetControllerStyle() {
  TqvStyleController* controller = GetEffectiveController();
  return controller ? controller->GetStyles()->GetStyleFor(state_) : nullptr;
}

TqvContainerStyle* TqvContainerStyle::FindAssigningStyle(TqvContainerStyleValue AValue) {
  for (TqvContainerStyle* style = this; style; style = style->GetControllerStyle())
    if (style->assignedValues_.Contains(AValue)) return style;
  return nullptr;
}

bool TqvContainerStyle::IsValueAssigned(TqvContainerStyleValue AValue) {
  return directAccess_ || FindAssigningStyle(AValue) != nullptr;
}

TqvContainerStyleValues TqvContainerStyle::GetAssignedValues() {
  if (!directAccess_) return assignedValues_;
  TqvContainerStyleValues all;
  for (Integer v = 0; v < GetStyleValueCount(); ++v) all << TqvContainerStyleValue(v);
  return all;
}

void TqvContainerStyle::SetAssignedValues(TqvContainerStyleValues Value) {
  if (Value == assignedValues_) return;
  assignedValues_ = Value;
  if (IsBaseStyle()) UpdateFont();
  Changed();
}

bool TqvContainerStyle::LookupStyleValueName(TqvContainerStyleValue AValue, String& AName) {
  const bool known = AValue >= 0 && AValue < 10;
  AName = known ? StyleValueNames[AValue] : "";
  return known;
}

bool TqvContainerStyle::FindStyleValue(const String& AName, TqvContainerStyleValue& AValue) {
  String name;
  for (Integer v = 0; v < GetStyleValueCount(); ++v)
    if (LookupStyleValueName(TqvContainerStyleValue(v), name) && SameText(name, AName)) {
      AValue = TqvContainerStyleValue(v);
      return true;
    }
  return false;
}

// ---- Reading values ----

TColor TqvContainerStyle::GetBorderColor() {
  if (directAccess_) return clDefault;
  TqvContainerStyle* style = FindAssigningStyle(csvBorderColor);
  return style ? style->borderColor_ : GetDefaultBorderColor();
}

TqvContainerBorderStyle TqvContainerStyle::GetBorderStyle() {
  if (directAccess_) return assignedValues_.Contains(csvBorderStyle) ? borderStyle_ : GetDefaultBorderStyle();
  TqvContainerStyle* style = FindAssigningStyle(csvBorderStyle);
  return style ? style->borderStyle_ : GetDefaultBorderStyle();
}

TColor TqvContainerStyle::GetColor() {
  if (directAccess_) return color_;
  if (TqvContainer* container = GetContainer();
      IsBaseStyle() && container && container->GetParentColor() && container->GetParent())
    return container->GetParent()->GetColor();
  TqvContainerStyle* style = FindAssigningStyle(csvColor);
  return style ? style->color_ : GetDefaultColor();
}

TColor TqvContainerStyle::GetVisibleColor() {
  if (directAccess_) return color_;
  if (TqvContainerStyle* style = FindAssigningStyle(csvColor)) return style->color_;
  if (TqvContainer* container = GetContainer();
      IsBaseStyle() && container && !container->IsInplace() && container->GetParentColor() && container->GetParent())
    return container->GetParent()->GetColor();
  return GetDefaultColor();
}

TqvBorders TqvContainerStyle::GetEdges() {
  if (directAccess_) return {};
  if (!IsBaseStyle()) return GetBaseStyle()->GetEdges();
  TqvContainerStyle* style = FindAssigningStyle(csvEdges);
  return style ? style->edges_ : GetDefaultEdges();
}

TFont* TqvContainerStyle::GetFont() {
  if (directAccess_) return borrowedFont_;
  // The own font follows the controller's while not assigned (UpdateFont).
  return GetBaseStyle()->font_.get();
}

bool TqvContainerStyle::GetHotTrack() {
  if (directAccess_) return assignedValues_.Contains(csvHotTrack) ? hotTrack_ : GetDefaultHotTrack();
  if (!IsBaseStyle()) return GetBaseStyle()->GetHotTrack();
  TqvContainerStyle* style = FindAssigningStyle(csvHotTrack);
  return style ? style->hotTrack_ : GetDefaultHotTrack();
}

bool TqvContainerStyle::GetShadow() {
  if (directAccess_) return false;
  if (!IsBaseStyle()) return GetBaseStyle()->GetShadow();
  TqvContainerStyle* style = FindAssigningStyle(csvShadow);
  return style ? style->shadow_ : GetDefaultShadow();
}

TColor TqvContainerStyle::GetTextColor() {
  if (directAccess_) return textColor_;
  TqvContainerStyle* style = FindAssigningStyle(csvTextColor);
  return style ? style->textColor_ : GetDefaultTextColor();
}

TFontStyles TqvContainerStyle::GetTextStyle() {
  if (directAccess_) return borrowedFont_ ? borrowedFont_->GetStyle() : TFontStyles();
  TqvContainerStyle* style = FindAssigningStyle(csvTextStyle);
  return style ? style->textStyle_ : GetDefaultTextStyle();
}

bool TqvContainerStyle::GetTransparentBorder() {
  if (directAccess_) return true;
  if (!IsBaseStyle()) return GetBaseStyle()->GetTransparentBorder();
  TqvContainerStyle* style = FindAssigningStyle(csvTransparentBorder);
  return style ? style->transparentBorder_ : GetDefaultTransparentBorder();
}

TqvStyleController* TqvContainerStyle::GetStyleController() {
  TqvStyleController* controller = GetBaseStyle()->controller_;
  return controller == GetDefaultStyleController() ? nullptr : controller;
}

TFont* TqvContainerStyle::GetEffectiveFont() {
  if (TFont* font = GetFont()) visibleFont_->Assign(font);
  visibleFont_->SetColor(GetTextColor());
  visibleFont_->SetStyle(GetTextStyle());
  return visibleFont_.get();
}

// ---- Defaults ----

TColor TqvContainerStyle::GetDefaultBorderColor() {
  if (IsBaseStyle()) return clWindowFrame;
  return state_ == cstDisabled ? clBtnShadow : GetBaseStyle()->GetBorderColor();
}

TqvContainerBorderStyle TqvContainerStyle::GetDefaultBorderStyle() {
  if (IsBaseStyle()) {
    switch (GetLookAndFeel()->GetKind()) {
      case lfFlat: return cbsFlat;
      case lfStandard: return cbs3D;
      case lfOffice11: return cbsOffice11;
      default: return cbsUltraFlat;
    }
  }
  const TqvContainerBorderStyle base = GetBaseStyle()->GetBorderStyle();
  if (state_ == cstDisabled || !GetHotTrack()) return base;
  return HotBorderStyle(base);
}

TColor TqvContainerStyle::GetDefaultColor() {
  TqvContainer* container = GetContainer();
  const bool parentBackground = !container || container->UsesParentBackground();
  if (IsBaseStyle()) return parentBackground ? clBtnFace : clWindow;
  if (state_ != cstDisabled || parentBackground) return GetBaseStyle()->GetColor();
  return clBtnFace;
}

TColor TqvContainerStyle::GetDefaultTextColor() {
  if (IsBaseStyle()) return GetFont() ? GetFont()->GetColor() : clWindowText;
  return state_ == cstDisabled ? clBtnShadow : GetBaseStyle()->GetTextColor();
}

TFontStyles TqvContainerStyle::GetDefaultTextStyle() {
  if (IsBaseStyle()) return GetFont() ? GetFont()->GetStyle() : TFontStyles();
  return GetBaseStyle()->GetTextStyle();
}

// ---- Writing values ----

template <class V>
void TqvContainerStyle::SetOwnValue(TqvContainerStyleValue AValue, V& AField, const V& ANew, const V& ACurrent) {
  if (directAccess_) {
    AField = ANew;
    assignedValues_ << AValue;
    return;
  }
  if (assignedValues_.Contains(AValue) && ACurrent == ANew) return;
  AField = ANew;
  assignedValues_ << AValue;
  Changed();
}

void TqvContainerStyle::SetBorderColor(TColor Value) { SetOwnValue(csvBorderColor, borderColor_, Value, borderColor_); }

void TqvContainerStyle::SetBorderStyle(TqvContainerBorderStyle Value) {
  SetOwnValue(csvBorderStyle, borderStyle_, Value, borderStyle_);
}

void TqvContainerStyle::SetColor(TColor Value) { SetOwnValue(csvColor, color_, Value, color_); }

void TqvContainerStyle::SetTextColor(TColor Value) {
  if (directAccess_) return SetOwnValue(csvTextColor, textColor_, Value, textColor_);
  SetOwnValue(csvTextColor, textColor_, Value, GetTextColor());
}

void TqvContainerStyle::SetTextStyle(TFontStyles Value) {
  if (directAccess_) {
    if (borrowedFont_) borrowedFont_->SetStyle(Value);
    return;
  }
  SetOwnValue(csvTextStyle, textStyle_, Value, GetTextStyle());
}

void TqvContainerStyle::SetEdges(TqvBorders Value) {
  if (!IsBaseStyle()) return GetBaseStyle()->SetEdges(Value);
  SetOwnValue(csvEdges, edges_, Value, edges_);
}

void TqvContainerStyle::SetHotTrack(bool Value) {
  if (!IsBaseStyle()) return GetBaseStyle()->SetHotTrack(Value);
  SetOwnValue(csvHotTrack, hotTrack_, Value, hotTrack_);
}

void TqvContainerStyle::SetShadow(bool Value) {
  if (!IsBaseStyle()) return GetBaseStyle()->SetShadow(Value);
  SetOwnValue(csvShadow, shadow_, Value, shadow_);
}

void TqvContainerStyle::SetTransparentBorder(bool Value) {
  if (!IsBaseStyle()) return GetBaseStyle()->SetTransparentBorder(Value);
  SetOwnValue(csvTransparentBorder, transparentBorder_, Value, transparentBorder_);
}

void TqvContainerStyle::SetFont(TFont* Value) {
  if (directAccess_) {
    borrowedFont_ = Value;
    return;
  }
  if (!IsBaseStyle()) return GetBaseStyle()->SetFont(Value);
  if (!Value) return;
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  font_->Assign(Value);
  assignedValues_ << csvFont;
  Changed();
}

void TqvContainerStyle::SetStyleController(TqvStyleController* Value) {
  if (!IsBaseStyle()) return GetBaseStyle()->SetStyleController(Value);
  TqvStyleController* fallback = GetDefaultStyleController();
  if (fallback && owner_ == fallback) return;
  if (!Value) Value = fallback;
  // No controller whose styles lead back to this style through the chain of controllers.
  for (TqvStyleController* c = Value; c; c = c->GetStyle()->GetBaseStyle()->controller_)
    if (c->GetStyle() == this) return;
  if (Value == controller_) return;
  if (controller_) controller_->RemoveListener(this);
  controller_ = Value;
  if (controller_) controller_->AddListener(this);
  ControllerChanged();
}

void TqvContainerStyle::UpdateFont() {
  if (directAccess_ || !font_ || assignedValues_.Contains(csvFont)) return;
  auto unlock = SaveAndRestore(fontAssignedLock_, fontAssignedLock_ + 1);
  if (TqvContainerStyle* style = GetControllerStyle(); style && style->FindAssigningStyle(csvFont)) {
    font_->Assign(style->FindAssigningStyle(csvFont)->GetFont());
    return;
  }
  TqvContainer* container = GetContainer();
  if (container && container->GetParentFont()) return;
  TFont defaults;
  font_->Assign(&defaults);
}

void TqvContainerStyle::RestoreDefaults() {
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  assignedValues_ = {};
  if (IsBaseStyle()) lookAndFeel_->Reset();
  if (TqvContainer* container = GetContainer()) {
    container->SetParentColor(false);
    container->SetParentFont(true);
    TqvContainerStyle* controllerStyle = GetControllerStyle();
    const bool colorFromController = controllerStyle && controllerStyle->GetBaseStyle()->IsValueAssigned(csvColor);
    if (container->UsesParentBackground() && !colorFromController) container->SetParentColor(true);
  } else if (!directAccess_ && font_) {
    TFont defaults;
    auto unlock = SaveAndRestore(fontAssignedLock_, fontAssignedLock_ + 1);
    font_->Assign(&defaults);
  }
  Changed();
}

void TqvContainerStyle::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqvContainerStyle*>(Source);
  if (!source) return TPersistent::Assign(Source);
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  if (IsBaseStyle()) {
    SetStyleController(source->GetStyleController());
    lookAndFeel_->Assign(source->GetLookAndFeel());
  }
  borderColor_ = source->borderColor_;
  borderStyle_ = source->borderStyle_;
  edges_ = source->edges_;
  hotTrack_ = source->hotTrack_;
  shadow_ = source->shadow_;
  transparentBorder_ = source->transparentBorder_;
  color_ = source->color_;
  if (directAccess_) {
    borrowedFont_ = source->GetFont();
    textColor_ = source->GetTextColor();
  } else {
    {
      auto unlock = SaveAndRestore(fontAssignedLock_, fontAssignedLock_ + 1);
      if (font_ && source->GetFont()) {
        font_->Assign(source->GetFont());
        if (source->directAccess_) font_->SetColor(source->GetTextColor());
      }
    }
    textColor_ = source->GetTextColor();
    textStyle_ = source->GetTextStyle();
  }
  assignedValues_ = source->GetAssignedValues();
  Changed();
}

// ---- TqvContainerStyles ----------------------------------------------------------------------------

TqvContainerStyles::TqvContainerStyles(TPersistent* AOwner, TqvContainerStyleClass AStyleClass) {
  styles_[cstNormal] = AStyleClass(AOwner, false, nullptr, cstNormal);
  for (TqvContainerStateItem state : {cstFocused, cstDisabled, cstHot})
    styles_[state] = AStyleClass(AOwner, false, styles_[cstNormal], state);
}

TqvContainerStyles::~TqvContainerStyles() {
  for (TqvContainerStateItem state : {cstHot, cstDisabled, cstFocused, cstNormal}) delete styles_[state];
}

void TqvContainerStyles::SetOnChanged(const TqvContainerStyleChangedEvent& Value) {
  for (TqvContainerStyle* style : styles_) style->SetOnChanged(Value);
}

// ---- TqvStyleController ----------------------------------------------------------------------------

TqvStyleController::TqvStyleController(TComponent* AOwner) : TComponent(AOwner) {}

TqvStyleController::~TqvStyleController() {
  destroying_ = true;
  if (GetDefaultStyleController() == this) SetDefaultStyleController(nullptr);
  // Each style falls back to the default controller; one that leaves meanwhile is not told, and
  // one whose notice raises keeps none of the others on this controller.
  RunEveryStep(nullptr, [this](TFirstFailure& Failure) {
    listeners_.ForEach([&](TqvContainerStyle* style) { Failure.Run([&] { style->ControllerFreed(this); }); });
  });
  listeners_.Clear();
  styles_.reset();
}

void TqvStyleController::DescribePublished(TPublishedInfo& P) {
  P.Property("FakeStyleController", &TqvStyleController::GetFakeStyleController,
             &TqvStyleController::SetFakeStyleController)
      .Stored(false);
}

TqvContainerStyles* TqvStyleController::GetStyles() {
  if (!styles_) {
    styles_.reset(StylesClass()(this, StyleClass()));
    styles_->SetOnChanged(TqvContainerStyleChangedEvent(this, &TqvStyleController::StyleChanged));
  }
  return styles_.get();
}

void TqvStyleController::Loaded() {
  TComponent::Loaded();
  StyleChanged(GetStyle());
}

bool TqvStyleController::IsListening(TqvContainerStyle* AStyle) const { return listeners_.Contains(AStyle); }

void TqvStyleController::AddListener(TqvContainerStyle* AStyle) {
  if (!AStyle || IsListening(AStyle)) return;
  listeners_.Add(AStyle);
  AStyle->GetLookAndFeel()->SetMaster(GetStyle()->GetLookAndFeel());
}

void TqvStyleController::RemoveListener(TqvContainerStyle* AStyle) {
  if (!IsListening(AStyle)) return;
  listeners_.Remove(AStyle);
  AStyle->GetLookAndFeel()->SetMaster(nullptr);
}

void TqvStyleController::StyleChanged(TqvContainerStyle*) {
  // A listener told may leave, or make others join or leave: each style still listening hears it
  // once. A notice that raises keeps none of the styles behind: all are told, then the first
  // failure goes on to the caller. A handler that frees this controller ends the notice: the
  // styles heard of losing it instead.
  TFirstFailure failure;
  const TComponentLife life(this);
  if (onStyleChanged_) failure.Run([this] { onStyleChanged_(this); });
  if (life.IsAlive())
    listeners_.ForEach([&](TqvContainerStyle* style) {
      if (!destroying_) failure.Run([style] { style->ControllerChanged(); });
    });
  failure.RaiseIfAny();
}

void TqvStyleController::ScaleFont(Integer M, Integer D) {
  TqvContainerStyle* style = GetStyle();
  if (style->IsValueAssigned(csvFont) && style->FindAssigningStyle(csvFont) == style) {
    if (fontScaled_) return;
    fontScaled_ = true;
    style->GetFont()->SetSize(MulDiv(style->GetFont()->GetSize(), M, D));
    return;
  }
  if (TqvStyleController* next = style->GetStyleController()) next->ScaleFont(M, D);
}

// ---- TqvContainerViewInfo ----------------------------------------------------------------------------

void TqvContainerViewInfo::DrawBorder(TqvCanvas* ACanvas, TRect R) {
  switch (borderStyle_) {
    case cbsSingle:
    case cbsThick:
      // Sides without an edge fall outside the window: no room was kept for them.
      ACanvas->FrameBorders(R, borderColor_, borderWidth_);
      break;
    case cbsFlat:
      ACanvas->DrawEdge3D(R, true, true, edges_);
      ACanvas->FrameBorders(Deflated(R, 1), clBtnFace);
      break;
    case cbs3D:
      ACanvas->DrawEdge3D(R, true, true, edges_);
      ACanvas->DrawTwoColorFrame(Deflated(R, 1), cl3DDkShadow, cl3DLight, edges_);
      break;
    default: break;
  }
}

void TqvContainerViewInfo::PaintBackground(TqvCanvas* ACanvas) {
  if (nativeStyle_) {
    if (borderStyle_ == cbsNone) {
      ACanvas->SetBrushColor(backgroundColor_);
      ACanvas->FillArea(bounds_);
      return;
    }
    RECT content = bounds_;
    GetThemeBackgroundContentRect(OpenThemeByType(themedObjectType_), ACanvas->GetDeviceContext(), nativePart_,
                                  nativeState_, &bounds_, &content);
    ACanvas->SetBrushColor(backgroundColor_);
    ACanvas->FillArea(content);
    COLORREF frame = ColorToRGB(clWindowFrame);
    GetThemeColor(OpenThemeByType(totComboBox), 1, 1, TMT_BORDERCOLOR, &frame);
    FillRectExcept(ACanvas, bounds_, content, TColor(frame));
    return;
  }
  TRect r = borderRect_;
  r.Left -= borderWidth_;
  r.Top -= borderWidth_;
  if (edges_.Contains(bRight)) r.Right += borderWidth_;
  if (edges_.Contains(bBottom)) r.Bottom += borderWidth_;
  if (shadow_) DrawContainerShadow(ACanvas, r);
  if (!edges_.Contains(bRight)) r.Right += borderWidth_;
  if (!edges_.Contains(bBottom)) r.Bottom += borderWidth_;
  DrawBorder(ACanvas, r);
  ACanvas->SetBrushColor(backgroundColor_);
  ACanvas->FillArea(borderRect_);
}

void TqvContainerViewInfo::MoveBy(const TPoint& P) {
  OffsetRect(borderRect_, P.X, P.Y);
  OffsetRect(bounds_, P.X, P.Y);
  OffsetRect(clientRect_, P.X, P.Y);
}

// ---- Free routines ---------------------------------------------------------------------------------

void AssignFont(TFont* ADest, TFont* ASource) { ADest->Assign(ASource); }

void DrawContainerShadow(TqvCanvas* ACanvas, const TRect& R) {
  ACanvas->SetBrushColor(clBtnShadow);
  ACanvas->FillArea(TRect(R.Left + 3, R.Bottom, R.Right, R.Bottom + 3), nullptr, true);
  ACanvas->FillArea(TRect(R.Right, R.Top + 3, R.Right + 3, R.Bottom + 3), nullptr, true);
}

Integer GetContainerBorderWidth(TqvContainerBorderStyle AStyle) {
  static constexpr Integer widths[] = {0, 1, 2, 2, 2, 1, 1};
  return widths[AStyle];
}

TRect GetControlLocalRect(TControl* AControl) { return TRect(0, 0, AControl->GetWidth(), AControl->GetHeight()); }

void InflateRectByMissingEdges(TRect& R, Integer AWidth, TqvBorders ABorders) {
  if (!ABorders.Contains(bLeft)) R.Left += AWidth;
  if (!ABorders.Contains(bTop)) R.Top += AWidth;
  if (!ABorders.Contains(bRight)) R.Right -= AWidth;
  if (!ABorders.Contains(bBottom)) R.Bottom -= AWidth;
}

bool StringsEqual(const String& S1, const String& S2, bool ACaseSensitive) {
  return ACaseSensitive ? AnsiCompareStr(S1, S2) == 0 : AnsiUpperCase(S1) == AnsiUpperCase(S2);
}

namespace {

// The four strips of R around I.
std::vector<TRect> StripsAround(const TRect& R, const TRect& I) {
  return {TRect(R.Left, R.Top, I.Left, R.Bottom), TRect(I.Left, R.Top, I.Right, I.Top),
          TRect(I.Right, R.Top, R.Right, R.Bottom), TRect(I.Left, I.Bottom, I.Right, R.Bottom)};
}

}  // namespace

void FillRectExcept(TqvCanvas* ACanvas, const TRect& R, const TRect& I, TColor AColor) {
  if (IsRectEmpty(R) || R == I) return;
  ACanvas->SetBrushColor(AColor);
  if (IsRectEmpty(I)) return ACanvas->FillArea(R);
  for (const TRect& strip : StripsAround(R, I)) ACanvas->FillArea(strip);
}

TPoint GetMousePos() {
  TPoint p;
  GetCursorPos(&p);
  return p;
}

TShiftState GetCurrentShiftState() {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  TShiftState shift;
  const auto down = [&](int key) { return (keys[key] & 0x80) != 0; };
  if (down(VK_SHIFT)) shift << ssShift;
  if (down(VK_CONTROL)) shift << ssCtrl;
  if (down(VK_MENU)) shift << ssAlt;
  if (down(VK_LBUTTON)) shift << ssLeft;
  if (down(VK_RBUTTON)) shift << ssRight;
  if (down(VK_MBUTTON)) shift << ssMiddle;
  return shift;
}

void InvalidateRectExcept(HWND AWnd, const TRect& R, const TRect& I, bool AEraseBackground) {
  if (IsRectEmpty(I)) {
    InvalidateRect(AWnd, &R, AEraseBackground);
    return;
  }
  for (const TRect& strip : StripsAround(R, I))
    if (!IsRectEmpty(strip)) InvalidateRect(AWnd, &strip, AEraseBackground);
}

bool IsControlWindowVisible(TWinControl* AControl) {
  return AControl->HandleAllocated() && IsWindowVisible(AControl->GetHandle());
}

bool IsControlWindow(TWinControl* AControl, HWND AWnd, bool ADeep) {
  if (!AControl || !AControl->HandleAllocated()) return false;
  return AControl->GetHandle() == AWnd || (ADeep && IsRelatedWindow(AControl, AWnd));
}

namespace {

bool IsRelatedToChildren(TWinControl* AControl, HWND AWnd) {
  for (Integer i = 0; i < AControl->GetControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(AControl->GetControl(i));
    if (!child || !child->HandleAllocated()) continue;
    if (child->GetHandle() == AWnd || IsRelatedToChildren(child, AWnd) || IsChild(child->GetHandle(), AWnd))
      return true;
  }
  return false;
}

}  // namespace

bool IsRelatedWindow(TWinControl* AControl, HWND AWnd) {
  if (!AControl || !AWnd || !AControl->HandleAllocated() || AControl->GetHandle() == AWnd) return false;
  return IsChild(AControl->GetHandle(), AWnd) || IsRelatedToChildren(AControl, AWnd) ||
         IsRelatedToOpenPopups(AControl, AWnd);
}

bool IsWindowOfParentForm(TWinControl* AControl, HWND AWnd) {
  TCustomForm* form = AControl ? ::GetParentForm(AControl) : nullptr;
  if (!form || !form->HandleAllocated()) return false;
  if (form->GetHandle() == AWnd || IsRelatedWindow(form, AWnd)) return true;
  if (form->GetParent()) return false;
  HWND top = form->GetHandle();
  while (IsChildWindowStyle(top) && GetParent(top)) top = GetParent(top);
  return top != form->GetHandle() && (top == AWnd || IsChild(top, AWnd));
}

HWND FindFirstNonChildWindow(HWND AWnd) {
  for (HWND w = AWnd; w; w = GetParent(w))
    if (!IsChildWindowStyle(w)) return w;
  return nullptr;
}

bool DiscardMessages(HWND AWnd, UINT AFirst, UINT ALast, bool AAll) {
  bool removed = false;
  MSG msg;
  while (PeekOwnMessage(msg, AWnd, AFirst, ALast, PM_REMOVE)) {
    removed = true;
    if (!AAll) break;
  }
  return removed;
}

TqvScreenCanvas* GetScreenCanvas() { return SharedScreenCanvas(); }

void SetControlWindowRegion(TWinControl* AControl, const TqvControlVisibleArea& AArea) {
  if (!AControl->HandleAllocated()) return;
  SetWindowRgn(AControl->GetHandle(), AArea.WhollyVisible ? nullptr : CreateRectRgnIndirect(&AArea.Rect), TRUE);
}

HRGN CreateShapeRegion(const TRect& R, bool ANoShape, const TRect& E, bool AShadow) {
  if (ANoShape) return nullptr;
  HRGN region = CreateRectRgnIndirect(&R);
  if (AShadow) {
    TRect shadow = R;
    OffsetRect(shadow, 3, 3);
    HRGN part = CreateRectRgnIndirect(&shadow);
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  }
  if (!IsRectEmpty(E)) {
    HRGN part = CreateRectRgnIndirect(&E);
    CombineRgn(region, region, part, RGN_DIFF);
    DeleteObject(part);
  }
  return region;
}

void SetWindowShape(HWND AWnd, const TRect& R, bool ANoShape, const TRect& E, bool AShadow) {
  HRGN region = CreateShapeRegion(R, ANoShape, E, AShadow);
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetWindowRgn(AWnd, current);
  const bool hasShape = kind != ERROR && kind != NULLREGION;
  const bool differs = region ? !hasShape || !EqualRgn(region, current) : hasShape;
  DeleteObject(current);
  if ((region || hasShape) && differs) {
    SetWindowRgn(AWnd, region, TRUE);  // the window owns the region now
    return;
  }
  if (region) DeleteObject(region);
}

bool IsNativeThemeAvailable(bool ANativeStyle, TzqThemeType AType) {
  return ANativeStyle && OpenThemeByType(AType) != nullptr;
}

// Scroll-bar information is part of our platform, so it is always there.
bool IsScrollBarInfoAvailable() { return true; }

bool GetScrollBarInfoOf(HWND AWnd, LONG AObjectId, SCROLLBARINFO& AInfo) {
  AInfo.cbSize = 60;
  return GetScrollBarInfo(AWnd, AObjectId, &AInfo) != FALSE;
}

// ---- TqvContainer ------------------------------------------------------------------------------------

bool IsContainerStyleValueStored(TqvContainer* AContainer, const String& AName, bool AIsStateStyle) {
  TqvContainerStyle* style = AContainer->GetStyle();
  TqvContainerStyleValue value{};
  const bool isValue = style->FindStyleValue(AName, value);
  if (AIsStateStyle) {
    if (SameText(AName, "LookAndFeel") || SameText(AName, "StyleController")) return false;
    if (isValue && style->GetSharedStyleValues().Contains(value)) return false;
  }
  return !isValue || !AContainer->GetIgnoredStyleValues().Contains(value);
}

TqvContainer::TqvContainer(TComponent* AOwner) : TqvControl(AOwner) {
  SetControlStyle(GetControlStyle() << csCaptureMouse << csSetCaption);
  SetTabStop(true);
}

TqvContainer::~TqvContainer() {
  EndMouseTracking(this);
  destroying_ = true;
  viewInfo_.reset();
  if (styles_) styles_->SetOnChanged({});
  // The control's look-and-feel followed the normal style's, which goes now.
  GetOwnLookAndFeel()->SetMaster(nullptr);
  styles_.reset();
}

void TqvContainer::DescribePublished(TPublishedInfo& P) {
  // The colour and the font are the normal style's, stored with it: the control's own copies are
  // not stored, or reading them back would assign them to the style.
  P.Property("Color", &TqvContainer::GetColor, &TqvContainer::SetColor).Stored(false);
  P.Property("Font", &TqvContainer::GetFont, &TqvContainer::SetFont).Stored(false);
  P.Property("ParentColor", &TqvContainer::GetParentColor, &TqvContainer::SetParentColor).Stored(false);
  P.Property("ParentFont", &TqvContainer::GetParentFont, &TqvContainer::SetParentFont).Stored(false);
  P.Property("TabStop", &TqvContainer::GetTabStop, &TqvContainer::SetTabStop).Default(true);
  P.Property("FakeStyleController", &TqvContainer::GetFakeStyleController, &TqvContainer::SetFakeStyleController)
      .Stored(false);
}

void TqvContainer::AfterConstruction() {
  TqvControl::AfterConstruction();
  GetStyles();
}

// The styles and the view info come from the class operations, which answer for the whole
// object only once it is constructed: they are made on first use.
void TqvContainer::InitializeStyles() {
  styles_.reset(StylesClass()(this, StyleClass()));
  styles_->SetOnChanged(TqvContainerStyleChangedEvent(this, &TqvContainer::ContainerStyleChanged));
  viewInfoClass_ = ViewInfoClass();
  viewInfo_.reset(viewInfoClass_());
  GetOwnLookAndFeel()->SetMaster(GetStyle()->GetLookAndFeel());
  {
    auto internal = RaiseFlag(internalSetting_);
    const bool parentColor = UsesParentBackground() && !IsInplace() && !GetStyle()->IsValueAssigned(csvColor);
    SetParentColor(parentColor);
    if (!parentColor) SetColor(clWindow);
  }
  ResetInnerControlBounds();
  creating_ = false;
}

TqvContainerStyles* TqvContainer::GetStyles() {
  if (!styles_) InitializeStyles();
  return styles_.get();
}

// A view info made while the object was still being constructed (a base's constructor that sizes
// the control) is of that base's class: it is made again once the finished object names another.
TqvContainerViewInfo* TqvContainer::GetViewInfo() {
  GetStyles();
  if (!IsDestroying()) {
    const TqvContainerViewInfoClass viewInfoClass = ViewInfoClass();
    if (viewInfoClass != viewInfoClass_) {
      viewInfo_.reset(viewInfoClass());
      viewInfoClass_ = viewInfoClass;
    }
  }
  return viewInfo_.get();
}

TqvLookAndFeel* TqvContainer::GetLookAndFeel() const {
  return const_cast<TqvContainer*>(this)->GetStyle()->GetLookAndFeel();
}

bool TqvContainer::IsDestroying() const { return destroying_ || GetComponentState().Contains(csDestroying); }

void TqvContainer::Loaded() {
  TqvControl::Loaded();
  ContainerStyleChanged(GetStyle());
}

TqvContainerStyle* TqvContainer::GetActiveStyle() { return GetStyleForState(GetViewInfo()->GetContainerState()); }

TqvContainerStyle* TqvContainer::GetStyleForState(TqvContainerState AState) {
  TqvContainerStyles* styles = GetStyles();
  if (AState.Contains(cstDisabled)) return styles->GetDisabledStyle();
  if (AState.Contains(cstFocused)) return styles->GetFocusedStyle();
  if (AState.Contains(cstHot) && styles->GetNormalStyle()->GetHotTrack()) return styles->GetHotStyle();
  return styles->GetNormalStyle();
}

void TqvContainer::LockInnerControlAlign(bool ALock) {
  innerControlAlignLock_ = std::max(0, innerControlAlignLock_ + (ALock ? 1 : -1));
}

void TqvContainer::LockPopupMenu(bool ALock) { popupMenuLock_ = std::max(0, popupMenuLock_ + (ALock ? 1 : -1)); }

// ---- Look ----

bool TqvContainer::IsNativeStyle() {
  return IsNativeThemeAvailable(GetStyle()->GetLookAndFeel()->GetNativeStyle(), GetThemedObjectType());
}

Integer TqvContainer::GetThemedState() {
  const TqvContainerState state = GetViewInfo()->GetContainerState();
  if (state.Contains(cstDisabled)) return 4;
  if (state.Contains(cstFocused)) return 5;
  return state.Contains(cstHot) ? 2 : 1;
}

bool TqvContainer::HasShadow() { return GetActiveStyle()->GetShadow() && !GetViewInfo()->IsNativeStyle(); }

TRect TqvContainer::GetBorderExtent() {
  TqvContainerViewInfo* viewInfo = GetViewInfo();
  TqvContainerStyle* normal = GetStyle();
  TRect extent;
  if (GetActiveStyle()->GetTransparentBorder()) {
    extent = TRect(2, 2, 2, 2);
  } else if (!normal->HasBorder() || (viewInfo->IsNativeStyle() && normal->GetBorderStyle() == cbsNone)) {
    extent = TRect();
  } else if (viewInfo->IsNativeStyle()) {
    extent = TRect(2, 2, 2, 2);
  } else {
    const TqvBorders edges = GetActiveStyle()->GetEdges();
    const Integer w = viewInfo->GetBorderWidth();
    extent = TRect(edges.Contains(bLeft) ? w : 0, edges.Contains(bTop) ? w : 0, edges.Contains(bRight) ? w : 0,
                   edges.Contains(bBottom) ? w : 0);
  }
  if (HasShadow()) {
    extent.Right += 3;
    extent.Bottom += 3;
  }
  return extent;
}

TRect TqvContainer::GetHotArea() {
  TRect r(0, 0, GetWidth(), GetHeight());
  if (IsInplace()) return r;
  TqvContainerViewInfo* viewInfo = GetViewInfo();
  TqvContainerStyle* normal = GetStyle();
  if (HasShadow()) {
    r.Right -= 3;
    r.Bottom -= 3;
  }
  const bool transparent = GetActiveStyle()->GetTransparentBorder();
  if (normal->HasBorder()) {
    if (viewInfo->IsNativeStyle()) {
      if (transparent && normal->GetBorderStyle() == cbsNone) r = Deflated(r, 2);
    } else if (transparent) {
      r = Deflated(r, 2 - viewInfo->GetBorderWidth());
      InflateRectByMissingEdges(r, viewInfo->GetBorderWidth(), GetActiveStyle()->GetEdges());
    }
  } else if (transparent) {
    r = Deflated(r, 2);
  }
  if (r.Bottom < r.Top) r = TRect(r.Left, 0, r.Right, 0);
  return r;
}

TRect TqvContainer::GetShapeBounds() {
  TqvContainerViewInfo* viewInfo = GetViewInfo();
  const TRect extent = GetBorderExtent();
  const Integer w = GetContainerBorderWidth(viewInfo->GetBorderStyleValue());
  TRect r = viewInfo->GetBounds();
  r = TRect(r.Left + extent.Left - w, r.Top + extent.Top - w, r.Right - extent.Right + w, r.Bottom - extent.Bottom + w);
  InflateRectByMissingEdges(r, w, viewInfo->GetEdges());
  return r;
}

bool TqvContainer::NeedsWindowShape() {
  TqvContainerViewInfo* viewInfo = GetViewInfo();
  return !(viewInfo->IsNativeStyle() && viewInfo->GetBorderStyle() != cbsNone);
}

void TqvContainer::CalculateStateAndBorder(const TPoint& P, bool AHotTrack) {
  TqvContainerViewInfo* viewInfo = GetViewInfo();
  TqvContainerState state;
  if (!GetEnabled()) {
    state = {cstDisabled};
  } else if (IsDesigning()) {
    state = {cstNormal};
  } else {
    state = {Focused() ? cstFocused : cstNormal};
    const TRect hot = GetHotArea();
    if (AHotTrack && P.X >= hot.Left && P.X < hot.Right && P.Y >= hot.Top && P.Y < hot.Bottom) state << cstHot;
  }
  viewInfo->SetContainerState(state);
  TqvContainerStyle* active = GetActiveStyle();
  if (!active->GetHotTrack())
    viewInfo->SetHotState(0);
  else
    viewInfo->SetHotState((state.Contains(cstFocused) || state.Contains(cstHot)) ? 2 : 1);
  if (viewInfo->IsNativeStyle()) {
    viewInfo->SetBorderStyle(GetStyle()->GetBorderStyle());
  } else {
    const TqvContainerBorderStyle style = active->GetBorderStyle();
    viewInfo->SetBorderStyle((style == cbsUltraFlat || style == cbsOffice11) ? cbsSingle : style);
  }
  viewInfo->SetBorderWidth(GetContainerBorderWidth(viewInfo->GetBorderStyle()));
}

void TqvContainer::CalculateViewInfo(const TPoint& P, bool AHotTrack) {
  TqvContainerViewInfo* viewInfo = GetViewInfo();
  viewInfo->SetNativeStyle(IsNativeStyle());
  const Integer noted = viewInfo->GetBorderWidth();
  CalculateStateAndBorder(P, AHotTrack);
  // The hot area depends on the border width: a thinner border widens it.
  if (!viewInfo->IsNativeStyle() && viewInfo->GetBorderWidth() < noted) CalculateStateAndBorder(P, AHotTrack);
  if (viewInfo->IsNativeStyle()) {
    viewInfo->SetThemedObjectType(GetThemedObjectType());
    viewInfo->SetNativePart(GetThemedPart());
    viewInfo->SetNativeState(GetThemedState());
  }
  TqvContainerStyle* active = GetActiveStyle();
  viewInfo->SetBounds(TRect(0, 0, GetWidth(), GetHeight()));
  viewInfo->SetEdges(active->GetEdges());
  viewInfo->SetShadow(HasShadow());
  const TRect extent = GetBorderExtent();
  const TRect& b = viewInfo->GetBounds();
  viewInfo->SetBorderRect(
      TRect(b.Left + extent.Left, b.Top + extent.Top, b.Right - extent.Right, b.Bottom - extent.Bottom));
  viewInfo->SetClientRect(viewInfo->GetBorderRect());

  const TqvContainerBorderStyle style = active->GetBorderStyle();
  if (style != cbsUltraFlat && style != cbsOffice11) {
    viewInfo->SetBorderColor(active->GetBorderColor());
  } else {
    const TqvContainerState state = viewInfo->GetContainerState();
    const bool highlighted = state.Contains(cstFocused) || (state.Contains(cstHot) && active->GetHotTrack()) ||
                             (IsDesigning() && GetEnabled());
    if (!highlighted)
      viewInfo->SetBorderColor(clBtnShadow);
    else
      viewInfo->SetBorderColor(style == cbsOffice11 ? Office11Colors().SelectedFrameColor : clHighlight);
  }

  TColor background = active->GetColor();
  if (!GetEnabled() && viewInfo->IsNativeStyle()) {
    COLORREF fill = ColorToRGB(background);
    GetThemeColor(OpenThemeByType(viewInfo->GetThemedObjectType()), viewInfo->GetNativePart(),
                  viewInfo->GetNativePart(), TMT_FILLCOLOR, &fill);
    background = TColor(fill);
  }
  viewInfo->SetBackgroundColor(background);
}

bool TqvContainer::RefreshContainer(const TPoint& P, Integer, TShiftState AShift, bool) {
  if (refreshLock_ || IsDestroying()) return true;
  const bool hotTrack = AShift.IsEmpty() && GetActiveStyle()->GetHotTrack();
  CalculateViewInfo(P, hotTrack);
  AdjustInnerControl();
  SyncInnerControlStyle();
  UpdateWindowShape();
  if (innerControl_ && HandleAllocated())
    InvalidateRectExcept(GetHandle(), GetViewInfo()->GetBounds(), GetViewInfo()->GetBorderRect(), false);
  else
    InvalidateArea(GetViewInfo()->GetBounds(), false);
  if (GetViewInfo()->GetContainerState().Contains(cstHot) && HandleAllocated())
    BeginMouseTracking(this, GetHotArea(), this);
  return true;
}

bool TqvContainer::RefreshMouseState(bool AMouseEvent) {
  if (!HandleAllocated() || IsDestroying() || refreshingMouseState_) return false;
  auto running = RaiseFlag(refreshingMouseState_);
  POINT cursor;
  GetCursorPos(&cursor);
  const HWND under = WindowFromPoint(cursor);
  TPoint p(-1, -1);
  if (under == GetHandle() || IsChild(GetHandle(), under)) p = ScreenToClient(cursor);
  return RefreshContainer(p, 0, GetCurrentShiftState(), AMouseEvent);
}

void TqvContainer::SyncInnerControlStyle() {
  if (!innerControl_) return;
  innerControl_->SetColor(GetViewInfo()->GetBackgroundColor());
  innerControl_->GetFont()->Assign(GetActiveStyle()->GetEffectiveFont());
}

void TqvContainer::UpdateWindowShape() {
  if (!HandleAllocated()) return;
  SetWindowShape(GetHandle(), GetShapeBounds(), !NeedsWindowShape(), TRect(), GetViewInfo()->HasShadow());
}

void TqvContainer::ClipToShape() {
  HRGN shape = CreateShapeRegion(GetShapeBounds(), !NeedsWindowShape(), TRect(), GetViewInfo()->HasShadow());
  if (!shape) return;
  TqvRegion region(shape);
  GetQvCanvas()->ApplyClipRegion(&region, rgoIntersection, true, false);
}

void TqvContainer::Paint() {
  TqvContainerViewInfo* viewInfo = GetViewInfo();
  if (!RectVisible(GetCanvas()->GetHandle(), &viewInfo->GetBounds())) return;
  if (GetControlState().Contains(csPaintCopy)) ClipToShape();
  viewInfo->Draw(GetQvCanvas());
}

// ---- Inner control ----

void TqvContainer::SetInnerControl(TWinControl* Value) {
  if (Value == innerControl_) return;
  if (innerControl_) innerControl_->RemoveFreeNotification(this);
  innerControl_ = Value;
  if (innerControl_) innerControl_->FreeNotification(this);
}

void TqvContainer::Notification(TComponent* AComponent, TOperation Operation) {
  TqvControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == innerControl_) innerControl_ = nullptr;
}

void TqvContainer::AdjustInnerControl() {
  if (!innerControl_) return;
  const TRect& client = GetViewInfo()->GetClientRect();
  if (innerControl_->GetBoundsRect() == client) return;
  auto lock = RaiseFlag(refreshLock_);
  innerControl_->SetBounds(client.Left, client.Top, client.GetWidth(), client.GetHeight());
}

void TqvContainer::CalculateInnerControlVisibleArea(const TRect& R, TWinControl* AControl,
                                                    TqvControlVisibleArea& AArea) {
  const TRect bounds = AControl->GetBoundsRect();
  TRect visible = GetControlLocalRect(AControl);
  if (bounds.Left < R.Left) visible.Left += R.Left - bounds.Left;
  if (bounds.Top < R.Top) visible.Top += R.Top - bounds.Top;
  if (bounds.Right > R.Right) visible.Right -= bounds.Right - R.Right;
  if (bounds.Bottom > R.Bottom) visible.Bottom -= bounds.Bottom - R.Bottom;
  AArea.Rect = visible;
  AArea.WhollyVisible = visible == GetControlLocalRect(AControl);
}

void TqvContainer::AlignControls(TControl* AControl, TRect& Rect) {
  if (IsPlainContainer()) return TqvControl::AlignControls(AControl, Rect);
  if (innerControlAlignLock_ > 0 || (AControl && IsInternalControl(AControl))) return;
  if (!AControl) TqvControl::AlignControls(AControl, Rect);
  auto* child = dynamic_cast<TWinControl*>(AControl);
  if (creating_ || !child || !child->HandleAllocated()) return;
  TqvControlVisibleArea area;
  CalculateInnerControlVisibleArea(Rect, child, area);
  if (child == innerControl_ && area == innerControlVisibleArea_) return;
  SetControlWindowRegion(child, area);
  if (child == innerControl_) innerControlVisibleArea_ = area;
}

void TqvContainer::AdjustClientRect(TRect& Rect) {
  if (!IsDestroying()) Rect = GetViewInfo()->GetClientRect();
}

TRect TqvContainer::GetClientBounds() { return GetViewInfo()->GetClientRect(); }

// ---- Style, colour and font changes ----

void TqvContainer::ContainerStyleChanged(TqvContainerStyle*) {
  if (creating_ || GetComponentState().Contains(csLoading)) return;
  // A handler that fails while the new look is measured (the control's resize handler as it
  // grows to a larger font) must not keep the colour and font from being taken: a control left
  // with its old font would be laid out for a size it no longer has. The failure goes on after.
  TFirstFailure failure;
  failure.Run([&] { RefreshMouseState(false); });
  TakeStyleColorAndFont();
  failure.RaiseIfAny();
}

void TqvContainer::TakeStyleColorAndFont() {
  auto internal = RaiseFlag(internalSetting_);
  TqvContainerStyle* normal = GetStyle();
  if (!GetParentColor() || normal->IsValueAssigned(csvColor)) SetColor(normal->GetVisibleColor());
  // A font the style does not assign follows the parent's while ParentFont is on: copying it
  // would end ParentFont (every font change does).
  if (normal->IsValueAssigned(csvFont)) {
    GetFont()->Assign(normal->GetFont());
    SetParentFont(false);
  } else if (!GetParentFont()) {
    GetFont()->Assign(normal->GetFont());
  }
}

void TqvContainer::HandleColorChange() {
  if (internalSetting_) {
    RefreshMouseState(false);
    return;
  }
  GetStyle()->SetColor(GetColor());
}

void TqvContainer::HandleFontChange(TMessage& Message) {
  if (internalSetting_) {
    TqvControl::WndProc(Message);
    AdjustInnerControl();
    SyncScrollBars(false);
    RefreshMouseState(false);
    return;
  }
  TqvContainerStyle* normal = GetStyle();
  const bool wasAssigned = normal->assignedValues_.Contains(csvFont);
  normal->SetFont(GetFont());
  if (!wasAssigned) normal->assignedValues_ >> csvFont;
  TqvControl::WndProc(Message);
}

void TqvContainer::HandleParentColorChange(TMessage& Message) {
  TqvContainerStyle* normal = GetStyle();
  const bool wasAssigned = normal->assignedValues_.Contains(csvColor);
  TqvControl::WndProc(Message);
  if (!wasAssigned || GetParentColor()) normal->assignedValues_ >> csvColor;
  if (normal->GetColor() != GetColor()) ContainerStyleChanged(normal);
  if (DependsOnParentBackground() && !GetParentColor()) Invalidate();
}

void TqvContainer::HandleParentFontChange(TMessage& Message) {
  TqvContainerStyle* normal = GetStyle();
  const bool wasAssigned = normal->assignedValues_.Contains(csvFont);
  TqvControl::WndProc(Message);
  if (!GetParentFont()) normal->UpdateFont();
  if (!wasAssigned || GetParentFont()) normal->assignedValues_ >> csvFont;
}

void TqvContainer::ChangeScale(Integer M, Integer D) {
  TqvContainerStyle* normal = GetStyle();
  const bool loading = GetComponentState().Contains(csLoading);
  const bool scaleFont = M != D && normal->IsValueAssigned(csvFont);
  {
    auto internal = RaiseFlag(internalSetting_);
    if (GetParentFont()) internalSetting_ = false;
    TqvControl::ChangeScale(M, D);
  }
  if (!scaleFont) return;
  if (normal->assignedValues_.Contains(csvFont)) {
    normal->GetFont()->SetSize(MulDiv(normal->GetFont()->GetSize(), M, D));
  } else if (loading) {
    if (TqvStyleController* controller = normal->GetStyleController()) controller->ScaleFont(M, D);
  }
}

void TqvContainer::HandleCursorChange() {
  TqvControl::HandleCursorChange();
  if (innerControl_) innerControl_->SetCursor(GetCursor());
}

void TqvContainer::HandleEnabledChange() {
  if (GetHScrollBar()) {
    GetHScrollBar()->SetEnabled(GetEnabled());
    GetVScrollBar()->SetEnabled(GetEnabled());
  }
  RefreshMouseState(false);
}

// ---- The inner control's scroll bars ----

void TqvContainer::SyncScrollBars(bool AKeepBounds) {
  if (!innerControl_ || !HasScrollBars() || IsDestroying() || !IsScrollBarInfoAvailable() || !GetHScrollBar()) return;
  for (TqvControlScrollBar* bar : {GetHScrollBar(), GetVScrollBar()}) {
    if (!AKeepBounds) UpdateScrollBarFromInner(bar);
    if (!bar->GetVisible() || !innerControl_->HandleAllocated()) continue;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
    if (!GetScrollInfo(innerControl_->GetHandle(), bar->GetKind() == sbHorizontal ? SB_HORZ : SB_VERT, &info)) continue;
    const Integer page = std::min<Integer>(Integer(info.nPage), std::max(info.nMax, info.nMin) - info.nMin);
    bar->SetParams(info.nMin, std::max(info.nMax, info.nMin), info.nPos, std::max(page, 0));
  }
}

void TqvContainer::UpdateScrollBarFromInner(TqvControlScrollBar* ABar) {
  SCROLLBARINFO info;
  if (!GetInnerScrollBarInfo(info, ABar->GetKind()) || !IsScrollBarInfoVisible(info)) {
    ShowScrollBarControl(ABar, false);
    return;
  }
  ABar->SetEnabled(InnerScrollBarVisible(ABar, info));
  ABar->SetBoundsRect(ScrollBarRectToClient(info.rcScrollBar));
  ShowScrollBarControl(ABar, true);
}

TRect TqvContainer::ScrollBarRectToClient(const TRect& AScreenRect) {
  const TPoint topLeft = ScreenToClient(TPoint(AScreenRect.Left, AScreenRect.Top));
  const TRect r(topLeft.X, topLeft.Y, topLeft.X + AScreenRect.GetWidth(), topLeft.Y + AScreenRect.GetHeight());
  const TRect local(0, 0, GetWidth(), GetHeight());
  TRect inside;
  return IntersectRect(inside, r, local) && inside == r ? r : TRect();
}

bool TqvContainer::InnerScrollBarVisible(TqvControlScrollBar* ABar, const SCROLLBARINFO& AInfo) {
  return ABar->GetParent() && ABar->GetParent()->GetEnabled() && !(AInfo.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
}

bool TqvContainer::GetInnerScrollBarInfo(SCROLLBARINFO& AInfo, TScrollBarKind AKind) {
  if (IsDestroying() || !innerControl_ || innerControl_->GetComponentState().Contains(csDestroying) ||
      !HandleAllocated() || !innerControl_->HandleAllocated())
    return false;
  return GetScrollBarInfoOf(innerControl_->GetHandle(), AKind == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL, AInfo);
}

bool TqvContainer::IsScrollBarInfoVisible(const SCROLLBARINFO& AInfo) {
  return (AInfo.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0;
}

void TqvContainer::ShowScrollBarControl(TControl* AControl, bool AVisible) {
  AControl->SetVisible(AVisible);
  if (!AVisible) return;
  AControl->SetCtl3D(false);
  AControl->BringToFront();
}

void TqvContainer::SetDragKind(TDragKind Value) {
  TqvControl::SetDragKind(Value);
  if (innerControl_) innerControl_->SetDragKind(Value);
}

void TqvContainer::SetDragMode(TDragMode Value) {
  TqvControl::SetDragMode(Value);
  if (innerControl_) innerControl_->SetDragMode(Value);
}

void TqvContainer::DragCanceled() {
  TqvControl::DragCanceled();
  if (innerControl_) innerControl_->DragCanceled();
}

// The images of a drag are those of the control inside, which is what the user sees.
TDragImageList* TqvContainer::GetDragImages() {
  return innerControl_ ? innerControl_->GetDragImages() : TqvControl::GetDragImages();
}

// ---- Mouse ----

void TqvContainer::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TqvControl::MouseDown(Button, Shift, X, Y);
  RefreshContainer(TPoint(X, Y), Integer(Button) + 1, Shift, true);
}

void TqvContainer::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TqvControl::MouseMove(Shift, X, Y);
  RefreshContainer(TPoint(X, Y), 0, Shift, true);
}

void TqvContainer::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TqvControl::MouseUp(Button, Shift, X, Y);
  RefreshContainer(TPoint(X, Y), Integer(Button) + 1, Shift, true);
}

// OnMouseEnter and OnMouseLeave may free the container.
void TqvContainer::MouseEnter(TControl* AControl) {
  if (!Survives(this, [&] { TqvControl::MouseEnter(AControl); })) return;
  RefreshMouseState(true);
  if (HandleAllocated()) BeginMouseTracking(this, GetHotArea(), this);
}

// The mouse has gone, whatever OnMouseLeave does: a handler that raises leaves the container
// neither hot nor tracked, so the leave is not told a second time.
void TqvContainer::MouseLeave(TControl* AControl) {
  const TComponentLife life(this);
  auto cool = Finally([&] {
    if (!life.IsAlive()) return;
    RefreshMouseState(true);
    EndMouseTracking(this);
  });
  TqvControl::MouseLeave(AControl);
}

void TqvContainer::HandleMouseLeave(TControl* AControl) {
  // When the mouse left the window too, the leave notice ended the tracking already and was told.
  if (!IsMouseTracking(this)) return;
  MouseLeave(AControl ? AControl : this);
}

// ---- Focus and keys ----

bool TqvContainer::Focused() {
  if (IsDesigning() || GetControlState().Contains(csDestroyingHandle)) return false;
  return TqvControl::Focused() || (innerControl_ && innerControl_->HandleAllocated() && innerControl_->Focused());
}

bool TqvContainer::CanFocusOnClick() {
  return TqvControl::CanFocusOnClick() && !(innerControl_ && innerControl_->Focused()) && !innerControlMouseDown_;
}

bool TqvContainer::AllowFocusOnClick() const {
  return !(innerControl_ && innerControl_->HandleAllocated() && GetFocus() == innerControl_->GetHandle());
}

void TqvContainer::SetFocus() {
  if (IsDesigning() || AlreadyFocused()) return;
  TqvControl::SetFocus();
  if (innerControl_ && innerControl_->HandleAllocated() && GetFocus() == GetHandle()) {
    FocusInnerControl();
    if (TCustomForm* form = ::GetParentForm(this)) form->FocusControl(innerControl_);
  }
}

void TqvContainer::FocusInnerControl() {
  if (innerControl_) innerControl_->SetFocus();
}

void TqvContainer::FocusChanged() {
  TqvControl::FocusChanged();
  RefreshMouseState(false);
}

void TqvContainer::KeyDown(Word& Key, TShiftState Shift) {
  TqvControl::KeyDown(Key, Shift);
  if (Key != VK_TAB || !Focused() || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt) || SkipsTabNavigation()) return;
  Key = 0;
  if (TCustomForm* form = ::GetParentForm(this)) form->SelectNext(this, !Shift.Contains(ssShift), true);
  if (innerControl_ && HandleAllocated() && GetFocus() == GetHandle()) innerControl_->SetFocus();
}

void TqvContainer::GetTabOrderList(std::vector<TWinControl*>& List) {
  TqvControl::GetTabOrderList(List);
  if (IsPlainContainer() || !innerControl_) return;
  TCustomForm* form = ::GetParentForm(this);
  if (!form || form->GetActiveControl() != innerControl_ || !CanFocus()) return;
  // The inner control stands where the container stood.
  if (std::find(List.begin(), List.end(), static_cast<TWinControl*>(this)) == List.end()) return;
  std::erase(List, innerControl_);
  *std::find(List.begin(), List.end(), static_cast<TWinControl*>(this)) = innerControl_;
}

bool TqvContainer::ProcessCNKeyMessage(TMessage& Message) {
  if (Message.Msg != CN_KEYDOWN && Message.Msg != CN_SYSKEYDOWN) return false;
  TWMKey key(Message);
  if (!IsMenuShortCut(key)) return false;
  Message.Result = 1;
  return true;
}

void TqvContainer::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  const bool keyboard = MousePos.X == -1 && MousePos.Y == -1;
  if (popupMenuLock_ > 0 || (!keyboard && !CanShowPopupMenuAt(MousePos))) {
    Handled = true;
    return;
  }
  TqvControl::DoContextPopup(MousePos, Handled);
}

// ---- Window ----

void TqvContainer::CreateParams(TCreateParams& Params) {
  TqvControl::CreateParams(Params);
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TqvContainer::CreateWnd() {
  GetStyles();
  TqvControl::CreateWnd();
  RefreshMouseState(false);
}

void TqvContainer::Resize() {
  TqvControl::Resize();
  if (!creating_) RefreshMouseState(false);
}

// Answers true when the message is handled in full.
bool TqvContainer::HandleMessageBefore(TMessage& Message) {
  const HWND inner = innerControl_ && innerControl_->HandleAllocated() ? innerControl_->GetHandle() : nullptr;
  switch (Message.Msg) {
    case WM_SETFOCUS:
      if (!GetVisible()) return true;
      // The focus coming back from the inner control is not the container's.
      if (inner && reinterpret_cast<HWND>(Message.WParam) == inner) {
        Message.Result = 0;
        return true;
      }
      TqvControl::WndProc(Message);
      if (innerControl_ && innerControl_->CanFocus()) innerControl_->SetFocus();
      return true;
    case WM_KILLFOCUS:
      if (inner && reinterpret_cast<HWND>(Message.WParam) == inner) {
        Message.Result = 0;
        return true;
      }
      return false;
    case WM_WINDOWPOSCHANGING:
      if (IsDestroying()) {
        Message.Result = 0;
        return true;
      }
      TqvControl::WndProc(Message);
      if (innerControl_ && GetFocus() == GetHandle() && innerControl_->CanFocus())
        if (TCustomForm* form = ::GetParentForm(this)) form->FocusControl(innerControl_);
      return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case CN_KEYUP:
    case CN_CHAR:
      if (!inner) return false;
      Message.Result = SendMessage(inner, Message.Msg, Message.WParam, Message.LParam);
      return true;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
      if (ProcessCNKeyMessage(Message)) return true;
      if (!inner || Message.Msg == CN_SYSKEYDOWN) return false;
      Message.Result = SendMessage(inner, Message.Msg, Message.WParam, Message.LParam);
      return true;
    case WM_NCPAINT: Message.Result = 0; return true;
    case WM_SETCURSOR:
      if (innerControl_ && reinterpret_cast<HWND>(Message.WParam) == GetHandle() &&
          LOWORD(Message.LParam) == HTCLIENT) {
        const TPoint p = ScreenToClient(GetMousePos());
        if (!PtInRect(GetViewInfo()->GetClientRect(), p)) {
          ::SetCursor(Screen->GetCursors(crArrow));
          Message.Result = 1;
          return true;
        }
      }
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetDragMode() == dmAutomatic && !IsDesigning()) {
        BeginAutoDrag();
        return true;
      }
      return false;
    case CM_FONTCHANGED: HandleFontChange(Message); return true;
    case CM_PARENTCOLORCHANGED: HandleParentColorChange(Message); return true;
    case CM_PARENTFONTCHANGED: HandleParentFontChange(Message); return true;
    case QV_SYNCSCROLLBARS: SyncScrollBars(false); return true;
    default: return false;
  }
}

void TqvContainer::WndProc(TMessage& Message) {
  if (HandleMessageBefore(Message)) return;
  TqvControl::WndProc(Message);
  switch (Message.Msg) {
    case CM_ENABLEDCHANGED: HandleEnabledChange(); break;
    case CM_CTL3DCHANGED:
    case CM_SYSCOLORCHANGE:
    // The inner control's focus changes are the container's too.
    case CM_FOCUSCHANGED: RefreshMouseState(false); break;
    case WM_WINDOWPOSCHANGED:
      if (DependsOnParentBackground()) RefreshMouseState(false);
      break;
    default: break;
  }
}
