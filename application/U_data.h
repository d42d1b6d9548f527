#pragma once
// The data module: the one connection, the datasets the screens share, their data sources, and
// the field rules that keep an order line's derived columns in step with the columns the
// operator edits. Its components, SQL texts and event bindings come from its embedded
// description (resources/forms/TDataModule1.dfm). The connection stays closed until the login
// sets its connection string and opens it.

#include <functional>
#include <utility>

#include "platform/classes/DataModule.h"
#include "platform/data/ADODB.h"

class TDataModule1 : public TDataModule {
  VCL_DECLARE_CLASS(TDataModule1, TDataModule)
public:
  explicit TDataModule1(TComponent* AOwner) : TDataModule(AOwner) {}
  ~TDataModule1() override;
  static void DescribePublished(TPublishedInfo& P);

  TADOConnection* ADOConnection1 = nullptr;
  TADOQuery* ADO_process_info = nullptr;
  TADOQuery* ADO_process_info_Master = nullptr;
  TADOQuery* ADO_company = nullptr;
  TADOQuery* ADO_process_company = nullptr;
  TADOQuery* ADO_content = nullptr;
  TADOQuery* ADO_unit = nullptr;
  TADOQuery* ADO_item = nullptr;
  TADOQuery* ADO_process_find = nullptr;
  TADOQuery* ADO_remember_find = nullptr;
  TADOQuery* ADO_process_in_products = nullptr;
  TADOQuery* ADO_sys_user = nullptr;
  TADOQuery* ADO_sys_user1 = nullptr;
  TADOQuery* ADO_usercompany = nullptr;
  TADOQuery* ADO_process_info1_dialog = nullptr;
  TADOQuery* ADO_remember_Find_Group_Export1 = nullptr;
  TADOQuery* ADO_remember_Find_Group_Export2 = nullptr;
  TDataSource* DataSource1 = nullptr;   // ADO_process_info
  TDataSource* DataSource2 = nullptr;   // ADO_process_find
  TDataSource* DataSource3 = nullptr;   // ADO_process_info_Master
  TDataSource* DataSource4 = nullptr;   // ADO_remember_find
  TDataSource* DataSource6 = nullptr;   // ADO_sys_user
  TDataSource* DataSource7 = nullptr;   // ADO_company
  TDataSource* DataSource8 = nullptr;   // ADO_content
  TDataSource* DataSource9 = nullptr;   // ADO_item
  TDataSource* DataSource10 = nullptr;  // ADO_process_in_products
  TDataSource* DataSource11 = nullptr;  // ADO_usercompany

  // The text of the order form's number box, which names a new order header. The order-entry
  // form sets it while it is open and clears it (an empty function) when it goes; unset, a new
  // header keeps its number empty.
  void SetOrderNumberText(std::function<String()> Value) { orderNumberText_ = std::move(Value); }

  // Field rules, bound by the description.
  void ADO_process_infoDSDesigner2Change(TField* Sender);  // 数量
  void ADO_process_infoDSDesigner7Change(TField* Sender);  // 单价
  void ADO_process_infoBeforePost(TDataSet* DataSet);
  void ADO_process_info_MasterAfterInsert(TDataSet* DataSet);
  void ADO_remember_findDSDesigner1stChange(TField* Sender);
  void ADO_remember_findDSDesigner2ndChange(TField* Sender);
  void ADO_remember_findDSDesigner3rdChange(TField* Sender);
  void ADO_process_in_productsDSDesigner7Change(TField* Sender);   // 计划单价
  void ADO_process_in_productsDSDesigner23Change(TField* Sender);  // 剩余累计

private:
  std::function<String()> orderNumberText_;
};

// The one instance every screen reaches. The program's main block creates the module
// (New<TDataModule1>(Application)) and assigns it here; destroying that module clears it.
extern TDataModule1* DataModule1;

// The value of the number field Name of Lines' current row; an empty one counts as 0.
double QuantityOf(TDataSet* Lines, const char* Name);

// The field rules on the row being edited in Lines (a dataset over the order-line table):
// Order-line totals: 总价 := 数量 × 单价 (empty when either is); 剩余累计 := 数量 − what arrived
// (empty when 数量 is), and 到货状况 and 两清状况 as the arrival rule sets them, so that a saved line
// whose quantity or price changes keeps its arrivals (a new line has none: 剩余累计 := 数量). When
// more arrived than the line now says was sent, the arrival rule's warning follows, once all these
// are set; the values stay.
void UpdateLineTotals(TDataSet* Lines);
// Arrival rule: 累计到货数量 := the three arrivals (an empty one counts as 0), 剩余累计 := 数量 −
// 累计到货数量; a warning through ShowMessageBox when more arrived than was sent (the values stay);
// 到货状况 := "是" when any arrival is above 0, else "否"; 两清状况 := whether all came back. The
// values are set in the row's edit, which is left open: the screen's post writes the arrivals,
// their dates and these together in one transaction, so that no line is ever stored with some of
// them and not the others. 累计到货数量 and 剩余累计 are stored unrounded; arrived and sent count as
// equal (settled, nothing remaining, no warning) when they differ only by the rounding a sum of
// doubles has (a 10^-12 part of the quantities involved).
void UpdateArrivals(TDataSet* Lines);
// Planned total: 计划总价 := 剩余累计 × 计划单价 (empty when either is), posted.
void UpdatePlannedTotal(TDataSet* Lines);

// The warning of the arrival rule.
inline constexpr const char* OverDeliveryText = "累计到货数量>总数量，请确定数据！！！";
inline constexpr const char* OverDeliveryCaption = "提示";
