#pragma once
// The attributes of the differences prepared pages store for each printed copy of an object: a
// blank, the name, "=" and the value in double quotes. Numbers and enumerations are decimal,
// floats and Booleans as report XML writes values.
#include "platform/rtl/Format.h"
#include "report/qelXML.h"

inline String DiffAttribute(const String& Name, const String& Value) { return " " + Name + "=\"" + Value + "\""; }
inline String DiffNumberAttribute(const String& Name, Int64 Value) { return DiffAttribute(Name, IntToStr(Value)); }
inline String DiffFloatAttribute(const String& Name, Extended Value) {
  return DiffAttribute(Name, ValueToXML(Variant(Value)));
}
inline String DiffBoolAttribute(const String& Name, bool Value) {
  return DiffAttribute(Name, ValueToXML(Variant(Value)));
}
