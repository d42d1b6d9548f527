// A full paint of a tab strip of 30 tabs (600 x 300, three rows, the tenth tab selected): layout
// done, everything composed in the strip's work bitmap and copied; beside a plain loop drawing the
// same tab outlines, fills and captions and the card with the graphics layer onto a bitmap of the
// same size, then copying it.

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

// The same tabs drawn directly: their outlines filled flat and framed, their captions, the card
// and the copy of the off-screen bitmap; the geometry is taken from the strip once.
void BM_PlainLoopSameOutlinesAndTexts(benchmark::State& state) {
  StripFixture f;
  struct Tab {
    std::vector<TPoint> Outline;
    TPoint TextAt;
    String Caption;
  };
  std::vector<Tab> tabs;
  for (int i = 0; i < kTabs; ++i) {
    TRect r = f.Strip->DrawnTabRect(i);
    tabs.push_back({TabShapePoints(tsSingleSlant, false, r, 6), {r.Left + 6, r.Top + 4},
                    f.Strip->GetTabs()->GetItem(i)->GetCaption()});
  }
  TRect card = f.Strip->CardRect(0);
  TBitmap off;
  off.SetPixelFormat(pf32bit);
  off.SetSize(kW, kH);
  TCanvas* c = off.GetCanvas();
  HDC target = f.Target.GetCanvas()->GetHandle();
  for (auto _ : state) {
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(TRect(0, 0, kW, kH));
    c->GetPen()->SetColor(clBtnShadow);
    for (const Tab& t : tabs) {
      c->GetBrush()->SetColor(clWindow);
      c->Polygon(t.Outline);
      c->GetBrush()->SetStyle(bsClear);
      c->TextOut(t.TextAt.X, t.TextAt.Y, t.Caption);
      c->GetBrush()->SetStyle(bsSolid);
    }
    c->GetBrush()->SetColor(clBtnFace);
    c->Rectangle(card);
    BitBlt(target, 0, 0, kW, kH, c->GetHandle(), 0, 0, SRCCOPY);
  }
}
BENCHMARK(BM_PlainLoopSameOutlinesAndTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
