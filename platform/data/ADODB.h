#pragma once
// The ADO components the application places, running on SQLite: a connection to a database file,
// datasets over SQL text (static client-side snapshots, updated by rowid), and commands.
//
// Connection string: "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>;..." - the file must
// exist (opening never creates one); a Windows-style path is mapped to the native one. Statements
// wait CommandTimeout seconds for a lock held by another connection before they fail.
//
// Locking: ltReadOnly refuses changes; ltOptimistic and ltPessimistic write every post at once;
// ltBatchOptimistic keeps posted changes on the client until UpdateBatch writes them all in one
// transaction (all or nothing; on failure the pending changes stay). A row that another
// connection changed or deleted since it was read is never overwritten: the write fails with
// "Row cannot be located for updating...". The engine has no row locks, so ltPessimistic behaves
// as ltOptimistic. Every cursor type is served as a static snapshot.

#include <memory>

#include "platform/data/DB.h"
#include "platform/rtl/StringList.h"

namespace sqlengine {
class Database;
class Statement;
}  // namespace sqlengine

enum TConnectMode {
  cmUnknown, cmRead, cmWrite, cmReadWrite, cmShareDenyRead, cmShareDenyWrite, cmShareExclusive,
  cmShareDenyNone
};
VCL_ENUM_TYPEINFO(TConnectMode, "cmUnknown", "cmRead", "cmWrite", "cmReadWrite",
                  "cmShareDenyRead", "cmShareDenyWrite", "cmShareExclusive", "cmShareDenyNone")
enum TCursorType { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };
VCL_ENUM_TYPEINFO(TCursorType, "ctUnspecified", "ctOpenForwardOnly", "ctKeyset", "ctDynamic", "ctStatic")
enum TCursorLocation { clUseServer, clUseClient };
VCL_ENUM_TYPEINFO(TCursorLocation, "clUseServer", "clUseClient")
enum TADOLockType { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };
VCL_ENUM_TYPEINFO(TADOLockType, "ltUnspecified", "ltReadOnly", "ltPessimistic", "ltOptimistic",
                  "ltBatchOptimistic")
enum TCommandType { cmdUnknown, cmdText, cmdTable, cmdStoredProc, cmdFile, cmdTableDirect };
VCL_ENUM_TYPEINFO(TCommandType, "cmdUnknown", "cmdText", "cmdTable", "cmdStoredProc", "cmdFile",
                  "cmdTableDirect")
enum TAffectRecords { arCurrent, arFiltered, arAll, arAllChapters };

// ADO's parameters are the dataset model's parameters.
using TParameter = TParam;
using TParameters = TParams;

class TCustomADODataSet;

class TADOConnection : public TComponent {
  VCL_DECLARE_CLASS(TADOConnection, TComponent)
public:
  using CreateArg = TComponent*;
  explicit TADOConnection(TComponent* AOwner);
  ~TADOConnection() override;
  static void DescribePublished(TPublishedInfo& P);

  const String& GetConnectionString() const { return connectionString_; }
  void SetConnectionString(const String& value);
  TConnectMode GetMode() const { return mode_; }
  void SetMode(TConnectMode value);
  bool LoginPrompt = true;
  bool KeepConnection = true;
  Integer CommandTimeout = 30;  // seconds a statement waits for another connection's lock

  bool GetConnected() const { return db_ != nullptr; }
  void SetConnected(bool value);
  void Open();
  void Close();
  // Runs one statement; returns the number of rows it changed.
  Integer Execute(const String& commandText);
  Integer BeginTrans();
  void CommitTrans();
  void RollbackTrans();
  bool InTransaction() const;

  TNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

  // The open database; opens the connection first when needed.
  sqlengine::Database& Database();

protected:
  void Loaded() override;

private:
  friend class TCustomADODataSet;
  String connectionString_;
  TConnectMode mode_ = cmUnknown;
  std::unique_ptr<sqlengine::Database> db_;
  std::vector<TCustomADODataSet*> dataSets_;
  Integer transLevel_ = 0;
  bool streamedConnected_ = false;
};

class TCustomADODataSet : public TDataSet {
  VCL_DECLARE_CLASS(TCustomADODataSet, TDataSet)
public:
  explicit TCustomADODataSet(TComponent* AOwner);
  ~TCustomADODataSet() override;
  static void DescribePublished(TPublishedInfo& P);

  TADOConnection* GetConnection() const { return connection_; }
  void SetConnection(TADOConnection* value);
  const String& GetCommandText() const { return commandText_; }
  void SetCommandText(const String& value);
  TCommandType GetCommandType() const { return commandType_; }
  void SetCommandType(TCommandType value);
  TParameters* GetParameters() const { return parameters_.get(); }
  TCursorType CursorType = ctKeyset;
  TCursorLocation CursorLocation = clUseClient;
  TADOLockType GetLockType() const { return lockType_; }
  void SetLockType(TADOLockType value);

  // Writes the pending changes of batch-optimistic locking in one transaction.
  void UpdateBatch(TAffectRecords affect = arAll);
  // Drops the pending changes.
  void CancelBatch(TAffectRecords affect = arAll);
  // Runs the query again (the dataset returns to its first record).
  void Requery();

protected:
  void InternalOpen() override;
  void InternalClose() override;
  void InternalPost(Integer record, bool inserting, std::vector<sqlengine::Cell>& values) override;
  void InternalDelete(Integer record) override;
  bool CanModifyData() const override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Runs the command text as a statement that returns no rows.
  Integer ExecuteCommand();

private:
  struct Column {
    String origin;  // column of the update table; empty for computed columns
    TFieldType type = ftUnknown;
    Integer scale = 0;
  };
  String SelectText() const;
  void DescribeColumns(sqlengine::Statement& st, Integer first);
  void LoadRows(sqlengine::Statement& st, Integer first, bool withRowid);
  void CheckRowUnchanged(Int64 rowid, const std::vector<sqlengine::Cell>& original);
  void WriteUpdate(Int64 rowid, const std::vector<sqlengine::Cell>& original,
                   const std::vector<sqlengine::Cell>& values);
  Int64 WriteInsert(std::vector<sqlengine::Cell>& values);
  void WriteDelete(Int64 rowid, const std::vector<sqlengine::Cell>& original);
  String OriginList() const;
  // A prepared statement kept for the dataset's writes, reset for its next use.
  sqlengine::Statement& Prepared(const String& sql);

  TADOConnection* connection_ = nullptr;
  String commandText_;
  TCommandType commandType_ = cmdText;
  TADOLockType lockType_ = ltOptimistic;
  std::unique_ptr<TParameters> parameters_;
  String table_;  // the table changes go to; empty when the result cannot be updated
  std::vector<Column> columns_;
  std::vector<std::pair<String, std::unique_ptr<sqlengine::Statement>>> statements_;
};

class TADODataSet : public TCustomADODataSet {
  VCL_DECLARE_CLASS(TADODataSet, TCustomADODataSet)
public:
  explicit TADODataSet(TComponent* AOwner) : TCustomADODataSet(AOwner) {}
};

class TADOQuery : public TCustomADODataSet {
  VCL_DECLARE_CLASS(TADOQuery, TCustomADODataSet)
public:
  explicit TADOQuery(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  // Changing the lines closes the query and re-reads its parameters.
  TStrings* GetSQL() const { return sql_.get(); }
  void SetSQL(TStrings* value);
  Integer ExecSQL();
  Integer RowsAffected = 0;

private:
  void SQLChanged(TObject* Sender);
  std::unique_ptr<TStringList> sql_;
};

class TADOCommand : public TComponent {
  VCL_DECLARE_CLASS(TADOCommand, TComponent)
public:
  using CreateArg = TComponent*;
  explicit TADOCommand(TComponent* AOwner);
  ~TADOCommand() override;
  static void DescribePublished(TPublishedInfo& P);
  TADOConnection* GetConnection() const { return connection_; }
  void SetConnection(TADOConnection* value);
  const String& GetCommandText() const { return commandText_; }
  void SetCommandText(const String& value);
  TCommandType CommandType = cmdText;
  TParameters* GetParameters() const { return parameters_.get(); }
  // Runs the command; returns the number of rows it changed.
  Integer Execute();

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TADOConnection* connection_ = nullptr;
  String commandText_;
  std::unique_ptr<TParameters> parameters_;
};
