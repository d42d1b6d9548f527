// A masked editor on a form driven with a mask from a stored form and what a person types, as the
// edit receives it: the first byte chooses the notation, the rest up to the first zero byte is the
// mask (the byte 0xFF standing for U+20BB7, a character beyond the basic plane), each byte after it
// an editing key, a UTF-16 unit typed on its own (the halves of a pair among them), a whole pair,
// a selection made with the mouse (between any two characters) or a paste. The text never holds
// half a character, the selection never ends inside one, and a standard mask keeps one character
// per position. One form, shown once, serves every input (showing a form for each would cost
// more than the keys): the focused editor is emptied and given the input's mask.

#include <algorithm>
#include <cstdint>

#include "editors/qvMaskEdit.h"
#include "fuzz/FuzzSupport.h"
#include "platform/rtl/CodePage.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr char16_t kUnits[] = u"09aZ-( _\u4E2D\xD842\xDFB7";
constexpr Word kKeys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE};

TqvMaskEdit* edit = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  TForm* form = TForm::CreateNew(Application);
  form->SetBounds(0, 0, 300, 60);
  edit = new TqvMaskEdit(form);
  edit->SetParent(form);
  edit->SetBounds(4, 4, 280, 21);
  edit->GetProperties()->SetIgnoreMaskBlank(true);  // a regular expression's text is judged as a prefix
  form->Show();
  edit->SetFocus();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto kind = TqvEditMaskKind(data[0] % 3);
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t zero = rest.find('\0');
  if (zero == std::string_view::npos) return 0;
  const String mask = FuzzedText(rest.substr(0, zero));
  edit->GetProperties()->SetEditMask("");
  edit->SetText("");
  try {
    edit->GetProperties()->SetMaskKind(kind);
    edit->GetProperties()->SetEditMask(mask);
  } catch (const EqvMaskEditError&) {
    return 0;
  }
  const HWND inner = static_cast<TqvCustomInnerTextEdit*>(edit->GetInnerTextEdit())->GetHandle();
  const std::string_view keys = rest.substr(zero + 1);
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto b = uint8_t(keys[i]);
    if (b < 5) {
      SendMessage(inner, WM_KEYDOWN, kKeys[b], 0);
    } else if (b < 8) {
      SendMessage(inner, WM_CHAR, 8, 0);
    } else if (b < 12 && i + 2 < keys.size()) {
      const WideString text = Utf8ToWide(edit->GetInnerText());
      SendMessage(inner, EM_SETSEL, UnitOfChar(text, uint8_t(keys[i + 1]) % 32),
                  UnitOfChar(text, uint8_t(keys[i + 2]) % 32));
      i += 2;
    } else if (b < 16) {
      const size_t n = std::min<size_t>(b - 11, keys.size() - i - 1);
      Clipboard()->SetAsText(FuzzedText(keys.substr(i + 1, n)));
      SendMessage(inner, WM_PASTE, 0, 0);
      i += n;
    } else if (b < 32) {
      SendMessage(inner, WM_CHAR, 0xD842, 0);
      SendMessage(inner, WM_CHAR, 0xDFB7, 0);
    } else {
      SendMessage(inner, WM_CHAR, kUnits[b % (std::size(kUnits) - 1)], 0);
    }
    DWORD start = 0, end = 0;
    SendMessage(inner, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    CheckWhole(Utf8ToWide(edit->GetInnerText()), start, end);
    if (kind == emkStandard && edit->IsMasked())
      Check(Integer(Utf8Length(edit->GetInnerText())) ==
            static_cast<TqvMaskEditStandardMode*>(edit->GetMode())->GetMask().GetCount());
  }
  return 0;
}
