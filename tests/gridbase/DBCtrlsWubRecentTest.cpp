// Recent values of a data-aware edit: posted texts kept newest last within the limit, the list
// dropping down with the matching entries while the user types, keys moving in it, Enter taking
// an entry, Esc and an emptied text closing it, the editor keeping the focus throughout.

#include "grid/base/DBCtrlsWub.h"
#include "grid/base/DBCtrlsWubCombo.h"
#include "tests/vcl/VclFixture.h"

namespace {

class DBEditWubRecentTest : public FormTest {
protected:
  TDBEditWub* Editor = nullptr;
  TEdit* Other = nullptr;

  void SetUp() override {
    FormTest::SetUp();
    Editor = Make<TDBEditWub>(TRect(10, 10, 210, 31));
    Other = Make<TEdit>(TRect(10, 200, 100, 221));
    Editor->GetMRUList()->SetActive(true);
    Show();
  }
  void TearDown() override {
    delete Form;
    FormTest::TearDown();
  }
  void Type(const String& Text) {
    InjectText(Text);
    Pump();
  }
  void Focus(TWinControl* c) {
    c->SetFocus();
    Pump();
  }
  String Listed(TStrings* Items) {
    String all;
    for (Integer i = 0; i < Items->GetCount(); ++i) all += (i ? "|" : "") + Items->Get(i);
    return all;
  }
};

TEST_F(DBEditWubRecentTest, PostedValuesComeBackNewestLastWithinTheLimit) {
  Editor->GetMRUList()->SetLimit(3);
  for (const char* value : {"v1", "v2", "v3", "v4", "v2"}) {
    Focus(Editor);
    Editor->SelectAll();
    Type(value);
    if (Editor->IsMRUDroppedDown()) Key(VK_ESCAPE);  // closes the list, keeps the text
    Focus(Other);
  }
  EXPECT_EQ(Listed(Editor->GetMRUList()->GetItems()), "v3|v4|v2");
}

TEST_F(DBEditWubRecentTest, TypingDropsTheMatchingValuesDownAndEnterTakesOne) {
  Editor->GetMRUList()->GetItems()->SetText("Part B\nOther\nPart A");
  Focus(Editor);
  Type("P");
  ASSERT_TRUE(Editor->IsMRUDroppedDown());
  EXPECT_EQ(Listed(Editor->GetMRUPopup()->GetItems()), "Part A|Part B");
  EXPECT_TRUE(Editor->Focused());
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Editor->GetMRUPopup()->GetItemIndex(), 1);
  Key(VK_RETURN);
  EXPECT_FALSE(Editor->IsMRUDroppedDown());
  EXPECT_EQ(Editor->GetText(), "Part B");
  EXPECT_TRUE(Editor->Focused());
}

TEST_F(DBEditWubRecentTest, EscAndAnEmptiedTextCloseTheListWithoutTakingAnything) {
  Editor->GetMRUList()->GetItems()->SetText("Part A\nPart B");
  Focus(Editor);
  Type("Pa");
  ASSERT_TRUE(Editor->IsMRUDroppedDown());
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Editor->IsMRUDroppedDown());
  EXPECT_EQ(Editor->GetText(), "Pa");
  Type("r");
  ASSERT_TRUE(Editor->IsMRUDroppedDown());
  Type("x");  // nothing matches any more
  EXPECT_FALSE(Editor->IsMRUDroppedDown());
  Key(VK_BACK);
  EXPECT_TRUE(Editor->IsMRUDroppedDown());
  Key(VK_BACK);
  Key(VK_BACK);
  Key(VK_BACK);
  EXPECT_FALSE(Editor->IsMRUDroppedDown());
  Key(VK_BACK);  // Backspace in the empty text drops everything down
  EXPECT_TRUE(Editor->IsMRUDroppedDown());
  EXPECT_EQ(Editor->GetMRUPopup()->GetItems()->GetCount(), 2);
  Focus(Other);
  EXPECT_FALSE(Editor->IsMRUDroppedDown());
}

// The editor's own drop-down takes the place of the recent values: opening it closes them, without
// taking an entry.
TEST_F(DBEditWubRecentTest, OpeningTheEditorsDropDownClosesTheRecentValues) {
  auto* combo = Make<TDBComboBoxWub>(TRect(10, 60, 210, 81));
  combo->GetItems()->SetText("Bolt\nNut");
  combo->GetMRUList()->SetActive(true);
  combo->GetMRUList()->GetItems()->SetText("Part A\nPart B");
  Focus(combo);
  Type("Part");
  ASSERT_TRUE(combo->IsMRUDroppedDown());
  Key(VK_DOWN);
  InjectKey(VK_MENU, true);
  Key(VK_DOWN);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_TRUE(combo->GetListShown());
  EXPECT_FALSE(combo->IsMRUDroppedDown());
  EXPECT_EQ(combo->GetText(), "Part");
  Key(VK_DOWN);
  Key(VK_RETURN);  // takes the combo's item, not a recent value
  EXPECT_EQ(combo->GetText(), "Bolt");
  EXPECT_FALSE(combo->IsMRUDroppedDown());
}

TEST_F(DBEditWubRecentTest, MatchMRUItemTakesEntriesStartingWithTheTextAndTheFiltersWord) {
  struct Case {
    const char* text;
    const char* item;
    bool caseSensitive, accept;
  } cases[] = {{"pa", "Part", false, true},   {"pa", "Part", true, false},     {"Pa", "Part", true, true},
               {"", "anything", false, true}, {"Party", "Part", false, false}, {"齿", "齿轮", false, true},
               {"轴", "齿轮", false, false}};
  for (const Case& c : cases) {
    Editor->GetMRUList()->SetCaseSensitive(c.caseSensitive);
    Editor->SetText(c.text);
    bool accept = !c.accept;
    Editor->MatchMRUItem(c.item, accept);
    EXPECT_EQ(accept, c.accept) << c.text << " / " << c.item;
  }
  TObject* asked = nullptr;
  Editor->GetMRUList()->SetOnItemFilter(TAcceptEventWub::FromFunction([&](TObject* Sender, bool& Accept) {
    asked = Sender;
    Accept = !Accept;
  }));
  bool accept = false;
  Editor->SetText("x");
  Editor->MatchMRUItem("xylophone", accept);
  EXPECT_FALSE(accept);
  EXPECT_EQ(asked, Editor);
}

TEST_F(DBEditWubRecentTest, TheWheelTurnsTheOpenListAndAPressElsewhereClosesIt) {
  for (int i = 0; i < 20; ++i) Editor->GetMRUList()->GetItems()->Add("v" + std::to_string(100 + i));
  Editor->GetMRUList()->SetRows(5);
  auto* label = Make<TLabel>(TRect(250, 10, 300, 30));  // takes no focus
  label->SetCaption("label");
  Focus(Editor);
  Type("v");
  ASSERT_TRUE(Editor->IsMRUDroppedDown());
  TMRUListboxWub* popup = Editor->GetMRUPopup();
  EXPECT_EQ(popup->GetRowCount(), 5);
  EXPECT_EQ(popup->GetTopIndex(), 0);
  TPoint over = At(Editor, 20, 5);
  InjectMouse(over.X, over.Y, TMouseAction::Move);
  InjectWheel(-240);
  Pump();
  EXPECT_EQ(popup->GetTopIndex(), 2) << "a row for each of the two notches";
  EXPECT_EQ(Editor->GetText(), "v");  // the editor's text did not step
  // A press on the list itself keeps it; one anywhere else of the form closes it.
  Click(popup, 5, 5);
  EXPECT_FALSE(Editor->IsMRUDroppedDown());  // the release in the list took the entry
  EXPECT_TRUE(Editor->GetText().rfind("v1", 0) == 0);
  Editor->SelectAll();
  Type("v");
  ASSERT_TRUE(Editor->IsMRUDroppedDown());
  Click(label, 5, 5);
  EXPECT_FALSE(Editor->IsMRUDroppedDown());
  EXPECT_EQ(Editor->GetText(), "v");
  EXPECT_TRUE(Editor->Focused());
}

TEST_F(DBEditWubRecentTest, ResizingTheListByItsGripKeepsItsRowsAndWidth) {
  for (int i = 0; i < 20; ++i) Editor->GetMRUList()->GetItems()->Add("w" + std::to_string(i));
  Editor->GetMRUList()->SetRows(4);
  Focus(Editor);
  Type("w");
  ASSERT_TRUE(Editor->IsMRUDroppedDown());
  TMRUListboxWub* popup = Editor->GetMRUPopup();
  TSizeGripWub* grip = popup->GetSizeGrip();
  ASSERT_NE(grip, nullptr);
  Integer rowHeight = popup->GetItemHeight();
  TPoint corner(grip->GetWidth() - 3, grip->GetHeight() - 3);
  DragOn(grip, corner, TPoint(corner.X + 40, corner.Y + 2 * rowHeight));
  EXPECT_EQ(Editor->GetMRUList()->GetRows(), 6);
  EXPECT_EQ(Editor->GetMRUList()->GetDropDownWidth(), popup->GetWidth());
  EXPECT_EQ(popup->GetWidth(), Editor->GetWidth() + 40);
}

}  // namespace
