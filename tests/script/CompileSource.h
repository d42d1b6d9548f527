#pragma once
// Compiling a script from source text, as every fixture of the script tests does.

#include "platform/rtl/StringList.h"
#include "script/zn_iinterpreter.h"

// Clears Script's program and compiles Source in Language; false, with the script's error set,
// when it does not compile.
inline bool CompileSource(TznScript& Script, const String& Source, const String& Language) {
  Script.ClearProgram();
  Script.SetSyntaxType(Language);
  TStringList lines;
  lines.SetText(Source);
  Script.SetLines(&lines);
  return Script.CompileProgram();
}
