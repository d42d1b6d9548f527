// The grid's clipboard commands: copy in five formats at once, paste of the richest known one,
// cut, and deleting what the selection covers.

#include <cstring>

#include "grid/base/WubLibVCL.h"
#include "grid/data/DBGridWubImpExp.h"
#include "grid/data/DBGridWubSelection.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Clipbrd.h"
#include "grid/data/DBGridWubDataLink.h"

namespace {

// The clipboard stream grows in 128 KB steps.
constexpr Integer kClipboardHalfDelta = 65536;

enum class TTerminator { None, Byte, Wide };

struct TRendering {
  TClass (*Exporter)();
  TTerminator Terminator;
  UINT Format;
};

TDataSet* GridDataSet(TCustomDBGridWub* Grid) {
  TDataSource* source = Grid->GetDataSource();
  return source ? source->GetDataSet() : nullptr;
}

String StreamBytes(TMemoryStream& Stream) {
  return String(static_cast<const char*>(Stream.GetMemory()), size_t(Stream.GetSize()));
}

// The platform's 8-bit clipboard text is code page 936; the exporter writes the program's text.
void ToCodePage936(TMemoryStream& Stream) {
  const std::string bytes = Utf8ToAnsi936(StreamBytes(Stream));
  Stream.Clear();
  StreamWriteText(&Stream, bytes);
}

// The 8-bit clipboard text up to its terminator, as the program's text with the terminator again.
void FromCodePage936(TMemoryStream& Stream) {
  const String bytes = StreamBytes(Stream);
  const String text = Ansi936ToUtf8(std::string_view(bytes).substr(0, bytes.find('\0')));
  Stream.Clear();
  StreamWriteText(&Stream, text);
  StreamWriteNul(&Stream);
}

// Sets every field the column shows on the current record to Null: a lookup column's key fields,
// another column's own field. The edit is posted by the dataset's next move.
void ClearCells(const TColumnsWubList& Columns) {
  auto clear = [](TField* Field) {
    TDataSet* dataSet = Field->GetDataSet();
    if (!dataSet->GetCanModify()) return;
    dataSet->Edit();
    if (dataSet->GetState() == dsEdit || dataSet->GetState() == dsInsert) Field->Clear();
  };
  for (Integer i = 0; i < Columns.GetCount(); ++i) {
    TColumnWub* column = Columns.GetItem(i);
    TField* field = column->GetField();
    if (!field || !column->CanModify(false)) continue;
    if (field->GetFieldKind() != fkLookup) {
      clear(field);
      continue;
    }
    std::vector<TField*> keys;
    field->GetDataSet()->GetFieldList(keys, field->GetKeyFields());
    for (TField* key : keys) clear(key);
  }
}

// The question deleting asks under dgConfirmDelete; empty when it asks none (columns).
String DeleteQuestion(TCustomDBGridWub* Grid, TDBGridWubSelectionType Kind) {
  switch (Kind) {
    case gstRecordBookmarks:
      return Grid->GetSelectedRows()->GetCount() < 2 ? "Delete record?" : "Delete all selected records?";
    // Every record goes: that is asked about too.
    case gstAll: return "Delete all selected records?";
    case gstRectangle: return "清除选择的单元？";
    default: return String();
  }
}

void DeleteRecords(TCustomDBGridWub* Grid, TDataSet* DataSet) {
  TBookmarkListWub* rows = Grid->GetSelectedRows();
  std::vector<TBookmark> marks;
  for (Integer i = 0; i < rows->GetCount(); ++i) marks.push_back(rows->GetBookmark(i));
  for (const TBookmark& mark : marks) {
    if (!DataSet->BookmarkValid(mark)) continue;
    DataSet->GotoBookmark(mark);
    DataSet->Delete();
  }
  Grid->GetSelection()->Clear();
}

void ClearRectangle(TCustomDBGridWub* Grid, TDataSet* DataSet) {
  TDBGridWubSelectionRect* rect = Grid->GetSelection()->GetRect();
  const TColumnsWubList columns = VisibleColumnsBetween(Grid, rect->GetLeftmostCol(), rect->GetRightmostCol());
  const TBookmark bottom = rect->GetBottomRow();
  DataSet->GotoBookmark(rect->GetFirstRow());
  while (!DataSet->GetEof()) {
    ClearCells(columns);
    if (DataSet->CompareBookmarks(DataSet->GetBookmark(), bottom) == 0) break;
    DataSet->Next();
  }
}

}  // namespace

const TDBGridWubClipboardFormats& DBGridWubClipboardFormats() {
  static const TDBGridWubClipboardFormats formats{RegisterClipboardFormat("VCLDBIF"), RegisterClipboardFormat("Csv"),
                                                  RegisterClipboardFormat("Rich Text Format")};
  return formats;
}

void StreamToClipboard(UINT Format, TMemoryStream* Stream) {
  TClipboard* clipboard = Clipboard();
  clipboard->Open();
  auto close = Finally([&] { clipboard->Close(); });
  const size_t size = size_t(Stream->GetSize());
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!block) throw EClipboardException("Out of memory for the clipboard");
  {
    auto freeBlock = OnFailure([&] { GlobalFree(block); });
    void* memory = GlobalLock(block);
    if (!memory) throw EClipboardException("Cannot lock the clipboard's memory");
    if (size > 0) std::memcpy(memory, Stream->GetMemory(), size);
    GlobalUnlock(block);
  }
  clipboard->SetAsHandle(Word(Format), block);
}

void ClipboardToStream(UINT Format, TStream* Stream) {
  TClipboard* clipboard = Clipboard();
  clipboard->Open();
  auto close = Finally([&] { clipboard->Close(); });
  HANDLE block = clipboard->GetAsHandle(Word(Format));
  if (!block) return;
  const void* memory = GlobalLock(block);
  if (!memory) return;
  auto unlock = Finally([&] { GlobalUnlock(block); });
  const size_t size = GlobalSize(block);
  if (size > 0) Stream->WriteBuffer(memory, Integer(size));
}

void GridCopyToClipboard(TCustomDBGridWub* Grid, bool IsAll) {
  TDataSet* dataSet = GridDataSet(Grid);
  if (!dataSet) return;
  const TDBGridWubClipboardFormats& formats = DBGridWubClipboardFormats();
  const TRendering renderings[] = {
      {&TDBGridWubExportAsText::StaticClass, TTerminator::Byte, CF_TEXT},
      {&TDBGridWubExportAsUnicodeText::StaticClass, TTerminator::Wide, CF_UNICODETEXT},
      {&TDBGridWubExportAsCSV::StaticClass, TTerminator::Byte, formats.Csv},
      {&TDBGridWubExportAsRTF::StaticClass, TTerminator::Byte, formats.RichText},
      {&TDBGridWubExportAsVCLDBIF::StaticClass, TTerminator::None, formats.VCLDBIF},
  };
  TClipboard* clipboard = Clipboard();
  clipboard->Open();
  auto close = Finally([&] { clipboard->Close(); });
  dataSet->DisableControls();
  auto enable = Finally([&] { dataSet->EnableControls(); });
  TMemoryStreamWub stream(kClipboardHalfDelta);
  for (const TRendering& rendering : renderings) {
    ExportGridToStream(rendering.Exporter(), Grid, &stream, IsAll);
    if (rendering.Format == CF_TEXT) ToCodePage936(stream);
    if (rendering.Terminator == TTerminator::Byte) StreamWriteNul(&stream);
    if (rendering.Terminator == TTerminator::Wide) StreamWriteWideNul(&stream);
    StreamToClipboard(rendering.Format, &stream);
    stream.Clear();
  }
}

void GridPasteFromClipboard(TCustomDBGridWub* Grid, bool IsAll) {
  const struct {
    UINT Format;
    TClass (*Importer)();
  } readers[] = {
      {DBGridWubClipboardFormats().VCLDBIF, &TDBGridWubImportAsVCLDBIF::StaticClass},
      {CF_UNICODETEXT, &TDBGridWubImportAsUnicodeText::StaticClass},
      {CF_TEXT, &TDBGridWubImportAsText::StaticClass},
  };
  TClipboard* clipboard = Clipboard();
  clipboard->Open();
  auto close = Finally([&] { clipboard->Close(); });
  for (const auto& reader : readers) {
    if (!clipboard->HasFormat(Word(reader.Format))) continue;
    TMemoryStream stream;
    ClipboardToStream(reader.Format, &stream);
    if (reader.Format == CF_TEXT) FromCodePage936(stream);
    stream.SetPosition(0);
    ImportGridFromStream(reader.Importer(), Grid, &stream, IsAll);
    return;
  }
}

void GridCutToClipboard(TCustomDBGridWub* Grid, bool IsAll) {
  GridCopyToClipboard(Grid, IsAll);
  GridDeleteSelection(Grid, IsAll);
}

void GridDeleteSelection(TCustomDBGridWub* Grid, bool IsAll) {
  const TDBGridWubSelectionType kind = IsAll ? gstAll : Grid->GetSelection()->GetSelectionType();
  TDataSet* dataSet = GridDataSet(Grid);
  if (kind == gstNon || !dataSet) return;
  const String question = DeleteQuestion(Grid, kind);
  if (!question.empty() && !Grid->ConfirmDelete(question)) return;
  const TBookmark position = dataSet->GetBookmark();
  dataSet->DisableControls();
  auto enable = Finally([&] { dataSet->EnableControls(); });
  auto restore = [&] {
    if (dataSet->BookmarkValid(position)) dataSet->GotoBookmark(position);
  };
  switch (kind) {
    case gstRecordBookmarks: DeleteRecords(Grid, dataSet); break;
    case gstRectangle: {
      auto back = Finally(restore);
      ClearRectangle(Grid, dataSet);
      break;
    }
    case gstColumns: {
      auto back = Finally(restore);
      const TColumnsWubList columns = *Grid->GetSelection()->GetColumns();
      for (dataSet->First(); !dataSet->GetEof(); dataSet->Next()) ClearCells(columns);
      break;
    }
    case gstAll:
      for (dataSet->First(); !dataSet->GetEof();) dataSet->Delete();
      break;
    case gstNon: break;
  }
}
