#pragma once
// The "BasicScript" language: its grammar text is embedded in the program as the resource
// "BasicScript" (resources/data/BasicScript.xml) and registered under that name.

// Registers the language; does nothing when the program was built without the grammar.
void RegisterBasicScript();
