#include <cmath>
#include <limits>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Format.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassStyles.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassViews.h"
#include "report/qelClassSubreport.h"
#include "report/qelPrinter.h"
#include "report/qelRes.h"
#include "report/qelXML.h"

VCL_IMPLEMENT_CLASS(TqelPage)
VCL_IMPLEMENT_CLASS(TqelReportPage)
VCL_IMPLEMENT_CLASS(TqelDataPage)

namespace {

constexpr Integer kA4Paper = 9;

double RoundedToEightDecimals(double value) { return std::nearbyint(value * 1e8) / 1e8; }

// A size or margin read from a file must be a number whose length in pixels fits an Integer:
// anything else (infinite, NaN, 1e300) cannot be drawn or printed, so the file is malformed.
double ReadableLength(const TqelComponent* Page, double Value) {
  if (Page->IsLoading() && !(std::fabs(Value) * kqelMillimetre <= std::numeric_limits<Integer>::max()))
    throw TqelInvalidXMLException();
  return Value;
}

}  // namespace

void TqelPage::DescribePublished(TPublishedInfo& P) {
  P.Property("Font", &TqelPage::GetFont, &TqelPage::SetFont).Stored([](TqelPage* p) { return !p->IsParentFont(); });
  P.Property("Visible", &TqelPage::IsVisible, &TqelPage::SetVisible).Default(true);
}

// ---------------------------------------------------------------------------------------------
// TqelReportPage

TqelReportPage::TqelReportPage(TComponent* AOwner)
    : TqelPage(AOwner),
      bin_(kBinAuto),
      binOtherPages_(kBinAuto),
      columnPositions_(std::make_unique<TStringList>()),
      hGuides_(std::make_unique<TStringList>()),
      vGuides_(std::make_unique<TStringList>()),
      background_(std::make_unique<TqelView>(nullptr)),
      backPicture_(std::make_unique<TPicture>()) {
  SetPaperSize(kA4Paper);
}

TqelReportPage::~TqelReportPage() {
  if (subReport_) subReport_->SetPage(nullptr);
}

void TqelReportPage::DescribePublished(TPublishedInfo& P) {
  using C = TqelReportPage;
  P.Property("PaperWidth", &C::GetPaperWidth, &C::SetPaperWidth);
  P.Property("PaperHeight", &C::GetPaperHeight, &C::SetPaperHeight);
  P.Property("PaperSize", &C::GetPaperSize, &C::SetPaperSize).Default(0);
  P.Property("Orientation", &C::GetOrientation, &C::SetOrientation).Default(poPortrait);
  P.Property("Bin", &C::GetBin, &C::SetBin).Default(kBinAuto);
  P.Property("BinOtherPages", &C::GetBinOtherPages, &C::SetBinOtherPages).Default(kBinAuto);
  P.Property("Duplex", &C::GetDuplex, &C::SetDuplex).Default(dmNone);
  P.Property("LeftMargin", &C::GetLeftMargin, &C::SetLeftMargin);
  P.Property("RightMargin", &C::GetRightMargin, &C::SetRightMargin);
  P.Property("TopMargin", &C::GetTopMargin, &C::SetTopMargin);
  P.Property("BottomMargin", &C::GetBottomMargin, &C::SetBottomMargin);
  P.Property("MirrorMargins", &C::IsMirrorMargins, &C::SetMirrorMargins).Default(false);
  P.Property("Columns", &C::GetColumns, &C::SetColumns).Default(0);
  P.Property("ColumnWidth", &C::GetColumnWidth, &C::SetColumnWidth);
  P.Property("ColumnPositions", &C::GetColumnPositions, &C::SetColumnPositions);
  P.Property("BackPicture", &C::GetBackPicture, &C::SetBackPicture);
  P.Property("Color", &C::GetColor, &C::SetColor).Default(clTransparent);
  P.Property("Frame", &C::GetFrame, &C::SetFrame);
  P.Property("DataSet", &C::GetDataSet, &C::SetDataSet);
  P.Property("DataSetName", &C::GetDataSetName, &C::SetDataSetName);
  P.Property("EndlessHeight", &C::IsEndlessHeight, &C::SetEndlessHeight).Default(false);
  P.Property("EndlessWidth", &C::IsEndlessWidth, &C::SetEndlessWidth).Default(false);
  P.Property("LargeDesignHeight", &C::IsLargeDesignHeight, &C::SetLargeDesignHeight).Default(false);
  P.Property("PrintIfEmpty", &C::IsPrintIfEmpty, &C::SetPrintIfEmpty).Default(true);
  P.Property("PrintOnPreviousPage", &C::IsPrintOnPreviousPage, &C::SetPrintOnPreviousPage).Default(false);
  P.Property("ResetPageNumbers", &C::IsResetPageNumbers, &C::SetResetPageNumbers).Default(false);
  P.Property("TitleBeforeHeader", &C::IsTitleBeforeHeader, &C::SetTitleBeforeHeader).Default(true);
  P.Property("OutlineText", &C::GetOutlineText, &C::SetOutlineText);
  P.Property("HGuides", &C::GetHGuides, &C::SetHGuides);
  P.Property("VGuides", &C::GetVGuides, &C::SetVGuides);
  P.Property("OnAfterPrint", &C::GetOnAfterPrint, &C::SetOnAfterPrint);
  P.Property("OnBeforePrint", &C::GetOnBeforePrint, &C::SetOnBeforePrint);
  P.Property("OnManualBuild", &C::GetOnManualBuild, &C::SetOnManualBuild);
}

String TqelReportPage::GetDescription() { return Resources()->GetText("obRepPage"); }

void TqelReportPage::SetDefaults() {
  leftMargin_ = rightMargin_ = topMargin_ = bottomMargin_ = 10;
  if (TqelCustomPrinter* printer = ReportPrinters()->CurrentPrinter()) {
    paperSize_ = printer->GetPaperNumber();
    paperWidth_ = printer->GetSheetWidth();
    paperHeight_ = printer->GetSheetHeight();
    orientation_ = printer->GetSheetOrientation();
  }
  UpdateSize();
}

void TqelReportPage::UpdateSize() {
  SetWidth(std::nearbyint(paperWidth_ * kqelMillimetre));
  SetHeight(std::nearbyint(paperHeight_ * kqelMillimetre));
}

void TqelReportPage::SetPaperDimensions(double Width, double Height) {
  paperWidth_ = Width;
  paperHeight_ = Height;
  UpdateSize();
}

void TqelReportPage::SetPaperWidth(double Value) {
  paperWidth_ = RoundedToEightDecimals(ReadableLength(this, Value));
  paperSize_ = kPaperCustom;
  UpdateSize();
}

void TqelReportPage::SetPaperHeight(double Value) {
  paperHeight_ = RoundedToEightDecimals(ReadableLength(this, Value));
  paperSize_ = kPaperCustom;
  UpdateSize();
}

void TqelReportPage::SetLeftMargin(double Value) { leftMargin_ = ReadableLength(this, Value); }

void TqelReportPage::SetRightMargin(double Value) { rightMargin_ = ReadableLength(this, Value); }

void TqelReportPage::SetTopMargin(double Value) { topMargin_ = ReadableLength(this, Value); }

void TqelReportPage::SetBottomMargin(double Value) { bottomMargin_ = ReadableLength(this, Value); }

void TqelReportPage::SetPaperSize(Integer Value) {
  paperSize_ = Value;
  Extended width, height;
  // A stored design holds its paper's width and height as they are.
  if (!IsLoading() && Value < kPaperCustom && GetPaperDimensions(Value, width, height)) {
    if (orientation_ == poLandscape) std::swap(width, height);
    paperWidth_ = width;
    paperHeight_ = height;
  }
  UpdateSize();
}

void TqelReportPage::SetOrientation(TPrinterOrientation Value) {
  if (Value != orientation_ && !IsLoading()) {
    std::swap(paperWidth_, paperHeight_);
    const double left = leftMargin_, right = rightMargin_, top = topMargin_, bottom = bottomMargin_;
    // The margins turn with the paper: a quarter turn one way, then back.
    if (Value == poLandscape) {
      leftMargin_ = top, rightMargin_ = bottom, topMargin_ = right, bottomMargin_ = left;
    } else {
      leftMargin_ = bottom, rightMargin_ = top, topMargin_ = left, bottomMargin_ = right;
    }
    UpdateSize();
  }
  orientation_ = Value;
}

void TqelReportPage::SetColumns(Integer Value) {
  columns_ = Value;
  columnPositions_->Clear();
  if (Value <= 0) return;
  columnWidth_ = (paperWidth_ - leftMargin_ - rightMargin_) / Value;
  for (Integer i = 0; i < Value; ++i) columnPositions_->Add(FloatToStrF(i * columnWidth_, ffGeneral, 15, 0));
}

void TqelReportPage::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove) dataSet_.Removed(AComponent);
}

double TqelReportPage::PrintableWidth() const { return (paperWidth_ - leftMargin_ - rightMargin_) * kqelMillimetre; }

double TqelReportPage::PrintableHeight() const { return (paperHeight_ - topMargin_ - bottomMargin_) * kqelMillimetre; }

void TqelReportPage::AlignChildren() {
  const double printableWidth = PrintableWidth();
  const double printableHeight = PrintableHeight();
  SetWidth(printableWidth);
  SetHeight(printableHeight);
  inherited::AlignChildren();
  for (TqelComponent* child : GetObjects()) {
    auto* band = dynamic_cast<TqelBand*>(child);
    if (!band) continue;
    if (band->IsVertical())
      band->SetHeight(printableHeight - band->GetTop());
    else
      band->SetWidth(printableWidth - band->GetLeft());
    band->AlignChildren();
  }
  UpdateSize();
}

TColor TqelReportPage::GetColor() const { return background_->GetColor(); }

void TqelReportPage::SetColor(TColor Value) { background_->SetColor(Value); }

TqelFrame* TqelReportPage::GetFrame() const { return background_->GetFrame(); }

void TqelReportPage::SetFrame(TqelFrame* Value) { background_->SetFrame(Value); }

void TqelReportPage::DrawBackground(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) {
  background_->SetBounds(0, 0, PrintableWidth(), PrintableHeight());
  background_->PrepareDraw(Canvas, ScaleX, ScaleY, OffsetX + leftMargin_ * kqelMillimetre * ScaleX,
                           OffsetY + topMargin_ * kqelMillimetre * ScaleY);
  background_->FillBackground();
  if (TGraphic* picture = backPicture_->GetGraphic(); picture && !picture->GetEmpty())
    Canvas->StretchDraw(TRect(background_->GetX(), background_->GetY(), background_->GetX1(), background_->GetY1()),
                        picture);
  background_->DrawBorder();
}

TqelComponent* TqelReportPage::FindBand(TClass BandClass) const {
  for (TqelComponent* child : GetObjects())
    if (child->InheritsFrom(BandClass)) return child;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TqelDataPage

TqelDataPage::TqelDataPage(TComponent* AOwner) : TqelPage(AOwner) {
  SetWidth(1000);
  SetHeight(1000);
}

void TqelDataPage::DescribePublished(TPublishedInfo& P) {
  P.Property("Left", &TqelDataPage::GetLeft, &TqelDataPage::SetLeft);
  P.Property("Top", &TqelDataPage::GetTop, &TqelDataPage::SetTop);
  P.Property("Width", &TqelDataPage::GetWidth, &TqelDataPage::SetWidth);
  P.Property("Height", &TqelDataPage::GetHeight, &TqelDataPage::SetHeight);
}

String TqelDataPage::GetDescription() { return Resources()->GetText("obDataPage"); }
