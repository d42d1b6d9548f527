#pragma once
// Undoing what a scope did, however the scope is left: the one guard the system uses in place of
// try { ... } catch (...) { restore; throw; } restore;
//
//   BeginUpdate();
//   auto endUpdate = Finally([&] { EndUpdate(); });     // on every way out
//   auto* item = new TItem;
//   auto freeItem = OnFailure([&] { delete item; });   // only when an exception leaves the scope
//   auto busy = RaiseFlag(posting_);                    // true for the scope, then as it was
//   auto keep = SaveAndRestore(current_, &node);        // &node for the scope, then as it was
//
// On a normal way out the action runs as a statement would: an exception it raises propagates.
// While an exception leaves the scope the action still runs, but whatever it raises is dropped:
// the exception that is already on its way is the one the caller gets (two at once would end the
// process).

#include <exception>
#include <utility>

template <class TAction>
class TScopeGuard {
public:
  enum class TWhen { Always, OnFailure };

  TScopeGuard(TWhen AWhen, TAction AAction)
      : action_(std::move(AAction)), when_(AWhen), exceptions_(std::uncaught_exceptions()) {}
  TScopeGuard(const TScopeGuard&) = delete;
  TScopeGuard& operator=(const TScopeGuard&) = delete;

  ~TScopeGuard() noexcept(false) {
    if (std::uncaught_exceptions() <= exceptions_) {
      if (when_ == TWhen::Always) action_();
      return;
    }
    try {
      action_();
    } catch (...) {  // the exception leaving the scope wins
    }
  }

private:
  TAction action_;
  TWhen when_;
  int exceptions_;  // in flight when the guard was made: more at its end means a failure
};

// Runs the action when the scope ends, however it ends.
template <class TAction>
[[nodiscard]] TScopeGuard<TAction> Finally(TAction AAction) {
  return {TScopeGuard<TAction>::TWhen::Always, std::move(AAction)};
}

// Runs the action only when an exception leaves the scope: the undoing of a step that a later
// failure must not leave half done.
template <class TAction>
[[nodiscard]] TScopeGuard<TAction> OnFailure(TAction AAction) {
  return {TScopeGuard<TAction>::TWhen::OnFailure, std::move(AAction)};
}

// Gives a variable back the value it holds now, however the scope ends: the one way to restore a
// member or a global on leaving.
template <class T>
[[nodiscard]] auto SaveAndRestore(T& AVariable) {
  return Finally([&AVariable, held = AVariable] { AVariable = held; });
}

// The same, with the variable holding AValue for the scope.
template <class T, class U>
[[nodiscard]] auto SaveAndRestore(T& AVariable, U&& AValue) {
  return Finally([&AVariable, held = std::exchange(AVariable, std::forward<U>(AValue))] { AVariable = held; });
}

// Sets a flag for the scope and gives it back the value it held, however the scope ends: a "busy"
// flag stays raised while an outer scope that raised it first is still running.
[[nodiscard]] inline auto RaiseFlag(bool& AFlag) { return SaveAndRestore(AFlag, true); }

// Runs steps that do not depend on one another, such as telling each of many listeners, so that one
// that raises keeps none of the others from running; the first failure is kept and raised once,
// after the last step:
//
//   TFirstFailure failure;
//   listeners_.ForEach([&](TListener* l) { failure.Run([&] { l->Changed(); }); });
//   failure.RaiseIfAny();
class TFirstFailure {
public:
  template <class TStep>
  void Run(TStep&& AStep) {
    try {
      AStep();
    } catch (...) {
      if (!failure_) failure_ = std::current_exception();
    }
  }
  void RaiseIfAny() {
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

private:
  std::exception_ptr failure_;
};
