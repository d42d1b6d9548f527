#pragma once
// What the tests' in-memory tables share: they show no tree view and move no records, and are
// not reference counted.

#include "grid/base/ToolCtrlsWubData.h"

class TFlatMemTableWub : public IMemTableWub {
public:
  uint32_t AddRef() override { return kNotCounted; }
  uint32_t Release() override { return kNotCounted; }
  bool GetTreeViewActive() override { return false; }
  Integer GetNodeLevel() override { return 0; }
  bool GetNodeExpanded() override { return false; }
  bool GetNodeHasChildren() override { return false; }
  bool GetNodeHasNextSibling(Integer) override { return false; }
  Integer GetNextNodeLevel() override { return 0; }
  Integer GetPriorNodeLevel() override { return 0; }
  Integer SetNodeExpanded(Integer, bool) override { return 0; }
  bool MoveRecords(TBMListWub*, Integer, Integer, bool) override { return false; }
};
