#include "script/zn_ijs.h"

#include "script/zn_ilanguages.h"

void RegisterJScript() { RegisterLanguageResource("JScript"); }
