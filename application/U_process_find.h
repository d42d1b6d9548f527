#pragma once
// The summary query "汇总查询": order lines of every order, filtered by company, drawing number
// and dispatch-date range in the combinations of its eight buttons, exported from its grid's
// menu. It is made once as the program starts and hidden, not freed, when closed. It lists
// through the data module's ADO_process_find (DataSource2).
//
// Opened from the order form's "选择", its "复制" and a double click on the list append the
// current line to the order being edited and close it; opened from the main window, "复制" is
// disabled and a double click does nothing.
//
// The operator's texts reach the database as bound parameters: a drawing number such as
// O'RING-12 is searched as it is, while a typed '%' or '_' still matches as in any LIKE pattern.
// The date range holds whole days: a line dispatched at any time of the last day is in it.
//
// The menu's "打印" shows the list as the query list "外协加工查询单" in the preview window.

#include "application/ScreenReports.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

class TqelDBDataset;
class TqelReport;

inline constexpr const char* InvertedRangeText = "时间选择前后矛盾";
// The file the list is exported to.
inline constexpr const char* ProcessFindExportName = "外协加工统计查询表.xls";

class TF_process_find : public TForm {
  VCL_DECLARE_CLASS(TF_process_find, TForm)
public:
  explicit TF_process_find(TComponent* AOwner) : TForm(AOwner) { StartScreenReports(); }
  static void DescribePublished(TPublishedInfo& P);

  TDBGrid* DBGrid1 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TEdit* Edit2 = nullptr;
  TDateTimePicker* DateTimePicker1 = nullptr;
  TDateTimePicker* DateTimePicker2 = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;
  TBitBtn* BitBtn3 = nullptr;
  TBitBtn* BitBtn4 = nullptr;
  TBitBtn* BitBtn5 = nullptr;
  TBitBtn* BitBtn6 = nullptr;
  TBitBtn* BitBtn7 = nullptr;
  TBitBtn* BitBtn8 = nullptr;
  TBitBtn* BitBtn9 = nullptr;
  TBitBtn* BitBtn10 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* N1 = nullptr;
  TMenuItem* N2 = nullptr;  // 打印
  TqelDBDataset* qelDBDataset1 = nullptr;
  TqelReport* qelReport1 = nullptr;  // the query list

  void FormShow(TObject* Sender);
  void BitBtn1Click(TObject* Sender);  // 按单位
  void BitBtn2Click(TObject* Sender);  // 按单位和图号
  void BitBtn3Click(TObject* Sender);  // 按图号
  void BitBtn4Click(TObject* Sender);  // 按图号和日期
  void BitBtn5Click(TObject* Sender);  // 按日期
  void BitBtn6Click(TObject* Sender);  // 按单位和日期
  void BitBtn7Click(TObject* Sender);  // 按单位、图号和日期
  void BitBtn8Click(TObject* Sender);  // 列出所有内容
  void BitBtn9Click(TObject* Sender);  // 复制
  void BitBtn10Click(TObject* Sender);
  void DBGrid1DblClick(TObject* Sender);
  void Edit2KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void N1Click(TObject* Sender);
  void N2Click(TObject* Sender);
  void DBGrid1DrawColumnCell(TObject* Sender, const TRect& Rect, Integer DataCol, TColumn* Column,
                             TGridDrawState State);
  // The wheel anywhere over the form moves the list a row: down for a negative delta.
  void MouseWheelHandler(TMessage& Message) override;

protected:
  // The list's design is read once the form's description is.
  void DoCreate() override;

private:
  // The filters a query applies.
  struct TFilter {
    bool Company, Drawing, Dates, Ordered;
  };
  void RunQuery(const TFilter& Filter);
  // The current line appended to the open order, then the form closed.
  void CopyToOrder();
};

// The one instance, made as the program starts.
extern TF_process_find* F_process_find;
