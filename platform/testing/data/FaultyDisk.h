#pragma once
// A disk that fails on purpose, as the database engine's own tests make theirs: while a
// TFaultyDisk exists, every database file opened (by any connection, the program's included) is
// reached through it, and it fails the writes, deletions or commits a test asks it to, until
// healed.
//
//   TFaultyDisk disk;                 // before the connections open
//   disk.FailWritesAfter(n, wfFull);  // the disk fills up after n more bytes
//   disk.FailWritesAfter(n, wfIoError, dfFailing);  // the disk is gone: deletions fail as well
//   ... the operation fails ...
//   disk.Heal();                      // room again: the next attempt must succeed
//
// It also counts the writes, and can end the process at one of them as a power switch or a kill
// would (KillAtWrite; KilledWrites.h runs an operation killed at each of its writes in turn).
//
// One disk at a time; connections opened through it may outlive it (the file layer stays).

#include <cstdint>

class TFaultyDisk {
public:
  enum TWriteFault { wfFull, wfIoError };
  // Whether deletions fail too once a write has failed: a disk gone, not merely full.
  enum TDeleteFault { dfNone, dfFailing };
  // Where a failed write lay: its first byte and its size, counted from where the limit was set.
  struct TFailedWrite {
    int64_t Start = 0, Size = 0;
  };

  TFaultyDisk();
  ~TFaultyDisk();
  TFaultyDisk(const TFaultyDisk&) = delete;
  TFaultyDisk& operator=(const TFaultyDisk&) = delete;

  // Writes fail with Fault once Bytes more bytes were written: the write that crosses the limit
  // writes what fits and fails (a torn write), every later one fails whole. With dfFailing,
  // every deletion fails too from the first failed write on.
  void FailWritesAfter(int64_t Bytes, TWriteFault Fault, TDeleteFault Deletes = dfNone);
  // No connection can take a file for writing, as when another workstation reads it: a COMMIT
  // fails as busy (without waiting the busy timeout out).
  void RefuseCommits();
  // The process ends at once, killed (SIGKILL), as it starts its Nth write from now (1: the next).
  // A write here is any change to the files: writing, truncating or deleting one.
  void KillAtWrite(int64_t N);
  // The writes since the disk was made, or since it was last healed or given a fault.
  int64_t GetWrites() const;
  // Every write, deletion and commit goes through again; the count of writes starts again.
  void Heal();
  // Whether a write or a commit failed since the fault was set.
  bool HasFailed() const;
  // The first write that failed since the fault was set.
  TFailedWrite GetFailedWrite() const;
};
