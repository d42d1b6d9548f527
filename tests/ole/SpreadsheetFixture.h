#pragma once
// A spreadsheet application with one new workbook, saving into a temporary documents folder, and
// a desktop hand-off that records what would be opened instead of opening it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/ole/ComObj.h"
#include "platform/ole/ExcelModel.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/testing/TempFolder.h"
#include "tests/ole/XlsxReader.h"

class SpreadsheetFixture : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("VELMORA_DOCUMENTS_DIR", folder_.c_str(), 1);
    savedSettings_ = FormatSettings;
    FormatSettings.DateSeparator = '-';
    FormatSettings.ShortDateFormat = "yyyy-mm-dd";
    FormatSettings.DecimalSeparator = '.';
    previous_ =
        SetDesktopHandOff({[this] { return desktop_; }, [this](const String& path) { shown_.push_back(path); }});
    excel_ = CreateOleObject("Excel.Application");
    book_ = excel_.OleGet("Workbooks").OleCall("Add");
    sheet_ = Sheets().OleGet("Item", {1});
  }

  void TearDown() override {
    sheet_ = book_ = excel_ = Variant();
    SetDesktopHandOff(previous_);
    for (const String& path : shown_) std::filesystem::remove(path);
    unsetenv("VELMORA_DOCUMENTS_DIR");
    FormatSettings = savedSettings_;
  }

  Variant Sheets() const { return book_.OleGet("Worksheets"); }
  Variant Cell(Integer row, Integer col) const { return sheet_.OleGet("Cells").OleGet("Item", {row, col}); }
  void Put(Integer row, Integer col, const Variant& value) const { Cell(row, col).OleSet("Value", {}, value); }
  Variant Range(const String& address) const { return sheet_.OleGet("Range", {address}); }

  // Saves the workbook under name (in the documents folder when bare) and reads the file back.
  TXlsxFile SaveAndRead(const String& name) const {
    book_.OleCall("SaveAs", {name});
    return TXlsxFile(book_.OleGet("FullName").AsString());
  }

  TTempFolder documents_{"ole"};
  String folder_ = documents_.GetName();
  bool desktop_ = false;
  std::vector<String> shown_;
  Variant excel_, book_, sheet_;

private:
  TDesktopHandOff previous_;
  TFormatSettings savedSettings_;
};
