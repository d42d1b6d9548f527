#pragma once
// How much of the calling thread's stack is still free below the caller. Interpreters that recurse
// on the native stack (a script calling itself through nested arguments) ask before going deeper,
// so that a runaway program ends with an error instead of overflowing the stack.

#include <cstddef>

// Bytes between the caller's frame and the low end of this thread's stack; SIZE_MAX when the
// thread's stack cannot be told (the caller then relies on its own limits alone).
size_t StackRoomLeft();

// The size of this thread's stack, or 0 when it cannot be told.
size_t StackSize();
