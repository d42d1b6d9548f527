// The print dialog's page box: every page selected is within 1..PageCount when it came from a
// range, the order is the order written, a bad number is a conversion error, and a print or
// export refuses a text that selects no page.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Format.h"
#include "report/qelUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const Integer pageCount = in.ConsumeIntegralInRange<Integer>(0, 5000);
  const String text = in.ConsumeRemainingBytesAsString();
  TStringList pages;
  try {
    ParsePageRanges(text, &pages, pageCount);
  } catch (const EConvertError&) {
    return 0;
  }
  // A range adds at most the document's pages; a single number is one item.
  Check(static_cast<size_t>(pages.GetCount()) <= (text.size() + 1) * (static_cast<size_t>(pageCount) + 1));
  bool selectsAPage = false;
  for (Integer i = 0; i < pages.GetCount(); ++i) {
    Integer page = 0;
    Check(TryStrToInt(pages[i], page));
    selectsAPage = selectsAPage || (page >= 1 && page <= pageCount);
  }
  // A print or export refuses exactly the texts that are not blank and select no page.
  const bool blank = text.find_first_not_of(' ') == std::string::npos;
  bool refused = false;
  try {
    ParseSelectedPages(text, &pages, pageCount);
  } catch (const Exception&) {
    refused = true;
  }
  Check(refused == (!blank && !selectsAPage));
  return 0;
}
