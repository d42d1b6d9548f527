// Data grouping: the group tree of 100 000 records rebuilt over two levels (50 companies, 13
// projects) beside the plain alternative, a std::stable_sort of the same records by the same
// keys (compared as the tree compares them) followed by one pass that cuts the sorted records
// into groups of the two levels. Both read the keys from the same in-memory rows.

#include <benchmark/benchmark.h>

#include <numeric>

#include "grid/base/ToolCtrlsWub.h"
#include "platform/vcl/Forms.h"
#include "tests/grid/GroupKeysTable.h"

namespace {

constexpr int kRecords = 100000, kCompanies = 50, kProjects = 13;

std::vector<std::vector<Variant>> KeyRows() {
  std::vector<std::vector<Variant>> rows;
  rows.reserve(kRecords);
  for (int i = 0; i < kRecords; ++i)
    rows.push_back({String("加工单位 ") + std::to_string(i * 7919 % kCompanies), Variant(Integer(i % kProjects))});
  return rows;
}

void BM_GroupTreeRebuild(benchmark::State& state) {
  if (!Application) Application = new TApplication(nullptr);
  TGroupKeysGrouping groups;
  groups.AddLevel();
  groups.AddLevel();
  groups.Table.Rows = KeyRows();
  groups.Rebuild();
  for (auto _ : state) {
    groups.Rebuild();
    benchmark::DoNotOptimize(groups.GetGroupDataTree()->GetFlatCount());
  }
  if (groups.GetGroupDataTree()->GetRoot()->GetCount() != kCompanies) state.SkipWithError("wrong groups");
}
BENCHMARK(BM_GroupTreeRebuild)->Unit(benchmark::kMillisecond);

// The sorted records cut into companies, each cut into projects, each holding its records.
struct TPlainGroup {
  Variant Key;
  std::vector<TPlainGroup> Groups;
  std::vector<Integer> Records;
};

void BM_StableSortAndGrouping(benchmark::State& state) {
  std::vector<std::vector<Variant>> rows = KeyRows();
  size_t companies = 0;
  for (auto _ : state) {
    std::vector<Integer> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&rows](Integer a, Integer b) {
      for (size_t level = 0; level < 2; ++level) {
        TVariantRelationship relation = CompareVariants(rows[size_t(a)][level], rows[size_t(b)][level]);
        if (relation != vrEqual) return relation == vrLessThan;
      }
      return false;
    });
    std::vector<TPlainGroup> root;
    for (Integer record : order) {
      const auto& keys = rows[size_t(record)];
      if (root.empty() || CompareVariants(root.back().Key, keys[0]) != vrEqual) root.push_back({keys[0], {}, {}});
      auto& projects = root.back().Groups;
      if (projects.empty() || CompareVariants(projects.back().Key, keys[1]) != vrEqual)
        projects.push_back({keys[1], {}, {}});
      projects.back().Records.push_back(record);
    }
    companies = root.size();
    benchmark::DoNotOptimize(root.data());
  }
  if (companies != kCompanies) state.SkipWithError("wrong groups");
}
BENCHMARK(BM_StableSortAndGrouping)->Unit(benchmark::kMillisecond);

}  // namespace
