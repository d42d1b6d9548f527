#pragma once
// A temporary folder for the application's database, connections and queries on it, and a recorder
// for the message boxes the application shows.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "application/Database.h"
#include "application/MessageHook.h"
#include "application/PasswordHash.h"
#include "platform/data/ADODB.h"
#include "platform/testing/data/OrdersDatabase.h"

struct ShownMessage {
  String Text, Caption;
  UINT Flags;
};

// Every message box shown while a fixture runs, answered with IDOK.
inline std::vector<ShownMessage>& ShownMessages() {
  static std::vector<ShownMessage> shown;
  return shown;
}

inline int RecordMessage(const String& Text, const String& Caption, UINT Flags) {
  ShownMessages().push_back({Text, Caption, Flags});
  return IDOK;
}

// Base is the test class it extends: ::testing::Test, or a window fixture of the shared test
// support for tests that drive screens. The folder and the connections are the tests' orders
// database's, with the program preparing its own database in it. Passwords are hashed at the
// tests' strength: the screens' tests log in and change passwords, not measure the hashing.
template <class Base>
class TAppFixtureOn : public Base {
protected:
  // For the fixture's whole life: derived fixtures may prepare databases (and their first
  // operator's password) before SetUp.
  TAppFixtureOn() { EnterTestPasswordStrength(); }
  ~TAppFixtureOn() override { LeaveTestPasswordStrength(); }

  void SetUp() override {
    Base::SetUp();
    ShownMessages().clear();
    previous_ = ShowMessageBox;
    ShowMessageBox = RecordMessage;
  }
  void TearDown() override {
    ShowMessageBox = previous_;
    Base::TearDown();
  }

  std::string Path(const std::string& name) const { return db_.GetFolder().Path(name); }
  const std::string& GetDir() const { return db_.GetFolder().GetDir(); }

  // Prepares the database at Data/quenby_db.mdb and returns its name.
  String PreparedDatabase() {
    String file = Path("Data/quenby_db.mdb");
    PrepareDatabase(file);
    return file;
  }

  // A new open connection to File, owned by the test.
  TADOConnection* Connect(const String& file) { return db_.Connect(file); }

  // An open static query on Connection, owned by the test.
  TADOQuery* Query(TADOConnection* connection, const String& sql) {
    TADOQuery* query = db_.Query(sql, ltOptimistic, connection);
    query->Open();
    return query;
  }

  template <class T>
  T* Own(T* c) {
    return db_.Own(c);
  }

private:
  TOrdersDatabase db_{nullptr};
  TShowMessageBox previous_ = nullptr;
};

using AppFixture = TAppFixtureOn<::testing::Test>;
