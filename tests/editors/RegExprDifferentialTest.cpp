// The incremental matcher against PCRE2's partial matching: generated patterns written in both
// languages where they mean the same (literals, quoted text, classes, sets, groups, alternatives,
// the quantifiers and counted repeats), and inputs that follow the pattern, stray from it or are
// random; at every prefix the two must agree on whether the text can still become a match and
// whether it is one already.

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "editors/qvRegExpr.h"
#include "platform/rtl/Format.h"
#include "tests/editors/RegExprTestSupport.h"

namespace {

// A generated pattern: a tree of alternatives, sequences and quantified atoms.
struct TGenNode {
  enum TKind { Literal, Quoted, Class, Any, Set, Group } Kind = Literal;
  String Text;                              // Literal/Quoted: the characters; Class: "d", "w", "s"; Set: its body
  std::vector<std::vector<TGenNode>> Alts;  // Group
  Integer Min = 1, Max = 1;                 // repetitions, Max -1 unbounded
  String Quantifier;                        // as written in both languages
  String CaselessSet;                       // Set: its body for PCRE when folding case
};

class TPatternGenerator {
public:
  explicit TPatternGenerator(unsigned Seed) : random_(Seed) {}

  std::vector<std::vector<TGenNode>> Alternatives(int Depth, int Count) {
    std::vector<std::vector<TGenNode>> alts(size_t(Pick(1, Count)));
    for (auto& alt : alts) alt = Sequence(Depth);
    return alts;
  }

  // A sequence always holds an item that must be present, so that no group may match nothing
  // (where the mask language deliberately differs: such a group does not end a text).
  std::vector<TGenNode> Sequence(int Depth) {
    std::vector<TGenNode> items(size_t(Pick(1, 3)));
    bool solid = false;
    for (auto& item : items) {
      item = Atom(Depth);
      Quantify(item);
      solid = solid || item.Min > 0;
    }
    if (!solid) items.push_back(TGenNode{TGenNode::Literal, "a", {}, 1, 1, "", ""});
    return items;
  }

  int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(random_); }
  std::mt19937& Random() { return random_; }

private:
  TGenNode Atom(int Depth) {
    static const char* const kLiterals[] = {"a", "b", "c", "1", "2", "A"};
    // A set's ranges are of code values and never fold, its single letters fold as literals do:
    // for PCRE's caseless matching the set is written case-sensitive with both cases of letters.
    static const std::pair<const char*, const char*> kSets[] = {
        {"a-c", "a-c"}, {"^ab", "^aAbB"}, {"ab1", "aAbB1"}, {"^0-9", "^0-9"}, {"A-Ca", "A-CaA"}};
    static const char* const kClasses[] = {"d", "w", "s", "D", "W"};
    TGenNode n;
    switch (Pick(0, Depth < 2 ? 6 : 4)) {
      case 0:
      case 1:
        n.Kind = TGenNode::Literal;
        n.Text = kLiterals[Pick(0, 5)];
        break;
      case 2:
        n.Kind = TGenNode::Quoted;
        n.Text = Pick(0, 1) ? "b a" : "ab";
        break;
      case 3:
        n.Kind = TGenNode::Class;
        n.Text = kClasses[Pick(0, 4)];
        break;
      case 4: {
        n.Kind = Pick(0, 3) ? TGenNode::Set : TGenNode::Any;
        std::tie(n.Text, n.CaselessSet) = kSets[Pick(0, 4)];
        break;
      }
      default:
        n.Kind = TGenNode::Group;
        n.Alts = Alternatives(Depth + 1, 3);
        break;
    }
    return n;
  }

  void Quantify(TGenNode& N) {
    switch (Pick(0, 9)) {
      case 0:
        N.Quantifier = "?";
        N.Min = 0;
        break;
      case 1:
        N.Quantifier = "*";
        N.Min = 0;
        N.Max = -1;
        break;
      case 2:
        N.Quantifier = "+";
        N.Max = -1;
        break;
      case 3: {
        // At least one: a counted repeat is a plain group, and one that may be empty does not end a
        // text (where the mask language deliberately differs, as for groups).
        N.Min = Pick(1, 2);
        N.Max = Pick(0, 3) == 0 ? -1 : std::max(1, N.Min + Pick(0, 2));
        N.Quantifier =
            "{" + IntToStr(N.Min) + (N.Max == N.Min ? String() : "," + (N.Max < 0 ? String() : IntToStr(N.Max))) + "}";
        break;
      }
      default: break;
    }
  }

  std::mt19937 random_;
};

String MaskOf(const std::vector<std::vector<TGenNode>>& Alts);
String PcreOf(const std::vector<std::vector<TGenNode>>& Alts, bool Caseless);

String MaskOf(const TGenNode& N) {
  switch (N.Kind) {
    case TGenNode::Literal: return N.Text;
    case TGenNode::Quoted: return "'" + N.Text + "' ";  // two quotes in a row are an apostrophe
    case TGenNode::Class: return "\\" + N.Text;
    case TGenNode::Any: return ".";
    case TGenNode::Set: return "[" + N.Text + "]";
    case TGenNode::Group: return "( " + MaskOf(N.Alts) + " )";  // blanks are ignored
  }
  return {};
}

String PcreOf(const TGenNode& N, bool Caseless) {
  switch (N.Kind) {
    case TGenNode::Literal:
    case TGenNode::Quoted: return N.Text;
    case TGenNode::Class: return "\\" + N.Text;
    case TGenNode::Any: return ".";
    case TGenNode::Set: return Caseless ? "(?-i:[" + N.CaselessSet + "])" : "[" + N.Text + "]";
    case TGenNode::Group: return "(?:" + PcreOf(N.Alts, Caseless) + ")";
  }
  return {};
}

template <class Of>
String Join(const std::vector<std::vector<TGenNode>>& Alts, Of of) {
  String s;
  for (size_t a = 0; a < Alts.size(); ++a) {
    if (a) s += "|";
    for (const TGenNode& n : Alts[a]) s += of(n) + n.Quantifier;
  }
  return s;
}

String MaskOf(const std::vector<std::vector<TGenNode>>& Alts) {
  return Join(Alts, [](const TGenNode& n) { return MaskOf(n); });
}
String PcreOf(const std::vector<std::vector<TGenNode>>& Alts, bool Caseless) {
  return Join(Alts, [Caseless](const TGenNode& n) { return PcreOf(n, Caseless); });
}

// A text the pattern matches, built by walking it at random.
class TSampler {
public:
  explicit TSampler(TPatternGenerator& G) : g_(G) {}
  String Alts(const std::vector<std::vector<TGenNode>>& A) {
    String s;
    for (const TGenNode& n : A[size_t(g_.Pick(0, int(A.size()) - 1))]) s += Item(n);
    return s;
  }

private:
  String Item(const TGenNode& N) {
    int count = g_.Pick(N.Min, N.Max < 0 ? N.Min + 2 : N.Max);
    String s;
    for (int i = 0; i < count; ++i) s += Once(N);
    return s;
  }
  String Once(const TGenNode& N) {
    switch (N.Kind) {
      case TGenNode::Literal:
      case TGenNode::Quoted: return N.Text;
      case TGenNode::Group: return Alts(N.Alts);
      default: return String(1, "ab1 A_-"[g_.Pick(0, 6)]);  // may or may not fit the class
    }
  }
  TPatternGenerator& g_;
};

class TPcre {
public:
  // The whole text must match: anchored at the start, and at the end by \z (partial matching
  // refuses the end-anchoring option).
  TPcre(const String& Pattern, bool Caseless) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    uint32_t options = PCRE2_ANCHORED | PCRE2_DOTALL | PCRE2_UTF | (Caseless ? PCRE2_CASELESS : 0u);
    String whole = "(?:" + Pattern + ")\\z";
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(whole.c_str()), whole.size(), options, &error, &offset, nullptr);
    data_ = code_ ? pcre2_match_data_create_from_pattern(code_, nullptr) : nullptr;
  }
  ~TPcre() {
    pcre2_match_data_free(data_);
    pcre2_code_free(code_);
  }
  bool IsValid() const { return code_ != nullptr; }
  // The text can still grow into a match (or is one).
  bool Viable(const String& Text) const {
    int rc = Match(Text, PCRE2_PARTIAL_HARD);
    EXPECT_TRUE(rc >= 0 || rc == PCRE2_ERROR_PARTIAL || rc == PCRE2_ERROR_NOMATCH) << rc;
    return rc != PCRE2_ERROR_NOMATCH;
  }
  bool Complete(const String& Text) const {
    int rc = Match(Text, 0);
    EXPECT_TRUE(rc >= 0 || rc == PCRE2_ERROR_NOMATCH) << rc;
    return rc >= 0;
  }

private:
  // The automaton-style matcher: like ours it follows every path at once, so it never gives up
  // on a pattern that would make the backtracking matcher run out of steps.
  int Match(const String& Text, uint32_t Options) const {
    int workspace[4096];
    return pcre2_dfa_match(code_, reinterpret_cast<PCRE2_SPTR>(Text.data()), Text.size(), 0, Options, data_, nullptr,
                           workspace, 4096);
  }
  pcre2_code* code_ = nullptr;
  pcre2_match_data* data_ = nullptr;
};

// Types Text into R one character at a time and compares every prefix with PCRE2; the first
// character R refuses must be one PCRE2 finds no match or partial match for either.
void ExpectSameAtEveryPrefix(TqvRegExpr& R, const TPcre& P, const String& Text) {
  R.Rewind();
  String prefix;
  EXPECT_EQ(R.IsAtAcceptingState(), P.Complete(prefix));
  for (char c : Text) {
    prefix += c;
    char32_t ch = static_cast<unsigned char>(c);
    bool accepted = R.Advance(ch);
    ASSERT_EQ(accepted, P.Viable(prefix)) << "prefix \"" << prefix << "\"";
    if (!accepted) return;
    ASSERT_EQ(R.IsAtAcceptingState(), P.Complete(prefix)) << "prefix \"" << prefix << "\"";
  }
}

void RunDifferential(unsigned Seed, bool Caseless) {
  TPatternGenerator generator(Seed);
  TSampler sampler(generator);
  int compared = 0;
  for (int round = 0; round < 1500; ++round) {
    auto alts = generator.Alternatives(0, 2);
    String mask = MaskOf(alts), pcre = PcreOf(alts, Caseless);
    SCOPED_TRACE("mask " + mask + "  pcre " + pcre);
    TqvRegExpr r;
    r.SetCaseInsensitive(Caseless);
    ASSERT_NO_THROW(Compile(r, mask));
    TPcre p(pcre, Caseless);
    ASSERT_TRUE(p.IsValid());
    for (int i = 0; i < 12; ++i) {
      String text = sampler.Alts(alts);
      if (i % 3 == 1 && !text.empty())
        text[size_t(generator.Pick(0, int(text.size()) - 1))] = "abB2 "[generator.Pick(0, 4)];
      if (i % 3 == 2) {
        text.clear();
        for (int k = generator.Pick(0, 6); k > 0; --k) text += "abcAB12 _"[generator.Pick(0, 8)];
      }
      if (Caseless && i % 2)
        for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
      ExpectSameAtEveryPrefix(r, p, text);
      if (::testing::Test::HasFatalFailure()) return;
      ++compared;
    }
  }
  EXPECT_GT(compared, 10000);
}

TEST(TRegExprDifferentialTest, AgreesWithPcrePartialMatchingAtEveryPrefix) { RunDifferential(19, false); }

TEST(TRegExprDifferentialTest, AgreesWithPcreWhenFoldingCase) { RunDifferential(1903, true); }

}  // namespace
