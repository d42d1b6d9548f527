// The grid's exporters: the driver that walks the selection, the footer sums over the exported
// records, and the tab-separated text, UTF-16 text and CSV writers.

#include "grid/data/DBGridWubImpExp.h"
#include "grid/data/DBGridWubDataLink.h"

#include <cstring>

#include "grid/base/DBSumLst.h"
#include "grid/data/DBGridWubSelection.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TDBGridWubExport)
VCL_IMPLEMENT_CLASS(TDBGridWubTextLayoutExport)
VCL_IMPLEMENT_CLASS(TDBGridWubExportAsText)
VCL_IMPLEMENT_CLASS(TDBGridWubExportAsUnicodeText)
VCL_IMPLEMENT_CLASS(TDBGridWubExportAsCSV)
VCL_IMPLEMENT_CLASS(TDBGridWubExportAsVCLDBIF)

char DBGridWubCSVSeparator = ';';

namespace {

constexpr Int64 kExportOne = 10000;  // a count of one record in the footer accumulators

// The footer sum (fixed point x 10000) in the way the field's type shows numbers.
String SumFooterText(TField* Field, Int64 Raw) {
  const double Value = static_cast<double>(Raw) / kExportOne;
  switch (Field->GetDataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: {
      const String& format = static_cast<TNumericField*>(Field)->GetDisplayFormat();
      return format.empty() ? IntToStr(static_cast<Int64>(std::llround(Value))) : FormatFloat(format, Value);
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd: {
      auto* number = static_cast<TFloatField*>(Field);
      const String& format = number->GetDisplayFormat();
      const bool money = number->GetCurrencyFormat();
      const TFloatFormat kind = money ? ffCurrency : ffGeneral;
      const Integer digits = money ? FormatSettings.CurrencyDecimals : 0;
      const bool bcd = Field->GetDataType() == ftBCD || Field->GetDataType() == ftFMTBcd;
      if (bcd)
        return format.empty() ? CurrToStrF(Currency::FromRaw(Raw), kind, digits)
                              : FormatCurr(format, Currency::FromRaw(Raw));
      return format.empty() ? FloatToStrF(Value, kind, number->GetPrecision(), digits) : FormatFloat(format, Value);
    }
    default: return String();
  }
}

void WriteInt32(TStream* Stream, int32_t Value) {
  const auto bits = static_cast<uint32_t>(Value);
  const char bytes[4] = {char(bits & 0xFF), char(bits >> 8 & 0xFF), char(bits >> 16 & 0xFF), char(bits >> 24)};
  Stream->WriteBuffer(bytes, 4);
}

void WriteTag(TStream* Stream, Byte Tag) { Stream->WriteBuffer(&Tag, 1); }

// Tag 5 or 6: a length, then the bytes.
void WriteBytesValue(TStream* Stream, Byte Tag, const String& Bytes) {
  WriteTag(Stream, Tag);
  WriteInt32(Stream, static_cast<int32_t>(Bytes.size()));
  StreamWriteText(Stream, Bytes);
}

void WriteWideValue(TStream* Stream, const WideString& Text) {
  WriteTag(Stream, kVCLDBIFWideString);
  WriteInt32(Stream, static_cast<int32_t>(Text.size() * 2));
  StreamWriteWideText(Stream, Text);
}

// A lookup column's value: the key fields of its record, as comma text.
String LookupKeysText(TField* Field) {
  TStringList keys;
  std::vector<TField*> fields;
  Field->GetDataSet()->GetFieldList(fields, Field->GetKeyFields());
  for (TField* key : fields) keys.Add(key->GetAsString());
  return keys.GetCommaText();
}

}  // namespace

// ==== The driver ==================================================================================

TDBGridWubExport::TDBGridWubExport() : cellParams_(std::make_unique<TColCellParamsWub>()) {}

TDBGridWubExport::~TDBGridWubExport() = default;

void TDBGridWubExport::ExportStream(TStream* Stream, bool IsExportAll) {
  stream_ = Stream;
  removedAtStart_ = grid_->GetColumns()->GetRemovedCount();
  const TDBGridWubSelectionType kind = IsExportAll ? gstAll : grid_->GetSelection()->GetSelectionType();
  TDataSource* source = grid_->GetDataSource();
  TDataSet* dataSet = source ? source->GetDataSet() : nullptr;
  if (!dataSet || !dataSet->GetActive()) return;
  {
    const TBookmark position = dataSet->GetBookmark();
    dataSet->DisableControls();
    // Two guards: a move back the dataset refuses must not keep its controls disabled.
    auto enable = Finally([&] { dataSet->EnableControls(); });
    auto restore = Finally([&] {
      if (dataSet->BookmarkValid(position)) dataSet->GotoBookmark(position);
    });
    WriteRows(kind);
  }
  EndOutput();
}

void TDBGridWubExport::ExportFile(const String& FileName, bool IsExportAll) {
  TFileStream file(FileName, fmCreate);
  // A run that fails midway (a handler, a full disk) has written the rows before it, which would
  // read as the whole export: the file goes. Creating succeeds only on a plain file, so nothing
  // else is ever removed.
  auto discard = OnFailure([&] { DeleteFile(FileName); });
  ExportStream(&file, IsExportAll);
}

void TDBGridWubExport::StartRun(const TColumnsWubList& Columns) {
  expCols_ = Columns;
  footerValues_.assign(size_t(grid_->GetFooterRowCount()) * size_t(Columns.GetCount()), 0);
  BeginOutput();
  if (grid_->GetOptions().Contains(dgTitles)) WriteTitleRow(expCols_);
}

void TDBGridWubExport::WriteRows(TDBGridWubSelectionType Kind) {
  TDataSet* dataSet = grid_->GetDataSource()->GetDataSet();
  TDBGridWubSelection* selection = grid_->GetSelection();
  auto writeCurrent = [&] {
    WriteRecordRow(expCols_);
    AccumulateFooters();
  };
  switch (Kind) {
    case gstRecordBookmarks: {
      StartRun(grid_->GetVisibleColumns());
      TBookmarkListWub* rows = selection->GetRows();
      // A selected record deleted since (by other code or another control) is passed over.
      for (Integer i = 0; i < rows->GetCount(); ++i) {
        if (!dataSet->BookmarkValid(rows->GetBookmark(i))) continue;
        dataSet->GotoBookmark(rows->GetBookmark(i));
        writeCurrent();
      }
      break;
    }
    case gstRectangle: {
      TDBGridWubSelectionRect* rect = selection->GetRect();
      StartRun(VisibleColumnsBetween(grid_, rect->GetLeftmostCol(), rect->GetRightmostCol()));
      const TBookmark bottom = rect->GetBottomRow();
      dataSet->GotoBookmark(rect->GetFirstRow());
      while (!dataSet->GetEof()) {
        writeCurrent();
        if (dataSet->CompareBookmarks(dataSet->GetBookmark(), bottom) == 0) break;
        dataSet->Next();
      }
      break;
    }
    case gstColumns:
    case gstAll: {
      if (Kind == gstColumns)
        StartRun(*selection->GetColumns());
      else
        StartRun(grid_->GetVisibleColumns());
      for (dataSet->First(); !dataSet->GetEof(); dataSet->Next()) writeCurrent();
      break;
    }
    case gstNon: {
      const Integer index = grid_->GetSelectedIndex();
      if (index < 0 || index >= grid_->GetColumns()->GetCount()) return;
      expCols_.Clear();
      expCols_.Add(grid_->GetColumns()->GetItem(index));
      footerValues_.clear();
      BeginOutput();
      WriteRecordRow(expCols_);
      return;
    }
  }
  WriteFooterRows();
}

void TDBGridWubExport::WriteRecordRow(const TColumnsWubList& Columns) {
  TFont font;
  TGetCellParamsEventWub gridHandler = grid_->GetOnGetCellParams();
  for (Integer i = 0; i < Columns.GetCount(); ++i) {
    TColumnWub* column = ExportedColumn(Columns, i);
    TColCellParamsWub* params = cellParams_.get();
    params->Clear();
    params->SetText(column->GetDisplayText());
    // The rest of the painting parameters cost more than the text; they are made only for a
    // handler or a writer that reads them.
    if (gridHandler || column->GetOnGetCellParams() || WritesCellLook()) FillCellLook(column, &font, params);
    if (gridHandler) {
      TColor background = params->GetBackground();
      gridHandler(grid_, column, &font, background, TGridDrawState());
      params->SetBackground(background);
    }
    column->FireGetCellParams(false, params);
    WriteCellValue(column, params);
  }
}

void TDBGridWubExport::FillCellLook(TColumnWub* Column, TFont* Font, TColCellParamsWub* Params) {
  Font->Assign(Column->GetFont());
  Params->SetFont(Font);
  Params->SetBackground(Column->GetColor());
  Params->SetAlignment(Column->GetAlignment());
  Params->SetImageIndex(Column->GetImageIndex());
  Params->SetCheckboxState(Column->GetCheckboxState());
}

void TDBGridWubExport::WriteFooterRows() {
  for (Integer row = 0; row < grid_->GetFooterRowCount(); ++row) WriteFooterRow(expCols_, row);
}

void TDBGridWubExport::WriteFooterRow(const TColumnsWubList& Columns, Integer FooterNo) {
  TFont font;
  for (Integer i = 0; i < Columns.GetCount(); ++i) {
    const TFooterCell cell = FooterCell(Columns, i, FooterNo, font);
    WriteFooterValue(i, FooterNo, cell.Text, cell.Alignment, cell.Background, &font, ExportedColumn(Columns, i));
  }
}

TDBGridWubExport::TFooterCell TDBGridWubExport::FooterCell(const TColumnsWubList& Columns, Integer ColIndex,
                                                           Integer FooterNo, TFont& Font) {
  TColumnWub* column = ExportedColumn(Columns, ColIndex);
  TColumnFooterWub* footer = column->FooterOfRow(FooterNo);
  Font.Assign(footer->GetFont());
  TFooterCell cell{footer->GetColor(), footer->GetAlignment(), String()};
  const TFooterValueType type = footer->GetValueType();
  cell.Text = type == fvtSum || type == fvtCount ? ExportedFooterText(FooterNo, ColIndex)
                                                 : grid_->FooterValueText(FooterNo, column);
  if (TGetFooterParamsEventWub handler = grid_->GetOnGetFooterParams())
    handler(grid_, column->GetIndex(), FooterNo, column, &Font, cell.Background, cell.Alignment, TGridDrawState(),
            cell.Text);
  return cell;
}

TField* TDBGridWubExport::FooterField(TColumnWub* Column, TColumnFooterWub* Footer) const {
  TDataSet* dataSet = grid_->GetDataSource()->GetDataSet();
  return dataSet->FindField(Footer->GetFieldName().empty() ? Column->GetFieldName() : Footer->GetFieldName());
}

void TDBGridWubExport::AccumulateFooters() {
  const Integer count = expCols_.GetCount();
  for (Integer row = 0; row < grid_->GetFooterRowCount(); ++row) {
    for (Integer i = 0; i < count; ++i) {
      TColumnWub* column = ExportedColumn(expCols_, i);
      TColumnFooterWub* footer = column->FooterOfRow(row);
      TField* field = FooterField(column, footer);
      if (!field) continue;
      Int64& entry = footerValues_[size_t(row * count + i)];
      if (footer->GetValueType() == fvtSum && !field->IsNull())
        entry = ScaledPlus(field, entry, field->GetFieldName());
      else if (footer->GetValueType() == fvtCount)
        entry += kExportOne;
    }
  }
}

String TDBGridWubExport::ExportedFooterText(Integer FooterNo, Integer ColIndex) {
  TColumnWub* column = expCols_.GetItem(ColIndex);
  TColumnFooterWub* footer = column->FooterOfRow(FooterNo);
  const Int64 raw = footerValues_[size_t(FooterNo * expCols_.GetCount() + ColIndex)];
  if (footer->GetValueType() == fvtCount) return FloatToStr(static_cast<double>(raw) / kExportOne);
  TField* field = FooterField(column, footer);
  return field ? SumFooterText(field, raw) : String();
}

TColumnWub* TDBGridWubExport::ExportedColumn(const TColumnsWubList& Columns, Integer Index) const {
  return RunColumn(grid_, removedAtStart_, Columns, Index);
}

String TDBGridWubExport::TitleCaption(TColumnWub* Column) { return Column->GetTitle()->GetCaption(); }

// ==== Text layouts ================================================================================

void TDBGridWubTextLayoutExport::ExportStream(TStream* Stream, bool IsExportAll) {
  firstRecord_ = true;
  cellSeparator_ = CellSeparator();
  TDBGridWubExport::ExportStream(Stream, IsExportAll);
}

void TDBGridWubTextLayoutExport::SeparateRecord() {
  if (firstRecord_)
    firstRecord_ = false;
  else
    Put("\r\n");
}

void TDBGridWubTextLayoutExport::SeparateCell() {
  if (firstCell_)
    firstCell_ = false;
  else
    Put(cellSeparator_);
}

void TDBGridWubTextLayoutExport::WriteTitleRow(const TColumnsWubList& Columns) {
  SeparateRecord();
  for (Integer i = 0; i < Columns.GetCount(); ++i) {
    PutCell(TitleCaption(Columns.GetItem(i)));
    if (i < Columns.GetCount() - 1) Put(cellSeparator_);
  }
}

void TDBGridWubTextLayoutExport::WriteRecordRow(const TColumnsWubList& Columns) {
  SeparateRecord();
  firstCell_ = true;
  TDBGridWubExport::WriteRecordRow(Columns);
}

void TDBGridWubTextLayoutExport::WriteCellValue(TColumnWub* Column, TColCellParamsWub* Params) {
  SeparateCell();
  PutCell(Params->GetText());
}

void TDBGridWubTextLayoutExport::WriteFooterRow(const TColumnsWubList& Columns, Integer FooterNo) {
  SeparateRecord();
  firstCell_ = true;
  TDBGridWubExport::WriteFooterRow(Columns, FooterNo);
}

void TDBGridWubTextLayoutExport::WriteFooterValue(Integer ColIndex, Integer FooterNo, const String& Text,
                                                  TAlignment Alignment, TColor Background, TFont* Font,
                                                  TColumnWub* Column) {
  SeparateCell();
  PutCell(Text);
}

void TDBGridWubExportAsText::Put(const String& Text) { StreamWriteText(GetStream(), Text); }

void TDBGridWubExportAsUnicodeText::Put(const String& Text) { StreamWriteWideText(GetStream(), Utf8ToWide(Text)); }

TDBGridWubExportAsCSV::TDBGridWubExportAsCSV() : separator_(DBGridWubCSVSeparator) {}

void TDBGridWubExportAsCSV::PutCell(const String& Text) { Put(AnsiQuotedStr(Text, '"')); }

// ==== "VCLDBIF" ===================================================================================

void TDBGridWubExportAsVCLDBIF::BeginOutput() {
  TStream* stream = GetStream();
  StreamWriteText(stream, "VCLDBIF\x01");
  WriteInt32(stream, GetExpCols().GetCount());
  for (Integer i = 0; i < GetExpCols().GetCount(); ++i) {
    WriteTag(stream, GetExpCols().GetItem(i)->GetVisible() ? 1 : 0);
    StreamWriteNul(stream);
  }
}

void TDBGridWubExportAsVCLDBIF::EndOutput() { WriteTag(GetStream(), kVCLDBIFEnd); }

void TDBGridWubExportAsVCLDBIF::WriteCellValue(TColumnWub* Column, TColCellParamsWub* Params) {
  TStream* stream = GetStream();
  TField* field = Column->GetField();
  if (field && field->GetFieldKind() == fkLookup) return WriteWideValue(stream, Utf8ToWide(LookupKeysText(field)));
  if (!field) return WriteTag(stream, kVCLDBIFUnassigned);
  if (field->IsNull()) return WriteTag(stream, kVCLDBIFNull);
  switch (field->GetDataType()) {
    case ftString:
    case ftBoolean:
    case ftMemo:
    case ftFixedChar:
    case ftLargeint:
    case ftOraClob:
    case ftGuid: return WriteBytesValue(stream, kVCLDBIFString, field->GetAsString());
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: WriteTag(stream, kVCLDBIFInteger); return WriteInt32(stream, field->GetAsInteger());
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftFMTBcd: {
      WriteTag(stream, kVCLDBIFFloat);
      const double value = field->GetAsFloat();
      uint64_t bits = 0;
      std::memcpy(&bits, &value, 8);
      char bytes[8];
      for (int i = 0; i < 8; ++i) bytes[i] = char(bits >> (8 * i) & 0xFF);
      return stream->WriteBuffer(bytes, 8);
    }
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob: return WriteBytesValue(stream, kVCLDBIFBinary, field->GetAsString());
    // The wide text kinds all travel as wide strings, so that no text is dropped.
    case ftWideString:
    case ftFixedWideChar:
    case ftWideMemo: return WriteWideValue(stream, field->GetAsWideString());
    default: return WriteTag(stream, kVCLDBIFUnassigned);
  }
}

// ==== Helpers =====================================================================================

void ExportGridToStream(TDBGridWubExportClass ExportClass, TCustomDBGridWub* Grid, TStream* Stream, bool IsExportAll) {
  std::unique_ptr<TDBGridWubExport> exporter(As<TDBGridWubExport>(ExportClass->Create()));
  exporter->SetDBGrid(Grid);
  exporter->ExportStream(Stream, IsExportAll);
}

TColumnsWubList VisibleColumnsBetween(TCustomDBGridWub* Grid, Integer First, Integer Last) {
  TColumnsWubList columns;
  for (Integer i = std::max<Integer>(0, First); i <= Last && i < Grid->GetColumns()->GetCount(); ++i)
    if (Grid->GetColumns()->GetItem(i)->GetVisible()) columns.Add(Grid->GetColumns()->GetItem(i));
  return columns;
}

TColumnWub* RunColumn(TCustomDBGridWub* Grid, Integer RemovedAtStart, const TColumnsWubList& Columns, Integer Index) {
  if (Grid->GetColumns()->GetRemovedCount() != RemovedAtStart)
    throw EInvalidGridOperationWub("A column was taken out of the grid while its data were read or written");
  return Columns.GetItem(Index);
}

void StreamWriteText(TStream* Stream, const String& Text) {
  if (!Text.empty()) Stream->WriteBuffer(Text.data(), static_cast<Integer>(Text.size()));
}

void StreamWriteWideText(TStream* Stream, const WideString& Text) {
  String bytes;
  bytes.reserve(Text.size() * 2);
  for (char16_t unit : Text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  StreamWriteText(Stream, bytes);
}

void StreamWriteNul(TStream* Stream) { Stream->WriteBuffer("", 1); }

void StreamWriteWideNul(TStream* Stream) { Stream->WriteBuffer("\0", 2); }
