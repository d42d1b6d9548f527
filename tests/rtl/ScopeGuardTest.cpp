#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/System.h"
#include "platform/testing/TestExpect.h"

namespace {

// A scope with both guards that is left normally, by a return half way, or by an exception.
enum class TExit { Normal, Return, Raise };

struct TRuns {
  int Always = 0;
  int OnFailure = 0;
};

void GuardedScope(TExit AExit, TRuns& ARuns) {
  auto always = Finally([&] { ++ARuns.Always; });
  auto onFailure = OnFailure([&] { ++ARuns.OnFailure; });
  if (AExit == TExit::Return) return;
  if (AExit == TExit::Raise) throw Exception("the step failed");
}

TEST(ScopeGuardTest, FinallyRunsOnEveryWayOutAndOnFailureOnlyOnAnException) {
  struct {
    TExit Exit;
    int Always, OnFailure;
  } cases[] = {{TExit::Normal, 1, 0}, {TExit::Return, 1, 0}, {TExit::Raise, 1, 1}};
  for (auto c : cases) {
    TRuns runs;
    try {
      GuardedScope(c.Exit, runs);
    } catch (const Exception&) {}
    EXPECT_EQ(runs.Always, c.Always) << int(c.Exit);
    EXPECT_EQ(runs.OnFailure, c.OnFailure) << int(c.Exit);
  }
}

TEST(ScopeGuardTest, TheExceptionLeavingTheScopeReachesTheCallerUnchanged) {
  TRuns runs;
  EXPECT_RAISES(GuardedScope(TExit::Raise, runs), Exception, "the step failed");
}

TEST(ScopeGuardTest, AnActionThatRaisesOnANormalWayOutPropagates) {
  int after = 0;
  auto scope = [&] {
    auto restore = Finally([] { throw Exception("restoring failed"); });
    ++after;
  };
  EXPECT_RAISES(scope(), Exception, "restoring failed");
  EXPECT_EQ(after, 1);
}

TEST(ScopeGuardTest, AnActionThatRaisesWhileAnExceptionLeavesIsDroppedForTheFirstOne) {
  int laterGuardRan = 0;
  auto scope = [&] {
    auto later = Finally([&] { ++laterGuardRan; });
    auto restore = Finally([] { throw std::runtime_error("restoring failed"); });
    auto undo = OnFailure([] { throw std::runtime_error("undoing failed"); });
    throw Exception("the step failed");
  };
  EXPECT_RAISES(scope(), Exception, "the step failed");
  EXPECT_EQ(laterGuardRan, 1) << "the guards made before still run";
}

TEST(ScopeGuardTest, AGuardMadeWhileAnExceptionIsInFlightTakesItsOwnScopeAsNormal) {
  // A destructor that runs during unwinding may guard its own work: leaving that work normally is
  // not a failure of its scope.
  int runs = 0, undone = 0;
  struct TCleaner {
    int& Runs;
    int& Undone;
    ~TCleaner() {
      auto always = Finally([&] { ++Runs; });
      auto undo = OnFailure([&] { ++Undone; });
    }
  };
  try {
    TCleaner cleaner{runs, undone};
    throw Exception("unwinding");
  } catch (const Exception&) {}
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(undone, 0);
}

TEST(ScopeGuardTest, ARaisedFlagIsGivenBackWhatItHeldOnEveryWayOut) {
  bool busy = false;
  {
    auto outer = RaiseFlag(busy);
    EXPECT_TRUE(busy);
    {
      auto inner = RaiseFlag(busy);
      EXPECT_TRUE(busy);
    }
    EXPECT_TRUE(busy) << "the inner scope must not lower the flag the outer one still holds";
  }
  EXPECT_FALSE(busy);
  try {
    auto raised = RaiseFlag(busy);
    throw Exception("the step failed");
  } catch (const Exception&) {}
  EXPECT_FALSE(busy) << "an exception must not leave the flag standing";
}

TEST(ScopeGuardTest, ASavedVariableGetsBackItsValueHoweverItChangedMeanwhile) {
  std::string current = "outer";
  int depth = 0;
  {
    auto keep = SaveAndRestore(current);
    auto deeper = SaveAndRestore(depth, depth + 1);
    EXPECT_EQ(depth, 1);
    current = "changed";
    {
      auto nested = SaveAndRestore(current, "inner");
      auto deepest = SaveAndRestore(depth, depth + 1);
      EXPECT_EQ(current, "inner");
      EXPECT_EQ(depth, 2);
    }
    EXPECT_EQ(current, "changed") << "the nested scope gives back what it found, not the first value";
    EXPECT_EQ(depth, 1);
  }
  EXPECT_EQ(current, "outer");
  EXPECT_EQ(depth, 0);
  try {
    auto keep = SaveAndRestore(current, "failing");
    throw Exception("the step failed");
  } catch (const Exception&) {}
  EXPECT_EQ(current, "outer") << "an exception must not leave the value changed";
}

// Every step runs however many raise before it; the first failure alone reaches the caller, once.
TEST(ScopeGuardTest, EveryStepRunsAndTheFirstFailureIsRaisedOnceAfterTheLast) {
  struct {
    const char* Steps;  // per step: 'r' raises, '.' succeeds
    const char* Raised;
  } cases[] = {{"...", nullptr},  {"r..", "step 0"}, {".r.", "step 1"},
               {"r.r", "step 0"}, {"..r", "step 2"}, {"", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Steps);
    const std::string steps = c.Steps;
    std::string ran;
    TFirstFailure failure;
    for (size_t i = 0; i < steps.size(); ++i)
      failure.Run([&] {
        ran += std::to_string(i);
        if (steps[i] == 'r') throw Exception("step " + std::to_string(i));
      });
    std::string expected;
    for (size_t i = 0; i < steps.size(); ++i) expected += std::to_string(i);
    EXPECT_EQ(ran, expected);
    if (c.Raised)
      EXPECT_RAISES(failure.RaiseIfAny(), Exception, c.Raised);
    else
      EXPECT_NO_THROW(failure.RaiseIfAny());
    EXPECT_NO_THROW(failure.RaiseIfAny()) << "raised once only";
  }
}

}  // namespace
