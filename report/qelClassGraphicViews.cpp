// Line, shape and picture objects: how each draws itself, the picture's sources (a file, a blob
// field told by its first bytes) and the differences prepared pages store.
#include <cmath>

#include "platform/classes/PublishedDescription.h"
#include "platform/graphics/ImgList.h"
#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassStyles.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassGraphicViews.h"
#include "report/qelClassReport.h"
#include "report/qelDiffTextInternal.h"
#include "report/qelRes.h"
#include "report/qelUtils.h"

VCL_IMPLEMENT_CLASS(TqelShapeView)
VCL_IMPLEMENT_CLASS(TqelCustomLineView)
VCL_IMPLEMENT_CLASS(TqelLineView)
VCL_IMPLEMENT_CLASS(TqelPictureView)

namespace {

Integer NearestDevicePixel(Extended Value) { return static_cast<Integer>(Round(Value)); }

// Lines and heads shorter across than this are drawn as vertical.
constexpr Integer kNearVerticalPixels = 8;

// What the object image list shows for a picture object without a picture (designer only).
constexpr Integer kEmptyPictureImage = 3;

// The 8 bytes a database puts before a picture it keeps as a blob: the words 1 and 0x0100, then
// the length of what follows.
constexpr size_t kBlobHeaderSize = 8;

uint16_t Word16(const Byte* Data) { return static_cast<uint16_t>(Data[0] | Data[1] << 8); }
uint32_t Dword32(const Byte* Data) { return Word16(Data) | static_cast<uint32_t>(Word16(Data + 2)) << 16; }

// The graphic class the bytes at the start of Data (Size of them available) are written in, or
// nullptr.
TGraphicClass GraphicClassOf(const Byte* Data, size_t Size) {
  if (Size >= 14 && Word16(Data) == 0x4D42) return TBitmap::StaticClass();
  if (Size >= 2 && Data[0] == 0xFF && Data[1] == 0xD8) return TJPEGImage::StaticClass();
  if (Size >= 22 && Dword32(Data) == 0x9AC6CDD7) return TMetafile::StaticClass();
  if (Size >= 100 && Dword32(Data + 40) == 0x464D4520) return TMetafile::StaticClass();
  if (Size >= 6 && Word16(Data + 2) < 2) return TIcon::StaticClass();
  return nullptr;
}

// Where the picture starts: after a blob header whose length is that of the rest.
size_t PictureStart(const std::vector<Byte>& Data) {
  if (Data.size() < kBlobHeaderSize) return 0;
  const bool header = Word16(Data.data()) == 1 && Word16(Data.data() + 2) == 0x0100 &&
                      Dword32(Data.data() + 4) == Data.size() - kBlobHeaderSize;
  return header ? kBlobHeaderSize : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TqelShapeView

TqelShapeView::TqelShapeView(TComponent* AOwner) : TqelView(AOwner) {
  SetComponentFlags(GetComponentFlags() & ~cfFullDiff);
}

void TqelShapeView::DescribePublished(TPublishedInfo& P) {
  using S = TqelShapeView;
  P.Property("BrushStyle", &S::GetBrushStyle, &S::SetBrushStyle).Default(bsSolid);
  P.Property("Color", &S::GetColor, &S::SetColor).Default(clTransparent);
  P.Property("Cursor", &S::GetCursor, &S::SetCursor).Default(0);
  P.Property("Curve", &S::GetCurve, &S::SetCurve).Default(0);
  P.Property("Frame", &S::GetFrame, &S::SetFrame);
  P.Property("Shape", &S::GetShape, &S::SetShape).Default(skRectangle);
  P.Property("TagStr", &S::GetTagStr, &S::SetTagStr);
  P.Property("URL", &S::GetURL, &S::SetURL);
}

String TqelShapeView::GetDescription() { return Resources()->GetText("obShape"); }

void TqelShapeView::DesignCreated(Integer Flags) {
  if (Flags >= skRectangle && Flags <= skDiagonal2) shape_ = static_cast<TqelShapeKind>(Flags);
}

void TqelShapeView::Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) {
  TqelFrame* frame = GetFrame();
  if (frame->GetStyle() != fsDouble) {
    PrepareDraw(Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
    DrawShape();
    return;
  }
  // Two solid outlines, the inner one inside the outer by the frame's width.
  const double left = GetLeft(), top = GetTop(), width = GetWidth(), height = GetHeight();
  frame->SetStyle(fsSolid);
  auto restore = Finally([&] {
    frame->SetStyle(fsDouble);
    SetBounds(left, top, width, height);
  });
  PrepareDraw(Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
  DrawShape();
  ShrinkForInnerShape(frame->GetWidth());
  PrepareDraw(Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
  DrawShape();
}

void TqelShapeView::ShrinkForInnerShape(Extended W) {
  switch (shape_) {
    case skTriangle: SetBounds(GetLeft() + 4 * W, GetTop() + 4 * W, GetWidth() - 8 * W, GetHeight() - 6 * W); break;
    case skDiamond: SetBounds(GetLeft() + 3 * W, GetTop() + 3 * W, GetWidth() - 6 * W, GetHeight() - 6 * W); break;
    case skDiagonal1:
    case skDiagonal2: SetLeft(GetLeft() + 2 * W); break;
    default: SetBounds(GetLeft() + 2 * W, GetTop() + 2 * W, GetWidth() - 4 * W, GetHeight() - 4 * W); break;
  }
}

void TqelShapeView::DrawShape() {
  TCanvas* canvas = GetCanvas();
  const Integer x = GetX(), y = GetY(), x1 = GetX1(), y1 = GetY1();
  const Integer w = GetWidthPx(), h = GetHeightPx();
  TPen* pen = canvas->GetPen();
  TBrush* brush = canvas->GetBrush();
  pen->SetColor(GetFrame()->GetColor());
  pen->SetWidth(GetFrameWidth());
  pen->SetStyle(static_cast<TPenStyle>(GetFrame()->GetStyle()));
  brush->SetStyle(bsSolid);
  SetBkMode(canvas->GetHandle(), OPAQUE);
  auto outline = [&] {
    switch (shape_) {
      case skRectangle: canvas->Rectangle(x, y, x1 + 1, y1 + 1); break;
      case skRoundRectangle: {
        const Integer r = curve_ == 0 ? std::min(w, h) / 4 : NearestDevicePixel(curve_ * GetScaleX() * 10);
        canvas->RoundRect(x, y, x1 + 1, y1 + 1, r, r);
        break;
      }
      case skEllipse: canvas->Ellipse(x, y, x1 + 1, y1 + 1); break;
      case skTriangle: canvas->Polygon({TPoint(x1, y1), TPoint(x, y1), TPoint(x + w / 2, y), TPoint(x1, y1)}); break;
      case skDiamond:
        canvas->Polygon({TPoint(x + w / 2, y), TPoint(x1, y + h / 2), TPoint(x + w / 2, y1), TPoint(x, y + h / 2)});
        break;
      case skDiagonal1: DrawThickLine(x, y1, x1, y, GetFrameWidth()); break;
      case skDiagonal2: DrawThickLine(x, y, x1, y1, GetFrameWidth()); break;
    }
  };
  if (GetBrushStyle() != bsSolid) {
    if (GetColor() != clTransparent) {
      brush->SetColor(GetColor());
      outline();
    }
    brush->SetStyle(GetBrushStyle());
    brush->SetColor(GetFrame()->GetColor());
  } else if (GetColor() == clTransparent) {
    brush->SetStyle(bsClear);
  } else {
    brush->SetColor(GetColor());
  }
  outline();
}

String TqelShapeView::DiffText(TqelComponent* Reference) {
  String text = TqelView::DiffText(Reference);
  auto* ref = dynamic_cast<TqelShapeView*>(Reference);
  if (ref && shape_ != ref->shape_) text += DiffNumberAttribute("Shape", Integer(shape_));
  return text;
}

// ---------------------------------------------------------------------------------------------
// TqelCustomLineView and TqelLineView

TqelCustomLineView::TqelCustomLineView(TComponent* AOwner) : TqelStretcheable(AOwner) {
  SetComponentFlags(GetComponentFlags() & ~cfFullDiff);
}

void TqelCustomLineView::DescribePublished(TPublishedInfo& P) {
  P.Property("TagStr", &TqelCustomLineView::GetTagStr, &TqelCustomLineView::SetTagStr);
}

void TqelLineView::DescribePublished(TPublishedInfo& P) {
  using L = TqelCustomLineView;
  P.Property("ArrowEnd", &L::IsArrowEnd, &L::SetArrowEnd).Default(false);
  P.Property("ArrowLength", &L::GetArrowLength, &L::SetArrowLength).Default(20);
  P.Property("ArrowSolid", &L::IsArrowSolid, &L::SetArrowSolid).Default(false);
  P.Property("ArrowStart", &L::IsArrowStart, &L::SetArrowStart).Default(false);
  P.Property("ArrowWidth", &L::GetArrowWidth, &L::SetArrowWidth).Default(5);
  P.Property("Frame", &L::GetFrame, &L::SetFrame);
  P.Property("Diagonal", &L::IsDiagonal, &L::SetDiagonal).Default(false);
}

String TqelCustomLineView::GetDescription() { return Resources()->GetText("obLine"); }

void TqelCustomLineView::DesignCreated(Integer Flags) {
  diagonal_ = (Flags & 0xFFFF) != 0;
  arrowEnd_ = Flags == 2 || Flags == 4;
  arrowStart_ = Flags == 3 || Flags == 4;
}

void TqelCustomLineView::Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) {
  TqelFrame* frame = GetFrame();
  if (!diagonal_) {
    if (GetWidth() <= GetHeight()) {
      SetWidth(0);
      frame->SetTyp(TqelFrameTypes{ftLeft});
    } else {
      SetHeight(0);
      frame->SetTyp(TqelFrameTypes{ftTop});
    }
  }
  PrepareDraw(Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
  const bool inked = frame->GetColor() != clTransparent && frame->GetWidth() != 0;
  if (!diagonal_) {
    DrawBorder();
  } else if (inked) {
    TBrush* brush = Canvas->GetBrush();
    brush->SetStyle(GetColor() == clTransparent ? bsClear : bsSolid);
    if (GetColor() != clTransparent) brush->SetColor(GetColor());
    TPen* pen = Canvas->GetPen();
    pen->SetColor(frame->GetColor());
    pen->SetWidth(1);
    pen->SetStyle(frame->GetStyle() == fsDouble ? psSolid : static_cast<TPenStyle>(frame->GetStyle()));
    DrawThickLine(GetX(), GetY(), GetX1(), GetY1(), GetFrameWidth());
  }
  // A line without colour or width has no heads either: they would take the pen the object
  // drawn before left on the canvas.
  if (!inked) return;
  if (arrowStart_) DrawArrow(GetX(), GetY(), GetX1(), GetY1());
  if (arrowEnd_) DrawArrow(GetX1(), GetY1(), GetX(), GetY());
}

void TqelCustomLineView::DrawArrow(Integer TipX, Integer TipY, Integer FromX, Integer FromY) {
  const Extended length = arrowLength_ * GetScaleX(), width = arrowWidth_ * GetScaleX();
  const Integer l = NearestDevicePixel(length), a = NearestDevicePixel(width);
  TPoint wing1, wing2;
  if (std::abs(TipX - FromX) <= kNearVerticalPixels) {
    const Integer baseY = TipY - l < FromY ? TipY + l : TipY - l;
    wing1 = TPoint(TipX - a, baseY);
    wing2 = TPoint(TipX + a, baseY);
  } else {
    // The base is the point of the line at the head's length from the tip.
    const Extended k = Extended(TipY - FromY) / (TipX - FromX);
    const Extended m = Extended(Extended(TipX) * FromY - Extended(TipY) * FromX) / (TipX - FromX);
    const Extended qa = 1 + k * k, qb = 2 * (k * (m - TipY) - TipX);
    const Extended qc = Extended(TipX) * TipX + (m - TipY) * (m - TipY) - length * length;
    const Extended root = std::sqrt(std::max<Extended>(qb * qb - 4 * qa * qc, 0));
    Integer baseX = NearestDevicePixel((root - qb) / (2 * qa));
    if (baseX < std::min(TipX, FromX) || baseX > std::max(TipX, FromX))
      baseX = NearestDevicePixel((-qb - root) / (2 * qa));
    const Integer baseY = NearestDevicePixel(baseX * k + m);
    if (TipY == FromY) {
      wing1 = TPoint(baseX, baseY - a);
      wing2 = TPoint(baseX, baseY + a);
    } else {
      const Extended theta = std::atan(k);
      wing1 = TPoint(NearestDevicePixel(baseX + width * std::sin(theta)),
                     NearestDevicePixel(baseY - width * std::cos(theta)));
      wing2 = TPoint(NearestDevicePixel(baseX - width * std::sin(theta)),
                     NearestDevicePixel(baseY + width * std::cos(theta)));
    }
  }
  TCanvas* canvas = GetCanvas();
  const TPoint tip(TipX, TipY);
  if (arrowSolid_) {
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(GetFrame()->GetColor());
    canvas->Polygon({tip, wing1, wing2, tip});
  } else {
    canvas->GetPen()->SetWidth(NearestDevicePixel(GetFrame()->GetWidth() * GetScaleX()));
    canvas->Polyline({wing1, tip, wing2});
  }
}

// ---------------------------------------------------------------------------------------------
// TqelPictureView

TqelPictureView::TqelPictureView(TComponent* AOwner) : TqelView(AOwner), picture_(std::make_unique<TPicture>()) {
  SetComponentFlags(GetComponentFlags() & ~cfFullDiff);
  SetColor(clWhite);
  picture_->SetOnChange(TNotifyEvent(this, &TqelPictureView::PictureChanged));
}

TqelPictureView::~TqelPictureView() { picture_->SetOnChange(nullptr); }

void TqelPictureView::DescribePublished(TPublishedInfo& P) {
  using V = TqelPictureView;
  P.Property("AutoSize", &V::IsAutoSize, &V::SetAutoSize).Default(false);
  P.Property("Center", &V::IsCenter, &V::SetCenter).Default(false);
  P.Property("Color", &V::GetColor, &V::SetColor).Default(clWhite);
  P.Property("Cursor", &V::GetCursor, &V::SetCursor).Default(0);
  P.Property("DataField", &V::GetDataField, &V::SetDataField);
  P.Property("DataSet", &V::GetDataSet, &V::SetDataSet);
  P.Property("DataSetName", &V::GetDataSetName, &V::SetDataSetName);
  P.Property("FileLink", &V::GetFileLink, &V::SetFileLink);
  P.Property("Frame", &V::GetFrame, &V::SetFrame);
  // Travels only in the differences of prepared pages.
  P.Property("ImageIndex", &V::GetImageIndex, &V::SetImageIndex).Stored([](V*) { return false; });
  P.Property("KeepAspectRatio", &V::IsKeepAspectRatio, &V::SetKeepAspectRatio).Default(true);
  P.Property("Picture", &V::GetPicture, &V::SetPicture).Stored([](V* v) { return v->pictureStored_; });
  P.Property("Stretched", &V::IsStretched, &V::SetStretched).Default(true);
  P.Property("TagStr", &V::GetTagStr, &V::SetTagStr);
  P.Property("URL", &V::GetURL, &V::SetURL);
}

String TqelPictureView::GetDescription() { return Resources()->GetText("obPicture"); }

void TqelPictureView::SetAutoSize(bool Value) {
  autoSize_ = Value;
  TGraphic* graphic = picture_->GetGraphic();
  if (autoSize_ && graphic && !graphic->GetEmpty()) {
    SetWidth(picture_->GetWidth());
    SetHeight(picture_->GetHeight());
  }
}

void TqelPictureView::PictureChanged(TObject*) {
  SetAutoSize(autoSize_);
  pictureChanged_ = true;
}

TRect TqelPictureView::StretchedRect(Integer PictureWidth, Integer PictureHeight) const {
  TRect rect(GetX(), GetY(), GetX1(), GetY1());
  if (!keepAspectRatio_) return rect;
  const Integer w = GetWidthPx(), h = GetHeightPx();
  const Extended kx = Extended(w) / PictureWidth, ky = Extended(h) / PictureHeight;
  if (ky > kx)
    rect.Bottom = rect.Top + NearestDevicePixel(PictureHeight * kx);
  else
    rect.Right = rect.Left + NearestDevicePixel(PictureWidth * ky);
  if (center_) OffsetRect(rect, (w + rect.Left - rect.Right) / 2, (h + rect.Top - rect.Bottom) / 2);
  return rect;
}

void TqelPictureView::DrawUnstretched(TGraphic* Graphic) {
  TCanvas* canvas = GetCanvas();
  HDC dc = canvas->GetHandle();
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  const bool clipped = GetClipRgn(dc, saved) == 1;
  auto restore = Finally([&] {
    SelectClipRgn(dc, clipped ? saved : nullptr);
    DeleteObject(saved);
  });
  IntersectClipRect(dc, GetX(), GetY(), GetX1(), GetY1());
  const Integer w = NearestDevicePixel(GetScaleX() * Graphic->GetWidth());
  const Integer h = NearestDevicePixel(GetScaleY() * Graphic->GetHeight());
  TPoint origin(GetX(), GetY());
  if (center_) origin = TPoint(origin.X + (GetWidthPx() - w) / 2, origin.Y + (GetHeightPx() - h) / 2);
  canvas->StretchDraw(TRect(origin.X, origin.Y, origin.X + w, origin.Y + h), Graphic);
}

void TqelPictureView::Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) {
  PrepareDraw(Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
  FillBackground();
  TGraphic* graphic = picture_->GetGraphic();
  if (graphic && !graphic->GetEmpty()) {
    if (stretched_) {
      // A printer gets pictures as bitmaps, which every driver can stretch.
      const bool printing = GetDeviceCaps(Canvas->GetHandle(), TECHNOLOGY) == DT_RASPRINTER;
      DrawGraphic(Canvas, StretchedRect(graphic->GetWidth(), graphic->GetHeight()), graphic, printing);
    } else {
      DrawUnstretched(graphic);
    }
  } else if (IsDesigning()) {
    Resources()->GetObjectButtonImages()->Draw(Canvas, GetX() + 1, GetY() + 2, kEmptyPictureImage);
  }
  DrawBorder();
}

void TqelPictureView::FetchData() {
  TqelView::FetchData();
  if (!fileLink_.empty()) {
    String fileName = fileLink_;
    ExpandBrackets(fileName);
    if (FileExists(fileName))
      picture_->LoadFromFile(fileName);
    else
      picture_->SetGraphic(nullptr);
  } else if (IsDataField() && GetDataSet()->IsBlobField(GetDataField())) {
    TMemoryStream blob;
    GetDataSet()->AssignBlobTo(GetDataField(), &blob);
    blob.SetPosition(0);
    LoadPictureFromStream(&blob);
  }
}

HRESULT TqelPictureView::LoadPictureFromStream(TStream* Stream) {
  const Int64 available = Stream->GetSize() - Stream->GetPosition();
  std::vector<Byte> data(static_cast<size_t>(std::max<Int64>(available, 0)));
  if (!data.empty()) Stream->ReadBuffer(data.data(), static_cast<Integer>(data.size()));
  const size_t start = PictureStart(data);
  TGraphicClass graphicClass = GraphicClassOf(data.data() + start, data.size() - start);
  if (graphicClass) {
    std::unique_ptr<TGraphic> graphic(As<TGraphic>(graphicClass->Create()));
    TMemoryStream picture;
    picture.WriteBuffer(data.data() + start, static_cast<Integer>(data.size() - start));
    picture.SetPosition(0);
    try {
      graphic->LoadFromStream(&picture);
      picture_->SetGraphic(graphic.get());
      return S_OK;
    } catch (const Exception&) {
      // Data that looks like a picture but is none shows nothing, like any other data.
    }
  }
  picture_->SetGraphic(nullptr);
  return E_INVALIDARG;
}

String TqelPictureView::DiffText(TqelComponent* Reference) {
  if (pictureChanged_) {
    if (TqelReport* report = GetReport(); report && report->GetPreviewPages())
      report->GetPreviewPages()->CachePicture(this);
    pictureChanged_ = false;
  }
  return TqelView::DiffText(Reference) + DiffNumberAttribute("ImageIndex", imageIndex_);
}
