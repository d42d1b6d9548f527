// Large sheets: rows the workbook has not used lately wait in a temporary file. A workbook reads
// and saves the same whether its rows stayed in memory or went out and came back, memory holds
// what the limit allows, and a temporary file that fails keeps the rows in memory instead.

#include <cstdint>
#include <cstdlib>
#include <functional>

#include "platform/testing/TempFolder.h"
#include "tests/ole/LargeWorkbook.h"
#include "tests/ole/XlsxReader.h"

namespace {

// The values of a few cells across the blocks, as text with their type.
std::vector<String> Sample(const TWorkbookModel& book) {
  std::vector<String> values;
  for (Integer row : {1, 3, 7, 100, 257, 700, 1499, kLargeRows + 1})
    for (Integer col = 1; col <= 5; ++col) {
      Variant v = book.SheetAt(1)->GetValue(row, col);
      values.push_back(IntToStr(v.GetVType()) + ":" + v.AsString());
    }
  return values;
}

void ExpectSameParts(const String& expected, const String& actual) {
  TXlsxFile a(expected), b(actual);
  ASSERT_EQ(a.PartNames(), b.PartNames());
  for (const std::string& part : a.PartNames()) EXPECT_EQ(a.Part(part), b.Part(part)) << part;
}

class SheetRows : public ::testing::Test {
protected:
  // Builds the workbook with at most cells in memory (after prepare, while it lives) and saves it
  // as name; answers the sample read before saving.
  std::vector<String> Write(size_t cells, const String& name, const std::function<std::shared_ptr<void>()>& prepare) {
    TApplicationModel app;
    auto book = app.AddWorkbook();
    {
      TCellsLimit limit(cells);
      std::shared_ptr<void> prepared = prepare();
      BuildLargeWorkbook(*book);
    }
    std::vector<String> sample = Sample(*book);
    WriteWorkbookFile(*book, folder_.Path(name));
    return sample;
  }
  static std::shared_ptr<void> Nothing() { return nullptr; }

  TTempFolder folder_{"sheet-rows"};
};

TEST_F(SheetRows, AWorkbookReadsAndSavesTheSameWhenItsRowsWentToTheTemporaryFile) {
  const std::vector<String> held = Write(SIZE_MAX, "held.xlsx", Nothing);
  EXPECT_EQ(Write(1, "spilled.xlsx", Nothing), held);
  ExpectSameParts(folder_.Path("held.xlsx"), folder_.Path("spilled.xlsx"));
}

// The temporary file cannot be made, or fills up after some blocks went there: the rows that
// could not go stay in memory, and those that went come back.
TEST_F(SheetRows, ATemporaryFileThatFailsKeepsTheRowsInMemory) {
  const std::vector<String> held = Write(SIZE_MAX, "held.xlsx", Nothing);
  struct Case {
    const char* what;
    std::function<std::shared_ptr<void>()> prepare;
  };
  const Case cases[] = {
      {"no temporary folder",
       [] {
         const char* old = std::getenv("TMPDIR");
         auto restore = std::shared_ptr<void>(nullptr, [previous = String(old ? old : "")](void*) {
           previous.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", previous.c_str(), 1);
         });
         setenv("TMPDIR", "/nonexistent/velmora", 1);
         return restore;
       }},
      {"temporary file full midway", [] { return std::make_shared<TFileSizeLimit>(100000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Write(1, "kept.xlsx", c.prepare), held);
    ExpectSameParts(folder_.Path("held.xlsx"), folder_.Path("kept.xlsx"));
  }
}

TEST_F(SheetRows, TheRowsInMemoryStayWithinTheLimit) {
  constexpr size_t kLimit = 5000;
  TCellsLimit limit(kLimit);
  TApplicationModel app;
  auto book = app.AddWorkbook();
  size_t most = 0;
  for (Integer row = 1; row <= 20000; ++row) {
    for (Integer col = 1; col <= 5; ++col) book->SheetAt(1 + row % 2)->SetValue(row, col, Variant(double(col)));
    size_t cells = 0;
    for (const auto& sheet : book->GetSheets())
      for (const TSheetRows::TResident& block : sheet->GetRows().GetResident()) cells += block.Cells;
    most = std::max(most, cells);
  }
  // Within the limit, but for the block each sheet is writing in.
  EXPECT_LE(most, kLimit + 2 * TSheetRows::kBlockRows * 6);
  EXPECT_EQ(book->SheetAt(2)->GetValue(1, 5).AsDouble(), 5);
  EXPECT_EQ(book->SheetAt(1)->GetValue(20000, 3).AsDouble(), 3);
}

}  // namespace
