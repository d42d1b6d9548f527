#include "controls/tabs/QorRegister.h"

#include "controls/tabs/QorBckgnd.h"
#include "controls/tabs/QorButton.h"
#include "controls/tabs/QorPageControl.h"

void RegisterTabControlsClasses() {
  RegisterClasses({TQorSeparator::StaticClass(), TQorButton::StaticClass(), TQorPageControl::StaticClass(),
                   TQorTabSheet::StaticClass()});
}
