// A full paint of a tab strip of 30 tabs (600 x 300, three rows, the tenth tab selected): layout
// done, everything composed in the strip's work bitmap and copied; beside a plain loop drawing the
// same picture with the graphics layer onto a bitmap of the same size, then copying it: the card
// of every row with its shadow, the tabs' gradients inside their outlines, the outlines, the
// captions and the selected tab's bar.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/SamePicture.h"
#include "controls/tabs/QorCommon.h"
#include "controls/tabs/QorTabs.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr int kW = 600, kH = 300, kTabs = 30;

struct StripFixture {
  TForm* Form = TForm::CreateNew(nullptr);
  TQorCustomTabControl* Strip = new TQorCustomTabControl(Form);
  TBitmap Target;
  StripFixture() {
    Form->SetBounds(0, 0, kW + 20, kH + 40);
    Strip->SetBounds(0, 0, kW, kH);
    Strip->SetMultiLine(true);
    for (int i = 0; i < kTabs; ++i) {
      auto* t = new TQorTabData;
      t->SetCaption("Tab " + std::to_string(i + 1));
      Strip->GetTabs()->Add(t);
    }
    Strip->SetParent(Form);
    Strip->SetTabIndex(9);
    Strip->HandleNeeded();
    Strip->UpdateLayout();
    Target.SetPixelFormat(pf32bit);
    Target.SetSize(kW, kH);
  }
  ~StripFixture() { delete Form; }
};

void BM_StripFullPaint(benchmark::State& state) {
  StripFixture f;
  HDC dc = f.Target.GetCanvas()->GetHandle();
  for (auto _ : state) f.Strip->PaintTo(dc, 0, 0);
}
BENCHMARK(BM_StripFullPaint)->Unit(benchmark::kMicrosecond);

// The same picture drawn directly, as a program drawing it with the graphics layer would: the
// geometry, the captions' places and the colours (the gradient's rows, the shadows' blends of the
// form's colour) are taken from the strip once; each paint fills the background and, from the
// back row to the front, draws each row's tabs and then its card. A tab is its gradient, a band
// per colour, inside its outline's region (the selected one flat, with its bar), its outline and
// its caption; a card is its fill, its frame and its two shadows. A tab's region is made as the
// tab is drawn, as the strip makes it with the one region its cache keeps by default. The bands
// are filled through the DC's own brush, as the strip fills them, not with a brush made for each.
// The set-up checks that the picture is the strip's, pixel for pixel.
void BM_PlainLoopSamePicture(benchmark::State& state) {
  StripFixture f;
  struct Band {
    Integer Top, Bottom;
    COLORREF Color;
  };
  struct Card {
    TRect Fill;
    std::vector<std::vector<TPoint>> Frame;  // each a move to its first point, lines to the others
    std::vector<TRect> Shadow30, Shadow15;
  };
  struct Tab {
    std::vector<TPoint> Outline;
    TRect Drawn;
    TPoint TextAt;
    String Caption;
  };
  TQorCustomTabControl* strip = f.Strip;
  const Integer selected = strip->GetTabIndex();
  TBitmap off;
  off.SetPixelFormat(pf32bit);
  off.SetSize(kW, kH);
  TCanvas* c = off.GetCanvas();
  HDC dc = c->GetHandle();
  c->GetFont()->Assign(strip->GetFont());
  // A tab's caption is centred in what its slanted outline leaves inside.
  auto captionAt = [&](const TRect& drawn, const String& caption) {
    TRect r = drawn;
    InflateRect(r, -1, -1);
    r.Right -= 2 * (drawn.GetHeight() / 2) + 2;
    OffsetRect(r, 3, 0);
    r.Top += 2;
    InflateRect(r, -1, -1);
    TSize size = c->TextExtent(caption);
    return TPoint{r.Left + (r.GetWidth() - size.cx) / 2, r.Top + (r.GetHeight() - size.cy) / 2};
  };
  std::vector<Tab> tabs;
  for (int i = 0; i < kTabs; ++i) {
    TRect r = strip->DrawnTabRect(i);
    String caption = strip->GetTabs()->GetItem(i)->GetCaption();
    tabs.push_back({TabShapePoints(tsSingleSlant, false, r, 6), r, captionAt(r, caption), caption});
  }
  // The gradient runs from the shadow colour at the bottom row toward the unselected colour in
  // 16.16 fixed point per channel, one step a row; rows of one colour make one band.
  const COLORREF top = ColorToRGB(strip->GetTabColors()->GetUnselected());
  const COLORREF bottom = ColorToRGB(strip->GetTabColors()->GetShadow());
  const Integer rows = tabs[0].Drawn.GetHeight() + 2;
  auto channel = [&](int shift, Integer step) {
    Integer from = Integer((bottom >> shift) & 0xFF) << 16, to = Integer((top >> shift) & 0xFF) << 16;
    return BYTE((from + step * ((to - from) / rows)) >> 16);
  };
  std::vector<Band> bands;
  for (Integer y = 0; y < rows; ++y) {
    Integer step = rows - 1 - y;
    COLORREF color = RGB(channel(0, step), channel(8, step), channel(16, step));
    if (!bands.empty() && bands.back().Color == color)
      ++bands.back().Bottom;
    else
      bands.push_back({y, y + 1, color});
  }
  // Each card: filled a pixel beyond its frame; its frame open where the selected tab joins the
  // front card; its shadows darken the form's colour under them by 30 and 15 of black.
  std::vector<Card> cards(size_t(strip->GetRowCount()));
  for (Integer row = 0; row < strip->GetRowCount(); ++row) {
    TRect r = strip->CardRect(row);
    Card& card = cards[size_t(row)];
    card.Fill = TRect(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
    std::vector<TPoint> around = {{r.Right - 2, r.Top}, {r.Right - 2, r.Bottom - 2}, {r.Left, r.Bottom - 2}};
    if (row == 0) {
      const std::vector<TPoint>& gap = tabs[size_t(selected)].Outline;
      card.Frame = {{{r.Left, r.Top}, {gap.front().X + 1, gap.front().Y}}, {gap.back()}};
      around.push_back({r.Left, r.Top - 1});
    } else {
      card.Frame = {{{r.Left, r.Top}}};
      around.push_back({r.Left, r.Top});
    }
    card.Frame.back().insert(card.Frame.back().end(), around.begin(), around.end());
    card.Shadow30 = {TRect(r.Right - 1, r.Top + 1, r.Right, r.Bottom), TRect(r.Left, r.Bottom - 1, r.Right, r.Bottom)};
    card.Shadow15 = {
        TRect(r.Right - 1, r.Top, r.Right + 1, r.Top + 1), TRect(r.Right, r.Top, r.Right + 1, r.Bottom + 1),
        TRect(r.Left, r.Bottom, r.Right + 1, r.Bottom + 1), TRect(r.Left, r.Bottom - 1, r.Left + 1, r.Bottom + 1)};
  }
  const COLORREF shadow30 = ColorToRGB(WeightedColorMix(clBlack, f.Form->GetColor(), 30));
  const COLORREF shadow15 = ColorToRGB(WeightedColorMix(clBlack, f.Form->GetColor(), 15));
  const TColor outline = strip->GetAdjustedFlatColor();
  // The tabs from the back row to the front, each row from its last tab to its first; the
  // selected tab last, before the front card.
  std::vector<std::vector<Integer>> rowTabs(cards.size());
  for (Integer i = kTabs - 1; i >= 0; --i)
    if (i != selected) rowTabs[size_t(strip->GetTabs()->GetItem(i)->GetRow())].push_back(i);
  rowTabs[0].push_back(selected);
  HDC target = f.Target.GetCanvas()->GetHandle();
  auto fill = [&](const TRect& r, COLORREF color) {
    SetDCBrushColor(dc, color);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
  };
  auto drawTab = [&](Integer i) {
    const Tab& t = tabs[size_t(i)];
    HRGN region = CreatePolygonRgn(t.Outline.data(), int(t.Outline.size()), ALTERNATE);
    SelectClipRgn(dc, region);
    TRect area = t.Drawn;
    InflateRect(area, 1, 1);
    if (i == selected) {
      fill(area, ColorToRGB(strip->GetColor()));
      fill(TRect(area.Left, area.Top, area.Right, area.Top + 6), ColorToRGB(strip->GetTabColors()->GetHighlightBar()));
    } else {
      for (const Band& b : bands) fill(TRect(area.Left, area.Top + b.Top, area.Right, area.Top + b.Bottom), b.Color);
    }
    c->GetFont()->SetColor(i == selected ? strip->GetTextColors()->GetSelected()
                                         : strip->GetTextColors()->GetUnselected());
    c->GetBrush()->SetStyle(bsClear);
    c->TextOut(t.TextAt.X, t.TextAt.Y, t.Caption);
    c->GetBrush()->SetStyle(bsSolid);
    SelectClipRgn(dc, nullptr);
    DeleteObject(region);
    c->GetPen()->SetColor(outline);
    c->Polyline(t.Outline);
  };
  auto drawCard = [&](const Card& card) {
    fill(card.Fill, ColorToRGB(strip->GetColor()));
    c->GetPen()->SetColor(outline);
    for (const std::vector<TPoint>& line : card.Frame) c->Polyline(line);
    for (const TRect& r : card.Shadow30) fill(r, shadow30);
    for (const TRect& r : card.Shadow15) fill(r, shadow15);
  };
  auto draw = [&] {
    fill(TRect(0, 0, kW, kH), ColorToRGB(clBtnFace));
    for (size_t row = cards.size(); row-- > 0;) {
      for (Integer i : rowTabs[row]) drawTab(i);
      drawCard(cards[row]);
    }
    BitBlt(target, 0, 0, kW, kH, dc, 0, 0, SRCCOPY);
  };
  TBitmap painted;
  painted.SetPixelFormat(pf32bit);
  painted.SetSize(kW, kH);
  strip->PaintTo(painted.GetCanvas()->GetHandle(), 0, 0);
  draw();
  bench::RequireSamePicture(state, painted, f.Target);
  for (auto _ : state) draw();
}
BENCHMARK(BM_PlainLoopSamePicture)->Unit(benchmark::kMicrosecond);

}  // namespace
