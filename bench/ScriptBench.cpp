// The script engine beside Lua 5.4, the small embeddable interpreter a report engine could have
// used instead: the same programs (recursive fib(25), a loop of 1 000 000 steps with arithmetic,
// a string built to 100 000 characters), compile time and run time measured apart. Our scripts
// are PascalScript compiled once and run through TznScript; Lua's are loaded once
// (luaL_loadstring) and run with lua_pcall, so neither side compiles inside a timed run.
//
// Strings are built each side's two ways: piece by piece with the language's own operator
// (s := s + 'x' beside s = s .. 'x'), and each language's best way (a string of the final length
// filled in place beside table.concat of the pieces).
//
// Host properties: a million reads and a million writes of a component's published property
// from a script, beside the same through the published-property table directly, with the
// property found by name at each access (as the script's member does) and found once. A loop
// over a plain script variable gives the script's own share.
//
// Compiling many globals: a program of N declarations (N from 500 to 16 000) beside Lua loading
// N assignments to globals (Lua allows no more than 200 locals in a function), timed per
// declaration, which should stay flat as N grows.
//
// Each run checks what it computed (the script's variable, Lua's global r), so neither side can be
// measured doing less than the other.

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <functional>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/classes/Classes.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/StringList.h"
#include "script/zn_iinterpreter.h"

namespace {

const char* const kFib =
    "var r: Integer;\n"
    "function Fib(n: Integer): Integer;\nbegin\n"
    "  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);\nend;\n\n"
    "begin\n  r := Fib(25);\nend.";
const char* const kLoop =
    "var i, s: Integer;\nbegin\n  s := 0;\n"
    "  for i := 1 to 1000000 do s := (s + i * 3) mod 1000003;\nend.";
const char* const kString =
    "var i: Integer; s: String;\nbegin\n  s := '';\n"
    "  for i := 1 to 100000 do s := s + 'x';\nend.";
const char* const kStringInPlace =
    "var i: Integer; s: String;\nbegin\n  s := '';\n  SetLength(s, 100000);\n"
    "  for i := 1 to 100000 do s[i] := 'x';\nend.";

const char* const kLuaFib =
    "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
    "r = fib(25)";
const char* const kLuaLoop = "local s = 0\nfor i = 1, 1000000 do s = (s + i * 3) % 1000003 end\nr = s";
const char* const kLuaTableConcat = "local t = {}\nfor i = 1, 100000 do t[#t + 1] = 'x' end\nr = table.concat(t)";
const char* const kLuaStringConcat = "local s = ''\nfor i = 1, 100000 do s = s .. 'x' end\nr = s";

const char* const kHostProperty = "var i: Integer;\nbegin\n  for i := 1 to 1000000 do Host.Tag := Host.Tag + 1;\nend.";
const char* const kPlainVariable = "var i, n: Integer;\nbegin\n  n := 0;\n  for i := 1 to 1000000 do n := n + 1;\nend.";
constexpr Integer kPropertySteps = 1000000;

// What each program leaves in its result variable.
String LoopResult() {
  Int64 s = 0;
  for (Int64 i = 1; i <= 1000000; ++i) s = (s + i * 3) % 1000003;
  return std::to_string(s);
}
struct Program {
  const char* Source;
  const char* ResultName;  // the script's variable; Lua's is always r
  String Expected;
};
const Program kFibProgram{kFib, "r", "75025"};
const Program kLoopProgram{kLoop, "s", LoopResult()};
const Program kStringProgram{kString, "s", String(100000, 'x')};
const Program kStringInPlaceProgram{kStringInPlace, "s", String(100000, 'x')};
const Program kLuaFibProgram{kLuaFib, "r", "75025"};
const Program kLuaLoopProgram{kLuaLoop, "r", LoopResult()};
const Program kLuaStringConcatProgram{kLuaStringConcat, "r", String(100000, 'x')};
const Program kLuaTableConcatProgram{kLuaTableConcat, "r", String(100000, 'x')};

// Source compiled after Declare has given the script what the host declares.
std::unique_ptr<TznScript> Compiled(const char* Source, const std::function<void(TznScript&)>& Declare = {}) {
  auto script = std::make_unique<TznScript>(nullptr);
  script->LoadBindingModules();
  if (Declare) Declare(*script);
  TStringList lines;
  lines.SetText(Source);
  script->SetLines(&lines);
  if (!script->CompileProgram()) throw Exception(script->GetErrorMsg() + " at " + script->GetErrorPos());
  return script;
}

void LuaCompile(benchmark::State& state, const char* Source) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  for (auto _ : state) {
    if (luaL_loadstring(L, Source) != LUA_OK) state.SkipWithError(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
}

void ScriptCompile(benchmark::State& state, const char* Source) {
  auto script = std::make_unique<TznScript>(nullptr);
  script->LoadBindingModules();
  TStringList lines;
  lines.SetText(Source);
  script->SetLines(&lines);
  for (auto _ : state) {
    script->ClearProgram();
    if (!script->CompileProgram()) state.SkipWithError(script->GetErrorMsg().c_str());
  }
}

// N globals declared each in its own line, in the script's language and in Lua's.
String ScriptGlobals(int N) {
  String source = "var\n";
  for (int i = 0; i < N; ++i) source += "  g" + std::to_string(i) + ": Integer;\n";
  return source + "begin\nend.";
}
String LuaGlobals(int N) {
  String source;
  for (int i = 0; i < N; ++i) source += "g" + std::to_string(i) + " = 0\n";
  return source;
}

// The time per declaration, beside the time per compile.
void CountDeclarations(benchmark::State& state) {
  state.counters["per_declaration"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ScriptCompileGlobals(benchmark::State& state) {
  ScriptCompile(state, ScriptGlobals(static_cast<int>(state.range(0))).c_str());
  CountDeclarations(state);
}

void LuaCompileGlobals(benchmark::State& state) {
  LuaCompile(state, LuaGlobals(static_cast<int>(state.range(0))).c_str());
  CountDeclarations(state);
}

void GlobalCounts(benchmark::internal::Benchmark* b) {
  for (int n : {500, 1000, 2000, 4000, 8000, 16000}) b->Arg(bench::Amount(n));
}

void ScriptRun(benchmark::State& state, const Program& Run) {
  auto script = Compiled(Run.Source);
  for (auto _ : state) script->RunProgram();
  TznCustomVariable* result = script->FindSymbol(Run.ResultName);
  if (!result || result->GetValue().AsString() != Run.Expected)
    state.SkipWithError("the script computed something else");
}

void LuaRun(benchmark::State& state, const Program& Run) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  if (luaL_loadstring(L, Run.Source) != LUA_OK) state.SkipWithError(lua_tostring(L, -1));
  for (auto _ : state) {
    lua_pushvalue(L, -1);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
  }
  lua_getglobal(L, Run.ResultName);
  size_t length = 0;
  const char* result = luaL_tolstring(L, -1, &length);
  if (String(result, length) != Run.Expected) state.SkipWithError("Lua computed something else");
  lua_close(L);
}

void ScriptHostProperty(benchmark::State& state) {
  TComponent host(nullptr);
  auto script = Compiled(kHostProperty, [&](TznScript& s) {
    s.DeclareClass(TComponent::StaticClass(), "");
    s.DeclareObject("Host", &host);
  });
  for (auto _ : state) script->RunProgram();
  if (host.GetTag() != kPropertySteps * static_cast<Int64>(state.iterations()))
    state.SkipWithError("the script did not count");
}

void ScriptPlainVariable(benchmark::State& state) {
  auto script = Compiled(kPlainVariable);
  for (auto _ : state) script->RunProgram();
}

void TablePropertyByName(benchmark::State& state) {
  TComponent host(nullptr);
  for (auto _ : state)
    for (Integer i = 0; i < kPropertySteps; ++i) {
      Int64 tag = GetInt64Prop(&host, GetPropInfo(&host, "Tag"));
      SetInt64Prop(&host, GetPropInfo(&host, "Tag"), tag + 1);
    }
  if (host.GetTag() != kPropertySteps * static_cast<Int64>(state.iterations()))
    state.SkipWithError("the table did not count");
}

void TablePropertyFoundOnce(benchmark::State& state) {
  TComponent host(nullptr);
  const TPropInfo* tag = GetPropInfo(&host, "Tag");
  for (auto _ : state)
    for (Integer i = 0; i < kPropertySteps; ++i) SetInt64Prop(&host, tag, GetInt64Prop(&host, tag) + 1);
  if (host.GetTag() != kPropertySteps * static_cast<Int64>(state.iterations()))
    state.SkipWithError("the table did not count");
}

}  // namespace

BENCHMARK(ScriptHostProperty)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptPlainVariable)->Unit(benchmark::kMillisecond);
BENCHMARK(TablePropertyByName)->Unit(benchmark::kMillisecond);
BENCHMARK(TablePropertyFoundOnce)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptCompile, fib, kFib);
BENCHMARK_CAPTURE(LuaCompile, fib, kLuaFib);
BENCHMARK_CAPTURE(ScriptRun, fib, kFibProgram)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LuaRun, fib, kLuaFibProgram)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptCompile, loop, kLoop);
BENCHMARK_CAPTURE(LuaCompile, loop, kLuaLoop);
BENCHMARK_CAPTURE(ScriptRun, loop, kLoopProgram)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LuaRun, loop, kLuaLoopProgram)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptCompile, string, kString);
BENCHMARK_CAPTURE(LuaCompile, string, kLuaStringConcat);
BENCHMARK_CAPTURE(ScriptRun, string_operator, kStringProgram)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LuaRun, string_operator, kLuaStringConcatProgram)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScriptRun, string_best, kStringInPlaceProgram)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LuaRun, string_best, kLuaTableConcatProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptCompileGlobals)->Apply(GlobalCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(LuaCompileGlobals)->Apply(GlobalCounts)->Unit(benchmark::kMillisecond);
