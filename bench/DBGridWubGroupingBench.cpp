// Data grouping: the group tree of 100 000 records rebuilt over two levels (50 companies, 13
// projects) beside the plain alternative, a std::stable_sort of the same records by the same
// keys (compared as the tree compares them) followed by one pass that cuts the sorted records
// into groups of the two levels. Both read the keys from the same in-memory rows. And a screen of
// the data grid's group rows painted beside the same grid's screen of plain rows.

#include <benchmark/benchmark.h>

#include <numeric>

#include "bench/BenchSupport.h"
#include "grid/base/ToolCtrlsWub.h"
#include "platform/vcl/Forms.h"
#include "tests/grid/GroupKeysTable.h"
#include "tests/grid/MemTableWubQuery.h"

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

// ---- A screen of group rows ------------------------------------------------------------------

// Order lines of the same companies and projects in an in-memory table behind a grid of a
// screen's size, grouped by both with the companies open (a screen of company and project group
// rows), or not grouped (a screen of the same grid's plain rows).
constexpr int kScreenLines = 20000;

TADOConnection* LinesConnection() {
  static TADOConnection* conn = [] {
    String file = bench::FilePath("grouping.mdb");
    WriteBytes(file, {});
    auto* c = new TADOConnection(nullptr);
    c->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
    c->SetLoginPrompt(false);
    c->Open();
    c->Execute("CREATE TABLE lines (unit VARCHAR(30), project VARCHAR(30), drawing VARCHAR(20), qty DOUBLE)");
    c->Execute("INSERT INTO lines WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
               std::to_string(kScreenLines) + ") SELECT '加工单位 ' || (x * 7919 % " + std::to_string(kCompanies) +
               "), '项目 ' || (x % " + std::to_string(kProjects) + "), 'D-' || x, x FROM c");
    return c;
  }();
  return conn;
}

struct TLinesScreen {
  TForm* Form;
  TDBGridWub* Grid;

  TLinesScreen(TApplication& App, bool Grouped) {
    auto* table = new TMemTableWubQuery(&App);
    table->SetConnection(LinesConnection());
    table->SetCursorType(ctStatic);
    table->GetSQL()->SetText("SELECT * FROM lines");
    table->Open();
    Form = TForm::CreateNew(&App);
    Form->SetBounds(0, 0, 1024, 600);
    auto* source = new TDataSource(Form);
    source->SetDataSet(table);
    Grid = new TDBGridWub(Form);
    Grid->SetParent(Form);
    Grid->SetAlign(alClient);
    for (const char* field : {"unit", "project", "drawing", "qty"}) {
      TColumnWub* column = Grid->GetColumns()->Add();
      column->SetFieldName(field);
      column->SetWidth(200);
    }
    Grid->SetDataSource(source);
    if (Grouped) {
      TDBGridWubDataGroupsWub* grouping = Grid->GetDataGrouping();
      for (Integer i = 0; i < 2; ++i)
        static_cast<TDBGridWubDataGroupLevelWub*>(grouping->GetGroupLevels()->Add())
            ->SetColumnName(Grid->GetColumns()->GetItem(i)->StorageName());
      grouping->SetActive(true);
      grouping->GetGroupDataTree()->ExpandLevel(1);
    }
    Form->Show();
    App.ProcessMessages();
  }
};

void PaintLinesScreen(benchmark::State& state, bool Grouped) {
  if (!Application) Application = new TApplication(nullptr);
  TLinesScreen screen(*Application, Grouped);
  if (Grouped != screen.Grid->HasGroupRows()) state.SkipWithError("wrong rows");
  for (auto _ : state) {
    screen.Grid->Invalidate();
    UpdateWindow(screen.Grid->GetHandle());
  }
  delete screen.Form;
}

void BM_PaintScreenOfGroupRows(benchmark::State& state) { PaintLinesScreen(state, true); }
BENCHMARK(BM_PaintScreenOfGroupRows)->Unit(benchmark::kMillisecond);

void BM_PaintScreenOfPlainRows(benchmark::State& state) { PaintLinesScreen(state, false); }
BENCHMARK(BM_PaintScreenOfPlainRows)->Unit(benchmark::kMillisecond);

}  // namespace
