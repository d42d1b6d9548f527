// Calling members of an automation object by DISPID, the way script engines drive servers they
// know nothing about: argument order, what each call kind asks for, and how failures surface.

#include <gtest/gtest.h>

#include "platform/ole/ComObj.h"

namespace {

constexpr DISPID kEcho = 7;
constexpr DISPID kRaise = 8;
constexpr DISPID kRefuse = 9;
const char* const kProgID = "Velmora.DispatchProbe";

// Records each call and answers: kEcho gives its arguments joined, kRaise fails with a described
// exception, kRefuse with a plain status, anything else is not a member.
class TProbe : public IDispatch {
public:
  Word LastFlags = 0;
  bool LastWantedResult = false;
  std::vector<Variant> LastArgs;

  DISPID GetIDsOfNames(const String&) override { return DISPID_UNKNOWN; }
  HRESULT Invoke(DISPID id, Word flags, std::vector<Variant>& args, Variant* result, TExcepInfo* info) override {
    LastFlags = flags;
    LastWantedResult = result != nullptr;
    LastArgs = args;
    switch (id) {
      case kEcho: {
        String joined;
        for (const Variant& a : args) joined += a.AsString() + ";";
        if (result) *result = joined;
        return S_OK;
      }
      case kRaise:
        if (info) *info = TExcepInfo{"Probe", "the probe gave up", "probe.hlp", 0};
        return DISP_E_EXCEPTION;
      case kRefuse: return DISP_E_TYPEMISMATCH;
      default: return DISP_E_MEMBERNOTFOUND;
    }
  }
};

class DispatchInvokeTest : public testing::Test {
protected:
  void SetUp() override {
    RegisterOleProvider(kProgID, [this] { return probe; });
    object = CreateOleObject(kProgID).GetVarDispatch();
  }
  void TearDown() override { UnregisterOleProvider(kProgID); }

  std::shared_ptr<TProbe> probe = std::make_shared<TProbe>();
  std::shared_ptr<IDispatch> object;
};

TEST_F(DispatchInvokeTest, MethodCallPassesArgumentsInCallOrderAndAnswersTheResult) {
  std::vector<Variant> args{Variant(1), Variant("two"), Variant(3.5)};
  Variant result = DispatchInvoke(object.get(), kEcho, DISPATCH_METHOD, args, true);
  EXPECT_EQ(result.AsString(), "1;two;3.5;");
  EXPECT_EQ(probe->LastFlags, DISPATCH_METHOD);
  EXPECT_TRUE(probe->LastWantedResult);
}

TEST_F(DispatchInvokeTest, CallWithoutWantedResultAsksForNone) {
  std::vector<Variant> args;
  Variant result = DispatchInvoke(object.get(), kEcho, DISPATCH_METHOD, args, false);
  EXPECT_FALSE(probe->LastWantedResult);
  EXPECT_TRUE(VarIsEmpty(result));
}

TEST_F(DispatchInvokeTest, PropertyPutSendsTheValueLastAndNeverAsksForAResult) {
  std::vector<Variant> args{Variant(2), Variant("new value")};
  DispatchInvoke(object.get(), kEcho, DISPATCH_PROPERTYPUT, args, true);
  EXPECT_EQ(probe->LastFlags, DISPATCH_PROPERTYPUT);
  EXPECT_FALSE(probe->LastWantedResult);
  ASSERT_EQ(probe->LastArgs.size(), 2u);
  EXPECT_EQ(probe->LastArgs[1].AsString(), "new value");
}

TEST_F(DispatchInvokeTest, DescribedFailureRaisesTheObjectsException) {
  std::vector<Variant> args;
  try {
    DispatchInvoke(object.get(), kRaise, DISPATCH_METHOD, args, true);
    FAIL() << "no exception";
  } catch (const EOleException& e) {
    EXPECT_EQ(String(e.what()), "the probe gave up");
    EXPECT_EQ(e.GetSource(), "Probe");
    EXPECT_EQ(e.GetHelpFile(), "probe.hlp");
    EXPECT_EQ(e.GetErrorCode(), DISP_E_EXCEPTION);
  }
}

TEST_F(DispatchInvokeTest, FailureStatusRaisesWithTheSystemsText) {
  struct Case {
    DISPID id;
    HRESULT status;
    const char* text;
  };
  const Case cases[] = {
      {kRefuse, DISP_E_TYPEMISMATCH, "Type mismatch."},
      {42, DISP_E_MEMBERNOTFOUND, "Member not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Variant> args;
    try {
      DispatchInvoke(object.get(), c.id, DISPATCH_METHOD, args, true);
      ADD_FAILURE() << "no exception";
    } catch (const EOleSysError& e) {
      EXPECT_EQ(e.GetErrorCode(), c.status);
      EXPECT_EQ(String(e.what()), c.text);
    }
  }
}

TEST_F(DispatchInvokeTest, NoObjectIsRefused) {
  std::vector<Variant> args;
  EXPECT_THROW(DispatchInvoke(nullptr, kEcho, DISPATCH_METHOD, args, true), EOleError);
}

}  // namespace
