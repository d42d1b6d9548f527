#pragma once
// The process's use of memory.

// Keeps the memory the process frees for its next allocations rather than giving it back to the
// system at once: a window's pixels, a query's rows and a screen's controls are freed and made
// again at the same sizes, and memory taken anew costs the system's clearing of every page of it.
// The C library moves its own thresholds there only after large blocks were freed, giving back
// what exceeds twice the largest; these are the highest it would reach, set from the start.
void KeepFreedMemoryForReuse();
