// The statements the screens run, with the operator's values bound as parameters, on a freshly
// created database holding a few order lines: each runs and selects the rows it should.
#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "tests/application/AppFixture.h"

namespace {

struct Line {
  const char* number;
  const char* company;
  const char* drawing;
  const char* project;  // nullptr: empty
  TDateTime sent;
  const char* maker;  // nullptr: not saved yet
  bool settled;
};

struct Binding {
  const char* name;
  Variant value;
};

struct Case {
  const char* sql;
  std::vector<Binding> params;
  Integer rows;  // rows selected, or changed by a statement
};

const TDateTime kMar1 = EncodeDate(2024, 3, 1), kMar31 = EncodeDate(2024, 3, 31);
const TDateTime kApr1 = EncodeDate(2024, 4, 1), kApr30 = EncodeDate(2024, 4, 30);

bool IsSelect(const String& sql) { return sql.rfind("select", 0) == 0; }

}  // namespace

class QueryTemplatesTest : public AppFixture {
protected:
  void SetUp() override {
    AppFixture::SetUp();
    conn = Connect(PreparedDatabase());
    const Line lines[] = {
        {"202403051", "华东机加", "A-100", "泵", EncodeDateTime(2024, 3, 5, 8, 30, 0, 0), "超级用户", false},
        {"202403051", "华东机加", "B-200", "泵", EncodeDate(2024, 3, 20), "超级用户", true},
        {"202404022", "南方热处理", "A-101", nullptr, EncodeDate(2024, 4, 2), "超级用户", false},
        {"202404033", "南方热处理", "C-1", "阀", EncodeDate(2024, 4, 3), nullptr, false},
        {"202404044", "O'Brien 工具", "D-7", nullptr, EncodeDate(2024, 4, 4), "超级用户", false},
    };
    TADOQuery* q = Query(conn, "select * from 外协件加工统计表");
    for (const Line& l : lines) {
      q->Append();
      q->FieldByName("编号")->SetAsString(l.number);
      q->FieldByName("加工单位")->SetAsString(l.company);
      q->FieldByName("零件图号")->SetAsString(l.drawing);
      if (l.project) q->FieldByName("项目名称")->SetAsString(l.project);
      q->FieldByName("发货日期")->SetAsDateTime(l.sent);
      if (l.maker) q->FieldByName("制表人")->SetAsString(l.maker);
      q->FieldByName("两清状况")->SetAsBoolean(l.settled);
      q->Post();
    }
    conn->Execute("insert into 外协件加工单加工单位 (加工单位, 联系人) values ('O''Brien 工具', '王五')");
  }

  // Runs the statement with its parameters bound; the rows it selected or changed.
  Integer Run(const Case& k) {
    auto* q = Own(new TADOQuery(nullptr));
    q->SetConnection(conn);
    q->SetCursorType(ctStatic);
    q->GetSQL()->SetText(k.sql);
    for (const Binding& b : k.params) q->GetParameters()->ParamByName(b.name)->SetValue(b.value);
    if (!IsSelect(k.sql)) return q->ExecSQL();
    q->Open();
    return q->GetRecordCount();
  }

  TADOConnection* conn = nullptr;
};

TEST_F(QueryTemplatesTest, LookupsOfLoginOrderEntryLocateAndOperators) {
  const std::vector<Case> cases = {
      {"select * from password1", {}, 1},
      {"select * from password1 where 用户名=:name", {{"name", "超级用户"}}, 1},
      {"select * from password1  where 用户名=:name", {{"name", "x' or '1'='1"}}, 0},
      {"select * from password1  where 权限='计算机管理员'", {}, 1},
      {"select * from 外协件加工单加工单位", {}, 1},
      {"select * from 外协件加工单加工单位 where 加工单位=:company", {{"company", "O'Brien 工具"}}, 1},
      {"select * from 外协加工内容", {}, 0},
      {"select * from 单位表", {}, 16},
      {"select * from 项目名称表", {}, 0},
      {"select * from 外协加工编号", {}, 0},
      {"select * from 外协加工编号 where 外协加工编号=:number", {{"number", "202403051"}}, 0},
      {"select * from 外协件加工统计表 where 编号=:number", {{"number", "202403051"}}, 2},
      {"select * from 外协件加工统计表  where 编号=:number order by 序号", {{"number", "202403051"}}, 2},
      {"select *  from UserCompanyInfo", {}, 1},
      {"select * from UserCompanyInfo", {}, 1},
  };
  for (const Case& k : cases) EXPECT_EQ(Run(k), k.rows) << k.sql;
}

TEST_F(QueryTemplatesTest, SummaryQueriesWithCompanyDrawingAndDatesBoundAsDates) {
  const std::vector<Case> cases = {
      {"select * from 外协件加工统计表 order by 编号", {}, 5},
      {"select * from 外协件加工统计表  where 加工单位 like :c order by 编号", {{"c", "%华东%"}}, 2},
      {"select * from 外协件加工统计表  where 加工单位 like :c order by 编号", {{"c", "%O'Brien%"}}, 1},
      {"select * from 外协件加工统计表  where (加工单位 like :c) and (零件图号 like :d) order by 编号",
       {{"c", "%南方%"}, {"d", "%A%"}},
       1},
      {"select * from 外协件加工统计表  where 零件图号 like :d order by 编号", {{"d", "%A-10%"}}, 2},
      {"select * from 外协件加工统计表 where (零件图号 like :d) and (发货日期>=:t1 and 发货日期<=:t2) order by 编号",
       {{"d", "%A%"}, {"t1", VarFromDateTime(kMar1)}, {"t2", VarFromDateTime(kApr30)}},
       2},
      {"select * from 外协件加工统计表 where 发货日期>=:t1 and 发货日期<=:t2",
       {{"t1", VarFromDateTime(kMar1)}, {"t2", VarFromDateTime(kMar31)}},
       2},
      {"select * from 外协件加工统计表 where (加工单位 like :c) and (发货日期>=:t1 and 发货日期<=:t2) order by 编号",
       {{"c", "%南方%"}, {"t1", VarFromDateTime(kApr1)}, {"t2", VarFromDateTime(kApr30)}},
       2},
      {"select * from 外协件加工统计表 where (加工单位 like :c) and (零件图号 like :d) and (发货日期>=:t1 and "
       "发货日期<=:t2) order by 编号",
       {{"c", "%南方%"}, {"d", "%C%"}, {"t1", VarFromDateTime(kApr1)}, {"t2", VarFromDateTime(kApr30)}},
       1},
      {"select * from 外协件加工统计表  order by 编号", {}, 5},
  };
  for (const Case& k : cases) EXPECT_EQ(Run(k), k.rows) << k.sql;
}

TEST_F(QueryTemplatesTest, ArrivalGroupedExportAndWorkInProgressQueries) {
  const Variant t1 = VarFromDateTime(kMar1), t2 = VarFromDateTime(kApr30);
  const std::vector<Case> cases = {
      {"update 外协件加工统计表 set 到货状况='否' where 到货状况 is null", {}, 5},
      {"select * from 外协件加工统计表 where (not 制表人='')and(发货日期>=:t1 and 发货日期<=:t2)  order by 编号,序号",
       {{"t1", t1}, {"t2", t2}},
       4},
      {"select * from 外协件加工统计表 where (not 制表人 is null)and(零件图号 Like :d)and(加工单位 Like "
       ":c)and(两清状况=false)"
       "and(发货日期>=:t1 and 发货日期<=:t2) order by 编号,序号",
       {{"d", "%A%"}, {"c", "%%"}, {"t1", t1}, {"t2", t2}},
       2},
      {"select DISTINCT 加工单位 from 外协件加工统计表 where (not 制表人 is null)and(发货日期>=:t1 and "
       "发货日期<=:t2)order by 加工单位",
       {{"t1", t1}, {"t2", t2}},
       3},
      {"select DISTINCT 项目名称 from 外协件加工统计表 where (not 制表人 is null)and(发货日期>=:t1 and "
       "发货日期<=:t2)order by 项目名称",
       {{"t1", t1}, {"t2", t2}},
       2},
      {"select * from 外协件加工统计表 where (not 制表人 is null) and (加工单位=:v)and(发货日期>=:t1 and "
       "发货日期<=:t2) order by 加工单位",
       {{"v", "华东机加"}, {"t1", t1}, {"t2", t2}},
       2},
      {"select * from 外协件加工统计表 where (not 制表人 is null) and (项目名称 is null)and(发货日期>=:t1 and "
       "发货日期<=:t2) order by 项目名称",
       {{"t1", t1}, {"t2", t2}},
       2},
      {"select * from 外协件加工统计表 where  (两清状况=false) and (not 制表人='') order by 编号,序号", {}, 3},
  };
  for (const Case& k : cases) EXPECT_EQ(Run(k), k.rows) << k.sql;
}

TEST_F(QueryTemplatesTest, SavingAndDeletingAnOrderWriteOnlyItsLines) {
  const std::vector<Case> cases = {
      {"update 外协件加工统计表 set "
       "加工单位=:company,联系人=:contact,电话=:tel,身份证ID=:id,发货日期=:sent,制表人=:maker,"
       "[1st到货数量]=0,[2nd到货数量]=0,[3rd到货数量]=0,计划单价=0,计划总价=0 where 编号=:number",
       {{"company", "O'Brien 工具"},
        {"contact", "王五"},
        {"tel", "021-1234"},
        {"id", "310101"},
        {"sent", VarFromDateTime(EncodeDate(2024, 3, 6))},
        {"maker", "超级用户"},
        {"number", "202403051"}},
       2},
      {"select * from 外协件加工统计表 where (加工单位=:company) and ([1st到货数量]=0) and (发货日期=:sent)",
       {{"company", "O'Brien 工具"}, {"sent", VarFromDateTime(EncodeDate(2024, 3, 6))}},
       2},
      {"delete from 外协件加工统计表 where 编号=:number", {{"number", "202404044"}}, 1},
      {"select * from 外协件加工统计表", {}, 4},
  };
  for (const Case& k : cases) EXPECT_EQ(Run(k), k.rows) << k.sql;
}
