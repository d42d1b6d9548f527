#pragma once
// The compile-time type codes of the script engine, the compatibility rule the builder and the
// expression type check apply, declaration strings ("function Copy(s: String; from, count:
// Integer): String") turned into callable symbols, and the conversions of literal texts and
// argument lists.

#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/Variant.h"

class TznScript;
class TznCustomVariable;

// Type codes, one byte in every symbol.
constexpr Byte ztInteger = 0;
constexpr Byte ztBoolean = 1;
constexpr Byte ztFloat = 2;  // floating point, dates and times
constexpr Byte ztChar = 3;
constexpr Byte ztString = 4;
constexpr Byte ztClass = 5;  // the type name is the class name
constexpr Byte ztArray = 6;
constexpr Byte ztVariant = 7;
constexpr Byte ztEnum = 8;         // enumeration or set; the type name is its name
constexpr Byte ztConstructor = 9;  // only as the result type of a class's Create

// A type name is carried with at most this many characters.
constexpr size_t kMaxTypeNameLength = 32;

// The pair the compatibility rule compares: a type code and, for classes and enumerations, the
// type's name. Types are compared by the dozen at each compile: the name is a view of the text
// its symbol or node holds, read while that holder lives.
struct TznTypedItem {
  Byte TypeCode = ztVariant;
  std::string_view TypeName;
};

// The code of the symbol the name finds in Script; a class (5) when no symbol has that name.
Byte TypeCodeOf(const String& TypeName, TznScript* Script);
// Both must be declared classes; true when Name is BaseName or inherits from it.
bool IsDescendantClass(const String& BaseName, const String& Name, TznScript* Script);
// Whether a value of B may be used where A is expected (A is the target or the left operand).
bool TypesCompatible(const TznTypedItem& A, const TznTypedItem& B, TznScript* Script);
// TypesCompatible, except that an Integer variable refuses a Float expression.
bool VariableAcceptsExpression(const TznCustomVariable* Variable, const TznCustomVariable* Expression,
                               TznScript* Script);

// A new symbol carrying the name, result type, IsMacro and the parameters of Syntax; the caller
// takes the parameters over. A string the reader cannot follow (no name, a parameter list not
// closed, a group without a type, text after the result type) raises EznScriptError naming it.
std::unique_ptr<TznCustomVariable> ParseDeclaration(const String& Syntax, TznScript* Script);

// Null for "", the text between the quotes of a quoted text, a 32-bit integer (64-bit above
// 2147483647), otherwise a float read with "." or the locale's decimal separator.
Variant LiteralToVariant(const String& Text);

// One argument of the platform's Format as a Variant.
Variant VarRecToVariant(const FormatArg& Arg);

// The elements of a one-dimensional Variant array as Format's arguments. The records refer to
// texts held here, so the holder lives as long as the records are used. Strings are passed
// whole: a long argument is not cut.
class TznVarRecs {
public:
  explicit TznVarRecs(const Variant& Array);
  std::span<const FormatArg> GetArgs() const { return args_; }

private:
  std::vector<String> texts_;
  std::vector<FormatArg> args_;
};

// The blank-trimmed, non-empty items of a comma-separated list ("a, b,c").
std::vector<String> SplitCommaList(const String& Text);

// "line:col" as (col, line); "" as (0, 0); EConvertError on anything else.
TPoint ParsePosition(const String& Text);

// Where an element of a program stands in the source of its unit, or none. A compile makes
// thousands of elements and run-time objects that carry one: they keep it as numbers, and its
// "line:col" text is written only where a caller asks for it (an error's position, the line a
// run reaches).
//
// It is copied into nearly every element and object a compile makes, so it is two Integers and
// nothing more: a copy is one move. With a flag beside them a copy would be stores of three
// widths read back as one wider load, which the processor cannot take from those stores: a
// stall at every copy. No position is the least Integer as its line, which no source has.
struct TznSourcePos {
  TznSourcePos() = default;
  TznSourcePos(Integer ALine, Integer ACol) : Line(ALine), Col(ACol) {}
  // The position a "line:col" text names (as ParsePosition reads it); "", or a text that names
  // no position, gives none.
  static TznSourcePos Parse(const String& Text);
  // "line:col"; "" for none.
  String ToString() const;
  bool IsKnown() const { return Line != kNoLine; }

  static constexpr Integer kNoLine = std::numeric_limits<Integer>::min();
  Integer Line = kNoLine;
  Integer Col = 0;
};
