#pragma once
// The text form of a component description, as a syntax tree:
//
//   object Form1: TForm1
//     Caption = 'Orders'#13#10'and ' +
//       'more'
//     Font.Name = 'Tahoma'
//     Anchors = [akLeft, akTop]
//     Items.Strings = (
//       'a'
//       'b')
//     Columns = <
//       item
//         Width = 64
//       end>
//     Picture.Data = {
//       0A1B2C}
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
//
// ParseFormText turns text into a TFormObject and PrintFormText writes one back. Both know only
// the syntax; giving values a meaning (properties, references, events) is the reader's task
// (platform/classes/Filer.h).
//
// Numbers: decimal or $hex integers, an optional leading '-'; floats always use '.' and may carry
// an exponent. A float with the suffix 's' is a single-precision value; one with the suffix 'c' is
// a Currency written, as the platform's files do, as its value times 10000 ("123400c" is 12.34).
// Strings: quoted parts ('' is a quote) and #nnn / #$hh character codes joined without spaces,
// and '+' joins such pieces across lines. A code is a UTF-16 unit (surrogate pairs are combined,
// as the platform's files write non-ASCII text) or a code point above U+FFFF; the result is UTF-8.
// Malformed text raises EReadError "Line <n>: <what is wrong>". Objects, lists and collections
// nest at most kFormTextMaxNesting levels, counted together.

#include <optional>
#include <vector>

#include "platform/rtl/System.h"

constexpr int kFormTextMaxNesting = 128;

enum class TFormValueKind {
  Integer,     // Int
  Float,       // Float (double precision)
  Single,      // Float (written with the 's' suffix)
  Currency,    // Int holds the raw Currency value (value x 10000)
  String,      // Text (UTF-8)
  Ident,       // Text: True/False, enum values, component references, method names, nil
  Set,         // Names
  List,        // Items
  Collection,  // CollectionItems
  Binary       // Bytes
};

struct TFormProperty;

struct TFormCollectionItem {
  int Line = 0;
  std::vector<TFormProperty> Properties;
};

struct TFormValue {
  TFormValueKind Kind = TFormValueKind::Integer;
  int Line = 0;
  Int64 Int = 0;
  double Float = 0;
  String Text;
  std::vector<String> Names;
  std::vector<TFormValue> Items;
  std::vector<TFormCollectionItem> CollectionItems;
  std::vector<Byte> Bytes;

  static TFormValue MakeInteger(Int64 v);
  static TFormValue MakeFloat(double v);
  static TFormValue MakeSingle(float v);
  static TFormValue MakeCurrency(Currency v);
  static TFormValue MakeString(String v);
  static TFormValue MakeIdent(String v);
  static TFormValue MakeSet(std::vector<String> names);
  static TFormValue MakeList(std::vector<TFormValue> items);
  static TFormValue MakeCollection(std::vector<TFormCollectionItem> items);
  static TFormValue MakeBinary(std::vector<Byte> bytes);
};

struct TFormProperty {
  String Name;  // may be dotted: "Font.Name"
  TFormValue Value;
  int Line = 0;
};

enum class TFormObjectKind { Object, Inherited, Inline };

struct TFormObject {
  TFormObjectKind Kind = TFormObjectKind::Object;
  String Name;  // empty for an unnamed component ("object TTimer")
  String ClassName;
  std::optional<int> Index;  // "[n]" after the class name, the child's position in its parent
  int Line = 0;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
};

// Parses one description; the text must hold exactly one object (surrounding blank space is
// allowed). Raises EReadError naming the line.
TFormObject ParseFormText(const String& text);

// Writes the description with two spaces of indentation per level, strings longer than a line
// split with '+', control characters as #nn, other text as UTF-8, binary data 64 hex digits per
// line. Raises EWriteError for values the text form cannot hold (a non-finite float).
String PrintFormText(const TFormObject& root);
