#pragma once
// The "C++Script" language: its grammar text is embedded in the program as the resource
// "C++Script" (resources/data/C++Script.xml) and registered under that name.

// Registers the language; does nothing when the program was built without the grammar.
void RegisterCppScript();
