#pragma once
// Units: what a module makes for the whole process (registries of classes, controllers, caches,
// cursors, painters, script languages, clipboard formats ...) is made when its unit starts and
// freed when it stops, never by the order in which C++ constructs and destroys statics.
//
// A unit names the units it stands on. It starts when first required: first the units it stands
// on, then its initialization. `FinalizeUnits` stops every started unit, the last started first,
// so a unit's finalization may still use every unit it stands on (and any unit its initialization
// used). The program and every test program call it on their way out; a unit required again
// after that starts afresh.
//
// A unit and the holders of its objects are constant-initialised and trivially destroyed: they
// exist before any code runs and after every destructor, and nothing is freed at exit behind the
// units' backs. Units belong to the user-interface thread.
//
//   constinit TUnitObject<TFilterRegistry> gRegistry;
//   constinit TUnit FilterUnit("Filters", {&ClassesUnit}, [] { gRegistry.Make(); }, [] { gRegistry.Free(); });
//   TFilterRegistry& GetFilterRegistry() { return gRegistry.In(FilterUnit); }
#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "platform/rtl/System.h"

// Raised when units stand on each other in a circle, naming its units, each followed by the one
// standing on it.
VELMORA_EXCEPTION(EUnitError, Exception)

class TUnit {
public:
  using TProcedure = void (*)();
  static constexpr size_t MaxUses = 8;

  constexpr TUnit(const char* AName, std::initializer_list<TUnit*> AUses, TProcedure AInitialization,
                  TProcedure AFinalization = nullptr)
      : name_(AName), initialization_(AInitialization), finalization_(AFinalization) {
    if (AUses.size() > MaxUses) throw "a unit stands on at most MaxUses units";
    for (TUnit* unit : AUses) uses_[useCount_++] = unit;
  }
  TUnit(const TUnit&) = delete;
  TUnit& operator=(const TUnit&) = delete;

  // Starts the unit unless it has started (or is starting or stopping: its own procedures may ask
  // for its objects). Raises EUnitError for a circle of units; when its initialization raises,
  // the unit stays stopped (the units it stands on stay started) and the exception passes on.
  void Require();
  bool IsStarted() const { return state_ == TState::Started; }
  const char* GetName() const { return name_; }

private:
  friend void FinalizeUnits();
  enum class TState : unsigned char { Stopped, StartingUses, Initializing, Started, Finalizing };

  const char* name_;
  std::array<TUnit*, MaxUses> uses_{};
  size_t useCount_ = 0;
  TProcedure initialization_;
  TProcedure finalization_;
  TState state_ = TState::Stopped;
  TUnit* startedBefore_ = nullptr;  // the unit that started just before this one
};

// Stops every started unit, the last started first. A unit that a finalization requires again
// starts and is stopped in its turn. A finalization frees what its unit holds; it raises only to
// report a programming error it found (something still in use that should have gone), after it
// has freed. The units after it stop all the same, and then the first such error passes on.
void FinalizeUnits();

// Stops the units when it goes: the program's entry holds one, so every way out of it stops them.
// An error a finalization reports is written to the error output, and the program ends failed.
class TUnitsFinalization {
public:
  TUnitsFinalization() = default;
  TUnitsFinalization(const TUnitsFinalization&) = delete;
  TUnitsFinalization& operator=(const TUnitsFinalization&) = delete;
  ~TUnitsFinalization();
};

// Starts a unit while the program loads, for a unit whose work must be done before anything asks
// for it (a class a stored form names must be registered before the form is read).
class TUnitAtStartUp {
public:
  explicit TUnitAtStartUp(TUnit& AUnit);

private:
  friend void RequireUnitsAtStartUp();
  TUnit& unit_;
  const TUnitAtStartUp* loadedBefore_;  // the one constructed just before this one
};

// Starts again, in the order the program loaded them, the units TUnitAtStartUp started that have
// stopped since: after FinalizeUnits, the program is as it was when it had loaded (a test that
// stops the units leaves the program this way for the tests after it).
void RequireUnitsAtStartUp();

// One object of a unit: made by the unit's initialization, freed by its finalization.
template <class T>
class TUnitObject {
public:
  constexpr TUnitObject() = default;
  TUnitObject(const TUnitObject&) = delete;
  TUnitObject& operator=(const TUnitObject&) = delete;

  template <class... TArgs>
  T& Make(TArgs&&... Args) {
    Free();
    object_ = new T(std::forward<TArgs>(Args)...);
    return *object_;
  }
  void Free() {
    T* object = std::exchange(object_, nullptr);
    delete object;
  }
  bool Exists() const { return object_ != nullptr; }
  // The object, starting its unit first when it has not started.
  T& In(TUnit& AUnit) {
    AUnit.Require();
    return *object_;
  }
  // The same for an object made on first use, or made again after it was freed or handed away.
  T& MadeIn(TUnit& AUnit) {
    AUnit.Require();
    return object_ ? *object_ : Make();
  }
  // Takes AObject (or nothing) in place of the object, which the caller now owns.
  T* Exchange(T* AObject) { return std::exchange(object_, AObject); }

private:
  T* object_ = nullptr;
};

// The initialization and finalization of a unit whose objects are one holder's object:
//   constinit TUnit CacheUnit("Cache", {}, MakeUnitObject<gCache>, FreeUnitObject<gCache>);
template <auto& Holder>
void MakeUnitObject() {
  Holder.Make();
}
template <auto& Holder>
void FreeUnitObject() {
  Holder.Free();
}
