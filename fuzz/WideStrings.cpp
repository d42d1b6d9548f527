// Memo lines from outside: a stream with or without the UTF-16 mark, and the "UTF8" and "Strings"
// lists of a form description. What is read saves and reads back line for line.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzSupport.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/Streams.h"
#include "report/qelWideStrings.h"

namespace {

class TFuzzMemo : public TComponent {
  VCL_DECLARE_CLASS(TFuzzMemo, TComponent)
public:
  using TComponent::TComponent;
  TWideStrings Memo;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Memo", [](TFuzzMemo* m) { return &m->Memo; });
  }
};
VCL_IMPLEMENT_CLASS(TFuzzMemo)

bool SameLines(const TWideStrings& A, const TWideStrings& B) {
  if (A.GetCount() != B.GetCount()) return false;
  for (Integer i = 0; i < A.GetCount(); ++i)
    if (A.GetString(i) != B.GetString(i)) return false;
  return true;
}

void FromStream(const String& bytes) {
  TStringStream stream(bytes);
  TWideStrings lines;
  lines.LoadFromStream(&stream);
  // An empty list saves as the mark alone, which two bytes read back as 8-bit text.
  if (lines.GetCount() == 0) return;
  TMemoryStream saved;
  saved.WriteBuffer("\xFF\xFE", 2);
  lines.SaveToStream(&saved);
  saved.SetPosition(0);
  TWideStrings back;
  back.LoadFromStream(&saved);
  Check(SameLines(lines, back));
}

// The lines quoted as a form description writes strings.
String Quoted(const String& line) {
  String quoted = "'";
  for (char c : line) quoted += c == '\'' ? String("''") : String(1, c);
  return quoted + "'";
}

void FromForm(FuzzedDataProvider& in) {
  const bool older = in.ConsumeBool();
  String text = String("object M: TFuzzMemo\n  Memo.") + (older ? "Strings" : "UTF8") + " = (\n";
  while (in.remaining_bytes() > 0) {
    const String line = FuzzedText(in.ConsumeRandomLengthString(64));
    text += "    " + (in.ConsumeBool() ? Quoted(line) : line) + "\n";
  }
  text += "  )\nend\n";
  TFuzzMemo memo(nullptr);
  try {
    ReadComponentFromText(text, &memo);
  } catch (const EReadError&) {
    return;
  }
  TFuzzMemo back(nullptr);
  ReadComponentFromText(WriteComponentToText(&memo), &back);
  Check(SameLines(memo.Memo, back.Memo));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterClass(TFuzzMemo::StaticClass()), true);
  (void)registered;
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool())
    FromStream(in.ConsumeRemainingBytesAsString());
  else
    FromForm(in);
  return 0;
}
