// The StrTo* conversions on text from the input (edit boxes, files, filters, the database). Each
// Try form agrees with its raising form, and what a conversion accepts writes back as text that
// reads back to the same value (numbers) or the same text (dates and times).
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace {

TFormatSettings Settings(uint8_t choice) {
  TFormatSettings fs = FuzzedSettings(choice);
  if (choice & 4) fs.ShortDateFormat = "d/M/yyyy";
  if (choice & 8) fs.ShortDateFormat = "yyyy/M/d";
  return fs;
}

// The raising form throws EConvertError exactly when the Try form fails, and gives its value.
template <typename T>
void CheckAgrees(bool ok, T value, const std::function<T()>& raising) {
  try {
    T raised = raising();
    Check(ok && raised == value);
  } catch (const EConvertError&) {
    Check(!ok);
  }
}

void Integers(const String& text) {
  Integer i = 0;
  bool ok = TryStrToInt(text, i);
  CheckAgrees<Integer>(ok, i, [&] { return StrToInt(text); });
  if (ok) Check(StrToInt(IntToStr(i)) == i);
  int64_t i64 = 0;
  ok = TryStrToInt64(text, i64);
  CheckAgrees<int64_t>(ok, i64, [&] { return StrToInt64(text); });
  if (ok) Check(StrToInt64(IntToStr(i64)) == i64);
}

void Floats(const String& text, const TFormatSettings& fs) {
  double d = 0;
  bool ok = TryStrToFloat(text, d, fs);
  CheckAgrees<double>(ok, d, [&] { return StrToFloat(text, fs); });
  if (ok) {
    Check(std::isfinite(d));
    String written = FloatToStr(d, fs);
    double back = 0;
    Check(TryStrToFloat(written, back, fs) && FloatToStr(back, fs) == written);
  }
  Currency c;
  ok = TryStrToCurr(text, c, fs);
  CheckAgrees<int64_t>(ok, c.GetRaw(), [&] { return StrToCurr(text, fs).GetRaw(); });
  if (ok) Check(StrToCurr(CurrToStr(c, fs), fs).GetRaw() == c.GetRaw());
}

// A moment read back from its own text gives that text again.
void DatesAndTimes(const String& text, const TFormatSettings& fs) {
  using Try = bool (*)(const String&, TDateTime&, const TFormatSettings&);
  using Raise = TDateTime (*)(const String&, const TFormatSettings&);
  using Write = String (*)(TDateTime, const TFormatSettings&);
  struct Kind {
    Try tryRead;
    Raise read;
    Write write;
  } kinds[] = {
      {TryStrToDate, StrToDate, DateToStr},
      {TryStrToTime, StrToTime, TimeToStr},
      {TryStrToDateTime, StrToDateTime, DateTimeToStr},
  };
  for (const Kind& kind : kinds) {
    TDateTime value = 0;
    bool ok = kind.tryRead(text, value, fs);
    CheckAgrees<double>(ok, value, [&] { return kind.read(text, fs); });
    if (!ok) continue;
    String written = kind.write(value, fs);
    TDateTime back = 0;
    Check(kind.tryRead(written, back, fs) && kind.write(back, fs) == written);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const TFormatSettings fs = Settings(in.ConsumeIntegral<uint8_t>());
  const String text = in.ConsumeRemainingBytesAsString();
  Integers(text);
  Floats(text, fs);
  DatesAndTimes(text, fs);
  return 0;
}
