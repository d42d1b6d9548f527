// Visual styles: which classes open, the pinned sizes, margins and colours of the built-in look,
// what its parts paint in each state, the switch and its broadcast, per-window opt-out, the
// parent background and a pluggable engine. Saves theme-parts.png (every part in every state)
// among the tests' screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "platform/testing/TestPixels.h"

#include "platform/windows/ThemeEngine.h"
#include "platform/windows/UxTheme.h"
#include "tests/Screenshots.h"
#include "tests/windows/WinFixture.h"

namespace {

constexpr HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT kNullPointer = static_cast<HRESULT>(0x80004003u);
constexpr COLORREF kMagenta = RGB(255, 0, 255);  // never used by the look: "not painted"

// A memory DC filled with a background colour.
class Canvas : public TMemoryDC {
public:
  Canvas(int w, int h, COLORREF background = kMagenta) : TMemoryDC(w, h), w_(w), h_(h) {
    RECT all{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(background);
    FillRect(GetHandle(), &all, b);
    DeleteObject(b);
  }
  std::vector<COLORREF> All() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) out.push_back(GetPixelColor(x, y));
    return out;
  }

private:
  int w_, h_;
};

// An open theme, closed at the end of the scope.
class Theme {
public:
  explicit Theme(const char16_t* classes, HWND hwnd = nullptr) : h_(OpenThemeData(hwnd, classes)) {}
  ~Theme() {
    if (h_) CloseThemeData(h_);
  }
  HTHEME operator*() const { return h_; }

private:
  HTHEME h_;
};

bool Near(COLORREF a, COLORREF b, int tolerance = 2) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

COLORREF Color(HTHEME t, int part, int state, int prop) {
  COLORREF c = CLR_INVALID;
  EXPECT_EQ(GetThemeColor(t, part, state, prop, &c), S_OK) << part << "/" << state << " " << prop;
  return c;
}

std::vector<COLORREF> Paint(const char16_t* cls, int part, int state, RECT r, int w, int h) {
  Theme t(cls);
  Canvas c(w, h);
  EXPECT_EQ(DrawThemeBackground(*t, c.GetHandle(), part, state, &r, nullptr), S_OK);
  return c.All();
}

class ThemeTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    EnableTheming(TRUE);
    SetThemeEngine(nullptr);
    Log.clear();
  }
  void TearDown() override {
    EnableTheming(TRUE);
    SetThemeEngine(nullptr);
    WinTest::TearDown();
  }
};

// ---- Opening ----------------------------------------------------------------------------------

TEST_F(ThemeTest, EveryClassTheControlsUseOpensAndOthersDoNot) {
  for (const char16_t* cls :
       {u"Button", u"ComboBox", u"Edit", u"ExplorerBar", u"Header", u"ListView", u"ScrollBar", u"Spin", u"Tab",
        u"ToolBar", u"TrackBar", u"TreeView", u"Window", u"button", u"Nothing;Edit", u" Nothing ; TREEVIEW "}) {
    Theme t(cls);
    EXPECT_NE(*t, nullptr) << WideToUtf8(cls);
  }
  for (const char16_t* cls : {u"Clock", u"Menu", u"Page", u"Progress", u"Rebar", u"StartPanel", u"Status", u"TaskBand",
                              u"TaskBar", u"ToolTip", u"TrayNotify", u"", u";", u"Explorer::TreeView"}) {
    Theme t(cls);
    EXPECT_EQ(*t, nullptr) << WideToUtf8(cls);
  }
  EXPECT_EQ(OpenThemeData(nullptr, nullptr), nullptr);
}

TEST_F(ThemeTest, HandlesAreDistinctAndCloseOnce) {
  HTHEME a = OpenThemeData(nullptr, u"Button");
  HTHEME b = OpenThemeData(nullptr, u"Button");
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(CloseThemeData(a), S_OK);
  EXPECT_EQ(CloseThemeData(a), E_HANDLE);
  RECT r{0, 0, 10, 10};
  Canvas c(10, 10);
  EXPECT_EQ(DrawThemeBackground(a, c.GetHandle(), BP_PUSHBUTTON, PBS_NORMAL, &r, nullptr), E_HANDLE);
  COLORREF color;
  EXPECT_EQ(GetThemeColor(a, BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR, &color), E_HANDLE);
  EXPECT_FALSE(IsThemeBackgroundPartiallyTransparent(a, BP_PUSHBUTTON, PBS_NORMAL));
  EXPECT_EQ(DrawThemeBackground(b, c.GetHandle(), BP_PUSHBUTTON, PBS_NORMAL, &r, nullptr), S_OK);
  EXPECT_EQ(CloseThemeData(b), S_OK);
}

// ---- Sizes, margins, regions, transparency ------------------------------------------------------

TEST_F(ThemeTest, PartSizesArePinned) {
  struct Case {
    const char16_t* cls;
    int part, state;
    THEMESIZE kind;
    SIZE expected;
  } cases[] = {
      {u"Button", BP_CHECKBOX, CBS_CHECKEDNORMAL, TS_TRUE, {13, 13}},
      {u"Button", BP_CHECKBOX, CBS_UNCHECKEDNORMAL, TS_MIN, {13, 13}},
      {u"Button", BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL, TS_TRUE, {13, 13}},
      {u"Button", BP_PUSHBUTTON, PBS_NORMAL, TS_MIN, {6, 6}},
      {u"TreeView", TVP_GLYPH, GLPS_OPENED, TS_TRUE, {9, 9}},
      {u"ScrollBar", SBP_ARROWBTN, ABS_UPNORMAL, TS_TRUE, {16, 16}},
      {u"ScrollBar", SBP_GRIPPERHORZ, 1, TS_MIN, {8, 8}},
      {u"ScrollBar", SBP_GRIPPERVERT, 1, TS_TRUE, {8, 8}},
      {u"ScrollBar", SBP_SIZEBOX, SZB_RIGHTALIGN, TS_TRUE, {13, 13}},
      {u"Spin", SPNP_UP, UPS_NORMAL, TS_TRUE, {16, 10}},
      {u"Spin", SPNP_DOWNHORZ, DNHZS_NORMAL, TS_TRUE, {10, 16}},
      {u"ComboBox", CP_DROPDOWNBUTTON, CBXS_NORMAL, TS_TRUE, {16, 16}},
      {u"Window", WP_SMALLCLOSEBUTTON, CBS_NORMAL, TS_TRUE, {13, 13}},
      {u"Window", WP_CLOSEBUTTON, CBS_NORMAL, TS_TRUE, {21, 21}},
      {u"ExplorerBar", EBP_NORMALGROUPEXPAND, EBNGE_NORMAL, TS_TRUE, {17, 17}},
      {u"Header", HP_HEADERSORTARROW, HSAS_SORTEDUP, TS_TRUE, {9, 5}},
      {u"TrackBar", TKP_THUMB, TUS_NORMAL, TS_TRUE, {11, 21}},
  };
  for (const Case& c : cases) {
    Theme t(c.cls);
    SIZE s{-1, -1};
    EXPECT_EQ(GetThemePartSize(*t, nullptr, c.part, c.state, nullptr, c.kind, &s), S_OK);
    EXPECT_EQ(s, c.expected) << WideToUtf8(c.cls) << " part " << c.part;
  }
  // The scroll arrows are as wide as the system's scroll bars.
  Theme scroll(u"ScrollBar");
  SIZE arrow;
  GetThemePartSize(*scroll, nullptr, SBP_ARROWBTN, 0, nullptr, TS_TRUE, &arrow);
  EXPECT_EQ(arrow.cx, GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(ThemeTest, DrawSizeFollowsTheRectangle) {
  Theme button(u"Button");
  struct Case {
    int part;
    RECT r;
    SIZE expected;
  } cases[] = {
      {BP_CHECKBOX, {0, 0, 20, 20}, {13, 13}},    // fixed: its true size
      {BP_CHECKBOX, {0, 0, 9, 11}, {9, 9}},       // shrunk, still square
      {BP_PUSHBUTTON, {5, 5, 80, 28}, {75, 23}},  // stretched over the rectangle
  };
  for (const Case& c : cases) {
    SIZE s;
    EXPECT_EQ(GetThemePartSize(*button, nullptr, c.part, 1, &c.r, TS_DRAW, &s), S_OK);
    EXPECT_EQ(s, c.expected) << c.part;
  }
  SIZE s;
  EXPECT_EQ(GetThemePartSize(*button, nullptr, BP_CHECKBOX, 1, nullptr, TS_DRAW, &s), S_OK);
  EXPECT_EQ(s, (SIZE{13, 13}));
  EXPECT_EQ(GetThemePartSize(*button, nullptr, 99, 1, nullptr, TS_TRUE, &s), kInvalidArg);
  EXPECT_EQ(GetThemePartSize(*button, nullptr, BP_CHECKBOX, 13, nullptr, TS_TRUE, &s), kInvalidArg);
  EXPECT_EQ(GetThemePartSize(*button, nullptr, BP_CHECKBOX, -1, nullptr, TS_TRUE, &s), kInvalidArg);
  EXPECT_EQ(GetThemePartSize(*button, nullptr, BP_CHECKBOX, 1, nullptr, TS_TRUE, nullptr), kNullPointer);
}

TEST_F(ThemeTest, ContentRectanglesAreInset) {
  struct Case {
    const char16_t* cls;
    int part, state;
    RECT expected;
  } cases[] = {
      {u"Button", BP_PUSHBUTTON, PBS_NORMAL, {3, 3, 97, 97}},
      {u"Edit", EP_EDITTEXT, ETS_NORMAL, {2, 2, 98, 98}},
      {u"Header", HP_HEADERITEM, HIS_NORMAL, {1, 1, 98, 97}},
      {u"ComboBox", CP_DROPDOWNBUTTON, CBXS_NORMAL, {1, 1, 99, 99}},
      {u"TrackBar", TKP_TRACK, TRS_NORMAL, {1, 1, 99, 99}},
      {u"Tab", TABP_PANE, 0, {1, 1, 99, 99}},
      {u"Tab", TABP_TABITEM, TIS_SELECTED, {3, 3, 97, 99}},
      {u"ListView", LVP_EMPTYTEXT, 0, {1, 1, 99, 99}},
  };
  const RECT bounds{0, 0, 100, 100};
  for (const Case& c : cases) {
    Theme t(c.cls);
    RECT content;
    EXPECT_EQ(GetThemeBackgroundContentRect(*t, nullptr, c.part, c.state, &bounds, &content), S_OK);
    EXPECT_EQ(content, c.expected) << WideToUtf8(c.cls);
    MARGINS m;
    EXPECT_EQ(GetThemeMargins(*t, nullptr, c.part, c.state, TMT_CONTENTMARGINS, nullptr, &m), S_OK);
    EXPECT_EQ(m, (MARGINS{content.Left, 100 - content.Right, content.Top, 100 - content.Bottom}));
    EXPECT_EQ(GetThemeMargins(*t, nullptr, c.part, c.state, TMT_SIZINGMARGINS, nullptr, &m), E_PROP_ID_UNSUPPORTED);
  }
}

TEST_F(ThemeTest, TransparencyAndRegionsFollowTheShapes) {
  struct Case {
    const char16_t* cls;
    int part, state;
    bool partial;
  } cases[] = {
      {u"Button", BP_PUSHBUTTON, PBS_NORMAL, true},
      {u"Button", BP_CHECKBOX, 1, false},
      {u"Button", BP_RADIOBUTTON, 1, true},
      {u"Button", BP_GROUPBOX, 1, true},
      {u"ComboBox", CP_DROPDOWNBUTTON, 1, false},
      {u"Edit", EP_EDITTEXT, 1, false},
      {u"ScrollBar", SBP_ARROWBTN, 1, false},
      {u"ListView", LVP_EMPTYTEXT, 0, false},
      {u"Window", WP_SMALLCLOSEBUTTON, 1, true},
      {u"Tab", TABP_TABITEM, 1, true},
      {u"Tab", TABP_PANE, 0, false},
      {u"ToolBar", TP_BUTTON, TS_NORMAL, true},
      {u"ExplorerBar", EBP_NORMALGROUPEXPAND, 1, true},
      {u"TreeView", TVP_GLYPH, 1, false},
  };
  for (const Case& c : cases) {
    Theme t(c.cls);
    EXPECT_EQ(bool(IsThemeBackgroundPartiallyTransparent(*t, c.part, c.state)), c.partial)
        << WideToUtf8(c.cls) << " " << c.part;
  }
  Theme explorer(u"ExplorerBar");
  const RECT box{10, 10, 27, 27};
  HRGN rgn = nullptr;
  ASSERT_EQ(GetThemeBackgroundRegion(*explorer, nullptr, EBP_NORMALGROUPEXPAND, 1, &box, &rgn), S_OK);
  EXPECT_TRUE(PtInRegion(rgn, 18, 18));
  EXPECT_FALSE(PtInRegion(rgn, 10, 10));  // the round button leaves its corners
  EXPECT_FALSE(PtInRegion(rgn, 5, 18));
  DeleteObject(rgn);
  Theme edit(u"Edit");
  ASSERT_EQ(GetThemeBackgroundRegion(*edit, nullptr, EP_EDITTEXT, 1, &box, &rgn), S_OK);
  RECT extent;
  GetRgnBox(rgn, &extent);
  EXPECT_EQ(extent, box);
  DeleteObject(rgn);
}

// A caption's region asked again, at another place, after regions of many other sizes, is the
// painted caption's shape there: what the form's frame cuts its corners by follows every size.
TEST_F(ThemeTest, ARegionAskedAgainIsTheShapePaintedThere) {
  Theme window(u"Window");
  auto regionAt = [&](const RECT& r) {
    HRGN rgn = nullptr;
    EXPECT_EQ(GetThemeBackgroundRegion(*window, nullptr, WP_CAPTION, CS_ACTIVE, &r, &rgn), S_OK);
    return rgn;
  };
  auto expectPainted = [&](HRGN rgn, const RECT& r, int w, int h) {
    Canvas canvas(w, h);
    ASSERT_EQ(DrawThemeBackground(*window, canvas.GetHandle(), WP_CAPTION, CS_ACTIVE, &r, nullptr), S_OK);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(bool(PtInRegion(rgn, x, y)), canvas.GetPixelColor(x, y) != kMagenta) << x << "," << y;
  };
  const RECT first{0, 0, 120, 26}, there{7, 5, 127, 31};
  HRGN before = regionAt(first);
  expectPainted(before, first, 130, 34);
  for (int w = 60; w < 100; ++w) DeleteObject(regionAt(RECT{0, 0, w, 26}));
  HRGN again = regionAt(there);
  expectPainted(again, there, 130, 34);
  OffsetRgn(before, 7, 5);
  EXPECT_TRUE(EqualRgn(before, again));
  DeleteObject(before);
  DeleteObject(again);
}

// A form described with no width still asks for its caption's region: a caption of no width, or
// of no height, covers nothing.
TEST_F(ThemeTest, ACaptionOfNoWidthOrHeightHasAnEmptyRegion) {
  Theme window(u"Window");
  for (const RECT& r : {RECT{0, 0, 0, 26}, RECT{5, 5, 5, 31}, RECT{0, 0, 120, 0}, RECT{0, 0, 0, 0}}) {
    HRGN rgn = nullptr;
    ASSERT_EQ(GetThemeBackgroundRegion(*window, nullptr, WP_CAPTION, CS_ACTIVE, &r, &rgn), S_OK);
    RECT extent;
    EXPECT_EQ(GetRgnBox(rgn, &extent), NULLREGION) << r.Left << "," << r.Top << "-" << r.Right << "," << r.Bottom;
    DeleteObject(rgn);
  }
}

// ---- Colours ----------------------------------------------------------------------------------

TEST_F(ThemeTest, ColoursTheControlsReadAreAnswered) {
  struct Case {
    const char16_t* cls;
    int part, state, prop;
    COLORREF expected;
  } cases[] = {
      {u"ComboBox", CP_DROPDOWNBUTTON, CBXS_NORMAL, TMT_BORDERCOLOR, RGB(127, 157, 185)},
      {u"Edit", EP_EDITTEXT, ETS_NORMAL, TMT_BORDERCOLOR, RGB(127, 157, 185)},
      {u"Edit", EP_EDITTEXT, ETS_NORMAL, TMT_FILLCOLOR, RGB(255, 255, 255)},
      {u"Edit", EP_EDITTEXT, ETS_DISABLED, TMT_FILLCOLOR, RGB(235, 235, 228)},
      {u"Edit", EP_EDITTEXT, ETS_DISABLED, TMT_TEXTCOLOR, RGB(161, 161, 146)},
      {u"Button", BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR, RGB(0, 0, 0)},
      {u"Button", BP_PUSHBUTTON, PBS_DISABLED, TMT_TEXTCOLOR, RGB(161, 161, 146)},
      {u"Button", BP_PUSHBUTTON, PBS_NORMAL, TMT_BORDERCOLOR, RGB(0, 60, 116)},
      {u"Button", BP_PUSHBUTTON, PBS_NORMAL, TMT_GRADIENTCOLOR1, RGB(255, 255, 255)},
      {u"Button", BP_PUSHBUTTON, PBS_NORMAL, TMT_GRADIENTCOLOR2, RGB(226, 223, 214)},
      {u"Button", BP_PUSHBUTTON, PBS_HOT, TMT_ACCENTCOLORHINT, RGB(248, 179, 48)},
      {u"TrackBar", TKP_TRACK, TRS_NORMAL, TMT_TEXTCOLOR, RGB(0, 0, 0)},
      {u"Edit", 0, 0, TMT_EDGEHIGHLIGHTCOLOR, RGB(255, 255, 255)},
      {u"Edit", 0, 0, TMT_EDGESHADOWCOLOR, RGB(172, 168, 153)},
      {u"Tab", TABP_TABITEM, TIS_SELECTED, TMT_FILLCOLOR, RGB(252, 252, 254)},
      {u"ListView", LVP_LISTITEM, LIS_SELECTED, TMT_TEXTCOLOR, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    Theme t(c.cls);
    EXPECT_EQ(Color(*t, c.part, c.state, c.prop), c.expected)
        << WideToUtf8(c.cls) << " " << c.part << "/" << c.state << " " << c.prop;
  }
  Theme button(u"Button");
  // The hints are the colours themselves.
  EXPECT_EQ(Color(*button, BP_PUSHBUTTON, PBS_PRESSED, TMT_FILLCOLORHINT),
            Color(*button, BP_PUSHBUTTON, PBS_PRESSED, TMT_FILLCOLOR));
  COLORREF c = 12345;
  EXPECT_EQ(GetThemeColor(*button, BP_PUSHBUTTON, PBS_NORMAL, TMT_COLOR, &c), E_PROP_ID_UNSUPPORTED);
  EXPECT_EQ(GetThemeColor(*button, BP_PUSHBUTTON, PBS_NORMAL, TMT_GRADIENTCOLOR3, &c), E_PROP_ID_UNSUPPORTED);
  EXPECT_EQ(c, 12345u);  // untouched on failure
  EXPECT_EQ(GetThemeColor(*button, 42, 1, TMT_TEXTCOLOR, &c), kInvalidArg);
}

// ---- Painting ---------------------------------------------------------------------------------

// Every part in every state: it paints, its answered face colour is what fills its middle row,
// and a part with a face paints exactly its background region.
TEST_F(ThemeTest, EveryPartPaintsItsRegionInItsColours) {
  for (const theme::TClassDef& cls : theme::LookClasses()) {
    const WideString name = Utf8ToWide(cls.Name);
    Theme t(name.c_str());
    ASSERT_NE(*t, nullptr);
    for (const theme::TPartDef& part : cls.Parts)
      for (int state = 0; state <= part.MaxState; ++state) {
        SCOPED_TRACE(cls.Name + " part " + std::to_string(part.Part) + " state " + std::to_string(state));
        const RECT r{2, 3, 42, 33};
        Canvas canvas(44, 36);
        ASSERT_EQ(DrawThemeBackground(*t, canvas.GetHandle(), part.Part, state, &r, nullptr), S_OK);
        COLORREF fill;
        if (GetThemeColor(*t, part.Part, state, TMT_FILLCOLOR, &fill) != S_OK) continue;
        HRGN rgn = nullptr;
        ASSERT_EQ(GetThemeBackgroundRegion(*t, nullptr, part.Part, state, &r, &rgn), S_OK);
        int painted = 0;
        for (int y = 0; y < 36; ++y)
          for (int x = 0; x < 44; ++x) {
            const bool in = PtInRegion(rgn, x, y);
            painted += canvas.GetPixelColor(x, y) != kMagenta;
            EXPECT_EQ(canvas.GetPixelColor(x, y) != kMagenta, in) << x << "," << y;
          }
        DeleteObject(rgn);
        EXPECT_GT(painted, 0);
        // Somewhere on the middle row of the painted area the face shows its fill colour.
        RECT box;
        SIZE drawn;
        GetThemePartSize(*t, nullptr, part.Part, state, &r, TS_DRAW, &drawn);
        box.Left = r.Left + (r.GetWidth() - drawn.cx) / 2;
        box.Top = r.Top + (r.GetHeight() - drawn.cy) / 2;
        bool found = false;
        for (int x = box.Left; x < box.Left + drawn.cx && !found; ++x)
          found = Near(canvas.GetPixelColor(x, box.Top + drawn.cy / 2), fill, 4);
        EXPECT_TRUE(found);
      }
  }
}

// An opaque part (a header item) covers its whole rectangle with the same pixels on any
// background, and stays inside the clip; a part with clear corners lets the background show.
TEST_F(ThemeTest, OpaquePartsCoverTheirRectangleWithinTheClip) {
  Theme header(u"Header");
  const RECT r{0, 0, 40, 20};
  Canvas onMagenta(40, 20), onBlack(40, 20, RGB(0, 0, 0)), clipped(40, 20);
  for (Canvas* c : {&onMagenta, &onBlack})
    DrawThemeBackground(*header, c->GetHandle(), HP_HEADERITEM, HIS_NORMAL, &r, nullptr);
  EXPECT_EQ(onMagenta.All(), onBlack.All());
  IntersectClipRect(clipped.GetHandle(), 0, 0, 20, 20);
  DrawThemeBackground(*header, clipped.GetHandle(), HP_HEADERITEM, HIS_NORMAL, &r, nullptr);
  SelectClipRgn(clipped.GetHandle(), nullptr);
  EXPECT_EQ(clipped.GetPixelColor(19, 10), onMagenta.GetPixelColor(19, 10));
  EXPECT_EQ(clipped.GetPixelColor(20, 10), kMagenta);
}

// Looks are composed once per size and kept: drawn again, at another place, or composed anew
// once many other sizes pushed them out, they paint the same pixels; a partly transparent one
// still lets each target's own background through its corners.
TEST_F(ThemeTest, ALookDrawnAgainPaintsAsItDidTheFirstTime) {
  const RECT r{0, 0, 40, 20};
  const std::vector<COLORREF> first = Paint(u"Header", HP_HEADERITEM, HIS_NORMAL, r, 40, 20);
  EXPECT_EQ(Paint(u"Header", HP_HEADERITEM, HIS_NORMAL, r, 40, 20), first) << "kept";
  Theme header(u"Header");
  Canvas moved(60, 30);
  const RECT there{15, 7, 55, 27};
  DrawThemeBackground(*header, moved.GetHandle(), HP_HEADERITEM, HIS_NORMAL, &there, nullptr);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(moved.GetPixelColor(15 + x, 7 + y), first[size_t(y) * 40 + x]) << x << "," << y;
  EXPECT_EQ(moved.GetPixelColor(14, 7), kMagenta);
  for (int w = 1; w <= 100; ++w) Paint(u"Header", HP_HEADERITEM, HIS_NORMAL, RECT{0, 0, w, 21}, 100, 21);
  EXPECT_EQ(Paint(u"Header", HP_HEADERITEM, HIS_NORMAL, r, 40, 20), first) << "composed again";
  Theme button(u"Button");
  const RECT b{0, 0, 30, 20};
  Canvas onMagenta(30, 20), onBlack(30, 20, RGB(0, 0, 0));
  for (Canvas* c : {&onMagenta, &onBlack, &onMagenta})
    DrawThemeBackground(*button, c->GetHandle(), BP_PUSHBUTTON, PBS_NORMAL, &b, nullptr);
  EXPECT_EQ(onMagenta.GetPixelColor(0, 0), kMagenta);
  EXPECT_EQ(onBlack.GetPixelColor(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(onMagenta.GetPixelColor(15, 10), onBlack.GetPixelColor(15, 10)) << "the face covers both";
}

// A look is copied where it is opaque and blended where it is not, each pixel as one blend of
// the whole would give it: over black a pixel gives its own premultiplied colour, over white
// that plus what it lets through, and over any other background exactly the share it lets
// through of that; where it is clear the background shows unchanged. Rounded corners, rows
// clear inside and both in one run of rows are among the looks.
TEST_F(ThemeTest, EveryPixelOfALookBlendsAsOneBlendOfTheWholeWould) {
  const COLORREF kFace = RGB(40, 160, 220), kBorder = RGB(10, 40, 90);
  const theme::TPartLook looks[] = {
      {theme::TShape::Round, 3, kBorder, kFace, kFace},
      {theme::TShape::TopRound, 2, kBorder, kFace, RGB(200, 230, 250)},
      {theme::TShape::Circle, 0, kBorder, kFace, kFace},
      {theme::TShape::Rect, 0, kBorder, CLR_NONE, CLR_NONE},
      {theme::TShape::Round, 3, kBorder, CLR_NONE, CLR_NONE},
  };
  const RECT r{0, 0, 37, 21};
  for (size_t i = 0; i < std::size(looks); ++i) {
    Canvas black(37, 21, RGB(0, 0, 0)), white(37, 21, RGB(255, 255, 255)), other(37, 21, RGB(90, 200, 30));
    for (Canvas* c : {&black, &white, &other}) theme::PaintLook(c->GetHandle(), r, looks[i]);
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 37; ++x) {
        const COLORREF b = black.GetPixelColor(x, y), w = white.GetPixelColor(x, y), o = other.GetPixelColor(x, y);
        auto expected = [&](int shift, int m) {
          const int own = (b >> shift) & 0xFF, through = ((w >> shift) & 0xFF) - own;
          return own + (m * through + 127) / 255;
        };
        ASSERT_EQ(int(GetRValue(o)), expected(0, 90)) << i << ": " << x << "," << y;
        ASSERT_EQ(int(GetGValue(o)), expected(8, 200)) << i << ": " << x << "," << y;
        ASSERT_EQ(int(GetBValue(o)), expected(16, 30)) << i << ": " << x << "," << y;
      }
    // What lies outside a shape, and inside an outline without a face, shows the background.
    const POINT clear = looks[i].FillTop == CLR_NONE ? POINT{18, 10} : POINT{0, 0};
    EXPECT_EQ(other.GetPixelColor(clear.X, clear.Y), RGB(90, 200, 30)) << i;
    EXPECT_EQ(black.GetPixelColor(18, 10) == white.GetPixelColor(18, 10), looks[i].FillTop != CLR_NONE)
        << i << ": a face covers its middle";
  }
}

TEST_F(ThemeTest, PushButtonPixelsByState) {
  Theme t(u"Button");
  const RECT r{0, 0, 75, 23};
  auto paint = [&](int state, Canvas& c) {
    EXPECT_EQ(DrawThemeBackground(*t, c.GetHandle(), BP_PUSHBUTTON, state, &r, nullptr), S_OK);
  };
  Canvas normal(75, 23), hot(75, 23), pressed(75, 23), disabled(75, 23), defaulted(75, 23);
  paint(PBS_NORMAL, normal), paint(PBS_HOT, hot), paint(PBS_PRESSED, pressed);
  paint(PBS_DISABLED, disabled), paint(PBS_DEFAULTED, defaulted);
  EXPECT_EQ(normal.GetPixelColor(0, 0), kMagenta);  // rounded corner left clear
  EXPECT_EQ(normal.GetPixelColor(37, 0), RGB(0, 60, 116));
  EXPECT_EQ(normal.GetPixelColor(0, 11), RGB(0, 60, 116));
  EXPECT_TRUE(Near(normal.GetPixelColor(37, 1), RGB(255, 255, 255), 3));  // the top of the face gradient
  EXPECT_EQ(hot.GetPixelColor(37, 1), RGB(248, 179, 48));                 // the hot ring
  EXPECT_EQ(hot.GetPixelColor(37, 2), RGB(248, 179, 48));
  EXPECT_EQ(defaulted.GetPixelColor(37, 1), RGB(105, 130, 238));
  EXPECT_TRUE(Near(pressed.GetPixelColor(37, 11), Color(*t, BP_PUSHBUTTON, PBS_PRESSED, TMT_FILLCOLOR)));
  EXPECT_EQ(disabled.GetPixelColor(37, 0), RGB(201, 199, 186));
  EXPECT_EQ(disabled.GetPixelColor(37, 11), RGB(245, 244, 234));
}

TEST_F(ThemeTest, StatesOfAPartLookDifferent) {
  struct Case {
    const char16_t* cls;
    int part;
    std::vector<int> states;
    RECT r;
  } cases[] = {
      {u"Button", BP_PUSHBUTTON, {1, 2, 3, 4, 5}, {0, 0, 40, 20}},
      {u"Button", BP_CHECKBOX, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 0, 13, 13}},
      {u"Button", BP_RADIOBUTTON, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 13, 13}},
      {u"ComboBox", CP_DROPDOWNBUTTON, {1, 2, 3, 4}, {0, 0, 16, 16}},
      {u"ScrollBar", SBP_ARROWBTN, {1, 2, 3, 4, 5, 9, 13}, {0, 0, 16, 16}},
      {u"ScrollBar", SBP_THUMBBTNVERT, {1, 2, 3, 4}, {0, 0, 16, 30}},
      {u"Spin", SPNP_UP, {1, 2, 3, 4}, {0, 0, 16, 10}},
      {u"Header", HP_HEADERITEM, {1, 2, 3}, {0, 0, 40, 20}},
      {u"Tab", TABP_TABITEM, {1, 2, 3, 4}, {0, 0, 40, 20}},
      {u"ToolBar", TP_BUTTON, {1, 2, 3, 5, 6}, {0, 0, 24, 22}},
      {u"TreeView", TVP_GLYPH, {1, 2}, {0, 0, 9, 9}},
      {u"Window", WP_CLOSEBUTTON, {1, 2, 3, 4}, {0, 0, 21, 21}},
      {u"ExplorerBar", EBP_NORMALGROUPEXPAND, {1, 2, 3}, {0, 0, 17, 17}},
      {u"TrackBar", TKP_THUMB, {1, 2, 3, 5}, {0, 0, 11, 21}},
  };
  for (const Case& c : cases) {
    std::set<std::vector<COLORREF>> looks;
    for (int s : c.states) looks.insert(Paint(c.cls, c.part, s, c.r, c.r.Right, c.r.Bottom));
    EXPECT_EQ(looks.size(), c.states.size()) << WideToUtf8(c.cls) << " part " << c.part;
  }
}

TEST_F(ThemeTest, GlyphsMarkTheirStates) {
  // A checked box shows the green mark, an unchecked one none.
  auto box = [](int state) { return Paint(u"Button", BP_CHECKBOX, state, {0, 0, 13, 13}, 13, 13); };
  auto count = [](const std::vector<COLORREF>& px, COLORREF c) { return std::count(px.begin(), px.end(), c); };
  EXPECT_EQ(count(box(CBS_CHECKEDNORMAL), RGB(33, 161, 33)), 21);  // the 7 x 7 tick
  EXPECT_EQ(count(box(CBS_UNCHECKEDNORMAL), RGB(33, 161, 33)), 0);
  // Tree glyphs: minus when opened, plus when closed.
  auto glyph = [](int state) { return Paint(u"TreeView", TVP_GLYPH, state, {0, 0, 9, 9}, 9, 9); };
  const std::vector<COLORREF> closed = glyph(GLPS_CLOSED), opened = glyph(GLPS_OPENED);
  EXPECT_EQ(closed[4 * 9 + 4], RGB(0, 0, 0));
  EXPECT_EQ(opened[4 * 9 + 4], RGB(0, 0, 0));
  EXPECT_EQ(closed[2 * 9 + 4], RGB(0, 0, 0));  // the vertical stroke
  EXPECT_NE(opened[2 * 9 + 4], RGB(0, 0, 0));
  EXPECT_EQ(count(closed, RGB(0, 0, 0)), 9);
  EXPECT_EQ(count(opened, RGB(0, 0, 0)), 5);
}

TEST_F(ThemeTest, ClipAndFixedPartsStayInPlace) {
  Theme t(u"Edit");
  Canvas c(20, 10);
  const RECT r{0, 0, 20, 10}, clip{0, 0, 10, 10};
  EXPECT_EQ(DrawThemeBackground(*t, c.GetHandle(), EP_EDITTEXT, ETS_NORMAL, &r, &clip), S_OK);
  EXPECT_EQ(c.GetPixelColor(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(c.GetPixelColor(15, 5), kMagenta);
  EXPECT_EQ(c.GetPixelColor(0, 5), RGB(127, 157, 185));
  // The clip does not stay on the DC.
  EXPECT_EQ(DrawThemeBackground(*t, c.GetHandle(), EP_EDITTEXT, ETS_NORMAL, &r, nullptr), S_OK);
  EXPECT_EQ(c.GetPixelColor(15, 5), RGB(255, 255, 255));
  // A check box in a larger cell is centred at its true size.
  Theme button(u"Button");
  Canvas cell(21, 21);
  const RECT all{0, 0, 21, 21};
  DrawThemeBackground(*button, cell.GetHandle(), BP_CHECKBOX, CBS_UNCHECKEDNORMAL, &all, nullptr);
  EXPECT_EQ(cell.GetPixelColor(3, 10), kMagenta);
  EXPECT_EQ(cell.GetPixelColor(4, 10), RGB(28, 81, 128));
  EXPECT_EQ(cell.GetPixelColor(16, 10), RGB(28, 81, 128));
  EXPECT_EQ(cell.GetPixelColor(17, 10), kMagenta);
}

TEST_F(ThemeTest, TextIsDrawnInThePartsTextColour) {
  Theme t(u"Button");
  const RECT r{0, 0, 60, 20};
  auto text = [&](int state, DWORD flags2) {
    Canvas c(60, 20, RGB(255, 255, 255));
    SetTextColor(c.GetHandle(), RGB(1, 2, 3));
    EXPECT_EQ(DrawThemeText(*t, c.GetHandle(), BP_PUSHBUTTON, state, u"MWM\u00e9x", -1,
                            DT_CENTER | DT_VCENTER | DT_SINGLELINE, flags2, &r),
              S_OK);
    EXPECT_EQ(GetTextColor(c.GetHandle()), RGB(1, 2, 3));  // the DC is left as it was
    return c.All();
  };
  auto has = [](const std::vector<COLORREF>& px, COLORREF c) { return std::find(px.begin(), px.end(), c) != px.end(); };
  EXPECT_TRUE(has(text(PBS_NORMAL, 0), RGB(0, 0, 0)));
  const std::vector<COLORREF> disabled = text(PBS_DISABLED, 0);
  EXPECT_TRUE(has(disabled, RGB(161, 161, 146)));
  EXPECT_FALSE(has(disabled, RGB(0, 0, 0)));
  EXPECT_TRUE(has(text(PBS_NORMAL, DTT_GRAYED), GetSysColor(COLOR_GRAYTEXT)));
  // A count takes only the first characters.
  Canvas none(60, 20, RGB(255, 255, 255));
  EXPECT_EQ(DrawThemeText(*t, none.GetHandle(), BP_PUSHBUTTON, 1, u"MWM", 0, 0, 0, &r), S_OK);
  EXPECT_FALSE(has(none.All(), RGB(0, 0, 0)));
}

TEST_F(ThemeTest, EdgesUseTheThemesEdgeColours) {
  Theme t(u"Edit");
  Canvas c(10, 10);
  RECT r{0, 0, 10, 10}, content{};
  // The footer frame: a raised inner edge on all four sides.
  EXPECT_EQ(DrawThemeEdge(*t, c.GetHandle(), 0, 0, &r, BDR_RAISEDINNER, BF_RECT | BF_ADJUST, &content), S_OK);
  EXPECT_EQ(content, (RECT{1, 1, 9, 9}));
  EXPECT_EQ(c.GetPixelColor(0, 5), RGB(255, 255, 255));
  EXPECT_EQ(c.GetPixelColor(5, 0), RGB(255, 255, 255));
  EXPECT_EQ(c.GetPixelColor(9, 5), RGB(172, 168, 153));
  EXPECT_EQ(c.GetPixelColor(5, 9), RGB(172, 168, 153));
  EXPECT_EQ(c.GetPixelColor(5, 5), kMagenta);
  Canvas sunken(10, 10);
  EXPECT_EQ(DrawThemeEdge(*t, sunken.GetHandle(), 0, 0, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE, nullptr), S_OK);
  EXPECT_EQ(sunken.GetPixelColor(0, 5), RGB(172, 168, 153));
  EXPECT_EQ(sunken.GetPixelColor(1, 5), RGB(113, 111, 100));
  EXPECT_EQ(sunken.GetPixelColor(9, 5), RGB(255, 255, 255));
  EXPECT_EQ(sunken.GetPixelColor(8, 5), RGB(241, 239, 226));
  EXPECT_EQ(sunken.GetPixelColor(5, 5), RGB(236, 233, 216));
  EXPECT_EQ(DrawThemeEdge(*t, c.GetHandle(), 0, 0, &r, EDGE_RAISED, BF_RECT | BF_DIAGONAL, nullptr), kInvalidArg);
}

// ---- Names, switch, opt-out, parent background, engines ---------------------------------------------

TEST_F(ThemeTest, CurrentThemeNameIsTheBlueScheme) {
  char16_t file[1024], color[1024], size[1024];
  ASSERT_EQ(GetCurrentThemeName(file, 1024, color, 1024, size, 1024), S_OK);
  EXPECT_EQ(WideString(file), u"Luna.msstyles");
  EXPECT_EQ(WideString(color), u"NormalColor");
  EXPECT_EQ(WideString(size), u"NormalSize");
  EXPECT_EQ(GetCurrentThemeName(nullptr, 0, color, 1024, nullptr, 0), S_OK);
  char16_t small[5] = {u'x'};
  EXPECT_EQ(GetCurrentThemeName(file, 1024, small, 5, size, 1024), E_NOT_SUFFICIENT_BUFFER);
  EXPECT_EQ(small[0], 0);
  EXPECT_EQ(file[0], 0);
  char16_t exact[12];  // "NormalColor" and its terminating zero
  EXPECT_EQ(GetCurrentThemeName(file, 1024, exact, 12, size, 1024), S_OK);
  EXPECT_EQ(WideString(exact), u"NormalColor");
}

TEST_F(ThemeTest, SwitchingOffClosesTheDoorAndTellsEveryWindow) {
  HWND top = Top();
  HWND child = Child(top, {10, 10, 50, 50});
  HWND grandchild = Child(child, {1, 1, 5, 5});
  HTHEME before = OpenThemeData(nullptr, u"Button");
  Log.clear();
  EXPECT_EQ(EnableTheming(FALSE), S_OK);
  EXPECT_FALSE(IsThemeActive());
  EXPECT_FALSE(IsAppThemed());
  EXPECT_EQ(OpenThemeData(nullptr, u"Button"), nullptr);
  char16_t name[64];
  EXPECT_EQ(GetCurrentThemeName(name, 64, nullptr, 0, nullptr, 0), E_PROP_ID_UNSUPPORTED);
  EXPECT_EQ(Pairs(Only({WM_THEMECHANGED})),
            (std::vector<std::pair<HWND, UINT>>{
                {top, WM_THEMECHANGED}, {child, WM_THEMECHANGED}, {grandchild, WM_THEMECHANGED}}));
  // A handle opened before stays usable until closed.
  Canvas c(10, 10);
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawThemeBackground(before, c.GetHandle(), BP_PUSHBUTTON, 1, &r, nullptr), S_OK);
  EXPECT_EQ(CloseThemeData(before), S_OK);
  Log.clear();
  EXPECT_EQ(EnableTheming(FALSE), S_OK);  // no change, no message
  EXPECT_TRUE(Only({WM_THEMECHANGED}).empty());
  EXPECT_EQ(EnableTheming(TRUE), S_OK);
  EXPECT_TRUE(IsThemeActive());
  EXPECT_EQ(Only({WM_THEMECHANGED}).size(), 3u);
  Theme again(u"Button");
  EXPECT_NE(*again, nullptr);
}

TEST_F(ThemeTest, AWindowThatOptsOutGetsNoTheme) {
  HWND top = Top();
  HWND plain = Child(top, {0, 0, 20, 20}, WS_CHILD | WS_VISIBLE, 0, 1);
  HWND classic = Child(top, {20, 0, 40, 20}, WS_CHILD | WS_VISIBLE, 0, 2);
  Log.clear();
  EXPECT_EQ(SetWindowTheme(classic, u"", u""), S_OK);
  EXPECT_EQ(Pairs(Only({WM_THEMECHANGED})), (std::vector<std::pair<HWND, UINT>>{{classic, WM_THEMECHANGED}}));
  EXPECT_EQ(OpenThemeData(classic, u"Button"), nullptr);
  Theme forPlain(u"Button", plain), forNone(u"Button"), forTop(u"Button", top);
  EXPECT_NE(*forPlain, nullptr);
  EXPECT_NE(*forNone, nullptr);
  EXPECT_NE(*forTop, nullptr);
  EXPECT_EQ(SetWindowTheme(classic, nullptr, nullptr), S_OK);
  Theme back(u"Button", classic);
  EXPECT_NE(*back, nullptr);
  EXPECT_EQ(SetWindowTheme(reinterpret_cast<HWND>(uintptr_t(0xDEAD0)), u"", u""), E_HANDLE);
}

TEST_F(ThemeTest, ParentBackgroundIsPaintedUnderTheChild) {
  HWND top = Top();
  HWND child = Child(top, {10, 20, 40, 50});
  std::vector<UINT> parentMessages;
  Handlers[top] = [&](UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_ERASEBKGND) parentMessages.push_back(m);
    if (m != WM_PRINTCLIENT) return std::nullopt;
    parentMessages.push_back(m);
    EXPECT_EQ(l, 4);  // PRF_CLIENT
    HDC dc = reinterpret_cast<HDC>(w);
    RECT all{0, 0, 200, 150};
    HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
    FillRect(dc, &all, red);
    DeleteObject(red);
    SetPixel(dc, 12, 23, RGB(0, 0, 200));  // parent coordinates
    return 0;
  };
  Canvas c(30, 30);
  const RECT part{0, 0, 20, 30};
  EXPECT_EQ(DrawThemeParentBackground(child, c.GetHandle(), &part), S_OK);
  EXPECT_EQ(parentMessages, (std::vector<UINT>{WM_ERASEBKGND, WM_PRINTCLIENT}));
  EXPECT_EQ(c.GetPixelColor(2, 3), RGB(0, 0, 200));  // the same spot in the child's coordinates
  EXPECT_EQ(c.GetPixelColor(10, 10), RGB(200, 0, 0));
  EXPECT_EQ(c.GetPixelColor(25, 10), kMagenta);  // outside the rectangle asked for
  POINT org;
  GetWindowOrgEx(c.GetHandle(), &org);
  EXPECT_EQ(org, (POINT{0, 0}));
  EXPECT_EQ(DrawThemeParentBackground(top, c.GetHandle(), nullptr), E_HANDLE);
}

class OneClassEngine : public TThemeEngine {
public:
  std::shared_ptr<const TThemeClass> OpenClass(const String& name) const override {
    return SameText(name, "Custom") ? DefaultThemeEngine()->OpenClass("Edit") : nullptr;
  }
  TThemeNames GetNames() const override { return {"Other.msstyles", "Plain", "Big"}; }
};

TEST_F(ThemeTest, AnotherEngineCanBePluggedIn) {
  HWND top = Top();
  Log.clear();
  SetThemeEngine(std::make_shared<OneClassEngine>());
  EXPECT_EQ(Pairs(Only({WM_THEMECHANGED})), (std::vector<std::pair<HWND, UINT>>{{top, WM_THEMECHANGED}}));
  EXPECT_EQ(OpenThemeData(nullptr, u"Button"), nullptr);
  Theme custom(u"Custom");
  EXPECT_NE(*custom, nullptr);
  char16_t color[16];
  EXPECT_EQ(GetCurrentThemeName(nullptr, 0, color, 16, nullptr, 0), S_OK);
  EXPECT_EQ(WideString(color), u"Plain");
  SetThemeEngine(nullptr);
  Theme button(u"Button");
  EXPECT_NE(*button, nullptr);
}

TEST(ThemeSwitchDeathTest, EnvironmentVariableStartsWithStylesOff) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("VELMORA_THEMES", "0", 1);
        std::exit(IsThemeActive() || OpenThemeData(nullptr, u"Button") ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- The sheet --------------------------------------------------------------------------------

TEST_F(ThemeTest, SheetOfEveryPartAndStateIsWritten) {
  const int labelWidth = 150, cellW = 46, cellH = 30, maxStates = 16;
  int rows = 0;
  for (const theme::TClassDef& cls : theme::LookClasses()) rows += int(cls.Parts.size());
  const int width = labelWidth + maxStates * cellW + 8, height = rows * cellH + 8;
  Canvas sheet(width, height, RGB(236, 233, 216));
  SetBkMode(sheet.GetHandle(), TRANSPARENT);
  int row = 0;
  for (const theme::TClassDef& cls : theme::LookClasses()) {
    const WideString name = Utf8ToWide(cls.Name);
    Theme t(name.c_str());
    for (const theme::TPartDef& part : cls.Parts) {
      const int y = 4 + row++ * cellH;
      RECT label{4, y, labelWidth, y + cellH};
      DrawText(sheet.GetHandle(), cls.Name + " " + std::to_string(part.Part), -1, &label, DT_SINGLELINE | DT_VCENTER);
      for (int state = 1; state <= part.MaxState; ++state) {
        const int x = labelWidth + (state - 1) * cellW;
        RECT cell{x + 3, y + 3, x + cellW - 3, y + cellH - 3};
        EXPECT_EQ(DrawThemeBackground(*t, sheet.GetHandle(), part.Part, state, &cell, nullptr), S_OK);
      }
    }
  }
  EXPECT_TRUE(MatchesReference(sheet.GetBitmap(), "theme-parts.png"));
}

}  // namespace
