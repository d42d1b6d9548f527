// Format, FormatFloat, FormatCurr and FormatDateTime with the format string taken from the input
// (display formats and messages can come from files and the database). Bad formats may only
// raise EConvertError; results stay within Format's limit, and a valid UTF-8 format gives valid
// UTF-8 text.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace {

constexpr size_t kFormatLimit = size_t{16} << 20;

TFormatSettings Settings(uint8_t choice) {
  TFormatSettings fs = FuzzedSettings(choice);
  fs.CurrencyFormat = (choice >> 2) & 3;
  fs.NegCurrFormat = choice >> 4;
  return fs;
}

void CheckText(const String& format, const String& text) {
  if (IsValidUtf8(format)) Check(IsValidUtf8(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const TFormatSettings fs = Settings(in.ConsumeIntegral<uint8_t>());
  const auto small = in.ConsumeIntegral<int32_t>();
  const auto wide = in.ConsumeIntegral<int64_t>();
  const double number = std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
  const TDateTime moment = in.ConsumeFloatingPointInRange<double>(MinDateTime, MaxDateTime);
  const String word = in.ConsumeRandomLengthString(32);
  const String format = in.ConsumeRemainingBytesAsString();

  const FormatArg args[] = {FormatArg(small),
                            FormatArg(static_cast<long long>(wide)),
                            FormatArg(static_cast<unsigned long long>(wide)),
                            FormatArg(number),
                            FormatArg(Currency::FromRaw(wide)),
                            FormatArg(word),
                            FormatArg(word.empty() ? 'x' : word[0]),
                            FormatArg(static_cast<const void*>(&fs))};
  try {
    String text = Format(format, args, fs);
    Check(text.size() <= kFormatLimit);
    if (IsValidUtf8(word)) CheckText(format, text);
  } catch (const EConvertError&) {}
  CheckText(format, FormatFloat(format, number, fs));
  CheckText(format, FormatCurr(format, Currency::FromRaw(wide), fs));
  CheckText(format, FormatDateTime(format, moment, fs));
  try {
    FormatDateTime(format, number, fs);  // any double: out of range raises
  } catch (const EConvertError&) {}
  return 0;
}
