#pragma once
// The filter-edit registry: for each editor settings class, the helper that tells a filter editor
// how to use that kind of editor for entering a filter value (which editor to make, how to derive
// its settings from the filtered field's, which operators make sense, how to read and write the
// value). Helpers are never instantiated; their operations are class operations.

#include <bitset>
#include <utility>
#include <vector>

#include "editors/qvEdit.h"
#include "lookandfeel/qvClasses.h"
#include "lookandfeel/qvValueTypes.h"

// Operators are numbered 0 to 14; bit n stands for operator n.
using TqvFilterOperators = std::bitset<15>;

// The pairs are stored under the parent class of the settings class registered, so that every
// descendant of that parent finds the helper.
class TqvCustomFilterEditHelper;
// A helper class is named by its one constant instance (as value types are).
using TqvFilterEditHelperClass = const TqvCustomFilterEditHelper*;

class TqvFilterEditsController {
public:
  // Stores the pair under AItemClass's parent class.
  void Register(TClass AItemClass, TqvFilterEditHelperClass AHelperClass);
  // Frees the process-wide registry when its last pair goes.
  void Unregister(TClass AItemClass, TqvFilterEditHelperClass AHelperClass);
  // The helper of the most specific registered ancestor of AItemClass; nullptr when none.
  TqvFilterEditHelperClass FindHelper(TClass AItemClass) const;
  Integer GetCount() const { return Integer(pairs_.size()); }

private:
  // Ancestors stand before their descendants, so the last match is the most specific one.
  std::vector<std::pair<TClass, TqvFilterEditHelperClass>> pairs_;
};

// The unit holding the process-wide registry.
extern TUnit qvFilterControlUtilsUnit;

TqvFilterEditsController& GetFilterEditsController();
// Whether the process-wide registry exists now.
bool FilterEditsControllerExists();
// Unregisters the pair from the registry while it exists (an editor's unit stopping).
void UnregisterFilterEditHelper(TClass AItemClass, TqvFilterEditHelperClass AHelperClass);

class TqvCustomFilterEditHelper {
public:
  constexpr TqvCustomFilterEditHelper() = default;
  virtual ~TqvCustomFilterEditHelper() = default;
  virtual void ClearEditEvents(TqvCustomEditProperties* AProperties) const;
  virtual void PrepareFilterEditor(TqvCustomEdit* AEdit, TqvCustomEditProperties* ASourceProperties) const;
  virtual bool KeepsDefaultsProvider(TqvCustomEditProperties*) const { return true; }
  virtual bool KeepsButtons() const { return false; }
  virtual TClass FilterEditorClass() const { return nullptr; }
  virtual void ReadEditorValue(TqvCustomEdit* AEdit, TqvCustomEditProperties* AEditProperties, Variant& AValue,
                               String& ADisplayText) const;
  virtual void AllowedOperators(TqvCustomEditProperties* AEditProperties, TqvValueTypeClass AValueTypeClass,
                                TqvFilterOperators& AOperators, bool AExtended) const;
  virtual void PrepareFilterProperties(TqvCustomEditProperties* AProperties, TqvCustomEditProperties* ASourceProperties,
                                       bool AKeepButtons) const;
  virtual bool CheckFilterValue(TqvValueTypeClass AValueTypeClass, Variant& AValue) const;
  virtual void WriteEditorValue(TqvCustomEdit*, TqvCustomEditProperties*, const Variant&) const {}
  virtual bool FiltersByDisplayText() const { return false; }
};

// The helpers of the text editor: it makes a TqvTextEdit and writes the value as its edit value.
class TqvFilterTextEditHelper : public TqvCustomFilterEditHelper {
public:
  TClass FilterEditorClass() const override;
  void PrepareFilterProperties(TqvCustomEditProperties* AProperties, TqvCustomEditProperties* ASourceProperties,
                               bool AKeepButtons) const override;
  void WriteEditorValue(TqvCustomEdit* AEdit, TqvCustomEditProperties*, const Variant& AValue) const override;
};
extern const TqvFilterTextEditHelper qvFilterTextEditHelper;
