#pragma once
// The two private drag formats of the navigation bar and their byte layouts (integers 32-bit
// little-endian). A block handed out for either format is the payload's size N followed by the
// payload.
//   "Zembar Reference": the process that runs the drag and the identity of its bar (N = 8).
//   "Zembar Resource": records (kind, length of the body, body); the bar writes one drag record
//   (kind 1) whose body is one button position record (kind 2: header index, button index).
// Readers check every length against the bytes there are and refuse what does not fit.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/rtl/System.h"

using TfepBytes = std::vector<uint8_t>;

struct TfepButtonPosition {
  int32_t HeaderIndex = 0;
  int32_t ButtonIndex = 0;
  bool operator==(const TfepButtonPosition&) const = default;
};

struct TfepBarReference {
  uint32_t ProcessId = 0;
  uint32_t BarIdentity = 0;
  bool operator==(const TfepBarReference&) const = default;
};

inline constexpr int32_t kfepDragRecord = 1, kfepButtonPositionRecord = 2;

// Writes records whose length is filled in once their body is written (nesting allowed).
class TfepRecordWriter {
public:
  void Begin(int32_t Kind);
  void End();
  void WriteInt(int32_t Value);
  const TfepBytes& GetBytes() const { return bytes_; }

private:
  TfepBytes bytes_;
  std::vector<size_t> open_;
};

// The block of a payload: its size, then the payload.
TfepBytes fepBlock(const TfepBytes& Payload);
// The payload of a block; nothing when the size is negative or larger than the bytes there are.
std::optional<TfepBytes> fepReadBlock(const uint8_t* Data, size_t Size);

TfepBytes fepReferencePayload(const TfepBarReference& Reference);
// Exactly 8 bytes.
std::optional<TfepBarReference> fepReadReferencePayload(const TfepBytes& Payload);

// The button position of the first drag record that holds one.
std::optional<TfepButtonPosition> fepReadResourcePayload(const TfepBytes& Payload);
