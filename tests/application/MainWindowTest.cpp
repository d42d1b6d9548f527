// The main window as the program makes it: its parts as described, the login shown once when it
// is first activated, the exit question, and its pictures after an administrator's and a
// viewer's login.
#include "application/DatabaseBackup.h"
#include "application/U_AppData.h"
#include "application/U_process_info.h"
#include "platform/rtl/DateTime.h"
#include "tests/Screenshots.h"
#include "tests/application/MainWindowFixture.h"

namespace {

std::vector<String> ButtonCaptions(TfepHeader* Header) {
  std::vector<String> captions;
  for (Integer i = 0; TfepButton* b = Header->GetButtonByIndex(i); ++i) captions.push_back(b->GetCaption());
  return captions;
}

// The status bar's date panel in the main window's picture: it differs from day to day.
RECT DatePanelInWindow() {
  RECT panel{}, window{};
  SendMessage(F_main->StatusBar1->GetHandle(), SB_GETRECT, 2, LPARAM(&panel));
  const TPoint topLeft = F_main->StatusBar1->ClientToScreen({panel.Left, panel.Top});
  GetWindowRect(F_main->GetHandle(), &window);
  const LONG x = topLeft.X - window.Left, y = topLeft.Y - window.Top;
  return RECT{x, y, x + panel.Right - panel.Left, y + panel.Bottom - panel.Top};
}

}  // namespace

TEST_F(MainWindowTest, TheMainWindowIsBuiltAsDescribed) {
  EXPECT_EQ(F_main->GetCaption(), "Korvane");
  EXPECT_EQ(F_main->GetWindowState(), wsMaximized);
  EXPECT_EQ(F_main->GetColor(), clBackground);
  EXPECT_EQ(F_main->GetMenu(), F_main->MainMenu1);

  struct Tool {
    TToolButton* button;
    const char* caption;
    TToolButtonStyle style;
    bool visible;
  };
  const Tool tools[] = {
      {F_main->ToolButton1, "加工单输入", tbsButton, true}, {F_main->ToolButton2, "到货查询", tbsButton, true},
      {F_main->ToolButton7, "在制品", tbsButton, false},    {F_main->ToolButton3, "", tbsDivider, true},
      {F_main->ToolButton4, "操作员设置", tbsButton, true}, {F_main->ToolButton5, "", tbsSeparator, true},
      {F_main->ToolButton8, "数据备份", tbsButton, true},   {F_main->ToolButton6, "退出系统", tbsButton, true}};
  TToolBar* bar = F_main->ToolBar1;
  ASSERT_EQ(bar->GetButtonCount(), 8);
  for (Integer i = 0; i < 8; ++i) {
    SCOPED_TRACE(tools[i].caption);
    EXPECT_EQ(bar->GetButton(i), tools[i].button);
    EXPECT_EQ(tools[i].button->GetCaption(), tools[i].caption);
    EXPECT_EQ(tools[i].button->GetStyle(), tools[i].style);
    EXPECT_EQ(tools[i].button->GetVisible(), tools[i].visible);
  }
  EXPECT_EQ(bar->GetButtonWidth(), 67);
  EXPECT_EQ(bar->GetButtonHeight(), 50);
  EXPECT_TRUE(bar->GetShowCaptions());
  EXPECT_EQ(bar->GetImages(), F_main->ImageList1);
  EXPECT_EQ(F_main->ImageList1->GetCount(), 9);

  TZembar* nav = F_main->Zembar1;
  EXPECT_EQ(nav->GetAlign(), alLeft);
  EXPECT_EQ(nav->GetActiveIndex(), 1);
  ASSERT_EQ(nav->GetHeaderCount(), 2);
  EXPECT_EQ(nav->GetHeaderByIndex(0)->GetCaption(), "基础数据");
  EXPECT_EQ(ButtonCaptions(nav->GetHeaderByIndex(0)), (std::vector<String>{"基础设置", "员工设置"}));
  EXPECT_EQ(nav->GetHeaderByIndex(1)->GetCaption(), "外协系统");
  EXPECT_EQ(ButtonCaptions(nav->GetHeaderByIndex(1)), (std::vector<String>{"加工单", "选择查询", "到货查询"}));
  EXPECT_EQ(nav->GetHeaderByIndex(2), nullptr);

  TMenuItem* items = F_main->MainMenu1->GetItems();
  ASSERT_EQ(items->GetCount(), 3);
  EXPECT_EQ(items->GetItem(0)->GetCaption(), "【基础数据&I】");
  EXPECT_EQ(items->GetItem(0)->GetItem(0), F_main->N2);
  EXPECT_EQ(F_main->N2->GetCaption(), "外协单位");
  EXPECT_EQ(items->GetItem(1)->GetCaption(), "【外协系统&R】");
  EXPECT_EQ(items->GetItem(1)->GetItem(0)->GetCaption(), "新增加工单");
  EXPECT_EQ(items->GetItem(1)->GetItem(1)->GetCaption(), "选择查询");
  EXPECT_EQ(items->GetItem(1)->GetItem(2)->GetCaption(), "到货查询");
  EXPECT_EQ(items->GetItem(2), F_main->N1);
  EXPECT_EQ(F_main->N1->GetCaption(), "〖退出系统&X〗");

  TStatusPanels* panels = F_main->StatusBar1->GetPanels();
  ASSERT_EQ(panels->GetCount(), 4);
  const Integer widths[] = {140, 60, 150, 50};
  for (Integer i = 0; i < 4; ++i) EXPECT_EQ(panels->GetItem(i)->GetWidth(), widths[i]);

  EXPECT_EQ(F_main->Image1->GetAlign(), alClient);
  EXPECT_TRUE(F_main->Image1->GetStretch());
  EXPECT_GT(F_main->Image1->GetPicture()->GetWidth(), 0);
}

// Every screen is built: no command is left disabled for want of one.
TEST_F(MainWindowTest, EveryCommandHasItsScreen) {
  for (TToolButton* b : {F_main->ToolButton1, F_main->ToolButton2, F_main->ToolButton7, F_main->ToolButton4,
                         F_main->ToolButton8, F_main->ToolButton6})
    EXPECT_TRUE(IsCommandAvailable(b)) << b->GetCaption();
  for (TMenuItem* m : {F_main->N2, F_main->N4, F_main->N5, F_main->N6, F_main->N1})
    EXPECT_TRUE(IsCommandAvailable(m)) << m->GetCaption();
  for (Integer h = 0; h < 2; ++h)
    for (Integer i = 0; TfepButton* button = F_main->Zembar1->GetHeaderByIndex(h)->GetButtonByIndex(i); ++i)
      EXPECT_TRUE(IsCommandAvailable(button)) << button->GetCaption();
}

TEST_F(MainWindowTest, TheSummaryQueryOpensFromTheBarAndTheMenuWithCopyDisabled) {
  StartWith(LoginSteps(kViewerName, "Pw"));   // a viewer may look
  std::vector<std::pair<bool, bool>> opened;  // whether the summary query opened, with "复制" enabled
  TDialogScript script;
  auto record = [&](HWND Dialog) {
    opened.push_back({Dialog == F_process_find->GetHandle(), F_process_find->BitBtn9->GetEnabled()});
    PostMessage(Dialog, WM_CLOSE, 0, 0);
  };
  script.Answer(record);
  script.Answer(record);

  F_process_find->BitBtn9->SetEnabled(true);  // as order entry's "选择" leaves it
  const TRect button = F_main->Zembar1->GetHeaderByIndex(1)->GetButtonByIndex(1)->GetButtonRect();
  InjectClickAt(F_main->Zembar1->ClientToScreen({(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2}));
  Pump();
  F_process_find->BitBtn9->SetEnabled(true);
  InjectKey(VK_MENU, true);  // 【外协系统&R】, then its second item, 选择查询
  InjectPress('R');
  InjectKey(VK_MENU, false);
  InjectPress(VK_DOWN);
  InjectPress(VK_RETURN);
  Pump();

  ASSERT_EQ(opened.size(), 2u);
  for (const auto& [summary, copyEnabled] : opened) {
    EXPECT_TRUE(summary);
    EXPECT_FALSE(copyEnabled);
  }
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(MainWindowTest, TheThreeOrderCommandsOpenANewOrderFormThatGoesWhenClosed) {
  StartWith(LoginSteps(kOperatorName, "abc"));
  std::vector<String> opened;  // the number each new order form showed
  TDialogScript script;
  for (int i = 0; i < 3; ++i) {
    script.Answer([&](HWND Dialog) {
      opened.push_back(F_process_info && F_process_info->GetHandle() == Dialog ? F_process_info->Edit1->GetText()
                                                                               : String("?"));
      PostMessage(Dialog, WM_CLOSE, 0, 0);
    });
    script.ClickMessageBox(IDNO);  // "是否保存当前的数据？": the new order is left
  }
  ClickOn(F_main->ToolButton1);
  F_main->Zembar1->GetHeaderByIndex(1)->GetButtonByIndex(0)->Click();
  Pump();
  F_main->N4Click(F_main->N4);
  Pump();
  const std::vector<String> expected(3, FormatBillNo(Date(), 1));
  EXPECT_EQ(opened, expected) << "nothing was saved, so each peeks the same number";
  EXPECT_EQ(F_process_info, nullptr) << "freed when closed";
  for (size_t i = 1; i < script.GetBoxes().size(); i += 2) EXPECT_EQ(script.GetBoxes()[i].Text, SaveOnCloseQuestion);
  EXPECT_TRUE(script.GetFailures().empty());
}

// A screen made for one use whose showing fails (the table it reads cannot be read) is reported
// once and goes: no hidden half-made form piles up however often it is tried, and the next try
// that can show the order form shows it.
TEST_F(MainWindowTest, AOneUseScreenThatCannotBeShownLeavesNothingBehind) {
  StartWith(LoginSteps(kAdministratorName, ""));
  F_main->Zembar1->SetActiveHeader(F_main->Zembar1->GetHeaderByIndex(0));  // 基础数据 open
  PumpFor(500);
  struct Case {
    const char* table;  // what the screen reads as it shows
    std::function<void()> open;
    std::function<bool(TComponent*)> isScreen;
    std::function<TForm*()> named;  // the screen's global reference
  };
  const Case cases[] = {
      {"外协加工编号", [this] { ClickOn(F_main->ToolButton1); },
       [](TComponent* C) { return dynamic_cast<TF_process_info*>(C) != nullptr; }, [] { return F_process_info; }},
      {"password1",  // 基础数据 → 员工设置
       [] {
         const TRect r = F_main->Zembar1->GetHeaderByIndex(0)->GetButtonByIndex(1)->GetButtonRect();
         InjectClickAt(F_main->Zembar1->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
       },
       [](TComponent* C) { return dynamic_cast<TF_user*>(C) != nullptr; }, [] { return F_user; }},
  };
  TDialogScript script;
  int reported = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    auto screens = [&] {
      int count = 0;
      for (Integer i = 0; i < F_main->GetComponentCount(); ++i) count += c.isScreen(F_main->GetComponent(i));
      return count;
    };
    DataModule1->ADOConnection1->Execute(String("alter table ") + c.table + " rename to away");
    reported = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
      script.Answer([&reported](HWND Dialog) {
        ++reported;
        PostMessage(Dialog, WM_CLOSE, 0, 0);
      });
      c.open();
      Pump();
      ASSERT_EQ(reported, attempt + 1) << "each failure is reported once";
      EXPECT_EQ(screens(), 0) << "attempt " << attempt;
      EXPECT_EQ(c.named(), nullptr);
    }
    DataModule1->ADOConnection1->Execute(String("alter table away rename to ") + c.table);
  }
  String shown;
  script.Answer([&](HWND Dialog) {
    if (F_process_info && F_process_info->GetHandle() == Dialog) shown = F_process_info->Edit1->GetText();
    PostMessage(Dialog, WM_CLOSE, 0, 0);
  });
  script.ClickMessageBox(IDNO);  // "是否保存当前的数据？"
  ClickOn(F_main->ToolButton1);
  Pump();
  EXPECT_EQ(shown, FormatBillNo(Date(), 1));
  EXPECT_EQ(F_process_info, nullptr);
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(MainWindowTest, AStrayOrderCommandIsRefusedToAViewer) {
  StartWith(LoginSteps(kViewerName, "Pw"));
  EXPECT_FALSE(F_main->ToolButton1->GetEnabled());
  TDialogScript script;
  script.ClickMessageBox(IDOK);
  EXPECT_THROW(F_main->ToolButton1Click(nullptr), EAbort);
  EXPECT_EQ(F_process_info, nullptr);
  ASSERT_EQ(script.GetBoxes().size(), 1u);
  EXPECT_EQ(script.GetBoxes()[0].Text, NoDataChangeText);
}

// However a viewer opens the arrival query (the tool button shows the one made at start-up, the
// menu 外协系统 → 到货查询 makes a new one), its grid with the arrival menus and "默认" are disabled.
TEST_F(MainWindowTest, AViewerFindsTheArrivalQueryClosedToChangesEitherWayIn) {
  StartWith(LoginSteps(kViewerName, "Pw"));
  struct Seen {
    TF_process_remember* form;
    bool grid, defaults;
  };
  std::vector<Seen> seen;
  TDialogScript script;
  for (int i = 0; i < 2; ++i)
    script.Answer([&](HWND Dialog) {
      TF_process_remember* form = F_process_remember;
      seen.push_back({form, form->DBGridWub1->GetEnabled(), form->BitBtn9->GetEnabled()});
      PostMessage(Dialog, WM_CLOSE, 0, 0);
    });
  ClickOn(F_main->ToolButton2);
  InjectKey(VK_MENU, true);  // 【外协系统&R】, then its third item, 到货查询
  InjectPress('R');
  InjectKey(VK_MENU, false);
  InjectPress(VK_DOWN);
  InjectPress(VK_DOWN);
  InjectPress(VK_RETURN);
  Pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].form, seen[1].form) << "the menu makes a screen of its own";
  for (const Seen& s : seen) {
    EXPECT_FALSE(s.grid);
    EXPECT_FALSE(s.defaults);
  }
  EXPECT_TRUE(script.GetFailures().empty());
  // The two screens' grids keep footer sums over the one shared dataset; the screens go in the
  // order they came, which must leave nothing of either behind.
  delete seen[0].form;
  delete seen[1].form;
}

TEST_F(MainWindowTest, StaffSettingsOpensTheOperatorListForAnAdministratorOnly) {
  StartWith(LoginSteps(kAdministratorName, ""));
  String caption;
  TDialogScript script;
  script.Answer([&](HWND Dialog) {
    caption = F_user ? F_user->GetCaption() : String();
    PostMessage(Dialog, WM_CLOSE, 0, 0);
  });
  F_main->Zembar1->GetHeaderByIndex(0)->GetButtonByIndex(1)->Click();  // as the bar does for a click
  Pump();
  EXPECT_EQ(caption, "操作员设置");
  EXPECT_EQ(F_user, nullptr);  // freed when closed
  EXPECT_EQ(GetCurrentOperator().Name, kAdministratorName);
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(MainWindowTest, AStrayStaffSettingsCommandIsRefusedToAnOperator) {
  StartWith(LoginSteps(kOperatorName, "abc"));
  EXPECT_FALSE(F_main->Zembar1->GetHeaderByIndex(0)->GetButtonByIndex(1)->GetEnabled());
  TDialogScript script;
  script.ClickMessageBox(IDOK);
  EXPECT_THROW(F_main->Zembar1Headers0Buttons1Click(nullptr), EAbort);
  EXPECT_EQ(F_user, nullptr);
  ASSERT_EQ(script.GetBoxes().size(), 1u);
  EXPECT_EQ(script.GetBoxes()[0].Text, NotAdministratorText);
}

TEST_F(MainWindowTest, TheBackupButtonAsksFirstAndDoesNothingOnNo) {
  StartWith(LoginSteps(kViewerName, "Pw"));  // a viewer may back up: it changes no data
  ASSERT_TRUE(F_main->ToolButton8->GetEnabled());
  TDialogScript script;
  script.ClickMessageBox(IDNO);
  ClickOn(F_main->ToolButton8);
  ASSERT_EQ(script.GetBoxes().size(), 1u);
  EXPECT_EQ(script.GetBoxes()[0].Text, BackupQuestionText);
  EXPECT_TRUE(script.GetFailures().empty());  // no file dialog followed
}

TEST_F(MainWindowTest, TheLoginAppearsOnceWhenTheMainWindowIsFirstActivated) {
  StartWith(LoginSteps(kAdministratorName, ""));
  EXPECT_TRUE(F_main->IsLoginShown());
  EXPECT_FALSE(F_load->GetVisible());
  EXPECT_EQ(F_main->StatusBar1->GetPanels()->GetItem(0)->GetText(), String("  当前用户：") + kAdministratorName);
  EXPECT_EQ(GetActiveWindow(), F_main->GetHandle());

  // Coming back from a modal screen activates the main window again, without a new login.
  TDialogScript script;
  script.Answer([](HWND Dialog) { PostMessage(Dialog, WM_CLOSE, 0, 0); });
  std::unique_ptr<TForm> screen(TForm::CreateNew(App.get()));
  screen->SetBorderStyle(bsDialog);
  screen->ShowModal();
  Pump();
  EXPECT_EQ(GetActiveWindow(), F_main->GetHandle());
  EXPECT_FALSE(F_load->GetVisible());
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(MainWindowTest, ExitAsksAndEndsTheProgramOnlyOnYes) {
  StartWith(LoginSteps(kAdministratorName, ""));
  TDialogScript script;
  script.ClickMessageBox(IDNO);
  ClickOn(F_main->ToolButton6);
  EXPECT_FALSE(App->GetTerminated());
  EXPECT_TRUE(F_main->GetVisible());
  script.ClickMessageBox(IDYES);
  InjectKey(VK_MENU, true);  // the menu's 〖退出系统&X〗
  InjectPress('X');
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_TRUE(App->GetTerminated());
  ASSERT_EQ(script.GetBoxes().size(), 2u);
  for (const TMessageBoxContent& box : script.GetBoxes()) {
    EXPECT_EQ(box.Text, "您将要退出本系统！确认是否继续？");
    EXPECT_EQ(box.Caption, "询问");
    EXPECT_EQ(box.Flags & MB_ICONMASK, UINT(MB_ICONQUESTION));
    EXPECT_EQ(box.Flags & MB_TYPEMASK, UINT(MB_YESNO));
  }
  EXPECT_TRUE(script.GetFailures().empty());
}

TEST_F(MainWindowTest, PictureOfTheLoginDialog) {
  StartWith({[] { EXPECT_TRUE(MatchesReference(F_load->GetHandle(), "login-dialog.png")); },
             [] { InjectClickOn(F_load->BitBtn2); }});
}

TEST_F(MainWindowTest, PictureOfTheMainWindowAfterAnAdministratorsLogin) {
  StartWith(LoginSteps(kAdministratorName, ""));
  EXPECT_TRUE(MatchesReference(F_main->GetHandle(), "main-window-administrator.png", {DatePanelInWindow()}));
}

TEST_F(MainWindowTest, PictureOfTheMainWindowAfterAViewersLogin) {
  MakeEveryCommandAvailable();  // as with every screen built, so that the role shows
  StartWith(LoginSteps(kViewerName, "Pw"));
  EXPECT_TRUE(MatchesReference(F_main->GetHandle(), "main-window-viewer.png", {DatePanelInWindow()}));
}

// The main window restored so small that the arrival query's height, its background's height
// less 70, comes out negative: the query still opens tall enough for its caption, a click on its
// close box ends it, and the main window takes input again.
TEST_F(MainWindowTest, TheArrivalQueryOverATinyMainWindowClosesByItsCloseBox) {
  StartWith(LoginSteps(kOperatorName, "abc"));
  F_main->SetWindowState(wsNormal);
  F_main->SetBounds(0, 0, 420, 160);
  Pump();
  ASSERT_LT(F_main->Image1->GetHeight(), 70);
  RECT shown{};
  bool clicked = false, closedByAltF4 = false;
  // The close box where the caption shows it: right of the caption, half its height. Should the
  // click miss, the next wait ends the screen as Alt+F4 would, so that the test goes on.
  Backend.SetOnWait([&] {
    if (!clicked) {
      clicked = true;
      GetWindowRect(F_process_remember->GetHandle(), &shown);
      const int edge = GetSystemMetrics(SM_CXFRAME);
      InjectClickAt({shown.Right - edge - GetSystemMetrics(SM_CXSIZE) / 2 - 2,
                     shown.Top + edge + GetSystemMetrics(SM_CYCAPTION) / 2});
    } else if (!closedByAltF4 && F_process_remember->GetVisible()) {
      closedByAltF4 = true;
      PostMessage(F_process_remember->GetHandle(), WM_CLOSE, 0, 0);
    }
  });
  ClickOn(F_main->ToolButton2);
  Pump();
  Backend.SetOnWait(nullptr);
  EXPECT_TRUE(clicked);
  EXPECT_GE(shown.Bottom - shown.Top, GetSystemMetrics(SM_CYMINTRACK));
  EXPECT_GE(shown.Right - shown.Left, GetSystemMetrics(SM_CXMINTRACK));
  EXPECT_FALSE(closedByAltF4) << "the close box was out of reach";
  EXPECT_FALSE(F_process_remember->GetVisible());
  EXPECT_TRUE(IsWindowEnabled(F_main->GetHandle()));
}

// ---- the program ending while a screen holds what the clerk typed ----

namespace {

// A saved line of the last three months, nothing arrived yet, as the arrival query and the
// work-in-progress list list it.
void AddSavedLine(TADOConnection* Connection) {
  Connection->Execute(
      "INSERT INTO 外协件加工统计表 (编号, 零件图号, 数量, 单价, 总价, 加工单位, 发货日期, 制表人, [1st到货数量], "
      "[2nd到货数量], [3rd到货数量], 累计到货数量, 剩余累计, 到货状况, 两清状况, 计划单价, 计划总价) VALUES "
      "('A1', 'P-1', 10, 2, 20, '华东机械', '" +
      DateTimeToISO(DateOf(Date()) - 3) + "', '张三', 0, 0, 0, 0, 10, '否', 0, 0, 0)");
}

}  // namespace

class ProgramEndTest : public MainWindowTest {
protected:
  TADOConnection* Connection = nullptr;

  void SetUp() override {
    MainWindowTest::SetUp();
    Connection = Connect(Database);
    AddSavedLine(Connection);
    StartWith(LoginSteps(kOperatorName, "abc"));
  }

  // Opens a screen and, while it runs, takes the person's steps, one each time its loop waits.
  void WhileOpen(const std::function<void()>& Open, std::vector<std::function<void()>> Steps) {
    size_t next = 0;
    Backend.SetOnWait([&] {
      if (next < Steps.size()) Steps[next++]();
    });
    Open();
    Pump();
    Backend.SetOnWait(nullptr);
    EXPECT_EQ(next, Steps.size()) << "steps the screen's loop did not take";
  }
  // A click on the cell in RawCol of the grid's current line turns editing on, a second one (not a
  // double click) makes the cell current; then Text is typed into it, not left.
  std::vector<std::function<void()>> TypeIntoCell(TDBGridWub* Grid, Integer RawCol, const String& Text) {
    auto click = [Grid, RawCol] {
      const TRect r = Grid->CellRect(RawCol, Grid->GetRow());
      InjectClickAt(Grid->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
    };
    return {click,
            [this, click] {
              Backend.AdvanceClock(GetDoubleClickTime() + 100);
              click();
            },
            [Text] { InjectText(Text); }};
  }
  // The main window's close box, as the desktop sends it: its window is disabled under the
  // screen, but the desktop's close request still reaches it.
  static std::function<void()> CloseBoxOfTheMainWindow() {
    return [] { PostMessage(F_main->GetHandle(), WM_CLOSE, 0, 0); };
  }
  String Stored(const String& Column) {
    return Query(Connection, "select [" + Column + "] from 外协件加工统计表 where 编号='A1'")
        ->GetFields()[0]
        ->GetAsString();
  }
  void RefuseWrites() {
    Connection->Execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON 外协件加工统计表 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  }
};

// The program ends while the arrival query runs with an arrival typed into its grid: the arrival
// is saved whole first, as the query's own close saves it.
TEST_F(ProgramEndTest, AnArrivalTypedIntoTheArrivalQueryIsSavedBeforeTheProgramEnds) {
  auto steps = TypeIntoCell(F_process_remember->DBGridWub1, FirstArrivalGridColumn, "6");
  steps.push_back(CloseBoxOfTheMainWindow());
  WhileOpen([this] { ClickOn(F_main->ToolButton2); }, steps);
  EXPECT_TRUE(App->GetTerminated());
  EXPECT_EQ(Stored("1st到货数量"), "6");
  EXPECT_EQ(Stored("累计到货数量"), "6");
  EXPECT_EQ(Stored("剩余累计"), "4");
  EXPECT_EQ(Stored("到货状况"), "是");
}

// When the arrival cannot be saved, the clerk is told, and neither the query nor the program
// ends: the line stays as typed, and once the disk takes it again the next close saves it.
TEST_F(ProgramEndTest, AnArrivalThatCannotBeSavedKeepsTheArrivalQueryAndTheProgramOpen) {
  RefuseWrites();
  TDialogScript script;
  script.Answer([](HWND) {});  // the arrival query itself
  script.ClickMessageBox(IDOK);
  bool endedAfterFailure = true, openAfterFailure = false;
  String typedAfterFailure;
  auto steps = TypeIntoCell(F_process_remember->DBGridWub1, FirstArrivalGridColumn, "6");
  steps.push_back(CloseBoxOfTheMainWindow());
  steps.push_back([&] {  // the error box has been answered
    endedAfterFailure = App->GetTerminated();
    openAfterFailure = F_process_remember->GetVisible() && F_process_remember->GetFormState().Contains(fsModal);
    typedAfterFailure = DataModule1->ADO_remember_find->FieldByName("1st到货数量")->GetAsString();
    Connection->Execute("DROP TRIGGER refuse");
  });
  steps.push_back(CloseBoxOfTheMainWindow());
  WhileOpen([this] { ClickOn(F_main->ToolButton2); }, steps);
  ASSERT_EQ(script.GetBoxes().size(), 1u);
  EXPECT_EQ(script.GetBoxes()[0].Flags & MB_ICONMASK, UINT(MB_ICONERROR));
  EXPECT_FALSE(endedAfterFailure);
  EXPECT_TRUE(openAfterFailure);
  EXPECT_EQ(typedAfterFailure, "6");
  EXPECT_TRUE(App->GetTerminated());
  EXPECT_EQ(Stored("1st到货数量"), "6");
  EXPECT_EQ(Stored("剩余累计"), "4");
  EXPECT_TRUE(script.GetFailures().empty());
}

// A new order open in order entry asks, as its own close does, whether to save it: "取消" keeps
// the order and the program, "否" lets both go.
TEST_F(ProgramEndTest, AnOpenOrderAsksWhetherToSaveBeforeTheProgramEnds) {
  TDialogScript script;
  script.Answer([](HWND) {});  // the order form itself
  script.ClickMessageBox(IDCANCEL);
  script.ClickMessageBox(IDNO);
  bool endedAfterCancel = true, openAfterCancel = false;
  WhileOpen([this] { ClickOn(F_main->ToolButton1); }, {CloseBoxOfTheMainWindow(),
                                                       [&] {
                                                         endedAfterCancel = App->GetTerminated();
                                                         openAfterCancel =
                                                             F_process_info && F_process_info->GetVisible();
                                                       },
                                                       CloseBoxOfTheMainWindow()});
  ASSERT_EQ(script.GetBoxes().size(), 2u);
  for (const TMessageBoxContent& box : script.GetBoxes()) EXPECT_EQ(box.Text, SaveOnCloseQuestion);
  EXPECT_FALSE(endedAfterCancel);
  EXPECT_TRUE(openAfterCancel);
  EXPECT_TRUE(App->GetTerminated());
  EXPECT_TRUE(script.GetFailures().empty());
}

// The system ends the program (SIGTERM, which becomes the platform's end of the session where
// nobody may be asked) while the arrival query runs with an arrival typed into its grid: the
// program ends as its own exit does, the query's close saving the arrival first.
TEST_F(ProgramEndTest, AnArrivalTypedIntoTheArrivalQueryIsSavedWhenTheSystemEndsTheProgram) {
  TDialogScript script;
  script.Answer([](HWND) {});  // the arrival query itself
  auto steps = TypeIntoCell(F_process_remember->DBGridWub1, FirstArrivalGridColumn, "6");
  steps.push_back([] { EXPECT_TRUE(EndSession(true)); });
  WhileOpen([this] { ClickOn(F_main->ToolButton2); }, steps);
  EXPECT_TRUE(App->GetTerminated());
  EXPECT_EQ(Stored("1st到货数量"), "6");
  EXPECT_EQ(Stored("剩余累计"), "4");
  EXPECT_EQ(Stored("到货状况"), "是");
  EXPECT_TRUE(script.GetBoxes().empty());
  EXPECT_TRUE(script.GetFailures().empty());
}

// The person logs out of the desktop with a new order open: the order asks, as its own close
// does; "取消" keeps the order, the program and the session, "否" lets them go. When nobody may be
// asked (the system ends the program), the question takes its default answer, "是", as closing
// would: the order is saved, not dropped.
TEST_F(ProgramEndTest, LoggingOutWithAnOpenOrderAsksWhetherToSaveIt) {
  TDialogScript script;
  script.Answer([](HWND) {});  // the order form itself
  script.ClickMessageBox(IDCANCEL);
  script.ClickMessageBox(IDNO);
  bool endedAfterCancel = true, sessionEndedAfterCancel = true, openAfterCancel = false;
  WhileOpen([this] { ClickOn(F_main->ToolButton1); }, {[&] { sessionEndedAfterCancel = EndSession(false); },
                                                       [&] {
                                                         endedAfterCancel = App->GetTerminated();
                                                         openAfterCancel =
                                                             F_process_info && F_process_info->GetVisible();
                                                       },
                                                       [] { EXPECT_TRUE(EndSession(false)); }});
  ASSERT_EQ(script.GetBoxes().size(), 2u);
  for (const TMessageBoxContent& box : script.GetBoxes()) EXPECT_EQ(box.Text, SaveOnCloseQuestion);
  EXPECT_FALSE(sessionEndedAfterCancel);
  EXPECT_FALSE(endedAfterCancel);
  EXPECT_TRUE(openAfterCancel);
  EXPECT_TRUE(App->GetTerminated());
  EXPECT_TRUE(script.GetFailures().empty());
}

// The work-in-progress list (its tool button is hidden, the program still has the command): a
// planned price still being typed is saved before the program ends.
TEST_F(ProgramEndTest, APlannedPriceBeingTypedIsSavedBeforeTheProgramEnds) {
  auto steps = TypeIntoCell(F_process_in_products->DBGridWub1, FirstPlannedPriceGridColumn, "3");
  steps.push_back(CloseBoxOfTheMainWindow());
  WhileOpen([] { F_main->ToolButton7->Click(); }, steps);
  EXPECT_TRUE(App->GetTerminated());
  EXPECT_EQ(Stored("计划单价"), "3");
  EXPECT_EQ(Stored("计划总价"), "30");
}
