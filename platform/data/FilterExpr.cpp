#include "platform/data/FilterExpr.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <vector>

#include "platform/data/NamesInternal.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

struct Token {
  enum Kind { End, Name, Str, Num, Op, LParen, RParen, Comma } kind = End;
  String text;
  double number = 0;       // of a Num
  bool bracketed = false;  // a Name written in [brackets]
  size_t pos = 0;
};

enum class CompareOp {
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  IsNull,
  IsNotNull,
  Like,
  NotLike,
  In,
  NotIn
};

struct OperatorName {
  std::string_view text;
  CompareOp op;
};
constexpr OperatorName kOperators[] = {
    {"=", CompareOp::Equal},   {"<>", CompareOp::NotEqual},  {"!=", CompareOp::NotEqual},    {"<", CompareOp::Less},
    {">", CompareOp::Greater}, {"<=", CompareOp::LessEqual}, {">=", CompareOp::GreaterEqual}};

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
using data_names::IsNameChar;

class Lexer {
public:
  explicit Lexer(const String& text) : s_(text) { Advance(); }
  const Token& Peek() const { return tok_; }
  Token Take() {
    Token t = tok_;
    Advance();
    return t;
  }
  // A keyword; a name in brackets never is one.
  bool PeekWord(const char* word) const {
    return tok_.kind == Token::Name && !tok_.bracketed && SameText(tok_.text, word);
  }
  bool TakeWord(const char* word) {
    if (!PeekWord(word)) return false;
    Advance();
    return true;
  }
  [[noreturn]] void Fail(const String& what) const { FailAt(tok_.pos, what); }
  [[noreturn]] static void FailAt(size_t pos, const String& what) {
    DatabaseError("Filter expression error at position " + std::to_string(pos + 1) + ": " + what);
  }

private:
  char At(size_t i) const { return i < s_.size() ? s_[i] : '\0'; }

  void Advance() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    tok_ = Token{};
    tok_.pos = i_;
    if (i_ >= s_.size()) return;
    const char c = s_[i_];
    if (c == '(' || c == ')' || c == ',') {
      tok_.kind = c == '(' ? Token::LParen : c == ')' ? Token::RParen : Token::Comma;
      tok_.text = String(1, c);
      ++i_;
    } else if (c == '\'') {
      LexString();
    } else if (c == '[') {
      const size_t close = s_.find(']', i_);
      if (close == String::npos) Fail("missing ']'");
      tok_.kind = Token::Name;
      tok_.bracketed = true;
      tok_.text = s_.substr(i_ + 1, close - i_ - 1);
      i_ = close + 1;
    } else if (IsDigit(c) || (c == '-' && IsDigit(At(i_ + 1)))) {
      LexNumber();
    } else if (String("=<>!").find(c) != String::npos) {
      LexOperator();
    } else if (IsNameChar(c)) {
      tok_.kind = Token::Name;
      const size_t start = i_;
      while (i_ < s_.size() && IsNameChar(s_[i_])) ++i_;
      tok_.text = s_.substr(start, i_ - start);
    } else {
      Fail(String("unexpected character '") + c + "'");
    }
  }

  void LexString() {
    tok_.kind = Token::Str;
    for (++i_;; ++i_) {
      if (i_ >= s_.size()) Fail("unterminated string");
      if (s_[i_] == '\'') {
        if (At(i_ + 1) != '\'') break;
        ++i_;
      }
      tok_.text += s_[i_];
    }
    ++i_;
  }

  // Digits and points, with an exponent ("1E20", as FloatToStr writes large values); the whole
  // run must be one number.
  void LexNumber() {
    tok_.kind = Token::Num;
    const size_t start = i_++;
    while (true) {
      const char ch = At(i_);
      const bool exponent = (ch | 0x20) == 'e' &&
                            (IsDigit(At(i_ + 1)) || ((At(i_ + 1) == '+' || At(i_ + 1) == '-') && IsDigit(At(i_ + 2))));
      if (exponent)
        i_ += 2;
      else if (IsDigit(ch) || ch == '.')
        ++i_;
      else
        break;
    }
    tok_.text = s_.substr(start, i_ - start);
    const char* first = tok_.text.data();
    const char* last = first + tok_.text.size();
    const auto [end, ec] = std::from_chars(first, last, tok_.number);
    if (ec == std::errc::result_out_of_range) Fail("number out of range '" + tok_.text + "'");
    if (ec != std::errc() || end != last) Fail("malformed number '" + tok_.text + "'");
  }

  void LexOperator() {
    tok_.kind = Token::Op;
    const size_t start = i_;
    while (i_ < s_.size() && String("=<>!").find(s_[i_]) != String::npos) ++i_;
    tok_.text = s_.substr(start, i_ - start);
    for (const OperatorName& o : kOperators)
      if (o.text == tok_.text) return;
    Fail("unknown operator '" + tok_.text + "'");
  }

  const String& s_;
  size_t i_ = 0;
  Token tok_;
};

// A value of the expression: a field's, or one written in it.
struct Operand {
  enum Kind { FieldRef, Literal } kind = Literal;
  String fieldName;
  Variant value = Null();

  Variant Get(TDataSet* ds) const {
    if (kind == Literal) return value;
    return ds->FieldByName(fieldName)->GetAsVariant();
  }
};

// '%' stands for any run of characters, '_' for any one character, every other character for
// itself. A mismatch resumes after the last '%' passed, one character further into the text, so
// a pattern costs at most text length x pattern length steps, whatever it holds.
std::u32string DecodeUtf8(const String& text) {
  std::u32string chars;
  for (size_t pos = 0; pos < text.size();) chars += Utf8Next(text, pos);
  return chars;
}

bool MatchesLike(const String& text, const String& pattern) {
  const std::u32string t = DecodeUtf8(text), p = DecodeUtf8(pattern);
  constexpr size_t kNone = std::u32string::npos;
  size_t ti = 0, pi = 0, resumePattern = kNone, resumeText = 0;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == U'%') {
      resumePattern = ++pi;
      resumeText = ti;
    } else if (pi < p.size() && (p[pi] == U'_' || p[pi] == t[ti])) {
      ++pi;
      ++ti;
    } else if (resumePattern != kNone) {
      pi = resumePattern;
      ti = ++resumeText;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'%') ++pi;
  return pi == p.size();
}

class Compare : public TFilterExpression {
public:
  // right is the second value of a binary comparison, items the list of IN and NOT IN.
  Compare(Operand left, CompareOp op, Operand right = {}, std::vector<Operand> items = {})
      : left_(std::move(left)), right_(std::move(right)), items_(std::move(items)), op_(op) {}

  // A null field is like no pattern and in no list (unless the list holds null), so NOT LIKE and
  // NOT IN select it, as <> does.
  bool Test(TDataSet* ds, TFilterOptions options) const override {
    Variant a = left_.Get(ds);
    switch (op_) {
      case CompareOp::IsNull: return VarIsNull(a);
      case CompareOp::IsNotNull: return !VarIsNull(a);
      case CompareOp::Like: return IsLike(a, right_.Get(ds), options);
      case CompareOp::NotLike: return !IsLike(a, right_.Get(ds), options);
      case CompareOp::In: return IsListed(a, ds, options);
      case CompareOp::NotIn: return !IsListed(a, ds, options);
      default: return Relates(op_, a, right_, right_.Get(ds), options);
    }
  }

private:
  static bool IsLike(const Variant& a, const Variant& pattern, TFilterOptions options) {
    if (VarIsNull(a) || VarIsNull(pattern)) return false;
    if (!options.Contains(foCaseInsensitive)) return MatchesLike(VarToStr(a), VarToStr(pattern));
    return MatchesLike(AnsiLowerCase(VarToStr(a)), AnsiLowerCase(VarToStr(pattern)));
  }

  bool IsListed(const Variant& a, TDataSet* ds, TFilterOptions options) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Operand& item) { return Relates(CompareOp::Equal, a, item, item.Get(ds), options); });
  }

  static bool Relates(CompareOp op, const Variant& a, const Operand& right, const Variant& b, TFilterOptions options) {
    if (VarIsNull(a) || VarIsNull(b)) {
      const bool bothNull = VarIsNull(a) && VarIsNull(b);
      return op == CompareOp::Equal ? bothNull : op == CompareOp::NotEqual ? !bothNull : false;
    }
    const int c =
        VarIsStr(a) && VarIsStr(b) ? CompareTexts(VarToStr(a), right, VarToStr(b), options) : CompareValues(a, b);
    switch (op) {
      case CompareOp::Equal: return c == 0;
      case CompareOp::NotEqual: return c != 0;
      case CompareOp::Less: return c < 0;
      case CompareOp::Greater: return c > 0;
      case CompareOp::LessEqual: return c <= 0;
      default: return c >= 0;
    }
  }

  static int CompareTexts(String a, const Operand& right, String b, TFilterOptions options) {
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
      DatabaseError("Filter expression: cannot compare " + VarToStr(a) + " with " + VarToStr(b) + ": " +
                    e.GetMessage());
    }
  }

  Operand left_, right_;
  std::vector<Operand> items_;
  CompareOp op_;
};

using Node = std::unique_ptr<TFilterExpression>;

class Not : public TFilterExpression {
public:
  explicit Not(Node operand) : operand_(std::move(operand)) {}
  bool Test(TDataSet* ds, TFilterOptions o) const override { return !operand_->Test(ds, o); }

private:
  Node operand_;
};

// A chain "x and y and z" (or "or") is one node with all its operands side by side, so that a
// long chain is neither parsed nor evaluated nor freed recursively.
class Chain : public TFilterExpression {
public:
  Chain(bool isAnd, std::vector<Node> operands) : isAnd_(isAnd), operands_(std::move(operands)) {}
  bool Test(TDataSet* ds, TFilterOptions o) const override {
    for (const Node& n : operands_)
      if (n->Test(ds, o) != isAnd_) return !isAnd_;
    return isAnd_;
  }

private:
  bool isAnd_;
  std::vector<Node> operands_;
};

// Only "not" and parentheses nest; the limit keeps hostile text from exhausting the stack.
constexpr int kMaxNesting = 128;

class Parser {
public:
  explicit Parser(const String& text) : lex_(text) {}

  Node Whole() {
    Node e = OrExpr();
    if (lex_.Peek().kind != Token::End) lex_.Fail("unexpected '" + lex_.Peek().text + "'");
    return e;
  }

private:
  [[nodiscard]] auto Nest() {
    if (depth_ == kMaxNesting) lex_.Fail("nesting deeper than " + std::to_string(kMaxNesting) + " levels");
    return SaveAndRestore(depth_, depth_ + 1);
  }

  Node OrExpr() { return ChainOf(false, "or", &Parser::AndExpr); }
  Node AndExpr() { return ChainOf(true, "and", &Parser::NotExpr); }

  Node ChainOf(bool isAnd, const char* word, Node (Parser::*operand)()) {
    Node first = (this->*operand)();
    if (!lex_.PeekWord(word)) return first;
    std::vector<Node> operands;
    operands.push_back(std::move(first));
    while (lex_.TakeWord(word)) operands.push_back((this->*operand)());
    return std::make_unique<Chain>(isAnd, std::move(operands));
  }

  Node NotExpr() {
    if (lex_.PeekWord("not")) {
      const auto nesting = Nest();
      lex_.Take();
      return std::make_unique<Not>(NotExpr());
    }
    if (lex_.Peek().kind == Token::LParen) {
      const auto nesting = Nest();
      lex_.Take();
      Node e = OrExpr();
      if (lex_.Peek().kind != Token::RParen) lex_.Fail("missing ')'");
      lex_.Take();
      return e;
    }
    return Comparison();
  }

  Node Comparison() {
    Operand left = Value();
    if (lex_.TakeWord("is")) {
      const bool negate = lex_.TakeWord("not");
      if (!lex_.TakeWord("null")) lex_.Fail("NULL expected");
      return std::make_unique<Compare>(std::move(left), negate ? CompareOp::IsNotNull : CompareOp::IsNull);
    }
    const bool negate = lex_.TakeWord("not");
    if (lex_.TakeWord("like"))
      return std::make_unique<Compare>(std::move(left), negate ? CompareOp::NotLike : CompareOp::Like, Value());
    if (lex_.TakeWord("in"))
      return std::make_unique<Compare>(std::move(left), negate ? CompareOp::NotIn : CompareOp::In, Operand{}, List());
    if (negate) lex_.Fail("LIKE or IN expected");
    if (lex_.Peek().kind != Token::Op) lex_.Fail("comparison operator expected");
    const CompareOp op = OperatorOf(lex_.Take().text);
    return std::make_unique<Compare>(std::move(left), op, Value());
  }

  static CompareOp OperatorOf(const String& text) {
    for (const OperatorName& o : kOperators)
      if (o.text == text) return o.op;
    return CompareOp::Equal;  // not reached: the lexer accepts only these
  }

  // "(" value, ... ")"
  std::vector<Operand> List() {
    if (lex_.Peek().kind != Token::LParen) lex_.Fail("'(' expected");
    lex_.Take();
    std::vector<Operand> items{Value()};
    while (lex_.Peek().kind == Token::Comma) {
      lex_.Take();
      items.push_back(Value());
    }
    if (lex_.Peek().kind != Token::RParen) lex_.Fail("missing ')'");
    lex_.Take();
    return items;
  }

  Operand Value() {
    Token t = lex_.Take();
    Operand o;
    switch (t.kind) {
      case Token::Str: o.value = t.text; break;
      case Token::Num: o.value = t.number; break;
      case Token::Name:
        if (!t.bracketed && SameText(t.text, "null")) break;
        if (!t.bracketed && (SameText(t.text, "true") || SameText(t.text, "false"))) {
          o.value = SameText(t.text, "true");
          break;
        }
        o.kind = Operand::FieldRef;
        o.fieldName = t.text;
        break;
      default: Lexer::FailAt(t.pos, "value or field name expected");
    }
    return o;
  }

  Lexer lex_;
  int depth_ = 0;
};

}  // namespace

std::shared_ptr<TFilterExpression> TFilterExpression::Parse(const String& text) { return Parser(text).Whole(); }
