// The data-aware check box over an SQLite dataset, driven by clicks and keys: the three states on a
// Boolean field and on a text field with its checked/unchecked value lists, what each state posts,
// cycling through grayed, the unbound own value, and a write without a field refused clearly.

#include <vector>

#include "grid/base/DBCtrlsWub.h"
#include "grid/base/ToolCtrlsWub.h"
#include "platform/classes/Filer.h"
#include "platform/data/ADODB.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/testing/vcl/TestControls.h"
#include "platform/windows/UxTheme.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/data/OrdersDatabase.h"
#include "tests/vcl/VclFixture.h"

namespace {

class DBCheckBoxWubTest : public FormTest {
protected:
  TOrdersDatabase Orders{TOrdersDatabase::Statements(
      {"CREATE TABLE lines (id INTEGER PRIMARY KEY AUTOINCREMENT, settled YESNO, flag VARCHAR(8))",
       "INSERT INTO lines (settled, flag) VALUES (1, 'Y'), (0, 'n'), (NULL, ''), (1, 'Maybe')"})};
  TADOQuery* Query = nullptr;
  TDataSource* Source = nullptr;

  void SetUp() override {
    FormTest::SetUp();
    Source = new TDataSource(Form);
    Query = Orders.Query("SELECT id, settled, flag FROM lines ORDER BY id");
    Query->Open();
    Source->SetDataSet(Query);
  }
  void TearDown() override {
    delete Form;
    FormTest::TearDown();
  }
  TDBCheckBoxWub* Place(const String& Field, int Top) {
    auto* box = Make<TDBCheckBoxWub>(TRect(10, Top, 150, Top + 17));
    box->SetCaption("Settled");
    if (!Field.empty()) {
      box->SetDataSource(Source);
      box->SetDataField(Field);
    }
    return box;
  }
  String Stored(const String& Sql) { return Orders.Stored(Sql); }
  // The glyph's pixels (the glyph sits at the left, vertically centred).
  static std::vector<uint32_t> Glyph(TDBCheckBoxWub* Box) {
    std::vector<uint32_t> pixels;
    TRect r = AlignCheckBoxRect(Box->GetClientRect(), taLeftJustify, tlCenter);
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) pixels.push_back(ControlPixel(Box, x, y));
    return pixels;
  }
};

TEST_F(DBCheckBoxWubTest, BooleanAndTextFieldsShowTheirThreeStates) {
  TDBCheckBoxWub* settled = Place("settled", 10);
  TDBCheckBoxWub* flag = Place("flag", 40);
  flag->SetValueChecked("Y;Yes");
  flag->SetValueUnchecked("N;No;");
  Show();
  struct Row {
    TCheckBoxState Settled, Flag;
  } rows[] = {{cbChecked, cbChecked}, {cbUnchecked, cbUnchecked}, {cbGrayed, cbUnchecked}, {cbChecked, cbGrayed}};
  for (const Row& r : rows) {
    EXPECT_EQ(settled->GetState(), r.Settled) << Query->FieldByName("id")->GetAsString();
    EXPECT_EQ(flag->GetState(), r.Flag) << Query->FieldByName("id")->GetAsString();
    Query->Next();
  }
  // Other value lists on a Boolean field read it through its text.
  settled->SetValueChecked("Yes");
  Query->First();
  EXPECT_EQ(settled->GetState(), cbGrayed);
}

TEST_F(DBCheckBoxWubTest, ClickingPostsTheFirstValueOrTheBooleanAndGrayedClearsTheField) {
  TDBCheckBoxWub* settled = Place("settled", 10);
  TDBCheckBoxWub* flag = Place("flag", 40);
  flag->SetValueChecked("Y;Yes");
  flag->SetValueUnchecked("N;No;");
  flag->SetAllowGrayed(true);
  Show();
  Query->Next();  // settled false, flag 'n'
  Pump();
  Click(settled, 6, 8);
  EXPECT_TRUE(settled->GetChecked());
  EXPECT_EQ(Query->GetState(), dsEdit);
  Click(flag, 6, 8);  // unchecked -> grayed with AllowGrayed
  EXPECT_EQ(flag->GetState(), cbGrayed);
  Click(flag, 6, 8);  // grayed -> checked
  EXPECT_EQ(flag->GetState(), cbChecked);
  Query->Post();
  EXPECT_EQ(Stored("SELECT settled FROM lines WHERE id = 2"), "True");
  EXPECT_EQ(Stored("SELECT flag FROM lines WHERE id = 2"), "Y");
  flag->SetState(cbGrayed);
  Query->Post();
  EXPECT_EQ(Stored("SELECT COALESCE(flag, 'null') FROM lines WHERE id = 2"), "null");
}

TEST_F(DBCheckBoxWubTest, ACallersClickCyclesLikeAPersonsAndFiresOnClickOnce) {
  TDBCheckBoxWub* settled = Place("settled", 10);  // the first line is settled
  Show();
  int clicks = 0;
  std::vector<TObject*> changed;
  settled->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
  const TWndMethod own = settled->GetWindowProc();
  settled->SetWindowProc(TWndMethod::FromFunction([&](TMessage& Message) {
    if (Message.Msg == CM_CHANGED) changed.push_back(reinterpret_cast<TObject*>(Message.LParam));
    own(Message);
  }));
  settled->Click();
  settled->SetWindowProc(TWndMethod());
  EXPECT_EQ(settled->GetState(), cbUnchecked);
  EXPECT_EQ(Query->GetState(), dsEdit);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(changed, std::vector<TObject*>{settled}) << "the change is announced to the control";
  Query->Post();
  EXPECT_EQ(Stored("SELECT settled FROM lines WHERE id = 1"), "False");
}

// The state a click shows is the one left in the field, also when OnClick raises: the error is
// reported once and leaving the box posts what it shows.
TEST_F(DBCheckBoxWubTest, AnOnClickThatRaisesLeavesTheStateShownToBePosted) {
  TDBCheckBoxWub* settled = Place("settled", 10);  // the first line is settled
  auto* other = Make<TEdit>(TRect(10, 60, 100, 81));
  std::vector<String> reported;
  App->SetOnException(
      TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported.push_back(E->GetMessage()); }));
  settled->SetOnClick(TNotifyEvent::FromFunction([](TObject*) { throw Exception("refused by the handler"); }));
  Show();
  Click(settled, 6, 8);
  EXPECT_EQ(reported, std::vector<String>{"refused by the handler"});
  EXPECT_EQ(settled->GetState(), cbUnchecked);
  other->SetFocus();
  Pump();
  EXPECT_EQ(Query->FieldByName("settled")->GetAsString(), "False");
  Query->Post();
  EXPECT_EQ(Stored("SELECT settled FROM lines WHERE id = 1"), "False");
}

TEST_F(DBCheckBoxWubTest, SpaceCyclesOnceAndAReadOnlyBoxRefuses) {
  TDBCheckBoxWub* settled = Place("settled", 10);
  Show();
  settled->SetFocus();
  Pump();
  Key(VK_SPACE);
  EXPECT_EQ(settled->GetState(), cbUnchecked);
  Key(VK_SPACE);
  EXPECT_EQ(settled->GetState(), cbChecked);
  Query->Cancel();
  settled->SetReadOnly(true);
  Key(VK_SPACE);
  Click(settled, 6, 8);
  EXPECT_EQ(settled->GetState(), cbChecked);
  EXPECT_EQ(Query->GetState(), dsBrowse);
}

TEST_F(DBCheckBoxWubTest, AnUnboundBoxStartsUncheckedWithFalseAndGrayedKeepsNull) {
  TDBCheckBoxWub* box = Place("", 10);
  box->SetAllowGrayed(true);
  Show();
  EXPECT_EQ(box->GetState(), cbUnchecked);
  EXPECT_EQ(box->GetDataLink()->GetUnboundValue(), Variant(false));
  struct Step {
    TCheckBoxState State;
    Variant Own;
  } steps[] = {{cbGrayed, Null()}, {cbChecked, Variant(true)}, {cbUnchecked, Variant(false)}};
  for (const Step& s : steps) {
    Click(box, 6, 8);
    box->GetDataLink()->UpdateRecord();
    EXPECT_EQ(box->GetState(), s.State);
    EXPECT_TRUE(SameVariantValues(box->GetDataLink()->GetUnboundValue(), s.Own)) << int(s.State);
  }
}

TEST_F(DBCheckBoxWubTest, SettingTheStateWithoutAFieldIsRefusedClearly) {
  TDBCheckBoxWub* box = Place("", 10);
  box->SetName("Box");
  box->SetDataField("settled");  // no data source
  EXPECT_RAISES_CONTAINING(box->SetChecked(true), EDatabaseError, "Box: no field to write into");
  EXPECT_EQ(box->GetState(), cbUnchecked);
}

TEST_F(DBCheckBoxWubTest, SpaceHeldDrawsTheGlyphPressedAndItsReleaseTogglesOnce) {
  TDBCheckBoxWub* box = Place("settled", 10);
  Show();
  box->SetFocus();
  Pump();
  std::vector<uint32_t> resting = Glyph(box);
  InjectKey(VK_SPACE, true);
  Pump();
  EXPECT_TRUE(box->GetSpaceDown());
  EXPECT_NE(Glyph(box), resting);
  EXPECT_EQ(box->GetState(), cbChecked);  // nothing changes until the release
  InjectKey(VK_SPACE, false);
  Pump();
  EXPECT_FALSE(box->GetSpaceDown());
  EXPECT_EQ(box->GetState(), cbUnchecked);
}

TEST_F(DBCheckBoxWubTest, TheMouseHeldOverTheBoxDrawsTheGlyphPressedAndAClickCyclesOnce) {
  TDBCheckBoxWub* box = Place("settled", 10);  // the first line is settled
  Show();
  box->SetFocus();
  Pump();
  int clicks = 0;
  box->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
  TPoint in = At(box, 6, 8), out = At(box, 6, 60);
  InjectMouse(in.X, in.Y, TMouseAction::Move);
  Pump();
  const std::vector<uint32_t> hot = Glyph(box);
  InjectMouse(in.X, in.Y, TMouseAction::LeftDown);
  Pump();
  const std::vector<uint32_t> held = Glyph(box);
  EXPECT_NE(held, hot) << "pressed while held";
  EXPECT_EQ(box->GetState(), cbChecked);
  InjectMouse(out.X, out.Y, TMouseAction::Move);
  Pump();
  EXPECT_NE(Glyph(box), held) << "held away from the box";
  InjectMouse(in.X, in.Y, TMouseAction::Move);
  Pump();
  EXPECT_EQ(Glyph(box), held) << "back over the box";
  InjectMouse(in.X, in.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(box->GetState(), cbUnchecked);
  EXPECT_EQ(clicks, 1);
  // Space presses the same way, each time it is held.
  for (TCheckBoxState after : {cbChecked, cbUnchecked}) {
    const std::vector<uint32_t> before = Glyph(box);
    InjectKey(VK_SPACE, true);
    Pump();
    EXPECT_NE(Glyph(box), before) << int(after);
    if (after == cbUnchecked) {
      EXPECT_EQ(Glyph(box), held) << "the mouse's pressed look";
    }
    InjectKey(VK_SPACE, false);
    Pump();
    EXPECT_EQ(box->GetState(), after);
  }
  EXPECT_EQ(clicks, 3);
}

TEST_F(DBCheckBoxWubTest, APressOnAnUnfocusedBoxFocusesItAndCyclesOnce) {
  TDBCheckBoxWub* first = Place("settled", 10);
  TDBCheckBoxWub* second = Place("settled", 40);
  Show();
  first->SetFocus();
  Pump();
  int clicks = 0;
  second->SetOnClick(TNotifyEvent::FromFunction([&](TObject*) { ++clicks; }));
  Click(second, 6, 8);
  EXPECT_TRUE(second->Focused());
  EXPECT_EQ(second->GetState(), cbUnchecked);
  EXPECT_EQ(clicks, 1);
}

TEST_F(DBCheckBoxWubTest, CancelModeLetsGoOfAPressWithoutAClick) {
  TDBCheckBoxWub* box = Place("settled", 10);
  Show();
  box->SetFocus();
  Pump();
  TPoint p = At(box, 6, 8);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
  Pump();
  ASSERT_TRUE(box->GetMouseCapture());
  box->Perform(WM_CANCELMODE);
  EXPECT_FALSE(box->GetMouseCapture());
  InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(box->GetState(), cbChecked);
  EXPECT_EQ(Query->GetState(), dsBrowse);
}

TEST_F(DBCheckBoxWubTest, ClassicBoxesFillTheirColourThemedOnesShowTheParent) {
  BOOL wasThemed = IsThemeActive();
  TDBCheckBoxWub* box = Place("", 10);
  box->SetCaption("");
  box->SetParentColor(false);
  box->SetColor(clYellow);
  Form->SetColor(clWhite);
  for (bool themed : {false, true}) {
    EnableTheming(themed);
    FlushButtonBitmapCache();
    Show();
    box->Invalidate();
    Pump();
    EXPECT_EQ(ControlPixel(box, 120, 3), themed ? ColorPixel(clWhite) : ColorPixel(clYellow)) << themed;
  }
  EnableTheming(wasThemed);
  FlushButtonBitmapCache();
}

TEST_F(DBCheckBoxWubTest, AlwaysShowBorderGivesAFlatGlyphItsActiveLookWithoutThemes) {
  BOOL wasThemed = IsThemeActive();
  EnableTheming(false);
  FlushButtonBitmapCache();
  TDBCheckBoxWub* box = Place("", 10);
  box->SetFlat(true);
  Show();
  Place("", 40)->SetFocus();
  Pump();
  std::vector<uint32_t> resting = Glyph(box);
  box->SetAlwaysShowBorder(true);
  Pump();
  EXPECT_NE(Glyph(box), resting);
  EnableTheming(TRUE);
  FlushButtonBitmapCache();
  box->Invalidate();
  box->SetAlwaysShowBorder(false);
  Pump();
  std::vector<uint32_t> themed = Glyph(box);
  box->SetAlwaysShowBorder(true);
  Pump();
  EXPECT_EQ(Glyph(box), themed);  // with visual styles the look is the theme's
  EnableTheming(wasThemed);
  FlushButtonBitmapCache();
}

TEST_F(DBCheckBoxWubTest, OnlyAnUnboundStateOtherThanUncheckedIsStored) {
  RegisterDBCtrlsWubClasses();
  TDBCheckBoxWub* bound = Place("settled", 10);
  TDBCheckBoxWub* own = Place("", 40);
  Show();
  EXPECT_EQ(WriteComponentToText(own).find("State"), String::npos);
  own->SetState(cbGrayed);
  own->SetAlwaysShowBorder(true);
  String text = WriteComponentToText(own);
  EXPECT_NE(text.find("State = cbGrayed"), String::npos) << text;
  EXPECT_NE(text.find("AlwaysShowBorder = True"), String::npos) << text;
  EXPECT_EQ(text.find(" Checked ="), String::npos) << text;
  EXPECT_EQ(text.find("ValueChecked"), String::npos) << text;          // the default
  EXPECT_EQ(WriteComponentToText(bound).find("State"), String::npos);  // checked, but the field's
  auto* read = dynamic_cast<TDBCheckBoxWub*>(CreateComponentFromText(text, Form));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetState(), cbGrayed);
  EXPECT_TRUE(read->GetAlwaysShowBorder());
}

TEST_F(DBCheckBoxWubTest, OnFarEasternSystemsTheInputMethodStaysOffAndCtl3DMakesTheWindowAgain) {
  TSysLocale saved = SysLocale;
  SysLocale.FarEast = true;
  TDBCheckBoxWub* box = Place("", 10);
  SysLocale = saved;
  EXPECT_EQ(box->GetImeMode(), imDisable);
  EXPECT_EQ(Place("", 40)->GetImeMode(), imDontCare);
  Show();
  HWND before = box->GetHandle();
  box->SetCtl3D(false);
  Pump();
  EXPECT_NE(box->GetHandle(), before);
}

}  // namespace

namespace {

// The caption's accelerator is underlined and its "&" not drawn: "S&ettled" paints as "Settled"
// with a short line under the e.
TEST_F(DBCheckBoxWubTest, TheCaptionsAcceleratorIsUnderlined) {
  Make<TEdit>(TRect(10, 70, 100, 91));  // the focus, so that neither box shows a focus rectangle
  TDBCheckBoxWub* plain = Place("", 10);
  TDBCheckBoxWub* marked = Place("", 40);
  marked->SetCaption("S&ettled");
  Show();
  std::vector<int> rows;
  int differing = 0;
  for (int y = 0; y < plain->GetHeight(); ++y)
    for (int x = 0; x < plain->GetWidth(); ++x)
      if (ControlPixel(plain, x, y) != ControlPixel(marked, x, y)) {
        ++differing;
        if (rows.empty() || rows.back() != y) rows.push_back(y);
      }
  EXPECT_EQ(rows.size(), 1u) << "one underline";
  EXPECT_GE(differing, 3);
  EXPECT_LE(differing, 10);
}

}  // namespace
