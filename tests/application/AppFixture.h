#pragma once
// A freshly prepared application database in a temporary folder, a connection to it, and a
// recorder for the message boxes the application shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "application/Database.h"
#include "application/MessageHook.h"
#include "platform/data/ADODB.h"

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

inline std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Base is the test class it extends: ::testing::Test, or a window fixture of the shared test
// support for tests that drive screens.
template <class Base>
class TAppFixtureOn : public Base {
protected:
  void SetUp() override {
    Base::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-app-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
    ShownMessages().clear();
    previous_ = ShowMessageBox;
    ShowMessageBox = RecordMessage;
  }
  void TearDown() override {
    ShowMessageBox = previous_;
    owned_.clear();
    std::filesystem::remove_all(dir_);
    Base::TearDown();
  }

  std::string Path(const std::string& name) const { return dir_ + name; }
  const std::string& Dir() const { return dir_; }

  // Prepares the database at Data/quenby_db.mdb and returns its name.
  String PreparedDatabase() {
    String file = Path("Data/quenby_db.mdb");
    PrepareDatabase(file);
    return file;
  }

  // A new open connection to File, owned by the test.
  TADOConnection* Connect(const String& file) {
    auto* connection = Own(new TADOConnection(nullptr));
    connection->SetConnectionString(AppConnectionString(file));
    connection->LoginPrompt = false;
    connection->SetMode(cmShareDenyNone);
    connection->Open();
    return connection;
  }

  // An open static query on Connection, owned by the test.
  TADOQuery* Query(TADOConnection* connection, const String& sql) {
    auto* query = Own(new TADOQuery(nullptr));
    query->SetConnection(connection);
    query->CursorType = ctStatic;
    query->GetSQL()->SetText(sql);
    query->Open();
    return query;
  }

  template <class T> T* Own(T* c) {
    owned_.emplace_back(c);
    return c;
  }

private:
  std::string dir_;
  TShowMessageBox previous_ = nullptr;
  struct Deleter {
    void operator()(TComponent* c) const { delete c; }
  };
  std::vector<std::unique_ptr<TComponent, Deleter>> owned_;
};

using AppFixture = TAppFixtureOn<::testing::Test>;
