// The streamed-variant reader on arbitrary bytes. Failures may only be the stream read error;
// whatever it reads must write back, read again whole, and write again to the same length.
// Whatever of it a decimal or time-stamp slot takes must come back equal through the slot's
// stream form; what they refuse, they refuse with a conversion error.
#include <array>

#include "fuzz/FuzzSupport.h"
#include "lookandfeel/qvValueTypes.h"
#include "lookandfeel/qvVariants.h"

namespace {

void CheckSlotRoundTrip(TqvValueTypeClass Type, const Variant& Value) {
  std::array<Byte, 34> slot{}, loaded{};
  try {
    Type->VariantToBuffer(slot.data(), Value);
  } catch (const EVariantError&) {
    return;
  } catch (const EConvertError&) {
    return;
  }
  TMemoryStream stream;
  Type->SaveValue(slot.data(), &stream);
  stream.Seek(0, soBeginning);
  Type->LoadValue(loaded.data(), &stream);
  Check(stream.Seek(0, soCurrent) == stream.GetSize());
  Check(Type->CompareBuffers(slot.data(), loaded.data()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream input;
  if (size > 0) input.WriteBuffer(data, static_cast<Integer>(size));
  input.Seek(0, soBeginning);
  Variant value;
  try {
    ReadStreamedVariant(&input, value);
  } catch (const EReadError&) {
    return 0;
  }
  TMemoryStream output;
  WriteStreamedVariant(&output, value);
  output.Seek(0, soBeginning);
  Variant again;
  ReadStreamedVariant(&output, again);
  Check(output.Seek(0, soCurrent) == output.GetSize());
  TMemoryStream rewritten;
  WriteStreamedVariant(&rewritten, again);
  Check(rewritten.GetSize() == output.GetSize());
  CheckSlotRoundTrip(TqvFMTBcdValueType::Class(), value);
  CheckSlotRoundTrip(TqvSQLTimeStampValueType::Class(), value);
  return 0;
}
