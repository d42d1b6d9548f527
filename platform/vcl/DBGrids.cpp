// TDBGrid: columns, the data link's window of records, painting, navigation and editing through
// the dataset.

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/DBGrids.h"

#include <algorithm>

#include "platform/vcl/Forms.h"

VCL_IMPLEMENT_CLASS(TColumnTitle)
VCL_IMPLEMENT_CLASS(TColumn)
VCL_IMPLEMENT_CLASS(TDBGridColumns)
VCL_IMPLEMENT_CLASS(TGridDataLink)
VCL_IMPLEMENT_CLASS(TCustomDBGrid)
VCL_IMPLEMENT_MESSAGES(TCustomDBGrid)
VCL_IMPLEMENT_CLASS(TDBGrid)

namespace {
constexpr Integer kIndicatorWidth = 11;

// Measures text in a font on the screen's DC (the grid may have no window yet).
TSize ScreenTextExtent(TFont* Font, const String& Text) {
  TWindowDC screen(nullptr);
  TSelectedObject font(screen.GetDC(), Font->GetHandle());
  SIZE size{};
  GetTextExtentPoint32(screen.GetDC(), Text, Integer(Text.size()), &size);
  return {size.cx, size.cy};
}

// Points the dataset's fields at one record of the link's window for the scope.
[[nodiscard]] auto ShowWindowRecord(TDataLink* Link, Integer Record) {
  const Integer saved = Link->GetActiveRecord();
  Link->SetActiveRecord(Record);
  return Finally([Link, saved] { Link->SetActiveRecord(saved); });
}
}  // namespace

// ==== TColumnTitle ===============================================================================

TColumnTitle::TColumnTitle(TColumn* Column) : column_(Column), font_(std::make_unique<TFont>()) {
  font_->SetOnChange(TNotifyEvent::Bind<&TColumnTitle::FontChanged>(this));
}

TColumnTitle::~TColumnTitle() = default;

void TColumnTitle::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TColumnTitle::GetAlignment, &TColumnTitle::SetAlignment).Stored([](TColumnTitle* t) {
    return t->column_->assigned_.Contains(cvTitleAlignment);
  });
  P.Property("Caption", &TColumnTitle::GetCaption, &TColumnTitle::SetCaption).Stored([](TColumnTitle* t) {
    return t->column_->assigned_.Contains(cvTitleCaption);
  });
  P.Property("Color", &TColumnTitle::GetColor, &TColumnTitle::SetColor).Stored([](TColumnTitle* t) {
    return t->column_->assigned_.Contains(cvTitleColor);
  });
  P.Property("Font", &TColumnTitle::GetFont, &TColumnTitle::SetFont).Stored([](TColumnTitle* t) {
    return t->column_->assigned_.Contains(cvTitleFont);
  });
}

TPersistent* TColumnTitle::GetOwner() const { return column_; }

void TColumnTitle::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TColumnTitle*>(Source);
  if (!s) return TPersistent::Assign(Source);
  TColumnValues v = s->column_->assigned_;
  if (v.Contains(cvTitleAlignment)) SetAlignment(s->alignment_);
  if (v.Contains(cvTitleCaption)) SetCaption(s->caption_);
  if (v.Contains(cvTitleColor)) SetColor(s->color_);
  if (v.Contains(cvTitleFont)) SetFont(s->font_.get());
}

TAlignment TColumnTitle::GetAlignment() const {
  return column_->assigned_.Contains(cvTitleAlignment) ? alignment_ : taLeftJustify;
}

void TColumnTitle::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  column_->ValueChanged(cvTitleAlignment);
}

String TColumnTitle::GetCaption() const {
  if (column_->assigned_.Contains(cvTitleCaption)) return caption_;
  TField* f = column_->GetField();
  return f ? f->GetDisplayLabel() : column_->GetFieldName();
}

void TColumnTitle::SetCaption(const String& Value) {
  caption_ = Value;
  column_->ValueChanged(cvTitleCaption);
}

TColor TColumnTitle::GetColor() const {
  if (column_->assigned_.Contains(cvTitleColor)) return color_;
  TCustomDBGrid* g = column_->GetGrid();
  return g ? g->GetFixedColor() : clBtnFace;
}

void TColumnTitle::SetColor(TColor Value) {
  color_ = Value;
  column_->ValueChanged(cvTitleColor);
}

// Without a font of its own the title shows the grid's TitleFont.
TFont* TColumnTitle::GetFont() const {
  TCustomDBGrid* g = column_->GetGrid();
  if (!column_->assigned_.Contains(cvTitleFont) && g) {
    TNotifyEvent keep = font_->GetOnChange();
    font_->SetOnChange(nullptr);
    font_->Assign(g->GetTitleFont());
    font_->SetOnChange(keep);
  }
  return font_.get();
}

void TColumnTitle::FontChanged(TObject*) { column_->ValueChanged(cvTitleFont); }

void TColumnTitle::RestoreDefaults() {
  column_->assigned_ -= TColumnValues{cvTitleAlignment, cvTitleCaption, cvTitleColor, cvTitleFont};
}

// ==== TColumn ====================================================================================

TColumn::TColumn(TCollection* Collection)
    : TCollectionItem(Collection),
      font_(std::make_unique<TFont>()),
      pickList_(std::make_unique<TStringList>()),
      title_(std::make_unique<TColumnTitle>(this)) {
  font_->SetOnChange(TNotifyEvent::Bind<&TColumn::FontChanged>(this));
  if (Collection) Changed(true);
}

TColumn::~TColumn() = default;

void TColumn::DescribePublished(TPublishedInfo& P) {
  P.Property("Alignment", &TColumn::GetAlignment, &TColumn::SetAlignment).Stored([](TColumn* c) {
    return c->assigned_.Contains(cvAlignment);
  });
  P.Property("ButtonStyle", &TColumn::GetButtonStyle, &TColumn::SetButtonStyle).Default(TColumnButtonStyle::cbsAuto);
  P.Property("Color", &TColumn::GetColor, &TColumn::SetColor).Stored([](TColumn* c) {
    return c->assigned_.Contains(cvColor);
  });
  P.Property("DropDownRows", &TColumn::GetDropDownRows, &TColumn::SetDropDownRows).Default(7);
  P.Property("FieldName", &TColumn::GetFieldName, &TColumn::SetFieldName);
  P.Property("Font", &TColumn::GetFont, &TColumn::SetFont).Stored([](TColumn* c) {
    return c->assigned_.Contains(cvFont);
  });
  P.Property("PickList", &TColumn::GetPickList, &TColumn::SetPickList).Stored([](TColumn* c) {
    return c->pickList_->GetCount() > 0;
  });
  P.Property("ReadOnly", &TColumn::GetReadOnly, &TColumn::SetReadOnly).Stored([](TColumn* c) {
    return c->assigned_.Contains(cvReadOnly);
  });
  P.Property("Title", &TColumn::GetTitle, &TColumn::SetTitle);
  P.Property("Visible", &TColumn::GetVisible, &TColumn::SetVisible).Default(true);
  P.Property("Width", &TColumn::GetWidth, &TColumn::SetWidth).Stored([](TColumn* c) {
    return c->assigned_.Contains(cvWidth);
  });
}

void TColumn::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TColumn*>(Source);
  if (!s) return TCollectionItem::Assign(Source);
  fieldName_ = s->fieldName_;
  TColumnValues v = s->assigned_;
  if (v.Contains(cvWidth)) width_ = s->width_;
  if (v.Contains(cvAlignment)) alignment_ = s->alignment_;
  if (v.Contains(cvColor)) color_ = s->color_;
  if (v.Contains(cvReadOnly)) readOnly_ = s->readOnly_;
  if (v.Contains(cvFont)) font_->Assign(s->font_.get());
  assigned_ = v;
  visible_ = s->visible_;
  buttonStyle_ = s->buttonStyle_;
  dropDownRows_ = s->dropDownRows_;
  pickList_->Assign(s->pickList_.get());
  title_->Assign(s->title_.get());
  assigned_ = v;
  Changed(false);
}

String TColumn::GetDisplayName() { return fieldName_.empty() ? ClassName() : fieldName_; }

TCustomDBGrid* TColumn::GetGrid() const {
  auto* columns = dynamic_cast<TDBGridColumns*>(GetCollection());
  return columns ? columns->GetGrid() : nullptr;
}

TField* TColumn::GetField() const {
  TCustomDBGrid* g = GetGrid();
  TDataSet* ds = g ? g->GetActiveDataSet() : nullptr;
  return ds && !fieldName_.empty() ? ds->FindField(fieldName_) : nullptr;
}

void TColumn::SetField(TField* Value) { SetFieldName(Value ? Value->GetFieldName() : String()); }

void TColumn::SetFieldName(const String& Value) {
  if (Value == fieldName_) return;
  fieldName_ = Value;
  Changed(false);
}

void TColumn::ValueChanged(TColumnValue Value) {
  assigned_ << Value;
  defaultColumn_ = false;
  Changed(false);
}

TFont* TColumn::GetGridFont() const {
  TCustomDBGrid* g = GetGrid();
  return g ? g->GetFont() : nullptr;
}

Integer TColumn::GetDefaultWidth() const {
  TCustomDBGrid* g = GetGrid();
  TField* f = GetField();
  if (!g || !f) return g ? g->GetDefaultColWidth() : 64;
  Integer width = f->GetDisplayWidth() * ScreenTextExtent(GetFont(), "0").cx + 4;
  if (g->GetOptions().Contains(dgTitles))
    width = std::max(width, ScreenTextExtent(title_->GetFont(), title_->GetCaption()).cx + 4);
  return width;
}

Integer TColumn::GetWidth() const { return assigned_.Contains(cvWidth) ? width_ : GetDefaultWidth(); }

void TColumn::SetWidth(Integer Value) {
  if (assigned_.Contains(cvWidth) && Value == width_) return;
  width_ = Value;
  ValueChanged(cvWidth);
}

TAlignment TColumn::GetAlignment() const {
  return assigned_.Contains(cvAlignment) ? alignment_ : GetAlignmentFor(GetField());
}

TAlignment TColumn::GetAlignmentFor(TField* Field) const {
  if (assigned_.Contains(cvAlignment)) return alignment_;
  return Field ? Field->GetAlignment() : taLeftJustify;
}

void TColumn::SetAlignment(TAlignment Value) {
  alignment_ = Value;
  ValueChanged(cvAlignment);
}

TColor TColumn::GetColor() const {
  if (assigned_.Contains(cvColor)) return color_;
  TCustomDBGrid* g = GetGrid();
  return g ? g->GetColor() : clWindow;
}

void TColumn::SetColor(TColor Value) {
  color_ = Value;
  ValueChanged(cvColor);
}

// Without a font of its own the column shows the grid's.
TFont* TColumn::GetFont() const {
  TFont* grid = GetGridFont();
  if (!assigned_.Contains(cvFont) && grid) {
    TNotifyEvent keep = font_->GetOnChange();
    font_->SetOnChange(nullptr);
    font_->Assign(grid);
    font_->SetOnChange(keep);
  }
  return font_.get();
}

void TColumn::FontChanged(TObject*) { ValueChanged(cvFont); }

bool TColumn::GetReadOnly() const {
  if (assigned_.Contains(cvReadOnly)) return readOnly_;
  TField* f = GetField();
  TCustomDBGrid* g = GetGrid();
  return (g && g->GetReadOnly()) || (f && f->GetReadOnly());
}

void TColumn::SetReadOnly(bool Value) {
  readOnly_ = Value;
  ValueChanged(cvReadOnly);
}

void TColumn::SetVisible(bool Value) {
  if (Value == visible_) return;
  visible_ = Value;
  defaultColumn_ = false;
  Changed(false);
}

void TColumn::SetButtonStyle(TColumnButtonStyle Value) {
  if (Value == buttonStyle_) return;
  buttonStyle_ = Value;
  Changed(false);
}

void TColumn::RestoreDefaults() {
  assigned_ = {};
  title_->RestoreDefaults();
  Changed(false);
}

// ==== TDBGridColumns =============================================================================

TDBGridColumns::TDBGridColumns(TCustomDBGrid* Grid, TClass ColumnClass) : TCollection(ColumnClass), grid_(Grid) {}

TPersistent* TDBGridColumns::GetOwner() const { return grid_; }

TDBGridColumnsState TDBGridColumns::GetState() const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (!GetItem(i)->defaultColumn_) return csCustomized;
  return csDefault;
}

void TDBGridColumns::SetState(TDBGridColumnsState Value) {
  if (Value == GetState()) return;
  if (Value == csDefault) {
    RebuildColumns();
    return;
  }
  for (Integer i = 0; i < GetCount(); ++i) GetItem(i)->defaultColumn_ = false;
}

void TDBGridColumns::RebuildColumns() {
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  Clear();
  if (TDataSet* ds = grid_->GetActiveDataSet())
    for (Integer i = 0; i < ds->GetFields().GetCount(); ++i) {
      TField* f = ds->GetFields()[i];
      if (!f->GetVisible()) continue;
      TColumn* c = Add();
      c->fieldName_ = f->GetFieldName();
      c->defaultColumn_ = true;
    }
}

void TDBGridColumns::RestoreDefaults() {
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  for (Integer i = 0; i < GetCount(); ++i) GetItem(i)->RestoreDefaults();
}

// A column's base part joins the collection before the column is whole; it announces itself
// again at the end of its constructor, so the grid only ever lays out whole columns.
void TDBGridColumns::Update(TCollectionItem* Item) {
  if (Item == nullptr && GetCount() > 0 && !dynamic_cast<TColumn*>(TCollection::GetItem(GetCount() - 1))) return;
  grid_->LayoutChanged();
}

// ==== TBookmarkList ==============================================================================

TDataSet* TBookmarkList::GetDataSet() const { return grid_->GetActiveDataSet(); }

const TBookmark& TBookmarkList::GetItems(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return items_[size_t(Index)];
}

bool TBookmarkList::Find(const TBookmark& Item, Integer& Index) const {
  TDataSet* ds = GetDataSet();
  auto it = std::lower_bound(items_.begin(), items_.end(), Item,
                             [ds](const TBookmark& a, const TBookmark& b) { return ds->CompareBookmarks(a, b) < 0; });
  Index = Integer(it - items_.begin());
  return it != items_.end() && ds->CompareBookmarks(*it, Item) == 0;
}

Integer TBookmarkList::IndexOf(const TBookmark& Item) const {
  Integer index = -1;
  return GetDataSet() && Find(Item, index) ? index : -1;
}

bool TBookmarkList::GetCurrentRowSelected() const {
  TDataSet* ds = GetDataSet();
  Integer index = -1;
  return ds && !ds->IsEmpty() && Find(ds->GetBookmark(), index);
}

void TBookmarkList::SetCurrentRowSelected(bool Value) {
  TDataSet* ds = GetDataSet();
  if (!ds || ds->IsEmpty()) return;
  TBookmark current = ds->GetBookmark();
  Integer index = -1;
  bool found = Find(current, index);
  if (found == Value) return;
  if (Value)
    items_.insert(items_.begin() + index, current);
  else
    items_.erase(items_.begin() + index);
  grid_->InvalidateRow(grid_->GetRow());
}

void TBookmarkList::Clear() {
  if (items_.empty()) return;
  items_.clear();
  grid_->Invalidate();
}

void TBookmarkList::Delete() {
  TDataSet* ds = GetDataSet();
  if (!ds) return;
  ds->DisableControls();
  {
    auto enableControls = OnFailure([&] {
      ds->EnableControls();
      Refresh();
    });
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
      if (!ds->BookmarkValid(*it)) continue;
      ds->GotoBookmark(*it);
      ds->Delete();
    }
  }
  ds->EnableControls();
  Clear();
}

bool TBookmarkList::Refresh() {
  TDataSet* ds = GetDataSet();
  size_t before = items_.size();
  std::erase_if(items_, [ds](const TBookmark& b) { return !ds || !ds->BookmarkValid(b); });
  if (items_.size() != before) grid_->Invalidate();
  return items_.size() != before;
}

// ==== TGridDataLink ==============================================================================

void TGridDataLink::ActiveChanged() { grid_->LinkActive(GetActive()); }
void TGridDataLink::DataSetChanged() { grid_->DataChanged(); }
void TGridDataLink::DataSetScrolled(Integer Distance) { grid_->Scrolled(Distance); }
void TGridDataLink::EditingChanged() { grid_->EditingChanged(); }
void TGridDataLink::LayoutChanged() {
  grid_->LayoutChanged();
  TDataLink::LayoutChanged();
}
void TGridDataLink::RecordChanged(TField* Field) { grid_->RecordChanged(Field); }
void TGridDataLink::UpdateData() { grid_->UpdateData(); }

// ==== TCustomDBGrid: construction, properties, layout ============================================

TCustomDBGrid::TCustomDBGrid(TComponent* AOwner)
    : TDataLinkControl(AOwner, std::make_unique<TGridDataLink>(this)), titleFont_(std::make_unique<TFont>()) {
  columns_.reset(CreateColumns());
  titleFont_->Assign(GetFont());
  titleFont_->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { Invalidate(); }));
  SetBounds(GetLeft(), GetTop(), 320, 120);
  LayoutChanged();
}

TCustomDBGrid::~TCustomDBGrid() = default;

// The link says goodbye while the grid and its editor are still whole.
void TCustomDBGrid::BeforeDestruction() {
  ++layoutLock_;
  TDataLinkControl::BeforeDestruction();
}

void TCustomDBGrid::DescribeMessages(TMessageMapBuilder<TCustomDBGrid>& M) { M.On<&TCustomDBGrid::WMSize>(WM_SIZE); }

TDBGridColumns* TCustomDBGrid::CreateColumns() { return new TDBGridColumns(this, TColumn::StaticClass()); }

void TCustomDBGrid::Loaded() {
  TCustomGrid::Loaded();
  LayoutChanged();
}

void TCustomDBGrid::CreateWnd() {
  TCustomGrid::CreateWnd();
  UpdateRowCount();
  UpdateActive();
  UpdateScrollBars();
}

TDataSet* TCustomDBGrid::GetActiveDataSet() const {
  return GetDataLink()->GetActive() ? GetDataLink()->GetDataSet() : nullptr;
}

void TCustomDBGrid::SetOptions(TDBGridOptions Value) {
  if (Value == dbOptions_) return;
  Integer selected = GetSelectedIndex();
  dbOptions_ = Value;
  if (!Value.Contains(dgMultiSelect)) selectedRows_.Clear();
  LayoutChanged();
  if (selected >= 0) SetSelectedIndex(selected);
}

void TCustomDBGrid::SetReadOnly(bool Value) {
  if (Value == readOnly_) return;
  readOnly_ = Value;
  if (Value) CancelEdit();
}

TColumn* TCustomDBGrid::ColumnAt(Integer GridCol) const {
  Integer index = GridCol - GetIndicatorOffset();
  return index >= 0 && index < columns_->GetCount() ? columns_->GetItem(index) : nullptr;
}

// Default columns follow the dataset's visible fields; they are made again only when those
// fields changed, so column objects stay put while the layout is merely refreshed.
bool TCustomDBGrid::HasStaleDefaultColumns() const {
  TDataSet* ds = GetActiveDataSet();
  std::vector<String> names;
  if (ds)
    for (Integer i = 0; i < ds->GetFields().GetCount(); ++i)
      if (ds->GetFields()[i]->GetVisible()) names.push_back(ds->GetFields()[i]->GetFieldName());
  if (Integer(names.size()) != columns_->GetCount()) return true;
  for (size_t i = 0; i < names.size(); ++i)
    if (columns_->GetItem(Integer(i))->GetFieldName() != names[i]) return true;
  return false;
}

void TCustomDBGrid::UpdateBaseOptions() {
  TGridOptions o{goDrawFocusSelected};
  if (dbOptions_.Contains(dgColLines)) o << goFixedVertLine << goVertLine;
  if (dbOptions_.Contains(dgRowLines)) o << goFixedHorzLine << goHorzLine;
  if (dbOptions_.Contains(dgColumnResize)) o << goColSizing << goColMoving;
  if (dbOptions_.Contains(dgTabs)) o << goTabs;
  if (dbOptions_.Contains(dgRowSelect)) {
    o << goRowSelect;
  } else {
    if (dbOptions_.Contains(dgEditing)) o << goEditing;
    if (dbOptions_.Contains(dgAlwaysShowEditor)) o << goAlwaysShowEditor;
  }
  TCustomGrid::SetOptions(o);
}

Integer TCustomDBGrid::GetDefaultRowHeightForFont() { return ScreenTextExtent(GetFont(), "Wg").cy + 3; }

void TCustomDBGrid::LayoutChanged() {
  if (layoutLock_ > 0 || GetComponentState().Contains(csLoading)) return;
  // Nested layout work: the changes it makes do not start it again.
  auto lock = SaveAndRestore(layoutLock_, layoutLock_ + 1);
  if (columns_->GetState() == csDefault && HasStaleDefaultColumns()) columns_->RebuildColumns();
  UpdateBaseOptions();
  Integer indicator = GetIndicatorOffset(), title = GetTitleOffset();
  SetFixedCols(0);
  SetFixedRows(0);
  SetColCount(indicator + std::max<Integer>(1, columns_->GetCount()));
  SetRowCount(title + 1);
  SetFixedCols(indicator);
  SetFixedRows(title);
  SetDefaultRowHeight(GetDefaultRowHeightForFont());
  if (indicator) SetColWidths(0, kIndicatorWidth);
  for (Integer i = 0; i < columns_->GetCount(); ++i) {
    TColumn* c = columns_->GetItem(i);
    SetColWidths(indicator + i, c->GetVisible() ? c->GetWidth() : -1);
  }
  UpdateRowCount();
  UpdateActive();
  Invalidate();
  UpdateScrollBars();
}

void TCustomDBGrid::ColWidthsChanged() {
  if (layoutLock_ == 0) {
    auto lock = SaveAndRestore(layoutLock_, layoutLock_ + 1);
    for (Integer i = 0; i < columns_->GetCount(); ++i) {
      Integer w = GetColWidths(GetIndicatorOffset() + i);
      TColumn* c = columns_->GetItem(i);
      if (w >= 0 && w != c->GetWidth()) c->SetWidth(w);
    }
  }
  TCustomGrid::ColWidthsChanged();
}

void TCustomDBGrid::UpdateRowCount() {
  Integer rows = 1;
  if (GetDataLink()->GetActive()) {
    GetDataLink()->SetBufferCount(GetRowsThatFit());
    rows = std::max<Integer>(1, GetDataLink()->GetRecordCount());
  }
  SetRowCount(GetTitleOffset() + rows);
}

// The current row follows the dataset's current record.
void TCustomDBGrid::UpdateActive() {
  if (!GetDataLink()->GetActive()) return;
  Integer row = GetTitleOffset() + GetDataLink()->GetActiveRecord();
  if (row != GetRow() && row < GetRowCount()) MoveColRow(GetCol(), row, true, false);
}

void TCustomDBGrid::WMSize(TMessage& Message) {
  TCustomGrid::WMSize(Message);
  UpdateRowCount();
  UpdateActive();
  UpdateScrollBars();
}

// ==== fields and columns =========================================================================

Integer TCustomDBGrid::GetFieldCount() const {
  Integer n = 0;
  for (Integer i = 0; i < columns_->GetCount(); ++i)
    if (columns_->GetItem(i)->GetVisible() && columns_->GetItem(i)->GetField()) ++n;
  return n;
}

TField* TCustomDBGrid::GetFields(Integer Index) const {
  for (Integer i = 0, n = 0; i < columns_->GetCount(); ++i) {
    TColumn* c = columns_->GetItem(i);
    if (!c->GetVisible()) continue;
    // A column finds its field by name: once per column.
    TField* field = c->GetField();
    if (field && n++ == Index) return field;
  }
  throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

Integer TCustomDBGrid::GetSelectedIndex() const {
  Integer index = GetCol() - GetIndicatorOffset();
  return index >= 0 && index < columns_->GetCount() ? index : -1;
}

void TCustomDBGrid::SetSelectedIndex(Integer Value) {
  if (Value < 0 || Value >= columns_->GetCount())
    throw EListError("List index out of bounds (" + std::to_string(Value) + ")");
  MoveColRow(Value + GetIndicatorOffset(), GetRow(), true, true);
}

TField* TCustomDBGrid::GetSelectedField() const {
  TColumn* c = ColumnAt(GetCol());
  return c ? c->GetField() : nullptr;
}

void TCustomDBGrid::SetSelectedField(TField* Value) {
  for (Integer i = 0; i < columns_->GetCount(); ++i)
    if (columns_->GetItem(i)->GetField() == Value && columns_->GetItem(i)->GetVisible()) return SetSelectedIndex(i);
}

// ==== what the data link reports =================================================================

void TCustomDBGrid::LinkActive(bool Value) {
  if (!Value) selectedRows_.Clear();
  LayoutChanged();
}

void TCustomDBGrid::DataChanged() {
  UpdateRowCount();
  UpdateActive();
  Invalidate();
  UpdateScrollBars();
}

void TCustomDBGrid::Scrolled(Integer Distance) {
  UpdateActive();
  Invalidate();
  UpdateScrollBars();
}

void TCustomDBGrid::EditingChanged() {
  if (GetIndicatorOffset()) InvalidateCell(0, GetRow());
  if (!GetDataLink()->GetEditing() && !dbOptions_.Contains(dgAlwaysShowEditor)) CancelEdit();
}

void TCustomDBGrid::RecordChanged(TField* Field) {
  InvalidateRow(GetRow());
  Grids::TInplaceEdit* editor = GetInplaceEditor();
  if (!GetEditorMode() || editor->GetModified()) return;
  TField* selected = GetSelectedField();
  if (selected && (!Field || Field == selected)) {
    editor->SetText(selected->GetText());
    editor->SetModified(false);
  }
}

void TCustomDBGrid::UpdateData() { UpdateText(); }

// ==== painting ===================================================================================

void TCustomDBGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  Integer dataRow = ARow - GetTitleOffset();
  if (dataRow < 0) {
    if (TColumn* c = ColumnAt(ACol)) DrawTitleCell(c, ARect);
  } else if (ACol < GetIndicatorOffset()) {
    DrawIndicatorCell(dataRow, ARect);
  } else {
    DrawDataCell(ACol, dataRow, ARect, AState);
  }
}

// A column's title and its cells are painted over their whole rectangle (WriteText fills it with
// the text's background; a cell with no record under it is filled in the column's colour); the
// indicator is not.
bool TCustomDBGrid::IsCellOpaque(Integer ACol, Integer ARow) {
  Integer dataRow = ARow - GetTitleOffset();
  if (dataRow < 0) return ColumnAt(ACol) != nullptr;
  return ACol >= GetIndicatorOffset() && ColumnAt(ACol) && GetDataLink()->GetActive();
}

void TCustomDBGrid::WriteText(const TRect& Rect, const String& Text, TAlignment Alignment) {
  TCanvas* canvas = GetCanvas();
  Integer x = Rect.Left + 2;
  if (Alignment != taLeftJustify) {
    Integer w = canvas->TextWidth(Text);
    x = Alignment == taRightJustify ? Rect.Right - w - 3 : Rect.Left + (Rect.GetWidth() - w) / 2;
  }
  canvas->TextRect(Rect, x, Rect.Top + 2, Text);
}

void TCustomDBGrid::DrawTitleCell(TColumn* Column, const TRect& Rect) {
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(Column->GetTitle()->GetColor());
  canvas->SetFont(Column->GetTitle()->GetFont());
  WriteText(Rect, Column->GetTitle()->GetCaption(), Column->GetTitle()->GetAlignment());
}

// The current record's mark: a triangle while browsing, an I-beam while editing, an asterisk while
// inserting; chosen records (dgMultiSelect) carry a dot.
void TCustomDBGrid::DrawIndicatorCell(Integer DataRow, const TRect& Rect) {
  if (!GetDataLink()->GetActive() || DataRow >= GetDataLink()->GetRecordCount()) return;
  TCanvas* canvas = GetCanvas();
  HDC dc = canvas->GetHandle();
  HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
  Integer cx = (Rect.Left + Rect.Right) / 2, cy = (Rect.Top + Rect.Bottom) / 2;
  bool chosen = false;
  {
    auto at = ShowWindowRecord(GetDataLink(), DataRow);
    chosen = IsRowMultiSelected();
  }
  if (DataRow != GetDataLink()->GetActiveRecord()) {
    if (chosen) {
      RECT dot{cx - 2, cy - 2, cx + 2, cy + 2};
      FillRect(dc, &dot, black);
    }
    return;
  }
  switch (GetDataLink()->GetDataSet()->GetState()) {
    case dsEdit:
      for (RECT r : {RECT{cx - 2, cy - 5, cx + 3, cy - 4}, RECT{cx, cy - 5, cx + 1, cy + 5},
                     RECT{cx - 2, cy + 4, cx + 3, cy + 5}})
        FillRect(dc, &r, black);
      break;
    case dsInsert:
      for (RECT r : {RECT{cx - 3, cy, cx + 4, cy + 1}, RECT{cx, cy - 3, cx + 1, cy + 4},
                     RECT{cx - 2, cy - 2, cx - 1, cy - 1}, RECT{cx + 2, cy - 2, cx + 3, cy - 1},
                     RECT{cx - 2, cy + 2, cx - 1, cy + 3}, RECT{cx + 2, cy + 2, cx + 3, cy + 3}})
        FillRect(dc, &r, black);
      break;
    default:
      for (Integer i = 0; i < 4; ++i) {
        RECT r{cx - 2 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i};
        FillRect(dc, &r, black);
      }
      break;
  }
}

bool TCustomDBGrid::IsRowMultiSelected() const {
  return dbOptions_.Contains(dgMultiSelect) && selectedRows_.GetCount() > 0 && selectedRows_.GetCurrentRowSelected();
}

bool TCustomDBGrid::HasFocus() { return Focused() || (GetInplaceEditor() && GetInplaceEditor()->Focused()); }

void TCustomDBGrid::DrawDataCell(Integer ACol, Integer DataRow, const TRect& Rect, TGridDrawState State) {
  TColumn* column = ColumnAt(ACol);
  if (!column || !GetDataLink()->GetActive()) return;
  TCanvas* canvas = GetCanvas();
  // The row an empty dataset still shows holds no record: nothing is selected in it.
  if (DataRow >= GetDataLink()->GetRecordCount()) {
    canvas->GetBrush()->SetColor(column->GetColor());
    canvas->FillRect(Rect);
    return;
  }
  auto at = ShowWindowRecord(GetDataLink(), DataRow);
  // The cell's painting has just given the canvas the grid's font, which is the column's unless it
  // has one of its own; only the colour may have become the selection's since.
  if (column->GetAssignedValues().Contains(cvFont))
    canvas->SetFont(column->GetFont());
  else
    canvas->GetFont()->SetColor(GetFont()->GetColor());
  canvas->GetBrush()->SetColor(column->GetColor());
  bool highlight = (State.Contains(gdSelected) && (HasFocus() || dbOptions_.Contains(dgAlwaysShowSelection))) ||
                   IsRowMultiSelected();
  if (highlight) {
    canvas->GetBrush()->SetColor(clHighlight);
    canvas->GetFont()->SetColor(clHighlightText);
  }
  if (GetDefaultDrawing()) DefaultDrawColumnCell(Rect, ACol - GetIndicatorOffset(), column, State);
  DrawColumnCell(Rect, ACol - GetIndicatorOffset(), column, State);
}

void TCustomDBGrid::DrawColumnCell(const TRect& Rect, Integer DataCol, TColumn* Column, TGridDrawState State) {
  if (onDrawDataCell_ && columns_->GetState() == csDefault && Column->GetField())
    onDrawDataCell_(this, Rect, Column->GetField(), State);
  if (onDrawColumnCell_) onDrawColumnCell_(this, Rect, DataCol, Column, State);
}

void TCustomDBGrid::DefaultDrawColumnCell(const TRect& Rect, Integer DataCol, TColumn* Column, TGridDrawState State) {
  TField* f = Column->GetField();
  WriteText(Rect, f ? f->GetDisplayText() : String(), Column->GetAlignmentFor(f));
}

void TCustomDBGrid::DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State) {
  WriteText(Rect, Field ? Field->GetDisplayText() : String(), Field ? Field->GetAlignment() : taLeftJustify);
}

// ==== scroll bar and wheel =======================================================================

// The bar shows the current record among all of them.
void TCustomDBGrid::UpdateVertScrollBar() {
  TDataSet* ds = GetActiveDataSet();
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = ds ? std::max<Integer>(0, ds->GetRecordCount() - 1) : 0;
  si.nPage = 0;
  si.nPos = ds ? std::max<Integer>(0, ds->GetRecNo() - 1) : 0;
  SetScrollInfo(GetHandle(), SB_VERT, &si, TRUE);
}

void TCustomDBGrid::VertScroll(Integer Code, Integer Pos) {
  TDataSet* ds = GetActiveDataSet();
  if (!ds) return;
  Integer page = std::max<Integer>(1, GetDataLink()->GetBufferCount());
  switch (Code) {
    case SB_LINEUP: GetDataLink()->MoveBy(-1); break;
    case SB_LINEDOWN: GetDataLink()->MoveBy(1); break;
    case SB_PAGEUP: GetDataLink()->MoveBy(-page); break;
    case SB_PAGEDOWN: GetDataLink()->MoveBy(page); break;
    case SB_TOP: ds->First(); break;
    case SB_BOTTOM: ds->Last(); break;
    case SB_THUMBPOSITION: ds->SetRecNo(Pos + 1); break;
    default: break;
  }
}

bool TCustomDBGrid::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  if (GetDataLink()->GetActive()) GetDataLink()->MoveBy(1);
  return true;
}

bool TCustomDBGrid::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (GetDataLink()->GetActive()) GetDataLink()->MoveBy(-1);
  return true;
}

// ==== keyboard ===================================================================================

bool TCustomDBGrid::CanModifyData() const {
  TDataSet* ds = GetActiveDataSet();
  return ds && !readOnly_ && !GetDataLink()->GetReadOnly() && ds->GetCanModify();
}

void TCustomDBGrid::MoveUp() {
  TDataSet* ds = GetDataLink()->GetDataSet();
  bool editorChanged = GetEditorMode() && GetInplaceEditor()->GetModified();
  if (ds->GetState() == dsInsert && !ds->GetModified() && !editorChanged) {
    CancelEditing();
    return;
  }
  GetDataLink()->MoveBy(-1);
}

void TCustomDBGrid::MoveDown() {
  TDataSet* ds = GetDataLink()->GetDataSet();
  bool editorChanged = GetEditorMode() && GetInplaceEditor()->GetModified();
  if (ds->GetState() == dsInsert && !ds->GetModified() && !editorChanged) return;
  Integer moved = GetDataLink()->MoveBy(1);
  // A handler of the move may have freed the dataset: the link has let go of it then.
  if (moved == 0 && GetDataLink()->GetActive() && ds->GetEof() && dbOptions_.Contains(dgEditing) && CanModifyData())
    ds->Append();
}

void TCustomDBGrid::TabTo(bool Forward) {
  Integer step = Forward ? 1 : -1;
  Integer next = NextShownCol(GetCol(), step);
  if (next < 0 && GetDataLink()->MoveBy(step) != 0)
    next = Forward ? NextShownCol(GetFixedCols() - 1, 1) : NextShownCol(GetColCount(), -1);
  if (next >= 0) MoveColRow(next, GetRow(), true, true);
}

void TCustomDBGrid::DeleteCurrent() {
  TDataSet* ds = GetActiveDataSet();
  if (!CanModifyData() || ds->IsEmpty()) return;
  if (dbOptions_.Contains(dgConfirmDelete) &&
      Application->MessageBox("Delete record?", "Confirm", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  CancelEdit();
  ds->Delete();
}

void TCustomDBGrid::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key == 0 || !GetDataLink()->GetActive()) return;
  TDataSet* ds = GetDataLink()->GetDataSet();
  bool ctrl = Shift.Contains(ssCtrl);
  Integer page = std::max<Integer>(1, GetDataLink()->GetBufferCount());
  switch (Key) {
    case VK_UP: MoveUp(); break;
    case VK_DOWN: MoveDown(); break;
    case VK_PRIOR: GetDataLink()->MoveBy(-page); break;
    case VK_NEXT: GetDataLink()->MoveBy(page); break;
    case VK_HOME:
      if (ctrl)
        ds->First();
      else if (Integer c = NextShownCol(GetFixedCols() - 1, 1); c >= 0)
        MoveColRow(c, GetRow(), true, true);
      break;
    case VK_END:
      if (ctrl)
        ds->Last();
      else if (Integer c = NextShownCol(GetColCount(), -1); c >= 0)
        MoveColRow(c, GetRow(), true, true);
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      Integer step = Key == VK_LEFT ? -1 : 1;
      if (dbOptions_.Contains(dgRowSelect))
        SetLeftCol(GetLeftCol() + step);
      else if (Integer c = NextShownCol(GetCol(), step); c >= 0)
        MoveColRow(c, GetRow(), true, true);
      break;
    }
    case VK_TAB:
      if (dbOptions_.Contains(dgTabs) && !ctrl) TabTo(!Shift.Contains(ssShift));
      break;
    case VK_INSERT:
      if (!ctrl && !Shift.Contains(ssShift) && dbOptions_.Contains(dgEditing) && CanModifyData()) ds->Insert();
      break;
    case VK_DELETE:
      if (ctrl) DeleteCurrent();
      break;
    case VK_F2: SetEditorMode(true); break;
    default: return;
  }
  Key = 0;
}

void TCustomDBGrid::CommitEditor() {
  UpdateText();
  if (!dbOptions_.Contains(dgAlwaysShowEditor)) CancelEdit();
}

void TCustomDBGrid::CancelEditing() {
  CancelEdit();
  TDataSet* ds = GetActiveDataSet();
  if (ds && (ds->GetState() == dsEdit || ds->GetState() == dsInsert)) ds->Cancel();
}

void TCustomDBGrid::KeyPress(WideChar& Key) {
  TWinControl::KeyPress(Key);
  if (Key == 0 || !GetDataLink()->GetActive()) return;
  TDataSet* ds = GetDataLink()->GetDataSet();
  if (Key == u'\r') {
    if (GetEditorMode()) {
      CommitEditor();
      if ((ds->GetState() == dsEdit || ds->GetState() == dsInsert) && ds->GetModified()) ds->Post();
    } else if (dbOptions_.Contains(dgEditing)) {
      ShowEditor();
    }
    Key = 0;
  } else if (Key == 27) {
    CancelEditing();
    Key = 0;
  } else if (Key >= 32 && !GetEditorMode() && CanEditShow() && CanEditAcceptKey(Key) && CanEditModify()) {
    ShowEditorChar(Key);
    Key = 0;
  }
}

void TCustomDBGrid::DoExit() {
  TDataSet* ds = GetActiveDataSet();
  bool editorChanged = GetEditorMode() && GetInplaceEditor()->GetModified();
  if (dbOptions_.Contains(dgCancelOnExit) && ds && ds->GetState() == dsInsert && !ds->GetModified() && !editorChanged)
    CancelEditing();
  TCustomGrid::DoExit();
}

// ==== mouse ======================================================================================

void TCustomDBGrid::MoveToRecord(Integer DataRow) {
  Integer distance = DataRow - GetDataLink()->GetActiveRecord();
  if (distance != 0) GetDataLink()->MoveBy(distance);
}

// Ctrl+click chooses or drops a record, Shift+click chooses every record from the last one clicked,
// a plain click drops the choice. A scroll handler may free the dataset on the way: the choosing
// ends there.
void TCustomDBGrid::ClickSelect(TShiftState Shift) {
  TDataSet* ds = GetDataLink()->GetDataSet();
  if (Shift.Contains(ssCtrl)) {
    selectedRows_.SetCurrentRowSelected(!selectedRows_.GetCurrentRowSelected());
  } else if (Shift.Contains(ssShift) && ds->BookmarkValid(anchorBookmark_)) {
    TBookmark target = ds->GetBookmark();
    Integer step = ds->CompareBookmarks(anchorBookmark_, target) <= 0 ? 1 : -1;
    TComponentLife life(ds);
    ds->DisableControls();
    auto enableControls = Finally([&] {
      if (life.IsAlive()) ds->EnableControls();
    });
    ds->GotoBookmark(anchorBookmark_);
    while (life.IsAlive()) {
      selectedRows_.SetCurrentRowSelected(true);
      if (ds->CompareBookmarks(ds->GetBookmark(), target) == 0 || ds->MoveBy(step) == 0) break;
    }
    if (!life.IsAlive()) return;
    ds->GotoBookmark(target);
    if (!life.IsAlive()) return;
  } else {
    selectedRows_.Clear();
  }
  if (!Shift.Contains(ssShift)) anchorBookmark_ = ds->GetBookmark();
}

void TCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGridCoord cell = MouseCoord(X, Y);
  downCell_ = cell;
  editOnUp_ = false;
  Integer dataRow = cell.Y - GetTitleOffset();
  bool active = GetDataLink()->GetActive();
  if (Button != mbLeft || Shift.Contains(ssDouble) || !active || cell.X < 0 || dataRow < 0) {
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    return;
  }
  auto* list = dynamic_cast<TInplaceEditList*>(GetInplaceEditor());
  if (list && GetEditorMode() && PtInRect(list->GetButtonRect(), TPoint{X, Y})) {
    list->ButtonClick();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    return;
  }
  if (!Focused() && !HasFocus() && CanFocus()) SetFocus();
  bool sameCell = cell.X == GetCol() && cell.Y == GetRow();
  MoveToRecord(dataRow);
  // A handler of the move may have freed the dataset: the link has let go of it then.
  if (dbOptions_.Contains(dgMultiSelect) && GetDataLink()->GetActive()) ClickSelect(Shift);
  if (cell.X >= GetIndicatorOffset()) MoveColRow(cell.X, GetRow(), true, true);
  editOnUp_ = sameCell && dbOptions_.Contains(dgEditing);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TGridState state = FGridState;
  TGridCoord cell = MouseCoord(X, Y);
  bool editOnUp = editOnUp_;
  editOnUp_ = false;
  TCustomGrid::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || state == gsColSizing || !(cell == downCell_) || cell.X < GetIndicatorOffset()) return;
  TColumn* column = ColumnAt(cell.X);
  if (!column) return;
  if (cell.Y < GetTitleOffset()) {
    TitleClick(column);
    return;
  }
  if (editOnUp) ShowEditor();
  CellClick(column);
}

void TCustomDBGrid::CellClick(TColumn* Column) {
  if (onCellClick_) onCellClick_(Column);
}

void TCustomDBGrid::TitleClick(TColumn* Column) {
  if (onTitleClick_) onTitleClick_(Column);
}

void TCustomDBGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
  Integer offset = GetIndicatorOffset();
  {
    auto lock = SaveAndRestore(layoutLock_, layoutLock_ + 1);
    columns_->GetItem(FromIndex - offset)->SetIndex(ToIndex - offset);
  }
  LayoutChanged();
  if (onColumnMoved_) onColumnMoved_(this, FromIndex - offset, ToIndex - offset);
}

bool TCustomDBGrid::SelectCell(Integer ACol, Integer ARow) {
  if (!TCustomGrid::SelectCell(ACol, ARow)) return false;
  if (ACol != GetCol() && onColExit_) onColExit_(this);
  return true;
}

void TCustomDBGrid::CurrentMoved(const TGridCoord& Old) {
  if (Old.X != GetCol() && onColEnter_) onColEnter_(this);
}

// ==== editing ====================================================================================

bool TCustomDBGrid::CanEditShow() {
  return TCustomGrid::CanEditShow() && GetDataLink()->GetActive() && GetSelectedField();
}

// A character the selected field refuses (a letter in a number) is not typed.
bool TCustomDBGrid::CanEditAcceptKey(WideChar Key) {
  TField* field = GetSelectedField();
  return field && field->IsValidChar(Key);
}

bool TCustomDBGrid::CanEditModify() {
  if (!dbOptions_.Contains(dgEditing) || !CanModifyData()) return false;
  TColumn* column = ColumnAt(GetCol());
  TField* field = column ? column->GetField() : nullptr;
  if (!field || column->GetReadOnly() || !field->CanModify()) return false;
  return GetDataLink()->Edit();
}

String TCustomDBGrid::GetEditText(Integer ACol, Integer ARow) {
  TColumn* column = ColumnAt(ACol);
  TField* field = column && GetDataLink()->GetActive() ? column->GetField() : nullptr;
  return field ? field->GetText() : String();
}

void TCustomDBGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
  TColumn* column = ColumnAt(ACol);
  TField* field = column ? column->GetField() : nullptr;
  if (field && GetDataLink()->GetEditing()) field->SetText(Value);
}

Grids::TInplaceEdit* TCustomDBGrid::CreateEditor() { return new TInplaceEditList(this); }

void TCustomDBGrid::UpdateEditor(Grids::TInplaceEdit* Editor) {
  auto* list = dynamic_cast<TInplaceEditList*>(Editor);
  TColumn* column = ColumnAt(GetCol());
  if (!list || !column) return;
  list->SetDropDownRows(column->GetDropDownRows());
  if (column->GetButtonStyle() == TColumnButtonStyle::cbsEllipsis) {
    list->SetEditStyle(esEllipsis);
  } else if (column->GetButtonStyle() == TColumnButtonStyle::cbsAuto && column->GetPickList()->GetCount() > 0) {
    list->GetPickList()->Assign(column->GetPickList());
    list->SetEditStyle(esPickList);
  }
}

void TCustomDBGrid::EditButtonClick() {
  if (onEditButtonClick_) onEditButtonClick_(this);
}

// ==== TDBGrid ====================================================================================

void TDBGrid::DescribePublished(TPublishedInfo& P) {
  P.Property("Columns", &TDBGrid::GetColumns, &TDBGrid::SetColumns).Stored([](TDBGrid* g) {
    return g->GetColumns()->GetState() == csCustomized;
  });
  P.Property("DataSource", &TDBGrid::GetDataSource, &TDBGrid::SetDataSource);
  P.Property("Options", &TDBGrid::GetOptions, &TDBGrid::SetOptions)
      .Default(TDBGridOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                              dgConfirmDelete, dgCancelOnExit});
  P.Property("ReadOnly", &TDBGrid::GetReadOnly, &TDBGrid::SetReadOnly).Default(false);
  P.Property("TitleFont", &TDBGrid::GetTitleFont, &TDBGrid::SetTitleFont);
  P.Event("OnCellClick", &TDBGrid::GetOnCellClick, &TDBGrid::SetOnCellClick);
  P.Event("OnColEnter", &TDBGrid::GetOnColEnter, &TDBGrid::SetOnColEnter);
  P.Event("OnColExit", &TDBGrid::GetOnColExit, &TDBGrid::SetOnColExit);
  P.Event("OnColumnMoved", &TDBGrid::GetOnColumnMoved, &TDBGrid::SetOnColumnMoved);
  P.Event("OnDrawColumnCell", &TDBGrid::GetOnDrawColumnCell, &TDBGrid::SetOnDrawColumnCell);
  P.Event("OnDrawDataCell", &TDBGrid::GetOnDrawDataCell, &TDBGrid::SetOnDrawDataCell);
  P.Event("OnEditButtonClick", &TDBGrid::GetOnEditButtonClick, &TDBGrid::SetOnEditButtonClick);
  P.Event("OnTitleClick", &TDBGrid::GetOnTitleClick, &TDBGrid::SetOnTitleClick);
}

void RegisterGridClasses() {
  RegisterClasses(
      {TDrawGrid::StaticClass(), TStringGrid::StaticClass(), TDBGrid::StaticClass(), TColumn::StaticClass()});
}
