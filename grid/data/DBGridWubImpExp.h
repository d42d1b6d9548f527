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
  // ExportStream into a new (or overwritten) file, closed also when the export fails; a failed
  // export leaves no file behind.
  void ExportFile(const String& FileName, bool IsExportAll);

protected:
  virtual void BeginOutput() {}
  virtual void EndOutput() {}
  virtual void WriteTitleRow(const TColumnsWubList& Columns) {}
  // The current record, a cell per column with the cell parameters painting would use.
  virtual void WriteRecordRow(const TColumnsWubList& Columns);
  virtual void WriteCellValue(TColumnWub* Column, TColCellParamsWub* Params) {}
  // Whether WriteCellValue reads more of the parameters than the text (font, colours, alignment,
  // image and check box); a writer that does not is handed them only when a cell parameter
  // handler is there to see them.
  virtual bool WritesCellLook() const { return true; }
  virtual void WriteFooterRow(const TColumnsWubList& Columns, Integer FooterNo);
  virtual void WriteFooterValue(Integer ColIndex, Integer FooterNo, const String& Text, TAlignment Alignment,
                                TColor Background, TFont* Font, TColumnWub* Column) {}
  // The title text of a column: its caption, "|" level separators included.
  static String TitleCaption(TColumnWub* Column);
  struct TFooterCell {
    TColor Background = clNone;
    TAlignment Alignment = taLeftJustify;
    String Text;
  };
  // What a footer cell shows: the footer's colour and alignment (its font into Font), the text of
  // the exported records' sum or count (else the grid's footer text), after the grid's
  // OnGetFooterParams.
  TFooterCell FooterCell(const TColumnsWubList& Columns, Integer ColIndex, Integer FooterNo, TFont& Font);
  // Columns.GetItem(Index), once handlers have run: see RunColumn.
  TColumnWub* ExportedColumn(const TColumnsWubList& Columns, Integer Index) const;

private:
  void StartRun(const TColumnsWubList& Columns);
  void WriteRows(TDBGridWubSelectionType Kind);
  // The parameters of Column's cell besides its text, as painting makes them; the font into Font.
  void FillCellLook(TColumnWub* Column, TFont* Font, TColCellParamsWub* Params);
  void WriteFooterRows();
  void AccumulateFooters();
  TField* FooterField(TColumnWub* Column, TColumnFooterWub* Footer) const;
  // The footer text of a sum or count over the exported records.
  String ExportedFooterText(Integer FooterNo, Integer ColIndex);

  TCustomDBGridWub* grid_ = nullptr;
  TStream* stream_ = nullptr;
  Integer removedAtStart_ = 0;  // the grid's count of removed columns as the run began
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
  bool WritesCellLook() const override { return false; }
  void WriteFooterRow(const TColumnsWubList& Columns, Integer FooterNo) override;
  void WriteFooterValue(Integer ColIndex, Integer FooterNo, const String& Text, TAlignment Alignment, TColor Background,
                        TFont* Font, TColumnWub* Column) override;
  virtual void SeparateRecord();
  virtual void SeparateCell();
  virtual void Put(const String& Text) = 0;
  // What stands between two cells; one value written as the format writes it.
  virtual String CellSeparator() const { return "\t"; }
  virtual void PutCell(const String& Text) { Put(Text); }

private:
  bool firstRecord_ = true;
  bool firstCell_ = true;
  String cellSeparator_;  // CellSeparator, once per run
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
  void PutCell(const String& Text) override;

private:
  char separator_;
};

// One RTF table: titles (multi-level ones with their spanning captions), records and footers with
// the grid's fonts, colours, alignments and cell borders. The body is written first into a cache
// while the colour and font tables fill, then the header and the body go to the stream, so that
// nothing of a failed run reaches it. Braces and backslashes in texts and font names are escaped
// and characters beyond ASCII written as \uN with "?" for readers that know no Unicode.
class TDBGridWubExportAsRTF : public TDBGridWubExport {
  VCL_DECLARE_CLASS(TDBGridWubExportAsRTF, TDBGridWubExport)
public:
  void ExportStream(TStream* Stream, bool IsExportAll) override;

protected:
  void EndOutput() override;
  void WriteTitleRow(const TColumnsWubList& Columns) override;
  void WriteRecordRow(const TColumnsWubList& Columns) override;
  void WriteCellValue(TColumnWub* Column, TColCellParamsWub* Params) override;
  void WriteFooterRow(const TColumnsWubList& Columns, Integer FooterNo) override;
  void WriteFooterValue(Integer ColIndex, Integer FooterNo, const String& Text, TAlignment Alignment, TColor Background,
                        TFont* Font, TColumnWub* Column) override;

private:
  // A cell of the title matrix: its row and column.
  using TTitleCell = std::pair<Integer, Integer>;

  void WriteRaw(const String& Text);
  void WriteLine(const String& Text);
  void WriteFormattedText(TFont* Font, const String& Text, TColor Background);
  void WriteCellBorders(bool Left, bool Top, bool Right, bool Bottom);
  void WriteCellParagraph(TAlignment Alignment, const String& Spacing, TFont* Font, const String& Text,
                          TColor Background);
  // The frame of a table row: each cell shaded in its colour and framed on the sides Sides gives
  // it (bits left 1, top 2, right 4, bottom 8; none given: all four).
  void WriteRowFrame(const TColumnsWubList& Columns, const std::vector<TColor>& Shading,
                     const std::vector<Byte>& Sides = {});
  void WriteMultiTitleRows(const TColumnsWubList& Columns);
  Integer FontTableIndex(const String& Name);
  Integer ColorTableIndex(TColor Color);
  TColor DataCellShading(TColumnWub* Column);
  Integer PixelsPerInch();
  String Spacing() const;
  String Header() const;

  std::vector<String> fonts_;
  std::vector<COLORREF> colors_;
};

// Makes an exporter of ExportClass (a TDBGridWubExport class), runs it over Grid into Stream and
// frees it on every path.
void ExportGridToStream(TDBGridWubExportClass ExportClass, TCustomDBGridWub* Grid, TStream* Stream, bool IsExportAll);

// The bytes of Text, no terminator.
void StreamWriteText(TStream* Stream, const String& Text);
// The UTF-16 code units of Text, little endian, no terminator.
void StreamWriteWideText(TStream* Stream, const WideString& Text);
void StreamWriteNul(TStream* Stream);
void StreamWriteWideNul(TStream* Stream);

// ==== The grid's own binary format ================================================================
// "VCLDBIF": a 12-byte prefix ("VCLDBIF", version 1, the column count), a descriptor per column
// (visible flag, an empty name), then tagged cell values row after row and the end tag 0. Titles
// and footers are not part of it.
enum : Byte {
  kVCLDBIFEnd = 0,
  kVCLDBIFUnassigned = 1,
  kVCLDBIFNull = 2,
  kVCLDBIFInteger = 3,
  kVCLDBIFFloat = 4,
  kVCLDBIFString = 5,
  kVCLDBIFBinary = 6,
  kVCLDBIFWideString = 7
};

class TDBGridWubExportAsVCLDBIF : public TDBGridWubExport {
  VCL_DECLARE_CLASS(TDBGridWubExportAsVCLDBIF, TDBGridWubExport)

protected:
  void BeginOutput() override;
  void EndOutput() override;
  void WriteCellValue(TColumnWub* Column, TColCellParamsWub* Params) override;
  bool WritesCellLook() const override { return false; }
};

// ==== Import ======================================================================================

// The grid's contents entering the program: an importer reads rows from a stream into the records
// and columns the grid's selection covers (everything: from the first record on, over the visible
// columns), inserting rows when the dataset is inserting and, from the current record with nothing
// selected, appending what is left when the grid allows appending.
class TDBGridWubImport : public TObject {
  VCL_DECLARE_CLASS(TDBGridWubImport, TObject)
public:
  TCustomDBGridWub* GetDBGrid() const { return grid_; }
  void SetDBGrid(TCustomDBGridWub* Value) { grid_ = Value; }
  TStream* GetStream() const { return stream_; }
  const TColumnsWubList& GetImpCols() const { return impCols_; }
  bool IsEndOfData() const { return endOfData_; }

  // The position and the dataset's controls come back on every path (the position only when the
  // dataset was not inserting); ReadEnding only after a normal end.
  virtual void ImportStream(TStream* Stream, bool IsImportAll);
  // ImportStream from the file, closed also when the import fails.
  void ImportFile(const String& FileName, bool IsImportAll);

protected:
  virtual void ReadPrefix() {}
  virtual void ReadEnding() {}
  virtual void ReadRow(const TColumnsWubList& Columns);
  virtual void ReadCell(TColumnWub* Column) {}
  void SetEndOfData(bool Value) { endOfData_ = Value; }
  // Columns.GetItem(Index), once handlers have run: see RunColumn.
  TColumnWub* ImportedColumn(const TColumnsWubList& Columns, Integer Index) const;

  // Assign runs on Field's record in edit state; an error asks "忽略错误？" (Yes goes on, No ends
  // the import quietly, All stops asking for this import). A template, as it runs for every cell.
  template <class F>
  void AssignGuarded(TField* Field, F&& Assign) {
    if (!StartAssign(Field)) return;
    try {
      Assign();
    } catch (const EAbort&) {
      throw;
    } catch (const Exception& e) {
      AssignFailed(e);
    }
  }

private:
  // Puts Field's record in edit state: whether it is editing or inserting now.
  bool StartAssign(TField* Field);
  void AssignFailed(const Exception& Error);
  void ReadRows(TDBGridWubSelectionType Kind, const TBookmark& Position, bool& Inserting, bool Append);
  void InsertRows(bool Append);

  TCustomDBGridWub* grid_ = nullptr;
  TStream* stream_ = nullptr;
  Integer removedAtStart_ = 0;  // the grid's count of removed columns as the run began
  TColumnsWubList impCols_;
  bool endOfData_ = false;
  bool ignoreAll_ = false;
};

using TDBGridWubImportClass = TClass;

// The readers of tab-separated text: cells end at TAB, rows at CR LF, the data at a zero unit or
// the stream's end. A CR without its LF is a format error.
class TDBGridWubTextLayoutImport : public TDBGridWubImport {
  VCL_DECLARE_CLASS(TDBGridWubTextLayoutImport, TDBGridWubImport)

protected:
  // The classes of a read unit.
  enum TCharClass : Byte { ccChar = 0, ccCellEnd = 1, ccRowEnd = 2, ccDataEnd = 3 };
  void ReadPrefix() override;
  void ReadRow(const TColumnsWubList& Columns) override;
  void ReadCell(TColumnWub* Column) override;
  // The bytes of one code unit (1 or 2), the class-name prefix of the format error, and the text of
  // collected units.
  virtual Integer UnitSize() const = 0;
  virtual String ErrorPrefix() const = 0;
  virtual String UnitsToText(const std::vector<char16_t>& Units) const = 0;

private:
  bool ReadNextChar(char16_t& Unit);
  void PushBack(Integer Units);
  TCharClass CheckState();
  TCharClass ReadCellText();

  char16_t lastChar_ = 0;
  bool lastIsEmpty_ = false;
  TCharClass lastClass_ = ccRowEnd;
  std::vector<char16_t> cellText_;
};

class TDBGridWubImportAsText : public TDBGridWubTextLayoutImport {
  VCL_DECLARE_CLASS(TDBGridWubImportAsText, TDBGridWubTextLayoutImport)

protected:
  Integer UnitSize() const override { return 1; }
  String ErrorPrefix() const override { return "TDBGridWubImportAsText.CheckState: "; }
  String UnitsToText(const std::vector<char16_t>& Units) const override;
};

class TDBGridWubImportAsUnicodeText : public TDBGridWubTextLayoutImport {
  VCL_DECLARE_CLASS(TDBGridWubImportAsUnicodeText, TDBGridWubTextLayoutImport)

protected:
  Integer UnitSize() const override { return 2; }
  String ErrorPrefix() const override { return "TDBGridWubImportAsUnicodeText.CheckState: "; }
  String UnitsToText(const std::vector<char16_t>& Units) const override;
};

// The "VCLDBIF" reader: columns map by position; an unassigned value leaves the field, Null clears
// it; a lookup column's keys come as comma text.
class TDBGridWubImportAsVCLDBIF : public TDBGridWubImport {
  VCL_DECLARE_CLASS(TDBGridWubImportAsVCLDBIF, TDBGridWubImport)
public:
  void ImportStream(TStream* Stream, bool IsImportAll) override;
  // Whether a descriptor of the last import carried a name.
  bool HasNames() const { return hasNames_; }

protected:
  void ReadPrefix() override;
  void ReadRow(const TColumnsWubList& Columns) override;
  void ReadCell(TColumnWub* Column) override;

private:
  void ReadValue();
  [[noreturn]] static void FormatError();
  void ReadExactly(void* Buffer, Int64 Count);
  Integer ReadLength(Integer UnitSize);

  Integer columnCount_ = 0;
  Variant value_;
  bool hasNames_ = false;
};

void ImportGridFromStream(TDBGridWubImportClass ImportClass, TCustomDBGridWub* Grid, TStream* Stream, bool IsImportAll);

// The Visible columns of the grid's collection from index First to index Last, in index order.
TColumnsWubList VisibleColumnsBetween(TCustomDBGridWub* Grid, Integer First, Integer Last);
// Column Index of a run's Columns. A run holds its columns by address while it calls the
// application's handlers; when one of them took a column out of Grid since the run began
// (RemovedAtStart, the count of removed columns then), the run ends with EInvalidGridOperationWub
// instead of reaching a column that may be gone.
TColumnWub* RunColumn(TCustomDBGridWub* Grid, Integer RemovedAtStart, const TColumnsWubList& Columns, Integer Index);

// ==== The clipboard ===============================================================================

// The formats the grid registers once, for the program's life: its own binary format, CSV and RTF.
struct TDBGridWubClipboardFormats {
  UINT VCLDBIF, Csv, RichText;
};
const TDBGridWubClipboardFormats& DBGridWubClipboardFormats();

// Copy renders the selection (everything with IsAll) five times into one clipboard opening: tab
// text (code page 936, as the platform's 8-bit text), UTF-16 text, "Csv", "Rich Text Format" and
// "VCLDBIF"; the clipboard is emptied once, by the first.
void GridCopyToClipboard(TCustomDBGridWub* Grid, bool IsAll);
// Paste reads the richest format it knows into the selection: "VCLDBIF", else the UTF-16 text,
// else the 8-bit text; never "Csv" or rich text. Nothing happens without one of them.
void GridPasteFromClipboard(TCustomDBGridWub* Grid, bool IsAll);
// Copy, then delete.
void GridCutToClipboard(TCustomDBGridWub* Grid, bool IsAll);
// Deletes the selected records (or every record), or sets the cells of a selected rectangle or of
// selected columns to Null; under dgConfirmDelete asks first for records, everything and a
// rectangle.
void GridDeleteSelection(TCustomDBGridWub* Grid, bool IsAll);
// Puts the whole of Stream on the clipboard as Format; the clipboard owns the bytes.
void StreamToClipboard(UINT Format, TMemoryStream* Stream);
// Appends the clipboard's bytes of Format to Stream (nothing when the format is absent).
void ClipboardToStream(UINT Format, TStream* Stream);
