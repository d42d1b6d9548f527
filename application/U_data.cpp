#include "application/U_data.h"

#include <algorithm>
#include <cmath>

#include "application/MessageHook.h"
#include "platform/classes/PublishedDescription.h"

VCL_IMPLEMENT_CLASS(TDataModule1)

TDataModule1* DataModule1 = nullptr;

namespace {

// A sum of three doubles differs from the sum of the decimals entered only about the sixteenth
// significant digit (0.1 + 0.2 is 0.30000000000000004), while quantities are entered with far
// fewer than twelve. So arrived and sent are the same when they differ by at most a millionth of a
// millionth of the quantities involved: 0.1 + 0.2 of 0.3 settles, 9.9999996 of 10 does not, and
// neither does 999999.9999 of 1000000.
constexpr double kQuantityTolerance = 1e-12;

// The product of two fields' values; empty when either is.
Variant ProductOf(TField* a, TField* b) {
  if (a->IsNull() || b->IsNull()) return Null();
  return a->GetAsFloat() * b->GetAsFloat();
}

// The arithmetic of the arrival rule.
struct TArrivalBalance {
  double Arrived = 0, Remaining = 0;
  bool Settled = false, OverDelivered = false;
};

TArrivalBalance BalanceArrivals(double Sent, double First, double Second, double Third) {
  TArrivalBalance b;
  b.Arrived = First + Second + Third;
  const double magnitude = std::max(std::abs(Sent), std::abs(First) + std::abs(Second) + std::abs(Third));
  const double excess = b.Arrived - Sent;
  b.Settled = std::abs(excess) <= kQuantityTolerance * magnitude;
  b.OverDelivered = excess > kQuantityTolerance * magnitude;
  // What is left of a settled line is the rounding of the sum, not a quantity outstanding.
  b.Remaining = b.Settled ? 0.0 : Sent - b.Arrived;
  return b;
}

// 到货状况 of a line with these arrivals.
const char* ArrivalState(double First, double Second, double Third) {
  return First > 0 || Second > 0 || Third > 0 ? "是" : "否";
}

}  // namespace

TDataModule1::~TDataModule1() {
  if (DataModule1 == this) DataModule1 = nullptr;
}

void TDataModule1::DescribePublished(TPublishedInfo& P) {
  P.Field("ADOConnection1", &TDataModule1::ADOConnection1);
  P.Field("ADO_process_info", &TDataModule1::ADO_process_info);
  P.Field("ADO_process_info_Master", &TDataModule1::ADO_process_info_Master);
  P.Field("ADO_company", &TDataModule1::ADO_company);
  P.Field("ADO_process_company", &TDataModule1::ADO_process_company);
  P.Field("ADO_content", &TDataModule1::ADO_content);
  P.Field("ADO_unit", &TDataModule1::ADO_unit);
  P.Field("ADO_item", &TDataModule1::ADO_item);
  P.Field("ADO_process_find", &TDataModule1::ADO_process_find);
  P.Field("ADO_remember_find", &TDataModule1::ADO_remember_find);
  P.Field("ADO_process_in_products", &TDataModule1::ADO_process_in_products);
  P.Field("ADO_sys_user", &TDataModule1::ADO_sys_user);
  P.Field("ADO_sys_user1", &TDataModule1::ADO_sys_user1);
  P.Field("ADO_usercompany", &TDataModule1::ADO_usercompany);
  P.Field("ADO_process_info1_dialog", &TDataModule1::ADO_process_info1_dialog);
  P.Field("ADO_remember_Find_Group_Export1", &TDataModule1::ADO_remember_Find_Group_Export1);
  P.Field("ADO_remember_Find_Group_Export2", &TDataModule1::ADO_remember_Find_Group_Export2);
  P.Field("DataSource1", &TDataModule1::DataSource1);
  P.Field("DataSource2", &TDataModule1::DataSource2);
  P.Field("DataSource3", &TDataModule1::DataSource3);
  P.Field("DataSource4", &TDataModule1::DataSource4);
  P.Field("DataSource6", &TDataModule1::DataSource6);
  P.Field("DataSource7", &TDataModule1::DataSource7);
  P.Field("DataSource8", &TDataModule1::DataSource8);
  P.Field("DataSource9", &TDataModule1::DataSource9);
  P.Field("DataSource10", &TDataModule1::DataSource10);
  P.Field("DataSource11", &TDataModule1::DataSource11);
  P.Method("ADO_process_infoDSDesigner2Change", &TDataModule1::ADO_process_infoDSDesigner2Change);
  P.Method("ADO_process_infoDSDesigner7Change", &TDataModule1::ADO_process_infoDSDesigner7Change);
  P.Method("ADO_process_infoBeforePost", &TDataModule1::ADO_process_infoBeforePost);
  P.Method("ADO_process_info_MasterAfterInsert", &TDataModule1::ADO_process_info_MasterAfterInsert);
  P.Method("ADO_remember_findDSDesigner1stChange", &TDataModule1::ADO_remember_findDSDesigner1stChange);
  P.Method("ADO_remember_findDSDesigner2ndChange", &TDataModule1::ADO_remember_findDSDesigner2ndChange);
  P.Method("ADO_remember_findDSDesigner3rdChange", &TDataModule1::ADO_remember_findDSDesigner3rdChange);
  P.Method("ADO_process_in_productsDSDesigner7Change", &TDataModule1::ADO_process_in_productsDSDesigner7Change);
  P.Method("ADO_process_in_productsDSDesigner23Change", &TDataModule1::ADO_process_in_productsDSDesigner23Change);
}

void TDataModule1::ADO_process_infoDSDesigner2Change(TField* Sender) { UpdateLineTotals(Sender->GetDataSet()); }
void TDataModule1::ADO_process_infoDSDesigner7Change(TField* Sender) { UpdateLineTotals(Sender->GetDataSet()); }

void TDataModule1::ADO_process_infoBeforePost(TDataSet* DataSet) {
  // Only a new line takes the number of its order; an edited one keeps its own.
  if (DataSet->GetState() != dsInsert) return;
  DataSet->FieldByName("编号")->SetValue(ADO_process_info_Master->FieldByName("外协加工编号")->GetValue());
}

void TDataModule1::ADO_process_info_MasterAfterInsert(TDataSet* DataSet) {
  if (orderNumberText_) DataSet->FieldByName("外协加工编号")->SetAsString(orderNumberText_());
}

void TDataModule1::ADO_remember_findDSDesigner1stChange(TField* Sender) { UpdateArrivals(Sender->GetDataSet()); }
void TDataModule1::ADO_remember_findDSDesigner2ndChange(TField* Sender) { UpdateArrivals(Sender->GetDataSet()); }
void TDataModule1::ADO_remember_findDSDesigner3rdChange(TField* Sender) { UpdateArrivals(Sender->GetDataSet()); }

void TDataModule1::ADO_process_in_productsDSDesigner7Change(TField* Sender) {
  UpdatePlannedTotal(Sender->GetDataSet());
}
void TDataModule1::ADO_process_in_productsDSDesigner23Change(TField* Sender) {
  UpdatePlannedTotal(Sender->GetDataSet());
}

double QuantityOf(TDataSet* Lines, const char* name) {
  TField* field = Lines->FieldByName(name);
  return field->IsNull() ? 0.0 : field->GetAsFloat();
}

void UpdateLineTotals(TDataSet* Lines) {
  TField* quantity = Lines->FieldByName("数量");
  Lines->FieldByName("总价")->SetValue(ProductOf(quantity, Lines->FieldByName("单价")));
  if (quantity->IsNull()) {
    Lines->FieldByName("剩余累计")->Clear();
    return;
  }
  // What arrived stays arrived: a saved line keeps what is still outstanding and its states.
  const double first = QuantityOf(Lines, "1st到货数量");
  const double second = QuantityOf(Lines, "2nd到货数量");
  const double third = QuantityOf(Lines, "3rd到货数量");
  const TArrivalBalance balance = BalanceArrivals(quantity->GetAsFloat(), first, second, third);
  Lines->FieldByName("剩余累计")->SetAsFloat(balance.Remaining);
  Lines->FieldByName("到货状况")->SetAsString(ArrivalState(first, second, third));
  Lines->FieldByName("两清状况")->SetAsBoolean(balance.Settled);
  // A quantity below what already arrived is an over-delivery, as the arrival query records one:
  // the operator is told once the row holds all its derived values, and the values stay.
  if (balance.OverDelivered) ShowMessageBox(OverDeliveryText, OverDeliveryCaption, MB_ICONEXCLAMATION);
}

void UpdateArrivals(TDataSet* Lines) {
  double first = QuantityOf(Lines, "1st到货数量");
  double second = QuantityOf(Lines, "2nd到货数量");
  double third = QuantityOf(Lines, "3rd到货数量");
  const TArrivalBalance balance = BalanceArrivals(QuantityOf(Lines, "数量"), first, second, third);

  // Nothing is written here: the line with its arrivals, their dates and all that follows from
  // them goes to the database in the one post that ends the edit, whole or not at all, and the
  // warning is read before that write begins.
  Lines->Edit();
  Lines->FieldByName("累计到货数量")->SetAsFloat(balance.Arrived);
  Lines->FieldByName("剩余累计")->SetAsFloat(balance.Remaining);
  if (balance.OverDelivered) ShowMessageBox(OverDeliveryText, OverDeliveryCaption, MB_ICONEXCLAMATION);
  Lines->FieldByName("到货状况")->SetAsString(ArrivalState(first, second, third));
  Lines->FieldByName("两清状况")->SetAsBoolean(balance.Settled);
}

void UpdatePlannedTotal(TDataSet* Lines) {
  Lines->Edit();
  Lines->FieldByName("计划总价")->SetValue(ProductOf(Lines->FieldByName("剩余累计"), Lines->FieldByName("计划单价")));
  Lines->Post();
}
