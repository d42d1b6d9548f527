// A date typed into a grid as the cell shows it, under a Chinese and an American desktop: the
// order form's 计划收货日期, whose mask takes fixed digits, and the arrival query's first arrival
// date, which takes free text. The date is taken without a message, and the cell then shows what
// was typed.
#include "application/U_process_remember.h"
#include "platform/rtl/UILanguage.h"
#include "tests/application/ProcessInfoFixture.h"

namespace {

class DateEntryTest : public ProcessInfoTest {
protected:
  // A new order form, as the program makes one for each use, shown under the locale with its new
  // line's 计划收货日期 cell current.
  TField* PlannedReceiveCell() {
    Form->Hide();
    Form = New<TF_process_info>(Main);
    Form->Show();
    Pump();
    ClickGridCell(7, Form->DBGridWub1->GetRow());
    return Lines()->FieldByName("收货日期");
  }
  // The arrival query shown under the locale over the saved orders, with the first arrival date
  // of line B-2 current and its editing switched on.
  TField* FirstArrivalDateCell() {
    if (!Arrivals) Arrivals = New<TF_process_remember>(Main);
    Arrivals->Show();
    Pump();
    Arrivals->DateTimePicker1->SetDate(EncodeDate(2024, 1, 1));
    Arrivals->DateTimePicker2->SetDate(EncodeDate(2024, 1, 31));
    Execute("UPDATE 外协件加工统计表 SET [1st到货时间]=NULL");
    ClickOn(Arrivals->BitBtn7);  // 查看
    TADOQuery* lines = DataModule1->ADO_remember_find;
    EXPECT_TRUE(lines->Locate("零件图号", "B-2", {}));
    Pump();
    TDBGridWub* grid = Arrivals->DBGridWub1;
    const TRect cell = grid->CellRect(FirstArrivalGridColumn + 1, grid->GetRow());
    for (int click = 0; click < 2; ++click) {  // the first switches editing on, the next makes it current
      Click(grid->GetHandle(), (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
      Pump();
      PumpFor(GetDoubleClickTime() + 100);
    }
    return lines->FieldByName("1st到货时间");
  }

  TF_process_remember* Arrivals = nullptr;
};

TEST_F(DateEntryTest, ADateTypedAsTheCellShowsItIsTakenOnEveryScreen) {
  enum TScreen { OrderEntry, ArrivalQuery };
  struct Case {
    const char* locale;
    TScreen screen;
    const char* typed;
    Word year, month, day;
  };
  const Case cases[] = {
      {"zh_CN", OrderEntry, "2026-12-30", 2026, 12, 30},   {"zh_CN", OrderEntry, "2026-01-05", 2026, 1, 5},
      {"en_US", OrderEntry, "12/30/2026", 2026, 12, 30},   {"en_US", OrderEntry, "01/05/2026", 2026, 1, 5},
      {"zh_CN", ArrivalQuery, "2026-12-30", 2026, 12, 30}, {"zh_CN", ArrivalQuery, "2026-1-5", 2026, 1, 5},
      {"en_US", ArrivalQuery, "12/30/2026", 2026, 12, 30}, {"en_US", ArrivalQuery, "1/5/2026", 2026, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.locale << (c.screen == OrderEntry ? " order entry " : " arrival query ")
                                    << c.typed);
    FormatSettings = GetLocaleFormatSettings(c.locale);
    TField* date = c.screen == OrderEntry ? PlannedReceiveCell() : FirstArrivalDateCell();
    TypeText(c.typed);
    PressKey(c.screen == OrderEntry ? VK_TAB : VK_UP);  // the arrival query posts as it leaves the line
    Pump();
    if (c.screen == ArrivalQuery) {
      ASSERT_TRUE(DataModule1->ADO_remember_find->Locate("零件图号", "B-2", {}));
    }
    EXPECT_EQ(date->GetAsDateTime(), EncodeDate(c.year, c.month, c.day));
    EXPECT_EQ(date->GetDisplayText(), c.typed) << "the cell shows what was typed";
    EXPECT_TRUE(Script->GetBoxes().empty());
    if (c.screen == ArrivalQuery) Arrivals->Hide();
  }
}

// A date that is none (month 13, day 45) is refused with a message in the desktop's language: a
// clerk on a Chinese desktop reads in Chinese why the cell would not take it.
TEST_F(DateEntryTest, ADateThatIsNoneIsRefusedInTheDesktopsLanguage) {
  struct Case {
    const char* locale;
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"zh_CN.UTF-8", "20261345", "“2026-13-45”不是有效的日期和时间。"},
      {"en_US.UTF-8", "13452026", "'13/45/2026' is not a valid date and time."},
  };
  auto restore = Finally([language = GetUserInterfaceLocale()] { SetUserInterfaceLocale(language); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    FormatSettings = GetLocaleFormatSettings(c.locale);
    SetUserInterfaceLocale(c.locale);
    TField* date = PlannedReceiveCell();
    const size_t before = Script->GetBoxes().size();
    TypeText(c.typed);
    Script->ClickMessageBox(IDOK);
    PressKey(VK_TAB);
    Pump();
    ASSERT_EQ(Script->GetBoxes().size(), before + 1);
    EXPECT_EQ(Script->GetBoxes().back().Text, c.message) << "a sentence ends once";
    EXPECT_TRUE(date->IsNull()) << "nothing of the refused text is taken";
    PressKey(VK_ESCAPE);  // the clerk gives the refused text up
    Pump();
  }
}

}  // namespace
