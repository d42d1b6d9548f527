#include "script/zn_icpp.h"

#include "script/zn_itools.h"

void RegisterCppScript() { RegisterLanguageResource("C++Script"); }
