#pragma once
// A zip archive written entry by entry as its content comes, deflated through zlib: an entry's
// text is never held whole, so a workbook's sheets go to the file as they are formed. Entries
// carry a fixed time stamp (1980-01-01 00:00), so the same content gives the same file.
//
// Text that an entry needs later than it is formed (a sheet's rows, which come before the
// heading that names their extent is known) is written aside: deflated into an unnamed file
// beside the archive and spliced into the entry where it belongs, without being held in memory.

#include <cstdio>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "platform/rtl/System.h"

class TZipWriter {
public:
  // Creates (or empties) the file at path; ESheetError when it cannot be written.
  explicit TZipWriter(String path);
  ~TZipWriter();
  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;

  // Starts the next entry; the one before must have been ended.
  void BeginEntry(const String& name);
  void Write(std::string_view data);
  // Text of the current entry that belongs after what is written next, until SpliceAside.
  void WriteAside(std::string_view data);
  // Puts what was written aside into the current entry here.
  void SpliceAside();
  void EndEntry();
  // Writes the central directory and closes the file; ESheetError on any failure.
  void Finish();

private:
  struct Entry {
    String Name;
    uint32_t Crc = 0, CompressedSize = 0, Size = 0, Offset = 0;
  };

  // One deflate stream into a file, with the checksum and sizes of what went through it. Runs
  // that end with a sync flush can follow each other in an entry: each starts on a byte of its
  // own and, started anew, refers to nothing before it.
  class TDeflateRun {
  public:
    explicit TDeflateRun(const TZipWriter& owner);
    ~TDeflateRun();
    TDeflateRun(const TDeflateRun&) = delete;
    TDeflateRun& operator=(const TDeflateRun&) = delete;

    void Write(std::FILE* file, std::string_view data);
    // Z_SYNC_FLUSH ends the run on a byte boundary, so that another can follow; Z_FINISH ends
    // the entry's data.
    void End(std::FILE* file, int flush);
    // A new run with nothing counted.
    void Reset();
    // Counts other's output, which follows ours in the file, as ours, and starts our stream anew
    // to follow it.
    void Append(const TDeflateRun& other);

    uint32_t Crc = 0;
    uint64_t Size = 0, CompressedSize = 0;

  private:
    void Deflate(std::FILE* file, int flush);
    const TZipWriter& owner_;
    z_stream stream_{};
    std::vector<unsigned char> out_;
  };

  void Put(const void* data, size_t size);
  void PutLocalHeader(const Entry& entry);
  uint32_t Offset();
  [[noreturn]] void Fail(const String& reason) const;

  String path_;
  std::FILE* file_ = nullptr;
  std::FILE* aside_ = nullptr;  // an unnamed file beside the archive, made when first needed
  TDeflateRun run_, asideRun_;
  std::vector<Entry> entries_;
};
