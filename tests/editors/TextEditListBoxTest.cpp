// The edit list box as a drop-down editor's lookup data makes it: filled from the editor's items,
// following the editor's text and the highlight, measured and drawn row by row, and drawing its
// focused item only for an editor that takes list texts alone.

#include <gtest/gtest.h>

#include "editors/qvTextEdit.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/TestInput.h"
#include "platform/vcl/Forms.h"
#include "tests/Screenshots.h"
#include "tests/editors/EditorFormFixture.h"

namespace {

// A list that shows the editor's items, drawn by its owner, as a drop-down editor's list is.
class TItemsListBox : public TqvCustomEditListBox {
  VCL_DECLARE_CLASS(TItemsListBox, TqvCustomEditListBox)
public:
  using CreateArg = TComponent*;
  using TqvCustomEditListBox::TqvCustomEditListBox;
  void GetItemText(Integer Index, String& Text) override {
    Text = GetEdit()->GetActiveProperties()->GetLookupItems()->Get(Index);
  }
  // Rows measured one by one.
  void ListInitialized() override { SetStyle(lbOwnerDrawVariable); }
};

class TListLookupData : public TqvCustomTextEditLookupData {
  VCL_DECLARE_CLASS(TListLookupData, TqvCustomTextEditLookupData)
public:
  using CreateArg = TPersistent*;
  using TqvCustomTextEditLookupData::TqvCustomTextEditLookupData;
  TClass GetListControlClass() override { return TItemsListBox::StaticClass(); }
};

class TListEditProperties : public TqvTextEditProperties {
  VCL_DECLARE_CLASS(TListEditProperties, TqvTextEditProperties)
public:
  using CreateArg = TPersistent*;
  using TqvTextEditProperties::TqvTextEditProperties;
  TqvTextEditingStyle GetEditingStyle() const override { return Style; }
  TClass GetLookupDataClass() const override { return TListLookupData::StaticClass(); }
  TqvTextEditingStyle Style = tesEditList;
};

class TListTextEdit : public TqvTextEdit {
  VCL_DECLARE_CLASS(TListTextEdit, TqvTextEdit)
public:
  using CreateArg = TComponent*;
  using TqvTextEdit::TqvTextEdit;
  TClass GetPropertiesClass() const override { return TListEditProperties::StaticClass(); }
  TListEditProperties* Listed() { return static_cast<TListEditProperties*>(GetProperties()); }
};

}  // namespace

VCL_IMPLEMENT_CLASS(TItemsListBox)
VCL_IMPLEMENT_CLASS(TListLookupData)
VCL_IMPLEMENT_CLASS(TListEditProperties)
VCL_IMPLEMENT_CLASS(TListTextEdit)

namespace {

class TTextEditListBoxTest : public TEditorFormTest {
protected:
  void SetUp() override {
    THeadlessTest::SetUp();
    OpenForm();
    Edit = AddEditor<TListTextEdit>(10, 10);
    for (const char* item : {"Alpha", "Beta", "上海浦东贸易", "Delta"})
      Edit->GetProperties()->GetLookupItems()->Add(item);
    ShowForm();
  }
  // The list the lookup data makes, placed under the editor as a popup would hold it.
  TqvCustomEditListBox* OpenList() {
    IqvTextEditLookupData* lookup = Edit->GetLookupData();
    lookup->CreateListControl(Form);
    auto* list = static_cast<TqvCustomEditListBox*>(lookup->GetListControl());
    lookup->SetListBounds(TRect(10, 34, 130, 110));
    PumpMessages();
    return list;
  }

  TListTextEdit* Edit = nullptr;
};

TEST_F(TTextEditListBoxTest, TheListIsMadeWithTheEditorsItemsAndFollowsItsText) {
  Edit->SetEditValue(Variant(String("beta")));
  TqvCustomEditListBox* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetParent(), Form);
  EXPECT_EQ(list->GetEdit(), Edit);
  EXPECT_EQ(list->GetItems()->GetCount(), 4);
  EXPECT_EQ(list->GetItemIndex(), 1) << "the item the editor's text is, ignoring case";
  EXPECT_EQ(list->GetColor(), Edit->GetActiveStyle()->GetColor());
  list->SetItemIndex(3);
  list->GetOnSelectionChange()(list);
  auto* data = static_cast<TqvCustomTextEditLookupData*>(Edit->GetLookupData()->GetInstance());
  EXPECT_EQ(data->GetListItemIndex(), 3) << "the highlight follows the list";
  EXPECT_EQ(data->GetSelectedKeyIndex(), 1) << "the editor's item stays until the choice is committed";
  Edit->GetProperties()->GetLookupItems()->Add("Epsilon");
  EXPECT_EQ(list->GetItems()->GetCount(), 5) << "the items changed: the list follows";
  EXPECT_TRUE(list->IsVisibleNow());
}

// The mouse moving over the open list highlights the row under it; a click chooses that row. The
// lookup data follows both, and the editor's item stays until the choice is committed.
TEST_F(TTextEditListBoxTest, TheRowUnderTheMouseIsHighlightedAndAClickChoosesIt) {
  TqvCustomEditListBox* list = OpenList();
  auto* data = static_cast<TqvCustomTextEditLookupData*>(Edit->GetLookupData()->GetInstance());
  const Integer row = list->GetItemHeight(-1);
  MoveMouse(list->GetHandle(), 20, 2 * row + row / 2);
  EXPECT_EQ(list->GetItemIndex(), 2);
  EXPECT_EQ(data->GetListItemIndex(), 2);
  MoveMouse(list->GetHandle(), 20, row / 2);
  EXPECT_EQ(data->GetListItemIndex(), 0);
  Click(list->GetHandle(), 20, 3 * row + row / 2);
  EXPECT_EQ(data->GetListItemIndex(), 3);
  EXPECT_EQ(data->GetSelectedKeyIndex(), -1);
  Edit->GetLookupData()->CommitListSelection();
  EXPECT_EQ(Edit->GetText(), "Delta");
}

// A highlight set from code is followed like one the mouse set; with hot tracking off the mouse
// moving over the rows leaves the highlight where it is.
TEST_F(TTextEditListBoxTest, TheHighlightFollowsEveryWriteAndTheMouseOnlyWhileHotTracking) {
  TqvCustomEditListBox* list = OpenList();
  auto* data = static_cast<TqvCustomTextEditLookupData*>(Edit->GetLookupData()->GetInstance());
  EXPECT_TRUE(list->GetHotTrack());
  list->SetItemIndex(1);
  EXPECT_EQ(data->GetListItemIndex(), 1);
  list->SetHotTrack(false);
  const Integer row = list->GetItemHeight(-1);
  MoveMouse(list->GetHandle(), 20, 3 * row + row / 2);
  EXPECT_EQ(list->GetItemIndex(), 1);
  EXPECT_EQ(data->GetListItemIndex(), 1);
  list->SetHotTrack(true);
  MoveMouse(list->GetHandle(), 20, 2 * row + row / 2);
  EXPECT_EQ(data->GetListItemIndex(), 2);
}

// With the list open the keys move its highlight only; with ImmediateUpdateText the editor takes
// each item at once, unless it refuses editing.
TEST_F(TTextEditListBoxTest, MovingInTheOpenListWritesTheTextOnlyWithImmediateUpdate) {
  Edit->SetEditValue(Variant(String("Alpha")));
  TqvCustomEditListBox* list = OpenList();
  ASSERT_TRUE(list->IsVisibleNow());
  auto* data = static_cast<TqvCustomTextEditLookupData*>(Edit->GetLookupData()->GetInstance());
  bool canEdit = true;
  Edit->SetOnEditing(TqvEditEditingEvent::FromFunction([&](TObject*, bool& CanEdit) { CanEdit = canEdit; }));
  struct TCase {
    bool Immediate, CanEdit;
    Integer Highlight, Key;
    const char* Text;
  } const cases[] = {
      {false, true, 1, 0, "Alpha"},
      {true, false, 1, 0, "Alpha"},  // the change of settings brought the highlight back to Alpha
      {true, true, 2, 2, "上海浦东贸易"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "immediate " << c.Immediate << ", can edit " << c.CanEdit);
    Edit->GetProperties()->SetImmediateUpdateText(c.Immediate);
    canEdit = c.CanEdit;
    Edit->GetLookupData()->MoveSelection(2, false);
    EXPECT_EQ(list->GetItemIndex(), c.Highlight);
    EXPECT_EQ(data->GetSelectedKeyIndex(), c.Key);
    EXPECT_EQ(Edit->GetText(), c.Text);
  }
}

TEST_F(TTextEditListBoxTest, TheListKeepsNoItemData) {
  TqvCustomEditListBox* list = OpenList();
  TObject marker;
  list->GetItems()->PutObject(1, &marker);
  EXPECT_EQ(list->GetItems()->GetObject(1), nullptr);
}

TEST_F(TTextEditListBoxTest, EveryRowIsAsHighAsTheListsFontNeeds) {
  TqvCustomEditListBox* list = OpenList();
  const Integer height = list->GetItemHeight(-1);
  EXPECT_GT(height, 0);
  for (Integer i = 0; i < list->GetItems()->GetCount(); ++i) EXPECT_EQ(list->ItemRect(i).GetHeight(), height) << i;
  EXPECT_EQ(list->RowsHeight(3), 3 * height);
}

TEST_F(TTextEditListBoxTest, OnlyAListOfAnEditorThatTakesListTextsAloneDrawsItsFocusedItem) {
  TqvCustomEditListBox* list = OpenList();
  const std::pair<TqvTextEditingStyle, bool> cases[] = {
      {tesEdit, false}, {tesEditList, false}, {tesFixedList, true}, {tesNoEdit, true}};
  for (const auto& [style, drawsFocus] : cases) {
    Edit->Listed()->Style = style;
    EXPECT_EQ(list->IsDefaultDrawing(), drawsFocus) << style;
  }
}

// The open list of a fixed-list editor: its rows two pixels in from the left, Chinese included, the
// chosen row highlighted while the focus stays in the editor.
TEST_F(TTextEditListBoxTest, TheOpenListDrawsItsRowsAndTheChosenOne) {
  Edit->Listed()->Style = tesFixedList;
  Edit->SetEditValue(Variant(String("上海浦东贸易")));
  TqvCustomEditListBox* list = OpenList();
  EXPECT_EQ(list->GetItemIndex(), 2);
  EXPECT_TRUE(Edit->Focused());
  EXPECT_TRUE(MatchesReference(list->GetHandle(), "EditListBoxOpenFixedList.png"));
}

}  // namespace
