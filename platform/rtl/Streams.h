#pragma once
// Streams of bytes: the abstract TStream with its buffer and copy helpers, streams over operating
// system files (THandleStream, TFileStream), over memory (TMemoryStream, TStringStream) and over
// the resources embedded in the program (TResourceStream, see Resources.h).
//
// Positions and sizes are 64-bit; a single Read or Write moves at most an Integer of bytes.
// Read returns fewer bytes than asked only at the end of the data; ReadBuffer and WriteBuffer
// turn a short transfer into EReadError "Stream read error" / EWriteError "Stream write error".
// An operating-system failure while reading or writing raises the same classes with the system's
// reason appended, so a failed transfer never looks like the end of the data.

#include <vector>

#include "platform/rtl/Object.h"

enum TSeekOrigin { soBeginning, soCurrent, soEnd };
// The older names of the origins, with the same values.
constexpr TSeekOrigin soFromBeginning = soBeginning;
constexpr TSeekOrigin soFromCurrent = soCurrent;
constexpr TSeekOrigin soFromEnd = soEnd;

class TStream : public TObject {
  VCL_DECLARE_CLASS(TStream, TObject)
public:
  // Returns the number of bytes read (0 at the end).
  virtual Integer Read(void* Buffer, Integer Count) = 0;
  // Returns the number of bytes written.
  virtual Integer Write(const void* Buffer, Integer Count) = 0;
  // Returns the new position. An origin outside TSeekOrigin or a resulting position below 0 or
  // past the largest Int64 raises EStreamError; positions past the end are allowed (writing there
  // fills the gap with zeros).
  virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

  void ReadBuffer(void* Buffer, Integer Count);
  void WriteBuffer(const void* Buffer, Integer Count);
  // Copies Count bytes from Source's position; Count 0 copies the whole of Source from its start.
  // Returns the number of bytes copied; a short source raises EReadError.
  Int64 CopyFrom(TStream* Source, Int64 Count);

  Int64 GetPosition() { return Seek(0, soCurrent); }
  void SetPosition(Int64 Value) { Seek(Value, soBeginning); }
  virtual Int64 GetSize();
  // Streams that cannot change their size raise EStreamError.
  virtual void SetSize(Int64 Value);
};

// Checks an origin and a resulting position for Seek implementations; returns the position.
Int64 ResolveSeek(Int64 Offset, TSeekOrigin Origin, Int64 Current, Int64 End);

// A stream over an open file descriptor, which it does not close.
class THandleStream : public TStream {
  VCL_DECLARE_CLASS(THandleStream, TStream)
public:
  explicit THandleStream(int AHandle) : handle_(AHandle) {}
  Integer Read(void* Buffer, Integer Count) override;
  Integer Write(const void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  void SetSize(Int64 Value) override;
  int GetHandle() const { return handle_; }

protected:
  int handle_;
};

// File modes: one access mode, or fmCreate, combined with one share mode.
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

// A file opened by name. fmCreate creates the file or empties an existing one and opens it for
// reading and writing. Share modes are advisory whole-file locks (flock), honoured by every
// TFileStream of every Velmora process but not by other programs: fmShareExclusive and
// fmShareDenyRead take an exclusive lock, fmShareDenyWrite a shared one, fmShareCompat and
// fmShareDenyNone none. A lock that conflicts with another stream's fails the opening.
// Errors: EFCreateError "Cannot create file "<name>". <reason>" and
//         EFOpenError "Cannot open file "<name>". <reason>".
class TFileStream : public THandleStream {
  VCL_DECLARE_CLASS(TFileStream, THandleStream)
public:
  TFileStream(const String& AFileName, Word Mode);
  ~TFileStream() override;
  const String& GetFileName() const { return fileName_; }

private:
  String fileName_;
};

// A stream over a block of memory that it does not manage; reading and seeking only.
class TCustomMemoryStream : public TStream {
  VCL_DECLARE_CLASS(TCustomMemoryStream, TStream)
public:
  Integer Read(void* Buffer, Integer Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 GetSize() override { return size_; }
  void SaveToStream(TStream* Stream);
  void SaveToFile(const String& FileName);
  const void* GetMemory() const { return memory_; }

protected:
  void SetPointer(const void* Ptr, Int64 ASize);
  Int64 GetStoredSize() const { return size_; }

private:
  const void* memory_ = nullptr;
  Int64 size_ = 0;
  Int64 position_ = 0;
};

// A growable block of memory owned by the stream. Its capacity (the block's size) is at least
// the contents' size; it changes through Realloc, which grows it in steps.
class TMemoryStream : public TCustomMemoryStream {
  VCL_DECLARE_CLASS(TMemoryStream, TCustomMemoryStream)
public:
  Integer Write(const void* Buffer, Integer Count) override;
  void SetSize(Int64 Value) override;
  Int64 GetCapacity() const { return capacity_; }
  void SetCapacity(Int64 Value);
  // Empties the stream.
  void Clear();
  // Replaces the contents with the whole of Stream (from its start) and rewinds; a source that
  // fails part-way leaves the contents, size and position as they were.
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const String& FileName);
  void* GetMemory() { return buffer_.data(); }
  const void* GetMemory() const { return buffer_.data(); }

protected:
  // Makes the block NewCapacity bytes large and answers it (nullptr for 0, which frees it). A
  // request that is positive and differs from the present size is first rounded up to a multiple
  // of 8192 bytes; one equal to the size is taken exactly. An override may round otherwise and
  // call this one. More than 2 GiB - 1 bytes, or memory the system cannot give, raises
  // EStreamError "Out of memory while expanding memory stream"; the stream keeps its block.
  virtual void* Realloc(Int64& NewCapacity);

private:
  std::vector<Byte> buffer_;  // the block: capacity_ bytes
  Int64 capacity_ = 0;
};

// A memory stream whose bytes read as a String. A string longer than a memory block can be
// (2 GiB - 1 bytes) raises EStreamError as the block's growth does.
class TStringStream : public TMemoryStream {
  VCL_DECLARE_CLASS(TStringStream, TMemoryStream)
public:
  explicit TStringStream(const String& AString = String());
  String GetDataString() const;
};

// The bytes of a resource embedded in the program, read-only; a missing resource raises
// EResNotFound "Resource <name> not found", writing raises EStreamError.
class TResourceStream : public TCustomMemoryStream {
  VCL_DECLARE_CLASS(TResourceStream, TCustomMemoryStream)
public:
  TResourceStream(const String& ResName, const String& ResType);
  Integer Write(const void* Buffer, Integer Count) override;
};
