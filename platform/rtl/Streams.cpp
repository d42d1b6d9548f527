#include "platform/rtl/Streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/rtl/Resources.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TStream)
VCL_IMPLEMENT_CLASS(THandleStream)
VCL_IMPLEMENT_CLASS(TFileStream)
VCL_IMPLEMENT_CLASS(TCustomMemoryStream)
VCL_IMPLEMENT_CLASS(TMemoryStream)
VCL_IMPLEMENT_CLASS(TStringStream)
VCL_IMPLEMENT_CLASS(TResourceStream)

// ---- TStream ----

void TStream::ReadBuffer(void* Buffer, Integer Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, Integer Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
  if (Count < 0) throw EStreamError("Invalid copy count (" + std::to_string(Count) + ")");
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->GetSize();
  }
  constexpr Integer kChunk = 64 * 1024;
  std::vector<Byte> buffer(static_cast<size_t>(std::min<Int64>(Count, kChunk)));
  for (Int64 left = Count; left > 0;) {
    Integer n = static_cast<Integer>(std::min<Int64>(left, kChunk));
    Source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return Count;
}

Int64 TStream::GetSize() {
  Int64 pos = GetPosition();
  Int64 size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(Int64 Value) { throw EStreamError(ClassName() + " cannot change its size"); }

Int64 ResolveSeek(Int64 Offset, TSeekOrigin Origin, Int64 Current, Int64 End) {
  Int64 base;
  switch (Origin) {
    case soBeginning: base = 0; break;
    case soCurrent: base = Current; break;
    case soEnd: base = End; break;
    default: throw EStreamError("Invalid seek origin (" + std::to_string(int(Origin)) + ")");
  }
  // Below 0, or past the largest position a stream has.
  if (Offset < -base || Offset > std::numeric_limits<Int64>::max() - base)
    throw EStreamError("Invalid stream position (" + std::to_string(Offset) + ")");
  return base + Offset;
}

// ---- THandleStream ----

Integer THandleStream::Read(void* Buffer, Integer Count) {
  auto* out = static_cast<Byte*>(Buffer);
  Integer done = 0;
  while (done < Count) {
    ssize_t n = ::read(handle_, out + done, static_cast<size_t>(Count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EReadError("Stream read error. " + String(std::strerror(errno)));
    if (n == 0) break;
    done += static_cast<Integer>(n);
  }
  return done;
}

Integer THandleStream::Write(const void* Buffer, Integer Count) {
  auto* in = static_cast<const Byte*>(Buffer);
  Integer done = 0;
  while (done < Count) {
    ssize_t n = ::write(handle_, in + done, static_cast<size_t>(Count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EWriteError("Stream write error. " + String(std::strerror(errno)));
    done += static_cast<Integer>(n);
  }
  return done;
}

Int64 THandleStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  Int64 current = ::lseek(handle_, 0, SEEK_CUR);
  Int64 end = current < 0 ? -1 : ::lseek(handle_, 0, SEEK_END);
  if (current < 0 || end < 0) throw EStreamError("Stream seek error. " + String(std::strerror(errno)));
  Int64 target = ResolveSeek(Offset, Origin, current, end);
  if (::lseek(handle_, target, SEEK_SET) < 0) throw EStreamError("Stream seek error. " + String(std::strerror(errno)));
  return target;
}

void THandleStream::SetSize(Int64 Value) {
  if (Value < 0) throw EStreamError("Invalid stream size (" + std::to_string(Value) + ")");
  Int64 pos = GetPosition();
  if (::ftruncate(handle_, Value) != 0)
    throw EStreamError("Cannot change the stream size. " + String(std::strerror(errno)));
  if (pos > Value) SetPosition(Value);
}

// ---- TFileStream ----

namespace {

int OpenFlags(Word mode) {
  if ((mode & fmCreate) == fmCreate) return O_RDWR | O_CREAT | O_TRUNC;
  switch (mode & 0x0003) {
    case fmOpenWrite: return O_WRONLY;
    case fmOpenReadWrite: return O_RDWR;
    default: return O_RDONLY;
  }
}

// The advisory lock that stands for a share mode; 0 for none.
int LockFor(Word mode) {
  switch (mode & 0x00F0) {
    case fmShareExclusive:
    case fmShareDenyRead: return LOCK_EX;
    case fmShareDenyWrite: return LOCK_SH;
    default: return 0;
  }
}

}  // namespace

TFileStream::TFileStream(const String& AFileName, Word Mode) : THandleStream(-1), fileName_(AFileName) {
  bool create = (Mode & fmCreate) == fmCreate;
  auto fail = [&](const String& reason) -> void {
    String text = "\"" + AFileName + "\". " + reason;
    if (create) throw EFCreateError("Cannot create file " + text);
    throw EFOpenError("Cannot open file " + text);
  };
  // Opening without truncation first, so that a file locked by another stream is not emptied
  // before the lock is refused.
  int flags = OpenFlags(Mode) & ~O_TRUNC;
  do handle_ = ::open(AFileName.c_str(), flags | O_CLOEXEC, 0666);
  while (handle_ < 0 && errno == EINTR);
  if (handle_ < 0) fail(String(std::strerror(errno)));
  int lock = LockFor(Mode);
  if (lock && ::flock(handle_, lock | LOCK_NB) != 0) {
    int error = errno;
    ::close(handle_);
    handle_ = -1;
    fail(error == EWOULDBLOCK ? "The process cannot access the file because it is being used by another process."
                              : String(std::strerror(error)));
  }
  if (create && ::ftruncate(handle_, 0) != 0) {
    int error = errno;
    ::close(handle_);
    handle_ = -1;
    fail(String(std::strerror(error)));
  }
}

TFileStream::~TFileStream() {
  if (handle_ >= 0) ::close(handle_);
}

// ---- TCustomMemoryStream ----

Integer TCustomMemoryStream::Read(void* Buffer, Integer Count) {
  if (Count <= 0 || position_ >= size_) return 0;
  Integer n = static_cast<Integer>(std::min<Int64>(Count, size_ - position_));
  std::memcpy(Buffer, static_cast<const Byte*>(memory_) + position_, static_cast<size_t>(n));
  position_ += n;
  return n;
}

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  position_ = ResolveSeek(Offset, Origin, position_, size_);
  return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  const Byte* p = static_cast<const Byte*>(memory_);
  for (Int64 left = size_; left > 0;) {
    Integer n = static_cast<Integer>(std::min<Int64>(left, std::numeric_limits<Integer>::max()));
    Stream->WriteBuffer(p, n);
    p += n;
    left -= n;
  }
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(&file);
}

void TCustomMemoryStream::SetPointer(const void* Ptr, Int64 ASize) {
  memory_ = Ptr;
  size_ = ASize;
}

// ---- TMemoryStream ----

Integer TMemoryStream::Write(const void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  Int64 pos = GetPosition();
  // An end past the largest position is past the largest block too: SetCapacity refuses it.
  Int64 end = pos + std::min<Int64>(Count, std::numeric_limits<Int64>::max() - pos);
  if (end > GetSize()) {
    if (end > capacity_) SetCapacity(end);
    SetPointer(buffer_.data(), end);
  }
  std::memcpy(buffer_.data() + pos, Buffer, static_cast<size_t>(Count));
  SetPosition(end);
  return Count;
}

void TMemoryStream::SetSize(Int64 Value) {
  if (Value < 0) throw EStreamError("Invalid stream size (" + std::to_string(Value) + ")");
  Int64 pos = GetPosition();
  SetCapacity(Value);
  SetPointer(buffer_.data(), Value);
  SetPosition(std::min(pos, Value));
}

void TMemoryStream::SetCapacity(Int64 Value) {
  void* block = Realloc(Value);
  capacity_ = Value;
  SetPointer(block, std::min(GetSize(), Value));
}

void* TMemoryStream::Realloc(Int64& NewCapacity) {
  constexpr Int64 kMemoryDelta = 8192;
  constexpr Int64 kMaxCapacity = std::numeric_limits<Integer>::max();
  if (NewCapacity < 0 || NewCapacity > kMaxCapacity) throw EStreamError("Out of memory while expanding memory stream");
  if (NewCapacity > 0 && NewCapacity != GetSize())
    NewCapacity = (NewCapacity + kMemoryDelta - 1) / kMemoryDelta * kMemoryDelta;
  if (NewCapacity == 0) {
    std::vector<Byte>().swap(buffer_);
    return nullptr;
  }
  try {
    buffer_.resize(static_cast<size_t>(NewCapacity));
  } catch (const std::bad_alloc&) {
    throw EStreamError("Out of memory while expanding memory stream");
  }
  return buffer_.data();
}

void TMemoryStream::Clear() {
  SetCapacity(0);
  SetPosition(0);
}

// The source is read into a block of its own, the former one kept aside until the load is done: a
// source that fails part-way leaves the stream as it was. A stream loaded from itself keeps its bytes.
void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  if (Stream == this) return;
  Int64 size = Stream->GetSize();
  std::vector<Byte> kept;
  kept.swap(buffer_);
  const Int64 keptSize = GetSize(), keptCapacity = std::exchange(capacity_, 0), keptPosition = GetPosition();
  auto putBack = OnFailure([&] {
    buffer_.swap(kept);
    capacity_ = keptCapacity;
    SetPointer(buffer_.data(), keptSize);
    SetPosition(keptPosition);
  });
  SetPointer(nullptr, 0);
  SetSize(size);
  SetPosition(0);
  Byte* p = buffer_.data();
  for (Int64 left = size; left > 0;) {
    Integer n = static_cast<Integer>(std::min<Int64>(left, std::numeric_limits<Integer>::max()));
    Stream->ReadBuffer(p, n);
    p += n;
    left -= n;
  }
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

// ---- TStringStream ----

// Sized by the whole length first: a string longer than a memory block can be is refused as any
// such block is, never written cut to the low 32 bits of its length.
TStringStream::TStringStream(const String& AString) {
  SetSize(static_cast<Int64>(AString.size()));
  if (!AString.empty()) std::memcpy(GetMemory(), AString.data(), AString.size());
}

String TStringStream::GetDataString() const {
  return String(static_cast<const char*>(GetMemory()), static_cast<size_t>(GetStoredSize()));
}

// ---- TResourceStream ----

TResourceStream::TResourceStream(const String& ResName, const String& ResType) {
  TResourceData data;
  if (!FindResourceData(ResName, ResType, data)) throw EResNotFound("Resource " + ResName + " not found");
  SetPointer(data.Data, static_cast<Int64>(data.Size));
}

Integer TResourceStream::Write(const void* Buffer, Integer Count) {
  throw EStreamError("Can't write to a read-only resource stream");
}
