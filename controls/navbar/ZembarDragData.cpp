#include "controls/navbar/ZembarDragData.h"

#include <cstring>

namespace {
void PutInt(TfepBytes& Bytes, size_t At, int32_t Value) {
  auto v = static_cast<uint32_t>(Value);
  for (int i = 0; i < 4; ++i) Bytes[At + size_t(i)] = uint8_t(v >> (8 * i));
}

int32_t GetInt(const uint8_t* Data) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(Data[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

// Walks the records in [Data, Data + Size); calls Found(kind, body, length) for each whole one
// until it answers true. False when a record does not fit (malformed data).
template <class F>
bool ForEachRecord(const uint8_t* Data, size_t Size, F&& Found) {
  size_t at = 0;
  while (Size - at >= 8) {
    int32_t kind = GetInt(Data + at), length = GetInt(Data + at + 4);
    if (length < 0 || size_t(length) > Size - at - 8) return false;
    if (Found(kind, Data + at + 8, size_t(length))) return true;
    at += 8 + size_t(length);
  }
  return at == Size;
}
}  // namespace

void TfepRecordWriter::Begin(int32_t Kind) {
  open_.push_back(bytes_.size());
  WriteInt(Kind);
  WriteInt(0);  // the length, once the body is written
}

void TfepRecordWriter::End() {
  size_t start = open_.back();
  open_.pop_back();
  PutInt(bytes_, start + 4, int32_t(bytes_.size() - start - 8));
}

void TfepRecordWriter::WriteInt(int32_t Value) {
  bytes_.resize(bytes_.size() + 4);
  PutInt(bytes_, bytes_.size() - 4, Value);
}

TfepBytes fepBlock(const TfepBytes& Payload) {
  TfepBytes block(4 + Payload.size());
  PutInt(block, 0, int32_t(Payload.size()));
  if (!Payload.empty()) std::memcpy(block.data() + 4, Payload.data(), Payload.size());
  return block;
}

std::optional<TfepBytes> fepReadBlock(const uint8_t* Data, size_t Size) {
  if (!Data || Size < 4) return std::nullopt;
  int32_t n = GetInt(Data);
  if (n < 0 || size_t(n) > Size - 4) return std::nullopt;
  return TfepBytes(Data + 4, Data + 4 + n);
}

TfepBytes fepReferencePayload(const TfepBarReference& Reference) {
  TfepRecordWriter w;
  w.WriteInt(int32_t(Reference.ProcessId));
  w.WriteInt(int32_t(Reference.BarIdentity));
  return w.GetBytes();
}

std::optional<TfepBarReference> fepReadReferencePayload(const TfepBytes& Payload) {
  if (Payload.size() != 8) return std::nullopt;
  return TfepBarReference{uint32_t(GetInt(Payload.data())), uint32_t(GetInt(Payload.data() + 4))};
}

std::optional<TfepButtonPosition> fepReadResourcePayload(const TfepBytes& Payload) {
  std::optional<TfepButtonPosition> found;
  ForEachRecord(Payload.data(), Payload.size(), [&](int32_t kind, const uint8_t* body, size_t length) {
    if (kind != kfepDragRecord) return false;
    ForEachRecord(body, length, [&](int32_t inner, const uint8_t* data, size_t size) {
      if (inner != kfepButtonPositionRecord || size < 8) return false;
      found = TfepButtonPosition{GetInt(data), GetInt(data + 4)};
      return true;
    });
    return found.has_value();
  });
  return found;
}
