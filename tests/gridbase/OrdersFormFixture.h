#pragma once
// A form of the test application over the orders database: three order lines behind a data source,
// and an edit elsewhere on the form for the focus to go to; the data-aware edits and combo boxes
// are tested on it.

#include "grid/base/DBCtrlsWub.h"
#include "grid/base/DBCtrlsWubCombo.h"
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
  // Text typed through the queue, as a person types it.
  void Type(const String& Text) {
    InjectText(Text);
    Pump();
  }
  // Alt+Down, the key that drops a list down.
  void AltDown() {
    InjectKey(VK_MENU, true);
    Key(VK_DOWN);
    InjectKey(VK_MENU, false);
    Pump();
  }
};

class DBEditWubFormTest : public OrdersFormTest {
protected:
  // A data-aware edit at Top, bound to Field of Source unless Field is empty.
  TDBEditWub* Place(const String& Field, int Top) {
    auto* e = Make<TDBEditWub>(TRect(10, Top, 200, Top + 21));
    if (!Field.empty()) {
      e->SetDataSource(Source);
      e->SetDataField(Field);
    }
    return e;
  }
};

// Combo is the data-aware combo box (of class TCombo) the test makes.
template <class TCombo>
class DBComboBoxWubFormTest : public OrdersFormTest {
protected:
  TCombo* Combo = nullptr;

  // Key mode over the code column: display names with their codes.
  void KeyModeOverCode() {
    Combo->SetDataField("code");
    Combo->GetItems()->SetText("齿轮\n轴承\n轴套\nBolt");
    Combo->GetKeyItems()->SetText("C1\nC2\nC3\nC9");
  }
};
