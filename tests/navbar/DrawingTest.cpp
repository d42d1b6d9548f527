// Header and button drawing details: reading direction, the caption's image, the XP view's
// image shadow, the open body over the bar's background.

#include <memory>
#include <string>

#include "platform/testing/TestLocale.h"
#include "platform/testing/TestPixels.h"
#include "tests/navbar/NavbarFixture.h"

namespace {
// A 32 x 32 image whose upper-left 16 x 16 square is red and the rest transparent.
Integer AddCornerImage(TImageList* List) {
  TBitmap b;
  b.SetSize(32, 32);
  b.GetCanvas()->GetBrush()->SetColor(clWhite);
  b.GetCanvas()->FillRect(TRect(0, 0, 32, 32));
  b.GetCanvas()->GetBrush()->SetColor(clRed);
  b.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  return List->AddMasked(&b, clWhite);
}
}  // namespace

TEST(NavbarDrawing, ReadingDirectionFlags) {
  struct Case {
    UINT Flags;
    bool Alignment, Reading;
    UINT Expected;
  } cases[] = {
      {DT_LEFT | DT_WORDBREAK, false, false, DT_LEFT | DT_WORDBREAK},
      {DT_LEFT | DT_WORDBREAK, true, false, DT_RIGHT | DT_WORDBREAK},
      {DT_RIGHT, true, false, DT_LEFT},
      {DT_CENTER, true, false, DT_CENTER},
      {DT_LEFT, false, true, DT_LEFT | DT_RTLREADING},
      {DT_RIGHT, true, true, DT_LEFT | DT_RTLREADING},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fepBiDiFlags(c.Flags, c.Alignment, c.Reading), c.Expected) << std::hex << c.Flags;
}

// Right-to-left text puts the caption's image on the other side, but only where the locale
// writes right to left.
TEST_F(NavbarTest, RightToLeftCaptionsSwapTheImageSide) {
  struct Case {
    bool MiddleEast;
    TBiDiMode Mode;
    bool Swapped;
  } cases[] = {
      {false, bdLeftToRight, false}, {false, bdRightToLeft, false},          {true, bdLeftToRight, false},
      {true, bdRightToLeft, true},   {true, bdRightToLeftReadingOnly, true},
  };
  for (const Case& c : cases) {
    const TSystemLocaleDirection direction(c.MiddleEast);
    TZembar* bar = MainWindowBar();
    bar->GetHeaderImages()->SetList(1, Form->ImageList1);
    bar->GetSettings()->SetHeight(40);
    bar->GetSettings()->SetAlignment(taLeftJustify);
    bar->GetSettings()->SetLayout(glGlyphLeft);
    TfepHeader* h = bar->GetHeader(0);
    h->SetImageIndex(0);
    h->SetBiDiMode(c.Mode);
    ShowForm();
    SCOPED_TRACE(testing::Message() << "middle east " << c.MiddleEast << " mode " << c.Mode);
    ASSERT_EQ(h->GetCaptionImage()->GetWidth(), 32);
    Integer inner = h->GetCaptionRect().Left + 1, margin = h->GetMargin();
    if (c.Swapped)
      EXPECT_EQ(h->GetCaptionTextRect().Left, inner + margin);
    else
      EXPECT_EQ(h->GetCaptionTextRect().Left, inner + margin + 32 + h->GetSpacing());
    delete Form;
    Form = nullptr;
  }
}

// The caption's image is kept per header as the paint chose it: the list's size, drawn disabled
// for a disabled header, empty without an image or when it does not fit the caption.
TEST_F(NavbarTest, TheCaptionImageIsCachedPerHeader) {
  TZembar* bar = MainWindowBar();
  bar->GetHeaderImages()->SetList(1, Form->ImageList1);
  bar->GetSettings()->SetHeight(40);
  TfepHeader* base = bar->GetHeader(0);
  TfepHeader* orders = bar->GetHeader(1);
  base->SetImageIndex(0);  // red
  orders->SetImageIndex(-1);
  ShowForm();
  TBitmap* image = base->GetCaptionImage();
  ASSERT_EQ(image->GetWidth(), 32);
  EXPECT_EQ(image->GetHeight(), 32);
  EXPECT_EQ(ColorOf(BitmapPixel(image->GetHandle(), 16, 16)), COLORREF(0x0000FF));
  EXPECT_EQ(orders->GetCaptionImage()->GetWidth(), 0);
  base->SetEnabled(false);
  PumpMessages();
  EXPECT_NE(ColorOf(BitmapPixel(base->GetCaptionImage()->GetHandle(), 16, 16)), COLORREF(0x0000FF));
  // Too high for the caption: absent, so the text starts at the margin.
  bar->GetSettings()->SetHeight(20);
  bar->GetSettings()->SetAlignment(taLeftJustify);
  PumpMessages();
  EXPECT_EQ(base->GetCaptionTextRect().Left, base->GetCaptionRect().Left + 1 + base->GetMargin());
}

// Right-aligned text with the image on the right ends Spacing before the image; with the image on
// the left it ends at the margin. Neither is drawn over the image.
TEST_F(NavbarTest, RightAlignedCaptionTextEndsBeforeAnImageOnTheRight) {
  for (TfepGlyphLayout layout : {glGlyphRight, glGlyphLeft}) {
    TZembar* bar = MainWindowBar();
    bar->GetHeaderImages()->SetList(1, Form->ImageList1);
    bar->GetSettings()->SetHeight(40);
    bar->GetSettings()->SetAlignment(taRightJustify);
    bar->GetSettings()->SetLayout(layout);
    TfepHeader* base = bar->GetHeader(0);
    base->SetImageIndex(0);
    ShowForm();
    SCOPED_TRACE(testing::Message() << "layout " << layout);
    Integer inside = base->GetCaptionRect().Right - 1, margin = base->GetMargin();
    TRect text = base->GetCaptionTextRect();
    ASSERT_GT(text.GetWidth(), 0);
    if (layout == glGlyphRight)
      EXPECT_EQ(text.Right, inside - margin - 32 - base->GetSpacing());
    else
      EXPECT_EQ(text.Right, inside - margin);
    delete Form;
    Form = nullptr;
  }
}

// A caption's image that has no room in the caption (its margin included) is not drawn at all:
// one pixel too narrow and it would cover the caption's frame and what lies beside the bar.
TEST_F(NavbarTest, ACaptionImageWithoutRoomIsNotDrawn) {
  struct Case {
    TfepGlyphLayout Layout;
    Integer BarWidth;
    bool Drawn;
  } cases[] = {
      {glGlyphLeft, 38, true},   {glGlyphLeft, 37, false},  {glGlyphRight, 38, true},
      {glGlyphRight, 37, false}, {glGlyphCenter, 34, true}, {glGlyphCenter, 33, false},
  };
  for (const Case& c : cases) {
    TZembar* bar = MainWindowBar();
    bar->SetBevelOuter(bvNone);
    bar->GetHeaderImages()->SetList(1, Form->ImageList1);
    bar->GetSettings()->SetHeight(40);
    bar->GetSettings()->SetLayout(c.Layout);
    TfepHeader* base = bar->GetHeader(0);
    base->SetImageIndex(0);  // red
    bar->GetHeader(1)->SetImageIndex(-1);
    ShowForm();
    bar->SetWidth(c.BarWidth);
    PumpMessages();
    SCOPED_TRACE(testing::Message() << "layout " << c.Layout << " width " << c.BarWidth);
    ASSERT_EQ(base->GetCaptionRect().GetWidth(), c.BarWidth);
    Integer red = 0;
    for (Integer y = base->GetCaptionRect().Top; y < base->GetCaptionRect().Bottom; ++y)
      for (Integer x = 0; x < c.BarWidth; ++x)
        red += ColorOf(WindowPixel(bar->GetHandle(), x, y)) == COLORREF(0x0000FF) ? 1 : 0;
    EXPECT_EQ(red > 0, c.Drawn) << red;
    delete Form;
    Form = nullptr;
  }
}

// A caption's text lower than the caption is high is not drawn over the captions and bodies
// beside it; one that just fits is drawn in the caption.
TEST_F(NavbarTest, ACaptionTextWithoutRoomIsNotDrawn) {
  TZembar* bar = MainWindowBar();
  ShowForm();
  TfepHeader* base = bar->GetHeader(0);
  const Integer textHeight = base->GetCaptionTextRect().GetHeight();
  ASSERT_GT(textHeight, 0);
  // The text has the caption less its one-pixel frame.
  for (Integer height : {textHeight + 2, textHeight + 1, Integer(4)}) {
    bar->GetSettings()->SetHeight(height);
    PumpMessages();
    TRect caption = base->GetCaptionRect(), text = base->GetCaptionTextRect();
    SCOPED_TRACE(testing::Message() << "caption height " << height);
    if (height == textHeight + 2) {
      EXPECT_GE(text.Top, caption.Top + 1);
      EXPECT_LE(text.Bottom, caption.Bottom - 1);
      EXPECT_GE(text.Left, caption.Left + 1);
    } else {
      EXPECT_LT(text.Right, 0) << "the text is put out of sight";
    }
  }
}

// The XP looks draw the image's shape in ShadowColor one pixel down and right, under the image.
TEST_F(NavbarTest, TheXPViewShadowsImagesInItsShadowColour) {
  for (bool shadow : {true, false}) {
    TZembar* bar = MainWindowBar();
    TfepButton* b = bar->GetHeader(1)->GetButton(0);
    b->SetImageIndex(AddCornerImage(Form->ImageList1));
    bar->GetSettings()->SetButtonView(bvWindowsXP);
    bar->GetSettings()->GetXPColors()->SetShadowColor(clLime);
    bar->GetSettings()->GetXPColors()->SetUseShadow(shadow);
    ShowForm();
    TRect r = b->GetImageRect();
    HWND h = bar->GetHandle();
    SCOPED_TRACE(testing::Message() << "shadow " << shadow);
    EXPECT_EQ(PaintedPixel(h, r.Left + 5, r.Top + 5), COLORREF(0x0000FF));  // the image over it
    EXPECT_EQ(PaintedPixel(h, r.Left + 16, r.Top + 16) == COLORREF(0x00FF00), shadow);
    EXPECT_EQ(PaintedPixel(h, r.Left + 16, r.Top + 3) == COLORREF(0x00FF00), shadow);
    EXPECT_NE(PaintedPixel(h, r.Left + 17, r.Top + 17), COLORREF(0x00FF00));  // beyond the shape
    EXPECT_NE(PaintedPixel(h, r.Left + 20, r.Top + 5), COLORREF(0x00FF00));
    delete Form;
    Form = nullptr;
  }
}

// The bar leaves its background out where the open header's body is painted whole over it; the
// picture is the one it paints when the body is drawn by a handler (which the bar cannot see
// through), whatever the layout: headers without captions, a hidden one, the close header, the
// explorer border, the open header first, in the middle or last, and each body style.
TEST_F(NavbarTest, TheOpenBodyPaintedOverItsBackgroundLooksAsWithTheBackgroundUnderIt) {
  struct Case {
    Integer Open;
    Integer NoCaption, Hidden;  // a header without a caption, a hidden header (-1: none)
    bool Close, Border;
    TfepBackgroundStyle Body;
  } cases[] = {
      {1, -1, -1, false, false, btSolid}, {0, -1, -1, false, false, btSolid},  {3, -1, -1, false, false, btSolid},
      {1, 2, -1, false, false, btSolid},  {2, 0, 1, false, false, btSolid},    {1, -1, 3, true, false, btSolid},
      {2, 3, -1, true, true, btGradient}, {0, 1, -1, false, true, btGradient}, {1, -1, -1, false, false, btTransparent},
  };
  auto picture = [&](const Case& c, bool drawnByHandler) {
    TForm* form = TForm::CreateNew(App.get());
    form->SetBounds(0, 0, 180, 400);
    auto* bar = new TZembar(form);
    bar->SetAlign(alNone);
    bar->SetBounds(0, 0, 160, 380);
    bar->SetHeaderScrollType(TfepHeaderScrollType::stNone);
    bar->GetBackground()->SetColor(clYellow);
    if (c.Border) bar->SetOptions({boExplorerBorder});
    for (Integer i = 0; i < 4; ++i) {
      auto* h = static_cast<TfepHeader*>(bar->GetHeaders()->Add());
      h->SetCaption("Header " + std::to_string(i));
      if (i == c.NoCaption) h->SetOptions({hoNoCaption});
      h->GetBackground()->SetStyle(c.Body);
      h->GetBackground()->SetColor(clAqua);
      h->AddButton()->SetCaption("Button");
      if (drawnByHandler)
        h->SetOnDrawHeaderBody(TfepEventDrawHeader::FromFunction([h](TObject*, TCanvas* C, TRect R) {
          if (h->GetBackground()->GetStyle() == btTransparent) return;
          C->GetBrush()->SetColor(h->GetBackground()->GetColor());
          C->FillRect(R);
          if (h->GetBackground()->GetStyle() == btGradient) h->GetBackground()->GetGradient()->Draw(C, R);
        }));
    }
    bar->GetCloseButton()->SetVisible(c.Close);
    bar->SetParent(form);
    bar->SetActiveHeader(bar->GetHeader(c.Open));
    if (c.Hidden >= 0) bar->GetHeader(c.Hidden)->SetVisible(false);
    bar->HandleNeeded();
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(160, 380);
    bar->PaintTo(b->GetCanvas()->GetHandle(), 0, 0);
    delete form;
    return b;
  };
  for (const Case& c : cases) {
    std::unique_ptr<TBitmap> plain = picture(c, false), handled = picture(c, true);
    EXPECT_EQ(DifferentPixels(plain->GetHandle(), handled->GetHandle()), 0)
        << "open " << c.Open << ", no caption " << c.NoCaption << ", hidden " << c.Hidden << ", close " << c.Close
        << ", border " << c.Border << ", body style " << int(c.Body);
  }
}
