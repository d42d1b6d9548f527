#pragma once
// Waiting for another connection's lock. A statement that finds the database file locked by
// another connection (another workstation saving) retries in short pauses until the connection's
// CommandTimeout has passed, then fails with EDatabaseLocked. A program that wants the person in
// front of it to see that it waits installs an observer: every pause of every wait goes through
// it (so it may keep its windows painted meanwhile), it hears when a wait has lasted
// LockWaitNoticeMs, and then when that wait ends, with the lock or without it.
//
// The data layer knows nothing of windows: the observer is the program's.

// How long a wait lasts before the observer hears of it: long enough that the short waits of
// every day (another workstation's save of a moment) pass unnoticed.
inline constexpr int LockWaitNoticeMs = 1000;

class TLockWaitObserver {
public:
  virtual ~TLockWaitObserver() = default;
  // Pauses Ms milliseconds of a wait (returning earlier shortens the wait as counted).
  virtual void Pause(int Ms) = 0;
  // A wait has lasted LockWaitNoticeMs: heard once per wait.
  virtual void WaitNoticed() = 0;
  // The wait WaitNoticed announced ended: the statement got the lock, or gave up, or failed
  // otherwise. Must not raise.
  virtual void WaitEnded() noexcept = 0;
};

// The observer of every connection's waits (nullptr: waits sleep and tell no one); answers the
// one it replaces. The observer must outlive its installation.
TLockWaitObserver* SetLockWaitObserver(TLockWaitObserver* Value);
TLockWaitObserver* GetLockWaitObserver();
