// Variables, options, the report's dataset list and styles.

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassOptions.h"
#include "report/qelClassStyles.h"
#include "report/qelClassPages.h"
#include "report/qelClassViews.h"
#include "report/qelClassReport.h"
#include "report/qelClassInternal.h"
#include "report/qelRes.h"

VCL_IMPLEMENT_CLASS(TqelVariable)
VCL_IMPLEMENT_CLASS(TqelVariables)
VCL_IMPLEMENT_CLASS(TqelArray)
VCL_IMPLEMENT_CLASS(TqelEngineOptions)
VCL_IMPLEMENT_CLASS(TqelPreviewOptions)
VCL_IMPLEMENT_CLASS(TqelPrintOptions)
VCL_IMPLEMENT_CLASS(TqelReportOptions)
VCL_IMPLEMENT_CLASS(TqelDataSetItem)
VCL_IMPLEMENT_CLASS(TqelReportDataSets)
VCL_IMPLEMENT_CLASS(TqelStyleItem)
VCL_IMPLEMENT_CLASS(TqelStyles)

// ---------------------------------------------------------------------------------------------
// Variables

TqelVariable::TqelVariable(TCollection* Collection) : TCollectionItem(Collection), value_(Null()) {}

void TqelVariable::DescribePublished(TPublishedInfo& P) {
  P.Property("Name", &TqelVariable::GetName, &TqelVariable::SetName);
  P.Property("Value", &TqelVariable::GetValue, &TqelVariable::SetValue);
}

void TqelVariable::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TqelVariable*>(Source)) {
    name_ = source->name_;
    value_ = source->value_;
  }
}

namespace {

Integer IndexOfVariable(const TCollection* list, const String& name) {
  for (Integer i = 0; i < list->GetCount(); ++i)
    if (AnsiSameText(static_cast<TqelVariable*>(list->GetItem(i))->GetName(), name)) return i;
  return -1;
}

Variant VariableValue(const TCollection* list, const String& name) {
  Integer index = IndexOfVariable(list, name);
  return index < 0 ? Null() : static_cast<TqelVariable*>(list->GetItem(index))->GetValue();
}

void SetVariableValue(TCollection* list, const String& name, const Variant& value) {
  Integer index = IndexOfVariable(list, name);
  TqelVariable* variable = nullptr;
  if (index >= 0) {
    variable = static_cast<TqelVariable*>(list->GetItem(index));
  } else {
    variable = static_cast<TqelVariable*>(list->Add());
    variable->SetName(name);
  }
  variable->SetValue(value);
}

}  // namespace

Integer TqelVariables::IndexOf(const String& Name) const { return IndexOfVariable(this, Name); }
Variant TqelVariables::GetVariable(const String& Name) const { return VariableValue(this, Name); }
void TqelVariables::SetVariable(const String& Name, const Variant& Value) { SetVariableValue(this, Name, Value); }

Integer TqelArray::IndexOf(const Variant& Key) const { return IndexOfVariable(this, VarToStr(Key)); }
Variant TqelArray::GetVariable(const Variant& Key) const { return VariableValue(this, VarToStr(Key)); }
void TqelArray::SetVariable(const Variant& Key, const Variant& Value) { SetVariableValue(this, VarToStr(Key), Value); }

TqelVariables* qelGlobalVariables() { return &gqelGlobalVariables.MadeIn(qelClassUnit); }

// ---------------------------------------------------------------------------------------------
// Engine options

void TqelEngineOptions::DescribePublished(TPublishedInfo& P) {
  using O = TqelEngineOptions;
  P.Property("ConvertNulls", &O::IsConvertNulls, &O::SetConvertNulls).Default(true);
  P.Property("DoublePass", &O::IsDoublePass, &O::SetDoublePass).Default(false);
  P.Property("MaxMemSize", &O::GetMaxMemSize, &O::SetMaxMemSize).Default(10);
  P.Property("PrintIfEmpty", &O::IsPrintIfEmpty, &O::SetPrintIfEmpty).Default(true);
  // The older form of NewSilentMode, read but not written.
  P.Property("SilentMode", &O::IsSilentMode, &O::SetSilentMode).Stored(false);
  P.Property("NewSilentMode", &O::GetNewSilentMode, &O::SetNewSilentMode).Default(simMessageBoxes);
  P.Property("TempDir", &O::GetTempDir, &O::SetTempDir);
  P.Property("UseFileCache", &O::IsUseFileCache, &O::SetUseFileCache).Default(false);
}

void TqelEngineOptions::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqelEngineOptions*>(Source);
  if (!source) return;
  convertNulls_ = source->convertNulls_;
  doublePass_ = source->doublePass_;
  maxMemSize_ = source->maxMemSize_;
  printIfEmpty_ = source->printIfEmpty_;
  newSilentMode_ = source->newSilentMode_;
  tempDir_ = source->tempDir_;
  useFileCache_ = source->useFileCache_;
}

void TqelEngineOptions::Clear() {
  convertNulls_ = true;
  doublePass_ = false;
}

// ---------------------------------------------------------------------------------------------
// Preview options

TqelPreviewButtons TqelPreviewOptions::DefaultButtons() {
  return TqelPreviewButtons{pbPrint,   pbLoad,      pbSave,  pbExport, pbZoom,      pbFind,
                            pbOutline, pbPageSetup, pbTools, pbEdit,   pbNavigator, pbExportQuick};
}

void TqelPreviewOptions::DescribePublished(TPublishedInfo& P) {
  using O = TqelPreviewOptions;
  P.Property("AllowEdit", &O::IsAllowEdit, &O::SetAllowEdit).Default(true);
  P.Property("Buttons", &O::GetButtons, &O::SetButtons).Default(DefaultButtons());
  P.Property("DoubleBuffered", &O::IsDoubleBuffered, &O::SetDoubleBuffered).Default(true);
  P.Property("Maximized", &O::IsMaximized, &O::SetMaximized).Default(true);
  P.Property("MDIChild", &O::IsMDIChild, &O::SetMDIChild).Default(false);
  P.Property("Modal", &O::IsModal, &O::SetModal).Default(true);
  P.Property("OutlineExpand", &O::IsOutlineExpand, &O::SetOutlineExpand).Default(true);
  P.Property("OutlineVisible", &O::IsOutlineVisible, &O::SetOutlineVisible).Default(false);
  P.Property("OutlineWidth", &O::GetOutlineWidth, &O::SetOutlineWidth).Default(120);
  P.Property("PagesInCache", &O::GetPagesInCache, &O::SetPagesInCache).Default(50);
  P.Property("ShowCaptions", &O::IsShowCaptions, &O::SetShowCaptions).Default(false);
  P.Property("ThumbnailVisible", &O::IsThumbnailVisible, &O::SetThumbnailVisible).Default(false);
  P.Property("Zoom", &O::GetZoom, &O::SetZoom);
  P.Property("ZoomMode", &O::GetZoomMode, &O::SetZoomMode).Default(zmDefault);
}

void TqelPreviewOptions::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqelPreviewOptions*>(Source);
  if (!source) return;
  allowEdit_ = source->allowEdit_;
  buttons_ = source->buttons_;
  doubleBuffered_ = source->doubleBuffered_;
  maximized_ = source->maximized_;
  mdiChild_ = source->mdiChild_;
  modal_ = source->modal_;
  outlineExpand_ = source->outlineExpand_;
  outlineVisible_ = source->outlineVisible_;
  outlineWidth_ = source->outlineWidth_;
  pagesInCache_ = source->pagesInCache_;
  showCaptions_ = source->showCaptions_;
  thumbnailVisible_ = source->thumbnailVisible_;
  zoom_ = source->zoom_;
  zoomMode_ = source->zoomMode_;
}

void TqelPreviewOptions::Clear() {
  outlineExpand_ = true;
  outlineVisible_ = false;
  outlineWidth_ = 120;
  pagesInCache_ = 50;
  thumbnailVisible_ = false;
}

// ---------------------------------------------------------------------------------------------
// Print options

TqelPrintOptions::TqelPrintOptions() { Clear(); }

void TqelPrintOptions::DescribePublished(TPublishedInfo& P) {
  using O = TqelPrintOptions;
  P.Property("Copies", &O::GetCopies, &O::SetCopies).Default(1);
  P.Property("Collate", &O::IsCollate, &O::SetCollate).Default(true);
  P.Property("PageNumbers", &O::GetPageNumbers, &O::SetPageNumbers);
  P.Property("Printer", &O::GetPrinter, &O::SetPrinter);
  P.Property("PrintMode", &O::GetPrintMode, &O::SetPrintMode).Default(pmDefault);
  P.Property("PrintOnSheet", &O::GetPrintOnSheet, &O::SetPrintOnSheet).Default(0);
  P.Property("PrintPages", &O::GetPrintPages, &O::SetPrintPages).Default(ppAll);
  P.Property("Reverse", &O::IsReverse, &O::SetReverse).Default(false);
  P.Property("ShowDialog", &O::IsShowDialog, &O::SetShowDialog).Default(true);
}

void TqelPrintOptions::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqelPrintOptions*>(Source);
  if (!source) return;
  copies_ = source->copies_;
  collate_ = source->collate_;
  pageNumbers_ = source->pageNumbers_;
  printer_ = source->printer_;
  printMode_ = source->printMode_;
  printOnSheet_ = source->printOnSheet_;
  printPages_ = source->printPages_;
  reverse_ = source->reverse_;
  showDialog_ = source->showDialog_;
}

void TqelPrintOptions::Clear() {
  copies_ = 1;
  collate_ = true;
  pageNumbers_.clear();
  pagesOnSheet_ = 0;
  printer_ = Resources()->GetText("prDefault");
  printMode_ = pmDefault;
  printOnSheet_ = 0;
  printPages_ = ppAll;
  reverse_ = false;
  showDialog_ = true;
}

// ---------------------------------------------------------------------------------------------
// Report options

TqelReportOptions::TqelReportOptions(TqelReport* Report)
    : description_(new TStringList()), picture_(new TPicture()), report_(Report) {
  Clear();
}

TqelReportOptions::~TqelReportOptions() {
  delete description_;
  delete picture_;
}

void TqelReportOptions::DescribePublished(TPublishedInfo& P) {
  using O = TqelReportOptions;
  P.Property("Author", &O::GetAuthor, &O::SetAuthor);
  P.Property("Compressed", &O::IsCompressed, &O::SetCompressed).Default(false);
  P.Property("ConnectionName", &O::GetConnectionName, &O::SetConnectionName);
  P.Property("CreateDate", &O::GetCreateDate, &O::SetCreateDate).AsDateTime();
  P.Property("Description", &O::GetDescription, &O::SetDescription);
  P.Property("InitString", &O::GetInitString, &O::SetInitString);
  P.Property("Name", &O::GetName, &O::SetName);
  P.Property("LastChange", &O::GetLastChange, &O::SetLastChange).AsDateTime();
  P.Property("Password", &O::GetPassword, &O::SetPassword);
  P.Property("Picture", &O::GetPicture, &O::SetPicture);
  P.Property("VersionBuild", &O::GetVersionBuild, &O::SetVersionBuild);
  P.Property("VersionMajor", &O::GetVersionMajor, &O::SetVersionMajor);
  P.Property("VersionMinor", &O::GetVersionMinor, &O::SetVersionMinor);
  P.Property("VersionRelease", &O::GetVersionRelease, &O::SetVersionRelease);
}

void TqelReportOptions::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqelReportOptions*>(Source);
  if (!source) return;
  author_ = source->author_;
  compressed_ = source->compressed_;
  connectionName_ = source->connectionName_;
  createDate_ = source->createDate_;
  description_->Assign(source->description_);
  initString_ = source->initString_;
  lastChange_ = source->lastChange_;
  name_ = source->name_;
  password_ = source->password_;
  picture_->Assign(source->picture_);
  versionBuild_ = source->versionBuild_;
  versionMajor_ = source->versionMajor_;
  versionMinor_ = source->versionMinor_;
  versionRelease_ = source->versionRelease_;
}

void TqelReportOptions::Clear() {
  author_.clear();
  compressed_ = false;
  createDate_ = Now();
  description_->Clear();
  lastChange_ = Now();
  picture_->Assign(nullptr);
  versionBuild_.clear();
  versionMajor_.clear();
  versionMinor_.clear();
  versionRelease_.clear();
  connectionName_.clear();
  initString_.clear();
  name_.clear();
  password_.clear();
  rememberedPassword_.clear();
}

void TqelReportOptions::SetConnectionName(const String& Value) {
  connectionName_ = Value;
  if (Value.empty() || !onConnection_) return;
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    TRegistry registry;
    registry.SetRootKey(root);
    if (!registry.OpenKeyReadOnly("\\Software\\Ostrel\\Connections") || !registry.ValueExists(Value)) continue;
    String connection = registry.ReadString(Value);
    if (!connection.empty()) onConnection_(connection);
  }
}

// ---------------------------------------------------------------------------------------------
// Dataset list

void TqelDataSetItem::DescribePublished(TPublishedInfo& P) {
  P.Property("DataSet", &TqelDataSetItem::GetDataSet, &TqelDataSetItem::SetDataSet);
  P.Property("DataSetName", &TqelDataSetItem::GetDataSetName, &TqelDataSetItem::SetDataSetName);
}

namespace {
// The report hears when the dataset goes, and drops the item then.
void WatchDataSet(TqelDataSetItem* item, TqelDataSet* dataSet) {
  auto* list = dynamic_cast<TqelReportDataSets*>(item->GetCollection());
  if (dataSet && list && list->GetReport()) dataSet->FreeNotification(list->GetReport());
}
}  // namespace

void TqelDataSetItem::SetDataSet(TqelDataSet* Value) {
  qelDataSetNamesChanged();
  dataSet_ = Value;
  dataSetName_ = Value ? Value->GetUserName() : String();
  WatchDataSet(this, Value);
}

String TqelDataSetItem::GetDataSetName() const { return dataSet_ ? dataSet_->GetUserName() : dataSetName_; }

void TqelDataSetItem::SetDataSetName(const String& Value) {
  qelDataSetNamesChanged();
  dataSetName_ = Value;
  auto* list = dynamic_cast<TqelReportDataSets*>(GetCollection());
  dataSet_ = FindDataSet(dataSet_, Value, list ? list->GetReport() : nullptr);
  WatchDataSet(this, dataSet_);
}

TqelReportDataSets::TqelReportDataSets(TqelReport* Report)
    : TCollection(TqelDataSetItem::StaticClass()), report_(Report) {}

void TqelReportDataSets::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  qelDataSetNamesChanged();
}

void TqelReportDataSets::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  qelDataSetNamesChanged();
}

void TqelReportDataSets::Initialize() {
  for (Integer i = 0; i < GetCount(); ++i) {
    TqelDataSet* dataSet = GetItems(i)->GetDataSet();
    if (!dataSet) continue;
    dataSet->SetReportRef(report_);
    dataSet->Initialize();
  }
}

void TqelReportDataSets::Finalize() {
  // One dataset that fails to let go (its closing handler raises) keeps none of the others on
  // the application's queries; the first failure is the run's error.
  TFirstFailure failure;
  for (Integer i = 0; i < GetCount(); ++i)
    if (TqelDataSet* dataSet = GetItems(i)->GetDataSet()) failure.Run([dataSet] { dataSet->Finalize(); });
  failure.RaiseIfAny();
}

TqelDataSetItem* TqelReportDataSets::FindItem(TqelDataSet* DataSet) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetItems(i)->GetDataSet() == DataSet) return GetItems(i);
  return nullptr;
}

TqelDataSetItem* TqelReportDataSets::Find(const String& Name) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    TqelDataSet* dataSet = GetItems(i)->GetDataSet();
    if (dataSet && SameText(dataSet->GetUserName(), Name)) return GetItems(i);
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Styles

TqelStyleItem::TqelStyleItem(TCollection* Collection)
    : TCollectionItem(Collection), color_(clTransparent), font_(new TFont()), frame_(std::make_unique<TqelFrame>()) {
  font_->SetName("Arial");
  font_->SetSize(10);
  font_->SetCharset(TFontCharset(DEFAULT_CHARSET));
}

TqelStyleItem::~TqelStyleItem() { delete font_; }

void TqelStyleItem::DescribePublished(TPublishedInfo& P) {
  P.Property("Name", &TqelStyleItem::GetName, &TqelStyleItem::SetName);
  P.Property("Color", &TqelStyleItem::GetColor, &TqelStyleItem::SetColor);
  P.Property("Font", &TqelStyleItem::GetFont, &TqelStyleItem::SetFont);
  P.Property("Frame", &TqelStyleItem::GetFrame, &TqelStyleItem::SetFrame);
}

void TqelStyleItem::SetFrame(TqelFrame* Value) { frame_->Assign(Value); }

void TqelStyleItem::SetName(const String& Value) {
  if (auto* styles = dynamic_cast<TqelStyles*>(GetCollection())) {
    TqelStyleItem* other = styles->Find(Value);
    if (other && other != this) throw EStringListError("Duplicate name");
  }
  name_ = Value;
}

void TqelStyleItem::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqelStyleItem*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  name_ = source->name_;
  color_ = source->color_;
  font_->Assign(source->font_);
  frame_->Assign(source->frame_.get());
}

TqelStyleItem* TqelStyles::Find(const String& Name) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (AnsiSameText(GetItems(i)->GetName(), Name)) return GetItems(i);
  return nullptr;
}
