#include "report/qelChm.h"

namespace {

using THtmlHelpA = HWND (*)(HWND, const char*, UINT, DWORD_PTR);

// The viewer's library, loaded once and released when the program ends.
struct THtmlHelpLibrary {
  HMODULE Module = LoadLibrary("HHCtrl.OCX");
  // The entry point as the function it is, through the type that stands for any function.
  THtmlHelpA Entry = Module ? reinterpret_cast<THtmlHelpA>(reinterpret_cast<void (*)()>(
                                  GetProcAddress(Module, "HtmlHelpA")))
                            : nullptr;
  ~THtmlHelpLibrary() {
    if (Module) FreeLibrary(Module);
  }
};

THtmlHelpLibrary& HtmlHelpLibrary() {
  static THtmlHelpLibrary library;
  return library;
}

}  // namespace

bool IsHtmlHelpAvailable() { return HtmlHelpLibrary().Entry != nullptr; }

HWND qelHtmlHelp(HWND Caller, const String& Target, UINT Command, DWORD_PTR Data) {
  if (!IsHtmlHelpAvailable()) return nullptr;
  return HtmlHelpLibrary().Entry(Caller, Target.c_str(), Command, Data);
}
