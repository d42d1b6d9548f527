#include "editors/qvFormats.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "editors/qvDateUtils.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Forms.h"
#include "platform/windows/Windows.h"

VCL_IMPLEMENT_CLASS(TqvFormatController)

// ==== Analysing a format ============================================================================

namespace {

// Scans one format text into the analysis; nested formats ("C", "ddddd", "t" ...) are scanned a
// level deeper, and the third level adds nothing.
class TFormatScanner {
public:
  explicit TFormatScanner(TqvDateTimeFormatInfo& AInfo) : info_(AInfo) {}

  bool Scan(const String& Format, int Level) {
    if (Level >= 2) return true;
    std::vector<char32_t> text;
    for (size_t pos = 0; pos < Format.size();) text.push_back(Utf8Next(Format, pos));
    bool hourSeen = false, ampmSeen = false;
    char32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
      char32_t written = text[i];
      if (written > 0x7F) {  // a character of another script is text
        AddText(written);
        previous = ' ';
        ++i;
        continue;
      }
      char32_t ch = AsciiUpper(written);
      if (ch == 'M' && previous == 'H') ch = 'N';
      if (ch >= 'A' && ch <= 'Z') previous = ch;
      size_t run = 1;
      while (i + run < text.size() && text[i + run] == written) ++run;
      switch (ch) {
        case '"':
        case '\'': {
          size_t close = i + 1;
          while (close < text.size() && text[close] != written) AddText(text[close++]);
          i = close + 1;
          continue;
        }
        // Each separator stands for itself, also when several follow each other.
        case '/':
          Add(fikDateSeparator, "/");
          run = 1;
          break;
        case ':':
          Add(fikTimeSeparator, ":");
          run = 1;
          break;
        case 'A':
          if (size_t n = Suffix(text, i)) {
            ampmSeen = true;
            i += n;
            continue;
          }
          if (Matches(text, i, "AAAA") || Matches(text, i, "AAA")) {
            size_t n = Matches(text, i, "AAAA") ? 4 : 3;
            Add(fikDay, String(n, 'D'));
            i += n;
            continue;
          }
          AddText(written);
          run = 1;
          break;
        case 'C':
          if (!Scan(FormatSettings.ShortDateFormat, Level + 1)) return false;
          AddText(' ');
          if (!Scan(FormatSettings.LongTimeFormat, Level + 1)) return false;
          break;
        case 'D':
          if (run <= 4)
            Add(fikDay, String(run, 'D'));
          else if (!Scan(run == 5 ? FormatSettings.ShortDateFormat : FormatSettings.LongDateFormat, Level + 1))
            return false;
          break;
        case 'E':
        case 'Y': Add(fikYear, run > 2 ? "YYYY" : "YY"); break;
        case 'G': return false;
        case 'H':
          Add(fikHour, String(std::min<size_t>(run, 2), 'H'));
          hourSeen = true;
          break;
        case 'M': Add(fikMonth, String(std::min<size_t>(run, 4), 'M')); break;
        case 'N': Add(fikMinute, String(std::min<size_t>(run, 2), 'N')); break;
        case 'S': Add(fikSecond, String(std::min<size_t>(run, 2), 'S')); break;
        case 'T':
          if (!Scan(run == 1 ? FormatSettings.ShortTimeFormat : FormatSettings.LongTimeFormat, Level + 1)) return false;
          break;
        case 'Z': Add(fikMillisecond, String(std::min<size_t>(run, 3), 'Z')); break;
        default:
          AddText(written);
          run = 1;
          break;
      }
      i += run;
    }
    if (hourSeen) twelveHour_ = ampmSeen;
    return true;
  }

  bool IsTwelveHour() const { return twelveHour_; }

private:
  static bool Matches(const std::vector<char32_t>& Text, size_t At, const char* What) {
    size_t n = std::strlen(What);
    if (At + n > Text.size()) return false;
    for (size_t k = 0; k < n; ++k) {
      if (AsciiUpper(Text[At + k]) != char32_t(What[k])) return false;
    }
    return true;
  }

  // An AM/PM designator at At: adds it and answers its length (0 when there is none).
  size_t Suffix(const std::vector<char32_t>& Text, size_t At) {
    for (const char* what : {"AM/PM", "A/P"}) {
      if (!Matches(Text, At, what)) continue;
      String written;
      for (size_t k = 0; k < std::strlen(what); ++k) Utf8Append(written, Text[At + k]);
      Add(fikTimeSuffix, written);
      return std::strlen(what);
    }
    if (!Matches(Text, At, "AMPM")) return 0;
    Add(fikTimeSuffix, "AMPM");
    return 4;
  }

  void Add(TqvDateTimeFormatItemKind Kind, const String& Text) {
    bool repeatable = Kind == fikText || Kind == fikDateSeparator || Kind == fikTimeSeparator;
    if (!repeatable && info_.Defined[Kind]) return;
    info_.Defined[Kind] = true;
    info_.Items.push_back({Kind, Text});
  }

  void AddText(char32_t Ch) {
    if (info_.Items.empty() || info_.Items.back().Kind != fikText) {
      info_.Defined[fikText] = true;
      info_.Items.push_back({fikText, ""});
    }
    Utf8Append(info_.Items.back().Text, Ch);
  }

  TqvDateTimeFormatInfo& info_;
  bool twelveHour_ = false;
};

void ClearFormatInfo(TqvDateTimeFormatInfo& Info) { Info = TqvDateTimeFormatInfo(); }

}  // namespace

void AnalyzeDateTimeFormat(const String& Format, TqvDateTimeFormatInfo& Info) {
  ClearFormatInfo(Info);
  TFormatScanner scanner(Info);
  if (!scanner.Scan(Format.empty() ? String("C") : Format, 0)) {
    ClearFormatInfo(Info);
    return;
  }
  auto hour = std::find_if(Info.Items.begin(), Info.Items.end(),
                           [](const TqvDateTimeFormatItem& i) { return i.Kind == fikHour; });
  if (hour != Info.Items.end()) {
    hour->Text = (scanner.IsTwelveHour() ? "12" : "24") + hour->Text;
  } else if (Info.Defined[fikTimeSuffix]) {
    std::erase_if(Info.Items, [](const TqvDateTimeFormatItem& i) { return i.Kind == fikTimeSuffix; });
    Info.Defined[fikTimeSuffix] = false;
  }
}

// ==== Derived texts =================================================================================

namespace {

String SeparatorLiteral(char Separator) {
  if (Separator == '\0') return {};
  return QuotedMaskLiteral(String(1, Separator));
}

String MonthNamesMask(const std::array<String, 12>& Names) {
  String s;
  for (const String& name : Names) {
    if (name.empty()) continue;  // an empty name would make an empty alternative
    if (!s.empty()) s += "|";
    s += QuotedMaskLiteral(name);
  }
  return s;
}

String TimeSuffixMask(const String& Text) {
  String upper = UpperCase(Text);
  if (upper == "A/P") return "(A|P)?";
  if (upper == "AM/PM") return "(AM|PM)?";
  const String& am = FormatSettings.TimeAMString;
  const String& pm = FormatSettings.TimePMString;
  if (am.empty() && pm.empty()) return {};
  if (am.empty() || pm.empty()) return "(" + QuotedMaskLiteral(am + pm) + ")?";
  return "(" + QuotedMaskLiteral(am) + "|" + QuotedMaskLiteral(pm) + ")?";
}

// Two quoted literals written side by side would read as one literal holding an apostrophe
// ("'.'' '" is ".' "): a blank, which the expression skips, keeps them apart.
void AppendMaskPiece(String& Mask, const String& Piece) {
  if (!Mask.empty() && !Piece.empty() && Mask.back() == '\'' && Piece.front() == '\'') Mask += ' ';
  Mask += Piece;
}

String DisplayText(const String& Text) {
  return Text.find('\'') == String::npos ? "'" + Text + "'" : "\"" + Text + "\"";
}

}  // namespace

String TqvFormatController::BuildRegExprMask(const TqvDateTimeFormatInfo& Info, TqvFormatMaskPart Part) const {
  const bool date = Part == TqvFormatMaskPart::Date;
  String s;
  for (const TqvDateTimeFormatItem& item : Info.Items) {
    switch (item.Kind) {
      case fikText: AppendMaskPiece(s, QuotedMaskLiteral(item.Text)); break;
      case fikYear:
        if (date) s += item.Text == "YY" ? "\\d\\d" : "\\d\\d\\d\\d";
        break;
      case fikMonth:
        if (date) {
          String names =
              MonthNamesMask(item.Text == "MMMM" ? FormatSettings.LongMonthNames : FormatSettings.ShortMonthNames);
          s += names.empty() ? "(0?[1-9]|1[012])" : "((0?[1-9]|1[012])|(" + names + "))";
        }
        break;
      case fikDay:
        if (date) s += "([012]?[1-9]|[123]0|31)";
        break;
      case fikDateSeparator:
        if (date) AppendMaskPiece(s, SeparatorLiteral(FormatSettings.DateSeparator));
        break;
      case fikHour:
        if (!date) s += item.Text.starts_with("12") ? "(0?[1-9]|1[012])" : "([01]?\\d|2[0-3])";
        break;
      case fikMinute:
      case fikSecond:
        if (!date) s += "[0-5]?\\d";
        break;
      case fikTimeSuffix:
        if (!date) s += TimeSuffixMask(item.Text);
        break;
      case fikTimeSeparator:
        if (!date) AppendMaskPiece(s, SeparatorLiteral(FormatSettings.TimeSeparator));
        break;
      default: break;
    }
  }
  return s;
}

String TqvFormatController::BuildStandardMask(const TqvDateTimeFormatInfo& Info, TqvStandardMaskKind Kind) const {
  if (Info.Items.empty()) return {};
  const bool time = Kind == TqvStandardMaskKind::Time;
  String s = time ? "" : "!";
  for (const TqvDateTimeFormatItem& item : Info.Items) {
    switch (item.Kind) {
      case fikText:
        for (size_t pos = 0; pos < item.Text.size();) {
          size_t start = pos;
          Utf8Next(item.Text, pos);
          s += "\\" + item.Text.substr(start, pos - start);
        }
        break;
      case fikYear: s += item.Text == "YY" ? "99" : "9999"; break;
      case fikMonth:
      case fikDay: s += item.Text.size() > 2 ? "lll" : "99"; break;
      case fikHour:
      case fikMinute:
      case fikSecond: s += time ? "00" : "99"; break;
      case fikTimeSuffix: {
        String upper = UpperCase(item.Text);
        size_t n = upper == "A/P" ? 1
                   : upper == "AM/PM"
                       ? 2
                       : std::max(Utf8Length(FormatSettings.TimeAMString), Utf8Length(FormatSettings.TimePMString));
        s += String(n, 'c');
        break;
      }
      case fikDateSeparator: s += "/"; break;
      case fikTimeSeparator: s += ":"; break;
      default: break;
    }
  }
  return s + (time ? ";1;0" : ";1; ");
}

String TqvFormatController::BuildDisplayFormat(const TqvDateTimeFormatInfo& Info) const {
  String s;
  for (const TqvDateTimeFormatItem& item : Info.Items) {
    switch (item.Kind) {
      case fikText: s += DisplayText(item.Text); break;
      case fikYear: s += LowerCase(item.Text); break;
      case fikMonth: s += item.Text.size() > 2 ? "mmm" : "mm"; break;
      case fikDay: s += item.Text.size() > 2 ? "ddd" : "dd"; break;
      case fikHour: s += "hh"; break;
      case fikMinute: s += "nn"; break;
      case fikSecond: s += "ss"; break;
      case fikTimeSuffix: s += LowerCase(item.Text); break;
      case fikDateSeparator: s += "/"; break;
      case fikTimeSeparator: s += ":"; break;
      default: break;
    }
  }
  return s;
}

String CurrencyDisplayFormatOf(const String& CurrencyString, Byte CurrencyFormat, Byte NegCurrFormat,
                               Byte CurrencyDecimals) {
  const String n = ",0." + String(CurrencyDecimals, '0');
  String s;
  for (char c : CurrencyString) s += c == '.' || c == ',' ? "'" + String(1, c) + "'" : String(1, c);
  String positive;
  switch (CurrencyFormat) {
    case 0: positive = s + n; break;
    case 1: positive = n + s; break;
    case 2: positive = s + " " + n; break;
    default: positive = s.empty() ? n : n + " " + s; break;
  }
  const String negatives[16] = {"(" + s + n + ")",
                                "-" + s + n,
                                s + "-" + n,
                                s + n + "-",
                                "(" + n + s + ")",
                                "-" + n + s,
                                n + "-" + s,
                                n + s + "-",
                                "-" + n + " " + s,
                                "-" + s + " " + n,
                                n + " " + s + "-",
                                s + " " + n + "-",
                                s + " -" + n,
                                n + "- " + s,
                                "(" + s + " " + n + ")",
                                "(" + n + " " + s + ")"};
  return positive + ";" + negatives[NegCurrFormat < 16 ? NegCurrFormat : 0];
}

void TqvFormatController::ReadLocaleFormats() {
  const TFormatSettings& fs = FormatSettings;
  currencyDisplayFormat_ =
      CurrencyDisplayFormatOf(fs.CurrencyString, fs.CurrencyFormat, fs.NegCurrFormat, fs.CurrencyDecimals);
  Integer first = std::max(0, LocaleFirstDayOfWeek(SysLocale.DefaultLCID)) + 1;
  firstDayOfWeek_ = first > 6 ? 0 : first;

  AnalyzeDateTimeFormat(fs.ShortDateFormat, dateInfo_);
  AnalyzeDateTimeFormat(fs.LongTimeFormat, timeInfo_);
  AnalyzeDateTimeFormat(fs.ShortDateFormat + " " + fs.LongTimeFormat, dateTimeInfo_);

  dateStandardMask_ = BuildStandardMask(dateInfo_, TqvStandardMaskKind::Date);
  String datePart = BuildRegExprMask(dateInfo_, TqvFormatMaskPart::Date);
  // Without a date (an era in the format) there is no mask to extend with the words either.
  dateRegExprMask_ = datePart;
  dateTimeRegExprMask_.clear();
  if (!datePart.empty()) {
    AppendDateWords(dateRegExprMask_, false);
    dateTimeRegExprMask_ = datePart;
    String timePart = BuildRegExprMask(timeInfo_, TqvFormatMaskPart::Time);
    if (!timePart.empty()) dateTimeRegExprMask_ += " ' '(" + timePart + ")?";
    AppendDateWords(dateTimeRegExprMask_, true);
  }
  dateTimeStandardMask_ = BuildStandardMask(dateTimeInfo_, TqvStandardMaskKind::DateTime);
  dateDisplayFormat_ = BuildDisplayFormat(dateInfo_);
  dateTimeDisplayFormat_ = BuildDisplayFormat(dateTimeInfo_);

  // Lone d and M are doubled, so that typed dates are read with their leading zeros.
  const String& f = fs.ShortDateFormat;
  shortDateInputFormat_.clear();
  for (size_t i = 0; i < f.size(); ++i) {
    shortDateInputFormat_ += f[i];
    bool lone = (f[i] == 'd' || f[i] == 'M') && (i == 0 || f[i - 1] != f[i]) && (i + 1 == f.size() || f[i + 1] != f[i]);
    if (lone) shortDateInputFormat_ += f[i];
  }
}

// ==== The controller ================================================================================

namespace {
constinit TqvFormatController* gFormatController = nullptr;
// The one the unit made, when none was in force.
constinit TUnitObject<TqvFormatController> gOwnedFormatController;
}  // namespace

constinit TUnit qvFormatsUnit("qvFormats", {}, nullptr, FreeUnitObject<gOwnedFormatController>);

TqvFormatController* FormatControllerInstance() {
  qvFormatsUnit.Require();
  if (!gFormatController) gOwnedFormatController.Make();
  return gFormatController;
}

TqvFormatChangeLink::TqvFormatChangeLink(std::function<void()> AOnChange) : onChange_(std::move(AOnChange)) {
  FormatControllerInstance()->AddListener(this);
}

// The controller in force now: one that was made for a while and is gone no longer holds the link.
TqvFormatChangeLink::~TqvFormatChangeLink() {
  if (gFormatController) gFormatController->RemoveListener(this);
}

TqvFormatController::TqvFormatController() {
  if (!gFormatController) gFormatController = this;
  ReadLocaleFormats();
}

TqvFormatController::~TqvFormatController() {
  if (window_) DeallocateHWnd(window_);
  if (gFormatController == this) gFormatController = nullptr;
}

void TqvFormatController::AddListener(IqvFormatControllerListener* Listener) {
  if (listeners_.Contains(Listener)) return;
  if (listeners_.IsEmpty() && !window_)
    window_ = AllocateHWnd([this](TMessage& Message) { HandleNotifyMessage(Message); });
  listeners_.Add(Listener);
}

void TqvFormatController::RemoveListener(IqvFormatControllerListener* Listener) {
  listeners_.Remove(Listener);
  if (listeners_.IsEmpty() && window_) {
    DeallocateHWnd(window_);
    window_ = nullptr;
  }
}

void TqvFormatController::FormatsChanged() {
  ReadLocaleSettings();
  ReadLocaleFormats();
  // A listener may leave the list while it is told.
  listeners_.ForEach([](IqvFormatControllerListener* listener) { listener->FormatChanged(); });
}

void TqvFormatController::HandleNotifyMessage(TMessage& Message) {
  HandleExceptionsOf(this, [&] {
    const char* section = reinterpret_cast<const char*>(Message.LParam);
    bool follow = !Application || Application->GetUpdateFormatSettings();
    if (Message.Msg == WM_SETTINGCHANGE && Message.WParam == 0 && section && std::strcmp(section, "intl") == 0 &&
        follow) {
      FormatsChanged();
      Message.Result = 0;
    } else if (Message.Msg == WM_TIMECHANGE) {
      listeners_.ForEach([](IqvFormatControllerListener* listener) {
        if (auto time = Supports<IqvFormatControllerTimeListener>(listener)) time->TimeChanged();
      });
      Message.Result = 0;
    } else {
      Message.Result = DefWindowProc(window_, Message.Msg, Message.WParam, Message.LParam);
    }
  });
}
