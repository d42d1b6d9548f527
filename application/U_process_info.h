#pragma once
// The order-entry form "加工单输入": one processing order on screen, its header (number, maker,
// company with the company's contact data, dispatch date) above a grid of its lines. It makes new
// orders, shows, changes and deletes saved ones, and browses through them. The main window makes
// a new instance for each use; the form frees itself when closed. Its controls, texts and event
// bindings come from its embedded description (resources/forms/TF_process_info.dfm).
//
// It works on the data module's ADO_process_info_Master (headers) and ADO_process_info (the lines
// of the shown order, batch-optimistic: line changes are held until saving). Saving writes the
// order in one transaction: the counter is taken inside it (so an order abandoned uses up no
// number, and two workstations never save under one number: when another took the number shown,
// the order is saved under the next free one and the operator is told), the header is posted, the
// header's company, contact, dates and maker are written into every line, and the held lines are
// sent. A failure leaves the database as it was and the form as it was before "保存". Every
// operator text reaches the database as a bound parameter.
//
// "打印" shows the order's processing notice "外协加工通知单" (its report qelReport1 over the
// lines, with the own company's name, telephone, fax and address) in the preview window.

#include "application/ScreenReports.h"
#include "editors/qvDropDownEdit.h"
#include "grid/data/DBGridWub.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

class TqelDBDataset;
class TqelReport;

class TF_process_info : public TForm {
  VCL_DECLARE_CLASS(TF_process_info, TForm)
public:
  explicit TF_process_info(TComponent* AOwner);
  ~TF_process_info() override;
  static void DescribePublished(TPublishedInfo& P);

  TToolBar* ToolBar1 = nullptr;
  TToolButton* ToolButton9 = nullptr;   // 上张
  TToolButton* ToolButton7 = nullptr;   // 定位
  TToolButton* ToolButton12 = nullptr;  // 下张
  TToolButton* ToolButton14 = nullptr;  // 末张
  TToolButton* ToolButton1 = nullptr;   // 打印
  TToolButton* ToolButton2 = nullptr;   // 输出
  TToolButton* ToolButton8 = nullptr;   // separator
  TToolButton* ToolButton3 = nullptr;   // 新增
  TToolButton* ToolButton4 = nullptr;   // 修改
  TToolButton* ToolButton11 = nullptr;  // 增行
  TToolButton* ToolButton5 = nullptr;   // 删  行
  TToolButton* ToolButton6 = nullptr;   // 保存
  TToolButton* ToolButton13 = nullptr;  // 选择
  TToolButton* ToolButton15 = nullptr;  // separator
  TToolButton* ToolButton10 = nullptr;  // 退   出
  TPanel* Panel1 = nullptr;
  TLabel* Label1 = nullptr;  // 产品加工单
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label8 = nullptr;
  TEdit* Edit1 = nullptr;                      // 编号
  TEdit* Edit2 = nullptr;                      // 制表人
  TqvComboBox* qvComboBox1 = nullptr;          // 加工单位
  TDateTimePicker* DateTimePicker1 = nullptr;  // 发货日期
  TEdit* Edit3 = nullptr;                      // 联系人
  TEdit* Edit4 = nullptr;                      // 电话
  TEdit* Edit5 = nullptr;                      // 身份证ID
  TBitBtn* BitBtn1 = nullptr;                  // 整张删除
  TBitBtn* BitBtn2 = nullptr;                  // copies the current line
  TDBGridWub* DBGridWub1 = nullptr;
  TDBGrid* DBGrid2 = nullptr;                 // invisible: every field of the lines, for the export
  TDBEdit* DBEdit1 = nullptr;                 // invisible: the header's number
  TqelDBDataset* qelDBDataset1 = nullptr;     // the notice's lines
  TqelDBDataset* Query_Company_DB = nullptr;  // the own company, bound when printing
  TqelReport* qelReport1 = nullptr;           // the notice

  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void ToolButton3Click(TObject* Sender);   // 新增
  void ToolButton11Click(TObject* Sender);  // 增行
  void ToolButton5Click(TObject* Sender);   // 删  行
  void BitBtn2Click(TObject* Sender);       // copy the current line
  void ToolButton13Click(TObject* Sender);  // 选择
  void ToolButton6Click(TObject* Sender);   // 保存
  void ToolButton9Click(TObject* Sender);   // 上张
  void ToolButton12Click(TObject* Sender);  // 下张
  void ToolButton14Click(TObject* Sender);  // 末张
  void ToolButton7Click(TObject* Sender);   // 定位
  void ToolButton4Click(TObject* Sender);   // 修改
  void ToolButton1Click(TObject* Sender);   // 打印
  void ToolButton2Click(TObject* Sender);   // 输出
  void ToolButton10Click(TObject* Sender);  // 退   出
  void BitBtn1Click(TObject* Sender);       // 整张删除
  void qvComboBox1PropertiesChange(TObject* Sender);
  void qvComboBox1PropertiesCloseUp(TObject* Sender);
  void qvComboBox1KeyPress(TObject* Sender, WideChar& Key);
  void DBGridWub1DrawColumnCell(TObject* Sender, const TRect& Rect, Integer DataCol, TColumnWub* Column,
                                TGridDrawState State);
  // The wheel anywhere over the form moves a line: down for a negative delta. The grid does not
  // scroll by itself.
  void MouseWheelHandler(TMessage& Message) override;

  // Reloads the lines of the current header and fills the header area from its first line; a
  // header without lines shows its number and company over an empty line list.
  void RefreshForm();
  // A line appended with the drawing number, name, unit, price and content of Source's current
  // line and no quantity, for the summary query's "复制".
  void AppendSummaryLine(TDataSet* Source);
  // The buttons of a saved order shown: browsing, changing and deleting it, no line editing.
  void ShowSavedOrderState();
  // The notice's report made ready for the shown order, as "打印" makes it before building: the
  // own company bound and the texts set.
  void PrepareNotice();

protected:
  // The notice's design is read once the form's description is.
  void DoCreate() override;

private:
  // Starts a new order: a peeked number, the header appended and one first line.
  void StartNewOrder();
  void FillCompanyList();
  void FillPickLists();
  // Opens the lines of order Number (in the database's order, or by 序号).
  void OpenLines(const String& Number, bool BySequence);
  // Appends a line of the shown order with the values every new line starts with.
  void AppendLine();
  // The line-editing commands, the copy-line button and the maker box.
  void EnableLineEditing(bool Enabled);
  // The checks of "保存"; false (with the message shown) when the order cannot be saved.
  bool CheckOrder();
  // Writes the order in one transaction; answers the number it was saved under.
  String SaveOrder(bool EditMode);
  // After a failed save: the header row back in the state it had before "保存".
  void RestoreHeader(bool EditMode, TDataSetState State);
  // A failed save whose headers could not be read again (the disk still failing) left them
  // closed: the order's header is made again, pending as before the save, before the save, the
  // browsing commands or the locate dialog use it. Nothing while they are open.
  void RestoreHeaderOfFailedSave();
  // The header's values written into every line of the order.
  void CopyHeaderIntoLines(const String& Number);
  void DeleteOrder(const String& Number);
  void ShowContact(const String& Company);
  // The header moved by Move (after any pending change of the header is handled), then shown.
  void Browse(void (*Move)(TDataSet* Headers));
};

// The most recently made order form; destroying it clears the reference.
extern TF_process_info* F_process_info;

// The mode every order form shares: a new order (false) or a saved one being shown or changed.
bool IsOrderEditMode();
void SetOrderEditMode(bool Value);

// The column widths of the line grid, set each time the form shows.
inline constexpr Integer OrderLineColumnWidths[] = {140, 120, 50, 40, 60, 60, 250, 68, 70, 60};

// The form's messages.
inline constexpr const char* EmptyOrderDeleteText = "数据为空，无法删除！";
inline constexpr const char* DeleteLineQuestion = "你确定要删除吗？";
inline constexpr const char* MissingCompanyText = "友情提醒一下，未填写 加工单位！";
inline constexpr const char* MissingMakerText = "友情提醒一下，未填写 制表人！";
inline constexpr const char* SavedText = "保存成功！";
inline constexpr const char* ChangedText = "修改成功！";
inline constexpr const char* DeleteOrderQuestion = "数据删除后不可恢复，确认要删除？";
inline constexpr const char* SaveOnCloseQuestion = "是否保存当前的数据？";
inline constexpr const char* OrderExportName = "外协加工当日表.xls";
// The copy-line button's picture (resources/bitmaps, drawn by scripts/make-main-pictures.sh).
inline constexpr const char* CopyLineGlyph = "ORDER_COPY_LINE";
// What the notice shows in place of the own company's name while the own company has none.
inline constexpr const char* OwnCompanyPlaceholder = "（本公司名称）";
// The texts "打印" gives the notice's objects (found by name in any letter case) after the
// company's, in this order: labels, headings, the total, the own company's data, page of pages.
inline constexpr const char* OrderNoticeTexts[][2] = {{"memo51", "外协加工通知单"},
                                                      {"memo24", "单位名称:"},
                                                      {"memo25", "联系人:"},
                                                      {"memo26", "电话:"},
                                                      {"memo50", "身份信息:"},
                                                      {"memo28", "序"},
                                                      {"memo29", "图号"},
                                                      {"memo30", "名称"},
                                                      {"memo31", "加工内容"},
                                                      {"memo32", "结束时间"},
                                                      {"memo33", "单价"},
                                                      {"memo34", "数量"},
                                                      {"memo35", "单位"},
                                                      {"memo36", "总价(元)"},
                                                      {"memo37", "备注"},
                                                      {"memo38", "项目"},
                                                      {"memo58", "合        计："},
                                                      {"memo59", "（小写）："},
                                                      {"memo60", "[SUM(<qelDBDataset1.\"总价\">)]"},
                                                      {"memo61", "元"},
                                                      {"Memo52", "电话："},
                                                      {"memo53", "[Query_Company_DB.\"companytel\"]"},
                                                      {"Memo54", "传真："},
                                                      {"memo55", "[Query_Company_DB.\"companyfax\"]"},
                                                      {"Memo56", "单位地址："},
                                                      {"memo57", "[Query_Company_DB.\"companyaddress\"]"},
                                                      {"Memo64", "第"},
                                                      {"Memo65", "[Page#]"},
                                                      {"Memo66", "页"},
                                                      {"Memo67", "共"},
                                                      {"Memo68", "[TotalPages#]"},
                                                      {"Memo69", "页"}};
// "表格第" + the line's record number + "行数量不能为0！".
String MissingQuantityText(Integer Line);
// What the operator is told when another workstation took the number shown for a new order.
String RenumberedText(const String& Shown, const String& Saved);
