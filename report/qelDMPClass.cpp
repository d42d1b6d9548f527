#include "report/qelDMPClass.h"

#include <cmath>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Units.h"
#include "report/qelDiffTextInternal.h"
#include "report/qelDsgnIntf.h"
#include "report/qelRes.h"
#include "report/qelXML.h"

VCL_IMPLEMENT_CLASS(TqelDMPMemoView)
VCL_IMPLEMENT_CLASS(TqelDMPLineView)
VCL_IMPLEMENT_CLASS(TqelDMPCommand)
VCL_IMPLEMENT_CLASS(TqelDMPPage)

namespace {

// The object registry's images of the three objects.
constexpr Integer kDMPTextImage = 2, kDMPLineImage = 5, kDMPCommandImage = 21;

// Whole cells of Unit in Value: rounded to the nearest (halves to even) or cut toward zero.
double NearestCells(double Value, double Unit) { return std::nearbyint(Value / Unit) * Unit; }
double WholeCells(double Value, double Unit) { return std::trunc(Value / Unit) * Unit; }

// The paper's side in millimetres, a whole number of cells long.
double PaperCells(double Millimetres, double Unit, double (*Cells)(double, double)) {
  return Cells(Millimetres * kqelMillimetre, Unit) / kqelMillimetre;
}

// "Courier New" 12 with the styles the screen font can show, set without telling anyone that
// listens to the font: the object's own font would otherwise count as changed by the user.
void ResetDMPFont(TFont* Font, TqelDMPFontStyles Styles) {
  const TNotifyEvent listener = Font->GetOnChange();
  Font->SetOnChange(nullptr);
  auto reattach = Finally([&] { Font->SetOnChange(listener); });
  Font->SetName("Courier New");
  Font->SetSize(12);
  TFontStyles style;
  if (Styles.Contains(fsxBold)) style.Include(fsBold);
  if (Styles.Contains(fsxItalic)) style.Include(fsItalic);
  if (Styles.Contains(fsxUnderline)) style.Include(fsUnderline);
  Font->SetStyle(style);
}

// An object that takes its parent's font again takes the style of the dot-matrix page it lies on.
void TakePageStyle(TqelComponent* Object, TqelDMPFontStyles& Style) {
  for (TqelComponent* p = Object->GetParent(); p; p = p->GetParent())
    if (auto* page = dynamic_cast<TqelReportPage*>(p)) {
      if (auto* dmp = dynamic_cast<TqelDMPPage*>(page)) Style = dmp->GetFontStyle();
      return;
    }
}

// The styles as the nine bits prepared pages store, when they differ.
String FontStyleDiff(TqelDMPFontStyles Styles, TqelDMPFontStyles Reference) {
  return Styles == Reference ? String() : DiffNumberAttribute("FontStyle", static_cast<Int64>(Styles.Bits()));
}

void StartDMPClass() {
  RegisterClass(TqelDMPPage::StaticClass());
  RegisterObject(TqelDMPMemoView::StaticClass(), nullptr, "", "", 0, kDMPTextImage, okDotMatrix);
  RegisterObject(TqelDMPLineView::StaticClass(), nullptr, "", "", 0, kDMPLineImage, okDotMatrix);
  RegisterObject(TqelDMPCommand::StaticClass(), nullptr, "", "", 0, kDMPCommandImage, okDotMatrix);
}

}  // namespace

constinit TUnit qelDMPClassUnit("qelDMPClass", {&qelClassUnit}, StartDMPClass, nullptr);

namespace {
// Stored reports may name the dot-matrix classes before any report is made.
[[maybe_unused]] const TUnitAtStartUp gDMPClassAtStartUp(qelDMPClassUnit);
}  // namespace

// ---------------------------------------------------------------------------------------------
// TqelDMPMemoView

TqelDMPMemoView::TqelDMPMemoView(TComponent* AOwner) : TqelCustomMemoView(AOwner) {
  // The base placed the object on its parent before this class could take the page's style.
  if (IsParentFont()) TakePageStyle(this, fontStyle_);
  ResetDMPFont(GetFont(), fontStyle_);
  SetCharSpacing(0);
  SetLineSpacing(1);
  SetGapX(0);
  SetGapY(0);
}

void TqelDMPMemoView::DescribePublished(TPublishedInfo& P) {
  using M = TqelDMPMemoView;
  P.Property("AutoWidth", &M::IsAutoWidth, &M::SetAutoWidth).Default(false);
  P.Property("AllowExpressions", &M::IsAllowExpressions, &M::SetAllowExpressions).Default(true);
  P.Property("DataField", &M::GetDataField, &M::SetDataField);
  P.Property("DataSet", &M::GetDataSet, &M::SetDataSet);
  P.Property("DataSetName", &M::GetDataSetName, &M::SetDataSetName);
  P.Property("DisplayFormat", &M::GetDisplayFormat, &M::SetDisplayFormat);
  P.Property("ExpressionDelimiters", &M::GetExpressionDelimiters, &M::SetExpressionDelimiters).Stored([](M* m) {
    return m->GetExpressionDelimiters() != "[,]";
  });
  P.Property("FlowTo", &M::GetFlowTo, &M::SetFlowTo);
  P.Property("FontStyle", &M::GetFontStyle, &M::SetFontStyle).Stored([](M* m) { return !m->IsParentFont(); });
  P.Property("Frame", &M::GetFrame, &M::SetFrame);
  P.Property("HAlign", &M::GetHAlign, &M::SetHAlign).Default(haLeft);
  P.Property("HideZeros", &M::IsHideZeros, &M::SetHideZeros).Default(false);
  P.Property("Memo", &M::GetMemo, &M::SetMemo);
  P.Property("ParentFont", &M::IsParentFont, &M::SetParentFont).Default(true);
  P.Property("RTLReading", &M::IsRTLReading, &M::SetRTLReading).Default(false);
  P.Property("SuppressRepeated", &M::IsSuppressRepeated, &M::SetSuppressRepeated).Default(false);
  P.Property("WordWrap", &M::IsWordWrap, &M::SetWordWrap).Default(true);
  P.Property("VAlign", &M::GetVAlign, &M::SetVAlign).Default(vaTop);
}

String TqelDMPMemoView::GetDescription() { return Resources()->GetText("obDMPText"); }

void TqelDMPMemoView::SetFontStyle(TqelDMPFontStyles Value) {
  fontStyle_ = Value;
  TqelCustomMemoView::SetParentFont(false);
  ResetDMPFont(GetFont(), fontStyle_);
}

void TqelDMPMemoView::SetParentFont(bool Value) {
  TqelCustomMemoView::SetParentFont(Value);
  if (Value) TakePageStyle(this, fontStyle_);
}

void TqelDMPMemoView::SetLeft(double Value) {
  TqelCustomMemoView::SetLeft(GetAlign() == baRight ? WholeCells(Value, qe1CharX) : NearestCells(Value, qe1CharX));
}

void TqelDMPMemoView::SetTop(double Value) { TqelCustomMemoView::SetTop(NearestCells(Value, qe1CharY)); }

void TqelDMPMemoView::SetWidth(double Value) { TqelCustomMemoView::SetWidth(NearestCells(Value, qe1CharX)); }

void TqelDMPMemoView::SetHeight(double Value) { TqelCustomMemoView::SetHeight(NearestCells(Value, qe1CharY)); }

Extended TqelDMPMemoView::CalcHeight() { return NearestCells(TqelCustomMemoView::CalcHeight(), qe1CharY); }

Extended TqelDMPMemoView::CalcWidth() { return NearestCells(TqelCustomMemoView::CalcWidth(), qe1CharX); }

void TqelDMPMemoView::DrawBorder() {
  const Integer x = GetX(), y = GetY(), x1 = GetX1(), y1 = GetY1();
  auto restore = Finally([&] { SetDeviceRect(x, y, x1, y1); });
  const Extended left = GetAbsLeft(), top = GetAbsTop();
  auto device = [](Extended Value, Extended Scale, Extended Offset) {
    return static_cast<Integer>(Round(Value * Scale + Offset));
  };
  SetDeviceRect(device(left - qe1CharX / 2, GetScaleX(), GetOffsetX()),
                device(top - qe1CharY / 2.0, GetScaleY(), GetOffsetY()),
                device(left + GetWidth() + qe1CharX / 2, GetScaleX(), GetOffsetX()),
                device(top + GetHeight() + qe1CharY / 2.0, GetScaleY(), GetOffsetY()));
  TqelCustomMemoView::DrawBorder();
}

String TqelDMPMemoView::DiffText(TqelComponent* Reference) {
  String text = TqelCustomMemoView::DiffText(Reference);
  if (auto* ref = dynamic_cast<TqelDMPMemoView*>(Reference)) text += FontStyleDiff(fontStyle_, ref->fontStyle_);
  return text;
}

// ---------------------------------------------------------------------------------------------
// TqelDMPLineView

TqelDMPLineView::TqelDMPLineView(TComponent* AOwner) : TqelCustomLineView(AOwner) {
  // The base placed the line on its parent before this class could take the page's style.
  if (IsParentFont()) TakePageStyle(this, fontStyle_);
}

void TqelDMPLineView::DescribePublished(TPublishedInfo& P) {
  using L = TqelDMPLineView;
  P.Property("FontStyle", &L::GetFontStyle, &L::SetFontStyle).Stored([](L* l) { return !l->IsParentFont(); });
  P.Property("ParentFont", &L::IsParentFont, &L::SetParentFont).Default(true);
}

String TqelDMPLineView::GetDescription() { return Resources()->GetText("obDMPLine"); }

void TqelDMPLineView::SetFontStyle(TqelDMPFontStyles Value) {
  fontStyle_ = Value;
  TqelCustomLineView::SetParentFont(false);
}

void TqelDMPLineView::SetParentFont(bool Value) {
  TqelCustomLineView::SetParentFont(Value);
  if (Value) TakePageStyle(this, fontStyle_);
}

void TqelDMPLineView::SetLeft(double Value) {
  double left;
  if (Value < 0)
    left = WholeCells(Value, qe1CharX) - qe1CharX / 2;
  else if (GetAlign() == baRight)
    left = NearestCells(Value, qe1CharX) - qe1CharX / 2;
  else
    left = WholeCells(Value, qe1CharX) + qe1CharX / 2;
  TqelCustomLineView::SetLeft(left);
}

void TqelDMPLineView::SetTop(double Value) { TqelCustomLineView::SetTop(WholeCells(Value, qe1CharY) + qe1CharY / 2.0); }

void TqelDMPLineView::SetWidth(double Value) {
  TqelCustomLineView::SetWidth(GetAlign() == baWidth ? WholeCells(Value, qe1CharX) : NearestCells(Value, qe1CharX));
}

String TqelDMPLineView::DiffText(TqelComponent* Reference) {
  String text = TqelCustomLineView::DiffText(Reference);
  if (auto* ref = dynamic_cast<TqelDMPLineView*>(Reference)) text += FontStyleDiff(fontStyle_, ref->fontStyle_);
  return text;
}

// ---------------------------------------------------------------------------------------------
// TqelDMPCommand

void TqelDMPCommand::DescribePublished(TPublishedInfo& P) {
  P.Property("Command", &TqelDMPCommand::GetCommand, &TqelDMPCommand::SetCommand);
}

String TqelDMPCommand::GetDescription() { return Resources()->GetText("obDMPCmd"); }

void TqelDMPCommand::SetLeft(double Value) { TqelView::SetLeft(NearestCells(Value, qe1CharX)); }

void TqelDMPCommand::SetTop(double Value) { TqelView::SetTop(NearestCells(Value, qe1CharY)); }

String TqelDMPCommand::DiffText(TqelComponent* Reference) {
  String text = TqelView::DiffText(Reference);
  auto* ref = dynamic_cast<TqelDMPCommand*>(Reference);
  if (ref && command_ != ref->command_) text += DiffAttribute("Command", EscapeXML(command_));
  return text;
}

// ---------------------------------------------------------------------------------------------
// TqelDMPPage

TqelDMPPage::TqelDMPPage(TComponent* AOwner) : TqelReportPage(AOwner) { ResetDMPFont(GetFont(), fontStyle_); }

void TqelDMPPage::DescribePublished(TPublishedInfo& P) {
  P.Property("FontStyle", &TqelDMPPage::GetFontStyle, &TqelDMPPage::SetFontStyle);
}

void TqelDMPPage::SetDefaults() {
  TqelReportPage::SetDefaults();
  const double horizontal = qe1CharX / kqelMillimetre, vertical = qe1CharY / kqelMillimetre;
  SetLeftMargin(horizontal);
  SetRightMargin(horizontal);
  SetTopMargin(vertical);
  SetBottomMargin(vertical);
  SetPaperDimensions(PaperCells(GetPaperWidth(), qe1CharX, WholeCells),
                     PaperCells(GetPaperHeight(), qe1CharY, WholeCells));
}

void TqelDMPPage::SetPaperWidth(double Value) {
  TqelReportPage::SetPaperWidth(Value);
  SetPaperDimensions(PaperCells(GetPaperWidth(), qe1CharX, NearestCells), GetPaperHeight());
}

void TqelDMPPage::SetPaperHeight(double Value) {
  TqelReportPage::SetPaperHeight(Value);
  SetPaperDimensions(GetPaperWidth(), PaperCells(GetPaperHeight(), qe1CharY, NearestCells));
}

void TqelDMPPage::SetPaperSize(Integer Value) {
  TqelReportPage::SetPaperSize(Value);
  SetPaperDimensions(PaperCells(GetPaperWidth(), qe1CharX, NearestCells),
                     PaperCells(GetPaperHeight(), qe1CharY, NearestCells));
}

void TqelDMPPage::SetFontStyle(TqelDMPFontStyles Value) {
  fontStyle_ = Value;
  ResetDMPFont(GetFont(), fontStyle_);
  for (TqelComponent* object : GetAllObjects())
    if (object->IsParentFont()) object->SetParentFont(true);
}
