// A keystroke of the masked editors' incremental matching on masks of 10, 100 and 1,000 states
// (a straight mask, whose state sets hold one state, and one of optional digits, whose sets hold
// them all), beside PCRE2 with its JIT matching the same pattern (the mask's own text) partially
// on the same prefix from its start, as a matcher without history must on every keystroke; and
// the compilation of the masks the application derives from the locale.

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <benchmark/benchmark.h>

#include "editors/qvFormats.h"
#include "editors/qvRegExpr.h"
#include "editors/qvStandardMask.h"
#include "platform/rtl/FormatSettings.h"

namespace {

String StraightMask(int States) { return "\\d{" + std::to_string(States) + "}"; }
String OptionalMask(int States) {
  String s;
  for (int i = 0; i < States; ++i) s += "\\d?";
  return s;
}

void Compile(TqvRegExpr& R, const String& Mask) {
  TStringStream stream(Mask);
  R.CompileFrom(&stream);
}

// One keystroke in the middle of the mask: advance, then step back to where it was.
void Keystroke(benchmark::State& State, String (*MaskOf)(int)) {
  const int states = int(State.range(0));
  TqvRegExpr r;
  Compile(r, MaskOf(states));
  String prefix(size_t(states / 2), '7'), accepted;
  r.AdvanceText(prefix, accepted);
  for (auto _ : State) {
    char32_t ch = '5';
    benchmark::DoNotOptimize(r.Advance(ch));
    r.StepBack();
  }
}

void PcrePartial(benchmark::State& State, String (*PatternOf)(int)) {
  const int states = int(State.range(0));
  String pattern = "(?:" + PatternOf(states) + ")\\z";
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.c_str()), pattern.size(), PCRE2_ANCHORED,
                                   &error, &offset, nullptr);
  if (!code || pcre2_jit_compile(code, PCRE2_JIT_PARTIAL_HARD) != 0) {
    State.SkipWithError("PCRE2 cannot compile the pattern with its JIT");
    pcre2_code_free(code);
    return;
  }
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  String subject(size_t(states / 2), '7');
  subject += '5';
  for (auto _ : State)
    benchmark::DoNotOptimize(pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                                         PCRE2_PARTIAL_HARD, data, nullptr));
  pcre2_match_data_free(data);
  pcre2_code_free(code);
}

void BM_KeystrokeStraightMask(benchmark::State& s) { Keystroke(s, StraightMask); }
void BM_PcrePartialStraight(benchmark::State& s) { PcrePartial(s, StraightMask); }
void BM_KeystrokeOptionalMask(benchmark::State& s) { Keystroke(s, OptionalMask); }
void BM_PcrePartialOptional(benchmark::State& s) { PcrePartial(s, OptionalMask); }
BENCHMARK(BM_KeystrokeStraightMask)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_PcrePartialStraight)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_KeystrokeOptionalMask)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_PcrePartialOptional)->Arg(10)->Arg(100)->Arg(1000);

// The date and date-time masks with their date words, as the format controller derives them.
void BM_CompileLocaleMasks(benchmark::State& State) {
  FormatSettings = GetLocaleFormatSettings(State.range(0) ? "zh_CN" : "en_US");
  TqvFormatController controller;
  for (auto _ : State) {
    TqvRegExpr date, dateTime;
    Compile(date, controller.GetDateRegExprMask());
    Compile(dateTime, controller.GetDateTimeRegExprMask());
    TqvStandardMask standard;
    standard.SetMask(controller.GetDateTimeStandardMask());
  }
}
BENCHMARK(BM_CompileLocaleMasks)->Arg(0)->Arg(1);

}  // namespace
