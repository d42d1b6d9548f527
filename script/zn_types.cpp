#include "script/zn_types.h"

#include <charconv>

#include "platform/rtl/Strings.h"
#include "script/zn_iparser.h"
#include "script/zn_iinterpreter.h"
#include "script/zn_symbols.h"
#include "script/zn_xml.h"

Byte TypeCodeOf(const String& TypeName, TznScript* Script) {
  if (!Script) return ztClass;
  // Only the first kMaxTypeNameLength characters name the type; a name within them is looked up
  // as it stands.
  TznCustomVariable* symbol = TypeName.size() <= kMaxTypeNameLength
                                  ? Script->FindSymbol(TypeName)
                                  : Script->FindSymbol(TypeName.substr(0, kMaxTypeNameLength));
  return symbol ? symbol->GetTypeCode() : ztClass;
}

bool IsDescendantClass(const String& BaseName, const String& Name, TznScript* Script) {
  TznClassVariable* base = Script->FindClassSymbol(BaseName.substr(0, kMaxTypeNameLength));
  TznClassVariable* cls = Script->FindClassSymbol(Name.substr(0, kMaxTypeNameLength));
  if (!base || !cls) return false;
  return cls->GetClassRef()->InheritsFrom(base->GetClassRef());
}

bool TypesCompatible(const TznTypedItem& A, const TznTypedItem& B, TznScript* Script) {
  Byte b = B.TypeCode;
  switch (A.TypeCode) {
    case ztInteger: return b == ztInteger || b == ztFloat || b == ztVariant || b == ztEnum;
    case ztBoolean: return b == ztBoolean || b == ztVariant;
    case ztFloat: return b == ztInteger || b == ztFloat || b == ztVariant;
    case ztChar:
    case ztString: return b == ztChar || b == ztString || b == ztVariant;
    case ztClass:
      return b == ztVariant || (b == ztClass && IsDescendantClass(String(A.TypeName), String(B.TypeName), Script));
    case ztArray: return b == ztArray || b == ztVariant;
    case ztVariant: return true;
    case ztEnum:
      return b == ztInteger || b == ztVariant ||
             (b == ztEnum && AnsiSameText(String(A.TypeName.substr(0, kMaxTypeNameLength)),
                                          String(B.TypeName.substr(0, kMaxTypeNameLength))));
    default: return false;
  }
}

bool VariableAcceptsExpression(const TznCustomVariable* Variable, const TznCustomVariable* Expression,
                               TznScript* Script) {
  if (Variable->GetTypeCode() == ztInteger && Expression->GetTypeCode() == ztFloat) return false;
  return TypesCompatible(Variable->GetTypedItem(), Expression->GetTypedItem(), Script);
}

// ---------------------------------------------------------------------------------------------
// Declaration strings.

namespace {

// Reads a declaration string with the lexer in its default settings.
class TDeclarationReader {
public:
  explicit TDeclarationReader(const String& Text) { lexer_.SetSource(Text); }

  bool AtEnd() {
    lexer_.SkipBlanksAndComments();
    return lexer_.GetPosition() > lexer_.GetSourceSize();
  }
  // The punctuation character that comes next, without taking it; '\0' for anything else.
  char Peek() {
    lexer_.SkipBlanksAndComments();
    Integer at = lexer_.GetPosition();
    String token = lexer_.ReadPunctuation();
    lexer_.MoveTo(at);
    return token.empty() ? '\0' : token[0];
  }
  // Takes one punctuation character; false when none stands there.
  bool Skip() {
    lexer_.SkipBlanksAndComments();
    return !lexer_.ReadPunctuation().empty();
  }
  String Identifier() { return lexer_.ReadIdentifier(); }
  String Number() { return lexer_.ReadNumberToken(); }
  String Quoted() { return lexer_.ReadStringToken(); }

private:
  TznParser lexer_;
};

// A declaration string the reader cannot follow is refused whole: declaring what was read up
// to that point would give the script a routine with parameters missing or under no name.
[[noreturn]] void Malformed(const String& Syntax, const String& Expected) {
  throw EznScriptError("Malformed declaration '" + Syntax + "': " + Expected + " expected");
}

Variant DefaultValue(TDeclarationReader& R, TznScript* Script, const String& Syntax) {
  String text = R.Quoted();
  if (!text.empty()) return LiteralToVariant(text);
  bool negative = R.Peek() == '-';
  if (negative) R.Skip();
  text = R.Number();
  if (!text.empty()) return negative ? VarNeg(LiteralToVariant(text)) : LiteralToVariant(text);
  String name = R.Identifier();
  if (name.empty()) Malformed(Syntax, "a default value");
  TznCustomVariable* symbol = Script ? Script->FindSymbol(name) : nullptr;
  return symbol ? symbol->GetValue() : Null();
}

void ParseGroup(TDeclarationReader& R, TznCustomVariable& Symbol, TznScript* Script, const String& Syntax) {
  bool byRef = false;
  std::vector<String> names;
  for (;;) {
    String word = R.Identifier();
    if (SameText(word, "var") || SameText(word, "const")) {
      byRef = byRef || SameText(word, "var");
      word = R.Identifier();
    }
    if (word.empty()) Malformed(Syntax, "a parameter name");
    names.push_back(word);
    if (R.Peek() != ',') break;
    R.Skip();
  }
  if (R.Peek() != ':') Malformed(Syntax, "':'");
  R.Skip();
  String type = R.Identifier();
  if (type.empty()) Malformed(Syntax, "a type");
  Variant def = Null();
  if (R.Peek() == '=') {
    R.Skip();
    def = DefaultValue(R, Script, Syntax);
  }
  Byte code = TypeCodeOf(type, Script);
  for (size_t i = 0; i < names.size(); ++i) {
    bool last = i + 1 == names.size();
    bool optional = last && !VarIsNull(def);
    auto* param = new TznParamItem(names[i], code, type, optional, byRef);
    if (last) {
      param->SetDefValue(def);
      param->SetValue(def);
    }
    Symbol.Add(param);
  }
}

// After the parameters only the result type and closing semicolons may stand.
void CheckEnd(TDeclarationReader& R, const String& Syntax) {
  while (!R.AtEnd()) {
    char next = R.Peek();
    if (next != ';' && next != ':') Malformed(Syntax, "the end");
    R.Skip();
    if (next == ':' && R.Identifier().empty()) Malformed(Syntax, "a result type");
  }
}

}  // namespace

std::unique_ptr<TznCustomVariable> ParseDeclaration(const String& Syntax, TznScript* Script) {
  TDeclarationReader reader(Syntax);
  String kind = reader.Identifier();
  bool macro = LowerCase(kind).rfind("macro", 0) == 0;
  if (macro) kind = kind.substr(5);
  bool function = SameText(kind, "function");
  String name = reader.Identifier();
  if (name.empty()) Malformed(Syntax, "a name");
  String resultType;
  if (function) {
    size_t colon = Syntax.rfind(':');
    if (colon != String::npos) {
      String rest = Syntax.substr(colon + 1);
      resultType = TDeclarationReader(rest).Identifier();
    }
  }
  auto symbol = std::make_unique<TznVariable>(name, TypeCodeOf(resultType, Script), resultType);
  symbol->SetMacro(macro);
  if (reader.Peek() == '(') {
    reader.Skip();
    if (reader.Peek() != ')') {
      ParseGroup(reader, *symbol, Script, Syntax);
      while (reader.Peek() == ';') {
        reader.Skip();
        ParseGroup(reader, *symbol, Script, Syntax);
      }
    }
    if (reader.Peek() != ')') Malformed(Syntax, "';' or ')'");
    reader.Skip();
  }
  CheckEnd(reader, Syntax);
  return symbol;
}

// ---------------------------------------------------------------------------------------------
// Literals and argument records.

Variant LiteralToVariant(const String& Text) {
  if (Text.empty()) return Null();
  if (Text[0] == '\'') return Variant(Text.size() >= 2 ? Text.substr(1, Text.size() - 2) : String());
  Int64 i;
  if (TryStrToInt64(Text, i)) {
    if (i > 2147483647 || i < -2147483647 - 1) return Variant(i);
    return Variant(static_cast<Integer>(i));
  }
  String text = Text;
  char separator = FormatSettings.DecimalSeparator;
  if (separator != '.') {
    size_t dot = text.find('.');
    if (dot != String::npos) text[dot] = separator;
  }
  return Variant(StrToFloat(text));
}

Variant VarRecToVariant(const FormatArg& Arg) {
  switch (Arg.GetKind()) {
    case FormatArg::Kind::Integer:
    case FormatArg::Kind::Int64: return Variant(Arg.GetIntValue());
    case FormatArg::Kind::Char: return Variant(String(1, Arg.GetCharValue()));
    case FormatArg::Kind::Double: return Variant(Arg.GetDoubleValue());
    case FormatArg::Kind::String: return Variant(String(Arg.GetText()));
    default: return Null();
  }
}

TznVarRecs::TznVarRecs(const Variant& Array) {
  if (!VarIsArray(Array)) throw EznScriptError("Format needs an array of arguments");
  Integer low = VarArrayLowBound(Array, 1), high = VarArrayHighBound(Array, 1);
  texts_.reserve(static_cast<size_t>(high - low + 1));
  for (Integer i = low; i <= high; ++i) {
    const Variant& v = Array.GetElement({i});
    switch (v.GetVType()) {
      case varSmallint:
      case varInteger:
      case varShortInt:
      case varByte:
      case varWord:
      case varLongWord: args_.emplace_back(static_cast<long long>(v.AsInt64())); break;
      case varInt64: args_.emplace_back(static_cast<long long>(v.AsInt64())); break;
      case varSingle:
      case varDouble:
      case varCurrency:
      case varDate: args_.emplace_back(v.AsDouble()); break;
      case varString:
      case varOleStr:
        texts_.push_back(v.AsString());
        args_.emplace_back(texts_.back());
        break;
      case varBoolean:
        // Format has no directive for truth values; %d shows them as the platform's numbers.
        args_.emplace_back(v.AsBoolean() ? -1 : 0);
        break;
      default: args_.emplace_back(0); break;
    }
  }
}

std::vector<String> SplitCommaList(const String& Text) {
  std::vector<String> result;
  size_t start = 0;
  while (true) {
    size_t comma = Text.find(',', start);
    String item = Trim(Text.substr(start, comma == String::npos ? String::npos : comma - start));
    if (!item.empty()) result.push_back(item);
    if (comma == String::npos) return result;
    start = comma + 1;
  }
}

namespace {

// A part of a position: plain digits, as the grammar interpreter writes them, are read in place;
// anything else goes through StrToInt and its errors.
Integer PositionPart(const String& Text, size_t From, size_t To) {
  Integer value = 0;
  const char* first = Text.data() + From;
  const char* last = Text.data() + To;
  auto [end, error] = std::from_chars(first, last, value);
  bool plain = first != last && *first != '-' && error == std::errc() && end == last;
  return plain ? value : StrToInt(Text.substr(From, To - From));
}

}  // namespace

TznSourcePos TznSourcePos::Parse(const String& Text) {
  if (Text.empty()) return {};
  try {
    TPoint at = ParsePosition(Text);
    return {at.Y, at.X};
  } catch (const EConvertError&) {
    return {};
  }
}

String TznSourcePos::ToString() const {
  String text;
  if (IsKnown()) AppendSourcePos(text, TPoint(Col, Line));
  return text;
}

TPoint ParsePosition(const String& Text) {
  if (Text.empty()) return TPoint{0, 0};
  size_t colon = Text.find(':');
  if (colon == String::npos) throw EConvertError("'" + Text + "' is not a valid position");
  return TPoint{PositionPart(Text, colon + 1, Text.size()), PositionPart(Text, 0, colon)};
}
