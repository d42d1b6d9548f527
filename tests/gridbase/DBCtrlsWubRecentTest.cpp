// Recent values of a data-aware edit: posted texts kept newest last within the limit, the list
// dropping down with the matching entries while the user types, keys moving in it, Enter taking
// an entry, Esc and an emptied text closing it, the editor keeping the focus throughout.

#include "grid/base/DBCtrlsWub.h"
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

}  // namespace
