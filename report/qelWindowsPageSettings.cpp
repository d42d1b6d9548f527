#include <memory>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/qelClassComponents.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassReport.h"
#include "report/qelClassDialogPage.h"
#include "report/qelPrinter.h"
#include "report/qelRes.h"
#include "report/qelUtils.h"
#include "report/qelWindows.h"

VCL_IMPLEMENT_CLASS(TqelPageSettingsForm)

namespace {

constexpr Integer kUnitsInches = 1;
constexpr Extended kMillimetresPerInch = 25.4;
constexpr Extended kMillimetresPerCentimetre = 10;

// Millimetres per displayed unit: centimetres stand in for pixels and characters, and for a unit
// the settings name that the window does not know, which would otherwise show the sizes as 0 and
// store 0 over them on OK.
Extended MillimetresPerUnit(Integer units) {
  return units == kUnitsInches ? kMillimetresPerInch : kMillimetresPerCentimetre;
}

String UnitText(Integer units) { return Resources()->GetText(units == kUnitsInches ? "uInch" : "uCm"); }

// The printer whose papers the window lists and whose view parameters it sets.
TqelCustomPrinter* PageSettingsPrinter() {
  TqelCustomPrinter* printer = ReportPrinters()->CurrentPrinter();
  if (!printer) throw EInvalidOperation("No printer is available for the page settings");
  return printer;
}

}  // namespace

void TqelPageSettingsForm::DescribePublished(TPublishedInfo& P) {
  using F = TqelPageSettingsForm;
  P.Field("SizeL", &F::SizeL);
  P.Field("WidthL", &F::WidthL);
  P.Field("HeightL", &F::HeightL);
  P.Field("WidthE", &F::WidthE);
  P.Field("HeightE", &F::HeightE);
  P.Field("SizeCB", &F::SizeCB);
  P.Field("UnitL1", &F::UnitL1);
  P.Field("UnitL2", &F::UnitL2);
  P.Field("OrientationL", &F::OrientationL);
  P.Field("PortraitRB", &F::PortraitRB);
  P.Field("LandscapeRB", &F::LandscapeRB);
  P.Field("PortraitImg", &F::PortraitImg);
  P.Field("LandscapeImg", &F::LandscapeImg);
  P.Field("MarginsL", &F::MarginsL);
  P.Field("LeftL", &F::LeftL);
  P.Field("TopL", &F::TopL);
  P.Field("RightL", &F::RightL);
  P.Field("BottomL", &F::BottomL);
  P.Field("MarginLeftE", &F::MarginLeftE);
  P.Field("MarginTopE", &F::MarginTopE);
  P.Field("MarginRightE", &F::MarginRightE);
  P.Field("MarginBottomE", &F::MarginBottomE);
  P.Field("UnitL3", &F::UnitL3);
  P.Field("UnitL4", &F::UnitL4);
  P.Field("UnitL5", &F::UnitL5);
  P.Field("UnitL6", &F::UnitL6);
  P.Field("OtherL", &F::OtherL);
  P.Field("ApplyToCurRB", &F::ApplyToCurRB);
  P.Field("ApplyToAllRB", &F::ApplyToAllRB);
  P.Field("OKB", &F::OKB);
  P.Field("CancelB", &F::CancelB);
  P.Method("FormCreate", &F::FormCreate);
  P.Method("FormShow", &F::FormShow);
  P.Method("FormKeyDown", &F::FormKeyDown);
  P.Method("FormCloseQuery", &F::FormCloseQuery);
  P.Method("OrientationClick", &F::OrientationClick);
  P.Method("SizeCBClick", &F::SizeCBClick);
  P.Method("SizeEChange", &F::SizeEChange);
}

void TqelPageSettingsForm::FormCreate(TObject*) {
  TqelResources* texts = Resources();
  SetCaption(texts->GetTextById(400));
  WidthL->SetCaption(texts->GetTextById(401));
  HeightL->SetCaption(texts->GetTextById(402));
  SizeL->SetCaption(texts->GetTextById(403));
  OrientationL->SetCaption(texts->GetTextById(404));
  LeftL->SetCaption(texts->GetTextById(405));
  TopL->SetCaption(texts->GetTextById(406));
  RightL->SetCaption(texts->GetTextById(407));
  BottomL->SetCaption(texts->GetTextById(408));
  MarginsL->SetCaption(texts->GetTextById(409));
  PortraitRB->SetCaption(texts->GetTextById(410));
  LandscapeRB->SetCaption(texts->GetTextById(411));
  OtherL->SetCaption(texts->GetTextById(412));
  ApplyToCurRB->SetCaption(texts->GetTextById(413));
  ApplyToAllRB->SetCaption(texts->GetTextById(414));
  OKB->SetCaption(texts->GetTextById(1));
  CancelB->SetCaption(texts->GetTextById(2));
}

String TqelPageSettingsForm::ToUnits(Extended Millimetres) const {
  return FloatToStrShort(Millimetres / MillimetresPerUnit(units_));
}

Extended TqelPageSettingsForm::FromUnits(TEdit* Edit) const {
  return StrToFloatAny(Edit->GetText()) * MillimetresPerUnit(units_);
}

void TqelPageSettingsForm::FormShow(TObject*) {
  {
    std::unique_ptr<TCustomIniFile> settings(report_->GetIniFileObject());
    units_ = settings->ReadInteger("Form.TqelDesignerForm", "Units", 0);
  }
  auto updating = RaiseFlag(updating_);
  for (TLabel* label : {UnitL1, UnitL2, UnitL3, UnitL4, UnitL5, UnitL6}) label->SetCaption(UnitText(units_));
  TqelCustomPrinter* printer = PageSettingsPrinter();
  // In the printer's order: an entry's paper is the one at its position (names may repeat).
  SizeCB->GetItems()->Assign(printer->GetPaperList());
  Integer index = printer->IndexOfPaperNumber(page_->GetPaperSize());
  SizeCB->SetItemIndex(index >= 0 ? index : printer->IndexOfPaperNumber(kPaperCustom));
  WidthE->SetText(ToUnits(page_->GetPaperWidth()));
  HeightE->SetText(ToUnits(page_->GetPaperHeight()));
  const bool portrait = page_->GetOrientation() == poPortrait;
  shownOrientation_ = page_->GetOrientation();
  PortraitRB->SetChecked(portrait);
  LandscapeRB->SetChecked(!portrait);
  MarginLeftE->SetText(ToUnits(page_->GetLeftMargin()));
  MarginTopE->SetText(ToUnits(page_->GetTopMargin()));
  MarginRightE->SetText(ToUnits(page_->GetRightMargin()));
  MarginBottomE->SetText(ToUnits(page_->GetBottomMargin()));
  OrientationClick(this);
}

void TqelPageSettingsForm::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (Key == VK_F1) Resources()->ShowHelp(this);
}

void TqelPageSettingsForm::OrientationClick(TObject*) {
  PortraitImg->SetVisible(PortraitRB->GetChecked());
  LandscapeImg->SetVisible(LandscapeRB->GetChecked());
  SizeCBClick(this);
}

void TqelPageSettingsForm::ShowPaperSize(Extended Width, Extended Height) {
  WidthE->SetText(ToUnits(Width));
  HeightE->SetText(ToUnits(Height));
}

void TqelPageSettingsForm::SizeCBClick(TObject*) {
  if (updating_) return;
  auto updating = RaiseFlag(updating_);
  TqelCustomPrinter* printer = PageSettingsPrinter();
  const Integer paper = printer->PaperNumberAt(SizeCB->GetItemIndex());
  const Extended width = FromUnits(WidthE), height = FromUnits(HeightE);
  const TPrinterOrientation orientation = PortraitRB->GetChecked() ? poPortrait : poLandscape;
  // A custom size turned to the other orientation exchanges its two values (choosing the custom
  // size in the list keeps them as typed); a standard paper takes the printer's size for the
  // orientation.
  if (paper == kPaperCustom && orientation != shownOrientation_)
    printer->ApplyPaper(paper, orientation, height, width);
  else
    printer->ApplyPaper(paper, orientation, width, height);
  shownOrientation_ = orientation;
  ShowPaperSize(printer->GetSheetWidth(), printer->GetSheetHeight());
}

void TqelPageSettingsForm::SizeEChange(TObject*) {
  if (!updating_) SizeCB->SetItemIndex(0);
}

void TqelPageSettingsForm::FormCloseQuery(TObject*, bool& CanClose) {
  if (GetModalResult() != mrOk) return;
  try {
    ApplyToPage();
  } catch (const EConvertError& e) {
    CanClose = false;
    Application->ShowException(e);
  }
}

void TqelPageSettingsForm::ApplyToPage() {
  // Every value is read before the page changes, so a text that is no number changes nothing.
  const Extended width = FromUnits(WidthE), height = FromUnits(HeightE);
  const Extended left = FromUnits(MarginLeftE), top = FromUnits(MarginTopE);
  const Extended right = FromUnits(MarginRightE), bottom = FromUnits(MarginBottomE);
  const Integer paper = PageSettingsPrinter()->PaperNumberAt(SizeCB->GetItemIndex());
  page_->SetOrientation(PortraitRB->GetChecked() ? poPortrait : poLandscape);
  page_->SetPaperWidth(width);
  page_->SetPaperHeight(height);
  page_->SetPaperSize(paper);
  page_->SetLeftMargin(left);
  page_->SetTopMargin(top);
  page_->SetRightMargin(right);
  page_->SetBottomMargin(bottom);
  page_->AlignChildren();
}
