// Pictures: the graphic class chosen by file extension or by the first bytes; icons; the picture
// data stored in form descriptions.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/testing/TempFolder.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Streams.h"
#include "platform/testing/TestExpect.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace {

// The header of an icon image: width, twice the height (colour rows and mask rows), depth and
// the number of palette colours.
std::vector<Byte> IconHeader(int width, int height, int bits, uint32_t colors = 0) {
  std::vector<Byte> o;
  Put32(o, 40);
  Put32(o, uint32_t(width));
  Put32(o, uint32_t(2 * height));
  Put16(o, 1);
  Put16(o, uint32_t(bits));
  for (int i = 0; i < 4; ++i) Put32(o, 0);
  Put32(o, colors);
  Put32(o, 0);
  return o;
}

// An icon file holding the images given, each a header, palette, colour rows and mask rows.
std::vector<Byte> IconFile(const std::vector<std::vector<Byte>>& images) {
  std::vector<Byte> o;
  Put16(o, 0);
  Put16(o, 1);
  Put16(o, uint32_t(images.size()));
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (const std::vector<Byte>& im : images) {
    o.push_back(im[4]);  // width and height as stored in the image header
    o.push_back(im[4]);
    o.push_back(0);
    o.push_back(0);
    Put16(o, 1);
    Put16(o, uint32_t(im[14]));
    Put32(o, uint32_t(im.size()));
    Put32(o, offset);
    offset += uint32_t(im.size());
  }
  for (const std::vector<Byte>& im : images) o.insert(o.end(), im.begin(), im.end());
  return o;
}

// An icon file with a 16x16 and a 32x32 image of 24 bits: the left half opaque in the colour
// given (0x00RRGGBB), the right half transparent.
std::vector<Byte> MakeIcon(uint32_t small, uint32_t large) {
  std::vector<std::vector<Byte>> images;
  for (auto [n, color] : {std::pair{16, small}, std::pair{32, large}}) {
    std::vector<Byte> im = IconHeader(n, n, 24);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const uint32_t c = x < n / 2 ? color : 0;
        im.push_back(Byte(c));
        im.push_back(Byte(c >> 8));
        im.push_back(Byte(c >> 16));
      }
    const int andStride = ((n + 31) / 32) * 4;
    for (int y = 0; y < n; ++y)
      for (int b = 0; b < andStride; ++b) {
        Byte bits = 0;
        for (int k = 0; k < 8; ++k)
          if (b * 8 + k < n && b * 8 + k >= n / 2) bits |= Byte(0x80 >> k);
        im.push_back(bits);
      }
    images.push_back(std::move(im));
  }
  return IconFile(images);
}

std::unique_ptr<TBitmap> Square(TColor color) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(8, 8);
  b->GetCanvas()->GetBrush()->SetColor(color);
  b->GetCanvas()->FillRect(Rect(0, 0, 8, 8));
  return b;
}

std::vector<Byte> BytesOf(TGraphic* g) {
  TMemoryStream s;
  g->SaveToStream(&s);
  const Byte* p = static_cast<const Byte*>(s.GetMemory());
  return {p, p + s.GetSize()};
}

void WriteFile(const String& name, const std::vector<Byte>& bytes) {
  TFileStream f(name, fmCreate);
  f.WriteBuffer(bytes.data(), Integer(bytes.size()));
}

class PictureFiles : public TTempFolderTest {
protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    auto square = Square(clRed);
    TJPEGImage jpeg;
    jpeg.Assign(square.get());
    bmp = BytesOf(square.get());
    jpg = BytesOf(&jpeg);
    ico = MakeIcon(0x0000FF, 0x00FF00);
  }
  std::vector<Byte> bmp, jpg, ico;
};

TEST_F(PictureFiles, TheExtensionChoosesTheClass) {
  WriteFile(Path("a.bmp"), bmp);
  WriteFile(Path("b.JPG"), jpg);
  WriteFile(Path("c.ico"), ico);
  WriteFile(Path("d.xyz"), bmp);
  WriteFile(Path("e.jpg"), bmp);
  TPicture p;
  int changes = 0;
  p.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  const std::pair<const char*, const char*> cases[] = {
      {"a.bmp", "TBitmap"}, {"b.JPG", "TJPEGImage"}, {"c.ico", "TIcon"}};
  for (const auto& [file, cls] : cases) {
    p.LoadFromFile(Path(file));
    EXPECT_EQ(p.GetGraphic()->ClassName(), cls) << file;
    EXPECT_EQ(p.GetWidth(), String(cls) == "TIcon" ? 32 : 8) << file;
  }
  EXPECT_EQ(changes, 3);
  EXPECT_RAISES(p.LoadFromFile(Path("d.xyz")), EInvalidGraphic, "Unknown picture file extension (.xyz)");
  EXPECT_THROW(p.LoadFromFile(Path("e.jpg")), EInvalidGraphic) << "a bitmap named .jpg";
  EXPECT_EQ(p.GetGraphic()->ClassName(), "TIcon") << "the picture is unchanged";
  EXPECT_EQ(changes, 3);

  p.LoadFromFile(Path("a.bmp"));
  p.SaveToFile(Path("copy.bmp"));
  TBitmap copy;
  copy.LoadFromFile(Path("copy.bmp"));
  EXPECT_EQ(copy.GetCanvas()->GetPixels(3, 3), clRed);
}

TEST_F(PictureFiles, TheFirstBytesChooseTheClassOfAStream) {
  std::vector<Byte> emf(100, 0);
  emf[0] = 1;
  std::memcpy(&emf[40], " EMF", 4);
  const std::vector<Byte> wmf{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::pair<std::vector<Byte>, TGraphicClass> signatures[] = {{bmp, TBitmap::StaticClass()},
                                                                    {jpg, TJPEGImage::StaticClass()},
                                                                    {ico, TIcon::StaticClass()},
                                                                    {emf, TMetafile::StaticClass()},
                                                                    {wmf, TMetafile::StaticClass()},
                                                                    {{'G', 'I', 'F', '8', '9', 'a'}, nullptr},
                                                                    {{0xFF}, nullptr}};
  for (const auto& [bytes, cls] : signatures)
    EXPECT_EQ(TPicture::FindClassBySignature(bytes.data(), bytes.size()), cls);

  TPicture p;
  for (const auto* bytes : {&jpg, &ico, &bmp}) {
    TMemoryStream s;
    s.WriteBuffer(bytes->data(), Integer(bytes->size()));
    s.SetPosition(0);
    p.LoadFromStream(&s);
  }
  EXPECT_EQ(p.GetGraphic()->ClassName(), "TBitmap");
  TMemoryStream gif;
  gif.WriteBuffer("GIF89a", 6);
  gif.SetPosition(0);
  EXPECT_THROW(p.LoadFromStream(&gif), EInvalidGraphic);
  EXPECT_EQ(p.GetGraphic()->ClassName(), "TBitmap");
}

TEST_F(PictureFiles, BitmapReplacesAnotherGraphicAndAssignCopies) {
  TPicture p;
  TJPEGImage jpeg;
  TMemoryStream s;
  s.WriteBuffer(jpg.data(), Integer(jpg.size()));
  s.SetPosition(0);
  jpeg.LoadFromStream(&s);
  p.SetGraphic(&jpeg);
  EXPECT_NE(p.GetGraphic(), &jpeg) << "the picture keeps its own copy";
  EXPECT_EQ(p.GetWidth(), 8);
  TPicture q;
  q.Assign(&p);
  EXPECT_EQ(q.GetGraphic()->ClassName(), "TJPEGImage");
  TBitmap* b = p.GetBitmap();
  EXPECT_TRUE(b->GetEmpty()) << "a JPEG picture asked for a bitmap gets a new one";
  EXPECT_EQ(q.GetWidth(), 8);
  p.Assign(nullptr);
  EXPECT_EQ(p.GetGraphic(), nullptr);
  EXPECT_EQ(p.GetWidth(), 0);
}

TEST_F(PictureFiles, IconsChooseTheSystemSizeAndDrawThroughTheirMask) {
  TIcon icon;
  TMemoryStream s;
  s.WriteBuffer(ico.data(), Integer(ico.size()));
  s.SetPosition(0);
  icon.LoadFromStream(&s);
  ASSERT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(icon.GetWidth(), 32);
  TBitmap sheet;
  sheet.SetSize(32, 32);
  sheet.GetCanvas()->GetBrush()->SetColor(clRed);
  sheet.GetCanvas()->FillRect(Rect(0, 0, 32, 32));
  sheet.GetCanvas()->Draw(0, 0, &icon);
  EXPECT_EQ(sheet.GetCanvas()->GetPixels(3, 3), clLime);
  EXPECT_EQ(sheet.GetCanvas()->GetPixels(28, 3), clRed) << "transparent half";
  EXPECT_EQ(BytesOf(&icon), ico) << "saved as it was read";

  std::vector<Byte> cut(ico.begin(), ico.begin() + 60);
  TMemoryStream bad;
  bad.WriteBuffer(cut.data(), Integer(cut.size()));
  bad.SetPosition(0);
  EXPECT_THROW(icon.LoadFromStream(&bad), EInvalidGraphic);
  EXPECT_EQ(icon.GetWidth(), 32);
}

TEST_F(PictureFiles, IconsDeclaringMoreThanTheirDataAreRefused) {
  std::vector<Byte> huge = IconHeader(1024, 1024, 32);
  huge.resize(huge.size() + 64);
  const std::vector<std::pair<const char*, std::vector<Byte>>> cases{
      {"a 1024 x 1024 image in 64 bytes", IconFile({huge})},
      {"an image beyond the icon size limit", IconFile({IconHeader(1025, 1, 1)})}};
  for (const auto& [name, bytes] : cases) {
    TIcon icon;
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), Integer(bytes.size()));
    s.SetPosition(0);
    EXPECT_RAISES(icon.LoadFromStream(&s), EInvalidGraphic, "Icon image is not valid") << name;
  }
}

TEST_F(PictureFiles, IconPaletteEntriesBeyondTheDepthAreIgnored) {
  // A 1-bit image whose header declares 3 colours: the third is never stored past the palette.
  std::vector<Byte> im = IconHeader(1, 1, 1, 3);
  for (uint32_t c : {0x000000u, 0x00FF00u, 0x0000FFu}) Put32(im, c);
  im.insert(im.end(), {0x80, 0, 0, 0});  // the one pixel: colour 1
  im.insert(im.end(), {0, 0, 0, 0});     // opaque
  TIcon icon;
  TMemoryStream s;
  const std::vector<Byte> file = IconFile({im});
  s.WriteBuffer(file.data(), Integer(file.size()));
  s.SetPosition(0);
  icon.LoadFromStream(&s);
  TBitmap sheet;
  sheet.SetSize(1, 1);
  sheet.GetCanvas()->Draw(0, 0, &icon);
  EXPECT_EQ(sheet.GetCanvas()->GetPixels(0, 0), clLime);
}

class TPictureHolder : public TComponent {
  VCL_DECLARE_CLASS(TPictureHolder, TComponent)
public:
  explicit TPictureHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TPicture Picture;
  TBitmap Glyph;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Glyph", [](TPictureHolder* h) { return &h->Glyph; });
    P.Property("Picture", [](TPictureHolder* h) { return &h->Picture; });
  }
};
VCL_IMPLEMENT_CLASS(TPictureHolder)

TEST_F(PictureFiles, PictureAndBitmapDataRoundTripThroughFormDescriptions) {
  TPictureHolder h(nullptr);
  h.SetName("Holder");
  TJPEGImage jpeg;
  jpeg.Assign(Square(clBlue).get());
  h.Picture.SetGraphic(&jpeg);
  h.Glyph.Assign(Square(clLime).get());
  const String text = WriteComponentToText(&h);
  EXPECT_NE(text.find("Picture.Data = {"), String::npos) << text;
  EXPECT_NE(text.find("0A544A504547496D616765"), String::npos) << "class name first: " << text;
  EXPECT_NE(text.find("Glyph.Data = {"), String::npos) << text;

  TPictureHolder back(nullptr);
  ReadComponentFromText(text, &back);
  ASSERT_NE(back.Picture.GetGraphic(), nullptr);
  EXPECT_EQ(back.Picture.GetGraphic()->ClassName(), "TJPEGImage");
  EXPECT_EQ(back.Picture.GetWidth(), 8);
  EXPECT_EQ(back.Glyph.GetCanvas()->GetPixels(4, 4), clLime);
}

}  // namespace
