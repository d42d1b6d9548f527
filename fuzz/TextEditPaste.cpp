// Text another program left on the clipboard, pasted into a text editor, and lookup items as a
// stored form brings them: any bytes (invalid UTF-8, lone surrogates, control characters), with a
// maximum length, a letter case and a password mode chosen by the first byte. The paste, the
// window text and the typed-prefix search must end without a crash, and the window text keeps to
// the buffer it is given. One editor on one form serves every input (making a window for each
// would cost more than the paste): each input sets every property it chooses anew.

#include <cstdint>

#include "editors/qvTextEdit.h"
#include "fuzz/FuzzSupport.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"

namespace {

TqvTextEdit* edit = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  TForm* form = TForm::CreateNew(Application);
  edit = new TqvTextEdit(form);
  edit->SetParent(form);
  edit->HandleNeeded();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t options = data[0];
  const String rest(reinterpret_cast<const char*>(data + 1), size - 1);
  TqvTextEditProperties* properties = edit->GetProperties();
  properties->SetMaxLength(0);
  edit->SetText("");
  properties->SetMaxLength(options & 7);
  properties->SetCharCase(TEditCharCase((options >> 3) % 3));
  properties->SetEchoMode(options & 0x20 ? eemPassword : eemNormal);
  // Items before the last line break, the pasted text after it.
  const size_t cut = rest.rfind('\n');
  const String pasted = cut == String::npos ? rest : rest.substr(cut + 1);
  properties->GetLookupItems()->SetText(cut == String::npos ? String() : rest.substr(0, cut));
  Clipboard()->SetAsText(pasted);
  edit->SelectAll();
  edit->PasteFromClipboard();
  edit->SetText(pasted);
  String prefix = pasted, tail;
  edit->GetLookupData()->LocatePrefix(prefix, tail, options & 0x40);
  char buffer[8];
  Check(SendMessage(edit->GetHandle(), WM_GETTEXT, sizeof buffer, LPARAM(buffer)) < LRESULT(sizeof buffer));
  edit->ValidateEdit(false);
  return 0;
}
