#pragma once
// The window classes the system itself provides (EDIT, LISTBOX, COMBOBOX, BUTTON, STATIC,
// SCROLLBAR, the common controls). Each lives in its own module and registers itself from
// RegisterSystemClasses, which the window manager calls once, before the first class lookup.

void RegisterSystemClasses();
void RegisterMenuClass();  // the popup menu window class "#32768" (MenuTracking.cpp)
