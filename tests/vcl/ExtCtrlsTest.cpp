// Panels, bevels, shapes, images, paint boxes, splitters and radio groups: their pixels, their
// layout and their mouse handling, through the real paint and input paths.

#include "platform/classes/Filer.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Mask.h"
#include "tests/Screenshots.h"
#include "tests/vcl/ExtPixels.h"

class ExtCtrlsTest : public PaintedTest {};

// ---- panels ----

TEST_F(ExtCtrlsTest, PanelPaintsOuterBevelBorderAndInnerBevel) {
  auto* p = new TPanel(Form);
  p->SetBounds(10, 10, 100, 50);
  p->SetBevelWidth(2);
  p->SetBorderWidth(3);
  p->SetBevelInner(bvLowered);
  p->SetParent(Form);
  ShowForm();
  const uint32_t light = ColorPixel(clBtnHighlight), dark = ColorPixel(clBtnShadow), face = ColorPixel(clBtnFace);
  struct Case {
    int X, Y;
    uint32_t Expected;
  };
  for (Case c : {Case{0, 0, light}, Case{1, 1, light}, Case{98, 0, light}, Case{99, 0, dark}, Case{99, 49, dark},
                 Case{98, 48, dark}, Case{0, 49, dark},                    // outer raised
                 Case{2, 2, face}, Case{4, 20, face},                      // the border
                 Case{5, 5, dark}, Case{6, 6, dark}, Case{94, 44, light},  // inner lowered
                 Case{50, 8, face}})
    EXPECT_EQ(ControlPixel(p, c.X, c.Y), c.Expected) << c.X << "," << c.Y;
}

TEST_F(ExtCtrlsTest, AlignedChildrenFillThePanelInsideBordersAndBevels) {
  auto* p = new TPanel(Form);
  p->SetBounds(10, 10, 200, 120);
  p->SetBorderWidth(4);
  p->SetBevelInner(bvRaised);
  p->SetParent(Form);
  auto* top = new TTestPanel(Form);
  top->SetHeight(20);
  top->SetAlign(alTop);
  top->SetParent(p);
  auto* rest = new TTestPanel(Form);
  rest->SetAlign(alClient);
  rest->SetParent(p);
  ShowForm();
  EXPECT_EQ(top->GetBoundsRect(), Bounds(6, 6, 188, 20));  // bevel 1 + border 4 + bevel 1
  EXPECT_EQ(rest->GetBoundsRect(), Bounds(6, 26, 188, 88));
  p->SetBevelWidth(3);  // the bevels grow: the children move in
  EXPECT_EQ(rest->GetBoundsRect(), Bounds(10, 30, 180, 80));
  p->SetBevelOuter(bvNone);
  p->SetBevelInner(bvNone);
  EXPECT_EQ(rest->GetBoundsRect(), Bounds(4, 24, 192, 92));
}

TEST_F(ExtCtrlsTest, PanelRefusesBadBevelWidthAndBorderStyle) {
  auto* p = new TPanel(Form);
  EXPECT_THROW(p->SetBevelWidth(0), ERangeError);
  EXPECT_THROW(p->SetBorderStyle(bsDialog), ERangeError);
  EXPECT_EQ(p->GetBevelWidth(), 1);
}

// ---- bevels and shapes ----

TEST_F(ExtCtrlsTest, BevelShapesDrawTheirLinesInShadowAndHighlight) {
  const uint32_t light = ColorPixel(clBtnHighlight), dark = ColorPixel(clBtnShadow), face = ColorPixel(clBtnFace);
  struct Case {
    TBevelShape Shape;
    TBevelStyle Style;
    int X, Y;
    uint32_t Expected;
  };
  const Case cases[] = {
      {bsTopLine, bsLowered, 10, 0, dark},      {bsTopLine, bsLowered, 10, 1, light},
      {bsTopLine, bsRaised, 10, 0, light},      {bsTopLine, bsRaised, 10, 1, dark},
      {bsTopLine, bsLowered, 10, 5, face},      {bsBottomLine, bsLowered, 10, 38, dark},
      {bsBottomLine, bsLowered, 10, 39, light}, {bsLeftLine, bsLowered, 0, 20, dark},
      {bsLeftLine, bsLowered, 1, 20, light},    {bsRightLine, bsLowered, 58, 20, dark},
      {bsRightLine, bsLowered, 59, 20, light},  {bsBox, bsLowered, 0, 0, dark},
      {bsBox, bsLowered, 59, 0, light},         {bsBox, bsLowered, 59, 39, light},
      {bsBox, bsLowered, 30, 20, face},         {bsFrame, bsLowered, 0, 0, dark},
      {bsFrame, bsLowered, 1, 1, light},        {bsFrame, bsLowered, 58, 38, dark},
      {bsFrame, bsLowered, 59, 39, light},      {bsSpacer, bsLowered, 0, 0, face},
  };
  auto* bevel = new TBevel(Form);
  bevel->SetBounds(20, 20, 60, 40);
  bevel->SetParent(Form);
  ShowForm();
  for (const Case& c : cases) {
    bevel->SetShape(c.Shape);
    bevel->SetStyle(c.Style);
    EXPECT_EQ(ControlPixel(bevel, c.X, c.Y), c.Expected)
        << int(c.Shape) << " " << int(c.Style) << " " << c.X << "," << c.Y;
  }
}

TEST_F(ExtCtrlsTest, ShapesKeepTheirOutlineInsideTheBounds) {
  auto* s = new TShape(Form);
  s->SetBounds(20, 20, 60, 40);
  s->GetPen()->SetColor(clRed);
  s->GetBrush()->SetColor(clBlue);
  s->SetParent(Form);
  ShowForm();
  const uint32_t red = 0xFF0000, blue = 0x0000FF, face = ColorPixel(clBtnFace);
  struct Case {
    TShapeType Shape;
    int PenWidth, X, Y;
    uint32_t Expected;
  };
  const Case cases[] = {
      {stRectangle, 1, 0, 0, red},   {stRectangle, 1, 59, 39, red}, {stRectangle, 1, 30, 20, blue},
      {stRectangle, 3, 0, 20, red},  {stRectangle, 3, 2, 20, red},  {stRectangle, 3, 59, 20, red},
      {stRectangle, 3, 3, 20, blue}, {stSquare, 1, 5, 20, face},    {stSquare, 1, 10, 0, red},
      {stSquare, 1, 30, 20, blue},   {stEllipse, 1, 1, 1, face},    {stEllipse, 1, 30, 20, blue},
      {stEllipse, 1, 30, 0, red},    {stCircle, 1, 5, 20, face},    {stCircle, 1, 30, 0, red},
      {stRoundRect, 1, 0, 0, face},  {stRoundRect, 1, 30, 0, red},
  };
  for (const Case& c : cases) {
    s->SetShape(c.Shape);
    s->GetPen()->SetWidth(c.PenWidth);
    EXPECT_EQ(ControlPixel(s, c.X, c.Y), c.Expected)
        << int(c.Shape) << " pen " << c.PenWidth << " at " << c.X << "," << c.Y;
  }
}

// ---- images and paint boxes ----

namespace {
// A bitmap whose left half is red and right half blue.
void TwoHalves(TBitmap& b, int w, int h) {
  b.SetSize(w, h);
  b.GetCanvas()->GetBrush()->SetColor(clRed);
  b.GetCanvas()->FillRect(TRect(0, 0, w / 2, h));
  b.GetCanvas()->GetBrush()->SetColor(clBlue);
  b.GetCanvas()->FillRect(TRect(w / 2, 0, w, h));
}
}  // namespace

TEST_F(ExtCtrlsTest, ImagePlacesItsPicture) {
  auto* img = new TImage(Form);
  img->SetBounds(0, 0, 40, 40);
  TBitmap b;
  TwoHalves(b, 100, 50);
  img->GetPicture()->SetGraphic(&b);
  struct Case {
    bool Stretch, Center, Proportional;
    TRect Expected;
  };
  for (Case c : {Case{false, false, false, TRect(0, 0, 100, 50)}, Case{true, false, false, TRect(0, 0, 40, 40)},
                 Case{true, false, true, TRect(0, 0, 40, 20)}, Case{false, false, true, TRect(0, 0, 40, 20)},
                 Case{true, true, true, TRect(0, 10, 40, 30)}, Case{false, true, false, TRect(-30, -5, 70, 45)}}) {
    img->SetStretch(c.Stretch);
    img->SetCenter(c.Center);
    img->SetProportional(c.Proportional);
    EXPECT_EQ(img->GetDestRect(), c.Expected) << c.Stretch << c.Center << c.Proportional;
  }
  TBitmap small;
  TwoHalves(small, 4, 2);
  img->GetPicture()->SetGraphic(&small);
  img->SetProportional(false);
  EXPECT_EQ(img->GetDestRect(), TRect(18, 19, 22, 21));  // centred, not stretched
}

TEST_F(ExtCtrlsTest, StretchedImagePaintsOverTheWholeControl) {
  auto* img = new TImage(Form);
  img->SetBounds(10, 10, 40, 20);
  TBitmap b;
  TwoHalves(b, 4, 2);
  img->GetPicture()->SetGraphic(&b);
  img->SetStretch(true);
  img->SetParent(Form);
  ShowForm();
  EXPECT_EQ(ControlPixel(img, 2, 2), 0xFF0000u);
  EXPECT_EQ(ControlPixel(img, 37, 17), 0x0000FFu);
  img->SetStretch(false);
  EXPECT_EQ(ControlPixel(img, 37, 17), ColorPixel(clBtnFace));
}

TEST_F(ExtCtrlsTest, ATransparentImageShowsItsParentInTheBottomLeftPixelsColour) {
  auto* img = new TImage(Form);
  img->SetBounds(10, 10, 8, 8);
  TBitmap b;
  TwoHalves(b, 8, 8);
  b.GetCanvas()->GetBrush()->SetColor(clOlive);
  b.GetCanvas()->FillRect(TRect(0, 4, 4, 8));  // the bottom-left quarter: the transparent colour
  img->GetPicture()->SetGraphic(&b);
  img->SetParent(Form);
  ShowForm();
  EXPECT_EQ(ControlPixel(img, 1, 6), 0x808000u);
  img->SetTransparent(true);
  EXPECT_EQ(ControlPixel(img, 1, 6), ColorPixel(clBtnFace));
  EXPECT_EQ(ControlPixel(img, 1, 1), 0xFF0000u);
}

TEST_F(ExtCtrlsTest, ImageCanvasMakesABitmapAndAutoSizeFollowsThePicture) {
  auto* img = new TImage(Form);
  img->SetBounds(0, 0, 30, 20);
  img->GetCanvas()->GetBrush()->SetColor(clLime);
  img->GetCanvas()->FillRect(TRect(0, 0, 30, 20));
  ASSERT_NE(dynamic_cast<TBitmap*>(img->GetPicture()->GetGraphic()), nullptr);
  EXPECT_EQ(img->GetPicture()->GetWidth(), 30);
  img->SetAutoSize(true);
  TBitmap b;
  TwoHalves(b, 64, 48);
  img->GetPicture()->SetGraphic(&b);
  EXPECT_EQ(img->GetWidth(), 64);
  EXPECT_EQ(img->GetHeight(), 48);
  TMetafile m;
  img->GetPicture()->SetGraphic(&m);
  EXPECT_THROW(img->GetCanvas(), EInvalidOperation);
}

TEST_F(ExtCtrlsTest, PaintBoxPaintsThroughOnPaintWithItsColourPreset) {
  auto* box = new TPaintBox(Form);
  box->SetBounds(30, 30, 50, 40);
  box->SetParentColor(false);
  box->SetColor(clYellow);
  TObject* sender = nullptr;
  box->SetOnPaint(TNotifyEvent::FromFunction([&](TObject* s) {
    sender = s;
    TCanvas* c = box->GetCanvas();
    c->FillRect(TRect(0, 0, 50, 20));  // the preset brush: the box's colour
    c->GetBrush()->SetColor(clGreen);
    c->FillRect(TRect(0, 20, 50, 40));
  }));
  box->SetParent(Form);
  ShowForm();
  EXPECT_EQ(sender, box);
  EXPECT_EQ(ControlPixel(box, 5, 5), 0xFFFF00u);
  EXPECT_EQ(ControlPixel(box, 5, 30), 0x008000u);
}

// ---- splitters ----

class SplitterTest : public PaintedTest {
protected:
  TTestPanel* Side = nullptr;
  TSplitter* Splitter = nullptr;
  TTestShape* Body = nullptr;  // painted on the form, so the inverted bar shows over it
  int Moved = 0;

  // side: the aligned panel and the splitter after it, then a client panel.
  void Build(TAlign align, int size) {
    Side = new TTestPanel(Form);
    Side->SetBounds(0, 0, size, size);
    Side->SetAlign(align);
    Side->SetParent(Form);
    Splitter = new TSplitter(Form);
    Splitter->SetAlign(align);
    if (align == alTop || align == alBottom) Splitter->SetHeight(3);
    // Placed beyond the panel, so that it aligns next to it.
    Splitter->SetBounds(align == alRight ? 0 : 200, align == alBottom ? 0 : 150, Splitter->GetWidth(),
                        Splitter->GetHeight());
    Splitter->SetParent(Form);
    Splitter->SetOnMoved(TNotifyEvent::FromFunction([this](TObject*) { ++Moved; }));
    Body = new TTestShape(Form);
    Body->SetAlign(alClient);
    Body->SetParent(Form);
    ShowForm();
  }
};

TEST_F(SplitterTest, DraggingResizesTheNeighbourWithinMinSizeAndTheRoomLeft) {
  Build(alLeft, 100);
  ASSERT_EQ(Splitter->GetLeft(), 100);
  Drag(Splitter, {1, 50}, {41, 50});
  EXPECT_EQ(Side->GetWidth(), 140);
  EXPECT_EQ(Splitter->GetLeft(), 140);
  EXPECT_EQ(Body->GetLeft(), 143);
  EXPECT_EQ(Moved, 1);
  Drag(Splitter, {1, 50}, {-200, 50});
  EXPECT_EQ(Side->GetWidth(), 30);  // MinSize
  Splitter->SetMinSize(50);
  Drag(Splitter, {1, 50}, {400, 50});
  EXPECT_EQ(Side->GetWidth(), 320 - 3 - 50);  // the body keeps MinSize
  EXPECT_EQ(Moved, 3);
}

TEST_F(SplitterTest, ARightSplitterGrowsItsNeighbourLeftwards) {
  Build(alRight, 80);
  ASSERT_EQ(Splitter->GetLeft(), 320 - 80 - 3);
  Drag(Splitter, {1, 50}, {-19, 50});
  EXPECT_EQ(Side->GetWidth(), 100);
  EXPECT_EQ(Side->GetLeft(), 220);
}

TEST_F(SplitterTest, TopSplitterResizesHeights) {
  Build(alTop, 60);
  ASSERT_EQ(Splitter->GetTop(), 60);
  Drag(Splitter, {50, 1}, {50, 31});
  EXPECT_EQ(Side->GetHeight(), 90);
}

TEST_F(SplitterTest, StylesDecideWhenTheNeighbourChanges) {
  Build(alLeft, 100);
  Splitter->SetResizeStyle(rsUpdate);
  Drag(Splitter, {1, 50}, {21, 50}, false);
  EXPECT_EQ(Side->GetWidth(), 120);  // at once
  InjectMouse(0, 0, TMouseAction::LeftUp);
  Pump();
  Splitter->SetResizeStyle(rsLine);
  Drag(Splitter, {1, 50}, {21, 50}, false);
  EXPECT_EQ(Side->GetWidth(), 120);  // only a bar so far: the line is inverted on the form
  EXPECT_NE(ControlPixel(Form, 141, 50), ColorPixel(clBtnFace));
  TPoint up = Splitter->ClientToScreen({21, 50});
  InjectMouse(up.X, up.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(Side->GetWidth(), 140);
  EXPECT_EQ(Moved, 2);
}

TEST_F(SplitterTest, OnCanResizeMayAdjustOrRefuse) {
  Build(alLeft, 100);
  Splitter->SetOnCanResize(TSplitterCanResizeEvent::FromFunction([](TObject*, Integer& size, bool& accept) {
    if (size > 150) accept = false;
    size = size / 10 * 10;
  }));
  Drag(Splitter, {1, 50}, {26, 50});
  EXPECT_EQ(Side->GetWidth(), 120);
  Drag(Splitter, {1, 50}, {80, 50});
  EXPECT_EQ(Side->GetWidth(), 120);
}

// ---- radio groups ----

TEST_F(ExtCtrlsTest, RadioGroupMakesButtonsInColumnsAndTracksTheCheckedOne) {
  auto* g = new TRadioGroup(Form);
  g->SetBounds(10, 10, 200, 110);
  g->SetColumns(2);
  g->SetParent(Form);
  int clicks = 0;
  g->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
  g->GetItems()->SetText("A\nB\nC\nD\nE");
  ShowForm();
  ASSERT_EQ(g->GetButtonCount(), 5);
  EXPECT_EQ(g->GetButton(3)->GetCaption(), "D");
  EXPECT_EQ(g->GetItemIndex(), -1);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(g->GetButton(i)->GetChecked());
  // Three in the first column, two in the second, top to bottom.
  EXPECT_EQ(g->GetButton(0)->GetLeft(), g->GetButton(2)->GetLeft());
  EXPECT_GT(g->GetButton(3)->GetLeft(), g->GetButton(0)->GetLeft());
  EXPECT_EQ(g->GetButton(3)->GetTop(), g->GetButton(0)->GetTop());
  EXPECT_GT(g->GetButton(1)->GetTop(), g->GetButton(0)->GetTop());
  g->SetItemIndex(2);
  EXPECT_TRUE(g->GetButton(2)->GetChecked());
  EXPECT_EQ(clicks, 0);  // set by the program: no click
  Click(g->GetButton(3), 6, 6);
  EXPECT_EQ(g->GetItemIndex(), 3);
  EXPECT_TRUE(g->GetButton(3)->GetChecked());
  EXPECT_FALSE(g->GetButton(2)->GetChecked());
  EXPECT_EQ(clicks, 1);
  g->SetItemIndex(9);
  EXPECT_EQ(g->GetItemIndex(), 4);
  g->GetItems()->Delete(4);
  EXPECT_EQ(g->GetButtonCount(), 4);
  EXPECT_EQ(g->GetItemIndex(), 3);
}

// ---- descriptions ----

TEST_F(ExtCtrlsTest, DescriptionsReadThePublishedProperties) {
  ReadComponentFromText(R"(object Form: TForm
  Left = 0
  Top = 0
  object Panel1: TPanel
    Left = 4
    Top = 4
    Width = 200
    Height = 60
    BevelInner = bvLowered
    BevelOuter = bvNone
    Caption = 'Orders'
    object Bevel1: TBevel
      Left = 4
      Top = 27
      Width = 150
      Height = 8
      Shape = bsTopLine
    end
  end
  object SpeedButton1: TSpeedButton
    Left = 6
    Top = 80
    Width = 27
    Height = 22
    GroupIndex = 1
    Down = True
    Flat = True
    Caption = '7'
  end
  object BitBtn1: TBitBtn
    Left = 60
    Top = 80
    Width = 75
    Height = 25
    Caption = #30830#23450
    Kind = bkOK
  end
  object MaskEdit1: TMaskEdit
    Left = 6
    Top = 120
    Width = 100
    Height = 21
    EditMask = '0000/00/00;1;_'
    Text = '2024/01/02'
  end
  object RadioGroup1: TRadioGroup
    Left = 120
    Top = 110
    Width = 150
    Height = 80
    Columns = 2
    ItemIndex = 1
    Items.Strings = (
      'One'
      'Two'
      'Three')
  end
end
)",
                        Form);
  auto* panel = dynamic_cast<TPanel*>(Form->FindComponent("Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetBevelInner(), bvLowered);
  EXPECT_EQ(panel->GetBevelOuter(), bvNone);
  EXPECT_EQ(dynamic_cast<TBevel*>(Form->FindComponent("Bevel1"))->GetShape(), bsTopLine);
  auto* speed = dynamic_cast<TSpeedButton*>(Form->FindComponent("SpeedButton1"));
  EXPECT_TRUE(speed->GetDown());
  EXPECT_TRUE(speed->GetFlat());
  auto* bit = dynamic_cast<TBitBtn*>(Form->FindComponent("BitBtn1"));
  EXPECT_EQ(bit->GetKind(), bkOK);
  EXPECT_EQ(bit->GetCaption(), "确定");  // the translated caption read first stays
  EXPECT_EQ(bit->GetModalResult(), mrOk);
  EXPECT_TRUE(bit->GetDefault());
  auto* mask = dynamic_cast<TMaskEdit*>(Form->FindComponent("MaskEdit1"));
  EXPECT_EQ(mask->GetEditText(), "2024/01/02");
  auto* group = dynamic_cast<TRadioGroup*>(Form->FindComponent("RadioGroup1"));
  EXPECT_EQ(group->GetButtonCount(), 3);
  EXPECT_EQ(group->GetItemIndex(), 1);
  EXPECT_TRUE(group->GetButton(1)->GetChecked());
  String text = WriteComponentToText(Form);
  EXPECT_NE(text.find("Kind = bkOK"), String::npos);
  EXPECT_EQ(text.find("ModalResult"), String::npos);  // the kind's own values are not written
  EXPECT_EQ(text.find("Glyph.Data"), String::npos);
}

// ---- the picture for the documentation ----

TEST_F(ExtCtrlsTest, AFormWithTheExtraControls) {
  Form->SetBorderStyle(bsSingle);
  Form->SetCaption("Extra controls");
  Form->SetClientWidth(480);
  Form->SetClientHeight(300);
  auto make = [&](auto* c, TWinControl* parent, TRect bounds) {
    c->SetBoundsRect(bounds);
    c->SetParent(parent);
    return c;
  };
  auto* top = make(new TPanel(Form), Form, Bounds(0, 0, 480, 40));
  top->SetAlign(alTop);
  top->SetBevelInner(bvLowered);
  top->SetBorderWidth(1);
  top->SetAlignment(taRightJustify);
  top->SetCaption("Order entry  ");
  const char* captions[] = {"B", "I", "U"};
  for (int i = 0; i < 3; ++i) {
    auto* s = make(new TSpeedButton(Form), top, Bounds(8 + i * 26, 8, 24, 24));
    s->SetFlat(i != 2);
    s->SetGroupIndex(1);
    s->SetCaption(captions[i]);
    if (i == 1) s->SetDown(true);
  }
  auto* glyphButton = make(new TSpeedButton(Form), top, Bounds(90, 8, 60, 24));
  TBitmap glyph;
  glyph.SetSize(16, 16);
  glyph.GetCanvas()->GetBrush()->SetColor(clOlive);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  glyph.GetCanvas()->GetBrush()->SetColor(clNavy);
  glyph.GetCanvas()->FillRect(TRect(3, 3, 13, 13));
  glyphButton->SetGlyph(&glyph);
  glyphButton->SetCaption("Save");
  auto* frame = make(new TBevel(Form), Form, Bounds(8, 48, 150, 92));
  frame->SetShape(bsFrame);
  auto* ellipse = make(new TShape(Form), Form, Bounds(16, 56, 60, 36));
  ellipse->SetShape(stEllipse);
  ellipse->GetBrush()->SetColor(clYellow);
  auto* round = make(new TShape(Form), Form, Bounds(84, 56, 66, 36));
  round->SetShape(stRoundRect);
  round->GetBrush()->SetColor(clAqua);
  auto* circle = make(new TShape(Form), Form, Bounds(16, 98, 134, 36));
  circle->SetShape(stCircle);
  circle->GetPen()->SetWidth(3);
  circle->GetPen()->SetColor(clNavy);
  auto* line = make(new TBevel(Form), Form, Bounds(166, 48, 306, 4));
  line->SetShape(bsTopLine);
  auto* image = make(new TImage(Form), Form, Bounds(166, 58, 100, 82));
  TBitmap picture;
  picture.SetSize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) picture.GetCanvas()->SetPixels(x, y, TColor(RGB(x * 16, y * 16, 160)));
  image->GetPicture()->SetGraphic(&picture);
  image->SetStretch(true);
  auto* box = make(new TPaintBox(Form), Form, Bounds(274, 58, 198, 82));
  box->SetOnPaint(TNotifyEvent::FromFunction([box](TObject*) {
    TCanvas* c = box->GetCanvas();
    c->GetBrush()->SetColor(clWhite);
    c->Rectangle(0, 0, 198, 82);
    c->GetPen()->SetColor(clRed);
    c->MoveTo(10, 70);
    c->LineTo(60, 20);
    c->LineTo(110, 50);
    c->LineTo(180, 10);
    c->TextOut(10, 4, "OnPaint");
  }));
  auto* group = make(new TRadioGroup(Form), Form, Bounds(8, 148, 220, 84));
  group->SetCaption("Priority");
  group->SetColumns(2);
  group->GetItems()->SetText("Urgent\nNormal\nSample");
  group->SetItemIndex(1);
  auto* date = make(new TMaskEdit(Form), Form, Bounds(240, 152, 100, 21));
  date->SetEditMask("0000/00/00;1;_");
  date->SetText("2024/01/02");
  auto* phone = make(new TMaskEdit(Form), Form, Bounds(350, 152, 122, 21));
  phone->SetEditMask("!\\(999\\)000-0000;1;_");
  phone->SetEditText("(555)12");
  auto* ok = make(new TBitBtn(Form), Form, Bounds(240, 196, 110, 30));
  ok->SetKind(bkOK);
  auto* cancel = make(new TBitBtn(Form), Form, Bounds(362, 196, 110, 30));
  cancel->SetKind(bkCancel);
  auto* bottom = make(new TPanel(Form), Form, Bounds(0, 250, 480, 50));
  bottom->SetAlign(alBottom);
  bottom->SetBevelOuter(bvLowered);
  auto* left = make(new TPanel(Form), bottom, Bounds(0, 0, 140, 40));
  left->SetAlign(alLeft);
  left->SetCaption("Left");
  auto* splitter = make(new TSplitter(Form), bottom, Bounds(200, 0, 5, 40));
  splitter->SetBeveled(true);
  auto* rest = make(new TPanel(Form), bottom, Bounds(300, 0, 10, 40));
  rest->SetAlign(alClient);
  rest->SetCaption("Client");
  ShowForm();
  EXPECT_EQ(splitter->GetLeft(), left->GetLeft() + left->GetWidth());
  EXPECT_TRUE(group->GetButton(1)->GetChecked());
  EXPECT_EQ(date->GetEditText(), "2024/01/02");
  EXPECT_EQ(ControlPixel(ellipse, 30, 18), 0xFFFF00u);
  EXPECT_EQ(ControlPixel(image, 99, 0) & 0xFF, 160u);
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "vcl-extctrls.png"));
}
