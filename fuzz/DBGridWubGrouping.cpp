// The group tree of data grouping under a sequence of record insertions, deletions, key changes,
// re-sorted levels, expansions and rebuilds, as the grid's data events and the user bring them.
// After every step the tree must hold each record of the table once, under groups whose keys are
// its own, in the order a plain sort of the records by their keys (each level in its order, Null
// first) and index gives; groups are never empty and never repeat a key among their siblings.

#include <algorithm>
#include <numeric>

#include "fuzz/FuzzSupport.h"
#include "grid/base/ToolCtrlsWub.h"
#include "platform/vcl/Forms.h"
#include "tests/grid/GroupKeysTable.h"

namespace {

constexpr size_t kLevels = 2;

// Keys 0-3, and Null for 4 and above.
Variant FuzzedKey(uint8_t Byte) { return Byte % 6 >= 4 ? Null() : Variant(Integer(Byte % 6)); }

// <0, 0, >0 for A against B under Order.
int CompareKeys(const Variant& A, const Variant& B, TSortOrderWub Order) {
  TVariantRelationship relation = CompareVariants(A, B);
  int sign = relation == vrLessThan ? -1 : relation == vrGreaterThan ? 1 : 0;
  return Order == soDescWub ? -sign : sign;
}

struct TChecker {
  TGroupKeysGrouping& Groups;
  std::vector<Integer> Seen;

  void CheckNode(TBaseTreeNodeWub* Parent, size_t Depth, std::vector<Variant>& Path) {
    const Variant* previous = nullptr;
    for (Integer i = 0; i < Parent->GetCount(); ++i) {
      auto* node = static_cast<TGroupDataTreeNodeWub*>(Parent->GetItem(i));
      Check(node->GetParent() == Parent && node->GetLevel() == Integer(Depth) + 1);
      if (Depth < kLevels) {
        TSortOrderWub order = Groups.GetActiveGroupLevels()[Depth]->GetSortOrder();
        Check(node->IsGroup() && node->GetCount() > 0);
        Check(node->GetDataGroupLevel() == Groups.GetActiveGroupLevels()[Depth]);
        Check(!previous || CompareKeys(*previous, node->GetKeyValue(), order) < 0);
        previous = &node->GetKeyValue();
        Path.push_back(node->GetKeyValue());
        CheckNode(node, Depth + 1, Path);
        Path.pop_back();
        continue;
      }
      Check(!node->IsGroup() && node->GetCount() == 0);
      Integer index = node->GetDataSetRecordIndex();
      Check(index >= 0 && index < Integer(Groups.Table.Rows.size()));
      Check(node->GetKeyValue() == Variant(index));
      const auto& keys = node->GetDataSetRecordKeys();
      Check(keys.size() == kLevels + 1 && keys.back() == Variant(index));
      for (size_t level = 0; level < kLevels; ++level) {
        Check(CompareVariants(keys[level], Groups.Table.Rows[size_t(index)][level]) == vrEqual);
        Check(CompareVariants(keys[level], Path[level]) == vrEqual);
      }
      Seen.push_back(index);
    }
  }

  void Run() {
    std::vector<Variant> path;
    CheckNode(Groups.GetGroupDataTree()->GetRoot(), 0, path);
    std::vector<Integer> expected(Groups.Table.Rows.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(), [this](Integer a, Integer b) {
      for (size_t level = 0; level < kLevels; ++level) {
        int order = CompareKeys(Groups.Table.Rows[size_t(a)][level], Groups.Table.Rows[size_t(b)][level],
                                Groups.GetActiveGroupLevels()[level]->GetSortOrder());
        if (order != 0) return order < 0;
      }
      return false;
    });
    Check(Seen == expected);
    // The flat list shows the visible part of the same tree.
    TGridGroupDataTreeWub* tree = Groups.GetGroupDataTree();
    Integer flat = 0;
    for (TBaseTreeNodeWub* node = tree->GetFirst(); node; node = tree->GetNext(node))
      if (tree->IsNodeShown(node, true)) Check(tree->NodeAt(flat++) == node);
    Check(flat == tree->GetFlatCount());
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 2048) return 0;
  TGroupKeysGrouping groups;
  for (size_t level = 0; level < kLevels; ++level) groups.AddLevel();
  auto& rows = groups.Table.Rows;
  TGridGroupDataTreeWub* tree = groups.GetGroupDataTree();
  size_t at = 0;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  auto position = [&](size_t Count) { return Integer(Count ? next() % Count : 0); };
  while (at < size) {
    uint8_t op = next();
    switch (op % 7) {
      case 0: {  // a record inserted
        Integer index = position(rows.size() + 1);
        rows.insert(rows.begin() + index, {FuzzedKey(next()), FuzzedKey(next())});
        tree->RecordInserted(index);
        break;
      }
      case 1:  // a record deleted
        if (rows.empty()) break;
        {
          Integer index = position(rows.size());
          rows.erase(rows.begin() + index);
          tree->RecordDeleted(index);
        }
        break;
      case 2:  // a record's keys changed
        if (rows.empty()) break;
        {
          Integer index = position(rows.size());
          rows[size_t(index)][next() % kLevels] = FuzzedKey(next());
          tree->RecordKeysChanged(index);
        }
        break;
      case 3: {  // a level's order switched
        TGridDataGroupLevelWub* level = groups.GetGroupLevels()->GetItem(next() % kLevels);
        level->SetSortOrder(level->GetSortOrder() == soAscWub ? soDescWub : soAscWub);
        break;
      }
      case 4:  // a group row expanded or collapsed
        if (TGroupDataTreeNodeWub* node = tree->NodeAt(position(size_t(tree->GetFlatCount()))))
          node->SetExpanded(!node->GetExpanded());
        break;
      case 5:
        if (op & 8)
          tree->ExpandLevel(1 + next() % kLevels);
        else
          tree->CollapseLevel(1 + next() % kLevels);
        break;
      default: groups.SetDefaultStateExpanded(op & 8); groups.Rebuild();
    }
    TChecker{groups, {}}.Run();
  }
  return 0;
}
