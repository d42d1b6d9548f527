// A person at the main window, made with the program's long-lived forms as the program makes them
// over a copy of its database, after a login (the first byte: an administrator, an operator or a
// viewer) through the login dialog the window's first activation opens. Besides the common
// actions on the window: its tool buttons clicked, its menu commands chosen by the keyboard, the
// navigation bar's headers and buttons clicked, the window minimised, maximised, restored and
// shown again, the answers of the next message boxes chosen (yes, no, cancel), and the next file
// dialog named into the temporary folder (the backup's). A screen a command opens hears a few keys
// and is closed; the exit command, answered yes, closes the window as it would end the program,
// but only hides it here.
//
// After every step, besides the common checks: the operator logged in, the status bar and which
// commands are enabled are as the login left them, no command without a screen is enabled, no
// screen stays open, the screens that free themselves when closed are gone and the long-lived
// ones are still reachable through their references.

#include <deque>
#include <filesystem>

#include "application/Database.h"
#include "application/MessageHook.h"
#include "application/PasswordHash.h"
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
#include "fuzz/FuzzDatabaseFolder.h"
#include "fuzz/FuzzPerson.h"
#include "platform/rtl/DateTime.h"
#include "platform/testing/TempFiles.h"
#include "platform/testing/vcl/TestDialogs.h"

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

TTempFolder& Folder() {
  static TTempFolder* folder = new TTempFolder("fuzz-main-form");
  return *folder;
}

std::string Prepared() { return Folder().Path("prepared.mdb"); }
std::string Working() { return Folder().Path("quenby_db.mdb"); }

// The operators the first byte logs in, one of each role, and their passwords.
struct TLogin {
  const char* Name;
  const char* Password;
  TOperatorRole Role;
};
constexpr TLogin kLogins[] = {{"超级用户", "", orAdministrator}, {"张三", "abc", orOperator}, {"李四", "Pw", orViewer}};

// The program's database with an operator of each role, a company, an order and its lines, made
// once; each input starts from a copy.
void PrepareData() {
  PrepareDatabase(Prepared());
  auto connection = std::make_unique<TADOConnection>(nullptr);
  connection->SetConnectionString(AppConnectionString(Prepared()));
  connection->SetLoginPrompt(false);
  connection->Open();
  const String recent = DateTimeToISO(DateOf(Date()) - 5);
  for (const String& sql :
       {String("INSERT INTO 外协件加工单加工单位 (加工单位, 联系人, 电话) VALUES ('华东机械', '王工', '021-5555')"),
        String("INSERT INTO 外协加工内容 (加工内容) VALUES ('车削')"),
        String("INSERT INTO password1 (用户名, 密码, 权限) VALUES ('张三', '', '操作员'), ('李四', '', '浏览员')"),
        String("INSERT INTO 外协加工编号 (外协加工编号, 制表人, 加工单位) VALUES ('202401026', '张三', '华东机械')"),
        "INSERT INTO 外协件加工统计表 (编号, 零件图号, 零件名称, 数量, 单位, 单价, 总价, 加工单位, 发货日期, 制表人, "
        "到货状况, [1st到货数量], [2nd到货数量], [3rd到货数量], 累计到货数量, 剩余累计, 两清状况) VALUES "
        "('202401026', 'A-1', '轴', 2, '件', 10, 20, '华东机械', '" +
            recent + "', '张三', '否', 0, 0, 0, 0, 2, 0)"})
    connection->Execute(sql);
  for (const TLogin& login : kLogins) StoreOperatorPassword(connection.get(), login.Name, login.Password);
}

// ---- the answers the input gives ----

// The answers of the next message boxes, in order; a box beyond them gets its default button.
enum TBoxAnswer : uint8_t { baYes, baNo, baCancel };
std::deque<TBoxAnswer>& BoxAnswers() {
  static std::deque<TBoxAnswer> answers;
  return answers;
}

int AnswerBox(const String&, const String&, UINT Flags) {
  const UINT set = Flags & MB_TYPEMASK;
  const bool yes = set == MB_YESNO || set == MB_YESNOCANCEL, ok = set == MB_OK || set == MB_OKCANCEL;
  const bool cancel = set == MB_OKCANCEL || set == MB_YESNOCANCEL || set == MB_RETRYCANCEL;
  if (BoxAnswers().empty()) return DefaultMessageBoxAnswer(Flags);
  const TBoxAnswer answer = BoxAnswers().front();
  BoxAnswers().pop_front();
  switch (answer) {
    case baYes:
      if (yes) return IDYES;
      if (ok) return IDOK;
      break;
    case baNo:
      if (yes) return IDNO;
      if (cancel) return IDCANCEL;
      break;
    case baCancel:
      if (cancel) return IDCANCEL;
      if (yes) return IDNO;
      break;
  }
  return DefaultMessageBoxAnswer(Flags);
}

// ---- the program ----

struct TProgram {
  // Stands for the application, which owns the program's forms; the fuzzer's application lives on
  // and must not take the main window for its own (closing it would end the loop).
  std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);

  ~TProgram() {
    Owner.reset();
    F_main = nullptr;
    F_process_find = nullptr;
    F_load = nullptr;
    DataModule1 = nullptr;
    F_user_info = nullptr;
    F_process_info_dialog = nullptr;
    F_process_remember = nullptr;
    F_process_in_products = nullptr;
    BoxAnswers().clear();
  }
};

// The program's long-lived forms, in the program's order, and its login through the dialog the
// main window's first activation opens: the operator chosen from the list, the password typed.
void Start(TProgram& p, const TLogin& Login) {
  std::filesystem::copy_file(Prepared(), Working(), std::filesystem::copy_options::overwrite_existing);
  TComponent* owner = p.Owner.get();
  F_main = New<TF_main>(owner);
  F_process_find = New<TF_process_find>(owner);
  F_load = New<TF_load>(owner);
  DataModule1 = New<TDataModule1>(owner);
  F_user_info = New<TF_user_info>(owner);
  F_process_info_dialog = New<TF_process_info_dialog>(owner);
  F_process_remember = New<TF_process_remember>(owner);
  F_process_in_products = New<TF_process_in_products>(owner);
  F_load->SetDatabaseFile(Working());
  SetCurrentOperator({});
  AnswerNextModal([&Login](HWND) {
    F_load->ComboBox1->SetItemIndex(F_load->ComboBox1->GetItems()->IndexOf(Login.Name));
    F_load->Edit1->SetText(Login.Password);
    InjectClickOn(F_load->BitBtn1->GetHandle());
  });
  F_main->Show();
  PumpMessages();
  ClearModalAnswers();
  CheckThat(GetCurrentOperator().Name == Login.Name, "the login did not log the operator in");
}

// ---- what must hold after every step ----

// Which commands are enabled, the operator and the status bar: as the login left them.
struct TMainState {
  std::vector<bool> Enabled;
  std::vector<String> Panels;
  String Operator;
  TOperatorRole Role = orNone;
  bool operator==(const TMainState&) const = default;
};

template <class TCommand>
void Note(TMainState& s, const TCommand* Command) {
  CheckThat(!Command->GetEnabled() || IsCommandAvailable(Command), "a command without a screen is enabled");
  s.Enabled.push_back(Command->GetEnabled());
}

TMainState StateOf(TF_main* Main) {
  TMainState s;
  for (const TToolButton* b : {Main->ToolButton1, Main->ToolButton2, Main->ToolButton7, Main->ToolButton4,
                               Main->ToolButton8, Main->ToolButton6})
    Note(s, b);
  for (const TMenuItem* m : {Main->N2, Main->N4, Main->N5, Main->N6, Main->N1}) Note(s, m);
  for (Integer h = 0; h < Main->Zembar1->GetHeaderCount(); ++h)
    for (Integer b = 0; b < Main->Zembar1->GetHeaderByIndex(h)->GetButtonCount(); ++b)
      Note(s, Main->Zembar1->GetHeaderByIndex(h)->GetButtonByIndex(b));
  TStatusPanels* panels = Main->StatusBar1->GetPanels();
  for (Integer i = 0; i < panels->GetCount(); ++i) s.Panels.push_back(panels->GetItem(i)->GetText());
  s.Operator = GetCurrentOperator().Name;
  s.Role = GetCurrentOperator().Role;
  return s;
}

bool IsOwnedBy(const TComponent* Component, const TComponent* Owner) {
  return Component && Component->GetOwner() == Owner;
}

void CheckScreens(const TProgram& p) {
  for (const TComponent* owner : {p.Owner.get(), static_cast<TComponent*>(F_main)})
    for (Integer i = 0; i < owner->GetComponentCount(); ++i)
      if (auto* form = dynamic_cast<TCustomForm*>(owner->GetComponent(i)); form && form != F_main)
        CheckThat(!form->GetVisible(), "a screen stayed open after its step");
  CheckThat(!F_process_info && !F_user && !F_user_password_edit, "a screen that frees itself when closed lives on");
  CheckThat(IsOwnedBy(F_process_find, p.Owner.get()) && IsOwnedBy(F_load, p.Owner.get()) &&
                IsOwnedBy(DataModule1, p.Owner.get()) && IsOwnedBy(F_user_info, p.Owner.get()) &&
                IsOwnedBy(F_process_info_dialog, p.Owner.get()) && IsOwnedBy(F_process_in_products, p.Owner.get()),
            "a long-lived form is no longer reachable");
  CheckThat(IsOwnedBy(F_process_remember, p.Owner.get()) || IsOwnedBy(F_process_remember, F_main),
            "the arrival query is no longer reachable");
  CheckThat(!F_dept_info || IsOwnedBy(F_dept_info, F_main), "the master data is no longer reachable");
}

// ---- the person's own actions at the main window ----

// A screen the step opens hears a few keys and is closed; a file dialog, while the input asked for
// one to be named, gets a name in the temporary folder.
class TScreenAnswers {
public:
  explicit TScreenAnswers(TFuzzPerson& APerson) : person_(APerson) {}
  bool NameNextFile = false;

  void Answer(HWND Dialog) {
    if (HWND name = GetDlgItem(Dialog, edt1); name && NameNextFile) {
      NameNextFile = false;
      InjectClickOn(name);
      InjectKeyPress(VK_HOME);
      InjectKeyPress(VK_END, MK_SHIFT);
      InjectTyping(Folder().Path("backup-" + std::to_string(++files_)));
      InjectKeyPress(VK_RETURN);
      return;
    }
    FuzzedDataProvider& data = person_.Data;
    for (int keys = data.ConsumeIntegralInRange<int>(0, 3); keys > 0; --keys) {
      const auto& all = fuzz_person::kKeys;
      InjectKeyPress(all[data.ConsumeIntegralInRange<size_t>(0, std::size(all) - 1)]);
    }
    PostMessage(Dialog, WM_CLOSE, 0, 0);
    SetTimer(Dialog, kInsisting, kInsistAfter, Insist);
  }

private:
  // A screen may stay open when closed (its save failed, its question answered to stay): a second
  // later the person closes it again and answers no to what it asks, until it is closed.
  static constexpr UINT_PTR kInsisting = 0x4D46;
  static constexpr UINT kInsistAfter = 900;
  static void Insist(HWND Dialog, UINT, UINT_PTR, DWORD) {
    if (!IsWindowVisible(Dialog)) {
      KillTimer(Dialog, kInsisting);
      return;
    }
    BoxAnswers().push_front(baNo);
    PostMessage(Dialog, WM_CLOSE, 0, 0);
  }
  TFuzzPerson& person_;
  int files_ = 0;
};

void ClickCentre(TFuzzPerson& Person, TControl* On, const TRect& Area) {
  const TPoint centre = On->ClientToScreen({(Area.Left + Area.Right) / 2, (Area.Top + Area.Bottom) / 2});
  Person.ClickAt({centre.X, centre.Y});
}

// The menu commands as the keyboard chooses them: Alt with the menu's letter, then Down to the
// item; the exit command is an item of the bar itself.
struct TMenuKeys {
  int Letter;
  int Downs;  // -1: chosen by the letter alone
};
constexpr TMenuKeys kMenuKeys[] = {{'I', 0}, {'R', 0}, {'R', 1}, {'R', 2}, {'X', -1}};

void ChooseMenu(const TMenuKeys& Keys) {
  InjectKey(VK_MENU, true);
  InjectKey(Keys.Letter, true);
  InjectKey(Keys.Letter, false);
  InjectKey(VK_MENU, false);
  if (Keys.Downs >= 0) {
    for (int i = 0; i < Keys.Downs; ++i) InjectKeyPress(VK_DOWN);
    InjectKeyPress(VK_RETURN);
  }
  fuzz_person::Pump();
}

void Act(TFuzzPerson& Person, TScreenAnswers& Answers, uint8_t Action) {
  FuzzedDataProvider& data = Person.Data;
  TF_main* main = F_main;
  switch (Action) {
    case 0: {  // a tool button
      TToolButton* const buttons[] = {main->ToolButton1, main->ToolButton2, main->ToolButton7,
                                      main->ToolButton4, main->ToolButton8, main->ToolButton6};
      TToolButton* button = buttons[data.ConsumeIntegralInRange<size_t>(0, std::size(buttons) - 1)];
      if (button->GetVisible()) ClickCentre(Person, button, button->GetClientRect());
      break;
    }
    case 1: ChooseMenu(kMenuKeys[data.ConsumeIntegralInRange<size_t>(0, std::size(kMenuKeys) - 1)]); break;
    case 2: {  // a header of the navigation bar, or a button of one
      TZembar* bar = main->Zembar1;
      TfepHeader* header = bar->GetHeaderByIndex(data.ConsumeIntegralInRange<Integer>(0, bar->GetHeaderCount() - 1));
      const Integer index = data.ConsumeIntegralInRange<Integer>(-1, header->GetButtonCount() - 1);
      ClickCentre(Person, bar, index < 0 ? header->GetCaptionRect() : header->GetButtonByIndex(index)->GetButtonRect());
      break;
    }
    case 3: {  // the desktop minimises, maximises or restores the window, or it is shown again
      static constexpr WPARAM commands[] = {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE};
      const size_t choice = data.ConsumeIntegralInRange<size_t>(0, std::size(commands));
      if (choice < std::size(commands))
        PostMessage(main->GetHandle(), WM_SYSCOMMAND, commands[choice], 0);
      else
        main->Show();
      break;
    }
    case 4: BoxAnswers().push_back(TBoxAnswer(data.ConsumeIntegralInRange<uint8_t>(baYes, baCancel))); break;
    default: Answers.NameNextFile = true; break;
  }
  fuzz_person::Pump();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ConfineDatabaseFiles(Folder().GetDir());
  FuzzDesktop();
  MessageBoxProc = AnswerBox;
  ShowMessageBox = [](const String& Text, const String& Caption, UINT Flags) {
    return Application->MessageBox(Text, Caption, Flags);
  };
  // Hashes at the least cost: a login checks one per input.
  EnterTestPasswordStrength();
  FormatSettings.DateSeparator = '/';
  FormatSettings.ShortDateFormat = "yyyy/m/d";
  PrepareData();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  FuzzDesktop();
  FuzzedDataProvider provider(data, size);
  TProgram program;
  Start(program, kLogins[provider.ConsumeIntegral<uint8_t>() % std::size(kLogins)]);
  TFuzzPerson person(provider, F_main);
  for (TControl* control :
       std::initializer_list<TControl*>{F_main->Panel1, F_main->ToolBar1, F_main->Zembar1, F_main->Image1,
                                        F_main->StatusBar1, F_main->ToolButton1, F_main->ToolButton8})
    person.Controls.push_back(control);
  TScreenAnswers answers(person);
  person.CloseModal = [&answers](HWND Dialog) { answers.Answer(Dialog); };
  const TMainState loggedIn = StateOf(F_main);
  const TComponentLife life(F_main);
  person.Checks = [&] {
    CheckThat(life.IsAlive(), "the main window was freed");
    CheckThat(StateOf(F_main) == loggedIn, "the operator, the status bar or the commands changed");
    CheckScreens(program);
  };
  person.Run([&](uint8_t action) { Act(person, answers, action); }, 6);
  return 0;
}
