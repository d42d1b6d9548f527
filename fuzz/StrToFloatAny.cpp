// Numbers typed with either decimal separator and spaces (page settings, report texts): the
// result is the platform's conversion of the normalised text, or its conversion error.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Format.h"
#include "report/qelUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const char separator = in.ConsumeBool() ? ',' : '.';
  FormatSettings.DecimalSeparator = separator;
  const String text = in.ConsumeRemainingBytesAsString();
  try {
    const Extended value = StrToFloatAny(text);
    Check(std::isfinite(value));
    Check(FloatToStr(StrToFloatAny(FloatToStr(value))) == FloatToStr(value));
  } catch (const EConvertError&) {}
  return 0;
}
