#include "platform/ole/ZipWriterInternal.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/ole/SheetModel.h"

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

TZipWriter::TZipWriter(String path) : path_(std::move(path)), out_(kOutputChunk) {
  file_ = std::fopen(path_.c_str(), "wb");
  if (!file_) Fail(std::strerror(errno));
  if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    std::fclose(file_);
    file_ = nullptr;
    Fail("the compressor cannot start");
  }
}

TZipWriter::~TZipWriter() {
  deflateEnd(&stream_);
  if (file_) std::fclose(file_);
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
  deflateReset(&stream_);
  size_ = compressedSize_ = 0;
}

void TZipWriter::Deflate(int flush) {
  int status;
  do {
    stream_.next_out = out_.data();
    stream_.avail_out = static_cast<uInt>(out_.size());
    status = deflate(&stream_, flush);
    if (status == Z_STREAM_ERROR) Fail("the compressor failed");
    size_t produced = out_.size() - stream_.avail_out;
    Put(out_.data(), produced);
    compressedSize_ += produced;
  } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
}

void TZipWriter::Write(std::string_view data) {
  Entry& entry = entries_.back();
  while (!data.empty()) {
    // zlib counts in 32 bits: hand it at most a gigabyte at a time.
    std::string_view piece = data.substr(0, 1u << 30);
    entry.Crc = static_cast<uint32_t>(
        crc32(entry.Crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size())));
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    stream_.avail_in = static_cast<uInt>(piece.size());
    Deflate(Z_NO_FLUSH);
    size_ += piece.size();
    data.remove_prefix(piece.size());
  }
}

void TZipWriter::EndEntry() {
  Deflate(Z_FINISH);
  constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
  if (size_ > kMax || compressedSize_ > kMax) Fail("the workbook is too large for its file");
  Entry& entry = entries_.back();
  entry.Size = static_cast<uint32_t>(size_);
  entry.CompressedSize = static_cast<uint32_t>(compressedSize_);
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
