#include <algorithm>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/qelClassComponents.h"
#include "report/qelClassPages.h"
#include "report/qelClassViews.h"
#include "report/qelPreview.h"
#include "report/qelPreviewInternal.h"

VCL_IMPLEMENT_CLASS(TqelPreviewWorkspace)

namespace {

// The report library's hand cursor, the page area's own.
constexpr TCursor kHandCursor = TCursor(150);
// Pages examined before the first visible one when painting: its row and the rows above it.
constexpr Integer kPaintCandidates = 40;
constexpr Integer kSearchMargin = 20;
constexpr Extended kMillimetre = 3.77953;

TRect ScaledRect(const TRect& R, Extended Zoom) {
  return TRect(NearestPreviewPixel(R.Left * Zoom), NearestPreviewPixel(R.Top * Zoom),
               NearestPreviewPixel(R.Right * Zoom), NearestPreviewPixel(R.Bottom * Zoom));
}

}  // namespace

TqelPreviewSearch& PreviewSearch() {
  static TqelPreviewSearch search;
  return search;
}

TqelPreviewWorkspace::TqelPreviewWorkspace(TComponent* AOwner)
    : TqelScrollWin(AOwner), pageList_(std::make_unique<TqelPageList>()) {
  SetLargeChange(300);
  SetSmallChange(8);
  SetCursor(kHandCursor);
}

TqelPreviewWorkspace::~TqelPreviewWorkspace() = default;

TqelCustomPreviewPages* TqelPreviewWorkspace::GetPreviewPages() const {
  return preview_ ? preview_->GetPreviewPages() : nullptr;
}

TRect TqelPreviewWorkspace::PageBounds(Integer Index) const {
  auto* self = const_cast<TqelPreviewWorkspace*>(this);
  return pageList_->GetPageBounds(Index, self->GetClientWidth(), zoom_);
}

void TqelPreviewWorkspace::Resize() {
  TqelScrollWin::Resize();
  SetHorzPage(GetClientWidth());
  SetVertPage(GetClientHeight());
}

void TqelPreviewWorkspace::UpdateScrollRanges() {
  const TPoint bounds = pageList_->GetMaxBounds();
  SetHorzRange(bounds.X + 10);
  SetVertRange(bounds.Y + 10);
}

void TqelPreviewWorkspace::ScrollToPage(Integer PageNo) {
  if (disableUpdate_) return;
  SetVertPosition(PageBounds(PageNo - 1).Top - 10);
}

// No page, no margin: a page outside the prepared pages moves by Top alone.
void TqelPreviewWorkspace::ScrollToPosition(Integer PageNo, Integer Top) {
  Integer extra = 0;
  if (Top != 0) {
    TqelCustomPreviewPages* pages = GetPreviewPages();
    TqelReportPage* page = pages && PageNo >= 1 && PageNo <= pages->Count() ? pages->Page(PageNo - 1) : nullptr;
    const Extended margin = page ? page->GetTopMargin() * kMillimetre : 0;
    extra = NearestPreviewPixel((margin + Top) * zoom_);
  }
  SetVertPosition(PageBounds(PageNo - 1).Top - 10 + extra);
}

void TqelPreviewWorkspace::HorzPositionChanged() {
  const Integer dx = offset_.X - GetHorzPosition();
  offset_.X = GetHorzPosition();
  if (HandleAllocated())
    ScrollWindowEx(GetHandle(), dx, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
}

void TqelPreviewWorkspace::VertPositionChanged() {
  const Integer dy = offset_.Y - GetVertPosition();
  offset_.Y = GetVertPosition();
  if (HandleAllocated())
    ScrollWindowEx(GetHandle(), 0, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
  if (!isThumbnail_) SelectPage(pageList_->FindPage(offset_.Y, 0) + 1);
}

void TqelPreviewWorkspace::SelectPage(Integer Page) {
  if (!preview_) return;
  auto restore = RaiseFlag(disableUpdate_);
  preview_->SetPageNo(Page);
}

// ---- Painting --------------------------------------------------------------------------------

bool TqelPreviewWorkspace::VisibleBounds(Integer Index, Integer ExtraBottom, TRect& Bounds) {
  Bounds = pageList_->GetItems(Index)->GetBounds();
  OffsetRect(Bounds, -offset_.X, -offset_.Y);
  if (Bounds.Top > GetClientHeight() || Bounds.Bottom + ExtraBottom < 0) return false;
  TRect test = Bounds;
  test.Bottom += ExtraBottom;
  return RectVisible(GetCanvas()->GetHandle(), &test);
}

void TqelPreviewWorkspace::DrawPages(bool FrameOnly) {
  if (!HandleAllocated() || !IsWindowVisible(GetHandle())) return;
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(backColor_);
  canvas->GetBrush()->SetStyle(bsSolid);
  // Pages laid out for prepared pages that went with their report are not drawn either.
  if (locked_ || pageList_->GetCount() == 0 || !GetPreviewPages()) {
    canvas->FillRect(GetClientRect());
    return;
  }
  HDC dc = canvas->GetHandle();
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  auto freeRegion = Finally([saved] { DeleteObject(saved); });
  const bool clipped = GetClipRgn(dc, saved) == 1;
  // Every page in view is painted, however many small pages the screen holds; the pages are in
  // order of their tops, so the first one below the area ends the pages to examine.
  const Integer first = std::max(pageList_->FindPage(offset_.Y, 0) - kPaintCandidates, 0);
  Integer last = first;
  while (last + 1 < pageList_->GetCount() &&
         pageList_->GetItems(last + 1)->GetOffsetY() - offset_.Y <= GetClientHeight())
    ++last;
  TRect bounds;
  for (Integer i = first; i <= last; ++i)
    if (VisibleBounds(i, 0, bounds)) ExcludeClipRect(dc, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
  canvas->FillRect(GetClientRect());
  SelectClipRgn(dc, clipped ? saved : nullptr);
  DrawActiveFrame();
  if (FrameOnly) return;
  for (Integer i = first; i <= last; ++i)
    if (VisibleBounds(i, 1, bounds)) DrawPage(i, bounds);
}

void TqelPreviewWorkspace::DrawActiveFrame() {
  TRect r = PageBounds(pageNo_ - 1);
  OffsetRect(r, -offset_.X, -offset_.Y);
  TCanvas* canvas = GetCanvas();
  canvas->GetPen()->SetColor(activeFrameColor_);
  canvas->GetPen()->SetWidth(2);
  canvas->GetPen()->SetStyle(psSolid);
  canvas->GetPen()->SetMode(pmCopy);
  canvas->Polyline({TPoint(r.Left - 1, r.Top - 1), TPoint(r.Right + 1, r.Top - 1), TPoint(r.Right + 1, r.Bottom + 1),
                    TPoint(r.Left - 1, r.Bottom + 1), TPoint(r.Left - 1, r.Top - 2)});
}

void TqelPreviewWorkspace::DrawPage(Integer Index, const TRect& Bounds) {
  TCanvas* canvas = GetCanvas();
  canvas->GetPen()->SetColor(frameColor_);
  canvas->GetPen()->SetWidth(1);
  canvas->GetPen()->SetStyle(psSolid);
  canvas->GetPen()->SetMode(pmCopy);
  canvas->GetBrush()->SetColor(clWhite);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->Rectangle(Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Bottom);
  GetPreviewPages()->DrawPage(Index, canvas, zoom_, zoom_, Bounds.Left, Bounds.Top);
  if (isThumbnail_) {
    canvas->GetFont()->SetName("Arial");
    canvas->GetFont()->SetSize(8);
    canvas->GetFont()->SetStyle({});
    canvas->GetFont()->SetColor(clWhite);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(backColor_);
    canvas->TextOut(Bounds.Left + 1, Bounds.Top + 1, " " + IntToStr(Index + 1) + " ");
  }
  const TqelPreviewSearch& search = PreviewSearch();
  if (!search.Found || Index != lastFoundPage_) return;
  const TRect r = ScaledRect(search.FoundRect, zoom_);
  canvas->GetPen()->SetColor(clWhite);
  canvas->GetPen()->SetMode(pmXor);
  for (Integer k = 0; k <= r.Bottom - r.Top; ++k) {
    canvas->MoveTo(Bounds.Left + r.Left - 1, Bounds.Top + r.Top + k);
    canvas->LineTo(Bounds.Left + r.Right + 1, Bounds.Top + r.Top + k);
  }
  canvas->GetPen()->SetMode(pmCopy);
}

// ---- Mouse -----------------------------------------------------------------------------------

void TqelPreviewWorkspace::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TqelScrollWin::MouseDown(Button, Shift, X, Y);
  if (pageList_->GetCount() == 0 || locked_ || Button != mbLeft) return;
  down_ = true;
  lastPoint_ = TPoint(X, Y);
}

void TqelPreviewWorkspace::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TqelScrollWin::MouseMove(Shift, X, Y);
  if (pageList_->GetCount() == 0 || locked_ || isThumbnail_) return;
  if (down_) {
    SetHorzPosition(GetHorzPosition() - (X - lastPoint_.X));
    SetVertPosition(GetVertPosition() - (Y - lastPoint_.Y));
    lastPoint_ = TPoint(X, Y);
    return;
  }
  PassToObjects(mbLeft, {}, X, Y, false);
}

void TqelPreviewWorkspace::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TqelScrollWin::MouseUp(Button, Shift, X, Y);
  // The release ends the drag before anything else: a click handler that raises, or a preview
  // locked while the button was held, must not leave the pages following a mouse without a button.
  down_ = false;
  if (!isThumbnail_ && preview_ && preview_->GetOnClick()) preview_->GetOnClick()(preview_);
  if (pageList_->GetCount() == 0 || locked_) return;
  SelectPage(pageList_->FindPage(Y + offset_.Y, X + offset_.X) + 1);
  if (!isThumbnail_ && Button != mbRight) PassToObjects(Button, Shift, X, Y, true);
}

void TqelPreviewWorkspace::PassToObjects(TMouseButton Button, TShiftState Shift, Integer X, Integer Y, bool Click) {
  TqelCustomPreviewPages* pages = GetPreviewPages();
  if (!pages) return;
  const Integer page = pageList_->FindPage(Y + offset_.Y, X + offset_.X);
  const TRect bounds = PageBounds(page);
  TCursor cursor = kHandCursor;
  pages->ObjectOver(page, X, Y, Button, Shift, zoom_, bounds.Left - offset_.X, bounds.Top - offset_.Y, Click, cursor);
  if (!Click) SetCursor(cursor);
}

// ---- Text search -----------------------------------------------------------------------------

void TqelPreviewWorkspace::PrepareSearchPage() {
  if (searchMetafile_ && searchPage_ == lastFoundPage_) return;
  searchMetafile_ = std::make_unique<TMetafile>();
  // The rendering is the page's only once it is drawn whole: one that failed midway would hide
  // the page's texts from every later search.
  MarkSearchStale();
  {
    TMetafileCanvas canvas(searchMetafile_.get(), nullptr);
    GetPreviewPages()->DrawPage(lastFoundPage_, &canvas, 1, 1, 0, 0);
  }
  searchPage_ = lastFoundPage_;
}

// The records keep their text whole, with its bounds: nothing is read past a record.
bool TqelPreviewWorkspace::FindOnSearchPage() {
  TqelPreviewSearch& search = PreviewSearch();
  const String wanted = search.CaseSensitive ? search.FindText : AnsiUpperCase(search.FindText);
  search.RecordCounter = 0;
  searchMetafile_->EnumRecords([&](const TMetafileRecord& Record) {
    const Integer counter = search.RecordCounter++;
    if (Record.iType != EMR_EXTTEXTOUTW || counter <= search.LastFoundRecord) return true;
    const String text = search.CaseSensitive ? Record.Text : AnsiUpperCase(Record.Text);
    if (text.find(wanted) == String::npos) return true;
    search.Found = true;
    search.FoundRect = Record.rclBounds;
    search.LastFoundRecord = counter;
    return false;
  });
  return search.Found;
}

void TqelPreviewWorkspace::FindNext() {
  TqelPreviewSearch& search = PreviewSearch();
  search.Found = false;
  TqelCustomPreviewPages* pages = GetPreviewPages();
  if (!pages || search.FindText.empty()) return;
  const Integer count = pages->Count();
  while (lastFoundPage_ < count) {
    PrepareSearchPage();
    if (FindOnSearchPage()) break;
    search.LastFoundRecord = -1;
    ++lastFoundPage_;
  }
  if (!search.Found) return;
  const TRect page = PageBounds(lastFoundPage_);
  const TRect r = ScaledRect(search.FoundRect, zoom_);
  if (page.Top + r.Top < offset_.Y || page.Top + r.Bottom > offset_.Y + GetClientHeight())
    SetVertPosition(page.Top + r.Bottom - GetClientHeight() + kSearchMargin);
  if (page.Left + r.Left < offset_.X || page.Left + r.Right > offset_.X + GetClientWidth())
    SetHorzPosition(page.Left + r.Right - GetClientWidth() + kSearchMargin);
  Repaint();
}
