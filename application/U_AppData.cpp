#include "application/U_AppData.h"

#include <memory>

#include "application/U_data.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace {

constexpr const char* kCounterQuery = " SELECT * FROM SysAddNumber where Mode=1";

// The last committed counter value; 0 when there is no counter row yet.
Integer ReadCounter(TADOConnection* Connection) {
  try {
    auto counter = std::make_unique<TADODataSet>(nullptr);
    counter->SetConnection(Connection);
    counter->SetCommandText(kCounterQuery);
    counter->Open();
    return counter->IsEmpty() ? 0 : counter->FieldByName("Number")->GetAsInteger();
  } catch (const Exception& e) {
    throw EDatabaseError("无法读取加工单编号计数器：" + e.Message());
  }
}

Integer CommitCounter(TADOConnection* Connection) {
  try {
    Connection->BeginTrans();
  } catch (const Exception& e) {
    throw EDatabaseError("无法更新加工单编号计数器：" + e.Message());
  }
  try {
    if (Connection->Execute("UPDATE SysAddNumber SET Number = COALESCE(Number, 0) + 1 WHERE Mode = 1") == 0)
      Connection->Execute("INSERT INTO SysAddNumber (Number, Mode) VALUES (1, 1)");
    Integer value = ReadCounter(Connection);
    Connection->CommitTrans();
    return value;
  } catch (const Exception& e) {
    Connection->RollbackTrans();
    throw EDatabaseError("无法更新加工单编号计数器：" + e.Message());
  }
}

}  // namespace

bool OpenDataSet(TADOConnection* Connection, TCustomADODataSet* DataSet, const String& SQL) {
  try {
    DataSet->Close();
    DataSet->SetCommandType(cmdText);
    // A query keeps its command text in its SQL lines.
    if (auto* query = dynamic_cast<TADOQuery*>(DataSet)) query->GetSQL()->SetText(SQL);
    else DataSet->SetCommandText(SQL);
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
    case 0: return ReadCounter(Connection) + 1;
    case 1: return CommitCounter(Connection);
    default: throw EInvalidOperation("GetAddNumber: unknown operation " + IntToStr(Op));
  }
}

Integer GetAddNumber(Integer Kind, Integer Op) { return GetAddNumberOn(DataModule1->ADOConnection1, Op); }

String FormatBillNo(TDateTime Day, Integer Counter) {
  return FormatDateTime("yyyymmdd", Day) + IntToStr(Counter);
}

String GetBillNo(Integer Kind, Integer Op) {
  Integer counter = GetAddNumber(Kind, Op);
  return FormatBillNo(Date(), counter);
}

Integer FindEmptyRow(TDataSet* Query, const String& FieldName, const Variant& Value) {
  Query->DisableControls();
  TBookmark place = Query->GetBookmark();
  auto restore = [&] {
    if (!place.empty()) Query->GotoBookmark(place);
    Query->FreeBookmark(place);
    Query->EnableControls();
  };
  Integer found = 0;
  try {
    TField* field = Query->FieldByName(FieldName);
    for (Query->First(); !Query->Eof(); Query->Next()) {
      if (field->IsNull() || field->GetValue() == Value) {
        found = Query->GetRecNo();
        break;
      }
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return found;
}
