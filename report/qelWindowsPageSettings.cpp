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

// A size the page cannot be given: the window stays open with the values typed.
VELMORA_EXCEPTION(EPageSettingsError, Exception)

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

// A page needs a paper of some length, and room on it between its margins: without either its
// objects have no place and the page prints as nothing.
void CheckRoom(Extended Paper, Extended Before, Extended After, const String& Length, const String& Margins) {
  if (Paper <= 0) throw EPageSettingsError("The paper " + Length + " must be more than 0");
  if (Before + After >= Paper)
    throw EPageSettingsError("The " + Margins + " margins leave no room on the paper's " + Length);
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

Extended TqelPageSettingsForm::PageLength(TEdit* Edit, const char* Name) const {
  return qelDrawableLength(Name, FromUnits(Edit), kqelMillimetre);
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
  // A size too large to draw is refused before the printer keeps it for the pages made later.
  const Extended width = PageLength(WidthE, "PaperWidth"), height = PageLength(HeightE, "PaperHeight");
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
  auto refuse = [&](const Exception& e) {
    CanClose = false;
    Application->ShowException(e);
  };
  try {
    ApplyToPage();
  } catch (const EConvertError& e) {
    refuse(e);
  } catch (const TqelInvalidLengthException& e) {
    refuse(e);
  } catch (const EPageSettingsError& e) {
    refuse(e);
  }
}

void TqelPageSettingsForm::ApplyToPage() {
  // Every value is read and checked before the page changes, so a text that is no number, a
  // length too large to draw, or a size with no room, changes nothing.
  const Extended width = PageLength(WidthE, "PaperWidth"), height = PageLength(HeightE, "PaperHeight");
  const Extended left = PageLength(MarginLeftE, "LeftMargin"), top = PageLength(MarginTopE, "TopMargin");
  const Extended right = PageLength(MarginRightE, "RightMargin");
  const Extended bottom = PageLength(MarginBottomE, "BottomMargin");
  CheckRoom(width, left, right, "width", "left and right");
  CheckRoom(height, top, bottom, "height", "top and bottom");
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
