// ADO on SQLite: connections and their errors, storage conventions, parameters, immediate and
// batch updates, conflicts between two connections (two workstations on one file), locks.

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/testing/TempFiles.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/data/FaultyDisk.h"
#include "platform/testing/data/KilledWrites.h"
#include "tests/data/DataFixture.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>

#include <sys/stat.h>

namespace {

// A query that tells the bytes its records hold.
class TMeasuredQuery : public TADOQuery {
public:
  using TADOQuery::TADOQuery;
  using TDataSet::GetRecordBytes;
};

class ADOTest : public DataFixture {
protected:
  TMeasuredQuery* Measured(const String& sql, TADOLockType lock) {
    auto* q = Own(new TMeasuredQuery(nullptr));
    q->SetConnection(conn);
    q->SetLockType(lock);
    q->GetSQL()->SetText(sql);
    return q;
  }
  // A second workstation on the same file.
  TADOConnection* Second(Integer commandTimeout = 30) {
    auto* c = Own(new TADOConnection(nullptr));
    c->SetConnectionString(ConnectionString());
    c->SetCommandTimeout(commandTimeout);
    c->Open();
    return c;
  }
  TADOQuery* QueryOn(TADOConnection* c, const String& sql, TADOLockType lock = ltOptimistic) {
    TADOQuery* q = Query(sql, lock);
    q->SetConnection(c);
    return q;
  }
  String Stored(const String& sql) { return Db.Stored(sql); }
  // Gives the current record of a batch-optimistic query another code and writes the batch.
  void WriteCode(TADOQuery* q, const String& code) {
    q->Edit();
    q->FieldByName("code")->SetAsString(code);
    q->Post();
    q->UpdateBatch();
  }
};

struct OpenErrorCase {
  const char* connectionString;  // %s: the fixture's folder
  const char* message;           // expected start of the message
};

TEST_F(ADOTest, BadConnectionsGiveClearErrors) {
  String dir = std::filesystem::path(path_).parent_path().string();
  std::ofstream(dir + "/text.mdb") << "this is no database at all, just some text that is long enough";
  const OpenErrorCase cases[] = {
      {"Provider=SQLOLEDB.1;Data Source=%s/orders.mdb",
       "Provider cannot be found. It may not be properly installed: 'SQLOLEDB.1'"},
      {"", "Missing Connection or ConnectionString"},
      {"Provider=Microsoft.Jet.OLEDB.4.0", "The connection string names no Data Source"},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s/missing.mdb",
       "Cannot open database file '%s/missing.mdb': unable to open database file"},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s/text.mdb",
       "Cannot open database file '%s/text.mdb': file is not a database"},
  };
  for (const OpenErrorCase& c : cases) {
    auto fill = [&](String s) {
      for (size_t at; (at = s.find("%s")) != String::npos;) s.replace(at, 2, dir);
      return s;
    };
    TADOConnection other(nullptr);
    other.SetConnectionString(fill(c.connectionString));
    EXPECT_RAISES(other.Open(), EDatabaseError, fill(c.message)) << c.connectionString;
    EXPECT_FALSE(other.GetConnected());
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/missing.mdb"));  // never created by opening
}

TEST_F(ADOTest, WindowsPathsAreMapped) {
  String dir = std::filesystem::path(path_).parent_path().string();
  TADOConnection other(nullptr);
  other.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir + "\\orders.mdb");
  other.Open();
  EXPECT_EQ(other.Execute("INSERT INTO lines (code) VALUES ('W')"), 1);
}

TEST_F(ADOTest, MalformedStatementsReportTheEngineMessage) {
  TADOQuery* q = Query("selec * from lines");
  EXPECT_RAISES(q->Open(), EDatabaseError, "SQL error in \"selec * from lines\": near \"selec\": syntax error");
  EXPECT_FALSE(q->GetActive());
  EXPECT_RAISES(conn->Execute("select * from nowhere"), EDatabaseError,
                "SQL error in \"select * from nowhere\": no such table: nowhere");
  TADOQuery* change = Query("delete from lines");
  EXPECT_RAISES(change->Open(), EDatabaseError,  // must not run the deletion
                "CommandText does not return a result set");
  EXPECT_THROW(Query("")->Open(), EDatabaseError);
}

TEST_F(ADOTest, StorageConventions) {
  TADOQuery* q = Query("select * from lines");
  q->Open();
  q->Append();
  q->FieldByName("code")->SetAsString("S");
  q->FieldByName("sent")->SetAsDateTime(45000.75);  // 2023-03-15 18:00
  q->FieldByName("settled")->SetAsBoolean(true);
  q->FieldByName("price")->SetAsFloat(2.555);
  q->Post();
  EXPECT_EQ(Stored("select sent || ' ' || typeof(sent) from lines"), "2023-03-15 18:00:00 text");
  EXPECT_EQ(Stored("select settled || '' from lines"), "1");
  EXPECT_EQ(Stored("select price || ' ' || typeof(price) from lines"), "2.56 real");
  conn->Execute("UPDATE lines SET settled = 7");
  q->Close();
  q->Open();
  EXPECT_TRUE(q->FieldByName("settled")->GetAsBoolean());  // any non-zero reads as true
}

TEST_F(ADOTest, ParametersAreBoundNeverSpliced) {
  AddLines(5);
  TADOQuery* q = Query("select code from lines where name = :name or (sent >= :from and qty > :qty) order by id");
  ASSERT_EQ(q->GetParameters()->GetCount(), 3);
  q->GetParameters()->ParamByName("name")->SetValue("x' or '1'='1");
  q->GetParameters()->ParamByName("from")->SetAsDateTime(45357);  // 2024-03-06
  q->GetParameters()->ParamByName("qty")->SetValue(10);
  q->Open();
  std::vector<String> codes;
  for (; !q->GetEof(); q->Next()) codes.push_back(q->GetFields()[0]->GetAsString());
  EXPECT_EQ(codes, (std::vector<String>{"C5"}));  // sent 2024-03-06; C1 has qty 10
  EXPECT_RAISES(q->GetParameters()->ParamByName("nope"), EDatabaseError, "Parameter 'nope' not found");
  EXPECT_EQ(ParseParamNames("select ':a', [:b] from t where x = :c and y::int = 1 -- :d"), (std::vector<String>{"c"}));
}

TEST_F(ADOTest, CommandsReportRowsAffected) {
  AddLines(4);
  TADOCommand cmd(nullptr);
  cmd.SetConnection(conn);
  cmd.SetCommandText("UPDATE lines SET qty = :qty WHERE qty > :limit");
  cmd.GetParameters()->ParamByName("qty")->SetValue(1);
  cmd.GetParameters()->ParamByName("limit")->SetValue(20);
  EXPECT_EQ(cmd.Execute(), 2);
  TADOQuery* q = Query("DELETE FROM lines WHERE qty = 1");
  EXPECT_EQ(q->ExecSQL(), 2);
  EXPECT_EQ(conn->Execute("DELETE FROM lines"), 2);
}

TEST_F(ADOTest, TransactionsRollBack) {
  AddLines(1);
  EXPECT_EQ(conn->BeginTrans(), 1);
  conn->Execute("DELETE FROM lines");
  EXPECT_TRUE(conn->IsInTransaction());
  conn->RollbackTrans();
  EXPECT_FALSE(conn->IsInTransaction());
  EXPECT_EQ(Stored("select count(*) from lines"), "1");
  EXPECT_THROW(conn->CommitTrans(), EDatabaseError);
}

TEST_F(ADOTest, ReadOnlyResults) {
  AddLines(2);
  conn->Execute("CREATE TABLE heads (code TEXT(12), maker TEXT(20))");
  const char* readOnly[] = {"select distinct code from lines",
                            "select l.code, h.maker from lines l join heads h on h.code = l.code",
                            "select count(*) from lines"};
  for (const char* sql : readOnly) {
    TADOQuery* q = Query(sql);
    q->Open();
    EXPECT_FALSE(q->GetCanModify()) << sql;
    EXPECT_RAISES(q->Append(), EDatabaseError, "Cannot modify a read-only dataset") << sql;
  }
  TADOQuery* locked = Query("select * from lines", ltReadOnly);
  locked->Open();
  EXPECT_THROW(locked->Edit(), EDatabaseError);
}

TEST_F(ADOTest, ImmediateUpdatesAndDeletesGoByRowid) {
  conn->Execute("INSERT INTO lines (code, qty) VALUES ('A', 1), ('A', 1)");  // identical rows
  TADOQuery* q = Query("select code, qty from lines");
  q->Open();
  q->Next();
  q->Edit();
  q->FieldByName("qty")->SetAsFloat(2);
  q->Post();
  EXPECT_EQ(Stored("select qty from lines order by id"), "1|2");
  q->First();
  q->Delete();
  EXPECT_EQ(Stored("select qty from lines order by id"), "2");
}

// A whole number in a real column comes back from the insert as an integer; the record must
// still match the stored row when it is changed next.
TEST_F(ADOTest, InsertedRecordCanBeChangedAgain) {
  for (TADOLockType lock : {ltOptimistic, ltBatchOptimistic}) {
    conn->Execute("DELETE FROM lines");
    TADOQuery* q = Query("select * from lines", lock);
    q->Open();
    q->Append();
    q->FieldByName("code")->SetAsString("N");
    q->FieldByName("qty")->SetAsFloat(12);
    q->FieldByName("price")->SetAsFloat(3);
    q->Post();
    if (lock == ltBatchOptimistic) q->UpdateBatch();
    q->Edit();
    q->FieldByName("name")->SetAsString("Changed");
    q->Post();
    if (lock == ltBatchOptimistic) q->UpdateBatch();
    EXPECT_EQ(Stored("select name || '/' || qty from lines"), "Changed/12.0");
    q->Delete();
    if (lock == ltBatchOptimistic) q->UpdateBatch();
    EXPECT_EQ(Stored("select count(*) from lines"), "0");
  }
}

TEST_F(ADOTest, ConflictsBetweenTwoConnectionsAreRefused) {
  AddLines(2);
  TADOConnection* other = Second();
  TADOQuery* mine = Query("select * from lines order by id");
  mine->Open();
  EXPECT_EQ(other->Execute("UPDATE lines SET qty = 99 WHERE code = 'C1'"), 1);
  mine->Edit();
  mine->FieldByName("qty")->SetAsFloat(5);
  EXPECT_RAISES(mine->Post(), EDatabaseRowChanged, DBMsg::RowNotLocated);
  EXPECT_EQ(mine->GetState(), dsEdit);  // the edit is kept for the operator
  mine->Cancel();
  EXPECT_EQ(Stored("select qty from lines where code = 'C1'"), "99");
  other->Execute("DELETE FROM lines WHERE code = 'C2'");
  mine->Next();
  EXPECT_RAISES(mine->Delete(), EDatabaseRowChanged, DBMsg::RowNotLocated);
  // Changes of other columns are conflicts too; a fresh read resolves them.
  mine->Refresh();
  mine->First();
  mine->Edit();
  mine->FieldByName("qty")->SetAsFloat(5);
  mine->Post();
  EXPECT_EQ(Stored("select qty from lines where code = 'C1'"), "5");
}

TEST_F(ADOTest, BatchUpdateIsAllOrNothingAndKeepsPendingChanges) {
  AddLines(3);
  TADOQuery* q = Query("select * from lines order by id", ltBatchOptimistic);
  q->Open();
  q->Edit();
  q->FieldByName("qty")->SetAsFloat(111);
  q->Post();
  q->Next();
  q->Delete();
  q->Append();
  q->FieldByName("code")->SetAsString("NEW");
  q->Post();
  EXPECT_EQ(Stored("select count(*) || '/' || cast(sum(qty) as int) from lines"), "3/60");  // nothing written yet
  // Another workstation changes the row that is to be deleted: the whole batch fails.
  TADOConnection* other = Second();
  other->Execute("UPDATE lines SET name = 'changed' WHERE code = 'C2'");
  EXPECT_RAISES(q->UpdateBatch(), EDatabaseRowChanged, DBMsg::RowNotLocated);
  EXPECT_EQ(Stored("select count(*) || '/' || cast(sum(qty) as int) from lines"), "3/60");
  EXPECT_EQ(q->GetRecordCount(), 3);  // C1 (edited), C3, NEW: still pending
  EXPECT_THROW(q->Requery(), EDatabaseError);
  other->Execute("UPDATE lines SET name = 'Part 2' WHERE code = 'C2'");
  q->UpdateBatch();
  EXPECT_EQ(Stored("select code || ':' || ifnull(cast(qty as int), '') from lines order by id"), "C1:111|C3:30|NEW:");
  q->Last();
  EXPECT_GT(q->FieldByName("id")->GetAsInteger(), 3);  // the new row's identity was read back
  q->Edit();
  q->FieldByName("qty")->SetAsFloat(7);
  q->Post();
  q->CancelBatch();
  EXPECT_TRUE(q->FieldByName("qty")->IsNull());
}

// New records wait on the client as posted: a batch that fails leaves them so (no key, no
// defaults of rows that were rolled back), and the batch that succeeds shows what the database
// gave them.
TEST_F(ADOTest, BatchInsertsShowTheirKeysAndDefaultsOnlyOnceWritten) {
  TADOQuery* q = Query("select * from lines order by id", ltBatchOptimistic);
  q->Open();
  q->Append();
  q->FieldByName("code")->SetAsString("A");
  q->FieldByName("1st")->SetAsInteger(5);
  q->Post();
  q->Append();  // no code: the table refuses the row
  q->FieldByName("qty")->SetAsFloat(2);
  q->Post();
  auto shown = [&] {
    String rows;
    for (q->First(); !q->GetEof(); q->Next())
      rows += q->FieldByName("id")->GetAsString() + ":" + q->FieldByName("code")->GetAsString() + ":" +
              q->FieldByName("1st")->GetAsString() + "|";
    return rows;
  };
  EXPECT_RAISES_CONTAINING(q->UpdateBatch(), EDatabaseError, "NOT NULL constraint failed: lines.code");
  EXPECT_EQ(Stored("select count(*) from lines"), "0");
  EXPECT_EQ(shown(), ":A:5|::|");
  EXPECT_EQ(q->GetUpdateStatus(), usInserted);
  q->Edit();
  q->FieldByName("code")->SetAsString("B");
  q->Post();
  q->UpdateBatch();
  EXPECT_EQ(Stored("select id || ':' || code || ':' || [1st] from lines order by id"), "1:A:5|2:B:0");
  EXPECT_EQ(shown(), "1:A:5|2:B:0|");
  EXPECT_EQ(q->GetUpdateStatus(), usUnmodified);
}

// One prepared insert writes every row of a batch: each row stores its own date and price.
TEST_F(ADOTest, EachRowOfABatchStoresItsOwnValues) {
  TADOQuery* q = Query("select * from lines", ltBatchOptimistic);
  q->Open();
  const double dates[] = {45000.75, 45356.5, 1.0, EncodeDateTime(105, 1, 9, 23, 59, 59, 0)};
  for (int i = 0; i < 4; ++i) {
    q->Append();
    q->FieldByName("code")->SetAsString("D" + std::to_string(i));
    q->FieldByName("sent")->SetAsDateTime(dates[i]);
    q->FieldByName("price")->SetAsFloat(i + 0.125);
    q->Post();
  }
  q->UpdateBatch();
  EXPECT_EQ(Stored("select code || ' ' || sent || ' ' || price from lines order by id"),
            "D0 2023-03-15 18:00:00 0.13|D1 2024-03-05 12:00:00 1.13|D2 1899-12-31 00:00:00 2.13|"
            "D3 0105-01-09 23:59:59 3.13");
}

// A default the database gives a new record of a batch may be longer than the room the record
// kept for it: the record is packed again, and shows it once written.
TEST_F(ADOTest, BatchInsertsShowLongDefaultsOnceWritten) {
  conn->Execute("CREATE TABLE tagged (id INTEGER PRIMARY KEY, code TEXT, tag TEXT DEFAULT 'fresh from the database')");
  TADOQuery* q = Query("select * from tagged order by id", ltBatchOptimistic);
  q->Open();
  for (const char* code : {"A", "B"}) {
    q->Append();
    q->FieldByName("code")->SetAsString(code);
    if (String(code) == "B") q->FieldByName("tag")->SetAsString("mine");
    q->Post();
  }
  q->UpdateBatch();
  String rows;
  for (q->First(); !q->GetEof(); q->Next())
    rows += q->FieldByName("id")->GetAsString() + ":" + q->FieldByName("code")->GetAsString() + ":" +
            q->FieldByName("tag")->GetAsString() + "|";
  EXPECT_EQ(rows, "1:A:fresh from the database|2:B:mine|");
  // The records hold what the table holds: a change is written without a conflict.
  q->First();
  WriteCode(q, "A2");
  EXPECT_EQ(Stored("select code || ':' || tag from tagged order by id"), "A2:fresh from the database|B:mine");
}

// A refresh may find a new column: the next batch insert reads back its default, so that the
// record matches the table when it is changed next.
TEST_F(ADOTest, ABatchInsertAfterARefreshKnowsTheNewColumns) {
  TADOQuery* q = Query("select * from lines order by id", ltBatchOptimistic);
  q->Open();
  auto add = [&](const char* code) {
    q->Append();
    q->FieldByName("code")->SetAsString(code);
    q->Post();
    q->UpdateBatch();
  };
  add("A");
  conn->Execute("ALTER TABLE lines ADD COLUMN grade TEXT DEFAULT 'G'");
  q->Refresh();
  add("B");
  q->Last();
  WriteCode(q, "B2");
  EXPECT_EQ(Stored("select code || grade from lines order by id"), "AG|B2G");
}

// A deleted record leaves its room to the next record of its size, which shows only its own
// values; the records around it keep theirs.
TEST_F(ADOTest, ARecordInTheRoomOfADeletedOneShowsOnlyItsOwnValues) {
  AddLines(3);
  TADOQuery* q = Query("select * from lines order by id");
  q->Open();
  q->Delete();
  q->Append();
  q->FieldByName("code")->SetAsString("C9");
  q->FieldByName("name")->SetAsString("Part 9");
  q->FieldByName("qty")->SetAsFloat(90);
  q->FieldByName("price")->SetAsFloat(9.5);
  q->FieldByName("sent")->SetAsDateTime(EncodeDateTime(2024, 3, 9, 8, 30, 0, 0));
  q->FieldByName("settled")->SetAsBoolean(true);
  q->Post();
  auto rows = [](TDataSet* d) {
    String out;
    for (d->First(); !d->GetEof(); d->Next())
      for (const char* name : {"id", "code", "name", "qty", "price", "sent", "settled", "note", "1st"})
        out += d->FieldByName(name)->GetAsString() + (String(name) == "1st" ? "|" : ",");
    return out;
  };
  TADOQuery* fresh = Query("select * from lines order by id");
  fresh->Open();
  EXPECT_EQ(rows(q), rows(fresh));
  q->Last();
  EXPECT_EQ(q->FieldByName("code")->GetAsString() + "," + q->FieldByName("name")->GetAsString() + "," +
                q->FieldByName("qty")->GetAsString() + "," + q->FieldByName("price")->GetAsString() + "," +
                q->FieldByName("note")->GetAsString() + "," + q->FieldByName("1st")->GetAsString(),
            "C9,Part 9,90,9.5,,0");
  EXPECT_EQ(q->GetRecordCount(), 3);
}

// Rows hold texts of every length beside numbers and empty cells: short rows and rows past 64 KB,
// texts around the lengths that take one, two and three bytes to write. Each reads back as it was
// stored, after a batch insert of a long row has shown its key, and after a long row was changed.
TEST_F(ADOTest, RowsOfEveryLengthReadBackWhatWasStored) {
  conn->Execute("CREATE TABLE texts (id INTEGER PRIMARY KEY, a INTEGER, t MEMO, b DOUBLE, u MEMO)");
  const size_t lengths[] = {0, 1, 127, 128, 16383, 16384, 70000};
  auto text = [](size_t n, char c) { return String(n, c); };
  auto value = [](const String& t) { return t.empty() ? String("NULL") : "'" + t + "'"; };
  for (size_t i = 0; i < std::size(lengths); ++i)
    conn->Execute("INSERT INTO texts (a, t, b, u) VALUES (" + std::to_string(i) + ", " + value(text(lengths[i], 't')) +
                  ", " + std::to_string(i) + ".5, " + value(text(lengths[std::size(lengths) - 1 - i], 'u')) + ")");
  TADOQuery* q = Query("select * from texts order by id", ltBatchOptimistic);
  q->Open();
  q->Append();
  q->FieldByName("a")->SetAsInteger(7);
  q->FieldByName("t")->SetAsString(text(70000, 'n'));
  q->Post();
  q->UpdateBatch();
  EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 8) << "the key written into the long row";
  q->First();
  q->Edit();
  q->FieldByName("u")->SetAsString(text(65600, 'e'));
  q->Post();
  q->UpdateBatch();
  auto rows = [&](TDataSet* d) {
    std::vector<String> out;
    for (d->First(); !d->GetEof(); d->Next()) {
      String row;
      for (const char* name : {"id", "a", "t", "b", "u"}) {
        const String v = d->FieldByName(name)->GetAsString();
        row += (v.size() > 20 ? std::to_string(v.size()) + "x" + v.substr(0, 1) : v) + ",";
      }
      out.push_back(row);
    }
    return out;
  };
  const std::vector<String> expected = {"1,0,,0.5,70000xu,",    "2,1,t,1.5,16384xu,",     "3,2,127xt,2.5,16383xu,",
                                        "4,3,128xt,3.5,128xu,", "5,4,16383xt,4.5,127xu,", "6,5,16384xt,5.5,u,",
                                        "7,6,70000xt,6.5,,",    "8,7,70000xn,,,"};
  EXPECT_EQ(rows(q), (std::vector<String>{"1,0,,0.5,65600xe,", expected[1], expected[2], expected[3], expected[4],
                                          expected[5], expected[6], expected[7]}));
  TADOQuery* fresh = Query("select * from texts order by id");
  fresh->Open();
  EXPECT_EQ(rows(fresh), rows(q));
}

// Edited over and over (held changes replaced, written and accepted, a held deletion brought
// back), a dataset holds little more than its rows: the rooms of replaced rows are reused, and
// the live rows move together once too much lies free.
TEST_F(ADOTest, ADataSetEditedOverAndOverStaysNearTheSizeOfItsRows) {
  AddLines(10);
  TMeasuredQuery* q = Measured("select * from lines order by id", ltBatchOptimistic);
  q->Open();
  TField* note = q->FieldByName("note");
  // Notes of ever other lengths, so that few rooms given back fit the next row exactly.
  auto text = [](int i) { return String((i * 37) % 8000, static_cast<char>('a' + i % 26)); };
  size_t most = 0;
  auto edit = [&](int i, Integer recNo) {
    q->SetRecNo(recNo);
    q->Edit();
    note->SetAsString(text(i));
    q->Post();
    most = std::max(most, q->GetRecordBytes());
  };
  for (int i = 0; i < 50000; ++i) {
    edit(i, 1 + i % 10);
    if (i % 1000 == 999) q->UpdateBatch();
  }
  q->First();
  q->Delete();
  for (int i = 50000; i < 100000; ++i) edit(i, 1 + i % 9);
  EXPECT_LT(most, size_t{1} << 20);
  q->CancelBatch();
  ASSERT_EQ(q->GetRecordCount(), 10);
  String lengths, expected;
  for (q->First(); !q->GetEof(); q->Next()) {
    lengths += std::to_string(note->GetAsString().size()) + "|";
    expected += std::to_string(text(49990 + q->GetRecNo() - 1).size()) + "|";
  }
  EXPECT_EQ(lengths, expected);
  EXPECT_EQ(Stored("select length(note) from lines order by id"), expected.substr(0, expected.size() - 1));
  q->First();
  EXPECT_EQ(note->GetAsString(), text(49990));
}

TEST_F(ADOTest, ALockedFileFailsAfterTheBusyWait) {
  AddLines(1);
  TADOConnection* other = Second();
  other->BeginTrans();
  other->Execute("UPDATE lines SET qty = 2");
  conn->SetCommandTimeout(1);
  conn->Close();
  TADOQuery* q = Query("select * from lines");
  q->Open();
  q->Edit();
  q->FieldByName("qty")->SetAsFloat(3);
  EXPECT_RAISES(q->Post(), EDatabaseLocked,
                "The database file '" + path_ + "' is locked by another connection (database is locked)");
  other->CommitTrans();
  q->Cancel();
  q->Refresh();
  EXPECT_EQ(q->FieldByName("qty")->GetAsFloat(), 2);
}

// Another workstation reading the file keeps a COMMIT from taking it. Every statement waits 0 s for
// a lock, so the refusal comes at once.
class RefusedCommitTest : public ADOTest {
protected:
  void SetUp() override {
    AddLines(1);
    conn->Close();
    conn->SetCommandTimeout(0);
    reader_ = Second();
  }
  void StartReading() {
    reader_->Execute("BEGIN");
    reader_->Execute("SELECT count(*) FROM lines");
  }
  void StopReading() { reader_->Execute("COMMIT"); }
  String StoredQty() { return Stored("select cast(qty as int) from lines where code = 'C1'"); }

private:
  TADOConnection* reader_ = nullptr;
};

TEST_F(RefusedCommitTest, TheTransactionStaysToBeCommittedAgainOrRolledBack) {
  StartReading();
  conn->BeginTrans();
  conn->Execute("UPDATE lines SET qty = 5");
  EXPECT_RAISES_CONTAINING(conn->CommitTrans(), EDatabaseError, "is locked by another connection");
  EXPECT_TRUE(conn->IsInTransaction());
  StopReading();
  conn->CommitTrans();
  EXPECT_FALSE(conn->IsInTransaction());
  EXPECT_EQ(StoredQty(), "5");

  StartReading();
  conn->BeginTrans();
  conn->Execute("UPDATE lines SET qty = 7");
  EXPECT_THROW(conn->CommitTrans(), EDatabaseError);
  conn->RollbackTrans();
  EXPECT_FALSE(conn->IsInTransaction());
  StopReading();
  EXPECT_EQ(StoredQty(), "5");
  EXPECT_EQ(conn->BeginTrans(), 1) << "a new transaction starts";
  conn->Execute("UPDATE lines SET qty = 8");
  conn->CommitTrans();
  EXPECT_EQ(StoredQty(), "8");
}

// A batch written inside a transaction is the client's saved state only once the outermost
// transaction committed: until then, after a rollback and after a refused commit, its rows stay
// pending, and the next batch writes them all.
TEST_F(RefusedCommitTest, ABatchStaysPendingUntilItsOutermostTransactionCommits) {
  TADOQuery* q = Query("select * from lines order by id", ltBatchOptimistic);
  q->Open();
  for (const char* code : {"A", "B", "C"}) {
    q->Append();
    q->FieldByName("code")->SetAsString(code);
    q->Post();
  }
  StartReading();
  conn->BeginTrans();
  q->UpdateBatch();
  EXPECT_EQ(q->GetUpdateStatus(), usInserted) << "written, not committed";
  EXPECT_RAISES(q->CancelBatch(), EDatabaseError, DBMsg::BatchAwaitsCommit);
  EXPECT_RAISES(q->UpdateBatch(), EDatabaseError, DBMsg::BatchAwaitsCommit);
  EXPECT_RAISES(q->Edit(), EDatabaseError, DBMsg::DataSetReadOnly);
  EXPECT_THROW(conn->CommitTrans(), EDatabaseError);
  conn->RollbackTrans();
  StopReading();
  EXPECT_EQ(Stored("select count(*) from lines"), "1");
  EXPECT_EQ(q->GetUpdateStatus(), usInserted);
  EXPECT_TRUE(q->FieldByName("id")->IsNull());

  conn->BeginTrans();
  conn->BeginTrans();
  q->UpdateBatch();
  conn->CommitTrans();  // the inner level: the outer one may still roll it back
  EXPECT_EQ(q->GetUpdateStatus(), usInserted);
  conn->RollbackTrans();
  EXPECT_EQ(Stored("select count(*) from lines"), "1");

  conn->BeginTrans();
  q->UpdateBatch();
  conn->CommitTrans();
  EXPECT_EQ(Stored("select group_concat(id || code, ',') from lines"), "1C1,2A,3B,4C");
  EXPECT_EQ(q->GetUpdateStatus(), usUnmodified);
  EXPECT_EQ(q->FieldByName("id")->GetAsInteger(), 4);
  q->Edit();
  q->FieldByName("code")->SetAsString("D");
  q->Post();
  q->UpdateBatch();  // outside a transaction: saved at once
  EXPECT_EQ(q->GetUpdateStatus(), usUnmodified);
  EXPECT_EQ(Stored("select code from lines where id = 4"), "D");
}

// What a copy holds: "code=qty" of every line, by id.
String LinesIn(TOrdersDatabase& db, const String& file) {
  TADOQuery* q = db.Query("select code, qty from lines order by id", ltReadOnly, db.Connect(file));
  q->Open();
  String rows;
  for (; !q->GetEof(); q->Next())
    rows += q->GetFields()[0]->GetAsString() + "=" + q->GetFields()[1]->GetAsString() + "|";
  return rows;
}

TEST_F(ADOTest, BackupCopiesTheCommittedStateWhileAnotherConnectionWrites) {
  AddLines(2);
  const String copy = Db.GetFolder().Path("copy.bak");
  TADOConnection* writer = Second();
  writer->BeginTrans();
  writer->Execute("UPDATE lines SET qty = 99 WHERE id = 1");
  writer->Execute("INSERT INTO lines (code) VALUES ('C3')");
  conn->BackupTo(copy);
  EXPECT_EQ(LinesIn(Db, copy), "C1=10|C2=20|");
  writer->CommitTrans();

  conn->BackupTo(copy);  // replaces the earlier copy
  EXPECT_EQ(LinesIn(Db, copy), "C1=99|C2=20|C3=|");
  EXPECT_EQ(ListFiles(Db.GetFolder().GetDir(), "*"), (std::vector<String>{"copy.bak", "orders.mdb"}));
}

TEST_F(ADOTest, AFailedBackupLeavesTheEarlierCopyAndNoPartialFile) {
  AddLines(1);
  const String copy = Db.GetFolder().Path("copy.bak");
  conn->Close();
  conn->SetCommandTimeout(1);
  conn->BackupTo(copy);
  // Another workstation keeps the file locked for writing: the copy cannot be read.
  TADOConnection* writer = Second();
  writer->Execute("PRAGMA locking_mode = EXCLUSIVE");
  writer->Execute("UPDATE lines SET qty = 2");
  EXPECT_RAISES_CONTAINING(conn->BackupTo(copy), EDatabaseLocked, "is locked by another connection");
  writer->Close();
  EXPECT_EQ(LinesIn(Db, copy), "C1=10|");
  EXPECT_EQ(ListFiles(Db.GetFolder().GetDir(), "*"), (std::vector<String>{"copy.bak", "orders.mdb"}));

  EXPECT_RAISES_CONTAINING(conn->BackupTo(Db.GetFolder().Path("missing/copy.bak")), EDatabaseError,
                           "Cannot copy the database to '" + Db.GetFolder().Path("missing/copy.bak") + "'");
}

// A database file emptied (or replaced by an empty database) under the connection copies as a
// sound database of no tables: asked for the tables the database must hold, the copy fails as
// damaged and the earlier copy stays.
TEST_F(ADOTest, ABackupLackingTheRequiredTablesFailsAsDamagedAndKeepsTheEarlierCopy) {
  AddLines(2);
  const String copy = Db.GetFolder().Path("copy.bak");
  conn->BackupTo(copy, {"lines"});
  const std::string earlier = ReadBytes(copy);
  struct Case {
    const char* name;
    std::function<void()> lose;
  };
  const Case cases[] = {
      {"tables dropped", [&] { Second()->Execute("DROP TABLE lines"); }},
      {"emptied", [&] { WriteBytes(Db.GetFileName(), ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.lose();
    EXPECT_RAISES_CONTAINING(conn->BackupTo(copy, {"lines"}), EDatabaseDamaged, "it holds no table 'lines'");
    EXPECT_EQ(ReadBytes(copy), earlier);
    EXPECT_EQ(ListFiles(Db.GetFolder().GetDir(), "*"), (std::vector<String>{"copy.bak", "orders.mdb"}));
  }
}

// Whoever may read the database may read its copies: the copy takes the file's permissions,
// not those of a private new file.
TEST_F(ADOTest, ABackupTakesTheDatabaseFilesPermissions) {
  AddLines(1);
  const String copy = Db.GetFolder().Path("copy.bak");
  for (mode_t mode : {mode_t(0664), mode_t(0640), mode_t(0600)}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(Db.GetFileName().c_str(), mode), 0);
    conn->BackupTo(copy);
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
}

// A disk that fails part way through the copy (full, or failing outright) and then cannot even
// delete the engine's journal, at every point up to the first copy that completes: each failed
// copy leaves the earlier one as it was and nothing of its own in the folder.
TEST_F(ADOTest, ABackupOntoAFailingDiskLeavesNothingOfItsOwnBehind) {
  AddLines(40);
  const String copy = Db.GetFolder().Path("copy.bak");
  const std::vector<String> files = {"copy.bak", "orders.mdb"};
  for (TFaultyDisk::TWriteFault fault : {TFaultyDisk::wfFull, TFaultyDisk::wfIoError}) {
    SCOPED_TRACE(fault == TFaultyDisk::wfFull ? "disk full" : "I/O error");
    conn->Execute("UPDATE lines SET qty = 0");
    conn->BackupTo(copy);
    const std::string earlier = ReadBytes(copy);
    conn->Execute("UPDATE lines SET qty = id");
    int64_t budget = 0;
    {
      TFaultyDisk disk;
      for (;; budget += 512) {
        disk.FailWritesAfter(budget, fault, TFaultyDisk::dfFailing);
        try {
          conn->BackupTo(copy);
          break;
        } catch (const EDatabaseError&) {}
        disk.Heal();
        ASSERT_EQ(ListFiles(Db.GetFolder().GetDir(), "*"), files) << budget;
        ASSERT_EQ(ReadBytes(copy), earlier) << budget;
      }
    }
    EXPECT_GT(budget, 0);
    EXPECT_EQ(LinesIn(Db, copy).substr(0, 15), "C1=1|C2=2|C3=3|");
    EXPECT_EQ(ListFiles(Db.GetFolder().GetDir(), "*"), files);
  }
}

// The program killed at any write of a transaction: started again, it finds the transaction whole
// or not at all, at every write the disk counts (those of the journal and of its deletion too).
TEST_F(ADOTest, AProgramKilledAtAnyWriteOfATransactionFindsItWholeOrNotAtAll) {
  AddLines(3);
  // What the file holds, read as the program started again reads it: on a connection of its own.
  auto storedAfterRestart = [&](const String& Sql) {
    TADOConnection restarted(nullptr);
    restarted.SetConnectionString(ConnectionString());
    TADOQuery query(nullptr);
    query.SetConnection(&restarted);
    query.GetSQL()->SetText(Sql);
    query.Open();
    return query.GetFields()[0]->GetAsString();
  };
  const String lines = "select group_concat(code || '=' || ifnull(qty, ''), '|') from lines";
  const String before = Stored(lines), after = "C1=11.0|C2=21.0|C3=31.0|C4=";
  conn->Close();
  const std::string file = ReadBytes(path_);
  TFaultyDisk disk;
  conn->Open();
  std::vector<String> found;
  const int64_t writes = KillAtEveryWrite(
      disk,
      [&] {
        conn->BeginTrans();
        conn->Execute("UPDATE lines SET qty = qty + 1");
        conn->Execute("INSERT INTO lines (code) VALUES ('C4')");
        conn->CommitTrans();
      },
      [&](int64_t Killed) {
        EXPECT_EQ(storedAfterRestart("select * from pragma_integrity_check"), "ok") << Killed;
        found.push_back(std::to_string(Killed) + ":" + storedAfterRestart(lines));
        DeleteFile(path_ + "-journal");
        WriteBytes(path_, file);
      });
  ASSERT_GE(writes, 4) << "the journal, the file, the journal's deletion";
  ASSERT_EQ(found.size(), size_t(writes + 1));
  EXPECT_EQ(found.front(), "0:" + after);
  EXPECT_EQ(found[1], "1:" + before);
  EXPECT_EQ(found.back(), std::to_string(writes) + ":" + before) << "killed as the journal was to go";
  for (const String& f : found) EXPECT_TRUE(f.ends_with(":" + before) || f.ends_with(":" + after)) << f;
  EXPECT_EQ(Stored(lines), before);
}

// Each way the engine fails raises the error of its cause, so that the program can say why in the
// operator's words: the class, with the engine's own text in the message. A damaged file gives no
// backup (it would replace a sound one), and no failed backup leaves a file behind.
TEST_F(ADOTest, EachFailureOfTheEngineRaisesTheErrorOfItsCause) {
  AddLines(300);
  const String copy = Db.GetFolder().Path("copy.bak");
  const String damaged = Db.GetFolder().Path("damaged.mdb");
  {
    std::string bytes = ReadBytes(path_);
    std::fill(bytes.begin() + 2 * 4096, bytes.end() - 100, '\x5A');
    WriteBytes(damaged, bytes);
  }
  WriteBytes(Db.GetFolder().Path("text.mdb"), "this is no database at all, just some text that is long enough");
  TFaultyDisk disk;
  conn->Close();
  conn->SetCommandTimeout(0);
  TADOConnection* other = Second();
  auto update = [&] { conn->Execute("UPDATE lines SET qty = qty + 1"); };
  struct Case {
    const char* what;
    std::function<void()> fault;
    std::function<void()> action;
    const char* error;   // the class raised
    const char* engine;  // part of the engine's text it keeps
  };
  const Case cases[] = {
      {"another workstation writing", [&] { other->BeginTrans(), other->Execute("UPDATE lines SET qty = 0"); }, update,
       "EDatabaseLocked", "database is locked"},
      {"commit refused", [&] { disk.RefuseCommits(); }, update, "EDatabaseLocked", "database is locked"},
      {"disk full", [&] { disk.FailWritesAfter(0, TFaultyDisk::wfFull); }, update, "EDatabaseFull",
       "database or disk is full"},
      {"I/O error", [&] { disk.FailWritesAfter(0, TFaultyDisk::wfIoError); }, update, "EDatabaseIOError",
       "disk I/O error"},
      {"backup onto a full disk", [&] { disk.FailWritesAfter(0, TFaultyDisk::wfFull); }, [&] { conn->BackupTo(copy); },
       "EDatabaseFull", "database or disk is full"},
      {"damaged file", [] {},
       [&] { Db.Query("select sum(length(name)) from lines", ltReadOnly, Db.Connect(damaged))->Open(); },
       "EDatabaseDamaged", "malformed"},
      {"no database", [] {}, [&] { Db.Connect(Db.GetFolder().Path("text.mdb")); }, "EDatabaseDamaged",
       "file is not a database"},
      {"backup of a damaged file", [] {}, [&] { Db.Connect(damaged)->BackupTo(copy); }, "EDatabaseDamaged",
       "the database is damaged"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.fault();
    try {
      k.action();
      ADD_FAILURE() << "nothing raised";
    } catch (const EDatabaseError& e) {
      EXPECT_STREQ(e.ClassName(), k.error) << e.GetMessage();
      EXPECT_NE(e.GetMessage().find(k.engine), String::npos) << e.GetMessage();
    }
    disk.Heal();
    if (other->IsInTransaction()) other->RollbackTrans();
  }
  EXPECT_EQ(Stored("select sum(qty) from lines"), Stored("select sum(10 * id) from lines"));
  EXPECT_EQ(ListFiles(Db.GetFolder().GetDir(), "*"), (std::vector<String>{"damaged.mdb", "orders.mdb", "text.mdb"}));
}

// A write-protected file (a read-only share or medium), or a file in a folder the engine cannot
// write its journal into, opens for reading; writes are refused with their own error and leave
// the file as it was, and nothing beside it.
TEST_F(ADOTest, AWriteProtectedFileOrFolderIsReadAndRefusesWrites) {
  AddLines(2);
  conn->Close();
  const std::string before = ReadBytes(path_);
  for (const String& protectedPath : {path_, Db.GetFolder().GetName()}) {
    SCOPED_TRACE(protectedPath);
    TWriteProtected protection(protectedPath);
    if (!protection.IsProtected()) GTEST_SKIP() << "this file system cannot write-protect " << protectedPath;
    conn->Open();
    EXPECT_TRUE(conn->IsReadOnly());
    EXPECT_EQ(Db.Stored("select code from lines order by id"), "C1|C2");
    EXPECT_RAISES_CONTAINING(conn->Execute("UPDATE lines SET qty = 1"), EDatabaseReadOnly, "readonly");
    TADOQuery* q = Query("select * from lines");
    q->Open();
    q->Edit();
    q->FieldByName("qty")->SetAsFloat(3);
    EXPECT_THROW(q->Post(), EDatabaseReadOnly);
    q->Cancel();
    conn->Close();
    EXPECT_FALSE(conn->IsReadOnly());
  }
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_EQ(ListFiles(Db.GetFolder().GetDir(), "*"), std::vector<String>{"orders.mdb"});
}

// The folder turned read-only while the file is open (a share or a medium turned read-only, the
// folder write-protected): the engine can put no journal beside the file, and writes are refused
// as writes to a read-only database, not as a failing disk, with the system's cause in the
// message; nothing is written, and once the folder takes files again the same writes go through.
TEST_F(ADOTest, AFolderTurnedReadOnlyUnderTheOpenFileRefusesWritesUntilItIsWritable) {
  AddLines(2);
  String skipped;
  for (TReadOnlyFolder::TWay way : TReadOnlyFolder::kWays) {
    SCOPED_TRACE(TReadOnlyFolder::NameOf(way));
    TADOQuery* q = Query("select * from lines order by id");
    q->Open();
    const std::string before = ReadBytes(path_);
    std::optional<TReadOnlyFolder> readOnly(std::in_place, Db.GetFolder().GetName(), way);
    if (!readOnly->IsReadOnly()) {
      skipped += String(" ") + TReadOnlyFolder::NameOf(way);
      continue;
    }
    // The engine itself tells a folder it may not write to (where the permissions keep it out).
    const char* cause = way == TReadOnlyFolder::rwMountedReadOnly ? "Read-only file system" : "";
    EXPECT_RAISES_CONTAINING(conn->Execute("UPDATE lines SET qty = 2"), EDatabaseReadOnly, cause);
    q->Edit();
    q->FieldByName("qty")->SetAsFloat(3);
    EXPECT_THROW(q->Post(), EDatabaseReadOnly);
    q->Cancel();
    readOnly.reset();
    EXPECT_EQ(ReadBytes(path_), before);
    EXPECT_EQ(ListFiles(Db.GetFolder().GetDir(), "*"), std::vector<String>{"orders.mdb"});
    q->Edit();
    q->FieldByName("qty")->SetAsFloat(3);
    q->Post();
    conn->Execute("UPDATE lines SET qty = 2 WHERE id = 2");
    EXPECT_EQ(Db.Stored("select qty from lines order by id"), "3|2");
    conn->Execute("UPDATE lines SET qty = 10 * id");
  }
  if (!skipped.empty()) GTEST_SKIP() << "this system cannot turn the folder read-only:" << skipped;
}

// A disk with no room left for another file under the open file: the engine can put no journal
// beside it, and writes fail as on a full disk, not as on a failing one, with the system's cause
// in the message; nothing is written, and once there is room again the same write goes through.
TEST_F(ADOTest, ADiskWithNoRoomForTheJournalRefusesWritesAsFullUntilThereIsRoom) {
  AddLines(2);
  const String folder = Db.GetFolder().Path("small");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  TMountedFolder disk(folder, TMountedFolder::mkSmallDisk, 3);  // its folder, the database and the journal
  if (!disk.IsMounted()) GTEST_SKIP() << "this system cannot mount a small disk";
  const String file = folder + "/orders.mdb", filler = folder + "/filler";
  WriteBytes(file, ReadBytes(path_));
  TADOConnection* full = Db.Connect(file);
  WriteBytes(filler, "");
  ASSERT_TRUE(FileExists(filler));
  const std::string before = ReadBytes(file);
  EXPECT_RAISES_CONTAINING(full->Execute("UPDATE lines SET qty = 2"), EDatabaseFull, "No space left on device");
  EXPECT_EQ(ReadBytes(file), before);
  ASSERT_EQ(std::remove(filler.c_str()), 0);
  full->Execute("UPDATE lines SET qty = 2");
  TADOQuery* written = Db.Query("select sum(qty) from lines", ltReadOnly, full);
  written->Open();
  EXPECT_EQ(written->GetFields()[0]->GetAsString(), "4");
  EXPECT_EQ(ListFiles(folder + "/", "*"), std::vector<String>{"orders.mdb"});
}

// The open file moved away (renamed, or deleted with a copy put in its place): the connection
// still reads what it opened, and its writes are refused with their own error, leaving the file
// moved away as it was; once the file is moved back, they go through.
TEST_F(ADOTest, AFileMovedAwayWhileOpenRefusesWritesUntilItIsBack) {
  AddLines(2);
  const String away = path_ + ".moved";
  ASSERT_EQ(std::rename(path_.c_str(), away.c_str()), 0);
  const std::string before = ReadBytes(away);
  TADOQuery* q = Query("select * from lines order by id");
  q->Open();
  EXPECT_EQ(q->FieldByName("code")->GetAsString(), "C1");
  q->Edit();
  q->FieldByName("qty")->SetAsFloat(3);
  EXPECT_THROW(q->Post(), EDatabaseMoved);
  q->Cancel();
  EXPECT_RAISES_CONTAINING(conn->Execute("UPDATE lines SET qty = 1"), EDatabaseMoved, "readonly");
  EXPECT_EQ(ReadBytes(away), before);
  ASSERT_EQ(std::rename(away.c_str(), path_.c_str()), 0);
  conn->Execute("UPDATE lines SET qty = 1");
  EXPECT_EQ(Db.Stored("select qty from lines order by id"), "1|1");
  WriteBytes(path_ + ".copy", ReadBytes(path_));
  ASSERT_EQ(std::rename((path_ + ".copy").c_str(), path_.c_str()), 0);
  EXPECT_THROW(conn->Execute("UPDATE lines SET qty = 2"), EDatabaseMoved) << "a copy in its place";
}

}  // namespace

// A handler may free the connection, or another dataset of it, while the connection opens or
// closes (a form closing the data it shows): the operation ends without touching what went, the
// datasets that remain are closed, and a dataset that needed the freed connection's database
// ends its operation with the silent Abort.
TEST_F(ADOTest, AHandlerThatFreesTheConnectionOrAnotherDataSetEndsOnlyWhatWent) {
  AddLines(2);
  using TFree = std::function<void()>;
  using TQueries = TADOQuery* const*;
  struct TCase {
    const char* name;
    bool freesConnection;  // else the handler frees the second of the three datasets
    std::function<void(TADOConnection*, TQueries, const TFree&)> hook;
    std::function<void(TADOConnection*, TQueries)> run;
    bool connectionGoes;
    bool aborts;
  };
  auto onClose = [](TADOConnection*, TQueries q, const TFree& f) {
    q[0]->SetBeforeClose(TDataSetNotifyEvent::FromFunction([f](TDataSet*) { f(); }));
  };
  auto notify = [](const TFree& f) { return TNotifyEvent::FromFunction([f](TObject*) { f(); }); };
  auto close = [](TADOConnection* c, TQueries) { c->Close(); };
  auto reopen = [](TADOConnection* c, TQueries) {
    c->Close();
    c->Open();
  };
  auto openDataSet = [](TADOConnection* c, TQueries q) {
    c->Close();
    q[0]->Open();
  };
  const TCase cases[] = {
      {"a dataset's BeforeClose frees another", false, onClose, close, false, false},
      {"a dataset's BeforeClose frees the connection", true, onClose, close, true, false},
      {"BeforeDisconnect", true,
       [&](TADOConnection* c, TQueries, const TFree& f) { c->SetBeforeDisconnect(notify(f)); }, close, true, false},
      {"BeforeConnect", true, [&](TADOConnection* c, TQueries, const TFree& f) { c->SetBeforeConnect(notify(f)); },
       reopen, true, false},
      {"BeforeConnect of a dataset opening", true,
       [&](TADOConnection* c, TQueries, const TFree& f) { c->SetBeforeConnect(notify(f)); }, openDataSet, true, true},
      {"AfterConnect of a dataset opening", true,
       [&](TADOConnection* c, TQueries, const TFree& f) { c->SetAfterConnect(notify(f)); }, openDataSet, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* connection = new TADOConnection(nullptr);
    connection->SetConnectionString(ConnectionString());
    TADOQuery* queries[3];
    for (TADOQuery*& q : queries) {
      q = new TADOQuery(nullptr);
      q->SetConnection(connection);
      q->GetSQL()->SetText("SELECT id, code FROM lines");
      q->Open();
    }
    bool freed = false;
    c.hook(connection, queries, [&] {
      if (freed) return;
      freed = true;
      if (c.freesConnection)
        delete connection;
      else
        delete queries[1];
    });
    bool aborted = false;
    try {
      c.run(connection, queries);
    } catch (const EAbort&) {
      aborted = true;
    }
    EXPECT_TRUE(freed);
    EXPECT_EQ(c.aborts, aborted);
    for (TADOQuery* q : queries) {
      if (q == queries[1] && !c.freesConnection) continue;
      EXPECT_FALSE(q->GetActive());
      EXPECT_EQ(c.connectionGoes ? nullptr : connection, q->GetConnection());
      delete q;
    }
    if (!c.connectionGoes) {
      EXPECT_FALSE(connection->GetConnected());
      delete connection;
    }
  }
}

// A query that goes closes without its events, as every dataset does: its handlers' owners may be
// gone, and its fields are (a BeforeClose reading one raised out of the destructor and ended the
// program). The connection lets go of it all the same.
TEST_F(ADOTest, AnOpenQueryThatGoesClosesWithoutItsEvents) {
  AddLines(2);
  struct TCloseListener : TDataSetListener {
    int Calls = 0;
    void DataSetNotify(TDataSet*, TDataSetNotifyKind Kind) override {
      if (Kind == dnBeforeClose || Kind == dnAfterClose) ++Calls;
    }
  };
  for (bool byOwner : {false, true}) {
    SCOPED_TRACE(byOwner ? "its owner freed" : "freed");
    auto* connection = new TADOConnection(nullptr);
    connection->SetConnectionString(ConnectionString());
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* query = new TADOQuery(byOwner ? owner.get() : nullptr);
    query->SetConnection(connection);
    query->GetSQL()->SetText("SELECT id, code FROM lines");
    query->Open();
    int handlers = 0;
    query->SetBeforeClose(TDataSetNotifyEvent::FromFunction([&](TDataSet* DataSet) {
      ++handlers;
      DataSet->FieldByName("code")->GetAsString();
    }));
    query->SetAfterClose(TDataSetNotifyEvent::FromFunction([&](TDataSet*) { ++handlers; }));
    TCloseListener listener;
    query->AddListener(&listener);
    if (byOwner)
      owner.reset();
    else
      delete query;
    EXPECT_EQ(handlers, 0);
    EXPECT_EQ(listener.Calls, 0);
    // A connection that still listed the query would reach it here.
    connection->Close();
    delete connection;
  }
}
