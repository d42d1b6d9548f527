// The data-aware combo box under the mouse and the wheel, pasting, two-part buttons, item images,
// its own list class, a press elsewhere closing the list, the text painted as a copy for another
// control, and what a form description keeps of it.

#include "grid/base/DBCtrlsWubCombo.h"
#include "platform/classes/Filer.h"
#include "platform/testing/TestExpect.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "tests/gridbase/OrdersFormFixture.h"
#include "tests/gridbase/SolidImages.h"

// A list of the combo's own class, as the grid's filter row gives one.
class TOwnComboListWub : public TPopupListboxWub {
  VCL_DECLARE_CLASS(TOwnComboListWub, TPopupListboxWub)
public:
  using TPopupListboxWub::TPopupListboxWub;
};
VCL_IMPLEMENT_CLASS(TOwnComboListWub)

namespace {

// The text the combo paints for another control (a grid's cell), reached for the test.
class TPaintedComboWub : public TDBComboBoxWub {
public:
  using TDBComboBoxWub::TDBComboBoxWub;
  String PaintText() { return GetPaintText(); }
};

class DBComboBoxWubMouseTest : public DBComboBoxWubFormTest<TPaintedComboWub> {
protected:
  TLabel* Label = nullptr;

  void SetUp() override {
    FormTest::SetUp();
    OpenLines("SELECT id, code, name FROM lines ORDER BY id");
    Label = Make<TLabel>(TRect(300, 10, 380, 30));  // takes no focus
    Label->SetCaption("label");
    Combo = new TPaintedComboWub(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 190, 21);
    Combo->SetDataSource(Source);
    Show();
  }
  void Wheel(TControl* Over, int Delta) {
    TPoint p = At(Over, 20, 5);
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectWheel(Delta);
    Pump();
  }
  TEditButtonControlWub* Main() { return Combo->GetButtonControl(0); }
  // Where a row of the list lies, in the combo's client coordinates: the list is opened and closed
  // once to see (it opens at the same place every time).
  TPoint ListRowInCombo(int Row) {
    InjectKey(VK_MENU, true);
    Key(VK_DOWN);
    InjectKey(VK_MENU, false);
    Pump();
    TPopupListboxWub* list = Combo->GetPopupList();
    Integer height = list->GetItemHeight();
    TPoint at = Combo->ScreenToClient(list->ClientToScreen({20, Row * height + height / 2}));
    Key(VK_ESCAPE);
    return at;
  }
};

TEST_F(DBComboBoxWubMouseTest, KeyModeAPressOnTheTextOpensTheListAndTheNextClickClosesIt) {
  KeyModeOverCode();
  Focus(Other);
  Click(Combo, 20, 5);
  EXPECT_TRUE(Combo->Focused());
  EXPECT_TRUE(Combo->GetListShown());  // the click ending the opening press keeps it open
  EXPECT_EQ(Combo->GetText(), "齿轮");
  Backend.AdvanceClock(1000);  // a second click, not a double click
  Click(Combo, 20, 5);
  EXPECT_FALSE(Combo->GetListShown());
  EXPECT_EQ(Combo->GetItemIndex(), 0);
  // The mouse never selects in the text: a drag over it leaves the selection as it was.
  Combo->SetSelStart(0);
  Combo->SetSelLength(0);
  TPoint from = At(Combo, 3, 5), to = At(Combo, 60, 5);
  InjectMouse(from.X, from.Y, TMouseAction::Move);
  InjectMouse(from.X, from.Y, TMouseAction::LeftDown);
  InjectMouse(to.X, to.Y, TMouseAction::Move);
  InjectMouse(to.X, to.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(Combo->GetSelLength(), 0);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Combo->GetListShown());
}

TEST_F(DBComboBoxWubMouseTest, KeyModeTheRightButtonsReleaseAsksForTheContextMenu) {
  KeyModeOverCode();
  auto* menu = new TPopupMenu(Form);
  menu->SetAutoPopup(false);
  Combo->SetPopupMenu(menu);
  TPoint asked{-1, -1};
  Combo->SetOnContextPopup(TContextPopupEvent::FromFunction([&](TObject*, TPoint MousePos, bool& Handled) {
    asked = MousePos;
    Handled = true;
  }));
  TPoint p = At(Combo, 30, 6);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  InjectMouse(p.X, p.Y, TMouseAction::RightDown);
  InjectMouse(p.X, p.Y, TMouseAction::RightUp);
  Pump();
  EXPECT_EQ(asked, TPoint(30, 6));
}

// The press opens the list and holds the mouse; dragged into the list it becomes a press there.
TEST_F(DBComboBoxWubMouseTest, DraggingFromTheButtonOrTheTextIntoTheListTakesTheItemReleasedOn) {
  KeyModeOverCode();
  Focus(Combo);
  struct Case {
    TPoint from;  // in the combo's client area: on the main button, or on the text (key mode)
    int row;
    const char *text, *key;
  } cases[] = {{{Main()->GetLeft() + 5, 5}, 2, "轴套", "C3"}, {{20, 5}, 3, "Bolt", "C9"}};
  for (const Case& c : cases) {
    TPoint to = ListRowInCombo(c.row);
    Backend.AdvanceClock(1000);
    DragOn(Combo, c.from, to);
    EXPECT_FALSE(Combo->GetListShown());
    EXPECT_EQ(Combo->GetText(), c.text);
    EXPECT_EQ(VarToStr(Combo->GetKeyValue()), c.key);
  }
}

TEST_F(DBComboBoxWubMouseTest, TheWheelStepsThroughTheItemsAndTurnsAnOpenListFirst) {
  Combo->SetDataField("name");
  Combo->GetItems()->SetText("Part 1\nPart 2\nPart 3\nPart 4\nPart 5\nPart 6\nPart 7\nPart 8\nPart 9");
  Combo->GetDropDownBox()->SetRows(3);
  Focus(Combo);
  EXPECT_EQ(Combo->GetItemIndex(), 0);
  Wheel(Combo, -120);
  EXPECT_EQ(Combo->GetText(), "Part 2");
  EXPECT_EQ(Query->GetState(), dsEdit);
  Wheel(Combo, 120);
  EXPECT_EQ(Combo->GetText(), "Part 1");
  Combo->SetReadOnly(true);
  Wheel(Combo, -120);
  EXPECT_EQ(Combo->GetText(), "Part 1");  // a read-only combo does not step
  Combo->SetReadOnly(false);
  Click(Main(), 5, 5);
  ASSERT_TRUE(Combo->GetListShown());
  Wheel(Combo, -240);
  EXPECT_EQ(Combo->GetPopupList()->GetTopIndex(), 2) << "a row for each of the two notches";
  EXPECT_EQ(Combo->GetText(), "Part 1");
}

TEST_F(DBComboBoxWubMouseTest, PastingInKeyModeSearchesTheItems) {
  KeyModeOverCode();
  Focus(Combo);
  // As the edit's context menu pastes.
  Clipboard()->SetAsText("轴");
  SendMessage(Combo->GetHandle(), WM_PASTE, 0, 0);
  EXPECT_EQ(Combo->GetText(), "轴承");
  EXPECT_EQ(Combo->GetSelText(), "承");
  EXPECT_EQ(VarToStr(Combo->GetKeyValue()), "C2");
  Clipboard()->SetAsText("nothing like it");
  Combo->Perform(WM_PASTE);
  EXPECT_EQ(Combo->GetText(), "轴承");  // a pasted text no item starts with changes nothing
}

// Found by fuzzing: a pasted malformed byte read as the first half of an item's character beyond
// the basic plane chose the item and left the selection between the halves. An item matches only
// by whole characters, and the completed part selected starts on one.
TEST_F(DBComboBoxWubMouseTest, PastingInKeyModeSelectsWholeCharacters) {
  const struct {
    const char* pasted;
    const char* text;
    DWORD start, end;
  } cases[] = {{"\xF0", "", 0, 0}, {"\xF0\xA0\xAE\xB7", "\xF0\xA0\xAE\xB7", 2, 2}};
  for (const auto& c : cases) {
    auto* combo = new TDBComboBoxWub(Form);
    combo->SetParent(Form);
    combo->GetItems()->SetText("\xF0\xA0\xAE\xB7");  // U+20BB7, two UTF-16 units
    combo->GetKeyItems()->SetText("K0");
    Clipboard()->SetAsText(c.pasted);
    SendMessage(combo->GetHandle(), WM_PASTE, 0, 0);
    DWORD start = 0, end = 0;
    SendMessage(combo->GetHandle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(combo->GetText(), c.text);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    delete combo;
  }
}

TEST_F(DBComboBoxWubMouseTest, ATwoPartButtonStepsThroughTheItemsInsteadOfDroppingDown) {
  KeyModeOverCode();
  Combo->GetEditButton()->SetStyle(ebsUpDownWub);
  Pump();
  Focus(Combo);
  Integer h = Main()->GetHeight();
  Click(Main(), 5, h - 3);  // the lower half: the next item
  EXPECT_FALSE(Combo->GetListShown());
  EXPECT_EQ(Combo->GetText(), "轴承");
  Click(Main(), 5, 2);  // the upper half: the previous one
  EXPECT_EQ(Combo->GetText(), "齿轮");
}

// What a read-only combo shows is only shown: neither a paste in key mode nor a two-part button
// chooses another item or puts the record into edit state.
TEST_F(DBComboBoxWubMouseTest, AReadOnlyComboKeepsItsItemOnPasteAndOnATwoPartButton) {
  KeyModeOverCode();
  Combo->SetReadOnly(true);
  Combo->GetEditButton()->SetStyle(ebsUpDownWub);
  Pump();
  Focus(Combo);
  Clipboard()->SetAsText("轴");
  SendMessage(Combo->GetHandle(), WM_PASTE, 0, 0);
  EXPECT_EQ(Combo->GetText(), "齿轮");
  Click(Main(), 5, Main()->GetHeight() - 3);  // the lower half: the next item when editable
  EXPECT_EQ(Combo->GetText(), "齿轮");
  EXPECT_EQ(VarToStr(Combo->GetKeyValue()), "C1");
  EXPECT_EQ(Query->GetState(), dsBrowse);
}

TEST_F(DBComboBoxWubMouseTest, APressElsewhereOfTheFormClosesTheList) {
  KeyModeOverCode();
  Focus(Combo);
  Click(Main(), 5, 5);
  ASSERT_TRUE(Combo->GetListShown());
  Click(Label, 5, 5);
  EXPECT_FALSE(Combo->GetListShown());
  EXPECT_TRUE(Combo->Focused());
  EXPECT_EQ(Combo->GetText(), "齿轮");  // not taken
}

TEST_F(DBComboBoxWubMouseTest, ItemImagesShowInTheEditorAndTheList) {
  auto* images = new TImageList(Form);
  AddSolidImages(*images, {clRed, clLime, clBlue, clNavy});
  images->SetHeight(24);
  KeyModeOverCode();
  Combo->SetImages(images);
  Pump();
  EXPECT_EQ(Combo->GetItemImageIndex(), 0);
  EXPECT_EQ(Combo->GetEditImage()->GetImageIndex(), 0);
  Focus(Combo);
  Key(VK_DOWN);
  EXPECT_EQ(Combo->GetEditImage()->GetImageIndex(), 1);
  std::vector<Integer> asked;
  Combo->SetOnGetItemImageIndex(TListGetImageIndexEventWub::FromFunction([&](TObject*, Integer Item, Integer& Image) {
    asked.push_back(Item);
    Image = 3 - Item;
  }));
  Key(VK_DOWN);
  EXPECT_EQ(Combo->GetItemImageIndex(), 1);  // item 2 shows image 1
  EXPECT_EQ(Combo->GetEditImage()->GetImageIndex(), 1);
  Click(Main(), 5, 5);
  ASSERT_TRUE(Combo->GetListShown());
  TPopupListboxWub* list = Combo->GetPopupList();
  EXPECT_EQ(list->GetImages(), images);
  EXPECT_GE(list->GetItemHeight(), 24);
  Pump();
  EXPECT_GT(asked.size(), 1u);  // the list asked for its rows' images too
  Key(VK_ESCAPE);
  Combo->SetOnGetItemImageIndex(nullptr);
}

TEST_F(DBComboBoxWubMouseTest, AListOfTheCombosOwnClassIsUsedAndOtherClassesAreRefused) {
  EXPECT_RAISES_CONTAINING(Combo->SetPopupListClass(TEdit::StaticClass()), EInvalidOperation, "TEdit");
  Combo->SetPopupListClass(TOwnComboListWub::StaticClass());
  Combo->GetItems()->SetText("a\nb");
  Focus(Combo);
  Click(Main(), 5, 5);
  ASSERT_TRUE(Combo->GetListShown());
  EXPECT_NE(dynamic_cast<TOwnComboListWub*>(Combo->GetPopupList()), nullptr);
}

TEST_F(DBComboBoxWubMouseTest, PaintedAsACopyTheComboShowsTheFieldsItemAsItWouldShowIt) {
  KeyModeOverCode();
  Combo->SetControlState(Combo->GetControlState() << csPaintCopy);
  Query->Next();
  Pump();
  EXPECT_EQ(Combo->PaintText(), "轴承");
  Combo->GetKeyItems()->Clear();  // text mode: the field's display text
  Combo->SetDataField("name");
  Combo->SetCharCase(ecUpperCase);
  EXPECT_EQ(Combo->PaintText(), "PART 2");
  Combo->SetControlState(Combo->GetControlState() >> csPaintCopy);
}

TEST_F(DBComboBoxWubMouseTest, AFormKeepsTheItemsKeysAndDropDownSettingsAndReadsThemBack) {
  RegisterDBCtrlsWubClasses();
  auto* combo = new TDBComboBoxWub(Form);
  combo->SetName("Kinds");
  combo->SetParent(Form);
  combo->GetItems()->SetText("齿轮\n轴承");
  combo->GetKeyItems()->SetText("C1\nC2");
  combo->GetDropDownBox()->SetRows(3);
  combo->GetDropDownBox()->SetWidth(-1);
  String text = WriteComponentToText(combo);
  EXPECT_EQ(text.find("WantReturns"), String::npos);
  EXPECT_EQ(text.find("object "), 0u) << text;
  EXPECT_EQ(text.find("object ", 1), String::npos) << "the combo's parts are not written: " << text;
  delete combo;
  auto* read = dynamic_cast<TDBComboBoxWub*>(CreateComponentFromText(text, Form));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetItems()->GetCount(), 2);
  EXPECT_EQ(read->GetKeyItems()->Get(1), "C2");
  EXPECT_TRUE(read->GetKeyMode());
  EXPECT_EQ(read->GetDropDownBox()->GetRows(), 3);
  EXPECT_EQ(read->GetDropDownBox()->GetWidth(), -1);
}

TEST_F(DBComboBoxWubMouseTest, AListResizedByItsGripOpensAgainAtThatSize) {
  Combo->GetItems()->SetText("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl");
  Combo->GetDropDownBox()->SetRows(4);
  Combo->GetDropDownBox()->SetSizable(true);
  Focus(Combo);
  Click(Main(), 5, 5);
  ASSERT_TRUE(Combo->GetListShown());
  TPopupListboxWub* list = Combo->GetPopupList();
  TSizeGripWub* grip = list->GetSizeGrip();
  ASSERT_TRUE(grip && IsWindowVisible(grip->GetHandle()));
  Integer row = list->GetItemHeight(), width = list->GetWidth();
  TPoint corner(grip->GetWidth() - 3, grip->GetHeight() - 3);
  DragOn(grip, corner, TPoint(corner.X + 40, corner.Y + 2 * row));
  Key(VK_ESCAPE);
  ASSERT_FALSE(Combo->GetListShown());
  EXPECT_EQ(Combo->GetDropDownBox()->GetRows(), 6);
  EXPECT_EQ(Combo->GetDropDownBox()->GetWidth(), width + 40);
  Click(Main(), 5, 5);
  ASSERT_TRUE(Combo->GetListShown());
  EXPECT_EQ(list->GetRowCount(), 6);
  EXPECT_EQ(list->GetWidth(), width + 40);
  Key(VK_ESCAPE);
}

TEST_F(DBComboBoxWubMouseTest, AutoDropOpensTheListOnTheFirstCharacter) {
  Combo->SetDataField("name");
  Combo->GetItems()->SetText("Part 1\nPart 2\nOther");
  Combo->GetDropDownBox()->SetAutoDrop(true);
  Focus(Combo);
  Key(VK_END);
  EXPECT_FALSE(Combo->GetListShown());
  InjectText("x");
  Pump();
  EXPECT_TRUE(Combo->GetListShown());
  EXPECT_TRUE(Combo->Focused());
  Key(VK_ESCAPE);
}

TEST_F(DBComboBoxWubMouseTest, DeleteClearsAKeyOfAnOptionalFieldOnly) {
  KeyModeOverCode();
  Focus(Combo);
  EXPECT_EQ(Combo->GetText(), "齿轮");
  Query->FieldByName("code")->SetRequired(true);
  Key(VK_DELETE);
  EXPECT_EQ(Combo->GetText(), "齿轮");  // a required key stays
  Query->FieldByName("code")->SetRequired(false);
  Key(VK_DELETE);
  EXPECT_EQ(Combo->GetText(), "");
  EXPECT_TRUE(VarIsNull(Combo->GetKeyValue()));
  Focus(Other);
  EXPECT_TRUE(Query->FieldByName("code")->IsNull());
}

}  // namespace
