#pragma once
// The arrival query "到货查询": saved order lines over a dispatch-date range, filtered by drawing
// number, company and unsettled state, where up to three partial arrivals per line are typed
// into the grid or set through its right-click menus. The data module's arrival rule keeps each
// line's totals and states; the list colours lines by them (light green when something arrived,
// dark green when settled). It is made once as the program starts and hidden, not freed, when
// closed. It lists through the data module's ADO_remember_find (DataSource4), whose every post
// goes to the database at once: an arrival or its cancelling, with its date and the totals and
// states that follow, is one post, written whole or not at all.
//
// The operator's texts reach the database as bound parameters, and the date range holds whole
// days, as in the summary query. Arrival quantities that are empty count as 0.
//
// "打印" shows the list as the arrival detail list "外协加工明细单" in the preview window.

#include "application/ScreenReports.h"
#include "controls/tabs/QorBckgnd.h"
#include "controls/tabs/QorButton.h"
#include "grid/data/DBGridWub.h"
#include "platform/data/ADODB.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

class TqelDBDataset;
class TqelReport;

// The file "导出全部" writes.
inline constexpr const char* ProcessRememberExportName = "外协加工统计总表.xls";
inline constexpr const char* RememberEmptyDeleteText = "数据为空，无法删除！";
inline constexpr const char* RememberEmptyPrintText = "数据为空，无法打印！";
inline constexpr const char* RememberDeleteQuestion = "你确定要删除吗？";
inline constexpr const char* RememberErrorCaption = "错误提示";
// The background of a settled line, which wins over that of a line something arrived for.
inline constexpr TColor SettledColor = TColor(0x80FF00);
// The date-range condition of the list and the grouped export: whole days, the end (t2) being the
// start of the day after the last, as BindFilters binds it.
inline constexpr const char* ArrivalDateRange = "and(发货日期>=:t1 and 发货日期<:t2)";
// The first grid column (the indicator counted as 0, hidden columns too) that is edited in place.
inline constexpr Integer FirstArrivalGridColumn = 13;

// The seven date presets of "选择时间段 ▲", in the menu's order.
enum TDatePreset { dpThisMonth, dpLastMonth, dpThisQuarter, dpLastQuarter, dpThisYear, dpLastYear, dpMonthToDate };
struct TDateRange {
  TDateTime From = 0, To = 0;
};
// The range a preset gives on the day Now (whose time "本月至今" keeps as its end).
TDateRange DatePresetRange(TDatePreset Preset, TDateTime Now);

// What the arrival menus offer for a line, from its values (an empty one counts as 0).
struct TArrivalLine {
  double Quantity = 0, First = 0, Second = 0, Arrived = 0;
};
bool CanUseFirstArrival(const TArrivalLine& Line);
bool CanUseSecondArrival(const TArrivalLine& Line);
bool CanUseThirdArrival(const TArrivalLine& Line);

class TF_process_remember : public TForm {
  VCL_DECLARE_CLASS(TF_process_remember, TForm)
public:
  explicit TF_process_remember(TComponent* AOwner);
  ~TF_process_remember() override;
  static void DescribePublished(TPublishedInfo& P);

  TPanel* Panel1 = nullptr;        // the filter bar
  TPanel* Panel2 = nullptr;        // the list area
  TCheckBox* CheckBox1 = nullptr;  // 图号
  TEdit* Edit1 = nullptr;
  TCheckBox* CheckBox2 = nullptr;  // 单位
  TComboBox* ComboBox1 = nullptr;
  TCheckBox* CheckBox3 = nullptr;  // 未到货
  TDateTimePicker* DateTimePicker1 = nullptr;
  TDateTimePicker* DateTimePicker2 = nullptr;
  TQorButton* QorButton2 = nullptr;  // 选择时间段 ▲
  TBitBtn* BitBtn7 = nullptr;        // 查看
  TBitBtn* BitBtn9 = nullptr;        // 默认
  TComboBox* ComboBox2 = nullptr;    // 分组--汇总类型
  TQorSeparator* QorSeparator1 = nullptr;
  TBitBtn* BitBtn5 = nullptr;  // 打印
  TBitBtn* BitBtn6 = nullptr;  // 导出全部
  TBitBtn* BitBtn2 = nullptr;  // 分组导出
  TBitBtn* BitBtn1 = nullptr;  // 退出
  TLabel* Label1 = nullptr;    // the list's title
  TLabel* Label3 = nullptr;    // the count
  TLabel* Label4 = nullptr;    // the note under the list
  TDBGridWub* DBGridWub1 = nullptr;
  TDBGrid* DBGrid2 = nullptr;  // invisible, for "导出全部"
  TqelDBDataset* qelDBDataset1 = nullptr;
  TqelReport* qelReport1 = nullptr;  // the arrival detail list
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* N1 = nullptr;  // 删除
  TPopupMenu* PopupMenu2 = nullptr;
  TMenuItem* N4 = nullptr;  // 一次全到货
  TMenuItem* N5 = nullptr;  // 取消到货
  TPopupMenu* PopupMenu3 = nullptr;
  TMenuItem* N7 = nullptr;  // 二次全到货
  TMenuItem* N10 = nullptr;
  TPopupMenu* PopupMenu4 = nullptr;
  TMenuItem* N8 = nullptr;  // 三次全到货
  TMenuItem* N11 = nullptr;
  TPopupMenu* PopupMenu6 = nullptr;  // the date presets
  TMenuItem* MenuItem1 = nullptr;    // 本月
  TMenuItem* MenuItem2 = nullptr;    // 上月
  TMenuItem* MenuItem4 = nullptr;    // 本季度
  TMenuItem* MenuItem5 = nullptr;    // 上季度
  TMenuItem* MenuItem7 = nullptr;    // 本年
  TMenuItem* MenuItem8 = nullptr;    // 上年
  TMenuItem* MenuItem10 = nullptr;   // 本月至今

  void FormShow(TObject* Sender);
  void BitBtn7Click(TObject* Sender);
  void Edit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void BitBtn9Click(TObject* Sender);
  void BitBtn5Click(TObject* Sender);
  void BitBtn6Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void QorButton2Click(TObject* Sender);
  void MenuItem1Click(TObject* Sender);
  void MenuItem2Click(TObject* Sender);
  void MenuItem4Click(TObject* Sender);
  void MenuItem5Click(TObject* Sender);
  void MenuItem7Click(TObject* Sender);
  void MenuItem8Click(TObject* Sender);
  void MenuItem10Click(TObject* Sender);
  void PopupMenu2Popup(TObject* Sender);
  void PopupMenu3Popup(TObject* Sender);
  void PopupMenu4Popup(TObject* Sender);
  void N4Click(TObject* Sender);
  void N7Click(TObject* Sender);
  void N8Click(TObject* Sender);
  void N5Click(TObject* Sender);
  void N10Click(TObject* Sender);
  void N11Click(TObject* Sender);
  void N1Click(TObject* Sender);
  void DBGridWub1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void DBGridWub1DrawColumnCell(TObject* Sender, const TRect& Rect, Integer DataCol, TColumnWub* Column,
                                TGridDrawState State);
  // The wheel anywhere over the form moves the list a line: down for a negative delta.
  void MouseWheelHandler(TMessage& Message) override;

  // The three filter conditions of "查看" (each empty when its box is not ticked), with the
  // parameters d (drawing number) and c (company) they use; the grouped export applies them too.
  String FilterConditions() const;
  // Binds the filters' parameters and the date range (t1, t2) that the conditions name.
  void BindFilters(TParameters* Params) const;
  // Posts a line the arrival rule left in edit state, with all its arrival columns in one write:
  // every button does so first, and so do closing and showing the form.
  void PostPendingChanges();
  // A line left in edit state is posted before the form goes (however it is closed); when that
  // fails, the form stays with the line as typed.
  bool CloseQuery() override;
  // For a viewer, who changes no data: the grid (and with it the arrival menus) disabled and
  // read-only, and "默认" disabled. Every showing applies it, however the screen was opened.
  void RefuseDataChanges();

protected:
  // The list's design is read once the form's description is.
  void DoCreate() override;
  void WndProc(TMessage& Message) override;

private:
  // Runs the list's query with Conditions between the saved-line test and the date range.
  void RunQuery(const String& SavedLines, const String& Conditions);
  void SetLastThreeMonths();
  void ApplyPreset(TDatePreset Preset);
  void EnableArrivalMenu(TMenuItem* Arrive, TMenuItem* Cancel, bool (*Rule)(const TArrivalLine&));
  // Records the whole quantity (less the arrivals before) as arrival Index (1 to 3).
  void RecordFullArrival(int Index);
  void CancelArrival(int Index);
  TArrivalLine CurrentLine() const;
  // A line's write refused because another workstation changed or deleted the line since the
  // list read it: once the refusal has reached the operator, the list shows what is stored. The
  // list is read again from the message queue, never inside the write that failed.
  void LinesWriteRefused(TDataSet* DataSet, EDatabaseError* E, TDataAction& Action);
  // Drops the refused edit and reads the list again, staying on the same line number.
  void ShowStoredLines();
  // A line deleted, through the line menu or the grid's own Ctrl+Delete, leaves the count.
  void LineDeleted(TDataSet* DataSet);
  // "共 N 条记录" for the lines the list holds now.
  void ShowLineCount();
};

// The instance the tool bar and the navigation bar show: the last one made.
extern TF_process_remember* F_process_remember;
