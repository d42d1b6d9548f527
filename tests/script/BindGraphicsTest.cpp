#include "BindFixture.h"

#include "platform/graphics/Graphics.h"

namespace {

using BindGraphicsTest = BindTest;

TEST_F(BindGraphicsTest, AScriptDrawsOnABitmapsCanvas) {
  Run("var B: TBitmap; C: TCanvas; before, inside, dot, w, h, tw: Integer;\nbegin\n"
      "  B := TBitmap.Create;\n  B.Width := 40;\n  B.Height := 30;\n  C := B.Canvas;\n"
      "  C.Pixels[15, 15] := clRed;\n  before := C.Pixels[15, 15];\n"
      "  C.Rectangle(10, 10, 20, 20);\n"
      "  C.Pixels[35, 25] := clLime;\n"
      "  inside := C.Pixels[15, 15];\n  dot := C.Pixels[35, 25];\n"
      "  w := B.Width;\n  h := B.Height;\n  tw := C.TextWidth('Gear');\n"
      "  B.SaveToFile(" + Quoted("b.bmp") + ");\n  B.Free;\nend.");
  // The canvas's default brush (white) filled the rectangle over the red dot, its pen (black)
  // drew the border.
  EXPECT_EQ(Value("before"), V(static_cast<Integer>(clRed)));
  EXPECT_EQ(Value("inside"), V(static_cast<Integer>(clWhite)));
  EXPECT_EQ(Value("dot"), V(static_cast<Integer>(clLime)));
  EXPECT_EQ(Value("w"), V(40));
  EXPECT_EQ(Value("h"), V(30));
  EXPECT_GT(Value("tw").AsInteger(), 0);
  // What the script drew is what the file holds.
  TBitmap saved;
  saved.LoadFromFile(Folder.Path("b.bmp"));
  EXPECT_EQ(saved.GetCanvas()->GetPixels(15, 15), clWhite);
  EXPECT_EQ(saved.GetCanvas()->GetPixels(10, 15), clBlack);
  EXPECT_EQ(saved.GetCanvas()->GetPixels(35, 25), clLime);
}

TEST_F(BindGraphicsTest, ColourNamesAreConstantsOfTheirValues) {
  Run("var r, w: Integer; same: Boolean;\nbegin\n  r := clRed;\n  w := clWindow;\nend.");
  EXPECT_EQ(Value("r"), V(static_cast<Integer>(clRed)));
  EXPECT_EQ(Value("w"), V(static_cast<Integer>(clWindow)));
}

}  // namespace
