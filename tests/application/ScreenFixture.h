#pragma once
// The program's screens under test: a headless desktop with the application object and a main
// window, the data module over a prepared database with its connection open, and scripted
// answers to the dialogs the screens open.

#include <memory>

#include "application/U_data.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/testing/TestFixtures.h"
#include "platform/testing/vcl/TestDialogs.h"
#include "platform/vcl/Forms.h"
#include "tests/application/AppFixture.h"

class ScreenTest : public TAppFixtureOn<THeadlessTest> {
protected:
  void SetUp() override {
    TAppFixtureOn<THeadlessTest>::SetUp();
    FormatSettings.DateSeparator = '/';
    FormatSettings.ShortDateFormat = "yyyy/m/d";
    app_ = std::make_unique<TApplication>(nullptr);
    // The program's window, which the screens' modal windows block while they run.
    Main = TForm::CreateNew(app_.get());
    Main->SetCaption("Korvane");
    Main->Show();
    Database = PreparedDatabase();
    module_.reset(New<TDataModule1>(nullptr));
    DataModule1 = module_.get();
    DataModule1->ADOConnection1->SetConnectionString(AppConnectionString(Database));
    DataModule1->ADOConnection1->Open();
    Script = std::make_unique<TDialogScript>();
  }
  void TearDown() override {
    for (const String& failure : Script->GetFailures()) ADD_FAILURE() << failure;
    Script.reset();
    module_.reset();
    app_.reset();
    FormatSettings = savedSettings_;
    TAppFixtureOn<THeadlessTest>::TearDown();
  }

  // Runs a statement on the program's connection.
  void Execute(const String& sql) { DataModule1->ADOConnection1->Execute(sql); }
  // The first value the query Sql answers on the program's connection, as text.
  String StoredText(const String& Sql) {
    return Query(DataModule1->ADOConnection1, Sql)->GetFields()[0]->GetAsString();
  }
  void Pump() { Application->ProcessMessages(); }

  TForm* Main = nullptr;
  String Database;
  std::unique_ptr<TDialogScript> Script;

private:
  TFormatSettings savedSettings_ = FormatSettings;
  std::unique_ptr<TApplication> app_;
  std::unique_ptr<TDataModule1> module_;
};
