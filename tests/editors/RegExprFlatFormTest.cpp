// The automaton's flat form against the matcher it replaced: sets of the wired states
// themselves, walked over their successor lists. Over many generated masks (with the mask
// language's own constructs: separators, quoted text, references, groups that may match nothing)
// and random typing with step backs, both must answer every keystroke alike: accepted or not, the
// character in the expression's case, accepting, at the start, the literals completed and taken
// back; and it never reads more spans than the walk reads links.

#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

#include "editors/qvRegExpr.h"
#include "platform/rtl/CodePage.h"
#include "tests/editors/LocaleFixture.h"
#include "tests/editors/RegExprTestSupport.h"

namespace {

// The matcher before the flat form, kept as the yardstick. Its start state (nil in a set) leads
// to the tree's entries, as the automaton's start state does.
class TPointerMatcher {
public:
  TPointerMatcher(const TqvRegExprParserAlts& Tree, bool CaseInsensitive, bool AutoLiterals)
      : caseInsensitive_(CaseInsensitive), autoLiterals_(AutoLiterals), startAccepting_(Tree.HasOnlyAbsentAlt()) {
    Tree.CollectEntries(entries_);
    Rewind();
    if (autoLiterals_) CompleteLiterals();
  }

  String Added;         // the literals completed, in order
  Integer Removed = 0;  // how many completed literals were taken back
  std::uint64_t Visits = 0;

  bool Advance(char32_t& Ch) {
    const char32_t typed = Ch;
    bool recased = false;
    TSet next = Walk(history_.back(), [&](const TqvRegExprSimpleState* s) {
      char32_t probe = typed;
      if (!s->GetItem() || !s->GetItem()->Matches(probe, caseInsensitive_)) return false;
      if (!recased && probe != typed) Ch = probe, recased = true;
      return true;
    });
    if (next.empty()) {
      Ch = typed;
      return false;
    }
    history_.push_back(std::move(next));
    if (autoLiterals_) CompleteLiterals();
    return true;
  }

  bool StepBack() {
    if (autoLiterals_) RetreatLiterals();
    if (history_.size() == 1) return false;
    history_.pop_back();
    return true;
  }

  void Rewind() { history_.assign(1, TSet{nullptr}); }
  bool IsAtAcceptingState() const { return HasAccepting(history_.back()); }
  bool IsAtStartState() const { return !history_.back().empty() && history_.back().front() == nullptr; }

private:
  using TSet = std::vector<const TqvRegExprState*>;

  const std::vector<TqvRegExprState*>& Successors(const TqvRegExprState* S) const {
    return S ? S->GetSuccessors() : entries_;
  }

  template <class Take>
  TSet Walk(const TSet& From, Take take) {
    TSet into;
    std::unordered_set<const TqvRegExprState*> seen;
    for (const TqvRegExprState* from : From) {
      std::vector<std::pair<const std::vector<TqvRegExprState*>*, size_t>> reading{{&Successors(from), 0}};
      while (!reading.empty()) {
        auto& [states, next] = reading.back();
        if (next == states->size()) {
          reading.pop_back();
          continue;
        }
        const TqvRegExprState* state = (*states)[next++];
        ++Visits;
        if (!seen.insert(state).second) continue;
        if (state->IsBlock())
          reading.emplace_back(&state->GetSuccessors(), 0);
        else if (take(static_cast<const TqvRegExprSimpleState*>(state)))
          into.push_back(state);
      }
    }
    return into;
  }

  TSet Resolve(const TSet& From) {
    return Walk(From, [](const TqvRegExprSimpleState*) { return true; });
  }

  bool HasAccepting(const TSet& Set) const {
    for (const TqvRegExprState* s : Set)
      if (s ? static_cast<const TqvRegExprSimpleState*>(s)->IsAccepting() : startAccepting_) return true;
    return false;
  }

  static bool SharedLiteral(const TSet& Set, char32_t& Ch) {
    if (Set.empty()) return false;
    char32_t shared = 0;
    for (const TqvRegExprState* s : Set) {
      const TqvRegExprItem* item = s ? static_cast<const TqvRegExprSimpleState*>(s)->GetItem() : nullptr;
      char32_t ch = item ? item->GetLiteralChar() : 0;
      if (ch == 0 || (shared != 0 && ch != shared)) return false;
      shared = ch;
    }
    Ch = shared;
    return true;
  }

  void CompleteLiterals() {
    while (!HasAccepting(history_.back())) {
      TSet candidates = Resolve(history_.back());
      char32_t ch = 0;
      if (!SharedLiteral(candidates, ch)) return;
      Utf8Append(Added, ch);
      history_.push_back(std::move(candidates));
    }
  }

  void RetreatLiterals() {
    char32_t ch = 0;
    while (SharedLiteral(history_.back(), ch) && history_.size() > 1) {
      const TSet& previous = history_[history_.size() - 2];
      char32_t demanded = 0;
      if (HasAccepting(previous) || !SharedLiteral(Resolve(previous), demanded)) return;
      ++Removed;
      history_.pop_back();
    }
  }

  bool caseInsensitive_, autoLiterals_, startAccepting_;
  std::vector<TqvRegExprState*> entries_;
  std::vector<TSet> history_;
};

// Masks made of the mask language's pieces at random; some do not compile, which is fine.
class TMaskMaker {
public:
  explicit TMaskMaker(unsigned Seed) : random_(Seed) {}

  String Alternatives(int Depth) {
    String s;
    for (int a = Pick(1, Depth < 2 ? 3 : 2); a > 0; --a) {
      if (!s.empty()) s += "|";
      for (int i = Pick(1, 4); i > 0; --i) s += Atom(Depth) + Quantifier();
    }
    return s;
  }

  int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(random_); }

private:
  String Atom(int Depth) {
    static const char* const kAtoms[] = {"a",     "b",     "A",     "1",      "\\d", "\\w", "\\s",  "\\D", ".",
                                         "[a-c]", "[^ab]", "[aB1]", "[\\d/]", "/",   ":",   "'ab'", "'-'", "\\1"};
    const int last = int(std::size(kAtoms)) - 1;
    int pick = Pick(0, Depth < 3 ? last + 3 : last);
    return pick <= last ? String(kAtoms[pick]) : "(" + Alternatives(Depth + 1) + ")";
  }

  String Quantifier() {
    static const char* const kQuantifiers[] = {"", "", "", "", "?", "*", "+", "{2}", "{1,3}", "{0,2}", "{2,}"};
    return kQuantifiers[Pick(0, int(std::size(kQuantifiers)) - 1)];
  }

  std::mt19937 random_;
};

class TRegExprFlatFormTest : public TLocaleTest<> {};

// Types at random into both, stepping back now and then, comparing every answer.
void ExpectSameAnswers(TqvRegExpr& R, TPointerMatcher& Old, String& Added, Integer& Removed, TMaskMaker& Maker,
                       const String& Typed = "abcAB12/:-. x_", int Steps = 40) {
  for (int step = 0; step < Steps; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    if (Maker.Pick(0, 4) == 0) {
      ASSERT_EQ(R.StepBack(), Old.StepBack());
    } else {
      char32_t ch = char32_t(Typed[size_t(Maker.Pick(0, int(Typed.size()) - 1))]), oldCh = ch;
      const std::uint64_t before = TqvRegExprAutomat::GetVisitCount(), oldBefore = Old.Visits;
      ASSERT_EQ(R.Advance(ch), Old.Advance(oldCh)) << "typed " << char(oldCh);
      ASSERT_EQ(ch, oldCh);
      ASSERT_LE(TqvRegExprAutomat::GetVisitCount() - before, Old.Visits - oldBefore);
    }
    ASSERT_EQ(R.IsAtAcceptingState(), Old.IsAtAcceptingState());
    ASSERT_EQ(R.IsAtStartState(), Old.IsAtStartState());
    ASSERT_EQ(Added, Old.Added);
    ASSERT_EQ(Removed, Old.Removed);
  }
}

// Compiles Mask with the settings given, and types into it and into the walk over its wired
// states alike, comparing every answer; false when the mask does not compile.
bool CompareTyping(const String& Mask, bool CaseInsensitive, bool AutoLiterals, TMaskMaker& Maker,
                   const String& Typed = "abcAB12/:-. x_", int Steps = 40) {
  SCOPED_TRACE("mask " + Mask + (CaseInsensitive ? " caseless" : "") + (AutoLiterals ? " completing" : ""));
  TqvRegExpr r;
  r.SetCaseInsensitive(CaseInsensitive);
  r.SetAutoLiterals(AutoLiterals);
  String added;
  Integer removed = 0;
  r.SetOnAutoLiteralAdded(TqvAutoLiteralAddedEvent::FromFunction([&](char32_t Ch) { Utf8Append(added, Ch); }));
  r.SetOnAutoLiteralRemoved(TqvAutoLiteralRemovedEvent::FromFunction([&] { ++removed; }));
  try {
    Compile(r, Mask);
  } catch (const EqvRegExprError&) {
    return false;
  }
  TPointerMatcher old(r.GetTree(), CaseInsensitive, AutoLiterals);
  ExpectSameAnswers(r, old, added, removed, Maker, Typed, Steps);
  if (::testing::Test::HasFatalFailure()) return true;
  r.Rewind();
  old.Rewind();
  EXPECT_EQ(r.IsAtStartState(), old.IsAtStartState());
  return true;
}

TEST_F(TRegExprFlatFormTest, AnswersEveryKeystrokeAsTheWalkOverTheWiredStatesDid) {
  UseLocale("en_US");
  TMaskMaker maker(2026);
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    const String mask = maker.Alternatives(0);
    const bool caseInsensitive = maker.Pick(0, 1), autoLiterals = maker.Pick(0, 2) == 0;
    if (!CompareTyping(mask, caseInsensitive, autoLiterals, maker)) continue;
    if (::testing::Test::HasFailure()) return;
    ++compared;
  }
  EXPECT_GT(compared, 1500);
}

// Masks whose sets are long runs of states, which the automaton keeps as spans of numbered
// states: optional items one after another, alike and mixed, after and before required ones;
// optional groups of alternatives; counted repeats; such runs inside repeated groups; and loops
// of empty moves, as a repeated group that may match nothing makes.
TEST_F(TRegExprFlatFormTest, AnswersAsTheWalkWhereTheSetsAreLongRunsOfStates) {
  UseLocale("en_US");
  String digits, mixed, groups;
  for (int i = 0; i < 40; ++i) {
    digits += "\\d?";
    mixed += i % 3 ? "[a1]?" : "a?";
    groups += i % 2 ? "(a|1|b)?" : "('ab'|\\d)?";
  }
  const String masks[] = {digits,
                          "1" + digits + "a",
                          digits + "b" + digits,
                          mixed,
                          "(" + mixed + "|b)",
                          groups,
                          "(" + digits + "1)+",
                          "(" + groups + "b)*1",
                          "\\d{0,30}a{3,}",
                          "(a?b?1?){2,}",
                          "((a?)(b?)){3,}1*",
                          "(" + digits + "){2,}b",
                          "(a|A|[aA])?(b?[Bb]?B)+" + mixed};
  TMaskMaker maker(7);
  for (const String& mask : masks) {
    for (int round = 0; round < 8; ++round) {
      ASSERT_TRUE(CompareTyping(mask, round & 1, round & 2, maker, "1a2bA1B3", 120)) << mask;
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
