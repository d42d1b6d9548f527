// The automation toolkit and the ProgID registry, seen through late-bound Variant calls.

#include <gtest/gtest.h>

#include "platform/ole/AutoObject.h"
#include "platform/ole/ComObj.h"

namespace {

// A small automation object: a counter with an optional step, an indexed property and a
// default member, enough to exercise every rule of the toolkit.
class TCounter : public TAutoObject {
public:
  Integer Value = 0;
  std::vector<String> Slots = std::vector<String>(3);

protected:
  const TDispatchMembers& GetMembers() const override {
    static const TMembersOf<TCounter> members =
        TMembersOf<TCounter>()
            .Default(
                "Value", [](TCounter& c, const TOleArgs&) { return Variant(c.Value); },
                [](TCounter& c, const TOleArgs&, const Variant& v) { c.Value = v.AsInteger(); })
            .Method("Add",
                    [](TCounter& c, const TOleArgs& a) {
                      a.Expect(0, 1);
                      c.Value += a.IntOr(0, 1);
                      return Variant(c.Value);
                    })
            .Property(
                "Slot",
                [](TCounter& c, const TOleArgs& a) {
                  a.Expect(1, 1);
                  return Variant(c.Slots.at(static_cast<size_t>(a.GetInt(0))));
                },
                [](TCounter& c, const TOleArgs& a, const Variant& v) {
                  a.Expect(1, 1);
                  c.Slots.at(static_cast<size_t>(a.GetInt(0))) = v.AsString();
                })
            .Method("Fail", [](TCounter&, const TOleArgs&) -> Variant { throw EConvertError("the counter jammed"); })
            .Property("Self",
                      [](TCounter& c, const TOleArgs&) { return Variant(std::shared_ptr<IDispatch>(c.self.lock())); });
    return members;
  }

public:
  std::weak_ptr<TCounter> self;
};

Variant MakeCounter(std::shared_ptr<TCounter>* out = nullptr) {
  auto counter = std::make_shared<TCounter>();
  counter->self = counter;
  if (out) *out = counter;
  return Variant(counter);
}

TEST(AutoObject, MembersMatchWithoutRegardToCaseAndAcceptMethodOrGetFlags) {
  Variant counter = MakeCounter();
  counter.OleSet("VALUE", {}, 5);
  EXPECT_EQ(counter.OleGet("value").AsInteger(), 5);
  EXPECT_EQ(counter.OleCall("vAlUe").AsInteger(), 5);
}

TEST(AutoObject, OptionalArgumentsMayBeOmittedOrUnassigned) {
  Variant counter = MakeCounter();
  EXPECT_EQ(counter.OleCall("Add").AsInteger(), 1);
  EXPECT_EQ(counter.OleCall("Add", {Unassigned()}).AsInteger(), 2);
  EXPECT_EQ(counter.OleCall("Add", {10}).AsInteger(), 12);
  EXPECT_EQ(counter.OleCall("Add", {"3"}).AsInteger(), 15);  // text that reads as a number is accepted
}

TEST(AutoObject, IndexedPropertyAndDefaultMember) {
  std::shared_ptr<TCounter> object;
  Variant counter = MakeCounter(&object);
  counter.OleSet("Slot", {1}, "one");
  EXPECT_EQ(counter.OleGet("Slot", {1}).AsString(), "one");
  counter.OleSet("Slot", {2}, 42);
  EXPECT_EQ(object->Slots, (std::vector<String>{"", "one", "42"}));
  // A put to a getter-only member assigns the default member of the object it yields.
  counter.OleSet("Self", {}, 7);
  EXPECT_EQ(object->Value, 7);
}

TEST(AutoObject, FailuresCarryThePlatformsStatuses) {
  struct Case {
    const char* what;
    std::function<void(const Variant&)> call;
    HRESULT status;
    const char* message;
  };
  const Case cases[] = {
      {"too many arguments",
       [](const Variant& c) {
         c.OleCall("Add", {1, 2});
       },
       DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
      {"argument of the wrong type", [](const Variant& c) { c.OleCall("Add", {"many"}); }, DISP_E_TYPEMISMATCH,
       "Type mismatch."},
      {"Null as a number", [](const Variant& c) { c.OleCall("Add", {Null()}); }, DISP_E_TYPEMISMATCH, "Type mismatch."},
      {"put to a method", [](const Variant& c) { c.OleSet("Add", {}, 1); }, DISP_E_MEMBERNOTFOUND, "Member not found."},
      {"missing index", [](const Variant& c) { c.OleGet("Slot"); }, DISP_E_BADPARAMCOUNT,
       "Invalid number of parameters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Variant counter = MakeCounter();
    try {
      c.call(counter);
      ADD_FAILURE() << "no error";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.GetErrorCode(), c.status);
      EXPECT_EQ(e.GetMessage(), c.message);
    }
  }
}

TEST(AutoObject, AnExceptionInsideAMemberBecomesAnAutomationExceptionWithItsText) {
  Variant counter = MakeCounter();
  try {
    counter.OleCall("Fail");
    FAIL() << "no error";
  } catch (const EOleException& e) {
    EXPECT_EQ(e.GetMessage(), "the counter jammed");
    EXPECT_EQ(e.GetErrorCode(), DISP_E_EXCEPTION);
  }
}

TEST(AutoObject, UnknownMemberIsRefusedByName) {
  Variant counter = MakeCounter();
  EXPECT_THROW(counter.OleGet("NoSuchThing"), EOleError);
}

TEST(ComObj, UnknownProgIDIsAnInvalidClassString) {
  for (auto create : {CreateOleObject, GetActiveOleObject}) {
    try {
      create("Velmora.NoSuchServer");
      FAIL() << "no error";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.GetErrorCode(), CO_E_CLASSSTRING);
      EXPECT_EQ(e.GetMessage(), "Invalid class string, ProgID: \"Velmora.NoSuchServer\"");
    }
  }
}

TEST(ComObj, RegisteredProvidersAreCreatedByProgIDInAnyCase) {
  RegisterOleProvider("Velmora.Counter", [] { return std::make_shared<TCounter>(); });
  Variant a = CreateOleObject("velmora.counter");
  Variant b = CreateOleObject("Velmora.Counter");
  a.OleCall("Add", {4});
  EXPECT_EQ(a.OleGet("Value").AsInteger(), 4);
  EXPECT_EQ(b.OleGet("Value").AsInteger(), 0);  // each call makes a new object
  UnregisterOleProvider("Velmora.Counter");
  EXPECT_THROW(CreateOleObject("Velmora.Counter"), EOleSysError);
}

TEST(ComObj, NoRunningObjectIsOffered) {
  try {
    GetActiveOleObject("Excel.Application");
    FAIL() << "no error";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.GetErrorCode(), MK_E_UNAVAILABLE);
  }
}

TEST(ComObj, TheSpreadsheetApplicationIsAlwaysThere) {
  Variant excel = CreateOleObject("Excel.Application");
  EXPECT_FALSE(excel.OleGet("Visible").AsBoolean());
  EXPECT_EQ(excel.OleGet("Workbooks").OleGet("Count").AsInteger(), 0);
}

TEST(ComObj, ReplacingAProviderAnswersTheOneReplaced) {
  EXPECT_FALSE(RegisterOleProvider("Velmora.Counter", [] { return std::make_shared<TCounter>(); }));
  TOleFactory spreadsheet = RegisterOleProvider("excel.application", [] { return std::make_shared<TCounter>(); });
  ASSERT_TRUE(spreadsheet);
  EXPECT_EQ(CreateOleObject("Excel.Application").OleGet("Value").AsInteger(), 0);  // the counter
  RegisterOleProvider("Excel.Application", spreadsheet);
  EXPECT_FALSE(CreateOleObject("Excel.Application").OleGet("Visible").AsBoolean());
  UnregisterOleProvider("Velmora.Counter");
}

}  // namespace
