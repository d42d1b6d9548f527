#pragma once
// The cell formats of a workbook file: each style of the model that the file uses becomes one
// entry of the file's format table, numbered in the order the sheets first use them; equal
// formats, fonts, borders and number formats are written once.

#include <unordered_map>
#include <vector>

#include "platform/ole/SheetModel.h"

class TXlsxStyles {
public:
  explicit TXlsxStyles(const TStyleTable& styles);

  // The format number of a style (0, the default format, for a style that looks like it).
  uint32_t FormatOf(TStyleId style);
  // The styles part (xl/styles.xml, after its XML declaration) of the formats used so far.
  String GetXml() const;

private:
  // A table of XML fragments, each once, numbered from first.
  struct TTable {
    uint32_t First = 0;
    std::vector<String> Items;
    std::unordered_map<String, uint32_t> Numbers;
    uint32_t Add(String xml);
  };

  uint32_t NumberFormatOf(const TCellStyle& s);

  const TStyleTable& styles_;
  std::vector<uint32_t> formatOf_;  // by style id, once asked
  TTable numberFormats_, fonts_, borders_, formats_;
};
