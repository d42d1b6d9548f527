#include "platform/testing/data/FaultyDisk.h"

#include <sqlite3.h>

#include <csignal>
#include <stdexcept>

namespace {

// What the disk does now; one disk at a time.
struct TFaults {
  int64_t budget = -1;  // bytes that may still be written; -1: any number
  int64_t written = 0;  // since the limit was set
  int writeCode = SQLITE_OK;
  bool failDeletes = false;  // once a write has failed
  bool refuseCommits = false;
  bool failed = false;
  TFaultyDisk::TFailedWrite failedWrite;
  int64_t writes = 0;  // changes to the files since the faults were set
  int64_t killAt = 0;  // the change that kills the process; 0: none
};
TFaults faults;
bool installed = false;

sqlite3_vfs* RealVfs(sqlite3_vfs* Vfs) { return static_cast<sqlite3_vfs*>(Vfs->pAppData); }

// A file of the disk: the real file's handle follows it in the same allocation.
struct TFile {
  sqlite3_file base;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
TFile* Of(sqlite3_file* File) { return reinterpret_cast<TFile*>(File); }
sqlite3_file* Real(sqlite3_file* File) { return Of(File)->Real(); }

int Close(sqlite3_file* File) { return Real(File)->pMethods->xClose(Real(File)); }
int Read(sqlite3_file* File, void* Buffer, int Amount, sqlite3_int64 Offset) {
  return Real(File)->pMethods->xRead(Real(File), Buffer, Amount, Offset);
}

// Counts a change to the files, and ends the process when it is the one to kill at: nothing of
// the change is made, nothing is cleaned up, no handler runs.
void CountWrite() {
  if (++faults.writes == faults.killAt) std::raise(SIGKILL);
}

int Write(sqlite3_file* File, const void* Buffer, int Amount, sqlite3_int64 Offset) {
  CountWrite();
  sqlite3_file* real = Real(File);
  if (faults.budget < 0 || Amount <= faults.budget) {
    if (faults.budget >= 0) faults.budget -= Amount;
    faults.written += Amount;
    return real->pMethods->xWrite(real, Buffer, Amount, Offset);
  }
  if (!faults.failed) faults.failedWrite = {faults.written, Amount};
  faults.failed = true;
  if (faults.budget > 0) real->pMethods->xWrite(real, Buffer, static_cast<int>(faults.budget), Offset);
  faults.written += faults.budget;
  faults.budget = 0;
  return faults.writeCode;
}

int Truncate(sqlite3_file* File, sqlite3_int64 Size) {
  CountWrite();
  return Real(File)->pMethods->xTruncate(Real(File), Size);
}
int Sync(sqlite3_file* File, int Flags) { return Real(File)->pMethods->xSync(Real(File), Flags); }
int FileSize(sqlite3_file* File, sqlite3_int64* Size) { return Real(File)->pMethods->xFileSize(Real(File), Size); }

// The exclusive lock is the one a commit takes to write the database file.
int Lock(sqlite3_file* File, int Level) {
  if (faults.refuseCommits && Level == SQLITE_LOCK_EXCLUSIVE) {
    faults.failed = true;
    return SQLITE_BUSY;
  }
  return Real(File)->pMethods->xLock(Real(File), Level);
}

int Unlock(sqlite3_file* File, int Level) { return Real(File)->pMethods->xUnlock(Real(File), Level); }
int CheckReservedLock(sqlite3_file* File, int* Out) {
  return Real(File)->pMethods->xCheckReservedLock(Real(File), Out);
}
int FileControl(sqlite3_file* File, int Op, void* Arg) {
  return Real(File)->pMethods->xFileControl(Real(File), Op, Arg);
}
int SectorSize(sqlite3_file* File) { return Real(File)->pMethods->xSectorSize(Real(File)); }
int DeviceCharacteristics(sqlite3_file* File) { return Real(File)->pMethods->xDeviceCharacteristics(Real(File)); }

// Version 1: no shared memory (the databases keep a rollback journal) and no memory mapping.
const sqlite3_io_methods kFileMethods = {
    .iVersion = 1,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = nullptr,
    .xShmLock = nullptr,
    .xShmBarrier = nullptr,
    .xShmUnmap = nullptr,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

int Open(sqlite3_vfs* Vfs, sqlite3_filename Name, sqlite3_file* File, int Flags, int* OutFlags) {
  sqlite3_file* real = Of(File)->Real();
  File->pMethods = nullptr;
  int rc = RealVfs(Vfs)->xOpen(RealVfs(Vfs), Name, real, Flags, OutFlags);
  if (real->pMethods) File->pMethods = &kFileMethods;
  return rc;
}

int Delete(sqlite3_vfs* Vfs, const char* Name, int SyncDir) {
  CountWrite();
  if (faults.failDeletes && faults.failed) return SQLITE_IOERR_DELETE;
  return RealVfs(Vfs)->xDelete(RealVfs(Vfs), Name, SyncDir);
}
int Access(sqlite3_vfs* Vfs, const char* Name, int Flags, int* Out) {
  return RealVfs(Vfs)->xAccess(RealVfs(Vfs), Name, Flags, Out);
}
int FullPathname(sqlite3_vfs* Vfs, const char* Name, int Size, char* Out) {
  return RealVfs(Vfs)->xFullPathname(RealVfs(Vfs), Name, Size, Out);
}
int Randomness(sqlite3_vfs* Vfs, int Size, char* Out) { return RealVfs(Vfs)->xRandomness(RealVfs(Vfs), Size, Out); }

// While commits are refused, the engine's busy wait passes at once: nobody will let go.
int Sleep(sqlite3_vfs* Vfs, int Microseconds) {
  if (faults.refuseCommits) return Microseconds;
  return RealVfs(Vfs)->xSleep(RealVfs(Vfs), Microseconds);
}

int CurrentTime(sqlite3_vfs* Vfs, double* Out) { return RealVfs(Vfs)->xCurrentTime(RealVfs(Vfs), Out); }
int GetLastError(sqlite3_vfs* Vfs, int Size, char* Out) { return RealVfs(Vfs)->xGetLastError(RealVfs(Vfs), Size, Out); }
int CurrentTimeInt64(sqlite3_vfs* Vfs, sqlite3_int64* Out) {
  return RealVfs(Vfs)->xCurrentTimeInt64(RealVfs(Vfs), Out);
}

// The file layer stays for the whole run: connections opened through it may outlive the disk.
sqlite3_vfs& Layer() {
  static sqlite3_vfs vfs = [] {
    if (sqlite3_initialize() != SQLITE_OK) throw std::runtime_error("the database engine cannot start");
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs v{};
    v.iVersion = 2;
    v.szOsFile = static_cast<int>(sizeof(TFile)) + real->szOsFile;
    v.mxPathname = real->mxPathname;
    v.zName = "velmora-faulty-disk";
    v.pAppData = real;
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = GetLastError;
    v.xCurrentTimeInt64 = CurrentTimeInt64;
    return v;
  }();
  return vfs;
}

}  // namespace

TFaultyDisk::TFaultyDisk() {
  if (installed) throw std::logic_error("one faulty disk at a time");
  faults = {};
  if (sqlite3_vfs_register(&Layer(), 1) != SQLITE_OK) throw std::runtime_error("the faulty disk cannot be installed");
  installed = true;
}

TFaultyDisk::~TFaultyDisk() {
  sqlite3_vfs_unregister(&Layer());
  faults = {};
  installed = false;
}

void TFaultyDisk::FailWritesAfter(int64_t Bytes, TWriteFault Fault, TDeleteFault Deletes) {
  Heal();
  faults.budget = Bytes;
  faults.writeCode = Fault == wfFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
  faults.failDeletes = Deletes == dfFailing;
}

void TFaultyDisk::RefuseCommits() {
  Heal();
  faults.refuseCommits = true;
}

void TFaultyDisk::KillAtWrite(int64_t N) { faults.killAt = faults.writes + N; }

int64_t TFaultyDisk::GetWrites() const { return faults.writes; }

void TFaultyDisk::Heal() { faults = {}; }

bool TFaultyDisk::HasFailed() const { return faults.failed; }

TFaultyDisk::TFailedWrite TFaultyDisk::GetFailedWrite() const { return faults.failedWrite; }
