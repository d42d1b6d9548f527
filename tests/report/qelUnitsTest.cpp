// The report library's units: what the object model, the designer's registries and the resources
// keep for the process goes when the units stop, a report dataset that outlives them leaves no list
// behind, a unit required again starts afresh, and the classes registered as the program loaded
// come back when its units start again. Each test leaves the units as the program had them when it
// loaded, for the tests after it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/data/ADODB.h"
#include "platform/rtl/Units.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassPages.h"
#include "report/qelDMPClass.h"
#include "report/qelDsgnIntf.h"
#include "report/qelRes.h"

namespace {

class qelUnitsTest : public ::testing::Test {
protected:
  void TearDown() override { RequireUnitsAtStartUp(); }
};

TEST_F(qelUnitsTest, AGlobalVariableGoesWithTheObjectModelsUnitAndComesBackEmpty) {
  qelGlobalVariables()->SetVariable("Stamp", "kept");
  ASSERT_EQ(qelGlobalVariables()->GetVariable("Stamp").AsString(), "kept");
  FinalizeUnits();
  EXPECT_FALSE(qelClassUnit.IsStarted());
  EXPECT_EQ(qelGlobalVariables()->IndexOf("Stamp"), -1) << "the unit started afresh";
  EXPECT_TRUE(qelClassUnit.IsStarted());
}

TEST_F(qelUnitsTest, ADataSetFreedAfterTheUnitsStoppedIsNotFoundAgain) {
  auto late = std::make_unique<TqelUserDataSet>(nullptr);
  late->SetUserName("Late");
  ASSERT_EQ(FindDataSet(nullptr, "Late", late.get()), late.get());
  FinalizeUnits();
  late.reset();
  EXPECT_FALSE(qelClassUnit.IsStarted()) << "freeing a late dataset does not start the units again";
  TqelUserDataSet asker(nullptr);
  EXPECT_EQ(FindDataSet(nullptr, "Late", &asker), nullptr);
  EXPECT_EQ(FindDataSet(nullptr, "", &asker), nullptr);
}

TEST_F(qelUnitsTest, TheRegistriesAndResourcesAreMadeAgainAfterTheUnitsStopped) {
  const Integer editors = PropertyEditorRegistry()->GetCount();
  ASSERT_GT(editors, 0) << "the standard property editors are registered when the unit starts";
  const String text = Resources()->GetText("prVirtual");
  FinalizeUnits();
  EXPECT_FALSE(qelResUnit.IsStarted());
  EXPECT_EQ(PropertyEditorRegistry()->GetCount(), editors);
  EXPECT_EQ(Resources()->GetText("prVirtual"), text);
}

TEST_F(qelUnitsTest, TheClassesRegisteredAsTheProgramLoadedAreRegisteredAgainWithItsUnits) {
  ASSERT_EQ(GetClass("TADOConnection"), TADOConnection::StaticClass());
  FinalizeUnits();
  EXPECT_EQ(GetClass("TADOConnection"), nullptr) << "the class registry started afresh";
  RequireUnitsAtStartUp();
  EXPECT_EQ(GetClass("TADOConnection"), TADOConnection::StaticClass());
  EXPECT_EQ(GetClass("TqelDMPMemoView"), TqelDMPMemoView::StaticClass());
  EXPECT_EQ(GetClass("TqelReportPage"), TqelReportPage::StaticClass());
}

}  // namespace
