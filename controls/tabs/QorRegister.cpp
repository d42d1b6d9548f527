#include "controls/tabs/QorRegister.h"

#include "controls/tabs/QorBckgnd.h"

void RegisterTabControlsClasses() { RegisterClasses({TQorSeparator::StaticClass()}); }
