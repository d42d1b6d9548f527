#pragma once
// An operation ended at each of its writes in turn, as a kill or a crash ends the program (what it
// had written stays with the operating system): the operation runs in a child process that the
// faulty disk kills just before one of its writes, and the test looks at the files as the program
// finds them when it starts again.
//
//   TFaultyDisk disk;  // before the connections open
//   ... the program's state up to the operation, with no transaction open ...
//   const int64_t writes = KillAtEveryWrite(disk, [&] { Save(); }, [&](int64_t Killed) {
//     ... the files whole or as before; put them back as before ...
//   });

#include <cstdint>
#include <functional>

#include "platform/testing/data/FaultyDisk.h"

// Runs Action in a child process (fork) of this one as it is at the call (its windows, datasets and
// connections, which must hold no lock), first to its end, then once killed just before each of its
// writes 1, 2, ... (with Every above 1: before every Every-th write, and the last). After each child
// ends, Check(N) looks at the files (N the write the child was killed at; 0 for the run to the end)
// and puts them back as they were before the run, so that every child starts from the same files.
// Returns the writes the action makes. Raises std::runtime_error when a child ends otherwise: the
// action raised, or it made fewer writes than the first time.
int64_t KillAtEveryWrite(TFaultyDisk& Disk, const std::function<void()>& Action,
                         const std::function<void(int64_t Killed)>& Check, int64_t Every = 1);
