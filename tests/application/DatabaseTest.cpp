// The database file: first run, second run, completing an older file, and the failures the
// login shows.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "platform/rtl/Files.h"
#include "tests/application/AppFixture.h"

using DatabaseTest = AppFixture;

namespace {

bool HasMessage(const EAppDatabaseError& e, const String& part) { return e.GetMessage().find(part) != String::npos; }

mode_t PermissionsOf(const String& file) {
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return st.st_mode & 07777;
}

}  // namespace

TEST_F(DatabaseTest, FirstRunCreatesEveryTableAndColumnWithTheFieldTypesTheScreensExpect) {
  String file = PreparedDatabase();
  ASSERT_TRUE(FileExists(file));
  // Nothing but the database is left in its folder.
  EXPECT_EQ(ListFiles(Path("Data"), "*"), std::vector<String>{"quenby_db.mdb"});

  TADOConnection* c = Connect(file);
  for (const TAppTable& table : AppSchema()) {
    TADOQuery* q = Query(c, String("select * from ") + table.Name);
    ASSERT_EQ(q->GetFieldDefs().GetCount(), static_cast<Integer>(table.Columns.size())) << table.Name;
    for (const TAppColumn& column : table.Columns) EXPECT_NE(q->FindField(column.Name), nullptr) << column.Name;
  }

  struct Case {
    const char* table;
    const char* column;
    TFieldType type;
    Integer size;
  };
  const Case cases[] = {
      {"外协件加工统计表", "编号", ftWideString, 20},
      {"外协件加工统计表", "序号", ftAutoInc, 0},
      {"外协件加工统计表", "零件图号", ftWideString, 20},
      {"外协件加工统计表", "零件名称", ftWideString, 30},
      {"外协件加工统计表", "数量", ftFloat, 0},
      {"外协件加工统计表", "单位", ftWideString, 6},
      {"外协件加工统计表", "单价", ftBCD, 0},
      {"外协件加工统计表", "总价", ftBCD, 0},
      {"外协件加工统计表", "加工内容", ftWideString, 300},
      {"外协件加工统计表", "发货日期", ftDateTime, 0},
      {"外协件加工统计表", "实到日期", ftWideString, 10},
      {"外协件加工统计表", "到货状况", ftWideString, 2},
      {"外协件加工统计表", "1st到货数量", ftFloat, 0},
      {"外协件加工统计表", "3rd到货时间", ftDateTime, 0},
      {"外协件加工统计表", "两清状况", ftBoolean, 0},
      {"外协件加工统计表", "剩余累计", ftFloat, 0},
      {"外协加工编号", "外协加工编号", ftWideString, 20},
      {"外协加工编号", "序号", ftAutoInc, 0},
      {"SysAddNumber", "Number", ftInteger, 0},
      {"UserCompanyInfo", "ID", ftAutoInc, 0},
  };
  for (const Case& k : cases) {
    TADOQuery* q = Query(c, String("select * from ") + k.table);
    const TFieldDef* def = q->GetFieldDefs().Find(k.column);
    ASSERT_NE(def, nullptr) << k.column;
    EXPECT_EQ(def->DataType, k.type) << k.table << "." << k.column;
    if (k.size) {
      EXPECT_EQ(def->Size, k.size) << k.table << "." << k.column;
    }
  }
  TADOQuery* lines = Query(c, "select * from 外协件加工统计表");
  EXPECT_EQ(lines->GetFieldDefs().Find("单价")->Precision, 18);
  EXPECT_EQ(String(lines->FieldByName("总价")->ClassName()), "TBCDField");
}

TEST_F(DatabaseTest, FirstRunAddsTheAdministratorTheUnitsAndAnEmptyOwnCompanyRow) {
  TADOConnection* c = Connect(PreparedDatabase());

  TADOQuery* users = Query(c, "select * from password1");
  ASSERT_EQ(users->GetRecordCount(), 1);
  EXPECT_EQ(users->FieldByName("用户名")->GetAsString(), "超级用户");
  EXPECT_EQ(users->FieldByName("权限")->GetAsString(), "计算机管理员");
  EXPECT_EQ(users->FieldByName("密码")->GetAsString(), "");

  TADOQuery* units = Query(c, "select * from 单位表");
  EXPECT_GE(units->GetRecordCount(), 10);
  for (const char* unit : {"件", "个", "套", "kg", "米"}) EXPECT_TRUE(units->Locate("单位", unit, {})) << unit;

  TADOQuery* company = Query(c, "select *  from UserCompanyInfo");
  ASSERT_EQ(company->GetRecordCount(), 1);
  EXPECT_EQ(company->FieldByName("companyname")->GetAsString(), "");

  EXPECT_TRUE(Query(c, " SELECT * FROM SysAddNumber where Mode=1")->IsEmpty());
  EXPECT_TRUE(Query(c, "select * from 外协件加工统计表")->IsEmpty());
}

TEST_F(DatabaseTest, SecondRunLeavesTheFileByteIdentical) {
  String file = PreparedDatabase();
  {
    TADOConnection* c = Connect(file);
    c->Execute("insert into 外协加工编号 (外协加工编号, 制表人) values ('202403051', '超级用户')");
    c->Close();
  }
  std::string before = ReadBytes(file);
  PrepareDatabase(file);
  EXPECT_EQ(ReadBytes(file), before);
}

// The screens find an order's lines, an order's number, a dispatch-date range, the unsettled
// lines and the lines without an arrival state through indexes instead of reading every line:
// in a new file, and in an existing one, which gains the indexes it lacks.
TEST_F(DatabaseTest, TheScreensSearchTheLinesThroughIndexes) {
  struct Case {
    const char* Sql;
    const char* Index;
  };
  const Case cases[] = {
      {"select * from 外协件加工统计表 where 编号=:n order by 序号", "外协件加工统计表_编号"},  // also deleting
      {"select 外协加工编号 from 外协加工编号 where 外协加工编号=:n", "外协加工编号_外协加工编号"},
      {"select * from 外协件加工统计表 where (not 制表人='')and(发货日期>=:t1 and 发货日期<=:t2)  order by 编号,序号",
       "外协件加工统计表_发货日期"},
      {"select * from 外协件加工统计表 where  (两清状况=false) and (not 制表人='') order by 编号,序号",
       "外协件加工统计表_两清状况"},
      // the lines the arrival query's update marks
      {"select 序号 from 外协件加工统计表 where 到货状况 is null", "外协件加工统计表_到货状况"},
  };
  const String file = PreparedDatabase();
  for (const bool existing : {false, true}) {
    if (existing) {
      TADOConnection* c = Connect(file);
      for (const TAppTable& table : AppSchema())
        for (const TAppIndex& index : table.Indexes) c->Execute(String("DROP INDEX [") + index.Name + "]");
      c->Close();
      PrepareDatabase(file);
    }
    TADOConnection* c = Connect(file);
    for (const Case& k : cases) {
      String plan;
      for (TADOQuery* q = Query(c, String("EXPLAIN QUERY PLAN ") + k.Sql); !q->GetEof(); q->Next())
        plan += q->FieldByName("detail")->GetAsString() + "; ";
      EXPECT_NE(plan.find(String("INDEX ") + k.Index + " ("), String::npos) << k.Sql << ": " << plan;
      EXPECT_EQ(plan.find("SCAN "), String::npos) << k.Sql << ": " << plan;
    }
    c->Close();
  }
}

// An existing file that can only be read (a read-only share) still opens without the indexes it
// lacks, which only make searching faster, and is left as it is.
TEST_F(DatabaseTest, AWriteProtectedFileWithoutTheIndexesStillOpens) {
  const String file = PreparedDatabase();
  {
    TADOConnection* c = Connect(file);
    c->Execute("DROP INDEX [外协件加工统计表_编号]");
    c->Close();
  }
  const std::string before = ReadBytes(file);
  TWriteProtected readOnly(file);
  if (!readOnly.IsProtected()) GTEST_SKIP() << "this file system cannot write-protect " << file;
  EXPECT_NO_THROW(PrepareDatabase(file));
  EXPECT_EQ(ReadBytes(file), before);
}

// The workstations of the office share the file: it is made as any new file is, with what the
// umask allows, and an existing file keeps the permissions it was given.
TEST_F(DatabaseTest, TheNewFileTakesThePermissionsTheUmaskAllows) {
  const mode_t saved = ::umask(022);
  for (mode_t mask : {mode_t(002), mode_t(022), mode_t(027), mode_t(077)}) {
    ::umask(mask);
    String file = Path("umask" + std::to_string(mask) + "/quenby_db.mdb");
    PrepareDatabase(file);
    EXPECT_EQ(PermissionsOf(file), 0666 & ~mask) << std::oct << mask;
    // Exactly as a plain file made beside it.
    String plain = Path("umask" + std::to_string(mask) + "/plain");
    std::ofstream(plain).close();
    EXPECT_EQ(PermissionsOf(file), PermissionsOf(plain)) << std::oct << mask;
  }
  ::umask(022);
  String file = Path("kept/quenby_db.mdb");
  PrepareDatabase(file);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  Connect(file)->Execute("drop table 单位表");
  PrepareDatabase(file);  // completes the file
  EXPECT_FALSE(Query(Connect(file), "select * from 单位表")->IsEmpty());
  EXPECT_EQ(PermissionsOf(file), mode_t(0640));
  ::umask(saved);
}

TEST_F(DatabaseTest, AnOlderFileGainsOnlyWhatItLacksAndKeepsItsRows) {
  String file = Path("old.mdb");
  std::ofstream(file).close();
  {
    TADOConnection* c = Connect(file);
    c->Execute("create table 外协件加工统计表 (编号 VARCHAR(12), 序号 INTEGER PRIMARY KEY AUTOINCREMENT, 数量 DOUBLE)");
    c->Execute("insert into 外协件加工统计表 (编号, 数量) values ('202001011', 5)");
    c->Execute("create table password1 (用户名 VARCHAR(20), 密码 VARCHAR(20), 权限 VARCHAR(20), 备注 VARCHAR(20))");
    c->Execute("insert into password1 values ('张三', 'x', '操作员', '')");
    c->Execute("create table 单位表 (单位 VARCHAR(6))");
    c->Execute("insert into 单位表 values ('箱')");
    c->Close();
  }
  PrepareDatabase(file);

  TADOConnection* c = Connect(file);
  TADOQuery* lines = Query(c, "select * from 外协件加工统计表");
  ASSERT_EQ(lines->GetRecordCount(), 1);
  EXPECT_EQ(lines->FieldByName("编号")->GetAsString(), "202001011");
  EXPECT_EQ(lines->FieldByName("数量")->GetAsFloat(), 5);
  EXPECT_FALSE(lines->FieldByName("两清状况")->IsNull());
  EXPECT_FALSE(lines->FieldByName("两清状况")->GetAsBoolean());
  EXPECT_TRUE(lines->FieldByName("1st到货数量")->IsNull());
  // Tables with rows of their own get no first-run rows.
  TADOQuery* users = Query(c, "select * from password1");
  ASSERT_EQ(users->GetRecordCount(), 1);
  EXPECT_EQ(users->FieldByName("用户名")->GetAsString(), "张三");
  TADOQuery* units = Query(c, "select * from 单位表");
  ASSERT_EQ(units->GetRecordCount(), 1);
  // Missing tables come with theirs.
  EXPECT_EQ(Query(c, "select * from UserCompanyInfo")->GetRecordCount(), 1);
  EXPECT_EQ(Query(c, "select * from 外协加工编号")->GetFieldDefs().GetCount(), 4);
}

TEST_F(DatabaseTest, FailuresGiveClearMessagesAndLeaveTheFileAsItWas) {
  struct Case {
    const char* name;
    const char* setup;  // statements run on an empty database first; nullptr: the file is text
    const char* message;
  };
  const Case cases[] = {
      {"not a database", nullptr, "不是本系统的数据库文件"},
      {"no key column", "create table 外协加工编号 (外协加工编号 VARCHAR(20), 制表人 VARCHAR(20))",
       "缺少自动编号列“序号”"},
  };
  for (const Case& k : cases) {
    String file = Path(String(k.name) + ".mdb");
    if (k.setup) {
      std::ofstream(file).close();
      TADOConnection* c = Connect(file);
      c->Execute(k.setup);
      c->Close();
    } else {
      std::ofstream(file) << "Standard Jet DB - this is a letter, not a database\n";
    }
    std::string before = ReadBytes(file);
    try {
      PrepareDatabase(file);
      ADD_FAILURE() << k.name << ": no error";
    } catch (const EAppDatabaseError& e) {
      EXPECT_TRUE(HasMessage(e, k.message)) << k.name << ": " << e.GetMessage();
      EXPECT_TRUE(HasMessage(e, file)) << e.GetMessage();
    }
    EXPECT_EQ(ReadBytes(file), before) << k.name;
  }
}

TEST_F(DatabaseTest, AFolderThatCannotBeWrittenIsAClearError) {
  // A path below a regular file cannot be created, whoever runs the test.
  std::ofstream(Path("plain-file")).close();
  try {
    PrepareDatabase(Path("plain-file/Data/quenby_db.mdb"));
    FAIL() << "no error";
  } catch (const EAppDatabaseError& e) {
    EXPECT_TRUE(HasMessage(e, "无法在文件夹")) << e.GetMessage();
    EXPECT_TRUE(HasMessage(e, Path("plain-file/Data/"))) << e.GetMessage();
  }
}

TEST_F(DatabaseTest, TheFileLivesInTheProgramFolderElseInTheUsersDataFolder) {
  std::ofstream(Path("plain-file")).close();
  const String writable = Path("program/");
  const String blocked = Path("plain-file/program/");
  const String user = Path("user/velmora/Data/");
  auto existing = [&](const String& file) {
    ForceDirectories(ExtractFilePath(file));
    std::ofstream(file).close();
    return file;
  };
  EXPECT_EQ(ChooseDatabaseFile(writable, user), writable + "Data/quenby_db.mdb");
  EXPECT_EQ(ChooseDatabaseFile(blocked, user), user + "quenby_db.mdb");
  // An existing database is used wherever it is.
  String inUserFolder = existing(Path("user2/quenby_db.mdb"));
  EXPECT_EQ(ChooseDatabaseFile(Path("program2/"), Path("user2/")), inUserFolder);
  String inProgramFolder = existing(Path("program3/Data/quenby_db.mdb"));
  EXPECT_EQ(ChooseDatabaseFile(Path("program3/"), Path("user2/")), inProgramFolder);
  try {
    ChooseDatabaseFile(blocked, Path("plain-file/user/"));
    FAIL() << "no error";
  } catch (const EAppDatabaseError& e) {
    EXPECT_TRUE(HasMessage(e, "都不能写入")) << e.GetMessage();
  }
}

TEST_F(DatabaseTest, UsersDataFolderFollowsXdgDataHome) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  String savedValue = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(UserDataFolder(), "/srv/data/velmora/Data/");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(UserDataFolder(), String(std::getenv("HOME")) + "/.local/share/velmora/Data/");
  if (saved) setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
}

TEST(AppConnectionString, NamesTheProviderAndTheFile) {
  EXPECT_EQ(AppConnectionString("/opt/velmora/Data/quenby_db.mdb"),
            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/velmora/Data/quenby_db.mdb;Persist Security Info=False");
  EXPECT_EQ(AppConnectionString("/a;b/quenby_db.mdb"),
            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"/a;b/quenby_db.mdb\";Persist Security Info=False");
}

// The first administrator belongs to a database the program has just made: an existing one whose
// operators were deleted, or whose operator table was dropped, gets none at the next start.
TEST_F(DatabaseTest, AnExistingDatabaseWithoutOperatorsGetsNoAdministrator) {
  for (const char* emptying : {"delete from password1", "drop table password1"}) {
    SCOPED_TRACE(emptying);
    String file = Path(String("emptied") + (emptying[0] == 'd' ? "1" : "2") + ".mdb");
    PrepareDatabase(file);
    Connect(file)->Execute(emptying);
    PrepareDatabase(file);
    TADOQuery* users = Query(Connect(file), "select * from password1");
    EXPECT_EQ(users->GetFieldDefs().GetCount(), 4);
    EXPECT_TRUE(users->IsEmpty());
  }
}

// Whether Text holds a Latin letter outside the file's name: the operator reads Chinese only, the
// engine's English and SQL go to the log.
bool HasLatinLetters(String text, const String& file) {
  for (size_t at; (at = text.find(file)) != String::npos;) text.erase(at, file.size());
  return std::any_of(text.begin(), text.end(),
                     [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); });
}

// The failures of the start over a database that cannot be used: each is reported before anyone
// logs in, in the operator's words only, with what to do (a truncated file is a damaged one: it
// is restored from a backup; one that can only be read and lacks what this version needs is
// opened once from a workstation that can write it); the technical text is the detail, for the
// log; nothing is written into the file.
TEST_F(DatabaseTest, StartFailuresSayWhatHappenedAndWhatToDoAndLeaveTheFileAsItWas) {
  String healthy = Path("healthy.mdb");
  PrepareDatabase(healthy);
  {
    TADOConnection* c = Connect(healthy);
    c->Execute("create index lines_by_part on 外协件加工统计表 (零件图号)");
    c->BeginTrans();
    for (int i = 0; i < 300; ++i)
      c->Execute("insert into 外协件加工统计表 (编号, 零件图号, 零件名称) values ('202403051', 'P-" +
                 std::to_string(i) + "', '一个名字相当长的零件，占满数据库的页面')");
    c->CommitTrans();
    c->Close();
  }
  const std::string bytes = ReadBytes(healthy);
  ASSERT_GT(bytes.size(), 8u * 4096);
  String lacking = Path("lacking.mdb");
  PrepareDatabase(lacking);
  {
    TADOConnection* c = Connect(lacking);
    c->Execute("alter table 外协件加工统计表 drop column 剩余累计");
    c->Close();
  }
  struct Case {
    const char* name;
    std::string content;  // empty with Protect: the file as prepared
    bool protect;
    const char* message;
    const char* advice;
    const char* detail;  // part of the technical text; nullptr: the program says it all
  };
  std::string overwritten = bytes;
  std::fill(overwritten.end() - 3 * 4096 + 100, overwritten.end() - 4096, '\x5A');
  const Case cases[] = {
      // The engine sees it at once.
      {"truncated", bytes.substr(0, bytes.size() - 2 * 4096), false, "已经损坏", "请用备份恢复数据库", "malformed"},
      // Only the check sees it.
      {"overwritten", overwritten, false, "已经损坏", "请用备份恢复数据库", ""},
      // A lost database more often than a new one.
      {"emptied", "", false, "已经损坏（文件是空的，0 字节）", "请用备份恢复数据库", nullptr},
      {"lacking", ReadBytes(lacking), true, "只能读取，而它缺少本程序需要的内容",
       "请先在一台能写入该文件的工作站上启动本程序一次", "ALTER TABLE"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    String file = Path(String(k.name) + ".mdb");
    WriteBytes(file, k.content);
    std::optional<TWriteProtected> readOnly;
    if (k.protect) {
      readOnly.emplace(file);
      if (!readOnly->IsProtected()) {
        std::cout << "this file system cannot write-protect " << file << "\n";
        continue;
      }
    }
    try {
      PrepareDatabase(file);
      ADD_FAILURE() << "no error";
    } catch (const EAppDatabaseError& e) {
      EXPECT_TRUE(HasMessage(e, k.message)) << e.GetMessage();
      EXPECT_TRUE(HasMessage(e, k.advice)) << e.GetMessage();
      EXPECT_TRUE(HasMessage(e, file)) << e.GetMessage();
      EXPECT_FALSE(HasLatinLetters(e.GetMessage(), file)) << e.GetMessage();
      if (k.detail) {
        EXPECT_FALSE(e.GetDetail().empty());
        EXPECT_NE(e.GetDetail().find(k.detail), String::npos) << e.GetDetail();
      } else {
        EXPECT_EQ(e.GetDetail(), "");
      }
    }
    EXPECT_EQ(ReadBytes(file), k.content);
    EXPECT_EQ(ListFiles(GetDir(), String(k.name) + "*"), std::vector<String>{String(k.name) + ".mdb"});
  }
}
