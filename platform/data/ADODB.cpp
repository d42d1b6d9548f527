#include "platform/classes/PublishedDescription.h"
#include "platform/data/ADODB.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "platform/data/SqlEngineInternal.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

using sqlengine::Cell;
using sqlengine::CellView;
using sqlengine::Statement;

VCL_IMPLEMENT_CLASS(TADOConnection)
VCL_IMPLEMENT_CLASS(TCustomADODataSet)
VCL_IMPLEMENT_CLASS(TADODataSet)
VCL_IMPLEMENT_CLASS(TADOQuery)
VCL_IMPLEMENT_CLASS(TADOCommand)
VCL_IMPLEMENT_CLASS(TParameter)
VCL_IMPLEMENT_CLASS(TParameters)

void RegisterDataClasses() {
  RegisterClasses({TStringField::StaticClass(),    TWideStringField::StaticClass(),   TGuidField::StaticClass(),
                   TSmallintField::StaticClass(),  TIntegerField::StaticClass(),      TWordField::StaticClass(),
                   TAutoIncField::StaticClass(),   TLargeintField::StaticClass(),     TFloatField::StaticClass(),
                   TCurrencyField::StaticClass(),  TBCDField::StaticClass(),          TFMTBCDField::StaticClass(),
                   TBooleanField::StaticClass(),   TDateTimeField::StaticClass(),     TDateField::StaticClass(),
                   TTimeField::StaticClass(),      TSQLTimeStampField::StaticClass(), TBlobField::StaticClass(),
                   TGraphicField::StaticClass(),   TMemoField::StaticClass(),         TWideMemoField::StaticClass(),
                   TBytesField::StaticClass(),     TVarBytesField::StaticClass(),     TVariantField::StaticClass(),
                   TAggregateField::StaticClass(), TDataSource::StaticClass(),        TADOConnection::StaticClass(),
                   TADOQuery::StaticClass(),       TADODataSet::StaticClass(),        TADOCommand::StaticClass()});
}

void TParameter::DescribePublished(TPublishedInfo& P) {
  P.Property("ParamType", &TParam::GetParamType, &TParam::SetParamType).Stored(false);  // Direction says it
  P.Property("Attributes", &TParameter::GetAttributes, &TParameter::SetAttributes).Default(TParameterAttributes{});
  P.Property("Direction", &TParameter::GetDirection, &TParameter::SetDirection).Default(pdInput);
}

namespace {

// The providers whose files this layer opens (with SQLite).
bool IsKnownProvider(const String& provider) {
  return AnsiSameText(provider, "Microsoft.Jet.OLEDB.4.0") || AnsiSameText(provider, "Microsoft.ACE.OLEDB.12.0");
}

String Unquote(String v) {
  v = Trim(v);
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
  return v;
}

// The value of one "Key=Value" part of a connection string ("" when absent).
String ConnectionProperty(const String& connectionString, const String& key) {
  size_t start = 0;
  while (start < connectionString.size()) {
    size_t end = start;
    char quote = 0;
    for (; end < connectionString.size(); ++end) {
      char c = connectionString[end];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'')
        quote = c;
      else if (c == ';')
        break;
    }
    String part = connectionString.substr(start, end - start);
    size_t eq = part.find('=');
    if (eq != String::npos && AnsiSameText(Trim(part.substr(0, eq)), key)) return Unquote(part.substr(eq + 1));
    start = end + 1;
  }
  return "";
}

// Binds the parameters of a statement: ":name" markers by name, '?' by position. Values go in
// by their type, converted to the storage conventions (dates as text, Booleans as 0/1).
void BindParameters(Statement& st, TParams* params) {
  for (int i = 1; i <= st.GetParamCount(); ++i) {
    String name = st.GetParamName(i);
    TParam* p = nullptr;
    if (name.size() > 1 && (name[0] == ':' || name[0] == '@' || name[0] == '$'))
      p = params->ParamByName(name.substr(1));
    else if (i <= params->GetCount())
      p = params->GetParam(i - 1);
    else
      DatabaseErrorFmt(DBMsg::ParameterNotFound, {IntToStr(i)});
    Cell value = sqlengine::CellFromVariant(p->GetValue());
    TFieldType type = VarType(p->GetValue()) == varDate ? ftDateTime : p->GetDataType();
    st.BindStored(i, CellView::Of(value), type, 4);
  }
}

Integer RunStatement(sqlengine::Database& db, const String& sql, TParams* params) {
  if (Trim(sql).empty()) DatabaseError(DBMsg::NoSQLStatement);
  Statement st(db, sql);
  if (params) BindParameters(st, params);
  bool changes = !st.IsReadOnly();
  while (st.Step()) {}
  return changes ? db.GetChanges() : 0;
}

// Whether a SELECT may be read with the rowid of its table: no DISTINCT, grouping or set
// operation anywhere outside quotes.
bool IsPlainSelect(const String& sql) {
  String upper = UpperCase(sql);
  bool first = true;
  for (size_t i = 0; i < upper.size();) {
    char c = upper[i];
    if (c == '\'' || c == '"' || c == '[' || c == '`') {
      size_t end = upper.find(c == '[' ? ']' : c, i + 1);
      i = end == String::npos ? upper.size() : end + 1;
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(c))) {
      size_t start = i;
      while (i < upper.size() && (std::isalnum(static_cast<unsigned char>(upper[i])) || upper[i] == '_')) ++i;
      String word = upper.substr(start, i - start);
      if (first && word != "SELECT") return false;
      first = false;
      if (word == "DISTINCT" || word == "GROUP" || word == "UNION" || word == "INTERSECT" || word == "EXCEPT" ||
          word == "HAVING")
        return false;
      continue;
    }
    ++i;
  }
  return !first;
}

// Puts the rowid in front of the selected columns.
String WithRowid(const String& sql) {
  size_t at = UpperCase(sql).find("SELECT");
  return sql.substr(0, at + 6) + " rowid AS \"velmora$rowid\"," + sql.substr(at + 6);
}

}  // namespace

// ---- TADOConnection -----------------------------------------------------------------------------

TADOConnection::TADOConnection(TComponent* AOwner) : TComponent(AOwner) {}

TADOConnection::~TADOConnection() {
  for (TCustomADODataSet* ds : std::vector<TCustomADODataSet*>(dataSets_)) ds->SetConnection(nullptr);
  db_.reset();
}

void TADOConnection::DescribePublished(TPublishedInfo& P) {
  using C = TADOConnection;
  P.Property("CommandTimeout", &C::GetCommandTimeout, &C::SetCommandTimeout).Default(30);
  P.Property("Connected", &C::GetConnected, &C::SetConnected).Default(false);
  P.Property("ConnectionString", &C::GetConnectionString, &C::SetConnectionString);
  P.Property("ConnectionTimeout", &C::GetConnectionTimeout, &C::SetConnectionTimeout).Default(15);
  P.Property("CursorLocation", &C::GetCursorLocation, &C::SetCursorLocation).Default(clUseClient);
  P.Property("DefaultDatabase", &C::GetDefaultDatabase, &C::SetDefaultDatabase);
  P.Property("IsolationLevel", &C::GetIsolationLevel, &C::SetIsolationLevel).Default(ilCursorStability);
  P.Property("KeepConnection", &C::GetKeepConnection, &C::SetKeepConnection).Default(true);
  P.Property("LoginPrompt", &C::GetLoginPrompt, &C::SetLoginPrompt).Default(true);
  P.Property("Mode", &C::GetMode, &C::SetMode).Default(cmUnknown);
  P.Property("Provider", &C::GetProvider, &C::SetProvider).Stored(&C::IsProviderStored);
  P.Event("BeforeConnect", &TADOConnection::GetBeforeConnect, &TADOConnection::SetBeforeConnect);
  P.Event("AfterConnect", &TADOConnection::GetAfterConnect, &TADOConnection::SetAfterConnect);
  P.Event("BeforeDisconnect", &TADOConnection::GetBeforeDisconnect, &TADOConnection::SetBeforeDisconnect);
  P.Event("AfterDisconnect", &TADOConnection::GetAfterDisconnect, &TADOConnection::SetAfterDisconnect);
}

void TADOConnection::SetConnectionString(const String& Value) {
  if (GetConnected()) DatabaseError("Operation is not allowed when the object is open");
  connectionString_ = Value;
}

String TADOConnection::GetProvider() const {
  String named = ConnectionProperty(connectionString_, "Provider");
  return named.empty() ? provider_ : named;
}

void TADOConnection::SetProvider(const String& Value) {
  if (GetConnected()) DatabaseError("Operation is not allowed when the object is open");
  provider_ = Value;
}

bool TADOConnection::IsProviderStored() const { return ConnectionProperty(connectionString_, "Provider").empty(); }

void TADOConnection::SetMode(TConnectMode Value) {
  if (GetConnected()) DatabaseError("Operation is not allowed when the object is open");
  mode_ = Value;
}

void TADOConnection::SetConnected(bool Value) {
  if (GetComponentState().Contains(csLoading)) {
    streamedConnected_ = Value;
    return;
  }
  if (Value)
    Open();
  else
    Close();
}

void TADOConnection::Loaded() {
  TComponent::Loaded();
  if (streamedConnected_) Open();
}

void TADOConnection::Open() {
  if (GetConnected()) return;
  if (beforeConnect_ && !lifeMarks_.CallOut([&] { beforeConnect_(this); })) return;
  if (Trim(connectionString_).empty()) DatabaseError(DBMsg::MissingConnection);
  String provider = GetProvider();
  if (!IsKnownProvider(provider)) DatabaseErrorFmt(DBMsg::UnknownProvider, {provider});
  String file = ConnectionProperty(connectionString_, "Data Source");
  if (file.empty()) DatabaseError("The connection string names no Data Source");
  db_ = std::make_unique<sqlengine::Database>(NativePath(file), std::max(0, commandTimeout_) * 1000);
  // Exclusive modes keep the file locked against other connections once it has been touched.
  if (mode_ == cmShareExclusive || mode_ == cmShareDenyWrite || mode_ == cmShareDenyRead)
    db_->Exec("PRAGMA locking_mode = EXCLUSIVE");
  transLevel_ = 0;
  if (afterConnect_) afterConnect_(this);
}

void TADOConnection::Close() {
  if (!GetConnected()) return;
  if (beforeDisconnect_ && !lifeMarks_.CallOut([&] { beforeDisconnect_(this); })) return;
  if (!CloseDataSets()) return;
  db_.reset();  // an open transaction is rolled back by the engine
  while (transLevel_ > 0) EndTransactionLevel(false);
  if (afterDisconnect_) afterDisconnect_(this);
}

bool TADOConnection::CloseDataSets() {
  for (size_t i = 0; i < dataSets_.size();) {
    TCustomADODataSet* ds = dataSets_[i];
    if (!lifeMarks_.CallOut([&] { ds->Close(); })) return false;
    // A handler that freed datasets shifted the list: it is walked again (a closed dataset stays
    // closed).
    i = i < dataSets_.size() && dataSets_[i] == ds ? i + 1 : 0;
  }
  return true;
}

sqlengine::Database& TADOConnection::GetDatabase() {
  // The reading or writing that needs the database cannot go on quietly once a handler of the
  // opening freed the connection.
  if (!lifeMarks_.CallOut([&] { Open(); })) Abort();
  return *db_;
}

bool TADOConnection::IsReadOnly() const { return db_ && db_->IsReadOnly(); }

void TADOConnection::BackupTo(const String& FileName, const std::vector<String>& RequiredTables) {
  sqlengine::Database& db = GetDatabase();
  const String target = NativePath(FileName);
  String temp;
  try {
    temp = GetTempFileName(ExtractFilePath(target), "." + ExtractFileName(target) + ".~");
  } catch (const EInOutError& e) {
    throw EDatabaseError("Cannot copy the database to '" + target + "': " + e.GetMessage());
  }
  // The engine deletes the copy's journal itself, unless the failure kept it from doing so.
  auto dropTemp = OnFailure([&] {
    DeleteFile(temp);
    DeleteFile(temp + "-journal");
  });
  // A new file is private to its maker; the copy is shared as the database is.
  struct stat source {};
  if (::stat(db.GetPath().c_str(), &source) == 0) ::chmod(temp.c_str(), source.st_mode & 07777);
  db.CopyTo(temp, RequiredTables);
  if (std::rename(temp.c_str(), target.c_str()) != 0)
    throw EDatabaseError("Cannot copy the database to '" + target + "': " + std::strerror(errno));
}

Integer TADOConnection::Execute(const String& commandText) { return RunStatement(GetDatabase(), commandText, nullptr); }

Integer TADOConnection::BeginTrans() {
  sqlengine::Database& db = GetDatabase();
  db.Exec(transLevel_ == 0 ? String("BEGIN IMMEDIATE") : "SAVEPOINT level" + IntToStr(transLevel_));
  return ++transLevel_;
}

// The level changes only once the engine did what was asked: a COMMIT refused by another
// connection's lock keeps the transaction, which the engine still holds, for a retry or a rollback.
void TADOConnection::CommitTrans() {
  if (transLevel_ == 0) DatabaseError("No transaction is active");
  const Integer below = transLevel_ - 1;
  auto lost = OnFailure([&] {
    // A write that failed (a full disk) may have made the engine roll the whole transaction back.
    while (transLevel_ > 0 && !db_->IsInTransaction()) EndTransactionLevel(false);
  });
  db_->Exec(below == 0 ? String("COMMIT") : "RELEASE level" + IntToStr(below));
  EndTransactionLevel(true);
}

void TADOConnection::RollbackTrans() {
  if (transLevel_ == 0) DatabaseError("No transaction is active");
  const Integer below = transLevel_ - 1;
  if (!db_->IsInTransaction()) {
    // The engine rolled everything back itself when a write failed: every level has ended.
    while (transLevel_ > 0) EndTransactionLevel(false);
    return;
  }
  EndTransactionLevel(false);
  if (below == 0)
    db_->Exec("ROLLBACK");
  else
    db_->Exec("ROLLBACK TO level" + IntToStr(below) + "; RELEASE level" + IntToStr(below));
}

void TADOConnection::EndTransactionLevel(bool Committed) {
  const Integer ended = transLevel_--;
  std::vector<TCustomADODataSet*> accepted;
  for (auto batch = writtenBatches_.begin(); batch != writtenBatches_.end();) {
    if (batch->level < ended) {
      ++batch;
    } else if (Committed && transLevel_ > 0) {
      (batch++)->level = transLevel_;
    } else {
      if (Committed)
        accepted.push_back(batch->dataSet);
      else
        batch->dataSet->DropWrittenBatch();
      batch = writtenBatches_.erase(batch);
    }
  }
  for (TCustomADODataSet* ds : accepted) ds->AcceptWrittenBatch();
}

void TADOConnection::AddWrittenBatch(TCustomADODataSet* DataSet) {
  if (transLevel_ == 0)
    DataSet->AcceptWrittenBatch();
  else
    writtenBatches_.push_back({DataSet, transLevel_});
}

void TADOConnection::ForgetWrittenBatch(TCustomADODataSet* DataSet) {
  std::erase_if(writtenBatches_, [&](const WrittenBatch& b) { return b.dataSet == DataSet; });
}

bool TADOConnection::IsInTransaction() const { return transLevel_ > 0; }

// ---- TCustomADODataSet --------------------------------------------------------------------------

struct TCustomADODataSet::FilledValue {
  size_t column;
  Cell value;
};

// The client copy changes only after the changes are in the database for good, so a failure
// keeps it as is: the new rows' keys and what the database put into their empty columns wait
// until then.
struct TCustomADODataSet::Written {
  struct Inserted {
    Integer record;
    Int64 rowid;
    size_t firstFilled, endFilled;  // its values in filled
  };
  std::vector<Inserted> inserted;
  std::vector<FilledValue> filled;
};

TCustomADODataSet::TCustomADODataSet(TComponent* AOwner)
    : TDataSet(AOwner), parameters_(std::make_unique<TParameters>(this)) {}

TCustomADODataSet::~TCustomADODataSet() { SetConnection(nullptr); }

void TCustomADODataSet::DescribePublished(TPublishedInfo& P) {
  using C = TCustomADODataSet;
  P.Property("CommandTimeout", &C::GetCommandTimeout, &C::SetCommandTimeout).Default(30);
  P.Property("Connection", &C::GetConnection, &C::SetConnection);
  P.Property("CursorLocation", &C::GetCursorLocation, &C::SetCursorLocation).Default(clUseClient);
  P.Property("CursorType", &C::GetCursorType, &C::SetCursorType).Default(ctKeyset);
  P.Property("DataSource", &C::GetDataSource, &C::SetDataSource);
  P.Property("EnableBCD", &C::GetEnableBCD, &C::SetEnableBCD).Default(true);
  P.Property("LockType", &C::GetLockType, &C::SetLockType).Default(ltOptimistic);
  P.Property("MaxRecords", &C::GetMaxRecords, &C::SetMaxRecords).Default(0);
  P.Property("ParamCheck", &C::GetParamCheck, &C::SetParamCheck).Default(true);
  P.Property("Parameters", &C::GetParameters);
  P.Property("Prepared", &C::GetPrepared, &C::SetPrepared).Default(false);
}

void TADODataSet::DescribePublished(TPublishedInfo& P) {
  using C = TADODataSet;
  P.Property("CommandText", &C::GetCommandText, &C::SetCommandText);
  P.Property("CommandType", &C::GetCommandType, &C::SetCommandType).Default(cmdText);
  P.Property("MasterFields", &C::GetMasterFields, &C::SetMasterFields);
  P.Property("MasterSource", &C::GetMasterSource, &C::SetMasterSource);
}

// ---- the parameter source -----------------------------------------------------------------------

class TCustomADODataSet::ParamSourceLink : public TDataLink {
public:
  explicit ParamSourceLink(TCustomADODataSet* detail) : detail_(detail) {}

protected:
  void ActiveChanged() override {
    if (GetActive()) detail_->ParamSourceChanged();
  }
  void RecordChanged(TField* field) override {
    if (!field || detail_->parameters_->FindParam(field->GetFieldName())) detail_->ParamSourceChanged();
  }

private:
  TCustomADODataSet* detail_;
};

TDataSource* TCustomADODataSet::GetDataSource() const { return paramLink_ ? paramLink_->GetDataSource() : nullptr; }

void TCustomADODataSet::SetDataSource(TDataSource* Value) {
  if (Value == GetDataSource()) return;
  if (Value && Value->IsLinkedTo(this)) DatabaseError(DBMsg::CircularDataLink);
  if (!paramLink_) paramLink_ = std::make_unique<ParamSourceLink>(this);
  paramLink_->SetDataSource(Value);
}

TDataSource* TCustomADODataSet::GetLinkedSource() const {
  TDataSource* source = GetDataSource();
  return source ? source : TDataSet::GetLinkedSource();
}

void TCustomADODataSet::ParamSourceChanged() {
  if (GetActive() && !GetComponentState().Contains(csDestroying)) Requery();
}

void TCustomADODataSet::TakeParamSourceValues() {
  TDataSet* source = paramLink_ ? paramLink_->GetDataSet() : nullptr;
  if (!source) return;
  for (Integer i = 0; i < parameters_->GetCount(); ++i) {
    TParam* p = parameters_->GetParam(i);
    if (TField* f = source->FindField(p->GetName())) {
      p->SetDataType(f->GetDataType());
      p->SetValue(f->GetAsVariant());
    }
  }
}

// A setting that closes the dataset goes no further once a close handler freed it.
bool TCustomADODataSet::CloseForChange() {
  if (!GetActive()) return true;
  // A dataset that goes closes without its events, as every dataset does: its handlers' owners
  // may be gone, and its fields are. Only what the connection holds of it is let go.
  if (GetComponentState().Contains(csDestroying)) {
    InternalClose();
    return true;
  }
  return CallOut([&] { Close(); });
}

void TCustomADODataSet::SetConnection(TADOConnection* Value) {
  if (Value == connection_ || !CloseForChange()) return;
  if (connection_) {
    auto& list = connection_->dataSets_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    connection_->RemoveFreeNotification(this);
  }
  connection_ = Value;
  if (Value) {
    Value->dataSets_.push_back(this);
    Value->FreeNotification(this);
  }
}

void TCustomADODataSet::Notification(TComponent* AComponent, TOperation Operation) {
  TDataSet::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == connection_) SetConnection(nullptr);
}

void TCustomADODataSet::SetCommandText(const String& Value) {
  if (!CloseForChange()) return;
  commandText_ = Value;
  if (commandType_ == cmdText && paramCheck_) parameters_->ParseSQL(Value, true);
}

void TCustomADODataSet::SetCommandType(TCommandType Value) {
  if (!CloseForChange()) return;
  commandType_ = Value;
}

void TCustomADODataSet::SetLockType(TADOLockType Value) {
  CheckInactive();
  lockType_ = Value;
  holdChanges_ = Value == ltBatchOptimistic;
}

bool TCustomADODataSet::CanModifyData() const { return lockType_ != ltReadOnly && !table_.empty() && !written_; }

String TCustomADODataSet::GetSelectText() const {
  if (commandType_ == cmdTable || commandType_ == cmdTableDirect)
    return "SELECT * FROM " + sqlengine::QuoteIdentifier(Trim(commandText_));
  if (commandType_ != cmdText && commandType_ != cmdUnknown)
    DatabaseError("This command type is not supported by the database engine");
  if (Trim(commandText_).empty()) DatabaseError(DBMsg::NoSQLStatement);
  return commandText_;
}

void TCustomADODataSet::InternalOpen() {
  if (!connection_) DatabaseError(DBMsg::MissingConnection);
  sqlengine::Database& db = connection_->GetDatabase();
  String sql = GetSelectText();
  auto st = std::make_unique<Statement>(db, sql);
  if (st->GetColumnCount() == 0 || !st->IsReadOnly()) DatabaseError(DBMsg::NoResultSet);
  // One table behind every column that has one: the rows can be written back by rowid.
  table_.clear();
  bool oneTable = true;
  for (int c = 0; c < st->GetColumnCount(); ++c) {
    String t = st->GetOriginTable(c);
    if (t.empty()) continue;
    if (table_.empty())
      table_ = t;
    else if (t != table_)
      oneTable = false;
  }
  if (!oneTable || !IsPlainSelect(sql)) table_.clear();
  bool withRowid = false;
  if (!table_.empty()) {
    try {
      auto keyed = std::make_unique<Statement>(db, WithRowid(sql));
      st = std::move(keyed);
      withRowid = true;
    } catch (const EDatabaseError&) {
      table_.clear();  // e.g. a join: the rowid is ambiguous, so the result stays read-only
    }
  }
  TakeParamSourceValues();
  BindParameters(*st, parameters_.get());
  DescribeColumns(*st, withRowid ? 1 : 0);
  LoadRows(*st, withRowid ? 1 : 0, withRowid);
}

void TCustomADODataSet::DescribeColumns(Statement& st, Integer first) {
  // A refresh may find other columns: the next insert sorts them anew.
  insert_ = nullptr;
  columns_.clear();
  writable_.clear();
  for (int c = first; c < st.GetColumnCount(); ++c) {
    Column col;
    String declared = st.GetDeclaredType(c);
    String table = st.GetOriginTable(c);
    if (!table_.empty() && table == table_) {
      col.origin = st.GetOriginColumn(c);
      col.quoted = sqlengine::QuoteIdentifier(col.origin);
      col.rowid = sqlengine::IsRowidColumn(connection_->GetDatabase(), table, col.origin);
      writable_.push_back(columns_.size());
    }
    bool autoInc = !col.origin.empty() &&
                   sqlengine::IsAutoIncrementColumn(connection_->GetDatabase(), table, col.origin, declared);
    sqlengine::ColumnType type = sqlengine::MapDeclaredType(declared, autoInc);
    if (type.type == ftBCD && !enableBCD_) type = {ftFloat, 0, 0, 0};
    String name = st.GetColumnName(c);
    for (int n = 1; fieldDefs_.IndexOf(name) >= 0; ++n) name = st.GetColumnName(c) + "_" + IntToStr(n);
    TFieldDef& def = fieldDefs_.Add(name, type.type, type.type == ftBCD ? type.scale : type.size);
    def.Precision = type.precision;
    def.ReadOnly = col.origin.empty() || type.type == ftAutoInc;
    if (!col.origin.empty()) def.Origin = table + "." + col.origin;
    col.type = type.type;
    col.scale = type.scale;
    columns_.push_back(col);
  }
}

void TCustomADODataSet::LoadRows(Statement& st, Integer first, bool withRowid) {
  Integer count = static_cast<Integer>(columns_.size());
  sqlengine::RowBuilder row(count);
  bool typesKnown = false;
  for (Integer loaded = 0; (maxRecords_ <= 0 || loaded < maxRecords_) && st.Step(); ++loaded) {
    if (!typesKnown) {
      // Computed columns have no declared type: their first value decides.
      for (Integer c = 0; c < count; ++c)
        if (fieldDefs_[c].DataType == ftUnknown) {
          sqlengine::ColumnType t = sqlengine::TypeOfValue(st.GetColumn(c + first).kind);
          fieldDefs_[c].DataType = columns_[c].type = t.type;
          fieldDefs_[c].Size = t.size;
        }
      typesKnown = true;
    }
    for (Integer c = 0; c < count; ++c) {
      CellView v = st.GetColumn(c + first);
      sqlengine::FromStorage(v, columns_[c].type);
      row.Add(v);
    }
    AddLoadedRecord(withRowid ? st.GetColumn(0).i : 0, row);
  }
  for (Integer c = 0; c < count; ++c)
    if (fieldDefs_[c].DataType == ftUnknown)
      fieldDefs_[c].DataType = columns_[c].type = ftWideString, fieldDefs_[c].Size = 255;
}

void TCustomADODataSet::InternalClose() {
  // Closed before its transaction ended: what the commit writes is read when it opens again.
  if (written_) connection_->ForgetWrittenBatch(this);
  written_.reset();
  insert_ = nullptr;
  statements_.clear();
  columns_.clear();
  writable_.clear();
}

Statement& TCustomADODataSet::WriteStatement(char kind, const std::vector<size_t>& columns,
                                             const std::function<String()>& sql) {
  // Every use ends with a reset (ResetOnExit), so a found statement is ready.
  for (KeptStatement& kept : statements_)
    if (kept.kind == kind && kept.columns == columns) return *kept.statement;
  auto made = std::make_unique<Statement>(connection_->GetDatabase(), sql());
  return *statements_.emplace_back(KeptStatement{kind, columns, std::move(made)}).statement;
}

namespace {
// Ends a statement's run when leaving the scope, so no read stays open between writes.
[[nodiscard]] auto ResetOnExit(Statement& st) {
  return Finally([&st] { st.Reset(); });
}
}  // namespace

String TCustomADODataSet::ColumnList(const std::vector<size_t>& columns, const char* suffix) const {
  String list;
  for (size_t c : columns) {
    if (!list.empty()) list += ", ";
    list += columns_[c].quoted;
    list += suffix;
  }
  return list;
}

// Reads the stored values of some columns of a row, in the client's form; false when the row is
// gone.
bool TCustomADODataSet::ReadStored(Int64 rowid, const std::vector<size_t>& columns, std::vector<Cell>& values) {
  Statement& st = WriteStatement('S', columns, [&] {
    return "SELECT " + ColumnList(columns, "") + " FROM " + sqlengine::QuoteIdentifier(table_) + " WHERE rowid = ?";
  });
  auto done = ResetOnExit(st);
  st.Bind(1, CellView::Int(rowid));
  if (!st.Step()) return false;
  values.resize(columns.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    CellView v = st.GetColumn(static_cast<int>(i));
    sqlengine::FromStorage(v, columns_[columns[i]].type);
    values[i] = v.ToCell();
  }
  return true;
}

namespace {
// The row to write is no longer the one read: another connection changed or deleted it.
[[noreturn]] void RowChanged() { throw EDatabaseRowChanged(DBMsg::RowNotLocated); }
}  // namespace

// Reads the stored row again and compares it with the values it had when this dataset read it.
void TCustomADODataSet::CheckRowUnchanged(Int64 rowid, const std::vector<Cell>& original) {
  std::vector<Cell> now;
  if (!ReadStored(rowid, writable_, now)) RowChanged();
  for (size_t i = 0; i < writable_.size(); ++i)
    if (!(now[i] == original[writable_[i]])) RowChanged();
}

void TCustomADODataSet::WriteUpdate(Int64 rowid, const std::vector<Cell>& original,
                                    const std::vector<CellView>& values) {
  std::vector<size_t> changed;
  for (size_t c = 0; c < columns_.size(); ++c)
    if (!columns_[c].origin.empty() && !(values[c] == CellView::Of(original[c]))) changed.push_back(c);
  if (changed.empty()) return;
  CheckRowUnchanged(rowid, original);
  Statement& st = WriteStatement('U', changed, [&] {
    return "UPDATE " + sqlengine::QuoteIdentifier(table_) + " SET " + ColumnList(changed, " = ?") + " WHERE rowid = ?";
  });
  auto done = ResetOnExit(st);
  int i = 1;
  for (size_t c : changed) st.BindStored(i++, values[c], columns_[c].type, columns_[c].scale);
  st.Bind(i, CellView::Int(rowid));
  while (st.Step()) {}
  if (connection_->GetDatabase().GetChanges() != 1) RowChanged();
}

// Whether values leave empty the same columns as the insert before: a batch of like rows keeps
// its insert and what it reads back.
bool TCustomADODataSet::LeavesEmptyAsBefore(const std::vector<CellView>& values) const {
  if (!insert_) return false;
  for (size_t i = 0; i < writable_.size(); ++i)
    if (values[writable_[i]].IsNull() != leftEmpty_[i]) return false;
  return true;
}

void TCustomADODataSet::PrepareInsert(const std::vector<CellView>& values) {
  given_.clear();
  left_.clear();
  readBack_.clear();
  leftEmpty_.clear();
  for (size_t c : writable_) {
    leftEmpty_.push_back(values[c].IsNull());
    (values[c].IsNull() ? left_ : given_).push_back(c);
  }
  for (size_t c : left_)
    if (!columns_[c].rowid) readBack_.push_back(c);
  insert_ = &WriteStatement('I', given_, [&] {
    String table = sqlengine::QuoteIdentifier(table_);
    if (given_.empty()) return "INSERT INTO " + table + " DEFAULT VALUES";
    String marks = "?";
    for (size_t i = 1; i < given_.size(); ++i) marks += ", ?";
    return "INSERT INTO " + table + " (" + ColumnList(given_, "") + ") VALUES (" + marks + ")";
  });
}

Int64 TCustomADODataSet::WriteInsert(const std::vector<CellView>& values, std::vector<FilledValue>& filled) {
  if (!LeavesEmptyAsBefore(values)) PrepareInsert(values);
  {
    auto done = ResetOnExit(*insert_);
    int i = 1;
    for (size_t c : given_) insert_->BindStored(i++, values[c], columns_[c].type, columns_[c].scale);
    while (insert_->Step()) {}
  }
  Int64 rowid = connection_->GetDatabase().GetLastInsertRowid();
  if (readBack_.empty()) return rowid;
  if (!ReadStored(rowid, readBack_, stored_)) DatabaseError(DBMsg::RowNotLocated);
  for (size_t i = 0; i < readBack_.size(); ++i) filled.push_back({readBack_[i], std::move(stored_[i])});
  return rowid;
}

const std::vector<CellView>& TCustomADODataSet::ViewsOf(const std::vector<Cell>& values) {
  views_.resize(values.size());
  for (size_t c = 0; c < values.size(); ++c) views_[c] = CellView::Of(values[c]);
  return views_;
}

const std::vector<CellView>& TCustomADODataSet::ViewsOf(const sqlengine::PackedRow& row) {
  int count = row.GetCount();
  views_.resize(count);
  for (int c = 0; c < count; ++c) views_[c] = row.Get(c);
  return views_;
}

void TCustomADODataSet::WriteDelete(Int64 rowid, const std::vector<Cell>& original) {
  CheckRowUnchanged(rowid, original);
  Statement& st =
      WriteStatement('D', {}, [&] { return "DELETE FROM " + sqlengine::QuoteIdentifier(table_) + " WHERE rowid = ?"; });
  auto done = ResetOnExit(st);
  st.Bind(1, CellView::Int(rowid));
  while (st.Step()) {}
  if (connection_->GetDatabase().GetChanges() != 1) RowChanged();
}

void TCustomADODataSet::InternalPost(Integer record, bool inserting, std::vector<Cell>& values) {
  sqlengine::WriteTransaction tx(connection_->GetDatabase());
  if (inserting) {
    std::vector<FilledValue> filled;
    Int64 rowid = WriteInsert(ViewsOf(values), filled);
    for (size_t c : writable_)
      if (columns_[c].rowid && values[c].IsNull()) values[c] = Cell::Int(rowid);
    for (FilledValue& f : filled) values[f.column] = std::move(f.value);
    SetRecordKey(record, rowid);
  } else {
    WriteUpdate(RecordKey(record), GetOriginalValues(record), ViewsOf(values));
  }
  tx.Commit();
}

void TCustomADODataSet::InternalDelete(Integer record) {
  if (holdChanges_) return;
  sqlengine::WriteTransaction tx(connection_->GetDatabase());
  WriteDelete(RecordKey(record), GetOriginalValues(record));
  tx.Commit();
}

void TCustomADODataSet::CheckNoWrittenBatch() const {
  if (written_) DatabaseError(DBMsg::BatchAwaitsCommit);
}

void TCustomADODataSet::UpdateBatch(TAffectRecords) {
  CheckActive();
  CheckNoWrittenBatch();
  if (!CheckBrowseMode()) return;
  std::vector<Integer> pending = GetPendingRecords();
  if (pending.empty()) return;
  auto written = std::make_unique<Written>();
  written->inserted.reserve(pending.size());
  {
    sqlengine::WriteTransaction tx(connection_->GetDatabase());
    for (Integer record : pending) {
      switch (GetRecordStatus(record)) {
        case usInserted: {
          size_t first = written->filled.size();
          Int64 rowid = WriteInsert(ViewsOf(GetPostedValues(record)), written->filled);
          written->inserted.push_back({record, rowid, first, written->filled.size()});
          break;
        }
        case usModified:
          WriteUpdate(RecordKey(record), GetOriginalValues(record), ViewsOf(GetPostedValues(record)));
          break;
        case usDeleted: WriteDelete(RecordKey(record), GetOriginalValues(record)); break;
        default: break;
      }
    }
    tx.Commit();
  }
  written_ = std::move(written);
  connection_->AddWrittenBatch(this);
}

void TCustomADODataSet::AcceptWrittenBatch() {
  const std::unique_ptr<Written> written = std::move(written_);
  for (const Written::Inserted& i : written->inserted) {
    SetRecordKey(i.record, i.rowid);
    for (size_t c : writable_)
      if (columns_[c].rowid && GetPostedValues(i.record).Get(c).IsNull())
        FillPostedValue(i.record, c, CellView::Int(i.rowid));
    for (size_t f = i.firstFilled; f < i.endFilled; ++f)
      FillPostedValue(i.record, written->filled[f].column, CellView::Of(written->filled[f].value));
  }
  AcceptPendingChanges();
  DataEvent(deDataSetChange, 0);
}

void TCustomADODataSet::DropWrittenBatch() { written_.reset(); }

void TCustomADODataSet::CancelBatch(TAffectRecords) {
  CheckActive();
  CheckNoWrittenBatch();
  DiscardPendingChanges();
}

void TCustomADODataSet::Requery() {
  if (!CheckBrowseMode()) return;
  if (!GetPendingRecords().empty()) DatabaseError(DBMsg::PendingChanges);
  if (!CallOut([&] { Close(); })) return;
  Open();
}

Integer TCustomADODataSet::ExecuteCommand() {
  if (!connection_) DatabaseError(DBMsg::MissingConnection);
  if (commandType_ == cmdTable || commandType_ == cmdTableDirect) DatabaseError(DBMsg::NoSQLStatement);
  return RunStatement(connection_->GetDatabase(), commandText_, parameters_.get());
}

// ---- TADOQuery ----------------------------------------------------------------------------------

TADOQuery::TADOQuery(TComponent* AOwner) : TCustomADODataSet(AOwner), sql_(std::make_unique<TStringList>()) {
  sql_->SetOnChange(TNotifyEvent::Bind<&TADOQuery::SQLChanged>(this));
}

void TADOQuery::DescribePublished(TPublishedInfo& P) { P.Property("SQL", &TADOQuery::GetSQL, &TADOQuery::SetSQL); }

void TADOQuery::SetSQL(TStrings* Value) { sql_->Assign(Value); }

void TADOQuery::SQLChanged(TObject*) {
  String text = sql_->GetText();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  SetCommandText(text);
}

Integer TADOQuery::ExecSQL() {
  rowsAffected_ = ExecuteCommand();
  return rowsAffected_;
}

// ---- TADOCommand --------------------------------------------------------------------------------

TADOCommand::TADOCommand(TComponent* AOwner) : TComponent(AOwner), parameters_(std::make_unique<TParameters>(this)) {}

TADOCommand::~TADOCommand() { SetConnection(nullptr); }

void TADOCommand::DescribePublished(TPublishedInfo& P) {
  using C = TADOCommand;
  P.Property("CommandText", &C::GetCommandText, &C::SetCommandText);
  P.Property("CommandTimeout", &C::GetCommandTimeout, &C::SetCommandTimeout).Default(30);
  P.Property("CommandType", &C::GetCommandType, &C::SetCommandType).Default(cmdText);
  P.Property("Connection", &C::GetConnection, &C::SetConnection);
  P.Property("ParamCheck", &C::GetParamCheck, &C::SetParamCheck).Default(true);
  P.Property("Parameters", &C::GetParameters);
  P.Property("Prepared", &C::GetPrepared, &C::SetPrepared).Default(false);
}

void TADOCommand::SetConnection(TADOConnection* Value) {
  if (connection_) connection_->RemoveFreeNotification(this);
  connection_ = Value;
  if (Value) Value->FreeNotification(this);
}

void TADOCommand::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == connection_) connection_ = nullptr;
}

void TADOCommand::SetCommandText(const String& Value) {
  commandText_ = Value;
  if (paramCheck_) parameters_->ParseSQL(Value, true);
}

Integer TADOCommand::Execute() {
  if (!connection_) DatabaseError(DBMsg::MissingConnection);
  return RunStatement(connection_->GetDatabase(), commandText_, parameters_.get());
}
