#pragma once
// Line, shape and picture objects: printable objects besides text, drawn with the frame's pen and
// stored in prepared pages through their differences only.

#include "report/qelClassViews.h"

enum TqelShapeKind { skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2 };
VCL_ENUM_TYPEINFO(TqelShapeKind, "skRectangle", "skRoundRectangle", "skEllipse", "skTriangle", "skDiamond",
                  "skDiagonal1", "skDiagonal2")

class TqelShapeView : public TqelView {
  VCL_DECLARE_CLASS(TqelShapeView, TqelView)
public:
  explicit TqelShapeView(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  TqelShapeKind GetShape() const { return shape_; }
  void SetShape(TqelShapeKind Value) { shape_ = Value; }
  // The corner size of a rounded rectangle; 0 takes a quarter of the shorter side.
  Integer GetCurve() const { return curve_; }
  void SetCurve(Integer Value) { curve_ = Value; }

  // The outline filled with the colour and the brush; a double frame draws the shape again inside.
  void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;
  // The view's differences and the shape's kind.
  String DiffText(TqelComponent* Reference) override;

protected:
  // The designer's creation flag is the kind.
  void DesignCreated(Integer Flags) override;

private:
  void DrawShape();
  // The bounds of the inner shape of a double frame, w the frame's width.
  void ShrinkForInnerShape(Extended W);

  TqelShapeKind shape_ = skRectangle;
  Integer curve_ = 0;
};

class TqelCustomLineView : public TqelStretcheable {
  VCL_DECLARE_CLASS(TqelCustomLineView, TqelStretcheable)
public:
  explicit TqelCustomLineView(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  bool IsDiagonal() const { return diagonal_; }
  void SetDiagonal(bool Value) { diagonal_ = Value; }
  bool IsArrowStart() const { return arrowStart_; }
  void SetArrowStart(bool Value) { arrowStart_ = Value; }
  bool IsArrowEnd() const { return arrowEnd_; }
  void SetArrowEnd(bool Value) { arrowEnd_ = Value; }
  bool IsArrowSolid() const { return arrowSolid_; }
  void SetArrowSolid(bool Value) { arrowSolid_ = Value; }
  Integer GetArrowWidth() const { return arrowWidth_; }
  void SetArrowWidth(Integer Value) { arrowWidth_ = Value; }
  Integer GetArrowLength() const { return arrowLength_; }
  void SetArrowLength(Integer Value) { arrowLength_ = Value; }

  // A straight line first becomes vertical (Width <= Height) or horizontal; then the line and its
  // arrow heads.
  void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;

protected:
  // 0 straight, 1 diagonal, 2 arrow at the end, 3 at the start, 4 at both.
  void DesignCreated(Integer Flags) override;

private:
  // A head with its tip at (TipX, TipY) on the line coming from (FromX, FromY).
  void DrawArrow(Integer TipX, Integer TipY, Integer FromX, Integer FromY);

  bool diagonal_ = false;
  bool arrowStart_ = false, arrowEnd_ = false, arrowSolid_ = false;
  Integer arrowWidth_ = 5, arrowLength_ = 20;
};

class TqelLineView : public TqelCustomLineView {
  VCL_DECLARE_CLASS(TqelLineView, TqelCustomLineView)
public:
  using TqelCustomLineView::TqelCustomLineView;
  static void DescribePublished(TPublishedInfo& P);
};

class TqelPictureView : public TqelView {
  VCL_DECLARE_CLASS(TqelPictureView, TqelView)
public:
  // White, stretched, keeping the aspect ratio.
  explicit TqelPictureView(TComponent* AOwner);
  ~TqelPictureView() override;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  TPicture* GetPicture() const { return picture_.get(); }
  void SetPicture(TPicture* Value) { picture_->Assign(Value); }
  bool IsAutoSize() const { return autoSize_; }
  // With a picture loaded, the object takes the picture's size in pixels.
  void SetAutoSize(bool Value);
  bool IsCenter() const { return center_; }
  void SetCenter(bool Value) { center_ = Value; }
  bool IsKeepAspectRatio() const { return keepAspectRatio_; }
  void SetKeepAspectRatio(bool Value) { keepAspectRatio_ = Value; }
  bool IsStretched() const { return stretched_; }
  void SetStretched(bool Value) { stretched_ = Value; }
  const String& GetFileLink() const { return fileLink_; }
  void SetFileLink(const String& Value) { fileLink_ = Value; }
  // The 1-based index of the picture in the prepared pages' picture cache (0 for none).
  Integer GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer Value) { imageIndex_ = Value; }
  // Whether a design stores the picture (prepared pages turn it off while they copy an object).
  bool IsPictureStored() const { return pictureStored_; }
  void SetPictureStored(bool Value) { pictureStored_ = Value; }
  // Set by every change of the picture, cleared when a copy stores it.
  bool IsPictureChanged() const { return pictureChanged_; }
  void SetPictureChanged(bool Value) { pictureChanged_ = Value; }

  // Each build starts with new prepared pages and an empty picture cache: the picture goes into
  // it again even when the design was not reloaded since the last build.
  void PrepareForRun() override { pictureChanged_ = true; }
  void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;
  // The file FileLink names (brackets expanded; a missing file clears the picture), else a blob
  // field's picture.
  void FetchData() override;
  // The format is told by the first bytes (a blob's 8-byte header 01 00 00 01 + length skipped):
  // a bitmap, JPEG, placeable or enhanced metafile, or icon. S_OK when a picture was loaded;
  // E_INVALIDARG, with the picture cleared, for anything else or for data its format's reader
  // refuses.
  HRESULT LoadPictureFromStream(TStream* Stream);
  // A changed picture goes into the prepared pages' picture cache first; the view's differences,
  // then always the cache index.
  String DiffText(TqelComponent* Reference) override;

private:
  void PictureChanged(TObject* Sender);
  // The target rectangle of a stretched picture.
  TRect StretchedRect(Integer PictureWidth, Integer PictureHeight) const;
  void DrawUnstretched(TGraphic* Graphic);

  std::unique_ptr<TPicture> picture_;
  bool autoSize_ = false;
  bool center_ = false;
  bool keepAspectRatio_ = true;
  bool stretched_ = true;
  String fileLink_;
  Integer imageIndex_ = 0;
  bool pictureStored_ = true;
  bool pictureChanged_ = false;
};
