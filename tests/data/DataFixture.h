#pragma once
// The data tests' orders database (the order lines table, which the tests fill) and its
// connection, under the names the tests use.

#include <gtest/gtest.h>

#include "platform/testing/data/OrdersDatabase.h"

class DataFixture : public ::testing::Test {
protected:
  TOrdersDatabase Db;
  TADOConnection* conn = Db.GetConnection();
  const String path_ = Db.GetFileName();

  String ConnectionString() const { return Db.GetConnectionString(); }
  void AddLines(int count) { Db.AddLines(count); }
  TADOQuery* Query(const String& sql, TADOLockType lock = ltOptimistic) { return Db.Query(sql, lock); }
  template <class T>
  T* Own(T* c) {
    return Db.Own(c);
  }
};
