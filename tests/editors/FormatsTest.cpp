// The format controller: analysing the locale's formats, the masks and formats derived from
// them in the English and the Chinese locale, locale texts that are mask metacharacters, the
// date words, and following the desktop's settings-change broadcast.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "editors/qvDateUtils.h"
#include "editors/qvFormats.h"
#include "editors/qvRegExpr.h"
#include "editors/qvStandardMask.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/testing/TestFixtures.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/WindowBackend.h"
#include "tests/editors/LocaleFixture.h"

namespace {

class TFormatsTest : public TLocaleTest<THeadlessTest> {};

using TItems = std::vector<TqvDateTimeFormatItem>;

TEST_F(TFormatsTest, FormatsAreAnalysedIntoTheirItems) {
  UseLocale("en_US");
  struct {
    const char* Format;
    TItems Items;
  } const cases[] = {
      {"M/d/yyyy",
       {{fikMonth, "M"}, {fikDateSeparator, "/"}, {fikDay, "D"}, {fikDateSeparator, "/"}, {fikYear, "YYYY"}}},
      {"hh:mm:ss AM/PM",
       {{fikHour, "12HH"},
        {fikTimeSeparator, ":"},
        {fikMinute, "NN"},
        {fikTimeSeparator, ":"},
        {fikSecond, "SS"},
        {fikText, " "},
        {fikTimeSuffix, "AM/PM"}}},
      {"hh:mm", {{fikHour, "24HH"}, {fikTimeSeparator, ":"}, {fikMinute, "NN"}}},
      {"mm/dd", {{fikMonth, "MM"}, {fikDateSeparator, "/"}, {fikDay, "DD"}}},
      {"h:mm a/p",
       {{fikHour, "12H"}, {fikTimeSeparator, ":"}, {fikMinute, "NN"}, {fikText, " "}, {fikTimeSuffix, "a/p"}}},
      {"dddd d 'of' mmmm yy",
       {{fikDay, "DDDD"}, {fikText, "  of "}, {fikMonth, "MMMM"}, {fikText, " "}, {fikYear, "YY"}}},
      {"aaaa", {{fikDay, "DDDD"}}},
      {"yyyy\xE5\xB9\xB4M\xE6\x9C\x88",
       {{fikYear, "YYYY"}, {fikText, "\xE5\xB9\xB4"}, {fikMonth, "M"}, {fikText, "\xE6\x9C\x88"}}},
      {"ddddd", {{fikMonth, "M"}, {fikDateSeparator, "/"}, {fikDay, "D"}, {fikDateSeparator, "/"}, {fikYear, "YYYY"}}},
      {"d//M", {{fikDay, "D"}, {fikDateSeparator, "/"}, {fikDateSeparator, "/"}, {fikMonth, "M"}}},
      {"h::n", {{fikHour, "24H"}, {fikTimeSeparator, ":"}, {fikTimeSeparator, ":"}, {fikMinute, "N"}}},
      {"AMPM", {}},  // a designator without an hour goes
      {"g yyyy", {}},
      {"d/M/yyyy gg", {}},
  };
  for (const auto& c : cases) {
    TqvDateTimeFormatInfo info;
    AnalyzeDateTimeFormat(c.Format, info);
    EXPECT_EQ(info.Items, c.Items) << c.Format;
  }
  TqvDateTimeFormatInfo info;
  AnalyzeDateTimeFormat("", info);  // "C": the short date, a blank and the long time
  EXPECT_TRUE(info.Defined[fikYear] && info.Defined[fikHour] && info.Defined[fikTimeSuffix]);
  EXPECT_EQ(info.Items[6].Text, "12H");
}

TEST_F(TFormatsTest, TheEnglishLocaleGivesItsMasksAndFormats) {
  UseLocale("en_US");
  FormatSettings.CurrencyString = "$";
  FormatSettings.CurrencyFormat = 0;
  FormatSettings.NegCurrFormat = 1;
  FormatSettings.CurrencyDecimals = 2;
  TqvFormatController c;
  EXPECT_EQ(c.GetDateStandardMask(), "!99/99/9999;1; ");
  EXPECT_EQ(c.GetShortDateInputFormat(), "MM/dd/yyyy");
  EXPECT_EQ(c.GetDateDisplayFormat(), "mm/dd/yyyy");
  EXPECT_EQ(c.GetDateTimeDisplayFormat(), "mm/dd/yyyy' 'hh:nn:ss' 'ampm");
  EXPECT_EQ(c.GetDateTimeStandardMask(), "!99/99/9999\\ 99:99:99\\ cc;1; ");
  EXPECT_EQ(c.GetCurrencyDisplayFormat(), "$,0.00;-$,0.00");
  EXPECT_EQ(c.GetFirstDayOfWeek(), 0);  // Sunday

  FormatSettings.LongTimeFormat = "hh:mm:ss AM/PM";
  TqvDateTimeFormatInfo info;
  AnalyzeDateTimeFormat(FormatSettings.LongTimeFormat, info);
  EXPECT_EQ(c.BuildRegExprMask(info, TqvFormatMaskPart::Time), "(0?[1-9]|1[012])':'[0-5]?\\d':'[0-5]?\\d' '(AM|PM)?");
  EXPECT_EQ(c.BuildStandardMask(info, TqvStandardMaskKind::Time), "00:00:00\\ cc;1;0");
}

TEST_F(TFormatsTest, CurrencyFormatsCoverEveryLayout) {
  EXPECT_EQ(CurrencyDisplayFormatOf("$", 0, 1, 2), "$,0.00;-$,0.00");
  EXPECT_EQ(CurrencyDisplayFormatOf("kr.", 3, 8, 0), ",0. kr'.';-,0. kr'.'");
  EXPECT_EQ(CurrencyDisplayFormatOf("\xC2\xA5", 0, 14, 2), "\xC2\xA5,0.00;(\xC2\xA5 ,0.00)");
  EXPECT_EQ(CurrencyDisplayFormatOf("", 3, 0, 1), ",0.0;(,0.0)");
}

// Types a text into a compiled mask; how many characters it took, and whether they are complete.
std::pair<Integer, bool> Typed(TqvRegExpr& R, const String& Text) {
  R.Rewind();
  Integer n = 0;
  for (size_t pos = 0; pos < Text.size(); ++n) {
    char32_t ch = Utf8Next(Text, pos);
    if (!R.Advance(ch)) break;
  }
  return {n, R.IsAtAcceptingState()};
}

void CompileMask(TqvRegExpr& R, const String& Mask) {
  TStringStream stream(Mask);
  R.CompileFrom(&stream);
}

struct TTypingCase {
  const char* Text;
  Integer Taken;
  bool Complete;
};

void ExpectTyping(const String& Mask, std::initializer_list<TTypingCase> Cases) {
  TqvRegExpr r;
  r.SetCaseInsensitive(true);
  ASSERT_NO_THROW(CompileMask(r, Mask)) << Mask;
  for (const TTypingCase& c : Cases)
    EXPECT_EQ(Typed(r, c.Text), std::make_pair(c.Taken, c.Complete)) << Mask << " <- " << c.Text;
}

TEST_F(TFormatsTest, DerivedMasksAcceptDatesAndDateWordsInBothLocales) {
  UseLocale("en_US");
  TqvFormatController en;
  ExpectTyping(en.GetDateRegExprMask(), {{"12/31/2026", 10, true},
                                         {"1/2/2026", 8, true},
                                         {"Dec/3/2026", 10, true},
                                         {"13/1/2026", 1, false},
                                         {"today", 5, true},
                                         {"Today+3", 7, true},
                                         {"yesterday-12", 12, true},
                                         {"eom", 3, true},
                                         {"today+12345", 10, true},
                                         {"now", 2, false}});  // "no" may begin "Nov"
  ExpectTyping(en.GetDateTimeRegExprMask(), {{"now", 3, true},
                                             {"12/31/2026 11:05:59 PM", 22, true},
                                             {"12/31/2026", 10, false},  // the blank comes, the time may
                                             {"12/31/2026 ", 11, true},
                                             {"12/31/2026 11:05", 16, false},
                                             {"12/31/2026 13", 12, false}});

  UseLocale("zh_CN");
  TqvFormatController zh;
  EXPECT_EQ(zh.GetDateStandardMask(), "!9999\\-99\\-99;1; ");  // "yyyy-M-d" writes its dashes
  EXPECT_EQ(zh.GetFirstDayOfWeek(), 1);                        // Monday
  ExpectTyping(
      zh.GetDateRegExprMask(),
      {{"2026-12-31", 10, true}, {"2026-\xE5\x8D\x81\xE4\xBA\x8C\xE6\x9C\x88-31", 11, true}, {"2026/12/31", 4, false}});
  ExpectTyping(zh.GetDateTimeRegExprMask(), {{"2026-1-2 23:59:00", 17, true}, {"2026-1-2 24", 10, false}});
  TqvStandardMask standard;
  standard.SetMask(zh.GetDateStandardMask());
  String text = "20261231";
  standard.Format(text, true, false);
  EXPECT_EQ(text, "2026-12-31");
}

TEST_F(TFormatsTest, LocaleTextsThatAreMaskMetacharactersStillMeanThemselves) {
  UseLocale("en_US");
  FormatSettings.ShortDateFormat = "d/M/yyyy";
  for (char sep : {'.', '(', '|', '\'', '*', 'd', '\\', '[', ' '}) {
    FormatSettings.DateSeparator = sep;
    TqvFormatController c;
    String date = String("3") + sep + "4" + sep + "2026";
    ExpectTyping(c.GetDateRegExprMask(), {{date.c_str(), 8, true}, {"3x4x2026", 1, false}});
  }
  FormatSettings.DateSeparator = '/';
  FormatSettings.ShortDateFormat = "MMMM\" (it's)\" yyyy";
  FormatSettings.LongMonthNames[0] = "Jan's|(1)";
  TqvFormatController c;
  ExpectTyping(c.GetDateRegExprMask(), {{"Jan's|(1) (it's) 2026", 21, true}, {"Jan 2026", 3, false}});
}

TEST_F(TFormatsTest, DateWordsAreQuotedLiteralsAndNowIsOptional) {
  EXPECT_EQ(QuotedMaskLiteral("it's"), "'it'\\''s'");
  EXPECT_EQ(QuotedMaskLiteral("''"), "\\'\\'");
  EXPECT_EQ(QuotedMaskLiteral(""), "");
  String mask = "\\d";
  AppendDateWords(mask, false);
  EXPECT_TRUE(mask.starts_with("(\\d)|('today'|'yesterday'|"));
  EXPECT_TRUE(mask.ends_with("|'bom'|'eom')((\\+|-)\\d(\\d(\\d\\d?)?)?)?"));
  String withNow = "\\d";
  AppendDateWords(withNow, true);
  EXPECT_TRUE(withNow.ends_with("|'eom'|'now')((\\+|-)\\d(\\d(\\d\\d?)?)?)?"));
}

// A listener as the text editors are: not counted, freed by its owner.
class TFormatListener
    : public TImplements<TInterfacedPersistent, IqvFormatControllerListener, IqvFormatControllerTimeListener> {
public:
  void FormatChanged() override {
    ++Formats;
    if (Fail) throw Exception("listener failed");
  }
  void TimeChanged() override { ++Times; }
  Integer Formats = 0, Times = 0;
  bool Fail = false;
};

class TFormatOnlyListener : public TImplements<TInterfacedPersistent, IqvFormatControllerListener> {
public:
  void FormatChanged() override { ++Formats; }
  Integer Formats = 0;
};

// The desktop's announcement that the regional settings changed, as the backend sends it.
void AnnounceLocaleChange() {
  static const char kSection[] = "intl";
  BroadcastSettingChange(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kSection));
}

class TLocaleEnvironment {
public:
  explicit TLocaleEnvironment(const char* Locale) {
    if (const char* old = std::getenv("LC_ALL")) saved_ = old, hadValue_ = true;
    setenv("LC_ALL", Locale, 1);
  }
  ~TLocaleEnvironment() {
    if (hadValue_)
      setenv("LC_ALL", saved_.c_str(), 1);
    else
      unsetenv("LC_ALL");
  }

private:
  String saved_;
  bool hadValue_ = false;
};

TEST_F(TFormatsTest, TheDesktopsSettingsChangeIsFollowedWhileTheApplicationAllowsIt) {
  TApplication app(nullptr);
  UseLocale("en_US");
  TLocaleEnvironment desktop("zh_CN.UTF-8");
  TqvFormatController c;
  TFormatListener listener;
  TFormatOnlyListener formatsOnly;
  EXPECT_EQ(c.GetNotifyWindow(), nullptr);
  AnnounceLocaleChange();  // nobody listens: not observed
  EXPECT_EQ(c.GetDateStandardMask(), "!99/99/9999;1; ");

  c.AddListener(&listener);
  c.AddListener(&formatsOnly);
  c.AddListener(&listener);
  ASSERT_NE(c.GetNotifyWindow(), nullptr);

  app.SetUpdateFormatSettings(false);
  AnnounceLocaleChange();
  EXPECT_EQ(listener.Formats, 0);
  EXPECT_EQ(FormatSettings.DateSeparator, '/');

  app.SetUpdateFormatSettings(true);
  BroadcastSettingChange(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("WindowMetrics"));
  EXPECT_EQ(listener.Formats, 0);
  AnnounceLocaleChange();
  EXPECT_EQ(listener.Formats, 1);
  EXPECT_EQ(formatsOnly.Formats, 1);
  EXPECT_EQ(FormatSettings.DateSeparator, '-');
  EXPECT_EQ(c.GetDateStandardMask(), "!9999\\-99\\-99;1; ");

  BroadcastSettingChange(WM_TIMECHANGE);
  EXPECT_EQ(listener.Times, 1);

  // A failing listener reaches the application's exception handling, not the desktop.
  String reported;
  app.SetOnException(TExceptionEvent::FromFunction([&](TObject*, Exception* E) { reported = E->GetMessage(); }));
  listener.Fail = true;
  AnnounceLocaleChange();
  EXPECT_EQ(reported, "listener failed");

  HWND window = c.GetNotifyWindow();
  c.RemoveListener(&listener);
  EXPECT_TRUE(IsWindow(window));
  c.RemoveListener(&formatsOnly);
  EXPECT_EQ(c.GetNotifyWindow(), nullptr);
  EXPECT_FALSE(IsWindow(window));
}

// A listener that acts on the controller when it hears a change.
class TMeddlingFormatListener : public TFormatListener {
public:
  void FormatChanged() override {
    TFormatListener::FormatChanged();
    if (OnFormat) OnFormat();
  }
  void TimeChanged() override {
    TFormatListener::TimeChanged();
    if (OnTime) OnTime();
  }
  std::function<void()> OnFormat, OnTime;
};

// One removed while a change is told is not told of it, and one removed and added again (as one
// made where a freed listener lived would be) hears only the next change.
TEST_F(TFormatsTest, AListenerRemovedWhileAChangeIsToldIsNotToldOfIt) {
  TApplication app(nullptr);
  UseLocale("en_US");
  TqvFormatController c;
  TMeddlingFormatListener first;
  TFormatListener second;
  c.AddListener(&first);
  c.AddListener(&second);
  first.OnTime = [&] { c.RemoveListener(&second); };
  BroadcastSettingChange(WM_TIMECHANGE);
  EXPECT_EQ(first.Times, 1);
  EXPECT_EQ(second.Times, 0);

  c.AddListener(&second);
  first.OnFormat = [&] {
    c.RemoveListener(&second);
    c.AddListener(&second);
  };
  AnnounceLocaleChange();
  EXPECT_EQ(second.Formats, 0);
  first.OnFormat = nullptr;
  AnnounceLocaleChange();
  EXPECT_EQ(second.Formats, 1);
  c.RemoveListener(&first);
  c.RemoveListener(&second);
}

// Whatever ran before in this process, one controller is in force and a later one does not take
// over from it.
TEST_F(TFormatsTest, TheControllerInForceStaysTheProcessWideOne) {
  TqvFormatController* inForce = FormatControllerInstance();
  ASSERT_NE(inForce, nullptr);
  {
    TqvFormatController later;
    EXPECT_EQ(FormatControllerInstance(), inForce);
  }
  EXPECT_EQ(FormatControllerInstance(), inForce);
}

}  // namespace
