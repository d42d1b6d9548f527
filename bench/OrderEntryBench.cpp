// The order form over a growing database, with the indexes the screens search by beside the same
// file without them (as a file from before them is until the program opens it): opening a saved
// order ("上张" and "下张" in turn: the order's lines read again and shown) and saving a new one
// ("新增": the headers read again, a new order begun; one line; "保存": the number checked, the
// header and the line written in one transaction, the saved lines read again, its message box
// answered), at 10 000, 100 000 and 1 000 000 order lines, ten lines per order, each order with
// its header. Every save adds its order to the file; the form is made from its description once
// per case, as the program makes it, and is not timed.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "application/U_process_info.h"
#include "bench/AppProgram.h"
#include "bench/BenchSupport.h"
#include "bench/OrderLines.h"
#include "platform/data/ADODB.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr const char* kCompany = "宁波精工机械厂";

// Lines order lines and their headers in a database without the screens' indexes.
void MakePlainDatabase(const std::string& file, int lines) {
  PrepareDatabase(file);
  sqlite3* db = bench::OpenAsPlatform(file);
  for (const TAppTable& table : AppSchema())
    for (const TAppIndex& index : table.Indexes) bench::Exec(db, std::string("DROP INDEX [") + index.Name + "]");
  sqlite3_close(db);
  bench::FillOrderLines(file, lines);
  db = bench::OpenAsPlatform(file);
  bench::Exec(db, std::string("INSERT INTO 外协加工编号 (外协加工编号, 制表人, 加工单位) SELECT 编号, '张三', '") +
                      kCompany + "' FROM 外协件加工统计表 GROUP BY 编号 ORDER BY 编号");
  bench::Exec(db, std::string("INSERT INTO 外协件加工单加工单位 (加工单位, 联系人, 电话, 身份证ID) VALUES ('") +
                      kCompany + "', '王工', '0574-87654321', '330201198001011234')");
  sqlite3_close(db);
}

// The database of a case, made once per run: the indexed one is a copy of the plain one that the
// program's preparation completed, as it completes an older file.
const std::string& DatabaseFile(int lines, bool indexed) {
  static std::map<std::pair<int, bool>, std::string> files;
  std::string& file = files[{lines, indexed}];
  if (!file.empty()) return file;
  const std::string plain = bench::FilePath("orders-" + std::to_string(lines) + ".mdb");
  if (!std::filesystem::exists(plain)) MakePlainDatabase(plain, lines);
  if (!indexed) return file = plain;
  file = bench::FilePath("orders-" + std::to_string(lines) + "-indexed.mdb");
  std::filesystem::copy_file(plain, file);
  PrepareDatabase(file);
  return file;
}

// The program with its order form shown over the case's database.
struct TOrderForm {
  bench::TProgram Program;
  TF_process_info* Form;
  explicit TOrderForm(const benchmark::State& state)
      : Program(DatabaseFile(bench::Amount(int(state.range(0))), state.range(1) != 0)),
        Form(New<TF_process_info>(Program.Main)) {
    Form->Show();
    Application->ProcessMessages();
  }
  ~TOrderForm() { delete Form; }
};

void Counters(benchmark::State& state) {
  state.counters["lines"] = double(bench::Amount(int(state.range(0))));
  state.counters["indexed"] = double(state.range(1));
}

void BM_OrderFormOpensAnOrder(benchmark::State& state) {
  TOrderForm order(state);
  order.Form->ToolButton14Click(nullptr);  // 末张
  bool back = true;
  for (auto _ : state) {
    if (back)
      order.Form->ToolButton9Click(nullptr);  // 上张
    else
      order.Form->ToolButton12Click(nullptr);  // 下张
    back = !back;
    Application->ProcessMessages();
    benchmark::DoNotOptimize(DataModule1->ADO_process_info->GetRecordCount());
  }
  Counters(state);
}

// The orders the file holds.
Integer Orders() {
  TADOQuery count(nullptr);
  count.SetConnection(DataModule1->ADOConnection1);
  count.GetSQL()->SetText("select count(*) from 外协加工编号");
  count.Open();
  return count.GetFields()[0]->GetAsInteger();
}

void BM_OrderFormSavesAnOrder(benchmark::State& state) {
  TOrderForm order(state);
  const Integer before = Orders();
  // The message box of "保存" is answered as soon as its loop waits.
  Application->SetOnIdle(TIdleEvent::FromFunction([](TObject*, bool& Done) {
    for (Integer i = 0; i < Screen->GetCustomFormCount(); ++i) {
      TCustomForm* box = Screen->GetCustomForm(i);
      if (!box->GetFormState().Contains(fsModal)) continue;
      box->SetModalResult(mrOk);
      Done = false;
    }
  }));
  for (auto _ : state) {
    order.Form->ToolButton3Click(nullptr);  // 新增
    order.Form->qvComboBox1->SetText(kCompany);
    TADOQuery* lines = DataModule1->ADO_process_info;
    lines->FieldByName("零件图号")->SetAsString("QB-1001");
    lines->FieldByName("数量")->SetAsFloat(2);
    order.Form->ToolButton6Click(nullptr);  // 保存
    Application->ProcessMessages();
  }
  Application->SetOnIdle({});
  // A box answered in place of "保存成功！" would be a refused save.
  if (Orders() - before != Integer(state.iterations())) state.SkipWithError("an order was not saved");
  Counters(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int lines : {10000, 100000, 1000000})
    for (int indexed : {0, 1}) b->Args({lines, indexed});
  b->ArgNames({"lines", "indexed"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OrderFormOpensAnOrder)->Apply(Sizes);
BENCHMARK(BM_OrderFormSavesAnOrder)->Apply(Sizes);

}  // namespace
