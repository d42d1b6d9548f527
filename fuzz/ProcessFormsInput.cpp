// A person at one of the program's screens, each made as the program makes it over the program's
// database holding companies, two saved orders (one partly arrived) and recent lines, with an
// operator logged in: the order form, the arrival query, the summary query, the master data, the
// operator list and its add-or-edit dialog, the password form, the work-in-progress list and the
// login. The common actions over the screen's grids, bars and editors, and presses of the
// screen's own buttons (browsing, new, change, add and delete, save, query, defaults, print and
// export), while another user inserts, deletes and changes lines under the screen and its data
// is read again. The data's posting refuses while the input says the handlers raise. Modal
// windows the buttons open are closed again.
//
// The last byte chooses the screen: its lowest bit the order form or the arrival query, as the
// older inputs were kept; with its top bit set, one of the others.
//
// After every step, besides the common checks: each data grid's vertical thumb is at its current
// record.

#include <filesystem>

#include "application/Database.h"
#include "application/U_Dresk_Velmora.h"
#include "application/U_data.h"
#include "application/U_dept.h"
#include "application/U_load.h"
#include "application/U_process_find.h"
#include "application/U_process_in_products.h"
#include "application/U_process_info.h"
#include "application/U_process_info_dialog.h"
#include "application/U_process_remember.h"
#include "application/U_user.h"
#include "application/U_user_info.h"
#include "application/U_user_password_edit.h"
#include "fuzz/FuzzGridChecks.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TempFiles.h"

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

TTempFolder& Folder() {
  static TTempFolder* folder = new TTempFolder("fuzz-process-forms");
  return *folder;
}

std::string Prepared() { return Folder().Path("prepared.mdb"); }
std::string Working() { return Folder().Path("quenby_db.mdb"); }

// The program's database with what the forms show, made once; each input starts from a copy.
void PrepareData() {
  PrepareDatabase(Prepared());
  auto connection = std::make_unique<TADOConnection>(nullptr);
  connection->SetConnectionString(AppConnectionString(Prepared()));
  connection->SetLoginPrompt(false);
  connection->Open();
  const String recent = DateTimeToISO(DateOf(Date()) - 5);
  for (const String& sql :
       {String("INSERT INTO 外协件加工单加工单位 (加工单位, 联系人, 电话) VALUES ('华东机械', '王工', '021-5555'), "
               "('O''Brien 机加工', 'O''Neil', '010-1234')"),
        String("INSERT INTO 外协加工内容 (加工内容) VALUES ('车削'), ('镀锌')"),
        String("INSERT INTO password1 (用户名, 密码, 权限) VALUES ('张三', '', '操作员')"),
        String("INSERT INTO SysAddNumber (Number, Mode) VALUES (7, 1)"),
        String("INSERT INTO 外协加工编号 (外协加工编号, 制表人, 加工单位) VALUES ('202401026', '张三', '华东机械'), "
               "('202401037', '张三', 'O''Brien 机加工')"),
        "INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, 发货日期, 制表人, "
        "到货状况, [1st到货数量], [2nd到货数量], [3rd到货数量], 累计到货数量, 剩余累计, 两清状况) VALUES "
        "('202401026', 'A-1', '轴', 2, '件', 10, 20, '华东机械', '" +
            recent +
            "', '张三', '否', 0, 0, 0, 0, 2, 0), "
            "('202401037', 'B-1', '齿轮', 10, '个', 3, 30, 'O''Brien 机加工', '" +
            recent +
            "', '张三', '是', 6, 0, 0, 6, 4, 0), "
            "('202401037', 'B-2', '轴套', 5, '个', 2, 10, 'O''Brien 机加工', '" +
            recent + "', '张三', '否', 0, 0, 0, 0, 5, 0)"})
    connection->Execute(sql);
}

enum class TScreen { Order, Arrivals, Find, Companies, Operators, OperatorDialog, Password, WorkInProgress, Login };
constexpr uint8_t kLaterScreens = 7;  // the screens after the first two

TScreen ScreenFrom(uint8_t Byte) {
  if (Byte < 0x80) return Byte & 1 ? TScreen::Arrivals : TScreen::Order;
  return TScreen(2 + (Byte - 0x80) % kLaterScreens);
}

struct TScreens {
  std::unique_ptr<TDataModule1> Module;
  TForm* Main = nullptr;
  TForm* Form = nullptr;
  std::vector<TDBGridWub*> Grids;
  TADOQuery* Lines = nullptr;      // the data the screen shows, when it shows any
  std::vector<TControl*> Buttons;  // the screen's own buttons a person presses

  ~TScreens() {
    delete Main;  // the screens with it
    Module.reset();
    DataModule1 = nullptr;
    F_process_find = nullptr;
    F_process_info_dialog = nullptr;
    F_user_info = nullptr;
  }
};

// The operator list and the password form work on the logged-in operator's row, as after a login.
void LogIn(const String& Name, TOperatorRole Role) {
  SetCurrentOperator({Name, Role});
  OpenLoggedInOperator();
}

template <class... Controls>
void Show(TScreens& s, TForm* Made, TADOQuery* Lines, Controls*... Buttons) {
  s.Form = Made;
  s.Lines = Lines;
  s.Buttons = {Buttons...};
}

void MakeScreen(TScreens& s, TScreen Screen, FuzzedDataProvider& Data) {
  TForm* main = s.Main;
  switch (Screen) {
    case TScreen::Arrivals: {
      auto* f = New<TF_process_remember>(main);
      Show(s, f, DataModule1->ADO_remember_find, f->BitBtn7, f->BitBtn9, f->CheckBox1, f->CheckBox2, f->CheckBox3,
           f->QorButton2, f->BitBtn1);
      s.Grids = {f->DBGridWub1};
      break;
    }
    case TScreen::Order: {
      auto* f = New<TF_process_info>(main);
      Show(s, f, DataModule1->ADO_process_info, f->ToolButton9, f->ToolButton7, f->ToolButton12, f->ToolButton14,
           f->ToolButton3, f->ToolButton4, f->ToolButton11, f->ToolButton5, f->ToolButton6, f->ToolButton13,
           f->ToolButton10, f->BitBtn1, f->BitBtn2);
      s.Grids = {f->DBGridWub1};
      break;
    }
    case TScreen::Find: {
      // Shown from the main window, which disables "复制": there is no order to copy into.
      TF_process_find* f = F_process_find;
      f->BitBtn9->SetEnabled(false);
      Show(s, f, dynamic_cast<TADOQuery*>(f->DBGrid1->GetDataSource()->GetDataSet()), f->BitBtn1, f->BitBtn2,
           f->BitBtn3, f->BitBtn4, f->BitBtn5, f->BitBtn6, f->BitBtn7, f->BitBtn8, f->BitBtn10);
      break;
    }
    case TScreen::Companies: {
      auto* f = New<TF_dept_info>(main);
      Show(s, f, nullptr, f->BitBtn1, f->BitBtn2, f->BitBtn3, f->BitBtn4, f->BitBtn5, f->BitBtn6, f->BitBtn7,
           f->BitBtn8, f->BitBtn9, f->BitBtn10, f->BitBtn11, f->BitBtn12, f->BitBtn13, f->BitBtn14, f->BitBtn15);
      s.Grids = {f->DBGridWub1, f->DBGridWub2, f->DBGridWub3, f->DBGridWub4};
      s.Lines = dynamic_cast<TADOQuery*>(f->DBGridWub1->GetDataSource()->GetDataSet());
      break;
    }
    case TScreen::Operators: {
      LogIn("超级用户", orAdministrator);
      auto* f = New<TF_user>(main);
      Show(s, f, DataModule1->ADO_sys_user, f->BitBtn1, f->BitBtn2, f->BitBtn3, f->BitBtn4);
      break;
    }
    case TScreen::OperatorDialog: {
      LogIn("超级用户", orAdministrator);
      TF_user_info* f = F_user_info;
      if (Data.ConsumeBool())
        f->PrepareToAdd();
      else
        f->PrepareToEdit();
      Show(s, f, DataModule1->ADO_sys_user, f->BitBtn1, f->BitBtn2, f->BitBtn3, f->DBComboBox1);
      break;
    }
    case TScreen::Password: {
      LogIn("张三", orOperator);
      auto* f = New<TF_user_password_edit>(main);
      Show(s, f, nullptr, f->BitBtn1, f->BitBtn2);
      break;
    }
    case TScreen::WorkInProgress: {
      auto* f = F_process_in_products = New<TF_process_in_products>(main);
      Show(s, f, DataModule1->ADO_process_in_products, f->BitBtn1, f->BitBtn2, f->BitBtn3);
      s.Grids = {f->DBGridWub1};
      break;
    }
    case TScreen::Login: {
      F_main = New<TF_main>(main);  // a login sets the main window's commands and status bar
      auto* f = F_load = New<TF_load>(main);
      f->SetDatabaseFile(Working());
      // "退出" ends the program, and the fuzzer with it: here it does nothing.
      f->BitBtn2->SetOnClick(TNotifyEvent());
      Show(s, f, DataModule1->ADO_sys_user, f->BitBtn1, f->BitBtn2, f->ComboBox1);
      break;
    }
  }
}

void MakeScreens(TScreens& s, TScreen Screen, FuzzedDataProvider& Data) {
  std::filesystem::copy_file(Prepared(), Working(), std::filesystem::copy_options::overwrite_existing);
  s.Module.reset(New<TDataModule1>(nullptr));
  DataModule1 = s.Module.get();
  DataModule1->ADOConnection1->SetConnectionString(AppConnectionString(Working()));
  DataModule1->ADOConnection1->Open();
  s.Main = TForm::CreateNew(nullptr);
  s.Main->SetCaption("Korvane");
  s.Main->Show();
  F_process_find = New<TF_process_find>(s.Main);
  F_process_info_dialog = New<TF_process_info_dialog>(s.Main);
  F_user_info = New<TF_user_info>(s.Main);
  SetCurrentOperator({"张三", orOperator});
  MakeScreen(s, Screen, Data);
}

std::vector<TControl*> Pointed(TScreens& s) {
  std::vector<TControl*> controls(s.Grids.begin(), s.Grids.end());
  for (Integer i = 0; i < s.Form->GetControlCount(); ++i) controls.push_back(s.Form->GetControl(i));
  return controls;
}

bool IsOpen(TADOQuery* Lines) { return Lines && Lines->GetActive(); }

// Another user's change to the lines, or the program's own, under the form.
void Change(TFuzzPerson& Person, TScreens& s, uint8_t Action) {
  FuzzedDataProvider& data = Person.Data;
  TADOConnection* connection = DataModule1->ADOConnection1;
  switch (Action) {
    case 0: {  // one of the form's buttons pressed
      TControl* button = s.Buttons[data.ConsumeIntegralInRange<size_t>(0, s.Buttons.size() - 1)];
      if (!button->GetVisible() || !button->GetParent()) break;
      const TPoint centre = button->ClientToScreen({button->GetWidth() / 2, button->GetHeight() / 2});
      Person.ClickAt({centre.X, centre.Y});
      break;
    }
    case 1:
      connection->Execute(
          "INSERT INTO 外协件加工统计表 (编号, 零件图号, 数量, 加工单位, 发货日期, 制表人, 到货状况, 剩余累计, "
          "两清状况) "
          "SELECT 编号, 零件图号 || 'x', 数量 + 1, 加工单位, 发货日期, 制表人, 到货状况, 剩余累计, 0 FROM "
          "外协件加工统计表 LIMIT 1");
      break;
    case 2:
      connection->Execute("DELETE FROM 外协件加工统计表 WHERE rowid = (SELECT min(rowid) FROM 外协件加工统计表)");
      break;
    case 3:  // the shown line changed by the program and posted
      if (!IsOpen(s.Lines) || s.Lines->IsEmpty() || !s.Lines->FindField("数量")) break;
      s.Lines->Edit();
      s.Lines->FieldByName("数量")->SetAsFloat(data.ConsumeIntegralInRange<Integer>(-3, 50));
      s.Lines->Post();
      break;
    case 4:  // the data read again
      if (IsOpen(s.Lines)) s.Lines->Requery();
      break;
    default:
      if (IsOpen(s.Lines) && !s.Lines->IsEmpty())
        s.Lines->SetRecNo(data.ConsumeIntegralInRange<Integer>(1, s.Lines->GetRecordCount()));
      break;
  }
  PumpMessages();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDesktop();
  FormatSettings.DateSeparator = '/';
  FormatSettings.ShortDateFormat = "yyyy/m/d";
  PrepareData();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzDesktop();
  FuzzedDataProvider provider(data, size);
  TScreens s;
  MakeScreens(s, ScreenFrom(provider.ConsumeIntegral<uint8_t>()), provider);
  TFuzzPerson person(provider, s.Form);
  person.Controls = Pointed(s);
  // The screen's data refuses to post while the input says the handlers raise.
  TADOQuery* refusing = s.Lines;
  const TDataSetNotifyEvent beforePost = refusing ? refusing->GetBeforePost() : TDataSetNotifyEvent();
  if (refusing)
    refusing->SetBeforePost(TDataSetNotifyEvent::FromFunction([&person, beforePost](TDataSet* Lines) {
      person.RaiseIfAsked();
      if (beforePost) beforePost(Lines);
    }));
  const TComponentLife life(s.Form);
  person.Checks = [&] {
    if (!life.IsAlive()) return;
    for (TDBGridWub* grid : s.Grids) CheckThumb(grid);
  };
  person.Run(
      [&](uint8_t action) {
        try {
          Change(person, s, action);
        } catch (const Exception&) {
          // the program's own call hears a refusing handler or a value the table refuses
          if (IsOpen(s.Lines) && s.Lines->GetState() != dsBrowse) s.Lines->Cancel();
          PumpMessages();
        }
      },
      6);
  if (refusing) refusing->SetBeforePost(beforePost);
  return 0;
}
