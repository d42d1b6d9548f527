// A full paint of the main window's navigation bar (200 x 800: two headers, five large buttons
// with images and captions) beside a plain loop drawing the same fills, edges, images and texts
// with the graphics layer onto a bitmap of the same size; and one frame of a header slide.

#include <benchmark/benchmark.h>

#include "bench/SamePicture.h"
#include "controls/navbar/Zembar.h"
#include "platform/vcl/ExtCtrls.h"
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

// The same picture drawn directly, as a program drawing it with the graphics layer would: the
// places of the captions, images and texts and their fonts are taken from the bar once; each
// paint fills the background once, draws the two captions' fills and edges, the open header's
// three images, the five texts (a font taken into the canvas only where it changes), the bar's
// lowered bevel, and copies the off-screen bitmap. The set-up checks that the picture is the
// bar's, pixel for pixel.
void BM_PlainLoopSameDrawing(benchmark::State& state) {
  BarFixture f;
  struct Text {
    TRect Rect;
    String Caption;
    TFont* Font;
    TTextFormat Format;
  };
  struct Image {
    TPoint At;
    Integer Index;
  };
  TImageList* images = Images(f.Form);
  f.Bar->PaintTo(f.Target.GetCanvas()->GetHandle(), 0, 0);
  std::vector<TRect> captions;
  std::vector<Text> texts;
  std::vector<Image> pictures;
  for (Integer i = 0; i < f.Bar->GetHeaderCount(); ++i) {
    TfepHeader* h = f.Bar->GetHeader(i);
    captions.push_back(h->GetCaptionRect());
    texts.push_back({h->GetCaptionTextRect(),
                     h->GetCaption(),
                     h->GetActiveSettings()->GetFont(),
                     {tfEndEllipsis, tfVerticalCenter, tfCenter, tfSingleLine}});
    for (Integer k = 0; k < h->GetButtonCount(); ++k) {
      TfepButton* b = h->GetButton(k);
      if (b->GetImageRect() == kfepHidden) continue;
      pictures.push_back({{b->GetImageRect().Left, b->GetImageRect().Top}, b->GetImageIndex()});
      // The label's place as drawn: the bar keeps it 4 pixels larger each way.
      const TRect& drawn = b->GetLabelRect();
      TRect label(drawn.Left, drawn.Top + 4, drawn.Right, drawn.Bottom - 4);
      texts.push_back(
          {label, b->GetCaption(), b->ActiveFont(true), {tfEndEllipsis, tfExpandTabs, tfCenter, tfWordBreak}});
    }
  }
  TBitmap off, target;
  off.SetPixelFormat(pf32bit);
  off.SetSize(kW, kH);
  target.SetPixelFormat(pf32bit);
  target.SetSize(kW, kH);
  TCanvas* c = off.GetCanvas();
  auto draw = [&] {
    c->GetBrush()->SetColor(clGray);
    c->FillRect(TRect(1, 1, kW - 1, kH - 1));
    for (const TRect& caption : captions) {
      RECT r{caption.Left, caption.Top, caption.Right, caption.Bottom};
      c->GetBrush()->SetColor(clBtnFace);
      c->FillRect(caption);
      DrawEdge(c->GetHandle(), &r, BDR_RAISEDINNER, BF_RECT | BF_SOFT);
    }
    for (const Image& image : pictures) images->Draw(c, image.At.X, image.At.Y, image.Index);
    c->GetBrush()->SetStyle(bsClear);
    TFont* font = nullptr;
    for (const Text& text : texts) {
      if (text.Font != font) c->GetFont()->Assign(font = text.Font);
      TRect r = text.Rect;
      c->TextRect(r, text.Caption, text.Format);
    }
    c->GetBrush()->SetStyle(bsSolid);
    TRect bevel(0, 0, kW, kH);
    Frame3D(c, bevel, clBtnShadow, clBtnHighlight, 1);
    BitBlt(target.GetCanvas()->GetHandle(), 0, 0, kW, kH, c->GetHandle(), 0, 0, SRCCOPY);
  };
  draw();
  bench::RequireSamePicture(state, f.Target, target);
  for (auto _ : state) draw();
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
