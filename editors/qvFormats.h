#pragma once
// The format controller: reads the locale's formats (short date, long time, currency, first day
// of the week) and derives what date, time and currency editors need from them: standard masks,
// regular-expression masks (with the date words), display formats and a currency format. When the
// desktop announces a change of its regional settings it derives them again and tells its
// listeners. Locale texts that go into masks are written as literals, so a separator or a month
// name holding a mask's special character still means itself.

#include <functional>
#include <vector>

#include "platform/rtl/Interfaces.h"
#include "platform/rtl/Listeners.h"
#include "platform/rtl/Units.h"
#include "platform/windows/Messages.h"

enum TqvDateTimeFormatItemKind : Byte {
  fikText,
  fikYear,
  fikMonth,
  fikDay,
  fikHour,
  fikMinute,
  fikSecond,
  fikMillisecond,
  fikTimeSuffix,
  fikDateSeparator,
  fikTimeSeparator,
};

struct TqvDateTimeFormatItem {
  TqvDateTimeFormatItemKind Kind = fikText;
  String Text;
  bool operator==(const TqvDateTimeFormatItem&) const = default;
};

struct TqvDateTimeFormatInfo {
  bool Defined[11] = {};
  std::vector<TqvDateTimeFormatItem> Items;
};

// Splits a date-time format into its items ("C", "ddddd", "t" ... expanded from the locale); an
// era (g) empties the analysis.
void AnalyzeDateTimeFormat(const String& Format, TqvDateTimeFormatInfo& Info);

class IqvFormatControllerListener : public IInterface {
public:
  static constexpr IID Iid{0x8D1F2B64, 0x3C0A, 0x4E5B, {0x9A, 0x41, 0x27, 0x6E, 0x0B, 0x5C, 0xD3, 0x18}};
  virtual void FormatChanged() = 0;
};

class IqvFormatControllerTimeListener : public IInterface {
public:
  static constexpr IID Iid{0x5E33A2A7, 0x0C77, 0x415F, {0xA3, 0x59, 0x11, 0x21, 0x03, 0xE5, 0x49, 0x37}};
  virtual void TimeChanged() = 0;
};

enum class TqvFormatMaskPart { Date, Time };
enum class TqvStandardMaskKind { Date, Time, DateTime };

class TqvFormatController : public TObject {
  VCL_DECLARE_CLASS(TqvFormatController, TObject)
public:
  TqvFormatController();
  ~TqvFormatController() override;
  TqvFormatController(const TqvFormatController&) = delete;
  TqvFormatController& operator=(const TqvFormatController&) = delete;

  virtual void HandleNotifyMessage(TMessage& Message);
  // Listeners are not owned; the notification window exists while there is one.
  virtual void AddListener(IqvFormatControllerListener* Listener);
  virtual void RemoveListener(IqvFormatControllerListener* Listener);
  HWND GetNotifyWindow() const { return window_; }

  void ReadLocaleFormats();
  String BuildRegExprMask(const TqvDateTimeFormatInfo& Info, TqvFormatMaskPart Part) const;
  String BuildStandardMask(const TqvDateTimeFormatInfo& Info, TqvStandardMaskKind Kind) const;
  String BuildDisplayFormat(const TqvDateTimeFormatInfo& Info) const;

  const String& GetCurrencyDisplayFormat() const { return currencyDisplayFormat_; }
  Integer GetFirstDayOfWeek() const { return firstDayOfWeek_; }  // 0 Sunday .. 6 Saturday
  const String& GetDateStandardMask() const { return dateStandardMask_; }
  const String& GetDateRegExprMask() const { return dateRegExprMask_; }
  const String& GetDateTimeRegExprMask() const { return dateTimeRegExprMask_; }
  const String& GetDateTimeStandardMask() const { return dateTimeStandardMask_; }
  const String& GetDateDisplayFormat() const { return dateDisplayFormat_; }
  const String& GetDateTimeDisplayFormat() const { return dateTimeDisplayFormat_; }
  const String& GetShortDateInputFormat() const { return shortDateInputFormat_; }
  const TqvDateTimeFormatInfo& GetDateFormatInfo() const { return dateInfo_; }
  const TqvDateTimeFormatInfo& GetTimeFormatInfo() const { return timeInfo_; }
  const TqvDateTimeFormatInfo& GetDateTimeFormatInfo() const { return dateTimeInfo_; }

private:
  void FormatsChanged();

  TListenerList<IqvFormatControllerListener> listeners_;
  HWND window_ = nullptr;
  TqvDateTimeFormatInfo dateInfo_, timeInfo_, dateTimeInfo_;
  String currencyDisplayFormat_;
  Integer firstDayOfWeek_ = 0;
  String dateStandardMask_, dateRegExprMask_, dateTimeRegExprMask_, dateTimeStandardMask_;
  String dateDisplayFormat_, dateTimeDisplayFormat_, shortDateInputFormat_;
};

// The unit holding the process-wide controller.
extern TUnit qvFormatsUnit;

// The process-wide controller, made on first request (a controller made directly becomes it when
// there is none yet).
TqvFormatController* FormatControllerInstance();

// Keeps its owner among the process-wide controller's listeners while it lives, and tells it of
// each change of the locale's formats (an editor's settings and the editor re-format their text).
class TqvFormatChangeLink : public TImplements<TInterfacedPersistent, IqvFormatControllerListener> {
public:
  explicit TqvFormatChangeLink(std::function<void()> AOnChange);
  ~TqvFormatChangeLink() override;
  TqvFormatChangeLink(const TqvFormatChangeLink&) = delete;
  TqvFormatChangeLink& operator=(const TqvFormatChangeLink&) = delete;
  void FormatChanged() override { onChange_(); }

private:
  std::function<void()> onChange_;
};

// The currency format of the locale's settings (positive and negative parts).
String CurrencyDisplayFormatOf(const String& CurrencyString, Byte CurrencyFormat, Byte NegCurrFormat,
                               Byte CurrencyDecimals);
