// The font engine's advances: each character beyond ASCII has its own, the same whether it is
// measured first or again (they are kept once asked of Qt); one shared font per request, measuring
// as a font of its own does, also from several threads at once. Level text drawn from the glyphs
// the font keeps shaped gives the pixels Qt's painter draws for the text, through any clip.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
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

// A design naming Arial is drawn with an installed family of Arial's widths, so that its texts
// keep the lines they were laid out in: a digit is 1139/2048 em wide, as in Arial.
TEST(FontEngineTest, ArialIsDrawnWithAFamilyOfItsWidths) {
  backend::FontRequest request;
  request.Face = backend::SubstituteFace("Arial", 0, false);
  request.PixelSize = 2048;
  EXPECT_EQ(backend::Font(request).GetAdvance(U'0'), 1139) << request.Face;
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
  const Style styles[] = {{"DejaVu Sans", 12, 400, false, false},
                          {"DejaVu Sans", 15, 700, false, false},
                          {"DejaVu Serif", 13, 400, true, false},
                          {"WenQuanYi Micro Hei", 12, 400, false, false},
                          {"DejaVu Sans", 12, 400, false, true}};
  const std::u32string texts[] = {U"TH-1234", U"零件名称 齿轮轴 77", U"  spaced  out ", U"Wg|x.25 华东机加工厂",
                                  U"计划收货日期"};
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

// Level text drawn through clips of one rectangle or of several (a region's, as a tab's slanted
// outline gives): around its ink, just inside it, cutting through it and through its middle.
// A clip holding the ink is left out, which must change no pixel; every pixel is the one Qt's
// painter draws through the same clip.
TEST(FontEngineTest, LevelTextThroughAClipIsDrawnAsThePainterDrawsIt) {
  constexpr int kWidth = 200, kHeight = 40;
  backend::FontRequest request;
  request.Face = "DejaVu Sans";
  request.PixelSize = 13;
  const backend::Font font(request);
  const std::u32string text = U"Tab 12 加工单";
  const QString string = QString::fromUcs4(text.data(), qsizetype(text.size()));
  // One target for every run, as a device context's bitmap is: a run drawn without its clip
  // must not leave the next one unclipped.
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  auto draw = [&](const std::vector<TRect>& clip) {
    std::fill(pixels.begin(), pixels.end(), 0xFFFFFFFFu);
    backend::TextRun run;
    run.Text = &text;
    run.X = 20;
    run.Y = 25;
    backend::DrawText({pixels.data(), kWidth, kHeight, kWidth}, font, run, clip);
    return pixels;
  };
  // The ink's box, from the text drawn unclipped.
  const std::vector<uint32_t> whole = draw({TRect(0, 0, kWidth, kHeight)});
  QRect ink;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if ((whole[size_t(y) * kWidth + x] & 0xFFFFFF) != 0xFFFFFF) ink |= QRect(x, y, 1, 1);
  ASSERT_FALSE(ink.isEmpty());
  const int l = ink.left(), t = ink.top(), r = ink.right() + 1, b = ink.bottom() + 1, mid = (t + b) / 2;
  const struct {
    const char* name;
    std::vector<TRect> clip;
  } cases[] = {
      {"around the ink", {TRect(l, t, r, b)}},
      {"just inside the ink", {TRect(l + 1, t + 1, r - 1, b - 1)}},
      {"through the ink", {TRect(l + 25, t, r, b)}},
      {"bands around the ink", {TRect(l - 2, 0, r + 4, mid), TRect(l, mid, r, kHeight)}},
      {"bands with a notch in the ink", {TRect(0, 0, kWidth, mid), TRect(l + 8, mid, kWidth, kHeight)}},
  };
  for (const auto& c : cases) {
    draw({TRect(0, 0, kWidth, kHeight)});
    QImage expected(kWidth, kHeight, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
      QPainter painter(&expected);
      QRegion region;
      for (const TRect& rect : c.clip) region += QRect(rect.Left, rect.Top, rect.GetWidth(), rect.GetHeight());
      painter.setClipRegion(region);
      painter.setFont(backend::QtFontOf(font));
      painter.setPen(Qt::black);
      painter.drawText(QPoint(20, 25), string);
    }
    draw(c.clip);
    int different = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        different += (pixels[size_t(y) * kWidth + x] | 0xFF000000u) != (expected.pixel(x, y) | 0xFF000000u);
    EXPECT_EQ(different, 0) << c.name;
  }
}

}  // namespace
