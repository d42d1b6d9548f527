// The orders database of the tests (OrdersDatabase.h).

#include "platform/testing/data/OrdersDatabase.h"

#include <fstream>

TOrdersDatabase::TPrepare TOrdersDatabase::Statements(std::vector<String> Sql) {
  return [Sql = std::move(Sql)](const String& FileName) {
    std::ofstream(FileName).close();  // an empty file is an empty database
    TADOConnection connection(nullptr);
    connection.SetConnectionString(ConnectionStringOf(FileName));
    connection.SetLoginPrompt(false);
    connection.Open();
    for (const String& statement : Sql) connection.Execute(statement);
  };
}

TOrdersDatabase::TOrdersDatabase(const TPrepare& Prepare, const String& FileName) : fileName_(folder_.Path(FileName)) {
  if (!Prepare) return;
  Prepare(fileName_);
  connection_ = Connect(fileName_);
}

// The components first: their queries may use the connections.
TOrdersDatabase::~TOrdersDatabase() {
  owned_.clear();
  connections_.clear();
}

String TOrdersDatabase::ConnectionStringOf(const String& FileName) {
  return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + FileName + ";Persist Security Info=False";
}

TADOConnection* TOrdersDatabase::Connect(const String& FileName) {
  auto* connection = new TADOConnection(nullptr);
  connections_.emplace_back(connection);
  connection->SetConnectionString(ConnectionStringOf(FileName));
  connection->SetLoginPrompt(false);
  connection->SetMode(cmShareDenyNone);
  connection->Open();
  return connection;
}

TADOQuery* TOrdersDatabase::Query(const String& Sql, TADOLockType Lock, TADOConnection* Connection) {
  auto* query = Own(new TADOQuery(nullptr));
  query->SetConnection(Connection ? Connection : connection_);
  query->SetCursorType(ctStatic);
  query->SetLockType(Lock);
  query->GetSQL()->SetText(Sql);
  return query;
}

String TOrdersDatabase::Stored(const String& Sql) {
  TADOQuery* query = Query(Sql, ltReadOnly);
  query->Open();
  String out;
  for (; !query->GetEof(); query->Next()) (out += out.empty() ? "" : "|") += query->GetFields()[0]->GetAsString();
  return out;
}

void TOrdersDatabase::AddLines(int Count) {
  TADOQuery* shape = Query("SELECT * FROM lines WHERE 0", ltReadOnly);
  shape->Open();
  const bool full = shape->FindField("price") && shape->FindField("sent") && shape->FindField("settled");
  connection_->BeginTrans();
  for (int i = 1; i <= Count; ++i) {
    String n = std::to_string(i);
    String columns = "code, name, qty", values = "'C" + n + "', 'Part " + n + "', " + std::to_string(i * 10);
    if (full) {
      columns += ", price, sent, settled";
      values += ", " + n + ".5, '2024-03-0" + std::to_string(i % 9 + 1) + " 08:30:00', " + std::to_string(i % 2);
    }
    connection_->Execute("INSERT INTO lines (" + columns + ") VALUES (" + values + ")");
  }
  connection_->CommitTrans();
}
