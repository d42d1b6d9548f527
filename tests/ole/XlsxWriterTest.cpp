// The workbook files the spreadsheet application saves hold, sheet by sheet, the same XML as the
// file libxlsxwriter writes for the same cells, formats and settings: the same cells, shared
// strings and formats, so a reader sees the same workbook. Where the two differ on purpose (a
// number no file can hold, a text that looks like a character code), the tests say so. A save
// over a disk that fills up fails and leaves nothing half written; texts past the memory of the
// shared table are written in their cells, which reads the same.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>

#include "platform/ole/ExcelModel.h"
#include "platform/testing/TempFolder.h"
#include "tests/ole/LargeWorkbook.h"
#include "tests/ole/XlsxReader.h"

namespace fs = std::filesystem;

namespace {

// One workbook built twice: through the model and straight through libxlsxwriter.
struct WorkbookCase {
  const char* what;
  std::function<void(TWorkbookModel&)> model;
  std::function<void(lxw_workbook*, std::vector<lxw_worksheet*>&)> direct;
};

void Style(TSheet& sheet, const String& area, const std::function<void(TCellStyle&)>& change) {
  sheet.ChangeStyle(ParseCellArea(area), change);
}

lxw_format* Format(lxw_workbook* book, const std::function<void(lxw_format*)>& set) {
  lxw_format* f = workbook_add_format(book);
  set(f);
  return f;
}

class XlsxWriter : public ::testing::Test {
protected:
  // The model's file and libxlsxwriter's, each with three sheets as a new workbook has.
  std::pair<TXlsxFile, TXlsxFile> Write(const WorkbookCase& c) {
    TApplicationModel app;
    auto book = app.AddWorkbook();
    c.model(*book);
    String ours = folder_.Path("model.xlsx"), theirs = folder_.Path("direct.xlsx");
    WriteWorkbookFile(*book, ours);
    lxw_workbook* direct = workbook_new(theirs.c_str());
    std::vector<lxw_worksheet*> sheets;
    for (int i = 0; i < kSheetsInNewWorkbook; ++i) sheets.push_back(workbook_add_worksheet(direct, nullptr));
    c.direct(direct, sheets);
    EXPECT_EQ(workbook_close(direct), LXW_NO_ERROR);
    return {TXlsxFile(ours), TXlsxFile(theirs)};
  }

  TTempFolder folder_{"xlsx-writer"};
};

const char* const kTexts[] = {"a<b>&\"c'", " lead", "trail ",    "\ttab", "line\nbreak",
                              "ctl\x01x",  "a\rb",  "a<b>&\"c'", "x"};
// Whole numbers of both signs up to the form with an exponent, and the fractions around them.
const double kNumbers[] = {0.1,     1.0 / 3,           1e-300,           1e17, 1e15, 1e16,
                           45352.5, 123456789012345,   -2.5e-7,          0,    -0.0, -42.,
                           -1e15,   9999999999999998., 9007199254740993.};

// A cell look set on the model's style and the same look as a libxlsxwriter format.
struct Look {
  std::function<void(TCellStyle&)> model;
  std::function<void(lxw_format*)> direct;
};

const std::vector<Look> kLooks = {
    {[](TCellStyle& s) {
       s.FontName = "Arial", s.FontSize = 14, s.Italic = true, s.FontColor = 0x0000FF,
       s.Underline = xlUnderlineStyleSingle;
     },
     [](lxw_format* f) {
       format_set_font_name(f, "Arial"), format_set_font_size(f, 14), format_set_italic(f);
       format_set_font_color(f, 0xFF0000), format_set_underline(f, LXW_UNDERLINE_SINGLE);
     }},
    {[](TCellStyle& s) { s.Bold = true, s.Underline = xlUnderlineStyleDouble; },
     [](lxw_format* f) { format_set_bold(f), format_set_underline(f, LXW_UNDERLINE_DOUBLE); }},
    {[](TCellStyle& s) {
       s.Borders[bsLeft] = {xlContinuous, xlHairline}, s.Borders[bsTop] = {xlDash, xlMedium};
       s.Borders[bsBottom] = {xlDouble, xlThick}, s.Borders[bsRight] = {xlDot, xlThin};
     },
     [](lxw_format* f) {
       format_set_left(f, LXW_BORDER_HAIR), format_set_top(f, LXW_BORDER_MEDIUM_DASHED);
       format_set_bottom(f, LXW_BORDER_DOUBLE), format_set_right(f, LXW_BORDER_DOTTED);
     }},
    {[](TCellStyle& s) {
       s.Borders[bsLeft] = {xlDashDot, xlThick}, s.Borders[bsRight] = {xlDashDotDot, xlThin};
       s.Borders[bsTop] = {xlSlantDashDot, xlMedium}, s.Borders[bsBottom] = {xlContinuous, xlThick};
     },
     [](lxw_format* f) {
       format_set_left(f, LXW_BORDER_MEDIUM_DASH_DOT), format_set_right(f, LXW_BORDER_DASH_DOT_DOT);
       format_set_top(f, LXW_BORDER_SLANT_DASH_DOT), format_set_bottom(f, LXW_BORDER_THICK);
     }},
    {[](TCellStyle& s) { s.HorizontalAlignment = xlCenter, s.VerticalAlignment = xlTop, s.WrapText = true; },
     [](lxw_format* f) {
       format_set_align(f, LXW_ALIGN_CENTER), format_set_align(f, LXW_ALIGN_VERTICAL_TOP), format_set_text_wrap(f);
     }},
    {[](TCellStyle& s) { s.HorizontalAlignment = xlDistributed, s.VerticalAlignment = xlDistributed; },
     [](lxw_format* f) {
       format_set_align(f, LXW_ALIGN_DISTRIBUTED), format_set_align(f, LXW_ALIGN_VERTICAL_DISTRIBUTED);
     }},
    {[](TCellStyle& s) { s.HorizontalAlignment = xlJustify, s.VerticalAlignment = xlCenter; },
     [](lxw_format* f) { format_set_align(f, LXW_ALIGN_JUSTIFY), format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); }},
    {[](TCellStyle& s) { s.HorizontalAlignment = xlRight, s.VerticalAlignment = xlBottom, s.NumberFormat = "0.00"; },
     [](lxw_format* f) { format_set_align(f, LXW_ALIGN_RIGHT), format_set_num_format(f, "0.00"); }},
    {[](TCellStyle& s) { s.NumberFormat = "0.00"; }, [](lxw_format* f) { format_set_num_format(f, "0.00"); }},
    {[](TCellStyle& s) { s.NumberFormat = "#,##0 \"元\""; },
     [](lxw_format* f) { format_set_num_format(f, "#,##0 \"元\""); }},
    {[](TCellStyle& s) { s.FontName = "宋体", s.FontSize = 10.5; },
     [](lxw_format* f) { format_set_font_name(f, "宋体"), format_set_font_size(f, 10.5); }},
    {[](TCellStyle& s) { s.Bold = true, s.FontColor = 0x00FF00; },
     [](lxw_format* f) { format_set_bold(f), format_set_font_color(f, 0x00FF00); }},
    {[](TCellStyle& s) { s.Bold = true; }, [](lxw_format* f) { format_set_bold(f); }},
};

const WorkbookCase kCases[] = {
    {"a grid's export: bold headings, widths, a text column, numbers, dates and texts",
     [](TWorkbookModel& book) {
       TSheet& s = *book.SheetAt(1);
       const char* headings[] = {"id", "图号", "金额", "日期"};
       for (Integer c = 1; c <= 4; ++c) {
         s.SetValue(1, c, Variant(String(headings[c - 1])));
         Style(s, ColumnLetters(c) + "1", [](TCellStyle& st) { st.Bold = true; });
         s.SetColumnWidth(c, 10 + c);
       }
       Style(s, "B:B", [](TCellStyle& st) { st.NumberFormat = "@"; });
       Style(s, "D2:D40", [](TCellStyle& st) { st.NumberFormat = "yyyy-mm-dd"; });
       for (Integer r = 2; r <= 40; ++r) {
         s.SetValue(r, 1, Variant(double(r - 1)));
         s.SetValue(r, 2, Variant("零件-" + IntToStr(r % 7)));
         s.SetValue(r, 3, Variant(r * 0.25));
         s.SetValue(r, 4, Variant(45352.0 + r));
       }
     },
     [](lxw_workbook* b, std::vector<lxw_worksheet*>& s) {
       lxw_format* bold = Format(b, [](lxw_format* f) { format_set_bold(f); });
       lxw_format* boldText = Format(b, [](lxw_format* f) { format_set_bold(f), format_set_num_format(f, "@"); });
       lxw_format* text = Format(b, [](lxw_format* f) { format_set_num_format(f, "@"); });
       lxw_format* date = Format(b, [](lxw_format* f) { format_set_num_format(f, "yyyy-mm-dd"); });
       const char* headings[] = {"id", "图号", "金额", "日期"};
       for (lxw_col_t c = 0; c < 4; ++c) {
         worksheet_set_column(s[0], c, c, 11 + c, c == 1 ? text : nullptr);
         worksheet_write_string(s[0], 0, c, headings[c], c == 1 ? boldText : bold);
       }
       for (lxw_row_t r = 1; r < 40; ++r) {
         worksheet_write_number(s[0], r, 0, r, nullptr);
         worksheet_write_string(s[0], r, 1, ("零件-" + std::to_string((r + 1) % 7)).c_str(), nullptr);
         worksheet_write_number(s[0], r, 2, (r + 1) * 0.25, nullptr);
         worksheet_write_number(s[0], r, 3, 45352.0 + r + 1, date);
       }
     }},
    {"texts that need escaping or kept spaces, repeated texts, numbers at the edges of their form",
     [](TWorkbookModel& book) {
       TSheet& s = *book.SheetAt(1);
       Style(s, "A:A", [](TCellStyle& st) { st.NumberFormat = "@"; });
       Integer r = 0;
       for (const char* t : kTexts) s.SetValue(++r, 1, Variant(String(t)));
       r = 0;
       for (double n : kNumbers) s.SetValue(++r, 2, Variant(n));
     },
     [](lxw_workbook* b, std::vector<lxw_worksheet*>& s) {
       lxw_format* text = Format(b, [](lxw_format* f) { format_set_num_format(f, "@"); });
       worksheet_set_column(s[0], 0, 0, kDefaultColumnWidth, text);
       lxw_row_t r = 0;
       for (const char* t : kTexts) worksheet_write_string(s[0], r++, 0, t, nullptr);
       r = 0;
       for (double n : kNumbers) worksheet_write_number(s[0], r++, 1, n, nullptr);
     }},
    {"fonts, borders, alignments and number formats, each written once however many cells use it",
     [](TWorkbookModel& book) {
       TSheet& s = *book.SheetAt(1);
       for (size_t i = 0; i < kLooks.size(); ++i) {
         Integer row = static_cast<Integer>(i + 1);
         s.SetValue(row, 1, Variant(double(row)));
         s.SetValue(row, 2, Variant(double(row)));
         Style(s, "A" + IntToStr(row) + ":B" + IntToStr(row), kLooks[i].model);
       }
     },
     [](lxw_workbook* b, std::vector<lxw_worksheet*>& s) {
       for (size_t i = 0; i < kLooks.size(); ++i) {
         lxw_format* f = Format(b, kLooks[i].direct);
         worksheet_write_number(s[0], lxw_row_t(i), 0, double(i + 1), f);
         worksheet_write_number(s[0], lxw_row_t(i), 1, double(i + 1), f);
       }
     }},
    {"rows, columns, merged areas, formulas, booleans, blanks, a selection and the active sheet",
     [](TWorkbookModel& book) {
       TSheet& s = *book.SheetAt(1);
       auto bold = [](TCellStyle& st) { st.Bold = true; };
       auto boxed = [](TCellStyle& st) { st.Borders.fill(TBorderLine{xlContinuous, xlThin}); };
       const std::pair<const char*, double> widths[] = {
           {"C:C", 0}, {"D:D", 0.5}, {"E:E", 1}, {"F:F", 255}, {"H:I", 20}};
       for (auto [columns, width] : widths) {
         TCellArea area = ParseCellArea(columns);
         for (Integer c = area.Left; c <= area.Right; ++c) s.SetColumnWidth(c, width);
       }
       Style(s, "G:G", bold);
       s.SetRowHeight(3, 30);
       s.SetRowHeight(5, 0);
       Style(s, "6:6", [](TCellStyle& st) { st.Italic = true; });
       s.SetRowHeight(7, 12.75);
       s.SetValue(1, 1, Variant(true));
       s.SetValue(1, 2, Variant(false));
       Style(s, "D1", bold);
       s.SetValue(1, 4, Variant(String()));
       Style(s, "A2", boxed);
       s.SetValue(3, 1, Variant("=1+2*3"));
       s.SetValue(3, 2, Variant("=A3&\"x\""));
       s.SetValue(3, 3, Variant("=B9"));
       s.SetValue(6, 1, Variant(6.0));
       s.SetValue(9, 2, Variant("abc"));
       Style(s, "A10", boxed);
       s.SetValue(10, 1, Variant("merged"));
       s.Merge(ParseCellArea("A10:C11"));
       s.Merge(ParseCellArea("E12:F12"));
       TSheet& second = *book.SheetAt(2);
       second.SetValue(1, 1, Variant("other"));
       second.SetSelection(ParseCellArea("B2:C4"));
       book.Activate(second);
     },
     [](lxw_workbook* b, std::vector<lxw_worksheet*>& s) {
       lxw_format* bold = Format(b, [](lxw_format* f) { format_set_bold(f); });
       lxw_format* italic = Format(b, [](lxw_format* f) { format_set_italic(f); });
       lxw_format* boxed = Format(b, [](lxw_format* f) { format_set_border(f, LXW_BORDER_THIN); });
       worksheet_set_column(s[0], 2, 2, 0, nullptr);
       worksheet_set_column(s[0], 3, 3, 0.5, nullptr);
       worksheet_set_column(s[0], 4, 4, 1, nullptr);
       worksheet_set_column(s[0], 5, 5, 255, nullptr);
       worksheet_set_column(s[0], 6, 6, kDefaultColumnWidth, bold);
       worksheet_set_column(s[0], 7, 8, 20, nullptr);
       worksheet_set_row(s[0], 2, 30, nullptr);
       worksheet_set_row(s[0], 4, 0, nullptr);
       worksheet_set_row(s[0], 5, kDefaultRowHeight, italic);
       worksheet_set_row(s[0], 6, 12.75, nullptr);
       worksheet_merge_range(s[0], 9, 0, 10, 2, "", boxed);
       worksheet_merge_range(s[0], 11, 4, 11, 5, "", nullptr);
       worksheet_write_boolean(s[0], 0, 0, 1, nullptr);
       worksheet_write_boolean(s[0], 0, 1, 0, nullptr);
       worksheet_write_string(s[0], 0, 3, "", bold);
       worksheet_write_blank(s[0], 1, 0, boxed);
       worksheet_write_formula_num(s[0], 2, 0, "1+2*3", nullptr, 7);
       worksheet_write_formula(s[0], 2, 1, "A3&\"x\"", nullptr);
       worksheet_write_formula_str(s[0], 2, 2, "B9", nullptr, "abc");
       worksheet_write_number(s[0], 5, 0, 6, nullptr);
       worksheet_write_string(s[0], 8, 1, "abc", nullptr);
       worksheet_write_string(s[0], 9, 0, "merged", boxed);
       worksheet_write_string(s[1], 0, 0, "other", nullptr);
       worksheet_set_selection(s[1], 1, 1, 3, 2);
       worksheet_activate(s[1]);
     }},
};

// The view attribute that names the active sheet, from the workbook part.
std::string ActiveTab(const TXlsxFile& file) {
  std::string xml = file.Part("xl/workbook.xml");
  size_t at = xml.find("<workbookView");
  return TXlsxFile::Attribute(xml.substr(at, xml.find('>', at) - at), "activeTab");
}

TEST_F(XlsxWriter, SheetsSharedStringsAndFormatsAreThoseLibxlsxwriterWrites) {
  for (const WorkbookCase& c : kCases) {
    SCOPED_TRACE(c.what);
    auto [ours, theirs] = Write(c);
    for (int i = 1; i <= kSheetsInNewWorkbook; ++i)
      EXPECT_EQ(ours.SheetXml(size_t(i)), theirs.SheetXml(size_t(i))) << "sheet " << i;
    const std::string strings = "xl/sharedStrings.xml";
    ASSERT_EQ(ours.HasPart(strings), theirs.HasPart(strings));
    if (theirs.HasPart(strings)) {
      EXPECT_EQ(ours.Part(strings), theirs.Part(strings));
    }
    EXPECT_EQ(ours.Part("xl/styles.xml"), theirs.Part("xl/styles.xml"));
    EXPECT_EQ(ours.SheetNames(), theirs.SheetNames());
    EXPECT_EQ(ActiveTab(ours), ActiveTab(theirs));
  }
}

// Every part the package names is in the archive, and everything in the archive is named.
TEST_F(XlsxWriter, ThePackageNamesEachOfItsPartsWithItsType) {
  for (const WorkbookCase& c : {kCases[0], kCases[2]}) {
    SCOPED_TRACE(c.what);
    TXlsxFile file = Write(c).first;
    std::string types = file.Part("[Content_Types].xml");
    std::string relations = file.Part("_rels/.rels") + file.Part("xl/_rels/workbook.xml.rels");
    for (const std::string& part : file.PartNames()) {
      if (part.ends_with(".rels") || part == "[Content_Types].xml") continue;
      EXPECT_NE(types.find("PartName=\"/" + part + "\""), std::string::npos) << part;
      std::string target = part.starts_with("xl/") && part != "xl/workbook.xml" ? part.substr(3) : part;
      EXPECT_NE(relations.find("Target=\"" + target + "\""), std::string::npos) << part;
    }
    for (size_t at = types.find("PartName=\"/"); at != std::string::npos; at = types.find("PartName=\"/", at + 1))
      EXPECT_TRUE(file.HasPart(types.substr(at + 11, types.find('"', at + 11) - at - 11)));
  }
}

TEST_F(XlsxWriter, ATextThatLooksLikeACharacterCodeReadsBackUnchanged) {
  TApplicationModel app;
  auto book = app.AddWorkbook();
  book->SheetAt(1)->SetValue(1, 1, Variant("_x0041_ and _x00e9_, not _x41_"));
  String path = folder_.Path("codes.xlsx");
  WriteWorkbookFile(*book, path);
  EXPECT_NE(TXlsxFile(path).Part("xl/sharedStrings.xml").find("<t>_x005F_x0041_ and _x005F_x00e9_, not _x41_</t>"),
            std::string::npos);
}

TEST_F(XlsxWriter, WhatNoFileCanHoldIsRefusedNamingTheCell) {
  struct Case {
    const char* what;
    Variant value;
    const char* message;
  };
  const Case cases[] = {
      {"infinity", Variant(std::numeric_limits<double>::infinity()),
       "Cannot write cell B2 of 'Sheet1': a workbook file holds only finite numbers"},
      {"not a number", Variant(std::nan("")),
       "Cannot write cell B2 of 'Sheet1': a workbook file holds only finite numbers"},
      {"32768 characters", Variant(String(32768, 'a')),
       "Cannot write cell B2 of 'Sheet1': a cell holds at most 32767 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TApplicationModel app;
    auto book = app.AddWorkbook();
    book->SheetAt(1)->SetValue(2, 2, c.value);
    try {
      WriteWorkbookFile(*book, folder_.Path("refused.xlsx"));
      ADD_FAILURE() << "written";
    } catch (const ESheetError& e) {
      EXPECT_EQ(e.GetMessage(), c.message);
    }
  }
  TApplicationModel app;
  auto book = app.AddWorkbook();
  String longest;
  for (int i = 0; i < 32767; ++i) longest += "零";
  book->SheetAt(1)->SetValue(1, 1, Variant(longest));
  String path = folder_.Path("longest.xlsx");
  WriteWorkbookFile(*book, path);
  EXPECT_EQ(TXlsxFile(path).CellIn(TXlsxFile(path).SheetXml(1), "A1").Value, longest);
}

// A disk that fills up while the workbook is written: the save fails naming why, and the file saved
// before is left as it was, with nothing beside it.
TEST_F(XlsxWriter, ASaveFailingMidwayLeavesTheFileThereWasAndNothingElse) {
  TCellsLimit limit(1000);  // the save reads rows back from the temporary file as it fails
  TApplicationModel app;
  auto book = app.AddWorkbook();
  BuildLargeWorkbook(*book);
  const String path = folder_.Path("book.xlsx");
  book->SaveAs(path);
  const auto whole = fs::file_size(path);
  book->SheetAt(1)->SetValue(1, 1, Variant("second"));
  for (uintmax_t size : {uintmax_t(0), uintmax_t(100), whole / 4, whole / 2, whole - 30}) {
    SCOPED_TRACE("files end after " + std::to_string(size) + " bytes");
    try {
      TFileSizeLimit full(size);
      book->SaveAs(path);
      ADD_FAILURE() << "saved over a full disk";
    } catch (const ESheetError& e) {
      EXPECT_NE(String(e.what()).find("File too large"), String::npos) << e.what();
    }
    TXlsxFile file(path);
    EXPECT_EQ(file.CellIn(file.SheetXml(1), "A1").Value, "零件-1");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.GetDir()), fs::directory_iterator()), 1);
    EXPECT_FALSE(book->GetStored());
  }
  book->SaveAs(path);
  TXlsxFile file(path);
  EXPECT_EQ(file.CellIn(file.SheetXml(1), "A1").Value, "second");
}

// A text new once the shared table is full goes into its cell; a reader sees the same texts.
TEST_F(XlsxWriter, TextsBeyondTheSharedTablesMemoryAreWrittenInTheirCellsAndReadTheSame) {
  const char* const texts[] = {"a", "b<&>", " lead", "a", "new", "trail ", "ctl\x01x", "_x0041_", "b<&>", "外协"};
  auto write = [&](size_t memory, const String& name) {
    const size_t previous = SetSharedTextMemory(memory);
    TApplicationModel app;
    auto book = app.AddWorkbook();
    Integer row = 0;
    for (const char* text : texts) book->SheetAt(1)->SetValue(++row, 1, Variant(String(text)));
    WriteWorkbookFile(*book, folder_.Path(name));
    SetSharedTextMemory(previous);
    TXlsxFile file(folder_.Path(name));
    return file.Cells(file.SheetXml(1));
  };
  const auto shared = write(SIZE_MAX, "shared.xlsx");
  const auto inlined = write(3 * (96 + 5), "inline.xlsx");  // room for the first three texts
  ASSERT_EQ(shared.size(), std::size(texts));
  ASSERT_EQ(inlined.size(), std::size(texts));
  for (size_t i = 0; i < shared.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(shared[i].second.Type, "s");
    EXPECT_EQ(inlined[i].first, shared[i].first);
    EXPECT_EQ(inlined[i].second.Value, shared[i].second.Value);
    // The first three texts and their repeats are shared; the others come after the table was full.
    const bool inTable = i < 4 || i == 8;
    EXPECT_EQ(inlined[i].second.Type, inTable ? "s" : "inlineStr");
  }
  EXPECT_NE(TXlsxFile(folder_.Path("inline.xlsx")).SheetXml(1).find("<t xml:space=\"preserve\">trail </t>"),
            std::string::npos);
}

}  // namespace
