#include <gtest/gtest.h>

#include "grid/base/ToolCtrlsWub.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TestPixels.h"
#include "platform/windows/UxTheme.h"
#include "tests/gridbase/SolidImages.h"
#include "tests/vcl/VclFixture.h"

namespace {

Variant Date(Word y, Word m, Word d) { return VarFromDateTime(EncodeDate(y, m, d)); }

TEST(WubVariants, SameValues) {
  struct Case {
    const char* what;
    Variant a, b;
    bool same;
  } cases[] = {
      {"empty and null", Variant(), Null(), false},
      {"two nulls", Null(), Null(), true},
      {"two empties", Variant(), Variant(), true},
      {"empty and zero", Variant(), 0, false},
      {"integer and equal float", 5, 5.0, true},
      {"different numbers", 5, 6, false},
      {"equal dates", Date(2024, 3, 1), Date(2024, 3, 1), true},
      {"different dates", Date(2024, 3, 1), Date(2024, 3, 2), false},
      {"same Chinese text", String("外协加工"), String("外协加工"), true},
      {"texts in another case", String("Order"), String("order"), false},
      {"arrays differing in the last element", VarArrayOf({1, 2}), VarArrayOf({1, 3}), false},
      {"equal arrays", VarArrayOf({1, String("a")}), VarArrayOf({1, String("a")}), true},
      {"array and value", VarArrayOf({1}), 1, false},
      {"value and array", 1, VarArrayOf({1}), false},
      // Kinds the platform cannot compare count as equal (the answer reached so far).
      {"arrays of different length", VarArrayOf({1}), VarArrayOf({1, 2}), true},
      {"number and a text that is none", 1, String("abc"), true},
      {"arrays whose first pair does not compare", VarArrayOf({1}), VarArrayOf({String("x")}), false},
      {"arrays whose second pair does not compare", VarArrayOf({1, 1}), VarArrayOf({1, String("x")}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(SameVariantValues(c.a, c.b), c.same) << c.what;
}

TEST(WubVariants, CompareWithNullFirst) {
  struct Case {
    const char* what;
    Variant a, b;
    TVariantRelationship result;
  } cases[] = {
      {"null and number", Null(), 5, vrLessThan},
      {"number and null", 5, Null(), vrGreaterThan},
      {"null and text", Null(), String(""), vrLessThan},
      {"two nulls", Null(), Null(), vrEqual},
      {"numbers", 2, 10, vrLessThan},
      {"number and float", 2.5, 2, vrGreaterThan},
      {"dates", Date(2024, 12, 31), Date(2025, 1, 1), vrLessThan},
      {"equal texts", String("订单"), String("订单"), vrEqual},
      {"Chinese by code point", String("一"), String("丁"), vrLessThan},
      {"upper case before lower", String("Abc"), String("abc"), vrLessThan},
      {"one-element arrays", VarArrayOf({7}), VarArrayOf({7}), vrEqual},
      {"arrays decided by the second", VarArrayOf({1, 2}), VarArrayOf({1, 3}), vrLessThan},
      {"arrays with null first", VarArrayOf({Null()}), VarArrayOf({0}), vrLessThan},
      {"array and value", VarArrayOf({1}), 1, vrNotEqual},
      {"empty arrays", VarArrayCreate({0, -1}, varVariant), VarArrayCreate({0, -1}, varVariant), vrNotEqual},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareVariants(c.a, c.b), c.result) << c.what;
  EXPECT_THROW(CompareVariants(1, String("abc")), Exception);
}

TEST(WubFieldTypes, NumericTypes) {
  for (TFieldType t : {ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency, ftBCD, ftFMTBcd})
    EXPECT_TRUE(IsNumericFieldType(t)) << t;
  for (TFieldType t : {ftAutoInc, ftLargeint, ftString, ftBoolean, ftDateTime, ftMemo, ftUnknown})
    EXPECT_FALSE(IsNumericFieldType(t)) << t;
}

TEST(WubImages, ImageListColours) {
  EXPECT_EQ(ColorToImageListColor(clNone), CLR_NONE);
  EXPECT_EQ(ColorToImageListColor(clDefault), CLR_DEFAULT);
  EXPECT_EQ(ColorToImageListColor(clRed), COLORREF(0x0000FF));
  EXPECT_EQ(ColorToImageListColor(clBtnShadow), ColorToRGB(clBtnShadow));
}

// A white bitmap to draw on, read back pixel by pixel.
class TPaper {
public:
  TPaper(int width, int height) {
    bitmap_.SetSize(width, height);
    Canvas()->GetBrush()->SetColor(clWhite);
    Canvas()->FillRect(TRect(0, 0, width, height));
    Canvas()->GetPen()->SetColor(clBlack);
  }
  TCanvas* Canvas() { return bitmap_.GetCanvas(); }
  COLORREF At(int x, int y) { return ColorToRGB(Canvas()->GetPixels(x, y)); }
  int CountOf(COLORREF colour, const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += At(x, y) == colour;
    return n;
  }

private:
  TBitmap bitmap_;
};

TEST(WubLines, DottedLines) {
  struct Case {
    TPoint start;
    int length, parity;
    bool horizontal;
    std::vector<int> dots;  // x (horizontal) or y (vertical) of each dot
  } cases[] = {
      {{0, 2}, 7, 0, true, {0, 2, 4, 6}},                                   // 7 div 2 + 1 (odd) = 4 dots
      {{0, 2}, 8, 0, true, {0, 2, 4, 6}}, {{1, 2}, 7, 0, true, {2, 4, 6}},  // start moves to parity, length 6
      {{3, 0}, 5, 1, false, {0, 2, 4}},   {{3, 1}, 5, 1, false, {2, 4}},    // start moves to y 2, length 4
      {{0, 2}, -1, 0, true, {}},
  };
  for (const Case& c : cases) {
    TPaper paper(20, 20);
    PaintDottedLine(paper.Canvas(), c.start, c.length, c.parity, c.horizontal);
    std::vector<int> dots;
    for (int i = 0; i < 20; ++i) {
      int x = c.horizontal ? i : c.start.X, y = c.horizontal ? c.start.Y : i;
      if (paper.At(x, y) == 0) dots.push_back(i);
    }
    EXPECT_EQ(dots, c.dots) << c.start.X << "," << c.start.Y << " length " << c.length;
  }
}

TEST(WubLines, GradientRunsFromTheFirstColourToTheLast) {
  TPaper paper(4, 5);
  FillGradient(paper.Canvas(), TRect(0, 0, 4, 5), TColor(RGB(0, 0, 200)), TColor(RGB(200, 100, 0)));
  EXPECT_EQ(paper.At(0, 0), RGB(0, 0, 200));
  EXPECT_EQ(paper.At(3, 2), RGB(100, 50, 100));
  EXPECT_EQ(paper.At(2, 4), RGB(200, 100, 0));
  TPaper thin(4, 3);
  FillGradient(thin.Canvas(), TRect(0, 1, 4, 2), clBlack, clBlack);  // one pixel high: nothing
  EXPECT_EQ(thin.CountOf(0, TRect(0, 0, 4, 3)), 0);
  TPaper narrow(3, 3);
  FillGradient(narrow.Canvas(), TRect(1, 0, 2, 3), clBlack, clBlack);  // one pixel wide: a column
  EXPECT_EQ(narrow.CountOf(0, TRect(0, 0, 3, 3)), 3);
}

class WubTreeElementTest : public ::testing::Test {
protected:
  void SetUp() override {
    wasThemed_ = IsThemeActive();
    EnableTheming(FALSE);
  }
  void TearDown() override { EnableTheming(wasThemed_); }

private:
  BOOL wasThemed_ = TRUE;
};

TEST_F(WubTreeElementTest, BoxesSignsAndStubs) {
  const COLORREF shadow = ColorToRGB(clBtnShadow), text = ColorToRGB(clWindowText);
  struct Case {
    int kind;
    bool plus, up, down, right;
  } cases[] = {
      {0, false, true, true, true},    {1, false, true, false, true}, {2, false, false, true, true},
      {3, false, false, false, false}, {4, true, true, true, true},   {7, true, false, false, false},
  };
  for (const Case& c : cases) {
    TPaper paper(19, 19);  // centre (9, 9); box 5..13 both ways
    DrawTreeElement(paper.Canvas(), TRect(0, 0, 19, 19), c.kind, false, 1, 1, 0);
    EXPECT_EQ(paper.At(5, 5), shadow) << c.kind;  // the box outline
    EXPECT_EQ(paper.At(13, 13), shadow) << c.kind;
    EXPECT_EQ(paper.At(6, 6), ColorToRGB(clWindow)) << c.kind;
    EXPECT_EQ(paper.At(9, 9), text) << c.kind;            // the minus stroke
    EXPECT_EQ(paper.At(9, 7) == text, c.plus) << c.kind;  // the plus stroke
    EXPECT_EQ(paper.CountOf(shadow, TRect(0, 0, 19, 5)) > 0, c.up) << c.kind;
    EXPECT_EQ(paper.CountOf(shadow, TRect(0, 14, 19, 19)) > 0, c.down) << c.kind;
    EXPECT_EQ(paper.CountOf(shadow, TRect(14, 0, 19, 19)) > 0, c.right) << c.kind;
    EXPECT_EQ(paper.CountOf(shadow, TRect(0, 0, 5, 19)), 0) << c.kind;
  }
}

TEST_F(WubTreeElementTest, ConnectorsOnly) {
  const COLORREF shadow = ColorToRGB(clBtnShadow);
  struct Case {
    int kind;
    bool up, down, right;
  } cases[] = {{8, true, true, true}, {9, true, false, true}, {10, false, true, true}, {11, true, true, false}};
  for (const Case& c : cases) {
    TPaper paper(19, 19);
    DrawTreeElement(paper.Canvas(), TRect(0, 0, 19, 19), c.kind, false, 1, 1, 1);
    EXPECT_EQ(paper.CountOf(shadow, TRect(9, 0, 10, 8)) > 0, c.up) << c.kind;
    EXPECT_EQ(paper.CountOf(shadow, TRect(9, 11, 10, 19)) > 0, c.down) << c.kind;
    EXPECT_EQ(paper.CountOf(shadow, TRect(11, 9, 19, 10)) > 0, c.right) << c.kind;
    EXPECT_EQ(paper.CountOf(shadow, TRect(0, 0, 9, 19)), 0) << c.kind;
    if (c.up) {
      EXPECT_EQ(paper.At(9, 0), shadow) << "vertical dots at odd parity start at 9,0: " << c.kind;
    }
  }
}

TEST(WubInput, DoubleClickDistance) {
  DWORD time = GetDoubleClickTime();
  int cx = GetSystemMetrics(SM_CXDOUBLECLK), cy = GetSystemMetrics(SM_CYDOUBLECLK);
  EXPECT_TRUE(IsDoubleClickDistance({10, 10}, {10 + cx, 10 - cy}, time));
  EXPECT_FALSE(IsDoubleClickDistance({10, 10}, {10, 10}, time + 1));
  EXPECT_FALSE(IsDoubleClickDistance({10, 10}, {11 + cx, 10}, 0));
  EXPECT_FALSE(IsDoubleClickDistance({10, 10}, {10, 9 - cy}, 0));
}

// The modifier keys held through the input simulator, each combination read back.
class WubShiftStateTest : public VclTest {};

TEST_F(WubShiftStateTest, TheHeldModifierKeysMakeTheShiftState) {
  struct Case {
    std::vector<int> held;
    TShiftState state;
  } cases[] = {
      {{}, TShiftState()},
      {{VK_SHIFT}, TShiftState() << ssShift},
      {{VK_CONTROL}, TShiftState() << ssCtrl},
      {{VK_MENU}, TShiftState() << ssAlt},
      {{VK_SHIFT, VK_MENU}, TShiftState() << ssShift << ssAlt},
      {{VK_SHIFT, VK_CONTROL, VK_MENU}, TShiftState() << ssShift << ssCtrl << ssAlt},
      {{'A'}, TShiftState()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held.size());
    for (int vk : c.held) InjectKey(vk, true);
    Pump();
    EXPECT_EQ(GetKeyboardShiftState(), c.state);
    for (int vk : c.held) InjectKey(vk, false);
    Pump();
    EXPECT_EQ(GetKeyboardShiftState(), TShiftState()) << "released";
  }
}

// An 8 x 8 image list of one red image on white and one blue one.
class WubImageDrawingTest : public ::testing::Test {
protected:
  TCustomImageList images{nullptr};
  TMemoryDC dc{30, 20};
  void SetUp() override {
    AddSolidImages(images, {clRed, clBlue});
    ASSERT_EQ(images.GetCount(), 2);
  }
  COLORREF At(int x, int y) { return dc.GetPixelColor(x, y); }
};

TEST_F(WubImageDrawingTest, AnImageIsDrawnAtItsNaturalSizeAndBlendedWhenSelected) {
  DrawImageListImage(dc.GetHandle(), &images, 3, 4, 1, false);
  EXPECT_EQ(At(3, 4), COLORREF(RGB(0, 0, 255)));
  EXPECT_EQ(At(10, 11), COLORREF(RGB(0, 0, 255)));
  EXPECT_EQ(At(2, 4), COLORREF(RGB(255, 255, 255)));
  EXPECT_EQ(At(11, 4), COLORREF(RGB(255, 255, 255)));
  EXPECT_EQ(At(3, 12), COLORREF(RGB(255, 255, 255)));
  DrawImageListImage(dc.GetHandle(), &images, 20, 4, 0, true);
  COLORREF selected = At(23, 7);
  EXPECT_NE(selected, COLORREF(RGB(255, 0, 0))) << "blended with the highlight";
  EXPECT_NE(selected, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(selected, COLORREF(RGB(255, 255, 255)));
  dc.Clear();
  DrawImageListImage(dc.GetHandle(), nullptr, 3, 4, 0, false);
  EXPECT_EQ(PixelsOtherThan(dc.GetBitmap(), RGB(255, 255, 255)), 0) << "no image list, nothing drawn";
}

TEST_F(WubImageDrawingTest, CentredImagesAreClippedToTheirCellAndTheClipIsRestored) {
  struct Case {
    TRect cell;
    TPoint topLeft;  // where the image lands
    bool clipped;
  } cases[] = {
      {TRect(0, 0, 20, 10), {6, 1}, false},
      {TRect(1, 1, 10, 10), {1, 1}, false},  // (1 + 10 - 8) / 2 = 1
      {TRect(2, 2, 6, 6), {0, 0}, true},     // smaller than the image
      {TRect(10, 3, 30, 7), {16, 1}, true},  // too low for it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell.Left << "," << c.cell.Top);
    dc.Clear();
    DrawCenteredImage(dc.GetHandle(), c.cell, &images, false, 0);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) {
        bool onImage = x >= c.topLeft.X && x < c.topLeft.X + 8 && y >= c.topLeft.Y && y < c.topLeft.Y + 8;
        bool inCell = x >= c.cell.Left && x < c.cell.Right && y >= c.cell.Top && y < c.cell.Bottom;
        bool red = onImage && (inCell || !c.clipped);
        ASSERT_EQ(At(x, y), red ? COLORREF(RGB(255, 0, 0)) : COLORREF(RGB(255, 255, 255))) << x << "," << y;
      }
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc.GetHandle(), after), 0) << "no clip before, none after";
    DeleteObject(after);
  }
  // A clip the caller had stays as it was.
  HRGN callers = CreateRectRgn(0, 0, 25, 15);
  SelectClipRgn(dc.GetHandle(), callers);
  DrawCenteredImage(dc.GetHandle(), TRect(2, 2, 6, 6), &images, false, 0);
  HRGN after = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(GetClipRgn(dc.GetHandle(), after), 1);
  EXPECT_TRUE(EqualRgn(after, callers));
  SelectClipRgn(dc.GetHandle(), nullptr);
  DeleteObject(after);
  DeleteObject(callers);
}

class WubPendingClickTest : public VclTest {
protected:
  TForm* form = nullptr;
  TTestShape* shape = nullptr;
  void SetUp() override {
    VclTest::SetUp();
    form = new TForm(App.get());
    form->SetBounds(0, 0, 200, 150);
    shape = new TTestShape(form);
    shape->SetParent(form);
    shape->SetBounds(20, 30, 40, 20);
    form->Show();
    Pump();
  }
  void Post(UINT msg, int x, int y) { PostMessage(form->GetHandle(), msg, MK_LBUTTON, MAKELPARAM(x, y)); }
  bool Waiting() {
    MSG m;
    return PeekMessage(&m, form->GetHandle(), WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_NOREMOVE);
  }
};

TEST_F(WubPendingClickTest, APressOnTheControlIsRemoved) {
  Post(WM_LBUTTONDOWN, 25, 35);
  EXPECT_TRUE(ConsumePendingClickOn(shape));
  EXPECT_FALSE(Waiting());
  Post(WM_LBUTTONDBLCLK, 59, 49);
  EXPECT_TRUE(ConsumePendingClickInside(shape));
  EXPECT_FALSE(Waiting());
}

TEST_F(WubPendingClickTest, OtherClicksStay) {
  Post(WM_LBUTTONDOWN, 5, 5);  // beside the control
  EXPECT_FALSE(ConsumePendingClickOn(shape));
  EXPECT_FALSE(ConsumePendingClickInside(shape));
  EXPECT_TRUE(Waiting());
  MSG m;
  PeekMessage(&m, form->GetHandle(), 0, 0, PM_REMOVE);
  Post(WM_LBUTTONUP, 25, 35);  // a release does not count
  EXPECT_FALSE(ConsumePendingClickOn(shape));
  EXPECT_TRUE(Waiting());
  PeekMessage(&m, form->GetHandle(), 0, 0, PM_REMOVE);
  Post(WM_LBUTTONDOWN, 30, 40);  // on the form's own area
  EXPECT_TRUE(ConsumePendingClickInside(form));
  EXPECT_FALSE(Waiting());
}

}  // namespace
