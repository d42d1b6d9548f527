#include "script/zn_ibasic.h"

#include "script/zn_ilanguages.h"

void RegisterBasicScript() { RegisterLanguageResource("BasicScript"); }
