// The date/time editor's edit formats: masks, display formats and templates built from them, the
// three format errors, reading typed text back into parts, two-digit years, composing a value
// with and without normalising, keeping the time of day, and stepping and finding elements.

#include <gtest/gtest.h>

#include "grid/base/DBCtrlsWubDateFormat.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/testing/TestExpect.h"

namespace {

using Parts = TDateTimePartsWub;

std::pair<String, TDateTimeLayoutWub> Built(const String& EditFormat) {
  String mask;
  TDateTimeLayoutWub layout;
  BuildEditMask(EditFormat, mask, layout);
  return {mask, layout};
}
TDateTimeLayoutWub LayoutOf(const String& EditFormat) { return Built(EditFormat).second; }

TEST(DateTimeEditFormatTest, MasksTemplatesAndDisplayFormatsOfEditFormats) {
  struct Case {
    const char* Format;
    const char* Mask;
    const char* Template;
    const char* Display;
  };
  const Case cases[] = {
      {"DD/MM/YYYY", "!99/99/9999;1; ", "DD/MM/YYYY", "DD/MM/YYYY"},
      {"HH:NN:SS", "!99:99:99;1; ", "HH:NN:SS", "HH:NN:SS"},
      {"dd.mm.yy", "!99.99.99;1; ", "DD MM YY", "DD'.'MM'.'YY"},
      // A D escaped is a literal, which the mask keeps as it is (D commands nothing there).
      {"DD\\D MM", "!99D 99;1; ", "DD  MM", "DD'D 'MM"},
      // Characters the mask reads as commands are escaped into it.
      {"DD#MM", "!99\\#99;1; ", "DD MM", "DD'#'MM"},
      {"YYYY\\\\MM", "!9999\\\\99;1; ", "YYYY MM", "YYYY'\\'MM"},
      {"YY_MM", "!99\\_99;1; ", "YY MM", "YY'_'MM"},
      {"HH'NN", "!99'99;1; ", "HH NN", "HH''''NN"},
      {"YYYY年MM月DD日", "!9999年99月99日;1; ", "YYYY MM DD ", "YYYY'年'MM'月'DD'日'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(Built(c.Format).first, c.Mask);
    EXPECT_EQ(BuildLayoutTemplate(c.Format), c.Template);
    EXPECT_EQ(BuildDisplayFormat(c.Format), c.Display);
  }
}

TEST(DateTimeEditFormatTest, LayoutsSayWhereEachElementStands) {
  TDateTimeLayoutWub layout = LayoutOf("DD/MM/YYYY");
  EXPECT_EQ(layout[dteDayWub].Start, 1);
  EXPECT_EQ(layout[dteDayWub].Length, 2);
  EXPECT_EQ(layout[dteMonthWub].Start, 4);
  EXPECT_EQ(layout[dteYearWub].Start, 7);
  EXPECT_EQ(layout[dteYearWub].Length, 4);
  EXPECT_FALSE(layout.Has(dteHourWub));
  EXPECT_EQ(layout[dteHourWub].Start, -1);
  EXPECT_EQ(layout[dteHourWub].Length, -1);
  // The escaping backslash takes no place.
  EXPECT_EQ(LayoutOf("DD\\D MM")[dteMonthWub].Start, 5);
  TDateTimeLayoutWub full = LayoutOf("YYYY/MM/DD HH:NN:SS");
  EXPECT_EQ(full[dteHourWub].Start, 12);
  EXPECT_EQ(full[dteSecondWub].Start, 18);
}

TEST(DateTimeEditFormatTest, BadEditFormatsRaiseTheirMessageAndBuildNothing) {
  struct Case {
    const char* Format;
    const char* Message;
  };
  const Case cases[] = {
      {"D/MM/YY", "Invalid datetime format element length: \"D\""},
      {"DD/DD", "Duplicating datetime format element: \"D\""},
      {"DDD", "Element in EditFormat: \"DDD\" is too long. Pos: 3"},
      {"YYY", "Invalid datetime format element length: \"Y\""},
      {"MM/YYYYY", "Element in EditFormat: \"MM/YYYYY\" is too long. Pos: 8"},
      {"HH:N", "Invalid datetime format element length: \"N\""},
      {"SS ss", "Duplicating datetime format element: \"S\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Format);
    String mask = "kept";
    TDateTimeLayoutWub layout;
    EXPECT_RAISES(BuildEditMask(c.Format, mask, layout), Exception, c.Message);
    EXPECT_EQ(mask, "kept");
    EXPECT_FALSE(layout.Has(dteDayWub));
  }
}

TEST(DateTimeEditFormatTest, TheDisplayFormatWritesTheTextTheMaskHolds) {
  const TFormatSettings saved = FormatSettings;
  auto restore = Finally([&] { FormatSettings = saved; });
  FormatSettings.DateSeparator = '-';
  const TDateTime value = EncodeDateTime(2026, 3, 7, 9, 5, 0, 0);
  EXPECT_EQ(FormatDateTime(BuildDisplayFormat("DD.MM.YYYY HH:NN"), value), "07.03.2026 09:05");
  EXPECT_EQ(FormatDateTime(BuildDisplayFormat("YYYY/MM/DD"), value), "2026-03-07");
}

TEST(DateTimeEditFormatTest, DefaultDateFormatsFollowTheShortDateFormat) {
  const TFormatSettings saved = FormatSettings;
  auto restore = Finally([&] { FormatSettings = saved; });
  struct Case {
    const char* ShortDate;
    bool LongYear;
    const char* EditFormat;
  };
  const Case cases[] = {
      {"yyyy-M-d", true, "YYYY/MM/DD"}, {"d/M/yy", false, "DD/MM/YY"}, {"M/d/yyyy", true, "MM/DD/YYYY"},
      {"MM.dd.yy", false, "MM/DD/YY"},  {"", true, "DD/MM/YYYY"},      {"y.M.d", false, "YY/MM/DD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ShortDate);
    FormatSettings.ShortDateFormat = c.ShortDate;
    EXPECT_EQ(DefaultDateEditFormat(c.LongYear), c.EditFormat);
  }
  EXPECT_EQ(DefaultTimeEditFormat(), "HH:NN:SS");
}

TEST(DateTimeEditFormatTest, ElementNumbersReadDigitsAndSpacesOnly) {
  const std::pair<const char*, Integer> cases[] = {
      {"12", 12}, {" 7", 7}, {"1 2", 12}, {"  ", -1}, {"", -1}, {"1a", -1}, {"-1", -1}, {"0007", 7},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(ParseElementNumber(text), number) << text;
}

TEST(DateTimeEditFormatTest, TwoDigitYearsFallInTheSixtyYearsBeforeAndThirtyNineAfter) {
  const std::pair<Integer, Integer> cases[] = {
      {30, 2030}, {70, 1970}, {65, 2065}, {66, 1966}, {0, 2000}, {99, 1999}, {100, 100}, {2026, 2026},
  };
  for (const auto& [typed, year] : cases) EXPECT_EQ(ExpandTwoDigitYear(typed, 2026), year) << typed;
  EXPECT_EQ(ExpandTwoDigitYear(40, 2100), 2040);
  EXPECT_EQ(ExpandTwoDigitYear(39, 2100), 2139);
}

TEST(DateTimeEditFormatTest, TypedTextReadsBackIntoParts) {
  const TDateTimeLayoutWub layout = LayoutOf("DD/MM/YYYY HH:NN");
  Parts parts{};
  EXPECT_TRUE(ParseDateTimeParts("07/03/2026 09:45", layout, parts));
  EXPECT_EQ(parts, (Parts{2026, 3, 7, 9, 45, -1}));
  EXPECT_FALSE(ParseDateTimeParts("  /03/2026 09:45", layout, parts));
  EXPECT_EQ(parts, (Parts{2026, 3, -1, 9, 45, -1}));
  // A two-digit year is expanded as it is read.
  EXPECT_TRUE(ParseDateTimeParts("07/03/30", LayoutOf("DD/MM/YY"), parts));
  EXPECT_EQ(parts[dteYearWub], ExpandTwoDigitYear(30));
  // A short text leaves the elements beyond it unread.
  EXPECT_FALSE(ParseDateTimeParts("07/03", layout, parts));
  EXPECT_EQ(parts[dteYearWub], -1);
}

TEST(DateTimeEditFormatTest, ValuesSplitIntoPartsWithoutMilliseconds) {
  EXPECT_EQ(SplitDateTime(Null()), (Parts{-1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(SplitDateTime(VarFromDateTime(EncodeDateTime(2024, 2, 29, 23, 59, 58, 400))),
            (Parts{2024, 2, 29, 23, 59, 58}));
}

String Composed(const Variant& Value) {
  return VarIsNull(Value) ? String("Null") : FormatDateTime("yyyy-mm-dd hh:nn:ss", VarToDateTime(Value));
}

TEST(DateTimeEditFormatTest, ComposingKeepsWhatTheFormatLacksAndChecksWhatItHas) {
  const Variant previous = VarFromDateTime(EncodeDateTime(2024, 5, 6, 10, 20, 30, 0));
  struct Case {
    const char* Format;
    Parts Typed;
    bool Normalize;
    Variant Previous;
    bool Result;
    const char* Value;
  };
  const Case cases[] = {
      {"HH:NN", {-1, -1, -1, 7, 45, -1}, false, previous, true, "2024-05-06 07:45:30"},
      {"HH:NN:SS", {-1, -1, -1, 7, 45, 0}, false, Null(), true, "1900-01-01 07:45:00"},
      {"DD/MM/YYYY", {2026, 3, 7, -1, -1, -1}, false, previous, true, "2026-03-07 10:20:30"},
      {"DD/MM/YYYY", {-1, -1, -1, -1, -1, -1}, false, previous, true, "Null"},
      {"DD/MM/YYYY", {2023, 2, 29, -1, -1, -1}, false, previous, false, "Null"},
      {"DD/MM/YYYY", {2023, 2, 29, -1, -1, -1}, true, previous, true, "2023-02-28 10:20:30"},
      {"DD/MM/YYYY", {2026, 13, 7, -1, -1, -1}, true, Null(), true, "2026-12-07 00:00:00"},
      {"HH:NN:SS", {-1, -1, -1, 25, 60, 75}, false, previous, false, "Null"},
      {"HH:NN:SS", {-1, -1, -1, 25, 60, 75}, true, previous, true, "2024-05-06 23:59:59"},
      // A day kept from the previous value that the new month lacks becomes its last day.
      {"MM/YYYY",
       {2026, 2, -1, -1, -1, -1},
       false,
       VarFromDateTime(EncodeDate(2026, 1, 31)),
       true,
       "2026-02-28 00:00:00"},
      {"MM/YYYY",
       {2024, 2, -1, -1, -1, -1},
       true,
       VarFromDateTime(EncodeDate(2026, 1, 31)),
       true,
       "2024-02-29 00:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Format) + (c.Normalize ? " normalised" : ""));
    Variant value = c.Previous;
    EXPECT_EQ(ComposeDateTime(c.Typed, LayoutOf(c.Format), value, c.Normalize), c.Result);
    EXPECT_EQ(Composed(value), c.Value);
  }
}

TEST(DateTimeEditFormatTest, NormalisingTakesMissingDatePartsFromToday) {
  Word year = 0, month = 0, day = 0;
  DecodeDate(Date(), year, month, day);
  const TDateTimeLayoutWub layout = LayoutOf("DD/MM/YYYY");
  Variant value = Null();
  EXPECT_FALSE(ComposeDateTime({2026, 3, -1, -1, -1, -1}, layout, value, false));
  EXPECT_TRUE(VarIsNull(value));
  EXPECT_TRUE(ComposeDateTime({-1, 3, 10, -1, -1, -1}, layout, value, true));
  EXPECT_EQ(VarToDateTime(value), EncodeDate(year, 3, 10));
  EXPECT_TRUE(ComposeDateTime({2020, 3, -1, -1, -1, -1}, layout, value, true));
  EXPECT_EQ(DayOf(VarToDateTime(value)), std::min<Integer>(day, 31));
}

TEST(DateTimeEditFormatTest, KeepingTheTimeOfDayCountsBackwardsBeforeTheEpoch) {
  struct Case {
    TDateTime D, X, Result;
  };
  const Case cases[] = {
      {45000.7, 100.25, 45000.25},
      {45000.0, -3.75, 45000.75},
      {-5.5, 3.75, -5.75},
      {12.9, 7.0, 12.0},
  };
  for (const Case& c : cases) {
    TDateTime d = c.D;
    KeepTimeOfDay(d, c.X);
    EXPECT_DOUBLE_EQ(d, c.Result) << c.D << " " << c.X;
  }
}

TEST(DateTimeEditFormatTest, SteppingWrapsEachElementAndSelectsIt) {
  struct Case {
    const char* Text;
    const char* Template;
    bool Up;
    Integer Pos;
    const char* Result;
    Integer NewPos, NewLen;
  };
  const Case cases[] = {
      {"31/02/2026", "DD/MM/YYYY", true, 2, "01/02/2026", 1, 2},
      {"01/02/2026", "DD/MM/YYYY", false, 1, "31/02/2026", 1, 2},
      {"01/12/2026", "DD/MM/YYYY", true, 4, "01/01/2026", 4, 2},
      // On a separator: the element after it.
      {"01/12/2026", "DD/MM/YYYY", false, 3, "01/11/2026", 4, 2},
      // Beyond the text: the last element.
      {"01/12/2026", "DD/MM/YYYY", true, 40, "01/12/2027", 7, 4},
      {"01/12/9999", "DD/MM/YYYY", true, 7, "01/12/0001", 7, 4},
      {"01/12/0001", "DD/MM/YYYY", false, 7, "01/12/9999", 7, 4},
      // A two-digit year keeps its two places.
      {"01/12/99", "DD/MM/YY", true, 7, "01/12/00", 7, 2},
      {"01/12/00", "DD/MM/YY", false, 8, "01/12/99", 7, 2},
      {"00:59:59", "HH:NN:SS", false, 1, "23:59:59", 1, 2},
      {"23:59:59", "HH:NN:SS", true, 5, "23:00:59", 4, 2},
      {"23:59:00", "HH:NN:SS", false, 8, "23:59:59", 7, 2},
      // A blank element counts as 0.
      {"  /12/2026", "DD/MM/YYYY", true, 1, "01/12/2026", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " at " + std::to_string(c.Pos));
    Integer pos = c.Pos, len = 0;
    EXPECT_EQ(StepElement(c.Text, c.Template, c.Up, pos, len), c.Result);
    EXPECT_EQ(pos, c.NewPos);
    EXPECT_EQ(len, c.NewLen);
  }
  // A place that is no element changes nothing.
  Integer pos = 3, len = 9;
  EXPECT_EQ(StepElement("07.03.26", "DD MM YY", true, pos, len), "07.03.26");
  EXPECT_EQ(len, 9);
}

TEST(DateTimeEditFormatTest, FindingTheElementAtAPlace) {
  struct Case {
    const char* Template;
    Integer Pos;
    Integer NewPos, NewLen;
  };
  const Case cases[] = {
      {"DD/MM/YYYY", 1, 1, 2}, {"DD/MM/YYYY", 3, 4, 2}, {"DD/MM/YYYY", 9, 7, 4}, {"DD/MM/YYYY", 20, 7, 4},
      {"HH:NN:", 6, 6, 0},     {"DD MM", 3, 3, 0},      {"", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Template) + " at " + std::to_string(c.Pos));
    Integer pos = c.Pos, len = 0;
    FindElementAt(c.Template, pos, len);
    EXPECT_EQ(pos, c.NewPos);
    EXPECT_EQ(len, c.NewLen);
  }
}

}  // namespace
