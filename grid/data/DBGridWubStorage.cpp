// The storage interceptors through which stored grid settings restore column widths and the
// column order.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubPanels.h"
#include "platform/rtl/ScopeGuard.h"
#include "grid/base/WubLibVCL.h"
#include "platform/classes/PublishedDescription.h"

VCL_IMPLEMENT_CLASS(TColumnWubPropertyInterceptor)
VCL_IMPLEMENT_CLASS(TColumnsWubPropertyInterceptor)
VCL_IMPLEMENT_CLASS(TDBGridWubIndicatorTitle)

void TColumnWubPropertyInterceptor::DescribePublished(TPublishedInfo& P) {
  P.Property("Width", &TColumnWubPropertyInterceptor::GetWidth, &TColumnWubPropertyInterceptor::SetWidth).Stored(false);
}

TColumnWub* TColumnWubPropertyInterceptor::GetColumn() const { return static_cast<TColumnWub*>(GetSubject()); }

Integer TColumnWubPropertyInterceptor::GetWidth() const { return GetColumn()->GetWidth(); }

// An auto-fitting grid takes a restored width as the width its fitting starts from.
void TColumnWubPropertyInterceptor::SetWidth(Integer Value) {
  TColumnWub* column = GetColumn();
  TCustomDBGridWub* grid = column->GetGrid();
  if (grid && grid->GetAutoFitColWidths()) {
    column->SetAutoFitBaseWidth(Value);
    grid->LayoutChanged();
  } else {
    column->SetWidth(Value);
  }
}

void TColumnsWubPropertyInterceptor::DescribePublished(TPublishedInfo& P) {
  P.Property("ColumnsIndex", &TColumnsWubPropertyInterceptor::GetColumnsIndex,
             &TColumnsWubPropertyInterceptor::SetColumnsIndex);
}

TDBGridColumnsWub* TColumnsWubPropertyInterceptor::GetColumns() const {
  return static_cast<TDBGridColumnsWub*>(GetSubject());
}

// The field names in collection order as comma text: each between double quotes, a quote inside a
// name doubled, so that the text reads back as the same names.
String TColumnsWubPropertyInterceptor::GetColumnsIndex() const {
  TDBGridColumnsWub* columns = GetColumns();
  String text;
  for (Integer i = 0; i < columns->GetCount(); ++i) {
    if (i > 0) text += ",";
    text += '"';
    for (char c : columns->GetItem(i)->GetFieldName()) {
      if (c == '"') text += '"';
      text += c;
    }
    text += '"';
  }
  return text;
}

// Each named column moves to its place in the text; a name no column has is skipped.
void TColumnsWubPropertyInterceptor::SetColumnsIndex(const String& Value) {
  columnsIndex_ = Value;
  TStringList names;
  names.SetCommaText(Value);
  TDBGridColumnsWub* columns = GetColumns();
  columns->BeginUpdate();
  auto restore = Finally([&] { columns->EndUpdate(); });
  for (Integer i = 0; i < names.GetCount() && i < columns->GetCount(); ++i)
    for (Integer c = 0; c < columns->GetCount(); ++c)
      if (LocaleCompareStr(columns->GetItem(c)->GetFieldName(), names.GetStrings(i)) == 0) {
        columns->GetItem(c)->SetIndex(i);
        break;
      }
}

// ==== The indicator title =========================================================================

void TDBGridWubIndicatorTitle::DescribePublished(TPublishedInfo& P) {
  using T = TDBGridWubIndicatorTitle;
  P.Property("DropdownMenu", &T::GetDropdownMenu, &T::SetDropdownMenu);
  P.Property("ShowDropDownSign", &T::GetShowDropDownSign, &T::SetShowDropDownSign).Default(false);
  P.Property("TitleButton", &T::GetTitleButton, &T::SetTitleButton).Default(false);
  P.Property("UseGlobalMenu", &T::GetUseGlobalMenu, &T::SetUseGlobalMenu).Default(true);
}

TPersistent* TDBGridWubIndicatorTitle::GetOwner() const { return grid_; }

void TDBGridWubIndicatorTitle::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TDBGridWubIndicatorTitle*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  dropdownMenu_ = other->dropdownMenu_;
  SetShowDropDownSign(other->showDropDownSign_);
  titleButton_ = other->titleButton_;
  useGlobalMenu_ = other->useGlobalMenu_;
}

void TDBGridWubIndicatorTitle::SetDropdownMenu(TPopupMenu* Value) {
  dropdownMenu_ = Value;
  if (Value && grid_) Value->FreeNotification(grid_);
}

void TDBGridWubIndicatorTitle::SetShowDropDownSign(bool Value) {
  if (Value == showDropDownSign_) return;
  showDropDownSign_ = Value;
  if (grid_ && grid_->HandleAllocated()) grid_->InvalidateCell(0, 0);
}
