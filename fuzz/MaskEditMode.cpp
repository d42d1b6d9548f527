// A masked editor's mode driven with a mask from a stored form and the operator's keystrokes:
// the first byte chooses the mode and the locale, the rest up to the first zero byte is the mask
// (the byte 0xFF standing for U+20BB7, a character beyond the basic plane), each byte after it a
// keystroke (an arrow, Home, End, Delete or Backspace, with or without Shift, a typed character,
// or a paste of the next bytes). Every step must end (no resync loops for ever), the cursor stays
// inside the text, a standard mask keeps one character per position, and a regular expression's
// text stays a text the expression can continue.

#include <algorithm>

#include "FuzzSupport.h"
#include "tests/editors/MaskModeHost.h"

namespace {

constexpr char32_t kTyped[] = U"0123456789aZx-().:/ _+\u4E2D\U00020BB7";
constexpr Word kKeys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE, VK_BACK};

// An edit types no control characters, so an expression that inserts one as a literal leaves a
// text it cannot continue (validation then refuses it); only the cursor is checked there.
bool TypesEveryLiteral(const String& AMask) {
  if (std::any_of(AMask.begin(), AMask.end(), [](char c) { return uint8_t(c) < 32; })) return false;
  for (size_t i = 0; i + 1 < AMask.size(); ++i)
    if (AMask[i] == '\\' && String("aefnrtx").find(AMask[++i]) != String::npos) return false;
  return true;
}

void CheckState(TMaskModeHost& Host, TqvEditMaskKind Kind, bool AStrict) {
  Integer length = Integer(Utf8Length(Host.GetText()));
  Check(Host.GetSelStart() >= 0 && Host.GetSelStart() + Host.GetSelLength() <= length);
  if (Kind == emkStandard) {
    auto& mode = static_cast<TqvMaskEditStandardMode&>(*Host.Mode);
    Check(length == mode.GetMask().GetCount());
  } else if (AStrict) {
    Check(Host.Mode->IsTextValid(Host.GetText()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FormatSettings = FuzzedSettings(data[0] >> 2);
  auto kind = TqvEditMaskKind(data[0] % 3);
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t zero = rest.find('\0');
  String mask = FuzzedText(rest.substr(0, zero));
  if (IsBlankMask(mask) || zero == std::string_view::npos) return 0;
  bool strict = TypesEveryLiteral(mask);
  TMaskModeHost host;
  host.Settings.IgnoreMaskBlank = true;  // a regular expression's text is judged as a prefix
  try {
    host.Start(kind, mask);
  } catch (const EqvMaskEditError&) {
    return 0;
  }
  CheckState(host, kind, strict);
  std::string_view keys = rest.substr(zero + 1);
  for (size_t i = 0; i < keys.size(); ++i) {
    auto b = uint8_t(keys[i]);
    if (b < 12) {
      host.Key(kKeys[b % 6], b >= 6);
    } else if (b < 16) {
      size_t n = std::min<size_t>(b - 11, keys.size() - i - 1);
      String pasted;
      for (size_t j = 1; j <= n; ++j) Utf8Append(pasted, kTyped[uint8_t(keys[i + j]) % (std::size(kTyped) - 1)]);
      host.Paste(pasted);
      i += n;
    } else {
      host.Char(kTyped[b % (std::size(kTyped) - 1)]);
    }
    CheckState(host, kind, strict);
  }
  return 0;
}
