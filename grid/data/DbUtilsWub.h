#pragma once
// Services the grid centre runs on behalf of a data grid: finding a text in the grid's records,
// and the dataset filter text of the grid's filter row (the expression language itself is
// DbUtilsWubFilter.h).

#include "grid/data/DBGridWub.h"

// Searches the grid's records for Text, from the column bound to FieldName (empty: the current
// column), cell by cell; on a match the grid stands on the record and column found and the answer
// is true, otherwise the grid goes back to where it was.
bool LocateGridText(TCustomDBGridWub* Grid, const String& FieldName, const String& Text, Byte Options,
                    TLocateDirectionWub Direction, TLocateMatchWub Matching);

// The dataset filter text of every column's filter expression, in column order: each column's
// conditions written by Writer on its filter field name (with UseOrigin the field's Origin, when
// it has one and the column filter names no DataField), an OR pair in parentheses, columns joined
// by " AND ": " [A] = 1 AND ( [B] > 2 OR [B] < 0)". Empty when the grid has no dataset; a
// column without a field or without a condition adds nothing.
void BuildGridFilterText(TCustomDBGridWub* Grid, const TFilterConditionWriterWub& Writer,
                         const TDateValueToFilterTextWub& DateWriter, String& Text, bool LikeSupported, bool UseOrigin);
