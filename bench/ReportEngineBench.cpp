// Building the summary query's list over 10,000 order lines: the report engine runs the design
// (a landscape page with its title and nine framed headings, a data band of nine framed cells
// of fixed height over the lines, the page footer "第 [Page] 页 共 [TotalPages] 页", two passes
// so that the page count is known) into prepared pages. Beside it, a plain loop that does the
// least such a list needs: each cell's text made from the line's values and written into an XML
// document of the same kind as the prepared pages, every page with its headings and footer, every
// row an element at its top holding one element per cell. The rows have a fixed height and their
// cells clip, so neither side measures a text.
//
// The same list built into 1 000 and 10 000 pages, each once in a process of its own, reports how
// far the process's memory rose while it was built (peak_MB), with the prepared pages' file cache
// off and on (MaxMemSize left at its default).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassOptions.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassMemo.h"
#include "report/qelClassReport.h"
#include "report/qelEngine.h"
#include "report/qelPreviewPages.h"
#include "report/qelWideStrings.h"
#include "report/qelXML.h"

namespace {

constexpr int kRows = 10000;
constexpr double kRowHeight = 20;
constexpr double kHeaderHeight = 76;
constexpr double kFooterHeight = 20;
constexpr const char* kDataSetName = "qelDBDataset1";

// A column of the list: its field (empty for the row number), heading, width, alignment and
// whether it shows a number with two decimals.
struct TColumn {
  const char* Field;
  const char* Heading;
  double Width;
  TqelHAlign Align;
  bool TwoDecimals;
};

const TColumn kColumns[] = {
    {"", "序号", 40, haCenter, false},
    {"零件图号", "图  号", 110, haLeft, false},
    {"零件名称", "名  称", 120, haLeft, false},
    {"加工内容", "加   工   内   容", 250, haLeft, false},
    {"发货日期", "下单日期", 80, haCenter, false},
    {"单价", "单价", 70, haRight, true},
    {"数量", "数量", 50, haRight, false},
    {"总价", "总价", 80, haRight, true},
    {"备注", "备注", 100, haCenter, false},
};
constexpr int kColumnCount = int(std::size(kColumns));

// One order line's values, in the order of kColumns (the row number left out).
struct TLine {
  String Drawing, Part, Process, Date;
  double Price = 0;
  Integer Quantity = 0;
  String Remark;
};

const std::vector<TLine>& Lines() {
  static const std::vector<TLine> lines = [] {
    static const char* const kParts[] = {"法兰盘", "齿轮轴", "端盖", "连接套", "支架", "活塞杆"};
    static const char* const kProcesses[] = {"精密车削外圆及端面", "数控铣床加工内孔",   "热处理淬火回火",
                                             "表面镀锌钝化",       "磨削加工至尺寸公差", "钻孔攻丝 M8×1.25"};
    std::vector<TLine> result;
    result.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
      TLine line;
      line.Drawing = "A-" + IntToStr(10000 + i);
      line.Part = kParts[i % 6];
      line.Process = kProcesses[(i * 5) % 6];
      line.Date = "2024-" + IntToStr(1 + i % 12) + "-" + IntToStr(1 + i % 28);
      line.Price = 12.5 + i % 97;
      line.Quantity = 1 + i % 40;
      line.Remark = i % 3 == 0 ? String("加急") : String();
      result.push_back(line);
    }
    return result;
  }();
  return lines;
}

Variant FieldValue(const TLine& Line, const String& Field) {
  if (Field == "零件图号") return Variant(Line.Drawing);
  if (Field == "零件名称") return Variant(Line.Part);
  if (Field == "加工内容") return Variant(Line.Process);
  if (Field == "发货日期") return Variant(Line.Date);
  if (Field == "单价") return Variant(Line.Price);
  if (Field == "数量") return Variant(Line.Quantity);
  if (Field == "总价") return Variant(Line.Price * Line.Quantity);
  if (Field == "备注") return Variant(Line.Remark);
  return Null();
}

// The order lines as the report's dataset; past kRows rows the lines repeat.
class TLinesDataSet : public TqelUserDataSet {
public:
  explicit TLinesDataSet(Integer Rows = kRows) : TqelUserDataSet(nullptr), rows_(Rows) {
    SetName(kDataSetName);
    SetRangeEnd(reCount);
    SetRangeEndCount(Rows);
    for (const TColumn& column : kColumns)
      if (*column.Field) GetFields()->Add(column.Field);
  }
  Variant Value(const String& Index) override {
    const Integer row = GetRecNo();
    return row >= 0 && row < rows_ ? FieldValue(Lines()[size_t(row % kRows)], Index) : Null();
  }
  WideString DisplayText(const String& Index) override { return Utf8ToWide(VarToStr(Value(Index))); }

private:
  Integer rows_;
};

void SetFont(TFont* Font) {
  Font->SetName("宋体");
  Font->SetSize(9);
}

TqelMemoView* AddCell(TqelBand* Band, const String& Name, double Left, double Width, const String& Text,
                      TqelHAlign Align) {
  auto* memo = new TqelMemoView(Band);
  memo->SetName(Name);
  memo->SetBounds(Left, Band->GetHeight() - kRowHeight, Width, kRowHeight);
  memo->GetMemo()->SetText(Utf8ToWide(Text));
  memo->GetFrame()->SetTyp(TqelFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
  memo->SetHAlign(Align);
  memo->SetVAlign(vaCenter);
  SetFont(memo->GetFont());
  return memo;
}

// The query list's design over the dataset.
std::unique_ptr<TqelReport> QueryList(TqelDataSet* Lines) {
  auto report = std::make_unique<TqelReport>(nullptr);
  report->SetShowProgress(false);
  report->GetEngineOptions()->SetDoublePass(true);
  report->GetEngineOptions()->SetNewSilentMode(simSilent);
  report->GetDataSets()->Add()->SetDataSet(Lines);
  auto* page = new TqelReportPage(report.get());
  page->SetName("Page1");
  page->SetPaperWidth(297);
  page->SetPaperHeight(210);
  for (auto set : {&TqelReportPage::SetLeftMargin, &TqelReportPage::SetRightMargin, &TqelReportPage::SetTopMargin,
                   &TqelReportPage::SetBottomMargin})
    (page->*set)(10);
  auto* header = new TqelPageHeader(page);
  header->SetName("PageHeader1");
  header->SetBounds(0, 0, 1000, kHeaderHeight);
  auto* title = new TqelMemoView(header);
  title->SetName("Memo2");
  title->SetBounds(300, 4, 300, 40);
  title->GetMemo()->SetText(u"外协加工查询单");
  title->SetHAlign(haCenter);
  auto* rows = new TqelMasterData(page);
  rows->SetName("MasterData1");
  rows->SetBounds(0, 100, 1000, kRowHeight);
  rows->SetDataSet(Lines);
  double left = 0;
  int number = 3;
  for (const TColumn& column : kColumns) {
    AddCell(header, "Memo" + IntToStr(number), left, column.Width, column.Heading, haCenter);
    const String text = *column.Field ? "[" + String(kDataSetName) + ".\"" + column.Field + "\"]" : String("[Line#]");
    TqelMemoView* cell = AddCell(rows, "Memo" + IntToStr(number + 20), left, column.Width, text, column.Align);
    if (column.TwoDecimals) {
      cell->GetDisplayFormat()->SetKind(fkNumeric);
      cell->GetDisplayFormat()->SetFormatStr("%2.2f");
    }
    left += column.Width;
    ++number;
  }
  auto* footer = new TqelPageFooter(page);
  footer->SetName("PageFooter1");
  footer->SetBounds(0, 700, 1000, kFooterHeight);
  const char* const kFooterTexts[] = {"第", "[Page]", "页", "共", "[TotalPages]", "页"};
  left = 780;
  for (const char* text : kFooterTexts) {
    AddCell(footer, "Footer" + IntToStr(Integer(left)), left, 30, text, haCenter)->GetFrame()->SetTyp(TqelFrameTypes{});
    left += 30;
  }
  return report;
}

void BM_EngineBuildsTheQueryList(benchmark::State& state) {
  SetReportEngineFactories([](TqelReport* r) { return new TqelEngine(r); },
                           [](TqelReport* r) { return new TqelPreviewPages(r); });
  TLinesDataSet lines;
  std::unique_ptr<TqelReport> report = QueryList(&lines);
  Integer pages = 0;
  for (auto _ : state) {
    if (!report->BuildReport(true)) state.SkipWithError(report->GetErrors()->GetText().c_str());
    pages = report->GetPreviewPages()->Count();
  }
  state.counters["pages"] = double(pages);
  state.SetItemsProcessed(state.iterations() * kRows);
  report.reset();
  SetReportEngineFactories(nullptr, nullptr);
}
BENCHMARK(BM_EngineBuildsTheQueryList)->Unit(benchmark::kMillisecond);

// What a cell shows: the row number, a field's text, or a number with two decimals.
String CellText(int Row, const TColumn& Column) {
  if (!*Column.Field) return IntToStr(Row + 1);
  const Variant value = FieldValue(Lines()[size_t(Row)], Column.Field);
  return Column.TwoDecimals ? Format("%2.2f", {value.AsDouble()}) : VarToStr(value);
}

// An element at Top for a row of cells.
TqelXMLItem* AddRow(TqelXMLItem* Page, const String& Name, double Top) {
  TqelXMLItem* row = Page->AddChild();
  row->SetName(Name);
  row->SetText("t=\"" + FloatToStr(Top) + "\"");
  return row;
}

void AddCell(TqelXMLItem* Row, int Number, const String& Text) {
  TqelXMLItem* cell = Row->AddChild();
  cell->SetName("m" + IntToStr(Number));
  cell->SetText("u=\"" + EscapeXML(Text) + "\"");
}

constexpr double kPixelsPerMM = 96 / 25.4;
constexpr double kMargin = 10 * kPixelsPerMM;
constexpr double kPageHeight = 210 * kPixelsPerMM;
// The rows of the data band on one page of the list.
constexpr int kRowsPerPage = int((kPageHeight - 2 * kMargin - kHeaderHeight - kFooterHeight) / kRowHeight);

void BM_PlainLoopWritesTheCells(benchmark::State& state) {
  const double margin = kMargin;
  const double pageHeight = kPageHeight;
  const int rowsPerPage = kRowsPerPage;
  const int pageCount = (kRows + rowsPerPage - 1) / rowsPerPage;
  Integer pages = 0;
  for (auto _ : state) {
    TqelXMLDocument document;
    TqelXMLItem* pagesItem = document.GetRoot()->AddChild();
    pagesItem->SetName("previewpages");
    TqelXMLItem* page = nullptr;
    for (int row = 0; row < kRows; ++row) {
      const int line = row % rowsPerPage;
      if (line == 0) {
        page = pagesItem->AddChild();
        page->SetName("page0");
        TqelXMLItem* header = AddRow(page, "b1", margin);
        AddCell(header, 2, "外协加工查询单");
        for (int c = 0; c < kColumnCount; ++c) AddCell(header, c + 3, kColumns[c].Heading);
        const String footerTexts[] = {"第", IntToStr(row / rowsPerPage + 1), "页", "共", IntToStr(pageCount), "页"};
        TqelXMLItem* footer = AddRow(page, "b3", pageHeight - margin - kFooterHeight);
        for (int f = 0; f < int(std::size(footerTexts)); ++f) AddCell(footer, f + 20, footerTexts[f]);
      }
      TqelXMLItem* cells = AddRow(page, "b2", margin + kHeaderHeight + line * kRowHeight);
      for (int c = 0; c < kColumnCount; ++c) AddCell(cells, c + 12, CellText(row, kColumns[c]));
    }
    pages = pagesItem->GetChildCount();
  }
  state.counters["pages"] = double(pages);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainLoopWritesTheCells)->Unit(benchmark::kMillisecond);

// ---- memory of the prepared pages -----------------------------------------------------------

// The peak case's name: the pages and whether the file cache is on.
std::string PeakCase(int Pages, bool FileCache) {
  return "pages/" + std::to_string(Pages) + (FileCache ? "/filecache" : "/memory");
}

// Builds the list into Pages pages once.
void BuildPages(int Pages, bool FileCache) {
  SetReportEngineFactories([](TqelReport* r) { return new TqelEngine(r); },
                           [](TqelReport* r) { return new TqelPreviewPages(r); });
  TLinesDataSet lines(Pages * kRowsPerPage);
  std::unique_ptr<TqelReport> report = QueryList(&lines);
  report->GetEngineOptions()->SetUseFileCache(FileCache);
  report->BuildReport(true);
  report.reset();
  SetReportEngineFactories(nullptr, nullptr);
}

void RunPeakCase(const std::string& Name) {
  for (int pages : {bench::Amount(1000), bench::Amount(10000)})
    for (bool fileCache : {false, true})
      if (Name == PeakCase(pages, fileCache)) BuildPages(pages, fileCache);
}

// The rise of memory while the list is built into state.range(0) pages (shrunk in a check run).
void BM_PreparedPagesPeakMemory(benchmark::State& state) {
  const int pages = bench::Amount(int(state.range(0)));
  const bool fileCache = state.range(1) != 0;
  for (auto _ : state) state.counters["peak_MB"] = bench::PeakMegabytes(PeakCase(pages, fileCache));
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PreparedPagesPeakMemory)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"pages", "filecache"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarksOrPeakCase(argc, argv, RunPeakCase); }
