#pragma once
// Recording device contexts for the layers that make them: metafiles (Metafiles.cpp) and printer
// device contexts (platform/print). A recording DC has a surface size and capabilities but no
// pixels; every drawing call made on it becomes a record (Gdi.h, ENHMETARECORD).

#include <memory>
#include <vector>

#include "platform/backend/graphics/PdfBackend.h"
#include "platform/graphics/Gdi.h"

namespace gdi {
struct DcObj;
void AddRecord(DcObj& dc, ENHMETARECORD record);
}  // namespace gdi

// What a recording DC records for: its surface and capabilities, and the records made so far.
class TRecordingDevice {
public:
  virtual ~TRecordingDevice() = default;
  // GetDeviceCaps of the recording DC.
  virtual int GetCaps(int index) const = 0;
  // The drawing surface in device units: clipping and GetClipBox work within it.
  virtual SIZE GetSurface() const = 0;
  // The records so far; recording goes on afresh.
  std::vector<ENHMETARECORD> Take();
  const std::vector<ENHMETARECORD>& GetRecords() const { return records_; }

private:
  friend void gdi::AddRecord(gdi::DcObj& dc, ENHMETARECORD record);
  std::vector<ENHMETARECORD> records_;
  // The state of the latest record and the one before it, shared by the records made in them.
  std::shared_ptr<const TMetaState> state_, previous_;
};

// A recording DC for the device; DeleteDC frees it (and drops the DC's hold on the device).
HDC CreateRecordingDC(std::shared_ptr<TRecordingDevice> device);
// The device of a recording DC, nullptr for any other DC.
TRecordingDevice* GetRecordingDevice(HDC dc);

// Paints records made on a surface of the given size into the logical rectangle of the DC,
// scaled; the DC's state is left as it was.
void PlayRecords(HDC dc, const std::vector<ENHMETARECORD>& records, SIZE surface, const RECT& rect);
// Paints records into the current page of a PDF document as vectors: shapes and lines as paths,
// text as text in its font, bitmaps as images. The page's pixels are the records' device units
// moved by offset (a printer's printable area within the sheet). Drawing that depends on the
// pixels below it (XOR and other raster codes besides copies) has no PDF form and is left out.
void PlayRecordsToPdf(backend::PdfDocument& pdf, const std::vector<ENHMETARECORD>& records, POINT offset);
