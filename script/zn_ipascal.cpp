#include "script/zn_ipascal.h"

#include "script/zn_ilanguages.h"

void RegisterPascalScript() { RegisterLanguageResource("PascalScript"); }
