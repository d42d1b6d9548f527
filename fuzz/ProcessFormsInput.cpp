// A person at the order form or the arrival query (the first byte chooses), each made as the
// program makes it over the program's database holding companies, two saved orders (one partly
// arrived) and recent lines for the query, with an operator logged in: the common actions over
// the form's grid, its bars and editors, and presses of the form's own buttons (browsing, new,
// change, add and delete lines, save, query, defaults), while another user inserts, deletes and
// changes lines under the form and the form is refreshed. The lines' posting refuses while the
// input says the handlers raise. Modal windows the buttons open are closed again.
//
// After every step, besides the common checks: the grid's vertical thumb is at its current record.

#include <filesystem>

#include "application/Database.h"
#include "application/U_data.h"
#include "application/U_load.h"
#include "application/U_process_find.h"
#include "application/U_process_info.h"
#include "application/U_process_info_dialog.h"
#include "application/U_process_remember.h"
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

struct TScreens {
  std::unique_ptr<TDataModule1> Module;
  TForm* Main = nullptr;
  TForm* Form = nullptr;
  TDBGridWub* Grid = nullptr;
  TADOQuery* Lines = nullptr;
  std::vector<TControl*> Buttons;  // the form's own buttons a person presses

  ~TScreens() {
    delete Main;  // the screens with it
    Module.reset();
    DataModule1 = nullptr;
    F_process_find = nullptr;
    F_process_info_dialog = nullptr;
  }
};

void MakeScreens(TScreens& s, bool Arrivals) {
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
  if (Arrivals) {
    auto* form = New<TF_process_remember>(s.Main);
    s.Form = form;
    s.Grid = form->DBGridWub1;
    s.Lines = DataModule1->ADO_remember_find;
    s.Buttons = {form->BitBtn7,   form->BitBtn9,    form->CheckBox1, form->CheckBox2,
                 form->CheckBox3, form->QorButton2, form->BitBtn1};
  } else {
    auto* form = New<TF_process_info>(s.Main);
    s.Form = form;
    s.Grid = form->DBGridWub1;
    s.Lines = DataModule1->ADO_process_info;
    s.Buttons = {form->ToolButton9,  form->ToolButton7,  form->ToolButton12, form->ToolButton14, form->ToolButton3,
                 form->ToolButton4,  form->ToolButton11, form->ToolButton5,  form->ToolButton6,  form->ToolButton13,
                 form->ToolButton10, form->BitBtn1,      form->BitBtn2};
  }
}

std::vector<TControl*> Pointed(TScreens& s) {
  std::vector<TControl*> controls{s.Grid};
  for (Integer i = 0; i < s.Form->GetControlCount(); ++i) controls.push_back(s.Form->GetControl(i));
  return controls;
}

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
      if (!s.Lines->GetActive() || s.Lines->IsEmpty()) break;
      s.Lines->Edit();
      s.Lines->FieldByName("数量")->SetAsFloat(data.ConsumeIntegralInRange<Integer>(-3, 50));
      s.Lines->Post();
      break;
    case 4:  // the lines read again
      if (s.Lines->GetActive()) s.Lines->Requery();
      break;
    default:
      if (s.Lines->GetActive() && !s.Lines->IsEmpty())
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
  SetCurrentOperator({"张三", orOperator});
  PrepareData();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzDesktop();
  FuzzedDataProvider provider(data, size);
  TScreens s;
  MakeScreens(s, provider.ConsumeBool());
  TFuzzPerson person(provider, s.Form);
  person.Controls = Pointed(s);
  const TDataSetNotifyEvent beforePost = s.Lines->GetBeforePost();
  s.Lines->SetBeforePost(TDataSetNotifyEvent::FromFunction([&person, beforePost](TDataSet* Lines) {
    person.RaiseIfAsked();
    if (beforePost) beforePost(Lines);
  }));
  const TComponentLife life(s.Form);
  person.Checks = [&] {
    if (life.IsAlive()) CheckThumb(s.Grid);
  };
  person.Run(
      [&](uint8_t action) {
        try {
          Change(person, s, action);
        } catch (const Exception&) {
          // the program's own call hears a refusing handler or a value the table refuses
          if (s.Lines->GetActive() && s.Lines->GetState() != dsBrowse) s.Lines->Cancel();
          PumpMessages();
        }
      },
      6);
  s.Lines->SetBeforePost(beforePost);
  return 0;
}
