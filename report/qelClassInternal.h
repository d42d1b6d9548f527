#pragma once
// What the sources of the report object model share: the objects its unit keeps for the process.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rtl/SyncObjs.h"
#include "platform/rtl/Units.h"
#include "report/qelClassReport.h"

// Every report dataset of the process, in creation order.
struct TqelGlobalDataSetList {
  TCriticalSection Lock;
  std::vector<TqelDataSet*> Items;
};

// How reports make their engine and prepared pages, as the engine's unit installed them.
struct TqelEngineFactories {
  TqelEngineFactory Engine;
  TqelPreviewPagesFactory PreviewPages;
  TqelPreviewWindowFactory PreviewWindow;
};

extern TUnitObject<TqelGlobalDataSetList> gqelGlobalDataSets;
extern TUnitObject<TqelVariables> gqelGlobalVariables;
extern TUnitObject<TqelEngineFactories> gqelEngineFactories;
// The text layout of text objects outside a report, made when one first needs it.
extern TUnitObject<TqelDrawText> gqelMemoLayout;

// Changes whenever a report dataset is freed or renamed, or a report's list of datasets changes:
// what a report found by a dataset's name holds only while it stays the same.
uint64_t qelDataSetNamesVersion();
void qelDataSetNamesChanged();

// What a name a report evaluates stands for among the fields and system variables.
struct TqelNameLookup {
  // A field: its dataset and name; no dataset for any other name. The name is shared so that
  // reading the field can hold it while the dataset's own code changes the lookups.
  TqelDataSet* DataSet = nullptr;
  std::shared_ptr<const String> Field;
  // The name's index among the system variables, or -1.
  Integer SystemVariable = -1;
};

// The lookups of the names a report evaluates, each made once while the datasets' names stay as
// they are: a list's texts ask for the same names on every row.
class TqelNameLookups {
public:
  TqelNameLookups();
  // What Name stands for; nullptr when it is not known, or no longer holds.
  const TqelNameLookup* Find(const String& Name);
  // Stays where it is until the lookups are cleared.
  const TqelNameLookup& Add(const String& Name, TqelNameLookup Lookup);
  void Clear();
  // The set the lookups found now belong to: they hold while it stays the same. No two sets of
  // any report share a number.
  uint64_t GetGeneration();

private:
  // Clears the lookups once the datasets' names changed.
  void Refresh();

  std::unordered_map<String, TqelNameLookup> lookups_;
  uint64_t version_ = 0;
  uint64_t generation_ = 0;
};
