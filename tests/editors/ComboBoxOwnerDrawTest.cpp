// The combo box drawn and measured by the application: rows of their own heights, items and the
// fixed list's face painted by the draw handler with their states, a value painted without an
// editor, the handlers of a repository item; and the combo box closed and open in the five looks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "editors/qvDropDownEdit.h"
#include "platform/classes/TypInfo.h"
#include "platform/testing/TestLocale.h"
#include "platform/testing/TestPixels.h"
#include "platform/testing/vcl/TestControls.h"
#include "tests/Screenshots.h"
#include "tests/editors/ComboBoxFixture.h"

namespace {

class TComboRepositoryItem : public TqvEditRepositoryItem {
  VCL_DECLARE_CLASS(TComboRepositoryItem, TqvEditRepositoryItem)
public:
  using TqvEditRepositoryItem::TqvEditRepositoryItem;
  TClass GetPropertiesClass() const override { return TqvComboBoxProperties::StaticClass(); }
};

}  // namespace

VCL_IMPLEMENT_CLASS(TComboRepositoryItem)

namespace {

// One call of a draw handler.
struct TDrawn {
  TqvCustomComboBox* Control;
  Integer Index;
  TOwnerDrawState State;
  TColor Brush;
};

class TComboBoxOwnerDrawTest : public TComboBoxTest {
protected:
  static Integer RowHeight(Integer AIndex) { return 14 + (AIndex % 3) * 4; }
  void MeasureRows() {
    Combo->GetProperties()->SetOnMeasureItem(TMeasureItemEvent::FromFunction(
        [this](TqvCustomComboBox* AControl, Integer AIndex, TqvCanvas*, Integer& AHeight) {
          EXPECT_EQ(AControl, Combo);
          Measured.push_back(AIndex);
          AHeight = RowHeight(AIndex);
        }));
  }
  // Records each call and fills the rectangle in the canvas's brush, or in teal for odd items.
  void DrawItems(TqvCustomComboBoxProperties* AProperties) {
    AProperties->SetOnDrawItem(
        TqvEditDrawItemEvent::FromFunction([this](TqvCustomComboBox* AControl, TqvCanvas* ACanvas, Integer AIndex,
                                                  const TRect& ARect, TOwnerDrawState AState) {
          Drawn.push_back({AControl, AIndex, AState, ACanvas->GetCurrentBrush()->GetColor()});
          if (AIndex % 2 == 1 && !AState.Contains(odComboBoxEdit)) ACanvas->SetBrushColor(clTeal);
          ACanvas->FillArea(ARect);
        }));
  }
  void OpenList() {
    PressKey(VK_DOWN, MK_ALT);
    PumpMessages();
    ASSERT_TRUE(Combo->HasOpenPopup());
  }
  std::vector<TDrawn> FaceCalls() const {
    std::vector<TDrawn> face;
    for (const TDrawn& d : Drawn)
      if (d.State.Contains(odComboBoxEdit)) face.push_back(d);
    return face;
  }

  // The pixels of an open list's row other than the row's background, as a rectangle in the
  // list's client coordinates (empty when the row is blank).
  TRect RowInk(Integer AIndex) {
    const TRect row = List()->ItemRect(AIndex);
    const TPoint origin = List()->ClientToScreen(TPoint(row.Left, row.Top));
    HBITMAP shot = ScreenArea(RECT{origin.X, origin.Y, origin.X + row.GetWidth(), origin.Y + row.GetHeight()});
    const std::vector<uint32_t> pixels = BitmapPixels(shot);
    DeleteObject(shot);
    TRect ink(row.Right, row.Bottom, row.Left, row.Top);
    for (size_t i = 0; i < pixels.size(); ++i) {
      if (pixels[i] == pixels[0]) continue;
      const size_t width = size_t(row.GetWidth());
      const Integer x = row.Left + Integer(i % width), y = row.Top + Integer(i / width);
      ink = TRect(std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1), std::max(ink.Bottom, y + 1));
    }
    return ink;
  }

  std::vector<Integer> Measured;
  std::vector<TDrawn> Drawn;
};

TEST_F(TComboBoxOwnerDrawTest, AMeasureHandlerGivesEachRowItsHeightAndThePopupTheirSum) {
  MeasureRows();
  OpenList();
  EXPECT_EQ(List()->GetStyle(), lbOwnerDrawVariable);
  Integer sum = 0;
  for (Integer i = 0; i < 16; ++i) sum += RowHeight(i);
  EXPECT_EQ(List()->GetHeight(), sum) << "the first 16 rows";
  for (Integer i = 0; i < 6; ++i) EXPECT_EQ(List()->ItemRect(i).GetHeight(), RowHeight(i)) << i;
  ASSERT_FALSE(Measured.empty());
  for (Integer index : Measured) EXPECT_GE(index, 0) << "the common height is not the handler's";
  ClickItem(4);
  EXPECT_EQ(Combo->GetText(), "深圳电子") << "a click finds the item among rows of their own heights";
}

TEST_F(TComboBoxOwnerDrawTest, WithoutAHandlerRowsHaveTheListsRowHeightOrTheItemHeight) {
  OpenList();
  EXPECT_EQ(List()->GetStyle(), lbOwnerDrawFixed);
  TCanvas* screen = SharedScreenCanvas()->GetCanvas();
  screen->GetFont()->Assign(List()->GetFont());
  EXPECT_EQ(List()->ItemRect(0).GetHeight(), screen->TextHeight("Wg")) << "ItemHeight 0: the text's height";
  PressKey(VK_ESCAPE);
  Combo->GetProperties()->SetItemHeight(25);
  OpenList();
  EXPECT_EQ(List()->ItemRect(3).GetHeight(), 25);
  EXPECT_EQ(List()->GetHeight(), 16 * 25);
}

TEST_F(TComboBoxOwnerDrawTest, TheDrawHandlerPaintsEveryItemWithItsState) {
  DrawItems(Combo->GetProperties());
  OpenList();
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  PumpMessages();
  EXPECT_NE(GetClassLongPtr(List()->GetHandle(), GCL_STYLE) & CS_HREDRAW, 0u) << "rows repaint whole on resizing";
  bool drewSecond = false, drewSecondSelected = false;
  for (const TDrawn& d : Drawn) {
    EXPECT_EQ(d.Control, Combo);
    EXPECT_FALSE(d.State.Contains(odComboBoxEdit));
    if (d.Index == 1) {
      drewSecond = true;
      drewSecondSelected = drewSecondSelected || d.State.Contains(odSelected);
    }
  }
  EXPECT_TRUE(drewSecond);
  EXPECT_TRUE(drewSecondSelected) << "the highlighted item is drawn selected";
  const TRect r = List()->ItemRect(3);
  EXPECT_EQ(WindowPixel(List()->GetHandle(), r.Right - 3, r.Top + 2), ColorPixel(clTeal)) << "the handler paints";
  PressKey(VK_RETURN);
  PumpMessages();
  EXPECT_EQ(Combo->GetText(), "上海浦东贸易");
}

TEST_F(TComboBoxOwnerDrawTest, AFixedListsFaceIsDrawnByTheHandlerSelectedWhileFocused) {
  Combo->GetProperties()->SetDropDownListStyle(lsFixedList);
  DrawItems(Combo->GetProperties());
  Combo->SetItemIndex(2);
  Combo->Repaint();
  PumpMessages();
  std::vector<TDrawn> face = FaceCalls();
  ASSERT_FALSE(face.empty());
  EXPECT_EQ(face.back().Index, 2);
  EXPECT_EQ(face.back().State, (TOwnerDrawState{odComboBoxEdit, odSelected, odFocused}));
  EXPECT_EQ(face.back().Brush, clHighlight);
  PressKey(VK_TAB);
  PumpMessages();
  Drawn.clear();
  Combo->Repaint();
  PumpMessages();
  face = FaceCalls();
  ASSERT_FALSE(face.empty());
  EXPECT_EQ(face.back().State, TOwnerDrawState{odComboBoxEdit});
  EXPECT_EQ(face.back().Brush, Combo->GetEditViewInfo()->GetBackgroundColor());
  Combo->GetProperties()->SetDropDownListStyle(lsEditList);
  Drawn.clear();
  Combo->Repaint();
  PumpMessages();
  EXPECT_TRUE(FaceCalls().empty()) << "an editable list shows its text";
}

TEST_F(TComboBoxOwnerDrawTest, AValuePaintedWithoutAnEditorTakesTheItemEqualToIt) {
  TqvComboBoxProperties properties(nullptr);
  for (const char* company : kCompanies) properties.GetItems()->Add(company);
  DrawItems(&properties);
  const struct {
    TqvEditDropDownListStyle Style;
    bool Handler;
    const char* Value;
    Integer Expected;
  } cases[] = {{lsFixedList, true, "上海重工", 2},
               {lsFixedList, true, "上海", -1},
               {lsEditList, true, "上海重工", -1},
               {lsFixedList, false, "上海重工", -1}};
  TqvCanvas* canvas = SharedScreenCanvas();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    properties.SetDropDownListStyle(c.Style);
    if (!c.Handler) properties.SetOnDrawItem({});
    std::unique_ptr<TqvCustomEditViewData> data(properties.CreateViewData(Combo->GetEditStyle(), false));
    TqvCustomComboBoxViewInfo info;
    data->EditValueToDrawValue(canvas, Variant(String(c.Value)), &info);
    EXPECT_EQ(info.GetDrawItemIndex(), c.Expected);
    EXPECT_EQ(info.IsCustomDrawText(), c.Expected != -1);
  }
  DrawItems(&properties);
  properties.SetDropDownListStyle(lsFixedList);
  std::unique_ptr<TqvCustomEditViewData> data(properties.CreateViewData(Combo->GetEditStyle(), false));
  TqvCustomComboBoxViewInfo info;
  info.SetProperties(&properties);
  data->EditValueToDrawValue(canvas, Variant(String("广州纺织")), &info);
  Drawn.clear();
  info.DrawComboItem(canvas, TRect(0, 0, 60, 16));
  ASSERT_EQ(Drawn.size(), 1u);
  EXPECT_EQ(Drawn[0].Control, nullptr);
  EXPECT_EQ(Drawn[0].Index, 3);
  EXPECT_EQ(Drawn[0].State, TOwnerDrawState{odComboBoxEdit});
}

TEST_F(TComboBoxOwnerDrawTest, ARepositoryItemsHandlersFireAfterTheEditorsOwn) {
  auto* repository = new TqvEditRepository(Form);
  TqvEditRepositoryItem* item = repository->CreateItemEx(TComboRepositoryItem::StaticClass(), Form);
  auto* shared = static_cast<TqvComboBoxProperties*>(item->GetProperties());
  for (const char* company : kCompanies) shared->GetItems()->Add(company);
  Combo->SetRepositoryItem(item);
  EXPECT_FALSE(Combo->HasDrawItemHandler());
  std::vector<String> order;
  shared->SetOnMeasureItem(
      TMeasureItemEvent::FromFunction([&](TqvCustomComboBox*, Integer, TqvCanvas*, Integer& AHeight) {
        order.push_back("item");
        AHeight = 30;
      }));
  EXPECT_TRUE(Combo->HasMeasureItemHandler()) << "the item's handler alone is enough";
  Combo->GetProperties()->SetOnMeasureItem(
      TMeasureItemEvent::FromFunction([&](TqvCustomComboBox*, Integer, TqvCanvas*, Integer& AHeight) {
        order.push_back("own");
        AHeight = 10;
      }));
  Integer height = 0;
  Combo->DoMeasureItem(0, SharedScreenCanvas(), height);
  EXPECT_EQ(order, (std::vector<String>{"own", "item"}));
  EXPECT_EQ(height, 30);
  OpenList();
  EXPECT_EQ(List()->ItemRect(1).GetHeight(), 30);
}

// ---- The list's own drawing ----

// Without a draw handler an item is drawn as the text editor's list draws it: one line, centred in
// a row taller than the text, two pixels in from the side it is read from.
TEST_F(TComboBoxOwnerDrawTest, ATallRowCentresItsTextTwoPixelsInFromTheLeft) {
  Combo->GetProperties()->SetItemHeight(30);
  OpenList();
  const TRect row = List()->ItemRect(6);
  ASSERT_EQ(row.GetHeight(), 30);
  const TRect ink = RowInk(6);
  ASSERT_LT(ink.Left, ink.Right) << "the item's text is drawn";
  const Integer above = ink.Top - row.Top, below = row.Bottom - ink.Bottom;
  EXPECT_GE(above, 5);
  EXPECT_GE(below, 5);
  EXPECT_LE(std::abs(above - below), 6) << "centred: " << above << " above, " << below << " below";
  EXPECT_GE(ink.Left - row.Left, 2);
  EXPECT_LE(ink.Left - row.Left, 4);
}

TEST_F(TComboBoxOwnerDrawTest, ARightToLeftListDrawsItsTextAtTheRight) {
  const TSystemLocaleDirection rightToLeftLocale(true);
  Combo->SetBiDiMode(bdRightToLeft);
  OpenList();
  const TRect row = List()->ItemRect(6);
  const TRect ink = RowInk(6);
  ASSERT_LT(ink.Left, ink.Right) << "the item's text is drawn";
  EXPECT_GE(row.Right - ink.Right, 2);
  EXPECT_LE(row.Right - ink.Right, 5);
  EXPECT_GT(ink.Left - row.Left, 20) << "nothing at the left";
}

// ---- The list's look ----

TEST_F(TComboBoxOwnerDrawTest, TheOpenListAndItsScrollBarTakeTheLookOfTheEditorsButtons) {
  const struct {
    TqvEditButtonStyle Style;
    TqvLookAndFeelKind Kind;
  } cases[] = {{btsFlat, lfFlat}, {btsUltraFlat, lfUltraFlat}, {btsOffice11, lfOffice11}, {bts3D, lfStandard}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Style);
    Combo->GetEditStyle()->SetButtonStyle(c.Style);
    PumpMessages();
    OpenList();
    EXPECT_EQ(List()->GetLookAndFeel()->GetKind(), c.Kind);
    TqvScrollBar* bar = List()->GetVScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->GetShowing()) << "the painter bar lies over the list, not the system's";
    EXPECT_EQ(bar->GetLookAndFeel()->GetKind(), c.Kind);
    EXPECT_EQ(bar->GetLookAndFeel()->GetPainter(), PainterClassOfKind(c.Kind)) << "the bar is drawn in that look";
    PressKey(VK_ESCAPE);
    PumpMessages();
  }
}

TEST(TComboBoxOwnerDrawSettingsTest, TheHandlersArePublishedInPlaceAndCopied) {
  std::vector<String> events;
  for (const TPropInfo* info : GetPropList(TqvComboBoxProperties::StaticClass()))
    if (info->GetName().rfind("On", 0) == 0) events.push_back(info->GetName());
  EXPECT_EQ(events, (std::vector<String>{"OnChange", "OnCloseUp", "OnDrawItem", "OnEditValueChanged", "OnInitPopup",
                                         "OnMeasureItem", "OnNewLookupDisplayText", "OnPopup", "OnValidate"}));
  TqvComboBoxProperties source(nullptr), target(nullptr);
  Integer drawn = 0;
  source.SetOnDrawItem(TqvEditDrawItemEvent::FromFunction(
      [&](TqvCustomComboBox*, TqvCanvas*, Integer, const TRect&, TOwnerDrawState) { ++drawn; }));
  source.SetOnMeasureItem(TMeasureItemEvent::FromFunction([](TqvCustomComboBox*, Integer, TqvCanvas*, Integer&) {}));
  target.Assign(&source);
  EXPECT_TRUE(target.GetOnMeasureItem().Assigned());
  target.GetOnDrawItem()(nullptr, nullptr, 0, TRect(), TOwnerDrawState());
  EXPECT_EQ(drawn, 1);
}

}  // namespace

// ---- Looks ----

namespace {

struct TComboLook {
  const char* Name;
  TqvLookAndFeelKind Kind;
  bool Native;
  friend void PrintTo(const TComboLook& Look, std::ostream* Out) { *Out << Look.Name; }
};

// Two combo boxes on a borderless form: the upper one closed, showing an item; the lower one
// focused with its list open, five rows of eight with the fourth highlighted.
class TComboBoxLooksTest : public TEditorFormTest, public ::testing::WithParamInterface<TComboLook> {
protected:
  void SetUp() override {
    TEditorFormTest::SetUp();
    OpenForm();
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(0, 0, 180, 150);
  }
  TqvComboBox* Add(Integer Y, const TComboLook& ALook) {
    auto* combo = new TqvComboBox(Form);
    combo->SetBounds(8, Y, 150, 21);
    combo->SetParent(Form);
    combo->GetEditStyle()->GetLookAndFeel()->SetKind(ALook.Kind);
    combo->GetEditStyle()->GetLookAndFeel()->SetNativeStyle(ALook.Native);
    combo->GetProperties()->SetDropDownRows(5);
    for (Integer i = 0; i < 8; ++i) combo->GetProperties()->GetItems()->Add(kCompanies[i]);
    return combo;
  }
  // Opens the list (a click on a fixed list's text, else a click in the text and Alt+Down) and
  // moves the highlight three items down from the shown one.
  void Open(TqvComboBox* ACombo) {
    if (ACombo->GetProperties()->GetDropDownListStyle() == lsFixedList) {
      Click(ACombo->GetHandle(), 20, 10);
    } else {
      Click(static_cast<TqvCustomInnerTextEdit*>(ACombo->GetInnerTextEdit())->GetHandle(), 3, 3);
      PressKey(VK_DOWN, MK_ALT);
    }
    PumpMessages();
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PumpMessages();
    MoveMouse(Form->GetHandle(), 175, 145);
    PumpMessages();
    ASSERT_TRUE(ACombo->HasOpenPopup());
  }
  // The form and the open popup.
  void ExpectPicture(const String& AName) {
    const TRect r = Form->GetBoundsRect();
    HBITMAP shot = ScreenArea(RECT{r.Left, r.Top, r.Right, r.Bottom});
    EXPECT_TRUE(MatchesReference(shot, AName));
    DeleteObject(shot);
  }
};

TEST_P(TComboBoxLooksTest, ClosedAndOpen) {
  const TComboLook& look = GetParam();
  TqvComboBox* closed = Add(4, look);
  closed->SetItemIndex(1);
  TqvComboBox* open = Add(32, look);
  open->SetItemIndex(0);
  ShowForm();
  Open(open);
  TqvCustomEditPopupWindow* popup = open->GetPopupWindow();
  ASSERT_TRUE(PtInRect(Form->GetBoundsRect(), popup->GetBoundsRect().GetBottomRight()))
      << "the picture holds the popup";
  EXPECT_EQ(closed->GetText(), "上海浦东贸易");
  ExpectPicture(String("ComboBox") + look.Name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Looks, TComboBoxLooksTest,
                         ::testing::Values(TComboLook{"Flat", lfFlat, false}, TComboLook{"Standard", lfStandard, false},
                                           TComboLook{"UltraFlat", lfUltraFlat, false},
                                           TComboLook{"Office11", lfOffice11, false},
                                           TComboLook{"Native", lfStandard, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A fixed list whose face and items the application draws: a swatch of the item's colour and its
// name, rows growing by four pixels every other item.
TEST_F(TComboBoxLooksTest, OwnerDrawnFaceAndItems) {
  static const TColor kSwatches[] = {clRed, clGreen, clBlue, clOlive, clPurple, clTeal, clMaroon, clNavy};
  const TComboLook standard{"Standard", lfStandard, false};
  TqvComboBox* closed = Add(4, standard);
  TqvComboBox* open = Add(32, standard);
  for (TqvComboBox* combo : {closed, open}) {
    TqvComboBoxProperties* properties = combo->GetProperties();
    properties->SetDropDownListStyle(lsFixedList);
    properties->SetOnMeasureItem(TMeasureItemEvent::FromFunction(
        [](TqvCustomComboBox*, Integer AIndex, TqvCanvas*, Integer& AHeight) { AHeight += (AIndex % 2) * 4; }));
    properties->SetOnDrawItem(TqvEditDrawItemEvent::FromFunction(
        [](TqvCustomComboBox* AControl, TqvCanvas* ACanvas, Integer AIndex, const TRect& ARect, TOwnerDrawState) {
          ACanvas->FillArea(ARect);
          const TColor text = ACanvas->GetCurrentFont()->GetColor();
          ACanvas->SetBrushColor(kSwatches[AIndex % 8]);
          ACanvas->FillArea(TRect(ARect.Left + 2, ARect.Top + 2, ARect.Left + 14, ARect.Bottom - 2));
          String name;
          AControl->GetComboLookupData()->GetItemText(AIndex, name);
          ACanvas->GetCurrentFont()->SetColor(text);
          SetBkMode(ACanvas->GetDeviceContext(), TRANSPARENT);
          ACanvas->GetCanvas()->TextOut(ARect.Left + 18, ARect.Top + 1, name);
        }));
  }
  closed->SetItemIndex(3);
  open->SetItemIndex(0);
  ShowForm();
  Open(open);
  ExpectPicture("ComboBoxOwnerDrawn.png");
}

}  // namespace
