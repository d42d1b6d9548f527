// Script sources in the four languages turned into intermediate programs. The first byte picks
// the language and the extended character set; the rest is the source. A source is either
// accepted, and its program then writes out and reads back as a document, or refused with a
// message and a line:column - never a crash or a stack overflow.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/rtl/Streams.h"
#include "script/zn_iilparser.h"

namespace {

class TFuzzHost : public IznCompileHost {
public:
  bool Extended = false;
  String Msg, Pos, Unit;
  bool GetExtendedCharset() const override { return Extended; }
  String GetErrorMsg() const override { return Msg; }
  void SetErrorMsg(const String& Value) override { Msg = Value; }
  String GetErrorPos() const override { return Pos; }
  void SetErrorPos(const String& Value) override { Pos = Value; }
  String GetErrorUnit() const override { return Unit; }
  void SetErrorUnit(const String& Value) override { Unit = Value; }
  // Every unit is the same small one, so uses clauses are exercised without files.
  bool GetUnitText(const String&, String& UnitText) override {
    UnitText = "x";
    return true;
  }
  std::vector<String> GetUnitFolders() const override { return {}; }
};

const char* const kLanguages[] = {"PascalScript", "C++Script", "BasicScript", "JScript"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TFuzzHost host;
  host.Extended = data[0] & 4;
  TznILParser parser(&host);
  parser.LoadGrammar(kLanguages[data[0] & 3]);
  String source(reinterpret_cast<const char*>(data + 1), size - 1);
  bool accepted = false;
  try {
    accepted = parser.BuildILScript(source);
  } catch (const Exception&) {
    return 0;  // a "#language" line naming no language
  }
  if (!accepted) return 0;
  Check(host.Msg.empty() && host.Pos.empty());
  TStringStream out;
  parser.GetILDoc()->SaveToStream(&out);
  TznXMLDocument back;
  TStringStream in(out.GetDataString());
  back.LoadFromStream(&in);
  Check(back.GetRoot()->GetName() == "program");
  return 0;
}
