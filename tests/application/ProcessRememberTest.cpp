// The arrival query over saved lines of the last three months, a line not yet saved and one of
// last year: showing, the filters (texts bound, never spliced), the defaults, the date presets on
// fixed days, the arrival menus' rules and their commands through a right click, typing an
// arrival in place after the editing switch, deleting, a viewer's grid, the export and the
// picture of light- and dark-green lines under two-level titles.
#include <deque>
#include <functional>

#include "application/ErrorReports.h"
#include "application/U_load.h"
#include "application/U_process_remember.h"
#include "platform/rtl/DateTime.h"
#include "tests/Screenshots.h"
#include "tests/grid/GridRowPicture.h"
#include "tests/application/RecordingSpreadsheet.h"
#include "tests/application/ScreenFixture.h"
#include "tests/ole/XlsxReader.h"

namespace {

// A day within the last three months, as the database stores it.
String DaysAgo(int Days) { return DateTimeToISO(DateOf(Date()) - Days); }

class ProcessRememberTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SetCurrentOperator({"张三", orOperator});
    Backend.SetOnWait([this] {
      if (steps_.empty()) return;
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
    });
    Execute("INSERT INTO 外协件加工单加工单位 (加工单位) VALUES ('O''Brien 机加工'), ('华东机械')");
    const String recent = DaysAgo(10), older = DaysAgo(40);
    Execute(
        "INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单价, 总价, 加工单位, 发货日期, 制表人, "
        "[1st到货数量], [2nd到货数量], [3rd到货数量], 累计到货数量, 剩余累计, 到货状况, 两清状况) VALUES "
        "('A1', 'O''RING-1', '垫圈', 10, 2, 20, 'O''Brien 机加工', '" +
        older +
        "', '张三', 0, 0, 0, 0, 10, NULL, 0), "
        "('A2', 'GEAR-2', '齿轮', 8, 5, 40, '华东机械', '" +
        recent +
        "', '张三', 3, 0, 0, 3, 5, '是', 0), "
        "('A3', 'SHAFT-3', '轴', 5, 10, 50, '华东机械', '" +
        recent +
        "', '张三', 5, 0, 0, 5, 0, '是', 1), "
        "('A4', 'GEAR-4', '齿轮', 2, 1, 2, '华东机械', '" +
        recent +
        "', '', 0, 0, 0, 0, 2, '否', 0), "
        "('A5', 'GEAR-5', '齿轮', 2, 1, 2, '华东机械', '" +
        DateTimeToISO(IncMonth(Date(), -13)) +
        "', '张三', 0, 0, 0, 0, 2, '否', 0), "
        "('A6', 'GEAR-6', '齿轮', 4, 1, 4, '华东机械', '" +
        recent + "', '张三', NULL, NULL, NULL, NULL, 4, '否', 0)");
    Form = New<TF_process_remember>(Main);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps of the scripted user were not used";
    ScreenTest::TearDown();
  }

  TADOQuery* Lines() const { return DataModule1->ADO_remember_find; }
  // The numbers of the lines listed, in the list's order.
  String Listed() const {
    String numbers;
    for (Lines()->First(); !Lines()->GetEof(); Lines()->Next())
      numbers += Lines()->FieldByName("编号")->GetAsString() + " ";
    return numbers;
  }
  void GoTo(const String& Number) {
    ASSERT_TRUE(Lines()->Locate("编号", Number, {}));
    Pump();
  }
  // What the database holds for a column of a line, as text.
  String Stored(const String& Number, const String& Column) {
    return StoredText("select [" + Column + "] from 外协件加工统计表 where 编号='" + Number + "'");
  }
  void ClickOn(TWinControl* Control) {
    Click(Control->GetHandle(), Control->GetWidth() / 2, Control->GetHeight() / 2);
    Pump();
  }
  // The centre of the cell of the current line in grid column RawCol (the indicator is 0).
  TPoint CurrentCell(Integer RawCol) {
    TDBGridWub* grid = Form->DBGridWub1;
    TRect r = grid->CellRect(RawCol, grid->GetRow());
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void ClickCell(Integer RawCol, TTestButton Button = TTestButton::Left) {
    const TPoint p = CurrentCell(RawCol);
    Click(Form->DBGridWub1->GetHandle(), p.X, p.Y, Button);
    Pump();
  }
  // The first click on the first arrival's cell turns editing on, the next (not a double click)
  // makes the cell current.
  void ChooseArrivalCell() {
    ClickCell(FirstArrivalGridColumn);
    PumpFor(GetDoubleClickTime() + 100);
    ClickCell(FirstArrivalGridColumn);
  }
  // Item Pos of Menu is clicked once the menu is open (at the next wait of its loop).
  void ChooseWhenOpen(TPopupMenu* Menu, int Pos) {
    steps_.push_back([Menu, Pos] {
      RECT r{};
      EXPECT_TRUE(GetMenuItemRect(nullptr, Menu->GetHandle(), UINT(Pos), &r));
      const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
      InjectMouse(x, y, TMouseAction::Move);
      InjectMouse(x, y, TMouseAction::LeftDown);
      InjectMouse(x, y, TMouseAction::LeftUp);
    });
  }
  // A right click on the current line's cell in RawCol, choosing item Pos of the menu it opens.
  void ChooseFromCellMenu(Integer RawCol, TPopupMenu* Menu, int Pos) {
    ChooseWhenOpen(Menu, Pos);
    const TPoint p = Form->DBGridWub1->ClientToScreen(CurrentCell(RawCol));
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, TMouseAction::RightDown);
    InjectMouse(p.X, p.Y, TMouseAction::RightUp);
    Pump();
    Pump();
  }

  TF_process_remember* Form = nullptr;

private:
  std::deque<std::function<void()>> steps_;
};

TEST_F(ProcessRememberTest, ShowingListsTheSavedLinesOfTheLastThreeMonthsOnTheLast) {
  EXPECT_EQ(Form->GetCaption(), "到货查询");
  EXPECT_EQ(Listed(), "A1 A2 A3 A6 ");
  EXPECT_EQ(Form->Label3->GetCaption(), "共 4 条记录");
  Form->Hide();
  Form->Show();
  EXPECT_EQ(Lines()->GetRecNo(), 4);
  EXPECT_EQ(Form->DateTimePicker1->GetDate(), DateOf(IncMonth(Date(), -3)));
  EXPECT_EQ(Form->DateTimePicker2->GetDate(), DateOf(Date()));
  EXPECT_EQ(Stored("A1", "到货状况"), "否");  // an empty state becomes "否"
  ASSERT_EQ(Form->ComboBox1->GetItems()->GetCount(), 2);
  EXPECT_EQ(Form->ComboBox1->GetItems()->GetStrings(0), "O'Brien 机加工");
}

TEST_F(ProcessRememberTest, TheGridHasItsColumnsTitlesAndFooter) {
  TDBGridColumnsWub* columns = Form->DBGridWub1->GetColumns();
  ASSERT_EQ(columns->GetCount(), 22);
  struct Case {
    Integer index;
    const char* field;
    const char* title;
    bool visible, readOnly;
  };
  const Case cases[] = {
      {0, "零件图号", "零件图号", true, false},
      {4, "计划单价", "计划单价", false, false},
      {6, "计划总价", "计划总价", false, false},
      {11, "收货日期", "计划收货日期", true, false},
      {12, "1st到货数量", "第一次收货|数量", true, false},
      {16, "3rd到货数量", "第三次收货|数量 ", true, false},
      {18, "剩余累计", "剩余累计", true, true},
      {19, "累计到货数量", "累计", false, true},
      {21, "制表人", "制表", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TColumnWub* column = columns->GetItem(c.index);
    EXPECT_EQ(column->GetFieldName(), c.field);
    EXPECT_EQ(column->GetTitle()->GetCaption(), c.title);
    EXPECT_EQ(column->GetVisible(), c.visible);
    EXPECT_EQ(column->GetReadOnly(), c.readOnly);
  }
  EXPECT_EQ(columns->GetItem(7)->GetFooter()->GetValueType(), fvtSum);
  EXPECT_EQ(columns->GetItem(12)->GetPopupMenu(), Form->PopupMenu2);
  EXPECT_EQ(columns->GetItem(15)->GetPopupMenu(), Form->PopupMenu3);
  EXPECT_EQ(columns->GetItem(17)->GetPopupMenu(), Form->PopupMenu4);
  EXPECT_EQ(columns->GetItem(0)->GetPopupMenu(), Form->PopupMenu1);
  EXPECT_TRUE(Form->DBGridWub1->GetUseMultiTitle());
  EXPECT_FALSE(Form->DBGridWub1->GetOptions().Contains(dgEditing));
}

TEST_F(ProcessRememberTest, QueryingAppliesTheTickedFiltersWithTheTextsBound) {
  struct Case {
    bool drawing, company, unsettled;
    const char* drawingText;
    const char* companyText;
    const char* listed;
  };
  const Case cases[] = {
      {false, false, false, "x", "x", "A1 A2 A3 A4 A6 "}, {true, false, false, " O'RING ", "", "A1 "},
      {false, true, false, "", "华东", "A2 A3 A4 A6 "},   {false, false, true, "", "", "A1 A2 A4 A6 "},
      {true, true, true, "GEAR", "华东", "A2 A4 A6 "},    {false, true, false, "", "' or '1'='1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed);
    Form->CheckBox1->SetChecked(c.drawing);
    Form->CheckBox2->SetChecked(c.company);
    Form->CheckBox3->SetChecked(c.unsettled);
    Form->Edit1->SetText(c.drawingText);
    Form->ComboBox1->SetText(c.companyText);
    ClickOn(Form->BitBtn7);
    EXPECT_EQ(Listed(), c.listed);
  }
  EXPECT_EQ(Form->Label3->GetCaption(), "共 0 条记录");
}

TEST_F(ProcessRememberTest, EnterInTheDrawingNumberBoxQueries) {
  Form->CheckBox1->SetChecked(true);
  Form->Edit1->SetFocus();
  TypeText("SHAFT");
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Listed(), "A3 ");
}

TEST_F(ProcessRememberTest, DefaultsClearTheFiltersAndListTheLastThreeMonths) {
  Form->CheckBox1->SetChecked(true);
  Form->CheckBox3->SetChecked(true);
  Form->Edit1->SetText("GEAR");
  Form->ComboBox2->SetText("项目名称");
  Form->DateTimePicker1->SetDate(EncodeDate(2020, 1, 1));
  ClickOn(Form->BitBtn7);
  ClickOn(Form->BitBtn9);
  EXPECT_FALSE(Form->CheckBox1->GetChecked());
  EXPECT_FALSE(Form->CheckBox3->GetChecked());
  EXPECT_EQ(Form->Edit1->GetText(), "");
  EXPECT_EQ(Form->ComboBox2->GetText(), "加工单位");
  EXPECT_EQ(Form->DateTimePicker1->GetDate(), DateOf(IncMonth(Date(), -3)));
  EXPECT_EQ(Listed(), "A1 A2 A3 A6 ");
}

TEST_F(ProcessRememberTest, DatePresetsOnFixedDays) {
  struct Case {
    TDatePreset preset;
    TDateTime today, from, to;
  };
  const Case cases[] = {
      {dpLastQuarter, EncodeDate(2024, 3, 15), EncodeDate(2023, 10, 1), EncodeDate(2023, 12, 31)},
      {dpLastQuarter, EncodeDate(2024, 4, 15), EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 31)},
      {dpLastMonth, EncodeDate(2024, 3, 31), EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29)},
      {dpLastMonth, EncodeDate(2024, 1, 5), EncodeDate(2023, 12, 1), EncodeDate(2023, 12, 31)},
      {dpThisMonth, EncodeDate(2024, 2, 10), EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29)},
      {dpThisQuarter, EncodeDate(2024, 12, 31), EncodeDate(2024, 10, 1), EncodeDate(2024, 12, 31)},
      {dpThisQuarter, EncodeDate(2024, 5, 1), EncodeDate(2024, 4, 1), EncodeDate(2024, 6, 30)},
      {dpThisYear, EncodeDate(2024, 12, 31), EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)},
      {dpLastYear, EncodeDate(2024, 1, 1), EncodeDate(2023, 1, 1), EncodeDate(2023, 12, 31)},
      {dpMonthToDate, EncodeDate(2024, 3, 15) + 0.5, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 15) + 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DateToStr(c.today) + " preset " + IntToStr(c.preset));
    const TDateRange range = DatePresetRange(c.preset, c.today);
    EXPECT_EQ(range.From, c.from);
    EXPECT_EQ(range.To, c.to);
  }
}

// Showing and "默认" set the three months up to the day the clock reads; a day the month three
// back lacks becomes that month's last.
TEST_F(ProcessRememberTest, TheDefaultRangeOnChosenDays) {
  struct Case {
    TDateTime today, from;
  };
  const Case cases[] = {
      {EncodeDate(2024, 5, 31), EncodeDate(2024, 2, 29)},  {EncodeDate(2025, 5, 31), EncodeDate(2025, 2, 28)},
      {EncodeDate(2024, 2, 29), EncodeDate(2023, 11, 29)}, {EncodeDate(2024, 3, 31), EncodeDate(2023, 12, 31)},
      {EncodeDate(2025, 1, 31), EncodeDate(2024, 10, 31)}, {EncodeDate(2024, 12, 31), EncodeDate(2024, 9, 30)},
      {EncodeDate(2026, 1, 1), EncodeDate(2025, 10, 1)},   {EncodeDate(2025, 7, 31), EncodeDate(2025, 4, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DateToStr(c.today));
    Backend.SetLocalTime(c.today + 0.4);
    Form->Hide();
    Form->Show();
    Pump();
    EXPECT_EQ(Form->DateTimePicker1->GetDate(), c.from);
    EXPECT_EQ(Form->DateTimePicker2->GetDate(), c.today);
    Form->DateTimePicker1->SetDate(EncodeDate(2020, 1, 1));
    Form->DateTimePicker2->SetDate(EncodeDate(2020, 1, 2));
    ClickOn(Form->BitBtn9);
    EXPECT_EQ(Form->DateTimePicker1->GetDate(), c.from);
    EXPECT_EQ(Form->DateTimePicker2->GetDate(), c.today);
  }
}

// Each item of "选择时间段 ▲", chosen with the mouse, on days where months, quarters and years turn.
TEST_F(ProcessRememberTest, ThePresetMenuOnChosenDays) {
  enum { ThisMonth = 0, LastMonth = 1, ThisQuarter = 3, LastQuarter = 4, ThisYear = 6, LastYear = 7, MonthToDate = 9 };
  struct Case {
    TDateTime today;
    int item;
    TDateTime from, to;
  };
  const Case cases[] = {
      {EncodeDate(2024, 2, 29), ThisMonth, EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29)},
      {EncodeDate(2025, 2, 1), ThisMonth, EncodeDate(2025, 2, 1), EncodeDate(2025, 2, 28)},
      {EncodeDate(2024, 3, 31), LastMonth, EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29)},
      {EncodeDate(2025, 3, 31), LastMonth, EncodeDate(2025, 2, 1), EncodeDate(2025, 2, 28)},
      {EncodeDate(2025, 1, 1), LastMonth, EncodeDate(2024, 12, 1), EncodeDate(2024, 12, 31)},
      {EncodeDate(2024, 2, 29), ThisQuarter, EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 31)},
      {EncodeDate(2024, 12, 31), ThisQuarter, EncodeDate(2024, 10, 1), EncodeDate(2024, 12, 31)},
      {EncodeDate(2024, 8, 31), ThisQuarter, EncodeDate(2024, 7, 1), EncodeDate(2024, 9, 30)},
      {EncodeDate(2024, 3, 15), LastQuarter, EncodeDate(2023, 10, 1), EncodeDate(2023, 12, 31)},
      {EncodeDate(2024, 4, 15), LastQuarter, EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 31)},
      {EncodeDate(2024, 5, 31), LastQuarter, EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 31)},
      {EncodeDate(2025, 1, 1), LastQuarter, EncodeDate(2024, 10, 1), EncodeDate(2024, 12, 31)},
      {EncodeDate(2024, 12, 31), ThisYear, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)},
      {EncodeDate(2025, 1, 1), LastYear, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)},
      {EncodeDate(2024, 2, 29), MonthToDate, EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29)},
      {EncodeDate(2026, 1, 1), MonthToDate, EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DateToStr(c.today) + " item " + IntToStr(c.item));
    Backend.SetLocalTime(c.today + 0.75);
    ChooseWhenOpen(Form->PopupMenu6, c.item);
    const TPoint p = Form->QorButton2->ClientToScreen({10, 10});
    InjectMouse(p.X, p.Y, TMouseAction::Move);
    InjectMouse(p.X, p.Y, TMouseAction::LeftDown);
    InjectMouse(p.X, p.Y, TMouseAction::LeftUp);
    Pump();
    EXPECT_EQ(Form->DateTimePicker1->GetDate(), c.from);
    EXPECT_EQ(Form->DateTimePicker2->GetDate(), c.to);
  }
}

TEST_F(ProcessRememberTest, APresetOnlySetsTheRangeWhichQueryingApplies) {
  Form->MenuItem8->Click();  // 上年
  Pump();
  const Word year = YearOf(Date());
  EXPECT_EQ(Form->DateTimePicker1->GetDate(), EncodeDate(Word(year - 1), 1, 1));
  EXPECT_EQ(Form->DateTimePicker2->GetDate(), EncodeDate(Word(year - 1), 12, 31));
  EXPECT_EQ(Listed(), "A1 A2 A3 A6 ");
  ClickOn(Form->BitBtn7);
  EXPECT_EQ(Listed(), IncMonth(Date(), -13) >= EncodeDate(Word(year - 1), 1, 1) ? "A5 " : "");
}

TEST_F(ProcessRememberTest, TheArrivalMenusFollowTheirRules) {
  struct Case {
    TArrivalLine line;
    bool first, second, third;
  };
  const Case cases[] = {
      {{10, 0, 0, 0}, true, false, false},    // nothing arrived yet
      {{10, 10, 0, 10}, true, false, false},  // all came at once
      {{10, 4, 0, 4}, true, true, false},
      {{10, 4, 6, 10}, true, true, false},  // the first two make it whole
      {{10, 4, 3, 7}, true, true, true},
      {{10, 4, 3, 12}, false, false, false},  // more than was sent: nothing is offered
      {{0, 0, 0, 0}, true, false, false},     // an empty line counts as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line.Quantity << " " << c.line.First << " " << c.line.Second << " "
                                    << c.line.Arrived);
    EXPECT_EQ(CanUseFirstArrival(c.line), c.first);
    EXPECT_EQ(CanUseSecondArrival(c.line), c.second);
    EXPECT_EQ(CanUseThirdArrival(c.line), c.third);
  }
}

TEST_F(ProcessRememberTest, OpeningAnArrivalMenuEnablesItsItemsForTheCurrentLine) {
  struct Case {
    const char* number;
    bool first, second;
  };
  const Case cases[] = {{"A1", true, false}, {"A2", true, true}, {"A3", true, false}, {"A6", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    GoTo(c.number);
    Form->PopupMenu2Popup(Form->PopupMenu2);
    Form->PopupMenu3Popup(Form->PopupMenu3);
    EXPECT_EQ(Form->N4->GetEnabled(), c.first);
    EXPECT_EQ(Form->N5->GetEnabled(), c.first);
    EXPECT_EQ(Form->N7->GetEnabled(), c.second);
    EXPECT_EQ(Form->N10->GetEnabled(), c.second);
  }
}

TEST_F(ProcessRememberTest, FullArrivalsAndCancellingThroughTheRightClickMenus) {
  GoTo("A6");                                   // its arrivals are empty
  ChooseFromCellMenu(13, Form->PopupMenu2, 0);  // 一次全到货
  Pump();
  EXPECT_EQ(Stored("A6", "1st到货数量"), "4");
  EXPECT_EQ(Stored("A6", "2nd到货数量"), "0");
  EXPECT_EQ(Stored("A6", "累计到货数量"), "4");
  EXPECT_EQ(Stored("A6", "到货状况"), "是");
  EXPECT_EQ(Stored("A6", "两清状况"), "True");
  EXPECT_FALSE(Stored("A6", "1st到货时间").empty());

  GoTo("A2");                                   // 3 of 8 arrived
  ChooseFromCellMenu(15, Form->PopupMenu3, 0);  // 二次全到货
  Pump();
  EXPECT_EQ(Stored("A2", "2nd到货数量"), "5");
  EXPECT_EQ(Stored("A2", "剩余累计"), "0");
  EXPECT_EQ(Stored("A2", "两清状况"), "True");

  ChooseFromCellMenu(15, Form->PopupMenu3, 2);  // 取消到货 of the second
  Pump();
  EXPECT_EQ(Stored("A2", "2nd到货数量"), "0");
  EXPECT_TRUE(Stored("A2", "2nd到货时间").empty());
  EXPECT_EQ(Stored("A2", "剩余累计"), "5");
  EXPECT_EQ(Stored("A2", "两清状况"), "False");
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ProcessRememberTest, TheEditingSwitchFollowsTheColumnPressed) {
  GoTo("A2");
  struct Case {
    Integer rawCol;
    bool editing;
  };
  // Column 12 is 收货日期 (the hidden 计划单价 and 计划总价 keep their places), 13 the first arrival.
  const Case cases[] = {{13, true}, {12, false}, {18, true}, {1, false}, {21, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rawCol);
    ClickCell(c.rawCol);
    EXPECT_EQ(Form->DBGridWub1->GetOptions().Contains(dgEditing), c.editing);
    EXPECT_EQ(Form->DBGridWub1->GetOptions().Contains(dgRowSelect), !c.editing);
    PressKey(VK_ESCAPE);
    Pump();
  }
  EXPECT_EQ(Form->DBGridWub1->GetColumns()->GetItem(11)->GetFieldName(), "收货日期");
}

// One click on an arrival cell turns editing on and makes that cell current: what is typed goes
// into the cell under the mouse, never into the drawing number the row selection left current.
TEST_F(ProcessRememberTest, OneClickOnAnArrivalCellAndTypingEditsThatCell) {
  struct Case {
    Integer rawCol;
    const char* typed;  // and stored
    const char* field;
    bool doubleClick;
  };
  const Case cases[] = {
      {13, "7", "1st到货数量", false}, {14, "2024/3/4", "1st到货时间", false},
      {15, "2", "2nd到货数量", false}, {16, "2024/3/5", "2nd到货时间", false},
      {17, "1", "3rd到货数量", false}, {18, "2024/3/6", "3rd到货时间", false},
      {13, "5", "1st到货数量", true},  // a quick second click as well
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    GoTo("A1");
    ClickCell(1);  // back to row selection on the drawing number
    GoTo("A2");
    ClickCell(c.rawCol);
    if (c.doubleClick) ClickCell(c.rawCol);
    TypeText(c.typed);
    PressKey(VK_UP);
    Pump();
    EXPECT_EQ(Stored("A2", c.field), c.typed);
    EXPECT_EQ(Stored("A2", "零件图号"), "GEAR-2");
    PumpFor(GetDoubleClickTime() + 100);
  }
}

TEST_F(ProcessRememberTest, ATypedFirstArrivalIsPostedAfterTheArrivalRuleRan) {
  GoTo("A1");
  ChooseArrivalCell();
  TypeText("6");
  PressKey(VK_TAB);
  Pump();
  EXPECT_EQ(Lines()->GetState(), dsEdit) << "the arrival rule leaves the line in edit state";
  EXPECT_EQ(Stored("A1", "累计到货数量"), "0") << "nothing of the arrival is written before its one post";
  ClickOn(Form->BitBtn7);  // every button posts first
  EXPECT_EQ(Stored("A1", "1st到货数量"), "6");
  EXPECT_EQ(Stored("A1", "累计到货数量"), "6");
  EXPECT_EQ(Stored("A1", "剩余累计"), "4");
  EXPECT_EQ(Stored("A1", "到货状况"), "是");
  EXPECT_EQ(Stored("A1", "两清状况"), "False");
}

// A line whose arrival is being typed shows every cell at once, the arrival and what the arrival
// rule derives from it, and its colour, through the keys that follow and before the line is
// posted: 3 of A1's 10 leave 7 outstanding on a light-green line.
TEST_F(ProcessRememberTest, ALineWhoseArrivalIsTypedShowsWhatFollowsAtOnce) {
  GoTo("A1");
  ChooseArrivalCell();
  ExpectRowShownAtOnceAfterEach(Form->DBGridWub1, {
                                                      {"3", [] { TypeText("3"); }},
                                                      {"Tab", [] { PressKey(VK_TAB); }},
                                                      {"Tab", [] { PressKey(VK_TAB); }},
                                                  });
  EXPECT_EQ(Lines()->GetState(), dsEdit) << "the line is still being changed";
  EXPECT_EQ(Lines()->FieldByName("剩余累计")->GetAsString(), "7");
}

// Closed by its close box rather than "退出", the form still saves the line typed, and so does a
// new showing of it, which queries afresh.
TEST_F(ProcessRememberTest, ATypedArrivalIsSavedWhenTheFormIsClosedOrShownAgain) {
  for (bool closeBox : {true, false}) {
    SCOPED_TRACE(closeBox ? "close box" : "shown again");
    GoTo("A1");
    Lines()->Edit();
    Lines()->FieldByName("1st到货数量")->SetAsFloat(closeBox ? 4 : 7);
    if (closeBox) {
      PostMessage(Form->GetHandle(), WM_CLOSE, 0, 0);
      Pump();
      EXPECT_FALSE(Form->GetVisible());
    } else {
      Form->Hide();
    }
    Form->Show();
    Pump();
    EXPECT_EQ(Stored("A1", "1st到货数量"), closeBox ? "4" : "7");
    EXPECT_EQ(Stored("A1", "剩余累计"), closeBox ? "6" : "3");
    EXPECT_EQ(Stored("A1", "到货状况"), "是");
  }
}

// Another workstation deletes or changes the line whose arrival is being typed: leaving the line,
// the clerk reads in Chinese why the arrival was not saved, and the list shows what is stored;
// nothing of the typed arrival is written.
TEST_F(ProcessRememberTest, ALineChangedElsewhereWhileItsArrivalIsTypedIsReportedAndShownAsStored) {
  Application->SetOnException(TExceptionEvent::FromFunction(ShowOperatorError));
  struct Case {
    const char* name;
    const char* elsewhere;  // what the other workstation does to line A1
    const char* listed;
  };
  const Case cases[] = {
      {"changed", "update 外协件加工统计表 set [1st到货数量]=2, 累计到货数量=2 where 编号='A1'", "A1 A2 A3 A6 "},
      {"deleted", "delete from 外协件加工统计表 where 编号='A1'", "A2 A3 A6 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoTo("A1");
    ChooseArrivalCell();
    TypeText("6");
    PressKey(VK_TAB);
    Pump();
    ASSERT_EQ(Lines()->GetState(), dsEdit);
    Connect(Database)->Execute(c.elsewhere);
    const String storedA2 = Stored("A2", "1st到货数量");
    Script->ClickMessageBox(IDOK);
    try {
      PressKey(VK_DOWN);  // leaving the line posts it
      Pump();
    } catch (...) {
      Application->HandleException(nullptr);
    }
    Pump();
    ASSERT_FALSE(Script->GetBoxes().empty());
    EXPECT_EQ(Script->GetBoxes().back().Text, RowChangedText);
    EXPECT_EQ(Lines()->GetState(), dsBrowse);
    EXPECT_EQ(Form->Label3->GetCaption(), "共 " + IntToStr(int(String(c.listed).size() / 3)) + " 条记录");
    EXPECT_EQ(Listed(), c.listed);
    EXPECT_EQ(StoredText("select count(*) from 外协件加工统计表 where [1st到货数量]=6"), "0");
    EXPECT_EQ(Stored("A2", "1st到货数量"), storedA2);
    if (Lines()->Locate("编号", "A1", {})) {
      EXPECT_EQ(Lines()->FieldByName("1st到货数量")->GetAsString(), "2");
    }
    ClickCell(1);  // row selection again, for the next case
  }
}

TEST_F(ProcessRememberTest, DeletingAsksFirst) {
  GoTo("A3");
  Script->ClickMessageBox(IDCANCEL);
  Form->N1->Click();
  EXPECT_EQ(Script->GetBoxes().back().Text, RememberDeleteQuestion);
  EXPECT_EQ(Listed(), "A1 A2 A3 A6 ");
  GoTo("A3");
  Script->ClickMessageBox(IDOK);
  Form->N1->Click();
  EXPECT_EQ(Listed(), "A1 A2 A6 ");
  EXPECT_TRUE(Query(DataModule1->ADOConnection1, "select * from 外协件加工统计表 where 编号='A3'")->GetEof());

  Form->Edit1->SetText("nothing like it");
  Form->CheckBox1->SetChecked(true);
  ClickOn(Form->BitBtn7);
  Script->ClickMessageBox(IDOK);
  Form->N1->Click();
  EXPECT_EQ(Script->GetBoxes().back().Text, RememberEmptyDeleteText);
  EXPECT_EQ(Script->GetBoxes().back().Caption, RememberErrorCaption);
}

// The count above the list follows a deletion, through the line menu or the grid's Ctrl+Delete.
TEST_F(ProcessRememberTest, TheCountFollowsADeletedLine) {
  ASSERT_EQ(Form->Label3->GetCaption(), "共 4 条记录");
  GoTo("A3");
  Script->ClickMessageBox(IDOK);  // "你确定要删除吗？"
  ChooseFromCellMenu(1, Form->PopupMenu1, 0);
  EXPECT_EQ(Listed(), "A1 A2 A6 ");
  EXPECT_EQ(Form->Label3->GetCaption(), "共 3 条记录");

  GoTo("A1");
  Form->DBGridWub1->SetFocus();
  Script->Answer([](HWND) { InjectKeyPress(VK_RETURN); });  // OK to the grid's own question
  PressKey(VK_DELETE, MK_CONTROL);
  Pump();
  EXPECT_EQ(Listed(), "A2 A6 ");
  EXPECT_EQ(Form->Label3->GetCaption(), "共 2 条记录");
}

TEST_F(ProcessRememberTest, AViewersGridIsReadOnlyWhileTheFiltersStillWork) {
  SetCurrentOperator({"李四", orViewer});
  Form->Hide();
  Form->Show();
  Pump();
  EXPECT_TRUE(Form->DBGridWub1->GetReadOnly());
  GoTo("A1");
  ChooseArrivalCell();
  TypeText("6");
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Stored("A1", "1st到货数量"), "0");
  Form->CheckBox1->SetChecked(true);
  Form->Edit1->SetText("GEAR");
  ClickOn(Form->BitBtn7);
  EXPECT_EQ(Listed(), "A2 A4 A6 ");
}

TEST_F(ProcessRememberTest, ExportingAllWritesTheListedLines) {
  TRecordingSpreadsheet excel;
  Form->CheckBox2->SetChecked(true);
  Form->ComboBox1->SetText("O'Brien");
  ClickOn(Form->BitBtn7);
  ClickOn(Form->BitBtn6);
  TXlsxFile file(excel.SavedPath(ProcessRememberExportName));
  const std::string xml = file.SheetXml(1);
  EXPECT_EQ(file.CellIn(xml, "A2").Value, "A1");
  EXPECT_FALSE(file.CellIn(xml, "A3").Exists);
}

TEST_F(ProcessRememberTest, Picture) {
  Execute("DELETE FROM 外协件加工统计表");
  Execute(
      "INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, 加工内容, 发货日期, "
      "收货日期, 制表人, [1st到货数量], [1st到货时间], [2nd到货数量], [3rd到货数量], 累计到货数量, 剩余累计, 到货状况, "
      "两清状况) VALUES "
      "('P1', 'GEAR-1', '齿轮', 10, '件', 2, 20, '华东机械', '车削', '2024-03-04 00:00:00', '2024-03-20 00:00:00', "
      "'张三', "
      "0, NULL, 0, 0, 0, 10, '否', 0), "
      "('P2', 'SHAFT-2', '轴', 8, '件', 5, 40, '华东机械', '磨削', '2024-03-05 00:00:00', '2024-03-21 00:00:00', "
      "'张三', "
      "3, '2024-03-10 00:00:00', 0, 0, 3, 5, '是', 0), "
      "('P3', 'PIN-3', '销', 5, '个', 1, 5, '东方精工', '热处理', '2024-03-06 00:00:00', '2024-03-22 00:00:00', "
      "'张三', "
      "5, '2024-03-12 00:00:00', 0, 0, 5, 0, '是', 1)");
  Form->DateTimePicker1->SetDate(EncodeDate(2024, 3, 1));
  Form->DateTimePicker2->SetDate(EncodeDate(2024, 3, 31));
  ClickOn(Form->BitBtn7);
  EXPECT_TRUE(MatchesReference(Form->GetHandle(), "process-remember.png"));
}

}  // namespace
