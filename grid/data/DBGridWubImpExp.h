#pragma once
// The data grid's contents leaving the program: an exporter walks the records and columns the
// grid's selection covers (or everything), fills each data cell's parameters as painting does,
// sums and counts the footers over exactly the records it writes, and hands titles, cells and
// footers to the writers of its format: tab-separated 8-bit text, tab-separated UTF-16 text, CSV.

#include <vector>

#include "grid/data/DBGridWub.h"

// Footer accumulators: one per footer row and exported column, [row x column count + column],
// fixed point x 10000 (a count adds 10000 per record).
using TFooterValues = std::vector<Int64>;

class TDBGridWubExport : public TObject {
  VCL_DECLARE_CLASS(TDBGridWubExport, TObject)
public:
  TDBGridWubExport();
  ~TDBGridWubExport() override;

  TCustomDBGridWub* GetDBGrid() const { return grid_; }
  void SetDBGrid(TCustomDBGridWub* Value) { grid_ = Value; }
  // The columns this run writes, in output order.
  const TColumnsWubList& GetExpCols() const { return expCols_; }
  const TFooterValues& GetFooterValues() const { return footerValues_; }
  TStream* GetStream() const { return stream_; }

  // Writes the selection (everything with IsExportAll) into Stream. The dataset's position and its
  // controls come back on every path; EndOutput only after a normal end.
  virtual void ExportStream(TStream* Stream, bool IsExportAll);
  // ExportStream into a new (or overwritten) file, closed also when the export fails.
  void ExportFile(const String& FileName, bool IsExportAll);

protected:
  virtual void BeginOutput() {}
  virtual void EndOutput() {}
  virtual void WriteTitleRow(const TColumnsWubList& Columns) {}
  // The current record, a cell per column with the cell parameters painting would use.
  virtual void WriteRecordRow(const TColumnsWubList& Columns);
  virtual void WriteCellValue(TColumnWub* Column, TColCellParamsWub* Params) {}
  virtual void WriteFooterRow(const TColumnsWubList& Columns, Integer FooterNo);
  virtual void WriteFooterValue(Integer ColIndex, Integer FooterNo, const String& Text, TAlignment Alignment,
                                TColor Background, TFont* Font, TColumnWub* Column) {}
  // The title text of a column: its caption, "|" level separators included.
  static String TitleCaption(TColumnWub* Column);

private:
  void StartRun(const TColumnsWubList& Columns);
  void WriteRows(TDBGridWubSelectionType Kind);
  void WriteFooterRows();
  void AccumulateFooters();
  TField* FooterField(TColumnWub* Column, TColumnFooterWub* Footer) const;
  // The footer text of a sum or count over the exported records.
  String ExportedFooterText(Integer FooterNo, Integer ColIndex);

  TCustomDBGridWub* grid_ = nullptr;
  TStream* stream_ = nullptr;
  TColumnsWubList expCols_;
  TFooterValues footerValues_;
  std::unique_ptr<TColCellParamsWub> cellParams_;
};

using TDBGridWubExportClass = TClass;

// The layout both text exporters share: rows separated by CR LF (not terminated), cells by the
// cell separator, titles with the separator between them, no quoting. Put writes a piece of text
// in the exporter's encoding.
class TDBGridWubTextLayoutExport : public TDBGridWubExport {
  VCL_DECLARE_CLASS(TDBGridWubTextLayoutExport, TDBGridWubExport)
public:
  void ExportStream(TStream* Stream, bool IsExportAll) override;

protected:
  void WriteTitleRow(const TColumnsWubList& Columns) override;
  void WriteRecordRow(const TColumnsWubList& Columns) override;
  void WriteCellValue(TColumnWub* Column, TColCellParamsWub* Params) override;
  void WriteFooterRow(const TColumnsWubList& Columns, Integer FooterNo) override;
  void WriteFooterValue(Integer ColIndex, Integer FooterNo, const String& Text, TAlignment Alignment,
                        TColor Background, TFont* Font, TColumnWub* Column) override;
  virtual void SeparateRecord();
  virtual void SeparateCell();
  virtual void Put(const String& Text) = 0;
  // What stands between two cells, and one value as the format writes it.
  virtual String CellSeparator() const { return "\t"; }
  virtual String CellText(const String& Text) const { return Text; }

private:
  bool firstRecord_ = true;
  bool firstCell_ = true;
};

// Tab-separated 8-bit text.
class TDBGridWubExportAsText : public TDBGridWubTextLayoutExport {
  VCL_DECLARE_CLASS(TDBGridWubExportAsText, TDBGridWubTextLayoutExport)

protected:
  void Put(const String& Text) override;
};

// The same layout in UTF-16 code units, without a byte-order mark.
class TDBGridWubExportAsUnicodeText : public TDBGridWubTextLayoutExport {
  VCL_DECLARE_CLASS(TDBGridWubExportAsUnicodeText, TDBGridWubTextLayoutExport)

protected:
  void Put(const String& Text) override;
};

// The unit-wide CSV separator; nothing in the program changes it.
extern char DBGridWubCSVSeparator;

// CSV: every value in double quotes (inner quotes doubled), cells separated by the separator.
class TDBGridWubExportAsCSV : public TDBGridWubExportAsText {
  VCL_DECLARE_CLASS(TDBGridWubExportAsCSV, TDBGridWubExportAsText)
public:
  TDBGridWubExportAsCSV();

protected:
  String CellSeparator() const override { return String(1, separator_); }
  String CellText(const String& Text) const override;

private:
  char separator_;
};

// Makes an exporter of ExportClass (a TDBGridWubExport class), runs it over Grid into Stream and
// frees it on every path.
void ExportGridToStream(TDBGridWubExportClass ExportClass, TCustomDBGridWub* Grid, TStream* Stream,
                        bool IsExportAll);

// The bytes of Text, no terminator.
void StreamWriteText(TStream* Stream, const String& Text);
// The UTF-16 code units of Text, little endian, no terminator.
void StreamWriteWideText(TStream* Stream, const WideString& Text);
void StreamWriteNul(TStream* Stream);
void StreamWriteWideNul(TStream* Stream);
