#pragma once
// A form of the test application over the orders database: three order lines behind a data source,
// and an edit elsewhere on the form for the focus to go to; the data-aware edits and combo boxes
// are tested on it.

#include <functional>
#include <utility>
#include <vector>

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

  using TGestures = std::vector<std::pair<const char*, std::function<void()>>>;
  TCustomDBEditWub* Doomed = nullptr;  // the editor a handler of its own frees

  // A handler that frees Doomed.
  void FreeDoomed(TObject*) { delete std::exchange(Doomed, nullptr); }
  // The ways a person opens the drop-down of Doomed that every data-aware drop-down editor answers.
  TGestures CommonOpenings() {
    return {
        {"Alt+Down", [this] { AltDown(); }},
        {"a click on the button", [this] { Click(Doomed->GetButtonControl(0), 3, 3); }},
    };
  }
  // The same for closing its open drop-down.
  TGestures CommonClosings() {
    return {
        {"Escape", [this] { Key(VK_ESCAPE); }},
        {"Enter", [this] { Key(VK_RETURN); }},
        {"a click on the button", [this] { Click(Doomed->GetButtonControl(0), 3, 3); }},
        {"a click outside", [this] { Click(Form, 380, 150); }},
        {"the focus going elsewhere", [this] { Focus(Other); }},
    };
  }
  // For each gesture: Prepare makes Doomed afresh, focused, with a handler that frees it (and
  // opens its drop-down when the gesture is to close it); after the gesture Doomed is gone,
  // nothing stays captured and the next key reaches the other edit.
  void ExpectEachGestureFreesAndLeavesTheFormWorking(const TGestures& Gestures, const std::function<void()>& Prepare) {
    for (const auto& [how, gesture] : Gestures) {
      SCOPED_TRACE(how);
      delete std::exchange(Doomed, nullptr);
      Prepare();
      gesture();
      EXPECT_EQ(Doomed, nullptr);
      EXPECT_EQ(GetCapture(), nullptr);
      Focus(Other);
      Type("x");
      EXPECT_EQ(Other->GetText(), "x");
      Other->SetText("");
    }
  }
  // The same for Editor's close-up handler over the common closings and Closings, and its
  // drop-down handler over the common openings and Openings; Remake makes Editor afresh, focused,
  // and Shown tells whether its drop-down is open. The editor there first goes.
  template <class TEditor, class TDeclaring>
  void ExpectFreedByItsCloseUpOrDropDown(TEditor*& Editor, const std::function<void()>& Remake,
                                         bool (TDeclaring::*Shown)() const, const TGestures& Closings,
                                         const TGestures& Openings = {}) {
    Doomed = Editor;
    TGestures closings = CommonClosings(), openings = CommonOpenings();
    closings.insert(closings.end(), Closings.begin(), Closings.end());
    openings.insert(openings.end(), Openings.begin(), Openings.end());
    {
      SCOPED_TRACE("OnCloseUp");
      ExpectEachGestureFreesAndLeavesTheFormWorking(closings, [&] {
        Remake();
        Doomed = Editor;
        Editor->SetOnCloseUp(TCloseUpEventWub::FromFunction([this](TObject* Sender, bool) { FreeDoomed(Sender); }));
        AltDown();
        ASSERT_TRUE((Editor->*Shown)());
      });
    }
    SCOPED_TRACE("OnDropDown");
    ExpectEachGestureFreesAndLeavesTheFormWorking(openings, [&] {
      Remake();
      Doomed = Editor;
      Editor->SetOnDropDown(TNotifyEvent::Bind<&OrdersFormTest::FreeDoomed>(this));
    });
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
