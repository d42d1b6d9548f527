// The data-aware edit's look and its stored form: the edit image, the height fitted to the font,
// the active look of its buttons, tooltips with the whole text, the cursor over buttons and image,
// the far-eastern and Middle-Eastern window adjustments, and what a form description keeps.

#include "grid/base/DBCtrlsWub.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/testing/TestLocale.h"
#include "platform/testing/TestPixels.h"
#include "tests/gridbase/OrdersFormFixture.h"
#include "tests/gridbase/SolidImages.h"

namespace {

class DBEditWubLookTest : public DBEditWubFormTest {
protected:
  TSysLocale savedLocale = SysLocale;

  void SetUp() override {
    FormTest::SetUp();
    RegisterDBCtrlsWubClasses();
    OpenLines("SELECT id, code, name, qty FROM lines ORDER BY id");
    Source->SetName("Source");
  }
  void TearDown() override {
    SysLocale = savedLocale;
    DBEditWubFormTest::TearDown();
  }
  static bool WindowReadOnly(TWinControl* c) { return GetWindowLong(c->GetHandle(), GWL_STYLE) & ES_READONLY; }
  static Integer TextHeight(TFont* Font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font->GetHandle());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
  }
};

TEST_F(DBEditWubLookTest, TheHeightFitsTheFontTheBorderAndATallerImage) {
  struct Case {
    bool Ctl3D, Flat;
    int Borders;  // SM_CYBORDER units
  } cases[] = {{true, false, 8}, {true, true, 6}, {false, false, 6}, {false, true, 4}};
  for (const Case& c : cases) {
    TDBEditWub* e = Place("", 10);
    e->SetCtl3D(c.Ctl3D);
    e->SetFlat(c.Flat);
    Show();
    e->GetFont()->SetSize(14);
    Pump();
    EXPECT_EQ(e->GetHeight(), GetSystemMetrics(SM_CYBORDER) * c.Borders + TextHeight(e->GetFont()))
        << c.Ctl3D << c.Flat;
    delete e;
  }
  TDBEditWub* e = Place("", 10);
  TImageList images(Form);
  images.SetWidth(8);
  images.SetHeight(40);
  e->SetImages(&images);
  Show();
  e->GetFont()->SetSize(9);
  Pump();
  EXPECT_EQ(e->GetHeight(), GetSystemMetrics(SM_CYBORDER) * 8 + 40);
  e->GetEditImage()->SetUseImageHeight(false);
  e->GetFont()->SetSize(10);
  Pump();
  EXPECT_EQ(e->GetHeight(), GetSystemMetrics(SM_CYBORDER) * 8 + TextHeight(e->GetFont()));
  // Without AutoSize the height is the user's.
  e->SetAutoSize(false);
  e->SetHeight(50);
  e->GetFont()->SetSize(20);
  Pump();
  EXPECT_EQ(e->GetHeight(), 50);
}

TEST_F(DBEditWubLookTest, TheEditImageTakesTheLeftEdgeAndFollowsTheText) {
  auto* images = new TImageList(Form);
  AddSolidImages(*images, {clRed, clLime, clBlue});
  TDBEditWub* e = Place("", 10);
  e->SetBorderStyle(bsNone);
  Show();
  e->SetImages(images);  // shows the image and makes the window again
  Pump();
  EXPECT_TRUE(e->GetEditImage()->GetVisible());
  EXPECT_EQ(e->GetImageWidth(), 12);
  EXPECT_EQ(e->GetEditImage()->GetImageIndex(), -1);  // a text value chooses no image by itself
  // The handler chooses by the text; assigning it refreshes the index.
  e->SetText("2");
  e->SetOnGetImageIndex(TGetImageIndexEventWub::FromFunction([e](TObject*, Integer& Index) {
    String text = e->GetText();
    Index = text.empty() ? -1 : text[0] - '0';
  }));
  Pump();
  EXPECT_EQ(e->GetEditImage()->GetImageIndex(), 2);
  int middle = e->GetClientHeight() / 2;
  EXPECT_EQ(WindowPixel(e->GetHandle(), 6, middle), PixelOf(clBlue));
  EXPECT_EQ(e->GetImageArea(), TRect(0, 0, 12, e->GetClientHeight()));
  // Typing changes the image.
  Focus(e);
  e->SelectAll();
  InjectText("1");
  Pump();
  EXPECT_EQ(e->GetEditImage()->GetImageIndex(), 1);
  EXPECT_EQ(WindowPixel(e->GetHandle(), 6, middle), PixelOf(clLime));
  // A press on the image places no caret.
  e->SetText("123456");
  e->SetSelStart(6);
  Click(e, 3, middle);
  EXPECT_EQ(e->GetSelStart(), 6);
  // The list going away takes the image with it.
  delete images;
  Pump();
  EXPECT_EQ(e->GetImages(), nullptr);
  EXPECT_EQ(e->GetImageWidth(), 0);
}

TEST_F(DBEditWubLookTest, TheButtonsLookActiveWithFocusMouseOrAlwaysShowBorder) {
  TDBEditWub* e = Place("name", 10);
  e->GetEditButtons()->Add();
  Show();
  TEditButtonControlWub* button = e->GetButtonControl(1);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->GetActive());
  TPoint over = At(e, 20, 5);
  InjectMouse(over.X, over.Y, TMouseAction::Move);
  RunIdle();
  EXPECT_TRUE(e->GetBorderActive());
  EXPECT_TRUE(button->GetActive());
  TPoint away = At(Other, 5, 5);
  InjectMouse(away.X, away.Y, TMouseAction::Move);
  RunIdle();
  EXPECT_FALSE(button->GetActive());
  Focus(e);
  EXPECT_TRUE(button->GetActive());
  Focus(Other);
  EXPECT_FALSE(button->GetActive());
  e->SetAlwaysShowBorder(true);
  EXPECT_TRUE(button->GetActive());
}

TEST_F(DBEditWubLookTest, TheCursorIsAnArrowOverTheButtonsAndTheImage) {
  TImageList images(Form);
  AddSolidImages(images, {clRed});
  TDBEditWub* e = Place("", 10);
  e->SetImages(&images);
  e->GetEditButtons()->Add();
  Show();
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  auto cursorAt = [&](int x) {
    TPoint p = At(e, x, 5);
    SetCursorPos(p.X, p.Y);
    SendMessage(e->GetHandle(), WM_SETCURSOR, WPARAM(e->GetHandle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  EXPECT_EQ(cursorAt(3), arrow);
  EXPECT_NE(cursorAt(60), arrow);
  // The buttons' area under a control of its own: the editor's answer for its own part of it.
  EXPECT_TRUE(PtInRect(e->GetButtonsArea(), TPoint(e->GetClientWidth() - 2, 5)));
}

TEST_F(DBEditWubLookTest, TooltipsShowTheWholeTextOnlyWhenItDoesNotFit) {
  TDBEditWub* e = Place("", 10);
  e->SetWidth(60);
  e->SetTooltips(true);
  e->SetHint("ordinary");
  Show();
  EXPECT_TRUE(e->TControl::GetShowHint());  // the control's switch: tooltips or its own hint
  EXPECT_FALSE(e->GetShowHint());
  auto ask = [&](THintInfo& Info) {
    Info.HintStr = "ordinary";
    Info.HintWindowClass = THintWindow::StaticClass();
    return e->Perform(CM_HINTSHOW, 0, LPARAM(&Info));
  };
  e->SetText("fits");
  THintInfo info;
  EXPECT_EQ(ask(info), 1);  // fits, and the own ShowHint is off: no hint
  e->SetShowHint(true);
  THintInfo ordinary;
  EXPECT_EQ(ask(ordinary), 0);
  EXPECT_EQ(ordinary.HintStr, "ordinary");
  e->SetText("a text far too long for sixty pixels");
  EXPECT_TRUE(e->TextDoesNotFit());

  // Through the application's hint, as a person resting the mouse on the editor sees it.
  e->GetFont()->SetSize(11);
  TPoint p = At(e, 20, 5);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  RunIdle();
  RunIdle();
  auto* tip = dynamic_cast<TToolTipsWindow*>(App->GetHintWindow());
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->GetCaption(), "a text far too long for sixty pixels");
  EXPECT_EQ(tip->GetFont()->GetSize(), 11);
  RECT window, hint;
  GetWindowRect(e->GetHandle(), &window);
  GetWindowRect(tip->GetHandle(), &hint);
  EXPECT_EQ(hint.Left, window.Left);
  EXPECT_EQ(hint.Top, window.Bottom);
}

TEST_F(DBEditWubLookTest, TheOwnShowHintFollowsTheParentUntilSet) {
  TDBEditWub* e = Place("", 10);
  Form->SetShowHint(true);
  EXPECT_TRUE(e->GetShowHint());
  EXPECT_TRUE(e->GetParentShowHint());
  e->SetTooltips(true);
  EXPECT_TRUE(e->GetParentShowHint());  // the tooltips switch is no choice of the user's
  e->SetShowHint(false);
  EXPECT_FALSE(e->GetParentShowHint());
  EXPECT_TRUE(e->TControl::GetShowHint());  // still on for the tooltips
  Form->SetShowHint(false);
  EXPECT_FALSE(e->GetShowHint());
}

TEST_F(DBEditWubLookTest, FarEasternSystemsLeaveAModifiableWindowEditableForTheInputMethod) {
  TDBEditWub* e = Place("name", 10);
  Show();
  Focus(e);
  EXPECT_TRUE(WindowReadOnly(e));
  Focus(Other);
  SysLocale.FarEast = true;
  Focus(e);
  EXPECT_FALSE(WindowReadOnly(e));
  e->SetSelLength(0);  // entering selected the text: the character goes in before it
  InjectText("字");
  Pump();
  EXPECT_EQ(e->GetText(), "字Part 1");
  EXPECT_EQ(Query->GetState(), dsEdit);
  e->SetReadOnly(true);
  Focus(Other);
  Focus(e);
  EXPECT_TRUE(WindowReadOnly(e));
}

TEST_F(DBEditWubLookTest, MiddleEasternSystemsGiveARightToLeftWindowItsReadingOrder) {
  TDBEditWub* e = Place("name", 10);
  e->SetBiDiMode(bdRightToLeft);
  Show();
  auto exStyle = [&] {
    e->Invalidate();
    UpdateWindow(e->GetHandle());
    return DWORD(GetWindowLong(e->GetHandle(), GWL_EXSTYLE));
  };
  EXPECT_FALSE(exStyle() & WS_EX_RTLREADING);
  const TSystemLocaleDirection rightToLeftLocale(true);
  Focus(e);
  DWORD style = exStyle();
  EXPECT_TRUE(style & WS_EX_RTLREADING);
  EXPECT_TRUE(style & WS_EX_LEFTSCROLLBAR);
  EXPECT_TRUE(style & WS_EX_RIGHT);  // left-aligned text mirrored: it starts at the right
  e->SetAlignment(taRightJustify);
  Focus(e);
  EXPECT_FALSE(exStyle() & WS_EX_RIGHT);
}

TEST_F(DBEditWubLookTest, AnExplicitMaskOutlivesTheFieldsAndIsTheOnlyOneStored) {
  Query->FieldByName("code")->SetEditMask("LL;0;_");
  TDBEditWub* byField = Place("code", 10);
  TDBEditWub* own = Place("code", 40);
  own->SetEditMask("L9;0;_");
  Show();
  EXPECT_EQ(byField->GetEditMask(), "LL;0;_");
  EXPECT_EQ(own->GetEditMask(), "L9;0;_");
  Query->Next();
  Pump();
  EXPECT_EQ(own->GetEditMask(), "L9;0;_");
  EXPECT_FALSE(byField->IsEditMaskStored());
  EXPECT_TRUE(own->IsEditMaskStored());
  // An unbound editor posts its text again under the new mask.
  TDBEditWub* unbound = Place("", 70);
  unbound->SetText("ab");
  unbound->SetEditMask(">LL;0;_");
  EXPECT_EQ(VarToStr(unbound->GetDataLink()->GetUnboundValue()), "AB");
}

TEST_F(DBEditWubLookTest, AFormKeepsTheUnboundTextTheMaskSetAndTheLookAndReadsThemBack) {
  TDBEditWub* bound = Make<TDBEditWub>("Bound", Form, TRect(10, 10, 200, 31));
  bound->SetDataSource(Source);
  bound->SetDataField("name");
  TDBEditWub* own = Make<TDBEditWub>("Own", Form, TRect(10, 40, 200, 61));
  own->SetText("自己的");
  own->SetFlat(true);
  own->SetTooltips(true);
  own->SetAlwaysShowBorder(true);
  own->SetWordWrap(true);
  own->SetEditMask("");
  TDBEditWub* empty = Make<TDBEditWub>("Empty", Form, TRect(10, 70, 200, 91));
  Show();
  String boundText = WriteComponentToText(bound), ownText = WriteComponentToText(own),
         emptyText = WriteComponentToText(empty);
  EXPECT_EQ(boundText.find("Text ="), String::npos) << boundText;  // the field's, not the form's
  EXPECT_NE(boundText.find("DataField = 'name'"), String::npos);
  EXPECT_EQ(boundText.find("EditMask"), String::npos);
  EXPECT_EQ(emptyText.find("Text ="), String::npos) << emptyText;
  for (const char* expected :
       {"Flat = True", "Tooltips = True", "AlwaysShowBorder = True", "WordWrap = True", "EditMask = ''"})
    EXPECT_NE(ownText.find(expected), String::npos) << expected << "\n" << ownText;

  delete own;
  auto* read = dynamic_cast<TDBEditWub*>(CreateComponentFromText(ownText, Form));
  ASSERT_NE(read, nullptr);
  read->SetParent(Form);
  EXPECT_EQ(read->GetText(), "自己的");
  EXPECT_EQ(VarToStr(read->GetDataLink()->GetUnboundValue()), "自己的");
  EXPECT_TRUE(read->GetFlat());
  EXPECT_TRUE(read->GetTooltips());
  EXPECT_TRUE(read->GetAlwaysShowBorder());
  EXPECT_TRUE(read->GetBorderActive());  // looked at again once the reading ended
  EXPECT_TRUE(read->IsEditMaskStored());
}

// The editor paints right-aligned text itself while unfocused; its buttons still paint over it.
TEST_F(DBEditWubLookTest, AnUnfocusedRightAlignedEditorStillShowsItsButtons) {
  TDBEditWub* e = Place("", 10);
  e->SetText("123.45");
  e->SetAlignment(taRightJustify);
  e->GetEditButton()->SetVisible(true);
  Show();
  Focus(Other);
  TEditButtonControlWub* button = e->GetButtonControl(0);
  int face = 0;
  for (int y = button->GetTop(); y < button->GetTop() + button->GetHeight(); ++y)
    for (int x = button->GetLeft(); x < button->GetLeft() + button->GetWidth(); ++x)
      if (WindowPixel(e->GetHandle(), x, y) != PixelOf(clWhite)) ++face;
  EXPECT_GT(face, button->GetWidth() * button->GetHeight() / 2) << "the button's face and arrow";
}

TEST_F(DBEditWubLookTest, LeavingAMaskedEditorPutsTheCaretTwoPlacesBackBeforeOnExit) {
  TDBEditWub* e = Place("", 10);
  e->SetEditMask("999999;1;_");
  Show();
  Focus(e);
  e->SetSelStart(0);
  e->SetSelLength(0);
  InjectText("1234");
  Pump();
  ASSERT_EQ(e->GetSelStart(), 4);
  Integer caretOnExit = -1;
  e->SetOnExit(TNotifyEvent::FromFunction([&](TObject*) { caretOnExit = e->GetSelStart(); }));
  Focus(Other);
  EXPECT_EQ(caretOnExit, 2);
  EXPECT_EQ(VarToStr(e->GetDataLink()->GetUnboundValue()), "1234__");
  e->SetOnExit(nullptr);
}

}  // namespace
