// Text another program left on the clipboard, pasted into the class library's edit controls and
// the grid's combo box: the first byte chooses the control (a single-line edit, a memo, a masked
// edit, the combo choosing keys or taking free text), a maximum length, the letter case and the
// code page conversion. The rest before its last line break is what the control holds first (the
// mask of a masked edit, the items of the combo, the edit's text), the rest after it is pasted
// over a selection between the characters the next two bytes choose. The byte 0xFF stands for
// U+20BB7, a character beyond the basic plane; a zero byte ends a text, as it ends the text of a
// window and of the clipboard. After the paste the text never holds half a character, the
// selection never ends inside one, a limit is kept and a masked edit keeps to its mask's length.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "grid/base/DBCtrlsWubCombo.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Mask.h"

namespace {

WideString WindowText(HWND Wnd) {
  String text(size_t(SendMessage(Wnd, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
  text.resize(size_t(SendMessage(Wnd, WM_GETTEXT, text.size(), LPARAM(text.data()))));
  return Utf8ToWide(text);
}

// Text as a window or the clipboard can hold it: up to its first zero.
String TextOf(std::string_view Bytes) { return FuzzedText(Bytes.substr(0, Bytes.find('\0'))); }

// Makes the control chosen by Options with what it holds first; answers it and the limit it
// keeps to (0: none).
TWinControl* MakeControl(TForm* Form, uint8_t Options, const String& Held, Integer& Limit) {
  const Integer maxLength = (Options >> 2) & 7;
  switch (Options & 3) {
    case 0:
    case 1: {
      TCustomEdit* edit = Options & 1 ? static_cast<TCustomEdit*>(new TMemo(Form)) : new TEdit(Form);
      edit->SetParent(Form);
      edit->SetText(Held);
      edit->SetMaxLength(maxLength);
      edit->SetCharCase(TEditCharCase((Options >> 5) % 3));
      edit->SetOEMConvert(Options & 0x80);
      Limit = maxLength;
      return edit;
    }
    case 2: {
      auto* edit = new TMaskEdit(Form);
      edit->SetParent(Form);
      edit->SetEditMask(Held);
      edit->SetMaxLength(maxLength);
      return edit;
    }
    default: {
      auto* combo = new TDBComboBoxWub(Form);
      combo->SetParent(Form);
      combo->GetItems()->SetText(Held);
      if (Options & 4) {
        TStringList keys;
        for (Integer i = 0; i < combo->GetItems()->GetCount(); ++i) keys.Add("K" + IntToStr(i));
        combo->SetKeyItems(&keys);
      }
      return combo;
    }
  }
}

Integer MaskLength(TWinControl* Control) {
  auto* edit = dynamic_cast<TMaskEdit*>(Control);
  return edit && edit->IsMasked() ? TEditMask(edit->GetEditMask()).GetLength() : -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t options = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const size_t cut = rest.rfind('\n');
  const String held = cut == std::string_view::npos ? String() : TextOf(rest.substr(0, cut));
  const String pasted = TextOf(cut == std::string_view::npos ? rest : rest.substr(cut + 1));
  std::unique_ptr<TForm> form(TForm::CreateNew(nullptr));
  Integer limit = 0;
  TWinControl* control = nullptr;
  try {
    control = MakeControl(form.get(), options, held, limit);
  } catch (const Exception&) {
    return 0;  // a mask the control refuses
  }
  const HWND wnd = control->GetHandle();
  const WideString before = WindowText(wnd);
  SendMessage(wnd, EM_SETSEL, UnitOfChar(before, data[1]), UnitOfChar(before, data[2]));
  Clipboard()->SetAsText(pasted);
  SendMessage(wnd, WM_PASTE, 0, 0);
  const WideString after = WindowText(wnd);
  DWORD start = 0, end = 0;
  SendMessage(wnd, EM_GETSEL, WPARAM(&start), LPARAM(&end));
  CheckWhole(after, start, end);
  if (limit > 0) Check(after.size() <= std::max(size_t(limit), before.size()));
  if (const Integer length = MaskLength(control); length >= 0) Check(Integer(after.size()) == length);
  return 0;
}
