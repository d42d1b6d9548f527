// The standard painter's button, check box and vertical scroll bar, each beside the same drawing
// done directly with the graphics layer's canvas calls (fills, two-colour rings, centred text,
// the check mark's polylines, the scroll arrows and the pattern fill), onto a bitmap.

#include <benchmark/benchmark.h>

#include "lookandfeel/qvLookAndFeelPainters.h"

namespace {

struct Surface {
  TBitmap Bitmap;
  TqvCanvas Canvas{Bitmap.GetCanvas()};
  Surface() { Bitmap.SetSize(120, 200); }
  TCanvas* Plain() { return Bitmap.GetCanvas(); }
};

TqvCustomLookAndFeelPainterClass Standard() { return PainterClass<TqvStandardLookAndFeelPainter>(); }

// One-pixel ring, left and top in A, right and bottom in B.
void PlainRing(TCanvas* C, const TRect& R, TColor A, TColor B) {
  C->GetBrush()->SetColor(A);
  C->FillRect(TRect(R.Left, R.Top, R.Left + 1, R.Bottom));
  C->FillRect(TRect(R.Left, R.Top, R.Right, R.Top + 1));
  C->GetBrush()->SetColor(B);
  C->FillRect(TRect(R.Right - 1, R.Top, R.Right, R.Bottom));
  C->FillRect(TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom));
}

void BM_PainterButton(benchmark::State& state) {
  Surface s;
  for (auto _ : state) Standard()->PaintButton(&s.Canvas, TRect(0, 0, 75, 23), "&Save", qbsNormal);
}
BENCHMARK(BM_PainterButton);

void BM_PlainButton(benchmark::State& state) {
  Surface s;
  TCanvas* c = s.Plain();
  for (auto _ : state) {
    const TRect r(0, 0, 75, 23);
    PlainRing(c, r, clBtnHighlight, cl3DDkShadow);
    PlainRing(c, TRect(1, 1, 74, 22), cl3DLight, clBtnShadow);
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(TRect(2, 2, 73, 21));
    c->GetBrush()->SetStyle(bsClear);
    c->GetFont()->SetColor(clBtnText);
    TRect text(2, 1, 73, 21);
    c->TextRect(text, "&Save", {tfCenter, tfVerticalCenter, tfSingleLine});
    c->GetBrush()->SetStyle(bsSolid);
  }
}
BENCHMARK(BM_PlainButton);

void BM_PainterCheckBox(benchmark::State& state) {
  Surface s;
  for (auto _ : state) Standard()->PaintCheckBox(&s.Canvas, TRect(0, 0, 13, 13), qcsChecked, qbsNormal);
}
BENCHMARK(BM_PainterCheckBox);

void BM_PlainCheckBox(benchmark::State& state) {
  Surface s;
  TCanvas* c = s.Plain();
  for (auto _ : state) {
    PlainRing(c, TRect(0, 0, 13, 13), cl3DDkShadow, cl3DLight);
    PlainRing(c, TRect(1, 1, 12, 12), clBtnShadow, clBtnHighlight);
    c->GetBrush()->SetColor(clWindow);
    c->FillRect(TRect(2, 2, 11, 11));
    c->GetPen()->SetColor(clBtnText);
    for (Integer d = 0; d <= 2; ++d) c->Polyline({{3, 5 + d}, {5, 7 + d}, {10, 2 + d}});
  }
}
BENCHMARK(BM_PlainCheckBox);

void BM_PainterScrollBar(benchmark::State& state) {
  Surface s;
  for (auto _ : state) {
    Standard()->PaintScrollBarElement(&s.Canvas, false, TRect(0, 0, 17, 17), sbpLineUp, qbsNormal);
    Standard()->PaintScrollBarElement(&s.Canvas, false, TRect(0, 17, 17, 60), sbpPageUp, qbsNormal);
    Standard()->PaintScrollBarElement(&s.Canvas, false, TRect(0, 60, 17, 90), sbpThumbnail, qbsNormal);
    Standard()->PaintScrollBarElement(&s.Canvas, false, TRect(0, 90, 17, 183), sbpPageDown, qbsNormal);
    Standard()->PaintScrollBarElement(&s.Canvas, false, TRect(0, 183, 17, 200), sbpLineDown, qbsNormal);
  }
}
BENCHMARK(BM_PainterScrollBar);

void BM_PlainScrollBar(benchmark::State& state) {
  Surface s;
  TCanvas* c = s.Plain();
  TBitmap* pattern = ScrollBarPatternBitmap(false);
  const auto arrow = [&](const TRect& r, UINT kind) {
    TRect a = r;
    DrawFrameControl(c->GetHandle(), &a, DFC_SCROLL, kind);
    PlainRing(c, r, clBtnFace, cl3DDkShadow);
    PlainRing(c, TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), clBtnHighlight, clBtnShadow);
  };
  for (auto _ : state) {
    arrow(TRect(0, 0, 17, 17), DFCS_SCROLLUP);
    c->GetBrush()->SetBitmap(pattern);
    c->FillRect(TRect(0, 17, 17, 60));
    c->FillRect(TRect(0, 90, 17, 183));
    c->GetBrush()->SetBitmap(nullptr);
    PlainRing(c, TRect(0, 60, 17, 90), clBtnFace, cl3DDkShadow);
    PlainRing(c, TRect(1, 61, 16, 89), clBtnHighlight, clBtnShadow);
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(TRect(2, 62, 15, 88));
    arrow(TRect(0, 183, 17, 200), DFCS_SCROLLDOWN);
  }
}
BENCHMARK(BM_PlainScrollBar);

}  // namespace
