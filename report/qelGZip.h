#pragma once
// The gzip reader behind the viewer's tool-bar pictures: one gzip member whose modification-time
// field holds the zlib checksum of the unpacked data (most significant byte first), unpacked
// through zlib.

#include "platform/rtl/Streams.h"

// zlib's refusal of the data, with zlib's message.
VELMORA_EXCEPTION(EZDecompressionError, EStreamError)

// Unpacks the gzip member at Source's position and writes the bytes at Target's position. A
// header that is cut off, a name field without its end, data shorter than the trailer or data zlib refuses
// raise EZDecompressionError; Target is then left as it was.
void ReadGZip(TStream* Source, TStream* Target);
