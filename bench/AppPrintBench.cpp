// The program's printed reports over a working office's lines, each built into prepared pages and
// printed to a PDF file through the report printer (the queue of the tests' private print server,
// which only describes the printer here), beside the same rows rendered into the same page layout
// with QPainter on a QPdfWriter directly:
// - the order notice "外协加工通知单" of an order of 1 000 lines, made ready as "打印" makes it;
// - the arrival detail list "外协加工明细单" over the arrival query's 10 000 lines;
// - printing alone: the arrival list's 10 000 pages (200 000 lines) prepared in the setup and
//   printed, beside the same pages, laid out in the setup, painted with QPainter.
//
// The reports are the application's own designs, read with their screens' form descriptions. The
// plain side takes the same layout from the design once (each text object's place, frame, font,
// alignment and what it shows; the fixed texts of the page header and footers as the first build
// printed them) and, in the timed loop, formats every row's texts, measures the rows whose texts
// wrap (QTextLayout), breaks the rows into pages as the report does (a row that does not fit above
// the page footer starts a page under the page header; the footer after the last row) and paints
// every page's frames and texts. Both sides print the same rows in the same number of pages: the
// setup compares the page count, the rows on every page and the texts of the first row.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "application/U_process_info.h"
#include "application/U_process_remember.h"
#include "bench/AppProgram.h"
#include "bench/BenchSupport.h"
#include "bench/OrderLines.h"
#include "bench/PrintServer.h"
#include "platform/backend/graphics/FontEngine.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"
#include "report/qelPreviewPages.h"
#include "report/qelPrinter.h"
#include "report/qelXML.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassMemo.h"

namespace {

const int kNoticeLines = bench::Amount(1000);
const int kArrivalLines = bench::Amount(10000);
// The list prints 20 lines a page; the printing pair prints 10 000 pages of it, or as many as
// VELMORA_BENCH_PAGES asks for.
constexpr int kArrivalLinesPerPage = 20;
const int kArrivalPages = bench::Amount("VELMORA_BENCH_PAGES", 10000);
constexpr const char* kNoticeOrder = "202403051";

// ---- the databases ---------------------------------------------------------------------------------

// One order of kNoticeLines lines, its header, its company and the own company.
const std::string& NoticeDatabase() {
  static const std::string file = [] {
    std::string f = bench::FilePath("notice.mdb");
    PrepareDatabase(f);
    bench::FillOrderLines(f, kNoticeLines);
    sqlite3* db = bench::OpenAsPlatform(f);
    bench::Exec(db, std::string("UPDATE 外协件加工统计表 SET 编号 = '") + kNoticeOrder + "'");
    bench::Exec(db, std::string("INSERT INTO 外协加工编号 (外协加工编号, 制表人, 加工单位) VALUES ('") + kNoticeOrder +
                        "', '张三', '宁波精工机械厂')");
    bench::Exec(db,
                "INSERT INTO 外协件加工单加工单位 (加工单位, 联系人, 电话, 身份证ID) VALUES "
                "('宁波精工机械厂', '王工', '0574-87654321', '330201198001011234')");
    bench::Exec(db,
                "UPDATE UserCompanyInfo SET companyname='宁波华信机械', companytel='0574-1234', "
                "companyfax='0574-5678', companyaddress='宁波市江北区'");
    sqlite3_close(db);
    return f;
  }();
  return file;
}

// Lines lines sent ten days ago, inside the arrival query's default three months.
std::string ArrivalDatabaseOf(int Lines) {
  std::string f = bench::FilePath("arrivals-" + std::to_string(Lines) + ".mdb");
  PrepareDatabase(f);
  bench::FillOrderLines(f, Lines);
  sqlite3* db = bench::OpenAsPlatform(f);
  bench::Exec(db, "UPDATE 外协件加工统计表 SET 发货日期 = '" + std::string(DateTimeToISO(DateOf(Date()) - 10)) + "'");
  sqlite3_close(db);
  return f;
}

const std::string& ArrivalDatabase() {
  static const std::string file = ArrivalDatabaseOf(kArrivalLines);
  return file;
}

// The statements the screens list their lines with.
std::string NoticeSql() { return std::string("select * from 外协件加工统计表 where 编号 = '") + kNoticeOrder + "'"; }
std::string ArrivalSql() {
  return "select * from 外协件加工统计表 where (not 制表人='') and (发货日期>='" +
         std::string(DateTimeToISO(DateOf(IncMonth(Now(), -3)))) + "' and 发货日期<'" +
         std::string(DateTimeToISO(DateOf(Now()) + 1)) + "') order by 编号,序号";
}

// The print server's printer, printing to a file.
bool UsePrintServer(benchmark::State& state) {
  if (!bench::UsePrintServer(state)) return false;
  ReportPrinters()->CurrentPrinter()->SetOutputFile(bench::FilePath("report.pdf"));
  return true;
}

// A report as the benchmark builds it: dates written as the desktop's Chinese settings write them,
// no progress window, no print dialog.
void Quietly(TqelReport* Report) {
  FormatSettings.DateSeparator = '-';
  FormatSettings.ShortDateFormat = "yyyy-M-d";
  Report->SetShowProgress(false);
  Report->GetPrintOptions()->SetShowDialog(false);
}

// ---- what the report printed ---------------------------------------------------------------------

// Of a build: the pages, the rows of the data band on each, the texts of the first row, and the
// first text every object printed (object name to text, lines joined by "~").
struct TPrinted {
  std::vector<int> RowsPerPage;
  std::string FirstRow;
  std::map<std::string, std::string> Texts;
};

std::string OneLine(std::string Text) {
  while (Text.ends_with("\r\n")) Text.resize(Text.size() - 2);
  for (size_t at; (at = Text.find("\r\n")) != std::string::npos;) Text.replace(at, 2, "~");
  return Text;
}

TPrinted PrintedBy(TqelReport* Report, const String& DataBand) {
  auto* prepared = static_cast<TqelPreviewPages*>(Report->GetPreviewPages());
  TqelXMLItem* pages = prepared->GetDocument()->GetRoot()->ChildByName("previewpages");
  TPrinted printed;
  for (Integer p = 0; p < pages->GetChildCount(); ++p) {
    TqelXMLItem* page = pages->ChildAt(p);
    printed.RowsPerPage.push_back(0);
    for (Integer b = 0; b < page->GetChildCount(); ++b) {
      TqelXMLItem* band = page->ChildAt(b);
      TqelComponent* source = prepared->SourceObjectOf(band->GetName());
      if (!source) continue;
      const bool row = source->GetName() == DataBand;
      if (row) ++printed.RowsPerPage.back();
      for (Integer c = 0; c < band->GetChildCount(); ++c) {
        TqelXMLItem* object = band->ChildAt(c);
        TqelComponent* objectSource = prepared->SourceObjectOf(object->GetName());
        if (!objectSource) continue;
        const std::string text = OneLine(object->GetAttr("u"));
        printed.Texts.emplace(objectSource->GetName(), text);
        if (row && printed.RowsPerPage.back() == 1 && p == 0) printed.FirstRow += text + "|";
      }
    }
  }
  return printed;
}

// ---- the plain side: the layout taken from the design ----------------------------------------------

// What a text object shows: a fixed text, a field of the row, the row's number, the page's number,
// the page count, or the sum of a field over the rows.
enum class TShows { Text, Field, Line, Page, Pages, Sum };

struct TCell {
  QRectF Box;  // report pixels, from the band's top left
  bool Left = false, Right = false, Top = false, Bottom = false;
  QFont Font;     // its pixel size in report pixels
  int Align = 0;  // Qt alignment and wrapping flags
  bool Wraps = false;
  double LineHeight = 0;  // report pixels a wrapped line takes
  double TextWidth = 0, VerticalInset = 0;
  TShows Shows = TShows::Text;
  int Column = -1;     // of the row's values, for Field and Sum
  bool Money = false;  // "%2.2f"
  QString Text;
};

struct TBandLayout {
  double Height = 0;
  bool Stretches = false;
  std::vector<TCell> Cells;
};

struct TPageLayout {
  double Width = 0, Height = 0, MarginLeft = 0, MarginTop = 0;  // report pixels, the printable area
  TBandLayout Header, Rows, Footer, PageFooter;
};

// A field's value as the row holds it, read once as the static cursor reads its rows.
struct TValue {
  bool Null = true, Number = false;
  double Real = 0;
  std::string Text;
};
struct TRows {
  std::vector<std::string> Columns;
  std::vector<std::vector<TValue>> Values;
  int ColumnOf(const std::string& Name) const {
    for (size_t c = 0; c < Columns.size(); ++c)
      if (Columns[c] == Name) return int(c);
    return -1;
  }
};

TRows ReadRows(const std::string& File, const std::string& Sql) {
  sqlite3* db = bench::OpenAsPlatform(File);
  sqlite3_stmt* st = nullptr;
  bench::Check(sqlite3_prepare_v2(db, Sql.c_str(), -1, &st, nullptr), db);
  TRows rows;
  for (int c = 0; c < sqlite3_column_count(st); ++c) rows.Columns.emplace_back(sqlite3_column_name(st, c));
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<TValue>& row = rows.Values.emplace_back(rows.Columns.size());
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      TValue& value = row[size_t(c)];
      const int type = sqlite3_column_type(st, c);
      value.Null = type == SQLITE_NULL;
      value.Number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
      value.Real = sqlite3_column_double(st, c);
      if (!value.Null && !value.Number) value.Text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

QString Utf16(const std::string& Text) { return QString::fromUtf8(Text.data(), qsizetype(Text.size())); }

// The field's name in "[dataset."field"]" or "[SUM(<dataset."field">)]".
std::string QuotedField(const std::string& Text) {
  const size_t open = Text.find('"'), close = Text.rfind('"');
  return open == std::string::npos || close <= open ? std::string() : Text.substr(open + 1, close - open - 1);
}

TCell CellOf(TqelCustomMemoView* Memo, const TRows& Rows, const TPrinted& Printed) {
  TCell cell;
  // An object's place is kept from its band's top left already.
  cell.Box = QRectF(Memo->GetLeft(), Memo->GetTop(), Memo->GetWidth(), Memo->GetHeight());
  const TqelFrameTypes frame = Memo->GetFrame()->GetTyp();
  cell.Left = frame.Contains(ftLeft), cell.Right = frame.Contains(ftRight);
  cell.Top = frame.Contains(ftTop), cell.Bottom = frame.Contains(ftBottom);
  const TFont* font = Memo->GetFont();
  // The family the platform draws the face with, the CJK family behind it, no kerning: as the
  // platform's fonts are made.
  cell.Font.setFamilies({Utf16(backend::SubstituteFace(font->GetName(), int(font->GetCharset()), false)),
                         QStringLiteral("WenQuanYi Micro Hei")});
  cell.Font.setKerning(false);
  cell.Font.setPixelSize(std::abs(int(font->GetHeight())));
  cell.Font.setBold(font->GetStyle().Contains(fsBold));
  cell.Font.setUnderline(font->GetStyle().Contains(fsUnderline));
  cell.Wraps = Memo->IsWordWrap();
  cell.Align = (Memo->GetHAlign() == haCenter  ? Qt::AlignHCenter
                : Memo->GetHAlign() == haRight ? Qt::AlignRight
                                               : Qt::AlignLeft) |
               (Memo->GetVAlign() == vaCenter   ? Qt::AlignVCenter
                : Memo->GetVAlign() == vaBottom ? Qt::AlignBottom
                                                : Qt::AlignTop) |
               (cell.Wraps ? Qt::TextWordWrap : 0);
  cell.LineHeight = std::abs(double(font->GetHeight())) + Memo->GetLineSpacing();
  const double frameWidth = Memo->GetFrame()->GetWidth();
  cell.TextWidth = Memo->GetWidth() - 2 * std::nearbyint(Memo->GetGapX()) -
                   (cell.Left ? std::nearbyint((frameWidth - 1) / 2) : 0) -
                   (cell.Right ? std::nearbyint(frameWidth / 2) : 0) + 1;
  cell.VerticalInset = 2 * Memo->GetGapY() + (cell.Top ? (frameWidth - 1) / 2 : 0) + (cell.Bottom ? frameWidth / 2 : 0);
  cell.Money = Memo->GetDisplayFormat()->GetKind() == fkNumeric && Memo->GetDisplayFormat()->GetFormatStr() == "%2.2f";
  const std::string design = Memo->GetMemoText().empty() ? std::string() : std::string(WideToUtf8(Memo->GetMemoText()));
  const std::string upper = AnsiUpperCase(design);
  if (Memo->IsDataField()) {
    cell.Shows = TShows::Field;
    cell.Column = Rows.ColumnOf(Memo->GetDataField());
  } else if (upper.find("[LINE#]") != std::string::npos) {
    cell.Shows = TShows::Line;
  } else if (upper.find("[PAGE#]") != std::string::npos) {
    cell.Shows = TShows::Page;
  } else if (upper.find("[TOTALPAGES#]") != std::string::npos) {
    cell.Shows = TShows::Pages;
  } else if (upper.find("[SUM(") != std::string::npos) {
    cell.Shows = TShows::Sum;
    cell.Column = Rows.ColumnOf(QuotedField(design));
  } else {
    const auto printed = Printed.Texts.find(Memo->GetName());
    cell.Text = Utf16(printed == Printed.Texts.end() ? design : printed->second);
  }
  return cell;
}

TBandLayout BandLayoutOf(TqelReport* Report, const String& Name, const TRows& Rows, const TPrinted& Printed) {
  TBandLayout layout;
  auto* band = dynamic_cast<TqelBand*>(Report->FindObject(Name));
  if (!band) return layout;
  layout.Height = band->GetHeight();
  layout.Stretches = band->IsStretched();
  for (TqelComponent* object : band->GetObjects())
    if (auto* memo = dynamic_cast<TqelCustomMemoView*>(object); memo && memo->IsVisible())
      layout.Cells.push_back(CellOf(memo, Rows, Printed));
  return layout;
}

TPageLayout PageLayoutOf(TqelReport* Report, const TRows& Rows, const TPrinted& Printed) {
  auto* page = dynamic_cast<TqelReportPage*>(Report->FindObject("Page1"));
  TPageLayout layout;
  layout.MarginLeft = page->GetLeftMargin() * kqelMillimetre;
  layout.MarginTop = page->GetTopMargin() * kqelMillimetre;
  layout.Width = (page->GetPaperWidth() - page->GetLeftMargin() - page->GetRightMargin()) * kqelMillimetre;
  layout.Height = (page->GetPaperHeight() - page->GetTopMargin() - page->GetBottomMargin()) * kqelMillimetre;
  layout.Header = BandLayoutOf(Report, "PageHeader1", Rows, Printed);
  layout.Rows = BandLayoutOf(Report, "MasterData1", Rows, Printed);
  layout.Footer = BandLayoutOf(Report, "Footer1", Rows, Printed);
  layout.PageFooter = BandLayoutOf(Report, "PageFooter1", Rows, Printed);
  return layout;
}

// ---- the plain side: the timed work ----------------------------------------------------------------

// A number as the field shows it: the shortest text that reads back as the same value.
std::string NumberText(double Value) {
  char text[32] = {};
  const auto end = std::to_chars(text, text + sizeof text, Value).ptr;
  return std::string(text, end);
}

// A stored date as the field shows it: the date alone at midnight, "yyyy-M-d h:mm:ss" otherwise.
std::string DateText(const std::string& Stored) {
  if (Stored.size() < 10 || Stored[4] != '-' || Stored[7] != '-') return Stored;
  auto number = [&](size_t at, size_t length) { return std::to_string(std::stoi(Stored.substr(at, length))); };
  std::string text = Stored.substr(0, 4) + "-" + number(5, 2) + "-" + number(8, 2);
  if (Stored.size() >= 19 && Stored.compare(11, 8, "00:00:00") != 0) text += " " + number(11, 2) + Stored.substr(13, 6);
  return text;
}

QString FieldText(const TCell& Cell, const std::vector<TValue>& Row) {
  const TValue& value = Row[size_t(Cell.Column)];
  if (value.Null) return QString();
  if (value.Number) {
    if (!Cell.Money) return Utf16(NumberText(value.Real));
    char text[40] = {};
    std::snprintf(text, sizeof text, "%.2f", value.Real);
    return QString::fromLatin1(text);
  }
  return Utf16(DateText(value.Text));
}

// A row's cells' texts and its height (the band's, or that of its tallest wrapped text).
struct TRowOut {
  std::vector<QString> Texts;
  double Height = 0;
};

int WrappedLines(const QString& Text, const QFont& Font, double Width) {
  QTextLayout layout(Text, Font);
  layout.beginLayout();
  int lines = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(Width);
    ++lines;
  }
  layout.endLayout();
  return lines;
}

TRowOut RowOut(const TBandLayout& Band, const std::vector<TValue>& Row, int Line) {
  TRowOut out;
  out.Height = Band.Height;
  for (const TCell& cell : Band.Cells) {
    QString text = cell.Shows == TShows::Field  ? FieldText(cell, Row)
                   : cell.Shows == TShows::Line ? QString::number(Line)
                                                : cell.Text;
    if (Band.Stretches && cell.Wraps && !text.isEmpty())
      out.Height = std::max(out.Height, std::nearbyint(WrappedLines(text, cell.Font, cell.TextWidth) * cell.LineHeight +
                                                       cell.VerticalInset));
    out.Texts.push_back(std::move(text));
  }
  return out;
}

// The rows on each page and each row's top.
struct TPagination {
  std::vector<std::vector<size_t>> Pages;
  std::vector<double> Tops;
  double FooterTop = 0;
};

TPagination Paginate(const TPageLayout& Layout, const std::vector<TRowOut>& Rows) {
  TPagination pages;
  const double bottom = Layout.Height - Layout.PageFooter.Height;
  double y = Layout.Header.Height;
  pages.Pages.emplace_back();
  auto fit = [&](double height) {
    if (bottom - y >= height) return;
    pages.Pages.emplace_back();
    y = Layout.Header.Height;
  };
  for (size_t r = 0; r < Rows.size(); ++r) {
    fit(Rows[r].Height);
    pages.Pages.back().push_back(r);
    pages.Tops.push_back(y);
    y += Rows[r].Height;
  }
  if (!Rows.empty()) {
    fit(Layout.Footer.Height);
    pages.FooterTop = y;
  }
  return pages;
}

// Draws a band's cells at Top (report pixels of the printable area), the row's texts or the cells' own.
void DrawBand(QPainter& Painter, const TPageLayout& Layout, const TBandLayout& Band, double Top, double Height,
              const std::vector<QString>* Texts, double Scale) {
  for (size_t c = 0; c < Band.Cells.size(); ++c) {
    const TCell& cell = Band.Cells[c];
    const double height = Band.Stretches ? Height : cell.Box.height();
    const QRectF box((Layout.MarginLeft + cell.Box.left()) * Scale, (Layout.MarginTop + Top + cell.Box.top()) * Scale,
                     cell.Box.width() * Scale, height * Scale);
    if (cell.Left) Painter.drawLine(box.topLeft(), box.bottomLeft());
    if (cell.Right) Painter.drawLine(box.topRight(), box.bottomRight());
    if (cell.Top) Painter.drawLine(box.topLeft(), box.topRight());
    if (cell.Bottom) Painter.drawLine(box.bottomLeft(), box.bottomRight());
    const QString& text = Texts ? (*Texts)[c] : cell.Text;
    if (text.isEmpty()) continue;
    QFont font = cell.Font;
    font.setPixelSize(int(std::lround(cell.Font.pixelSize() * Scale)));
    Painter.setFont(font);
    Painter.drawText(box.adjusted(2 * Scale, Scale, -2 * Scale, -Scale), cell.Align, text);
  }
}

// The texts of a band whose cells show page numbers or the sum.
std::vector<QString> FixedTexts(const TBandLayout& Band, int Page, int Pages, double Sum) {
  std::vector<QString> texts;
  for (const TCell& cell : Band.Cells) {
    switch (cell.Shows) {
      case TShows::Page: texts.push_back(QString::number(Page)); break;
      case TShows::Pages: texts.push_back(QString::number(Pages)); break;
      case TShows::Sum: {
        char text[40] = {};
        std::snprintf(text, sizeof text, "%.2f", Sum);
        texts.push_back(QString::fromLatin1(text));
        break;
      }
      default: texts.push_back(cell.Text);
    }
  }
  return texts;
}

// The rows laid out and broken into pages, and the footer's sum.
struct TPlainPages {
  std::vector<TRowOut> Rows;
  TPagination Pages;
  double Sum = 0;
};

TPlainPages LayOut(const TPageLayout& Layout, const TRows& Rows) {
  TPlainPages out;
  out.Rows.reserve(Rows.Values.size());
  const int sumColumn = [&] {
    for (const TCell& cell : Layout.Footer.Cells)
      if (cell.Shows == TShows::Sum) return cell.Column;
    return -1;
  }();
  for (size_t r = 0; r < Rows.Values.size(); ++r) {
    out.Rows.push_back(RowOut(Layout.Rows, Rows.Values[r], int(r + 1)));
    if (sumColumn >= 0) out.Sum += Rows.Values[r][size_t(sumColumn)].Real;
  }
  out.Pages = Paginate(Layout, out.Rows);
  return out;
}

// The pages painted into a PDF; their count.
size_t PaintPages(const TPageLayout& Layout, const TPlainPages& Out, int Dpi, const std::string& File) {
  QPdfWriter writer(QString::fromStdString(File));
  writer.setResolution(Dpi);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageOrientation(QPageLayout::Landscape);
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  const double scale = Dpi / 96.0;
  const std::vector<std::vector<size_t>>& pages = Out.Pages.Pages;
  const int count = int(pages.size());
  for (int p = 0; p < count; ++p) {
    if (p > 0) writer.newPage();
    DrawBand(painter, Layout, Layout.Header, 0, Layout.Header.Height, nullptr, scale);
    for (size_t r : pages[size_t(p)])
      DrawBand(painter, Layout, Layout.Rows, Out.Pages.Tops[r], Out.Rows[r].Height, &Out.Rows[r].Texts, scale);
    if (p == count - 1 && !Out.Rows.empty()) {
      const std::vector<QString> texts = FixedTexts(Layout.Footer, p + 1, count, Out.Sum);
      DrawBand(painter, Layout, Layout.Footer, Out.Pages.FooterTop, Layout.Footer.Height, &texts, scale);
    }
    const std::vector<QString> texts = FixedTexts(Layout.PageFooter, p + 1, count, Out.Sum);
    DrawBand(painter, Layout, Layout.PageFooter, Layout.Height - Layout.PageFooter.Height, Layout.PageFooter.Height,
             &texts, scale);
  }
  painter.end();
  return pages.size();
}

// ---- the two reports -------------------------------------------------------------------------------

// A screen that prints, made as the program makes it over its database, its report ready to build.
struct TNoticeScreen {
  bench::TProgram Program{NoticeDatabase()};
  TF_process_info* Form = New<TF_process_info>(Program.Main);
  TNoticeScreen() {
    Form->Show();
    Application->ProcessMessages();
    Form->ToolButton14Click(Form);
    Form->PrepareNotice();
    Quietly(Form->qelReport1);
  }
  TqelReport* Report() const { return Form->qelReport1; }
  static std::string Sql() { return NoticeSql(); }
  static const std::string& Database() { return NoticeDatabase(); }
};

struct TArrivalScreen {
  bench::TProgram Program;
  TF_process_remember* Form = New<TF_process_remember>(Program.Main);
  explicit TArrivalScreen(const std::string& Database = ArrivalDatabase()) : Program(Database) {
    Form->Show();
    Application->ProcessMessages();
    Quietly(Form->qelReport1);
  }
  TqelReport* Report() const { return Form->qelReport1; }
  static std::string Sql() { return ArrivalSql(); }
  static const std::string& Database() { return ArrivalDatabase(); }
};

// The arrival list over as many lines as fill Pages pages of 20 lines: the printing pair's.
struct TArrivalPagesScreen : TArrivalScreen {
  TArrivalPagesScreen() : TArrivalScreen(Database()) {}
  static const std::string& Database() {
    static const std::string file = ArrivalDatabaseOf(kArrivalPages * kArrivalLinesPerPage);
    return file;
  }
};

void Build(TqelReport* Report) {
  if (!Report->BuildReport(true)) throw std::runtime_error("the report was not built");
}

// The report built and printed, as the preview's print command prints it; its pages.
Integer BuildAndPrint(TqelReport* Report) {
  Build(Report);
  Report->GetPreviewPages()->Print();
  return Report->GetPreviewPages()->Count();
}

void CountPages(benchmark::State& state, double Pages) {
  state.counters["pages"] = Pages;
  state.counters["pages_per_s"] = benchmark::Counter(Pages * double(state.iterations()), benchmark::Counter::kIsRate);
}

template <class TScreen>
void BM_Report(benchmark::State& state) {
  if (!UsePrintServer(state)) return;
  TScreen screen;
  Integer pages = 0;
  for (auto _ : state) pages = BuildAndPrint(screen.Report());
  CountPages(state, double(pages));
}

// The prepared pages printed, as the preview's print command prints them; the build is the setup's.
template <class TScreen>
void BM_Print(benchmark::State& state) {
  if (!UsePrintServer(state)) return;
  TScreen screen;
  Build(screen.Report());
  for (auto _ : state) screen.Report()->GetPreviewPages()->Print();
  CountPages(state, double(screen.Report()->GetPreviewPages()->Count()));
}

// The plain side's layout, taken from the report built once, after the check that both sides
// print the same rows on the same pages; false (the case skipped) when they do not.
template <class TScreen>
bool PlainLayout(benchmark::State& state, const TRows& Rows, TPageLayout& Layout) {
  TScreen screen;
  Build(screen.Report());
  const TPrinted printed = PrintedBy(screen.Report(), "MasterData1");
  Layout = PageLayoutOf(screen.Report(), Rows, printed);
  const TPlainPages out = LayOut(Layout, Rows);
  std::vector<int> perPage;
  for (const auto& page : out.Pages.Pages) perPage.push_back(int(page.size()));
  std::string firstRow;
  for (const QString& text : out.Rows.at(0).Texts) firstRow += text.toStdString() + "|";
  if (perPage == printed.RowsPerPage && firstRow == printed.FirstRow) return true;
  std::string why = "the plain side differs: " + std::to_string(perPage.size()) + " pages against " +
                    std::to_string(printed.RowsPerPage.size()) + "; first row \"" + firstRow + "\" against \"" +
                    printed.FirstRow + "\"; rows per page:";
  for (size_t p = 0; p < std::max(perPage.size(), printed.RowsPerPage.size()); ++p)
    why += " " + std::to_string(p < perPage.size() ? perPage[p] : -1) + "/" +
           std::to_string(p < printed.RowsPerPage.size() ? printed.RowsPerPage[p] : -1);
  state.SkipWithError(why.c_str());
  return false;
}

// The same pages laid out and painted with QPainter.
template <class TScreen>
void BM_Plain(benchmark::State& state) {
  if (!UsePrintServer(state)) return;
  const TRows rows = ReadRows(TScreen::Database(), TScreen::Sql());
  TPageLayout layout;
  if (!PlainLayout<TScreen>(state, rows, layout)) return;
  const int dpi = ReportPrinters()->CurrentPrinter()->GetResolution().Y;
  size_t pages = 0;
  for (auto _ : state) pages = PaintPages(layout, LayOut(layout, rows), dpi, bench::FilePath("qt.pdf"));
  CountPages(state, double(pages));
}

// The same pages painted with QPainter; the layout is the setup's, as the build is on our side.
template <class TScreen>
void BM_PlainPrint(benchmark::State& state) {
  if (!UsePrintServer(state)) return;
  const TRows rows = ReadRows(TScreen::Database(), TScreen::Sql());
  TPageLayout layout;
  if (!PlainLayout<TScreen>(state, rows, layout)) return;
  const TPlainPages out = LayOut(layout, rows);
  const int dpi = ReportPrinters()->CurrentPrinter()->GetResolution().Y;
  for (auto _ : state) PaintPages(layout, out, dpi, bench::FilePath("qt.pdf"));
  CountPages(state, double(out.Pages.Pages.size()));
}

BENCHMARK(BM_Report<TNoticeScreen>)->Name("BM_OrderNoticeBuildAndPrint")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain<TNoticeScreen>)->Name("BM_OrderNoticeQPainter")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report<TArrivalScreen>)->Name("BM_ArrivalListBuildAndPrint")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain<TArrivalScreen>)->Name("BM_ArrivalListQPainter")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print<TArrivalPagesScreen>)->Name("BM_ArrivalPagesPrint")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPrint<TArrivalPagesScreen>)->Name("BM_ArrivalPagesQPainter")->Unit(benchmark::kMillisecond);

// ---- memory of the arrival list's prepared pages ---------------------------------------------------

// The peak case's name: the pages and whether the prepared pages' file cache is on.
std::string PeakCase(int Pages, bool FileCache) {
  return "arrivals/" + std::to_string(Pages) + (FileCache ? "/filecache" : "/memory");
}

// The database made before the case runs, so that only the screen and the build are measured.
void RunPeakCase(const std::string& Name) {
  for (int pages : {bench::Amount(1000), bench::Amount(10000)})
    for (bool fileCache : {false, true}) {
      if (Name != PeakCase(pages, fileCache)) continue;
      const std::string database = ArrivalDatabaseOf(pages * kArrivalLinesPerPage);
      TArrivalScreen screen(database);
      screen.Report()->GetEngineOptions()->SetUseFileCache(fileCache);
      if (!screen.Report()->BuildReport(true)) throw std::runtime_error("the report was not built");
      std::fprintf(stderr, "%s: %d pages\n", Name.c_str(), int(screen.Report()->GetPreviewPages()->Count()));
    }
}

// The rise of memory while the arrival list is built into state.range(0) pages (shrunk in a check
// run), the file cache off or on (MaxMemSize left at its default).
void BM_ArrivalListPeakMemory(benchmark::State& state) {
  const int pages = bench::Amount(int(state.range(0)));
  const bool fileCache = state.range(1) != 0;
  for (auto _ : state) state.counters["peak_MB"] = bench::PeakMegabytes(PeakCase(pages, fileCache));
  state.counters["pages"] = pages;
}
BENCHMARK(BM_ArrivalListPeakMemory)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"pages", "filecache"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarksOrPeakCase(argc, argv, RunPeakCase); }
