// The canvas with its font, pen and brush; colours and cursors as identifiers, also in form
// descriptions; arcs, pies, chords and flood fills.

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/classes/Filer.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/graphics/Graphics.h"
#include "platform/testing/TestPixels.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace {

// Columns of a row with any non-white pixel, as '#' and '.'.
std::string Ink(TCanvas* c, int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x < x1; ++x) s += c->GetPixels(x, y) == clWhite ? '.' : '#';
  return s;
}

// The box of the pixels differing from white.
TRect InkBox(TBitmap* b) {
  TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int y = 0; y < b->GetHeight(); ++y)
    for (int x = 0; x < b->GetWidth(); ++x)
      if (b->GetCanvas()->GetPixels(x, y) != clWhite) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

TEST(Canvas, ShapesUseThePenAndBrushInForceAndChangesAreReselected) {
  auto b = Sheet(20, 10);
  TCanvas* c = b->GetCanvas();
  c->GetPen()->SetColor(clRed);
  c->GetBrush()->SetColor(clBlue);
  c->Rectangle(0, 0, 6, 6);
  EXPECT_EQ(c->GetPixels(0, 0), clRed);
  EXPECT_EQ(c->GetPixels(2, 2), clBlue);

  c->GetBrush()->SetColor(clLime);  // must replace the brush already selected
  c->GetPen()->SetStyle(psClear);
  c->Rectangle(10, 0, 16, 6);
  EXPECT_EQ(c->GetPixels(10, 0), clLime) << "a clear pen leaves the border to the brush";
  EXPECT_EQ(c->GetPixels(15, 5), clWhite) << "and draws one pixel smaller";

  c->GetBrush()->SetStyle(bsClear);
  c->GetPen()->SetStyle(psSolid);
  c->Rectangle(0, 6, 4, 10);
  EXPECT_EQ(c->GetPixels(1, 7), clWhite) << "a clear brush does not fill";
  EXPECT_EQ(c->GetPixels(0, 6), clRed);

  c->MoveTo(5, 8);
  c->GetPen()->SetMode(pmNot);
  c->LineTo(9, 8);
  EXPECT_EQ(Ink(c, 8, 4, 10), ".####.") << "pmNot inverts white";
  EXPECT_EQ(c->GetPenPos(), (TPoint{9, 8}));
}

// What a script reaches by name: the canvas's own brush, pen and font objects and its copy mode.
TEST(Canvas, ItsBrushPenFontAndCopyModeArePublished) {
  auto b = Sheet(8, 8);
  TCanvas* c = b->GetCanvas();
  EXPECT_EQ(GetObjectProp(c, "Brush"), c->GetBrush());
  EXPECT_EQ(GetObjectProp(c, "Pen"), c->GetPen());
  EXPECT_EQ(GetObjectProp(c, "Font"), c->GetFont());
  EXPECT_EQ(GetOrdProp(c, "CopyMode"), cmSrcCopy);
  SetOrdProp(GetObjectProp(c, "Brush"), "Color", clBlue);
  SetOrdProp(c, "CopyMode", cmSrcInvert);
  EXPECT_EQ(c->GetCopyMode(), cmSrcInvert);
  c->FillRect(Rect(0, 0, 4, 4));
  EXPECT_EQ(c->GetPixels(1, 1), clBlue);
}

TEST(Canvas, TheHandleCarriesThePenBrushAndFontForDirectCalls) {
  auto b = Sheet(20, 10);
  TCanvas* c = b->GetCanvas();
  c->GetPen()->SetColor(clRed);
  c->GetBrush()->SetColor(clBlue);
  c->GetFont()->SetColor(clLime);
  HDC dc = c->GetHandle();
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 5, 0);
  RECT r = {0, 2, 4, 4};
  FillRect(dc, &r, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
  EXPECT_EQ(c->GetPixels(2, 0), clRed) << "a line drawn on the handle uses the canvas's pen";
  EXPECT_EQ(c->GetPixels(1, 3), clBlue);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), c->GetFont()->GetHandle());

  c->GetPen()->SetColor(clBlack);  // a later change reaches the next direct call too
  dc = c->GetHandle();
  MoveToEx(dc, 0, 6, nullptr);
  LineTo(dc, 5, 6);
  EXPECT_EQ(c->GetPixels(2, 6), clBlack);
}

TEST(Canvas, HandlesAreMadeOnDemandKeptAndSharedByAssign) {
  TFont a;
  EXPECT_FALSE(a.HandleAllocated());
  HFONT h = a.GetHandle();
  EXPECT_EQ(a.GetHandle(), h) << "cached";
  a.SetColor(clRed);
  EXPECT_TRUE(a.HandleAllocated()) << "the colour is not part of the handle";
  a.SetSize(12);
  EXPECT_FALSE(a.HandleAllocated()) << "a real change drops the handle";

  TFont b;
  b.Assign(&a);
  EXPECT_EQ(b.GetHandle(), a.GetHandle()) << "assigned objects share one handle";
  b.SetStyle({fsBold});
  EXPECT_NE(b.GetHandle(), a.GetHandle());
  LOGFONT lf;
  ASSERT_TRUE(GetObject(b.GetHandle(), sizeof(lf), &lf));
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfHeight, -16);
}

// Brushes of one style and colour share a handle, so a canvas whose brush goes from colour to
// colour cell by cell makes no handle at each change: the handle follows every change of colour
// and style, and those of colours not asked for since a dozen others are freed once no brush
// uses them, however many colours were asked for.
TEST(Canvas, BrushesOfOneColourShareAHandleThatFollowsChangesAndFewAreKept) {
  auto style = [](HBRUSH h) {
    LOGBRUSH lb{};
    EXPECT_TRUE(GetObject(h, sizeof(lb), &lb));
    return std::pair<UINT, COLORREF>(lb.lbStyle, lb.lbColor);
  };
  TBrush a, b;
  a.SetColor(clRed);
  b.SetColor(clBlue);
  HBRUSH red = a.GetHandle(), blue = b.GetHandle();
  EXPECT_NE(red, blue);
  EXPECT_EQ(style(red), std::make_pair(UINT(BS_SOLID), COLORREF(RGB(255, 0, 0))));
  b.SetColor(clRed);
  EXPECT_EQ(b.GetHandle(), red) << "the same colour: the same handle";
  a.SetStyle(bsCross);
  EXPECT_EQ(style(a.GetHandle()), std::make_pair(UINT(BS_HATCHED), COLORREF(RGB(255, 0, 0))));
  a.SetStyle(bsSolid);
  EXPECT_EQ(a.GetHandle(), red);
  b.SetColor(clBlue);
  EXPECT_EQ(b.GetHandle(), blue) << "kept while a dozen others were not asked for since";

  // Far more colours than are kept: those no brush uses any more are freed, the one a brush still
  // uses stays.
  TBrush many;
  std::vector<HBRUSH> made;
  for (int i = 0; i < 40; ++i) {
    many.SetColor(TColor(RGB(i, 100, 7)));
    made.push_back(many.GetHandle());
  }
  // A freed handle's value may be given to a later brush: freed means it no longer names the
  // brush it was made for.
  auto heldAsMade = [&](size_t i) {
    return GetObjectType(made[i]) == DWORD(OBJ_BRUSH) && style(made[i]).second == COLORREF(RGB(int(i), 100, 7));
  };
  EXPECT_FALSE(heldAsMade(0)) << "freed";
  size_t held = 0;
  for (size_t i = 0; i < made.size(); ++i) held += heldAsMade(i);
  EXPECT_LE(held, 12u) << "only the last dozen colours keep their brushes";
  EXPECT_EQ(GetObjectType(made.back()), DWORD(OBJ_BRUSH));
  EXPECT_EQ(GetObjectType(red), DWORD(OBJ_BRUSH)) << "a still uses it";
  EXPECT_EQ(style(a.GetHandle()).second, COLORREF(RGB(255, 0, 0)));
}

// A canvas's font changed while a saved state of its device context still holds the old handle
// (a control saving the state around its drawing) leaves that handle to be freed when the state
// lets it go, not behind for ever: a tab strip grew by a font for every tab it painted.
TEST(Canvas, AnOldHandleASavedStateHoldsIsFreedWhenTheStateLetsItGo) {
  TBitmap b;
  b.SetSize(8, 8);
  TCanvas* c = b.GetCanvas();
  HDC dc = c->GetHandle();
  c->TextExtent("A");
  HGDIOBJ first = GetCurrentObject(dc, OBJ_FONT);
  int saved = SaveDC(dc);
  c->GetFont()->SetSize(c->GetFont()->GetSize() + 2);
  c->TextExtent("A");
  EXPECT_EQ(GetObjectType(first), DWORD(OBJ_FONT)) << "the saved state still holds it";
  RestoreDC(dc, saved);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), first);
  c->GetFont()->SetSize(c->GetFont()->GetSize() + 2);
  c->TextExtent("A");
  EXPECT_EQ(GetObjectType(first), 0u) << "freed once nothing holds it";
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), c->GetFont()->GetHandle());
}

// A listener that asks for the handle while an assignment or a handle given tells it of the
// change (a window told its new font, a canvas selecting the new pen) gets the handle the object
// keeps afterwards, alive, not one made then and deleted or lost when the object takes up its
// source's handle or the one given.
TEST(Canvas, AChangeThatBringsAHandleHandsItsListenersTheHandleItKeeps) {
  TFont sourceFont, font;
  sourceFont.SetSize(9);
  TPen sourcePen, pen;
  sourcePen.SetWidth(3);
  TBrush sourceBrush, brush;
  sourceBrush.SetColor(clRed);
  LOGFONT lf;
  lf.lfHeight = -20;
  lf.lfFaceName = "Arial";
  const HGDIOBJ givenFont = CreateFontIndirect(lf), givenPen = CreatePen(PS_DASH, 1, RGB(0, 0, 255)),
                givenBrush = CreateSolidBrush(RGB(0, 255, 0));
  const struct {
    const char* name;
    TGraphicsObject* object;
    std::function<HGDIOBJ()> handle;
    std::function<void()> change;
    HGDIOBJ expected;  // nullptr: whatever handle the object keeps
  } cases[] = {
      {"font assigned", &font, [&] { return HGDIOBJ(font.GetHandle()); }, [&] { font.Assign(&sourceFont); }, nullptr},
      {"pen assigned", &pen, [&] { return HGDIOBJ(pen.GetHandle()); }, [&] { pen.Assign(&sourcePen); }, nullptr},
      {"brush assigned", &brush, [&] { return HGDIOBJ(brush.GetHandle()); }, [&] { brush.Assign(&sourceBrush); },
       nullptr},
      {"font given", &font, [&] { return HGDIOBJ(font.GetHandle()); }, [&] { font.SetHandle(HFONT(givenFont)); },
       givenFont},
      {"pen given", &pen, [&] { return HGDIOBJ(pen.GetHandle()); }, [&] { pen.SetHandle(HPEN(givenPen)); }, givenPen},
      {"brush given", &brush, [&] { return HGDIOBJ(brush.GetHandle()); }, [&] { brush.SetHandle(HBRUSH(givenBrush)); },
       givenBrush}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HGDIOBJ seen = nullptr;
    c.object->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { seen = c.handle(); }));
    c.change();
    EXPECT_EQ(c.handle(), seen);
    if (c.expected) {
      EXPECT_EQ(seen, c.expected);
    }
    EXPECT_NE(GetObjectType(seen), 0u) << "the handle seen is alive";
    c.object->SetOnChange({});
  }
  EXPECT_EQ(font.GetHeight(), -20);
  // Given its own handle again, an object keeps it.
  font.SetHandle(font.GetHandle());
  pen.SetHandle(pen.GetHandle());
  brush.SetHandle(brush.GetHandle());
  EXPECT_NE(GetObjectType(givenFont), 0u);
  EXPECT_NE(GetObjectType(givenPen), 0u);
  EXPECT_NE(GetObjectType(givenBrush), 0u);
}

// Handed the font it already writes with, a canvas keeps it selected; whatever a drawing changed
// since, through the canvas or straight on its handle, is undone, and the text is the font's.
TEST(Canvas, SettingTheFontItWritesWithKeepsItAndUndoesAnyChangeSince) {
  TFont font, other;
  font.SetColor(clBlue);
  other.SetName("Courier New");
  other.SetSize(14);
  other.SetStyle({fsBold});
  auto written = [](TFont* f, const std::function<void(TCanvas*)>& change) {
    auto b = Sheet(60, 24);
    TCanvas* c = b->GetCanvas();
    c->SetFont(f);
    c->TextOut(1, 1, "Wg");
    change(c);
    c->SetFont(f);
    c->GetBrush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 60, 24));
    c->TextOut(2, 2, "Wg");
    return BitmapPixels(b->GetHandle());
  };
  const std::vector<uint32_t> plain = written(&font, [](TCanvas*) {});
  struct Case {
    const char* What;
    std::function<void(TCanvas*)> Change;
  };
  const Case cases[] = {
      {"its style", [](TCanvas* c) { c->GetFont()->SetStyle({fsItalic}); }},
      {"its colour", [](TCanvas* c) { c->GetFont()->SetColor(clRed); }},
      {"its size and back",
       [](TCanvas* c) {
         c->GetFont()->SetSize(20);
         c->GetFont()->SetSize(8);
       }},
      {"another font assigned", [&](TCanvas* c) { c->GetFont()->Assign(&other); }},
      {"another handle", [&](TCanvas* c) { c->GetFont()->SetHandle(CreateFontIndirect(other.MakeLogFont())); }},
      {"another font selected on the handle", [&](TCanvas* c) { SelectObject(c->GetHandle(), other.GetHandle()); }},
      {"another text colour on the handle", [](TCanvas* c) { SetTextColor(c->GetHandle(), RGB(255, 0, 0)); }},
  };
  for (const Case& k : cases) EXPECT_EQ(written(&font, k.Change), plain) << k.What;

  auto b = Sheet(8, 8);
  TCanvas* c = b->GetCanvas();
  c->SetFont(&font);
  HDC dc = c->GetHandle();
  c->SetFont(&font);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font.GetHandle()) << "not deselected to be selected again";
}

TEST(Canvas, ChangeEventsFireOncePerRealChange) {
  TPen pen;
  int changes = 0, changing = 0;
  pen.SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++changes; }));
  pen.SetOnChanging(TNotifyEvent::FromFunction([&](TObject*) { ++changing; }));
  pen.SetColor(clBlack);  // unchanged
  pen.SetColor(clRed);
  pen.SetWidth(3);
  TPen other;
  pen.Assign(&other);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(changing, 3);
  EXPECT_EQ(pen.GetColor(), clBlack);
  EXPECT_EQ(pen.GetWidth(), 1);

  auto b = Sheet(4, 4);
  int canvasChanges = 0;
  b->GetCanvas()->SetOnChange(TNotifyEvent::FromFunction([&](TObject*) { ++canvasChanges; }));
  b->GetCanvas()->FillRect(Rect(0, 0, 2, 2));
  b->GetCanvas()->SetPixels(3, 3, clRed);
  EXPECT_EQ(canvasChanges, 2);
}

TEST(Canvas, FontSizeAndHeightFollowThePixelsPerInch) {
  TFont f;
  EXPECT_EQ(f.GetName(), "MS Sans Serif");
  EXPECT_EQ(f.GetSize(), 8);
  EXPECT_EQ(f.GetHeight(), -11);
  f.SetSize(10);
  EXPECT_EQ(f.GetHeight(), -13);
  TFont printer;
  printer.SetPixelsPerInch(600);
  printer.Assign(&f);
  EXPECT_EQ(printer.GetSize(), 10);
  EXPECT_EQ(printer.GetHeight(), -83);
}

TEST(Canvas, TextRectFormats) {
  auto b = Sheet(120, 60);
  TCanvas* c = b->GetCanvas();
  c->GetFont()->SetName("Tahoma");
  c->GetFont()->SetHeight(-13);
  const int lineHeight = c->TextHeight("Xg");
  const int wordWidth = c->TextWidth("word");

  TRect r = Rect(0, 0, 120, 0);
  c->TextRect(r, "word word word word word word", {tfCalcRect, tfWordBreak});
  EXPECT_GE(r.GetHeight(), 2 * lineHeight) << "wrapped into several lines";
  EXPECT_LE(r.GetWidth(), 120);
  EXPECT_EQ(InkBox(b.get()).Left, INT32_MAX) << "measuring draws nothing";

  String text = "a rather long caption";
  TRect box = Rect(0, 0, 60, 20);
  c->TextRect(box, text, {tfSingleLine, tfEndEllipsis, tfModifyString});
  EXPECT_EQ(text.substr(text.size() - 3), "...");
  EXPECT_LE(c->TextWidth(text), 60);

  struct Case {
    TTextFormat format;
    bool right, bottom;
  } cases[] = {{{tfSingleLine}, false, false},
               {{tfSingleLine, tfRight}, true, false},
               {{tfSingleLine, tfBottom}, false, true},
               {{tfSingleLine, tfRight, tfBottom}, true, true}};
  for (const Case& k : cases) {
    auto s = Sheet(120, 60);
    TRect area = Rect(0, 0, 120, 60);
    s->GetCanvas()->GetFont()->Assign(c->GetFont());
    s->GetCanvas()->TextRect(area, "word", k.format);
    TRect ink = InkBox(s.get());
    EXPECT_EQ(ink.Right > 120 - wordWidth / 2, k.right) << k.format.Bits();
    EXPECT_EQ(ink.Bottom > 60 - lineHeight, k.bottom) << k.format.Bits();
  }
}

TEST(Canvas, TextOutMovesThePenAndTextRectClips) {
  auto b = Sheet(100, 30);
  TCanvas* c = b->GetCanvas();
  c->GetBrush()->SetStyle(bsClear);
  c->TextOut(2, 2, "Hello");
  EXPECT_EQ(c->GetPenPos(), (TPoint{2 + c->TextWidth("Hello"), 2}));
  c->GetBrush()->SetColor(clYellow);  // opaque again: TextRect fills the rectangle
  c->TextRect(Rect(50, 0, 60, 30), 50, 5, "WWWWWW");
  EXPECT_EQ(c->GetPixels(59, 28), clYellow);
  TRect ink = InkBox(b.get());
  EXPECT_LE(ink.Right, 60) << "nothing right of the clip rectangle";
}

TEST(Canvas, CopyRectUsesTheCopyModeAndDrawShowsGraphics) {
  auto src = Sheet(4, 4);
  src->GetCanvas()->SetPixels(1, 1, clRed);
  auto dst = Sheet(8, 8);
  dst->GetCanvas()->CopyRect(Rect(0, 0, 8, 8), src->GetCanvas(), Rect(0, 0, 4, 4));
  EXPECT_EQ(dst->GetCanvas()->GetPixels(2, 2), clRed) << "stretched twice";
  EXPECT_EQ(dst->GetCanvas()->GetPixels(3, 3), clRed);
  dst->GetCanvas()->SetCopyMode(cmDstInvert);
  dst->GetCanvas()->CopyRect(Rect(0, 0, 1, 1), src->GetCanvas(), Rect(0, 0, 1, 1));
  EXPECT_EQ(dst->GetCanvas()->GetPixels(0, 0), clBlack);

  auto sheet = Sheet(10, 10);
  sheet->GetCanvas()->Draw(5, 5, src.get());
  EXPECT_EQ(sheet->GetCanvas()->GetPixels(6, 6), clRed);
  sheet->GetCanvas()->BrushCopy(Rect(0, 0, 4, 4), src.get(), Rect(0, 0, 4, 4), clWhite);
  EXPECT_EQ(sheet->GetCanvas()->GetPixels(0, 0), clWhite) << "the default brush is white";
  sheet->GetCanvas()->GetBrush()->SetColor(clLime);
  sheet->GetCanvas()->BrushCopy(Rect(0, 0, 4, 4), src.get(), Rect(0, 0, 4, 4), clWhite);
  EXPECT_EQ(sheet->GetCanvas()->GetPixels(0, 0), clLime) << "the key colour shows the brush";
  EXPECT_EQ(sheet->GetCanvas()->GetPixels(1, 1), clRed);
}

TEST(Canvas, ArcsPiesAndChordsSweepCounterClockwise) {
  auto b = Sheet(21, 21);
  TCanvas* c = b->GetCanvas();
  c->GetBrush()->SetColor(clBlue);
  c->GetPen()->SetColor(clRed);
  // From the right-hand radial to the top one: the upper right quarter.
  c->Pie(0, 0, 21, 21, 21, 10, 10, 0);
  EXPECT_EQ(c->GetPixels(15, 5), clBlue);
  EXPECT_EQ(c->GetPixels(5, 15), clWhite);
  EXPECT_EQ(c->GetPixels(5, 5), clWhite);
  EXPECT_EQ(c->GetPixels(13, 10), clRed) << "the outline runs along the radial";

  auto chord = Sheet(21, 21);
  chord->GetCanvas()->GetBrush()->SetColor(clBlue);
  chord->GetCanvas()->Chord(0, 0, 21, 21, 21, 10, 10, 0);
  EXPECT_EQ(chord->GetCanvas()->GetPixels(17, 5), clBlue);
  EXPECT_EQ(chord->GetCanvas()->GetPixels(12, 8), clWhite) << "inside the pie, outside the chord";

  auto arc = Sheet(21, 21);
  arc->GetCanvas()->Arc(0, 0, 21, 21, 21, 10, 10, 0);
  EXPECT_EQ(arc->GetCanvas()->GetPixels(10, 0), clBlack);
  EXPECT_EQ(arc->GetCanvas()->GetPixels(10, 20), clWhite) << "the lower half is not swept";
  EXPECT_EQ(arc->GetCanvas()->GetPixels(15, 5), clWhite) << "an arc has no inside";
}

TEST(Canvas, FloodFillStopsAtTheBorderColour) {
  auto b = Sheet(12, 12);
  TCanvas* c = b->GetCanvas();
  c->GetBrush()->SetStyle(bsClear);
  c->Rectangle(2, 2, 10, 10);
  c->GetBrush()->SetColor(clRed);
  c->FloodFill(5, 5, clBlack, fsBorder);
  EXPECT_EQ(c->GetPixels(5, 5), clRed);
  EXPECT_EQ(c->GetPixels(3, 8), clRed);
  EXPECT_EQ(c->GetPixels(2, 2), clBlack);
  EXPECT_EQ(c->GetPixels(0, 0), clWhite);
  c->GetBrush()->SetColor(clLime);
  c->FloodFill(0, 0, clWhite, fsSurface);
  EXPECT_EQ(c->GetPixels(11, 11), clLime);
  EXPECT_EQ(c->GetPixels(5, 5), clRed);
}

TEST(Canvas, LockSerializesThreads) {
  TCanvas c;
  c.Lock();
  c.Lock();
  EXPECT_EQ(c.GetLockCount(), 2);
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = c.TryLock(); }).join();
  EXPECT_FALSE(otherGotIt);
  c.Unlock();
  c.Unlock();
  std::thread([&] {
    otherGotIt = c.TryLock();
    if (otherGotIt) c.Unlock();
  }).join();
  EXPECT_TRUE(otherGotIt);
  EXPECT_THROW(c.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation) << "no DC to draw on";
}

// ---- colours and cursors as identifiers ----

TEST(ColorIdents, ConvertBothWays) {
  EXPECT_EQ(ColorToString(clRed), "clRed");
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  EXPECT_EQ(ColorToString(TColor(0x123456)), "$00123456");
  EXPECT_EQ(StringToColor("clbtnface"), clBtnFace);
  EXPECT_EQ(StringToColor("$00FF00FF"), clFuchsia);
  EXPECT_EQ(StringToColor("255"), clRed);
  EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
  EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
  EXPECT_EQ(int32_t(clBtnFace), int32_t(0x8000000F));
  Integer v = 0;
  EXPECT_TRUE(IdentToCursor("crHandPoint", v));
  EXPECT_EQ(v, -21);
  EXPECT_TRUE(IdentToCursor("crSize", v));
  String ident;
  EXPECT_TRUE(CursorToIdent(v, ident));
  EXPECT_EQ(ident, "crSizeAll");
  EXPECT_FALSE(CursorToIdent(7, ident));
  int names = 0;
  GetColorValues([&](const String&) { ++names; });
  EXPECT_EQ(names, 52);
}

class TColorHolder : public TComponent {
  VCL_DECLARE_CLASS(TColorHolder, TComponent)
public:
  explicit TColorHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TColor Color = clWindow;
  TColor Other = clBlack;
  TCursor Cursor = crDefault;
  TFont Font;
  static void DescribePublished(TPublishedInfo& P) {
    P.Property("Color", &TColorHolder::Color, &TColorHolder::Color).Default(clWindow);
    P.Property("Other", &TColorHolder::Other, &TColorHolder::Other);
    P.Property("Cursor", &TColorHolder::Cursor, &TColorHolder::Cursor).Default(crDefault);
    P.Property("Font", [](TColorHolder* h) { return &h->Font; });
  }
};
VCL_IMPLEMENT_CLASS(TColorHolder)

TEST(ColorIdents, FormDescriptionsReadAndWriteIdentifiers) {
  const String text =
      "object Holder: TColorHolder\n"
      "  Color = clBtnFace\n"
      "  Other = 1193046\n"
      "  Cursor = crHandPoint\n"
      "  Font.Charset = GB2312_CHARSET\n"
      "  Font.Color = clRed\n"
      "  Font.Height = -12\n"
      "  Font.Name = 'SimSun'\n"
      "  Font.Style = [fsBold]\n"
      "end\n";
  TColorHolder h(nullptr);
  ReadComponentFromText(text, &h);
  EXPECT_EQ(h.Color, clBtnFace);
  EXPECT_EQ(h.Other, TColor(0x123456));
  EXPECT_EQ(h.Cursor, crHandPoint);
  EXPECT_EQ(h.Font.GetCharset(), TFontCharset(GB2312_CHARSET));
  EXPECT_EQ(h.Font.GetColor(), clRed);
  EXPECT_EQ(h.Font.GetStyle(), TFontStyles{fsBold});

  const String written = WriteComponentToText(&h);
  EXPECT_NE(written.find("  Color = clBtnFace\n"), String::npos) << written;
  EXPECT_NE(written.find("  Other = 1193046\n"), String::npos) << written;
  EXPECT_NE(written.find("  Cursor = crHandPoint\n"), String::npos) << written;
  EXPECT_NE(written.find("  Font.Charset = GB2312_CHARSET\n"), String::npos) << written;
  EXPECT_NE(written.find("  Font.Color = clRed\n"), String::npos) << written;
  EXPECT_EQ(written.find("Font.Size"), String::npos) << "Size is not stored";

  TColorHolder again(nullptr);
  ReadComponentFromText(written, &again);
  EXPECT_EQ(WriteComponentToText(&again), written);

  SetPropValue(&again, "Color", Variant(String("clInfoBk")));
  EXPECT_EQ(again.Color, clInfoBk);
  SetPropValue(&again, "Cursor", Variant(String("crHourGlass")));
  EXPECT_EQ(again.Cursor, crHourGlass);
  EXPECT_EQ(GetPropInfo(&again, "Color")->GetPropType()->GetName(), "TColor");
  EXPECT_EQ(GetPropInfo(&again, "Cursor")->GetPropType()->GetName(), "TCursor");

  TColorHolder bad(nullptr);
  EXPECT_THROW(ReadComponentFromText("object Holder: TColorHolder\n  Color = clNoSuch\nend\n", &bad), EReadError);
}

}  // namespace
