#pragma once
// A disk that fails, as the database engine meets it: while a TFailingDisk lives, files the engine
// opens afterwards go through it. Once the bytes written reach the budget given to FailAfter,
// every further write fails with the code given and every deletion fails too (the disk is gone,
// not merely full), until Heal. Files opened before it was made are not affected.

#include <sqlite3.h>

#include <cstdint>
#include <cstring>

class TFailingDisk {
public:
  TFailingDisk() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "velmora-failing-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(TFile)) + base_->szOsFile;
    vfs_.xOpen = &Open;
    vfs_.xDelete = &Delete;
    vfs_.pAppData = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~TFailingDisk() { sqlite3_vfs_unregister(&vfs_); }
  TFailingDisk(const TFailingDisk&) = delete;
  TFailingDisk& operator=(const TFailingDisk&) = delete;

  // Writes fail with Code (SQLITE_FULL, SQLITE_IOERR_WRITE...) once Bytes more have been written.
  void FailAfter(int64_t Bytes, int Code) {
    budget_ = Bytes;
    code_ = Code;
    failing_ = false;
  }
  void Heal() { budget_ = INT64_MAX; failing_ = false; }

private:
  // The engine's file of the base file system lies right behind ours.
  struct TFile {
    sqlite3_file Base;
    TFailingDisk* Disk;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static TFile* Of(sqlite3_file* File) { return reinterpret_cast<TFile*>(File); }
  static sqlite3_file* Real(sqlite3_file* File) { return Of(File)->Real(); }

  static int Open(sqlite3_vfs* Vfs, const char* Name, sqlite3_file* File, int Flags, int* OutFlags) {
    auto* disk = static_cast<TFailingDisk*>(Vfs->pAppData);
    TFile* file = Of(File);
    std::memset(file->Real(), 0, disk->base_->szOsFile);
    const int rc = disk->base_->xOpen(disk->base_, Name, file->Real(), Flags, OutFlags);
    if (rc != SQLITE_OK) {
      File->pMethods = nullptr;
      return rc;
    }
    file->Disk = disk;
    File->pMethods = &kMethods;
    return SQLITE_OK;
  }

  static int Delete(sqlite3_vfs* Vfs, const char* Name, int SyncDir) {
    auto* disk = static_cast<TFailingDisk*>(Vfs->pAppData);
    if (disk->failing_) return SQLITE_IOERR_DELETE;
    return disk->base_->xDelete(disk->base_, Name, SyncDir);
  }

  static int Write(sqlite3_file* File, const void* Data, int Amount, sqlite3_int64 Offset) {
    TFailingDisk* disk = Of(File)->Disk;
    if (disk->failing_ || disk->budget_ < Amount) {
      disk->failing_ = true;
      return disk->code_;
    }
    disk->budget_ -= Amount;
    return Real(File)->pMethods->xWrite(Real(File), Data, Amount, Offset);
  }

  static int Close(sqlite3_file* File) { return Real(File)->pMethods->xClose(Real(File)); }
  static int Read(sqlite3_file* File, void* Data, int Amount, sqlite3_int64 Offset) {
    return Real(File)->pMethods->xRead(Real(File), Data, Amount, Offset);
  }
  static int Truncate(sqlite3_file* File, sqlite3_int64 Size) {
    return Real(File)->pMethods->xTruncate(Real(File), Size);
  }
  static int Sync(sqlite3_file* File, int Flags) { return Real(File)->pMethods->xSync(Real(File), Flags); }
  static int FileSize(sqlite3_file* File, sqlite3_int64* Size) {
    return Real(File)->pMethods->xFileSize(Real(File), Size);
  }
  static int Lock(sqlite3_file* File, int Level) { return Real(File)->pMethods->xLock(Real(File), Level); }
  static int Unlock(sqlite3_file* File, int Level) { return Real(File)->pMethods->xUnlock(Real(File), Level); }
  static int CheckReservedLock(sqlite3_file* File, int* Out) {
    return Real(File)->pMethods->xCheckReservedLock(Real(File), Out);
  }
  static int FileControl(sqlite3_file* File, int Op, void* Arg) {
    return Real(File)->pMethods->xFileControl(Real(File), Op, Arg);
  }
  static int SectorSize(sqlite3_file* File) { return Real(File)->pMethods->xSectorSize(Real(File)); }
  static int DeviceCharacteristics(sqlite3_file* File) {
    return Real(File)->pMethods->xDeviceCharacteristics(Real(File));
  }

  // Version 1: rollback journals only, which is what the data layer uses.
  static constexpr sqlite3_io_methods kMethods = {
      1,    &Close, &Read, &Write, &Truncate, &Sync, &FileSize, &Lock, &Unlock, &CheckReservedLock,
      &FileControl, &SectorSize, &DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  int64_t budget_ = INT64_MAX;
  int code_ = SQLITE_IOERR_WRITE;
  bool failing_ = false;
};
