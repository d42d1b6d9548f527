// Line, shape and picture objects: what each draws (read back as the records of a metafile they
// draw on), the picture's formats told by their first bytes, its file and blob sources, and the
// differences prepared pages store.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ReportEngineTestSupport.h"
#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Files.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestExpect.h"
#include "platform/testing/TestPixels.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassGraphicViews.h"
#include "report/qelClassReport.h"
#include "report/qelPreviewPages.h"

namespace {

struct TRecorded {
  DWORD Type;
  std::vector<TPoint> Points;
  std::vector<int> Values;
};

// What a view draws at scale 1, as records.
std::vector<TRecorded> Records(TqelReportComponent* View, double Scale = 1) {
  TMetafile metafile;
  {
    TMetafileCanvas canvas(&metafile, nullptr);
    View->Draw(&canvas, Scale, Scale, 0, 0);
  }
  std::vector<TRecorded> records;
  metafile.EnumRecords([&records](const TMetafileRecord& r) {
    std::vector<TPoint> points;
    for (const POINT& p : r.Points) points.emplace_back(p.X, p.Y);
    records.push_back({r.iType, points, r.Values});
    return true;
  });
  return records;
}

std::vector<TRecorded> RecordsOf(TqelReportComponent* View, DWORD Type, double Scale = 1) {
  std::vector<TRecorded> all = Records(View, Scale), chosen;
  for (const TRecorded& r : all)
    if (r.Type == Type) chosen.push_back(r);
  return chosen;
}

std::vector<TPoint> Pts(std::initializer_list<TPoint> Points) { return Points; }

// The bytes of a graphic as its class writes them.
std::vector<Byte> Bytes(TGraphic* Graphic) {
  TMemoryStream stream;
  Graphic->SaveToStream(&stream);
  std::vector<Byte> bytes(static_cast<size_t>(stream.GetSize()));
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  return bytes;
}

std::unique_ptr<TBitmap> Sheet(Integer Width, Integer Height, TColor Color) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(Width, Height);
  bitmap->GetCanvas()->GetBrush()->SetColor(Color);
  bitmap->GetCanvas()->FillRect(TRect(0, 0, Width, Height));
  return bitmap;
}

// A 1 x 1 icon of 32 bits: the directory, its one entry, the image header, the pixel and the mask.
std::vector<Byte> IconBytes() {
  std::vector<Byte> b = {0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 32, 0, 48, 0, 0, 0, 22, 0, 0, 0};
  const Byte header[40] = {40, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0};
  b.insert(b.end(), header, header + 40);
  for (Byte v : {0x00, 0x00, 0xFF, 0xFF, 0, 0, 0, 0}) b.push_back(v);
  return b;
}

std::vector<Byte> WithBlobHeader(std::vector<Byte> Picture, Integer LengthAdjust = 0) {
  const uint32_t length = static_cast<uint32_t>(Picture.size() + LengthAdjust);
  std::vector<Byte> blob = {1, 0, 0, 1, Byte(length), Byte(length >> 8), Byte(length >> 16), Byte(length >> 24)};
  // Byte by byte: the optimised build's overread check misreads a range insert of a picture that
  // may be empty.
  for (Byte b : Picture) blob.push_back(b);
  return blob;
}

class qelClassGraphicViewsTest : public TReportDesignTest {
protected:
  template <class T>
  T* Make(double Left, double Top, double Width, double Height) {
    auto* view = new T(band);
    view->SetBounds(Left, Top, Width, Height);
    return view;
  }
  HRESULT Load(TqelPictureView* View, const std::vector<Byte>& Data) {
    TMemoryStream stream;
    if (!Data.empty()) stream.WriteBuffer(Data.data(), static_cast<Integer>(Data.size()));
    stream.SetPosition(0);
    return View->LoadPictureFromStream(&stream);
  }
};

TEST_F(qelClassGraphicViewsTest, AStraightLineBecomesHorizontalOrVertical) {
  struct TCase {
    double Width, Height, ExpectedWidth, ExpectedHeight;
    TqelFrameType Side;
  };
  const TCase cases[] = {
      {100, 0, 100, 0, ftTop}, {0, 100, 0, 100, ftLeft}, {50, 50, 0, 50, ftLeft}, {100, 30, 100, 0, ftTop}};
  for (const TCase& c : cases) {
    auto* line = Make<TqelLineView>(0, 0, c.Width, c.Height);
    Records(line);
    EXPECT_EQ(line->GetWidth(), c.ExpectedWidth);
    EXPECT_EQ(line->GetHeight(), c.ExpectedHeight);
    EXPECT_TRUE(line->GetFrame()->GetTyp() == TqelFrameTypes{c.Side});
  }
  auto* diagonal = Make<TqelLineView>(0, 0, 50, 50);
  diagonal->SetDiagonal(true);
  EXPECT_EQ(RecordsOf(diagonal, EMR_LINETO)[0].Points, Pts({{0, 0}, {50, 50}}));
  EXPECT_EQ(diagonal->GetWidth(), 50);
}

TEST_F(qelClassGraphicViewsTest, ArrowHeadsFollowTheLine) {
  struct TCase {
    double Left, Top, Width, Height;
    bool Diagonal, Start;
    std::vector<TPoint> Head;
  };
  const TCase cases[] = {
      // Horizontal: the base 20 back from the tip, the wings 5 either side.
      {0, 10, 100, 0, false, false, {{80, 5}, {100, 10}, {80, 15}}},
      {0, 10, 100, 0, false, true, {{20, 5}, {0, 10}, {20, 15}}},
      // Vertical, either end.
      {10, 0, 0, 100, false, false, {{5, 80}, {10, 100}, {15, 80}}},
      {10, 0, 0, 100, false, true, {{5, 20}, {10, 0}, {15, 20}}},
      // A 3-4-5 diagonal: the base at (48, 64), the wings turned with the line.
      {0, 0, 60, 80, true, false, {{52, 61}, {60, 80}, {44, 67}}},
  };
  for (const TCase& c : cases) {
    auto* line = Make<TqelLineView>(c.Left, c.Top, c.Width, c.Height);
    line->SetDiagonal(c.Diagonal);
    if (c.Start)
      line->SetArrowStart(true);
    else
      line->SetArrowEnd(true);
    std::vector<TRecorded> heads = RecordsOf(line, EMR_POLYLINE);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].Points, c.Head) << c.Width << " x " << c.Height;
  }
  auto* solid = Make<TqelLineView>(0, 10, 100, 0);
  solid->SetArrowEnd(true);
  solid->SetArrowSolid(true);
  ASSERT_EQ(RecordsOf(solid, EMR_POLYGON).size(), 1u);
  EXPECT_EQ(RecordsOf(solid, EMR_POLYGON)[0].Points, Pts({{100, 10}, {80, 5}, {80, 15}, {100, 10}}));
  // Scaled twice, the head is twice as long and wide.
  EXPECT_EQ(RecordsOf(solid, EMR_POLYGON, 2)[0].Points, Pts({{200, 20}, {160, 10}, {160, 30}, {200, 20}}));
}

// A line whose frame draws nothing (no colour or no width) has no heads either, straight as
// diagonal: they would take the pen the object drawn before left on the canvas.
TEST_F(qelClassGraphicViewsTest, AnInvisibleLineHasNoArrowHeads) {
  for (bool diagonal : {false, true})
    for (bool transparent : {true, false})
      for (bool solid : {false, true}) {
        auto* line = Make<TqelLineView>(10, 30, 100, diagonal ? 20 : 0);
        line->SetDiagonal(diagonal);
        line->SetArrowStart(true);
        line->SetArrowEnd(true);
        line->SetArrowSolid(solid);
        if (transparent)
          line->GetFrame()->SetColor(clTransparent);
        else
          line->GetFrame()->SetWidth(0);
        std::unique_ptr<TBitmap> sheet = Sheet(120, 60, clWhite);
        sheet->GetCanvas()->GetPen()->SetColor(clRed);
        line->Draw(sheet->GetCanvas(), 1, 1, 0, 0);
        EXPECT_EQ(PixelsOtherThan(sheet->GetHandle(), RGB(255, 255, 255)), 0)
            << "diagonal " << diagonal << " transparent " << transparent << " solid " << solid;
      }
}

TEST_F(qelClassGraphicViewsTest, ShapesDrawTheirOutlines) {
  struct TCase {
    TqelShapeKind Kind;
    DWORD Type;
    std::vector<TPoint> Points;
  };
  const TCase cases[] = {
      {skRectangle, EMR_RECTANGLE, {{10, 20}, {91, 61}}},
      // Corners of a quarter of the shorter side: 40 div 4.
      {skRoundRectangle, EMR_ROUNDRECT, {{10, 20}, {91, 61}, {10, 10}}},
      {skEllipse, EMR_ELLIPSE, {{10, 20}, {91, 61}}},
      {skTriangle, EMR_POLYGON, {{90, 60}, {10, 60}, {50, 20}, {90, 60}}},
      {skDiamond, EMR_POLYGON, {{50, 20}, {90, 40}, {50, 60}, {10, 40}}},
      {skDiagonal1, EMR_LINETO, {{10, 60}, {90, 20}}},
      {skDiagonal2, EMR_LINETO, {{10, 20}, {90, 60}}},
  };
  for (const TCase& c : cases) {
    auto* shape = Make<TqelShapeView>(10, 20, 80, 40);
    shape->SetShape(c.Kind);
    std::vector<TRecorded> outlines = RecordsOf(shape, c.Type);
    ASSERT_EQ(outlines.size(), 1u) << c.Kind;
    EXPECT_EQ(outlines[0].Points, c.Points) << c.Kind;
  }
  auto* curved = Make<TqelShapeView>(10, 20, 80, 40);
  curved->SetShape(skRoundRectangle);
  curved->SetCurve(2);
  EXPECT_EQ(RecordsOf(curved, EMR_ROUNDRECT)[0].Points[2], TPoint(20, 20));
}

TEST_F(qelClassGraphicViewsTest, AHatchedShapeIsFilledFirstAndADoubleFrameDrawsItTwice) {
  auto* hatched = Make<TqelShapeView>(0, 0, 40, 40);
  hatched->SetBrushStyle(bsCross);
  EXPECT_EQ(RecordsOf(hatched, EMR_RECTANGLE).size(), 1u) << "a transparent shape only hatched";
  hatched->SetColor(clYellow);
  EXPECT_EQ(RecordsOf(hatched, EMR_RECTANGLE).size(), 2u);

  struct TCase {
    TqelShapeKind Kind;
    DWORD Type;
    TPoint InnerFirst;
  };
  const TCase cases[] = {{skRectangle, EMR_RECTANGLE, {14, 14}},
                         {skEllipse, EMR_ELLIPSE, {14, 14}},
                         {skTriangle, EMR_POLYGON, {82, 86}},
                         {skDiamond, EMR_POLYGON, {50, 16}},
                         {skDiagonal2, EMR_LINETO, {14, 10}}};
  for (const TCase& c : cases) {
    auto* shape = Make<TqelShapeView>(10, 10, 80, 80);
    shape->SetShape(c.Kind);
    shape->GetFrame()->SetStyle(fsDouble);
    shape->GetFrame()->SetWidth(2);
    std::vector<TRecorded> outlines = RecordsOf(shape, c.Type);
    ASSERT_GE(outlines.size(), 2u) << c.Kind;
    EXPECT_EQ(outlines.back().Points[0], c.InnerFirst) << c.Kind;
    EXPECT_EQ(shape->GetFrame()->GetStyle(), fsDouble);
    EXPECT_EQ(shape->GetLeft(), 10);
    EXPECT_EQ(shape->GetWidth(), 80);
  }
}

TEST_F(qelClassGraphicViewsTest, APictureIsToldByItsFirstBytes) {
  auto red = Sheet(3, 2, clRed);
  TJPEGImage jpeg;
  jpeg.Assign(red.get());
  const std::vector<Byte> jpegBytes = Bytes(&jpeg), bitmapBytes = Bytes(red.get());
  std::vector<Byte> emf(100, 0);
  emf[40] = 0x20, emf[41] = 0x45, emf[42] = 0x4D, emf[43] = 0x46;
  std::vector<Byte> garbageBitmap = {'B', 'M'};
  garbageBitmap.resize(20, 0x7F);
  struct TCase {
    const char* Name;
    std::vector<Byte> Data;
    HRESULT Result;
    TClass Class;
  };
  const TCase cases[] = {
      {"bitmap", bitmapBytes, S_OK, TBitmap::StaticClass()},
      {"JPEG", jpegBytes, S_OK, TJPEGImage::StaticClass()},
      {"JPEG in a blob", WithBlobHeader(jpegBytes), S_OK, TJPEGImage::StaticClass()},
      {"bitmap in a blob", WithBlobHeader(bitmapBytes), S_OK, TBitmap::StaticClass()},
      {"icon", IconBytes(), S_OK, TIcon::StaticClass()},
      // A header whose length is not that of the rest is no header, and 01 00 00 01 no picture.
      {"JPEG behind a wrong header", WithBlobHeader(jpegBytes, 1), E_INVALIDARG, nullptr},
      {"one byte", {0xFF}, E_INVALIDARG, nullptr},
      {"nothing", {}, E_INVALIDARG, nullptr},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, E_INVALIDARG, nullptr},
      // Told as a bitmap, refused by its reader: nothing.
      {"broken bitmap", garbageBitmap, E_INVALIDARG, nullptr},
      // The platform reads no metafile files.
      {"enhanced metafile", emf, E_INVALIDARG, nullptr},
  };
  auto* picture = Make<TqelPictureView>(0, 0, 50, 50);
  for (const TCase& c : cases) {
    picture->GetPicture()->SetGraphic(red.get());
    EXPECT_EQ(Load(picture, c.Data), c.Result) << c.Name;
    TGraphic* graphic = picture->GetPicture()->GetGraphic();
    EXPECT_EQ(graphic ? graphic->ClassType() : nullptr, c.Class) << c.Name;
  }
  Load(picture, WithBlobHeader(jpegBytes));
  EXPECT_EQ(picture->GetPicture()->GetWidth(), 3);
  EXPECT_EQ(picture->GetPicture()->GetHeight(), 2);
}

TEST_F(qelClassGraphicViewsTest, AutoSizeTakesThePicturesSize) {
  auto* picture = Make<TqelPictureView>(0, 0, 10, 10);
  picture->SetAutoSize(true);
  auto sheet = Sheet(120, 80, clBlue);
  picture->GetPicture()->SetGraphic(sheet.get());
  EXPECT_EQ(picture->GetWidth(), 120);
  EXPECT_EQ(picture->GetHeight(), 80);
  auto* later = Make<TqelPictureView>(0, 0, 10, 10);
  later->GetPicture()->SetGraphic(sheet.get());
  EXPECT_EQ(later->GetWidth(), 10);
  later->SetAutoSize(true);
  EXPECT_EQ(later->GetHeight(), 80);
}

TEST_F(qelClassGraphicViewsTest, AStretchedPictureKeepsItsAspectRatio) {
  auto sheet = Sheet(200, 100, clBlue);
  struct TCase {
    bool Keep, Center;
    std::vector<int> Target;
  };
  const TCase cases[] = {
      {true, false, {0, 0, 100, 50}}, {true, true, {0, 25, 100, 50}}, {false, false, {0, 0, 100, 100}}};
  for (const TCase& c : cases) {
    auto* picture = Make<TqelPictureView>(0, 0, 100, 100);
    picture->GetPicture()->SetGraphic(sheet.get());
    picture->SetKeepAspectRatio(c.Keep);
    picture->SetCenter(c.Center);
    std::vector<TRecorded> blits = RecordsOf(picture, EMR_STRETCHBLT);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(std::vector<int>(blits[0].Values.begin(), blits[0].Values.begin() + 4), c.Target);
  }
  auto* natural = Make<TqelPictureView>(0, 0, 300, 300);
  natural->GetPicture()->SetGraphic(sheet.get());
  natural->SetStretched(false);
  natural->SetCenter(true);
  // Drawn at its own size: a plain copy.
  std::vector<TRecorded> blits = RecordsOf(natural, EMR_BITBLT);
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(std::vector<int>(blits[0].Values.begin(), blits[0].Values.begin() + 4),
            (std::vector<int>{50, 100, 200, 100}));
}

class qelPictureSourcesTest : public qelClassGraphicViewsTest {
public:
  void FolderValue(const String& Name, Variant& Value) {
    if (Name == "Folder") Value = Variant(String(Folder.GetDir()));
  }

protected:
  TTempFolder Folder;
};

// A dataset whose "photo" field is a blob holding the bytes the test gives.
class TPhotoDataSet : public TqelUserDataSet {
public:
  using TqelUserDataSet::TqelUserDataSet;
  bool IsBlobField(const String& Index) override { return Index == "photo"; }
  void AssignBlobTo(const String&, TObject* Target) override {
    auto* stream = static_cast<TStream*>(Target);
    if (!Photo.empty()) stream->WriteBuffer(Photo.data(), static_cast<Integer>(Photo.size()));
  }
  std::vector<Byte> Photo;
};

TEST_F(qelPictureSourcesTest, APictureComesFromItsFileOrItsBlobField) {
  auto sheet = Sheet(4, 3, clGreen);
  sheet->SaveToFile(Folder.Path("green.bmp"));
  report->SetOnGetValue(TqelGetValueEvent(this, &qelPictureSourcesTest::FolderValue));
  auto* linked = Make<TqelPictureView>(0, 0, 10, 10);
  linked->SetFileLink("[Folder]/green.bmp");
  linked->FetchData();
  EXPECT_EQ(linked->GetPicture()->GetWidth(), 4);
  linked->SetFileLink("[Folder]/missing.bmp");
  linked->FetchData();
  EXPECT_EQ(linked->GetPicture()->GetGraphic(), nullptr);

  auto* photos = new TPhotoDataSet(report.get());
  photos->SetName("Photos");
  auto* bound = Make<TqelPictureView>(0, 0, 10, 10);
  bound->SetDataSet(photos);
  bound->SetDataField("photo");
  photos->Photo = WithBlobHeader(Bytes(sheet.get()));
  bound->FetchData();
  EXPECT_EQ(bound->GetPicture()->GetHeight(), 3);
  photos->Photo.clear();
  bound->FetchData();
  EXPECT_EQ(bound->GetPicture()->GetGraphic(), nullptr) << "a record without a picture shows none";
  // Another field leaves the picture as it is.
  bound->GetPicture()->SetGraphic(sheet.get());
  bound->SetDataField("name");
  bound->FetchData();
  EXPECT_EQ(bound->GetPicture()->GetWidth(), 4);
}

TEST_F(qelClassGraphicViewsTest, APictureGoesIntoTheCacheOnceItChanged) {
  auto sheet = Sheet(4, 3, clGreen);
  auto* picture = Make<TqelPictureView>(0, 0, 10, 10);
  auto* reference = Make<TqelPictureView>(0, 0, 10, 10);
  picture->GetPicture()->SetGraphic(sheet.get());
  EXPECT_TRUE(picture->IsPictureChanged());
  EXPECT_EQ(picture->DiffText(reference), " ImageIndex=\"1\"");
  EXPECT_FALSE(picture->IsPictureChanged());
  EXPECT_EQ(picture->DiffText(reference), " ImageIndex=\"1\"");
  EXPECT_EQ(TestPagesOf(report.get())->CachedPictures.size(), 1u);
  auto* shape = Make<TqelShapeView>(0, 0, 10, 10);
  shape->SetShape(skEllipse);
  EXPECT_EQ(shape->DiffText(Make<TqelShapeView>(0, 0, 10, 10)), " Shape=\"2\"");
  for (TqelComponent* view : {static_cast<TqelComponent*>(picture), static_cast<TqelComponent*>(shape),
                              static_cast<TqelComponent*>(Make<TqelLineView>(0, 0, 1, 1))})
    EXPECT_EQ(view->GetComponentFlags() & cfFullDiff, 0) << view->ClassName();
}

// A picture that cannot be stored leaves no empty picture behind, so the numbers of the ones
// stored after it still lead to them.
TEST_F(qelClassGraphicViewsTest, APictureThatCannotBeStoredAddsNothingToTheCache) {
  TMetafile metafile;
  metafile.SetWidth(20);
  metafile.SetHeight(10);
  {
    TMetafileCanvas canvas(&metafile, nullptr);
    canvas.FillRect(TRect(0, 0, 20, 10));
  }
  auto* drawn = Make<TqelPictureView>(0, 0, 10, 10);
  drawn->GetPicture()->SetGraphic(&metafile);
  drawn->SetImageIndex(0);
  TqelPictureCache cache;
  EXPECT_RAISES(cache.AddPicture(drawn), EInvalidGraphic, "Metafile files are not supported");
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_EQ(drawn->GetImageIndex(), 0);
  auto sheet = Sheet(4, 3, clGreen);
  auto* stored = Make<TqelPictureView>(0, 0, 10, 10);
  stored->GetPicture()->SetGraphic(sheet.get());
  cache.AddPicture(stored);
  EXPECT_EQ(stored->GetImageIndex(), 1);
  auto* loaded = Make<TqelPictureView>(0, 0, 10, 10);
  loaded->SetImageIndex(1);
  cache.GetPicture(loaded);
  ASSERT_NE(loaded->GetPicture()->GetGraphic(), nullptr);
  EXPECT_EQ(loaded->GetPicture()->GetGraphic()->GetWidth(), 4);
}

TEST_F(qelClassGraphicViewsTest, TheDesignersCreationFlagChoosesTheKind) {
  struct TCase {
    Integer Flag;
    bool Diagonal, Start, End;
  };
  const TCase cases[] = {{0, false, false, false},
                         {1, true, false, false},
                         {2, true, false, true},
                         {3, true, true, false},
                         {4, true, true, true}};
  for (const TCase& c : cases) {
    std::unique_ptr<TqelComponent> made(TqelComponent::DesignCreate(TqelLineView::StaticClass(), nullptr, c.Flag));
    auto* line = static_cast<TqelLineView*>(made.get());
    EXPECT_EQ(line->IsDiagonal(), c.Diagonal) << c.Flag;
    EXPECT_EQ(line->IsArrowStart(), c.Start) << c.Flag;
    EXPECT_EQ(line->IsArrowEnd(), c.End) << c.Flag;
  }
  std::unique_ptr<TqelComponent> shape(TqelComponent::DesignCreate(TqelShapeView::StaticClass(), nullptr, 4));
  EXPECT_EQ(static_cast<TqelShapeView*>(shape.get())->GetShape(), skDiamond);
  for (const char* name : {"TqelLineView", "TqelPictureView", "TqelShapeView", "TqelCustomLineView"})
    EXPECT_NE(GetClass(name), nullptr) << name;
}

}  // namespace
