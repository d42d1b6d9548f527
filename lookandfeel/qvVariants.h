#pragma once
// One ordering and one equality of variants for the editors (coping with Null, arrays and
// Booleans), a few type predicates, and the compact binary stream format of variants and of the
// fixed-width scalar types that value slots are saved in.
//
// VarOrder is a three-way comparison, but it is NOT a strict weak ordering: a conversion error
// answers -1 whichever way round the two values are given, and mixed types need not be
// transitive. Use it to decide "same or not" and to order values of one kind; never hand it to a
// sort or a search tree that relies on a strict weak ordering.

#include "platform/rtl/Streams.h"
#include "platform/rtl/Variant.h"

// Negative, 0 or positive as V1 orders before, with or after V2. Null orders before every
// scalar; an array orders after every scalar; arrays compare by length first, then element by
// element from index 0. A value pair the platform cannot compare gives -1.
Integer VarOrder(const Variant& V1, const Variant& V2);
bool VarSameByOrder(const Variant& V1, const Variant& V2);
// The equality that decides whether an edit value changed: where a Boolean meets a non-Null
// value, the two compare by their platform text ("True" equals True).
bool VariantsEqual(const Variant& V1, const Variant& V2);

bool VarIsDateOrTimeStamp(const Variant& V);
bool VarIsNumericOrBcd(const Variant& V);
// Null, or a string (8-bit or wide) that is empty; Empty itself is not.
bool VarIsNullOrEmptyString(const Variant& V);

// The streamed-variant format: one type-code byte and its payload, little-endian. A malformed
// stream (an unknown code, a length or count beyond the data left, arrays nested too deeply)
// raises EReadError "Stream read error"; V is assigned only when the whole value was read.
void ReadStreamedVariant(TStream* Stream, Variant& V);
// Arrays of more than one dimension and values that have no text raise EWriteError
// "Stream write error".
void WriteStreamedVariant(TStream* Stream, const Variant& V);

// Counted strings: a 4-byte length (bytes, or UTF-16 units for the wide form) and the data.
String ReadCountedString(TStream* Stream);
void WriteCountedString(TStream* Stream, const String& Value);
WideString ReadCountedWideString(TStream* Stream);
void WriteCountedWideString(TStream* Stream, const WideString& Value);

// Fixed-width scalars as their raw little-endian bytes; extended is the 10-byte 80-bit form.
Byte ReadByteValue(TStream* Stream);
void WriteByteValue(TStream* Stream, Byte Value);
SmallInt ReadSmallIntValue(TStream* Stream);
void WriteSmallIntValue(TStream* Stream, SmallInt Value);
Word ReadWordValue(TStream* Stream);
void WriteWordValue(TStream* Stream, Word Value);
Integer ReadIntegerValue(TStream* Stream);
void WriteIntegerValue(TStream* Stream, Integer Value);
Int64 ReadLargeIntValue(TStream* Stream);
void WriteLargeIntValue(TStream* Stream, Int64 Value);
Currency ReadCurrencyValue(TStream* Stream);
void WriteCurrencyValue(TStream* Stream, Currency Value);
TDateTime ReadDateTimeValue(TStream* Stream);
void WriteDateTimeValue(TStream* Stream, TDateTime Value);
double ReadExtendedValue(TStream* Stream);
void WriteExtendedValue(TStream* Stream, double Value);
