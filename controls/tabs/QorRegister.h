#pragma once
// Makes the tab, page and button controls known to the form reader by class name.

void RegisterTabControlsClasses();
