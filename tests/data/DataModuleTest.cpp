// The application's data module as a form description: the data classes are registered, the
// module's connection, queries, persistent fields, parameters and data sources are read from the
// text and written back unchanged, field events run the order-line rules against a real database
// file, a form's data source refers to a query of the module, and a query follows the data
// source named by its DataSource.

#include <algorithm>
#include <memory>

#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TestExpect.h"
#include "tests/data/DataFixture.h"

namespace {

// A root whose owned components without a parent are its children, as a data module's are.
class TModuleRoot : public TComponent {
  VCL_DECLARE_CLASS(TModuleRoot, TComponent)
public:
  using TComponent::TComponent;
  void GetChildren(TGetChildProc Proc, TComponent* Root) override {
    for (Integer i = 0; i < GetComponentCount(); ++i)
      if (!GetComponent(i)->HasParent()) Proc(GetComponent(i));
  }
};

// The order-processing data module: its components and its field rules.
class TDataModule1;
// The live data modules, found by name for references such as "DataModule1.ADO_process_info".
std::vector<TDataModule1*> liveModules;

class TDataModule1 : public TModuleRoot {
  VCL_DECLARE_CLASS(TDataModule1, TModuleRoot)
public:
  explicit TDataModule1(TComponent* AOwner) : TModuleRoot(AOwner) { liveModules.push_back(this); }
  ~TDataModule1() override { std::erase(liveModules, this); }
  static void DescribePublished(TPublishedInfo& P) {
    P.Field("ADOConnection1", &TDataModule1::ADOConnection1);
    P.Field("ADO_process_info_Master", &TDataModule1::ADO_process_info_Master);
    P.Field("ADO_process_info", &TDataModule1::ADO_process_info);
    P.Field("ADO_remember_find", &TDataModule1::ADO_remember_find);
    P.Method("ADO_process_infoDSDesigner2Change", &TDataModule1::ADO_process_infoDSDesigner2Change);
    P.Method("ADO_process_infoDSDesigner7Change", &TDataModule1::ADO_process_infoDSDesigner7Change);
    P.Method("ADO_process_infoBeforePost", &TDataModule1::ADO_process_infoBeforePost);
    P.Method("ADO_remember_findDSDesigner1stChange", &TDataModule1::ADO_remember_findDSDesigner1stChange);
    P.Method("ADO_remember_findDSDesigner2ndChange", &TDataModule1::ADO_remember_findDSDesigner2ndChange);
    P.Method("ADO_remember_findDSDesigner3rdChange", &TDataModule1::ADO_remember_findDSDesigner3rdChange);
  }

  TADOConnection* ADOConnection1 = nullptr;
  TADOQuery* ADO_process_info_Master = nullptr;
  TADOQuery* ADO_process_info = nullptr;
  TADOQuery* ADO_remember_find = nullptr;
  int overDeliveryWarnings = 0;

  // Order-line totals.
  void ADO_process_infoDSDesigner2Change(TField* Sender) { LineTotals(); }
  void ADO_process_infoDSDesigner7Change(TField* Sender) { LineTotals(); }
  void LineTotals() {
    TADOQuery* q = ADO_process_info;
    q->FieldByName("总价")->SetAsFloat(q->FieldByName("数量")->GetAsFloat() * q->FieldByName("单价")->GetAsFloat());
    q->FieldByName("剩余累计")->SetAsFloat(q->FieldByName("数量")->GetAsFloat());
  }
  // A new line takes its order number from the header.
  void ADO_process_infoBeforePost(TDataSet* DataSet) {
    if (DataSet->GetState() == dsInsert)
      DataSet->FieldByName("编号")->SetAsString(ADO_process_info_Master->FieldByName("外协加工编号")->GetAsString());
  }
  void ADO_remember_findDSDesigner1stChange(TField* Sender) { ArrivalRule(); }
  void ADO_remember_findDSDesigner2ndChange(TField* Sender) { ArrivalRule(); }
  void ADO_remember_findDSDesigner3rdChange(TField* Sender) { ArrivalRule(); }
  // The arrival rule: totals, then arrival state and settlement, each posted; the row stays in edit.
  void ArrivalRule() {
    TADOQuery* q = ADO_remember_find;
    auto num = [&](const char* name) { return q->FieldByName(name)->GetAsFloat(); };
    q->Edit();
    q->FieldByName("累计到货数量")->SetAsFloat(num("1st到货数量") + num("2nd到货数量") + num("3rd到货数量"));
    q->FieldByName("剩余累计")->SetAsFloat(num("数量") - num("累计到货数量"));
    q->Post();
    if (num("累计到货数量") > num("数量")) ++overDeliveryWarnings;
    q->Edit();
    bool arrived = num("1st到货数量") > 0 || num("2nd到货数量") > 0 || num("3rd到货数量") > 0;
    q->FieldByName("到货状况")->SetAsString(arrived ? "是" : "否");
    q->Post();
    q->Edit();
    q->FieldByName("两清状况")->SetAsBoolean(num("累计到货数量") == num("数量"));
    q->Post();
    q->Edit();
  }
};

// A screen with a data source bound to a query of the data module.
class TOrderForm : public TModuleRoot {
  VCL_DECLARE_CLASS(TOrderForm, TModuleRoot)
public:
  using TModuleRoot::TModuleRoot;
};

VCL_IMPLEMENT_CLASS(TModuleRoot)
VCL_IMPLEMENT_CLASS(TDataModule1)
VCL_IMPLEMENT_CLASS(TOrderForm)

TComponent* FindModule(const String& name) {
  for (TComponent* m : liveModules)
    if (m->GetName() == name) return m;
  return nullptr;
}

// The description as the writer gives it back: defaults left out, persistent fields inside their
// dataset, the SQL as a list, the parameters as a collection.
const char* kModule = R"(object DataModule1: TDataModule1
  object ADOConnection1: TADOConnection
    LoginPrompt = False
    Mode = cmShareDenyNone
    Provider = 'Microsoft.Jet.OLEDB.4.0'
  end
  object ADO_process_info_Master: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    SQL.Strings = (
      'select * from 外协加工编号 order by 外协加工编号,序号')
  end
  object ADO_process_info: TADOQuery
    BeforePost = ADO_process_infoBeforePost
    Connection = ADOConnection1
    CursorType = ctStatic
    LockType = ltBatchOptimistic
    SQL.Strings = (
      'select * from 外协件加工统计表')
    object ADO_process_infoDSDesigner: TWideStringField
      FieldName = '编号'
      Size = 12
    end
    object ADO_process_infoDSDesigner2: TFloatField
      FieldName = '数量'
      OnChange = ADO_process_infoDSDesigner2Change
    end
    object ADO_process_infoDSDesigner7: TBCDField
      FieldName = '单价'
      OnChange = ADO_process_infoDSDesigner7Change
      Precision = 6
      Size = 2
    end
    object ADO_process_infoDSDesigner8: TBCDField
      DisplayLabel = 'Total'
      FieldName = '总价'
      Precision = 18
      Size = 2
    end
    object ADO_process_infoDSDesigner23: TFloatField
      FieldName = '剩余累计'
    end
    object ADO_process_infoDSDesigner9: TDateTimeField
      FieldName = '发货日期'
      DisplayFormat = 'yyyy-mm-dd'
    end
  end
  object DataSource1: TDataSource
    DataSet = ADO_process_info
  end
  object DataSource3: TDataSource
    AutoEdit = False
    DataSet = ADO_process_info_Master
  end
  object ADO_remember_find: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    Parameters = <
      item
        Name = 't1'
        DataType = ftDateTime
        Size = -1
        Value = Null
      end
      item
        Name = 't2'
        DataType = ftDateTime
        Size = -1
        Value = Null
        Attributes = [paNullable]
      end>
    SQL.Strings = (
      'select * from 外协件加工统计表 where (not 制表人 is null)'
      'and(发货日期>=:t1 and 发货日期<=:t2) order by 编号,序号')
    object ADO_remember_findDSDesigner2: TFloatField
      FieldName = '数量'
    end
    object ADO_remember_findDSDesigner1st: TFloatField
      FieldName = '1st到货数量'
      OnChange = ADO_remember_findDSDesigner1stChange
    end
    object ADO_remember_findDSDesigner2nd: TFloatField
      FieldName = '2nd到货数量'
      OnChange = ADO_remember_findDSDesigner2ndChange
    end
    object ADO_remember_findDSDesigner3rd: TFloatField
      FieldName = '3rd到货数量'
      OnChange = ADO_remember_findDSDesigner3rdChange
    end
    object ADO_remember_findDSDesigner25: TFloatField
      FieldName = '累计到货数量'
    end
    object ADO_remember_findDSDesigner23: TFloatField
      FieldName = '剩余累计'
    end
    object ADO_remember_findDSDesigner22: TWideStringField
      FieldName = '到货状况'
      Size = 2
    end
    object ADO_remember_findDSDesigner26: TBooleanField
      FieldName = '两清状况'
    end
  end
end
)";

const char* kForm = R"(object OrderForm: TOrderForm
  object DataSource1: TDataSource
    DataSet = DataModule1.ADO_process_info
  end
end
)";

class DataModuleTest : public DataFixture {
protected:
  void SetUp() override {
    DataFixture::SetUp();
    conn->Execute(
        "CREATE TABLE 外协件加工统计表 (编号 VARCHAR(12), 序号 INTEGER PRIMARY KEY AUTOINCREMENT, 零件图号 "
        "VARCHAR(20), "
        "数量 DOUBLE, 单价 DECIMAL(6,2), 总价 DECIMAL(18,2), 发货日期 DATETIME, 剩余累计 DOUBLE, "
        "制表人 VARCHAR(20), 到货状况 VARCHAR(2), [1st到货数量] DOUBLE DEFAULT 0, "
        "[2nd到货数量] DOUBLE DEFAULT 0, [3rd到货数量] DOUBLE DEFAULT 0, 累计到货数量 DOUBLE DEFAULT 0, "
        "两清状况 YESNO DEFAULT 0)");
    conn->Execute("CREATE TABLE 外协加工编号 (外协加工编号 VARCHAR(20), 序号 INTEGER PRIMARY KEY AUTOINCREMENT)");
    conn->Execute("INSERT INTO 外协加工编号 (外协加工编号) VALUES ('WX0001'), ('WX0002')");
    RegisterFindGlobalComponentProc(&FindModule);
  }
  void TearDown() override {
    UnregisterFindGlobalComponentProc(&FindModule);
    DataFixture::TearDown();
  }
  // Reads the module description onto a new module named DataModule1, connected to the file.
  TDataModule1* ReadModule(const String& text = kModule) {
    auto* m = Own(new TDataModule1(nullptr));
    ReadComponentFromText(text, m);
    m->ADOConnection1->SetConnectionString(ConnectionString());
    m->ADOConnection1->Open();
    return m;
  }
  Variant StoredValue(const String& sql) {
    TADOQuery* q = Query(sql, ltReadOnly);
    q->Open();
    return q->GetFields()[0]->GetAsVariant();
  }
};

TEST_F(DataModuleTest, EveryDataClassIsRegisteredAtStartUp) {
  // No explicit RegisterDataClasses call: the library registers them when the program starts.
  const char* names[] = {"TStringField",   "TWideStringField", "TGuidField",     "TSmallintField",  "TIntegerField",
                         "TWordField",     "TAutoIncField",    "TLargeintField", "TFloatField",     "TCurrencyField",
                         "TBCDField",      "TFMTBCDField",     "TBooleanField",  "TDateTimeField",  "TDateField",
                         "TTimeField",     "TBlobField",       "TGraphicField",  "TMemoField",      "TWideMemoField",
                         "TBytesField",    "TVarBytesField",   "TVariantField",  "TAggregateField", "TDataSource",
                         "TADOConnection", "TADOQuery",        "TADODataSet",    "TADOCommand"};
  for (const char* name : names) {
    TClass cls = GetClass(name);
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_EQ(cls->ClassName(), String(name));
  }
  RegisterDataClasses();  // again: nothing changes, nothing clashes
  EXPECT_EQ(GetClass("TADOQuery"), TADOQuery::StaticClass());
}

TEST_F(DataModuleTest, ReadsTheModuleWithFieldsParametersAndSQL) {
  TDataModule1* m = ReadModule();
  TADOQuery* lines = m->ADO_process_info;
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->GetConnection(), m->ADOConnection1);
  EXPECT_EQ(lines->GetLockType(), ltBatchOptimistic);
  EXPECT_EQ(lines->GetCursorType(), ctStatic);
  EXPECT_EQ(m->ADOConnection1->GetMode(), cmShareDenyNone);
  EXPECT_FALSE(m->ADOConnection1->GetLoginPrompt());
  EXPECT_EQ(m->ADOConnection1->GetProvider(), "Microsoft.Jet.OLEDB.4.0");
  // Persistent fields belong to the module and sit in their dataset, in description order.
  ASSERT_EQ(lines->GetFields().GetCount(), 6);
  EXPECT_EQ(lines->GetFields()[0]->GetName(), "ADO_process_infoDSDesigner");
  EXPECT_EQ(lines->GetFields()[0]->GetOwner(), m);
  EXPECT_EQ(lines->GetFields()[0]->GetSize(), 12);
  EXPECT_EQ(lines->GetFields()[3]->GetDisplayLabel(), "Total");
  EXPECT_EQ(static_cast<TBCDField*>(lines->GetFields()[2])->GetPrecision(), 6);
  EXPECT_EQ(lines->GetFields()[5]->GetDisplayFormat(), "yyyy-mm-dd");
  // Parameters read from the collection keep their settings when the SQL lines follow.
  TParameters* params = m->ADO_remember_find->GetParameters();
  ASSERT_EQ(params->GetCount(), 2);
  EXPECT_EQ(params->GetParameter(0)->GetName(), "t1");
  EXPECT_EQ(params->GetParameter(0)->GetDataType(), ftDateTime);
  EXPECT_EQ(params->GetParameter(0)->GetSize(), -1);
  EXPECT_TRUE(params->GetParameter(1)->GetAttributes().Contains(paNullable));
  EXPECT_EQ(params->GetParameter(1)->GetDirection(), pdInput);
  EXPECT_EQ(m->ADO_remember_find->GetSQL()->GetCount(), 2);

  lines->Open();  // only the persistent fields, bound to their columns
  EXPECT_EQ(lines->GetFields().GetCount(), 6);
  EXPECT_EQ(lines->FindField("零件图号"), nullptr);
}

TEST_F(DataModuleTest, WritesTheModuleBackAsItWasRead) {
  auto* m = Own(new TDataModule1(nullptr));
  ReadComponentFromText(kModule, m);
  EXPECT_EQ(WriteComponentToText(m), kModule);
  // An open dataset writes Active; its default fields are not written.
  m->ADOConnection1->SetConnectionString("Data Source=" + path_);
  m->ADO_process_info_Master->Open();
  ASSERT_EQ(m->ADO_process_info_Master->GetFields().GetCount(), 2);
  String expected = kModule;
  auto insertAfter = [&](const String& line, const String& added) {
    expected.insert(expected.find(line) + line.size(), added);
  };
  insertAfter("object ADOConnection1: TADOConnection\n",
              "    Connected = True\n    ConnectionString = 'Data Source=" + path_ + "'\n");
  insertAfter("object ADO_process_info_Master: TADOQuery\n", "    Active = True\n");
  EXPECT_EQ(WriteComponentToText(m), expected);
}

TEST_F(DataModuleTest, FieldEventsKeepTheOrderLineTotals) {
  TDataModule1* m = ReadModule();
  m->ADO_process_info_Master->Open();
  m->ADO_process_info_Master->Last();  // header WX0002
  TADOQuery* lines = m->ADO_process_info;
  lines->Open();
  lines->Append();
  lines->FieldByName("单价")->SetAsFloat(2.5);
  lines->FieldByName("数量")->SetAsFloat(10);
  EXPECT_DOUBLE_EQ(lines->FieldByName("总价")->GetAsFloat(), 25);
  lines->FieldByName("数量")->SetAsFloat(12);
  EXPECT_DOUBLE_EQ(lines->FieldByName("总价")->GetAsFloat(), 30);
  EXPECT_DOUBLE_EQ(lines->FieldByName("剩余累计")->GetAsFloat(), 12);
  lines->Post();
  EXPECT_EQ(lines->FieldByName("编号")->GetAsString(), "WX0002");
  lines->UpdateBatch();
  EXPECT_DOUBLE_EQ(StoredValue("SELECT 总价 FROM 外协件加工统计表").AsDouble(), 30);
  EXPECT_EQ(VarToStr(StoredValue("SELECT 编号 FROM 外协件加工统计表")), "WX0002");

  // Editing an existing line keeps its order number.
  m->ADO_process_info_Master->First();
  lines->Edit();
  lines->FieldByName("单价")->SetAsFloat(3);
  lines->Post();
  lines->UpdateBatch();
  EXPECT_EQ(VarToStr(StoredValue("SELECT 编号 FROM 外协件加工统计表")), "WX0002");
  EXPECT_DOUBLE_EQ(StoredValue("SELECT 总价 FROM 外协件加工统计表").AsDouble(), 36);
}

struct ArrivalCase {
  double first, second, third;
  double total, remaining;
  const char* arrived;
  bool settled;
  int warnings;
};

TEST_F(DataModuleTest, ArrivalRuleRunsFromTheFieldEvents) {
  const ArrivalCase cases[] = {
      {6, 4, 0, 10, 0, "是", true, 0},
      {6, 4, 3, 13, -3, "是", false, 1},
      {0, 0, 0, 0, 10, "否", false, 0},
  };
  TDataModule1* m = ReadModule();
  conn->Execute(
      "INSERT INTO 外协件加工统计表 (编号, 数量, 制表人, 发货日期) VALUES ('WX0001', 10, 'op', '2024-03-05 08:00:00')");
  TADOQuery* q = m->ADO_remember_find;
  q->GetParameters()->ParamByName("t1")->SetValue(VarFromDateTime(EncodeDate(2024, 1, 1)));
  q->GetParameters()->ParamByName("t2")->SetValue(VarFromDateTime(EncodeDate(2024, 12, 31)));
  for (const ArrivalCase& c : cases) {
    m->overDeliveryWarnings = 0;
    q->Close();
    q->Open();
    ASSERT_EQ(q->GetRecordCount(), 1);
    q->Edit();
    q->FieldByName("1st到货数量")->SetAsFloat(c.first);
    q->FieldByName("2nd到货数量")->SetAsFloat(c.second);
    q->FieldByName("3rd到货数量")->SetAsFloat(c.third);
    EXPECT_EQ(q->GetState(), dsEdit);
    q->Post();
    EXPECT_DOUBLE_EQ(StoredValue("SELECT 累计到货数量 FROM 外协件加工统计表").AsDouble(), c.total);
    EXPECT_DOUBLE_EQ(StoredValue("SELECT 剩余累计 FROM 外协件加工统计表").AsDouble(), c.remaining);
    EXPECT_EQ(VarToStr(StoredValue("SELECT 到货状况 FROM 外协件加工统计表")), c.arrived);
    EXPECT_EQ(StoredValue("SELECT 两清状况 FROM 外协件加工统计表").AsBoolean(), c.settled);
    EXPECT_EQ(m->overDeliveryWarnings, c.warnings);
  }
}

TEST_F(DataModuleTest, FormRefersToTheModulesQueryInEitherReadingOrder) {
  {
    std::unique_ptr<TDataModule1> m(new TDataModule1(nullptr));
    ReadComponentFromText(kModule, m.get());
    std::unique_ptr<TOrderForm> form(new TOrderForm(nullptr));
    ReadComponentFromText(kForm, form.get());
    auto* source = static_cast<TDataSource*>(form->FindComponent("DataSource1"));
    EXPECT_EQ(source->GetDataSet(), m->ADO_process_info);
    EXPECT_EQ(WriteComponentToText(form.get()), kForm);
  }
  // The form first: the reference waits until the module has been read.
  std::unique_ptr<TOrderForm> form(new TOrderForm(nullptr));
  ReadComponentFromText(kForm, form.get());
  auto* source = static_cast<TDataSource*>(form->FindComponent("DataSource1"));
  EXPECT_EQ(source->GetDataSet(), nullptr);
  std::unique_ptr<TDataModule1> m(new TDataModule1(nullptr));
  ReadComponentFromText(kModule, m.get());
  EXPECT_EQ(source->GetDataSet(), m->ADO_process_info);
  // The module going away clears the form's reference.
  m.reset();
  EXPECT_EQ(source->GetDataSet(), nullptr);
}

TEST_F(DataModuleTest, FieldOutsideADataSetIsRefused) {
  auto* root = Own(new TModuleRoot(nullptr));
  const String text = "object ModuleRoot: TModuleRoot\n  object F1: TFloatField\n  end\nend\n";
  EXPECT_RAISES_CONTAINING(ReadComponentFromText(text, root), Exception, "Field 'F1' can only be placed in a dataset");
  EXPECT_EQ(root->GetComponentCount(), 0);
}

// ---- a query following its DataSource -----------------------------------------------------------

class DetailQueryTest : public DataFixture {
protected:
  void SetUp() override {
    DataFixture::SetUp();
    conn->Execute("CREATE TABLE heads (code VARCHAR(12), maker TEXT(20))");
    conn->Execute("INSERT INTO heads VALUES ('C1', 'A'), ('C2', 'B'), ('C3', 'C')");
    AddLines(4);  // codes C1..C4, one line each
    conn->Execute("INSERT INTO lines (code, name, qty) VALUES ('C1', 'Extra', 99)");
    heads = Query("select * from heads");
    source = Own(new TDataSource(nullptr));
    source->SetDataSet(heads);
    detail = Query("select name from lines where code = :code and qty < :limit order by id");
    detail->GetParameters()->ParamByName("limit")->SetValue(1000);
    detail->SetDataSource(source);
    heads->Open();
    detail->Open();
  }
  String Names() {
    String out;
    for (detail->First(); !detail->GetEof(); detail->Next())
      (out += out.empty() ? "" : ",") += detail->GetFields()[0]->GetAsString();
    return out;
  }
  TADOQuery* heads = nullptr;
  TADOQuery* detail = nullptr;
  TDataSource* source = nullptr;
};

TEST_F(DetailQueryTest, ParametersFollowTheMastersCurrentRecord) {
  EXPECT_EQ(Names(), "Part 1,Extra");
  heads->Next();
  EXPECT_EQ(Names(), "Part 2");
  // Only parameters named after a master field follow it; the others keep their values.
  detail->GetParameters()->ParamByName("limit")->SetValue(50);
  heads->First();
  EXPECT_EQ(Names(), "Part 1");
  // Editing the master's key field runs the query with the new value.
  heads->Edit();
  heads->FieldByName("code")->SetAsString("C3");
  EXPECT_EQ(Names(), "Part 3");
  heads->Cancel();
  EXPECT_EQ(Names(), "Part 1");
  // Without a source the parameters stay as they were last given.
  detail->SetDataSource(nullptr);
  heads->Last();
  EXPECT_EQ(Names(), "Part 1");
}

TEST_F(DetailQueryTest, PendingChangesAreNotDroppedByAMasterScroll) {
  detail->Close();
  detail->SetLockType(ltBatchOptimistic);
  detail->GetSQL()->SetText("select * from lines where code = :code");
  detail->Open();
  detail->Edit();
  detail->FieldByName("name")->SetAsString("Changed");
  detail->Post();
  EXPECT_THROW(heads->Next(), EDatabaseError);
  EXPECT_EQ(detail->FieldByName("name")->GetAsString(), "Changed");
  detail->UpdateBatch();
  heads->Next();
  EXPECT_EQ(detail->FieldByName("code")->GetAsString(), "C3");
}

TEST_F(DetailQueryTest, CircularSourcesAreRefused) {
  auto* detailSource = Own(new TDataSource(nullptr));
  detailSource->SetDataSet(detail);
  EXPECT_THROW(heads->SetDataSource(detailSource), EDatabaseError);
  EXPECT_THROW(detail->SetDataSource(detailSource), EDatabaseError);
  EXPECT_EQ(heads->GetDataSource(), nullptr);
}

}  // namespace
