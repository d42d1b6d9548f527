// Column captions of a grid with multi-level titles, as a stored form or the program sets them:
// one caption per line of the input, cut into levels at "|". The title tree is built and measured;
// every column must end as a leaf of it, and each level's cells must span their children.

#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "grid/data/DBGridWub.h"
#include "platform/vcl/Forms.h"

namespace {

// Counts the leaves below Node and checks the cells' parents and widths, and their heights once
// measured (before, they are placeholders).
int CheckCells(const THeadTreeNode* Node, bool Measured) {
  const THeadTreeNode* first = Node->GetFirstChild();
  if (!first) return 1;
  int leaves = 0, width = 0, count = 0;
  const THeadTreeNode* child = first;
  do {
    Check(child->GetParent() == Node);
    Check(!Measured || child->GetHeight() >= 0);
    leaves += CheckCells(child, Measured);
    width += child->GetWidth() + child->GetLineWidth();
    ++count;
    child = child->GetNextSibling();
  } while (child != first && count <= 10000);
  Check(child == first);
  if (Node->GetParent()) Check(Node->GetWidth() == width - first->GetLineWidth());
  return leaves;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  TDBGridWub grid(nullptr);
  grid.SetUseMultiTitle(true);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && (text[0] & 1)) grid.SetOptions(grid.GetOptions() - TDBGridOptions{dgColLines});
  size_t start = 0;
  for (int columns = 0; start <= text.size() && columns < 64; ++columns) {
    size_t end = std::min(text.find('\n', start), text.size());
    TColumnWub* column = grid.GetColumns()->Add();
    column->SetWidth(int(end - start) % 7 * 20);
    column->SetVisible((end - start) % 5 != 1);
    column->GetTitle()->SetCaption(FuzzedText(text.substr(start, end - start)));
    start = end + 1;
  }
  grid.BuildTitleTree();
  THeadTreeNode* root = grid.GetTitleTree();
  for (Integer i = 0; i < grid.GetColumns()->GetCount(); ++i) {
    THeadTreeNode* leaf = grid.GetTitleLeaf(i);
    Check(leaf && leaf->GetFirstChild() == nullptr && root->HasNode(leaf));
    Check(leaf->GetColumn() == grid.GetColumns()->GetItem(i));
  }
  Check(CheckCells(root, false) == grid.GetColumns()->GetCount());
  grid.CalcTitleTreeHeights(root);
  CheckCells(root, true);
  return 0;
}
