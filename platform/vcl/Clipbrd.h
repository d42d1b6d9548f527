#pragma once
// The clipboard object of the class library over the window manager's clipboard.
//
// Opening nests: only the outermost Open opens the clipboard (with a hidden window of its own as
// owner) and only the matching Close closes it, so a caller may open once and put several formats
// on it through calls that open and close for themselves. The first write of an open empties the
// clipboard; later writes of the same open add formats beside it.

#include "platform/classes/Classes.h"
#include "platform/rtl/Units.h"
#include "platform/windows/Windows.h"

VELMORA_EXCEPTION(EClipboardException, Exception)

class TClipboard : public TPersistent {
  VCL_DECLARE_CLASS(TClipboard, TPersistent)
public:
  TClipboard() = default;
  ~TClipboard() override;

  // EClipboardException "Cannot open clipboard" when another window holds it open.
  void Open();
  // Closing more often than opening does nothing.
  void Close();
  // Empties the clipboard (taking it over).
  void Clear();
  bool HasFormat(Word Format);
  Integer GetFormatCount();
  // The formats on the clipboard, in the order the window manager lists them.
  Word GetFormats(Integer Index);
  // The block of the format (the clipboard keeps owning it), nullptr when absent.
  HANDLE GetAsHandle(Word Format);
  // The clipboard takes ownership of Value, also when it refuses the format (the block is freed
  // and EClipboardException raised), so the caller never frees a block it handed over.
  void SetAsHandle(Word Format, HANDLE Value);
  // The text formats: written as Unicode text, from which the 8-bit formats are made on reading.
  String GetAsText();
  void SetAsText(const String& Value);

private:
  // Before a write: the first one of an open empties the clipboard.
  void Adding();

  Integer openRefCount_ = 0;
  HWND window_ = nullptr;
  bool emptied_ = false;
};

// The unit holding the process's clipboard object.
extern TUnit ClipbrdUnit;

// The process's clipboard object, made on first use.
TClipboard* Clipboard();
// Replaces it (taking ownership of NewClipboard) and answers the one before, which the caller then
// owns.
TClipboard* SetClipboard(TClipboard* NewClipboard);
