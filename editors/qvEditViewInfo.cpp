// Edit view data (the layout of an editor, its buttons and their states) and edit view info (the
// result, its repainting and drawing).

#include <algorithm>
#include <climits>
#include <cstdint>

#include "editors/qvEdit.h"
#include "editors/qvEditPaintUtils.h"
#include "editors/qvEditUtils.h"
#include "lookandfeel/zqOffice11.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TqvCustomEditViewData)

namespace {

TRect Shrunk(const TRect& R, const TRect& E) {
  return TRect(R.Left + E.Left, R.Top + E.Top, R.Right - E.Right, R.Bottom - E.Bottom);
}

bool IsLeftButtonShift(TShiftState AShift) {
  return AShift == TShiftState{ssLeft} || AShift == TShiftState{ssLeft, ssDouble};
}

}  // namespace

// ==== View info =====================================================================================

void TqvCustomEditViewInfo::SetButtonCount(Integer ACount) {
  while (Integer(buttons_.size()) > ACount) buttons_.pop_back();
  while (Integer(buttons_.size()) < ACount) buttons_.push_back(std::make_unique<TqvEditButtonViewInfo>());
}

void TqvCustomEditViewInfo::Assign(TqvContainerViewInfo* Source) {
  if (auto* source = dynamic_cast<TqvCustomEditViewInfo*>(Source)) {
    SetBackgroundColor(source->GetBackgroundColor());
    SetBorderColor(source->GetBorderColor());
    editBorderStyle_ = source->GetEditBorderStyle();
    SetContainerState(source->GetContainerState());
    SetNativeState(source->GetNativeState());
    SetButtonCount(source->GetButtonCount());
    for (Integer i = 0; i < GetButtonCount(); ++i) GetButton(i)->Assign(source->GetButton(i));
    pressedButtonIndex_ = source->GetPressedButtonIndex();
    hotButtonIndex_ = source->GetCalculatedHotButtonIndex();
    SetBounds(source->GetBounds());
    SetBorderRect(source->GetBorderRect());
  }
  TqvContainerViewInfo::Assign(Source);
}

std::unique_ptr<TqvRegion> TqvCustomEditViewInfo::CalculateUpdateRegion(TqvContainerViewInfo* AOld) {
  std::unique_ptr<TqvRegion> region = TqvContainerViewInfo::CalculateUpdateRegion(AOld);
  auto* old = dynamic_cast<TqvCustomEditViewInfo*>(AOld);
  if (!old) return region;
  const bool sameFrame = old->GetBorderColor() == GetBorderColor() && old->GetEditBorderStyle() == editBorderStyle_ &&
                         old->GetButtonCount() == GetButtonCount() && old->GetNativeState() == GetNativeState();
  if (sameFrame) {
    for (Integer i = 0; i < GetButtonCount(); ++i) {
      std::unique_ptr<TqvRegion> changed = GetButton(i)->GetChangedRegion(old->GetButton(i));
      if (!IsRegionEmpty(*changed)) CombineRegionsOr(*region, *changed);
    }
  } else if (!IsRectEmpty(GetBounds())) {
    CombineRegionsOr(*region, TqvRegion(GetBounds()));
  }
  return region;
}

void TqvCustomEditViewInfo::MoveBy(const TPoint& P) {
  TqvContainerViewInfo::MoveBy(P);
  OffsetRect(textRect_, P.X, P.Y);
  OffsetRect(innerEditRect_, P.X, P.Y);
  for (auto& button : buttons_) button->MoveBy(P);
}

bool TqvCustomEditViewInfo::RepaintEx(TWinControl* AControl, const TRect& AInnerEditRect, TqvCustomEditViewInfo* AOld) {
  if (!AControl->HandleAllocated()) return false;
  const HWND wnd = AControl->GetHandle();
  TRect r = GetBounds();
  OffsetRect(r, windowOffsetX_, windowOffsetY_);
  TRect keep;
  IntersectRect(keep, AInnerEditRect, GetClientRect());
  if (!AOld) {
    InvalidateRectExcept(wnd, r, keep, erasesBackground_);
    return false;
  }
  bool invalidated = false;
  const bool full = AOld->GetNativeState() != GetNativeState() || AOld->GetBackgroundColor() != GetBackgroundColor() ||
                    AOld->GetButtonCount() != GetButtonCount() ||
                    (RepaintsOnStateChange() && AOld->GetContainerState() != GetContainerState());
  const bool border = AOld->GetBorderColor() != GetBorderColor() || AOld->GetEditBorderStyle() != editBorderStyle_;
  if (full || border) {
    TRect target = full ? r : GetBorderRect();
    if (!full) OffsetRect(target, windowOffsetX_, windowOffsetY_);
    if (!IsRectEmpty(GetBounds()) && target != keep) {
      InvalidateRectExcept(wnd, full ? target : r, full ? keep : target, erasesBackground_);
      invalidated = true;
    }
  }
  if (AOld->GetButtonCount() == GetButtonCount())
    for (Integer i = 0; i < GetButtonCount(); ++i) {
      TqvEditButtonViewInfo* button = GetButton(i);
      if (button->LooksLike(*AOld->GetButton(i))) continue;
      TRect b = button->GetBounds();
      OffsetRect(b, windowOffsetX_, windowOffsetY_);
      InvalidateRectExcept(wnd, b, TRect(), erasesBackground_);
      invalidated = true;
    }
  return invalidated;
}

Integer TqvCustomEditViewInfo::GetHotButtonIndex() {
  for (Integer i = 0; i < GetButtonCount(); ++i)
    if (GetButton(i)->GetData().State == ebstHot) return i;
  return -1;
}

bool TqvCustomEditViewInfo::IsHotTrackPoint(const TPoint& P) {
  const TPoint local(P.X - windowOffsetX_, P.Y - windowOffsetY_);
  return std::any_of(buttons_.begin(), buttons_.end(), [&](const auto& b) { return PtInRect(b->GetBounds(), local); });
}

void TqvCustomEditViewInfo::Draw(TqvCanvas* ACanvas) { PaintBackground(ACanvas); }

void TqvCustomEditViewInfo::PaintBackground(TqvCanvas* ACanvas) { DrawEditBackground(ACanvas, this, true, 0); }

void TqvCustomEditViewInfo::DrawButtons(TqvCanvas* ACanvas) {
  if ((paintFlags_ & 1) || (edit_ && edit_->CustomPaintsButtons(ACanvas))) return;
  paintFlags_ |= 1;
  auto clearPaintFlag = Finally([&] { paintFlags_ &= ~1; });
  for (Integer i = 0; i < GetButtonCount(); ++i) DrawButton(ACanvas, i);
}

void TqvCustomEditViewInfo::DrawButton(TqvCanvas* ACanvas, Integer AIndex) {
  TqvEditButtonViewInfo* button = GetButton(AIndex);
  button->GetData().BackgroundColor = GetBackgroundColor();
  if (IsRectEmpty(button->GetVisibleBounds())) return;
  TRect inside;
  const bool clip = !(IntersectRect(inside, button->GetBounds(), GetBorderRect()) && inside == button->GetBounds());
  std::unique_ptr<TqvRegion> saved;
  if (clip) {
    saved = ACanvas->ReadClipRegion();
    ACanvas->IntersectClip(button->GetVisibleBounds());
  }
  bool handled = false;
  onPaintButton_(this, ACanvas, AIndex, handled);
  if (!handled) DrawButtonBorder(ACanvas, AIndex);
  if (clip) ACanvas->ApplyClipRegion(saved.get(), rgoCopy, true, false);
}

void TqvCustomEditViewInfo::DrawButtonBorder(TqvCanvas* ACanvas, Integer AIndex) {
  TqvEditButtonViewInfo* button = GetButton(AIndex);
  TqvEditButtonStyle style = button->GetData().ButtonStyle;
  if (style == btsSimple && !button->GetData().Reserved &&
      (button->GetData().State == ebstPressed || button->GetData().State == ebstHot))
    style = btsFlat;
  DrawButtonFrame(ACanvas, AIndex, button->GetBounds(), style);
}

void TqvCustomEditViewInfo::DrawButtonFrame(TqvCanvas* ACanvas, Integer AIndex, const TRect& R,
                                            TqvEditButtonStyle AStyle) {
  DrawEditButtonFrame(ACanvas, this, AIndex, R, AStyle);
}

void TqvCustomEditViewInfo::DrawButtonContent(TqvCanvas* ACanvas, Integer AIndex, TColor AGlyphColor, TColor ATextColor,
                                              const TRect& AContentRect, const TRect& AFaceRect) {
  DrawEditButtonContent(ACanvas, this, AIndex, AGlyphColor, ATextColor, AContentRect, AFaceRect);
}

void TqvCustomEditViewInfo::DrawButtonBackground(TqvCanvas* ACanvas, Integer AIndex, TColor AColor, const TRect& R) {
  bool handled = false;
  onPaintButtonBackground_(this, ACanvas, AIndex, R, handled);
  if (handled) return;
  const TqvEditButtonViewInfoData& data = GetButton(AIndex)->GetData();
  if (data.ButtonStyle == btsOffice11 && data.GradientButtons && !data.Transparent && data.State != ebstDisabled) {
    const TzqOffice11Colors& colors = Office11Colors();
    TColor c1 = colors.GradientLightColor, c2 = colors.GradientDarkColor;
    if (data.State == ebstHot) c1 = colors.HotFaceColor, c2 = colors.HotFaceColor2;
    if (data.State == ebstPressed) c1 = colors.PressedFaceColor, c2 = colors.PressedFaceColor2;
    TRect span(R.Left, GetBorderRect().Top, R.Right, GetBorderRect().Bottom);
    if (data.State == ebstNormal) ++span.Top, --span.Bottom;
    std::unique_ptr<TqvRegion> saved = ACanvas->ReadClipRegion();
    ACanvas->IntersectClip(R);
    FillGradientRect(ACanvas->GetDeviceContext(), span, c1, false, c2);
    ACanvas->ApplyClipRegion(saved.get(), rgoCopy, true, false);
    return;
  }
  RECT r = R;
  FillRect(ACanvas->GetDeviceContext(), &r, SolidBrushFor(AColor));
}

// ==== View data ====================================================================================

TqvCustomEditViewData::TqvCustomEditViewData(TqvCustomEditProperties* AProperties, TqvCustomEditStyle* AStyle,
                                             bool AIsInplace)
    : isInplace_(AIsInplace), properties_(AProperties), style_(AStyle) {
  InitCacheData();
  Initialize();
}

void TqvCustomEditViewData::InitCacheData() {
  contentOffsets_ = TRect();
  enabled_ = true;
}

void TqvCustomEditViewData::Initialize() {
  visibleButtonCount_ = properties_->GetButtons()->GetVisibleCount();
  usesOwnFormat_ = !properties_->ValueKindCheck(false);
  TqvEditAlignment* alignment = properties_->GetAlignment();
  horzAlignment_ = alignment->GetHorz();
  vertAlignment_ = alignment->GetVert();
  nativeStyle_ = IsNativeStyle(style_->GetLookAndFeel());
  GetContentParamsFor(contentParams_);
}

bool TqvCustomEditViewData::IsNativeStyle(TqvLookAndFeel* ALookAndFeel) {
  return IsNativeThemeAvailable(ALookAndFeel->GetNativeStyle(), totEdit);
}

TRect TqvCustomEditViewData::GetDefaultOffsets() const { return isInplace_ ? TRect(3, 1, 1, 1) : TRect(1, 1, 1, 1); }

bool TqvCustomEditViewData::GetContentParamsFor(TqvEditContentParams& AParams) {
  AParams.OuterRect = TRect();
  AParams.Offsets = GetDefaultOffsets();
  AParams.Options = 0;
  AParams.SizeCorrection.cx = 3 - AParams.Offsets.Left - AParams.Offsets.Right;
  AParams.SizeCorrection.cy = 0;
  return false;
}

TSize TqvCustomEditViewData::GetContentSizeCorrection() const {
  const TRect& o = contentParams_.Offsets;
  return TSize{o.Left + o.Right + contentParams_.SizeCorrection.cx,
               o.Top + o.Bottom + contentParams_.SizeCorrection.cy};
}

void TqvCustomEditViewData::CalculateButtonNativeState(TqvEditButtonViewInfo& AButton) {
  CalculateEditButtonNativeState(AButton);
}

bool TqvCustomEditViewData::HasShadow() { return EditHasShadow(this); }

TqvEditButtonStyle TqvCustomEditViewData::GetButtonStyle() {
  const TqvEditButtonStyle style = style_->GetButtonStyle();
  if (style != btsDefault) return style;
  if (isInplace_) {
    static constexpr TqvEditButtonStyle kByKind[] = {btsFlat, bts3D, btsUltraFlat, btsOffice11};
    return kByKind[style_->GetLookAndFeel()->GetKind()];
  }
  static constexpr TqvEditButtonStyle kByBorder[] = {btsSimple, btsHotFlat,   bts3D,      btsFlat,
                                                     bts3D,     btsUltraFlat, btsOffice11};
  return kByBorder[style_->GetBorderStyle()];
}

Integer TqvCustomEditViewData::GetCapturedButtonIndex() { return edit_ ? edit_->GetCapturedButtonIndex() : -1; }

Byte TqvCustomEditViewData::GetDrawOptions() const {
  Byte options = drawOptions_;
  if (!IsRectEmpty(contentParams_.OuterRect)) options |= 4;
  if (contentParams_.Options & 1) options |= 16;
  return options;
}

bool TqvCustomEditViewData::UsesEditPresentation() { return edit_ ? edit_->UsesEditPresentation() : focused_; }

Integer TqvCustomEditViewData::AskDefaultButtonWidth(Integer AIndex) {
  Integer width = 0;
  onGetDefaultButtonWidth_(this, AIndex, width);
  return width;
}

void TqvCustomEditViewData::PrepareValueForDisplay(const Variant& AValue, String& AText) {
  PrepareDisplayValue(AValue, AText);
  if (onPrepareValue_) {
    Variant v(AText);
    onPrepareValue_(this, v);
    AText = VarToStr(v);
  }
}

TqvContainerState TqvCustomEditViewData::GetContainerState(const TRect& ABounds, const TPoint& P, Integer AButton,
                                                           TShiftState AShift, bool) {
  if (!enabled_) return {cstDisabled};
  if (isDesigning_) return {cstNormal};
  TqvContainerState state{focused_ ? cstFocused : cstNormal};
  const TRect hotArea = edit_ ? edit_->GetHotArea() : Shrunk(ABounds, contentOffsets_);
  const bool buttonHeld = AShift.Contains(ssLeft) || AShift.Contains(ssRight) || AShift.Contains(ssMiddle);
  if (PtInRect(hotArea, P) && (!buttonHeld || (edit_ && edit_->GetMouseCapture()))) state << cstHot;
  return state;
}

TqvEditBorderStyle TqvCustomEditViewData::GetBorderStyle() {
  if (isInplace_) return ebsNone;
  const TqvEditBorderStyle style = style_->GetBorderStyle();
  return style == ebsUltraFlat || style == ebsOffice11 ? ebsSingle : style;
}

TColor TqvCustomEditViewData::GetBorderColor() {
  const TqvEditBorderStyle style = style_->GetBorderStyle();
  if (style != ebsUltraFlat && style != ebsOffice11) return style_->GetBorderColor();
  const bool highlighted = containerState_.Contains(cstFocused) ||
                           (containerState_.Contains(cstHot) && style_->GetHotTrack()) || (isDesigning_ && enabled_);
  return highlighted ? SelectedBorderColor(style == ebsOffice11) : clBtnShadow;
}

TRect TqvCustomEditViewData::GetBorderExtent() {
  if (isInplace_) return contentOffsets_;
  const bool native = IsNativeStyle(style_->GetLookAndFeel());
  TRect r;
  if (style_->GetTransparentBorder()) {
    r = TRect(2, 2, 2, 2);
  } else if (!style_->HasBorder() || (native && style_->GetNormalStyle()->GetBorderStyle() == ebsNone)) {
    r = TRect();
  } else if (native) {
    r = TRect(2, 2, 2, 2);
  } else {
    const Integer w = GetContainerBorderWidth(TqvContainerBorderStyle(GetBorderStyle()));
    const TqvBorders edges = style_->GetEdges();
    r = TRect(edges.Contains(bLeft) ? w : 0, edges.Contains(bTop) ? w : 0, edges.Contains(bRight) ? w : 0,
              edges.Contains(bBottom) ? w : 0);
  }
  if (HasShadow()) r.Right += 3, r.Bottom += 3;
  return r;
}

TRect TqvCustomEditViewData::GetContentOffsets() {
  if (isInplace_) return contentOffsets_;
  if (!nativeStyle_) return GetBorderExtent();
  if (!style_->GetTransparentBorder() && style_->GetNormalStyle()->GetBorderStyle() == ebsNone) return TRect();
  if (style_->GetTransparentBorder()) return TRect(2, 2, 2, 2);
  const RECT bounds{0, 0, 100, 100};
  RECT content = bounds;
  GetThemeBackgroundContentRect(OpenThemeByType(totEdit), nullptr, 1, 1, &bounds, &content);
  return TRect(content.Left, content.Top, 100 - content.Right, 100 - content.Bottom);
}

TRect TqvCustomEditViewData::GetClientExtent(TqvCustomEditViewInfo* AViewInfo) {
  TRect r = GetBorderExtent();
  if (properties_->GetButtonsLayout() != blNormal && AViewInfo->GetButtonCount() > 0) {
    const TRect offsets = GetContentOffsets();
    r.Left = offsets.Left;
    r.Right = offsets.Right;
  }
  for (Integer i = 0; i < AViewInfo->GetButtonCount(); ++i) {
    TqvEditButtonViewInfo* b = AViewInfo->GetButton(i);
    if (b->GetData().LeftAlignment)
      r.Left = std::max(r.Left, b->GetBounds().Right - bounds_.Left);
    else
      r.Right = std::max(r.Right, bounds_.Right - b->GetBounds().Left);
  }
  return r;
}

void TqvCustomEditViewData::GetColors(TqvCustomEditViewInfo* AViewInfo, TColor& ABackground, TColor& ATextColor) {
  ATextColor = style_->GetTextColor();
  ABackground = style_->GetVisibleColor();
  if (AViewInfo->IsNativeStyle() && !enabled_ && !style_->IsValueAssigned(csvColor)) {
    COLORREF fill;
    if (SUCCEEDED(GetThemeColor(OpenThemeByType(totEdit), 1, AViewInfo->GetNativeState(), TMT_FILLCOLOR, &fill)))
      ABackground = TColor(fill);
  }
}

void TqvCustomEditViewData::StateCalculation(const TRect& ABounds, const TPoint& P, Integer AButton, TShiftState AShift,
                                             TqvCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  AViewInfo->SetContainerState(GetContainerState(ABounds, P, AButton, AShift, AIsMouseEvent));
  // The state just found decides whether the editor is active (focused or hot).
  isActive_ = AViewInfo->GetContainerState().Contains(cstFocused) || AViewInfo->GetContainerState().Contains(cstHot);
  AViewInfo->SetHotState((isDesigning_ || !style_->GetHotTrack() || isInplace_) ? 0 : (isActive_ ? 2 : 1));
  if (edit_) style_ = static_cast<TqvCustomEditStyle*>(edit_->GetStyleForState(AViewInfo->GetContainerState()));
  AViewInfo->SetEditBorderStyle((!isInplace_ && nativeStyle_) ? style_->GetNormalStyle()->GetBorderStyle()
                                                              : GetBorderStyle());
}

void TqvCustomEditViewData::Calculate(TqvCanvas* ACanvas, const TRect& ABounds, const TPoint& P, Integer AButton,
                                      TShiftState AShift, TqvCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  AShift = AShift - TShiftState{ssShift, ssAlt, ssCtrl};
  const TqvEditBorderStyle before = AViewInfo->GetEditBorderStyle();
  StateCalculation(ABounds, P, AButton, AShift, AViewInfo, AIsMouseEvent);
  // A thinner border widens the hot area: the state is found again with it.
  if (!isInplace_ && !nativeStyle_ &&
      GetContainerBorderWidth(TqvContainerBorderStyle(AViewInfo->GetEditBorderStyle())) >
          GetContainerBorderWidth(TqvContainerBorderStyle(before)))
    StateCalculation(ABounds, P, AButton, AShift, AViewInfo, AIsMouseEvent);
  AViewInfo->SetBorderStyle(TqvContainerBorderStyle(AViewInfo->GetEditBorderStyle()));
  AViewInfo->SetBorderWidth(GetContainerBorderWidth(AViewInfo->GetBorderStyle()));
  containerState_ = AViewInfo->GetContainerState();
  AViewInfo->SetProperties(properties_);
  buttonsOnly_ = isInplace_ ? (ABounds.Right != INT_MAX && properties_->GetButtonsLayout() != blNormal)
                            : properties_->GetButtonsLayout() == blButtonsOnly;
  bounds_ = ABounds;
  AViewInfo->SetBounds(ABounds);
  AViewInfo->SetEnabled(enabled_);
  AViewInfo->SetFocused(focused_);
  // The painters leave to a visible inner edit what it shows itself.
  AViewInfo->SetInnerEditVisible(edit_ && edit_->GetInnerEdit() && edit_->GetInnerEdit()->GetControl()->GetVisible());
  AViewInfo->SetDesigning(isDesigning_);
  AViewInfo->SetInplace(isInplace_);
  AViewInfo->SetTransparent(edit_ && edit_->IsTransparentMode());
  AViewInfo->SetDrawOptions(GetDrawOptions());
  AViewInfo->SetEdges(style_->GetEdges());
  AViewInfo->SetFont(style_->IsDirectAccess() ? style_->GetFont() : style_->GetEffectiveFont());
  AViewInfo->SetShadow(!isInplace_ && HasShadow());
  AViewInfo->SetWindowHandle(windowHandle_);
  AViewInfo->SetNativeStyle(nativeStyle_);
  if (nativeStyle_) {
    const TqvContainerState& s = AViewInfo->GetContainerState();
    const bool readOnly = edit_ && edit_->IsEditReadOnly();
    AViewInfo->SetNativeState(s.Contains(cstDisabled)  ? 4
                              : readOnly               ? 6
                              : s.Contains(cstFocused) ? 5
                              : s.Contains(cstHot)     ? 2
                                                       : 1);
  } else {
    AViewInfo->SetNativeState(0);
  }
  AViewInfo->SetBorderExtent(GetBorderExtent());
  AViewInfo->SetBorderRect(Shrunk(bounds_, AViewInfo->GetBorderExtent()));
  AViewInfo->SetTextRect(AViewInfo->GetBorderRect());
  AViewInfo->SetHasContentOffsets(contentOffsets_ != TRect());
  if (!isInplace_) AViewInfo->SetBorderColor(GetBorderColor());
  TColor background, text;
  GetColors(AViewInfo, background, text);
  AViewInfo->SetBackgroundColor(background);
  AViewInfo->SetTextColor(text);
  CalculateButtonsViewInfo(ACanvas, ABounds, P, AButton, AShift, AViewInfo, AIsMouseEvent);
  AViewInfo->SetClientRect(Shrunk(bounds_, GetClientExtent(AViewInfo)));
  // Where the inner edit stands, its text shows: the hint over a clipped text keeps to it.
  AViewInfo->SetInnerEditRect(edit_ && edit_->GetInnerEdit() ? edit_->GetInnerEdit()->GetControl()->GetBoundsRect()
                                                             : AViewInfo->GetClientRect());
  TqvEditPopupBorderStyle popup = style_->GetPopupBorderStyle();
  if (popup == epbsDefault) {
    if (isInplace_) {
      static constexpr TqvEditPopupBorderStyle kByKind[] = {epbsFlat, epbsFrame3D, epbsSingle, epbsSingle};
      popup = kByKind[style_->GetLookAndFeel()->GetKind()];
    } else {
      popup = (AViewInfo->GetEditBorderStyle() == ebsNone || AViewInfo->GetEditBorderStyle() == ebsFlat) ? epbsFlat
                                                                                                         : epbsSingle;
    }
  }
  AViewInfo->SetPopupBorderStyle(popup);
}

void TqvCustomEditViewData::CalculateButtonsViewInfo(TqvCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                                     Integer AButton, TShiftState AShift,
                                                     TqvCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  const TqvEditButtonTransparency transparency = style_->GetButtonTransparency();
  const bool hidden = visibleButtonCount_ == 0 || (!focused_ && transparency == ebtHideInactive) ||
                      (!isActive_ && transparency == ebtHideUnselected);
  const Integer oldPressed = AIsMouseEvent ? AViewInfo->GetPressedButtonIndex() : -1;
  AViewInfo->SetButtonCount(hidden ? 0 : visibleButtonCount_);
  AViewInfo->SetHasButtonPressed(false);
  AViewInfo->SetPressedButtonIndex(-1);
  AViewInfo->SetCalculatedHotButtonIndex(-1);
  leftOuterButton_ = leftInnerButton_ = rightInnerButton_ = rightOuterButton_ = -1;
  if (hidden) return;
  TRect r = Shrunk(ABounds, GetContentOffsets());
  const Integer rowWidth = r.Right - r.Left;
  TqvEditButtons* buttons = properties_->GetButtons();
  bool fontPrepared = false;
  Integer viewIndex = AViewInfo->GetButtonCount() - 1;
  for (Integer i = buttons->GetCount() - 1; i >= 0 && viewIndex >= 0; --i) {
    TqvEditButton* button = buttons->GetItem(i);
    if (!button->GetVisible()) continue;
    if (button->GetKind() == bkText && !fontPrepared && ACanvas) {
      ACanvas->SetFont(style_->GetEffectiveFont());
      AViewInfo->PrepareFont(ACanvas);
      fontPrepared = true;
    }
    TqvEditButtonViewInfo* view = AViewInfo->GetButton(viewIndex);
    view->SetButtonIndex(i);
    view->GetData().ButtonStyle = GetButtonStyle();
    CalculateButtonViewInfo(ACanvas, AViewInfo, r, viewIndex);
    --viewIndex;
  }
  if (buttonsOnly_ && r.Right - r.Left > 0) StretchButtons(AViewInfo, rowWidth, r.Right - r.Left);
  CalculateButtonStates(AViewInfo, P, AButton, AShift, AIsMouseEvent, oldPressed);
  bool hasLeft = leftOuterButton_ >= 0, hasRight = rightOuterButton_ >= 0;
  if (hasLeft) {
    AViewInfo->GetButton(leftOuterButton_)->GetData().LeftEdge = true;
    if (!(buttonsOnly_ && hasRight)) AViewInfo->GetButton(leftInnerButton_)->GetData().RightEdge = true;
  }
  if (hasRight) {
    if (!(buttonsOnly_ && hasLeft)) AViewInfo->GetButton(rightInnerButton_)->GetData().LeftEdge = true;
    AViewInfo->GetButton(rightOuterButton_)->GetData().RightEdge = true;
  }
  if (buttonsOnly_)
    for (auto& b : AViewInfo->GetButtons()) b->GetData().LeftAlignment = false;
}

void TqvCustomEditViewData::CalculateButtonViewInfo(TqvCanvas* ACanvas, TqvCustomEditViewInfo* AViewInfo, TRect& ARect,
                                                    Integer AIndex) {
  TqvEditButtonViewInfo* view = AViewInfo->GetButton(AIndex);
  TqvEditButton* button = properties_->GetButtons()->GetItem(view->GetButtonIndex());
  TqvEditButtonViewInfoData& data = view->GetData();
  data.IsComboDown = AViewInfo->GetButtonCount() == 1 && button->GetKind() == bkDown;
  data.Kind = button->GetKind();
  if (data.Kind == bkText) {
    data.Caption = button->GetCaption();
    data.CaptionColor = button->GetCaptionColor();
    data.DisplayCaption = button->GetDisplayCaption();
  }
  data.Default = button->GetDefault();
  data.Glyph = button->GetGlyph();
  data.LeftAlignment = button->GetLeftAlignment();
  view->SetStretchable(button->GetStretchable());
  view->SetErasesBackground(AViewInfo->ErasesBackground());
  data.GradientButtons = style_->GetGradientButtons();
  data.IsInplace = isInplace_;
  data.NativeStyle = nativeStyle_;
  data.LeftEdge = data.RightEdge = false;
  view->SetWidth(button->GetWidth() > 0 ? button->GetWidth() : AskDefaultButtonWidth(view->GetButtonIndex()));
  const TqvEditButtonTransparency transparency = style_->GetButtonTransparency();
  data.Transparent = transparency == ebtAlways || (transparency == ebtInactive && !isActive_);
  data.BackgroundColor = AViewInfo->GetBackgroundColor();
  CalculateButtonBounds(ACanvas, AViewInfo, ARect, AIndex);
}

void TqvCustomEditViewData::CalculateButtonBounds(TqvCanvas* ACanvas, TqvCustomEditViewInfo* AViewInfo, TRect& ARect,
                                                  Integer AIndex) {
  TqvEditButtonViewInfo* view = AViewInfo->GetButton(AIndex);
  if (IsRectEmpty(ARect)) {
    view->SetBounds(TRect());
    view->SetVisibleBounds(TRect());
    return;
  }
  if (!ACanvas) ACanvas = GetScreenCanvas();
  const Integer w = GetEditButtonWidth(ACanvas, *view);
  const Integer v = std::min(w, ARect.Right - ARect.Left);
  if (view->GetData().LeftAlignment) {
    view->SetBounds(TRect(ARect.Left, ARect.Top, ARect.Left + w, ARect.Bottom));
    view->SetVisibleBounds(TRect(ARect.Left, ARect.Top, ARect.Left + v, ARect.Bottom));
    ARect.Left += v;
    if (leftOuterButton_ < 0) leftOuterButton_ = AIndex;
    leftInnerButton_ = AIndex;
  } else {
    view->SetBounds(TRect(ARect.Right - w, ARect.Top, ARect.Right, ARect.Bottom));
    view->SetVisibleBounds(TRect(ARect.Right - v, ARect.Top, ARect.Right, ARect.Bottom));
    ARect.Right -= v;
    if (rightOuterButton_ < 0) rightOuterButton_ = AIndex;
    rightInnerButton_ = AIndex;
  }
}

void TqvCustomEditViewData::StretchButtons(TqvCustomEditViewInfo* AViewInfo, Integer ARowWidth, Integer AExtra) {
  auto& buttons = AViewInfo->GetButtons();
  const bool anyStretchable = std::any_of(buttons.begin(), buttons.end(), [](auto& b) { return b->IsStretchable(); });
  auto takesPart = [&](const TqvEditButtonViewInfo& b) { return !anyStretchable || b.IsStretchable(); };
  Integer total = 0;
  if (anyStretchable) {
    for (auto& b : buttons)
      if (b->IsStretchable()) total += b->GetBounds().Right - b->GetBounds().Left;
  } else {
    total = ARowWidth - AExtra;
  }
  if (total <= 0) return;
  Integer last = -1;
  for (Integer i = 0; i < Integer(buttons.size()); ++i)
    if (takesPart(*buttons[size_t(i)])) {
      last = i;
      break;
    }
  Integer left = AExtra;
  for (Integer i = Integer(buttons.size()) - 1; i >= 0; --i) {
    TqvEditButtonViewInfo& b = *buttons[size_t(i)];
    if (!takesPart(b)) continue;
    // Measured in bounds as wide as they come, the spare room times a width exceeds 32 bits.
    const Integer grow =
        i == last ? left : Integer(int64_t(AExtra) * (b.GetBounds().Right - b.GetBounds().Left) / total);
    left -= grow;
    if (b.GetData().LeftAlignment) {
      TRect r = b.GetBounds();
      r.Right += grow;
      b.SetBounds(r);
      for (Integer j = i - 1; j >= 0; --j)
        if (buttons[size_t(j)]->GetData().LeftAlignment) buttons[size_t(j)]->MoveBy(TPoint(grow, 0));
    } else {
      TRect r = b.GetBounds();
      r.Left -= grow;
      b.SetBounds(r);
      for (Integer j = i - 1; j >= 0; --j)
        if (!buttons[size_t(j)]->GetData().LeftAlignment) buttons[size_t(j)]->MoveBy(TPoint(-grow, 0));
    }
  }
  for (auto& b : buttons) b->SetVisibleBounds(b->GetBounds());
}

void TqvCustomEditViewData::CalculateButtonStates(TqvCustomEditViewInfo* AViewInfo, const TPoint& P, Integer AButton,
                                                  TShiftState AShift, bool AIsMouseEvent, Integer AOldPressed) {
  const bool leftHeld = AShift.Contains(ssLeft);
  const bool anyHeld = leftHeld || AShift.Contains(ssRight) || AShift.Contains(ssMiddle);
  for (Integer i = 0; i < AViewInfo->GetButtonCount(); ++i) {
    TqvEditButtonViewInfo* view = AViewInfo->GetButton(i);
    TqvEditButton* button = properties_->GetButtons()->GetItem(view->GetButtonIndex());
    const TqvEditButtonState previous = view->GetData().State;
    const bool byData = IsButtonPressed(AViewInfo, i);
    TqvEditButtonState state;
    if (!enabled_ || !button->GetEnabled()) {
      state = ebstDisabled;
    } else if (!byData && (isDesigning_ || !PtInRect(view->GetVisibleBounds(), P))) {
      state = ebstNormal;
    } else {
      const bool reEnter = AButton == 0 && leftHeld && previous == ebstNormal && i == GetCapturedButtonIndex();
      const bool leftPress = AButton == Integer(mbLeft) + 1 && IsLeftButtonShift(AShift);
      const bool stillHeld = previous == ebstPressed && leftHeld;
      if (byData || leftPress || stillHeld || reEnter) AViewInfo->SetHasButtonPressed(true);
      if (!byData && !anyHeld && !reEnter) {
        state = ebstHot;
        AViewInfo->SetCalculatedHotButtonIndex(i);
      } else if (byData || (reEnter && CanPressButton(AViewInfo, i)) ||
                 (IsLeftButtonShift(AShift) && ((leftPress && CanPressButton(AViewInfo, i)) || i == AOldPressed)) ||
                 stillHeld) {
        state = ebstPressed;
        AViewInfo->SetPressedButtonIndex(i);
      } else {
        state = ebstNormal;
      }
    }
    AViewInfo->GetOnGetButtonState()(AViewInfo, i, state);
    view->GetData().State = state;
    CalculateButtonNativeState(*view);
  }
}

void TqvCustomEditViewData::GetEditConstantPartSize(TqvCanvas* ACanvas, const TqvEditSizeProperties&,
                                                    TSize& AMinContentSize, TSize& ASize,
                                                    TqvCustomEditViewInfo* AViewInfo) {
  const TRect& b = AViewInfo->GetBounds();
  const TRect& c = AViewInfo->GetClientRect();
  ASize = TSize{(b.Right - b.Left) - (c.Right - c.Left), (b.Bottom - b.Top) - (c.Bottom - c.Top)};
  Integer height = 0;
  for (auto& button : AViewInfo->GetButtons()) {
    if (button->GetData().Kind == bkGlyph && IsGlyphUsable(button->GetData().Glyph))
      height = std::max(height, button->GetData().Glyph->GetHeight());
    else if (isInplace_ && button->GetData().Kind == bkText && ACanvas)
      height = std::max(height, ACanvas->TextHeight(button->GetData().Caption));
  }
  if (height > 0) {
    const TRect offsets = GetContentOffsets();
    height += offsets.Top + offsets.Bottom + GetEditButtonBorderWidth(ACanvas, GetButtonStyle(), nativeStyle_);
  }
  AMinContentSize = TSize{0, std::max(0, height - ASize.cy)};
}

void TqvCustomEditViewData::GetEditConstantSize(TqvCanvas* ACanvas, const TqvEditSizeProperties& AEditSizeProps,
                                                TSize& AMinContentSize, TSize& ASize,
                                                TqvCustomEditViewInfo* AViewInfo) {
  std::unique_ptr<TqvCustomEditViewInfo> own;
  if (!AViewInfo) {
    own = std::make_unique<TqvCustomEditViewInfo>();
    AViewInfo = own.get();
    Calculate(ACanvas, TRect(0, 0, INT_MAX, INT_MAX), TPoint(-1, -1), 0, {}, AViewInfo, false);
  }
  GetEditConstantPartSize(ACanvas, AEditSizeProps, AMinContentSize, ASize, AViewInfo);
}

void TqvCustomEditViewData::GetEditContentSizeEx(TqvCanvas* ACanvas, const Variant& AEditValue,
                                                 const TqvEditSizeProperties& AEditSizeProps, TSize& ASize) {
  if (properties_->GetButtonsLayout() != blNormal) {
    ACanvas->SetFont(style_->GetEffectiveFont());
    ASize = TSize{0, GetContentSizeCorrection().cy + ACanvas->TextHeight("Zg")};
    return;
  }
  GetEditContentSize(ACanvas, AEditValue, AEditSizeProps, ASize);
}

void TqvCustomEditViewData::GetEditSize(TqvCanvas* ACanvas, const Variant& AEditValue,
                                        TqvEditSizeProperties& AEditSizeProps, TSize& ASize) {
  TSize constant{0, 0}, minContent{0, 0};
  GetEditConstantSize(ACanvas, AEditSizeProps, minContent, constant, nullptr);
  TqvEditSizeProperties props = AEditSizeProps;
  if (props.Width >= 0) props.Width = std::max(0, props.Width - constant.cx);
  TSize content{0, 0};
  GetEditContentSizeEx(ACanvas, AEditValue, props, content);
  EnlargeSize(content, minContent);
  ASize = TSize{AEditSizeProps.Width >= 0 ? AEditSizeProps.Width : constant.cx + content.cx, constant.cy + content.cy};
  if (!isInplace_ && edit_) ApplySizeConstraints(ASize);
}

void TqvCustomEditViewData::ApplySizeConstraints(TSize& ASize) {
  TSizeConstraints* c = edit_->GetConstraints();
  if (c->GetMaxHeight() > 0) ASize.cy = std::min(ASize.cy, Integer(c->GetMaxHeight()));
  if (c->GetMinHeight() > 0) ASize.cy = std::max(ASize.cy, Integer(c->GetMinHeight()));
  if (c->GetMaxWidth() > 0) ASize.cx = std::min(ASize.cx, Integer(c->GetMaxWidth()));
  if (c->GetMinWidth() > 0) ASize.cx = std::max(ASize.cx, Integer(c->GetMinWidth()));
}
