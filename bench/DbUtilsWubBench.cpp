// The filter row's expression language beside the dataset filter's parser: 10 000 texts as a
// person types them into filter cells (operators, AND and OR, In lists, Null, quoted texts, bare
// values and patterns, on text and number columns) read into expressions and written as dataset
// filter text, and the dataset filter's parser reading the filter texts they give. Each side
// checks that it did the work (the texts written, the expressions read).

#include <benchmark/benchmark.h>

#include <vector>

#include "grid/data/DbUtilsWubFilter.h"
#include "platform/data/FilterExpr.h"

namespace {

constexpr int kTexts = 10000;

struct TTypedFilter {
  TSTFilterValueKindWub Kind;
  String Text;
};

// The texts typed, varied by their numbers so that no two are alike.
const std::vector<TTypedFilter>& TypedFilters() {
  static const std::vector<TTypedFilter> texts = [] {
    std::vector<TTypedFilter> made;
    for (int i = 0; i < kTexts; ++i) {
      const String n = std::to_string(i);
      switch (i % 8) {
        case 0: made.push_back({fvkNumberWub, ">" + n + " AND <" + std::to_string(i + 50)}); break;
        case 1: made.push_back({fvkNumberWub, "In (" + n + ", 2, 3.5, 4)"}); break;
        case 2: made.push_back({fvkStringWub, "'O''Brien " + n + "'"}); break;
        case 3: made.push_back({fvkStringWub, "Part " + n}); break;
        case 4: made.push_back({fvkStringWub, "=Null OR =C" + n}); break;
        case 5: made.push_back({fvkStringWub, "!~ %" + n + "_x%"}); break;
        case 6: made.push_back({fvkNumberWub, "<>" + n + ".25"}); break;
        default: made.push_back({fvkStringWub, "!In (A" + n + ", 'B,C', D)"}); break;
      }
    }
    return made;
  }();
  return texts;
}

String BuiltFilterText(const TTypedFilter& Typed) {
  TSTFilterExpressionWub e;
  e.ValueKind = Typed.Kind;
  ParseFilterExpression(Typed.Text, e, fdoAutoWub);
  String text;
  WriteFilterCondition(e.FirstOperator, e.FirstOperand, "Field", text, true, {}, nullptr);
  if (e.Joiner != foNonWub) {
    text += " " + STFilterOperatorFilterText(e.Joiner);
    WriteFilterCondition(e.SecondOperator, e.SecondOperand, "Field", text, true, {}, nullptr);
  }
  return text;
}

// Ours: every typed text read and written as filter text.
void BM_FilterRowTextsParsedAndBuilt(benchmark::State& State) {
  const auto& typed = TypedFilters();
  size_t written = 0;
  for (auto _ : State) {
    written = 0;
    for (const TTypedFilter& t : typed) written += BuiltFilterText(t).size();
    benchmark::DoNotOptimize(written);
  }
  if (written == 0) State.SkipWithError("no filter text written");
  State.SetItemsProcessed(State.iterations() * kTexts);
}
BENCHMARK(BM_FilterRowTextsParsedAndBuilt)->Unit(benchmark::kMillisecond);

// The fair alternative: the dataset filter's parser reading the filter texts of the same input.
void BM_DatasetFilterParserReadingTheSameTexts(benchmark::State& State) {
  std::vector<String> filters;
  for (const TTypedFilter& t : TypedFilters()) filters.push_back(BuiltFilterText(t));
  size_t read = 0;
  for (auto _ : State) {
    read = 0;
    for (const String& filter : filters) read += TFilterExpression::Parse(filter) ? 1 : 0;
    benchmark::DoNotOptimize(read);
  }
  if (read != filters.size()) State.SkipWithError("a filter text was not read");
  State.SetItemsProcessed(State.iterations() * kTexts);
}
BENCHMARK(BM_DatasetFilterParserReadingTheSameTexts)->Unit(benchmark::kMillisecond);

}  // namespace
