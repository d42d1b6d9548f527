// A full paint of a tab strip of 30 tabs (600 x 300, three rows, the tenth tab selected): layout
// done, everything composed in the strip's work bitmap and copied; beside a plain loop drawing the
// same picture with the graphics layer onto a bitmap of the same size, then copying it: the card
// of every row with its shadow, the tabs' gradients inside their outlines, the outlines, the
// captions and the selected tab's bar.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

// The same picture drawn directly. The geometry and the gradient's colours are taken from the
// strip once; each paint fills the background, frames each row's card with its two shadow lines,
// fills each tab row by row with its gradient inside its outline's region (the selected one flat,
// with its bar), outlines it, writes its caption and copies the bitmap. A tab's region is made as
// the tab is drawn, as the strip makes it with the one region its cache keeps by default (made
// once outside the loop, the regions were work the strip does and the loop did not). The rows are
// filled through the DC's own brush, as the strip fills its bands, not with a brush made for each.
void BM_PlainLoopSamePicture(benchmark::State& state) {
  StripFixture f;
  struct Tab {
    std::vector<TPoint> Outline;
    TRect Drawn;
    TPoint TextAt;
    String Caption;
  };
  const Integer selected = f.Strip->GetTabIndex();
  std::vector<Tab> tabs;
  for (int i = 0; i < kTabs; ++i) {
    TRect r = f.Strip->DrawnTabRect(i);
    std::vector<TPoint> outline = TabShapePoints(tsSingleSlant, false, r, 6);
    tabs.push_back({outline, r, {r.Left + 6, r.Top + 4}, f.Strip->GetTabs()->GetItem(i)->GetCaption()});
  }
  // The gradient's colour of each row of a tab, from the unselected colour to the shadow.
  const COLORREF from = ColorToRGB(f.Strip->GetTabColors()->GetUnselected());
  const COLORREF to = ColorToRGB(f.Strip->GetTabColors()->GetShadow());
  const int rows = tabs[0].Drawn.GetHeight() + 2;
  std::vector<COLORREF> gradient;
  for (int y = 0; y < rows; ++y) {
    auto mix = [&](BYTE a, BYTE b) { return BYTE(a + (int(b) - int(a)) * y / rows); };
    gradient.push_back(RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                           mix(GetBValue(from), GetBValue(to))));
  }
  std::vector<TRect> cards;
  for (int row = f.Strip->GetRowCount() - 1; row >= 0; --row) cards.push_back(f.Strip->CardRect(row));
  TBitmap off;
  off.SetPixelFormat(pf32bit);
  off.SetSize(kW, kH);
  TCanvas* c = off.GetCanvas();
  HDC dc = c->GetHandle();
  HDC target = f.Target.GetCanvas()->GetHandle();
  for (auto _ : state) {
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(TRect(0, 0, kW, kH));
    for (const TRect& card : cards) {
      c->GetPen()->SetColor(clBtnShadow);
      c->GetBrush()->SetColor(clBtnFace);
      c->Rectangle(card);
      c->GetPen()->SetColor(clGray);
      c->MoveTo(card.Right, card.Top + 1);
      c->LineTo(card.Right, card.Bottom);
      c->LineTo(card.Left, card.Bottom);
    }
    for (int i = 0; i < kTabs; ++i) {
      const Tab& t = tabs[size_t(i)];
      HRGN region = CreatePolygonRgn(t.Outline.data(), int(t.Outline.size()), ALTERNATE);
      SelectClipRgn(dc, region);
      if (i == selected) {
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect(t.Drawn);
        c->GetBrush()->SetColor(f.Strip->GetTabColors()->GetHighlightBar());
        c->FillRect(TRect(t.Drawn.Left, t.Drawn.Top, t.Drawn.Right, t.Drawn.Top + 5));
      } else {
        for (int y = 0; y < rows; ++y) {
          SetDCBrushColor(dc, gradient[size_t(y)]);
          TRect band(t.Drawn.Left - 1, t.Drawn.Top - 1 + y, t.Drawn.Right + 1, t.Drawn.Top + y);
          FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        }
      }
      SelectClipRgn(dc, nullptr);
      DeleteObject(region);
      c->GetPen()->SetColor(clBtnShadow);
      c->GetBrush()->SetStyle(bsClear);
      c->Polygon(t.Outline);
      c->TextOut(t.TextAt.X, t.TextAt.Y, t.Caption);
      c->GetBrush()->SetStyle(bsSolid);
    }
    BitBlt(target, 0, 0, kW, kH, dc, 0, 0, SRCCOPY);
  }
}
BENCHMARK(BM_PlainLoopSamePicture)->Unit(benchmark::kMicrosecond);

}  // namespace
