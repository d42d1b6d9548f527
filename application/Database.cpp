#include "application/Database.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include <sys/stat.h>

#include "platform/data/ADODB.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

namespace {

// Order numbers are the date (8 digits) and an unpadded counter; 20 characters keep them whole
// up to counter 999 999 999 999, far beyond the 12 that would end at counter 9 999.
constexpr const char* kOrderNumber = "VARCHAR(20)";
constexpr const char* kAutoNumber = "INTEGER PRIMARY KEY AUTOINCREMENT";

const char* const kUnits[] = {"件", "个", "套", "只", "根", "块", "片", "张",
                              "台", "支", "把", "条", "副", "对", "kg", "米"};

String Bracketed(const String& name) { return "[" + name + "]"; }

String CreateTableText(const TAppTable& table) {
  String sql = "CREATE TABLE " + Bracketed(table.Name) + " (";
  for (size_t i = 0; i < table.Columns.size(); ++i) {
    if (i > 0) sql += ", ";
    sql += Bracketed(table.Columns[i].Name) + " " + table.Columns[i].Declaration;
  }
  return sql + ")";
}

String CreateIndexText(const TAppTable& table, const TAppIndex& index) {
  String sql = "CREATE INDEX " + Bracketed(index.Name) + " ON " + Bracketed(table.Name) + " (";
  for (size_t i = 0; i < index.Columns.size(); ++i) sql += (i > 0 ? ", " : "") + Bracketed(index.Columns[i]);
  return sql + ")";
}

// The rows a table the program makes needs on a first run. The administrator is given only to a
// database the program has just made: an existing file whose operators are gone gets none, or
// emptying the table would make anyone administrator.
std::vector<String> FirstRunRows(const String& table, bool created) {
  std::vector<String> rows;
  if (table == "password1") {
    if (!created) return rows;
    rows.push_back(
        "INSERT INTO [password1] ([用户名], [密码], [权限], [备注]) "
        "VALUES ('超级用户', '', '计算机管理员', '')");
  } else if (table == "单位表") {
    for (const char* unit : kUnits) rows.push_back(String("INSERT INTO [单位表] ([单位]) VALUES ('") + unit + "')");
  } else if (table == "UserCompanyInfo") {
    rows.push_back(
        "INSERT INTO [UserCompanyInfo] ([companyname], [companytel], [companyfax], "
        "[companyaddress]) VALUES ('', '', '', '')");
  }
  return rows;
}

String Quote(const String& text) { return "“" + text + "”"; }

std::unique_ptr<TADOConnection> Connect(const String& file) {
  auto connection = std::make_unique<TADOConnection>(nullptr);
  connection->SetConnectionString(AppConnectionString(file));
  connection->SetLoginPrompt(false);
  connection->SetMode(cmShareDenyNone);
  connection->Open();
  return connection;
}

// The first column of every row a query gives; a ":p" marker takes Param.
std::vector<String> ReadNames(TADOConnection* connection, const String& sql, const String& param = {}) {
  auto query = std::make_unique<TADOQuery>(nullptr);
  query->SetConnection(connection);
  query->GetSQL()->SetText(sql);
  if (query->GetParameters()->GetCount() > 0) query->GetParameters()->ParamByName("p")->SetValue(param);
  query->Open();
  std::vector<String> names;
  for (; !query->GetEof(); query->Next()) names.push_back(query->GetFields()[0]->GetAsString());
  return names;
}

bool Holds(const std::vector<String>& names, const String& name) {
  return std::any_of(names.begin(), names.end(), [&](const String& n) { return AnsiSameText(n, name); });
}

// The statements that add what the open database lacks; Created: the program has just made it.
// A database that can only be read gets no index.
std::vector<String> MissingParts(TADOConnection* connection, const String& shownName, bool created) {
  std::vector<String> statements;
  const std::vector<String> tables = ReadNames(connection, "SELECT name FROM sqlite_master WHERE type = 'table'");
  const std::vector<String> indexes = ReadNames(connection, "SELECT name FROM sqlite_master WHERE type = 'index'");
  for (const TAppTable& table : AppSchema()) {
    if (!Holds(tables, table.Name)) {
      statements.push_back(CreateTableText(table));
      for (String& row : FirstRunRows(table.Name, created)) statements.push_back(std::move(row));
    } else {
      const std::vector<String> columns = ReadNames(connection, "SELECT name FROM pragma_table_info(:p)", table.Name);
      for (const TAppColumn& column : table.Columns) {
        if (Holds(columns, column.Name)) continue;
        // A key column cannot be added to a table that has rows of its own already.
        if (std::strcmp(column.Declaration, kAutoNumber) == 0)
          throw EAppDatabaseError("数据库文件" + Quote(shownName) + "的表" + Quote(table.Name) + "缺少自动编号列" +
                                  Quote(column.Name) + "，无法自动补上。");
        statements.push_back("ALTER TABLE " + Bracketed(table.Name) + " ADD COLUMN " + Bracketed(column.Name) + " " +
                             column.Declaration);
      }
    }
    if (connection->IsReadOnly()) continue;
    for (const TAppIndex& index : table.Indexes)
      if (!Holds(indexes, index.Name)) statements.push_back(CreateIndexText(table, index));
  }
  return statements;
}

// The report of a damaged database file: the office restores it from a backup. Problem: what is
// wrong, in the operator's words, when the program can say it; Detail: the engine's words.
EAppDatabaseError DamagedDatabase(const String& shownName, const String& problem, const String& detail = {}) {
  return EAppDatabaseError("数据库文件" + Quote(shownName) + "已经损坏" +
                               (problem.empty() ? "" : "（" + problem + "）") +
                               "，程序没有改动它。请用备份恢复数据库后再启动。",
                           detail);
}

// A failure of the engine while opening (or, Completing, completing) the database file, in the
// operator's words with what to do; the engine's text is the detail.
EAppDatabaseError EngineFailure(const Exception& e, const String& shownName, bool completing) {
  const String file = Quote(shownName);
  if (dynamic_cast<const EDatabaseDamaged*>(&e)) return DamagedDatabase(shownName, {}, e.GetMessage());
  String said;
  if (dynamic_cast<const EDatabaseReadOnly*>(&e))
    said =
        "数据库文件" + file +
        "只能读取，而它缺少本程序需要的内容，无法补全。请先在一台能写入该文件的工作站上启动本程序一次，再在这里启动。";
  else if (dynamic_cast<const EDatabaseLocked*>(&e))
    said =
        "其他工作站正在保存数据，数据库文件" + file + "暂时无法" + (completing ? "补全" : "打开") + "。请稍候再启动。";
  else if (dynamic_cast<const EDatabaseFull*>(&e))
    said = "磁盘空间已满，无法补全数据库文件" + file + "。请清理磁盘空间后再启动。";
  else if (dynamic_cast<const EDatabaseIOError*>(&e))
    said = "读写数据库文件" + file + "时出错（磁盘或网络故障）。请检查磁盘和网络连接后再启动。";
  else
    said = String(completing ? "无法补全数据库文件" : "无法打开数据库文件") + file + "。请与系统管理员联系。";
  return EAppDatabaseError(said, e.GetMessage());
}

// An empty file (one the program has just made) is an empty database; anything else must carry
// the engine's header.
bool LooksLikeDatabase(const String& file) {
  std::ifstream in(file, std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  std::streamsize read = in.gcount();
  return read == 0 || (read == sizeof head && std::memcmp(head, "SQLite format 3", sizeof head) == 0);
}

// A damaged file is reported as it is, before anything reads or writes its tables: completing it
// could spread the damage, and the office restores it from a backup instead.
void CheckIntact(TADOConnection* connection, const String& shownName) {
  std::vector<String> problems;
  try {
    problems = ReadNames(connection, "SELECT * FROM pragma_quick_check");
  } catch (const EDatabaseDamaged& e) {
    problems = {e.GetMessage()};
  } catch (const Exception& e) {
    throw EngineFailure(e, shownName, false);
  }
  if (problems.size() == 1 && problems[0] == "ok") return;
  throw DamagedDatabase(shownName, {}, problems.empty() ? String() : problems[0]);
}

// Adds what the database file lacks, in one transaction that takes the write lock first, so two
// workstations starting together do not both add the same table. Created: the program has just
// made the file.
void Complete(const String& file, const String& shownName, bool created) {
  // A file of no bytes where the database was is a database lost (a failed copy, a disk that
  // failed) far more often than a new one: tables made in it would hide the loss behind an empty
  // database nobody can log in to.
  struct stat st {};
  if (!created && ::stat(file.c_str(), &st) == 0 && st.st_size == 0)
    throw DamagedDatabase(shownName, "文件是空的，0 字节");
  if (!LooksLikeDatabase(file))
    throw EAppDatabaseError("文件" + Quote(shownName) +
                            "不是本系统的数据库文件，或已经损坏，无法打开。请用备份恢复数据库后再启动。");
  std::unique_ptr<TADOConnection> connection;
  try {
    connection = Connect(file);
  } catch (const Exception& e) {
    throw EngineFailure(e, shownName, false);
  }
  CheckIntact(connection.get(), shownName);
  try {
    connection->BeginTrans();
    std::vector<String> statements = MissingParts(connection.get(), shownName, created);
    for (const String& sql : statements) connection->Execute(sql);
    if (statements.empty())
      connection->RollbackTrans();
    else
      connection->CommitTrans();
  } catch (const EAppDatabaseError&) {
    if (connection->IsInTransaction()) connection->RollbackTrans();
    throw;
  } catch (const Exception& e) {
    if (connection->IsInTransaction()) connection->RollbackTrans();
    throw EngineFailure(e, shownName, true);
  }
}

// The permission bits the process's umask takes from new files. The kernel reports it without
// changing it; umask() itself can only be read by setting it, for a moment, for every thread.
mode_t ProcessUmask() {
  std::ifstream status("/proc/self/status");
  for (String line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Temporary files are private to their creator; the database is shared between the office's
// workstations, so it takes the permissions any new file would.
void GiveSharedPermissions(const String& file, const String& shownName) {
  if (::chmod(file.c_str(), 0666 & ~ProcessUmask()) != 0)
    throw EAppDatabaseError("无法设置数据库文件" + Quote(shownName) + "的访问权限。请检查文件夹的权限。",
                            std::strerror(errno));
}

// Builds the new database under a temporary name and then gives it its name, so that no
// half-made file is ever found under it. When another workstation made it meanwhile, that one
// is kept and completed.
void Create(const String& file) {
  String folder = ExtractFilePath(file);
  String temp;
  try {
    if (!ForceDirectories(folder)) throw EInOutError("Unable to create directory");
    temp = GetTempFileName(folder, "quenby_db-");
  } catch (const Exception& e) {
    throw EAppDatabaseError("无法在文件夹" + Quote(folder) + "中建立数据库文件。请检查文件夹的写入权限。",
                            e.GetMessage());
  }
  {
    auto deleteFile = OnFailure([&] { DeleteFile(temp); });
    GiveSharedPermissions(temp, file);
    Complete(temp, file, true);
  }
  if (RenameFile(temp, file)) return;
  DeleteFile(temp);
  if (!FileExists(file)) throw EAppDatabaseError("无法建立数据库文件" + Quote(file) + "。");
  Complete(file, file, false);
}

bool FolderWritable(const String& folder) {
  if (folder.empty()) return false;
  try {
    if (!ForceDirectories(folder)) return false;
    return DeleteFile(GetTempFileName(folder, ".velmora-probe-"));
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

const std::vector<TAppTable>& AppSchema() {
  static const std::vector<TAppTable> schema = {
      {"外协件加工统计表",
       {{"编号", kOrderNumber},      {"序号", kAutoNumber},
        {"零件图号", "VARCHAR(20)"}, {"零件名称", "VARCHAR(30)"},
        {"数量", "DOUBLE"},          {"单位", "VARCHAR(6)"},
        {"单价", "DECIMAL(18,2)"},   {"总价", "DECIMAL(18,2)"},
        {"加工单位", "VARCHAR(30)"}, {"加工内容", "VARCHAR(300)"},
        {"发货日期", "DATETIME"},    {"收货日期", "DATETIME"},
        {"实到日期", "VARCHAR(10)"}, {"备注", "VARCHAR(30)"},
        {"到货状况", "VARCHAR(2)"},  {"制表人", "VARCHAR(20)"},
        {"项目名称", "VARCHAR(20)"}, {"联系人", "VARCHAR(50)"},
        {"电话", "VARCHAR(50)"},     {"身份证ID", "VARCHAR(50)"},
        {"1st到货数量", "DOUBLE"},   {"2nd到货数量", "DOUBLE"},
        {"3rd到货数量", "DOUBLE"},   {"1st到货时间", "DATETIME"},
        {"2nd到货时间", "DATETIME"}, {"3rd到货时间", "DATETIME"},
        {"累计到货数量", "DOUBLE"},  {"两清状况", "YESNO NOT NULL DEFAULT 0"},
        {"计划单价", "DOUBLE"},      {"计划总价", "DOUBLE"},
        {"剩余累计", "DOUBLE"}},
       // An order's lines (order entry); a dispatch-date range (the arrival and summary queries);
       // the unsettled lines by order (work in progress); the lines without an arrival state,
       // which the arrival query marks as it shows.
       {{"外协件加工统计表_编号", {"编号"}},
        {"外协件加工统计表_发货日期", {"发货日期"}},
        {"外协件加工统计表_两清状况", {"两清状况", "编号"}},
        {"外协件加工统计表_到货状况", {"到货状况"}}}},
      // An order found by its number (saving a new order, the locate dialog).
      {"外协加工编号",
       {{"外协加工编号", kOrderNumber}, {"序号", kAutoNumber}, {"制表人", "VARCHAR(20)"}, {"加工单位", "VARCHAR(30)"}},
       {{"外协加工编号_外协加工编号", {"外协加工编号"}}}},
      {"外协件加工单加工单位",
       {{"加工单位", "VARCHAR(30)"}, {"联系人", "VARCHAR(50)"}, {"电话", "VARCHAR(50)"}, {"身份证ID", "VARCHAR(50)"}}},
      {"外协加工内容", {{"加工内容", "VARCHAR(50)"}}},
      {"单位表", {{"单位", "VARCHAR(6)"}}},
      {"项目名称表", {{"项目名称", "VARCHAR(20)"}}},
      {"password1",
       {{"用户名", "VARCHAR(20)"}, {"密码", "VARCHAR(20)"}, {"权限", "VARCHAR(20)"}, {"备注", "VARCHAR(20)"}}},
      {"UserCompanyInfo",
       {{"ID", kAutoNumber},
        {"companyname", "VARCHAR(50)"},
        {"companytel", "VARCHAR(50)"},
        {"companyfax", "VARCHAR(50)"},
        {"companyaddress", "VARCHAR(100)"}}},
      {"SysAddNumber", {{"Number", "INTEGER"}, {"Mode", "INTEGER"}}},
  };
  return schema;
}

String UserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return IncludeTrailingPathDelimiter(data) + "velmora/Data/";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return IncludeTrailingPathDelimiter(home) + ".local/share/velmora/Data/";
  return "";
}

String ChooseDatabaseFile(const String& ProgramFolder, const String& UserFolder) {
  String programData = NativePath(IncludeTrailingPathDelimiter(ProgramFolder) + "Data/");
  String programFile = programData + AppDatabaseName;
  String userFile = UserFolder.empty() ? String() : IncludeTrailingPathDelimiter(UserFolder) + AppDatabaseName;
  if (FileExists(programFile)) return programFile;
  if (!userFile.empty() && FileExists(userFile)) return userFile;
  if (FolderWritable(programData)) return programFile;
  if (FolderWritable(UserFolder)) return userFile;
  throw EAppDatabaseError("无法建立数据库：程序文件夹" + Quote(programData) + "和用户数据文件夹" + Quote(UserFolder) +
                          "都不能写入。");
}

String AppConnectionString(const String& FileName) {
  // A ';' in the name would end the value; quoted, it stays part of it.
  String source = FileName.find(';') == String::npos ? FileName : "\"" + FileName + "\"";
  return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + source + ";Persist Security Info=False";
}

void PrepareDatabase(const String& FileName) {
  String file = NativePath(FileName);
  if (FileExists(file))
    Complete(file, file, false);
  else
    Create(file);
}

String PrepareAppDatabase() {
  String file = ChooseDatabaseFile(ProgramFolder(), UserDataFolder());
  PrepareDatabase(file);
  return file;
}
