// The font engine's advances: each character beyond ASCII has its own, the same whether it is
// measured first or again (they are kept once asked of Qt); one shared font per request, measuring
// as a font of its own does, also from several threads at once. Level text drawn from the glyphs
// the font keeps shaped gives the pixels Qt's painter draws for the text.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <thread>

#include "platform/backend/graphics/FontEngine.h"

namespace backend {
QFont QtFontOf(const Font& font);
}

namespace {

TEST(FontEngineTest, AdvancesBeyondAsciiAreEachCharactersOwn) {
  backend::FontRequest request;
  request.Face = "DejaVu Sans";
  request.PixelSize = 40;
  backend::Font font(request);
  std::vector<int> advances;
  font.Advances(U"é—é—加a", advances);
  ASSERT_EQ(advances.size(), 6u);
  EXPECT_EQ(advances[0], advances[2]);
  EXPECT_EQ(advances[1], advances[3]);
  EXPECT_LT(advances[0], advances[1]);  // an e with its accent is narrower than an em dash
  backend::Font fresh(request);
  EXPECT_EQ(fresh.GetAdvance(U'加'), advances[4]);
  EXPECT_EQ(fresh.GetAdvance(U'—'), advances[1]);
  EXPECT_EQ(fresh.GetAdvance(U'é'), advances[0]);
  EXPECT_EQ(fresh.GetAdvance(U'a'), advances[5]);
}

TEST(FontEngineTest, OneSharedFontPerRequestMeasuresAsItsOwnWould) {
  backend::FontRequest request;
  request.Face = "DejaVu Sans";
  request.PixelSize = 17;
  const backend::Font& shared = backend::Font::Shared(request);
  EXPECT_EQ(&backend::Font::Shared(request), &shared);
  backend::FontRequest bold = request;
  bold.Weight = 700;
  EXPECT_NE(&backend::Font::Shared(bold), &shared);
  EXPECT_EQ(backend::Font::Shared(bold).GetRequest().Weight, 700);
  const std::u32string text = U"Wi 加工单 [x]";
  std::vector<int> expected, first, second;
  backend::Font(request).Advances(text, expected);
  std::thread other([&] { shared.Advances(text, second); });
  shared.Advances(text, first);
  other.join();
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected);
}

// Texts drawn twice (the second time from the kept glyphs) at a baseline, on white, in several
// fonts, beside Qt's painter drawing the same text at the same point: every pixel the same.
TEST(FontEngineTest, LevelTextIsDrawnAsThePainterDrawsIt) {
  constexpr int kWidth = 260, kHeight = 40;
  struct Style {
    const char* face;
    int size, weight;
    bool italic, underline;
  };
  const Style styles[] = {{"DejaVu Sans", 12, 400, false, false}, {"DejaVu Sans", 15, 700, false, false},
                          {"DejaVu Serif", 13, 400, true, false}, {"WenQuanYi Micro Hei", 12, 400, false, false},
                          {"DejaVu Sans", 12, 400, false, true}};
  const std::u32string texts[] = {U"TH-1234", U"零件名称 齿轮轴 77", U"  spaced  out ", U"Wg|x.25 华东机加工厂", U"计划收货日期"};
  for (const Style& style : styles) {
    backend::FontRequest request;
    request.Face = style.face;
    request.PixelSize = style.size;
    request.Weight = style.weight;
    request.Italic = style.italic;
    request.Underline = style.underline;
    const backend::Font font(request);
    for (const std::u32string& text : texts) {
      QImage expected(kWidth, kHeight, QImage::Format_RGB32);
      expected.fill(Qt::white);
      {
        QPainter painter(&expected);
        painter.setFont(backend::QtFontOf(font));
        painter.setPen(QColor(0x20, 0x40, 0x80));
        painter.drawText(QPoint(5, 27), QString::fromUcs4(text.data(), qsizetype(text.size())));
      }
      for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0xFFFFFFFFu);
        const backend::PixelView view{pixels.data(), kWidth, kHeight, kWidth};
        backend::TextRun run;
        run.Text = &text;
        run.X = 5;
        run.Y = 27;
        run.Color = 0x204080;
        backend::DrawText(view, font, run, {TRect(0, 0, kWidth, kHeight)});
        int different = 0;
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x)
            different += (pixels[size_t(y) * kWidth + x] | 0xFF000000u) != (expected.pixel(x, y) | 0xFF000000u);
        EXPECT_EQ(different, 0) << style.face << " " << style.size << " pass " << pass << ": "
                                << QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString();
      }
    }
  }
}

}  // namespace
