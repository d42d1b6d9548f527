// Style presets: one step that restyles the bar and every header present through their setters.

#include "controls/navbar/Zembar.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

void PlainFont(TFont* Font, TColor Color = clWindowText) {
  Font->SetName("MS Sans Serif");
  Font->SetSize(8);
  Font->SetStyle({});
  Font->SetColor(Color);
}

void SolidBackground(TfepCustomBackground* B, TColor Color) {
  B->SetColor(Color);
  B->SetStyle(btSolid);
  B->SetGrayscale(false);
}

void Pen(TPen* P, TColor Color, Integer Width = 1) {
  P->SetColor(Color);
  P->SetMode(pmCopy);
  P->SetStyle(psSolid);
  P->SetWidth(Width);
}

// The settings the Outlook and Office bases share.
void OutlookSettings(TfepBarSettings* S) {
  S->SetAlignment(taCenter);
  S->SetButtonStyle(bsLarge);
  S->SetButtonView(bvNormal);
  S->SetCaptionStyle(csButtonStyle);
  S->SetColor(clBtnFace);
  S->SetDistance(0);
  S->SetGlyphTop(10);
  S->SetHeight(22);
  S->SetSize(1, 60);
  S->SetSize(2, 60);
  S->SetSize(3, 30);
  S->SetPicLabDistance(1);
}

void HeaderBase(TfepHeader* H, TColor Background, Word FirstButtonTop, TfepHeaderOptions Options, bool Glyph) {
  SolidBackground(H->GetBackground(), Background);
  H->SetFirstButtonTop(FirstButtonTop);
  H->SetMargin(4);
  H->SetOptions(Options);
  H->SetSpacing(2);
  H->SetTransparent(false);
  H->GetGlyph()->SetVisible(Glyph);
}

void TransparentHeaders(TZembar* Bar, Byte Alpha) {
  for (Integer i = 0; i < Bar->GetHeaderCount(); ++i) {
    TfepBackground* b = Bar->GetHeader(i)->GetBackground();
    b->SetAlphaBlend(Alpha);
    b->SetStyle(btTransparent);
    b->SetColor(clWhite);
  }
}

}  // namespace

void TZembar::PresetBar(TBevelCut Inner, bool Flat, TfepViewStyle View) {
  SetBevelInner(Inner);
  SetBevelOuter(bvLowered);
  SetBevelWidth(1);
  SetBorderStyle(bsNone);
  SetBorderWidth(0);
  SetCommonStyle(true);
  SetFlat(Flat);
  SetViewStyle(View);
}

void TZembar::OutlookBase(TColor B, TColor F, Word T) {
  SolidBackground(background_.get(), B);
  PresetBar(bvLowered, false, vsOutlook);
  SetScrollBoxSize(15);
  SetScrollView(ssNormal);
  SetOptions(options_ - TfepBarOptions{boActivateToolBoxScroller});
  OutlookSettings(settings_.get());
  PlainFont(settings_->GetFont());
  PlainFont(settings_->GetHighlightFont());
  PlainFont(settings_->GetButtonFont(), F);
  PlainFont(settings_->GetButtonHighlightFont(), F);
  for (Integer i = 0; i < GetHeaderCount(); ++i) HeaderBase(GetHeader(i), B, T, {hoButtonDown}, false);
}

void TZembar::OfficeBase() {
  SolidBackground(background_.get(), clSilver);
  PresetBar(bvNone, true, vsOutlook);
  SetScrollBoxSize(15);
  SetScrollView(ssNormal);
  SetOptions(options_ - TfepBarOptions{boActivateToolBoxScroller});
  OutlookSettings(settings_.get());
  for (TFont* f : {settings_->GetFont(), settings_->GetHighlightFont(), settings_->GetButtonFont(),
                   settings_->GetButtonHighlightFont()})
    PlainFont(f);
  for (Integer i = 0; i < GetHeaderCount(); ++i)
    HeaderBase(GetHeader(i), clSilver, 10, {hoActivateOnSelect, hoButtonDown}, false);
}

void TZembar::ExplorerBase(TColor B, TColor P, Word T, bool WhiteFonts, bool CaptionBorder) {
  SolidBackground(background_.get(), B);
  PresetBar(bvNone, true, vsExplorerBar);
  SetOptions(options_ - TfepBarOptions{boExplorerBorder});
  for (Integer i = 1; i <= 5; ++i) border_->SetWidth(i, 5);
  TfepBarSettings* s = settings_.get();
  s->SetAlignment(taLeftJustify);
  s->SetButtonStyle(bsLarge);
  s->SetButtonView(bvExplorer);
  s->SetCaptionStyle(csCustomDraw);
  s->SetColor(clBtnFace);
  s->SetDistance(0);
  s->SetGlyphTop(10);
  s->SetHeight(25);
  s->SetSize(1, 60);
  s->SetSize(2, 60);
  s->SetSize(3, 30);
  s->SetPicLabDistance(3);
  s->SetExplorerAddOn(15);
  SolidBackground(s->GetButtonBackground(1), clBtnFace);
  Pen(s->GetHeaderPen(), P);
  Pen(s->GetCaptionPen(), clBtnFace);
  s->GetStatusButton()->SetColor(1, clBlack);
  s->GetStatusButton()->SetTransparent(true);
  s->GetStatusButton()->SetColor(3, clBtnFace);
  for (TFont* f : {s->GetFont(), s->GetHighlightFont(), s->GetButtonFont(), s->GetButtonHighlightFont()}) PlainFont(f);
  for (TFont* f : {s->GetFont(), s->GetHighlightFont()}) {
    if (WhiteFonts) f->SetColor(clWhite);
    f->SetStyle({fsBold});
  }
  TfepHeaderOptions options{hoButtonDown, hoDrawBorder, hoRoundedHeader, hoShowStatusButton};
  if (CaptionBorder) options << hoDrawCaptionBorder;
  for (Integer i = 0; i < GetHeaderCount(); ++i) {
    TfepHeader* h = GetHeader(i);
    HeaderBase(h, B, T, options, true);
    h->GetBackground()->SetStyle(btTransparent);
  }
}

void TZembar::SetPreSet(TfepPreSet Value) {
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  preSet_ = Value;
  TfepBarSettings* s = settings_.get();
  auto toolBox = [&] {
    s->SetAlignment(taLeftJustify);
    s->SetButtonStyle(bsSmall);
    s->SetButtonView(bvToolBox);
    s->SetSize(3, 25);
    s->SetHeight(19);
    SetScrollView(ssToolBox);
  };
  switch (Value) {
    case psOutlook: OutlookBase(clGray, clWhite, 10); break;
    case psFlatOutlook:
      OutlookBase(clGray, clWhite, 10);
      SetBevelInner(bvNone);
      SetFlat(true);
      break;
    case psOutlookExpress:
      OutlookBase(clGray, clWhite, 10);
      SetBevelInner(bvNone);
      SetFlat(true);
      SetScrollView(ssExpress);
      s->SetButtonView(bvToolBox);
      SetOptions(options_ + TfepBarOptions{boActivateToolBoxScroller});
      break;
    case psOffice: OfficeBase(); break;
    case psOfficeXP:
    case psOffice2000:
      OfficeBase();
      s->SetButtonView(Value == psOfficeXP ? bvWindowsXP : bvWindows2000);
      s->GetXPColors()->Reset();
      break;
    case psToolBox:
      OutlookBase(clSilver, clGray, 2);
      toolBox();
      break;
    case psFlatToolBox:
      OutlookBase(clSilver, clGray, 2);
      SetBevelInner(bvNone);
      SetFlat(true);
      toolBox();
      break;
    case psExplorerBar:
      ExplorerBase(TColor(0xAB8A76), clBtnFace, 10, false, true);
      s->SetButtonStyle(bsSmall);
      s->SetButtonView(bvNormal);
      TransparentHeaders(this, 70);
      break;
    case psExplorerBarXP: ExplorerBarXP(); break;
    case psExplorerBar2000:
      ExplorerBase(clNavy, clWhite, 10, true, false);
      s->SetButtonStyle(bsSmall);
      s->SetButtonView(bvWindows2000);
      s->GetXPColors()->SetBorderColor(clWhite);
      s->GetButtonFont()->SetColor(clWhite);
      s->GetButtonHighlightFont()->SetColor(clWhite);
      Pen(s->GetHeaderPen(), clWhite, 2);
      TransparentHeaders(this, 150);
      break;
  }
  onAfterChangeStyle_(this, Value);
}

void TZembar::ExplorerBarXP() {
  ExplorerBase(clWhite, clGray, 10, true, false);
  background_->SetAlphaBlend(255);
  background_->SetStyle(btGradient);
  background_->GetGradient()->SetBeginColor(TColor(0xE99F7B));
  background_->GetGradient()->SetEndColor(TColor(0xD67764));
  TfepBarSettings* s = settings_.get();
  s->SetButtonStyle(bsSmall);
  s->SetButtonView(bvExplorer);
  s->SetPicLabDistance(3);
  s->GetStatusButton()->SetColor(1, TColor(0xFFF9D7));
  s->GetStatusButton()->SetColor(3, TColor(0xEA9361));
  s->GetStatusButton()->SetTransparent(true);
  for (Integer i = 1; i <= 4; ++i) {
    TfepButtonBackground* b = s->GetButtonBackground(i);
    b->SetAlphaBlend(255);
    SolidBackground(b, i == 1 ? TColor(0xCC5E2E) : TColor(0x9F4406));
    b->GetGradient()->SetBeginColor(TColor(0x9F4406));
    b->GetGradient()->SetEndColor(TColor(0xCC5E2E));
    b->GetGradient()->SetDrawStyle(gtLeftToRight);
  }
  TransparentHeaders(this, 50);
}
