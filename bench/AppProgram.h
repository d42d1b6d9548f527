#pragma once
// The program as far as its screens need it in a benchmark: the application, the main window the
// screens belong to, and the data module connected to a database, with an operator who may change
// data.

#include <memory>
#include <string>

#include "application/Database.h"
#include "application/U_data.h"
#include "application/U_load.h"
#include "platform/vcl/Forms.h"

namespace bench {

struct TProgram {
  TApplication App{nullptr};
  TForm* Main = TForm::CreateNew(&App);
  std::unique_ptr<TDataModule1> Module{New<TDataModule1>(nullptr)};
  explicit TProgram(const std::string& DatabaseFile) {
    Main->Show();
    DataModule1 = Module.get();
    DataModule1->ADOConnection1->SetConnectionString(AppConnectionString(DatabaseFile));
    DataModule1->ADOConnection1->Open();
    SetCurrentOperator({"张三", orOperator});
  }
  ~TProgram() { DataModule1 = nullptr; }
};

}  // namespace bench
