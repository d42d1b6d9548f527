#pragma once
// A form of the test application over the orders database: three order lines behind a data source,
// and an edit elsewhere on the form for the focus to go to.

#include "platform/data/ADODB.h"
#include "platform/testing/data/OrdersDatabase.h"
#include "tests/vcl/VclFixture.h"

class OrdersFormTest : public FormTest {
protected:
  TOrdersDatabase Orders;
  TADOQuery* Query = nullptr;
  TDataSource* Source = nullptr;
  TEdit* Other = nullptr;  // somewhere for the focus to go

  // Adds three order lines, makes Source and Other, and opens Sql as Source's dataset.
  void OpenLines(const String& Sql) {
    Orders.AddLines(3);
    Source = new TDataSource(Form);
    Other = Make<TEdit>(TRect(300, 250, 390, 271));
    Query = Orders.Query(Sql);
    Query->Open();
    Source->SetDataSet(Query);
  }
  void TearDown() override {
    delete Form;
    FormTest::TearDown();
  }
  void Focus(TWinControl* c) {
    c->SetFocus();
    Pump();
  }
};
