#include "report/qelPreviewPages.h"

#include <algorithm>

#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/qelPreviewPagesInternal.h"
#include "report/qelUtils.h"
#include "report/qelXMLSerializer.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassMemo.h"
#include "report/qelClassGraphicViews.h"

VCL_IMPLEMENT_CLASS(TqelDictionary)
VCL_IMPLEMENT_CLASS(TqelPreviewPages)

namespace {

constexpr Int64 kMegabyte = 1048576;
// What an element costs besides its name and attributes, for the file cache's estimate.
constexpr Int64 kElementOverhead = 64;

// Frees Item's children from Count on.
void KeepFirstChildren(TqelXMLItem* Item, Integer Count) {
  while (Item->GetChildCount() > Count) delete Item->ChildAt(Item->GetChildCount() - 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TqelDictionary

bool TqelDictionary::TAliasLess::operator()(const String& A, const String& B) const {
  return AnsiCompareText(A, B) < 0;
}

void TqelDictionary::Clear() {
  aliases_.clear();
  sources_.clear();
  spellings_.clear();
}

void TqelDictionary::Add(const String& Alias, const String& SourceName, TqelComponent* Object) {
  sources_.push_back({SourceName, Object});
  aliases_[Alias] = sources_.size() - 1;
  spellings_.clear();
}

const TqelDictionary::TSource* TqelDictionary::SourceOf(const String& Alias) const {
  constexpr size_t kNoSource = size_t(-1);
  auto known = spellings_.find(Alias);
  if (known == spellings_.end()) {
    auto found = aliases_.find(Alias);
    known = spellings_.emplace(Alias, found == aliases_.end() ? kNoSource : found->second).first;
  }
  return known->second == kNoSource ? nullptr : &sources_[known->second];
}

String TqelDictionary::NewAlias(const String& Prefix) const {
  // The aliases of a prefix are mostly numbered from 1 without gaps: probing halving numbers
  // finds where the numbers end without walking all of them.
  Integer start = 1;
  for (Integer probe = 10000; probe > 1; probe /= 2)
    if (HasAlias(Prefix + IntToStr(probe))) {
      start = probe;
      break;
    }
  while (HasAlias(Prefix + IntToStr(start))) ++start;
  return Prefix + IntToStr(start);
}

void TqelDictionary::AddWithNewAlias(const String& Prefix, const String& SourceName, String& Alias,
                                     TqelComponent* Object) {
  Alias = NewAlias(Prefix);
  Add(Alias, SourceName, Object);
}

TqelComponent* TqelDictionary::ObjectOf(const String& Alias) const {
  const TSource* source = SourceOf(Alias);
  return source ? source->Object : nullptr;
}

String TqelDictionary::SourceNameOf(const String& Alias) const {
  const TSource* source = SourceOf(Alias);
  return source ? source->Name : String();
}

bool TqelDictionary::HasAlias(const String& Alias) const { return aliases_.count(Alias) != 0; }

std::vector<String> TqelDictionary::GetAliases() const {
  std::vector<String> list;
  list.reserve(aliases_.size());
  for (const auto& entry : aliases_) list.push_back(entry.first);
  return list;
}

// ---------------------------------------------------------------------------------------------
// TqelPreviewPages: life

TqelPreviewPages::TqelPreviewPages(TqelReport* AReport)
    : TqelCustomPreviewPages(AReport),
      dictionary_(std::make_unique<TqelDictionary>()),
      document_(std::make_unique<TqelXMLDocument>()),
      pictureCache_(std::make_unique<TqelPictureCache>()) {
  SetOutline(std::make_unique<TqelOutline>(this));
  document_->GetRoot()->SetName("preparedreport");
}

TqelPreviewPages::~TqelPreviewPages() { ClearPageCache(); }

TqelOutline* TqelPreviewPages::GetOutlineItems() const { return static_cast<TqelOutline*>(GetOutline()); }

Integer TqelPreviewPages::Count() { return PagesItem()->GetChildCount(); }

void TqelPreviewPages::Clear() {
  ClearPageCache();
  sourcePages_.clear();
  sourceTexts_.clear();
  pagesItem_ = nullptr;
  document_->Clear();
  dictionary_->Clear();
  pictureCache_->Clear();
  GetOutlineItems()->Reset();
  SetOutputPage(-1);
  pendingSize_ = 0;
}

void TqelPreviewPages::ClearPageCache() {
  pageCache_.clear();
  ++pageCacheClears_;
}

void TqelPreviewPages::PrepareBuild() {
  document_->SetTempDir(GetReport()->GetEngineOptions()->GetTempDir());
  GetReport()->DoProgressStart(ptRunning);
}

void TqelPreviewPages::FinishBuild() {
  // The build is over even when its last steps fail: the design it came from may be reloaded,
  // and a preview told of no end would wait for pages for ever.
  auto ended = Finally([this] {
    for (auto& page : sourcePages_) page->SetSourceObject(nullptr);
    GetReport()->DoProgressStop(ptRunning);
  });
  // The last group of pages has its total too, as the groups closed before it.
  CloseLogicalGroup();
  ClearPageCache();
  PackPage(GetOutputPage());
}

// ---------------------------------------------------------------------------------------------
// Elements of the document

TqelXMLItem* TqelPreviewPages::RootChild(const char* Name) { return document_->GetRoot()->ChildByName(Name); }

TqelXMLItem* TqelPreviewPages::PagesItem() {
  if (!pagesItem_) pagesItem_ = RootChild("previewpages");
  return pagesItem_;
}

TqelXMLItem* TqelPreviewPages::PageItem(Integer Index) {
  TqelXMLItem* pages = PagesItem();
  if (Index < 0 || Index >= pages->GetChildCount()) return nullptr;
  TqelXMLItem* item = pages->ChildAt(Index);
  document_->LoadItem(item);
  return item;
}

TqelXMLItem* TqelPreviewPages::OutputPageItem() { return PageItem(GetOutputPage()); }

void TqelPreviewPages::PackPage(Integer Index) {
  TqelXMLItem* pages = PagesItem();
  if (Index >= 0 && Index < pages->GetChildCount()) pages->ChildAt(Index)->Pack();
}

// ---------------------------------------------------------------------------------------------
// Source pages

bool TqelPreviewPages::IsFinalPass() const { return !GetEngine() || GetEngine()->IsFinalPass(); }

bool TqelPreviewPages::IsFinalOfTwoPasses() const {
  return GetEngine() && GetEngine()->IsDoublePass() && GetEngine()->IsFinalPass();
}

TqelComponent* TqelPreviewPages::CopyShown(TqelComponent* Design, TqelComponent* Parent,
                                           std::vector<TqelComponent*>& Designs) {
  auto* copy = As<TqelComponent>(Design->ClassType()->Create(Parent));
  CopyProperties(copy, Design);
  copy->SetName(Design->GetName());
  Designs.push_back(Design);
  for (TqelComponent* child : std::vector<TqelComponent*>(Design->GetObjects()))
    if (child->GetComponentFlags() & cfShownInPrepared) CopyShown(child, copy, Designs);
  return copy;
}

void TqelPreviewPages::RegisterCopy(TqelComponent* Copy, TqelComponent* Design, Integer PageIndex,
                                    const String& Prefix) {
  if (Design) {
    Design->SetSourceObject(Copy);
    Copy->SetSourceObject(Design);
  }
  String alias;
  dictionary_->AddWithNewAlias(Prefix, "Page" + IntToStr(PageIndex) + "." + Copy->GetName(), alias, Copy);
  // What the design read from its data was evaluated into the prepared object; the copy keeps
  // no binding that could outlive the dataset.
  if (auto* memo = ClassCast<TqelCustomMemoView>(Copy)) {
    memo->SetDataSet(nullptr);
    memo->SetDataField(String());
  }
  RememberSourceText(Copy);
  Copy->SetPreparedAlias(alias);
  if (Design) Design->SetPreparedAlias(alias);
}

void TqelPreviewPages::RememberSourceText(TqelComponent* Copy) {
  TqelXMLSerializer serializer(nullptr);
  sourceTexts_[Copy] = {Copy->GetComponentFlags() & cfFullDiff ? Copy->ClassName() : serializer.ObjectText(Copy),
                        nullptr};
}

String TqelPreviewPages::SourceTextOf(TqelComponent* Copy) const {
  auto found = sourceTexts_.find(Copy);
  return found == sourceTexts_.end() ? Copy->ClassName() : found->second.Text;
}

const TqelAttributePlan& TqelPreviewPages::SourcePlanOf(TqelComponent* Copy) {
  TSourceText& source = sourceTexts_.try_emplace(Copy, TSourceText{Copy->ClassName(), nullptr}).first->second;
  if (!source.Plan)
    source.Plan = std::make_unique<TqelAttributePlan>(TqelXMLSerializer(nullptr).PlanObject(Copy, source.Text));
  return *source.Plan;
}

void TqelPreviewPages::RegisterSourcePage(TqelReportPage* Page) {
  std::vector<TqelComponent*> designs;
  std::unique_ptr<TqelReportPage> copy(As<TqelReportPage>(CopyShown(Page, nullptr, designs)));
  copy->SetSourceObject(Page);
  sourcePages_.push_back(std::move(copy));
  const Integer index = GetSourcePageCount() - 1;
  const std::vector<TqelComponent*> copies = sourcePages_.back()->GetAllObjects();
  // CopyShown and AllObjects both go depth first, each object before its children.
  for (size_t i = 0; i < copies.size(); ++i) {
    TqelComponent* copy = copies[i];
    const String prefix = ClassCast<TqelBand>(copy) ? String("b") : AliasPrefix(copy);
    RegisterCopy(copy, designs[i + 1], index, prefix);
  }
}

void TqelPreviewPages::RegisterSourceObject(TqelReportComponent* Object) {
  if (sourcePages_.empty()) return;
  TqelReportPage* page = sourcePages_.back().get();
  auto* copy = As<TqelComponent>(Object->ClassType()->Create(page));
  CopyProperties(copy, Object);
  copy->CreateUniqueName();
  Object->SetSourceObject(copy);
  String alias;
  dictionary_->AddWithNewAlias(AliasPrefix(copy), "Page" + IntToStr(GetSourcePageCount() - 1) + "." + copy->GetName(),
                               alias, copy);
  RememberSourceText(copy);
  copy->SetPreparedAlias(alias);
  Object->SetPreparedAlias(alias);
}

Integer TqelPreviewPages::SourcePageIndexOf(TqelComponent* Design) const {
  for (size_t i = 0; i < sourcePages_.size(); ++i)
    if (sourcePages_[i]->GetSourceObject() == Design) return static_cast<Integer>(i);
  return -1;
}

void TqelPreviewPages::SetSourcePageSize(TqelReportPage* Page, double Width, double Height) {
  const Integer index = SourcePageIndexOf(Page);
  if (index < 0) return;
  TqelReportPage* copy = GetSourcePage(index);
  copy->SetPaperSize(256);
  copy->SetPaperWidth(Width / kqelMillimetre);
  copy->SetPaperHeight(Height / kqelMillimetre);
}

TqelComponent* TqelPreviewPages::SourceObjectOf(const String& Alias) const { return dictionary_->ObjectOf(Alias); }

// ---------------------------------------------------------------------------------------------
// Output pages and objects

void TqelPreviewPages::CheckFileCache() {
  TqelEngineOptions* options = GetReport()->GetEngineOptions();
  // In 64 bits: MaxMemSize of 2,048 megabytes and more overflow an Integer.
  if (!options->IsUseFileCache() || Int64(options->GetMaxMemSize()) * kMegabyte >= pendingSize_) return;
  TqelXMLItem* pages = PagesItem();
  for (Integer i = pages->GetChildCount() - 2; i >= 0; --i) {
    TqelXMLItem* item = pages->ChildAt(i);
    if (!item->IsUnloadable()) continue;
    if (!item->IsLoaded()) break;
    document_->UnloadItem(item);
  }
  pendingSize_ = 0;
}

void TqelPreviewPages::AppendPage(TqelReportPage* Page) {
  TqelXMLItem* pages = PagesItem();
  // The page written so far is done with until the engine comes back to it.
  PackPage(GetOutputPage());
  CheckFileCache();
  SetOutputPage(GetOutputPage() + 1);
  if (GetOutputPage() < pages->GetChildCount() && GetPageAddMode() != pamAppend) return;
  TqelXMLItem* item = pages->AddChild();
  item->SetName("page" + IntToStr(SourcePageIndexOf(Page)));
  // The first two pages always stay in memory.
  if (pages->GetChildCount() > 2) item->SetUnloadable(true);
  // The new page is the one written and is numbered however the progress display ends: a handler
  // that raises must not leave a page without its number to the pages added after it.
  auto started = Finally([this] {
    SetPageAddMode(pamReuse);
    SetOutputPage(Count() - 1);
    CountLogicalPage();
  });
  GetReport()->DoProgress(ptRunning, GetOutputPage() + 1);
}

String TqelPreviewPages::StoredText(TqelComponent* Object, bool FinalPass) {
  TqelComponent* source = Object->GetSourceObject();
  if (!source) return Object->FullDiffText(nullptr);
  // The first of two passes is thrown away: only geometry and fonts matter there.
  if (!FinalPass) return Object->TqelComponent::DiffText(source);
  if (Object->GetComponentFlags() & cfFullDiff) return Object->FullDiffText(source);
  return Object->DiffText(source);
}

TqelXMLItem* TqelPreviewPages::StoreObject(TqelXMLItem* Parent, TqelComponent* Object, bool FinalPass) {
  if (!Object->IsVisible() || !(Object->GetComponentFlags() & cfShownInPrepared)) return nullptr;
  TqelXMLItem* item = Parent->AddChild();
  item->SetName(Object->GetSourceObject() ? Object->GetPreparedAlias() : Object->ClassName());
  item->SetText(StoredText(Object, FinalPass));
  pendingSize_ += Int64(item->GetName().size() + item->GetText().size()) + kElementOverhead;
  return item;
}

void TqelPreviewPages::StoreTree(TqelXMLItem* Parent, TqelComponent* Object) {
  TqelXMLItem* item = StoreObject(Parent, Object, true);
  if (!item) return;
  const std::vector<TqelComponent*>& children = Object->GetObjects();
  item->ReserveChildren(static_cast<Integer>(children.size()));
  for (TqelComponent* child : children) StoreTree(item, child);
}

void TqelPreviewPages::AppendObject(TqelReportComponent* Object) {
  TqelXMLItem* page = OutputPageItem();
  if (!page) return;
  // The pages of the first of two passes are dropped unseen. While they are built, the engine
  // asks only about the objects placed on the page itself (which bands, where, how tall), so
  // what those objects hold is not stored.
  if (IsFinalPass())
    StoreTree(page, Object);
  else
    StoreObject(page, Object, false);
}

Integer TqelPreviewPages::CutFrom(Integer Position) {
  TqelXMLItem* page = OutputPageItem();
  if (!page) return 0;
  TqelXMLItem* cut = RootChild("cutted");
  // What a page change that failed cut and never pasted is not pasted by this one.
  cut->RemoveChildren();
  const Integer from = std::max<Integer>(Position, 0);
  while (page->GetChildCount() > from) cut->AppendItem(page->ChildAt(from));
  return page->GetChildCount();
}

double TqelPreviewPages::PasteAt(double X, double Y) {
  std::unique_ptr<TqelXMLItem> cut(RootChild("cutted"));
  TqelXMLItem* page = OutputPageItem();
  if (!page || cut->GetChildCount() == 0) return 0;
  const Extended x0 = FloatAttr(cut->ChildAt(0), "l", 0);
  const Extended y0 = FloatAttr(cut->ChildAt(0), "t", 0);
  while (cut->GetChildCount() > 0) {
    TqelXMLItem* item = cut->ChildAt(0);
    item->SetAttr("l", FloatToStr(FloatAttr(item, "l", 0) + X - x0));
    item->SetAttr("t", FloatToStr(FloatAttr(item, "t", 0) + Y - y0));
    page->AppendItem(item);
  }
  return Y - y0;
}

void TqelPreviewPages::MarkPassStart() {
  passStartPage_ = Count() - 1;
  if (TqelXMLItem* page = PageItem(passStartPage_)) passStartObjects_ = page->GetChildCount();
  passStartOutlineItems_ = RootChild("outline")->GetChildCount();
  passStartAnchors_ = RootChild("anchors")->GetChildCount();
  CloseLogicalGroup();
}

void TqelPreviewPages::DropPassOutput(bool FinalPassFollows) {
  ClearPageCache();
  // The final pass needs the first one's page counts and anchor pages. Without one nothing of the
  // pass stays, or the pages a later build adds would take its numbers.
  if (passStartPage_ == -1) {
    TqelXMLItem* root = document_->GetRoot();
    for (Integer i = 0; i < root->GetChildCount(); ++i) {
      TqelXMLItem* child = root->ChildAt(i);
      if (!FinalPassFollows ||
          (!SameText(child->GetName(), "anchors") && !SameText(child->GetName(), "logicalpagenumbers")))
        child->RemoveChildren();
    }
  } else {
    if (TqelXMLItem* page = PageItem(passStartPage_)) KeepFirstChildren(page, passStartObjects_);
    KeepFirstChildren(PagesItem(), passStartPage_ + 1);
    // The pass's outline entries go with its pages: the final pass makes them again.
    KeepFirstChildren(RootChild("outline"), passStartOutlineItems_);
    if (!FinalPassFollows) {
      KeepFirstChildren(RootChild("logicalpagenumbers"), passStartPage_ + 1);
      KeepFirstChildren(RootChild("anchors"), passStartAnchors_);
    }
  }
  GetOutlineItems()->Reset();
  CloseLogicalGroup();
  SetOutputPage(passStartPage_);
  pendingSize_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Band queries

Integer TqelPreviewPages::ObjectPosition() {
  TqelXMLItem* page = OutputPageItem();
  return page ? page->GetChildCount() : 0;
}

bool TqelPreviewPages::HasBandOnPage(TqelBand* Band) {
  TqelXMLItem* page = OutputPageItem();
  if (!page) return false;
  auto bothAre = [Band](TqelComponent* Copy, TClass Kind) {
    return Band->InheritsFrom(Kind) && Copy->InheritsFrom(Kind);
  };
  for (Integer i = 0; i < page->GetChildCount(); ++i) {
    TqelComponent* copy = dictionary_->ObjectOf(page->ChildAt(i)->GetName());
    if (!copy) continue;
    if (copy->GetSourceObject() == Band || bothAre(copy, TqelPageFooter::StaticClass()) ||
        bothAre(copy, TqelColumnFooter::StaticClass()))
      return true;
  }
  return false;
}

double TqelPreviewPages::BottomOfBands() {
  TqelXMLItem* page = OutputPageItem();
  double bottom = 0;
  if (!page) return bottom;
  for (Integer i = 0; i < page->GetChildCount(); ++i) {
    TqelXMLItem* item = page->ChildAt(i);
    auto* band = ClassCast<TqelBand>(dictionary_->ObjectOf(item->GetName()));
    if (!band || ClassCast<TqelPageFooter>(band) || ClassCast<TqelOverlay>(band)) continue;
    bottom = std::max(bottom, FloatAttr(item, "t", band->GetTop()) + FloatAttr(item, "h", band->GetHeight()));
  }
  return bottom;
}

std::unique_ptr<TqelReportPage> ReadWholePage(TClass Class, TqelXMLItem* Item) {
  std::unique_ptr<TqelReportPage> page(As<TqelReportPage>(Class->Create(nullptr)));
  TqelXMLSerializer serializer(nullptr);
  serializer.SetOwner(page.get());
  serializer.ReadTree(page.get(), Item);
  if (serializer.IsLengthRefused()) throw TqelInvalidXMLException();
  return page;
}

void CopyProperties(TqelComponent* Copy, TqelComponent* Design) {
  // A copy's picture comes from the picture cache, never from the text it is made from.
  auto* picture = ClassCast<TqelPictureView>(Design);
  if (picture) picture->SetPictureStored(false);
  auto restore = Finally([picture] {
    if (picture) picture->SetPictureStored(true);
  });
  Copy->Assign(Design);
}
