// The painting services the cell painters share: which cells are raised, the highlight colours of
// current and selected rows, and the texts of footer cells from the footers' aggregates.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubDataLink.h"
#include "platform/rtl/Format.h"

namespace {

bool IsIntegerKind(TFieldType Type) {
  return Type == ftSmallint || Type == ftInteger || Type == ftWord || Type == ftAutoInc || Type == ftLargeint;
}

// A sum or an average of Field, as the field's type shows numbers.
String AggregateText(TColumnFooterWub* Footer, TField* Field, Currency Value) {
  const String& own = Footer->GetDisplayFormat();
  const String& fieldFormat = Field->GetDisplayFormat();
  TFieldType type = Field->GetDataType();
  auto* floatField = dynamic_cast<TFloatField*>(Field);
  bool currencyField = floatField && floatField->GetCurrencyFormat();
  if (IsIntegerKind(type)) {
    if (!own.empty()) return FormatFloat(own, Value.ToDouble());
    if (!fieldFormat.empty()) return FormatFloat(fieldFormat, Value.ToDouble());
    return IntToStr(int64_t(Value.ToDouble()));
  }
  if (type == ftFloat || type == ftCurrency) {
    if (!own.empty()) return FormatFloat(own, Value.ToDouble());
    if (!fieldFormat.empty()) return FormatFloat(fieldFormat, Value.ToDouble());
    if (currencyField) return FloatToStrF(Value.ToDouble(), ffCurrency, 15, FormatSettings.CurrencyDecimals);
    return FloatToStrF(Value.ToDouble(), ffGeneral, floatField ? floatField->GetPrecision() : 15, 0);
  }
  if (type == ftBCD || type == ftFMTBcd) {
    if (!own.empty()) return FormatFloat(own, Value.ToDouble());
    if (!fieldFormat.empty()) return FormatCurr(fieldFormat, Value);
    if (currencyField) return CurrToStrF(Value, ffCurrency, FormatSettings.CurrencyDecimals);
    return CurrToStrF(Value, ffGeneral, 0);
  }
  return "0";
}

}  // namespace

String TCustomDBGridWub::FooterValueText(Integer FooterIndex, TColumnWub* Column) {
  TColumnFooterWub* footer = Column->FooterOfRow(FooterIndex);
  switch (footer->GetValueType()) {
    case fvtNon: return String();
    case fvtSum:  // with fvtAvg
    case fvtAvg: {
      String fieldName = footer->GetFieldName().empty() ? Column->GetFieldName() : footer->GetFieldName();
      TDataSet* dataSet = dataLink_->GetDataSet();
      TField* field = dataSet ? dataSet->FindField(fieldName) : nullptr;
      TDBSum* sum = sumList_->GetSumCollection()->FindSum(footer->GetValueType() == fvtSum ? goSum : goAvg, fieldName);
      if (!field || !sum) return "0";
      return AggregateText(footer, field, sum->GetTotal());
    }
    case fvtCount: {
      TDBSum* sum = sumList_->GetSumCollection()->FindSum(goCount, String());
      double count = sum ? sum->GetTotal().ToDouble() : 0;
      return footer->GetDisplayFormat().empty() ? FloatToStr(count) : FormatFloat(footer->GetDisplayFormat(), count);
    }
    case fvtFieldValue: {
      TDataSet* dataSet = dataLink_->GetDataSet();
      TField* field = dataSet && dataSet->GetActive() && !footer->GetFieldName().empty()
                          ? dataSet->FindField(footer->GetFieldName())
                          : nullptr;
      return field ? TColumnWub::FormatFieldValue(field, footer->GetDisplayFormat()) : String();
    }
    case fvtStaticText: return footer->GetValue();
  }
  return String();
}

bool TCustomDBGridWub::IsCell3D(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState State) {
  Integer dataCol = ACol - indicatorOffset_, dataRow = ARow - GetFixedRowCount();
  bool footerRow = ARow >= GetRowCount();
  bool fixed = State.Contains(gdFixed);
  if (fixed && optionsWub_.Contains(dghFixed3D) && (ACol < indicatorOffset_ || ARow < GetTitleRowCount())) return true;
  if (optionsWub_.Contains(dghFooter3D) && footerRowCount_ > 0 && footerRow) return true;
  if (optionsWub_.Contains(dghData3D) && !fixed && !footerRow) return true;
  return optionsWub_.Contains(dghFrozen3D) && dataCol >= 0 && dataRow >= 0 && dataCol < frozenCols_ && !footerRow;
}

bool TCustomDBGridWub::GetHighlightColors(Integer DataRow, TGridDrawState State, TColor& Background, TFont* AFont) {
  if (IsLockedForUpdates()) return false;
  bool focusHighlight = IsGridFocused() && optionsWub_.Contains(dghHighlightFocus);
  bool current = DataRow + GetFixedRowCount() == GetRow();
  bool selected = State.Contains(gdSelected) && (options_.Contains(dgAlwaysShowSelection) || focusHighlight);
  if (!current && !selected) return false;
  if (IsGridFocused()) {
    Background = clHighlight;
    AFont->SetColor(clHighlightText);
  } else if (current) {
    Background = clBtnShadow;
    AFont->SetColor(clHighlightText);
  } else {
    Background = clBtnFace;
  }
  return true;
}
