// The program's start as far as a person sees the login: the main window, the login dialog and
// the data module made from their descriptions, the main window shown, the login dialog opened
// over it by the main window's first activation (connecting to the database and listing the
// operators) and painted. Beside it, a plain Qt Widgets program builds a main window and a
// dialog with the same controls (tool bar with seven captioned buttons, menu bar with three
// menus of seven items, four status panels, a side bar of two headers and five buttons, a
// stretched picture; three labels, a combo box filled from the same table, a password box and
// two buttons), shows both and paints them. Both run on Qt's offscreen platform; the database
// file is prepared once.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "application/Database.h"
#include "application/U_Dresk_Velmora.h"
#include "application/U_data.h"
#include "application/U_load.h"
#include "bench/BenchSupport.h"
#include "bench/QtTableBench.h"
#include "platform/backend/desktop/QtWindowBackend.h"
#include "platform/rtl/Memory.h"

namespace {

const String& DatabaseFile() {
  static const String file = [] {
    String f = bench::FilePath("quenby_db.mdb");
    PrepareDatabase(f);
    return f;
  }();
  return file;
}

void VelmoraStartToLogin(benchmark::State& state) {
  InstallQtWindowBackend();
  const String file = DatabaseFile();
  for (auto _ : state) {
    TApplication app(nullptr);
    app.CreateForm(F_main);
    app.CreateForm(F_load);
    app.CreateForm(DataModule1);
    F_load->SetDatabaseFile(file);
    // The login's modal loop runs out of work only once the dialog is painted: it ends there.
    app.SetOnIdle(TIdleEvent::FromFunction([](TObject*, bool& Done) {
      if (!F_load->GetVisible()) return;
      F_load->SetModalResult(mrCancel);
      Done = false;
    }));
    F_main->Show();
    while (!F_main->IsLoginShown()) app.HandleMessage();
    benchmark::DoNotOptimize(F_load->ComboBox1->GetItems()->GetCount());
  }
}
BENCHMARK(VelmoraStartToLogin)->Unit(benchmark::kMillisecond);

QIcon CommandIcon(QColor colour) {
  QPixmap p(32, 32);
  p.fill(colour);
  return QIcon(p);
}

QStringList OperatorNames(const String& file) {
  sqlite3* db = nullptr;
  bench::Check(sqlite3_open(file.c_str(), &db), db);
  sqlite3_stmt* st = nullptr;
  bench::Check(sqlite3_prepare_v2(db, "select 用户名 from password1", -1, &st, nullptr), db);
  QStringList names;
  while (sqlite3_step(st) == SQLITE_ROW)
    names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return names;
}

struct TQtMainWindow {
  QMainWindow Window;
  QDialog Login{&Window};
  TQtMainWindow(const String& file) {
    Window.setWindowTitle("Korvane");
    QToolBar* tools = Window.addToolBar("ToolBar1");
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(32, 32));
    for (const char* caption : {"加工单输入", "到货查询", "在制品", "操作员设置", "数据备份", "退出系统"})
      tools->addAction(CommandIcon(Qt::darkCyan), caption);
    tools->addSeparator();
    QMenu* basic = Window.menuBar()->addMenu("【基础数据&I】");
    basic->addAction("外协单位");
    QMenu* orders = Window.menuBar()->addMenu("【外协系统&R】");
    for (const char* caption : {"新增加工单", "选择查询", "到货查询"}) orders->addAction(caption);
    Window.menuBar()->addAction("〖退出系统&X〗");
    for (int i = 0; i < 4; ++i) Window.statusBar()->addWidget(new QLabel("  当前用户：超级用户"));
    auto* side = new QWidget;
    auto* column = new QVBoxLayout(side);
    for (const char* header : {"基础数据", "外协系统"}) column->addWidget(new QPushButton(header));
    for (const char* caption : {"基础设置", "员工设置", "加工单", "选择查询", "到货查询"}) {
      auto* button = new QToolButton;
      button->setText(caption);
      button->setIcon(CommandIcon(Qt::darkGreen));
      button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      column->addWidget(button);
    }
    auto* central = new QWidget;
    auto* row = new QHBoxLayout(central);
    row->addWidget(side);
    QPixmap background(320, 240);
    background.fill(QColor(0x1d, 0x4e, 0x7a));
    auto* picture = new QLabel;
    picture->setPixmap(background);
    picture->setScaledContents(true);
    row->addWidget(picture, 1);
    Window.setCentralWidget(central);

    Login.setWindowTitle("系统登录");
    auto* form = new QVBoxLayout(&Login);
    form->addWidget(new QLabel("操作员"));
    auto* operators = new QComboBox;
    operators->addItems(OperatorNames(file));
    form->addWidget(operators);
    form->addWidget(new QLabel("密  码"));
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    form->addWidget(password);
    form->addWidget(new QLabel("注：初始密码为空"));
    form->addWidget(new QPushButton("确定"));
    form->addWidget(new QPushButton("退出"));
  }
};

void QtWidgetsStartToLogin(benchmark::State& state) {
  KeepFreedMemoryForReuse();  // the allocator the program's side runs with, whichever side runs first
  const String file = DatabaseFile();
  for (auto _ : state) {
    TQtMainWindow w(file);
    w.Window.resize(1024, 738);
    w.Window.show();
    w.Login.show();
    w.Window.repaint();
    w.Login.repaint();
    QApplication::processEvents();
    benchmark::DoNotOptimize(w.Login.isVisible());
  }
}
BENCHMARK(QtWidgetsStartToLogin)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithWidgets(argc, argv); }
