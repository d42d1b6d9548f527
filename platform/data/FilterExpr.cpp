#include "platform/data/FilterExpr.h"

#include <cctype>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace {

struct Token {
  enum Kind { End, Name, Str, Num, Op, LParen, RParen } kind = End;
  String text;
  size_t pos = 0;
};

class Lexer {
public:
  explicit Lexer(const String& text) : s_(text) { Advance(); }
  const Token& Peek() const { return tok_; }
  Token Take() { Token t = tok_; Advance(); return t; }
  bool TakeWord(const char* word) {
    if (tok_.kind == Token::Name && SameText(tok_.text, word)) return Advance(), true;
    return false;
  }
  [[noreturn]] void Fail(const String& what) const {
    DatabaseError("Filter expression error at position " + IntToStr(Integer(tok_.pos + 1)) + ": " + what);
  }

private:
  void Advance() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    tok_ = Token{};
    tok_.pos = i_;
    if (i_ >= s_.size()) return;
    char c = s_[i_];
    if (c == '(' || c == ')') {
      tok_.kind = c == '(' ? Token::LParen : Token::RParen;
      ++i_;
    } else if (c == '\'') {
      tok_.kind = Token::Str;
      for (++i_;; ++i_) {
        if (i_ >= s_.size()) Fail("unterminated string");
        if (s_[i_] == '\'') {
          if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') { tok_.text += '\''; ++i_; continue; }
          ++i_;
          break;
        }
        tok_.text += s_[i_];
      }
    } else if (c == '[') {
      auto close = s_.find(']', i_);
      if (close == String::npos) Fail("missing ']'");
      tok_.kind = Token::Name;
      tok_.text = s_.substr(i_ + 1, close - i_ - 1);
      i_ = close + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
      tok_.kind = Token::Num;
      size_t start = i_++;
      while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.')) ++i_;
      tok_.text = s_.substr(start, i_ - start);
    } else if (String("=<>!").find(c) != String::npos) {
      tok_.kind = Token::Op;
      size_t start = i_++;
      if (i_ < s_.size() && (s_[i_] == '=' || s_[i_] == '>')) ++i_;
      tok_.text = s_.substr(start, i_ - start);
      if (tok_.text == "!" || tok_.text == "=>" || tok_.text == "!>" || tok_.text == ">>") Fail("unknown operator '" + tok_.text + "'");
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80)) {
      tok_.kind = Token::Name;
      size_t start = i_;
      while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || (s_[i_] & 0x80))) ++i_;
      tok_.text = s_.substr(start, i_ - start);
    } else {
      Fail(String("unexpected character '") + c + "'");
    }
  }

  const String& s_;
  size_t i_ = 0;
  Token tok_;
};

class Operand {
public:
  enum Kind { FieldRef, Literal } kind = Literal;
  String fieldName;
  Variant value = Null();

  Variant Get(TDataSet* ds) const {
    if (kind == Literal) return value;
    return ds->FieldByName(fieldName)->GetAsVariant();
  }
};

class Compare : public TFilterExpression {
public:
  Operand left, right;
  String op;  // = <> < > <= >= or "null" / "notnull"

  bool Test(TDataSet* ds, TFilterOptions options) const override {
    Variant a = left.Get(ds);
    if (op == "null") return VarIsNull(a);
    if (op == "notnull") return !VarIsNull(a);
    Variant b = right.Get(ds);
    if (VarIsNull(a) || VarIsNull(b)) {
      bool bothNull = VarIsNull(a) && VarIsNull(b);
      return op == "=" ? bothNull : op == "<>" ? !bothNull : false;
    }
    int c = VarIsStr(a) && VarIsStr(b) ? CompareTexts(VarToStr(a), VarToStr(b), options)
                                       : CompareValues(a, b);
    if (op == "=") return c == 0;
    if (op == "<>" || op == "!=") return c != 0;
    if (op == "<") return c < 0;
    if (op == ">") return c > 0;
    if (op == "<=") return c <= 0;
    return c >= 0;
  }

private:
  int CompareTexts(String a, String b, TFilterOptions options) const {
    if (!options.Contains(foNoPartialCompare) && !b.empty() && b.back() == '*' && right.kind == Operand::Literal) {
      b.pop_back();
      a = a.substr(0, std::min(a.size(), b.size()));
    }
    return options.Contains(foCaseInsensitive) ? AnsiCompareText(a, b) : CompareStr(a, b);
  }
  static int CompareValues(const Variant& a, const Variant& b) {
    try {
      switch (VarCompareValue(a, b)) {
        case vrEqual: return 0;
        case vrLessThan: return -1;
        case vrGreaterThan: return 1;
        default: return 2;
      }
    } catch (const EVariantError& e) {
      DatabaseError("Filter expression: cannot compare " + VarToStr(a) + " with " + VarToStr(b) + ": " + e.Message());
    }
  }
};

class Logical : public TFilterExpression {
public:
  enum Kind { And, Or, Not } kind = And;
  std::shared_ptr<TFilterExpression> a, b;
  bool Test(TDataSet* ds, TFilterOptions o) const override {
    if (kind == Not) return !a->Test(ds, o);
    if (kind == And) return a->Test(ds, o) && b->Test(ds, o);
    return a->Test(ds, o) || b->Test(ds, o);
  }
};

class Parser {
public:
  explicit Parser(const String& text) : lex_(text) {}

  std::shared_ptr<TFilterExpression> Whole() {
    auto e = OrExpr();
    if (lex_.Peek().kind != Token::End) lex_.Fail("unexpected '" + lex_.Peek().text + "'");
    return e;
  }

private:
  std::shared_ptr<TFilterExpression> Join(Logical::Kind kind, std::shared_ptr<TFilterExpression> a,
                                          std::shared_ptr<TFilterExpression> b) {
    auto l = std::make_shared<Logical>();
    l->kind = kind;
    l->a = std::move(a);
    l->b = std::move(b);
    return l;
  }
  std::shared_ptr<TFilterExpression> OrExpr() {
    auto e = AndExpr();
    while (lex_.TakeWord("or")) e = Join(Logical::Or, e, AndExpr());
    return e;
  }
  std::shared_ptr<TFilterExpression> AndExpr() {
    auto e = NotExpr();
    while (lex_.TakeWord("and")) e = Join(Logical::And, e, NotExpr());
    return e;
  }
  std::shared_ptr<TFilterExpression> NotExpr() {
    if (lex_.TakeWord("not")) return Join(Logical::Not, NotExpr(), nullptr);
    if (lex_.Peek().kind == Token::LParen) {
      lex_.Take();
      auto e = OrExpr();
      if (lex_.Take().kind != Token::RParen) lex_.Fail("missing ')'");
      return e;
    }
    return Comparison();
  }
  std::shared_ptr<TFilterExpression> Comparison() {
    auto c = std::make_shared<Compare>();
    c->left = Value();
    if (lex_.TakeWord("is")) {
      bool negate = lex_.TakeWord("not");
      if (!lex_.TakeWord("null")) lex_.Fail("NULL expected");
      c->op = negate ? "notnull" : "null";
      return c;
    }
    if (lex_.Peek().kind != Token::Op) lex_.Fail("comparison operator expected");
    c->op = lex_.Take().text;
    c->right = Value();
    return c;
  }
  Operand Value() {
    Token t = lex_.Take();
    Operand o;
    switch (t.kind) {
      case Token::Str: o.value = t.text; break;
      case Token::Num: o.value = StrToFloat(t.text, NumberFormat()); break;
      case Token::Name:
        if (SameText(t.text, "null")) break;
        if (SameText(t.text, "true") || SameText(t.text, "false")) { o.value = SameText(t.text, "true"); break; }
        o.kind = Operand::FieldRef;
        o.fieldName = t.text;
        break;
      default: lex_.Fail("value or field name expected");
    }
    return o;
  }
  static const TFormatSettings& NumberFormat() {
    static const TFormatSettings settings = [] {
      TFormatSettings s = FormatSettings;
      s.DecimalSeparator = '.';
      return s;
    }();
    return settings;
  }

  Lexer lex_;
};

}  // namespace

std::shared_ptr<TFilterExpression> TFilterExpression::Parse(const String& text) {
  return Parser(text).Whole();
}
