#include "platform/windows/SystemClassesInternal.h"

#include "platform/windows/CommCtrl.h"
#include "platform/windows/StdCtrlsInternal.h"

void RegisterSystemClasses() {
  // Each built-in class module adds its registration call here.
  RegisterMenuClass();
  RegisterProgressClass();
  RegisterUpDownClass();
  RegisterStatusBarClass();
  RegisterMonthCalClass();
  RegisterDateTimePickClass();
  RegisterToolBarClass();
  RegisterTreeViewClass();
  RegisterToolTipsClass();
  RegisterEditClass();
  RegisterListBoxClass();
  RegisterComboBoxClass();
  RegisterButtonClass();
  RegisterStaticClass();
  RegisterScrollBarClass();
}
