// Text lists from outside bytes: LoadFromStream in every encoding, Text, CommaText and
// DelimitedText with any delimiter and quote. Every line read is valid UTF-8, and what the
// contract promises to survive writing and reading (a saved list, CommaText, DelimitedText
// with a distinct quote) comes back item for item.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

void CheckLoad(const std::string& bytes, TTextEncoding encoding) {
  TStringStream stream(bytes);
  TStringList list;
  list.LoadFromStream(&stream, encoding);
  for (Integer i = 0; i < list.GetCount(); ++i) Check(IsValidUtf8(list[i]));
  for (TTextEncoding saved : {TTextEncoding::UTF8, TTextEncoding::UTF16LE}) {
    TStringStream out("");
    list.SaveToStream(&out, saved);
    out.SetPosition(0);
    TStringList back;
    back.LoadFromStream(&out);
    Check(back.Equals(&list));
  }
}

void CheckCommaText(const String& text) {
  TStringList list, back;
  list.SetCommaText(text);
  back.SetCommaText(list.GetCommaText());
  Check(back.Equals(&list));
}

void CheckDelimitedText(const String& text, char delimiter, char quote, bool strict) {
  TStringList list, back;
  for (TStringList* l : {&list, &back}) {
    l->SetDelimiter(delimiter);
    l->SetQuoteChar(quote);
    l->SetStrictDelimiter(strict);
  }
  list.SetDelimitedText(text);
  back.SetDelimitedText(list.GetDelimitedText());
  if (delimiter != quote && (strict || !IsBlankOrControl(quote))) Check(back.Equals(&list));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const auto encoding = static_cast<TTextEncoding>(in.ConsumeIntegralInRange<int>(0, 3));
  const auto delimiter = in.ConsumeIntegral<char>();
  const auto quote = in.ConsumeIntegral<char>();
  const bool strict = in.ConsumeBool();
  const std::string bytes = in.ConsumeRemainingBytesAsString();
  CheckLoad(bytes, encoding);
  CheckCommaText(bytes);
  CheckDelimitedText(bytes, delimiter, quote, strict);
  return 0;
}
