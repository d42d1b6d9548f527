// A full paint of the main window's navigation bar (200 x 800: two headers, five large buttons
// with images and captions) beside a plain loop drawing the same fills, edges, images and texts
// with the graphics layer onto a bitmap of the same size; and one frame of a header slide.

#include <benchmark/benchmark.h>

#include "controls/navbar/Zembar.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr int kW = 200, kH = 800;
const char* const kCaptions[] = {"基础设置", "员工设置", "加工单", "选择查询", "到货查询"};

TImageList* Images(TComponent* Owner) {
  auto* list = new TImageList(Owner);
  list->SetWidth(32);
  list->SetHeight(32);
  for (TColor c : {clRed, clGreen, clBlue, clOlive, clPurple}) {
    TBitmap b;
    b.SetSize(32, 32);
    b.GetCanvas()->GetBrush()->SetColor(c);
    b.GetCanvas()->Rectangle(TRect(0, 0, 32, 32));
    list->Add(&b, nullptr);
  }
  return list;
}

struct BarFixture {
  TForm* Form = TForm::CreateNew(nullptr);
  TZembar* Bar = new TZembar(Form);
  TBitmap Target;
  BarFixture() {
    TImageList* images = Images(Form);
    Form->SetBounds(0, 0, kW, kH);
    Bar->SetAlign(alNone);
    Bar->SetBounds(0, 0, kW, kH);
    Bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
    Integer k = 0;
    for (const char* caption : {"基础数据", "外协系统"}) {
      auto* h = static_cast<TfepHeader*>(Bar->GetHeaders()->Add());
      h->SetCaption(caption);
      h->SetOptions({hoButtonDown});
      h->GetImages()->SetList(1, images);
      for (Integer i = 0; i < (k == 0 ? 2 : 3); ++i) {
        TfepButton* b = h->AddButton();
        b->SetCaption(kCaptions[k * 2 + i]);
        b->SetImageIndex(k * 2 + i);
      }
      ++k;
    }
    Bar->SetParent(Form);
    Bar->SetActiveHeader(Bar->GetHeader(1));
    Bar->HandleNeeded();
    Target.SetPixelFormat(pf32bit);
    Target.SetSize(kW, kH);
  }
  ~BarFixture() { delete Form; }
};

void BM_BarFullPaint(benchmark::State& state) {
  BarFixture f;
  HDC dc = f.Target.GetCanvas()->GetHandle();
  for (auto _ : state) f.Bar->PaintTo(dc, 0, 0);
}
BENCHMARK(BM_BarFullPaint)->Unit(benchmark::kMicrosecond);

// The same picture drawn directly: background, two caption fills with edges and texts, five
// images and captions, and the copy of the off-screen bitmap.
void BM_PlainLoopSameDrawing(benchmark::State& state) {
  TForm* owner = TForm::CreateNew(nullptr);
  TImageList* images = Images(owner);
  TBitmap off, target;
  off.SetPixelFormat(pf32bit);
  off.SetSize(kW, kH);
  target.SetPixelFormat(pf32bit);
  target.SetSize(kW, kH);
  TCanvas* c = off.GetCanvas();
  for (auto _ : state) {
    c->GetBrush()->SetColor(clGray);
    c->FillRect(TRect(1, 1, kW - 1, kH - 1));
    for (int h = 0; h < 2; ++h) {
      RECT r{6, 6 + h * 23, kW - 6, 28 + h * 23};
      c->GetBrush()->SetColor(clBtnFace);
      c->FillRect(TRect(r.Left, r.Top, r.Right, r.Bottom));
      DrawEdge(c->GetHandle(), &r, BDR_RAISEDINNER, BF_RECT | BF_SOFT);
      c->GetBrush()->SetStyle(bsClear);
      c->TextOut(70, r.Top + 4, h == 0 ? "基础数据" : "外协系统");
      c->GetBrush()->SetStyle(bsSolid);
    }
    for (int i = 0; i < 3; ++i) {
      images->Draw(c, 84, 62 + i * 60, 2 + i);
      TRect label(40, 104 + i * 60, 160, 118 + i * 60);
      c->TextRect(label, kCaptions[2 + i], {tfCenter, tfWordBreak});
    }
    BitBlt(target.GetCanvas()->GetHandle(), 0, 0, kW, kH, c->GetHandle(), 0, 0, SRCCOPY);
  }
  delete owner;
}
BENCHMARK(BM_PlainLoopSameDrawing)->Unit(benchmark::kMicrosecond);

// The bar's timer that moves a header change's picture one pass on (Zembar.cpp).
constexpr WPARAM kSlideTimerId = 6;

// A frame of a real header slide: one pass of the slide's timer and the paint of what it shows.
// The other header is made active (with a linear slide) whenever a slide has ended, outside the
// timing.
void BM_SlideFrame(benchmark::State& state) {
  BarFixture f;
  f.Bar->SetHeaderScrollType(TfepHeaderScrollType::stLinear);
  f.Form->Show();
  HDC dc = f.Target.GetCanvas()->GetHandle();
  f.Bar->PaintTo(dc, 0, 0);  // lays the headers out, which the slide starts from
  int64_t slideFrames = 0;
  for (auto _ : state) {
    if (!f.Bar->IsSliding()) {
      state.PauseTiming();
      f.Bar->SetActiveHeader(f.Bar->GetHeader(1 - f.Bar->GetActiveIndex()));
      state.ResumeTiming();
    }
    f.Bar->Perform(WM_TIMER, kSlideTimerId);
    slideFrames += f.Bar->IsSliding();
    f.Bar->PaintTo(dc, 0, 0);
  }
  if (slideFrames == 0) state.SkipWithError("the bar never slid");
  state.counters["slide_frames"] = double(slideFrames);
}
BENCHMARK(BM_SlideFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
