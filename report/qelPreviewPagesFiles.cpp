// Prepared pages edited from the preview, written and read as prepared-report files (".zp3").
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/qelPreviewPages.h"
#include "report/qelPreviewPagesInternal.h"
#include "report/qelRes.h"
#include "report/qelXMLSerializer.h"
#include "report/qelClassPages.h"

namespace {

// The report's settings a prepared-report file carries, in the order it writes them.
const char* const kReportAttributes[] = {"DotMatrixReport", "PreviewOptions.OutlineVisible",
                                         "PreviewOptions.OutlineWidth", "ReportOptions.Name"};

String BoolText(bool Value) { return Value ? "1" : "0"; }

// A page stored whole: its class, its attributes and every object with its name.
void WritePage(TqelXMLItem* Item, TqelReportPage* Page) {
  Item->RemoveChildren();
  TqelXMLSerializer serializer(nullptr);
  serializer.WriteTree(Page, true, Item);
  Item->SetName(Page->ClassName());
  Item->SetUnloadable(false);
  Item->SetLoaded(true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Editing

void TqelPreviewPages::AddEmptyPage(Integer Index) {
  if (Index < 0 || Index >= Count()) return;
  TqelXMLItem* model = PageItem(Index);
  auto* item = new TqelXMLItem();
  item->SetName(model->GetName());
  item->SetText(model->GetText());
  PagesItem()->InsertItemAt(Index, item);
  ClearPageCache();
}

void TqelPreviewPages::DeletePage(Integer Index) {
  if (Count() < 2 || Index < 0 || Index >= Count()) return;
  delete PagesItem()->ChildAt(Index);
  ClearPageCache();
}

void TqelPreviewPages::ModifyPage(Integer Index, TqelReportPage* Page) {
  if (Index < 0 || Index >= Count() || !Page) return;
  WritePage(PageItem(Index), Page);
  ClearPageCache();
}

void TqelPreviewPages::AppendPreparedPages(TqelReport* Report) {
  auto* other = dynamic_cast<TqelPreviewPages*>(Report->GetPreviewPages());
  if (!other || other == this) return;
  for (Integer i = 0; i < other->Count(); ++i)
    if (TqelReportPage* page = other->Page(i)) WritePage(PagesItem()->AddChild(), page);
  ClearPageCache();
}

// ---------------------------------------------------------------------------------------------
// Writing

void TqelPreviewPages::CompleteDocument() {
  TqelReport* report = GetReport();
  TqelXMLItem* settings = RootChild("report");
  settings->RemoveChildren();
  TqelXMLItem* item = settings->AddChild();
  item->SetName(report->ClassName());
  item->SetText(String(kReportAttributes[0]) + "=\"" + BoolText(report->IsDotMatrixReport()) + "\" " +
                kReportAttributes[1] + "=\"" + BoolText(report->GetPreviewOptions()->IsOutlineVisible()) + "\" " +
                kReportAttributes[2] + "=\"" + IntToStr(report->GetPreviewOptions()->GetOutlineWidth()) + "\" " +
                kReportAttributes[3] + "=\"" + EscapeXML(report->GetReportOptions()->GetName()) + "\"");

  TqelXMLItem* sources = RootChild("sourcepages");
  sources->RemoveChildren();
  TqelXMLSerializer serializer(nullptr);
  for (const auto& page : sourcePages_) serializer.WriteTree(page.get(), true, sources->AddChild());

  TqelXMLItem* dictionary = RootChild("dictionary");
  dictionary->RemoveChildren();
  for (const String& alias : dictionary_->GetAliases()) {
    TqelXMLItem* entry = dictionary->AddChild();
    entry->SetName(alias);
    entry->SetText("name=\"" + dictionary_->SourceNameOf(alias) + "\"");
  }
  pictureCache_->SaveToXML(RootChild("picturecache"));
}

void TqelPreviewPages::WriteStream(TStream* Stream) {
  stream_ = Stream;
  CompleteDocument();
  // Prepared pages are always plain XML, whatever ReportOptions.Compressed says.
  document_->WriteStream(Stream);
}

void TqelPreviewPages::SaveToFile(const String& FileName) {
  // Written in memory first: a failure leaves no half-written file behind.
  TMemoryStream content;
  WriteStream(&content);
  TFileStream file(FileName, fmCreate);
  content.SetPosition(0);
  file.CopyFrom(&content, content.GetSize());
}

// ---------------------------------------------------------------------------------------------
// Reading

void TqelPreviewPages::ReadReportSettings() {
  TqelXMLItem* settings = RootChild("report");
  if (settings->GetChildCount() == 0) return;
  // Only the settings prepared pages store: a file never changes anything else of the report.
  TqelXMLItem* item = settings->ChildAt(0);
  TqelXMLItem applied;
  for (const char* name : kReportAttributes) {
    const String value = SafeAttr(item, name);
    if (!value.empty()) applied.SetAttr(name, value);
  }
  TqelXMLSerializer serializer(nullptr);
  serializer.TextToProps(applied.GetText(), GetReport());
}

void TqelPreviewPages::ReadSourcePages() {
  TqelXMLItem* sources = RootChild("sourcepages");
  for (Integer i = 0; i < sources->GetChildCount(); ++i) {
    TqelXMLItem* item = sources->ChildAt(i);
    TClass cls = FullPageClass(item);
    if (!cls) cls = TqelReportPage::StaticClass();
    std::unique_ptr<TqelReportPage> page = ReadWholePage(cls, item);
    TqelXMLSerializer texts(nullptr);
    for (TqelComponent* object : page->GetAllObjects()) sourceTexts_[object] = {texts.ObjectText(object), nullptr};
    sourcePages_.push_back(std::move(page));
  }
  // The pages live as objects now.
  sources->RemoveChildren();
}

TqelComponent* TqelPreviewPages::SourceCopyNamed(const String& SourceName) const {
  const size_t dot = SourceName.find('.');
  if (dot == String::npos || !AnsiStartsText("Page", SourceName)) return nullptr;
  const Integer index = StrToIntDef(SourceName.substr(4, dot - 4), -1);
  if (index < 0 || index >= GetSourcePageCount()) return nullptr;
  return GetSourcePage(index)->FindObject(SourceName.substr(dot + 1));
}

void TqelPreviewPages::ReadDictionary() {
  dictionary_->Clear();
  TqelXMLItem* entries = RootChild("dictionary");
  for (Integer i = 0; i < entries->GetChildCount(); ++i) {
    TqelXMLItem* entry = entries->ChildAt(i);
    const String text = Trim(entry->GetText());
    // name="Page<n>.<object>"
    const bool wellFormed = text.size() > 7 && AnsiStartsText("name=\"", text) && text.back() == '"';
    const String sourceName = wellFormed ? text.substr(6, text.size() - 7) : String();
    TqelComponent* object = wellFormed ? SourceCopyNamed(sourceName) : nullptr;
    if (!object) {
      ReportProblem(Format("Dictionary entry \"%s\" names no object of a source page", {entry->GetName()}));
      continue;
    }
    dictionary_->Add(entry->GetName(), sourceName, object);
  }
}

void TqelPreviewPages::CheckObjects(TqelXMLItem* Item) {
  for (Integer i = Item->GetChildCount() - 1; i >= 0; --i) {
    TqelXMLItem* child = Item->ChildAt(i);
    if (dictionary_->HasAlias(child->GetName()) || IsPreparedObjectClass(GetClass(child->GetName()))) {
      CheckObjects(child);
      continue;
    }
    ReportProblem(Format("Unknown object \"%s\" on a prepared page", {child->GetName()}));
    delete child;
  }
}

void TqelPreviewPages::CheckPages() {
  TqelXMLItem* pages = PagesItem();
  for (Integer i = pages->GetChildCount() - 1; i >= 0; --i) {
    TqelXMLItem* item = pages->ChildAt(i);
    if (FullPageClass(item)) continue;
    if (SourcePageOfElement(item) >= 0) {
      CheckObjects(item);
      // Checked, the page waits as its markup until it is shown.
      item->Pack();
      continue;
    }
    ReportProblem(Format("Prepared page \"%s\" names no source page", {item->GetName()}));
    delete item;
  }
}

void TqelPreviewPages::ReadStream(TStream* Stream, bool Partial) {
  Clear();
  stream_ = Stream;
  problems_.clear();
  // A file refused part-way leaves no half-read pages behind.
  auto undo = OnFailure([this] { Clear(); });
  document_->ReadStream(Stream, Partial);
  ReadReportSettings();
  ReadSourcePages();
  ReadDictionary();
  pictureCache_->LoadFromXML(RootChild("picturecache"));
  CheckPages();
  ShowProblems();
}

void TqelPreviewPages::ShowProblems() {
  if (problems_.empty()) return;
  String text = Resources()->GetText("clErrors");
  for (const String& problem : problems_) text += "\r\n" + problem;
  problems_.clear();
  ShowReportError(GetReport(), text);
}

bool TqelPreviewPages::LoadFromFile(const String& FileName, bool ExceptionIfNotFound) {
  const bool exists = FileExists(FileName);
  if (exists || ExceptionIfNotFound) {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    ReadStream(&file, false);
  }
  return exists;
}
