#pragma once
// Services the grid centre runs on behalf of a data grid: finding a text in the grid's records.

#include "grid/data/DBGridWub.h"

// Searches the grid's records for Text, from the column bound to FieldName (empty: the current
// column), cell by cell; on a match the grid stands on the record and column found and the answer
// is true, otherwise the grid goes back to where it was.
bool LocateGridText(TCustomDBGridWub* Grid, const String& FieldName, const String& Text, Byte Options,
                    TLocateDirectionWub Direction, TLocateMatchWub Matching);
