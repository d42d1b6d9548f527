#include "script/zn_ibasic.h"

#include "script/zn_itools.h"

void RegisterBasicScript() { RegisterLanguageResource("BasicScript"); }
