#include <string_view>
#include <utility>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassOptions.h"
#include "report/qelClassPages.h"
#include "report/qelClassReport.h"
#include "report/qelClassInternal.h"
#include "report/qelRes.h"
#include "report/qelUtils.h"
#include "report/qelWindows.h"
#include "report/qelXMLSerializer.h"

namespace {

// The only protection of a stored design: every byte of its password moved by 10.
constexpr int kPasswordShift = 10;

String ShiftedBytes(const String& text, int delta) {
  String shifted = text;
  for (char& c : shifted) c = static_cast<char>(static_cast<unsigned char>(c) + delta);
  return shifted;
}

// The templates being loaded, outermost first: a template that names itself, directly or through
// others, would otherwise load without end.
std::vector<String>& TemplatesLoading() {
  static std::vector<String> names;
  return names;
}

// Where a template named without a folder is looked for.
String ApplicationFolder() { return IncludeTrailingPathDelimiter(ProgramFolder()); }

// How the report's collections turn items into attribute texts and back: through the serializer
// of the load in progress, whose references are resolved when the load ends, or through one of
// their own.
TqelItemAttributes ReportItemAttributes(TqelReport* report) {
  return {[report](TPersistent* item) {
            TqelXMLSerializer serializer(nullptr);
            serializer.SetOwner(report);
            return serializer.PropsToText(item, "", nullptr);
          },
          [report](TPersistent* item, const String& text) {
            if (TqelXMLSerializer* loading = report->GetXMLSerializer()) {
              loading->TextToProps(text, item);
              return;
            }
            TqelXMLSerializer serializer(nullptr);
            serializer.SetOwner(report);
            serializer.TextToItem(item, text);
          }};
}

}  // namespace

void TqelReport::LoadFromStream(TStream* Stream) {
  // A template named by the design being read loads inside that read: its errors belong to the
  // design's load, which shows them all once at its end.
  const bool insideLoad = xmlSerializer_ != nullptr;
  if (!insideLoad) errors_->Clear();
  TqelEngineOptions engineOptions;
  engineOptions.Assign(engineOptions_);
  TqelPreviewOptions previewOptions;
  previewOptions.Assign(previewOptions_);
  const String iniFile = iniFile_;
  TqelCustomPreview* preview = preview_;
  const bool oldStyleProgress = oldStyleProgress_, showProgress = showProgress_, storeInDFM = storeInDFM_;
  const double left = GetLeft(), top = GetTop();
  // The read clears the report: what this report object saved or was told stays known.
  const String remembered = reportOptions_->GetRememberedPassword();
  try {
    inherited::LoadFromStream(Stream);
  } catch (const Exception& e) {
    errors_->Add(e.GetMessage());
  }
  reportOptions_->SetRememberedPassword(remembered);
  SetLeft(left);
  SetTop(top);
  EnsureDataPage();
  // A loaded design never changes how the application set up previews, progress and storage.
  const bool convertNulls = engineOptions_->IsConvertNulls(), doublePass = engineOptions_->IsDoublePass();
  engineOptions_->Assign(&engineOptions);
  engineOptions_->SetConvertNulls(convertNulls);
  engineOptions_->SetDoublePass(doublePass);
  const bool outlineVisible = previewOptions_->IsOutlineVisible(), outlineExpand = previewOptions_->IsOutlineExpand();
  const Integer outlineWidth = previewOptions_->GetOutlineWidth(), pagesInCache = previewOptions_->GetPagesInCache();
  previewOptions_->Assign(&previewOptions);
  previewOptions_->SetOutlineVisible(outlineVisible);
  previewOptions_->SetOutlineExpand(outlineExpand);
  previewOptions_->SetOutlineWidth(outlineWidth);
  previewOptions_->SetPagesInCache(pagesInCache);
  iniFile_ = iniFile;
  preview_ = preview;
  oldStyleProgress_ = oldStyleProgress;
  showProgress_ = showProgress;
  storeInDFM_ = storeInDFM;
  reportOptions_->SetPassword(ShiftedBytes(reportOptions_->GetPassword(), kPasswordShift));
  if (reloadingAfterBuild_ || engineOptions_->IsThreadSafeMode() || CheckPassword()) {
    if (!insideLoad && errors_->GetCount() > 0) ShowErrors();
    return;
  }
  Clear();
}

void TqelReport::SaveToStream(TStream* Stream, bool SaveChildren, bool SaveDefaultValues) {
  const String password = reportOptions_->GetPassword();
  // Reloading what this report wrote does not ask for the password again.
  reportOptions_->SetRememberedPassword(password);
  reportOptions_->SetPassword(ShiftedBytes(password, -kPasswordShift));
  TqelCustomPreview* preview = preview_;
  preview_ = nullptr;
  auto restore = Finally([this, preview, &password] {
    preview_ = preview;
    reportOptions_->SetPassword(password);
  });
  inherited::SaveToStream(Stream, SaveChildren, SaveDefaultValues);
}

bool TqelReport::LoadFromFile(const String& AFileName, bool ExceptionIfNotFound) {
  Clear();
  fileName_.clear();
  const bool exists = FileExists(AFileName);
  if (!exists && !ExceptionIfNotFound) return false;
  TFileStream stream(AFileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
  fileName_ = AFileName;
  return exists;
}

void TqelReport::SaveToFile(const String& AFileName) {
  // The design is written whole before the file is replaced, and replaces it in one step: a
  // design that cannot be written, or a save cut short, leaves the file as it was.
  TMemoryStream design;
  SaveToStream(&design, true, false);
  WriteFileAtomic(AFileName, std::string_view(static_cast<const char*>(design.GetMemory()), size_t(design.GetSize())));
}

bool TqelReport::CheckPassword() {
  const String& password = reportOptions_->GetPassword();
  if (password.empty() || password == reportOptions_->GetRememberedPassword()) return true;
  String typed;
  try {
    if (!AskReportPassword(typed) || typed != password) return false;
  } catch (const Exception& e) {
    // A password window that cannot be shown gives no password.
    errors_->Add(e.GetMessage());
    return false;
  }
  reportOptions_->SetRememberedPassword(password);
  return true;
}

void TqelReport::EnsureDataPage() {
  std::vector<TqelComponent*> dataComponents;
  for (TqelComponent* object : GetAllObjects()) {
    if (dynamic_cast<TqelDataPage*>(object)) return;
    if (dynamic_cast<TqelDialogComponent*>(object)) dataComponents.push_back(object);
  }
  auto* page = new TqelDataPage(this);
  if (FindObject("Data"))
    page->CreateUniqueName();
  else
    page->SetName("Data");
  page->SetOrder(0);
  double left = 60;
  for (TqelComponent* object : dataComponents) {
    object->SetParent(page);
    object->SetTop(20);
    object->SetLeft(left);
    left += 64;
  }
}

void TqelReport::SetParentReport(const String& Value) {
  parentReport_ = Value;
  parentReportObject_.reset();
  if (Value.empty()) {
    MarkAncestors(false);
    return;
  }
  LoadTemplate(Value);
}

void TqelReport::LoadTemplate(const String& Name) {
  std::vector<String>& loading = TemplatesLoading();
  for (const String& name : loading)
    if (SameText(name, Name)) throw EInvalidOperation("The template " + Name + " is already being loaded");
  loading.push_back(Name);
  auto done = Finally([&loading] { loading.pop_back(); });
  const String fileName = fileName_;
  TqelXMLSerializer* serializer = xmlSerializer_;
  // The template's file is not the report's, also when its load fails.
  auto putBack = Finally([this, &fileName, serializer] {
    fileName_ = fileName;
    xmlSerializer_ = serializer;
  });
  // A template that names a template of its own comes back from the build's copies all the way
  // down the chain: the copy of a template holds the copy of the template it was derived from.
  TqelReport* built = std::exchange(builtTemplate_, nullptr);
  TqelReport* builtParent = built ? built->GetParentReportObject() : nullptr;
  if (built) {
    auto chain = SaveAndRestore(builtTemplate_, builtParent);
    AssignAll(built);
  } else if (onLoadTemplate_) {
    onLoadTemplate_(this, Name);
  } else {
    LoadFromFile(Name.starts_with("/") ? Name : ApplicationFolder() + Name);
  }
  auto ancestor = std::make_unique<TqelReport>(nullptr);
  // The copy holds what this report was let in to: its password is not asked for again, and
  // what went wrong reading it was this report's to show.
  ancestor->GetReportOptions()->SetRememberedPassword(reportOptions_->GetPassword());
  ancestor->GetEngineOptions()->SetNewSilentMode(simSilent);
  ancestor->builtTemplate_ = builtParent;
  ancestor->AssignAll(this);
  ancestor->builtTemplate_ = nullptr;
  parentReportObject_ = std::move(ancestor);
  MarkAncestors(true);
  parentReport_ = Name;
}

void TqelReport::MarkAncestors(bool Value) {
  for (TqelComponent* object : GetAllObjects()) object->SetAncestor(Value);
  SetAncestor(Value);
}

void TqelReport::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  if (!storeInDFM_ && dynamic_cast<TWriter*>(Filer)) return;
  if (auto* reader = dynamic_cast<TReader*>(Filer))
    reader->SetOnAncestorNotFound(TAncestorNotFoundEvent(this, &TqelReport::AncestorNotFound));
  auto define = [this, Filer](const char* name, TCollection* collection) {
    Filer->DefineProperty(
        name, [this, collection](TReader* Reader) { ReadCollection(collection, Reader, ReportItemAttributes(this)); },
        [this, collection](TWriter* Writer) {
          // Written by the report XML serializer: one attribute text per item.
          const TqelItemAttributes attributes = ReportItemAttributes(this);
          WriteCollection(collection, Writer, IsWriting() ? &attributes : nullptr);
        },
        collection->GetCount() > 0);
  };
  define("Datasets", dataSets_);
  define("Variables", variables_);
  define("Style", styles_);
}

void TqelReport::AncestorNotFound(TReader*, const String& ComponentName, TClass, TComponent*& Component) {
  Component = FindObject(ComponentName);
}

void TqelReport::GetChildren(TGetChildProc Proc, TComponent* Root) {
  if (storeInDFM_) inherited::GetChildren(Proc, Root);
}
