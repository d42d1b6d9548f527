// Image lists: adding strips, drawing styles pixel by pixel, editing, change links, resources.

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "platform/graphics/ImgList.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"

namespace {

// A strip of 4x4 images in the colours given, each with its top-left pixel fuchsia (the mask
// colour) and, when `white`, its bottom-right pixel white.
std::unique_ptr<TBitmap> Strip(std::initializer_list<TColor> colors, bool white = false) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(4 * int(colors.size()), 4);
  int n = 0;
  for (TColor c : colors) {
    b->GetCanvas()->GetBrush()->SetColor(c);
    b->GetCanvas()->FillRect(Bounds(4 * n, 0, 4, 4));
    b->GetCanvas()->SetPixels(4 * n, 0, clFuchsia);
    if (white) b->GetCanvas()->SetPixels(4 * n + 3, 3, clWhite);
    ++n;
  }
  return b;
}

std::unique_ptr<TBitmap> FilledSheet(TColor background) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(8, 8);
  b->GetCanvas()->GetBrush()->SetColor(background);
  b->GetCanvas()->FillRect(Rect(0, 0, 8, 8));
  return b;
}

class ImageList : public testing::Test {
protected:
  void SetUp() override {
    list.SetWidth(4);
    list.SetHeight(4);
    EXPECT_EQ(list.AddMasked(Strip({clRed, clLime, clBlue}).get(), clFuchsia), 0);
  }
  TColor At(TBitmap* b, int x, int y) { return b->GetCanvas()->GetPixels(x, y); }
  TImageList list{nullptr};
};

TEST_F(ImageList, NormalAndTransparentDrawing) {
  EXPECT_EQ(list.GetCount(), 3);
  auto s = FilledSheet(clWhite);
  list.Draw(s->GetCanvas(), 2, 2, 1);
  EXPECT_EQ(At(s.get(), 2, 2), clWhite) << "the masked pixel shows the background";
  EXPECT_EQ(At(s.get(), 3, 2), clLime);
  EXPECT_EQ(At(s.get(), 5, 5), clLime);
  EXPECT_EQ(At(s.get(), 6, 6), clWhite);

  list.SetBkColor(clYellow);  // masked pixels take the background colour ...
  list.Draw(s->GetCanvas(), 2, 2, 0);
  EXPECT_EQ(At(s.get(), 2, 2), clYellow);
  EXPECT_EQ(At(s.get(), 3, 3), clRed);
  auto t = FilledSheet(clWhite);  // ... except when drawn transparently
  list.Draw(t->GetCanvas(), 0, 0, 0, dsTransparent, itImage);
  EXPECT_EQ(At(t.get(), 0, 0), clWhite);
  EXPECT_EQ(At(t.get(), 1, 0), clRed);

  auto m = FilledSheet(clGray);
  list.Draw(m->GetCanvas(), 0, 0, 2, dsNormal, itMask);
  EXPECT_EQ(At(m.get(), 0, 0), clWhite);
  EXPECT_EQ(At(m.get(), 1, 1), clBlack);

  list.SetMasked(false);
  auto o = FilledSheet(clWhite);
  list.Draw(o->GetCanvas(), 0, 0, 2);
  EXPECT_EQ(At(o.get(), 0, 0), clFuchsia) << "without masks every pixel is drawn";
}

TEST_F(ImageList, BlendingMixesWithTheBlendColourOrTheBackground) {
  auto s = FilledSheet(clWhite);
  list.SetBlendColor(clBlue);
  list.Draw(s->GetCanvas(), 0, 0, 0, dsSelected, itImage);
  EXPECT_EQ(At(s.get(), 1, 1), TColor(RGB(128, 0, 128))) << "50% red on blue";
  EXPECT_EQ(At(s.get(), 0, 0), clWhite);
  list.Draw(s->GetCanvas(), 4, 4, 0, dsFocus, itImage);
  EXPECT_EQ(At(s.get(), 5, 5), TColor(RGB(191, 0, 64))) << "25% blue";

  list.SetBlendColor(clNone);
  auto g = FilledSheet(clBlack);
  list.Draw(g->GetCanvas(), 0, 0, 1, dsSelected, itImage);
  EXPECT_EQ(At(g.get(), 1, 1), TColor(RGB(0, 128, 0))) << "half over the black background";
  ImageList_DrawEx(list.GetHandle(), 0, g->GetCanvas()->GetHandle(), 4, 4, 0, 0, CLR_NONE, CLR_DEFAULT, ILD_BLEND50);
  const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(At(g.get(), 5, 5),
            TColor(RGB((255 + GetRValue(hl) + 1) / 2, (GetGValue(hl) + 1) / 2, (GetBValue(hl) + 1) / 2)))
      << "CLR_DEFAULT is the highlight colour";
}

TEST_F(ImageList, DisabledImagesAreEmbossed) {
  ASSERT_EQ(list.AddMasked(Strip({clNavy}, true).get(), clFuchsia), 3);
  auto s = FilledSheet(clWhite);
  list.Draw(s->GetCanvas(), 0, 0, 3, false);
  const TColor shadow = TColor(GetSysColor(COLOR_BTNSHADOW));
  const TColor light = TColor(GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(s.get(), 1, 1), shadow) << "ink in the shadow colour";
  EXPECT_EQ(At(s.get(), 0, 0), clWhite) << "masked";
  EXPECT_EQ(At(s.get(), 3, 3), clWhite) << "white is not ink; nothing lies one up-left of it";
  EXPECT_EQ(At(s.get(), 4, 3), light) << "the highlight shows below-right of the ink";
  EXPECT_EQ(At(s.get(), 4, 4), clWhite) << "under the white pixel, no ink";
}

// A link freed while a change is told is not told of it (it would be told after its end), and
// one made in its place joined during the change.
TEST_F(ImageList, ALinkFreedDuringAChangeIsNotToldAndOneMadeInItsPlaceWaits) {
  TChangeLink first;
  std::optional<TChangeLink> slot(std::in_place);
  TChangeLink* const place = &*slot;
  int newcomerTold = 0;
  bool replaced = false;
  first.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) {
    if (std::exchange(replaced, true)) return;
    slot.emplace();
    ASSERT_EQ(&*slot, place);
    slot->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++newcomerTold; }));
    list.RegisterChanges(place);
  }));
  list.RegisterChanges(&first);
  list.RegisterChanges(place);
  list.Delete(0);
  EXPECT_EQ(newcomerTold, 0);
  list.Delete(0);
  EXPECT_EQ(newcomerTold, 1);
}

// A link's handler may free the list it follows (a form dropping the images it no longer shows):
// the change ends there, and the freed list's own handler does not hear of it.
TEST_F(ImageList, ALinkThatFreesTheListEndsTheChange) {
  auto* owned = new TImageList(nullptr);
  int listTold = 0, laterTold = 0;
  owned->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++listTold; }));
  TChangeLink freeing, later;
  freeing.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { delete owned; }));
  later.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++laterTold; }));
  owned->RegisterChanges(&freeing);
  owned->RegisterChanges(&later);
  owned->Clear();
  EXPECT_EQ(listTold, 0);
  EXPECT_EQ(laterTold, 0);
  EXPECT_EQ(freeing.GetSender(), nullptr);
  EXPECT_EQ(later.GetSender(), nullptr);
}

TEST_F(ImageList, EditingAndChangeLinks) {
  int linked = 0, changed = 0;
  auto link = std::make_unique<TChangeLink>();
  link->SetOnChange(TNotifyEvent::FromFunction([&](TObject* s) {
    EXPECT_EQ(s, &list);
    ++linked;
  }));
  list.RegisterChanges(link.get());
  list.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changed; }));

  list.Move(0, 2);  // red to the end
  TBitmap b;
  list.GetBitmap(2, &b);
  EXPECT_EQ(b.GetCanvas()->GetPixels(2, 2), clRed);
  EXPECT_EQ(b.GetCanvas()->GetPixels(0, 0), clWhite);
  list.Delete(0);
  EXPECT_EQ(list.GetCount(), 2);
  list.ReplaceMasked(0, Strip({clYellow}).get(), clFuchsia);
  list.GetBitmap(0, &b);
  EXPECT_EQ(b.GetCanvas()->GetPixels(2, 2), clYellow);
  TBitmap mask;
  mask.SetSize(4, 4);  // white: all transparent
  list.Replace(1, Strip({clAqua}).get(), &mask);
  auto s = FilledSheet(clBlack);
  list.Draw(s->GetCanvas(), 0, 0, 1);
  EXPECT_EQ(s->GetCanvas()->GetPixels(2, 2), clBlack);
  EXPECT_THROW(list.Delete(5), EInvalidOperation);
  EXPECT_EQ(linked, 4);
  EXPECT_EQ(changed, 4);

  TPixelBuffer strip = GetBitmapPixels(list.GetImageBitmap());
  EXPECT_EQ(strip.Width, 8);
  EXPECT_TRUE(GetBitmapPixels(list.GetMaskBitmap()).Monochrome);

  list.SetWidth(8);  // a new size empties the list
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(linked, 5);
  {
    TImageList gone(nullptr);
    gone.RegisterChanges(link.get());
  }
  EXPECT_EQ(link->GetSender(), nullptr) << "the list let go of the link when it went";
}

TEST_F(ImageList, StripsLoadFromEmbeddedBitmaps) {
  static std::vector<Byte> file = [] {
    TMemoryStream s;
    Strip({clRed, clLime, clBlue, clYellow, clAqua})->SaveToStream(&s);
    const Byte* p = static_cast<const Byte*>(s.GetMemory());
    return std::vector<Byte>(p, p + s.GetSize());
  }();
  static const TResourceEntry entries[] = {{"IMAGELISTTEST_STRIP", RT_BITMAP, file.data(), file.size()}};
  RegisterResources(entries, 1);
  TImageList l(nullptr);
  EXPECT_FALSE(l.ResourceLoad(rtBitmap, "NO_SUCH_STRIP", clFuchsia));
  EXPECT_TRUE(l.GetResource(rtBitmap, "ImageListTest_Strip", 4, {}, clFuchsia));
  EXPECT_EQ(l.GetWidth(), 4);
  EXPECT_EQ(l.GetHeight(), 4);
  EXPECT_EQ(l.GetCount(), 5);
  auto s = FilledSheet(clWhite);
  l.Draw(s->GetCanvas(), 0, 0, 4);
  EXPECT_EQ(s->GetCanvas()->GetPixels(0, 0), clWhite);
  EXPECT_EQ(s->GetCanvas()->GetPixels(1, 0), clAqua);
}

}  // namespace
