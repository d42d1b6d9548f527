#include "report/qelClassAggregates.h"

#include <algorithm>
#include <set>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "report/qelUtils.h"
#include "report/qelClassBands.h"
#include "report/qelClassPages.h"
#include "report/qelClassMemo.h"
#include "report/qelClassReport.h"

namespace {

// How deeply a scan follows parentheses, "<...>" and report variables whose values name further
// variables; no design nests aggregates deeper.
constexpr Integer kMaxAggregateScanDepth = 64;

// Vertical bands make the column arrays this large at first; more columns grow them.
constexpr size_t kInitialAggregateColumns = 1001;

const char* const kAggregateNames[] = {"SUM", "AVG", "MIN", "MAX", "COUNT"};

// SUM 0, AVG 1, MIN 2, MAX 3; any other name counts.
TqelAggregateKind AggregateKindOf(const String& Name) {
  for (Integer k = akSum; k < akCount; ++k)
    if (Name == kAggregateNames[k]) return static_cast<TqelAggregateKind>(k);
  return akCount;
}

bool IsAggregateName(const String& Word) {
  return std::ranges::any_of(kAggregateNames, [&Word](const char* Name) { return Word == Name; });
}

// Passed over between words: control characters, blank, digits and operators.
bool IsAggregateSeparator(unsigned char Ch) {
  return (Ch >= 1 && Ch <= 32) || (Ch >= '0' && Ch <= '9') ||
         String("!#$%&*+,-./=[]^|").find(static_cast<char>(Ch)) != String::npos;
}

// Ends a word. Bytes of multi-byte characters never do, so names in any script stay whole.
bool IsAggregateWordStop(unsigned char Ch) {
  return (Ch >= 1 && Ch <= 32) || String("!#$%&(*+,-./=[]^|").find(static_cast<char>(Ch)) != String::npos;
}

// The arguments of the call whose "(" is at Open, split at commas at depth 1 (single quotes
// protect commas and parentheses; double quotes do not), each trimmed; the index of the closing
// parenthesis, or the text's size when the call never closes.
size_t SplitAggregateCall(const String& Text, size_t Open, std::vector<String>& Arguments) {
  Arguments.clear();
  Integer depth = 1;
  bool quoted = false;
  size_t start = Open + 1, i = Open + 1;
  for (; i < Text.size(); ++i) {
    const char ch = Text[i];
    if (ch == '\'') quoted = !quoted;
    if (quoted) continue;
    if (ch == '(')
      ++depth;
    else if (ch == ')' && --depth == 0)
      break;
    else if (ch == ',' && depth == 1) {
      Arguments.push_back(Trim(Text.substr(start, i - start)));
      start = i + 1;
    }
  }
  Arguments.push_back(Trim(Text.substr(start, i - start)));
  return i;
}

// What the scan of one text object passes along: the report, the text object, its band and the
// data band its calls fall back to.
class TAggregateScan {
public:
  TAggregateScan(TqelReport* Report, TqelCustomMemoView* Memo, TqelDataBand* DefaultBand,
                 std::vector<std::unique_ptr<TqelAggregateItem>>& Items)
      : report_(Report), memo_(Memo), defaultBand_(DefaultBand), items_(Items) {}

  // An expression: a report variable's value, nothing in a field reference, else the text walked.
  void Expression(const String& S, Integer Depth) {
    if (Depth > kMaxAggregateScanDepth || Variable(S, Depth) || IsFieldReference(S)) return;
    Walk(S, Depth);
  }

private:
  // A variable's value is scanned once per text object: the calls a second use would find are
  // those of the first again, and a variable that names itself, directly or through others, ends
  // there instead of recursing for ever.
  bool Variable(const String& Name, Integer Depth) {
    const Integer index = report_->GetVariables()->IndexOf(Name);
    if (index < 0) return false;
    if (scanned_.insert(index).second)
      Expression(VarToStr(report_->GetVariables()->GetItems(index)->GetValue()), Depth + 1);
    return true;
  }

  bool IsFieldReference(const String& S) const {
    const size_t pair = S.find(".\"");
    return pair != String::npos && report_->GetDataSets()->Find(S.substr(0, pair));
  }

  void Walk(const String& S, Integer Depth) {
    size_t i = 0;
    while (i < S.size()) {
      const char ch = S[i];
      if (IsAggregateSeparator(static_cast<unsigned char>(ch))) {
        ++i;
      } else if (ch == '\'' || ch == '"') {
        const size_t close = S.find(ch, i + 1);
        i = close == String::npos ? S.size() : close + 1;
      } else if (ch == '(' || ch == '<') {
        i = Nested(S, i, ch == '(' ? ")" : ">", Depth);
      } else {
        i = Word(S, i, Depth);
      }
    }
  }

  // The balanced text from S[At] on, scanned; where the walk goes on.
  size_t Nested(const String& S, size_t At, const String& Close, Integer Depth) {
    String inner;
    Integer endPos = 0, startPos = static_cast<Integer>(At) + 1;
    ExtractBracketed(S, S.substr(At, 1), Close, inner, endPos, startPos);
    Expression(inner, Depth + 1);
    return std::max(static_cast<size_t>(endPos), At + 1);
  }

  size_t Word(const String& S, size_t At, Integer Depth) {
    size_t end = At;
    while (end < S.size() && !IsAggregateWordStop(static_cast<unsigned char>(S[end]))) ++end;
    const String word = S.substr(At, end - At);
    if (end < S.size() && S[end] == '(' && IsAggregateName(UpperCase(word))) {
      std::vector<String> arguments;
      const size_t close = SplitAggregateCall(S, end, arguments);
      const String call = S.substr(At, std::min(close + 1, S.size()) - At);
      items_.push_back(std::make_unique<TqelAggregateItem>(report_, call, defaultBand_, memo_));
      return close + 1;
    }
    Variable(word, Depth);
    return end;
  }

  TqelReport* report_;
  TqelCustomMemoView* memo_;
  TqelDataBand* defaultBand_;
  std::vector<std::unique_ptr<TqelAggregateItem>>& items_;
  std::set<Integer> scanned_;
};

// The band whose totals a text object shows.
TqelBand* TotalsParentOf(TqelCustomMemoView* Memo) {
  auto* parent = ClassCast<TqelBand>(Memo->GetParent());
  TqelBand* source = Memo->GetCellSourceBand();
  return parent && parent->IsVertical() && source && IsTotalsBand(source) ? source : parent;
}

}  // namespace

bool IsTotalsBand(const TqelBand* Band) {
  const Integer kind = Band->KindIndex();
  return kind == 1 || kind == 3 || kind == 5 || kind == 13;
}

// ---------------------------------------------------------------------------------------------
// TqelAggregateItem

TqelAggregateItem::TqelAggregateItem(TqelReport* Report, const String& CallText, TqelDataBand* DefaultBand,
                                     TqelCustomMemoView* Memo)
    : report_(Report), memoName_(Memo->GetName()), callText_(Trim(CallText)), parentBand_(TotalsParentOf(Memo)) {
  ParseCall(CallText, DefaultBand);
  isPageFooter_ = ClassCast<TqelPageFooter>(parentBand_) != nullptr;
  Reset();
}

void TqelAggregateItem::ParseCall(const String& CallText, TqelDataBand* DefaultBand) {
  const size_t open = CallText.find('(');
  kind_ = AggregateKindOf(UpperCase(Trim(CallText.substr(0, open))));
  std::vector<String> arguments;
  if (open != String::npos) SplitAggregateCall(CallText, open, arguments);
  arguments.resize(3);
  // COUNT has no expression: its band and flags come first.
  const size_t first = kind_ == akCount ? 0 : 1;
  if (kind_ != akCount) expression_ = arguments[0];
  const String& bandName = arguments[first];
  band_ = bandName.empty() ? nullptr : ClassCast<TqelDataBand>(report_->FindObject(bandName));
  if (!band_) band_ = DefaultBand;
  const Integer flags = arguments[first + 1].empty() ? 0 : StrToInt(arguments[first + 1]);
  countInvisible_ = (flags & 1) != 0;
  runningTotal_ = (flags & 2) != 0;
}

Variant TqelAggregateItem::RowValue() const {
  if (kind_ == akCount) return Null();
  const Variant value = report_->Calc(expression_);
  return VarIsType(value, {varBoolean}) && value.AsBoolean() ? Variant(1) : value;
}

Variant TqelAggregateItem::Combine(const Variant& Accumulated, const Variant& V) const {
  switch (kind_) {
    case akSum:
    case akAvg: return Accumulated + V;
    case akMin: return V < Accumulated ? V : Accumulated;
    case akMax: return V > Accumulated ? V : Accumulated;
    case akCount: break;
  }
  return Accumulated;
}

void TqelAggregateItem::Accumulate(Variant& Accumulated, Integer& Count, const Variant& V) const {
  if (Counts(V)) ++Count;
  if (VarIsNull(Accumulated))
    Accumulated = V;
  else if (!VarIsNull(V))
    Accumulated = Combine(Accumulated, V);
}

void TqelAggregateItem::AddValue(Integer Column) {
  if (!band_->IsVisible() && !countInvisible_) return;
  report_->SetCurrentObjectName(memoName_);
  const Variant v = RowValue();
  if (Column >= 1) {
    const size_t column = static_cast<size_t>(Column);
    if (column >= columnValues_.size()) {
      const size_t size = std::max(kInitialAggregateColumns, column + 1);
      columnValues_.resize(size, Null());
      columnCounts_.resize(size, 0);
    }
    Accumulate(columnValues_[column], columnCounts_[column], v);
  } else if (keeping_) {
    keptRow_ = true;
    savedKeepCount_ = keepCount_;
    savedKeepValue_ = keepValue_;
    Accumulate(keepValue_, keepCount_, v);
  } else {
    savedCount_ = count_;
    savedValue_ = value_;
    Accumulate(value_, count_, v);
  }
}

void TqelAggregateItem::UndoLast() {
  if (keeping_ && keptRow_) {
    keepCount_ = savedKeepCount_;
    keepValue_ = savedKeepValue_;
    keptRow_ = false;
  } else {
    count_ = savedCount_;
    value_ = savedValue_;
  }
}

void TqelAggregateItem::Reset(bool Force) {
  if (runningTotal_ && count_ != 0 && !Force) return;
  count_ = 0;
  value_ = Null();
  columnValues_.clear();
  columnCounts_.clear();
}

void TqelAggregateItem::StartKeep() {
  if (!isPageFooter_ || keeping_) return;
  keeping_ = true;
  keptRow_ = false;
  keepCount_ = 0;
  keepValue_ = Null();
}

// A row the block collected was the last row collected: undoing it afterwards leaves what came
// before the block with what the block held before that row.
void TqelAggregateItem::EndKeep() {
  if (!isPageFooter_ || !keeping_) return;
  keeping_ = false;
  if (keptRow_) {
    savedCount_ = count_ + savedKeepCount_;
    savedValue_ = Merge(value_, savedKeepValue_);
  }
  count_ += keepCount_;
  value_ = Merge(value_, keepValue_);
}

Variant TqelAggregateItem::Merge(const Variant& Accumulated, const Variant& Kept) const {
  if (VarIsNull(Kept)) return Accumulated;
  return VarIsNull(Accumulated) ? Kept : Combine(Accumulated, Kept);
}

Variant TqelAggregateItem::GetValue(Integer Column) const {
  Variant value = value_;
  Integer count = count_;
  if (!columnValues_.empty() && Column >= 1) {
    const size_t column = static_cast<size_t>(Column);
    value = column < columnValues_.size() ? columnValues_[column] : Null();
    count = column < columnCounts_.size() ? columnCounts_[column] : 0;
  }
  if (kind_ == akCount) return Variant(count);
  if (kind_ == akAvg) value = VarIsNull(value) || count == 0 ? Null() : value / Variant(count);
  return VarIsNull(value) ? Variant(0) : value;
}

bool TqelAggregateItem::Matches(const String& Name, const String& Expression, TqelBand* Band, Integer Flags) const {
  return kind_ == AggregateKindOf(Name) && AnsiSameText(expression_, Trim(Expression)) && (!Band || Band == band_) &&
         countInvisible_ == ((Flags & 1) != 0) && runningTotal_ == ((Flags & 2) != 0);
}

// ---------------------------------------------------------------------------------------------
// TqelAggregateList

void TqelAggregateList::AddAggregates(TqelReportPage* Page) {
  TList* masters = Page->GetMasterBands();
  for (Integer i = 0; i < masters->GetCount(); ++i) ScanDataBand(static_cast<TqelDataBand*>(masters->GetItems(i)));
  TList* verticals = Page->GetVMasterBands();
  for (Integer i = 0; i < verticals->GetCount(); ++i) ScanDataBand(static_cast<TqelDataBand*>(verticals->GetItems(i)));
  if (masters->GetCount() == 0) return;
  auto* first = static_cast<TqelDataBand*>(masters->First());
  for (TClass bandClass :
       {TqelPageFooter::StaticClass(), TqelColumnFooter::StaticClass(), TqelReportSummary::StaticClass()})
    ScanBand(static_cast<TqelBand*>(Page->FindBand(bandClass)), first);
}

void TqelAggregateList::ScanDataBand(TqelDataBand* Band) {
  ScanBand(Band->GetFooterBand(), Band);
  if (Band->GetFirstGroup()) {
    TList* chain = Band->GetFirstGroup()->GetSubBands();
    for (Integer i = 0; i < chain->GetCount(); ++i)
      ScanBand(static_cast<TqelBand*>(chain->GetItems(i))->GetFooterBand(), Band);
  }
  if (Band->IsVertical()) ScanBand(Band, Band);
  TList* details = Band->GetSubBands();
  for (Integer i = 0; i < details->GetCount(); ++i) ScanDataBand(static_cast<TqelDataBand*>(details->GetItems(i)));
}

void TqelAggregateList::ScanBand(TqelBand* Band, TqelDataBand* DefaultBand) {
  for (; Band; Band = Band->GetChild())
    for (TqelComponent* object : Band->GetObjects())
      if (auto* memo = ClassCast<TqelCustomMemoView>(object)) ScanMemo(memo, DefaultBand);
}

void TqelAggregateList::ScanMemo(TqelCustomMemoView* Memo, TqelDataBand* DefaultBand) {
  const String& delimiters = Memo->GetExpressionDelimiters();
  const size_t comma = delimiters.find(',');
  if (!Memo->IsAllowExpressions() || comma == String::npos) return;
  const String open = delimiters.substr(0, comma), close = delimiters.substr(comma + 1);
  if (open.empty() || close.empty()) return;
  const String text = WideToUtf8(Memo->GetMemoText());
  TAggregateScan scan(report_, Memo, DefaultBand, items_);
  for (size_t at = text.find(open); at != String::npos; at = text.find(open, at)) {
    String inner;
    Integer endPos = 0, startPos = static_cast<Integer>(at) + 1;
    if (!ExtractBracketed(text, open, close, inner, endPos, startPos)) break;
    scan.Expression(inner, 0);
    at = static_cast<size_t>(endPos);
  }
}

void TqelAggregateList::AddValue(TqelDataBand* Band, Integer Column) {
  for (auto& item : items_)
    if (item->GetBand() == Band) item->AddValue(Column);
}

void TqelAggregateList::UndoLast(TqelDataBand* Band) {
  for (auto& item : items_)
    if (item->GetBand() == Band) item->UndoLast();
}

void TqelAggregateList::Reset(TqelBand* ParentBand) {
  for (auto& item : items_)
    if (item->GetParentBand() == ParentBand) item->Reset();
}

void TqelAggregateList::ResetAll() {
  for (auto& item : items_) item->Reset(true);
}

void TqelAggregateList::StartKeep() {
  for (auto& item : items_) item->StartKeep();
}

void TqelAggregateList::EndKeep() {
  for (auto& item : items_) item->EndKeep();
}

Variant TqelAggregateList::GetValue(TqelBand* ParentBand, Integer Column, const String& Name, const String& Expression,
                                    TqelBand* Band, Integer Flags) const {
  for (const auto& item : items_)
    if (item->GetParentBand() == ParentBand && item->Matches(Name, Expression, Band, Flags))
      return item->GetValue(Column);
  return Null();
}
