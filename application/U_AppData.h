#pragma once
// Order numbers and the small dataset routines the screens share.
//
// An order number is today's date as yyyymmdd followed by the order counter, unpadded. The
// counter is the Number of the SysAddNumber row whose Mode is 1 and holds the last committed
// value; order entry peeks at the next value when it starts an order and commits it once the
// order is saved, so an abandoned order uses up no number.

#include "platform/data/ADODB.h"

// Closes DataSet, gives it SQL as its command text, attaches it to Connection and opens it.
// False (and the error dropped) when any step fails.
bool OpenDataSet(TADOConnection* Connection, TCustomADODataSet* DataSet, const String& SQL);
// OpenDataSet on the data module's connection.
bool OpenQuery(TCustomADODataSet* DataSet, const String& SQL);

// Op 0 peeks: the value the next commit will give, changing nothing. Op 1 commits: adds 1 to the
// counter row read (creating the row with 1 when there is none; other rows of the mode stay as
// they are) in a transaction of its own that holds the write lock from the start, and returns the
// value stored, so two workstations committing together never get the same value. Kind is
// accepted and not used: there is one counter. A counter that cannot be read or written raises the
// error met, of the class of its cause (a full disk stays EDatabaseFull), with the counter named
// in its message; one that stands at the largest Integer raises EDatabaseError saying so; either
// stays as it is. Another Op raises EInvalidOperation.
Integer GetAddNumber(Integer Kind, Integer Op);
// GetAddNumber on a given connection (GetAddNumber uses the data module's).
Integer GetAddNumberOn(TADOConnection* Connection, Integer Op);

// The order number for Counter on Day: "20240305" and 7 give "202403057".
String FormatBillNo(TDateTime Day, Integer Counter);
// The order number of today with GetAddNumber(Kind, Op).
String GetBillNo(Integer Kind, Integer Op);

// The 1-based record number of the first row whose field FieldName equals Value or is empty; 0
// when there is none. As any move does, it first posts a row being edited and drops an appended
// row left untouched; then the current row stays as it was. The bound controls follow the
// dataset again afterwards, also when an error ends the walk.
Integer FindEmptyRow(TDataSet* Query, const String& FieldName, const Variant& Value);
