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
// transaction (all or nothing; on failure the pending changes stay). Inside a transaction of the
// connection the written changes stay pending (and the dataset unchangeable) until the outermost
// transaction commits; a rollback or a failed commit leaves them pending to be written again. A
// row that another
// connection changed or deleted since it was read is never overwritten: the write fails with
// "Row cannot be located for updating...". The engine has no row locks, so ltPessimistic behaves
// as ltOptimistic. Every cursor type is served as a static snapshot.

#include <functional>
#include <memory>

#include "platform/data/DB.h"
#include "platform/rtl/StringList.h"

namespace sqlengine {
class Database;
class Statement;
}  // namespace sqlengine

enum TConnectMode {
  cmUnknown,
  cmRead,
  cmWrite,
  cmReadWrite,
  cmShareDenyRead,
  cmShareDenyWrite,
  cmShareExclusive,
  cmShareDenyNone
};
VCL_ENUM_TYPEINFO(TConnectMode, "cmUnknown", "cmRead", "cmWrite", "cmReadWrite", "cmShareDenyRead", "cmShareDenyWrite",
                  "cmShareExclusive", "cmShareDenyNone")
enum TCursorType { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };
VCL_ENUM_TYPEINFO(TCursorType, "ctUnspecified", "ctOpenForwardOnly", "ctKeyset", "ctDynamic", "ctStatic")
enum TCursorLocation { clUseServer, clUseClient };
VCL_ENUM_TYPEINFO(TCursorLocation, "clUseServer", "clUseClient")
enum TADOLockType { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };
VCL_ENUM_TYPEINFO(TADOLockType, "ltUnspecified", "ltReadOnly", "ltPessimistic", "ltOptimistic", "ltBatchOptimistic")
enum TCommandType { cmdUnknown, cmdText, cmdTable, cmdStoredProc, cmdFile, cmdTableDirect };
VCL_ENUM_TYPEINFO(TCommandType, "cmdUnknown", "cmdText", "cmdTable", "cmdStoredProc", "cmdFile", "cmdTableDirect")
enum TAffectRecords { arCurrent, arFiltered, arAll, arAllChapters };
// The engine runs every transaction serialisable; the level is kept for the description.
enum TIsolationLevel {
  ilUnspecified,
  ilChaos,
  ilReadUncommitted,
  ilBrowse,
  ilCursorStability,
  ilReadCommitted,
  ilRepeatableRead,
  ilSerializable,
  ilIsolated
};
VCL_ENUM_TYPEINFO(TIsolationLevel, "ilUnspecified", "ilChaos", "ilReadUncommitted", "ilBrowse", "ilCursorStability",
                  "ilReadCommitted", "ilRepeatableRead", "ilSerializable", "ilIsolated")
// The members of TParamType under ADO's names, in the same order.
enum TParameterDirection { pdUnknown, pdInput, pdOutput, pdInputOutput, pdReturnValue };
VCL_ENUM_TYPEINFO(TParameterDirection, "pdUnknown", "pdInput", "pdOutput", "pdInputOutput", "pdReturnValue")
enum TParameterAttribute { paSigned, paNullable, paLong };
VCL_ENUM_TYPEINFO(TParameterAttribute, "paSigned", "paNullable", "paLong")
using TParameterAttributes = Set<TParameterAttribute>;

// A parameter of an ADO command: the dataset model's parameter with ADO's published names
// (Direction for ParamType, and Attributes).
class TParameter : public TParam {
  VCL_DECLARE_CLASS(TParameter, TParam)
public:
  explicit TParameter(TCollection* Collection) : TParam(Collection) {}
  static void DescribePublished(TPublishedInfo& P);
  TParameterAttributes GetAttributes() const { return attributes_; }
  void SetAttributes(TParameterAttributes Value) { attributes_ = Value; }
  TParameterDirection GetDirection() const { return static_cast<TParameterDirection>(GetParamType()); }
  void SetDirection(TParameterDirection Value) { SetParamType(static_cast<TParamType>(Value)); }

private:
  TParameterAttributes attributes_;
};

class TParameters : public TParams {
  VCL_DECLARE_CLASS(TParameters, TParams)
public:
  explicit TParameters(TPersistent* owner) : TParams(owner, TParameter::StaticClass()) {}
  TParameter* GetParameter(Integer i) const { return static_cast<TParameter*>(GetItem(i)); }
  // Raises "Parameter '%s' not found".
  TParameter* ParamByName(const String& name) const { return static_cast<TParameter*>(TParams::ParamByName(name)); }
};

class TCustomADODataSet;

class TADOConnection : public TComponent {
  VCL_DECLARE_CLASS(TADOConnection, TComponent)
public:
  using CreateArg = TComponent*;
  explicit TADOConnection(TComponent* AOwner);
  ~TADOConnection() override;
  static void DescribePublished(TPublishedInfo& P);

  const String& GetConnectionString() const { return connectionString_; }
  void SetConnectionString(const String& Value);
  TConnectMode GetMode() const { return mode_; }
  void SetMode(TConnectMode Value);
  bool GetLoginPrompt() const { return loginPrompt_; }
  void SetLoginPrompt(bool Value) { loginPrompt_ = Value; }
  bool GetKeepConnection() const { return keepConnection_; }
  void SetKeepConnection(bool Value) { keepConnection_ = Value; }
  Integer GetCommandTimeout() const {
    return commandTimeout_;
  }  // seconds a statement waits for another connection's lock
  void SetCommandTimeout(Integer Value) { commandTimeout_ = Value; }
  // The provider named by the connection string, or the one set here when the string names none.
  String GetProvider() const;
  void SetProvider(const String& Value);
  // Kept for the description: a local file opens at once, the client holds the snapshots, there
  // is one database per file and every transaction is serialisable.
  Integer GetConnectionTimeout() const { return connectionTimeout_; }
  void SetConnectionTimeout(Integer Value) { connectionTimeout_ = Value; }
  TCursorLocation GetCursorLocation() const { return cursorLocation_; }
  void SetCursorLocation(TCursorLocation Value) { cursorLocation_ = Value; }
  const String& GetDefaultDatabase() const { return defaultDatabase_; }
  void SetDefaultDatabase(const String& Value) { defaultDatabase_ = Value; }
  TIsolationLevel GetIsolationLevel() const { return isolationLevel_; }
  void SetIsolationLevel(TIsolationLevel Value) { isolationLevel_ = Value; }

  bool GetConnected() const { return db_ != nullptr; }
  void SetConnected(bool Value);
  // Whether the open database file could only be opened for reading (a write-protected file or
  // medium, or a folder in which the engine cannot make its journal): every write then fails with
  // EDatabaseReadOnly. False while closed.
  bool IsReadOnly() const;
  void Open();
  void Close();
  // Runs one statement; returns the number of rows it changed.
  Integer Execute(const String& commandText);
  Integer BeginTrans();
  // A COMMIT the database refuses (another connection's lock) raises and leaves the transaction
  // open, to be committed again or rolled back; one that fails writing may have ended it, with
  // its changes, in the engine: then the connection is outside any transaction.
  void CommitTrans();
  // Rolls the transaction back; one the engine already rolled back (after a failed write) ends.
  void RollbackTrans();
  bool IsInTransaction() const;
  // Writes a copy of the database to FileName (a Windows-style name is mapped), as it stands at
  // one moment even while other connections write. The copy is made in a new file beside
  // FileName and renamed over it once complete, so a failure (EDatabaseError) leaves an existing
  // FileName as it was and no partial file behind, nor the new file's journal. A copy that lacks
  // one of RequiredTables (the database file was emptied or replaced under the connection) is
  // no copy of the database: it fails as damaged (EDatabaseDamaged). The copy takes the database
  // file's permissions, so that whoever may read the database may read its copies. Opens the
  // connection when needed.
  void BackupTo(const String& FileName, const std::vector<String>& RequiredTables = {});

  TNotifyEvent GetBeforeConnect() const { return beforeConnect_; }
  void SetBeforeConnect(const TNotifyEvent& Value) { beforeConnect_ = Value; }
  TNotifyEvent GetAfterConnect() const { return afterConnect_; }
  void SetAfterConnect(const TNotifyEvent& Value) { afterConnect_ = Value; }
  TNotifyEvent GetBeforeDisconnect() const { return beforeDisconnect_; }
  void SetBeforeDisconnect(const TNotifyEvent& Value) { beforeDisconnect_ = Value; }
  TNotifyEvent GetAfterDisconnect() const { return afterDisconnect_; }
  void SetAfterDisconnect(const TNotifyEvent& Value) { afterDisconnect_ = Value; }

  // The open database; opens the connection first when needed.
  sqlengine::Database& GetDatabase();

protected:
  void Loaded() override;

private:
  TNotifyEvent beforeConnect_, afterConnect_, beforeDisconnect_, afterDisconnect_;
  friend class TCustomADODataSet;
  bool IsProviderStored() const;
  String connectionString_;
  String provider_;
  TConnectMode mode_ = cmUnknown;
  std::unique_ptr<sqlengine::Database> db_;
  std::vector<TCustomADODataSet*> dataSets_;
  Integer transLevel_ = 0;
  // Datasets whose UpdateBatch wrote inside a transaction, with the level it was written at.
  struct WrittenBatch {
    TCustomADODataSet* dataSet;
    Integer level;
  };
  std::vector<WrittenBatch> writtenBatches_;
  void AddWrittenBatch(TCustomADODataSet* DataSet);
  void ForgetWrittenBatch(TCustomADODataSet* DataSet);
  // The transaction at level transLevel_ ended: its batches go to the level below, accepted by
  // their datasets at the outermost commit, or (rolled back) stay pending.
  void EndTransactionLevel(bool Committed);
  // Closes the datasets, while a close handler may free another of them; answers whether the
  // connection outlived their handlers.
  [[nodiscard]] bool CloseDataSets();
  TLifeMarks lifeMarks_;  // a handler may free the connection
  bool streamedConnected_ = false;
  bool loginPrompt_ = true;
  bool keepConnection_ = true;
  Integer commandTimeout_ = 30;
  Integer connectionTimeout_ = 15;
  TCursorLocation cursorLocation_ = clUseClient;
  String defaultDatabase_;
  TIsolationLevel isolationLevel_ = ilCursorStability;
};

class TCustomADODataSet : public TDataSet {
  VCL_DECLARE_CLASS(TCustomADODataSet, TDataSet)
public:
  explicit TCustomADODataSet(TComponent* AOwner);
  ~TCustomADODataSet() override;
  static void DescribePublished(TPublishedInfo& P);

  TADOConnection* GetConnection() const { return connection_; }
  void SetConnection(TADOConnection* Value);
  const String& GetCommandText() const { return commandText_; }
  void SetCommandText(const String& Value);
  TCommandType GetCommandType() const { return commandType_; }
  void SetCommandType(TCommandType Value);
  TParameters* GetParameters() const { return parameters_.get(); }
  TCursorType GetCursorType() const { return cursorType_; }
  void SetCursorType(TCursorType Value) { cursorType_ = Value; }
  TCursorLocation GetCursorLocation() const { return cursorLocation_; }
  void SetCursorLocation(TCursorLocation Value) { cursorLocation_ = Value; }
  TADOLockType GetLockType() const { return lockType_; }
  void SetLockType(TADOLockType Value);
  // At most this many records are read; 0: all.
  Integer GetMaxRecords() const { return maxRecords_; }
  void SetMaxRecords(Integer Value) { maxRecords_ = Value; }
  // False: decimal columns become float fields.
  bool GetEnableBCD() const { return enableBCD_; }
  void SetEnableBCD(bool Value) { enableBCD_ = Value; }
  // Whether a new command text re-reads the parameter list from its ":name" markers.
  bool GetParamCheck() const { return paramCheck_; }
  void SetParamCheck(bool Value) { paramCheck_ = Value; }
  // Kept for the description: statements are always prepared, and the connection's
  // CommandTimeout governs waiting for locks.
  bool GetPrepared() const { return prepared_; }
  void SetPrepared(bool Value) { prepared_ = Value; }
  Integer GetCommandTimeout() const { return commandTimeout_; }
  void SetCommandTimeout(Integer Value) { commandTimeout_ = Value; }

  // The source whose current record gives the parameters of the same names their values; the
  // dataset runs again when that record changes (a scroll, or an edit of such a field).
  TDataSource* GetDataSource() const;
  void SetDataSource(TDataSource* Value);
  TDataSource* GetLinkedSource() const override;

  // Writes the pending changes of batch-optimistic locking in one transaction; inside a
  // transaction of the connection they stay pending until it commits.
  void UpdateBatch(TAffectRecords affect = arAll);
  // Drops the pending changes (refused while written changes wait for their transaction).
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
  friend class TADOConnection;
  class ParamSourceLink;
  // Closes the dataset before a setting changes; answers whether it outlived its close handlers.
  [[nodiscard]] bool CloseForChange();
  // The parameter source's record changed.
  void ParamSourceChanged();
  void TakeParamSourceValues();
  struct Column {
    String origin;       // column of the update table; empty for computed columns
    String quoted;       // origin written for SQL
    bool rowid = false;  // the table's INTEGER PRIMARY KEY
    TFieldType type = ftUnknown;
    Integer scale = 0;
  };
  String GetSelectText() const;
  void DescribeColumns(sqlengine::Statement& st, Integer first);
  void LoadRows(sqlengine::Statement& st, Integer first, bool withRowid);
  void CheckRowUnchanged(Int64 rowid, const std::vector<sqlengine::Cell>& original);
  void WriteUpdate(Int64 rowid, const std::vector<sqlengine::Cell>& original,
                   const std::vector<sqlengine::CellView>& values);
  // A value the database gave a column other than the rowid that a new row left empty (a default).
  struct FilledValue;
  // What a written batch gives the client copy once its transaction committed.
  struct Written;
  std::unique_ptr<Written> written_;
  void CheckNoWrittenBatch() const;
  // The connection's outermost transaction committed: the written changes become the records'
  // read values, with the keys and defaults the database gave them.
  void AcceptWrittenBatch();
  // Rolled back: the changes stay pending, to be written again.
  void DropWrittenBatch();
  // Writes a new row; returns its rowid (which goes into the rowid column when the row left it
  // empty), and adds to filled what the database put into the other columns left empty
  // (auto-increment values, defaults).
  Int64 WriteInsert(const std::vector<sqlengine::CellView>& values, std::vector<FilledValue>& filled);
  bool LeavesEmptyAsBefore(const std::vector<sqlengine::CellView>& values) const;
  void PrepareInsert(const std::vector<sqlengine::CellView>& values);
  // The values of a row as the writes read them, in a buffer kept from row to row.
  const std::vector<sqlengine::CellView>& ViewsOf(const std::vector<sqlengine::Cell>& values);
  const std::vector<sqlengine::CellView>& ViewsOf(const sqlengine::PackedRow& row);
  void WriteDelete(Int64 rowid, const std::vector<sqlengine::Cell>& original);
  // The columns named, quoted, each followed by suffix, separated by commas.
  String ColumnList(const std::vector<size_t>& columns, const char* suffix) const;
  bool ReadStored(Int64 rowid, const std::vector<size_t>& columns, std::vector<sqlengine::Cell>& values);
  // The prepared statement of a kind of write ('I'nsert, 'U'pdate, ...) on a set of columns,
  // made from sql() the first time and reset for each later use.
  sqlengine::Statement& WriteStatement(char kind, const std::vector<size_t>& columns,
                                       const std::function<String()>& sql);

  TADOConnection* connection_ = nullptr;
  String commandText_;
  TCommandType commandType_ = cmdText;
  TADOLockType lockType_ = ltOptimistic;
  std::unique_ptr<TParameters> parameters_;
  String table_;  // the table changes go to; empty when the result cannot be updated
  std::vector<Column> columns_;
  std::vector<size_t> writable_;  // the columns that come from the update table
  // The last insert: the columns it gave, those it left empty and those of these it reads back
  // (all but the rowid), and its statement; a batch of rows that leave the same columns empty
  // writes them all with it. Kept with them: what the database stored in the columns read back,
  // and the values a write reads.
  std::vector<size_t> given_, left_, readBack_;
  std::vector<char> leftEmpty_;  // per writable column
  sqlengine::Statement* insert_ = nullptr;
  std::vector<sqlengine::Cell> stored_;
  std::vector<sqlengine::CellView> views_;
  struct KeptStatement {
    char kind;
    std::vector<size_t> columns;
    std::unique_ptr<sqlengine::Statement> statement;
  };
  std::vector<KeptStatement> statements_;
  std::unique_ptr<ParamSourceLink> paramLink_;
  TCursorType cursorType_ = ctKeyset;
  TCursorLocation cursorLocation_ = clUseClient;
  Integer maxRecords_ = 0;
  bool enableBCD_ = true;
  bool paramCheck_ = true;
  bool prepared_ = false;
  Integer commandTimeout_ = 30;
};

class TADODataSet : public TCustomADODataSet {
  VCL_DECLARE_CLASS(TADODataSet, TCustomADODataSet)
public:
  explicit TADODataSet(TComponent* AOwner) : TCustomADODataSet(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);
};

class TADOQuery : public TCustomADODataSet {
  VCL_DECLARE_CLASS(TADOQuery, TCustomADODataSet)
public:
  explicit TADOQuery(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  // Changing the lines closes the query and re-reads its parameters.
  TStrings* GetSQL() const { return sql_.get(); }
  void SetSQL(TStrings* Value);
  Integer ExecSQL();
  // The rows the last ExecSQL changed.
  Integer GetRowsAffected() const { return rowsAffected_; }

private:
  void SQLChanged(TObject* Sender);
  std::unique_ptr<TStringList> sql_;
  Integer rowsAffected_ = 0;
};

class TADOCommand : public TComponent {
  VCL_DECLARE_CLASS(TADOCommand, TComponent)
public:
  using CreateArg = TComponent*;
  explicit TADOCommand(TComponent* AOwner);
  ~TADOCommand() override;
  static void DescribePublished(TPublishedInfo& P);
  TADOConnection* GetConnection() const { return connection_; }
  void SetConnection(TADOConnection* Value);
  const String& GetCommandText() const { return commandText_; }
  void SetCommandText(const String& Value);
  TCommandType GetCommandType() const { return commandType_; }
  void SetCommandType(TCommandType Value) { commandType_ = Value; }
  TParameters* GetParameters() const { return parameters_.get(); }
  // As for datasets.
  bool GetParamCheck() const { return paramCheck_; }
  void SetParamCheck(bool Value) { paramCheck_ = Value; }
  bool GetPrepared() const { return prepared_; }
  void SetPrepared(bool Value) { prepared_ = Value; }
  Integer GetCommandTimeout() const { return commandTimeout_; }
  void SetCommandTimeout(Integer Value) { commandTimeout_ = Value; }
  // Runs the command; returns the number of rows it changed.
  Integer Execute();

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TADOConnection* connection_ = nullptr;
  String commandText_;
  std::unique_ptr<TParameters> parameters_;
  TCommandType commandType_ = cmdText;
  bool paramCheck_ = true;
  bool prepared_ = false;
  Integer commandTimeout_ = 30;
};
