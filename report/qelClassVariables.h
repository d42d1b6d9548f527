#pragma once
// Variables: named values of a report (its Variables) or of the process (qelGlobalVariables).
// Names need not be unique; lookups take the first match, ignoring case.

#include "report/qelClassComponents.h"

class TqelVariable : public TCollectionItem {
  VCL_DECLARE_CLASS(TqelVariable, TCollectionItem)
public:
  explicit TqelVariable(TCollection* Collection);
  static void DescribePublished(TPublishedInfo& P);
  // Copies Name and Value from another variable; any other source is ignored.
  void Assign(TPersistent* Source) override;
  const String& GetName() const { return name_; }
  void SetName(const String& Value) { name_ = Value; }
  const Variant& GetValue() const { return value_; }
  void SetValue(const Variant& Value) { value_ = Value; }

private:
  String name_;
  Variant value_;
};

class TqelVariables : public TCollection {
  VCL_DECLARE_CLASS(TqelVariables, TCollection)
public:
  TqelVariables() : TCollection(TqelVariable::StaticClass()) {}
  TqelVariable* Add() { return static_cast<TqelVariable*>(TCollection::Add()); }
  TqelVariable* GetItems(Integer Index) const { return static_cast<TqelVariable*>(GetItem(Index)); }
  Integer IndexOf(const String& Name) const;
  // The first variable's value, Null when there is none.
  Variant GetVariable(const String& Name) const;
  // Replaces the first variable's value, or appends a variable of that name.
  void SetVariable(const String& Name, const Variant& Value);
};

// Variables addressed by any key, through the key's text (1 and "1" are one entry).
class TqelArray : public TCollection {
  VCL_DECLARE_CLASS(TqelArray, TCollection)
public:
  TqelArray() : TCollection(TqelVariable::StaticClass()) {}
  Integer IndexOf(const Variant& Key) const;
  Variant GetVariable(const Variant& Key) const;
  void SetVariable(const Variant& Key, const Variant& Value);
};

// The process-wide variables every report script sees.
TqelVariables* qelGlobalVariables();
