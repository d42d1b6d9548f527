#include "script/zn_ipascal.h"

#include "script/zn_itools.h"

void RegisterPascalScript() { RegisterLanguageResource("PascalScript"); }
