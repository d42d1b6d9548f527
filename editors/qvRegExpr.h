#pragma once
// The editors' own regular expressions for input masks. A mask text is turned into tokens, the
// tokens into a tree of alternatives and items, and the tree into a nondeterministic automaton
// that checks the operator's typing one character at a time: each keystroke advances the
// automaton from the set of states it reached, and stepping back returns to the set kept in the
// history, so nothing is ever matched again from the start.
//
// The dialect is made for masks: blanks outside quotes are ignored, literal text is written in
// single quotes, `/` and `:` stand for the locale's date and time separators (read while
// matching), `\p` for its decimal separator (read while compiling), a back-reference copies the
// pattern of a group (it does not capture text), and a text is complete only when the whole of
// it matches. Characters are Unicode code points of the UTF-8 mask and input.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "editors/qvEdit.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Streams.h"

// ==== Tokens ========================================================================================

// Token codes.
enum : Integer {
  lcLiteral = 0,
  lcSpecial = 1,
  lcInteger = 2,
  lcAnyChar = 3,
  lcIdLetter = 4,
  lcNotIdLetter = 5,
  lcDigit = 6,
  lcNotDigit = 7,
  lcSpace = 8,
  lcNotSpace = 9,
  lcReference = 10,
  lcDateSeparator = 11,
  lcTimeSeparator = 12,
};

struct TqvLexem {
  Integer Column = 0;
  Integer Code = 0;
  Integer Line = 0;
  String Text;  // one character (UTF-8), or the digits of an integer
};

class TqvLexems {
public:
  void Append(const TqvLexem& Lexem) { items_.push_back(Lexem); }
  Integer GetCount() const { return Integer(items_.size()); }
  const TqvLexem& GetLexem(Integer Index) const { return items_.at(size_t(Index)); }
  void FreeAll() { items_.clear(); }

private:
  std::vector<TqvLexem> items_;
};

// ==== Errors ========================================================================================

class TqvRegExprError {
public:
  TqvRegExprError(Integer ALine, Integer AColumn, String AMessage)
      : line_(ALine), column_(AColumn), message_(std::move(AMessage)) {}
  Integer GetColumn() const { return column_; }
  Integer GetLine() const { return line_; }  // 0: the error has no position
  const String& GetMessage() const { return message_; }
  // "Line2, Char7: Illegal ')'", "Line1: ...", or the message alone without a position.
  String GetPositionedText() const;

private:
  Integer line_;
  Integer column_;
  String message_;
};

class TqvRegExprErrors {
public:
  void AddError(Integer ALine, Integer AColumn, const String& AMessage);
  Integer GetErrorCount() const { return Integer(errors_.size()); }
  const TqvRegExprError& GetError(Integer Index) const { return errors_.at(size_t(Index)); }
  void FreeAll() { errors_.clear(); }

private:
  std::vector<TqvRegExprError> errors_;
};

// Raised when a compilation found errors. It carries its own copy of the errors, so it can be
// read after the expression was compiled again or destroyed; its message lists them all.
class EqvRegExprError : public EqvEditError {
public:
  explicit EqvRegExprError(const TqvRegExprErrors& AErrors);
  const char* ClassName() const override { return "EqvRegExprError"; }
  const TqvRegExprErrors& GetErrors() const { return errors_; }

private:
  TqvRegExprErrors errors_;
};

// ==== Character items ===============================================================================

// One character class of the expression. Matches changes Ch only when it answers true (to the
// expression's own letter case under case-insensitive matching).
class TqvRegExprItem {
public:
  virtual ~TqvRegExprItem() = default;
  virtual bool Matches(char32_t& Ch, bool CaseInsensitive) const = 0;
  virtual std::unique_ptr<TqvRegExprItem> Duplicate() const = 0;
  // Appends what decides the item's answers, such that two items whose keys are equal answer
  // every character alike: the automaton matches each distinct item once per keystroke.
  virtual void AppendKey(std::u32string& Key) const = 0;
  // The one character the item stands for, when it stands for exactly one (a literal or a
  // separator, at this moment); 0 otherwise.
  virtual char32_t GetLiteralChar() const { return 0; }
};

class TqvRegExprSymbol : public TqvRegExprItem {
public:
  explicit TqvRegExprSymbol(char32_t ACh);
  bool Matches(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TqvRegExprItem> Duplicate() const override;
  void AppendKey(std::u32string& Key) const override;
  char32_t GetLiteralChar() const override { return ch_; }

private:
  char32_t ch_;
  char32_t upper_;
};

class TqvRegExprTimeSeparator : public TqvRegExprItem {
public:
  bool Matches(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TqvRegExprItem> Duplicate() const override;
  void AppendKey(std::u32string& Key) const override;
  char32_t GetLiteralChar() const override;
};

class TqvRegExprDateSeparator : public TqvRegExprItem {
public:
  bool Matches(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TqvRegExprItem> Duplicate() const override;
  void AppendKey(std::u32string& Key) const override;
  char32_t GetLiteralChar() const override;
};

// A range of characters by code value; case is never folded (so '[^a-z]' takes "A" even when
// matching ignores case).
class TqvRegExprSubrange : public TqvRegExprItem {
public:
  TqvRegExprSubrange(char32_t AStart, char32_t AFinish) : start_(AStart), finish_(AFinish) {}
  bool Matches(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TqvRegExprItem> Duplicate() const override;
  void AppendKey(std::u32string& Key) const override;

private:
  bool Contains(char32_t Ch) const { return start_ <= Ch && Ch <= finish_; }
  char32_t start_;
  char32_t finish_;
};

class TqvRegExprEnumeration : public TqvRegExprItem {
public:
  explicit TqvRegExprEnumeration(bool AInverse) : inverse_(AInverse) {}
  bool IsInverse() const { return inverse_; }

protected:
  void AppendKindKey(char32_t Kind, std::u32string& Key) const {
    Key += Kind;
    Key += inverse_ ? U'^' : U'=';
  }
  bool inverse_;
};

// A set in brackets: the first of its items that matches decides.
class TqvRegExprUserEnumeration : public TqvRegExprEnumeration {
public:
  using TqvRegExprEnumeration::TqvRegExprEnumeration;
  void Add(std::unique_ptr<TqvRegExprItem> AItem) { items_.push_back(std::move(AItem)); }
  bool Matches(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TqvRegExprItem> Duplicate() const override;
  void AppendKey(std::u32string& Key) const override;

private:
  std::vector<std::unique_ptr<TqvRegExprItem>> items_;
};

class TqvRegExprDigit : public TqvRegExprEnumeration {
public:
  using TqvRegExprEnumeration::TqvRegExprEnumeration;
  bool Matches(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TqvRegExprItem> Duplicate() const override;
  void AppendKey(std::u32string& Key) const override;
};

class TqvRegExprIdLetter : public TqvRegExprEnumeration {
public:
  using TqvRegExprEnumeration::TqvRegExprEnumeration;
  bool Matches(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TqvRegExprItem> Duplicate() const override;
  void AppendKey(std::u32string& Key) const override;
};

class TqvRegExprSpace : public TqvRegExprEnumeration {
public:
  using TqvRegExprEnumeration::TqvRegExprEnumeration;
  bool Matches(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TqvRegExprItem> Duplicate() const override;
  void AppendKey(std::u32string& Key) const override;
};

class TqvRegExprAll : public TqvRegExprItem {
public:
  bool Matches(char32_t& Ch, bool CaseInsensitive) const override;
  std::unique_ptr<TqvRegExprItem> Duplicate() const override;
  void AppendKey(std::u32string& Key) const override;
};

// ==== Quantifiers ===================================================================================

class TqvRegExprQuantifier {
public:
  virtual ~TqvRegExprQuantifier() = default;
  virtual bool AllowsAbsence() const = 0;
  virtual bool AllowsRepetition() const = 0;
  virtual std::unique_ptr<TqvRegExprQuantifier> Duplicate() const = 0;
  virtual void DumpText(String& S) const = 0;
};

// Exactly once.
class TqvRegExprSimpleQuantifier : public TqvRegExprQuantifier {
public:
  bool AllowsAbsence() const override { return false; }
  bool AllowsRepetition() const override { return false; }
  std::unique_ptr<TqvRegExprQuantifier> Duplicate() const override;
  void DumpText(String&) const override {}
};

class TqvRegExprQuestionQuantifier : public TqvRegExprQuantifier {
public:
  bool AllowsAbsence() const override { return true; }
  bool AllowsRepetition() const override { return false; }
  std::unique_ptr<TqvRegExprQuantifier> Duplicate() const override;
  void DumpText(String& S) const override { S += "?"; }
};

class TqvRegExprStarQuantifier : public TqvRegExprQuantifier {
public:
  bool AllowsAbsence() const override { return true; }
  bool AllowsRepetition() const override { return true; }
  std::unique_ptr<TqvRegExprQuantifier> Duplicate() const override;
  void DumpText(String& S) const override { S += "*"; }
};

class TqvRegExprPlusQuantifier : public TqvRegExprQuantifier {
public:
  bool AllowsAbsence() const override { return false; }
  bool AllowsRepetition() const override { return true; }
  std::unique_ptr<TqvRegExprQuantifier> Duplicate() const override;
  void DumpText(String& S) const override { S += "+"; }
};

// ==== Automaton states ==============================================================================

// A state of the automaton with its successors (not owned: every state belongs to the item of
// the tree it stands for, the start state to the automaton).
class TqvRegExprState {
public:
  virtual ~TqvRegExprState() = default;
  void AddSuccessor(TqvRegExprState* AState) { successors_.push_back(AState); }
  const std::vector<TqvRegExprState*>& GetSuccessors() const { return successors_; }
  // A block state is an empty move: it is looked through, never part of a current set. (A field
  // rather than a virtual: every keystroke asks it of every state it reaches.)
  bool IsBlock() const { return block_; }
  virtual std::unique_ptr<TqvRegExprState> Duplicate() const = 0;

protected:
  explicit TqvRegExprState(bool ABlock) : block_(ABlock) {}

private:
  std::vector<TqvRegExprState*> successors_;
  const bool block_;
};

// The moment right after one character matched by its item was read; the start state has no
// item.
class TqvRegExprSimpleState : public TqvRegExprState {
public:
  explicit TqvRegExprSimpleState(std::unique_ptr<TqvRegExprItem> AItem = nullptr)
      : TqvRegExprState(false), item_(std::move(AItem)) {}
  std::unique_ptr<TqvRegExprState> Duplicate() const override;
  bool IsAccepting() const { return accepting_; }
  void SetAccepting(bool Value) { accepting_ = Value; }
  const TqvRegExprItem* GetItem() const { return item_.get(); }

private:
  bool accepting_ = false;
  std::unique_ptr<TqvRegExprItem> item_;
};

// The entry or the exit of a group.
class TqvRegExprBlockState : public TqvRegExprState {
public:
  TqvRegExprBlockState() : TqvRegExprState(true) {}
  std::unique_ptr<TqvRegExprState> Duplicate() const override;
};

// ==== Parse tree ====================================================================================

class TqvRegExprParserAlts;

class TqvRegExprParserItem {
public:
  explicit TqvRegExprParserItem(std::unique_ptr<TqvRegExprQuantifier> AQuantifier = nullptr);
  virtual ~TqvRegExprParserItem() = default;
  virtual bool MayBeEmpty() const = 0;
  virtual std::unique_ptr<TqvRegExprParserItem> Duplicate() const = 0;
  virtual void DumpText(String& S) const = 0;
  virtual void MarkAccepting() = 0;
  // How many simple states the item holds (its size in the automaton).
  virtual Integer GetStateCount() const = 0;
  virtual TqvRegExprState* GetEntryState() = 0;
  virtual TqvRegExprState* GetExitState() = 0;
  // Wires the item's own inside (a group's alternatives); returns false when the expression grew
  // too large to wire.
  virtual bool WireInside(Integer& Budget) = 0;

  bool AllowsAbsence() const { return quantifier_->AllowsAbsence(); }
  bool AllowsRepetition() const { return quantifier_->AllowsRepetition(); }
  bool HasPlainQuantifier() const;
  void ReplaceQuantifier(std::unique_ptr<TqvRegExprQuantifier> AQuantifier);
  const TqvRegExprQuantifier& GetQuantifier() const { return *quantifier_; }

private:
  std::unique_ptr<TqvRegExprQuantifier> quantifier_;
};

class TqvRegExprParserSimpleItem : public TqvRegExprParserItem {
public:
  explicit TqvRegExprParserSimpleItem(std::unique_ptr<TqvRegExprItem> AItem,
                                      std::unique_ptr<TqvRegExprQuantifier> AQuantifier = nullptr);
  bool MayBeEmpty() const override { return AllowsAbsence(); }
  std::unique_ptr<TqvRegExprParserItem> Duplicate() const override;
  void DumpText(String& S) const override;
  void MarkAccepting() override { state_->SetAccepting(true); }
  Integer GetStateCount() const override { return 1; }
  TqvRegExprState* GetEntryState() override { return state_.get(); }
  TqvRegExprState* GetExitState() override { return state_.get(); }
  bool WireInside(Integer& Budget) override;

private:
  std::unique_ptr<TqvRegExprSimpleState> state_;
};

class TqvRegExprParserAlt {
public:
  void Append(std::unique_ptr<TqvRegExprParserItem> AItem) { items_.push_back(std::move(AItem)); }
  Integer GetCount() const { return Integer(items_.size()); }
  TqvRegExprParserItem* GetItem(Integer Index) const { return items_.at(size_t(Index)).get(); }
  // Takes the last item out (for a quantifier that wraps or replaces it).
  std::unique_ptr<TqvRegExprParserItem> ExtractLast();
  bool HasOnlyAbsentItems() const;
  std::unique_ptr<TqvRegExprParserAlt> Duplicate() const;
  void DumpText(String& S) const;
  Integer GetStateCount() const;
  // The entry states of the items from the first up to the first that must be present.
  void CollectEntries(std::vector<TqvRegExprState*>& Into, Integer From = 0) const;
  // Wires the items to each other and to what follows the alternative (Exit; nil at the top).
  bool Wire(TqvRegExprState* Exit, Integer& Budget);
  void MarkAccepting();

private:
  std::vector<std::unique_ptr<TqvRegExprParserItem>> items_;
  // The empty moves past the items that may be absent (see Wire).
  std::vector<std::unique_ptr<TqvRegExprBlockState>> bypasses_;
};

class TqvRegExprParserAlts {
public:
  void Append(std::unique_ptr<TqvRegExprParserAlt> AAlt) { alts_.push_back(std::move(AAlt)); }
  Integer GetCount() const { return Integer(alts_.size()); }
  TqvRegExprParserAlt* GetAlt(Integer Index) const { return alts_.at(size_t(Index)).get(); }
  bool HasOnlyAbsentAlt() const;
  std::unique_ptr<TqvRegExprParserAlts> Duplicate() const;
  void DumpText(String& S) const;
  Integer GetStateCount() const;
  void CollectEntries(std::vector<TqvRegExprState*>& Into) const;
  bool Wire(TqvRegExprState* Exit, Integer& Budget);
  void MarkAccepting();

private:
  std::vector<std::unique_ptr<TqvRegExprParserAlt>> alts_;
};

class TqvRegExprParserBlockItem : public TqvRegExprParserItem {
public:
  explicit TqvRegExprParserBlockItem(std::unique_ptr<TqvRegExprQuantifier> AQuantifier = nullptr);
  bool MayBeEmpty() const override;
  std::unique_ptr<TqvRegExprParserItem> Duplicate() const override;
  void DumpText(String& S) const override;
  void MarkAccepting() override { alts_->MarkAccepting(); }
  Integer GetStateCount() const override { return alts_->GetStateCount(); }
  TqvRegExprState* GetEntryState() override { return entry_.get(); }
  TqvRegExprState* GetExitState() override { return exit_.get(); }
  bool WireInside(Integer& Budget) override;
  TqvRegExprParserAlts& GetAlts() { return *alts_; }

private:
  std::unique_ptr<TqvRegExprParserAlts> alts_;
  std::unique_ptr<TqvRegExprBlockState> entry_;
  std::unique_ptr<TqvRegExprBlockState> exit_;
};

// ==== The automaton =================================================================================

class TqvRegExpr;

// The wired states are matched in a flat form. The simple states are numbered densely in the
// order a walk from the start first meets them (the start state is 0), the block states after
// them; the successors of each state are a run of one array (states with the same successors
// share it), each link marking whether it leads to a block state and which run that state has.
// A set of simple states, in the order a walk reached them, is a list of spans of consecutive
// numbers: a run of optional items or a straight mask gives sets of one span whatever their
// size. Each run knows, as such a list, the simple states a walk reaches from it (its
// closure), so that a keystroke joins the closures of the current set's states without walking
// their links again, leaves out what an earlier closure gave, and keeps what the items take;
// where the closures of consecutive states each hold the next one's, it reads the first only.
// A keystroke's work thus grows with the spans, and the states only by a bit set of them. The
// sets reached by the keystrokes of the history lie one after another in one array, the current
// set last, so a keystroke appends one set and a step back drops it; neither allocates once the
// array has grown to the text's length.
class TqvRegExprAutomat {
public:
  // Wires the tree; Budget limits the successor links it may make (false when exceeded).
  TqvRegExprAutomat(std::unique_ptr<TqvRegExprParserAlts> ATree, TqvRegExpr* AOwner);
  bool Build(Integer Budget);

  bool Advance(char32_t& Ch, bool CaseInsensitive);
  bool StepBack();
  void Rewind();
  bool IsAtAcceptingState() const { return HasAccepting(CurrentSet()); }
  bool IsAtStartState() const;
  // Adds the literals that must follow, while the text cannot end here.
  void CompleteLiterals();
  // Takes back the literals that were completed before the current position.
  void RetreatLiterals();
  const TqvRegExprParserAlts& GetTree() const { return *tree_; }
  // How much the keystrokes of this process have read: the spans of the closures they joined
  // and the places inside them where the items change. It grows with the mask's states and
  // never with their square, and a walk over the wired states reads at least as many links.
  static std::uint64_t GetVisitCount();

private:
  using TStateNo = std::uint32_t;
  // Set in a link that leads to a block state, which is looked through, never part of a set.
  static constexpr TStateNo kBlockLink = 0x80000000u;
  // The link that ends a run.
  static constexpr TStateNo kEndOfRun = 0xFFFFFFFFu;
  // An item's answer that it does not match.
  static constexpr char32_t kNoMatch = 0xFFFFFFFFu;
  struct TLink {
    TStateNo State;     // with kBlockLink for a block state, or kEndOfRun
    std::uint32_t Run;  // a block state's: the index of its run
  };
  // The simple states First, First + 1, ..., Last, in this order.
  struct TSpan {
    TStateNo First;
    TStateNo Last;
  };
  // Where a run's closure lies in closures_.
  struct TClosure {
    std::uint32_t At = 0;
    std::uint32_t Count = 0;
  };

  void Flatten();
  void NumberStates(std::vector<const TqvRegExprState*>& States);
  void MakeRuns(const std::vector<const TqvRegExprState*>& States);
  void MakeClasses(const std::vector<const TqvRegExprState*>& States);
  // Makes every run's closure, the runs of each loop of empty moves together, after those of
  // the runs they lead to; false when the closures grow beyond Budget spans.
  struct TClosureWork;
  bool MakeClosures(Integer Budget);
  void OrderRuns(std::vector<std::uint32_t>& Order, std::vector<bool>& Looped) const;
  void MakeClosure(std::uint32_t Run, TClosureWork& Work);
  void MakeAbsorbed();
  bool Covers(std::uint32_t Run, std::uint32_t Inner);
  std::span<const TSpan> ClosureOf(std::uint32_t Run) const;

  std::span<const TSpan> CurrentSet() const;
  // Calls Emit with the parts of Spans not yet seen in this walk, in order, marking them seen.
  template <class Emit>
  void Splice(std::span<const TSpan> Spans, Emit emit);
  void ClearSeen();
  // The simple states reached from the successors of From's states, in the order a walk meets
  // them and each once, go to Take span by span; Take appends what it keeps to the next set
  // (emptied first).
  template <class Take>
  void Follow(std::span<const TSpan> From, Take take);
  std::uint32_t NextWalk();
  // The next set receives the simple states that may read the next character after From.
  void ResolveSuccessors(std::span<const TSpan> From);
  bool HasAccepting(std::span<const TSpan> Set) const;
  // True when every state of Set stands for one and the same character (a literal, or a
  // separator of the locale), which Ch receives.
  bool SharedLiteral(std::span<const TSpan> Set, char32_t& Ch) const;
  // The next set becomes the current set.
  void Push();

  std::unique_ptr<TqvRegExprParserAlts> tree_;
  std::unique_ptr<TqvRegExprSimpleState> start_;
  TqvRegExpr* owner_;
  // The flat form: the successors of state s are the links from links_[runLinks_[runOf_[s]]] up
  // to the next kEndOfRun. Simple state s's item is classItems_[classOf_[s]], the same class as
  // every state up to classRunEnd_[s]; acceptingBefore_[s] counts the accepting states before s.
  std::uint32_t simpleCount_ = 0;
  std::vector<std::uint32_t> runOf_;
  std::vector<std::uint32_t> runLinks_;
  std::vector<TLink> links_;
  std::vector<std::uint32_t> classOf_;
  std::vector<TStateNo> classRunEnd_;
  std::vector<const TqvRegExprItem*> classItems_;  // nil for the start state's class 0
  std::vector<std::uint32_t> acceptingBefore_;
  // The closures, and for simple state s the last state whose closure s's closure holds with
  // the closures of all the states between.
  std::vector<TClosure> closureOf_;
  std::vector<TSpan> closures_;
  std::vector<TStateNo> absorbedUpTo_;
  // The walk that read each run and that asked each class, last.
  std::vector<std::uint32_t> runRead_;
  std::vector<std::uint32_t> classWalk_;
  std::vector<char32_t> classAnswer_;  // the character as the class took it, or kNoMatch
  std::uint32_t walk_ = 0;
  // The simple states a walk (or the making of a closure) has met, as bits, and the spans it
  // set, to clear them afterwards.
  std::vector<std::uint64_t> seen_;
  std::vector<TSpan> marked_;
  // The sets of the history one after another, each starting where setStarts_ says.
  std::vector<TSpan> sets_;
  std::vector<size_t> setStarts_;
  // The set a walk reaches.
  std::vector<TSpan> next_;
};

// ==== The expression ================================================================================

using TqvAutoLiteralAddedEvent = TEvent<void(char32_t)>;
using TqvAutoLiteralRemovedEvent = TEvent<void()>;

class TqvRegExpr {
public:
  TqvRegExpr();
  ~TqvRegExpr();
  TqvRegExpr(const TqvRegExpr&) = delete;
  TqvRegExpr& operator=(const TqvRegExpr&) = delete;

  // Compiles the expression read from the stream (from its start); raises EqvRegExprError with
  // every error found. The previous compilation is discarded first, so after an error the
  // expression is not compiled.
  void CompileFrom(TStream* AStream);
  bool IsReady() const { return compiled_; }
  TStream* GetSourceStream();
  void Discard();
  const TqvRegExprErrors& GetErrors() const { return errors_; }
  // The tree as text, for diagnostics ("<Start_Alt>", "item --> *", ...).
  String DumpText() const;
  // The wired tree of the compiled expression, whose states the automaton matches in its flat
  // form; raises as matching does when not compiled.
  const TqvRegExprParserAlts& GetTree() const { return GetAutomat().GetTree(); }

  // Matching; each raises EqvEditError "Regular expression is not compiled" when not compiled.
  bool Advance(char32_t& Ch);
  void AdvanceText(const String& Text, String& Accepted);
  bool StepBack();
  void Rewind();
  bool IsAtAcceptingState() const;
  bool IsAtStartState() const;

  bool GetCaseInsensitive() const { return caseInsensitive_; }
  void SetCaseInsensitive(bool Value) { caseInsensitive_ = Value; }
  bool GetAutoLiterals() const { return autoLiterals_; }
  void SetAutoLiterals(bool Value);
  const TqvAutoLiteralAddedEvent& GetOnAutoLiteralAdded() const { return onAutoLiteralAdded_; }
  void SetOnAutoLiteralAdded(const TqvAutoLiteralAddedEvent& Value) { onAutoLiteralAdded_ = Value; }
  const TqvAutoLiteralRemovedEvent& GetOnAutoLiteralRemoved() const { return onAutoLiteralRemoved_; }
  void SetOnAutoLiteralRemoved(const TqvAutoLiteralRemovedEvent& Value) { onAutoLiteralRemoved_ = Value; }

  // Limits that keep a hostile or mistaken mask from exhausting the machine: a counted repeat
  // takes at most kMaxRepeatCount, an expression at most kMaxStates character states and
  // kMaxLinks links between states, groups nest at most kMaxNesting deep.
  static constexpr Integer kMaxRepeatCount = 1000;
  static constexpr Integer kMaxStates = 10000;
  static constexpr Integer kMaxLinks = 1000000;
  static constexpr Integer kMaxNesting = 100;

private:
  friend class TqvRegExprAutomat;
  class TLexer;
  class TParser;
  TqvRegExprAutomat& GetAutomat() const;
  void Fail();

  std::unique_ptr<TqvRegExprAutomat> automat_;
  bool caseInsensitive_ = false;
  bool compiled_ = false;
  TqvRegExprErrors errors_;
  TqvLexems lexems_;
  TqvAutoLiteralAddedEvent onAutoLiteralAdded_;
  TqvAutoLiteralRemovedEvent onAutoLiteralRemoved_;
  TMemoryStream source_;
  bool autoLiterals_ = false;
};
