// The built-in look's classes, parts and states: shapes, colours and sizes of a blue,
// Luna-like style. Every state a part accepts is described here; the engine reads nothing else.

#include <algorithm>

#include "platform/windows/ThemeEngine.h"

namespace theme {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDisabledText = RGB(161, 161, 146);
constexpr COLORREF kDisabledBorder = RGB(201, 199, 186);
constexpr COLORREF kDisabledFace = RGB(245, 244, 234);
constexpr COLORREF kHotAccent = RGB(248, 179, 48);
constexpr COLORREF kDefaultAccent = RGB(105, 130, 238);
constexpr COLORREF kFrameBlue = RGB(127, 157, 185);  // edit, combo box and list frames
constexpr COLORREF kBoxBorder = RGB(28, 81, 128);    // check boxes, radio buttons, thumbs
constexpr COLORREF kCheckGreen = RGB(33, 161, 33);
constexpr COLORREF kTrack = RGB(243, 241, 236);
constexpr COLORREF kTabBorder = RGB(145, 155, 156);
constexpr COLORREF kTabAccent = RGB(255, 200, 60);
constexpr COLORREF kReadOnlyFace = RGB(235, 235, 228);
constexpr COLORREF kMarkGrey = RGB(172, 168, 153);

// The states of most parts: normal 1, hot 2, pressed 3, disabled 4 (0 means normal).
enum class TCommon { Normal, Hot, Pressed, Disabled };
TCommon Common(int state) { return TCommon(std::clamp(state, 1, 4) - 1); }

// The blue buttons of combo boxes, scroll bars and spin controls.
struct TBlue {
  COLORREF Border, Top, Bottom, Glyph;
};
TBlue Blue(TCommon s) {
  switch (s) {
    case TCommon::Hot: return {RGB(185, 205, 250), RGB(240, 246, 255), RGB(205, 222, 254), RGB(77, 97, 133)};
    case TCommon::Pressed: return {RGB(110, 140, 220), RGB(164, 189, 246), RGB(131, 160, 232), RGB(77, 97, 133)};
    case TCommon::Disabled: return {RGB(216, 215, 205), RGB(244, 243, 238), RGB(233, 232, 225), kDisabledBorder};
    case TCommon::Normal: break;
  }
  return {RGB(164, 185, 239), RGB(225, 234, 254), RGB(187, 207, 250), RGB(77, 97, 133)};
}

TPartLook BlueButton(TCommon s, TGlyph glyph, COLORREF behind) {
  const TBlue b = Blue(s);
  return {.Shape = TShape::Round,
          .Radius = 2,
          .Border = b.Border,
          .FillTop = b.Top,
          .FillBottom = b.Bottom,
          .Behind = behind,
          .Glyph = glyph,
          .GlyphColor = b.Glyph};
}

TPartLook Flat(TShape shape, COLORREF border, COLORREF fill, COLORREF text = CLR_NONE) {
  return {.Shape = shape, .Border = border, .FillTop = fill, .FillBottom = fill, .Text = text};
}

TPartLook Ring(TPartLook look, COLORREF accent) {
  look.AccentAt = TAccentPlace::Ring;
  look.AccentWidth = 2;
  look.Accent = accent;
  return look;
}

// ---- Button ------------------------------------------------------------------------------------
TPartLook PushButton(int state) {
  TPartLook l{.Shape = TShape::Round,
              .Radius = 2,
              .Border = RGB(0, 60, 116),
              .FillTop = kWhite,
              .FillBottom = RGB(226, 223, 214),
              .Text = kBlack};
  switch (state) {
    case PBS_HOT: return Ring(l, kHotAccent);
    case PBS_DEFAULTED: return Ring(l, kDefaultAccent);
    case PBS_PRESSED: l.FillTop = RGB(209, 204, 193), l.FillBottom = RGB(239, 238, 234); break;
    case PBS_DISABLED:
      l.Border = kDisabledBorder;
      l.FillTop = l.FillBottom = kDisabledFace;
      l.Text = kDisabledText;
      break;
  }
  return l;
}

// Check boxes and radio buttons: states come in runs of four (normal, hot, pressed, disabled)
// per mark.
TPartLook MarkBox(TShape shape, int state, TGlyph mark) {
  TPartLook l{.Shape = shape,
              .Border = kBoxBorder,
              .FillTop = RGB(220, 220, 215),
              .FillBottom = kWhite,
              .Glyph = mark,
              .GlyphColor = kCheckGreen,
              .Text = kBlack};
  switch (Common((std::max(state, 1) - 1) % 4 + 1)) {
    case TCommon::Hot: return Ring(l, kHotAccent);
    case TCommon::Pressed: l.FillTop = RGB(176, 176, 167), l.FillBottom = RGB(227, 226, 218); break;
    case TCommon::Disabled:
      l.Border = l.GlyphColor = kDisabledBorder;
      l.FillTop = l.FillBottom = kWhite;
      l.Text = kDisabledText;
      break;
    case TCommon::Normal: break;
  }
  return l;
}

TPartLook CheckBox(int state) {
  const TGlyph marks[] = {TGlyph::None, TGlyph::Check, TGlyph::Mixed};
  return MarkBox(TShape::Rect, state, marks[std::clamp((state - 1) / 4, 0, 2)]);
}

TPartLook RadioButton(int state) {
  return MarkBox(TShape::Circle, state, state >= RBS_CHECKEDNORMAL ? TGlyph::Dot : TGlyph::None);
}

TPartLook GroupBox(int state) {
  return {.Shape = TShape::Round,
          .Radius = 2,
          .Border = RGB(208, 208, 191),
          .Text = state == GBS_DISABLED ? kDisabledText : RGB(0, 70, 213)};
}

// ---- ComboBox, Edit ----------------------------------------------------------------------------
TPartLook DropDownButton(int state) {
  TPartLook l = BlueButton(Common(state), TGlyph::ArrowDown, CLR_NONE);
  l.Shape = TShape::Rect;  // it sits inside the combo box's frame: no outline of its own
  l.Border = CLR_NONE;
  return l;
}

TPartLook EditText(int state) {
  switch (state) {
    case ETS_DISABLED: return Flat(TShape::Rect, kDisabledBorder, kReadOnlyFace, kDisabledText);
    case ETS_READONLY: return Flat(TShape::Rect, kFrameBlue, kReadOnlyFace, kBlack);
    default: return Flat(TShape::Rect, kFrameBlue, kWhite, kBlack);
  }
}

// ---- Header ------------------------------------------------------------------------------------
TPartLook HeaderItem(int state, bool separator) {
  TPartLook l = Flat(TShape::Rect, CLR_NONE, RGB(235, 234, 219), kBlack);
  l.AccentAt = TAccentPlace::Bottom;
  l.AccentWidth = 3;
  l.Accent = RGB(214, 210, 194);
  if (separator) l.RightLine = RGB(199, 197, 178);
  if (state == HIS_HOT) l.FillTop = l.FillBottom = RGB(250, 248, 243), l.Accent = RGB(248, 169, 0);
  if (state == HIS_PRESSED) l.FillTop = l.FillBottom = RGB(222, 223, 216), l.Accent = CLR_NONE;
  return l;
}

TPartLook SortArrow(int state) {
  return {.Shape = TShape::None,
          .Glyph = state == HSAS_SORTEDDOWN ? TGlyph::SortDown : TGlyph::SortUp,
          .GlyphColor = kMarkGrey};
}

// ---- ScrollBar, Spin ---------------------------------------------------------------------------
TPartLook ArrowButton(int state) {
  const TGlyph arrows[] = {TGlyph::ArrowUp, TGlyph::ArrowDown, TGlyph::ArrowLeft, TGlyph::ArrowRight};
  const int s = std::max(state, 1) - 1;
  return BlueButton(Common(s % 4 + 1), arrows[s / 4], kTrack);
}

TPartLook Thumb(int state) { return BlueButton(Common(state), TGlyph::None, kTrack); }

TPartLook Track(int state) {
  return Flat(TShape::Rect, CLR_NONE, Common(state) == TCommon::Pressed ? RGB(220, 218, 210) : kTrack);
}

TPartLook Gripper(TGlyph lines) { return {.Shape = TShape::None, .Glyph = lines, .GlyphColor = RGB(140, 176, 248)}; }

TPartLook SizeBox(int state) {
  return {.Shape = TShape::None,
          .Glyph = state == SZB_LEFTALIGN ? TGlyph::SizeDotsLeft : TGlyph::SizeDotsRight,
          .GlyphColor = kMarkGrey};
}

TPartLook Spin(int state, TGlyph arrow) { return BlueButton(Common(state), arrow, CLR_NONE); }

// ---- Tab ---------------------------------------------------------------------------------------
TPartLook TabItem(int state) {
  TPartLook l{.Shape = TShape::TopRound,
              .Radius = 2,
              .Border = kTabBorder,
              .FillTop = kWhite,
              .FillBottom = RGB(236, 235, 230),
              .AccentAt = TAccentPlace::Top,
              .AccentWidth = 2,
              .Text = kBlack};
  switch (state) {
    case TIS_HOT: l.Accent = kTabAccent; break;
    case TIS_SELECTED:
    case TIS_FOCUSED:
      l.FillTop = l.FillBottom = RGB(252, 252, 254);
      l.Accent = kTabAccent;
      break;
    case TIS_DISABLED: l.FillTop = l.FillBottom = kDisabledFace, l.Text = kDisabledText; break;
  }
  return l;
}

// ---- ToolBar -----------------------------------------------------------------------------------
TPartLook ToolButton(int state, TGlyph glyph) {
  const COLORREF darkBorder = RGB(157, 157, 146);
  TPartLook l{.Shape = TShape::Round,
              .Radius = 2,
              .Border = darkBorder,
              .FillTop = kWhite,
              .FillBottom = RGB(240, 240, 234),
              .Glyph = glyph,
              .GlyphColor = kBlack,
              .Text = kBlack};
  switch (state) {
    case TS_HOT: l.Border = RGB(206, 206, 195); break;
    case TS_PRESSED: l.FillTop = RGB(229, 228, 221), l.FillBottom = RGB(241, 241, 237); break;
    case TS_CHECKED: l.FillTop = RGB(252, 252, 251), l.FillBottom = RGB(242, 242, 238); break;
    case TS_HOTCHECKED: break;
    case TS_DISABLED:
      l = {.Shape = TShape::None, .Glyph = glyph, .GlyphColor = kDisabledBorder, .Text = kDisabledText};
      break;
    default: l = {.Shape = TShape::None, .Glyph = glyph, .GlyphColor = kBlack, .Text = kBlack};
  }
  return l;
}

TPartLook Separator(TGlyph line) { return {.Shape = TShape::None, .Glyph = line, .GlyphColor = RGB(197, 194, 184)}; }

// ---- TreeView ----------------------------------------------------------------------------------
TPartLook TreeGlyph(int state) {
  return {.Shape = TShape::Rect,
          .Border = RGB(120, 152, 181),
          .FillTop = kWhite,
          .FillBottom = RGB(212, 212, 204),
          .Glyph = state == GLPS_OPENED ? TGlyph::Minus : TGlyph::Plus,
          .GlyphColor = kBlack};
}

// ---- Window ------------------------------------------------------------------------------------
TPartLook Caption(int state) {
  const bool active = state <= CS_ACTIVE;
  return {.Shape = TShape::TopRound,
          .Radius = 3,
          .FillTop = active ? RGB(9, 91, 235) : RGB(157, 185, 235),
          .FillBottom = active ? RGB(0, 61, 194) : RGB(122, 150, 223),
          .Text = active ? kWhite : RGB(216, 228, 248)};
}

TPartLook WindowFrame(int state) {
  return Flat(TShape::Rect, CLR_NONE, state <= FS_ACTIVE ? RGB(0, 61, 194) : RGB(122, 150, 223));
}

TPartLook CaptionButton(int state, TGlyph glyph, bool close) {
  TPartLook l{.Shape = TShape::Round, .Radius = 2, .Border = kWhite, .Glyph = glyph, .GlyphColor = kWhite};
  auto fill = [&](COLORREF top, COLORREF bottom) { l.FillTop = top, l.FillBottom = bottom; };
  switch (Common(state)) {
    case TCommon::Normal:
      close ? fill(RGB(227, 92, 59), RGB(196, 56, 26)) : fill(RGB(60, 130, 250), RGB(22, 84, 222));
      break;
    case TCommon::Hot:
      close ? fill(RGB(245, 133, 98), RGB(219, 83, 48)) : fill(RGB(100, 160, 255), RGB(50, 110, 240));
      break;
    case TCommon::Pressed:
      close ? fill(RGB(172, 46, 18), RGB(206, 76, 47)) : fill(RGB(10, 60, 190), RGB(40, 90, 215));
      break;
    case TCommon::Disabled:
      fill(RGB(160, 178, 232), RGB(140, 160, 225));
      l.GlyphColor = RGB(200, 210, 240);
      break;
  }
  return l;
}

// ---- ListView ----------------------------------------------------------------------------------
TPartLook ListItem(int state) {
  switch (state) {
    case LIS_HOT: return Flat(TShape::Rect, CLR_NONE, RGB(232, 240, 254), kBlack);
    case LIS_SELECTED: return Flat(TShape::Rect, CLR_NONE, RGB(49, 106, 197), kWhite);
    case LIS_DISABLED: return Flat(TShape::Rect, CLR_NONE, kWhite, kDisabledText);
    case LIS_SELECTEDNOTFOCUS: return Flat(TShape::Rect, CLR_NONE, RGB(236, 233, 216), kBlack);
    default: return Flat(TShape::Rect, CLR_NONE, kWhite, kBlack);
  }
}

TPartLook ListFrame(int) { return Flat(TShape::Rect, kFrameBlue, kWhite, kBlack); }

// ---- ExplorerBar -------------------------------------------------------------------------------
TPartLook GroupHead(bool special) {
  return {.Shape = TShape::TopRound,
          .Radius = 3,
          .FillTop = special ? RGB(0, 73, 181) : kWhite,
          .FillBottom = special ? RGB(40, 91, 197) : RGB(198, 211, 247),
          .Text = special ? kWhite : RGB(33, 93, 198)};
}

TPartLook GroupButton(int state, bool special, TGlyph chevrons) {
  const COLORREF light = special ? RGB(40, 91, 197) : kWhite;
  const COLORREF dark = special ? RGB(0, 73, 181) : RGB(214, 223, 247);
  const bool pressed = state == EBNGC_PRESSED;
  COLORREF glyph = special ? kWhite : RGB(33, 93, 198);
  if (state == EBNGC_HOT) glyph = special ? RGB(198, 211, 247) : RGB(66, 142, 255);
  return {.Shape = TShape::Circle,
          .Border = special ? kWhite : RGB(177, 193, 236),
          .FillTop = pressed ? dark : light,
          .FillBottom = pressed ? light : dark,
          .Glyph = chevrons,
          .GlyphColor = glyph};
}

// ---- TrackBar ----------------------------------------------------------------------------------
TPartLook TrackBarTrack(int) { return Flat(TShape::Rect, RGB(157, 156, 153), RGB(242, 241, 236), kBlack); }

TPartLook TrackBarThumb(int state) {
  TPartLook l{.Shape = TShape::Round,
              .Radius = 2,
              .Border = kBoxBorder,
              .FillTop = kWhite,
              .FillBottom = RGB(236, 235, 230),
              .AccentAt = TAccentPlace::Bottom,
              .AccentWidth = 3,
              .Accent = kCheckGreen};
  switch (state) {
    case TUS_HOT: l.Accent = kHotAccent; break;
    case TUS_PRESSED: l.FillTop = RGB(226, 223, 214), l.FillBottom = kWhite; break;
    case TUS_DISABLED:
      l.Border = kDisabledBorder;
      l.FillTop = l.FillBottom = kDisabledFace;
      l.Accent = CLR_NONE;
      break;
  }
  return l;
}

// ---- Metrics -----------------------------------------------------------------------------------
MARGINS Margins(int left, int top, int right, int bottom) { return {left, right, top, bottom}; }
MARGINS Margins(int all) { return Margins(all, all, all, all); }

// A part that stretches over its rectangle; it is smallest when only its margins fit.
TPartMetrics Stretch(SIZE trueSize, MARGINS content) {
  const SIZE least{content.cxLeftWidth + content.cxRightWidth, content.cyTopHeight + content.cyBottomHeight};
  return {trueSize, least, content, false};
}
TPartMetrics Fixed(SIZE size) { return {size, size, Margins(0), true}; }

}  // namespace

const std::vector<TClassDef>& LookClasses() {
  static const std::vector<TClassDef> classes = {
      {"Button",
       {{BP_PUSHBUTTON, 5, Stretch({6, 6}, Margins(3)), PushButton},
        {BP_RADIOBUTTON, 8, Fixed({13, 13}), RadioButton},
        {BP_CHECKBOX, 12, Fixed({13, 13}), CheckBox},
        {BP_GROUPBOX, 2, Stretch({4, 4}, Margins(2)), GroupBox}},
       {}},
      {"ComboBox",
       {{CP_DROPDOWNBUTTON, 4, Stretch({16, 16}, Margins(1)), DropDownButton}},
       {{TMT_BORDERCOLOR, kFrameBlue}, {TMT_BORDERCOLORHINT, kFrameBlue}}},
      {"Edit", {{EP_EDITTEXT, 7, Stretch({4, 4}, Margins(2)), EditText}}, {}},
      {"Header",
       {{HP_HEADERITEM, 3, Stretch({3, 4}, Margins(1, 1, 2, 3)), [](int s) { return HeaderItem(s, true); }},
        {HP_HEADERITEMLEFT, 3, Stretch({3, 4}, Margins(1, 1, 2, 3)), [](int s) { return HeaderItem(s, true); }},
        {HP_HEADERITEMRIGHT, 3, Stretch({3, 4}, Margins(1, 1, 2, 3)), [](int s) { return HeaderItem(s, false); }},
        {HP_HEADERSORTARROW, 2, Fixed({9, 5}), SortArrow}},
       {}},
      {"ScrollBar",
       {{SBP_ARROWBTN, 16, Stretch({16, 16}, Margins(1)), ArrowButton},
        {SBP_THUMBBTNHORZ, 4, Stretch({16, 16}, Margins(2)), Thumb},
        {SBP_THUMBBTNVERT, 4, Stretch({16, 16}, Margins(2)), Thumb},
        {SBP_LOWERTRACKHORZ, 4, Stretch({16, 16}, Margins(0)), Track},
        {SBP_UPPERTRACKHORZ, 4, Stretch({16, 16}, Margins(0)), Track},
        {SBP_LOWERTRACKVERT, 4, Stretch({16, 16}, Margins(0)), Track},
        {SBP_UPPERTRACKVERT, 4, Stretch({16, 16}, Margins(0)), Track},
        {SBP_GRIPPERHORZ, 4, Fixed({8, 8}), [](int) { return Gripper(TGlyph::GripLinesHorz); }},
        {SBP_GRIPPERVERT, 4, Fixed({8, 8}), [](int) { return Gripper(TGlyph::GripLinesVert); }},
        {SBP_SIZEBOX, 2, Fixed({13, 13}), SizeBox}},
       {}},
      {"Spin",
       {{SPNP_UP, 4, Stretch({16, 10}, Margins(1)), [](int s) { return Spin(s, TGlyph::ArrowUp); }},
        {SPNP_DOWN, 4, Stretch({16, 10}, Margins(1)), [](int s) { return Spin(s, TGlyph::ArrowDown); }},
        {SPNP_UPHORZ, 4, Stretch({10, 16}, Margins(1)), [](int s) { return Spin(s, TGlyph::ArrowRight); }},
        {SPNP_DOWNHORZ, 4, Stretch({10, 16}, Margins(1)), [](int s) { return Spin(s, TGlyph::ArrowLeft); }}},
       {}},
      {"Tab",
       {{TABP_TABITEM, 5, Stretch({6, 4}, Margins(3, 3, 3, 1)), TabItem},
        {TABP_TABITEMLEFTEDGE, 5, Stretch({6, 4}, Margins(3, 3, 3, 1)), TabItem},
        {TABP_TABITEMRIGHTEDGE, 5, Stretch({6, 4}, Margins(3, 3, 3, 1)), TabItem},
        {TABP_TABITEMBOTHEDGE, 5, Stretch({6, 4}, Margins(3, 3, 3, 1)), TabItem},
        {TABP_TOPTABITEM, 5, Stretch({6, 4}, Margins(3, 3, 3, 1)), TabItem},
        {TABP_TOPTABITEMLEFTEDGE, 5, Stretch({6, 4}, Margins(3, 3, 3, 1)), TabItem},
        {TABP_TOPTABITEMRIGHTEDGE, 5, Stretch({6, 4}, Margins(3, 3, 3, 1)), TabItem},
        {TABP_TOPTABITEMBOTHEDGE, 5, Stretch({6, 4}, Margins(3, 3, 3, 1)), TabItem},
        {TABP_PANE, 1, Stretch({2, 2}, Margins(1)),
         [](int) { return Flat(TShape::Rect, kTabBorder, RGB(252, 252, 254), kBlack); }},
        {TABP_BODY, 1, Stretch({1, 1}, Margins(0)),
         [](int) { return TPartLook{.FillTop = kWhite, .FillBottom = RGB(244, 243, 238), .Text = kBlack}; }}},
       {}},
      {"ToolBar",
       {{TP_BUTTON, 6, Stretch({6, 6}, Margins(3)), [](int s) { return ToolButton(s, TGlyph::None); }},
        {TP_DROPDOWNBUTTON, 6, Stretch({16, 6}, Margins(3, 3, 13, 3)),
         [](int s) { return ToolButton(s, TGlyph::DropArrow); }},
        {TP_SPLITBUTTON, 6, Stretch({6, 6}, Margins(3)), [](int s) { return ToolButton(s, TGlyph::None); }},
        {TP_SPLITBUTTONDROPDOWN, 6, Stretch({12, 6}, Margins(3)),
         [](int s) { return ToolButton(s, TGlyph::ArrowDown); }},
        {TP_SEPARATOR, 1, Stretch({6, 6}, Margins(0)), [](int) { return Separator(TGlyph::LineVert); }},
        {TP_SEPARATORVERT, 1, Stretch({6, 6}, Margins(0)), [](int) { return Separator(TGlyph::LineHorz); }}},
       {}},
      {"TreeView", {{TVP_GLYPH, 2, Fixed({9, 9}), TreeGlyph}}, {}},
      {"Window",
       {{WP_CAPTION, 3, Stretch({8, 19}, Margins(4, 1, 4, 1)), Caption},
        {WP_SMALLCAPTION, 3, Stretch({8, 16}, Margins(4, 1, 4, 1)), Caption},
        {WP_FRAMELEFT, 2, Stretch({4, 4}, Margins(0)), WindowFrame},
        {WP_FRAMERIGHT, 2, Stretch({4, 4}, Margins(0)), WindowFrame},
        {WP_FRAMEBOTTOM, 2, Stretch({4, 4}, Margins(0)), WindowFrame},
        {WP_MINBUTTON, 4, Stretch({21, 21}, Margins(0)), [](int s) { return CaptionButton(s, TGlyph::MinBar, false); }},
        {WP_MAXBUTTON, 4, Stretch({21, 21}, Margins(0)), [](int s) { return CaptionButton(s, TGlyph::MaxBox, false); }},
        {WP_CLOSEBUTTON, 4, Stretch({21, 21}, Margins(0)), [](int s) { return CaptionButton(s, TGlyph::Cross, true); }},
        {WP_SMALLCLOSEBUTTON, 4, Stretch({13, 13}, Margins(0)),
         [](int s) { return CaptionButton(s, TGlyph::Cross, true); }},
        {WP_RESTOREBUTTON, 4, Stretch({21, 21}, Margins(0)),
         [](int s) { return CaptionButton(s, TGlyph::Restore, false); }}},
       {}},
      {"ListView",
       {{LVP_LISTITEM, 5, Stretch({4, 1}, Margins(2, 0, 2, 0)), ListItem},
        {LVP_LISTGROUP, 1, Stretch({2, 2}, Margins(1)), ListFrame},
        {LVP_LISTDETAIL, 1, Stretch({2, 2}, Margins(1)), ListFrame},
        {LVP_LISTSORTEDDETAIL, 1, Stretch({2, 2}, Margins(1)), ListFrame},
        {LVP_EMPTYTEXT, 1, Stretch({2, 2}, Margins(1)), ListFrame}},
       {}},
      {"ExplorerBar",
       {{EBP_HEADERBACKGROUND, 1, Stretch({2, 2}, Margins(0)),
         [](int) { return TPartLook{.FillTop = RGB(123, 162, 231), .FillBottom = RGB(99, 117, 214)}; }},
        {EBP_NORMALGROUPBACKGROUND, 1, Stretch({2, 2}, Margins(1)),
         [](int) { return Flat(TShape::Rect, kWhite, RGB(214, 223, 247), kBlack); }},
        {EBP_NORMALGROUPCOLLAPSE, 3, Fixed({17, 17}), [](int s) { return GroupButton(s, false, TGlyph::ChevronsUp); }},
        {EBP_NORMALGROUPEXPAND, 3, Fixed({17, 17}), [](int s) { return GroupButton(s, false, TGlyph::ChevronsDown); }},
        {EBP_NORMALGROUPHEAD, 1, Stretch({16, 25}, Margins(8, 2, 8, 2)), [](int) { return GroupHead(false); }},
        {EBP_SPECIALGROUPBACKGROUND, 1, Stretch({2, 2}, Margins(1)),
         [](int) { return Flat(TShape::Rect, kWhite, RGB(239, 243, 255), kBlack); }},
        {EBP_SPECIALGROUPCOLLAPSE, 3, Fixed({17, 17}), [](int s) { return GroupButton(s, true, TGlyph::ChevronsUp); }},
        {EBP_SPECIALGROUPEXPAND, 3, Fixed({17, 17}), [](int s) { return GroupButton(s, true, TGlyph::ChevronsDown); }},
        {EBP_SPECIALGROUPHEAD, 1, Stretch({16, 25}, Margins(8, 2, 8, 2)), [](int) { return GroupHead(true); }}},
       {}},
      {"TrackBar",
       {{TKP_TRACK, 1, Stretch({4, 4}, Margins(1)), TrackBarTrack},
        {TKP_TRACKVERT, 1, Stretch({4, 4}, Margins(1)), TrackBarTrack},
        {TKP_THUMB, 5, Fixed({11, 21}), TrackBarThumb}},
       {}},
  };
  return classes;
}

const std::vector<std::pair<int, COLORREF>>& LookColors() {
  static const std::vector<std::pair<int, COLORREF>> colors = {
      {TMT_EDGELIGHTCOLOR, RGB(241, 239, 226)},  {TMT_EDGEHIGHLIGHTCOLOR, kWhite},
      {TMT_EDGESHADOWCOLOR, RGB(172, 168, 153)}, {TMT_EDGEDKSHADOWCOLOR, RGB(113, 111, 100)},
      {TMT_EDGEFILLCOLOR, RGB(236, 233, 216)},   {TMT_TEXTCOLOR, kBlack},
      {TMT_ACCENTCOLORHINT, RGB(49, 106, 197)}};
  return colors;
}

}  // namespace theme
