#include "editors/qvRegExpr.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "lookandfeel/qvClasses.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"

namespace {

String RegExprText(const char* Text) {
  String result;
  TranslateResString(Text, result);
  return result;
}

String RegExprText(const char* Text, const String& Arg) { return Format(RegExprText(Text), {Arg}); }

String CharText(char32_t Ch) {
  String s;
  Utf8Append(s, Ch);
  return s;
}

char32_t FirstChar(const String& S) {
  size_t pos = 0;
  return S.empty() ? 0 : Utf8Next(S, pos);
}

char32_t AnsiUpperChar(char32_t Ch) { return FirstChar(AnsiUpperCase(CharText(Ch))); }

// Tab, line feed, form feed, carriage return and space, and code 0: the blanks the lexer skips
// and \s matches (the vertical tab is not one).
bool IsRegExprBlank(char32_t Ch) { return Ch == 0 || Ch == 9 || Ch == 10 || Ch == 12 || Ch == 13 || Ch == 32; }

bool IsAsciiDigit(char32_t Ch) { return Ch >= '0' && Ch <= '9'; }

std::uint64_t regExprVisitCount = 0;

}  // namespace

// ==== Errors ========================================================================================

String TqvRegExprError::GetPositionedText() const {
  if (line_ <= 0) return message_;
  String s = RegExprText("Line") + IntToStr(line_);
  if (column_ > 0) s += ", " + RegExprText("Char") + IntToStr(column_);
  return s + ": " + message_;
}

void TqvRegExprErrors::AddError(Integer ALine, Integer AColumn, const String& AMessage) {
  errors_.emplace_back(ALine, AColumn, AMessage);
}

namespace {
String RegExprErrorsText(const TqvRegExprErrors& Errors) {
  String s = RegExprText("Regular expression errors:");
  for (Integer i = 0; i < Errors.GetErrorCount(); ++i) s += "\r\n" + Errors.GetError(i).GetPositionedText();
  return s;
}
}  // namespace

EqvRegExprError::EqvRegExprError(const TqvRegExprErrors& AErrors)
    : EqvEditError(RegExprErrorsText(AErrors)), errors_(AErrors) {}

// ==== Character items ===============================================================================

TqvRegExprSymbol::TqvRegExprSymbol(char32_t ACh) : ch_(ACh), upper_(AnsiUpperChar(ACh)) {}

bool TqvRegExprSymbol::Matches(char32_t& Ch, bool CaseInsensitive) const {
  if (Ch == ch_) return true;
  if (!CaseInsensitive || AnsiUpperChar(Ch) != upper_) return false;
  Ch = ch_;
  return true;
}

std::unique_ptr<TqvRegExprItem> TqvRegExprSymbol::Duplicate() const { return std::make_unique<TqvRegExprSymbol>(ch_); }
void TqvRegExprSymbol::AppendKey(std::u32string& Key) const {
  Key += U'c';
  Key += ch_;
}

bool TqvRegExprTimeSeparator::Matches(char32_t& Ch, bool) const { return Ch == GetLiteralChar(); }
std::unique_ptr<TqvRegExprItem> TqvRegExprTimeSeparator::Duplicate() const {
  return std::make_unique<TqvRegExprTimeSeparator>();
}
void TqvRegExprTimeSeparator::AppendKey(std::u32string& Key) const { Key += U':'; }
char32_t TqvRegExprTimeSeparator::GetLiteralChar() const {
  return static_cast<unsigned char>(FormatSettings.TimeSeparator);
}

bool TqvRegExprDateSeparator::Matches(char32_t& Ch, bool) const { return Ch == GetLiteralChar(); }
std::unique_ptr<TqvRegExprItem> TqvRegExprDateSeparator::Duplicate() const {
  return std::make_unique<TqvRegExprDateSeparator>();
}
void TqvRegExprDateSeparator::AppendKey(std::u32string& Key) const { Key += U'/'; }
char32_t TqvRegExprDateSeparator::GetLiteralChar() const {
  return static_cast<unsigned char>(FormatSettings.DateSeparator);
}

// A range is of code values: it never folds case, even when matching does.
bool TqvRegExprSubrange::Matches(char32_t& Ch, bool) const { return Contains(Ch); }

std::unique_ptr<TqvRegExprItem> TqvRegExprSubrange::Duplicate() const {
  return std::make_unique<TqvRegExprSubrange>(start_, finish_);
}
void TqvRegExprSubrange::AppendKey(std::u32string& Key) const {
  Key += U'r';
  Key += start_;
  Key += finish_;
}

bool TqvRegExprUserEnumeration::Matches(char32_t& Ch, bool CaseInsensitive) const {
  char32_t probe = Ch;
  for (const auto& item : items_) {
    if (item->Matches(probe, CaseInsensitive)) {
      if (!inverse_) Ch = probe;
      return !inverse_;
    }
  }
  return inverse_;
}

std::unique_ptr<TqvRegExprItem> TqvRegExprUserEnumeration::Duplicate() const {
  auto copy = std::make_unique<TqvRegExprUserEnumeration>(inverse_);
  for (const auto& item : items_) copy->Add(item->Duplicate());
  return copy;
}
// The items in their order, which decides the letter case a folding match gives back.
void TqvRegExprUserEnumeration::AppendKey(std::u32string& Key) const {
  AppendKindKey(U'[', Key);
  for (const auto& item : items_) item->AppendKey(Key);
  Key += U']';
}

bool TqvRegExprDigit::Matches(char32_t& Ch, bool) const { return IsAsciiDigit(Ch) != inverse_; }
std::unique_ptr<TqvRegExprItem> TqvRegExprDigit::Duplicate() const {
  return std::make_unique<TqvRegExprDigit>(inverse_);
}
void TqvRegExprDigit::AppendKey(std::u32string& Key) const { AppendKindKey(U'd', Key); }

bool TqvRegExprIdLetter::Matches(char32_t& Ch, bool) const {
  bool letter = (Ch >= 'a' && Ch <= 'z') || (Ch >= 'A' && Ch <= 'Z') || IsAsciiDigit(Ch) || Ch == '_';
  return letter != inverse_;
}
std::unique_ptr<TqvRegExprItem> TqvRegExprIdLetter::Duplicate() const {
  return std::make_unique<TqvRegExprIdLetter>(inverse_);
}
void TqvRegExprIdLetter::AppendKey(std::u32string& Key) const { AppendKindKey(U'w', Key); }

bool TqvRegExprSpace::Matches(char32_t& Ch, bool) const { return IsRegExprBlank(Ch) != inverse_; }
std::unique_ptr<TqvRegExprItem> TqvRegExprSpace::Duplicate() const {
  return std::make_unique<TqvRegExprSpace>(inverse_);
}
void TqvRegExprSpace::AppendKey(std::u32string& Key) const { AppendKindKey(U's', Key); }

bool TqvRegExprAll::Matches(char32_t&, bool) const { return true; }
std::unique_ptr<TqvRegExprItem> TqvRegExprAll::Duplicate() const { return std::make_unique<TqvRegExprAll>(); }
void TqvRegExprAll::AppendKey(std::u32string& Key) const { Key += U'.'; }

// ==== Quantifiers ===================================================================================

std::unique_ptr<TqvRegExprQuantifier> TqvRegExprSimpleQuantifier::Duplicate() const {
  return std::make_unique<TqvRegExprSimpleQuantifier>();
}
std::unique_ptr<TqvRegExprQuantifier> TqvRegExprQuestionQuantifier::Duplicate() const {
  return std::make_unique<TqvRegExprQuestionQuantifier>();
}
std::unique_ptr<TqvRegExprQuantifier> TqvRegExprStarQuantifier::Duplicate() const {
  return std::make_unique<TqvRegExprStarQuantifier>();
}
std::unique_ptr<TqvRegExprQuantifier> TqvRegExprPlusQuantifier::Duplicate() const {
  return std::make_unique<TqvRegExprPlusQuantifier>();
}

// ==== States ========================================================================================

std::unique_ptr<TqvRegExprState> TqvRegExprSimpleState::Duplicate() const {
  return std::make_unique<TqvRegExprSimpleState>(item_ ? item_->Duplicate() : nullptr);
}

std::unique_ptr<TqvRegExprState> TqvRegExprBlockState::Duplicate() const {
  return std::make_unique<TqvRegExprBlockState>();
}

// ==== Parse tree ====================================================================================

TqvRegExprParserItem::TqvRegExprParserItem(std::unique_ptr<TqvRegExprQuantifier> AQuantifier)
    : quantifier_(AQuantifier ? std::move(AQuantifier) : std::make_unique<TqvRegExprSimpleQuantifier>()) {}

bool TqvRegExprParserItem::HasPlainQuantifier() const {
  return dynamic_cast<const TqvRegExprSimpleQuantifier*>(quantifier_.get()) != nullptr;
}

void TqvRegExprParserItem::ReplaceQuantifier(std::unique_ptr<TqvRegExprQuantifier> AQuantifier) {
  if (AQuantifier) quantifier_ = std::move(AQuantifier);
}

TqvRegExprParserSimpleItem::TqvRegExprParserSimpleItem(std::unique_ptr<TqvRegExprItem> AItem,
                                                       std::unique_ptr<TqvRegExprQuantifier> AQuantifier)
    : TqvRegExprParserItem(std::move(AQuantifier)), state_(std::make_unique<TqvRegExprSimpleState>(std::move(AItem))) {}

std::unique_ptr<TqvRegExprParserItem> TqvRegExprParserSimpleItem::Duplicate() const {
  auto copy = std::make_unique<TqvRegExprParserSimpleItem>(state_->GetItem()->Duplicate(), GetQuantifier().Duplicate());
  return copy;
}

void TqvRegExprParserSimpleItem::DumpText(String& S) const {
  S += "item --> ";
  GetQuantifier().DumpText(S);
  S += "\r\n";
}

namespace {
bool LinkStates(TqvRegExprState* From, TqvRegExprState* To, Integer& Budget) {
  if (--Budget < 0) return false;
  From->AddSuccessor(To);
  return true;
}
}  // namespace

bool TqvRegExprParserSimpleItem::WireInside(Integer& Budget) {
  return !AllowsRepetition() || LinkStates(state_.get(), state_.get(), Budget);
}

std::unique_ptr<TqvRegExprParserItem> TqvRegExprParserAlt::ExtractLast() {
  auto last = std::move(items_.back());
  items_.pop_back();
  return last;
}

bool TqvRegExprParserAlt::HasOnlyAbsentItems() const {
  return std::all_of(items_.begin(), items_.end(), [](const auto& i) { return i->AllowsAbsence(); });
}

std::unique_ptr<TqvRegExprParserAlt> TqvRegExprParserAlt::Duplicate() const {
  auto copy = std::make_unique<TqvRegExprParserAlt>();
  for (const auto& item : items_) copy->Append(item->Duplicate());
  return copy;
}

void TqvRegExprParserAlt::DumpText(String& S) const {
  S += "<Start_Alt>\r\n";
  for (const auto& item : items_) item->DumpText(S);
  S += "<Finish_Alt>\r\n";
}

Integer TqvRegExprParserAlt::GetStateCount() const {
  Integer n = 0;
  for (const auto& item : items_) n += item->GetStateCount();
  return n;
}

void TqvRegExprParserAlt::CollectEntries(std::vector<TqvRegExprState*>& Into, Integer From) const {
  for (size_t i = size_t(From); i < items_.size(); ++i) {
    Into.push_back(items_[i]->GetEntryState());
    if (!items_[i]->AllowsAbsence()) break;
  }
}

// Each item's exit leads on to the next item's entry and, when that item may be absent, to an
// empty move past it, which leads on in the same way; after the last item comes Exit. A run of
// optional items thus costs each state two links instead of one to every later item, so that a
// keystroke's walk grows with the states and not with their square; the walk still meets the
// entries in the order a link to each would give.
bool TqvRegExprParserAlt::Wire(TqvRegExprState* Exit, Integer& Budget) {
  const size_t count = items_.size();
  bypasses_.clear();
  bypasses_.resize(count);
  // ways[i]: where the expression may go before item i.
  std::vector<std::vector<TqvRegExprState*>> ways(count + 1);
  if (Exit) ways[count].push_back(Exit);
  for (size_t i = count; i-- > 0;) {
    ways[i].push_back(items_[i]->GetEntryState());
    if (!items_[i]->AllowsAbsence()) continue;
    bypasses_[i] = std::make_unique<TqvRegExprBlockState>();
    for (TqvRegExprState* s : ways[i + 1])
      if (!LinkStates(bypasses_[i].get(), s, Budget)) return false;
    ways[i].push_back(bypasses_[i].get());
  }
  for (size_t i = 0; i < count; ++i) {
    for (TqvRegExprState* s : ways[i + 1])
      if (!LinkStates(items_[i]->GetExitState(), s, Budget)) return false;
    if (!items_[i]->WireInside(Budget)) return false;
  }
  return true;
}

void TqvRegExprParserAlt::MarkAccepting() {
  for (auto i = items_.rbegin(); i != items_.rend(); ++i) {
    (*i)->MarkAccepting();
    if (!(*i)->AllowsAbsence()) break;
  }
}

bool TqvRegExprParserAlts::HasOnlyAbsentAlt() const {
  return std::any_of(alts_.begin(), alts_.end(), [](const auto& a) { return a->HasOnlyAbsentItems(); });
}

std::unique_ptr<TqvRegExprParserAlts> TqvRegExprParserAlts::Duplicate() const {
  auto copy = std::make_unique<TqvRegExprParserAlts>();
  for (const auto& alt : alts_) copy->Append(alt->Duplicate());
  return copy;
}

void TqvRegExprParserAlts::DumpText(String& S) const {
  for (const auto& alt : alts_) alt->DumpText(S);
}

Integer TqvRegExprParserAlts::GetStateCount() const {
  Integer n = 0;
  for (const auto& alt : alts_) n += alt->GetStateCount();
  return n;
}

void TqvRegExprParserAlts::CollectEntries(std::vector<TqvRegExprState*>& Into) const {
  for (const auto& alt : alts_) alt->CollectEntries(Into);
}

bool TqvRegExprParserAlts::Wire(TqvRegExprState* Exit, Integer& Budget) {
  for (const auto& alt : alts_)
    if (!alt->Wire(Exit, Budget)) return false;
  return true;
}

void TqvRegExprParserAlts::MarkAccepting() {
  for (const auto& alt : alts_) alt->MarkAccepting();
}

TqvRegExprParserBlockItem::TqvRegExprParserBlockItem(std::unique_ptr<TqvRegExprQuantifier> AQuantifier)
    : TqvRegExprParserItem(std::move(AQuantifier)),
      alts_(std::make_unique<TqvRegExprParserAlts>()),
      entry_(std::make_unique<TqvRegExprBlockState>()),
      exit_(std::make_unique<TqvRegExprBlockState>()) {}

bool TqvRegExprParserBlockItem::MayBeEmpty() const {
  if (AllowsAbsence()) return true;
  for (Integer a = 0; a < alts_->GetCount(); ++a) {
    const TqvRegExprParserAlt* alt = alts_->GetAlt(a);
    bool allEmpty = true;
    for (Integer i = 0; i < alt->GetCount() && allEmpty; ++i) allEmpty = alt->GetItem(i)->MayBeEmpty();
    if (allEmpty) return true;
  }
  return false;
}

std::unique_ptr<TqvRegExprParserItem> TqvRegExprParserBlockItem::Duplicate() const {
  auto copy = std::make_unique<TqvRegExprParserBlockItem>(GetQuantifier().Duplicate());
  copy->alts_ = alts_->Duplicate();
  return copy;
}

void TqvRegExprParserBlockItem::DumpText(String& S) const {
  S += "<Start_Block>\r\n";
  alts_->DumpText(S);
  S += "<Finish_Block> --> ";
  GetQuantifier().DumpText(S);
  S += "\r\n";
}

bool TqvRegExprParserBlockItem::WireInside(Integer& Budget) {
  if (AllowsRepetition() && !LinkStates(exit_.get(), entry_.get(), Budget)) return false;
  std::vector<TqvRegExprState*> entries;
  alts_->CollectEntries(entries);
  if (alts_->HasOnlyAbsentAlt()) entries.push_back(exit_.get());
  for (TqvRegExprState* s : entries)
    if (!LinkStates(entry_.get(), s, Budget)) return false;
  return alts_->Wire(exit_.get(), Budget);
}

// ==== Automaton =====================================================================================

TqvRegExprAutomat::TqvRegExprAutomat(std::unique_ptr<TqvRegExprParserAlts> ATree, TqvRegExpr* AOwner)
    : tree_(std::move(ATree)), start_(std::make_unique<TqvRegExprSimpleState>()), owner_(AOwner) {}

bool TqvRegExprAutomat::Build(Integer Budget) {
  const Integer spanBudget = Budget;
  if (!tree_->Wire(nullptr, Budget)) return false;
  tree_->MarkAccepting();
  std::vector<TqvRegExprState*> entries;
  tree_->CollectEntries(entries);
  for (TqvRegExprState* s : entries)
    if (!LinkStates(start_.get(), s, Budget)) return false;
  start_->SetAccepting(tree_->HasOnlyAbsentAlt());
  Flatten();
  if (!MakeClosures(spanBudget)) return false;
  MakeAbsorbed();
  Rewind();
  return true;
}

namespace {

// The first position from From up to To whose bit is Value, or To + 1. (Inlined: a keystroke
// calls it twice for a few words at most.)
[[gnu::always_inline]] inline std::uint32_t FindBit(const std::uint64_t* Bits, std::uint32_t From, std::uint32_t To,
                                                    bool Value) {
  const std::uint64_t flip = Value ? 0 : ~std::uint64_t(0);
  const std::uint32_t last = To >> 6;
  std::uint32_t w = From >> 6;
  std::uint64_t word = (Bits[w] ^ flip) & (~std::uint64_t(0) << (From & 63));
  while (word == 0) {
    if (++w > last) return To + 1;
    word = Bits[w] ^ flip;
  }
  return std::min(To + 1, (w << 6) + std::uint32_t(std::countr_zero(word)));
}

[[gnu::always_inline]] inline void SetBits(std::uint64_t* Bits, std::uint32_t From, std::uint32_t To) {
  const std::uint32_t first = From >> 6, last = To >> 6;
  const std::uint64_t head = ~std::uint64_t(0) << (From & 63), tail = ~std::uint64_t(0) >> (63 - (To & 63));
  if (first == last) {
    Bits[first] |= head & tail;
    return;
  }
  Bits[first] |= head;
  for (std::uint32_t w = first + 1; w < last; ++w) Bits[w] = ~std::uint64_t(0);
  Bits[last] |= tail;
}

// Appends Span to a list of spans, joining it to the last when it goes on from there.
template <class TSpans, class TSpanOf>
void AppendSpan(TSpans& Into, TSpanOf Span) {
  if (!Into.empty() && Into.back().Last + 1 == Span.First)
    Into.back().Last = Span.Last;
  else
    Into.push_back(Span);
}

}  // namespace

void TqvRegExprAutomat::Flatten() {
  std::vector<const TqvRegExprState*> states;
  NumberStates(states);
  MakeRuns(states);
  MakeClasses(states);
  runRead_.assign(runLinks_.size(), 0);
  classWalk_.assign(classItems_.size(), 0);
  classAnswer_.assign(classItems_.size(), kNoMatch);
  seen_.assign(simpleCount_ / 64 + 1, 0);
}

// The simple states are numbered in the order the walks from the start meet them: the
// successors of each simple state numbered so far, in their order, depth first through block
// states, each state at its first meeting; the block states follow them. A run of optional
// items, whose states a walk meets one after another, thus gets consecutive numbers.
void TqvRegExprAutomat::NumberStates(std::vector<const TqvRegExprState*>& States) {
  std::unordered_set<const TqvRegExprState*> met{start_.get()};
  std::vector<const TqvRegExprState*> blocks;
  std::vector<std::pair<const std::vector<TqvRegExprState*>*, size_t>> reading;
  States.assign(1, start_.get());
  for (size_t i = 0; i < States.size(); ++i) {
    reading.emplace_back(&States[i]->GetSuccessors(), 0);
    while (!reading.empty()) {
      const auto [successors, next] = reading.back();
      if (next == successors->size()) {
        reading.pop_back();
        continue;
      }
      ++reading.back().second;
      const TqvRegExprState* state = (*successors)[next];
      if (!met.insert(state).second) continue;
      if (!state->IsBlock()) {
        States.push_back(state);
        continue;
      }
      blocks.push_back(state);
      reading.emplace_back(&state->GetSuccessors(), 0);
    }
  }
  simpleCount_ = std::uint32_t(States.size());
  States.insert(States.end(), blocks.begin(), blocks.end());
}

// Lays the successor lists out one after another, each distinct list once and ended by
// kEndOfRun: the states of a run of optional items and the empty moves past them lead to the
// same places, so they share a run.
void TqvRegExprAutomat::MakeRuns(const std::vector<const TqvRegExprState*>& States) {
  std::unordered_map<const TqvRegExprState*, TStateNo> numbers;
  for (size_t i = 0; i < States.size(); ++i) numbers.emplace(States[i], TStateNo(i));
  std::map<std::vector<TStateNo>, std::uint32_t> runs;  // a run's links -> its index
  std::vector<TStateNo> run;
  for (const TqvRegExprState* state : States) {
    run.clear();
    for (const TqvRegExprState* to : state->GetSuccessors())
      run.push_back(numbers.at(to) | (to->IsBlock() ? kBlockLink : 0));
    auto [known, added] = runs.emplace(run, std::uint32_t(runLinks_.size()));
    if (added) {
      runLinks_.push_back(std::uint32_t(links_.size()));
      for (TStateNo to : run) links_.push_back({to, 0});
      links_.push_back({kEndOfRun, 0});
    }
    runOf_.push_back(known->second);
  }
  for (TLink& link : links_)
    if (link.State != kEndOfRun && (link.State & kBlockLink)) link.Run = runOf_[link.State & ~kBlockLink];
}

// Items that answer alike share a class; consecutive states of one class form a class run.
void TqvRegExprAutomat::MakeClasses(const std::vector<const TqvRegExprState*>& States) {
  std::map<std::u32string, std::uint32_t> classes;
  classItems_.assign(1, nullptr);  // class 0: no item, as the start state
  std::u32string key;
  std::uint32_t accepting = 0;
  for (TStateNo s = 0; s < simpleCount_; ++s) {
    const auto* state = static_cast<const TqvRegExprSimpleState*>(States[s]);
    std::uint32_t itemClass = 0;
    if (const TqvRegExprItem* item = state->GetItem()) {
      key.clear();
      item->AppendKey(key);
      auto [c, added] = classes.emplace(key, std::uint32_t(classItems_.size()));
      if (added) classItems_.push_back(item);
      itemClass = c->second;
    }
    classOf_.push_back(itemClass);
    acceptingBefore_.push_back(accepting);
    accepting += state->IsAccepting() ? 1 : 0;
  }
  acceptingBefore_.push_back(accepting);
  classRunEnd_.resize(simpleCount_);
  for (TStateNo s = simpleCount_; s-- > 0;)
    classRunEnd_[s] = s + 1 < simpleCount_ && classOf_[s + 1] == classOf_[s] ? classRunEnd_[s + 1] : s;
}

// What the making of the closures needs: the runs that lie on a loop of empty moves (as a
// repeated group that may match nothing makes), the block states met by the closure being made
// (by the number of its run plus one), the runs it left for a block state's, and the closure.
struct TqvRegExprAutomat::TClosureWork {
  std::vector<bool> Looped;
  std::vector<std::uint32_t> BlockMet;
  std::vector<std::uint32_t> Reading;
  std::vector<TSpan> Closure;
};

// Runs ordered so that each comes after the runs its block links lead to, but for runs that lead
// to each other over block states, which come together and are marked in Looped (the strongly
// connected components of the runs, found depth first without recursion).
void TqvRegExprAutomat::OrderRuns(std::vector<std::uint32_t>& Order, std::vector<bool>& Looped) const {
  constexpr std::uint32_t kNew = 0xFFFFFFFFu;
  const std::uint32_t count = std::uint32_t(runLinks_.size());
  std::vector<std::uint32_t> index(count, kNew), low(count), stack;
  std::vector<bool> onStack(count);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;  // a run and its next link
  std::uint32_t counter = 0;
  Looped.assign(count, false);
  auto enter = [&](std::uint32_t Run) {
    index[Run] = low[Run] = counter++;
    stack.push_back(Run);
    onStack[Run] = true;
    calls.emplace_back(Run, runLinks_[Run]);
  };
  for (std::uint32_t root = 0; root < count; ++root) {
    if (index[root] != kNew) continue;
    enter(root);
    while (!calls.empty()) {
      const auto [run, at] = calls.back();
      const TLink link = links_[at];
      if (link.State != kEndOfRun) {
        ++calls.back().second;
        if (!(link.State & kBlockLink)) continue;
        if (link.Run == run) Looped[run] = true;
        if (index[link.Run] == kNew)
          enter(link.Run);
        else if (onStack[link.Run])
          low[run] = std::min(low[run], index[link.Run]);
        continue;
      }
      calls.pop_back();
      if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[run]);
      if (low[run] != index[run]) continue;
      size_t first = stack.size();
      do --first;
      while (stack[first] != run);
      const bool loop = Looped[run] || stack.size() - first > 1;
      for (size_t i = first; i < stack.size(); ++i) {
        onStack[stack[i]] = false;
        Looped[stack[i]] = loop;
        Order.push_back(stack[i]);
      }
      stack.resize(first);
    }
  }
}

bool TqvRegExprAutomat::MakeClosures(Integer Budget) {
  std::vector<std::uint32_t> order;
  TClosureWork work;
  OrderRuns(order, work.Looped);
  work.BlockMet.assign(runOf_.size() - simpleCount_, 0);
  closureOf_.assign(runLinks_.size(), TClosure{});
  for (std::uint32_t run : order) {
    MakeClosure(run, work);
    if (closures_.size() + work.Closure.size() > size_t(Budget)) return false;
    closureOf_[run] = TClosure{std::uint32_t(closures_.size()), std::uint32_t(work.Closure.size())};
    closures_.insert(closures_.end(), work.Closure.begin(), work.Closure.end());
  }
  return true;
}

// The walk over the run's links, depth first through block states, each state taken at its
// first meeting. A block state on no loop of empty moves never leads back to a block state whose
// run is being read, so what it adds is its own run's closure (made before) less what was met
// already; a block state on such a loop has its run read in place.
void TqvRegExprAutomat::MakeClosure(std::uint32_t Run, TClosureWork& Work) {
  Work.Closure.clear();
  auto append = [&Work](TSpan Span) { AppendSpan(Work.Closure, Span); };
  const std::uint32_t stamp = Run + 1;
  std::uint32_t at = runLinks_[Run];
  for (;;) {
    const TLink link = links_[at++];
    if (link.State == kEndOfRun) {
      if (Work.Reading.empty()) break;
      at = Work.Reading.back();
      Work.Reading.pop_back();
      continue;
    }
    if (!(link.State & kBlockLink)) {
      const TSpan state{link.State, link.State};
      Splice(std::span<const TSpan>(&state, 1), append);
      continue;
    }
    std::uint32_t& met = Work.BlockMet[(link.State & ~kBlockLink) - simpleCount_];
    if (met == stamp) continue;
    met = stamp;
    if (!Work.Looped[link.Run]) {
      Splice(ClosureOf(link.Run), append);
      continue;
    }
    Work.Reading.push_back(at);
    at = runLinks_[link.Run];
  }
  ClearSeen();
}

// For each simple state, the last of the states after it whose closures its own closure holds
// (each holding the next one's): a walk that joined its closure passes over them.
void TqvRegExprAutomat::MakeAbsorbed() {
  absorbedUpTo_.resize(simpleCount_);
  for (TStateNo s = simpleCount_; s-- > 0;)
    absorbedUpTo_[s] = s + 1 < simpleCount_ && Covers(runOf_[s], runOf_[s + 1]) ? absorbedUpTo_[s + 1] : s;
}

bool TqvRegExprAutomat::Covers(std::uint32_t Run, std::uint32_t Inner) {
  if (Run == Inner) return true;
  Splice(ClosureOf(Run), [](TSpan) {});
  const std::span<const TSpan> inner = ClosureOf(Inner);
  const bool covered = std::all_of(inner.begin(), inner.end(), [this](const TSpan& Span) {
    return FindBit(seen_.data(), Span.First, Span.Last, false) > Span.Last;
  });
  ClearSeen();
  return covered;
}

std::span<const TqvRegExprAutomat::TSpan> TqvRegExprAutomat::ClosureOf(std::uint32_t Run) const {
  return std::span<const TSpan>(closures_).subspan(closureOf_[Run].At, closureOf_[Run].Count);
}

std::span<const TqvRegExprAutomat::TSpan> TqvRegExprAutomat::CurrentSet() const {
  return std::span<const TSpan>(sets_).subspan(setStarts_.back());
}

template <class Emit>
void TqvRegExprAutomat::Splice(std::span<const TSpan> Spans, Emit emit) {
  std::uint64_t* const seen = seen_.data();
  for (const TSpan& span : Spans) {
    for (TStateNo from = span.First; from <= span.Last;) {
      const TStateNo first = FindBit(seen, from, span.Last, false);
      if (first > span.Last) break;
      const TStateNo last = FindBit(seen, first, span.Last, true) - 1;
      SetBits(seen, first, last);
      marked_.push_back({first, last});
      emit(TSpan{first, last});
      from = last + 1;
    }
  }
}

void TqvRegExprAutomat::ClearSeen() {
  std::uint64_t* const seen = seen_.data();
  for (const TSpan& span : marked_)
    for (std::uint32_t w = span.First >> 6; w <= span.Last >> 6; ++w) seen[w] = 0;
  marked_.clear();
}

// A walk from a set joins the closures of its states' runs in order, each run once, leaving out
// what an earlier closure gave: just what a walk over the links would meet, since a walk that
// reads a state's successors completely has met everything any block state it met leads to.
template <class Take>
void TqvRegExprAutomat::Follow(std::span<const TSpan> From, Take take) {
  const std::uint32_t walk = walk_;
  std::uint64_t visits = 0;
  next_.clear();
  for (const TSpan& span : From) {
    for (TStateNo s = span.First; s <= span.Last; s = absorbedUpTo_[s] + 1) {
      const std::uint32_t run = runOf_[s];
      if (runRead_[run] == walk) continue;
      runRead_[run] = walk;
      const std::span<const TSpan> closure = ClosureOf(run);
      visits += closure.size();
      Splice(closure, take);
    }
  }
  ClearSeen();
  regExprVisitCount += visits;
}

// The number of a new walk; the stamps start again from nothing when the numbers run out.
std::uint32_t TqvRegExprAutomat::NextWalk() {
  if (++walk_ == 0) {
    std::fill(runRead_.begin(), runRead_.end(), 0);
    std::fill(classWalk_.begin(), classWalk_.end(), 0);
    walk_ = 1;
  }
  return walk_;
}

std::uint64_t TqvRegExprAutomat::GetVisitCount() { return regExprVisitCount; }

bool TqvRegExprAutomat::HasAccepting(std::span<const TSpan> Set) const {
  return std::any_of(Set.begin(), Set.end(), [this](const TSpan& Span) {
    return acceptingBefore_[Span.Last + 1] > acceptingBefore_[Span.First];
  });
}

bool TqvRegExprAutomat::SharedLiteral(std::span<const TSpan> Set, char32_t& Ch) const {
  if (Set.empty()) return false;
  char32_t shared = 0;
  for (const TSpan& span : Set) {
    for (TStateNo s = span.First; s <= span.Last; s = classRunEnd_[s] + 1) {
      const TqvRegExprItem* item = classItems_[classOf_[s]];
      char32_t ch = item ? item->GetLiteralChar() : 0;
      if (ch == 0 || (shared != 0 && ch != shared)) return false;
      shared = ch;
    }
  }
  Ch = shared;
  return true;
}

void TqvRegExprAutomat::Push() {
  setStarts_.push_back(sets_.size());
  for (const TSpan& span : next_) sets_.push_back(span);  // mostly one span: no range insertion
}

// Every state sees the character as typed, so that a literal matching it in another letter case
// cannot make a range of another alternative take it; the first state that matched it in the
// expression's own case gives that case back. Each class of items is asked once, and a span of
// states of one class at once.
bool TqvRegExprAutomat::Advance(char32_t& Ch, bool CaseInsensitive) {
  const std::uint32_t walk = NextWalk();
  const char32_t typed = Ch;
  char32_t ch = typed;
  std::uint64_t changes = 0;
  Follow(CurrentSet(), [&](TSpan Span) {
    for (TStateNo s = Span.First; s <= Span.Last;) {
      const TStateNo last = std::min(Span.Last, classRunEnd_[s]);
      const std::uint32_t c = classOf_[s];
      if (s != Span.First) ++changes;
      if (classWalk_[c] != walk) {
        classWalk_[c] = walk;
        char32_t probe = typed;
        classAnswer_[c] = classItems_[c] && classItems_[c]->Matches(probe, CaseInsensitive) ? probe : kNoMatch;
      }
      if (classAnswer_[c] != kNoMatch) {
        AppendSpan(next_, TSpan{s, last});
        if (ch == typed) ch = classAnswer_[c];
      }
      s = last + 1;
    }
  });
  regExprVisitCount += changes;
  if (next_.empty()) return false;
  Ch = ch;
  Push();
  return true;
}

void TqvRegExprAutomat::ResolveSuccessors(std::span<const TSpan> From) {
  NextWalk();
  Follow(From, [this](TSpan Span) { AppendSpan(next_, Span); });
}

bool TqvRegExprAutomat::StepBack() {
  if (setStarts_.size() <= 1) return false;
  sets_.resize(setStarts_.back());
  setStarts_.pop_back();
  return true;
}

void TqvRegExprAutomat::Rewind() {
  sets_.assign(1, TSpan{0, 0});
  setStarts_.assign(1, 0);
}

bool TqvRegExprAutomat::IsAtStartState() const {
  std::span<const TSpan> current = CurrentSet();
  return !current.empty() && current.front().First == 0;
}

void TqvRegExprAutomat::CompleteLiterals() {
  while (!HasAccepting(CurrentSet())) {
    ResolveSuccessors(CurrentSet());
    char32_t ch = 0;
    if (!SharedLiteral(next_, ch)) return;
    Push();
    owner_->onAutoLiteralAdded_(ch);
  }
}

void TqvRegExprAutomat::RetreatLiterals() {
  char32_t ch = 0;
  while (SharedLiteral(CurrentSet(), ch) && setStarts_.size() > 1) {
    const size_t previous = setStarts_[setStarts_.size() - 2];
    std::span<const TSpan> set = std::span<const TSpan>(sets_).subspan(previous, setStarts_.back() - previous);
    if (HasAccepting(set)) return;
    ResolveSuccessors(set);
    char32_t demanded = 0;
    if (!SharedLiteral(next_, demanded)) return;
    StepBack();
    owner_->onAutoLiteralRemoved_();
  }
}

// ==== Lexer =========================================================================================

// Turns the source into tokens, collecting every error with its position.
class TqvRegExpr::TLexer {
public:
  TLexer(TqvRegExpr& AOwner, std::string_view ASource) : owner_(AOwner), source_(ASource) {}

  void Run() {
    Integer depth = 0;
    char32_t ch;
    while (Read(ch)) {
      if (IsRegExprBlank(ch)) continue;
      switch (ch) {
        case '\'': QuotedText(); break;
        case '(':
          ++depth;
          Emit(lcSpecial, ch);
          break;
        case ')':
          --depth;
          Emit(lcSpecial, ch);
          break;
        case '*':
        case '+':
        case '?':
        case '|': Emit(lcSpecial, ch); break;
        case '.': Emit(lcAnyChar, ch); break;
        case '/': Emit(lcDateSeparator, ch); break;
        case ':': Emit(lcTimeSeparator, ch); break;
        case '[':
          Emit(lcSpecial, ch);
          SetBody();
          break;
        case '\\': Escape(); break;
        case '{':
          Emit(lcSpecial, ch);
          Braces();
          break;
        default: Emit(lcLiteral, ch); break;
      }
    }
    if (depth > 0) Error(0, 0, RegExprText("Missing '%s'", ")"));
    if (depth < 0) Error(0, 0, RegExprText("Unnecessary '%s'", ")"));
  }

private:
  bool AtEnd() const { return pos_ >= source_.size(); }

  bool Read(char32_t& Ch) {
    if (AtEnd()) return false;
    Ch = Utf8Next(source_, pos_);
    column_ = Ch == 10 ? 0 : column_ + 1;
    if (Ch == 13) ++line_;
    return true;
  }

  // The next character that is not a blank, without reading it (0 at the end).
  char32_t PeekPastBlanks() const {
    for (size_t p = pos_; p < source_.size();) {
      char32_t ch = Utf8Next(source_, p);
      if (!IsRegExprBlank(ch)) return ch;
    }
    return 0;
  }

  bool ReadPastBlanks(char32_t& Ch) {
    while (Read(Ch))
      if (!IsRegExprBlank(Ch)) return true;
    return false;
  }

  void Emit(Integer Code, char32_t Ch) { EmitAt(line_, column_, Code, CharText(Ch)); }
  void EmitAt(Integer Line, Integer Column, Integer Code, const String& Text) {
    owner_.lexems_.Append(TqvLexem{Column, Code, Line, Text});
  }
  void Error(Integer Line, Integer Column, const String& Message) { owner_.errors_.AddError(Line, Column, Message); }
  void MissingAtEnd(const char* What) { Error(line_, column_ + 1, RegExprText("Missing '%s'", What)); }

  void QuotedText() {
    char32_t ch;
    for (;;) {
      if (!Read(ch)) {
        MissingAtEnd(" ' ");
        return;
      }
      if (ch == '\'') {
        if (AtEnd() || source_[pos_] != '\'') return;
        Read(ch);
      }
      Emit(lcLiteral, ch);
    }
  }

  void Escape() {
    Integer line = line_, column = column_;
    char32_t ch;
    if (!Read(ch)) return;
    auto emit = [&](Integer code, char32_t c) { EmitAt(line, column, code, CharText(c)); };
    if (ch >= '1' && ch <= '9') return emit(lcReference, ch);
    if (IsRegExprBlank(ch)) return Error(line_, column_, RegExprText("The space character is not allowed after '\\'"));
    switch (ch) {
      case 'd': return emit(lcDigit, ch);
      case 'D': return emit(lcNotDigit, ch);
      case 'w': return emit(lcIdLetter, ch);
      case 'W': return emit(lcNotIdLetter, ch);
      case 's': return emit(lcSpace, ch);
      case 'S': return emit(lcNotSpace, ch);
      case 'a': return emit(lcLiteral, 7);
      case 'e': return emit(lcLiteral, 27);
      case 'f': return emit(lcLiteral, 12);
      case 'n': return emit(lcLiteral, 10);
      case 'r': return emit(lcLiteral, 13);
      case 't': return emit(lcLiteral, 9);
      case 'p': return emit(lcLiteral, static_cast<unsigned char>(FormatSettings.DecimalSeparator));
      case 'x': {
        char32_t code = 0;
        for (int digit = 0; digit < 2; ++digit) {
          char32_t h;
          if (!Read(h)) return Error(line_, column_ + 1, RegExprText("Hexadecimal number expected"));
          int value = h >= '0' && h <= '9'   ? int(h - '0')
                      : h >= 'A' && h <= 'F' ? int(h - 'A' + 10)
                      : h >= 'a' && h <= 'f' ? int(h - 'a' + 10)
                                             : -1;
          if (value < 0)
            return Error(line_, column_, RegExprText("Hexadecimal number expected but '%s' found", CharText(h)));
          code = code * 16 + char32_t(value);
        }
        return emit(lcLiteral, code);
      }
      default: return emit(lcLiteral, ch);
    }
  }

  // After '[': tokens up to the closing ']'.
  void SetBody() {
    char32_t ch;
    if (!ReadPastBlanks(ch)) return MissingAtEnd("]");
    if (SetChar(ch, true)) return;
    for (;;) {
      if (!ReadPastBlanks(ch)) return MissingAtEnd("]");
      if (ch == '-') {
        char32_t next = PeekPastBlanks();
        if (next == ']') {
          Emit(lcLiteral, ch);
        } else {
          Emit(lcSpecial, ch);
          if (next == 0) return MissingAtEnd("]");
        }
        continue;
      }
      if (SetChar(ch, false)) return;
    }
  }

  // One character of a set; true at its closing ']'.
  bool SetChar(char32_t Ch, bool First) {
    switch (Ch) {
      case '\'': QuotedText(); return false;
      case '/': Emit(lcDateSeparator, Ch); return false;
      case ':': Emit(lcTimeSeparator, Ch); return false;
      case '\\': Escape(); return false;
      case ']': Emit(lcSpecial, Ch); return true;
      case '^': Emit(First ? lcSpecial : lcLiteral, Ch); return false;
      default: Emit(lcLiteral, Ch); return false;
    }
  }

  // After '{': integers, commas and the closing '}'.
  void Braces() {
    char32_t ch;
    bool pending = false;  // a character read past a run of digits, still to be handled
    for (;;) {
      if (!pending && !ReadPastBlanks(ch)) return MissingAtEnd("}");
      pending = false;
      if (IsRegExprBlank(ch)) continue;
      if (IsAsciiDigit(ch)) {
        Integer line = line_, column = column_;
        String digits = CharText(ch);
        while (Read(ch) && IsAsciiDigit(ch)) digits += char(ch);
        EmitAt(line, column, lcInteger, digits);
        if (IsAsciiDigit(ch)) return MissingAtEnd("}");  // the source ended inside the digits
        pending = true;
        continue;
      }
      if (ch == ',') {
        Emit(lcSpecial, ch);
      } else if (ch == '}') {
        Emit(lcSpecial, ch);
        return;
      } else {
        Error(line_, column_, RegExprText("Illegal '%s'", ch == '\'' ? String(" ' ") : CharText(ch)));
      }
    }
  }

  TqvRegExpr& owner_;
  std::string_view source_;
  size_t pos_ = 0;
  Integer line_ = 1;
  Integer column_ = 0;
};

// ==== Parser ========================================================================================

// Parses the tokens into the tree. Groups are numbered by their opening parentheses for
// back-references; a reference copies the group as it was written (before any counted repeat
// replaced it), and refers only to a group that is already closed.
class TqvRegExpr::TParser {
public:
  explicit TParser(TqvRegExpr& AOwner) : owner_(AOwner), lexems_(AOwner.lexems_) {}

  std::unique_ptr<TqvRegExprParserAlts> Run() {
    auto tree = std::make_unique<TqvRegExprParserAlts>();
    ParseAlternatives(*tree, false);
    if (states_ > kMaxStates) TooBig();
    return tree;
  }

private:
  enum class TEnd { Tokens, Bar, Group };

  struct TGroup {
    TqvRegExprParserBlockItem* Item;
    bool Open;
  };

  bool AtEnd() const { return index_ >= lexems_.GetCount(); }
  const TqvLexem& Current() const { return lexems_.GetLexem(index_); }
  static bool IsSpecial(const TqvLexem& L, char Ch) {
    return L.Code == lcSpecial && L.Text.size() == 1 && L.Text[0] == Ch;
  }
  void ErrorAt(const TqvLexem& L, const String& Message) { owner_.errors_.AddError(L.Line, L.Column, Message); }
  void TooBig() {
    if (tooBigReported_) return;
    tooBigReported_ = true;
    owner_.errors_.AddError(0, 0, RegExprText("The expression is too big"));
  }
  void CountStates(Integer N) {
    states_ += N;
    if (states_ > kMaxStates) TooBig();
  }

  void ParseAlternatives(TqvRegExprParserAlts& Into, bool InGroup) {
    for (;;) {
      auto alt = std::make_unique<TqvRegExprParserAlt>();
      TEnd end = ParseSequence(*alt, InGroup);
      Into.Append(std::move(alt));
      if (end != TEnd::Bar) return;
    }
  }

  TEnd ParseSequence(TqvRegExprParserAlt& Alt, bool InGroup) {
    if (AtEnd()) {
      owner_.errors_.AddError(0, 0, RegExprText("The alternative should not be empty"));
      return TEnd::Tokens;
    }
    if (IsSpecial(Current(), '|')) {
      ErrorAt(Current(), RegExprText("The alternative should not be empty"));
      ++index_;
      return TEnd::Bar;
    }
    if (InGroup && IsSpecial(Current(), ')')) {
      ErrorAt(Current(), RegExprText("The block should not be empty"));
      ++index_;
      return TEnd::Group;
    }
    while (!AtEnd()) {
      const TqvLexem& lexem = Current();
      ++index_;
      switch (lexem.Code) {
        case lcLiteral: AppendSimple(Alt, std::make_unique<TqvRegExprSymbol>(FirstChar(lexem.Text))); break;
        case lcAnyChar: AppendSimple(Alt, std::make_unique<TqvRegExprAll>()); break;
        case lcIdLetter:
        case lcNotIdLetter: AppendSimple(Alt, std::make_unique<TqvRegExprIdLetter>(lexem.Code == lcNotIdLetter)); break;
        case lcDigit:
        case lcNotDigit: AppendSimple(Alt, std::make_unique<TqvRegExprDigit>(lexem.Code == lcNotDigit)); break;
        case lcSpace:
        case lcNotSpace: AppendSimple(Alt, std::make_unique<TqvRegExprSpace>(lexem.Code == lcNotSpace)); break;
        case lcDateSeparator: AppendSimple(Alt, std::make_unique<TqvRegExprDateSeparator>()); break;
        case lcTimeSeparator: AppendSimple(Alt, std::make_unique<TqvRegExprTimeSeparator>()); break;
        case lcReference: AppendReference(Alt, lexem); break;
        case lcInteger: ErrorAt(lexem, RegExprText("Illegal integer value")); break;
        case lcSpecial:
          if (auto end = Special(Alt, lexem, InGroup)) return *end;
          break;
        default: break;
      }
    }
    return TEnd::Tokens;
  }

  // A special token inside an alternative; answers how the alternative ends when it does.
  std::optional<TEnd> Special(TqvRegExprParserAlt& Alt, const TqvLexem& L, bool InGroup) {
    switch (L.Text[0]) {
      case '(': ParseGroup(Alt, L); break;
      case '[': ParseSet(Alt); break;
      case ')':
        if (InGroup) return TEnd::Group;
        ErrorAt(L, RegExprText("Illegal '%s'", ")"));
        break;
      case '|': return TEnd::Bar;
      case '*': Repeat(Alt, L, std::make_unique<TqvRegExprStarQuantifier>()); break;
      case '+': Repeat(Alt, L, std::make_unique<TqvRegExprPlusQuantifier>()); break;
      case '?':
        if (Alt.GetCount() == 0)
          ErrorAt(L, RegExprText("Illegal quantifier '%s'", "?"));
        else
          ApplyQuantifier(Alt, std::make_unique<TqvRegExprQuestionQuantifier>());
        break;
      case '{': Bounds(Alt, L); break;
      case '-':
      case ']':
      case '}': ErrorAt(L, RegExprText("Illegal '%s'", L.Text)); break;
      default: break;
    }
    return std::nullopt;
  }

  void AppendSimple(TqvRegExprParserAlt& Alt, std::unique_ptr<TqvRegExprItem> Item) {
    CountStates(1);
    Alt.Append(std::make_unique<TqvRegExprParserSimpleItem>(std::move(Item)));
  }

  void AppendReference(TqvRegExprParserAlt& Alt, const TqvLexem& L) {
    size_t number = size_t(L.Text[0] - '0');
    if (number > groups_.size()) return ErrorAt(L, RegExprText("Too big reference number"));
    const TGroup& group = groups_[number - 1];
    if (group.Open) return ErrorAt(L, RegExprText("The reference to a block that is not closed yet"));
    CountStates(group.Item->GetStateCount());
    if (states_ <= kMaxStates) Alt.Append(group.Item->Duplicate());
  }

  void ParseGroup(TqvRegExprParserAlt& Alt, const TqvLexem& L) {
    if (depth_ >= kMaxNesting) {
      ErrorAt(L, RegExprText("The blocks are nested too deeply"));
      SkipGroup();
      return;
    }
    auto group = std::make_unique<TqvRegExprParserBlockItem>();
    size_t number = groups_.size();
    groups_.push_back(TGroup{group.get(), true});
    ++depth_;
    ParseAlternatives(group->GetAlts(), true);
    --depth_;
    groups_[number].Open = false;
    Alt.Append(std::move(group));
  }

  // Passes over a group too deep to parse, up to its closing parenthesis.
  void SkipGroup() {
    for (Integer level = 1; !AtEnd() && level > 0; ++index_) {
      if (IsSpecial(Current(), '(')) ++level;
      if (IsSpecial(Current(), ')')) --level;
    }
  }

  void ParseSet(TqvRegExprParserAlt& Alt) {
    bool inverse = !AtEnd() && IsSpecial(Current(), '^');
    if (inverse) ++index_;
    auto set = std::make_unique<TqvRegExprUserEnumeration>(inverse);
    if (!AtEnd() && IsSpecial(Current(), ']')) {
      ErrorAt(Current(), RegExprText("Can't create empty enumeration"));
      ++index_;
    } else {
      while (!AtEnd() && !IsSpecial(Current(), ']')) SetMember(*set);
      if (!AtEnd()) ++index_;
    }
    AppendSimple(Alt, std::move(set));
  }

  void SetMember(TqvRegExprUserEnumeration& Set) {
    const TqvLexem& start = Current();
    ++index_;
    if (!AtEnd() && IsSpecial(Current(), '-')) {
      ++index_;
      if (AtEnd()) return;
      const TqvLexem& finish = Current();
      ++index_;
      char32_t from = FirstChar(start.Text), to = FirstChar(finish.Text);
      if (from < to)
        Set.Add(std::make_unique<TqvRegExprSubrange>(from, to));
      else
        ErrorAt(start, RegExprText("The starting character of the subrange must be less than the finishing one"));
      for (; !AtEnd() && IsSpecial(Current(), '-'); ++index_) ErrorAt(Current(), RegExprText("Illegal '%s'", "-"));
      return;
    }
    switch (start.Code) {
      case lcAnyChar: Set.Add(std::make_unique<TqvRegExprAll>()); break;
      case lcIdLetter:
      case lcNotIdLetter: Set.Add(std::make_unique<TqvRegExprIdLetter>(start.Code == lcNotIdLetter)); break;
      case lcDigit:
      case lcNotDigit: Set.Add(std::make_unique<TqvRegExprDigit>(start.Code == lcNotDigit)); break;
      case lcSpace:
      case lcNotSpace: Set.Add(std::make_unique<TqvRegExprSpace>(start.Code == lcNotSpace)); break;
      case lcDateSeparator: Set.Add(std::make_unique<TqvRegExprDateSeparator>()); break;
      case lcTimeSeparator: Set.Add(std::make_unique<TqvRegExprTimeSeparator>()); break;
      default: Set.Add(std::make_unique<TqvRegExprSymbol>(FirstChar(start.Text))); break;
    }
  }

  // '*' and '+': refused after nothing and after an item that may match nothing, whose
  // repetition would add nothing but endless empty steps.
  void Repeat(TqvRegExprParserAlt& Alt, const TqvLexem& L, std::unique_ptr<TqvRegExprQuantifier> Quantifier) {
    String name = L.Text;
    if (Alt.GetCount() == 0) return ErrorAt(L, RegExprText("Illegal quantifier '%s'", name));
    if (Alt.GetItem(Alt.GetCount() - 1)->MayBeEmpty())
      return ErrorAt(L, RegExprText(name == "*" ? "The '*' quantifier cannot be applied here"
                                                : "The '+' quantifier cannot be applied here"));
    ApplyQuantifier(Alt, std::move(Quantifier));
  }

  // The last item takes the quantifier; one that already has its own is wrapped in a group
  // first ('a+?' is '(a+)?').
  void ApplyQuantifier(TqvRegExprParserAlt& Alt, std::unique_ptr<TqvRegExprQuantifier> Quantifier) {
    Alt.Append(Quantified(Alt.ExtractLast(), std::move(Quantifier)));
  }

  std::unique_ptr<TqvRegExprParserItem> Quantified(std::unique_ptr<TqvRegExprParserItem> Item,
                                                   std::unique_ptr<TqvRegExprQuantifier> Quantifier) {
    if (Item->HasPlainQuantifier()) {
      Item->ReplaceQuantifier(std::move(Quantifier));
      return Item;
    }
    auto group = std::make_unique<TqvRegExprParserBlockItem>(std::move(Quantifier));
    auto alt = std::make_unique<TqvRegExprParserAlt>();
    alt->Append(std::move(Item));
    group->GetAlts().Append(std::move(alt));
    return group;
  }

  // Reads '{n}', '{n,}' or '{n,m}' after the '{'; false (with the error) when they are wrong.
  bool ReadBounds(Integer& N, Integer& M) {
    auto fail = [&] {
      if (AtEnd())
        owner_.errors_.AddError(0, 0, RegExprText("Incorrect parameter quantifier"));
      else
        ErrorAt(Current(), RegExprText("Incorrect parameter quantifier"));
      while (!AtEnd() && !IsSpecial(Current(), '}')) ++index_;
      if (!AtEnd()) ++index_;
      return false;
    };
    if (!ReadCount(N)) return fail();
    M = N;
    if (!AtEnd() && IsSpecial(Current(), ',')) {
      ++index_;
      M = -1;
      if (!AtEnd() && Current().Code == lcInteger) {
        Integer upperIndex = index_;
        if (!ReadCount(M)) return fail();
        if (M < N) {
          index_ = upperIndex;
          return fail();
        }
      }
    }
    if (AtEnd() || !IsSpecial(Current(), '}')) return fail();
    ++index_;
    return true;
  }

  // One count; a count above the limit is refused with its own error.
  bool ReadCount(Integer& Value) {
    if (AtEnd() || Current().Code != lcInteger) return false;
    const String& digits = Current().Text;
    Value = kMaxRepeatCount + 1;
    if (digits.size() <= 9) std::from_chars(digits.data(), digits.data() + digits.size(), Value);
    if (Value > kMaxRepeatCount) {
      ErrorAt(Current(), RegExprText("The parameter quantifier cannot be more than %s", IntToStr(kMaxRepeatCount)));
      Value = kMaxRepeatCount;
    }
    ++index_;
    return true;
  }

  // A counted repeat copies the item into a plain group: 'a{2,4}' is '(aa(a(a)?)?)', 'a{2,}' is
  // '(aaa*)', 'a{0,2}' is '((a(a)?)?)'. The group's own quantifier stays plain even when its
  // inside may be empty, so, as for any such group, it does not make the text before it complete.
  // '{0}' (nothing at all) is refused as a mistake.
  void Bounds(TqvRegExprParserAlt& Alt, const TqvLexem& L) {
    if (Alt.GetCount() == 0) return ErrorAt(L, RegExprText("Incorrect parameter quantifier"));
    Integer errors = owner_.errors_.GetErrorCount();
    Integer n = 0, m = 0;
    const TqvLexem* countLexem = AtEnd() ? nullptr : &Current();
    if (!ReadBounds(n, m) || owner_.errors_.GetErrorCount() > errors) return;
    if (m == 0) return ErrorAt(*countLexem, RegExprText("Incorrect parameter quantifier"));
    TqvRegExprParserItem* last = Alt.GetItem(Alt.GetCount() - 1);
    if (last->AllowsAbsence()) return ErrorAt(L, RegExprText("The parameter quantifier cannot be applied here"));
    Integer copies = m < 0 ? n + 1 : m;
    CountStates(last->GetStateCount() * (copies - 1));
    if (states_ > kMaxStates) return;

    std::unique_ptr<TqvRegExprParserItem> item = Alt.ExtractLast();
    auto group = std::make_unique<TqvRegExprParserBlockItem>(nullptr);
    auto alt = std::make_unique<TqvRegExprParserAlt>();
    for (Integer i = 0; i < n; ++i) alt->Append(item->Duplicate());
    if (m < 0)
      alt->Append(Quantified(item->Duplicate(), std::make_unique<TqvRegExprStarQuantifier>()));
    else if (m > n)
      alt->Append(OptionalChain(*item, m - n));
    group->GetAlts().Append(std::move(alt));
    Alt.Append(std::move(group));
    Retire(std::move(item));
  }

  std::unique_ptr<TqvRegExprParserItem> OptionalChain(const TqvRegExprParserItem& Item, Integer K) {
    if (K == 1) return Quantified(Item.Duplicate(), std::make_unique<TqvRegExprQuestionQuantifier>());
    auto group = std::make_unique<TqvRegExprParserBlockItem>(std::make_unique<TqvRegExprQuestionQuantifier>());
    auto alt = std::make_unique<TqvRegExprParserAlt>();
    alt->Append(Item.Duplicate());
    alt->Append(OptionalChain(Item, K - 1));
    group->GetAlts().Append(std::move(alt));
    return group;
  }

  // An item replaced by its copies stays alive until parsing ends when a group number refers
  // to it, so that a later reference copies it rather than freed memory.
  void Retire(std::unique_ptr<TqvRegExprParserItem> Item) {
    for (const TGroup& g : groups_)
      if (g.Item == Item.get()) {
        retired_.push_back(std::move(Item));
        return;
      }
  }

  TqvRegExpr& owner_;
  const TqvLexems& lexems_;
  Integer index_ = 0;
  Integer depth_ = 0;
  Integer states_ = 0;
  bool tooBigReported_ = false;
  std::vector<TGroup> groups_;
  std::vector<std::unique_ptr<TqvRegExprParserItem>> retired_;
};

// ==== The expression ================================================================================

TqvRegExpr::TqvRegExpr() = default;

TqvRegExpr::~TqvRegExpr() { Discard(); }

void TqvRegExpr::Fail() { throw EqvRegExprError(errors_); }

void TqvRegExpr::CompileFrom(TStream* AStream) {
  Discard();
  if (!AStream) {
    errors_.AddError(0, 0, RegExprText("The source stream is not assigned"));
    Fail();
  }
  source_.LoadFromStream(AStream);
  std::string_view text(static_cast<const char*>(source_.GetMemory()), size_t(source_.GetSize()));
  if (std::all_of(text.begin(), text.end(), [](char c) { return IsRegExprBlank(char32_t(c)); })) {
    errors_.AddError(0, 0, RegExprText("The source stream is empty"));
    Fail();
  }
  TLexer(*this, text).Run();
  if (errors_.GetErrorCount() > 0) Fail();
  auto tree = TParser(*this).Run();
  if (errors_.GetErrorCount() > 0) Fail();
  auto automat = std::make_unique<TqvRegExprAutomat>(std::move(tree), this);
  if (!automat->Build(kMaxLinks)) {
    errors_.AddError(0, 0, RegExprText("The expression is too big"));
    Fail();
  }
  automat_ = std::move(automat);
  compiled_ = true;
  if (autoLiterals_) automat_->CompleteLiterals();
}

TStream* TqvRegExpr::GetSourceStream() { return compiled_ ? &source_ : nullptr; }

void TqvRegExpr::Discard() {
  source_.Clear();
  errors_.FreeAll();
  lexems_.FreeAll();
  automat_.reset();
  compiled_ = false;
}

String TqvRegExpr::DumpText() const {
  String s;
  if (automat_) automat_->GetTree().DumpText(s);
  return s;
}

TqvRegExprAutomat& TqvRegExpr::GetAutomat() const {
  if (!compiled_) throw EqvEditError(RegExprText("Regular expression is not compiled"));
  return *automat_;
}

bool TqvRegExpr::Advance(char32_t& Ch) {
  TqvRegExprAutomat& automat = GetAutomat();
  if (!automat.Advance(Ch, caseInsensitive_)) return false;
  if (autoLiterals_) automat.CompleteLiterals();
  return true;
}

void TqvRegExpr::AdvanceText(const String& Text, String& Accepted) {
  TqvRegExprAutomat& automat = GetAutomat();
  String accepted;
  for (size_t pos = 0; pos < Text.size();) {
    size_t start = pos;
    char32_t ch = Utf8Next(Text, pos);
    if (automat.Advance(ch, caseInsensitive_)) accepted.append(Text, start, pos - start);
  }
  Accepted = accepted;
}

bool TqvRegExpr::StepBack() {
  TqvRegExprAutomat& automat = GetAutomat();
  if (autoLiterals_) automat.RetreatLiterals();
  return automat.StepBack();
}

void TqvRegExpr::Rewind() { GetAutomat().Rewind(); }

bool TqvRegExpr::IsAtAcceptingState() const { return GetAutomat().IsAtAcceptingState(); }

bool TqvRegExpr::IsAtStartState() const { return GetAutomat().IsAtStartState(); }

void TqvRegExpr::SetAutoLiterals(bool Value) {
  autoLiterals_ = Value;
  if (compiled_ && Value) automat_->CompleteLiterals();
}
