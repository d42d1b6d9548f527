// Keys typed into the calculator, in any order: the first byte chooses the format settings (the
// decimal separator "." or ","), the bytes up to the first line break are the clipboard's text
// that Ctrl+V pastes, and every byte after it is one key. After every key the display is "Error"
// exactly in the error state, and otherwise a number that reads back (never a text such as "1E"
// or "1E15." that no later key could compute with); the equal key reads "=" or "Ok". Pasting text
// that is no number is the one error a key may raise, and it changes nothing.

#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "grid/base/CalculatorWub.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

TCalculatorWub* gCalculator = nullptr;

void CheckDisplay(TCalculatorWub* Calc) {
  const String display = Calc->GetDisplayString();
  const bool error = Calc->GetEntryState() == TCalculatorWub::ceError;
  Check(error == (display == "Error"));
  double value = 0;
  if (!error) Check(TryStrToFloat(display, value));
  const String equal = static_cast<TSpeedButtonWub*>(Calc->FindComponent("spEqual"))->GetCaption();
  Check(equal == "=" || equal == "Ok");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  gCalculator = new TCalculatorWub(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FormatSettings = FuzzedSettings(data[0]);
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = rest.find('\n');
  const std::string_view clipboard = cut == std::string_view::npos ? std::string_view() : rest.substr(0, cut);
  const std::string_view keys = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
  Clipboard()->SetAsText(FuzzedText(clipboard.substr(0, clipboard.find('\0'))));
  gCalculator->Reset();
  for (char key : keys) {
    const String before = gCalculator->GetDisplayString();
    try {
      gCalculator->HandleKey(WideChar(static_cast<unsigned char>(key)));
    } catch (const EConvertError&) {
      Check(key == 22);
      Check(gCalculator->GetDisplayString() == before);
    }
    CheckDisplay(gCalculator);
  }
  return 0;
}
