// Prepared pages brought back as live pages: re-created from their elements, kept in the page
// cache, drawn on any canvas and asked where the mouse is.
#include <algorithm>

#include "platform/graphics/Gdi.h"
#include "platform/ole/Shell.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/Windows.h"
#include "report/qelPreviewPages.h"
#include "report/qelPreviewPagesInternal.h"
#include "report/qelPrinter.h"
#include "report/qelUtils.h"
#include "report/qelXMLSerializer.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassViews.h"
#include "report/qelClassMemo.h"
#include "report/qelClassGraphicViews.h"

namespace {

// Views this far outside the clipping (device pixels) are not drawn.
constexpr Integer kVisibilityMargin = 20;

TRect ObjectRect(TqelComponent* Object, double ScaleX, double ScaleY, double OffsetX, double OffsetY, Integer Margin) {
  const double left = Object->GetAbsLeft(), top = Object->GetAbsTop();
  return TRect(NearestPixel(left * ScaleX - Margin + OffsetX), NearestPixel(top * ScaleY - Margin + OffsetY),
               NearestPixel((left + Object->GetWidth()) * ScaleX + Margin + OffsetX),
               NearestPixel((top + Object->GetHeight()) * ScaleY + Margin + OffsetY));
}

TqelGroupHeader* DrillDownHeader(TqelComponent* Object) {
  auto* header = dynamic_cast<TqelGroupHeader*>(Object);
  return header && header->IsDrillDown() ? header : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Re-creating pages

Integer TqelPreviewPages::SourcePageOfElement(const TqelXMLItem* Item) const {
  const String& name = Item->GetName();
  if (!AnsiStartsText("page", name)) return -1;
  const Integer index = StrToIntDef(name.substr(4, 5), -1);
  return index >= 0 && index < GetSourcePageCount() ? index : -1;
}

TClass TqelPreviewPages::FullPageClass(const TqelXMLItem* Item) {
  TClass cls = GetClass(Item->GetName());
  return cls && cls->InheritsFrom(TqelReportPage::StaticClass()) ? cls : nullptr;
}

void TqelPreviewPages::ReportProblem(const String& Text) {
  TStringList* errors = GetReport()->GetErrors();
  if (errors->IndexOf(Text) < 0) {
    errors->Add(Text);
    problems_.push_back(Text);
  }
}

TqelComponent* TqelPreviewPages::RebuildObject(TqelXMLItem* Item, TqelComponent* Parent,
                                               TqelXMLSerializer& Serializer) {
  TqelComponent* source = dictionary_->ObjectOf(Item->GetName());
  if (!source && !IsPreparedObjectClass(GetClass(Item->GetName()))) {
    ReportProblem(Format("Unknown object \"%s\" on a prepared page", {Item->GetName()}));
    return nullptr;
  }
  try {
    TqelComponent* object = source ? Serializer.ObjectFromPlan(Parent, SourcePlanOf(source), Item->GetText(), true)
                                   : Serializer.ObjectFromText(Parent, Item->GetName() + " " + Item->GetText(), true);
    if (object && source) object->SetName(source->GetName());
    auto* picture = ClassCast<TqelPictureView>(object);
    TGraphic* graphic = picture ? picture->GetPicture()->GetGraphic() : nullptr;
    if (picture && (!graphic || graphic->GetEmpty())) pictureCache_->GetPicture(picture);
    return object;
  } catch (const Exception& e) {
    ReportProblem(e.GetMessage());
    return nullptr;
  }
}

void TqelPreviewPages::RebuildChildren(TqelXMLItem* Item, TqelComponent* Parent, TqelXMLSerializer& Serializer) {
  for (Integer i = 0; i < Item->GetChildCount(); ++i) {
    TqelXMLItem* child = Item->ChildAt(i);
    if (TqelComponent* object = RebuildObject(child, Parent, Serializer)) RebuildChildren(child, object, Serializer);
  }
}

std::unique_ptr<TqelReportPage> TqelPreviewPages::RecreatePage(TqelXMLItem* Item) {
  std::unique_ptr<TqelReportPage> page;
  if (TClass cls = FullPageClass(Item)) return ReadWholePage(cls, Item);
  const Integer index = SourcePageOfElement(Item);
  if (index < 0) {
    ReportProblem(Format("Prepared page \"%s\" names no source page", {Item->GetName()}));
    return page;
  }
  TqelReportPage* source = GetSourcePage(index);
  page.reset(As<TqelReportPage>(source->ClassType()->Create(nullptr)));
  CopyProperties(page.get(), source);
  // One serializer reads every object of the page: its references are dropped with each object.
  TqelXMLSerializer serializer(nullptr);
  RebuildChildren(Item, page.get(), serializer);
  return page;
}

std::unique_ptr<TqelReportPage> TqelPreviewPages::ReadPage(Integer Index, bool Writing) {
  TqelXMLItem* item = PageItem(Index);
  // A packed element is read from a copy and stays packed: reading it makes no markup again.
  if (!Writing && item->IsPacked()) return RecreatePage(item->UnpackedCopy().get());
  return RecreatePage(item);
}

TqelReportPage* TqelPreviewPages::Page(Integer Index) {
  if (Index < 0 || Index >= Count()) return nullptr;
  const bool running = GetEngine() && GetEngine()->IsRunning();
  if (!running)
    for (size_t i = 0; i < pageCache_.size(); ++i)
      if (pageCache_[i].first == Index) {
        std::swap(pageCache_[0], pageCache_[i]);
        return pageCache_[0].second.get();
      }
  const bool writing = running && Index == GetOutputPage();
  std::unique_ptr<TqelReportPage> page;
  try {
    page = ReadPage(Index, writing);
  } catch (const Exception& e) {
    ReportProblem(e.GetMessage());
  }
  // The page object now holds what the element held: an element read unpacked goes back to its
  // markup, unless the engine is still writing onto it.
  if (!writing) PackPage(Index);
  if (!page) return nullptr;
  page->AlignChildren();
  CachePage(Index, std::move(page));
  return pageCache_.front().second.get();
}

void TqelPreviewPages::CachePage(Integer Index, std::unique_ptr<TqelReportPage> Page) {
  pageCache_.insert(pageCache_.begin(), {Index, std::move(Page)});
  if (pageCache_.size() > 1 && Integer(pageCache_.size()) > GetReport()->GetPreviewOptions()->GetPagesInCache()) {
    const Integer dropped = pageCache_.back().first;
    if (GetReport()->GetEngineOptions()->IsUseFileCache() && dropped < Count())
      document_->UnloadItem(PagesItem()->ChildAt(dropped));
    pageCache_.pop_back();
  }
}

bool TqelPreviewPages::IsPageCached(Integer Index) const {
  return std::any_of(pageCache_.begin(), pageCache_.end(), [Index](const auto& Entry) { return Entry.first == Index; });
}

TPoint TqelPreviewPages::PageSize(Integer Index) {
  if (Index < 0 || Index >= Count()) return TPoint(0, 0);
  TqelComponent* page = nullptr;
  const Integer source = SourcePageOfElement(PagesItem()->ChildAt(Index));
  // An ordinary page is as large as its source page: nothing needs building.
  if (source >= 0)
    page = GetSourcePage(source);
  else
    page = Page(Index);
  if (!page) return TPoint(0, 0);
  return TPoint(Integer(Round(page->GetWidth())), Integer(Round(page->GetHeight())));
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TqelPreviewPages::DrawPage(Integer Index, TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX,
                                double OffsetY) {
  TqelReportPage* page = Page(Index);
  if (!page) return;
  const double left = page->GetLeftMargin(), right = page->GetRightMargin();
  const bool mirrored = page->IsMirrorMargins() && Index % 2 == 1;
  if (mirrored) {
    page->SetLeftMargin(right);
    page->SetRightMargin(left);
  }
  auto margins = Finally([page, left, right] {
    page->SetLeftMargin(left);
    page->SetRightMargin(right);
  });
  const bool printer = dynamic_cast<TqelPrinterCanvas*>(Canvas) != nullptr;
  const bool metafile = dynamic_cast<TMetafileCanvas*>(Canvas) != nullptr;
  HDC dc = Canvas->GetHandle();
  const int saved = printer ? 0 : SaveDC(dc);
  auto clipping = Finally([dc, saved] {
    if (saved) RestoreDC(dc, saved);
  });
  if (!printer)
    IntersectClipRect(dc, int(Round(OffsetX)), int(Round(OffsetY)),
                      int(Round(page->GetPaperWidth() * kqelMillimetre * ScaleX + OffsetX - 1)),
                      int(Round(page->GetPaperHeight() * kqelMillimetre * ScaleY + OffsetY - 1)));
  page->DrawBackground(Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
  OffsetX += page->GetLeftMargin() * kqelMillimetre * ScaleX;
  OffsetY += page->GetTopMargin() * kqelMillimetre * ScaleY;
  for (TqelComponent* object : std::vector<TqelComponent*>(page->GetAllObjects())) {
    auto* view = ClassCast<TqelView>(object);
    if (!view || (printer && !view->IsPrintable())) continue;
    const TRect rect = ObjectRect(view, ScaleX, ScaleY, OffsetX, OffsetY, kVisibilityMargin);
    if (!metafile && !RectVisible(dc, &rect)) continue;
    if (auto* memo = ClassCast<TqelCustomMemoView>(view)) {
      memo->SetPageTotal(Count());
      memo->SetCopyNumber(copyNumber_);
      memo->SetDeviceScale(printScale_);
      memo->SetPrinting(printer);
    }
    view->Draw(Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
  }
}

// ---------------------------------------------------------------------------------------------
// The mouse over a page

void TqelPreviewPages::ObjectOver(Integer Index, Integer X, Integer Y, TMouseButton Button, TShiftState Shift,
                                  double Scale, double OffsetX, double OffsetY, bool Click, TCursor& Cursor) {
  if (Index < 0 || Index >= Count() || (GetEngine() && GetEngine()->IsRunning()) || !Page(Index)) return;
  // The page under the mouse is held out of the page cache while it is handled: the messages
  // handled meanwhile (a repaint drawing other pages, a dialog of a click handler) may evict any
  // cached page, and the clicked view and its page must outlive them.
  std::unique_ptr<TqelReportPage> page = std::move(pageCache_.front().second);
  pageCache_.erase(pageCache_.begin());
  const Integer clears = pageCacheClears_;
  MouseOverPage(Index, page.get(), X, Y, Button, Shift, Scale, OffsetX, OffsetY, Click, Cursor);
  // Back for the next move, unless an edit or a rebuild emptied the cache meanwhile.
  if (clears == pageCacheClears_ && !IsPageCached(Index)) CachePage(Index, std::move(page));
}

void TqelPreviewPages::MouseOverPage(Integer Index, TqelReportPage* Page, Integer X, Integer Y, TMouseButton Button,
                                     TShiftState Shift, double Scale, double OffsetX, double OffsetY, bool Click,
                                     TCursor& Cursor) {
  const bool mirrored = Page->IsMirrorMargins() && Index % 2 == 1;
  OffsetX += Scale * (mirrored ? Page->GetRightMargin() : Page->GetLeftMargin()) * kqelMillimetre;
  OffsetY += Scale * Page->GetTopMargin() * kqelMillimetre;
  TqelReport* report = GetReport();
  report->SetProgressMessage(String());
  const std::vector<TqelComponent*> objects = Page->GetAllObjects();
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    TqelComponent* object = *it;
    if (!PtInRect(ObjectRect(object, Scale, Scale, OffsetX, OffsetY, 0), TPoint(X, Y))) continue;
    TqelGroupHeader* header = DrillDownHeader(object);
    auto* view = dynamic_cast<TqelView*>(object);
    if (!header && view) header = DrillDownHeader(view->GetParent());
    if (header)
      DrillDownOver(header, Button, Click, Cursor);
    else if (view)
      ViewOver(Index, Page, view, Button, Shift, Click, Cursor);
    return;
  }
}

void TqelPreviewPages::DrillDownOver(TqelGroupHeader* Header, TMouseButton Button, bool Click, TCursor& Cursor) {
  Cursor = crHandPoint;
  if (!Click || Button != mbLeft || !GetEngine()) return;
  TStringList* keys = GetEngine()->GetDrillDownKeys();
  const String key = Header->GetName() + "." + IntToStr(Header->GetTag());
  if (const Integer at = keys->IndexOf(key); at >= 0)
    keys->Delete(at);
  else
    keys->Add(key);
  // The rebuild replaces every page: nothing of this one is touched afterwards.
  if (TqelCustomPreview* preview = GetReport()->GetPreview()) preview->RefreshReport();
}

void TqelPreviewPages::FollowLink(const String& URL) {
  TqelCustomPreview* preview = GetReport()->GetPreview();
  const String target = URL.substr(1);
  if (URL[0] == '@') {
    Integer pageNo = 0;
    if (preview && TryStrToInt(Trim(target), pageNo)) preview->SetPageNo(pageNo);
  } else if (URL[0] == '#') {
    TqelXMLItem* anchor = FindAnchor(target);
    if (preview && anchor) preview->ShowPosition(IntAttr(anchor, "page", 0) + 1, IntAttr(anchor, "top", 0));
  } else {
    ShellExecute(GetDesktopWindow(), "open", URL, String(), String(), SW_SHOWNORMAL);
  }
}

void TqelPreviewPages::ViewOver(Integer Index, TqelReportPage* Page, TqelView* View, TMouseButton Button,
                                TShiftState Shift, bool Click, TCursor& Cursor) {
  TqelReport* report = GetReport();
  if (View->GetCursor() != 0) Cursor = TCursor(View->GetCursor());
  const String url = View->GetURL();
  if (!url.empty()) {
    report->SetProgressMessage(url);
    if (View->GetCursor() == 0) Cursor = crHandPoint;
  }
  if (!Click) {
    if (report->GetOnMouseOverObject()) report->GetOnMouseOverObject()(View);
    return;
  }
  if (!url.empty()) FollowLink(url);
  bool modified = false;
  report->DoPreviewClick(View, Button, Shift, modified);
  if (!modified) return;
  // The page object leaves the cache with the change: it is not touched afterwards.
  ModifyPage(Index, Page);
  if (TqelCustomPreview* preview = report->GetPreview()) preview->Invalidate();
}
