#include "script/zn_ijs.h"

#include "script/zn_itools.h"

void RegisterJScript() { RegisterLanguageResource("JScript"); }
