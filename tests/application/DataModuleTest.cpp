// The data module read from its embedded description: its components as the screens expect
// them, its SQL texts on a fresh database, its field rules bound by name, and the numbering on
// its connection.
#include <gtest/gtest.h>

#include "application/U_AppData.h"
#include "application/U_data.h"
#include "platform/rtl/DateTime.h"
#include "tests/application/AppFixture.h"

class DataModuleTest : public AppFixture {
protected:
  void SetUp() override {
    AppFixture::SetUp();
    String file = PreparedDatabase();
    DataModule1 = New<TDataModule1>(nullptr);
    module_.reset(DataModule1);
    m = DataModule1;
    m->ADOConnection1->SetConnectionString(AppConnectionString(file));
    m->ADOConnection1->Open();
  }
  void TearDown() override {
    module_.reset();
    AppFixture::TearDown();
  }
  TADOQuery* Dataset(const String& name) { return dynamic_cast<TADOQuery*>(m->FindComponent(name)); }

  TDataModule1* m = nullptr;

private:
  std::unique_ptr<TDataModule1> module_;
};

TEST(DataModuleDescription, CreatesTheConnectionClosedAndBindsThePublishedFields) {
  std::unique_ptr<TDataModule1> m(New<TDataModule1>(nullptr));
  EXPECT_EQ(m->GetName(), "DataModule1");
  ASSERT_NE(m->ADOConnection1, nullptr);
  EXPECT_FALSE(m->ADOConnection1->GetConnected());
  EXPECT_FALSE(m->ADOConnection1->GetLoginPrompt());
  EXPECT_EQ(m->ADOConnection1->GetMode(), cmShareDenyNone);
  EXPECT_EQ(m->ADOConnection1->GetProvider(), "Microsoft.Jet.OLEDB.4.0");
  EXPECT_EQ(m->ADO_process_info, m->FindComponent("ADO_process_info"));
  EXPECT_EQ(m->DataSource11, m->FindComponent("DataSource11"));
}

TEST_F(DataModuleTest, DatasetsCarryTheirSqlCursorLockingAndDataSource) {
  struct Case {
    TADOQuery* TDataModule1::*dataset;
    const char* name;
    const char* sql;
    TCursorType cursor;
    TADOLockType lock;
    TDataSource* TDataModule1::*source;  // nullptr: none
  };
  using M = TDataModule1;
  const Case cases[] = {
      {&M::ADO_process_info, "ADO_process_info", "select * from 外协件加工统计表", ctStatic, ltBatchOptimistic,
       &M::DataSource1},
      {&M::ADO_process_info_Master, "ADO_process_info_Master", "select * from 外协加工编号 order by 外协加工编号,序号",
       ctStatic, ltOptimistic, &M::DataSource3},
      {&M::ADO_company, "ADO_company", "select * from 外协件加工单加工单位", ctStatic, ltOptimistic, &M::DataSource7},
      {&M::ADO_process_company, "ADO_process_company", "select * from 外协件加工单加工单位", ctKeyset, ltOptimistic,
       nullptr},
      {&M::ADO_content, "ADO_content", "select * from 外协加工内容", ctKeyset, ltOptimistic, &M::DataSource8},
      {&M::ADO_unit, "ADO_unit", "select * from 单位表", ctStatic, ltOptimistic, nullptr},
      {&M::ADO_item, "ADO_item", "select * from 项目名称表", ctStatic, ltOptimistic, &M::DataSource9},
      {&M::ADO_process_find, "ADO_process_find", "select * from 外协件加工统计表", ctStatic, ltOptimistic,
       &M::DataSource2},
      {&M::ADO_remember_find, "ADO_remember_find",
       "select * from 外协件加工统计表 where (not 制表人='') order by 编号,序号", ctStatic, ltOptimistic,
       &M::DataSource4},
      {&M::ADO_process_in_products, "ADO_process_in_products",
       "select * from 外协件加工统计表 where  (两清状况=false) and (not 制表人='') order by 编号,序号", ctStatic,
       ltOptimistic, &M::DataSource10},
      {&M::ADO_sys_user, "ADO_sys_user", "select * from password1", ctStatic, ltOptimistic, &M::DataSource6},
      {&M::ADO_sys_user1, "ADO_sys_user1", "select * from password1", ctKeyset, ltOptimistic, nullptr},
      {&M::ADO_usercompany, "ADO_usercompany", "select *  from UserCompanyInfo", ctStatic, ltOptimistic,
       &M::DataSource11},
      {&M::ADO_process_info1_dialog, "ADO_process_info1_dialog", "select * from 外协加工编号", ctKeyset, ltOptimistic,
       nullptr},
      {&M::ADO_remember_Find_Group_Export1, "ADO_remember_Find_Group_Export1", "", ctKeyset, ltOptimistic, nullptr},
      {&M::ADO_remember_Find_Group_Export2, "ADO_remember_Find_Group_Export2", "", ctKeyset, ltOptimistic, nullptr},
  };
  std::vector<TDataSource*> sources;
  for (const Case& k : cases) {
    TADOQuery* q = m->*k.dataset;
    ASSERT_NE(q, nullptr) << k.name;
    EXPECT_EQ(q->GetName(), k.name);
    EXPECT_EQ(q->GetConnection(), m->ADOConnection1) << k.name;
    EXPECT_EQ(q->GetCommandText(), k.sql) << k.name;
    EXPECT_EQ(q->GetCursorType(), k.cursor) << k.name;
    EXPECT_EQ(q->GetLockType(), k.lock) << k.name;
    if (k.source) {
      ASSERT_NE(m->*k.source, nullptr) << k.name;
      EXPECT_EQ((m->*k.source)->GetDataSet(), q) << k.name;
      sources.push_back(m->*k.source);
    }
    // Every text it carries runs on a fresh database.
    if (k.sql[0]) {
      EXPECT_NO_THROW(q->Open()) << k.name;
      q->Close();
    }
  }
  // No other data source.
  Integer all = 0;
  for (Integer i = 0; i < m->GetComponentCount(); ++i) all += dynamic_cast<TDataSource*>(m->GetComponent(i)) ? 1 : 0;
  EXPECT_EQ(all, static_cast<Integer>(sources.size()));
}

TEST_F(DataModuleTest, PersistentFieldListsAreTheDeclaredOnes) {
  struct Case {
    TADOQuery* TDataModule1::*dataset;
    std::vector<const char*> fields;
  };
  const Case cases[] = {
      {&TDataModule1::ADO_process_info,
       {"编号",        "零件图号",    "零件名称", "数量",     "单位",    "单价",     "总价",
        "加工单位",    "加工内容",    "发货日期", "收货日期", "备注",    "项目名称", "剩余累计",
        "制表人",      "实到日期",    "到货状况", "联系人",   "电话",    "身份证ID", "1st到货数量",
        "2nd到货数量", "3rd到货数量", "计划单价", "计划总价", "两清状况"}},
      {&TDataModule1::ADO_process_in_products,
       {"编号", "零件图号", "零件名称", "剩余累计", "单位", "计划单价", "计划总价", "加工单位", "加工内容", "发货日期",
        "备注", "到货状况", "两清状况"}},
  };
  for (const Case& k : cases) {
    TADOQuery* q = m->*k.dataset;
    q->Open();
    ASSERT_EQ(q->GetFields().GetCount(), static_cast<Integer>(k.fields.size())) << q->GetName();
    for (size_t i = 0; i < k.fields.size(); ++i) EXPECT_EQ(q->GetFields()[i]->GetFieldName(), k.fields[i]);
  }
  // The arrival query declares every column of the table.
  m->ADO_remember_find->Open();
  EXPECT_EQ(m->ADO_remember_find->GetFields().GetCount(), static_cast<Integer>(AppSchema()[0].Columns.size()));
  for (const TAppColumn& column : AppSchema()[0].Columns)
    EXPECT_NE(m->ADO_remember_find->FindField(column.Name), nullptr);

  m->ADO_process_info->Open();
  TField* price = m->ADO_process_info->FieldByName("单价");
  EXPECT_EQ(String(price->ClassName()), "TBCDField");
  EXPECT_EQ(static_cast<TBCDField*>(price)->GetPrecision(), 6);
  EXPECT_EQ(price->GetSize(), 2);
  EXPECT_EQ(m->ADO_process_info->FieldByName("加工内容")->GetSize(), 300);
  EXPECT_EQ(m->ADO_process_info->FieldByName("收货日期")->GetDisplayLabel(), "计划收货日期");
  EXPECT_EQ(m->ADO_process_info->FieldByName("收货日期")->GetEditMask(), "0000/00/00");
  // The settled flag the quantity rule keeps is neither shown nor exported with the lines.
  EXPECT_FALSE(m->ADO_process_info->FieldByName("两清状况")->GetVisible());
}

TEST_F(DataModuleTest, NewOrderTakesItsNumberFromTheOrderFormAndLinesTakeTheHeaders) {
  String numberBox = "2024030510001";
  m->SetOrderNumberText([&] { return numberBox; });
  TADOQuery* header = m->ADO_process_info_Master;
  header->Open();
  header->Append();
  EXPECT_EQ(header->FieldByName("外协加工编号")->GetAsString(), "2024030510001");
  header->Post();

  TADOQuery* lines = m->ADO_process_info;
  lines->Open();
  lines->Append();
  lines->FieldByName("零件图号")->SetAsString("P-1");
  lines->FieldByName("数量")->SetAsFloat(10);
  lines->FieldByName("单价")->SetAsFloat(2.5);
  EXPECT_DOUBLE_EQ(lines->FieldByName("总价")->GetAsFloat(), 25);
  lines->FieldByName("数量")->SetAsFloat(12);
  EXPECT_DOUBLE_EQ(lines->FieldByName("总价")->GetAsFloat(), 30);
  EXPECT_DOUBLE_EQ(lines->FieldByName("剩余累计")->GetAsFloat(), 12);
  lines->Post();
  EXPECT_EQ(lines->FieldByName("编号")->GetAsString(), "2024030510001");

  // A second header; editing the existing line keeps its number.
  numberBox = "2024030510002";
  header->Append();
  header->Post();
  lines->First();
  lines->Edit();
  lines->FieldByName("零件名称")->SetAsString("轴");
  lines->Post();
  EXPECT_EQ(lines->FieldByName("编号")->GetAsString(), "2024030510001");
  lines->UpdateBatch();

  TADOQuery* saved = Query(m->ADOConnection1, "select * from 外协件加工统计表");
  ASSERT_EQ(saved->GetRecordCount(), 1);
  EXPECT_EQ(saved->FieldByName("编号")->GetAsString(), "2024030510001");
  EXPECT_DOUBLE_EQ(saved->FieldByName("总价")->GetAsFloat(), 30);
}

TEST_F(DataModuleTest, ArrivalRuleAndPlannedTotalAreBoundByTheDescription) {
  m->ADOConnection1->Execute(
      "insert into 外协件加工统计表 (编号, 制表人, 数量, [1st到货数量], [2nd到货数量], [3rd到货数量], 计划单价, "
      "剩余累计) "
      "values ('202403051', '超级用户', 10, 6, 0, 0, 0, 10)");
  TADOQuery* arrivals = m->ADO_remember_find;
  arrivals->Open();
  arrivals->Edit();
  arrivals->FieldByName("2nd到货数量")->SetAsFloat(5);
  EXPECT_EQ(arrivals->GetState(), dsEdit);
  arrivals->Post();
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].Text, OverDeliveryText);
  EXPECT_DOUBLE_EQ(arrivals->FieldByName("累计到货数量")->GetAsFloat(), 11);
  EXPECT_DOUBLE_EQ(arrivals->FieldByName("剩余累计")->GetAsFloat(), -1);
  EXPECT_EQ(arrivals->FieldByName("到货状况")->GetAsString(), "是");
  EXPECT_FALSE(arrivals->FieldByName("两清状况")->GetAsBoolean());

  TADOQuery* wip = m->ADO_process_in_products;
  wip->Open();
  ASSERT_EQ(wip->GetRecordCount(), 1);
  wip->Edit();
  wip->FieldByName("计划单价")->SetAsFloat(2.5);
  EXPECT_EQ(wip->GetState(), dsBrowse);
  TADOQuery* saved = Query(m->ADOConnection1, "select * from 外协件加工统计表");
  EXPECT_DOUBLE_EQ(saved->FieldByName("计划总价")->GetAsFloat(), -2.5);
}

TEST_F(DataModuleTest, NumberingAndOpenQueryUseTheModulesConnection) {
  String today = FormatDateTime("yyyymmdd", Date());
  EXPECT_EQ(GetBillNo(1, 0), today + "1");
  EXPECT_EQ(GetBillNo(1, 0), today + "1");
  EXPECT_EQ(GetAddNumber(1, 1), 1);
  EXPECT_EQ(GetBillNo(1, 0), today + "2");

  TADOQuery* q = Own(new TADOQuery(nullptr));
  EXPECT_TRUE(OpenQuery(q, "select * from password1"));
  EXPECT_EQ(q->GetConnection(), m->ADOConnection1);
  EXPECT_EQ(q->FieldByName("用户名")->GetAsString(), "超级用户");
  EXPECT_FALSE(OpenQuery(q, "select * from 没有这张表"));
  EXPECT_FALSE(q->GetActive());
  auto* d = Own(new TADODataSet(nullptr));
  EXPECT_TRUE(OpenQuery(d, "select * from 单位表"));
  EXPECT_EQ(d->GetCommandText(), "select * from 单位表");
}
