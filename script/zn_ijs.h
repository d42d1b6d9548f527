#pragma once
// The "JScript" language: its grammar text is embedded in the program as the resource
// "JScript" (resources/data/JScript.xml) and registered under that name.

// Registers the language; does nothing when the program was built without the grammar.
void RegisterJScript();
