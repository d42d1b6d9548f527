#pragma once
// Start-up and shut-down of the binding modules that publish the host's classes. Their order is
// the order scripts load them in: ini files, base classes, dialogs, graphics, forms and controls
// (after the system module, which is always first). The program calls these once, at start-up
// and at shut-down; a module class is never registered twice.

void RegisterHostBindingModules();
void UnregisterHostBindingModules();
