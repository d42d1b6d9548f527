#include "platform/rtl/Units.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "platform/rtl/ProgramEnd.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

constinit TUnit* gLastStarted = nullptr;
constinit const TUnitAtStartUp* gLastLoaded = nullptr;

// With VELMORA_TRACE_UNITS set, each unit says on the error output when it starts and stops, so
// that the order can be seen in a running program.
void Trace(const char* What, const TUnit& Unit) {
  if (std::getenv("VELMORA_TRACE_UNITS")) std::fprintf(stderr, "unit %s: %s\n", What, Unit.GetName());
}

}  // namespace

void TUnit::Require() {
  if (state_ == TState::StartingUses) throw EUnitError(String("Units stand on each other: ") + name_);
  if (state_ != TState::Stopped) return;
  auto stopped = OnFailure([this] { state_ = TState::Stopped; });
  state_ = TState::StartingUses;
  try {
    for (size_t i = 0; i < useCount_; ++i) uses_[i]->Require();
  } catch (EUnitError& e) {
    throw EUnitError(e.GetMessage() + ", " + name_);
  }
  state_ = TState::Initializing;
  if (initialization_) initialization_();
  state_ = TState::Started;
  startedBefore_ = gLastStarted;
  gLastStarted = this;
  Trace("started", *this);
}

void FinalizeUnits() {
  std::exception_ptr firstError;
  while (TUnit* unit = gLastStarted) {
    gLastStarted = unit->startedBefore_;
    unit->startedBefore_ = nullptr;
    unit->state_ = TUnit::TState::Finalizing;
    try {
      if (unit->finalization_) unit->finalization_();
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
    unit->state_ = TUnit::TState::Stopped;
    Trace("stopped", *unit);
  }
  if (firstError) std::rethrow_exception(firstError);
}

TUnitsFinalization::~TUnitsFinalization() {
  try {
    EndProgram();
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.GetMessage().c_str());
    std::exit(EXIT_FAILURE);
  }
}

TUnitAtStartUp::TUnitAtStartUp(TUnit& AUnit) : unit_(AUnit), loadedBefore_(gLastLoaded) {
  gLastLoaded = this;
  AUnit.Require();
}

void RequireUnitsAtStartUp() {
  std::vector<TUnit*> loaded;
  for (const TUnitAtStartUp* at = gLastLoaded; at; at = at->loadedBefore_) loaded.push_back(&at->unit_);
  for (auto unit = loaded.rbegin(); unit != loaded.rend(); ++unit) (*unit)->Require();
}
