// Variant conversions and operators on values from the input: text (as both string types) and
// numbers of every kind with arbitrary bits. Failures may only be the Variant, conversion and
// arithmetic errors; every value that converts to a type and has a text reads back from that
// text to the same text (the largest doubles and singles included; only INF and NAN do not).
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Variant.h"

namespace {

// Runs f; false when it raised one of the errors a bad value may raise.
template <typename F>
bool Converts(F&& f) {
  try {
    f();
    return true;
  } catch (const EVariantError&) {
  } catch (const EConvertError&) {
  } catch (const EMathError&) {
  } catch (const EIntError&) {  // div and mod by zero
  }
  return false;
}

constexpr TVarType kScalarTypes[] = {varSmallint, varInteger, varSingle,   varDouble, varCurrency,
                                     varDate,     varBoolean, varShortInt, varByte,   varWord,
                                     varLongWord, varInt64,   varUInt64,   varString, varOleStr};

void CheckThroughText(const Variant& v) {
  for (TVarType type : kScalarTypes) {
    Variant converted;
    String text;
    if (!Converts([&] { converted = VarAsType(v, type); })) continue;
    if (!Converts([&] { text = VarToStr(converted); })) continue;  // a date out of range
    Variant back;
    if (Converts([&] { back = VarAsType(Variant(text), type); }))
      Check(VarToStr(back) == text);
    else
      Check(VarIsFloat(converted) && !std::isfinite(converted.AsDouble()));  // "INF", "NAN"
  }
}

using BinaryOp = Variant (*)(const Variant&, const Variant&);
constexpr BinaryOp kOperators[] = {VarAdd, VarSub, VarMul, VarRDiv, VarIntDiv, VarMod,
                                   VarAnd, VarOr,  VarXor, VarShl,  VarShr};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool settingsSet = [] {
    FormatSettings = GetLocaleFormatSettings("zh_CN");
    return true;
  }();
  (void)settingsSet;
  FuzzedDataProvider in(data, size);
  const auto op = in.ConsumeIntegral<uint8_t>();
  const auto bits = in.ConsumeIntegral<uint64_t>();
  const auto bits32 = in.ConsumeIntegral<uint32_t>();
  const String text = in.ConsumeRemainingBytesAsString();

  const double number = std::bit_cast<double>(bits);
  const float single = std::bit_cast<float>(bits32);
  const Variant values[] = {Variant(text),
                            Variant(Utf8ToWide(text)),
                            Variant(number),
                            Variant(single),
                            Variant(static_cast<Int64>(bits)),
                            Variant(static_cast<UInt64>(bits)),
                            Variant(static_cast<Integer>(bits32)),
                            Variant(Currency::FromRaw(static_cast<Int64>(bits))),
                            VarFromDateTime(number),
                            Variant(bits32 % 2 == 0)};
  // One pair of values per run keeps the run fast (every refused conversion is an exception).
  const Variant& a = values[op % std::size(values)];
  const Variant& b = values[(op / std::size(values)) % std::size(values)];
  CheckThroughText(a);
  for (BinaryOp f : kOperators) Converts([&] { f(a, b); });
  Converts([&] { VarCompareValue(a, b); });
  Converts([&] { VarNeg(a); });
  Converts([&] { VarNot(a); });
  return 0;
}
