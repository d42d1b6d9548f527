#pragma once
// The "PascalScript" language: its grammar text is embedded in the program as the resource
// "PascalScript" (resources/data/PascalScript.xml) and registered under that name.

// Registers the language; does nothing when the program was built without the grammar.
void RegisterPascalScript();
