#pragma once
// The work-in-progress list "在制品列表": every saved order line not yet settled, with the
// quantity still outstanding, a planned unit price the operator may type and the planned value of
// what is outstanding. It is made once as the program starts and hidden, not freed, when closed.
// It lists through the data module's ADO_process_in_products (DataSource10), whose planned-total
// rule recomputes 计划总价 when 计划单价 or 剩余累计 changes; every showing recomputes them all.
// "打印" shows the list as the work-in-progress report "外协在制品报表" in the preview window.

#include "application/ScreenReports.h"
#include "grid/data/DBGridWub.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/StdCtrls.h"

class TqelDBDataset;
class TqelReport;

// The file "导出数据" writes.
inline constexpr const char* ProcessInProductsExportName = "外协在制品报表.xls";
// The first grid column (the indicator counted as 0) that is edited in place: 计划单价.
inline constexpr Integer FirstPlannedPriceGridColumn = 6;

class TF_process_in_products : public TForm {
  VCL_DECLARE_CLASS(TF_process_in_products, TForm)
public:
  explicit TF_process_in_products(TComponent* AOwner);
  ~TF_process_in_products() override;
  static void DescribePublished(TPublishedInfo& P);

  TLabel* Label1 = nullptr;  // the title
  TLabel* Label2 = nullptr;  // the count
  TLabel* Label3 = nullptr;  // the note under the list
  TDBGridWub* DBGridWub1 = nullptr;
  TDBGrid* DBGrid1 = nullptr;  // invisible, for "导出数据"
  TBitBtn* BitBtn1 = nullptr;  // 打印
  TBitBtn* BitBtn2 = nullptr;  // 导出数据
  TBitBtn* BitBtn3 = nullptr;  // 退出
  TqelDBDataset* qelDBDataset1 = nullptr;
  TqelReport* qelReport1 = nullptr;  // the work-in-progress report

  void FormShow(TObject* Sender);
  // Closing (by "退出", the close box or the program's end) stores a planned price still being
  // typed first; when that fails, the form stays with the price as typed.
  bool CloseQuery() override;
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void DBGridWub1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void DBGridWub1DrawColumnCell(TObject* Sender, const TRect& Rect, Integer DataCol, TColumnWub* Column,
                                TGridDrawState State);

protected:
  // The report's design is read once the form's description is.
  void DoCreate() override;

private:
  void PostPlannedPrice();
};

// The one instance, made as the program starts.
extern TF_process_in_products* F_process_in_products;
