#include "script/zn_icpp.h"

#include "script/zn_ilanguages.h"

void RegisterCppScript() { RegisterLanguageResource("C++Script"); }
