// The order notice's preview window as "打印" on order entry opens it: the pages come into the
// window while the engine builds them, with "Cancel" on the Close button until the build ends;
// "Whole page" from the zoom box shows a whole page in the window; and the window with the
// program's tool bar looks as its reference picture.
#include "platform/rtl/Events.h"
#include "platform/rtl/Math.h"
#include "report/qelRes.h"
#include "tests/Screenshots.h"
#include "tests/application/ScreenPrintFixture.h"

namespace {

// What the window showed when the engine started a page: the status panel, the Close
// button, the pages laid out in the page area.
struct TBuildMoment {
  String Status, Close;
  Integer PagesLaidOut = 0;
  bool operator==(const TBuildMoment&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TBuildMoment& Moment) {
  return Out << "{" << Moment.Status << ", " << Moment.Close << ", " << Moment.PagesLaidOut << "}";
}

TBuildMoment MomentOf(TqelPreviewForm* Window) {
  return {Window->StatusBar->GetPanels()->GetItem(0)->GetText(), Window->CancelB->GetCaption(),
          Window->GetPreview()->GetPageWorkspace()->GetPageList()->GetCount()};
}

// Page Index in the page area's client coordinates.
TRect PageInArea(TqelPreviewWorkspace* Area, Integer Index) {
  TRect page = Area->GetPageList()->GetItems(Index)->GetBounds();
  OffsetRect(page, -Area->GetOffset().X, -Area->GetOffset().Y);
  return page;
}

// The part of page Index that the page area shows.
TRect ShownPart(TqelPreviewWorkspace* Area, Integer Index) {
  TRect shown;
  IntersectRect(shown, PageInArea(Area, Index), Area->GetClientRect());
  return shown;
}

// What the screen shows of the page area's rectangle Part (client coordinates).
std::vector<uint32_t> ScreenPixels(TqelPreviewWorkspace* Area, const TRect& Part) {
  const TPoint corner = Area->ClientToScreen(Part.GetTopLeft());
  HBITMAP shot = ScreenArea(RECT{corner.X, corner.Y, corner.X + Part.GetWidth(), corner.Y + Part.GetHeight()});
  std::vector<uint32_t> pixels = BitmapPixels(shot);
  DeleteObject(shot);
  return pixels;
}

// Drops the zoom box's list with its button and clicks the entry Text, which the list shows a
// line of text high.
void ChooseZoom(TqelPreviewForm* Window, const String& Text) {
  TqelComboBox* box = Window->ZoomCB;
  COMBOBOXINFO info;
  GetComboBoxInfo(box->GetHandle(), &info);
  Click(box->GetHandle(), (info.rcButton.Left + info.rcButton.Right) / 2,
        (info.rcButton.Top + info.rcButton.Bottom) / 2);
  ASSERT_TRUE(box->GetDroppedDown());
  const Integer index = box->GetItems()->IndexOf(Text);
  ASSERT_GE(index, 0) << Text;
  RECT item{}, list{};
  SendMessage(box->GetListHandle(), LB_GETITEMRECT, WPARAM(index), LPARAM(&item));
  GetClientRect(box->GetListHandle(), &list);
  ASSERT_GE(item.Bottom - item.Top, TextMetricsOf(box->GetFont()->GetHandle()).tmHeight) << "a line of text high";
  ASSERT_LE(item.Bottom, list.Bottom) << Text << " shows in the dropped list";
  Click(box->GetListHandle(), item.Left + 5, (item.Top + item.Bottom) / 2);
}

// The order notice's preview tests, apart from its print tests.
class OrderNoticePreviewTest : public OrderNoticePrintTest {};

// Sixty lines make three pages. The engine tells the report of each page as it starts it, before
// the window hears of it; by then the window has laid out the pages before it, shows their count
// and "Cancel" on its Close button from the first page on; and once the second page has started,
// the first one shows as it does when the build has ended (its upper part: the page count in its
// footer is the count built so far).
TEST_F(OrderNoticePreviewTest, PagesComeIntoTheWindowWhileTheNoticeIsBuilt) {
  AddLines(58);
  ShowLastOrder();
  std::vector<TBuildMoment> moments;
  std::vector<uint32_t> firstPageWhileBuilding;
  TRect upperPart;
  Report()->SetOnProgress(TqelProgressEvent::FromFunction([&](TqelReport* Sender, TqelProgressType Type, Integer) {
    auto* window = dynamic_cast<TqelPreviewForm*>(Sender->GetPreviewForm());
    if (Type != ptRunning || !window) return;
    moments.push_back(MomentOf(window));
    if (moments.size() < 3) return;
    TqelPreviewWorkspace* area = window->GetPreview()->GetPageWorkspace();
    upperPart = ShownPart(area, 0);
    upperPart.Bottom = upperPart.Top + upperPart.GetHeight() / 2;
    firstPageWhileBuilding = ScreenPixels(area, upperPart);
  }));
  TBuildMoment built;
  std::vector<uint32_t> firstPageBuilt;
  TSeenPreview seen;
  AnswerPreview(Report(), seen, [&](TqelPreviewForm* Window) {
    built = MomentOf(Window);
    firstPageBuilt = ScreenPixels(Window->GetPreview()->GetPageWorkspace(), upperPart);
  });
  ClickOn(Form->ToolButton1);
  ASSERT_TRUE(seen.Opened);
  ASSERT_EQ(moments.size(), 3u);
  EXPECT_EQ(moments[1], (TBuildMoment{"Page 1 of 1", "Cancel", 1}));
  EXPECT_EQ(moments[2], (TBuildMoment{"Page 1 of 2", "Cancel", 2}));
  EXPECT_EQ(built, (TBuildMoment{"Page 1 of 3", "Close", 3}));
  ASSERT_GT(upperPart.GetHeight(), 100);
  EXPECT_EQ(firstPageWhileBuilding, firstPageBuilt);
}

// "Whole page" chosen from the zoom box's list with the mouse: the page's height
// is the page area's less 26 pixels, and the whole first page shows from its top.
TEST_F(OrderNoticePreviewTest, WholePageShowsAWholePageInTheWindow) {
  AddLines(58);
  ShowLastOrder();
  TSeenPreview seen;
  AnswerPreview(Report(), seen, [this](TqelPreviewForm* Window) {
    TqelPreview* preview = Window->GetPreview();
    TqelPreviewWorkspace* area = preview->GetPageWorkspace();
    ChooseZoom(Window, Resources()->GetText("zmWholePage"));
    EXPECT_EQ(preview->GetZoomMode(), zmWholePage);
    const TPoint size = PreparedOf(Report())->PageSize(0);
    EXPECT_DOUBLE_EQ(preview->GetZoom(), Extended(area->GetHeight() - 26) / size.Y);
    EXPECT_EQ(Window->ZoomCB->GetText(), IntToStr(Integer(Round(preview->GetZoom() * 100))) + "%");
    EXPECT_EQ(ShownPart(area, 0), PageInArea(area, 0)) << "the whole page shows";
    EXPECT_EQ(PageInArea(area, 0).GetHeight(), area->GetHeight() - 26);
  });
  ClickOn(Form->ToolButton1);
  EXPECT_TRUE(seen.Opened);
}

// The window as the order notice opens it: maximized, the tool bar of the program's buttons
// (print, open, save, find, zoom, full screen, outline and thumbnails, page settings, edit, the
// page buttons and Close; no export, since no export filter is registered), the first page at
// 100% and the page count in the status bar.
TEST_F(OrderNoticePreviewTest, TheWindowWithTheProgramsButtons) {
  NameOwnCompany();
  AddLines(58);
  ShowLastOrder();
  TSeenPreview seen;
  AnswerPreview(Report(), seen, [](TqelPreviewForm* Window) {
    EXPECT_TRUE(MatchesReference(Window->GetHandle(), "order-notice-preview.png"));
  });
  ClickOn(Form->ToolButton1);
  EXPECT_TRUE(seen.Opened);
}

}  // namespace
