#pragma once
// A zip archive written entry by entry as its content comes, deflated through zlib: an entry's
// text is never held whole, so a workbook's sheets go to the file as they are formed. Entries
// carry a fixed time stamp (1980-01-01 00:00), so the same content gives the same file.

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
  void EndEntry();
  // Writes the central directory and closes the file; ESheetError on any failure.
  void Finish();

private:
  struct Entry {
    String Name;
    uint32_t Crc = 0, CompressedSize = 0, Size = 0, Offset = 0;
  };

  void Deflate(int flush);
  void Put(const void* data, size_t size);
  void PutLocalHeader(const Entry& entry);
  uint32_t Offset();
  [[noreturn]] void Fail(const String& reason) const;

  String path_;
  std::FILE* file_ = nullptr;
  z_stream stream_{};
  uint64_t size_ = 0, compressedSize_ = 0;
  std::vector<Entry> entries_;
  std::vector<unsigned char> out_;
};
