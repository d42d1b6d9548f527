// The spreadsheet application's object model and the workbook files it saves.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/rtl/DateTime.h"
#include "platform/testing/TestExpect.h"
#include "tests/ole/SpreadsheetFixture.h"

namespace fs = std::filesystem;

namespace {

using Spreadsheet = SpreadsheetFixture;

TEST_F(Spreadsheet, ValuesKeepTheirTypesInTheModelAndInTheFile) {
  struct Case {
    const char* what;
    Variant value;
    bool textColumn;
    TVarType readType;     // what Value gives back
    const char* fileType;  // the cell's t attribute ("" for a number)
    const char* fileValue;
  };
  const Case cases[] = {
      {"integer", 42, false, varDouble, "", "42"},
      {"numeric text", "12.5", false, varDouble, "", "12.5"},
      {"identifier with leading zeros", "007", false, varString, "s", "007"},
      {"leading zeros in a text column", "007", true, varString, "s", "007"},
      {"number into a text column", 5, true, varString, "s", "5"},
      {"plain text", "外协加工", false, varString, "s", "外协加工"},
      {"boolean", true, false, varBoolean, "b", "1"},
      {"date", VarFromDateTime(EncodeDate(2024, 3, 5)), false, varDate, "", "45356"},
      {"date text", "2024-03-05", false, varDate, "", "45356"},
      {"eighteen digits stay text", "110101199003071234", false, varString, "s", "110101199003071234"},
      {"formula text", "=1+2*3", false, varDouble, "", "7"},
  };
  Integer col = 0;
  for (const Case& c : cases) {
    ++col;
    if (c.textColumn) sheet_.OleGet("Columns").OleGet("Item", {col}).OleSet("NumberFormatLocal", {}, "@");
    Put(1, col, c.value);
  }
  TXlsxFile file = SaveAndRead("types.xlsx");
  std::string xml = file.SheetXml(1);
  col = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++col;
    EXPECT_EQ(Cell(1, col).OleGet("Value").GetVType(), c.readType);
    TXlsxFile::Cell saved = file.CellIn(xml, ColumnLetters(col) + "1");
    EXPECT_EQ(saved.Type, c.fileType);
    EXPECT_EQ(saved.Value, c.fileValue);
  }
  EXPECT_EQ(Cell(1, 1).OleGet("Value").AsDouble(), 42);
  EXPECT_EQ(Cell(1, 3).OleGet("Value").AsString(), "007");
  EXPECT_EQ(Cell(1, 9).OleGet("Value2").GetVType(), varDouble);  // Value2 gives dates as numbers
  EXPECT_EQ(file.CellIn(xml, "K1").Formula, "1+2*3");
}

// A date in a General cell takes the date format over the cell's own style: dates written in
// turn into a bold column and a plain one, with and without a time of day, each keep their
// column's font and get the format their value asks for.
TEST_F(Spreadsheet, DatesTakeTheDateFormatOverTheirOwnCellsStyle) {
  sheet_.OleGet("Columns").OleGet("Item", {1}).OleGet("Font").OleSet("Bold", {}, true);
  const TDateTime day = EncodeDate(2024, 3, 5), moment = day + EncodeTime(8, 30, 0, 0);
  for (Integer row = 1; row <= 4; ++row)
    for (Integer col = 1; col <= 2; ++col)
      Put(row, col, row % 2 ? VarFromDateTime(day) : String("2024-03-05 08:30:00"));
  const String dayFormat = Cell(1, 2).OleGet("NumberFormat").AsString();
  const String momentFormat = Cell(2, 2).OleGet("NumberFormat").AsString();
  EXPECT_NE(dayFormat, "General");
  EXPECT_EQ(momentFormat, dayFormat + " hh:mm:ss");
  for (Integer row = 1; row <= 4; ++row)
    for (Integer col = 1; col <= 2; ++col) {
      SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(col));
      EXPECT_EQ(Cell(row, col).OleGet("Font").OleGet("Bold").AsBoolean(), col == 1);
      EXPECT_EQ(Cell(row, col).OleGet("NumberFormat").AsString(), row % 2 ? dayFormat : momentFormat);
      EXPECT_EQ(Cell(row, col).OleGet("Value").AsDateTime(), row % 2 ? day : moment);
    }
}

TEST_F(Spreadsheet, ArraysFillTheirOverlapWithTheRange) {
  Variant array = VarArrayCreate({1, 3, 1, 3}, varVariant);
  for (Integer r = 1; r <= 3; ++r)
    for (Integer c = 1; c <= 3; ++c) array.PutElement({r, c}, r * 10 + c);
  Put(5, 1, "keep");
  // Surplus rows and columns are cut by the range...
  sheet_.OleGet("Range", {Cell(1, 1), Cell(2, 2)}).OleSet("Value", {}, array);
  EXPECT_EQ(Cell(2, 2).OleGet("Value").AsInteger(), 22);
  EXPECT_TRUE(VarIsEmpty(Cell(3, 1).OleGet("Value")));
  EXPECT_TRUE(VarIsEmpty(Cell(1, 3).OleGet("Value")));
  // ...and a smaller array leaves the rest of the range as it was.
  Range("A3:C5").OleSet("Value", {}, VarArrayOf({"a", "b"}));
  EXPECT_EQ(Cell(3, 2).OleGet("Value").AsString(), "b");
  EXPECT_TRUE(VarIsEmpty(Cell(3, 3).OleGet("Value")));
  EXPECT_EQ(Cell(5, 1).OleGet("Value").AsString(), "keep");
  // Reading a range gives a two-dimensional array from 1.
  Variant read = Range("A1:B2").OleGet("Value");
  ASSERT_EQ(VarArrayDimCount(read), 2);
  EXPECT_EQ(read.GetElement({2, 1}).AsInteger(), 21);
}

TEST_F(Spreadsheet, AssigningToCellsOrAnItemSetsTheCellsValue) {
  sheet_.OleSet("Cells", {2, 3}, "x");               // Cells(2, 3) := 'x'
  sheet_.OleGet("Cells").OleSet("Item", {4, 1}, 5);  // Cells.Item[4, 1] := 5
  EXPECT_EQ(Range("C2").OleGet("Value").AsString(), "x");
  EXPECT_EQ(Range("A4").OleGet("Value").AsInteger(), 5);
  EXPECT_EQ(Range("B2:D5").OleGet("Cells").OleGet("Item", {1, 2}).OleGet("Value").AsString(), "x");  // relative
}

TEST_F(Spreadsheet, FormulasAreSavedWithTheirValuesAndFollowSheetRenames) {
  for (Integer r = 1; r <= 3; ++r) Put(r, 1, r * 1.5);
  Put(4, 1, "=SUM(A1:A3)");
  sheet_.OleSet("Name", {}, "外协 1");
  Variant second = Sheets().OleGet("Item", {2});
  second.OleSet("Name", {}, "汇总:一");  // ':' is not allowed in the file
  Variant cell = second.OleGet("Cells").OleGet("Item", {1, 1});
  cell.OleSet("Formula", {}, "='外协 1'!A4*2");
  Variant back = second.OleGet("Cells").OleGet("Item", {2, 1});
  back.OleSet("Value", {}, "='汇总:一'!A1");
  EXPECT_EQ(cell.OleGet("Value").AsDouble(), 18);
  EXPECT_EQ(cell.OleGet("Formula").AsString(), "='外协 1'!A4*2");
  EXPECT_EQ(Cell(4, 1).OleGet("Formula").AsString(), "=SUM(A1:A3)");

  TXlsxFile file = SaveAndRead("formulas");
  EXPECT_EQ(file.SheetNames()[0], "外协 1");
  EXPECT_EQ(file.SheetNames()[1], "汇总_一");
  TXlsxFile::Cell sum = file.CellIn(file.SheetXml(1), "A4");
  EXPECT_EQ(sum.Formula, "SUM(A1:A3)");
  EXPECT_EQ(sum.Value, "9");
  std::string xml = file.SheetXml(2);
  EXPECT_EQ(file.CellIn(xml, "A1").Formula, "'外协 1'!A4*2");
  EXPECT_EQ(file.CellIn(xml, "A1").Value, "18");
  EXPECT_EQ(file.CellIn(xml, "A2").Formula, "'汇总_一'!A1");
}

// Whole columns set to a SUM over those columns, as a fuzzed export did: every cell refers to
// itself, a cycle, so each is the error value, read or saved. A column of SUMs each over the
// cells below it doubles at every row and is computed a cell at a time; a chain of more formula
// cells than the evaluation follows is the error value whichever of its cells is read first.
TEST_F(Spreadsheet, SumsOverRangesOfSumsAreComputedOnceAndCyclesAreErrors) {
  Range("A1:C12").OleSet("Value", {}, 1);
  Range("A:C").OleSet("Formula", {}, "=SUM(A:C)");
  Put(1, 4, "=B1+1");
  Put(2, 4, "=D1*2");
  Put(3, 4, "=D2");
  Put(1, 5, "=D1");  // uses a cycle
  Put(30, 6, 1);
  for (Integer r = 29; r >= 1; --r) Put(r, 6, "=SUM(F" + IntToStr(r + 1) + ":F30)");
  Put(40, 7, 1);
  for (Integer r = 39; r >= 1; --r) Put(r, 7, "=G" + IntToStr(r + 1) + "+1");
  struct Case {
    const char* cell;
    Variant value;  // Unassigned: the error value
  };
  const Case cases[] = {
      {"A1", Variant()},   {"C12", Variant()}, {"D1", Variant()}, {"D3", Variant()}, {"E1", Variant()},
      {"F1", 268435456.0}, {"F29", 1.0},       {"G7", 34.0},      {"G6", Variant()}, {"G1", Variant()},
  };
  // Read one at a time, and all in one reading of the area, top row first.
  const Variant area = Range("A1:G40").OleGet("Value");
  TXlsxFile file = SaveAndRead("cycles");
  const std::string xml = file.SheetXml(1);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cell);
    const TCellArea at = ParseCellArea(k.cell);
    const Variant read = Range(k.cell).OleGet("Value");
    EXPECT_EQ(read.GetVType(), k.value.GetVType());
    EXPECT_EQ(area.GetElement({at.Top, at.Left}).GetVType(), k.value.GetVType());
    const String saved = VarIsEmpty(k.value) ? "0" : FloatToStr(k.value.AsDouble());
    EXPECT_EQ(file.CellIn(xml, k.cell).Value, saved);
    if (VarIsEmpty(k.value)) continue;
    EXPECT_EQ(read.AsDouble(), k.value.AsDouble());
    EXPECT_EQ(area.GetElement({at.Top, at.Left}).AsDouble(), k.value.AsDouble());
  }
}

TEST_F(Spreadsheet, SheetNamesAreMadeValidAndUniqueInTheFile) {
  const char* names[] = {"a[1]/b*c?", "Data", "DATA",
                         "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三"};
  Sheets().OleCall("Add");  // four sheets
  for (Integer i = 0; i < 4; ++i) Sheets().OleGet("Item", {i + 1}).OleSet("Name", {}, names[i]);
  TXlsxFile file = SaveAndRead("names.xlsx");
  std::vector<std::string> expected = {"a_1__b_c_", "Data", "DATA (2)", String(names[3]).substr(0, 31 * 3)};
  EXPECT_EQ(file.SheetNames(), expected);
  EXPECT_EQ(Sheets().OleGet("Item", {1}).OleGet("Name").AsString(), names[0]);  // the model keeps its names
}

TEST_F(Spreadsheet, FormattingIsSaved) {
  Variant header = Range("A1:C1");
  header.OleSet("HorizontalAlignment", {}, -4108);
  header.OleSet("VerticalAlignment", {}, -4108);
  Variant font = header.OleGet("Font");
  font.OleSet("Name", {}, "宋体");
  font.OleSet("Size", {}, 14);
  font.OleSet("Bold", {}, true);
  font.OleSet("Italic", {}, true);
  font.OleSet("Underline", {}, true);
  font.OleSet("Color", {}, 0x0000FF);  // red, in the spreadsheet's BGR
  Range("A2:C3").OleGet("Borders").OleSet("LineStyle", {}, 1);
  Range("A5:B5").OleGet("Borders", {9}).OleSet("Weight", {}, -4138);  // medium bottom edge
  Range("A4:C4").OleCall("Merge");
  Range("B2").OleSet("NumberFormat", {}, "0.00");
  Range("B2").OleSet("WrapText", {}, true);
  sheet_.OleGet("Columns").OleGet("Item", {2}).OleSet("ColumnWidth", {}, 20);
  sheet_.OleGet("Rows").OleGet("Item", {2}).OleSet("RowHeight", {}, 30);
  Put(4, 1, "merged");
  Put(2, 2, 3.14159);

  EXPECT_TRUE(Range("B4").OleGet("MergeCells").AsBoolean());
  EXPECT_EQ(Range("C1").OleGet("Font").OleGet("Name").AsString(), "宋体");
  EXPECT_EQ(Range("C1").OleGet("HorizontalAlignment").AsInteger(), -4108);
  EXPECT_EQ(Range("A3").OleGet("Borders", {10}).OleGet("LineStyle").AsInteger(), 1);

  TXlsxFile file = SaveAndRead("formats.xlsx");
  std::string sheet = file.SheetXml(1);
  std::string styles = file.Part("xl/styles.xml");
  EXPECT_EQ(TXlsxFile::Merges(sheet), std::vector<std::string>{"A4:C4"});
  EXPECT_EQ(file.CellIn(sheet, "A4").Value, "merged");
  EXPECT_NE(sheet.find("width=\"20.7109375\""), std::string::npos) << sheet;  // 20 characters plus padding
  EXPECT_NE(sheet.find("<row r=\"2\" spans=\"1:3\" ht=\"30\" customHeight=\"1\""), std::string::npos) << sheet;
  for (const char* part : {"<b/>", "<i/>", "<u/>", "<sz val=\"14\"/>", "<name val=\"宋体\"/>", "rgb=\"FFFF0000\"",
                           "<alignment horizontal=\"center\" vertical=\"center\"", "<left style=\"thin\">",
                           "<bottom style=\"medium\">", "formatCode=\"0.00\"", "wrapText=\"1\""})
    EXPECT_NE(styles.find(part), std::string::npos) << part;
}

TEST_F(Spreadsheet, WorksheetsAreAddedDeletedAndFoundLikeTheExportsExpect) {
  auto names = [this] {
    std::vector<String> result;
    for (Integer i = 1; i <= Sheets().OleGet("Count").AsInteger(); ++i)
      result.push_back(Sheets().OleGet("Item", {i}).OleGet("Name").AsString());
    return result;
  };
  EXPECT_EQ(names(), (std::vector<String>{"Sheet1", "Sheet2", "Sheet3"}));
  Sheets().OleGet("Item", {1}).OleCall("Delete");
  Sheets().OleGet("Item", {2}).OleCall("Delete");
  EXPECT_EQ(names(), std::vector<String>{"Sheet2"});
  Sheets().OleCall("Add");  // before the active sheet, and becomes it
  Sheets().OleCall("Add");
  EXPECT_EQ(names(), (std::vector<String>{"Sheet5", "Sheet4", "Sheet2"}));
  EXPECT_EQ(excel_.OleGet("ActiveSheet").OleGet("Name").AsString(), "Sheet5");
  Variant last = Sheets().OleGet("Item", {3});
  Sheets().OleCall("Add", {Unassigned(), last});  // after a given sheet
  Sheets().OleCall("Add", {last});                // before a given sheet
  EXPECT_EQ(names(), (std::vector<String>{"Sheet5", "Sheet4", "Sheet7", "Sheet2", "Sheet6"}));
  EXPECT_EQ(Sheets().OleGet("Item", {"sheet7"}).OleGet("Index").AsInteger(), 3);
  EXPECT_EQ(book_.OleGet("Sheets").OleGet("Count").AsInteger(), 5);
}

TEST_F(Spreadsheet, BadReferencesAndUsesFailWithClearErrors) {
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {"row 0", [this] { Range("A0"); }, "'A0' is not a valid cell reference"},
      {"column past XFD", [this] { Range("XFE1"); }, "'XFE1' is not a valid cell reference"},
      {"no reference", [this] { Range("hello"); }, "'hello' is not a valid cell reference"},
      {"cell row 0", [this] { Cell(0, 1); }, "Cell (0, 1) lies outside the sheet"},
      {"cell column 16385", [this] { Cell(1, 16385); }, "Cell (1, 16385) lies outside the sheet"},
      {"sheet index", [this] { Sheets().OleGet("Item", {9}); }, "Sheet index 9 is out of range 1..3"},
      {"bad alignment", [this] { Range("A1").OleSet("HorizontalAlignment", {}, 77); },
       "HorizontalAlignment cannot be 77"},
      {"last sheet",
       [this] {
         Sheets().OleGet("Item", {1}).OleCall("Delete");
         Sheets().OleGet("Item", {1}).OleCall("Delete");
         Sheets().OleGet("Item", {1}).OleCall("Delete");
       },
       "A workbook must contain at least one worksheet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const EOleException& e) {
      EXPECT_EQ(e.GetMessage().substr(0, std::strlen(c.message)), c.message);
    }
  }
}

TEST_F(Spreadsheet, ADeletedSheetRefusesFurtherUse) {
  Variant first = Sheets().OleGet("Item", {1});
  Variant cell = first.OleGet("Cells").OleGet("Item", {1, 1});
  first.OleCall("Delete");
  EXPECT_THROW(cell.OleSet("Value", {}, 1), EOleException);
  EXPECT_THROW(first.OleGet("Range", {"A1"}), EOleException);
}

TEST_F(Spreadsheet, ABareNameIsSavedInTheDocumentsFolderWithTheFormatsExtension) {
  Put(1, 1, "x");
  book_.OleCall("SaveAs", {"外协加工当日表.xls"});
  String expected = (fs::path(folder_) / "外协加工当日表.xlsx").string();
  EXPECT_EQ(book_.OleGet("FullName").AsString(), expected);
  EXPECT_EQ(book_.OleGet("Name").AsString(), "外协加工当日表.xlsx");
  EXPECT_TRUE(book_.OleGet("Saved").AsBoolean());
  EXPECT_EQ(TXlsxFile(expected).CellIn(TXlsxFile(expected).SheetXml(1), "A1").Value, "x");
  Put(1, 1, "y");
  EXPECT_FALSE(book_.OleGet("Saved").AsBoolean());
  book_.OleCall("Save");
  EXPECT_EQ(TXlsxFile(expected).CellIn(TXlsxFile(expected).SheetXml(1), "A1").Value, "y");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(Spreadsheet, SavingWhereNoFileCanBeMadeFailsClearlyAndLeavesNothing) {
  for (String target : {String("/proc/version/x.xlsx"), folder_ + "/missing/x.xls"}) {
    SCOPED_TRACE(target);
    try {
      book_.OleCall("SaveAs", {target});
      ADD_FAILURE() << "no error";
    } catch (const EOleException& e) {
      EXPECT_NE(e.GetMessage().find("Cannot save"), String::npos) << e.GetMessage();
      EXPECT_NE(e.GetMessage().find("does not exist"), String::npos) << e.GetMessage();
    }
    EXPECT_EQ(book_.OleGet("FullName").AsString(), "Book1");
  }
}

// A read-only file under the name is refused, by SaveAs and by Save, and kept as it was; once it
// may be written again, the workbook replaces it.
TEST_F(Spreadsheet, AReadOnlyFileIsNotReplaced) {
  Put(1, 1, "first");
  book_.OleCall("SaveAs", {"kept.xlsx"});
  const String path = book_.OleGet("FullName").AsString();
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  Put(1, 1, "second");
  for (const char* call : {"SaveAs", "Save"}) {
    SCOPED_TRACE(call);
    try {
      String(call) == "Save" ? book_.OleCall("Save") : book_.OleCall("SaveAs", {path});
      ADD_FAILURE() << "no error";
    } catch (const EOleException& e) {
      EXPECT_NE(e.GetMessage().find("read-only"), String::npos) << e.GetMessage();
    }
    EXPECT_FALSE(book_.OleGet("Saved").AsBoolean());
    EXPECT_EQ(TXlsxFile(path).CellIn(TXlsxFile(path).SheetXml(1), "A1").Value, "first");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  }
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  book_.OleCall("Save");
  EXPECT_EQ(TXlsxFile(path).CellIn(TXlsxFile(path).SheetXml(1), "A1").Value, "second");
}

TEST_F(Spreadsheet, AFailedWriteKeepsThePreviousFileAndLeavesNoTemporary) {
  Put(1, 1, "first");
  book_.OleCall("SaveAs", {"keep.xlsx"});
  String path = book_.OleGet("FullName").AsString();
  Put(1, 1, String(40000, 'x'));  // longer than a cell of the file format can hold
  EXPECT_THROW(book_.OleCall("Save"), EOleException);
  EXPECT_EQ(TXlsxFile(path).CellIn(TXlsxFile(path).SheetXml(1), "A1").Value, "first");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// An unsaved workbook the desktop shows is kept in the documents folder, where the operator finds
// it again, named after the application's caption when the program gave one, and never replaces
// a file there.
TEST_F(Spreadsheet, AVisibleUnsavedWorkbookIsKeptInTheDocumentsFolderWhenReleased) {
  struct Case {
    const char* caption;
    const char* file;
  };
  const Case cases[] = {
      {nullptr, "Book1.xlsx"},
      {nullptr, "Book1 (2).xlsx"},
      {"2024/3/1至2024/3/31外协加工统计表", "2024-3-1至2024-3-31外协加工统计表.xlsx"},
      {"  a:b*c?  ", "a-b-c-.xlsx"},
  };
  desktop_ = true;
  sheet_ = book_ = excel_ = Variant();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    shown_.clear();
    Variant excel = CreateOleObject("Excel.Application");
    Variant sheet = excel.OleGet("Workbooks").OleCall("Add").OleGet("Worksheets").OleGet("Item", {1});
    if (c.caption) excel.OleSet("Caption", {}, c.caption);
    excel.OleSet("Visible", {}, true);
    sheet.OleGet("Cells").OleGet("Item", {1, 1}).OleSet("Value", {}, c.file);
    sheet = excel = Variant();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0], (fs::path(folder_) / c.file).string());
    TXlsxFile file(shown_[0]);
    EXPECT_EQ(file.CellIn(file.SheetXml(1), "A1").Value, c.file);
  }
  shown_.clear();  // the files are the documents folder's, removed with it
}

TEST_F(Spreadsheet, AWorkbookTheDesktopCannotShowIsReportedWithItsFileWhenReleased) {
  std::vector<std::pair<String, String>> reported;
  SetDesktopHandOff({[] { return true; }, [](const String&) { throw Exception("no viewer"); },
                     [&](const String& path, const String& reason) { reported.emplace_back(path, reason); }});
  excel_.OleSet("Visible", {}, true);
  sheet_ = book_ = excel_ = Variant();  // releasing it raises nothing
  const std::vector<std::pair<String, String>> expected = {{(fs::path(folder_) / "Book1.xlsx").string(), "no viewer"}};
  EXPECT_EQ(reported, expected);
  EXPECT_TRUE(fs::exists(expected[0].first));
}

// While a collector lives, the workbooks not shown are its; then the hand-off reports as before.
TEST_F(Spreadsheet, TheWorkbooksNotShownAreCollectedWhileACollectorLives) {
  std::vector<String> reported;
  SetDesktopHandOff({[] { return true; }, [](const String&) { throw Exception("no viewer"); },
                     [&](const String& path, const String&) { reported.push_back(path); }});
  excel_.OleSet("Visible", {}, true);
  {
    TWorkbooksNotShown notShown;
    sheet_ = book_ = excel_ = Variant();
    ASSERT_EQ(notShown.GetWorkbooks().size(), 1u);
    EXPECT_EQ(notShown.GetWorkbooks()[0].Path, (fs::path(folder_) / "Book1.xlsx").string());
    EXPECT_EQ(notShown.GetWorkbooks()[0].Reason, "no viewer");
  }
  EXPECT_TRUE(reported.empty());
  Variant excel = CreateOleObject("Excel.Application");
  excel.OleGet("Workbooks").OleCall("Add");
  excel.OleSet("Visible", {}, true);
  excel = Variant();
  EXPECT_EQ(reported, std::vector<String>{(fs::path(folder_) / "Book1 (2).xlsx").string()});
}

TEST_F(Spreadsheet, TheDesktopGetsTheSavedFileOrNothing) {
  struct Case {
    const char* what;
    bool desktop, visible, save;
    size_t shown;
  };
  const Case cases[] = {
      {"no desktop", false, true, false, 0},
      {"invisible", true, false, false, 0},
      {"saved file", true, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown_.clear();
    desktop_ = c.desktop;
    Variant excel = CreateOleObject("Excel.Application");
    Variant book = excel.OleGet("Workbooks").OleCall("Add");
    excel.OleSet("Visible", {}, c.visible);
    if (c.save) book.OleCall("SaveAs", {"shown.xlsx"});
    String fullName = book.OleGet("FullName").AsString();
    book = excel = Variant();
    ASSERT_EQ(shown_.size(), c.shown);
    if (c.save) {
      EXPECT_EQ(shown_[0], fullName);
    }
  }
  shown_.clear();  // the saved file is the documents folder's, removed with it
}

TEST(DesktopHandOff, OffscreenMeansNoDesktop) {
  String saved = getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "";
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("DISPLAY", ":0", 1);
  EXPECT_FALSE(DefaultDesktopHandOff().CanShow());
  unsetenv("QT_QPA_PLATFORM");
  EXPECT_TRUE(DefaultDesktopHandOff().CanShow());
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(DefaultDesktopHandOff().CanShow());
  if (!saved.empty()) setenv("QT_QPA_PLATFORM", saved.c_str(), 1);
}

// The desktop's handler is xdg-open, found on the program's path: a failure it ends with (nothing
// opens the file) or its absence raises; ending well, it opened the file.
TEST(DesktopHandOff, TheDesktopsVerdictOnOpeningAFile) {
  TTempFolder bin("bin");
  const String savedPath = getenv("PATH") ? getenv("PATH") : "";
  struct Case {
    const char* what;
    const char* script;  // xdg-open's, none: no xdg-open
    bool opens;
  };
  const Case cases[] = {
      {"opened", "#!/bin/sh\n[ -f \"$1\" ] && exit 0\nexit 2\n", true},
      {"no program for it", "#!/bin/sh\nexit 3\n", false},
      {"action failed", "#!/bin/sh\nexit 4\n", false},
      {"no xdg-open", nullptr, false},
  };
  const String document = bin.Path("x.xlsx");
  std::ofstream(document) << "x";
  // The path holds nothing else but the sleep that the wait for the verdict takes.
  std::filesystem::create_symlink(std::filesystem::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep",
                                  bin.Path("sleep"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const String opener = bin.Path("xdg-open");
    std::filesystem::remove(opener);
    if (c.script) {
      std::ofstream(opener) << c.script;
      std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    setenv("PATH", bin.GetName().c_str(), 1);
    if (c.opens)
      EXPECT_NO_THROW(OpenOnDesktop(document));
    else
      EXPECT_THROW(OpenOnDesktop(document), ESheetError);
  }
  setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace
