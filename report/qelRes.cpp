#include "report/qelRes.h"

#include "platform/graphics/ImgList.h"
#include "platform/ole/Shell.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Units.h"
#include "platform/vcl/Forms.h"
#include "report/qelChm.h"
#include "report/qelGZip.h"
#include "report/qelUtils.h"
#include "script/zn_imessages.h"

VCL_IMPLEMENT_CLASS(TqelResources)

namespace {

constexpr Integer kButtonSize = 16;

// The help topic of each window class (the last match wins).
struct THelpTopic {
  const char* FormClass;
  const char* Topic;
};
constexpr THelpTopic kHelpTopics[] = {
    {"TqelDesignerForm", "Designer.htm"},
    {"TqelOptionsEditor", "Designer_options.htm"},
    {"TqelReportEditorForm", "Report_options.htm"},
    {"TqelPageEditorForm", "Page_options.htm"},
    {"TqelCrossEditorForm", "Cross_tab_reports.htm"},
    {"TqelChartEditorForm", "Diagrams.htm"},
    {"TqelSyntaxMemo", "Script.htm"},
    {"TqelDialogPage", "Dialogue_forms.htm"},
    {"TqelDialogComponent", "Data_access_components.htm"},
    {"TqelVarEditorForm", "Variables.htm"},
    {"TqelHighlightEditorForm", "Conditional_highlighting.htm"},
    {"TqelSysMemoEditorForm", "Inserting_aggregate_function.htm"},
    {"TqelFormatEditorForm", "Values_formatting.htm"},
    {"TqelGroupEditorForm", "Report_with_groups.htm"},
    {"TqelPictureEditorForm", "Picture_object.htm"},
    {"TqelMemoEditorForm", "Text_object.htm"},
    {"TqelSQLEditorForm", "TqelADOQuery.htm"},
};

std::unique_ptr<TImageList> NewButtonImageList() {
  auto list = std::make_unique<TImageList>(nullptr);
  list->SetWidth(kButtonSize);
  list->SetHeight(kButtonSize);
  return list;
}

void AppendButtonImages(TImageList* List, TBitmap* Bitmap, bool Clear) {
  if (Clear) List->Clear();
  ImageListFromStrip(Bitmap, kButtonSize, kButtonSize, nullptr, List);
}

}  // namespace

String BuiltInResourceText() {
  TResourceStream stream("qelrcClass", RT_STRING);
  return String(static_cast<const char*>(stream.GetMemory()), stream.GetSize());
}

TqelResources::TqelResources() : names_(std::make_unique<TStringList>()), languages_(std::make_unique<TStringList>()) {
  names_->SetSorted(true);
  LoadText(BuiltInResourceText());
  FillLanguageList();
}

TqelResources::~TqelResources() = default;

void TqelResources::AddText(const String& Name, const String& Value) {
  Integer index;
  if (names_->Find(Name, index)) {
    texts_[reinterpret_cast<NativeInt>(names_->GetObject(index))] = Value;
    return;
  }
  texts_.push_back(Value);
  names_->AddObject(Name, reinterpret_cast<TObject*>(static_cast<NativeInt>(texts_.size() - 1)));
}

void TqelResources::LoadText(const String& Text) {
  TStringList lines;
  lines.SetText(Text);
  for (Integer i = 0; i < lines.GetCount(); ++i) {
    const String line = lines.Get(i);
    const size_t equals = line.find('=');
    if (equals == String::npos || equals == 0 || equals + 1 == line.size()) continue;
    AddText(line.substr(0, equals), line.substr(equals + 1));
  }
}

String TqelResources::GetText(const String& Name) const {
  Integer index;
  String text = names_->Find(Name, index) ? texts_[reinterpret_cast<NativeInt>(names_->GetObject(index))] : Name;
  if (!text.empty() && text[0] == '!') text.erase(0, 1);
  return text;
}

String TqelResources::GetTextById(Integer Id) const { return GetText(IntToStr(Id)); }

TImageList* TqelResources::LoadImages(std::unique_ptr<TImageList>& List, const char* ResourceName) {
  if (List) return List.get();
  TResourceStream packed(ResourceName, RT_RCDATA);
  TMemoryStream unpacked;
  ReadGZip(&packed, &unpacked);
  unpacked.SetPosition(0);
  TBitmap bitmap;
  bitmap.LoadFromStream(&unpacked);
  auto list = NewButtonImageList();
  AppendButtonImages(list.get(), &bitmap, false);
  List = std::move(list);
  return List.get();
}

TImageList* TqelResources::GetPreviewButtonImages() { return LoadImages(previewImages_, "PreviewButtons"); }

TImageList* TqelResources::GetObjectButtonImages() { return LoadImages(objectImages_, "ObjectButtons"); }

void TqelResources::SetPreviewButtonImages(TBitmap* Bitmap, bool Clear) {
  // The tool bar's own pictures come first, also when none was shown yet.
  AppendButtonImages(GetPreviewButtonImages(), Bitmap, Clear);
}

void TqelResources::SetObjectButtonImages(TBitmap* Bitmap, bool Clear) {
  if (!objectImages_) objectImages_ = NewButtonImageList();
  AppendButtonImages(objectImages_.get(), Bitmap, Clear);
}

void TqelResources::UpdateScriptMessages() const {
  for (const TznMessage& message : GetScriptMessages()) *message.Text = GetText(message.Key);
}

void TqelResources::FillLanguageList() {
  for (const String& file : ListFiles(ProgramFolder(), "*.qec")) {
    String name = LowerCase(file);
    name.erase(name.find(".qec"), 4);
    if (!name.empty()) name[0] = AsciiUpper(name[0]);
    languages_->Add(name);
  }
  languages_->Sort();
}

String TqelResources::GetHelpTarget(TObject* Form) const {
  String target = IncludeTrailingPathDelimiter(ProgramFolder()) + helpFile_;
  if (!Form) return target;
  const char* topic = nullptr;
  for (const THelpTopic& entry : kHelpTopics)
    if (SameText(Form->ClassName(), entry.FormClass)) topic = entry.Topic;
  return topic ? target + "::/" + topic : target;
}

void TqelResources::ShowHelp(TObject* Form) const {
  qelHtmlHelp(Application ? Application->GetHandle() : nullptr, GetHelpTarget(Form), HH_DISPLAY_TOC, 0);
}

namespace {
// The string table and the pictures of the report library, made when first asked for.
constinit TUnitObject<TqelResources> gResources;

void StopRes() {
  gResources.Free();
  ResetScriptMessages();
}
}  // namespace

constinit TUnit qelResUnit("qelRes", {}, nullptr, StopRes);

// Once the table is made the script engine speaks the library's language: the engine's messages
// take the table's texts.
TqelResources* Resources() {
  qelResUnit.Require();
  if (!gResources.Exists()) gResources.Make().UpdateScriptMessages();
  return &gResources.In(qelResUnit);
}
