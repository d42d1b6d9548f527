#pragma once
// JPEG images through libjpeg. The image keeps its compressed data and a decoded bitmap, each
// made from the other when needed: loading decodes at once (so that bad data are refused while
// the old image is still there), saving compresses a bitmap that was assigned.

#include <memory>
#include <vector>

#include "platform/graphics/Graphics.h"

enum TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };
enum TJPEGPerformance { jpBestQuality, jpBestSpeed };

class TJPEGImage : public TGraphic {
  VCL_DECLARE_CLASS(TJPEGImage, TGraphic)
public:
  TJPEGImage();
  ~TJPEGImage() override;
  void Assign(TPersistent* Source) override;

  // The size of the decoded image (at Scale).
  Integer GetWidth() override;
  Integer GetHeight() override;
  // EInvalidGraphicOperation: a JPEG image is resized by its Scale only.
  void SetWidth(Integer Value) override;
  void SetHeight(Integer Value) override;
  bool GetEmpty() override { return data_.empty() && !bitmap_; }

  // 1..100, used when the image is compressed; default 90.
  Integer GetCompressionQuality() const { return quality_; }
  void SetCompressionQuality(Integer Value);
  // Decoding options; changing one decodes again on next use.
  bool GetGrayscale() const { return grayscale_; }
  void SetGrayscale(bool Value);
  TJPEGScale GetScale() const { return scale_; }
  void SetScale(TJPEGScale Value);
  TJPEGPerformance GetPerformance() const { return performance_; }
  void SetPerformance(TJPEGPerformance Value);

  // Compresses the bitmap now (with CompressionQuality and Grayscale).
  void Compress();
  // Decodes the data now.
  void DIBNeeded();
  // The decoded image.
  TBitmap* GetBitmap();

  // Bad data raise EInvalidGraphic "JPEG error #<code>: <reason>" and leave the image unchanged.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

protected:
  void AssignTo(TPersistent* Dest) override;

private:
  void Options(std::function<void()> change);
  std::vector<Byte> data_;
  std::unique_ptr<TBitmap> bitmap_;
  Integer quality_ = 90;
  bool grayscale_ = false;
  TJPEGScale scale_ = jsFullSize;
  TJPEGPerformance performance_ = jpBestQuality;
};
