#include "platform/ole/ZipWriterInternal.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/ole/SheetModel.h"
#include "platform/ole/UnnamedFileInternal.h"

namespace {

constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr uint32_t kCentralHeader = 0x02014b50;
constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint16_t kVersion = 20;  // deflate, no zip64
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr size_t kOutputChunk = 1 << 16;

// Little-endian fields of a header.
class THeader {
public:
  THeader& U16(uint16_t v) {
    bytes_.push_back(static_cast<char>(v & 0xFF));
    bytes_.push_back(static_cast<char>(v >> 8));
    return *this;
  }
  THeader& U32(uint32_t v) { return U16(static_cast<uint16_t>(v & 0xFFFF)).U16(static_cast<uint16_t>(v >> 16)); }
  THeader& Text(const String& s) {
    bytes_ += s;
    return *this;
  }
  const String& Bytes() const { return bytes_; }

private:
  String bytes_;
};

// What local and central headers share from the version needed to the extra field's length.
THeader& EntryFields(THeader& h, uint32_t crc, uint32_t compressed, uint32_t size, const String& name) {
  return h.U16(kVersion)
      .U16(0)
      .U16(kDeflated)
      .U16(0)
      .U16(kDosDate)
      .U32(crc)
      .U32(compressed)
      .U32(size)
      .U16(static_cast<uint16_t>(name.size()))
      .U16(0);
}

}  // namespace

TZipWriter::TDeflateRun::TDeflateRun(const TZipWriter& owner) : owner_(owner), out_(kOutputChunk) {
  if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    owner_.Fail("the compressor cannot start");
}

TZipWriter::TDeflateRun::~TDeflateRun() { deflateEnd(&stream_); }

void TZipWriter::TDeflateRun::Reset() {
  deflateReset(&stream_);
  Crc = 0, Size = CompressedSize = 0;
}

void TZipWriter::TDeflateRun::Append(const TDeflateRun& other) {
  deflateReset(&stream_);
  Crc = static_cast<uint32_t>(crc32_combine(Crc, other.Crc, static_cast<z_off_t>(other.Size)));
  Size += other.Size, CompressedSize += other.CompressedSize;
}

void TZipWriter::TDeflateRun::Deflate(std::FILE* file, int flush) {
  int status;
  do {
    stream_.next_out = out_.data();
    stream_.avail_out = static_cast<uInt>(out_.size());
    status = deflate(&stream_, flush);
    if (status == Z_STREAM_ERROR) owner_.Fail("the compressor failed");
    size_t produced = out_.size() - stream_.avail_out;
    if (produced && std::fwrite(out_.data(), 1, produced, file) != produced) owner_.Fail(std::strerror(errno));
    CompressedSize += produced;
  } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

void TZipWriter::TDeflateRun::Write(std::FILE* file, std::string_view data) {
  while (!data.empty()) {
    // zlib counts in 32 bits: hand it at most a gigabyte at a time.
    std::string_view piece = data.substr(0, 1u << 30);
    Crc = static_cast<uint32_t>(
        crc32(Crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size())));
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    stream_.avail_in = static_cast<uInt>(piece.size());
    Deflate(file, Z_NO_FLUSH);
    Size += piece.size();
    data.remove_prefix(piece.size());
  }
}

void TZipWriter::TDeflateRun::End(std::FILE* file, int flush) { Deflate(file, flush); }

TZipWriter::TZipWriter(String path) : path_(std::move(path)), run_(*this), asideRun_(*this) {
  file_ = std::fopen(path_.c_str(), "wb");
  if (!file_) Fail(std::strerror(errno));
}

TZipWriter::~TZipWriter() {
  if (file_) std::fclose(file_);
  if (aside_) std::fclose(aside_);
}

void TZipWriter::Fail(const String& reason) const { throw ESheetError("Cannot write '" + path_ + "': " + reason); }

void TZipWriter::Put(const void* data, size_t size) {
  if (size && std::fwrite(data, 1, size, file_) != size) Fail(std::strerror(errno));
}

uint32_t TZipWriter::Offset() {
  off_t at = ftello(file_);
  if (at < 0) Fail(std::strerror(errno));
  if (static_cast<uint64_t>(at) > std::numeric_limits<uint32_t>::max()) Fail("the workbook is too large for its file");
  return static_cast<uint32_t>(at);
}

void TZipWriter::PutLocalHeader(const Entry& entry) {
  THeader h;
  h.U32(kLocalHeader);
  EntryFields(h, entry.Crc, entry.CompressedSize, entry.Size, entry.Name).Text(entry.Name);
  Put(h.Bytes().data(), h.Bytes().size());
}

void TZipWriter::BeginEntry(const String& name) {
  Entry entry;
  entry.Name = name;
  entry.Offset = Offset();
  PutLocalHeader(entry);  // sizes and checksum are written over it when the entry ends
  entries_.push_back(std::move(entry));
  run_.Reset();
}

void TZipWriter::Write(std::string_view data) { run_.Write(file_, data); }

void TZipWriter::WriteAside(std::string_view data) {
  if (!aside_) {
    // Beside the archive, so that it needs no room on any other disk.
    const String folder = path_.substr(0, path_.find_last_of('/') + 1);
    int fd = OpenUnnamedFile(folder.empty() ? String("./") : folder);
    if (fd < 0) Fail(std::strerror(errno));
    aside_ = fdopen(fd, "w+b");
    if (!aside_) {
      ::close(fd);
      Fail(std::strerror(errno));
    }
  }
  asideRun_.Write(aside_, data);
}

void TZipWriter::SpliceAside() {
  run_.End(file_, Z_SYNC_FLUSH);
  if (aside_) {
    asideRun_.End(aside_, Z_SYNC_FLUSH);
    if (std::fflush(aside_) != 0 || std::fseek(aside_, 0, SEEK_SET) != 0) Fail(std::strerror(errno));
    std::vector<char> chunk(kOutputChunk);
    for (uint64_t left = asideRun_.CompressedSize; left > 0;) {
      size_t n = std::fread(chunk.data(), 1, static_cast<size_t>(std::min<uint64_t>(left, chunk.size())), aside_);
      if (n == 0) Fail(std::ferror(aside_) ? std::strerror(errno) : "its text set aside ends early");
      Put(chunk.data(), n);
      left -= n;
    }
    if (std::fseek(aside_, 0, SEEK_SET) != 0) Fail(std::strerror(errno));
  }
  run_.Append(asideRun_);
  asideRun_.Reset();
}

void TZipWriter::EndEntry() {
  run_.End(file_, Z_FINISH);
  constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
  if (run_.Size > kMax || run_.CompressedSize > kMax) Fail("the workbook is too large for its file");
  Entry& entry = entries_.back();
  entry.Crc = run_.Crc;
  entry.Size = static_cast<uint32_t>(run_.Size);
  entry.CompressedSize = static_cast<uint32_t>(run_.CompressedSize);
  uint32_t end = Offset();
  if (fseeko(file_, entry.Offset, SEEK_SET) != 0) Fail(std::strerror(errno));
  PutLocalHeader(entry);
  if (fseeko(file_, end, SEEK_SET) != 0) Fail(std::strerror(errno));
}

void TZipWriter::Finish() {
  if (entries_.size() > std::numeric_limits<uint16_t>::max()) Fail("the workbook has too many parts for its file");
  uint32_t start = Offset();
  for (const Entry& e : entries_) {
    THeader h;
    h.U32(kCentralHeader).U16(kVersion);
    EntryFields(h, e.Crc, e.CompressedSize, e.Size, e.Name).U16(0).U16(0).U16(0).U32(0).U32(e.Offset).Text(e.Name);
    Put(h.Bytes().data(), h.Bytes().size());
  }
  uint32_t end = Offset();
  THeader h;
  auto count = static_cast<uint16_t>(entries_.size());
  h.U32(kEndOfDirectory).U16(0).U16(0).U16(count).U16(count).U32(end - start).U32(start).U16(0);
  Put(h.Bytes().data(), h.Bytes().size());
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) Fail(std::strerror(errno));
}
