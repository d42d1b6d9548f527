#pragma once
// The program's end, beyond its units: what lives as long as the program and must still end before
// C++ destroys the statics (the windowing library's application object, which hands the desktop
// what the program leaves there as it goes, and what holds that library's objects beyond the
// units) names the procedure that ends it with AtProgramEnd. EndProgram, the way out of the
// program's entry (TUnitsFinalization) and of every test program, stops the units and then runs
// these procedures, the last named first, each once.

// A procedure for the program's end; it must not raise. Raises EInvalidOperation when more than a
// few are named.
void AtProgramEnd(void (*Procedure)());

// Stops the units (FinalizeUnits), then runs the procedures named by AtProgramEnd: these even when
// a finalization reports an error, which passes on after them.
void EndProgram();
