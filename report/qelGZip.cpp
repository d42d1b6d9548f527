#include "report/qelGZip.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "platform/rtl/ScopeGuard.h"

namespace {

constexpr Byte kGZipFlagName = 0x08;
constexpr size_t kGZipTrailerSize = 8;  // CRC-32 and length, not used: zlib checks the data

using TBytes = std::vector<Byte>;

[[noreturn]] void GZipError(const String& What) { throw EZDecompressionError(What); }

TBytes ReadRest(TStream* Source) {
  const Int64 left = std::max<Int64>(Source->GetSize() - Source->GetPosition(), 0);
  if (left > INT32_MAX) GZipError("Stream too large");
  TBytes bytes(static_cast<size_t>(left));
  if (!bytes.empty()) Source->ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  return bytes;
}

// The zlib stream the member stands for: header 78 DA, the deflate data, and the checksum kept
// in the modification-time field as the trailer.
TBytes ZLibStreamOf(const TBytes& Member) {
  size_t pos = 0;
  Byte checksum[4] = {0, 0, 0, 0};
  if (Member.size() >= 4 && Member[0] == 0x1F && Member[1] == 0x8B && Member[2] == 0x08) {
    const Byte flags = Member[3];
    if (Member.size() < 10) GZipError("Invalid gzip header");
    std::copy(Member.begin() + 4, Member.begin() + 8, checksum);
    pos = 10;
    if (flags & kGZipFlagName) {
      const auto end = std::find(Member.begin() + pos, Member.end(), Byte(0));
      if (end == Member.end()) GZipError("Invalid gzip header: the file name has no end");
      pos = static_cast<size_t>(end - Member.begin()) + 1;
    }
  } else {
    pos = std::min<size_t>(Member.size(), 4);  // not gzip: zlib refuses what follows
  }
  if (Member.size() - pos < kGZipTrailerSize) GZipError("Invalid gzip data: too short");
  TBytes stream = {0x78, 0xDA};
  stream.insert(stream.end(), Member.begin() + pos, Member.end() - kGZipTrailerSize);
  stream.insert(stream.end(), checksum, checksum + 4);
  return stream;
}

TBytes Inflate(TBytes& Packed) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) GZipError("zlib cannot start");
  auto endInflate = Finally([&] { inflateEnd(&z); });
  z.next_in = Packed.data();
  z.avail_in = static_cast<uInt>(Packed.size());
  TBytes unpacked;
  Byte chunk[16384];
  int result;
  do {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    result = inflate(&z, Z_NO_FLUSH);
    unpacked.insert(unpacked.end(), chunk, chunk + (sizeof chunk - z.avail_out));
  } while (result == Z_OK);
  const String message = z.msg ? z.msg : (result == Z_BUF_ERROR ? "unexpected end of data" : "");
  if (result != Z_STREAM_END) GZipError(message.empty() ? "Stream decompress error" : message);
  return unpacked;
}

}  // namespace

void ReadGZip(TStream* Source, TStream* Target) {
  TBytes packed = ZLibStreamOf(ReadRest(Source));
  const TBytes unpacked = Inflate(packed);
  if (!unpacked.empty()) Target->WriteBuffer(unpacked.data(), static_cast<Integer>(unpacked.size()));
}
