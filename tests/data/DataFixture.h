#pragma once
// A database file in a fresh temporary folder, with an order-lines table the tests fill.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/data/ADODB.h"

class DataFixture : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmora-data-XXXXXX";
    dir_ = mkdtemp(pattern);
    path_ = dir_ + "/orders.mdb";
    std::ofstream(path_).close();  // an empty file is an empty database
    conn = new TADOConnection(nullptr);
    conn->SetConnectionString(ConnectionString());
    conn->LoginPrompt = false;
    conn->SetMode(cmShareDenyNone);
    conn->Open();
    conn->Execute(
        "CREATE TABLE lines (id INTEGER PRIMARY KEY AUTOINCREMENT, code VARCHAR(12) NOT NULL, "
        "name TEXT(30), qty DOUBLE, price DECIMAL(6,2), sent DATETIME, settled YESNO, "
        "note MEMO, [1st] INTEGER DEFAULT 0)");
  }
  void TearDown() override {
    owned_.clear();
    delete conn;
    std::filesystem::remove_all(dir_);
  }
  String ConnectionString() const {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path_ + ";Persist Security Info=False";
  }
  // Rows (code, name, qty) with prices 1.5, 2.5, ...
  void AddLines(int count) {
    conn->BeginTrans();
    for (int i = 1; i <= count; ++i)
      conn->Execute("INSERT INTO lines (code, name, qty, price, sent, settled) VALUES ('C" +
                    std::to_string(i) + "', 'Part " + std::to_string(i) + "', " + std::to_string(i * 10) +
                    ", " + std::to_string(i) + ".5, '2024-03-0" + std::to_string(i % 9 + 1) +
                    " 08:30:00', " + std::to_string(i % 2) + ")");
    conn->CommitTrans();
  }
  // A query over the table on the fixture's connection, owned by the test.
  TADOQuery* Query(const String& sql, TADOLockType lock = ltOptimistic) {
    auto* q = Own(new TADOQuery(nullptr));
    q->SetConnection(conn);
    q->CursorType = ctStatic;
    q->SetLockType(lock);
    q->GetSQL()->SetText(sql);
    return q;
  }
  // Any component the test wants destroyed at its end.
  template <class T> T* Own(T* c) {
    owned_.emplace_back(c);
    return c;
  }
  String path_;
  TADOConnection* conn = nullptr;

private:
  String dir_;
  struct Deleter {
    void operator()(TComponent* c) const { delete c; }
  };
  std::vector<std::unique_ptr<TComponent, Deleter>> owned_;
};
