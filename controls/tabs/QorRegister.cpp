#include "controls/tabs/QorRegister.h"

#include "controls/tabs/QorBckgnd.h"
#include "controls/tabs/QorButton.h"

void RegisterTabControlsClasses() { RegisterClasses({TQorSeparator::StaticClass(), TQorButton::StaticClass()}); }
