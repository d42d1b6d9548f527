// What a column's cells show and take: the column kind, display and edit texts through the key
// and pick lists, check-box states, image indexes, whether a cell may change, writing and stepping
// values, and the measurements the grid needs for row heights and editor buttons. Everything works
// on the current record of the grid's dataset.

#include <cmath>
#include <limits>

#include "grid/base/ToolCtrlsWub.h"
#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "platform/classes/LifeWatch.h"
#include "platform/data/DBCommon.h"
#include "platform/graphics/ImgList.h"
#include "platform/rtl/Streams.h"
#include "grid/data/DBGridWubInternal.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"

VCL_IMPLEMENT_CLASS(TColCellParamsWub)

constinit const TColCellParamsWub::TValues TColCellParamsWub::kCleared{};

namespace {

bool HasLines(const std::unique_ptr<TStringList>& List) { return List && List->GetCount() > 0; }

// The data layer types a database's memo columns as wide memos: they are memo texts as much as
// the 8-bit ones.
bool IsMemoText(TCustomDBGridWub* Grid, TField* Field) {
  const TFieldType type = Field->GetDataType();
  return Grid && Grid->GetDrawMemoText() && (type == ftMemo || type == ftWideMemo || type == ftOraClob);
}

// Whether a lookup field shows a value: asked while painting, so the looked-up value answers it
// and the lookup dataset stays where it is.
bool HasLookupValue(TField* Field) {
  TDataSet* lookup = Field->GetLookupDataSet();
  return lookup && lookup->GetActive() && !Field->IsNull();
}

// The types whose values a check box reads as 1 and 0.
bool IsCheckboxNumberType(TFieldType Type) {
  return Type == ftSmallint || Type == ftInteger || Type == ftFloat || Type == ftCurrency || Type == ftBCD ||
         Type == ftFMTBcd;
}

// The types a step adds to, and whose values may stand for an image.
bool IsSteppedNumberType(TFieldType Type) { return IsCheckboxNumberType(Type) || Type == ftWord; }

bool IsWholeNumberType(TFieldType Type) {
  return Type == ftSmallint || Type == ftInteger || Type == ftWord || Type == ftLargeint;
}

// Whether Text is one of Line's ";"-separated parts, ignoring case; a line ending in ";" also
// holds the empty text, and an empty line holds only the empty text.
bool CheckboxLineHolds(const String& Line, const String& Text) {
  if (Line.empty()) return Text.empty();
  size_t start = 0;
  for (;;) {
    size_t end = Line.find(';', start);
    String part = Line.substr(start, end == String::npos ? String::npos : end - start);
    if (AnsiSameText(part, Text)) return true;
    if (end == String::npos) return false;
    start = end + 1;
    if (start == Line.size()) return Text.empty();
  }
}

String FirstCheckboxPart(TStrings* Lines, Integer Index) {
  if (Index >= Lines->GetCount()) return String();
  String line = Lines->Get(Index);
  return line.substr(0, line.find(';'));
}

// The line after (Forward) or before Index, wrapping at either end; a missing value (-1) starts
// at the first line going forward and at the last going back.
Integer SteppedLine(Integer Index, Integer Count, bool Forward) {
  if (Forward) return Index < 0 || Index >= Count - 1 ? 0 : Index + 1;
  return Index <= 0 ? Count - 1 : Index - 1;
}

bool Wraps(Integer Index, Integer Count, bool Forward) {
  return Forward ? Index < 0 || Index >= Count - 1 : Index <= 0;
}

}  // namespace

// ---- the kind and the texts ----

TColumnKindWub TColumnWub::GetColumnKind() {
  TCustomDBGridWub* grid = GetGrid();
  return KindIn(grid, FieldIn(grid));
}

TColumnKindWub TColumnWub::KindIn(TCustomDBGridWub* Grid, TField* Field) const {
  if (HasCheckboxes(Field)) return ckCheckBox;
  if (Field && Field->GetDataType() == ftGraphic && ClassCast<TBlobField>(Field) && Grid && Grid->GetDrawGraphicData())
    return ckGraphic;
  if (Field && Field->GetFieldKind() == fkLookup) return ckLookup;
  if (HasLines(pickList_) && !HasLines(keyList_)) return ckPickList;
  if (imageList_ && !showImageAndText_) return ckImages;
  if (HasLines(keyList_) && HasLines(pickList_)) return ckKeyPickList;
  return ckPlain;
}

String TColumnWub::PickTextOfKey(const String& Key, Integer Fallback) {
  Integer index = HasLines(keyList_) ? keyList_->IndexOf(Key) : -1;
  Integer picks = pickList_ ? pickList_->GetCount() : 0;
  if (index < 0 || index >= picks) index = Fallback;
  return index >= 0 && index < picks ? pickList_->Get(index) : String();
}

bool TColumnWub::IsSpecRowShownFor(TField* Field, bool ValueFound) {
  if (!specRow_->GetVisible()) return false;
  TDataSet* dataSet = Field->GetDataSet();
  if (dataSet && SameVariantValues(dataSet->GetFieldValues(Field->GetKeyFields()), specRow_->GetValue())) return true;
  return specRow_->GetShowIfNotInKeyList() && !ValueFound;
}

// Painting and exporting ask this for every cell: the grid is looked up once.
String TColumnWub::GetDisplayText() {
  TCustomDBGridWub* grid = GetGrid();
  TField* field = FieldIn(grid);
  if (!field || KindIn(grid, field) == ckImages) return String();
  if (HasLines(keyList_)) return PickTextOfKey(field->GetText(), notInKeyListIndex_);
  if (IsMemoText(grid, field)) return field->GetAsString();
  if (field->GetFieldKind() == fkLookup && IsSpecRowShownFor(field, HasLookupValue(field)))
    return specRow_->CellTextByIndex(0);
  return FormatFieldValue(field, displayFormat_);
}

String TColumnWub::FormatFieldValue(TField* Field, const String& Format) {
  if (Format.empty()) return Field->GetDisplayText();
  if (Field->IsNull()) return String();
  TFieldType type = Field->GetDataType();
  if (auto* aggregate = ClassCast<TAggregateField>(Field))
    type = aggregate->GetResultType();
  else if (ClassCast<TNumericField>(Field))
    return FormatFloat(Format, Field->GetAsFloat());
  if (type == ftFloat || type == ftCurrency) return FormatFloat(Format, Field->GetAsFloat());
  if (type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp) {
    String text;
    DateTimeToString(text, Format, Field->GetAsDateTime());
    return text;
  }
  return String();
}

String TColumnWub::GetEditText() {
  TField* field = GetField();
  if (!field || GetColumnKind() == ckImages) return String();
  if (HasLines(keyList_) || GetColumnKind() == ckLookup) return GetDisplayText();
  if (IsMemoText(GetGrid(), field)) return field->GetAsString();
  return field->GetText();
}

String TColumnWub::GetEditorText() {
  TCustomDBGridWub* grid = GetGrid();
  TField* field = GetField();
  if (!grid || !grid->GetDataLink()->GetActive() || !field) return String();
  String text;
  if (HasLines(keyList_))
    text = PickTextOfKey(field->GetText(), -1);
  else if (IsMemoText(grid, field))
    text = AdjustLineBreaks(field->GetAsString());
  else
    text = field->GetText();
  if (field->GetFieldKind() == fkLookup && !field->GetKeyFields().empty()) {
    TDataSet* dataSet = field->GetDataSet();
    if (IsSpecRowShownFor(field, IsLookupValueFound())) {
      grid->SetEditorValue(specRow_->GetValue());
      text = specRow_->CellTextByIndex(0);
    } else {
      grid->SetEditorValue(dataSet->GetFieldValues(field->GetKeyFields()));
    }
  } else {
    grid->SetEditorValue(Null());
  }
  TColCellParamsWub params;
  params.SetText(text);
  params.SetFont(grid->GetCanvas()->GetFont());
  FireGetCellParams(true, &params);
  SetEditorText(params.GetText());
  return params.GetText();
}

void TColumnWub::SetEditorText(const String& Text) {
  if (TCustomDBGridWub* grid = GetGrid()) grid->SetEditorValueText(Text);
}

// ---- images and check boxes ----

Integer TColumnWub::GetImageIndex() {
  TField* field = GetField();
  if (!field) return -1;
  Integer index = -1;
  if (HasLines(keyList_))
    index = keyList_->IndexOf(field->GetText());
  else if (HasLines(pickList_))
    index = pickList_->IndexOf(field->GetText());
  else if ((IsSteppedNumberType(field->GetDataType()) || field->GetDataType() == ftLargeint) && !field->IsNull()) {
    // A fraction is the field's whole number, rounded as the field rounds it.
    double value = IsWholeNumberType(field->GetDataType()) ? double(field->GetAsLargeInt()) : field->GetAsFloat();
    if (value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max())
      index = field->GetAsInteger();
  }
  return index == -1 ? notInKeyListIndex_ : index;
}

Integer TColumnWub::GetCheckboxState() {
  TField* field = GetField();
  if (!field) return kCheckboxUncheckedWub;
  bool byLists = HasLines(keyList_);
  if (!byLists && field->GetDataType() == ftBoolean) {
    if (field->IsNull()) return kCheckboxGrayedWub;
    return field->GetAsBoolean() ? kCheckboxCheckedWub : kCheckboxUncheckedWub;
  }
  if (!byLists && IsCheckboxNumberType(field->GetDataType())) {
    if (field->IsNull()) return kCheckboxGrayedWub;
    return field->GetAsFloat() == 1.0 ? kCheckboxCheckedWub : kCheckboxUncheckedWub;
  }
  String text = field->GetText();
  TStrings* lines = GetKeyList();
  if (lines->GetCount() > 0 && CheckboxLineHolds(lines->Get(0), text)) return kCheckboxCheckedWub;
  if (lines->GetCount() > 1 && CheckboxLineHolds(lines->Get(1), text)) return kCheckboxUncheckedWub;
  return kCheckboxGrayedWub;
}

void TColumnWub::SetCheckboxState(Integer State) {
  TField* field = GetField();
  if (!field) return;
  bool checked = State == kCheckboxCheckedWub;
  if (State == kCheckboxGrayedWub)
    UpdateDataValues(String(), Null(), false);
  else if (field->GetDataType() == ftBoolean)
    UpdateDataValues(String(), checked, false);
  else if (IsCheckboxNumberType(field->GetDataType()))
    UpdateDataValues(String(), checked ? 1 : 0, false);
  else {
    String part = FirstCheckboxPart(GetKeyList(), checked ? 0 : 1);
    UpdateDataValues(part, part, true);
  }
}

// ---- cell parameters ----

void TColumnWub::FillCellParams(TColCellParamsWub* Params) {
  Params->Clear();
  TCustomDBGridWub* grid = GetGrid();
  Params->SetFont(grid ? grid->GetCanvas()->GetFont() : GetFont());
  Params->SetBackground(GetColor());
  Params->SetAlignment(GetAlignment());
  Params->SetImageIndex(GetImageIndex());
  Params->SetText(GetDisplayText());
  Params->SetCheckboxState(GetCheckboxState());
  Params->SetReadOnly(GetReadOnly());
  Params->SetTextEditing(GetTextEditing());
}

bool TColumnWub::IsRightToLeftAligned() {
  if (!SysLocale.MiddleEast || GetBiDiMode() != bdRightToLeft) return false;
  TField* field = GetField();
  return !field || OkToChangeFieldAlignment(field, GetAlignment());
}

void TColumnWub::FireGetCellParams(bool EditMode, TColCellParamsWub* Params) {
  if (onGetCellParams_) onGetCellParams_(this, EditMode, Params);
}

bool TColumnWub::AllowsTextEditing() {
  TCustomDBGridWub* grid = GetGrid();
  if (!grid) return GetTextEditing();
  TColCellParamsWub* params = grid->GetCellParams();
  FillCellParams(params);
  if (!grid->IsLoading()) FireGetCellParams(false, params);
  return params->GetTextEditing();
}

// ---- changing the value ----

TField* TColumnWub::EditedField(TField* Field) {
  if (Field->GetFieldKind() != fkLookup) return Field;
  TDataSet* dataSet = Field->GetDataSet();
  if (!dataSet || Field->GetKeyFields().empty()) return nullptr;
  TFieldsArrWub keys = GetFieldsArrayByNames(dataSet, nullptr, Field->GetKeyFields());
  for (TField* key : keys)
    if (!key->CanModify()) return nullptr;
  return keys.empty() ? nullptr : keys.front();
}

bool TColumnWub::IsFieldEditable(bool ReadOnly) {
  TCustomDBGridWub* grid = GetGrid();
  if (grid && (grid->GetReadOnly() || !grid->GetDataLink()->GetActive() || grid->GetDataLink()->GetReadOnly()))
    return false;
  TField* field = GetField();
  if (GetReadOnly() || !field) return false;
  TField* edited = EditedField(field);
  if (!edited || !edited->CanModify()) return false;
  if (edited->IsBlob() && !edited->GetOnSetText() && !IsMemoText(grid, edited)) return false;
  if (grid && !grid->CanEditCurrentRecord()) return false;
  TColCellParamsWub params;
  params.SetReadOnly(ReadOnly);
  FireGetCellParams(true, &params);
  return !params.GetReadOnly();
}

bool TColumnWub::StartEditing() {
  TCustomDBGridWub* grid = GetGrid();
  if (!grid) return true;
  TGridDataLinkWub* link = grid->GetDataLink();
  // False too when the dataset's handlers freed the grid as it started editing.
  if (!link->Edit()) return false;
  link->MarkModified();
  return true;
}

bool TColumnWub::CanModify(bool StartEdit) {
  if (!IsFieldEditable(GetReadOnly())) return false;
  return !StartEdit || StartEditing();
}

bool TColumnWub::UpdateDataValues(const String& Text, const Variant& Value, bool UseText) {
  TCustomDBGridWub* grid = GetGrid();
  if (!grid) return true;
  String text = Text;
  Variant value = Value;
  bool useText = UseText;
  if (onUpdateData_) {
    bool handled = false;
    if (!Survives(grid, [&] { onUpdateData_(this, text, value, useText, handled); })) return false;
    if (handled) return true;
  }
  TField* field = GetField();
  if (!field) return true;
  // The field's checks (OnValidate, OnChange) may free the grid, and this column with it.
  const bool written = Survives(grid, [&] {
    if (!useText && field->GetFieldKind() == fkLookup && !field->GetKeyFields().empty())
      AssignDataSetFieldValues(field->GetDataSet(), field->GetKeyFields(), value);
    else if (!useText)
      field->SetAsVariant(value);
    else if (IsMemoText(grid, field))
      field->SetAsString(text);
    else
      field->SetText(text);
  });
  if (!written) return false;
  if (mruList_->GetActive() && mruList_->GetAutoAdd() && grid->GetEditorMode()) mruList_->AddRecent(text);
  return true;
}

void TColumnWub::StepValue(double Delta) {
  TCustomDBGridWub* grid = GetGrid();
  TField* field = GetField();
  if (!field || !IsFieldEditable(false) || !StartEditing()) return;
  bool forward = Delta == 1.0;
  String current = grid && grid->GetEditorMode() && grid->GetInplaceEditor() ? grid->GetInplaceEditor()->GetText()
                                                                             : field->GetText();
  switch (GetColumnKind()) {
    case ckCheckBox:
      SetCheckboxState(GetCheckboxState() == kCheckboxCheckedWub ? kCheckboxUncheckedWub : kCheckboxCheckedWub);
      return;
    case ckKeyPickList:
    case ckImages: {
      TStrings* keys = GetKeyList();
      if (keys->GetCount() == 0) return;
      Integer line = SteppedLine(keys->IndexOf(field->GetText()), keys->GetCount(), forward);
      UpdateDataValues(current, keys->Get(line), false);
      return;
    }
    case ckPickList: {
      TStrings* picks = GetPickList();
      Integer index = picks->IndexOf(field->GetText());
      String item = picks->Get(SteppedLine(index, picks->GetCount(), forward));
      if (Wraps(index, picks->GetCount(), forward))
        field->SetText(item);
      else
        UpdateDataValues(item, item, true);
      return;
    }
    case ckLookup: StepLookupValue(field, current, forward); return;
    default: StepNumber(field, current, Delta);
  }
}

void TColumnWub::StepLookupValue(TField* Field, const String& Current, bool Forward) {
  TDataSet* lookup = LookupDataSet();
  if (!lookup || !lookup->GetActive()) return;
  TDataSet* dataSet = Field->GetDataSet();
  if (Field->IsNull() ||
      !lookup->Locate(Field->GetLookupKeyFields(), dataSet->GetFieldValues(Field->GetKeyFields()), {})) {
    lookup->First();
  } else if (Forward) {
    lookup->Next();
    if (lookup->GetEof()) lookup->First();
  } else {
    lookup->Prior();
    if (lookup->GetBof()) lookup->Last();
  }
  // The key fields take the lookup record's keys; the lookup field takes its result, which tells
  // the cell's editor to show it (a stale editor text would be written back before the next step).
  if (!UpdateDataValues(Current, lookup->GetFieldValues(Field->GetLookupKeyFields()), false)) return;
  Field->SetText(lookup->FieldByName(Field->GetLookupResultField())->GetText());
}

// A value the field refuses (out of its range) keeps the old one.
void TColumnWub::StepNumber(TField* Field, const String& Current, double Delta) {
  if (!IsSteppedNumberType(Field->GetDataType())) return;
  Variant next = Field->IsNull() ? Variant(0) : Variant(Field->GetAsFloat() + Delta);
  try {
    UpdateDataValues(Current, next, false);
  } catch (const EDatabaseError&) {}
}

// ---- characters and masks ----

bool TColumnWub::IsValidChar(WideChar Char) { return TakesChar(GetField(), Char); }

bool TColumnWub::TakesChar(TField* Field, WideChar Char) const {
  if (!Field) return bool(onUpdateData_);
  return HasLines(keyList_) || Field->IsValidChar(Char);
}

// The column's field is looked up once for the whole text, not for each character.
String TColumnWub::FilterValidChars(const String& Text) {
  TField* field = GetField();
  WideString kept;
  for (WideChar ch : Utf8ToWide(Text))
    if (TakesChar(field, ch)) kept += ch;
  return WideToUtf8(kept);
}

String TColumnWub::GetCellEditMask() {
  TCustomDBGridWub* grid = GetGrid();
  if (!grid || !grid->GetDataLink()->GetActive()) return String();
  if (!editMask_.empty()) return editMask_;
  TField* field = GetField();
  return field && !HasLines(keyList_) ? field->GetEditMask() : String();
}

// ---- measurements ----

// Every button style shows the editor's main button but cbsNone, and cbsAuto where the cell offers
// no list or calendar.
bool TColumnWub::ShowsEditorButton() {
  if (buttonStyle_ == cbsNoneWub) return false;
  if (buttonStyle_ != cbsAutoWub) return true;
  TField* field = GetField();
  if (GetReadOnly()) return false;
  if (HasLines(pickList_)) return true;
  if (!field) return false;
  if (field->GetFieldKind() == fkLookup) return IsFieldEditable(false);
  TFieldType type = field->GetDataType();
  return type == ftDate || type == ftDateTime || type == ftTimeStamp;
}

Integer TColumnWub::EditButtonsWidth() {
  TCustomDBGridWub* grid = GetGrid();
  bool flatClassic = grid && grid->GetFlat() && !AreThemesEnabled();
  Integer standard = grid ? grid->CellButtonWidth() : GetSystemMetrics(SM_CXVSCROLL);
  Integer width = ShowsEditorButton() ? standard : 0;
  for (Integer i = 0; i < editButtons_->GetCount(); ++i) {
    TEditButtonWub* button = editButtons_->GetItem(i);
    if (!button->GetVisible()) continue;
    width += button->WidthOrDefault(standard);
    if (flatClassic) ++width;
  }
  return width;
}

Integer TColumnWub::CalcCellHeight() {
  TCustomDBGridWub* grid = GetGrid();
  if (!grid) return 0;
  Integer height = grid->GetDefaultDataRowHeight();
  if (!grid->GetOptionsWub().Contains(dghAutoFitRowHeight) || grid->IsTreeViewActive()) return height;
  TField* field = GetField();
  if (GetColumnKind() == ckGraphic && field) return GraphicHeight(field, height);
  // The grouping indent lies outside the column's width (its raw column is that much wider).
  Integer width = GetWidth() - 4 - (GetAlwaysShowEditButton() ? EditButtonsWidth() : 0) -
                  (showImageAndText_ && imageList_ ? imageList_->GetWidth() + 4 : 0);
  String text = GetDisplayText();
  UINT format = DT_CALCRECT | DT_NOPREFIX | (GetWordWrap() ? DT_WORDBREAK : 0);
  Integer textHeight = MeasureInFont(GetFont(), [&](HDC dc) {
    RECT rect{0, 0, std::max<Integer>(width, 0), 0};
    DrawText(dc, text, -1, &rect, format);
    return Integer(rect.Bottom - rect.Top);
  });
  if (textHeight <= height) return height;
  Integer result = textHeight + (grid->GetFlat() ? 1 : 3);
  if (grid->GetOptions().Contains(dgRowLines)) result += grid->GetGridLineWidth();
  return result;
}

// A picture as tall as it is, or scaled down to the column's width; data that is no picture
// keeps the default height.
Integer TColumnWub::GraphicHeight(TField* Field, Integer DefaultHeight) {
  String bytes = Field->GetAsString();
  if (bytes.empty()) return DefaultHeight;
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), Integer(bytes.size()));
  stream.SetPosition(0);
  TPicture picture;
  try {
    picture.LoadFromStream(&stream);
  } catch (const EInvalidGraphic&) {
    return DefaultHeight;
  }
  Integer w = picture.GetWidth(), h = picture.GetHeight();
  if (w <= 0) return DefaultHeight;
  Integer width = GetWidth();
  return w > width ? Integer(std::lround(double(h) * width / w)) : h;
}

bool TColumnWub::IsMultiLineCell(Integer Height) {
  TCustomDBGridWub* grid = GetGrid();
  if (!grid) return false;
  TEXTMETRIC metrics = FontMetrics(GetFont());
  return Height > metrics.tmHeight + metrics.tmInternalLeading + metrics.tmExternalLeading + grid->GetTextMargin();
}

Integer TColumnWub::GridRowHeight(Integer Row) const {
  TCustomDBGridWub* grid = GetGrid();
  return grid ? grid->GetRowHeights(Row) : 0;
}

// ---- lookups ----

TDataSet* TColumnWub::FieldLookupDataSet() {
  TField* field = GetField();
  return field ? field->GetLookupDataSet() : nullptr;
}

TDataSet* TColumnWub::LookupDataSet() {
  TDataSource* list = dropDownBox_->GetListSource();
  if (list && list->GetDataSet()) return list->GetDataSet();
  return FieldLookupDataSet();
}

// Looked up, not located, so that every other view of the lookup dataset stays on its record.
bool TColumnWub::IsLookupValueFound() {
  TField* field = GetField();
  if (!field || field->GetFieldKind() != fkLookup) return false;
  TDataSet* lookup = field->GetLookupDataSet();
  TDataSet* dataSet = field->GetDataSet();
  if (!lookup || !lookup->GetActive() || !dataSet) return false;
  const String keys = field->GetLookupKeyFields();
  return !VarIsNull(lookup->Lookup(keys, dataSet->GetFieldValues(field->GetKeyFields()), keys));
}
