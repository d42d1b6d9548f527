#pragma once
// The language registry: each language the engine compiles is a grammar text kept here under
// the language's name. The four built-in languages ("PascalScript", "C++Script", "BasicScript",
// "JScript") are registered when the registry's unit starts (on its first use), from the grammar
// texts embedded in the program as resources of the same names.

#include <memory>

#include "platform/rtl/System.h"
#include "platform/rtl/Units.h"

// The unit holding the language registry.
extern TUnit zn_ilanguagesUnit;

// Adds a language, or replaces the grammar of one registered under that name in any case.
void RegisterLanguage(const String& Name, const String& Grammar);
// The grammar text of a language, the same object until the language is registered again; an
// unknown name raises "Language '<name>' not found".
std::shared_ptr<const String> GetLanguageGrammar(const String& Name);
// Registers the grammar embedded as the RCDATA resource named Name under that name; false, and
// nothing registered, when the program has no such resource.
bool RegisterLanguageResource(const String& Name);
