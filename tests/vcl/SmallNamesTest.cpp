// The smaller names of the class library that component families use: help type and keyword,
// the parent's background and the themed border under visual styles, OEM conversion, a list's
// scroll width, a form's colour key and default monitor, minimizing the application, the
// data-aware right-to-left rule, input methods by name and mode, and all of them read from a form
// description.

#include "platform/classes/Filer.h"
#include "platform/data/DB.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/windows/UxTheme.h"
#include "platform/testing/TestLocale.h"
#include "platform/testing/vcl/TestControls.h"
#include "tests/vcl/VclFixture.h"

namespace {

// A windowed control that only erases its background (with its colour).
class TPlainControl : public TWinControl {
public:
  using TWinControl::TWinControl;
  bool ClientEdge = false;

protected:
  void CreateParams(TCreateParams& Params) override {
    TWinControl::CreateParams(Params);
    if (ClientEdge) Params.ExStyle |= WS_EX_CLIENTEDGE;
  }
};

class SmallNamesTest : public VclTest {
protected:
  TForm* Form = nullptr;

  void SetUp() override {
    VclTest::SetUp();
    Form = TForm::CreateNew(App.get());
    Form->SetBounds(40, 40, 300, 200);
  }
  void TearDown() override {
    EnableTheming(TRUE);
    VclTest::TearDown();
  }
  TPlainControl* Plain(TColor color) {
    auto* c = new TPlainControl(Form);
    c->SetBounds(10, 10, 80, 50);
    c->SetColor(color);
    c->SetParentColor(false);
    c->SetParent(Form);
    return c;
  }
};

TEST_F(SmallNamesTest, HelpTypeFollowsTheHelpPropertySetLast) {
  auto* edit = new TEdit(Form);
  EXPECT_EQ(edit->GetHelpType(), htContext);
  edit->SetHelpKeyword("orders");
  EXPECT_EQ(edit->GetHelpType(), htKeyword);
  edit->SetHelpContext(120);
  EXPECT_EQ(edit->GetHelpType(), htContext);
  EXPECT_EQ(edit->GetHelpKeyword(), "orders");
  EXPECT_EQ(edit->GetHelpContext(), 120);
}

TEST_F(SmallNamesTest, ParentBackgroundShowsTheParentUnderVisualStyles) {
  Form->SetColor(clRed);
  TPlainControl* c = Plain(clBlue);
  Form->Show();
  Pump();
  TPoint middle = c->ClientToScreen({40, 25});
  EXPECT_EQ(ScreenPixel(Form->GetHandle(), middle), ColorPixel(clBlue));
  c->SetParentBackground(true);
  EXPECT_TRUE(c->GetControlStyle().Contains(csParentBackground));
  Pump();
  EXPECT_EQ(ScreenPixel(Form->GetHandle(), middle), ColorPixel(clRed));
  EnableTheming(FALSE);  // classic: the control's own colour again
  c->Invalidate();
  Pump();
  EXPECT_EQ(ScreenPixel(Form->GetHandle(), middle), ColorPixel(clBlue));
}

TEST_F(SmallNamesTest, NeedsBorderPaintDrawsTheThemedEditBorder) {
  TPlainControl* plain = Plain(clWhite);
  plain->ClientEdge = true;
  TPlainControl* themed = Plain(clWhite);
  themed->ClientEdge = true;
  themed->SetTop(100);
  themed->SetControlStyle(themed->GetControlStyle() << csNeedsBorderPaint);
  Form->Show();
  Pump();
  auto corner = [&](TWinControl* c) {
    RECT r{};
    GetWindowRect(c->GetHandle(), &r);
    return ScreenPixel(Form->GetHandle(), {r.Left, r.Top + 10});
  };
  EXPECT_EQ(corner(themed), 0x7F9DB9u);  // the look's edit border, RGB(127, 157, 185)
  EXPECT_EQ(corner(plain), ColorPixel(clBtnShadow));
  EnableTheming(FALSE);
  RedrawWindow(themed->GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(corner(themed), ColorPixel(clBtnShadow));
}

TEST_F(SmallNamesTest, OemConvertTurnsCharactersTheOemCodePageLacksIntoQuestionMarks) {
  auto* plain = new TEdit(Form);
  plain->SetParent(Form);
  auto* oem = new TEdit(Form);
  oem->SetTop(40);
  oem->SetParent(Form);
  oem->SetOEMConvert(true);
  Form->Show();
  Pump();
  EXPECT_TRUE(GetWindowLong(oem->GetHandle(), GWL_STYLE) & ES_OEMCONVERT);
  for (TEdit* e : {plain, oem}) {
    e->SetFocus();
    Pump();
    InjectText("a中ก");
    Pump();
  }
  EXPECT_EQ(plain->GetText(), "a中ก");
  EXPECT_EQ(oem->GetText(), "a中?");
}

// Choosing an input method by name or a conversion mode is a no-op on this desktop: whatever is
// asked, typed and composed text still arrives.
TEST_F(SmallNamesTest, InputMethodByNameAndModeLeaveTypingAsItWas) {
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  Form->Show();
  edit->SetFocus();
  Pump();
  SetImeName("No such input method");
  SetImeName(TImeName());
  String expected;
  for (TImeMode mode : {imDisable, imClose, imOpen, imDontCare, imChinese, imHanguel}) {
    SetImeMode(edit->GetHandle(), mode);
    TypeText("a中");
    Pump();
    expected += "a中";
    EXPECT_EQ(edit->GetText(), expected) << int(mode);
  }
  SetImeMode(nullptr, imDisable);
  EXPECT_EQ(edit->GetText(), expected);
}

TEST_F(SmallNamesTest, ScrollWidthShowsTheHorizontalBarAndSurvivesANewWindow) {
  auto* list = new TListBox(Form);
  list->SetBounds(10, 10, 100, 100);
  list->SetParent(Form);
  list->GetItems()->Add("a rather long line that does not fit the list's width");
  Form->Show();
  Pump();
  Integer fullHeight = list->GetClientHeight();
  list->SetScrollWidth(500);
  EXPECT_EQ(list->GetClientHeight(), fullHeight - GetSystemMetrics(SM_CYHSCROLL));
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  ASSERT_TRUE(GetScrollInfo(list->GetHandle(), SB_HORZ, &si));
  EXPECT_EQ(si.nMax, 499);
  list->SetBorderStyle(bsNone);  // a new window
  EXPECT_EQ(list->GetScrollWidth(), 500);
  list->SetScrollWidth(0);
  EXPECT_EQ(list->GetClientHeight(), fullHeight + 2 * GetSystemMetrics(SM_CYEDGE));
  EXPECT_THROW(list->SetScrollWidth(-1), ERangeError);
}

TEST_F(SmallNamesTest, TransparentColorDrivesTheLayeredColourKey) {
  Form->SetTransparentColorValue(clLime);
  Form->SetTransparentColor(true);
  Form->Show();
  Pump();
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetWindowLong(Form->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  ASSERT_TRUE(GetLayeredWindowAttributes(Form->GetHandle(), &key, &alpha, &flags));
  EXPECT_EQ(key, RGB(0, 255, 0));
  EXPECT_EQ(flags, DWORD(LWA_COLORKEY));
  Form->SetTransparentColorValue(clFuchsia);
  Form->SetAlphaBlendValue(128);
  Form->SetAlphaBlend(true);
  ASSERT_TRUE(GetLayeredWindowAttributes(Form->GetHandle(), &key, &alpha, &flags));
  EXPECT_EQ(key, RGB(255, 0, 255));
  EXPECT_EQ(alpha, 128);
  EXPECT_EQ(flags, DWORD(LWA_COLORKEY | LWA_ALPHA));
  Form->SetAlphaBlend(false);
  Form->SetTransparentColor(false);
  EXPECT_FALSE(GetWindowLong(Form->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

class DefaultMonitorTest : public SmallNamesTest {
protected:
  TForm* Main = nullptr;
  void SetUp() override {
    SmallNamesTest::SetUp();
    SetMonitors({{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 738}}, {RECT{1024, 0, 2048, 768}, RECT{1024, 0, 2048, 738}}});
    App->CreateForm(Main);
    Main->SetBounds(1100, 100, 400, 300);  // on the second monitor
    Main->Show();
    Pump();
  }
  void TearDown() override {
    SetMonitors({{RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 738}}});
    SmallNamesTest::TearDown();
  }
};

TEST_F(DefaultMonitorTest, AFormIsPlacedOnTheMonitorItNames) {
  struct Case {
    TDefaultMonitor Monitor;
    TPosition Position;
    Integer Left;
  } cases[] = {
      {dmDesktop, poDesigned, 50},
      {dmPrimary, poDesigned, 50},
      {dmMainForm, poDesigned, 1074},
      {dmActiveForm, poDesigned, 1074},
      {dmMainForm, poScreenCenter, 1024 + (1024 - 300) / 2},
      {dmDesktop, poScreenCenter, (1024 - 300) / 2},
  };
  for (const Case& c : cases) {
    TForm* f = TForm::CreateNew(App.get());
    f->SetBounds(50, 60, 300, 200);
    f->SetDefaultMonitor(c.Monitor);
    f->SetPosition(c.Position);
    f->Show();
    Pump();
    EXPECT_EQ(f->GetLeft(), c.Left) << int(c.Monitor) << " " << int(c.Position);
    delete f;
    SetActiveWindow(Main->GetHandle());
    Pump();
  }
}

TEST_F(SmallNamesTest, MinimizeAndRestoreTheApplication) {
  TForm* main = nullptr;
  App->CreateForm(main);
  main->Show();
  Form->Show();
  Pump();
  int minimized = 0, restored = 0;
  App->SetOnMinimize(TNotifyEvent::FromFunction([&](TObject*) { ++minimized; }));
  App->SetOnRestore(TNotifyEvent::FromFunction([&](TObject*) { ++restored; }));
  App->Minimize();
  App->Minimize();
  EXPECT_TRUE(App->IsMinimized());
  EXPECT_TRUE(IsIconic(main->GetHandle()));
  EXPECT_FALSE(IsWindowVisible(Form->GetHandle()));
  EXPECT_EQ(minimized, 1);
  App->Restore();
  App->Restore();
  EXPECT_FALSE(App->IsMinimized());
  EXPECT_FALSE(IsIconic(main->GetHandle()));
  EXPECT_TRUE(IsWindowVisible(main->GetHandle()));
  EXPECT_TRUE(IsWindowVisible(Form->GetHandle()));
  EXPECT_EQ(restored, 1);
}

TEST_F(SmallNamesTest, DataAwareRightToLeftOnlyOnMiddleEastLocalesAndNotForNumbers) {
  TSysLocale saved = SysLocale;
  auto* edit = new TEdit(Form);
  TStringField text(nullptr);
  TIntegerField number(nullptr);
  EXPECT_TRUE(OkToChangeFieldAlignment(nullptr, taLeftJustify));
  EXPECT_TRUE(OkToChangeFieldAlignment(&text, taLeftJustify));
  EXPECT_FALSE(OkToChangeFieldAlignment(&number, taRightJustify));
  SysLocale = GetSysLocale("ar_SA");
  edit->SetBiDiMode(bdRightToLeft);
  EXPECT_TRUE(DBUseRightToLeftAlignment(edit, &text));
  EXPECT_TRUE(DBUseRightToLeftAlignment(edit, nullptr));
  EXPECT_FALSE(DBUseRightToLeftAlignment(edit, &number));
  edit->SetBiDiMode(bdRightToLeftReadingOnly);
  EXPECT_FALSE(DBUseRightToLeftAlignment(edit, &text));
  edit->SetBiDiMode(bdRightToLeft);
  SysLocale = GetSysLocale("zh_CN");
  EXPECT_FALSE(DBUseRightToLeftAlignment(edit, &text));
  SysLocale = saved;
}

// A right-to-left BiDiMode mirrors a control's layout only on a system locale that writes right
// to left; only bdRightToLeft mirrors it there.
TEST_F(SmallNamesTest, RightToLeftAlignmentOnlyOnAMiddleEasternLocale) {
  auto* edit = new TEdit(Form);
  const struct {
    bool RightToLeftLocale;
    TBiDiMode Mode;
    bool Aligned;
  } cases[] = {
      {true, bdRightToLeft, true},         {false, bdRightToLeft, false},
      {true, bdRightToLeftNoAlign, false}, {true, bdRightToLeftReadingOnly, false},
      {true, bdLeftToRight, false},        {false, bdLeftToRight, false},
  };
  for (const auto& c : cases) {
    const TSystemLocaleDirection locale(c.RightToLeftLocale);
    edit->SetBiDiMode(c.Mode);
    EXPECT_EQ(edit->UseRightToLeftAlignment(), c.Aligned)
        << "locale right to left " << c.RightToLeftLocale << ", mode " << int(c.Mode);
  }
}

TEST_F(SmallNamesTest, DescriptionsSettingTheNewPropertiesLoadAndWriteBack) {
  const String description = R"(object Fixture: TForm
  Left = 10
  Top = 10
  Width = 300
  Height = 200
  DefaultMonitor = dmDesktop
  TransparentColor = True
  TransparentColorValue = clLime
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 100
    Height = 21
    HelpKeyword = 'orders'
    HelpType = htKeyword
    OEMConvert = True
    TabOrder = 0
  end
  object List1: TListBox
    Left = 8
    Top = 40
    Width = 100
    Height = 60
    ScrollWidth = 300
    TabOrder = 1
  end
  object Panel1: TPanel
    Left = 120
    Top = 8
    Width = 100
    Height = 60
    HelpContext = 5
    ParentBackground = True
    TabOrder = 2
  end
end
)";
  TForm* form = TForm::CreateNew(App.get());
  ReadComponentFromText(description, form);
  EXPECT_EQ(form->GetDefaultMonitor(), dmDesktop);
  EXPECT_TRUE(form->GetTransparentColor());
  EXPECT_EQ(form->GetTransparentColorValue(), clLime);
  auto* edit = static_cast<TEdit*>(form->FindComponent("Edit1"));
  EXPECT_EQ(edit->GetHelpKeyword(), "orders");
  EXPECT_EQ(edit->GetHelpType(), htKeyword);
  EXPECT_TRUE(edit->GetOEMConvert());
  EXPECT_EQ(static_cast<TListBox*>(form->FindComponent("List1"))->GetScrollWidth(), 300);
  auto* panel = static_cast<TPanel*>(form->FindComponent("Panel1"));
  EXPECT_TRUE(panel->GetParentBackground());
  EXPECT_EQ(panel->GetHelpContext(), 5);
  EXPECT_EQ(panel->GetHelpType(), htContext);
  String written = WriteComponentToText(form);
  delete form;
  TForm* copy = TForm::CreateNew(App.get());
  ReadComponentFromText(written, copy);
  EXPECT_EQ(WriteComponentToText(copy), written);
}

}  // namespace
