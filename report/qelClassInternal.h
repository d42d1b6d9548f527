#pragma once
// What the sources of the report object model share: the objects its unit keeps for the process.
#include <vector>

#include "platform/rtl/SyncObjs.h"
#include "platform/rtl/Units.h"
#include "report/qelClass.h"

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
