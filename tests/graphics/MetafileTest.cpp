// Metafiles: recording device contexts, playing back 1:1 and scaled, enumerating text records.

#include <gtest/gtest.h>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TestPixels.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace {

constexpr int kW = 120, kH = 90;

// A memory DC over a white bitmap of the size the pictures are drawn in.
struct PictureSurface : TMemoryDC {
  PictureSurface() : TMemoryDC(kW, kH) {}
};

// Runs f with a created object selected, then frees it.
template <class F>
void With(HDC dc, HGDIOBJ object, F f) {
  HGDIOBJ old = SelectObject(dc, object);
  f();
  SelectObject(dc, old);
  DeleteObject(object);
}

HFONT Font(int height, const char* face = "Tahoma", int escapement = 0) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfFaceName = face;
  lf.lfEscapement = escapement;
  return CreateFontIndirect(lf);
}

// A small picture with a transparent-keyed corner and alpha for the transfers.
void DrawPicture(HDC dc) {
  HDC src = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(GetDC(nullptr), 8, 6);
  HGDIOBJ old = SelectObject(src, bmp);
  TPixelBuffer px = GetBitmapPixels(bmp);
  for (int i = 0; i < 48; ++i) px.Bits[i] = 0x80000000u | uint32_t(i * 5) << 16 | uint32_t(i * 3);
  BitBlt(dc, 2, 2, 8, 6, src, 0, 0, SRCCOPY);
  StretchBlt(dc, 12, 2, 16, 12, src, 0, 0, 8, 6, SRCCOPY);
  StretchBlt(dc, 40, 2, -8, 6, src, 0, 0, 8, 6, SRCINVERT);
  TransparentBlt(dc, 50, 2, 8, 6, src, 0, 0, 8, 6, RGB(0, 0, 0));
  AlphaBlend(dc, 60, 2, 16, 12, src, 0, 0, 8, 6, BLENDFUNCTION{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA});
  SelectObject(src, old);
  DeleteObject(bmp);
  DeleteDC(src);
}

struct Scene {
  const char* name;
  void (*draw)(HDC dc);
};

const Scene kScenes[] = {
    {"Lines",
     [](HDC dc) {
       With(dc, CreatePen(PS_DOT, 1, RGB(200, 0, 0)), [&] {
         MoveToEx(dc, 3, 3, nullptr);
         LineTo(dc, 100, 60);
         POINT pts[] = {{10, 80}, {40, 20}, {70, 80}, {110, 5}};
         Polyline(dc, pts, 4);
       });
       With(dc, CreatePen(PS_SOLID, 4, RGB(0, 0, 200)), [&] {
         MoveToEx(dc, 5, 50, nullptr);
         LineTo(dc, 115, 52);
       });
     }},
    {"Shapes",
     [](HDC dc) {
       With(dc, CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0)), [&] {
         Rectangle(dc, 5, 5, 50, 40);
         Ellipse(dc, 55, 5, 115, 45);
       });
       With(dc, CreateSolidBrush(RGB(250, 200, 0)), [&] {
         RoundRect(dc, 5, 45, 60, 85, 16, 12);
         POINT tri[] = {{70, 85}, {90, 50}, {115, 85}};
         Polygon(dc, tri, 3);
         Pie(dc, 60, 40, 100, 80, 100, 60, 80, 40);
       });
       Arc(dc, 5, 5, 115, 85, 0, 0, 115, 85);
       Chord(dc, 20, 20, 60, 60, 20, 40, 60, 40);
       SetPixel(dc, 1, 1, RGB(1, 2, 3));
     }},
    {"FillsRegionsAndEdges",
     [](HDC dc) {
       RECT r{4, 4, 40, 30};
       HBRUSH b = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
       FillRect(dc, &r, b);
       RECT f{44, 4, 80, 30};
       FrameRect(dc, &f, b);
       HRGN rgn = CreateEllipticRgn(84, 4, 116, 36);
       FillRgn(dc, rgn, b);
       FrameRgn(dc, rgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 2, 2);
       DeleteObject(rgn);
       DeleteObject(b);
       RECT e{4, 40, 60, 80};
       DrawEdge(dc, &e, EDGE_RAISED, BF_RECT | BF_MIDDLE);
       PatBlt(dc, 70, 40, 30, 20, BLACKNESS);
       TRIVERTEX v[2] = {{70, 62, 0xFF00, 0, 0, 0}, {116, 86, 0, 0, 0xFF00, 0}};
       GRADIENT_RECT g{0, 1};
       GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_H);
     }},
    {"Text",
     [](HDC dc) {
       With(dc, Font(-13), [&] {
         SetTextColor(dc, RGB(0, 0, 160));
         SetBkColor(dc, RGB(255, 255, 180));
         TextOut(dc, 2, 2, "Opaque 订单");
         SetBkMode(dc, TRANSPARENT);
         RECT r{2, 20, 118, 60};
         DrawText(dc, "Word wrapped &text in a box, 加工内容", -1, &r, DT_WORDBREAK | DT_CENTER);
         int dx[] = {9, 9, 9, 9};
         RECT clip{2, 62, 30, 80};
         ExtTextOut(dc, 2, 62, ETO_CLIPPED, &clip, "Wide", 4, dx);
         int tabs[] = {40};
         TabbedTextOut(dc, 2, 76, "a\tb", 3, 1, tabs, 2);
       });
       With(dc, Font(-12, "Tahoma", 900), [&] { TextOut(dc, 100, 80, "Up"); });
     }},
    {"Bitmaps", DrawPicture},
    {"ClipAndMapping",
     [](HDC dc) {
       SetViewportOrgEx(dc, 10, 5, nullptr);
       IntersectClipRect(dc, 0, 0, 60, 50);
       ExcludeClipRect(dc, 20, 20, 30, 30);
       With(dc, CreateSolidBrush(RGB(0, 160, 160)), [&] { Rectangle(dc, -5, -5, 100, 100); });
       SelectClipRgn(dc, nullptr);
       SetMapMode(dc, MM_ANISOTROPIC);
       SetWindowExtEx(dc, 2, 2, nullptr);
       SetViewportExtEx(dc, 1, 1, nullptr);
       Ellipse(dc, 120, 100, 200, 160);
       DrawPicture(dc);
     }},
};

class Replay : public ::testing::TestWithParam<Scene> {};

TEST_P(Replay, PlayingTheRecordsPaintsWhatDrawingDirectlyPaints) {
  HDC rec = CreateEnhMetaFile(nullptr, "", nullptr, "");
  ASSERT_NE(rec, nullptr);
  GetParam().draw(rec);
  HENHMETAFILE mf = CloseEnhMetaFile(rec);
  ASSERT_NE(mf, nullptr);

  PictureSurface direct, played;
  GetParam().draw(direct.GetHandle());
  SIZE size = GetEnhMetaFileSize(mf);
  RECT all{0, 0, size.cx, size.cy};
  SetTextColor(played.GetHandle(), RGB(1, 1, 1));
  ASSERT_TRUE(PlayEnhMetaFile(played.GetHandle(), mf, &all));
  EXPECT_EQ(DifferentPixels(direct.GetBitmap(), played.GetBitmap()), 0);
  EXPECT_EQ(GetTextColor(played.GetHandle()), RGB(1, 1, 1)) << "the DC's state comes back";
  EXPECT_EQ(GetMapMode(played.GetHandle()), MM_TEXT);
  EXPECT_TRUE(DeleteEnhMetaFile(mf));
}

INSTANTIATE_TEST_SUITE_P(Scenes, Replay, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingDc, PaintsNothingAndAnswersLikeItsReference) {
  PictureSurface ref;
  HDC rec = CreateEnhMetaFile(ref.GetHandle(), "", nullptr, "");
  EXPECT_EQ(GetDeviceCaps(rec, LOGPIXELSX), GetDeviceCaps(ref.GetHandle(), LOGPIXELSX));
  EXPECT_EQ(GetDeviceCaps(rec, TECHNOLOGY), DT_METAFILE);
  EXPECT_EQ(GetPixel(rec, 1, 1), CLR_INVALID);
  EXPECT_FALSE(FloodFill(rec, 1, 1, 0)) << "a fill that reads pixels has nothing to read";
  IntersectClipRect(rec, 10, 10, 20, 20);
  RECT box;
  GetClipBox(rec, &box);
  EXPECT_EQ(box, (RECT{10, 10, 20, 20}));
  EXPECT_EQ(CreateEnhMetaFile(nullptr, "picture.emf", nullptr, ""), nullptr) << "memory only";
  DeleteEnhMetaFile(CloseEnhMetaFile(rec));
}

// The same drawing on any canvas.
void DrawScene(TCanvas* c) {
  c->GetFont()->SetName("Tahoma");
  c->GetFont()->SetHeight(-12);
  c->GetBrush()->SetColor(clGray);
  c->FrameRect(Rect(0, 0, 80, 60));
  c->GetPen()->SetColor(clRed);
  c->GetBrush()->SetColor(clYellow);
  c->Rectangle(5, 5, 30, 20);
  c->MoveTo(0, 35);
  c->LineTo(60, 35);
  c->GetBrush()->SetStyle(bsClear);
  c->TextOut(5, 40, "Hello");
  TRect r = Rect(40, 40, 80, 60);
  c->TextRect(r, "World", {tfSingleLine, tfRight});
  TBitmap dot;
  dot.SetSize(2, 2);
  dot.GetCanvas()->SetPixels(0, 0, clBlue);
  c->Draw(70, 5, &dot);
  // Straight GDI on the handle is recorded too.
  RECT g{40, 5, 50, 15};
  FillRect(c->GetHandle(), &g, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ::TextOut(c->GetHandle(), 5, 22, "Direct", -1);
}

TEST(Metafile, PlaysBackWhatWasDrawnOnTheCanvasAndItsHandle) {
  TMetafile m;
  {
    TMetafileCanvas mc(&m, nullptr);
    DrawScene(&mc);
    EXPECT_TRUE(m.GetEmpty()) << "the records arrive when the canvas is freed";
  }
  EXPECT_FALSE(m.GetEmpty());
  EXPECT_EQ(m.GetWidth(), 80);
  EXPECT_EQ(m.GetHeight(), 60);

  auto direct = Sheet(80, 60), played = Sheet(80, 60);
  DrawScene(direct->GetCanvas());
  played->GetCanvas()->GetPen()->SetColor(clGreen);
  played->GetCanvas()->Draw(0, 0, &m);
  EXPECT_EQ(DifferentPixels(direct->GetHandle(), played->GetHandle()), 0);
  EXPECT_EQ(played->GetCanvas()->GetPen()->GetColor(), clGreen) << "the canvas's pen comes back";
}

TEST(Metafile, ScalesToTheTargetRectangle) {
  TMetafile m;
  {
    TMetafileCanvas mc(&m, nullptr);
    mc.GetBrush()->SetColor(clBlue);
    mc.GetPen()->SetStyle(psClear);
    mc.Rectangle(5, 5, 16, 16);  // a clear pen draws 10 x 10
  }
  m.SetWidth(20);
  m.SetHeight(20);
  auto sheet = Sheet(40, 40);
  sheet->GetCanvas()->StretchDraw(Rect(0, 0, 40, 40), &m);
  EXPECT_EQ(sheet->GetCanvas()->GetPixels(10, 10), clBlue);
  EXPECT_EQ(sheet->GetCanvas()->GetPixels(30, 30), clBlue);
  EXPECT_EQ(sheet->GetCanvas()->GetPixels(9, 9), clWhite);
  EXPECT_EQ(sheet->GetCanvas()->GetPixels(31, 31), clWhite);
}

TEST(Metafile, TextRecordsCanBeSearchedWithTheirBounds) {
  TMetafile m;
  {
    TMetafileCanvas mc(&m, nullptr);
    DrawScene(&mc);
    RECT r{0, 62, 40, 200};
    ::DrawText(mc.GetHandle(), "one two three four", -1, &r, DT_WORDBREAK);
  }
  std::vector<std::pair<String, TRect>> texts;
  m.EnumRecords([&](const TMetafileRecord& r) {
    if (r.iType == EMR_EXTTEXTOUTW) texts.push_back({r.Text, r.rclBounds});
    return true;
  });
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[0].first, "Hello");
  EXPECT_EQ(texts[0].second.Left, 5);
  EXPECT_EQ(texts[0].second.Top, 40);
  EXPECT_GT(texts[0].second.GetWidth(), 10);
  EXPECT_EQ(texts[1].first, "World");
  EXPECT_EQ(texts[1].second.Right, 80) << "right-aligned within its rectangle";
  EXPECT_LT(texts[1].second.Left, 80 - 10);
  EXPECT_EQ(texts[2].first, "Direct");
  // DrawText records one run per line, each below the one before.
  String joined = texts[3].first;
  for (size_t i = 4; i < texts.size(); ++i) {
    joined += " " + texts[i].first;
    EXPECT_GT(texts[i].second.Top, texts[i - 1].second.Top);
  }
  EXPECT_EQ(joined, "one two three four");
  EXPECT_THROW(m.GetRecord(9999), EListError);
}

TEST(Metafile, AssignCopiesAndFilesAreRefused) {
  TMetafile m;
  {
    TMetafileCanvas mc(&m, nullptr);
    mc.FillRect(Rect(0, 0, 4, 4));
  }
  TMetafile copy;
  copy.Assign(&m);
  EXPECT_EQ(copy.GetRecordCount(), 1);
  m.Clear();
  EXPECT_EQ(copy.GetRecordCount(), 1);
  TMemoryStream s;
  EXPECT_THROW(copy.SaveToStream(&s), EInvalidGraphic);
  EXPECT_THROW(copy.LoadFromStream(&s), EInvalidGraphic);
}

}  // namespace
