// How a text editor shows its text when the inner edit does not: the rows a host that asks for
// wrapping gets, the rows kept between drawings, the size the text needs in a given width, and the
// hint with the whole text when it does not fit, shown as a person rests the mouse on it.

#include <gtest/gtest.h>

#include <utility>

#include "editors/qvTextEdit.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestPixels.h"
#include "platform/vcl/Forms.h"
#include "tests/Screenshots.h"
#include "tests/editors/EditorFormFixture.h"

namespace {

constexpr const char* kLongText = "Velmora processing order 上海浦东贸易有限公司 for the spring season";

class TTextEditViewTest : public TEditorFormTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    OpenForm();
    Edit = AddEditor<TqvTextEdit>(10, 10);
    Edit->SetShowHint(true);
    Other = AddEditor<TqvTextEdit>(10, 60);
    ShowForm();
    Canvas.SetHandle(DC.GetHandle());
  }
  void TearDown() override {
    Canvas.SetHandle(nullptr);
    TEditorFormTest::TearDown();
  }
  // A view data as a host that paints the editor's value without the control makes it.
  std::unique_ptr<TqvCustomTextEditViewData> HostViewData(Byte ADrawOptions) {
    std::unique_ptr<TqvCustomTextEditViewData> data(
        static_cast<TqvCustomTextEditViewData*>(Edit->GetProperties()->CreateViewData(Edit->GetEditStyle(), false)));
    data->SetDrawOptions(ADrawOptions);
    return data;
  }
  void CalculateHost(TqvCustomTextEditViewData* AData, const String& AText, const TRect& ABounds,
                     TqvCustomTextEditViewInfo& AInfo) {
    AData->EditValueToDrawValue(&QvCanvas, Variant(AText), &AInfo);
    AData->Calculate(&QvCanvas, ABounds, TPoint(-1, -1), 0, {}, &AInfo, false);
  }
  bool HintVisible() {
    THintWindow* h = App->GetHintWindow();
    return h && h->HandleAllocated() && IsWindowVisible(h->GetHandle());
  }

  TqvTextEdit* Edit = nullptr;
  TqvTextEdit* Other = nullptr;
  TMemoryDC DC{320, 120};
  TCanvas Canvas;
  TqvCanvas QvCanvas{&Canvas};
};

// ---- Rows ----

struct TWrapCase {
  const char* Name;
  const char* Text;
  Byte DrawOptions;
  Integer Height;
  bool SingleLine;
  bool KeepsVerticalAlignment;
};

// A host asks for wrapping with bit 1 of the draw options; the text then takes as many rows as it
// needs in the width, centred while they fit in the height and from the top when they do not.
TEST_F(TTextEditViewTest, AHostThatAsksForWrappingGetsTheRowsTheTextNeeds) {
  Edit->GetProperties()->GetAlignment()->SetVert(taVCenter);
  const TWrapCase cases[] = {
      {"short text", "Short", 2, 60, true, true},
      {"rows that fit", kLongText, 2, 100, false, true},
      {"rows that do not fit", kLongText, 2, 24, false, false},
      {"no wrapping asked", kLongText, 0, 100, true, true},
  };
  for (const TWrapCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto data = HostViewData(c.DrawOptions);
    TqvCustomTextEditViewInfo info;
    CalculateHost(data.get(), c.Text, TRect(0, 0, 100, c.Height), info);
    EXPECT_EQ((info.GetTextFlags() & tlSingleLine) != 0, c.SingleLine);
    EXPECT_EQ((info.GetTextFlags() & tlWordBreak) != 0, !c.SingleLine);
    EXPECT_EQ((info.GetTextFlags() & tlVertCenter) != 0, c.KeepsVerticalAlignment);
  }
}

// Three cells as a host paints them: a wrapped text centred, a wrapped text too long for its
// height drawn from its top in whole rows, and the same text on one row where no wrapping is asked.
TEST_F(TTextEditViewTest, WrappedRowsArePaintedInTheHostsCells) {
  Edit->GetProperties()->GetAlignment()->SetVert(taVCenter);
  const struct {
    TRect Bounds;
    Byte DrawOptions;
  } cells[] = {{TRect(4, 4, 104, 116), 2}, {TRect(110, 4, 210, 40), 2}, {TRect(216, 4, 316, 40), 0}};
  for (const auto& cell : cells) {
    auto data = HostViewData(cell.DrawOptions);
    TqvCustomTextEditViewInfo info;
    CalculateHost(data.get(), kLongText, cell.Bounds, info);
    info.Draw(&QvCanvas);
  }
  EXPECT_TRUE(MatchesReference(DC.GetBitmap(), "TextEditWrappedRows.png"));
}

TEST_F(TTextEditViewTest, TheRowsAreKeptUntilTheTextChangesAndMoveWithTheViewInfo) {
  auto data = HostViewData(2);
  TqvCustomTextEditViewInfo info;
  CalculateHost(data.get(), kLongText, TRect(0, 0, 100, 100), info);
  info.Draw(&QvCanvas);
  ASSERT_TRUE(info.IsRowsValid());
  ASSERT_GT(info.GetRowCount(), 1);
  const TqvTextRow first = info.GetRows()[0];
  const TRect rowsRect = info.GetRowsRect();
  info.MoveBy(TPoint(7, 3));
  EXPECT_EQ(info.GetRowsRect(), TRect(rowsRect.Left + 7, rowsRect.Top + 3, rowsRect.Right + 7, rowsRect.Bottom + 3));
  EXPECT_EQ(info.GetDrawTextRect(), info.GetRowsRect());
  EXPECT_EQ(info.GetRows()[0].TextOriginX, first.TextOriginX + 7);
  EXPECT_EQ(info.GetRows()[0].TextOriginY, first.TextOriginY + 3);
  info.Draw(&QvCanvas);
  EXPECT_EQ(info.GetRows()[0].TextOriginX, first.TextOriginX + 7) << "drawn from the kept rows";
  info.SetText("Other");
  info.Draw(&QvCanvas);
  EXPECT_EQ(info.GetRowCount(), 1) << "a new text is laid out again";
  EXPECT_EQ(info.GetRowsText(), "Other");
}

TEST_F(TTextEditViewTest, AGivenWidthSizesTheTextToItsRows) {
  auto data = HostViewData(0);
  QvCanvas.SetFont(Edit->GetEditStyle()->GetEffectiveFont());
  const Integer row = QvCanvas.TextHeight("Zg");
  const TSize correction = data->GetContentSizeCorrection();
  auto sizeOf = [&](const char* AText, Integer AWidth) {
    TqvEditSizeProperties props;
    props.Width = AWidth;
    props.MaxLineCount = 0;
    TSize size{0, 0};
    data->GetEditContentSize(&QvCanvas, Variant(String(AText)), props, size);
    return size;
  };
  const TSize wrapped = sizeOf(kLongText, 100);
  EXPECT_EQ(wrapped.cx, 100);
  EXPECT_GT(wrapped.cy, 2 * row + correction.cy);
  EXPECT_EQ((wrapped.cy - correction.cy) % row, 0) << "whole rows";
  EXPECT_EQ(sizeOf("Short", 100).cy, row + correction.cy);
  EXPECT_EQ(sizeOf("", 100).cy, row + correction.cy) << "an empty editor keeps one row";
  data->SetDrawOptions(1);
  EXPECT_EQ(sizeOf("", 100).cy, 0) << "unless the host asks for none";
  const TSize unlimited = sizeOf(kLongText, -1);
  EXPECT_EQ(unlimited.cy, row + correction.cy);
  EXPECT_EQ(unlimited.cx, QvCanvas.TextWidth(kLongText) + correction.cx);
}

// A stand-alone editor that draws its text in a style without typing keeps it a pixel lower (when
// top-aligned) and a pixel further from the side it is aligned to.
TEST_F(TTextEditViewTest, TextDrawnWithoutTypingKeepsAPixelFromItsEdges) {
  Edit->GetProperties()->GetAlignment()->SetVert(taTopJustify);
  auto drawRect = [&](bool ANoTyping, TAlignment AAlignment) {
    Edit->GetProperties()->SetNoTextEditing(ANoTyping);
    Edit->GetProperties()->GetAlignment()->SetHorz(AAlignment);
    auto data = HostViewData(0);
    TqvCustomTextEditViewInfo info;
    CalculateHost(data.get(), "Text", TRect(0, 0, 100, 40), info);
    return info.GetDrawTextRect();
  };
  const TRect typed = drawRect(false, taLeftJustify), shown = drawRect(true, taLeftJustify);
  EXPECT_EQ(shown.Top, typed.Top + 1);
  EXPECT_EQ(shown.Left, typed.Left + 1);
  EXPECT_EQ(shown.Right, typed.Right);
  const TRect typedRight = drawRect(false, taRightJustify), shownRight = drawRect(true, taRightJustify);
  EXPECT_EQ(shownRight.Right, typedRight.Right - 1);
  EXPECT_EQ(shownRight.Left, typedRight.Left);
}

// ---- The hint of a clipped text ----

struct THintCase {
  const char* Name;
  const char* Text;
  TAlignment Alignment;
  TqvEditEchoMode EchoMode;
  const char* Hint;  // nullptr: no hint
};

// The mouse rests over the text: a text wider than the editor shows whole in the hint, from the
// inner edit (left-aligned) or from the painted text (right-aligned, not entered); a password is
// hinted as its mask characters.
TEST_F(TTextEditViewTest, ATextWiderThanTheEditorShowsWholeInAHint) {
  App->SetHintPause(300);
  const THintCase cases[] = {
      {"fits", "Short", taLeftJustify, eemNormal, nullptr},
      {"clipped in the inner edit", kLongText, taLeftJustify, eemNormal, kLongText},
      {"clipped painted text", kLongText, taRightJustify, eemNormal, kLongText},
      {"clipped password", "a secret longer than the editor is", taLeftJustify, eemPassword,
       "**********************************"},
  };
  for (const THintCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Edit->GetProperties()->GetAlignment()->SetHorz(c.Alignment);
    Edit->GetProperties()->SetUseLeftAlignmentOnEditing(false);
    Edit->GetProperties()->SetEchoMode(c.EchoMode);
    Edit->SetEditValue(Variant(String(c.Text)));
    Other->SetFocus();
    MoveMouse(Form->GetHandle(), 300, 150);
    PumpMessages();
    App->CancelHint();
    EXPECT_EQ(Edit->ShowsInnerEdit(), c.Alignment == taLeftJustify);
    MoveMouse(Form->GetHandle(), Edit->GetLeft() + 30, Edit->GetTop() + 8);
    const bool shown = WaitUntil([&] { return HintVisible(); }, 1000);
    if (!c.Hint) {
      EXPECT_FALSE(shown);
      continue;
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(App->GetHintWindow()->GetCaption(), c.Hint);
    RECT hint, editor;
    GetWindowRect(App->GetHintWindow()->GetHandle(), &hint);
    GetWindowRect(Edit->GetHandle(), &editor);
    EXPECT_EQ(hint.Top, editor.Bottom) << "under the editor";
  }
}

// In an editor taller than its text the inner edit holds the text's row only: the mouse resting on
// the editor's own area above or below it is not over the text, and gives no hint.
TEST_F(TTextEditViewTest, AClippedTextIsHintedOnlyOverTheInnerEdit) {
  App->SetHintPause(300);
  Edit->SetAutoSize(false);
  Edit->GetProperties()->GetAlignment()->SetVert(taVCenter);
  Edit->SetBounds(10, 10, 120, 60);
  Edit->SetEditValue(Variant(String(kLongText)));
  PumpMessages();
  const TRect inner = Edit->GetInnerEdit()->GetControl()->GetBoundsRect();
  ASSERT_GT(inner.Top, 6);
  ASSERT_LT(inner.Bottom, 54);
  const struct {
    const char* Name;
    Integer Y;
    bool Hinted;
  } cases[] = {
      {"over the inner edit", (inner.Top + inner.Bottom) / 2, true},
      {"above it", inner.Top - 3, false},
      {"below it", inner.Bottom + 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Other->SetFocus();
    MoveMouse(Form->GetHandle(), 300, 150);
    PumpMessages();
    App->CancelHint();
    MoveMouse(Form->GetHandle(), Edit->GetLeft() + 30, Edit->GetTop() + c.Y);
    EXPECT_EQ(WaitUntil([&] { return HintVisible(); }, 1000), c.Hinted);
  }
}

// ---- The text under the inner edit ----

// The editor's own window painted alone, without its children: the ink it draws inside the client
// area. The inner edit shows the text where it is visible, so the editor draws none beneath it.
TEST_F(TTextEditViewTest, TheEditorDrawsNoTextBeneathAVisibleInnerEdit) {
  const struct {
    const char* Name;
    TAlignment Alignment;
    bool Entered;
    bool DrawsText;
  } cases[] = {
      {"left-aligned, not entered", taLeftJustify, false, false},
      {"right-aligned, not entered", taRightJustify, false, true},
      {"right-aligned, entered", taRightJustify, true, false},
  };
  Edit->GetProperties()->SetUseLeftAlignmentOnEditing(false);
  Edit->SetEditValue(Variant(String("WWWW")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Edit->GetProperties()->GetAlignment()->SetHorz(c.Alignment);
    if (c.Entered)
      Click(Edit->GetHandle(), 40, 8);
    else
      Click(Other->GetHandle(), 40, 8);
    PumpMessages();
    ASSERT_EQ(Edit->ShowsInnerEdit(), c.Alignment == taLeftJustify || c.Entered);
    RECT client{};
    GetClientRect(Edit->GetHandle(), &client);
    TMemoryDC alone(client.Right, client.Bottom);
    SendMessage(Edit->GetHandle(), WM_PAINT, reinterpret_cast<WPARAM>(alone.GetHandle()), 0);
    const TRect inner = Edit->GetInnerEdit()->GetControl()->GetBoundsRect();
    Integer ink = 0;
    for (uint32_t pixel : BitmapPixels(alone.GetBitmap(), inner))
      if (pixel != PixelOf(ColorToRGB(Edit->GetStyle()->GetColor()))) ++ink;
    EXPECT_EQ(ink > 0, c.DrawsText) << ink;
  }
}

// A change of the editor's look repaints the whole frame, but a shown inner edit paints itself: the
// area beneath it is kept out of the editor's update region, so the text does not flicker on hover.
TEST_F(TTextEditViewTest, AFullRepaintKeepsTheAreaBeneathAShownInnerEdit) {
  Edit->GetStyle()->SetHotTrack(true);
  ASSERT_TRUE(Edit->ShowsInnerEdit());
  const HWND wnd = Edit->GetHandle();
  MoveMouse(Other->GetHandle(), 40, 8);
  PumpMessages();
  ValidateRect(wnd, nullptr);
  // The move as the window receives it, before anything paints.
  SendMessage(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetUpdateRgn(wnd, update, FALSE), NULLREGION);
  const TRect inner = Edit->GetInnerEdit()->GetControl()->GetBoundsRect();
  EXPECT_TRUE(PtInRegion(update, 0, 0));
  EXPECT_FALSE(PtInRegion(update, (inner.Left + inner.Right) / 2, (inner.Top + inner.Bottom) / 2));
  DeleteObject(update);
}

// ---- Sizing itself ----

// A resize handler that fails as the editor grows to a larger font: the failure reaches the code
// that changed the font, and the editor is laid out for the size it has all the same, as one
// whose handler passes.
TEST_F(TTextEditViewTest, AFailingResizeHandlerStillLeavesTheEditorLaidOutForItsSize) {
  bool fails = true;
  Edit->SetOnResize(TNotifyEvent::FromFunction([&](TObject*) {
    if (std::exchange(fails, false)) throw Exception("布局失败");
  }));
  for (TqvTextEdit* edit : {Edit, Other}) edit->SetEditValue(Variant(String("订单 4711")));
  EXPECT_RAISES(Edit->GetStyle()->GetFont()->SetSize(16), Exception, "布局失败");
  Other->GetStyle()->GetFont()->SetSize(16);
  PumpMessages();
  ASSERT_GT(Other->GetHeight(), 21);
  EXPECT_EQ(Edit->GetFont()->GetSize(), 16);
  EXPECT_EQ(Edit->GetHeight(), Other->GetHeight());
  EXPECT_EQ(Edit->GetEditViewInfo()->GetBounds(), TRect(0, 0, Edit->GetWidth(), Edit->GetHeight()));
  EXPECT_EQ(Edit->GetEditViewInfo()->GetClientRect(), Other->GetEditViewInfo()->GetClientRect());
  EXPECT_EQ(Edit->GetInnerEdit()->GetControl()->GetBoundsRect(), Other->GetInnerEdit()->GetControl()->GetBoundsRect());
  Edit->SetOnResize(TNotifyEvent());
}

}  // namespace
