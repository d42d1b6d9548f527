// The data-aware edit on a form over an SQLite dataset, driven through the input path: showing and
// following the record, typing, Esc, posting on exit, read-only fields and editors, the required
// mark, unbound editors keeping their own value, and writes that cannot reach a field.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "grid/base/DBCtrlsWub.h"
#include "grid/base/DBCtrlsWubCombo.h"
#include "grid/base/DBCtrlsWubDateTime.h"
#include "grid/base/DBCtrlsWubNumber.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestPixels.h"
#include "tests/gridbase/OrdersFormFixture.h"

// A dataset action: moves its target data source's dataset to the next record; enabled while there
// is one.
class TNextRecordTestAction : public TAction {
  VCL_DECLARE_CLASS(TNextRecordTestAction, TAction)
public:
  using TAction::TAction;
  bool HandlesTarget(TObject* Target) override {
    auto* source = dynamic_cast<TDataSource*>(Target);
    return source && source->GetDataSet();
  }
  void ExecuteTarget(TObject* Target) override { static_cast<TDataSource*>(Target)->GetDataSet()->Next(); }
  void UpdateTarget(TObject* Target) override {
    SetEnabled(!static_cast<TDataSource*>(Target)->GetDataSet()->GetEof());
  }
};
VCL_IMPLEMENT_CLASS(TNextRecordTestAction)

namespace {

class DBEditWubTest : public DBEditWubFormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    OpenLines("SELECT id, code, name, qty, note FROM lines ORDER BY id");
  }
  String Stored(const String& Sql) { return Orders.Stored(Sql); }
  // The editor's pixels as composed on the (borderless) form: composed once, then read together.
  std::function<uint32_t(int, int)> Pixels(TDBEditWub* e) {
    WindowPixel(e->GetHandle(), 0, 0);
    TPoint origin = e->ClientToScreen({0, 0}), form = Form->ClientToScreen({0, 0});
    RECT area{origin.X - form.X, origin.Y - form.Y, origin.X - form.X + e->GetClientWidth(),
              origin.Y - form.Y + e->GetClientHeight()};
    auto all = std::make_shared<std::vector<uint32_t>>(BitmapPixels(GetWindowSurface(Form->GetHandle()), area));
    int width = e->GetClientWidth();
    return [=](int x, int y) { return (*all)[size_t(y * width + x)]; };
  }
  // Where the text's ink lies across the editor: the leftmost and rightmost columns with a dark pixel.
  std::pair<int, int> InkColumns(TDBEditWub* e) {
    int first = -1, last = -1;
    auto pixel = Pixels(e);
    for (int x = 0; x < e->GetClientWidth(); ++x)
      for (int y = 0; y < e->GetClientHeight() - 1; ++y)
        if ((pixel(x, y) & 0xFF) < 0x80) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }
  // How many red pixels the editor's bottom client row shows.
  int RedOnBottomRow(TDBEditWub* e) {
    int red = 0, y = e->GetClientHeight() - 1;
    auto pixel = Pixels(e);
    for (int x = 0; x < e->GetClientWidth(); ++x)
      if (pixel(x, y) == PixelOf(RGB(255, 0, 0))) ++red;
    return red;
  }
};

TEST_F(DBEditWubTest, ShowsTheFieldAndFollowsTheDataSetMovingUnderTheFocus) {
  TDBEditWub* e = Place("name", 10);
  Show();
  EXPECT_EQ(e->GetText(), "Part 1");
  EXPECT_EQ(e->GetLinkedField(), Query->FieldByName("name"));
  EXPECT_EQ(reinterpret_cast<TFieldDataLinkWub*>(e->Perform(CM_GETDATALINK)), e->GetDataLink());
  Focus(e);
  Query->Next();
  Pump();
  EXPECT_EQ(e->GetText(), "Part 2");
  Key(VK_END);
  Type("b");
  EXPECT_EQ(Query->GetState(), dsEdit);
  EXPECT_EQ(e->GetText(), "Part 2b");
  Query->Prior();  // posts the typed value on the way
  Pump();
  EXPECT_EQ(e->GetText(), "Part 1");
  EXPECT_EQ(Stored("SELECT name FROM lines WHERE id = 2"), "Part 2b");
}

TEST_F(DBEditWubTest, TypingEditsAndLeavingPostsTheTextIntoTheField) {
  TDBEditWub* e = Place("name", 10);
  Show();
  Focus(e);
  EXPECT_EQ(Query->GetState(), dsBrowse);
  Key(VK_END);
  Type("x 零件");
  EXPECT_EQ(Query->GetState(), dsEdit);
  Focus(Other);
  EXPECT_EQ(Query->FieldByName("name")->GetAsString(), "Part 1x 零件");
  Query->Post();
  EXPECT_EQ(Stored("SELECT name FROM lines WHERE id = 1"), "Part 1x 零件");
}

// The edit window is multi-line (its text keeps out of the buttons' way), which a plain edit
// never selects on entering: the editor selects its text itself when entered otherwise than by a
// press, as AutoSelect asks.
TEST_F(DBEditWubTest, EnteringByTabSelectsTheTextUnlessByAPressOrWithoutAutoSelect) {
  TDBEditWub* name = Place("name", 10);
  TDBEditWub* code = Place("code", 40);
  Show();
  Focus(Other);
  Key(VK_TAB);
  ASSERT_TRUE(name->Focused());
  EXPECT_EQ(name->GetSelText(), "Part 1");
  Click(code, 30, 5);
  ASSERT_TRUE(code->Focused());
  EXPECT_EQ(code->GetSelLength(), 0);
  name->SetAutoSelect(false);
  name->SetSelLength(0);
  Focus(Other);
  Key(VK_TAB);
  ASSERT_TRUE(name->Focused());
  EXPECT_EQ(name->GetSelLength(), 0);
}

TEST_F(DBEditWubTest, EscShowsTheFieldsValueAgain) {
  TDBEditWub* e = Place("name", 10);
  Show();
  Focus(e);
  Key(VK_END);
  Type("zz");
  EXPECT_EQ(e->GetText(), "Part 1zz");
  Key(VK_ESCAPE);
  EXPECT_EQ(e->GetText(), "Part 1");
  EXPECT_EQ(e->GetSelLength(), 6);
  Focus(Other);
  EXPECT_EQ(Query->FieldByName("name")->GetAsString(), "Part 1");
}

TEST_F(DBEditWubTest, ReadOnlyEditorsAndFieldsRefuseTypingAndReadOnlyNeverChangesByItself) {
  TDBEditWub* byEditor = Place("name", 10);
  byEditor->SetReadOnly(true);
  TDBEditWub* byField = Place("code", 40);
  Query->FieldByName("code")->SetReadOnly(true);
  Show();
  for (TDBEditWub* e : {byEditor, byField}) {
    String before = e->GetText();
    Focus(e);
    Key(VK_END);
    Type("q");
    Key(VK_BACK);
    Key(VK_DELETE);
    EXPECT_EQ(e->GetText(), before);
    EXPECT_EQ(Query->GetState(), dsBrowse);
  }
  EXPECT_TRUE(byEditor->GetReadOnly());
  EXPECT_FALSE(byField->GetReadOnly());
  Query->FieldByName("code")->SetReadOnly(false);
  Query->Next();  // the field is modifiable again: the editor follows without its ReadOnly changing
  Pump();
  Focus(byField);
  Key(VK_END);
  Type("q");
  EXPECT_EQ(byField->GetText(), "C2q");
  EXPECT_FALSE(byField->GetReadOnly());
}

TEST_F(DBEditWubTest, TheWindowStaysReadOnlyInBrowseStateUntilAKeyEdits) {
  TDBEditWub* e = Place("name", 10);
  Show();
  Focus(e);
  EXPECT_TRUE(GetWindowLong(e->GetHandle(), GWL_STYLE) & ES_READONLY);
  Key(VK_END);
  Key(VK_DELETE);  // nothing to delete at the end, but the key edits
  EXPECT_EQ(Query->GetState(), dsEdit);
  EXPECT_FALSE(GetWindowLong(e->GetHandle(), GWL_STYLE) & ES_READONLY);
  EXPECT_FALSE(e->GetReadOnly());
}

TEST_F(DBEditWubTest, ARequiredFieldIsMarkedWhileEmptyInEditOrInsertOnly) {
  TDBEditWub* code = Place("code", 10);
  code->SetHighlightRequired(true);
  TDBEditWub* name = Place("name", 40);  // not required
  name->SetHighlightRequired(true);
  Show();
  Query->FieldByName("code")->SetRequired(true);
  EXPECT_EQ(RedOnBottomRow(code), 0);
  Query->Insert();
  Pump();
  EXPECT_GT(RedOnBottomRow(code), 10);
  EXPECT_EQ(RedOnBottomRow(name), 0);
  Focus(code);
  Type("N1");
  Focus(name);
  EXPECT_EQ(RedOnBottomRow(code), 0);  // the field has a value now
  Query->Cancel();
  Pump();
  EXPECT_EQ(RedOnBottomRow(code), 0);

  code->SetOnCheckDrawRequiredState(
      TOnCheckDrawRequiredStateEventWub::FromFunction([](TObject*, bool& Draw) { Draw = true; }));
  code->Invalidate();
  EXPECT_GT(RedOnBottomRow(code), 10);  // the handler has the last word
}

TEST_F(DBEditWubTest, UnboundEditorsKeepTheirOwnValues) {
  TDBEditWub* first = Place("", 10);
  TDBEditWub* second = Place("", 40);
  Show();
  EXPECT_TRUE(first->GetDataLink()->GetUnbound());
  Focus(first);
  Type("eins");
  Focus(second);
  Type("zwei");
  Focus(Other);
  EXPECT_EQ(first->GetText(), "eins");
  EXPECT_EQ(VarToStr(first->GetDataLink()->GetUnboundValue()), "eins");
  EXPECT_EQ(VarToStr(second->GetDataLink()->GetUnboundValue()), "zwei");
  Focus(first);
  Type("X");
  Key(VK_ESCAPE);  // back to the own value
  EXPECT_EQ(first->GetText(), "eins");

  second->SetText("drei");
  EXPECT_EQ(VarToStr(second->GetDataLink()->GetUnboundValue()), "drei");
  second->SetValue(Variant(7));
  EXPECT_EQ(second->GetText(), "7");
  second->Clear();
  EXPECT_EQ(VarToStr(second->GetDataLink()->GetUnboundValue()), "");
  EXPECT_EQ(Query->GetState(), dsBrowse);
}

TEST_F(DBEditWubTest, WritingTextWithoutAFieldToWriteIntoRaisesAClearErrorAndKeepsTheText) {
  TDBEditWub* nameOnly = Make<TDBEditWub>(TRect(10, 10, 200, 31));
  nameOnly->SetName("NameOnly");
  nameOnly->SetDataField("name");  // a field name but no data source
  TDBEditWub* closed = Place("name", 40);
  Show();
  Query->Close();
  for (TDBEditWub* e : {nameOnly, closed}) {
    EXPECT_RAISES_CONTAINING(e->SetText("lost"), EDatabaseError, "no field to write into") << e->GetName();
    EXPECT_EQ(e->GetText(), "");
  }
  EXPECT_RAISES_CONTAINING(nameOnly->SetValue(Variant(1)), EDatabaseError, "NameOnly: no field");
}

TEST_F(DBEditWubTest, WritingTextPostsAndAFailingPostShowsTheFieldAgain) {
  TDBEditWub* qty = Place("qty", 10);
  Show();
  qty->SetText("12.5");
  EXPECT_EQ(Query->FieldByName("qty")->GetAsFloat(), 12.5);
  EXPECT_RAISES(qty->SetText("abc"), EConvertError, "'abc' is not a valid floating point value");
  EXPECT_EQ(qty->GetText(), "12.5");
  Query->Post();
  EXPECT_EQ(Stored("SELECT qty FROM lines WHERE id = 1"), "12.5");
}

TEST_F(DBEditWubTest, LettersAreDroppedByANumberField) {
  TDBEditWub* qty = Place("qty", 10);
  Show();
  Focus(qty);
  Key(VK_END);
  Type("ab中");
  EXPECT_EQ(qty->GetText(), "10");
  EXPECT_EQ(Query->GetState(), dsBrowse);
  Type("5");
  EXPECT_EQ(qty->GetText(), "105");
}

TEST_F(DBEditWubTest, AnUpdateHandlerThatWritesTextDoesNotPostTwice) {
  TDBEditWub* e = Place("name", 10);
  int calls = 0;
  e->SetOnUpdateData(TUpdateDataEventWub::FromFunction([&](TObject*, bool& Handled) {
    ++calls;
    e->SetText(e->GetText() + "!");
    Query->FieldByName("name")->SetAsString(e->GetText());
    Handled = true;
  }));
  Show();
  Focus(e);
  Key(VK_END);
  Type("a");
  Focus(Other);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Query->FieldByName("name")->GetAsString(), "Part 1a!");
}

// An OnDropDown that raises opens nothing and leaves nothing half open: the error is reported once,
// the button comes up again and the next press opens the list.
TEST_F(DBEditWubTest, ADropDownWhoseHandlerRaisesOpensAtTheNextPress) {
  auto* combo = Make<TDBComboBoxWub>(TRect(10, 10, 200, 31));
  combo->GetItems()->SetText("One\nTwo");
  auto* number = Make<TDBNumberEditWub>(TRect(10, 40, 200, 61));
  auto* date = Make<TDBDateTimeEditWub>(TRect(10, 70, 200, 91));
  int opened = 0;
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  const TNotifyEvent failFirst = TNotifyEvent::FromFunction([&](TObject*) {
    if (opened++ == 0) throw Exception("not now");
  });
  combo->SetOnDropDown(failFirst);
  number->SetOnDropDown(failFirst);
  date->SetOnDropDown(failFirst);
  struct Case {
    TCustomDBEditWub* Editor;
    std::function<bool()> Shown;
  };
  const Case cases[] = {{combo, [&] { return combo->GetListShown(); }},
                        {number, [&] { return number->GetCalculatorShown(); }},
                        {date, [&] { return date->GetCalendarShown(); }}};
  Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Editor->ClassName());
    opened = 0;
    reported.clear();
    c.Editor->GetEditButton()->SetVisible(true);
    Focus(c.Editor);
    const TRect button = c.Editor->GetButtonsArea();
    const TPoint centre((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
    Click(c.Editor, centre.X, centre.Y);
    EXPECT_EQ(reported, std::vector<String>{"not now"});
    EXPECT_FALSE(c.Shown());
    EXPECT_FALSE(c.Editor->GetDropDownOpen());
    EXPECT_FALSE(c.Editor->GetButtonControl(0)->GetLatchedDown());
    Click(c.Editor, centre.X, centre.Y);
    EXPECT_TRUE(c.Shown());
    EXPECT_TRUE(c.Editor->GetButtonControl(0)->GetLatchedDown());
    Focus(Other);
    EXPECT_FALSE(c.Shown());
  }
}

TEST_F(DBEditWubTest, EnterTabAndLineFeedAreTypedOnlyWhenWanted) {
  struct Case {
    bool WantReturns, WantTabs;
    int Key;
    const char* Expected;
  } cases[] = {
      {false, false, VK_RETURN, "Part 1"}, {true, false, VK_RETURN, "Part 1\r\n"}, {false, true, VK_TAB, "Part 1\t"}};
  for (const Case& c : cases) {
    TDBEditWub* e = Place("name", 10);
    e->SetWantReturns(c.WantReturns);
    e->SetWantTabs(c.WantTabs);
    Show();
    Focus(e);
    Key(VK_END);
    Key(c.Key);
    EXPECT_EQ(e->GetText(), c.Expected) << c.Key;
    Key(VK_ESCAPE);
    Query->Cancel();
    delete e;
  }
}

TEST_F(DBEditWubTest, AStringFieldsSizeLimitsTheTextOnlyWhileBound) {
  TDBEditWub* e = Place("code", 10);
  Show();
  EXPECT_EQ(e->GetMaxLength(), 12);
  e->SetDataField("name");
  EXPECT_EQ(e->GetMaxLength(), 30);
  e->SetDataField("qty");
  EXPECT_EQ(e->GetMaxLength(), 0);
  e->SetMaxLength(5);
  e->SetDataField("code");
  EXPECT_EQ(e->GetMaxLength(), 5);  // set by hand: kept
}

TEST_F(DBEditWubTest, RightAndCentredTextIsPaintedSoWhileUnfocusedAndEditedFromTheLeft) {
  TDBEditWub* qty = Place("qty", 10);  // a number field: right-aligned by its field
  TDBEditWub* name = Place("name", 40);
  name->SetAlignment(taCenter);
  TDBEditWub* left = Place("code", 70);
  Show();
  ASSERT_EQ(qty->GetAlignment(), taRightJustify);
  int width = qty->GetClientWidth();
  struct Case {
    TDBEditWub* Editor;
    bool Focused;
    int MinFirst, MaxLast;  // the ink lies within these columns
  } cases[] = {{qty, false, width * 3 / 4, width},
               {qty, true, 0, width / 4},
               {name, false, width / 4, width * 3 / 4},
               {name, true, 0, width / 3},
               {left, false, 0, width / 4}};
  for (const Case& c : cases) {
    Focus(c.Focused ? static_cast<TWinControl*>(c.Editor) : Other);
    auto [first, last] = InkColumns(c.Editor);
    EXPECT_GE(first, c.MinFirst) << c.Editor->GetDataField() << " focused " << c.Focused;
    EXPECT_LE(last, c.MaxLast) << c.Editor->GetDataField() << " focused " << c.Focused;
    EXPECT_GT(last, first) << c.Editor->GetDataField();
  }
}

TEST_F(DBEditWubTest, FocusControlOfALinkedFieldFocusesItsEditor) {
  TDBEditWub* name = Place("name", 10);
  TDBEditWub* code = Place("code", 40);
  Show();
  Focus(Other);
  Query->FieldByName("code")->FocusControl();
  Pump();
  EXPECT_TRUE(code->Focused());
  Query->FieldByName("qty")->FocusControl();  // no editor shows it
  Pump();
  EXPECT_TRUE(code->Focused());
  name->SetEnabled(false);
  Query->FieldByName("name")->FocusControl();  // one that cannot take the focus
  Pump();
  EXPECT_TRUE(code->Focused());
}

TEST_F(DBEditWubTest, DisabledControlsLetGoOfTheFieldsAndEnablingShowsTheRecordReachedMeanwhile) {
  TDBEditWub* e = Place("name", 10);
  Show();
  Query->DisableControls();
  EXPECT_EQ(e->GetDataLink()->GetLinkedFieldCount(), 0);
  Query->Next();
  Query->Next();
  Pump();
  EXPECT_EQ(e->GetText(), "Part 1");  // nothing follows while disabled
  Query->EnableControls();
  Pump();
  EXPECT_EQ(e->GetLinkedField(), Query->FieldByName("name"));
  EXPECT_EQ(e->GetText(), "Part 3");
}

// The link's own check, on an owner that leaves its window's style alone otherwise.
TEST_F(DBEditWubTest, TheOwnersWindowIsMadeAgainWhenItsRightAlignmentDisagreesWithTheField) {
  TSysLocale saved = SysLocale;
  SysLocale.MiddleEast = true;
  TEdit* owner = Make<TEdit>(TRect(10, 10, 200, 31));
  owner->SetBiDiMode(bdRightToLeft);
  Show();
  TFieldDataLinkWub link;
  link.SetOwnerControl(owner);
  link.AssignDataSource(Source);
  auto setRight = [&](bool Right) {
    LONG ex = GetWindowLong(owner->GetHandle(), GWL_EXSTYLE);
    SetWindowLong(owner->GetHandle(), GWL_EXSTYLE, Right ? ex | WS_EX_RIGHT : ex & ~LONG(WS_EX_RIGHT));
  };
  struct Step {
    const char* field;
    bool right, remade;                // the window's WS_EX_RIGHT before; whether it is made again
  } steps[] = {{"code", false, true},  // a text field under right-to-left wants it
               {"name", true, false},
               {"qty", true, true}};  // a number keeps its own alignment
  for (const Step& s : steps) {
    setRight(s.right);
    HWND before = owner->GetHandle();
    link.SetDataFieldName(s.field);
    EXPECT_EQ(owner->GetHandle() != before, s.remade) << s.field;
  }
  SysLocale = saved;  // elsewhere the rule says no: a window without the flag stays
  setRight(false);
  HWND before = owner->GetHandle();
  link.SetDataFieldName("code");
  EXPECT_EQ(owner->GetHandle(), before);
  owner->SetBiDiMode(bdLeftToRight);  // and a left-to-right reader is never checked
  setRight(true);
  before = owner->GetHandle();
  link.SetDataFieldName("name");
  EXPECT_EQ(owner->GetHandle(), before);
  link.AssignDataSource(nullptr);
}

// A data-aware control whose description is being read, as the reader marks it.
template <class T>
class TReadControl : public T {
public:
  using T::T;
  void SetReading(bool On) {
    if (On)
      this->FComponentState << csLoading;
    else
      this->FComponentState >> csLoading;
  }
};

// Editors that another control replicates per record have their data source fixed: the source
// stored with an editor's description is passed over while it is read, a change afterwards is
// refused, and the editor goes on showing its field.
TEST_F(DBEditWubTest, AFixedDataSourceIsPassedOverWhileReadAndRefusedAfterwards) {
  auto* stored = new TDataSource(Form);
  auto check = [&](auto* Control, TField* Shown, const char* Name) {
    Control->SetDataSource(Source);
    Control->SetDataField(Shown->GetFieldName());
    Control->GetDataLink()->SetDataSourceFixed(true);
    Control->SetReading(true);
    Control->SetDataSource(stored);
    Control->SetReading(false);
    EXPECT_EQ(Control->GetDataSource(), Source) << Name;
    EXPECT_RAISES(Control->SetDataSource(stored), EDatabaseError, "Operation not allowed in a DBCtrlGrid") << Name;
    EXPECT_EQ(Control->GetDataSource(), Source) << Name;
    EXPECT_EQ(Control->GetDataLink()->GetLinkedField(), Shown) << Name;
  };
  auto* e = Make<TReadControl<TDBEditWub>>(TRect(10, 10, 200, 31));
  check(e, Query->FieldByName("name"), "edit");
  EXPECT_EQ(e->GetText(), "Part 1");
  check(Make<TReadControl<TDBCheckBoxWub>>(TRect(10, 40, 200, 57)), Query->FieldByName("qty"), "check box");
}

// A fixed data source holds an editor only while it exists: one that goes away is let go of.
TEST_F(DBEditWubTest, AFixedDataSourceThatGoesAwayIsLetGoOf) {
  TDBEditWub* e = Place("name", 10);
  e->GetDataLink()->SetDataSourceFixed(true);
  delete Source;
  EXPECT_EQ(e->GetDataSource(), nullptr);
  EXPECT_EQ(e->GetLinkedField(), nullptr);
  EXPECT_EQ(e->GetText(), "");
}

TEST_F(DBEditWubTest, DataSetActionsReachTheFocusedEditorsDataSource) {
  TDBEditWub* e = Place("name", 10);
  TDBEditWub* unbound = Place("", 40);
  Show();
  auto* next = new TNextRecordTestAction(Form);
  Focus(unbound);
  EXPECT_FALSE(next->Execute());  // an editor without a data source is no way to a dataset
  Focus(e);
  EXPECT_TRUE(next->Execute());
  Pump();
  EXPECT_EQ(e->GetText(), "Part 2");
  // A check box reaches its data source the same way.
  auto* box = Make<TDBCheckBoxWub>(TRect(10, 70, 150, 87));
  box->SetDataSource(Source);
  box->SetDataField("name");
  Focus(box);
  EXPECT_TRUE(next->Execute());
  Pump();
  EXPECT_EQ(e->GetText(), "Part 3");
  next->Execute();  // past the last record
  EXPECT_TRUE(next->Update());
  EXPECT_FALSE(next->GetEnabled());  // at the end
}

// The combo, number and date/time editors offer only the edit's text properties that suit them:
// a form neither keeps nor sets the others, and one stored with them still loads.
TEST_F(DBEditWubTest, TheListAndValueEditorsOfferOnlyTheTextPropertiesThatSuitThem) {
  RegisterDBCtrlsWubClasses();
  struct Case {
    std::function<TCustomDBEditWub*()> Make;
    std::vector<String> Kept;
  } cases[] = {{[&] { return new TDBComboBoxWub(Form); }, {"CharCase", "MaxLength"}},
               {[&] { return new TDBNumberEditWub(Form); }, {"PasswordChar"}},
               {[&] { return new TDBDateTimeEditWub(Form); }, {}}};
  for (const Case& c : cases) {
    auto kept = [&](const String& Name) { return std::ranges::find(c.Kept, Name) != c.Kept.end(); };
    TCustomDBEditWub* editor = c.Make();
    const TClass cls = editor->ClassType();
    const String className = editor->ClassName();
    editor->SetName("E");
    editor->SetCharCase(ecUpperCase);
    editor->SetMaxLength(5);
    editor->SetPasswordChar(u'*');
    const String written = WriteComponentToText(editor);
    delete editor;
    for (const String& name : {String("CharCase"), String("MaxLength"), String("PasswordChar")}) {
      EXPECT_EQ(IsPublishedProp(cls, name), kept(name)) << className << " " << name;
      EXPECT_EQ(written.find(name) != String::npos, kept(name)) << written;
    }
    auto* read = dynamic_cast<TCustomDBEditWub*>(CreateComponentFromText(
        "object E: " + className + "\n  CharCase = ecUpperCase\n  MaxLength = 5\n  PasswordChar = '*'\nend\n", Form));
    ASSERT_NE(read, nullptr) << className;
    EXPECT_EQ(read->GetCharCase() == ecUpperCase, kept("CharCase")) << className;
    EXPECT_EQ(read->GetMaxLength() == 5, kept("MaxLength")) << className;
    EXPECT_EQ(read->GetPasswordChar() == u'*', kept("PasswordChar")) << className;
    delete read;
  }
}

}  // namespace
