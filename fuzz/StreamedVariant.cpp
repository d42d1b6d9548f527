// The streamed-variant reader on arbitrary bytes. Failures may only be the stream read error;
// whatever it reads must write back, read again whole, and write again to the same length.
#include "fuzz/FuzzSupport.h"
#include "lookandfeel/qvVariants.h"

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
  return 0;
}
