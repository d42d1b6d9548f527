// The grid unit's names: its in-place editor is Grids::TInplaceEdit, so a component family can
// declare a global TInplaceEdit of its own beside it; and the draw states a cell is painted with.

#include "platform/vcl/Mask.h"
#include "tests/vcl/GridFixture.h"

// A family's own in-place editor, named as the family names it, in the global namespace.
class TInplaceEdit : public TCustomMaskEdit {
  VCL_DECLARE_CLASS(TInplaceEdit, TCustomMaskEdit)
public:
  explicit TInplaceEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};
VCL_IMPLEMENT_CLASS(TInplaceEdit)

class GridUnitTest : public StringGridTest {
protected:
  // The state each shown cell was last drawn with.
  std::vector<std::pair<TGridCoord, TGridDrawState>> DrawStates() {
    std::vector<std::pair<TGridCoord, TGridDrawState>> calls;
    Grid->SetOnDrawCell(TDrawCellEvent::FromFunction([&](TObject*, Integer c, Integer r, TRect, TGridDrawState s) {
      calls.push_back({{c, r}, s});
    }));
    RedrawWindow(Grid->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Grid->SetOnDrawCell({});
    return calls;
  }
  static TGridDrawState StateOf(const std::vector<std::pair<TGridCoord, TGridDrawState>>& calls, TGridCoord cell) {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->first == cell) return it->second;
    ADD_FAILURE() << "cell not drawn";
    return {};
  }
};

TEST_F(GridUnitTest, BothInplaceEditorsCoexistUnderOneClassName) {
  static_assert(!std::is_same_v<TInplaceEdit, Grids::TInplaceEdit>);
  static_assert(std::is_base_of_v<TCustomMaskEdit, TInplaceEdit>);
  static_assert(std::is_base_of_v<Grids::TInplaceEdit, TInplaceEditList>);
  EXPECT_EQ(TInplaceEdit::StaticClass()->ClassName(), "TInplaceEdit");
  EXPECT_EQ(Grids::TInplaceEdit::StaticClass()->ClassName(), "TInplaceEdit");
  EXPECT_NE(TInplaceEdit::StaticClass(), Grids::TInplaceEdit::StaticClass());

  // The platform grid still makes and uses its own editor.
  Grid->SetOptions(Grid->GetOptions() << goEditing);
  Form->Show();
  Grid->SetFocus();
  Pump();
  Key(VK_F2);
  Grids::TInplaceEdit* editor = Grid->GetInplaceEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->IsShown());
  EXPECT_EQ(dynamic_cast<TInplaceEdit*>(static_cast<TObject*>(editor)), nullptr);

  // And the family's editor is an ordinary control of its own.
  auto* own = new TInplaceEdit(Form);
  own->SetParent(Form);
  own->SetText("abc");
  EXPECT_EQ(own->GetText(), "abc");
  EXPECT_TRUE(own->InheritsFrom(TCustomMaskEdit::StaticClass()));
  EXPECT_FALSE(own->InheritsFrom(Grids::TInplaceEdit::StaticClass()));
}

TEST_F(GridUnitTest, TheCurrentCellIsDrawnWithGdCurrent) {
  Form->Show();
  Grid->SetFocus();
  Pump();
  Key(VK_RIGHT);
  Key(VK_DOWN);
  ASSERT_EQ(Grid->GetCol(), 2);
  ASSERT_EQ(Grid->GetRow(), 2);
  auto calls = DrawStates();
  EXPECT_EQ(StateOf(calls, {2, 2}), (TGridDrawState{gdCurrent, gdFocused}));
  EXPECT_EQ(StateOf(calls, {3, 2}), TGridDrawState{});
  EXPECT_EQ(StateOf(calls, {2, 0}), TGridDrawState{gdFixed});

  // Without the focus the cell is still the current one.
  auto* other = new TTestPanel(Form);
  other->SetParent(Form);
  other->SetTop(210);
  other->SetTabStop(true);
  other->SetFocus();
  Pump();
  calls = DrawStates();
  EXPECT_EQ(StateOf(calls, {2, 2}), TGridDrawState{gdCurrent});
}

TEST_F(GridUnitTest, RowSelectMarksTheWholeCurrentRowCurrent) {
  Grid->SetOptions(Grid->GetOptions() << goRowSelect);
  Form->Show();
  Grid->SetFocus();
  Pump();
  Key(VK_DOWN);
  auto calls = DrawStates();
  for (Integer c = 1; c < 5; ++c) EXPECT_TRUE(StateOf(calls, {c, 2}).Contains(gdCurrent)) << c;
  EXPECT_FALSE(StateOf(calls, {0, 2}).Contains(gdCurrent));
  EXPECT_FALSE(StateOf(calls, {1, 1}).Contains(gdCurrent));
  EXPECT_FALSE(StateOf(calls, {1, 1}).Contains(gdHotTrack));
}
