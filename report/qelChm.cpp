#include "report/qelChm.h"

#include "platform/rtl/Units.h"

namespace {

using THtmlHelpA = HWND (*)(HWND, const char*, UINT, DWORD_PTR);

// The viewer's library, loaded when first asked for and released when its unit stops.
struct THtmlHelpLibrary {
  HMODULE Module = LoadLibrary("HHCtrl.OCX");
  // The entry point as the function it is, through the type that stands for any function.
  THtmlHelpA Entry =
      Module ? reinterpret_cast<THtmlHelpA>(reinterpret_cast<void (*)()>(GetProcAddress(Module, "HtmlHelpA")))
             : nullptr;
  ~THtmlHelpLibrary() {
    if (Module) FreeLibrary(Module);
  }
};

constinit TUnitObject<THtmlHelpLibrary> gHtmlHelpLibrary;
constinit TUnit qelChmUnit("qelChm", {}, MakeUnitObject<gHtmlHelpLibrary>, FreeUnitObject<gHtmlHelpLibrary>);

THtmlHelpLibrary& HtmlHelpLibrary() { return gHtmlHelpLibrary.In(qelChmUnit); }

}  // namespace

bool IsHtmlHelpAvailable() { return HtmlHelpLibrary().Entry != nullptr; }

HWND qelHtmlHelp(HWND Caller, const String& Target, UINT Command, DWORD_PTR Data) {
  if (!IsHtmlHelpAvailable()) return nullptr;
  return HtmlHelpLibrary().Entry(Caller, Target.c_str(), Command, Data);
}
