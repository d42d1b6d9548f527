#pragma once
// What every part of the dataset model shares: the field types, the database error class and the
// message texts the platform raises with it.

#include <initializer_list>

#include "platform/rtl/System.h"

VELMORA_EXCEPTION(EDatabaseError, Exception)
// What the database engine met, each an error of its own, so that the program can tell the
// operator the cause without reading the engine's (English) text:
// The database file stayed locked by another connection past the wait: the same work may succeed
// when tried again.
VELMORA_EXCEPTION(EDatabaseLocked, EDatabaseError)
// The database file can only be read (a write-protected file, folder or medium): nothing can be
// written.
VELMORA_EXCEPTION(EDatabaseReadOnly, EDatabaseError)
// The database file was moved, renamed or deleted while open (the connection still reads what it
// had opened): nothing can be written until the file is back in its place, and a copy put there in
// its stead is another file, which only a new connection opens.
VELMORA_EXCEPTION(EDatabaseMoved, EDatabaseReadOnly)
// The disk that holds the file written (the database, its journal, a copy) is full.
VELMORA_EXCEPTION(EDatabaseFull, EDatabaseError)
// Reading or writing a file failed on the disk or the network on the way to it.
VELMORA_EXCEPTION(EDatabaseIOError, EDatabaseError)
// The database file is damaged, or is no database at all.
VELMORA_EXCEPTION(EDatabaseDamaged, EDatabaseError)
// The row an edit or a deletion was to write had been changed or deleted by another connection
// since this one read it: nothing was written, and reading the rows again shows what is stored.
VELMORA_EXCEPTION(EDatabaseRowChanged, EDatabaseError)

enum TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd,
  ftFixedWideChar,
  ftWideMemo
};

// Message texts, with the platform's wording.
namespace DBMsg {
inline constexpr const char* FieldNotFound = "Field '%s' not found";
inline constexpr const char* DataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* DataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* NotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* DataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* FieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* FieldRequired = "Field '%s' must have a value";
inline constexpr const char* FieldAccessError = "Cannot access field '%s' as type %s";
inline constexpr const char* FieldRangeError = "%s is not a valid value for field '%s'. The allowed range is %s to %s";
inline constexpr const char* ValueTooLong = "Value of field '%s' is longer than its %s characters";
inline constexpr const char* EmptyDataSet = "Cannot perform this operation on an empty dataset";
inline constexpr const char* InvalidBoolValue = "'%s' is not a valid boolean value for field '%s'";
inline constexpr const char* InvalidDateTime = "'%s' is not a valid date and time";
inline constexpr const char* InvalidBookmark = "Invalid bookmark";
inline constexpr const char* RecordNotFound = "Record not found";
inline constexpr const char* CircularDataLink = "Circular datalinks are not allowed";
inline constexpr const char* ParameterNotFound = "Parameter '%s' not found";
inline constexpr const char* RowNotLocated =
    "Row cannot be located for updating. Some values may have been changed since it was last read.";
inline constexpr const char* PendingChanges =
    "The dataset has pending changes: apply them with UpdateBatch or drop them with CancelBatch first";
inline constexpr const char* BatchAwaitsCommit =
    "The changes UpdateBatch wrote wait for the connection's transaction to commit or roll back";
inline constexpr const char* NoSQLStatement = "Missing SQL statement";
inline constexpr const char* MissingConnection = "Missing Connection or ConnectionString";
inline constexpr const char* UnknownProvider = "Provider cannot be found. It may not be properly installed: '%s'";
inline constexpr const char* NoResultSet = "CommandText does not return a result set";
inline constexpr const char* NotUpdatable = "Cannot update: the query '%s' is not a single-table query";
}  // namespace DBMsg

// Formats one of the messages above, each %s taking the next argument; those a person's typing
// can raise (a required field, a range, a length, a boolean or date text) in Chinese when the user
// interface speaks it.
String DBFormat(const char* pattern, std::initializer_list<String> args);
[[noreturn]] void DatabaseError(const String& message);
[[noreturn]] void DatabaseErrorFmt(const char* pattern, std::initializer_list<String> args);
