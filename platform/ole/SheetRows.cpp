// The rows of a sheet in blocks, of which those not used lately live in an unnamed temporary
// file: an export of a whole table writes row after row and reads them only once, to save them,
// so holding every cell until then would cost memory in proportion to the table.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/ole/SheetModel.h"
#include "platform/ole/UnnamedFileInternal.h"
#include "platform/rtl/Files.h"

namespace {

// Enough for the rows an export works on at a time, a small part of a large sheet.
size_t gCellsInMemory = 1 << 18;
// Counts the uses of blocks over all sheets, so the least recent ones go first.
uint64_t gUses = 0;

const TSheetRow kNoRow;

// How a cell's value is kept in the file: one of these, with 0x80 added for a formula.
enum TKind : unsigned char { kEmpty, kDouble, kDate, kFalse, kTrue, kText, kFormula = 0x80 };

template <class T>
void Put(String& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The rows of a block one after the other: height, style, cell count, then each cell's kind,
// style and value (8 bytes for a number or date, length and bytes for a text).
void Encode(const std::vector<TSheetRow>& rows, String& out) {
  Put(out, static_cast<uint32_t>(rows.size()));
  for (const TSheetRow& row : rows) {
    Put(out, row.Height);
    Put(out, row.Style);
    Put(out, static_cast<uint32_t>(row.Cells.size()));
    for (const TCell& cell : row.Cells) {
      const Variant& v = cell.Value;
      TKind kind = v.GetVType() == varEmpty     ? kEmpty
                   : v.GetVType() == varDouble  ? kDouble
                   : v.GetVType() == varDate    ? kDate
                   : v.GetVType() == varBoolean ? (v.AsBoolean() ? kTrue : kFalse)
                                                : kText;
      Put(out, static_cast<unsigned char>(kind | (cell.Formula ? kFormula : 0)));
      Put(out, cell.Style);
      if (kind == kDouble || kind == kDate) Put(out, v.AsDouble());
      if (kind != kText) continue;
      String text = v.AsString();
      Put(out, static_cast<uint32_t>(text.size()));
      out += text;
    }
  }
}

class TDecoder {
public:
  explicit TDecoder(std::string_view data) : data_(data) {}

  void Rows(std::vector<TSheetRow>& rows) {
    rows.resize(Take<uint32_t>());
    for (TSheetRow& row : rows) {
      row.Height = Take<double>();
      row.Style = Take<TStyleId>();
      row.Cells.resize(Take<uint32_t>());
      for (TCell& cell : row.Cells) Cell(cell);
    }
  }

private:
  template <class T>
  T Take() {
    T value;
    if (data_.size() < sizeof value) throw ESheetError("The temporary file of a worksheet's rows is damaged");
    std::memcpy(&value, data_.data(), sizeof value);
    data_.remove_prefix(sizeof value);
    return value;
  }

  void Cell(TCell& cell) {
    const auto kind = Take<unsigned char>();
    cell.Formula = kind & kFormula;
    cell.Style = Take<TStyleId>();
    switch (kind & ~kFormula) {
      case kEmpty: cell.Value = Variant(); break;
      case kDouble: cell.Value = Take<double>(); break;
      case kDate: cell.Value = VarFromDateTime(Take<double>()); break;
      case kFalse: cell.Value = false; break;
      case kTrue: cell.Value = true; break;
      default: {
        const auto size = Take<uint32_t>();
        if (data_.size() < size) throw ESheetError("The temporary file of a worksheet's rows is damaged");
        cell.Value = String(data_.substr(0, size));
        data_.remove_prefix(size);
      }
    }
  }

  std::string_view data_;
};

}  // namespace

size_t SetCellsInMemory(size_t cells) { return std::exchange(gCellsInMemory, cells); }

// A block's rows: in memory, in the file, or both while unchanged since read from there.
struct TSheetRows::TBlock {
  std::vector<TSheetRow> Rows;  // shorter than the block when its last rows hold nothing
  bool Resident = true, Changed = true;
  uint64_t LastUse = 0;
  uint64_t At = 0;  // its place in the file and the room it has there (0: none yet)
  size_t Size = 0, Room = 0;
};

// The file of released blocks. A block written again goes back to its place when it fits, so a
// block used over and over does not make the file grow.
class TSheetRows::TFile {
public:
  ~TFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Whether the block is now in the file; a failed write leaves the file unused from then on.
  bool Write(TBlock& block, const String& data) {
    if (broken_ || (fd_ < 0 && (fd_ = OpenUnnamedFile(GetTempPath())) < 0)) return !(broken_ = true);
    const bool inPlace = block.Room >= data.size();
    const uint64_t at = inPlace ? block.At : end_;
    for (size_t done = 0; done < data.size();) {
      ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(at + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return !(broken_ = true);
      done += static_cast<size_t>(n);
    }
    if (!inPlace) {
      block.At = at, block.Room = data.size();
      end_ += data.size();
    }
    block.Size = data.size();
    return true;
  }

  // The block as written; the text stays until the next read.
  std::string_view Read(const TBlock& block) {
    // One buffer for every read, grown as needed and never cleared: blocks are read one by one.
    if (capacity_ < block.Size) buffer_.reset(new char[capacity_ = block.Size]);
    for (size_t done = 0; done < block.Size;) {
      ssize_t n = ::pread(fd_, buffer_.get() + done, block.Size - done, static_cast<off_t>(block.At + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        throw ESheetError("The rows of a worksheet cannot be read back from their temporary file: " +
                          String(n < 0 ? std::strerror(errno) : "it ends early"));
      done += static_cast<size_t>(n);
    }
    return {buffer_.get(), block.Size};
  }

private:
  int fd_ = -1;
  uint64_t end_ = 0;
  bool broken_ = false;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
};

TSheetRows::TSheetRows() = default;
TSheetRows::~TSheetRows() = default;

void TSheetRows::Read(const TBlock& block, std::vector<TSheetRow>& rows) const {
  TDecoder(file_->Read(block)).Rows(rows);
}

TSheetRows::TBlock& TSheetRows::Bring(size_t block) const {
  TBlock& b = blocks_[block];
  if (!b.Resident) {
    Read(b, b.Rows);
    b.Resident = true, b.Changed = false;
  }
  b.LastUse = ++gUses;
  return b;
}

bool TSheetRows::IsOut(Integer row) const {
  const auto block = static_cast<size_t>((row - 1) / kBlockRows);
  return block >= blocks_.size() || !blocks_[block].Resident;
}

TSheetRow& TSheetRows::Ref(Integer row) {
  const auto block = static_cast<size_t>((row - 1) / kBlockRows);
  if (block >= blocks_.size()) blocks_.resize(block + 1);
  TBlock& b = Bring(block);
  b.Changed = true;
  const auto at = static_cast<size_t>((row - 1) % kBlockRows);
  if (b.Rows.size() <= at) b.Rows.resize(at + 1);
  count_ = std::max(count_, row);
  return b.Rows[at];
}

const TSheetRow* TSheetRows::Find(Integer row) const {
  if (row < 1 || row > count_) return nullptr;
  const TBlock& b = Bring(static_cast<size_t>((row - 1) / kBlockRows));
  const auto at = static_cast<size_t>((row - 1) % kBlockRows);
  return at < b.Rows.size() ? &b.Rows[at] : &kNoRow;
}

void TSheetRows::ForEach(const std::function<void(Integer row, const TSheetRow&)>& visit) const {
  std::vector<TSheetRow> read;
  for (size_t block = 0; block < blocks_.size(); ++block) {
    const TBlock& b = blocks_[block];
    if (!b.Resident) Read(b, read);
    const std::vector<TSheetRow>& rows = b.Resident ? b.Rows : read;
    const auto first = static_cast<Integer>(block) * kBlockRows + 1;
    for (Integer row = first; row <= std::min(count_, first + kBlockRows - 1); ++row) {
      const auto at = static_cast<size_t>(row - first);
      visit(row, at < rows.size() ? rows[at] : kNoRow);
    }
  }
}

std::vector<TSheetRows::TResident> TSheetRows::GetResident() const {
  std::vector<TResident> resident;
  for (size_t block = 0; block < blocks_.size(); ++block) {
    const TBlock& b = blocks_[block];
    if (!b.Resident || b.Rows.empty()) continue;
    size_t cells = b.Rows.size();
    for (const TSheetRow& row : b.Rows) cells += row.Cells.size();
    resident.push_back({b.LastUse, block, cells});
  }
  return resident;
}

bool TSheetRows::Release(size_t block) {
  TBlock& b = blocks_[block];
  if (b.Changed) {
    if (!file_) file_ = std::make_unique<TFile>();
    String data;
    Encode(b.Rows, data);
    if (!file_->Write(b, data)) return false;
  }
  std::vector<TSheetRow>().swap(b.Rows);
  b.Resident = false, b.Changed = false;
  return true;
}

void KeepCellsInMemory(const std::vector<TSheetRows*>& sheets) {
  struct TCandidate {
    TSheetRows* Rows;
    TSheetRows::TResident Block;
  };
  std::vector<TCandidate> candidates;
  size_t cells = 0;
  for (TSheetRows* rows : sheets)
    for (const TSheetRows::TResident& block : rows->GetResident()) {
      candidates.push_back({rows, block});
      cells += block.Cells;
    }
  if (cells <= gCellsInMemory) return;
  std::sort(candidates.begin(), candidates.end(),
            [](const TCandidate& a, const TCandidate& b) { return a.Block.LastUse < b.Block.LastUse; });
  for (const TCandidate& c : candidates) {
    if (cells <= gCellsInMemory / 2) break;
    if (c.Rows->Release(c.Block.Block)) cells -= c.Block.Cells;
  }
}
