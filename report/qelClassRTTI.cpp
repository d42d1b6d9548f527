#include "report/qelClassRTTI.h"

#include <span>

#include "platform/graphics/Jpeg.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassOptions.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassViews.h"
#include "report/qelClassMemo.h"
#include "report/qelClassGraphicViews.h"
#include "report/qelClassReport.h"
#include "report/qelClassSubreport.h"
#include "report/qelClassDialogPage.h"
#include "report/qelClassRTTIInternal.h"
#include "report/qelDMPClass.h"
#include "report/qelEngine.h"
#include "report/qelPreviewPages.h"
#include "report/qelWideStrings.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_rttiargs.h"

namespace qelClassRTTI {

using namespace zn_rtti;

namespace {

// Sizes in report units, which count 96 to the inch.
struct TFloatConstant {
  const char* Name;
  double Value;
};

constexpr TFloatConstant kFloatConstants[] = {
    {"qe01cm", 3.77953}, {"qe1cm", 37.7953}, {"qe01in", 9.6}, {"qe1in", 96}, {"qe1CharX", 9.6}, {"qe1CharY", 17},
};

constexpr TConstant kIntegerConstants[] = {
    {"clTransparent", 0x1FFFFFFF},
    {"crHand", 150},
    {"crZoom", 151},
    {"crFormat", 152},
};

// The enumeration and set types as scripts know them. Four lists are not those of the library's
// types of the same name, and scripts have always had these values: TqelAlign lacks baClient and
// TqelRestrictions rfDontEdit (both last, so the others agree); TqelShapeKind lacks skDiamond,
// which the library's type has before skDiagonal1; TqelPreviewButtons names its members 6, 8
// and 9 differently and lacks the library's last three.
struct TEnumeration {
  const char* Type;
  const char* Names;
  bool Set;
};

constexpr TEnumeration kEnumerations[] = {
    {"TqelStretchMode", "smDontStretch, smActualHeight, smMaxHeight", false},
    {"TqelShiftMode", "smDontShift, smAlways, smWhenOverlapped", false},
    {"TqelDuplexMode", "dmNone, dmVertical, dmHorizontal, dmSimplex", false},
    {"TqelAlign", "baNone, baLeft, baRight, baCenter, baWidth, baBottom", false},
    {"TqelFrameStyle", "fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble", false},
    {"TqelFrameTypes", "ftLeft, ftRight, ftTop, ftBottom", true},
    {"TqelHAlign", "haLeft, haRight, haCenter, haBlock", false},
    {"TqelVAlign", "vaTop, vaBottom, vaCenter", false},
    {"TqelRestrictions", "rfDontModify, rfDontSize, rfDontMove, rfDontDelete", true},
    {"TqelShapeKind", "skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiagonal1, skDiagonal2", false},
    {"TqelPreviewButtons",
     "pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbTree, pbPageSetup, pbRefresh, pbTools, pbEdit, "
     "pbNavigator, pbExportQuick",
     true},
    {"TqelZoomMode", "zmDefault, zmWholePage, zmPageWidth, zmManyPages", false},
    {"TqelPrintPages", "ppAll, ppOdd, ppEven", false},
    {"TqelDMPFontStyles",
     "fsxBold, fsxItalic, fsxUnderline, fsxSuperScript, fsxSubScript, fsxCondensed, fsxWide, fsx12cpi, fsx15cpi", true},
    {"TqelRangeBegin", "rbFirst, rbCurrent", false},
    {"TqelRangeEnd", "reLast, reCurrent, reCount", false},
    {"TqelFieldType", "fftNumeric, fftString, fftBoolean", false},
    {"TqelFormatKind", "fkText, fkNumeric, fkDateTime, fkBoolean", false},
};

// A class as scripts see it: the ancestor's name and the members declared here.
struct TClassDeclaration {
  TClass Class;
  const char* Ancestor;
  const TMembers* Members = nullptr;
};

// The classes of a design and the variables, in the order scripts get them.
const std::vector<TClassDeclaration>& DesignClasses() {
  static const std::vector<TClassDeclaration> classes = {
      {TJPEGImage::StaticClass(), "TGraphic"},
      {TWideStrings::StaticClass(), "TPersistent", &kWideStringsMembers},
      {TqelDataSet::StaticClass(), "TComponent", &kDataSetMembers},
      {TqelUserDataSet::StaticClass(), "TqelDataSet"},
      {TqelCustomDBDataSet::StaticClass(), "TqelDataSet"},
      {TqelComponent::StaticClass(), "TComponent", &kComponentMembers},
      {TqelReportComponent::StaticClass(), "TqelComponent"},
      {TqelDialogComponent::StaticClass(), "TqelReportComponent"},
      {TqelDialogControl::StaticClass(), "TqelReportComponent", &kDialogControlMembers},
      {TqelFrameLine::StaticClass(), "TPersistent"},
      {TqelFrame::StaticClass(), "TPersistent"},
      {TqelView::StaticClass(), "TqelReportComponent", &kViewMembers},
      {TqelShapeView::StaticClass(), "TqelView"},
      {TqelStretcheable::StaticClass(), "TqelView", &kStretcheableMembers},
      {TqelHighlight::StaticClass(), "TPersistent"},
      {TqelFormat::StaticClass(), "TPersistent"},
      {TqelCustomMemoView::StaticClass(), "TqelStretcheable", &kCustomMemoViewMembers},
      {TqelMemoView::StaticClass(), "TqelCustomMemoView"},
      {TqelSysMemoView::StaticClass(), "TqelCustomMemoView"},
      {TqelDMPMemoView::StaticClass(), "TqelCustomMemoView"},
      {TqelCustomLineView::StaticClass(), "TqelStretcheable"},
      {TqelLineView::StaticClass(), "TqelCustomLineView"},
      {TqelDMPLineView::StaticClass(), "TqelCustomLineView"},
      {TqelDMPCommand::StaticClass(), "TqelView"},
      {TqelPictureView::StaticClass(), "TqelView", &kPictureViewMembers},
      {TqelSubreport::StaticClass(), "TqelView"},
      {TqelBand::StaticClass(), "TqelReportComponent", &kBandMembers},
      {TqelDataBand::StaticClass(), "TqelBand"},
      {TqelHeader::StaticClass(), "TqelBand"},
      {TqelFooter::StaticClass(), "TqelBand"},
      {TqelMasterData::StaticClass(), "TqelDataBand"},
      {TqelDetailData::StaticClass(), "TqelDataBand"},
      {TqelSubdetailData::StaticClass(), "TqelDataBand"},
      {TqelDataBand4::StaticClass(), "TqelDataBand"},
      {TqelDataBand5::StaticClass(), "TqelDataBand"},
      {TqelDataBand6::StaticClass(), "TqelDataBand"},
      {TqelPageHeader::StaticClass(), "TqelBand"},
      {TqelPageFooter::StaticClass(), "TqelBand"},
      {TqelColumnHeader::StaticClass(), "TqelBand"},
      {TqelColumnFooter::StaticClass(), "TqelBand"},
      {TqelGroupHeader::StaticClass(), "TqelBand"},
      {TqelGroupFooter::StaticClass(), "TqelBand"},
      {TqelReportTitle::StaticClass(), "TqelBand"},
      {TqelReportSummary::StaticClass(), "TqelBand"},
      {TqelChild::StaticClass(), "TqelBand"},
      {TqelOverlay::StaticClass(), "TqelBand"},
      {TqelPage::StaticClass(), "TqelComponent"},
      {TqelReportPage::StaticClass(), "TqelPage"},
      {TqelDialogPage::StaticClass(), "TqelPage", &kDialogPageMembers},
      {TqelDMPPage::StaticClass(), "TqelReportPage"},
      {TqelDataPage::StaticClass(), "TqelPage"},
      {TqelEngineOptions::StaticClass(), "TPersistent"},
      {TqelPrintOptions::StaticClass(), "TPersistent"},
      {TqelPreviewOptions::StaticClass(), "TPersistent"},
      {TqelReportOptions::StaticClass(), "TPersistent"},
      {TqelVariable::StaticClass(), "TCollectionItem"},
      {TqelVariables::StaticClass(), "TCollection", &kVariablesMembers},
      {TqelArray::StaticClass(), "TCollection", &kArrayMembers},
  };
  return classes;
}

// The report and what builds it, declared after the process's variables.
const std::vector<TClassDeclaration>& BuildClasses() {
  static const std::vector<TClassDeclaration> classes = {
      {TqelReport::StaticClass(), "TqelComponent", &kReportMembers},
      {TqelCustomEngine::StaticClass(), "TPersistent", &kCustomEngineMembers},
      {TqelEngine::StaticClass(), "TqelCustomEngine"},
      {TqelCustomOutline::StaticClass(), "TPersistent", &kCustomOutlineMembers},
      {TqelOutline::StaticClass(), "TqelCustomOutline"},
  };
  return classes;
}

// A part of a date as its format gives it, read back as a number.
template <const char* Format>
Variant DatePart(TObject*, TznMethodHelper* Caller) {
  return Variant(StrToInt(FormatDateTime(Format, FloatArg(Caller, 0))));
}
constexpr char kDayFormat[] = "d";
constexpr char kMonthFormat[] = "m";
constexpr char kYearFormat[] = "yyyy";

// Declared so that scripts and expressions compile; the report's own expression handling gives
// their values, so the module answers 0 when it is reached.
Variant AnswerZero(TObject*, TznMethodHelper*) { return Variant(0); }

const TznMember kDateFunctions[] = {
    {"function DayOf(Date: TDateTime): Integer", &DatePart<kDayFormat>},
    {"function MonthOf(Date: TDateTime): Integer", &DatePart<kMonthFormat>},
    {"function YearOf(Date: TDateTime): Integer", &DatePart<kYearFormat>},
};

const TznMember kOtherFunctions[] = {
    {"function IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant", &AnswerZero},
};

const TznMember kAggregateFunctions[] = {
    {"function SUM(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", &AnswerZero},
    {"function AVG(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", &AnswerZero},
    {"function MIN(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", &AnswerZero},
    {"function MAX(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", &AnswerZero},
    {"function COUNT(Band: Variant = 0; Flags: Integer = 0): Variant", &AnswerZero},
};

struct TFunctionCategory {
  const char* Name;
  std::span<const TznMember> Functions;
};

constexpr TFunctionCategory kFunctionCategories[] = {
    {"ctDate", kDateFunctions},
    {"ctOther", kOtherFunctions},
    {"ctAggregate", kAggregateFunctions},
};

void AddClassMembers(TznMemberTable& Table, const TClassDeclaration& Declaration) {
  if (!Declaration.Members) return;
  const TMembers& members = *Declaration.Members;
  Table.Declared(Declaration.Class, members.Methods.data(), members.Methods.size());
  for (const TProperty& p : members.Properties) Table.Property(Declaration.Class, p.Name, p.Read, p.Write);
  for (const TIndexedProperty& p : members.Indexed) {
    const String name = UpperCase(p.Name);
    Table.Method(Declaration.Class, (name + ".GET").c_str(), p.Get);
    if (p.Set) Table.Method(Declaration.Class, (name + ".SET").c_str(), *p.Set);
  }
}

// Every handler of the module, by declaring class and upper-case name.
const TznMemberTable& ModuleMembers() {
  static const TznMemberTable table = [] {
    TznMemberTable t;
    for (const auto* classes : {&DesignClasses(), &BuildClasses()})
      for (const TClassDeclaration& declaration : *classes) AddClassMembers(t, declaration);
    for (const TFunctionCategory& category : kFunctionCategories)
      t.Declared(nullptr, category.Functions.data(), category.Functions.size());
    return t;
  }();
  return table;
}

void DeclareClassInto(TznScript* Script, const TClassDeclaration& Declaration, const TznMemberTable& Table) {
  TznClassVariable* cls = Script->DeclareClass(Declaration.Class, Declaration.Ancestor);
  if (!cls || !Declaration.Members) return;
  const TMembers& members = *Declaration.Members;
  DeclareMembers(cls, members.Methods.data(), members.Methods.size(), Table.Invoker());
  for (const TProperty& p : members.Properties)
    cls->DeclareProperty(p.Name, p.Type, Table.Reader(), p.Write ? Table.Writer() : TznWritePropertyEvent());
  for (const TIndexedProperty& p : members.Indexed) {
    if (p.Default)
      cls->DeclareDefaultProperty(p.Name, p.IndexTypes, p.Type, Table.Invoker(), !p.Set);
    else
      cls->DeclareIndexedProperty(p.Name, p.IndexTypes, p.Type, Table.Invoker(), !p.Set);
  }
}

void StartClassRTTI() { RegisterBindingModule(&CreateModule<TFunctions>); }
void StopClassRTTI() { UnregisterBindingModule(&CreateModule<TFunctions>); }

}  // namespace

void DeclareInto(TznScript* Script) {
  const TznMemberTable& table = ModuleMembers();
  for (const TFloatConstant& c : kFloatConstants) Script->DeclareConstant(c.Name, "Extended", Variant(c.Value));
  for (const TConstant& c : kIntegerConstants) Script->DeclareConstant(c.Name, "Integer", Variant(c.Value));
  for (const TEnumeration& e : kEnumerations) {
    if (e.Set)
      Script->DeclareSetEnum(e.Type, e.Names);
    else
      Script->DeclareEnum(e.Type, e.Names);
  }
  for (const TClassDeclaration& declaration : DesignClasses()) DeclareClassInto(Script, declaration, table);
  Script->DeclareObject("qelGlobalVariables", qelGlobalVariables());
  for (const TClassDeclaration& declaration : BuildClasses()) DeclareClassInto(Script, declaration, table);
  for (const TFunctionCategory& category : kFunctionCategories)
    for (const TznMember& function : category.Functions)
      Script->DeclareFunction(function.Syntax, category.Name, "", table.Invoker());
}

}  // namespace qelClassRTTI

constinit TUnit qelClassRTTIUnit("qelClassRTTI", {&zn_bindingsUnit, &qelClassUnit}, qelClassRTTI::StartClassRTTI,
                                 qelClassRTTI::StopClassRTTI);

namespace {
// Scripts made before any report is get the report's declarations too.
[[maybe_unused]] const TUnitAtStartUp gClassRTTIAtStartUp(qelClassRTTIUnit);
}  // namespace
