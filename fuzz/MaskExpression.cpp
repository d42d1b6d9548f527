// Mask expressions as masked editors receive them from stored forms: the first byte chooses the
// locale, case folding and literal completion; the rest up to the first zero byte is the mask,
// what follows is typed into it, a byte 0x7F standing for a step back (in both, the byte 0xFF
// stands for U+20BB7, a character beyond the basic plane). A mask either compiles or raises
// EqvRegExprError; typing never fails, and stepping back returns exactly to the state before the
// character.

#include <vector>

#include "FuzzSupport.h"
#include "editors/qvRegExpr.h"
#include "platform/rtl/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FormatSettings = FuzzedSettings(data[0]);
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t zero = rest.find('\0');
  String mask = FuzzedText(rest.substr(0, zero));
  String typed = zero == std::string_view::npos ? String() : FuzzedText(rest.substr(zero + 1));

  TqvRegExpr r;
  r.SetCaseInsensitive(data[0] & 4);
  r.SetAutoLiterals(data[0] & 8);
  // The length of the text an editor would hold: typed and completed characters, less the
  // characters taken back; it must always equal the automaton's history.
  Integer length = 0;
  r.SetOnAutoLiteralAdded(TqvAutoLiteralAddedEvent::FromFunction([&](char32_t) { ++length; }));
  r.SetOnAutoLiteralRemoved(TqvAutoLiteralRemovedEvent::FromFunction([&] { --length; }));
  TStringStream stream(mask);
  try {
    r.CompileFrom(&stream);
  } catch (const EqvRegExprError& e) {
    Check(!r.IsReady() && e.GetErrors().GetErrorCount() > 0);
    return 0;
  }
  Check(r.IsReady());
  std::vector<bool> accepting{r.IsAtAcceptingState()};
  for (size_t pos = 0; pos < typed.size();) {
    if (typed[pos] == '\x7F') {
      ++pos;
      bool back = r.StepBack();
      if (back) --length;
      Check(length >= 0);
      Check(back || length == 0);
      if (!r.GetAutoLiterals() && back) {
        accepting.pop_back();
        Check(r.IsAtAcceptingState() == accepting.back());
      }
      continue;
    }
    char32_t ch = Utf8Next(typed, pos);
    if (r.Advance(ch)) {
      ++length;
      accepting.push_back(r.IsAtAcceptingState());
    }
  }
  String accepted;
  r.Rewind();
  Check(r.IsAtStartState());
  r.AdvanceText(typed, accepted);
  return 0;
}
