#include "platform/windows/SystemClasses.h"

#include "platform/windows/StdCtrlsInternal.h"

void RegisterSystemClasses() {
  // Each built-in class module adds its registration call here.
  RegisterMenuClass();
  RegisterEditClass();
  RegisterListBoxClass();
  RegisterComboBoxClass();
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterScrollBarClass();
}
