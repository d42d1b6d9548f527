// The grid's importers: the driver that walks the selection (or inserts rows), the readers of
// tab-separated 8-bit and UTF-16 text, and the reader of the grid's own "VCLDBIF" format.

#include <cstring>

#include "grid/data/DBGridWubImpExp.h"
#include "grid/data/DBGridWubSelection.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StringList.h"
#include "platform/vcl/Dialogs.h"
#include "grid/data/DBGridWubDataLink.h"

VCL_IMPLEMENT_CLASS(TDBGridWubImport)
VCL_IMPLEMENT_CLASS(TDBGridWubTextLayoutImport)
VCL_IMPLEMENT_CLASS(TDBGridWubImportAsText)
VCL_IMPLEMENT_CLASS(TDBGridWubImportAsUnicodeText)
VCL_IMPLEMENT_CLASS(TDBGridWubImportAsVCLDBIF)

namespace {

const char* const kWrongText = "错误的文本格式";
const char* const kWrongVCLDBIF = "错误的 VCLDBIF 格式";

}  // namespace

// ==== The driver ==================================================================================

void TDBGridWubImport::ImportStream(TStream* Stream, bool IsImportAll) {
  stream_ = Stream;
  removedAtStart_ = grid_->GetColumns()->GetRemovedCount();
  endOfData_ = false;
  ignoreAll_ = false;
  TDataSource* source = grid_->GetDataSource();
  TDataSet* dataSet = source ? source->GetDataSet() : nullptr;
  if (!dataSet || !dataSet->GetActive()) return;
  if (IsImportAll) {
    grid_->GetSelection()->Clear();
    dataSet->First();
    if (grid_->GetVisibleColumns().GetCount() > 0)
      grid_->SetSelectedIndex(grid_->GetVisibleColumns().GetItem(0)->GetIndex());
  }
  const bool append = dataSet->GetEof();
  bool inserting = dataSet->GetState() == dsInsert;
  const TBookmark position = inserting ? TBookmark() : dataSet->GetBookmark();
  const bool restore = !inserting;
  dataSet->DisableControls();
  {
    // Two guards: a move back the dataset refuses (the pending edit failing to post again) must
    // not keep its controls disabled.
    auto enable = Finally([&] { dataSet->EnableControls(); });
    auto back = Finally([&] {
      if (restore && !inserting && dataSet->BookmarkValid(position)) dataSet->GotoBookmark(position);
    });
    ReadRows(grid_->GetSelection()->GetSelectionType(), position, inserting, append);
  }
  ReadEnding();
}

void TDBGridWubImport::ReadRows(TDBGridWubSelectionType Kind, const TBookmark& Position, bool& Inserting, bool Append) {
  TDataSet* dataSet = grid_->GetDataSource()->GetDataSet();
  TDBGridWubSelection* selection = grid_->GetSelection();
  switch (Kind) {
    case gstRecordBookmarks: impCols_ = grid_->GetVisibleColumns(); break;
    case gstRectangle:
      impCols_ =
          VisibleColumnsBetween(grid_, selection->GetRect()->GetLeftmostCol(), selection->GetRect()->GetRightmostCol());
      break;
    case gstColumns: impCols_ = *selection->GetColumns(); break;
    case gstAll: impCols_ = grid_->GetVisibleColumns(); break;
    case gstNon:
      impCols_ = VisibleColumnsBetween(grid_, grid_->GetSelectedIndex(), grid_->GetColumns()->GetCount() - 1);
      break;
  }
  ReadPrefix();
  if (Inserting) return InsertRows(Append);
  switch (Kind) {
    case gstRecordBookmarks: {
      TBookmarkListWub* rows = selection->GetRows();
      for (Integer i = 0; i < rows->GetCount(); ++i) {
        if (!dataSet->BookmarkValid(rows->GetBookmark(i))) continue;  // deleted since it was selected
        dataSet->GotoBookmark(rows->GetBookmark(i));
        ReadRow(impCols_);
      }
      break;
    }
    case gstRectangle: {
      const TBookmark bottom = selection->GetRect()->GetBottomRow();
      dataSet->GotoBookmark(selection->GetRect()->GetFirstRow());
      while (!dataSet->GetEof()) {
        ReadRow(impCols_);
        if (dataSet->CompareBookmarks(dataSet->GetBookmark(), bottom) == 0) break;
        dataSet->Next();
      }
      break;
    }
    case gstColumns:
    case gstAll:
      for (dataSet->First(); !dataSet->GetEof(); dataSet->Next()) ReadRow(impCols_);
      break;
    case gstNon:
      // Back on the current record: an append or Last before leaves the dataset at its end, and
      // the first row belongs to the record the person stands on.
      if (dataSet->BookmarkValid(Position)) dataSet->GotoBookmark(Position);
      while (!dataSet->GetEof() && !endOfData_) {
        ReadRow(impCols_);
        dataSet->Next();
      }
      if (grid_->GetAllowedOperations().Contains(alopAppendWub)) {
        Inserting = true;
        InsertRows(true);
      }
      break;
  }
}

void TDBGridWubImport::InsertRows(bool Append) {
  TDataSet* dataSet = grid_->GetDataSource()->GetDataSet();
  while (!endOfData_) {
    if (Append)
      dataSet->Append();
    else
      dataSet->Insert();
    ReadRow(impCols_);
    dataSet->Post();
    if (!Append) dataSet->Next();
  }
}

void TDBGridWubImport::ReadRow(const TColumnsWubList& Columns) {
  for (Integer i = 0; i < Columns.GetCount(); ++i) ReadCell(ImportedColumn(Columns, i));
}

TColumnWub* TDBGridWubImport::ImportedColumn(const TColumnsWubList& Columns, Integer Index) const {
  return RunColumn(grid_, removedAtStart_, Columns, Index);
}

void TDBGridWubImport::ImportFile(const String& FileName, bool IsImportAll) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  ImportStream(&file, IsImportAll);
}

bool TDBGridWubImport::StartAssign(TField* Field) {
  TDataSet* dataSet = Field->GetDataSet();
  if (!dataSet->GetCanModify()) return false;
  dataSet->Edit();
  return dataSet->GetState() == dsEdit || dataSet->GetState() == dsInsert;
}

void TDBGridWubImport::AssignFailed(const Exception& Error) {
  if (ignoreAll_) return;
  const Integer answer = MessageDlg(String("插入值过程中出错：") + "\n" + Error.GetMessage() + "\n\n" + "忽略错误？",
                                    mtError, TMsgDlgButtons{mbYes, mbNo, mbAll}, 0);
  if (answer == mrNo) Abort();
  if (answer == mrAll) ignoreAll_ = true;
}

void ImportGridFromStream(TDBGridWubImportClass ImportClass, TCustomDBGridWub* Grid, TStream* Stream,
                          bool IsImportAll) {
  std::unique_ptr<TDBGridWubImport> importer(As<TDBGridWubImport>(ImportClass->Create()));
  importer->SetDBGrid(Grid);
  importer->ImportStream(Stream, IsImportAll);
}

// ==== Text ========================================================================================

// Every unit to the stream's end is read (a text file needs no terminator); a trailing odd byte of
// UTF-16 text is no unit.
bool TDBGridWubTextLayoutImport::ReadNextChar(char16_t& Unit) {
  const Integer size = UnitSize();
  Byte bytes[2] = {0, 0};
  if (GetStream()->GetSize() - GetStream()->GetPosition() < size) return false;
  GetStream()->ReadBuffer(bytes, size);
  Unit = size == 1 ? char16_t(bytes[0]) : char16_t(bytes[0] | bytes[1] << 8);
  return true;
}

void TDBGridWubTextLayoutImport::PushBack(Integer Units) {
  const Int64 back = Int64(Units) * UnitSize();
  if (GetStream()->GetPosition() >= back) GetStream()->Seek(-back, soCurrent);
}

TDBGridWubTextLayoutImport::TCharClass TDBGridWubTextLayoutImport::CheckState() {
  const bool afterSeparator = lastClass_ == ccCellEnd || lastClass_ == ccRowEnd;
  char16_t unit = 0;
  TCharClass kind = ccChar;
  lastIsEmpty_ = false;
  if (!ReadNextChar(unit) || unit == 0) {
    kind = ccDataEnd;
  } else if (unit == u'\t') {
    kind = ccCellEnd;
    if (afterSeparator) PushBack(1), kind = ccChar, lastIsEmpty_ = true;
  } else if (unit == u'\r') {
    char16_t next = 0;
    if (!ReadNextChar(next) || next != u'\n') throw Exception(ErrorPrefix() + kWrongText);
    kind = ccRowEnd;
    if (afterSeparator) PushBack(2), kind = ccChar, lastIsEmpty_ = true;
  }
  if (kind == ccDataEnd) SetEndOfData(true);
  lastChar_ = unit;
  lastClass_ = kind;
  return kind;
}

TDBGridWubTextLayoutImport::TCharClass TDBGridWubTextLayoutImport::ReadCellText() {
  cellText_.clear();
  if (lastClass_ == ccChar && !lastIsEmpty_) cellText_.push_back(lastChar_);
  TCharClass kind;
  while ((kind = CheckState()) == ccChar)
    if (!lastIsEmpty_) cellText_.push_back(lastChar_);
  return kind;
}

void TDBGridWubTextLayoutImport::ReadPrefix() {
  lastClass_ = ccRowEnd;
  CheckState();
}

void TDBGridWubTextLayoutImport::ReadRow(const TColumnsWubList& Columns) {
  if (lastClass_ == ccDataEnd) return;
  Integer index = 0;
  if (lastClass_ == ccChar) {
    ReadCellText();
    if (Columns.GetCount() > 0) ReadCell(ImportedColumn(Columns, 0));
    index = 1;
  }
  while (lastClass_ != ccRowEnd && lastClass_ != ccDataEnd) {
    ReadCellText();
    if (index < Columns.GetCount()) ReadCell(ImportedColumn(Columns, index));
    ++index;
  }
  CheckState();
}

void TDBGridWubTextLayoutImport::ReadCell(TColumnWub* Column) {
  TField* field = Column->GetField();
  if (!field || !Column->CanModify(false)) return;
  if (field->GetFieldKind() == fkLookup && field->GetKeyFields().empty()) return;
  const String text = UnitsToText(cellText_);
  AssignGuarded(field, [&] {
    if (field->GetFieldKind() == fkLookup) {
      TDataSet* lookup = field->GetLookupDataSet();
      if (!lookup->Locate(field->GetLookupResultField(), Variant(text), {loCaseInsensitive, loPartialKey})) return;
      std::vector<TField*> keys, sources;
      field->GetDataSet()->GetFieldList(keys, field->GetKeyFields());
      lookup->GetFieldList(sources, field->GetLookupKeyFields());
      for (size_t i = 0; i < keys.size() && i < sources.size(); ++i) keys[i]->SetValue(sources[i]->GetValue());
    } else if (Column->GetKeyList()->GetCount() > 0 && Column->GetPickList()->GetCount() > 0) {
      const Integer index = Column->GetPickList()->IndexOf(text);
      if (index < 0 || index >= Column->GetKeyList()->GetCount())
        field->Clear();
      else
        field->SetAsString(Column->GetKeyList()->GetStrings(index));
    } else {
      field->SetAsString(Column->FilterValidChars(text));
    }
  });
}

String TDBGridWubImportAsText::UnitsToText(const std::vector<char16_t>& Units) const {
  String bytes;
  bytes.reserve(Units.size());
  for (char16_t unit : Units) bytes += char(unit);
  return bytes;
}

String TDBGridWubImportAsUnicodeText::UnitsToText(const std::vector<char16_t>& Units) const {
  return WideToUtf8(WideString(Units.begin(), Units.end()));
}

// ==== "VCLDBIF" ===================================================================================

void TDBGridWubImportAsVCLDBIF::FormatError() {
  throw Exception(String("TDBGridWubImportAsVCLDBIF.ReadPrefix: ") + kWrongVCLDBIF);
}

void TDBGridWubImportAsVCLDBIF::ReadExactly(void* Buffer, Int64 Count) {
  if (Count < 0 || GetStream()->GetSize() - GetStream()->GetPosition() < Count) FormatError();
  if (Count > 0) GetStream()->ReadBuffer(Buffer, static_cast<Integer>(Count));
}

// A stored length, checked against what is left before anything is allocated.
Integer TDBGridWubImportAsVCLDBIF::ReadLength(Integer UnitSize) {
  Byte bytes[4];
  ReadExactly(bytes, 4);
  const auto length = static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                           uint32_t(bytes[3]) << 24);
  if (length < 0 || length % UnitSize != 0 || GetStream()->GetSize() - GetStream()->GetPosition() < length)
    FormatError();
  return length;
}

void TDBGridWubImportAsVCLDBIF::ImportStream(TStream* Stream, bool IsImportAll) {
  hasNames_ = false;
  TDBGridWubImport::ImportStream(Stream, IsImportAll);
}

void TDBGridWubImportAsVCLDBIF::ReadPrefix() {
  char prefix[8];
  ReadExactly(prefix, 8);
  if (std::memcmp(prefix, "VCLDBIF", 7) != 0) FormatError();
  columnCount_ = ReadLength(1);
  for (Integer i = 0; i < columnCount_; ++i) {
    Byte flag = 0;
    ReadExactly(&flag, 1);
    char ch = 0;
    String name;
    for (ReadExactly(&ch, 1); ch != 0; ReadExactly(&ch, 1)) name += ch;
    if (!name.empty()) hasNames_ = true;
  }
  ReadValue();
  // Rows of no columns read nothing, so only the end tag can follow; anything else would be read
  // as rows for ever.
  if (columnCount_ == 0 && !IsEndOfData()) FormatError();
}

void TDBGridWubImportAsVCLDBIF::ReadValue() {
  if (IsEndOfData()) return;
  Byte tag = 0;
  ReadExactly(&tag, 1);
  value_ = Variant::Unassigned();
  switch (tag) {
    case kVCLDBIFEnd: SetEndOfData(true); break;
    case kVCLDBIFNull: value_ = Variant::Null(); break;
    case kVCLDBIFInteger: {
      Byte bytes[4];
      ReadExactly(bytes, 4);
      value_ = Integer(
          int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24));
      break;
    }
    case kVCLDBIFFloat: {
      Byte bytes[8];
      ReadExactly(bytes, 8);
      uint64_t bits = 0;
      for (int i = 0; i < 8; ++i) bits |= uint64_t(bytes[i]) << (8 * i);
      double value = 0;
      std::memcpy(&value, &bits, 8);
      value_ = value;
      break;
    }
    case kVCLDBIFString:
    case kVCLDBIFBinary: {
      String bytes(size_t(ReadLength(1)), '\0');
      ReadExactly(bytes.data(), Int64(bytes.size()));
      value_ = bytes;
      break;
    }
    case kVCLDBIFWideString: {
      String bytes(size_t(ReadLength(2)), '\0');
      ReadExactly(bytes.data(), Int64(bytes.size()));
      WideString text(bytes.size() / 2, u'\0');
      for (size_t i = 0; i < text.size(); ++i) text[i] = char16_t(Byte(bytes[2 * i]) | Byte(bytes[2 * i + 1]) << 8);
      value_ = text;
      break;
    }
    default: break;  // unassigned, or a tag this reader does not know
  }
}

void TDBGridWubImportAsVCLDBIF::ReadRow(const TColumnsWubList& Columns) {
  for (Integer k = 0; k < columnCount_; ++k) ReadCell(k < Columns.GetCount() ? ImportedColumn(Columns, k) : nullptr);
}

void TDBGridWubImportAsVCLDBIF::ReadCell(TColumnWub* Column) {
  TField* field = Column ? Column->GetField() : nullptr;
  if (!VarIsEmpty(value_) && field && Column->CanModify(false)) {
    if (field->GetFieldKind() == fkLookup) {
      TStringList items;
      items.SetCommaText(VarToStr(value_));
      std::vector<TField*> keys;
      field->GetDataSet()->GetFieldList(keys, field->GetKeyFields());
      for (size_t i = 0; i < keys.size(); ++i) {
        const String item = Integer(i) < items.GetCount() ? items.GetStrings(Integer(i)) : String();
        AssignGuarded(keys[i], [&] { keys[i]->SetAsString(item); });
      }
    } else {
      AssignGuarded(field, [&] { field->SetValue(value_); });
    }
  }
  ReadValue();
}
