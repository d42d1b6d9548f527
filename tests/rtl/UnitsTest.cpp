#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/Units.h"
#include "platform/testing/TestExpect.h"

namespace {

std::vector<String> gLog;

// The lowest unit holds a list that the units above it write into while they stop.
constinit TUnitObject<std::vector<String>> gJournal;
constinit TUnit JournalUnit(
    "Journal", {},
    [] {
      gLog.push_back("start Journal");
      gJournal.Make();
    },
    [] {
      gLog.push_back("stop Journal, holding " + std::to_string(gJournal.In(JournalUnit).size()));
      gJournal.Free();
    });
constinit TUnit LedgerUnit(
    "Ledger", {&JournalUnit}, [] { gLog.push_back("start Ledger"); },
    [] {
      gLog.push_back("stop Ledger");
      gJournal.In(JournalUnit).push_back("Ledger closed");
    });
constinit TUnit ReportUnit(
    "Report", {&LedgerUnit, &JournalUnit}, [] { gLog.push_back("start Report"); },
    [] {
      gLog.push_back("stop Report");
      gJournal.In(JournalUnit).push_back("Report closed");
    });

// Two units standing on each other, and one above the circle.
extern TUnit EggUnit;
constinit TUnit HenUnit("Hen", {&EggUnit}, [] { gLog.push_back("start Hen"); });
constinit TUnit EggUnit("Egg", {&HenUnit}, [] { gLog.push_back("start Egg"); });
constinit TUnit FarmUnit("Farm", {&EggUnit}, [] { gLog.push_back("start Farm"); });

// A unit whose initialization fails while a switch is on, and one whose initialization asks for
// its own object.
bool gFailStart = true;
constinit TUnit FragileUnit("Fragile", {&JournalUnit}, [] {
  if (gFailStart) throw EInOutError("no disk");
  gLog.push_back("start Fragile");
});
constinit TUnitObject<String> gGreeting;
extern TUnit GreetingUnit;
constinit TUnit GreetingUnit(
    "Greeting", {},
    [] {
      gGreeting.Make("hello");
      gGreeting.In(GreetingUnit) += ", world";
    },
    [] { gGreeting.Free(); });

// A unit whose finalization finds something left behind while a switch is on, and reports it
// after it has freed.
bool gLeftBehind = false;
constinit TUnit WatchfulUnit("Watchful", {&JournalUnit}, nullptr, [] {
  gLog.push_back("stop Watchful");
  if (std::exchange(gLeftBehind, false)) throw EInvalidOperation("something left behind");
});

// A unit the program starts as it loads.
constinit TUnit LoadedUnit("Loaded", {&JournalUnit}, [] { gLog.push_back("start Loaded"); });
[[maybe_unused]] const TUnitAtStartUp gLoadedAtStartUp(LoadedUnit);

// A unit whose finalization needs a unit it does not stand on, which has stopped by then.
constinit TUnit LateUnit(
    "Late", {}, [] { gLog.push_back("start Late"); }, [] { gLog.push_back("stop Late"); });
constinit TUnit ForgetfulUnit("Forgetful", {}, nullptr, [] { LateUnit.Require(); });

class UnitsTest : public ::testing::Test {
protected:
  void SetUp() override {
    FinalizeUnits();
    gLog.clear();
    gFailStart = true;
  }
  void TearDown() override { FinalizeUnits(); }
};

}  // namespace

TEST_F(UnitsTest, AUnitStartsAfterTheUnitsItStandsOnAndOnlyOnce) {
  ReportUnit.Require();
  LedgerUnit.Require();
  ReportUnit.Require();
  EXPECT_EQ(gLog, (std::vector<String>{"start Journal", "start Ledger", "start Report"}));
  EXPECT_TRUE(JournalUnit.IsStarted());
  EXPECT_TRUE(LedgerUnit.IsStarted());
  EXPECT_TRUE(ReportUnit.IsStarted());
  EXPECT_STREQ(ReportUnit.GetName(), "Report");
}

// Stopping goes in reverse, so each finalization still finds the journal it writes into: the
// journal stops last and sees both entries.
TEST_F(UnitsTest, UnitsStopInReverseAndAFinalizationUsesTheUnitsItStandsOn) {
  ReportUnit.Require();
  gLog.clear();
  FinalizeUnits();
  EXPECT_EQ(gLog, (std::vector<String>{"stop Report", "stop Ledger", "stop Journal, holding 2"}));
  EXPECT_FALSE(ReportUnit.IsStarted());
  EXPECT_FALSE(LedgerUnit.IsStarted());
  EXPECT_FALSE(JournalUnit.IsStarted());
  EXPECT_FALSE(gJournal.Exists());
}

TEST_F(UnitsTest, AStoppedUnitStartsAfreshWhenRequiredAgain) {
  LedgerUnit.Require();
  FinalizeUnits();
  gLog.clear();
  EXPECT_TRUE(gJournal.In(JournalUnit).empty());
  LedgerUnit.Require();
  EXPECT_EQ(gLog, (std::vector<String>{"start Journal", "start Ledger"}));
  FinalizeUnits();
  FinalizeUnits();
  EXPECT_EQ(gLog.back(), "stop Journal, holding 1");
}

TEST_F(UnitsTest, UnitsStandingOnEachOtherRaiseAndNoneOfThemStarts) {
  EXPECT_RAISES(FarmUnit.Require(), EUnitError, "Units stand on each other: Egg, Hen, Egg, Farm");
  EXPECT_RAISES(HenUnit.Require(), EUnitError, "Units stand on each other: Hen, Egg, Hen");
  EXPECT_FALSE(FarmUnit.IsStarted());
  EXPECT_FALSE(EggUnit.IsStarted());
  EXPECT_FALSE(HenUnit.IsStarted());
  EXPECT_TRUE(gLog.empty());
}

TEST_F(UnitsTest, AFailedInitializationLeavesTheUnitStoppedAndItsFoundationStarted) {
  EXPECT_RAISES(FragileUnit.Require(), EInOutError, "no disk");
  EXPECT_FALSE(FragileUnit.IsStarted());
  EXPECT_TRUE(JournalUnit.IsStarted());
  gFailStart = false;
  FragileUnit.Require();
  EXPECT_TRUE(FragileUnit.IsStarted());
  EXPECT_EQ(gLog, (std::vector<String>{"start Journal", "start Fragile"}));
}

TEST_F(UnitsTest, AnInitializationMayAskForItsOwnObjects) {
  EXPECT_EQ(gGreeting.In(GreetingUnit), "hello, world");
  FinalizeUnits();
  EXPECT_FALSE(gGreeting.Exists());
}

TEST_F(UnitsTest, AUnitAFinalizationRequiresAfterItStoppedStartsAndStopsAgain) {
  ForgetfulUnit.Require();
  FinalizeUnits();
  EXPECT_EQ(gLog, (std::vector<String>{"start Late", "stop Late"}));
  EXPECT_FALSE(LateUnit.IsStarted());
}

// An error a finalization reports stops no other unit from stopping; it passes on once all have.
TEST_F(UnitsTest, AnErrorAFinalizationReportsPassesOnOnceEveryUnitHasStopped) {
  WatchfulUnit.Require();
  ReportUnit.Require();
  gLeftBehind = true;
  gLog.clear();
  EXPECT_RAISES(FinalizeUnits(), EInvalidOperation, "something left behind");
  EXPECT_EQ(gLog, (std::vector<String>{"stop Report", "stop Ledger", "stop Watchful", "stop Journal, holding 2"}));
  for (TUnit* unit : {&WatchfulUnit, &ReportUnit, &LedgerUnit, &JournalUnit}) EXPECT_FALSE(unit->IsStarted());
  WatchfulUnit.Require();
  FinalizeUnits();
  EXPECT_EQ(gLog.back(), "stop Journal, holding 0") << "stopped again without a word";
}

TEST_F(UnitsTest, TheUnitsStartedAsTheProgramLoadedStartAgainWhenAsked) {
  EXPECT_FALSE(LoadedUnit.IsStarted());
  RequireUnitsAtStartUp();
  EXPECT_TRUE(LoadedUnit.IsStarted());
  RequireUnitsAtStartUp();
  EXPECT_EQ(gLog, (std::vector<String>{"start Journal", "start Loaded"})) << "each once";
}

// The program's end stops the units first, then ends what outlives them, the last named first,
// each once; an error a finalization reports stops none of them and passes on after them.
TEST_F(UnitsTest, TheProgramsEndStopsTheUnitsThenEndsWhatOutlivesThemOnce) {
  AtProgramEnd([] { gLog.push_back("end first named"); });
  AtProgramEnd([] { gLog.push_back("end last named"); });
  WatchfulUnit.Require();
  gLeftBehind = true;
  gLog.clear();
  EXPECT_RAISES(EndProgram(), EInvalidOperation, "something left behind");
  EXPECT_EQ(gLog,
            (std::vector<String>{"stop Watchful", "stop Journal, holding 0", "end last named", "end first named"}));
  gLog.clear();
  EndProgram();
  EXPECT_TRUE(gLog.empty()) << "ended twice";
}
