#pragma once
// The order form's line grid with its filter row under the titles, a line with a remark, and an
// OnApplyFilter that filters the lines by the grid's filter text as a form would; with the clicks
// and keys a person uses on filter cells and their drop-down lists.

#include <algorithm>

#include "grid/data/DbUtilsWub.h"
#include "platform/testing/TestInput.h"
#include "tests/application/ApplicationGridFixture.h"
#include "grid/data/DBGridWubPanels.h"
#include "grid/data/DBGridWubColumnFilter.h"
#include "grid/data/DBGridWubFilterEdit.h"

class FilterRowTest : public ApplicationGridsTest {
protected:
  // The columns of 零件图号, 零件名称, 总价 and 备注.
  static constexpr Integer kCode = 0, kName = 1, kTotal = 5, kRemark = 8;
  Integer Applied = 0;

  void SetUp() override {
    ApplicationGridsTest::SetUp();
    Db.GetConnection()->Execute("UPDATE 外协件加工统计表 SET 备注='急件' WHERE 零件图号='A-100'");
    Lines->Close();
    Lines->Open();
    PlaceOrderFormGrid(8, 40, 980, 260);
    Grid->GetSTFilter()->SetVisible(true);
    Grid->SetOnApplyFilter(TNotifyEvent::FromFunction([this](TObject*) { ApplyToLines(); }));
    Form->Show();
    Grid->SetFocus();
    Pump();
  }
  // What the order form would do: the dataset filtered by the grid's filter text.
  void ApplyToLines() {
    ++Applied;
    String text;
    BuildGridFilterText(Grid, WriteFilterCondition, {}, text, true, false);
    Lines->SetFilter(text);
    Lines->SetFiltered(!Lines->GetFilter().empty());
  }
  TRect FilterCell(Integer DataCol) { return Grid->CellRect(Grid->DataToRawColumn(DataCol), 1); }
  void ClickFilterCell(Integer DataCol) {
    const TRect cell = FilterCell(DataCol);
    ::Click(Grid->GetHandle(), cell.Left + 8, (cell.Top + cell.Bottom) / 2);
    Pump();
  }
  TInplaceFilterEditWub* Editor() { return Grid->GetFilterEditor(); }
  TSTColumnFilterWub* FilterOf(Integer DataCol) { return Grid->GetColumns()->GetItem(DataCol)->GetSTFilter(); }
  // The codes of the lines the dataset shows, in order.
  String ShownCodes() {
    String codes;
    Lines->First();
    for (; !Lines->GetEof(); Lines->Next())
      codes += (codes.empty() ? "" : ",") + Lines->FieldByName("零件图号")->GetAsString();
    Lines->First();
    return codes;
  }
  // The editor's list opened, and the entry with Text clicked at its check box.
  TPopupListboxWub* DropEditorList() {
    PressKey(VK_DOWN, MK_ALT);
    Pump();
    TPopupListboxWub* list = Editor()->GetPopupList();
    EXPECT_TRUE(list && list->GetVisible());
    return list;
  }
  void ClickEntry(TPopupListboxWub* List, const String& Text) {
    TStrings* items = List->GetSourceItems() ? List->GetSourceItems() : List->GetItems();
    const Integer index = items->IndexOf(Text);
    ASSERT_GE(index, 0) << Text;
    List->SetTopIndex(std::max<Integer>(0, index - 2));
    Pump();
    const TRect item = List->ItemRect(index);
    ::Click(List->GetHandle(), item.Left + 6, (item.Top + item.Bottom) / 2);
    Pump();
  }
};
