#pragma once
// The Qt GUI application object the font engine and the desktop backend both need. Free of Qt.

namespace qtbackend {

// One GUI application object per process, made by whichever part needs it first (fonts, windows):
// headless (offscreen) when there is no display. It ends at the program's end (EndProgram), after
// the units; what holds Qt objects beyond them ends before it (AtProgramEnd).
void EnsureGuiApplication();

}  // namespace qtbackend
