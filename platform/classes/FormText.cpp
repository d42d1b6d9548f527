#include "platform/classes/FormText.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"

// ---- values ----------------------------------------------------------------------------------

TFormValue TFormValue::MakeInteger(Int64 v) {
  TFormValue r;
  r.Kind = TFormValueKind::Integer;
  r.Int = v;
  return r;
}

TFormValue TFormValue::MakeFloat(double v) {
  TFormValue r;
  r.Kind = TFormValueKind::Float;
  r.Float = v;
  return r;
}

TFormValue TFormValue::MakeSingle(float v) {
  TFormValue r;
  r.Kind = TFormValueKind::Single;
  r.Float = v;
  return r;
}

TFormValue TFormValue::MakeCurrency(Currency v) {
  TFormValue r;
  r.Kind = TFormValueKind::Currency;
  r.Int = v.GetRaw();
  return r;
}

TFormValue TFormValue::MakeString(String v) {
  TFormValue r;
  r.Kind = TFormValueKind::String;
  r.Text = std::move(v);
  return r;
}

TFormValue TFormValue::MakeIdent(String v) {
  TFormValue r;
  r.Kind = TFormValueKind::Ident;
  r.Text = std::move(v);
  return r;
}

TFormValue TFormValue::MakeSet(std::vector<String> names) {
  TFormValue r;
  r.Kind = TFormValueKind::Set;
  r.Names = std::move(names);
  return r;
}

TFormValue TFormValue::MakeList(std::vector<TFormValue> items) {
  TFormValue r;
  r.Kind = TFormValueKind::List;
  r.Items = std::move(items);
  return r;
}

TFormValue TFormValue::MakeCollection(std::vector<TFormCollectionItem> items) {
  TFormValue r;
  r.Kind = TFormValueKind::Collection;
  r.CollectionItems = std::move(items);
  return r;
}

TFormValue TFormValue::MakeBinary(std::vector<Byte> bytes) {
  TFormValue r;
  r.Kind = TFormValueKind::Binary;
  r.Bytes = std::move(bytes);
  return r;
}

// ---- parsing ---------------------------------------------------------------------------------

namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// Collects a string value from its quoted parts and character codes. Character codes are UTF-16
// units, so a high surrogate waits for its low half, which may come in the next piece.
class TextBuilder {
public:
  explicit TextBuilder(String& out) : out_(out) {}
  // Returns an error text, or nullptr when the code was accepted.
  const char* AddCode(uint32_t code) {
    const bool high = IsHighSurrogate(code);
    const bool low = IsLowSurrogate(code);
    if (pendingHigh_) {
      if (!low) return "Unpaired surrogate in string";
      Utf8Append(out_, JoinSurrogates(pendingHigh_, code));
      pendingHigh_ = 0;
      return nullptr;
    }
    if (low) return "Unpaired surrogate in string";
    if (high)
      pendingHigh_ = code;
    else
      Utf8Append(out_, static_cast<char32_t>(code));
    return nullptr;
  }
  bool Pending() const { return pendingHigh_ != 0; }
  String& Out() { return out_; }

private:
  String& out_;
  uint32_t pendingHigh_ = 0;
};

class Parser {
public:
  explicit Parser(std::string_view text) : s_(text) {}

  TFormObject ParseRoot() {
    SkipBlanks();
    TFormObject root = ParseObject();
    SkipBlanks();
    if (!AtEnd()) Fail("Text after the final 'end'");
    return root;
  }

private:
  [[noreturn]] void Fail(const String& what) const { FailAt(line_, what); }
  [[noreturn]] void FailAt(int line, const String& what) const {
    String msg = "Line " + std::to_string(line) + ": ";
    if (!property_.empty()) msg += "Invalid value of property '" + property_ + "': ";
    throw EReadError(msg + what);
  }

  bool AtEnd() const { return pos_ >= s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
  char PeekAt(size_t ahead) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }

  // Blank space before the end of the text does not move the line, so that an error at the end
  // names the last line that has text.
  void SkipBlanks() {
    int newLines = 0;
    while (!AtEnd()) {
      char c = s_[pos_];
      if (c == '\n')
        ++newLines;
      else if (c != ' ' && c != '\t' && c != '\r') {
        line_ += newLines;
        return;
      }
      ++pos_;
    }
  }

  void Expect(char c, const String& what) {
    SkipBlanks();
    if (Peek() != c) Fail(String("Expected ") + what);
    ++pos_;
  }

  std::string_view ReadIdent(bool dotted) {
    size_t start = pos_;
    if (!IsIdentStart(Peek())) return {};
    while (true) {
      while (IsIdentChar(Peek())) ++pos_;
      if (!(dotted && Peek() == '.' && IsIdentStart(PeekAt(1)))) break;
      ++pos_;
    }
    return s_.substr(start, pos_ - start);
  }

  std::string_view ExpectIdent(bool dotted, const char* what) {
    SkipBlanks();
    std::string_view id = ReadIdent(dotted);
    if (id.empty()) Fail(String("Expected ") + what);
    return id;
  }

  // "object", "inherited", "inline" or "end" at the current position, when the word is not the
  // start of a property (a property is followed by '=').
  std::optional<TFormObjectKind> PeekObjectKeyword() {
    size_t save = pos_;
    std::string_view word = ReadIdent(false);
    pos_ = save;
    if (SameText(word, "object")) return TFormObjectKind::Object;
    if (SameText(word, "inherited")) return TFormObjectKind::Inherited;
    if (SameText(word, "inline")) return TFormObjectKind::Inline;
    return std::nullopt;
  }
  bool PeekWord(std::string_view word) {
    size_t save = pos_;
    std::string_view found = ReadIdent(false);
    pos_ = save;
    return SameText(found, word);
  }

  // Objects, lists and collections are read (and later applied) recursively: the limit keeps
  // hostile text from exhausting the stack.
  [[nodiscard]] auto Nest() {
    if (depth_ == kFormTextMaxNesting) Fail("Nesting deeper than " + std::to_string(kFormTextMaxNesting) + " levels");
    return SaveAndRestore(depth_, depth_ + 1);
  }

  TFormObject ParseObject() {
    const auto nesting = Nest();
    TFormObject obj;
    obj.Line = line_;
    std::optional<TFormObjectKind> kind = PeekObjectKeyword();
    if (!kind) Fail("Expected 'object', 'inherited' or 'inline'");
    obj.Kind = *kind;
    ReadIdent(false);
    String first(ExpectIdent(false, "a component name or class name"));
    SkipBlanks();
    if (Peek() == ':') {
      ++pos_;
      obj.Name = std::move(first);
      obj.ClassName = ExpectIdent(false, "a class name");
    } else {
      obj.ClassName = std::move(first);
    }
    SkipBlanks();
    if (Peek() == '[') {
      ++pos_;
      SkipBlanks();
      TFormValue index = ParseNumber();
      if (index.Kind != TFormValueKind::Integer || index.Int < 0 || index.Int > INT32_MAX)
        Fail("Invalid component index");
      obj.Index = static_cast<int>(index.Int);
      Expect(']', "']'");
    }
    ParseBody(obj);
    return obj;
  }

  void ParseBody(TFormObject& obj) {
    while (true) {
      SkipBlanks();
      if (AtEnd())
        FailAt(line_, "Missing 'end' of object '" + obj.Name + "' (started on line " + std::to_string(obj.Line) + ")");
      if (PeekWord("end")) {
        ReadIdent(false);
        return;
      }
      if (PeekObjectKeyword())
        obj.Children.push_back(ParseObject());
      else
        obj.Properties.push_back(ParseProperty());
    }
  }

  TFormProperty ParseProperty() {
    TFormProperty prop;
    prop.Line = line_;
    prop.Name = ExpectIdent(true, "a property name");
    Expect('=', "'=' after property name '" + prop.Name + "'");
    property_ = prop.Name;
    prop.Value = ParseValue();
    property_.clear();
    return prop;
  }

  TFormValue ParseValue() {
    SkipBlanks();
    const int line = line_;
    TFormValue v;
    char c = Peek();
    if (c == '\'' || c == '#')
      v = ParseString();
    else if (IsDigit(c) || c == '-' || c == '$')
      v = ParseNumber();
    else if (IsIdentStart(c))
      v = TFormValue::MakeIdent(String(ReadIdent(true)));
    else if (c == '[')
      v = ParseSet();
    else if (c == '(')
      v = ParseList();
    else if (c == '<')
      v = ParseCollection();
    else if (c == '{')
      v = ParseBinary();
    else if (AtEnd())
      Fail("Value expected before the end of the text");
    else
      Fail(String("Unexpected character '") + c + "'");
    v.Line = line;
    return v;
  }

  TFormValue ParseNumber() {
    const size_t start = pos_;
    if (Peek() == '-') ++pos_;
    if (Peek() == '$') return ParseHex(start);
    size_t digits = pos_;
    bool isFloat = false;
    while (IsDigit(Peek())) ++pos_;
    if (pos_ == digits) Fail("Invalid number");
    if (Peek() == '.' && IsDigit(PeekAt(1))) {
      isFloat = true;
      ++pos_;
      while (IsDigit(Peek())) ++pos_;
    }
    if ((Peek() == 'e' || Peek() == 'E') &&
        (IsDigit(PeekAt(1)) || ((PeekAt(1) == '+' || PeekAt(1) == '-') && IsDigit(PeekAt(2))))) {
      isFloat = true;
      pos_ += 2;
      while (IsDigit(Peek())) ++pos_;
    }
    const std::string_view number = s_.substr(start, pos_ - start);
    char suffix = static_cast<char>(Peek() | 0x20);
    if (suffix == 's' || suffix == 'c') {
      ++pos_;
      isFloat = true;
    } else {
      suffix = 0;
    }
    if (IsIdentChar(Peek()) || Peek() == '.') Fail("Invalid number");
    return isFloat ? MakeFloatValue(number, suffix) : MakeIntValue(number);
  }

  TFormValue ParseHex(size_t start) {
    const bool negative = s_[start] == '-';
    ++pos_;  // '$'
    const size_t digits = pos_;
    while (IsHexDigit(Peek())) ++pos_;
    if (pos_ == digits || pos_ - digits > 16 || IsIdentChar(Peek())) Fail("Invalid number");
    UInt64 value = 0;
    for (size_t i = digits; i < pos_; ++i) value = value * 16 + HexValue(s_[i]);
    if (value > static_cast<UInt64>(INT64_MAX)) Fail("Number out of range");
    const Int64 v = static_cast<Int64>(value);
    return TFormValue::MakeInteger(negative ? -v : v);
  }

  TFormValue MakeIntValue(std::string_view number) {
    Int64 v = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec == std::errc::result_out_of_range) Fail("Number out of range");
    if (ec != std::errc() || end != number.data() + number.size()) Fail("Invalid number");
    return TFormValue::MakeInteger(v);
  }

  TFormValue MakeFloatValue(std::string_view number, char suffix) {
    double v = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec == std::errc::result_out_of_range) Fail("Number out of range");
    if (ec != std::errc() || end != number.data() + number.size()) Fail("Invalid number");
    if (suffix == 's') {
      // A single that overflows would load as infinity, which no description can hold.
      const float single = static_cast<float>(v);
      if (std::isinf(single)) Fail("Number out of range");
      return TFormValue::MakeSingle(single);
    }
    if (suffix == 'c') {
      if (std::fabs(v) > 9.2e18) Fail("Number out of range");
      return TFormValue::MakeCurrency(Currency::FromRaw(std::llround(v)));
    }
    return TFormValue::MakeFloat(v);
  }

  TFormValue ParseString() {
    TFormValue v;
    v.Kind = TFormValueKind::String;
    TextBuilder text(v.Text);
    while (true) {
      ReadStringPiece(text);
      SkipBlanks();
      if (Peek() != '+') break;
      ++pos_;
      SkipBlanks();
      if (Peek() != '\'' && Peek() != '#') Fail("Expected a string after '+'");
    }
    if (text.Pending()) Fail("Unpaired surrogate in string");
    return v;
  }

  // Quoted parts and character codes written next to each other.
  void ReadStringPiece(TextBuilder& text) {
    while (true) {
      if (Peek() == '\'')
        ReadQuoted(text);
      else if (Peek() == '#')
        ReadCharCode(text);
      else
        return;
    }
  }

  void ReadQuoted(TextBuilder& text) {
    if (text.Pending()) Fail("Unpaired surrogate in string");
    ++pos_;
    while (true) {
      if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail("Unterminated string");
      const char c = Peek();
      if (c == '\'') {
        if (PeekAt(1) != '\'') break;
        text.Out() += '\'';
        pos_ += 2;
      } else if (static_cast<unsigned char>(c) < 0x80) {
        text.Out() += c;
        ++pos_;
      } else {
        const size_t from = pos_;
        if (Utf8Next(s_, pos_) == kReplacementChar && pos_ - from != 3) Fail("Invalid UTF-8 text in string");
        text.Out().append(s_.substr(from, pos_ - from));
      }
    }
    ++pos_;  // closing quote
  }

  void ReadCharCode(TextBuilder& text) {
    ++pos_;  // '#'
    uint64_t code = 0;
    const bool hex = Peek() == '$';
    if (hex) ++pos_;
    const size_t digits = pos_;
    while (hex ? IsHexDigit(Peek()) : IsDigit(Peek())) {
      code = hex ? code * 16 + HexValue(Peek()) : code * 10 + (Peek() - '0');
      if (code > 0x10FFFF) Fail("Invalid character code");
      ++pos_;
    }
    if (pos_ == digits) Fail("Invalid character code");
    if (const char* error = text.AddCode(static_cast<uint32_t>(code))) Fail(error);
  }

  TFormValue ParseSet() {
    ++pos_;  // '['
    TFormValue v = TFormValue::MakeSet({});
    SkipBlanks();
    if (Peek() == ']') {
      ++pos_;
      return v;
    }
    while (true) {
      SkipBlanks();
      std::string_view name = ReadIdent(false);
      if (name.empty()) Fail("Invalid set: expected an element name");
      v.Names.emplace_back(name);
      SkipBlanks();
      if (Peek() == ']') break;
      if (Peek() != ',') Fail("Invalid set: expected ',' or ']'");
      ++pos_;
    }
    ++pos_;
    return v;
  }

  TFormValue ParseList() {
    const auto nesting = Nest();
    ++pos_;  // '('
    TFormValue v = TFormValue::MakeList({});
    while (true) {
      SkipBlanks();
      if (Peek() == ')') break;
      if (AtEnd()) Fail("Unterminated list");
      v.Items.push_back(ParseValue());
    }
    ++pos_;
    return v;
  }

  TFormValue ParseCollection() {
    const auto nesting = Nest();
    ++pos_;  // '<'
    TFormValue v = TFormValue::MakeCollection({});
    while (true) {
      SkipBlanks();
      if (Peek() == '>') break;
      if (!PeekWord("item")) Fail("Expected 'item' or '>' in collection");
      TFormCollectionItem item;
      item.Line = line_;
      ReadIdent(false);
      const String outer = std::move(property_);
      while (true) {
        SkipBlanks();
        if (AtEnd()) FailAt(line_, "Missing 'end' of collection item started on line " + std::to_string(item.Line));
        if (PeekWord("end")) break;
        property_.clear();
        item.Properties.push_back(ParseProperty());
      }
      ReadIdent(false);
      property_ = outer;
      v.CollectionItems.push_back(std::move(item));
    }
    ++pos_;
    return v;
  }

  TFormValue ParseBinary() {
    ++pos_;  // '{'
    TFormValue v = TFormValue::MakeBinary({});
    while (true) {
      SkipBlanks();
      if (Peek() == '}') break;
      if (!IsHexDigit(Peek()) || !IsHexDigit(PeekAt(1))) Fail("Invalid binary data");
      v.Bytes.push_back(static_cast<Byte>(HexValue(Peek()) * 16 + HexValue(PeekAt(1))));
      pos_ += 2;
    }
    ++pos_;
    return v;
  }

  std::string_view s_;
  size_t pos_ = 0;
  int line_ = 1;
  int depth_ = 0;
  String property_;  // the property whose value is being read, for messages
};

}  // namespace

TFormObject ParseFormText(const String& text) {
  std::string_view body = text;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);  // a UTF-8 byte-order mark
  return Parser(body).ParseRoot();
}

// ---- printing --------------------------------------------------------------------------------

namespace {

constexpr size_t kStringLineWidth = 64;  // characters of a string before it continues with '+'
constexpr size_t kBinaryLineBytes = 32;  // 64 hex digits

class Printer {
public:
  String Take() { return std::move(out_); }

  void Object(const TFormObject& obj, int level) {
    Indent(level);
    out_ += obj.Kind == TFormObjectKind::Inherited ? "inherited "
            : obj.Kind == TFormObjectKind::Inline  ? "inline "
                                                   : "object ";
    if (!obj.Name.empty()) out_ += obj.Name + ": ";
    out_ += obj.ClassName;
    if (obj.Index) out_ += " [" + std::to_string(*obj.Index) + "]";
    out_ += '\n';
    for (const TFormProperty& p : obj.Properties) Property(p, level + 1);
    for (const TFormObject& child : obj.Children) Object(child, level + 1);
    Indent(level);
    out_ += "end\n";
  }

private:
  void Indent(int level) { out_.append(static_cast<size_t>(level) * 2, ' '); }

  void Property(const TFormProperty& p, int level) {
    Indent(level);
    out_ += p.Name;
    out_ += " = ";
    Value(p.Value, level);
    out_ += '\n';
  }

  void Value(const TFormValue& v, int level) {
    switch (v.Kind) {
      case TFormValueKind::Integer: out_ += std::to_string(v.Int); break;
      case TFormValueKind::Float: Float(v.Float, false); break;
      case TFormValueKind::Single: Float(v.Float, true); break;
      case TFormValueKind::Currency: out_ += std::to_string(v.Int) + "c"; break;
      case TFormValueKind::String: Text(v.Text, level); break;
      case TFormValueKind::Ident: out_ += v.Text; break;
      case TFormValueKind::Set: Set(v.Names); break;
      case TFormValueKind::List: List(v.Items, level); break;
      case TFormValueKind::Collection: Collection(v.CollectionItems, level); break;
      case TFormValueKind::Binary: Binary(v.Bytes, level); break;
    }
  }

  void Float(double value, bool single) {
    if (!std::isfinite(value)) throw EWriteError("Cannot store a non-finite number");
    char buf[64];
    auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                    : std::to_chars(buf, buf + sizeof buf, value);
    std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
    out_ += text;
    if (single)
      out_ += 's';
    else if (text.find_first_of(".e") == std::string_view::npos)
      out_ += ".0";
  }

  // Printable characters go inside quotes as UTF-8, control characters as #nn; a new line with
  // '+' starts after every kStringLineWidth characters.
  void Text(const String& text, int level) {
    if (text.empty()) {
      out_ += "''";
      return;
    }
    bool quoted = false;
    size_t width = 0;
    for (size_t pos = 0; pos < text.size();) {
      if (width >= kStringLineWidth) {
        if (quoted) out_ += '\'';
        quoted = false;
        out_ += " +\n";
        Indent(level + 1);
        width = 0;
      }
      const size_t from = pos;
      const char32_t ch = Utf8Next(text, pos);
      if (ch < 32 || ch == 127) {
        if (quoted) out_ += '\'';
        quoted = false;
        out_ += '#' + std::to_string(static_cast<unsigned>(ch));
      } else {
        if (!quoted) out_ += '\'';
        quoted = true;
        if (ch == '\'') out_ += '\'';
        out_.append(text, from, pos - from);
      }
      ++width;
    }
    if (quoted) out_ += '\'';
  }

  void Set(const std::vector<String>& names) {
    out_ += '[';
    for (size_t i = 0; i < names.size(); ++i) {
      if (i) out_ += ", ";
      out_ += names[i];
    }
    out_ += ']';
  }

  void List(const std::vector<TFormValue>& items, int level) {
    out_ += '(';
    for (const TFormValue& item : items) {
      out_ += '\n';
      Indent(level + 1);
      Value(item, level + 1);
    }
    out_ += ')';
  }

  void Collection(const std::vector<TFormCollectionItem>& items, int level) {
    out_ += '<';
    for (const TFormCollectionItem& item : items) {
      out_ += '\n';
      Indent(level + 1);
      out_ += "item\n";
      for (const TFormProperty& p : item.Properties) Property(p, level + 2);
      Indent(level + 1);
      out_ += "end";
    }
    out_ += '>';
  }

  void Binary(const std::vector<Byte>& bytes, int level) {
    static const char kHex[] = "0123456789ABCDEF";
    out_ += '{';
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (i % kBinaryLineBytes == 0) {
        out_ += '\n';
        Indent(level + 1);
      }
      out_ += kHex[bytes[i] >> 4];
      out_ += kHex[bytes[i] & 15];
    }
    out_ += '}';
  }

  String out_;
};

}  // namespace

String PrintFormText(const TFormObject& root) {
  Printer p;
  p.Object(root, 0);
  return p.Take();
}
