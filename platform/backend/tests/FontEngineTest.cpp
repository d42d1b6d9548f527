// The font engine's advances: each character beyond ASCII has its own, the same whether it is
// measured first or again (they are kept once asked of Qt); one shared font per request, measuring
// as a font of its own does, also from several threads at once.

#include <gtest/gtest.h>

#include <thread>

#include "platform/backend/graphics/FontEngine.h"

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

}  // namespace
