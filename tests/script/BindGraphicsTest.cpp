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
      "  B.SaveToFile(" +
      Quoted("b.bmp") + ");\n  B.Free;\nend.");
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

// Every shape the canvas binds, read back in the script and from the saved file: Draw and
// StretchDraw copy a red square, a blue line stops before its end point, the ellipse and the
// rounded rectangle leave their corners untouched. A picture takes the bitmap and saves it.
TEST_F(BindGraphicsTest, ShapesAndGraphicsDrawnFromAScriptReadBack) {
  Run("var S, B: TBitmap; C: TCanvas; P: TPicture; drawn, stretched, beyond, line, lineEnd, "
      "ellipse, ellipseCorner, rounded, roundedCorner, pw, ph: Integer;\nbegin\n"
      "  S := TBitmap.Create;\n  S.Width := 4;\n  S.Height := 4;\n"
      "  S.Canvas.Brush.Color := clRed;\n  S.Canvas.Pen.Color := clRed;\n"
      "  S.Canvas.Rectangle(0, 0, 4, 4);\n"
      "  B := TBitmap.Create;\n  B.Width := 60;\n  B.Height := 40;\n  C := B.Canvas;\n"
      "  C.Draw(0, 0, S);\n  C.StretchDraw(10, 0, 30, 20, S);\n"
      "  C.Pen.Color := clBlue;\n  C.MoveTo(0, 30);\n  C.LineTo(20, 30);\n"
      "  C.Pen.Color := clLime;\n  C.Brush.Color := clLime;\n  C.Ellipse(40, 0, 60, 20);\n"
      "  C.Pen.Color := clYellow;\n  C.Brush.Color := clYellow;\n  C.RoundRect(40, 22, 60, 40, 10, 10);\n"
      "  drawn := C.Pixels[3, 3];\n  stretched := C.Pixels[29, 19];\n  beyond := C.Pixels[30, 20];\n"
      "  line := C.Pixels[19, 30];\n  lineEnd := C.Pixels[20, 30];\n"
      "  ellipse := C.Pixels[50, 10];\n  ellipseCorner := C.Pixels[40, 0];\n"
      "  rounded := C.Pixels[50, 31];\n  roundedCorner := C.Pixels[40, 22];\n"
      "  P := TPicture.Create;\n  P.Assign(B);\n  pw := P.Width;\n  ph := P.Height;\n"
      "  P.SaveToFile(" +
      Quoted("shapes.bmp") +
      ");\n"
      "  P.Free;\n  B.Free;\n  S.Free;\nend.");
  struct TPixel {
    const char* Name;
    Integer X, Y;
    TColor Colour;
  } pixels[] = {
      {"drawn", 3, 3, clRed},
      {"stretched", 29, 19, clRed},
      {"beyond", 30, 20, clWhite},
      {"line", 19, 30, clBlue},
      {"lineEnd", 20, 30, clWhite},
      {"ellipse", 50, 10, clLime},
      {"ellipseCorner", 40, 0, clWhite},
      {"rounded", 50, 31, clYellow},
      {"roundedCorner", 40, 22, clWhite},
  };
  TPicture saved;
  saved.LoadFromFile(Folder.Path("shapes.bmp"));
  ASSERT_NE(saved.GetBitmap(), nullptr);
  for (const TPixel& p : pixels) {
    SCOPED_TRACE(p.Name);
    EXPECT_EQ(Value(p.Name), V(static_cast<Integer>(p.Colour)));
    EXPECT_EQ(saved.GetBitmap()->GetCanvas()->GetPixels(p.X, p.Y), p.Colour);
  }
  EXPECT_EQ(Value("pw"), V(60));
  EXPECT_EQ(Value("ph"), V(40));
}

// What a script records on a metafile's canvas is drawn where the metafile is drawn.
TEST_F(BindGraphicsTest, AMetafileRecordedFromAScriptDrawsOnABitmap) {
  Run("var M: TMetafile; MC: TMetafileCanvas; B: TBitmap; inside, outside: Integer;\nbegin\n"
      "  M := TMetafile.Create;\n  MC := TMetafileCanvas.Create(M, 0);\n"
      "  MC.Brush.Color := clBlue;\n  MC.Pen.Color := clBlue;\n  MC.Rectangle(0, 0, 10, 10);\n"
      "  MC.Free;\n"
      "  B := TBitmap.Create;\n  B.Width := 20;\n  B.Height := 20;\n  B.Canvas.Draw(5, 5, M);\n"
      "  inside := B.Canvas.Pixels[8, 8];\n  outside := B.Canvas.Pixels[2, 2];\n"
      "  B.Free;\n  M.Free;\nend.");
  EXPECT_EQ(Value("inside"), V(static_cast<Integer>(clBlue)));
  EXPECT_EQ(Value("outside"), V(static_cast<Integer>(clWhite)));
}

// A published set property is typed with its set's name, so a variable of that type takes it.
TEST_F(BindGraphicsTest, AFontsStyleReadsIntoAVariableOfItsSetType) {
  Run("var s: TFontStyles; f: TFont; same: Boolean;\nbegin\n  f := TFont.Create;\n  f.Style := fsBold + fsItalic;\n"
      "  s := f.Style;\n  same := s = f.Style;\n  f.Free;\nend.");
  EXPECT_EQ(Value("s"), V(3));
  EXPECT_EQ(Value("same"), Variant(true));
}

TEST_F(BindGraphicsTest, ColourNamesAreConstantsOfTheirValues) {
  Run("var r, w: Integer; same: Boolean;\nbegin\n  r := clRed;\n  w := clWindow;\nend.");
  EXPECT_EQ(Value("r"), V(static_cast<Integer>(clRed)));
  EXPECT_EQ(Value("w"), V(static_cast<Integer>(clWindow)));
}

}  // namespace
