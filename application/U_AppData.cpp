#include "application/U_AppData.h"

#include <limits>
#include <memory>

#include "application/U_data.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// A failure of the counter names it in its message (for the log) and keeps its class, which says
// its cause to the operator.
[[noreturn]] void RaiseAboutCounter(Exception& Failure, const String& What) {
  Failure.SetMessage(What + Failure.GetMessage());
  throw;
}

constexpr const char* kCounterQuery = " SELECT * FROM SysAddNumber where Mode=1";
constexpr Integer kLargestCounter = std::numeric_limits<Integer>::max();

// The counter query, open: its first row is the counter.
std::unique_ptr<TADODataSet> OpenCounter(TADOConnection* Connection) {
  try {
    auto counter = std::make_unique<TADODataSet>(nullptr);
    counter->SetConnection(Connection);
    counter->SetCommandText(kCounterQuery);
    counter->Open();
    return counter;
  } catch (Exception& e) {
    RaiseAboutCounter(e, "无法读取加工单编号计数器：");
  }
}

// The value the next commit stores after the counter row read; 1 when there is none. A counter
// at the largest integer has no next value: it would turn into a negative order number.
Integer NextCounter(TADODataSet* Counter) {
  Int64 stored = Counter->IsEmpty() ? 0 : Counter->FieldByName("Number")->GetAsLargeInt();
  if (stored >= kLargestCounter)
    throw EDatabaseError("加工单编号计数器已到最大值" + IntToStr(kLargestCounter) + "，不能再给出新的编号。");
  return static_cast<Integer>(stored + 1);
}

// Writes Value into the counter row read, by that row's own key, so that no other row of the
// mode changes; without a row, adds one.
void WriteCounter(TADODataSet* Counter, Integer Value) {
  if (Counter->IsEmpty()) {
    Counter->Append();
    Counter->FieldByName("Mode")->SetAsInteger(1);
  } else {
    Counter->Edit();
  }
  Counter->FieldByName("Number")->SetAsInteger(Value);
  Counter->Post();
}

// Reads, checks and writes the counter in one transaction that holds the write lock from its
// start, so two workstations committing together never read the same value.
Integer CommitCounter(TADOConnection* Connection) {
  try {
    Connection->BeginTrans();
  } catch (Exception& e) {
    RaiseAboutCounter(e, "无法更新加工单编号计数器：");
  }
  auto rollBack = OnFailure([&] {
    if (Connection->IsInTransaction()) Connection->RollbackTrans();
  });
  std::unique_ptr<TADODataSet> counter = OpenCounter(Connection);
  Integer value = NextCounter(counter.get());
  try {
    WriteCounter(counter.get(), value);
    Connection->CommitTrans();
  } catch (Exception& e) {
    RaiseAboutCounter(e, "无法更新加工单编号计数器：");
  }
  return value;
}

// The record number of the first row, from the first on, whose Field equals Value or is empty; 0
// when there is none.
Integer FirstEmptyRow(TDataSet* Query, TField* Field, const Variant& Value) {
  for (Query->First(); !Query->GetEof(); Query->Next())
    if (Field->IsNull() || Field->GetValue() == Value) return Query->GetRecNo();
  return 0;
}

// Walks from the first row and comes back to the row that was current. The walk's first move
// would post a row being edited or drop an appended one left untouched, so that happens before
// the place is taken, and the place is always one the walk keeps.
Integer WalkAndComeBack(TDataSet* Query, const String& FieldName, const Variant& Value) {
  TField* field = Query->FieldByName(FieldName);
  Query->CheckBrowseMode();
  TBookmark place = Query->GetBookmark();
  auto comeBack = Finally([&] {
    if (Query->BookmarkValid(place)) Query->GotoBookmark(place);
    Query->FreeBookmark(place);
  });
  return FirstEmptyRow(Query, field, Value);
}

}  // namespace

bool OpenDataSet(TADOConnection* Connection, TCustomADODataSet* DataSet, const String& SQL) {
  try {
    DataSet->Close();
    DataSet->SetCommandType(cmdText);
    // A query keeps its command text in its SQL lines.
    if (auto* query = dynamic_cast<TADOQuery*>(DataSet))
      query->GetSQL()->SetText(SQL);
    else
      DataSet->SetCommandText(SQL);
    DataSet->SetConnection(Connection);
    DataSet->Open();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool OpenQuery(TCustomADODataSet* DataSet, const String& SQL) {
  return OpenDataSet(DataModule1->ADOConnection1, DataSet, SQL);
}

Integer GetAddNumberOn(TADOConnection* Connection, Integer Op) {
  switch (Op) {
    case 0: return NextCounter(OpenCounter(Connection).get());
    case 1: return CommitCounter(Connection);
    default: throw EInvalidOperation("GetAddNumber: unknown operation " + IntToStr(Op));
  }
}

Integer GetAddNumber(Integer Kind, Integer Op) { return GetAddNumberOn(DataModule1->ADOConnection1, Op); }

String FormatBillNo(TDateTime Day, Integer Counter) { return FormatDateTime("yyyymmdd", Day) + IntToStr(Counter); }

String GetBillNo(Integer Kind, Integer Op) {
  Integer counter = GetAddNumber(Kind, Op);
  return FormatBillNo(Date(), counter);
}

Integer FindEmptyRow(TDataSet* Query, const String& FieldName, const Variant& Value) {
  Query->DisableControls();
  auto enableControls = Finally([&] { Query->EnableControls(); });
  return WalkAndComeBack(Query, FieldName, Value);
}
