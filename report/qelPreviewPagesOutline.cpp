// The navigation aids of prepared pages: the outline, anchors and logical page numbers.
#include <algorithm>

#include "platform/rtl/Math.h"
#include "report/qelPreviewPages.h"
#include "report/qelPreviewPagesInternal.h"

VCL_IMPLEMENT_CLASS(TqelOutline)

namespace {

// An "item" under Parent with the text and where it lies.
TqelXMLItem* AddPlace(TqelXMLItem* Parent, const String& Text, Integer Page, Integer Top) {
  TqelXMLItem* item = Parent->AddChild();
  item->SetName("item");
  item->SetAttr("text", Text);
  item->SetAttr("page", IntToStr(Page));
  item->SetAttr("top", IntToStr(Top));
  return item;
}

// Item lies Delta lower, on the next page.
void MoveToNextPage(TqelXMLItem* Item, Integer Delta) {
  Item->SetAttr("page", IntToStr(IntAttr(Item, "page", 0) + 1));
  Item->SetAttr("top", IntToStr(IntAttr(Item, "top", 0) + Delta));
}

void MoveTreeToNextPage(TqelXMLItem* Item, Integer Delta) {
  MoveToNextPage(Item, Delta);
  for (Integer i = 0; i < Item->GetChildCount(); ++i) MoveTreeToNextPage(Item->ChildAt(i), Delta);
}

// Parent's children from First on move with their descendants.
void MoveChildrenToNextPage(TqelXMLItem* Parent, Integer First, Integer Delta) {
  for (Integer i = std::max<Integer>(First, 0); i < Parent->GetChildCount(); ++i)
    MoveTreeToNextPage(Parent->ChildAt(i), Delta);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TqelOutline

TqelOutline::TqelOutline(TqelPreviewPages* APreviewPages) : TqelCustomOutline(APreviewPages), pages_(APreviewPages) {}

TqelXMLItem* TqelOutline::Root() const { return pages_->GetDocument()->GetRoot()->ChildByName("outline"); }

void TqelOutline::AddItem(const String& Text, Integer Top) {
  current_ = AddPlace(current_ ? current_ : Root(), Text, pages_->GetOutputPage(), Top);
}

void TqelOutline::LevelRoot() { current_ = Root(); }

void TqelOutline::LevelUp() {
  if (current_ && current_ != Root() && current_->GetParent()) current_ = current_->GetParent();
}

Integer TqelOutline::EntryCount() { return current_ ? current_->GetChildCount() : 0; }

void TqelOutline::GetEntry(Integer Index, String& Text, Integer& Page, Integer& Top) {
  TqelXMLItem* item = current_->ChildAt(Index);
  Text = SafeAttr(item, "text");
  Page = IntAttr(item, "page", Page);
  Top = IntAttr(item, "top", Top);
}

void TqelOutline::EnterEntry(Integer Index) { current_ = current_->ChildAt(Index); }

// Items are added along the outline's last branch, so the items made after Item are its
// descendants and whatever follows Item and each of its ancestors.
void TqelOutline::MoveEntriesAfter(TqelXMLItem* Item, Integer Shift) {
  TqelXMLItem* root = Root();
  MoveChildrenToNextPage(Item ? Item : root, 0, Shift);
  for (TqelXMLItem* item = Item; item && item != root && item->GetParent(); item = item->GetParent())
    MoveChildrenToNextPage(item->GetParent(), item->GetParent()->IndexOfItem(item) + 1, Shift);
}

TqelXMLItem* TqelOutline::LastEntry() {
  TqelXMLItem* last = nullptr;
  for (TqelXMLItem* item = Root(); item->GetChildCount() > 0; item = last)
    last = item->ChildAt(item->GetChildCount() - 1);
  return last;
}

// ---------------------------------------------------------------------------------------------
// Anchors

void TqelPreviewPages::AddAnchor(const String& Text) {
  const Integer top = GetEngine() ? Integer(Round(GetEngine()->GetCurY())) : 0;
  AddPlace(RootChild("anchors"), Text, GetOutputPage(), top);
}

TqelXMLItem* TqelPreviewPages::FindAnchor(const String& Text) {
  TqelXMLItem* anchors = RootChild("anchors");
  for (Integer i = anchors->GetChildCount() - 1; i >= 0; --i)
    if (SameText(SafeAttr(anchors->ChildAt(i), "text"), Text)) return anchors->ChildAt(i);
  return nullptr;
}

Integer TqelPreviewPages::GetAnchorPage(const String& Text) {
  TqelXMLItem* anchor = FindAnchor(Text);
  return anchor ? IntAttr(anchor, "page", 0) + 1 : 1;
}

Integer TqelPreviewPages::LastAnchorIndex() { return RootChild("anchors")->GetChildCount() - 1; }

void TqelPreviewPages::MoveAnchors(Integer From, Integer Shift) {
  MoveChildrenToNextPage(RootChild("anchors"), From + 1, Shift);
}

// ---------------------------------------------------------------------------------------------
// Logical page numbers

TqelXMLItem* TqelPreviewPages::LogicalPageItem(Integer Index) {
  TqelXMLItem* numbers = RootChild("logicalpagenumbers");
  return Index >= 0 && Index < numbers->GetChildCount() ? numbers->ChildAt(Index) : nullptr;
}

void TqelPreviewPages::CountLogicalPage() {
  // The final of two passes keeps the first pass's numbers, whose totals are known.
  if (IsFinalOfTwoPasses()) return;
  TqelXMLItem* item = RootChild("logicalpagenumbers")->AddChild();
  item->SetName("page");
  item->SetAttr("n", IntToStr(++logicalPageCounter_));
}

void TqelPreviewPages::CloseLogicalGroup() {
  // A group closed again before any page was counted has nothing to total: the walk would write
  // 0 over the totals of the group before it.
  if (IsFinalOfTwoPasses() || logicalPageCounter_ == 0) return;
  for (Integer i = GetOutputPage(); i > passStartPage_; --i) {
    TqelXMLItem* item = LogicalPageItem(i);
    if (!item) continue;
    item->SetAttr("t", IntToStr(logicalPageCounter_));
    if (SafeAttr(item, "n") == "1") break;
  }
  logicalPageCounter_ = 0;
}

Integer TqelPreviewPages::LogicalPageNumber() {
  TqelXMLItem* item = LogicalPageItem(GetOutputPage());
  return item ? IntAttr(item, "n", 0) : GetOutputPage() - GetNumberingStart() + 1;
}

Integer TqelPreviewPages::LogicalPageTotal() {
  TqelXMLItem* item = LogicalPageItem(GetOutputPage());
  if (item) return IntAttr(item, "t", 0);
  return (GetEngine() ? GetEngine()->GetTotalPages() : 0) - GetNumberingStart();
}
