// The EDIT class: selection, editing keys, undo, clipboard, limits, notifications and layout.

#include <cstring>

#include "platform/testing/TestPixels.h"
#include "platform/windows/StdCtrls.h"
#include "tests/windows/WinFixture.h"

namespace {

class EditTest : public WinTest {
protected:
  HWND Parent = nullptr;

  HWND MakeEdit(DWORD style, const char* text = "", RECT r = {10, 10, 210, 31}) {
    if (!Parent) Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    return CreateWindowEx(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | style, r.Left, r.Top,
                          r.Right - r.Left, r.Bottom - r.Top, Parent, reinterpret_cast<HMENU>(intptr_t(7)), nullptr,
                          nullptr);
  }
  static void Key(int vk) {
    InjectKey(vk, true);
    InjectKey(vk, false);
    Pump();
  }
  static void Chord(int modifier, int vk) {
    InjectKey(modifier, true);
    Key(vk);
    InjectKey(modifier, false);
    Pump();
  }
  static void Type(const String& text) {
    InjectText(text);
    Pump();
  }
  static std::pair<int, int> Sel(HWND e) {
    DWORD a = 0, b = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {int(a), int(b)};
  }
  // The notification codes the edit sent its parent, in order.
  static std::vector<int> Notes(HWND ctl) {
    std::vector<int> out;
    for (const Logged& l : Log)
      if (l.Msg == WM_COMMAND && L(l.LParam) == ctl) out.push_back(HIWORD(l.WParam));
    return out;
  }
  static String Clipboard() {
    String text;
    OpenClipboard(nullptr);
    if (HANDLE mem = GetClipboardData(CF_UNICODETEXT)) {
      auto* p = static_cast<const char16_t*>(GlobalLock(mem));
      std::u16string units(p);
      GlobalUnlock(mem);
      for (char16_t c : units) text += char(c);  // the tests put ASCII there
    }
    CloseClipboard();
    return text;
  }
  static void PutClipboard(const std::u16string& text) {
    OpenClipboard(nullptr);
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
    std::memcpy(GlobalLock(mem), text.c_str(), (text.size() + 1) * 2);
    GlobalUnlock(mem);
    SetClipboardData(CF_UNICODETEXT, mem);
    CloseClipboard();
  }
  // Where a character is drawn, in screen coordinates (for clicking on it).
  static POINT ScreenPosOf(HWND e, int index) {
    LRESULT r = SendMessage(e, EM_POSFROMCHAR, WPARAM(index), 0);
    POINT p{GET_X_LPARAM(r), GET_Y_LPARAM(r) + 3};
    ClientToScreen(e, &p);
    return p;
  }
};

TEST_F(EditTest, SetSelHonoursItsSpecialValues) {
  struct Case {
    int Start, End;
    std::pair<int, int> Want;
  };
  const Case cases[] = {
      {0, -1, {0, 11}},    // everything
      {3, 7, {3, 7}},      //
      {7, 3, {3, 7}},      // reversed: the same range
      {20, 30, {11, 11}},  // clamped to the text
      {5, -5, {5, 11}},    // a negative end reaches the end
  };
  HWND e = MakeEdit(ES_AUTOHSCROLL, "Hello world");
  for (const Case& c : cases) {
    SendMessage(e, EM_SETSEL, WPARAM(c.Start), LPARAM(c.End));
    EXPECT_EQ(Sel(e), c.Want) << c.Start << "," << c.End;
  }
  // A start of -1 drops the selection and leaves the caret where it was (the end given last).
  SendMessage(e, EM_SETSEL, 2, 5);
  SendMessage(e, EM_SETSEL, WPARAM(-1), 0);
  EXPECT_EQ(Sel(e), std::make_pair(5, 5));
  SendMessage(e, EM_SETSEL, 7, 3);  // the caret is at 3: Shift+Right extends from there
  SetFocus(e);
  Chord(VK_SHIFT, VK_RIGHT);
  EXPECT_EQ(Sel(e), std::make_pair(4, 7));
  LRESULT packed = SendMessage(e, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(uintptr_t(packed)), 4);
  EXPECT_EQ(HIWORD(uintptr_t(packed)), 7);
}

TEST_F(EditTest, TypingUndoesAsOneStepAndUndoAgainRedoes) {
  HWND e = MakeEdit(ES_AUTOHSCROLL);
  SetFocus(e);
  Type("abc");
  Key(VK_BACK);
  Key(VK_BACK);
  EXPECT_EQ(GetWindowText(e), "a");
  EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
  Chord(VK_CONTROL, 'Z');  // the two deletions are one step
  EXPECT_EQ(GetWindowText(e), "abc");
  EXPECT_EQ(Sel(e), std::make_pair(3, 3));
  Chord(VK_CONTROL, 'Z');  // undoing the undo redoes
  EXPECT_EQ(GetWindowText(e), "a");
  // Moving the caret starts a new step.
  SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
  Type("bc");
  Key(VK_HOME);
  Type("x");
  EXPECT_EQ(GetWindowText(e), "xabc");
  SendMessage(e, EM_UNDO, 0, 0);
  EXPECT_EQ(GetWindowText(e), "abc");
}

TEST_F(EditTest, ReplaceSelUndoesOnlyWhenAsked) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "Hello world");
  SendMessage(e, EM_SETSEL, 6, 11);
  SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("there"));
  EXPECT_EQ(GetWindowText(e), "Hello there");
  EXPECT_EQ(Sel(e), std::make_pair(11, 11));
  EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
  EXPECT_TRUE(SendMessage(e, WM_UNDO, 0, 0));
  EXPECT_EQ(GetWindowText(e), "Hello world");
  SendMessage(e, EM_SETSEL, 0, 5);
  SendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("Goodbye"));
  EXPECT_EQ(GetWindowText(e), "Goodbye world");
  EXPECT_FALSE(SendMessage(e, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessage(e, EM_UNDO, 0, 0));
}

TEST_F(EditTest, ClipboardCutCopyPasteByMessageAndKeys) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "Hello world");
  SendMessage(e, EM_SETSEL, 6, 11);
  SendMessage(e, WM_CUT, 0, 0);
  EXPECT_EQ(GetWindowText(e), "Hello ");
  EXPECT_EQ(Clipboard(), "world");
  SendMessage(e, EM_SETSEL, 0, 0);
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(GetWindowText(e), "worldHello ");
  SetFocus(e);
  SendMessage(e, EM_SETSEL, 0, 5);
  Chord(VK_CONTROL, 'C');
  EXPECT_EQ(Clipboard(), "world");
  Key(VK_END);
  Chord(VK_SHIFT, VK_INSERT);
  EXPECT_EQ(GetWindowText(e), "worldHello world");
  SendMessage(e, EM_SETSEL, 0, 5);
  Chord(VK_SHIFT, VK_DELETE);
  EXPECT_EQ(GetWindowText(e), "Hello world");
  // A single line takes what comes before the first line break.
  PutClipboard(u"one\r\ntwo");
  SendMessage(e, EM_SETSEL, 0, -1);
  Chord(VK_CONTROL, 'V');
  EXPECT_EQ(GetWindowText(e), "one");
  SendMessage(e, EM_SETSEL, 0, -1);
  SendMessage(e, WM_CLEAR, 0, 0);
  EXPECT_EQ(GetWindowText(e), "");
}

// A window that subclasses the edit (a masked editor) sees every clipboard key as its message.
WNDPROC gEditProc;
std::vector<UINT> gClipboardMessages;
LRESULT ClipboardSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CUT || m == WM_COPY || m == WM_PASTE) gClipboardMessages.push_back(m);
  return CallWindowProc(gEditProc, h, m, w, l);
}

TEST_F(EditTest, ClipboardKeysSendTheirMessages) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "Hello");
  gEditProc = WNDPROC::FromLongPtr(SetWindowLongPtr(e, GWLP_WNDPROC, WNDPROC(ClipboardSpy).ToLongPtr()));
  gClipboardMessages.clear();
  SetFocus(e);
  SendMessage(e, EM_SETSEL, 0, 2);
  Chord(VK_CONTROL, 'C');
  Chord(VK_CONTROL, 'X');
  Chord(VK_CONTROL, 'V');
  Chord(VK_CONTROL, VK_INSERT);
  Chord(VK_SHIFT, VK_INSERT);
  SendMessage(e, EM_SETSEL, 0, 1);
  Chord(VK_SHIFT, VK_DELETE);
  EXPECT_EQ(gClipboardMessages, (std::vector<UINT>{WM_COPY, WM_CUT, WM_PASTE, WM_COPY, WM_PASTE, WM_CUT}));
  EXPECT_EQ(GetWindowText(e), "eHello") << "each message did its work";
  SetWindowLongPtr(e, GWLP_WNDPROC, gEditProc.ToLongPtr());
}

TEST_F(EditTest, PasswordShowsTheCharacterButAnswersTheText) {
  HWND secret = MakeEdit(ES_PASSWORD | ES_AUTOHSCROLL, "secret");
  HWND shown = MakeEdit(ES_AUTOHSCROLL, "******", {10, 40, 210, 61});
  EXPECT_EQ(GetWindowText(secret), "secret");
  EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
  // The password edit paints exactly what a plain edit showing the mask paints.
  auto render = [](HWND e) {
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(GetDC(nullptr), 200, 21);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessage(e, WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    TPixelBuffer px = GetBitmapPixels(bmp);
    std::vector<uint32_t> pixels(px.Bits, px.Bits + px.Stride * px.Height);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return pixels;
  };
  std::vector<uint32_t> a = render(secret), b = render(shown);
  EXPECT_EQ(a, b);
  EXPECT_NE(std::count(a.begin(), a.end(), a[0]), long(a.size()));  // something was drawn
  // The text never leaves through the clipboard.
  PutClipboard(u"before");
  SendMessage(secret, EM_SETSEL, 0, -1);
  SendMessage(secret, WM_COPY, 0, 0);
  SendMessage(secret, WM_CUT, 0, 0);
  EXPECT_EQ(Clipboard(), "before");
  EXPECT_EQ(GetWindowText(secret), "secret");
  SendMessage(secret, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_FALSE(GetWindowLongPtr(secret, GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), 0);
}

TEST_F(EditTest, LimitCutsInputAndSendsMaxText) {
  HWND e = MakeEdit(ES_AUTOHSCROLL);
  EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 30000);
  SendMessage(e, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 5);
  SetFocus(e);
  Log.clear();
  Type("abcdefg");
  EXPECT_EQ(GetWindowText(e), "abcde");
  auto notes = Notes(e);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), EN_MAXTEXT), 2);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), EN_CHANGE), 5);
  // Pasting is cut to fit.
  PutClipboard(u"12345");
  SendMessage(e, EM_SETSEL, 1, 3);
  Log.clear();
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(GetWindowText(e), "a12de");
  EXPECT_EQ(Notes(e), (std::vector<int>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));
  // Program text is not limited.
  SetWindowText(e, "a longer text");
  EXPECT_EQ(GetWindowText(e), "a longer text");
  SendMessage(e, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

// Program text set with WM_SETTEXT notifies the parent of a single-line edit only; a multi-line
// edit sends no EN_CHANGE (nor EN_UPDATE) for it.
TEST_F(EditTest, SetTextNotifiesOnlyForASingleLineEdit) {
  const struct {
    DWORD Style;
    std::vector<int> Notes;
  } kinds[] = {{ES_AUTOHSCROLL, {EN_UPDATE, EN_CHANGE}},
               {ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, {}},
               {ES_MULTILINE | WS_VSCROLL, {}},
               {ES_MULTILINE | ES_READONLY, {}}};
  for (const auto& kind : kinds) {
    HWND e = MakeEdit(kind.Style, "old", {10, 10, 210, 110});
    Log.clear();
    EXPECT_TRUE(SendMessage(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new\r\ntext")));
    EXPECT_EQ(GetWindowText(e), "new\r\ntext");
    EXPECT_EQ(Notes(e), kind.Notes) << std::hex << kind.Style;
    DestroyWindow(e);
  }
}

TEST_F(EditTest, NoAutoScrollKeepsTheTextWithinTheWidth) {
  HWND e = MakeEdit(0, "", {10, 10, 40, 31});
  SetFocus(e);
  Log.clear();
  Type("WWWWWWWWWWWW");
  int kept = GetWindowTextLength(e);
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 12);
  EXPECT_FALSE(Notes(e).empty());
  EXPECT_EQ(Notes(e).back(), EN_MAXTEXT);
}

TEST_F(EditTest, MarginsMoveTheFormattingRectangleAndTheText) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "abc");
  SendMessage(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(10, 20));
  LRESULT m = SendMessage(e, EM_GETMARGINS, 0, 0);
  EXPECT_EQ(LOWORD(uintptr_t(m)), 10);
  EXPECT_EQ(HIWORD(uintptr_t(m)), 20);
  RECT client{}, fmt{};
  GetClientRect(e, &client);
  SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fmt));
  EXPECT_EQ(fmt.Left, 10);
  EXPECT_EQ(fmt.Right, client.Right - 20);
  EXPECT_EQ(GET_X_LPARAM(SendMessage(e, EM_POSFROMCHAR, 0, 0)), 10);
  SendMessage(e, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(3, 0));
  EXPECT_EQ(GET_X_LPARAM(SendMessage(e, EM_POSFROMCHAR, 0, 0)), 3);
  EXPECT_EQ(HIWORD(uintptr_t(SendMessage(e, EM_GETMARGINS, 0, 0))), 20);  // untouched
  // The character at a point answers the same position back.
  LRESULT pos = SendMessage(e, EM_POSFROMCHAR, 2, 0);
  EXPECT_EQ(LOWORD(uintptr_t(SendMessage(e, EM_CHARFROMPOS, 0, pos))), 2);
}

// An edit narrowed below its margins (its form resized by the person) drops them: the text and
// the caret stay inside the window, whether the caret stands at the start or at the end of a
// line that scrolls.
TEST_F(EditTest, AnEditNarrowerThanItsMarginsKeepsTheCaretInside) {
  struct Case {
    DWORD Style;
    const char* Text;
  };
  for (Case c : {Case{0, ""}, Case{ES_CENTER, ""}, Case{ES_AUTOHSCROLL, "ab"}, Case{ES_AUTOHSCROLL | ES_RIGHT, "ab"}}) {
    for (int width : {1, 2, 3, 4, 6}) {
      HWND e = MakeEdit(c.Style, c.Text);
      SetFocus(e);
      SendMessage(e, EM_SETSEL, 2, 2);
      RECT frame{}, client{};
      GetWindowRect(e, &frame);
      GetClientRect(e, &client);
      const int edges = (frame.Right - frame.Left) - client.Right;
      MoveWindow(e, 10, 10, edges + width, 21, TRUE);
      Pump();
      GetClientRect(e, &client);
      ASSERT_EQ(client.Right, width);
      POINT caret{};
      GetCaretPos(&caret);
      EXPECT_GE(caret.X, 0) << "style " << c.Style << ", width " << width;
      EXPECT_LT(caret.X, width) << "style " << c.Style << ", width " << width;
      DestroyWindow(e);
    }
  }
}

// An edit whose text rectangle is just its font's height shows the descenders whole: the line is
// drawn from the rectangle's top with the font the edit was given.
TEST_F(EditTest, AnEditOfItsFontsHeightShowsTheDescenders) {
  LOGFONT lf;
  lf.lfHeight = -11;
  lf.lfFaceName = "MS Sans Serif";
  HFONT font = CreateFontIndirect(lf);
  const TEXTMETRIC tm = TextMetricsOf(font);
  HWND e = MakeEdit(ES_AUTOHSCROLL, "acemnx", {10, 10, 130, 14 + tm.tmHeight});
  SendMessage(e, WM_SETFONT, WPARAM(font), 1);
  RECT client{};
  GetClientRect(e, &client);
  ASSERT_EQ(client.Bottom, tm.tmHeight);
  const RECT below{0, tm.tmAscent, client.Right, tm.tmHeight};
  const int plain = WindowPixelsOtherThan(e, below, RGB(255, 255, 255));
  SetWindowText(e, "gjpqy_");
  EXPECT_GT(WindowPixelsOtherThan(e, below, RGB(255, 255, 255)), plain + 10);
  DestroyWindow(e);
  DeleteObject(font);
}

TEST_F(EditTest, ChangeIsSentInsideTheChangingMessageAfterTheDisplay) {
  HWND e = MakeEdit(ES_AUTOHSCROLL);
  struct Seen {
    int Code;
    String Text;
    bool PaintPending;
  };
  std::vector<Seen> seen;
  Handlers[Parent] = [&](UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_COMMAND && L(l) == e) {
      RECT r;
      seen.push_back({HIWORD(w), GetWindowText(e), GetUpdateRect(e, &r, FALSE) != 0});
    }
    return std::nullopt;
  };
  SetWindowText(e, "one");  // program text changes notify too
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Code, EN_UPDATE);
  EXPECT_EQ(seen[0].Text, "one");
  EXPECT_TRUE(seen[0].PaintPending);  // before the display
  EXPECT_EQ(seen[1].Code, EN_CHANGE);
  EXPECT_EQ(seen[1].Text, "one");
  EXPECT_FALSE(seen[1].PaintPending);  // after it
  EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
  SetFocus(e);
  seen.clear();
  InjectText("x");
  EXPECT_TRUE(seen.empty());  // nothing before the character message runs
  Pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].Code, EN_CHANGE);
  EXPECT_EQ(seen[1].Text, "xone");
  EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));
  SendMessage(e, EM_SETMODIFY, FALSE, 0);
  EXPECT_FALSE(SendMessage(e, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, ChineseAndSurrogateInputCountsUtf16Units) {
  HWND e = MakeEdit(ES_AUTOHSCROLL);
  SetFocus(e);
  Type("中文输入");
  EXPECT_EQ(GetWindowText(e), "中文输入");
  EXPECT_EQ(Sel(e), std::make_pair(4, 4));
  EXPECT_EQ(GetWindowTextLength(e), 12);  // bytes of UTF-8
  Type("\xF0\x9F\x98\x80");               // one character, two code units
  EXPECT_EQ(Sel(e), std::make_pair(6, 6));
  Key(VK_LEFT);
  EXPECT_EQ(Sel(e), std::make_pair(4, 4));  // never inside the pair
  Key(VK_END);
  Key(VK_BACK);
  EXPECT_EQ(GetWindowText(e), "中文输入");
  SendMessage(e, EM_SETSEL, 1, 3);
  Chord(VK_CONTROL, 'X');
  EXPECT_EQ(GetWindowText(e), "中入");
}

TEST_F(EditTest, WordMovesStopAtWordStarts) {
  struct Case {
    int From;
    int Vk;
    bool Shift;
    std::pair<int, int> Want;
  };
  const Case cases[] = {
      {0, VK_RIGHT, false, {4, 4}}, {4, VK_RIGHT, false, {9, 9}}, {9, VK_RIGHT, false, {14, 14}},
      {14, VK_LEFT, false, {9, 9}}, {9, VK_LEFT, false, {4, 4}},  {6, VK_LEFT, false, {4, 4}},
      {4, VK_LEFT, false, {0, 0}},  {0, VK_RIGHT, true, {0, 4}},  {14, VK_LEFT, true, {9, 14}},
  };
  HWND e = MakeEdit(ES_AUTOHSCROLL, "one two  three");
  SetFocus(e);
  for (const Case& c : cases) {
    SendMessage(e, EM_SETSEL, WPARAM(c.From), LPARAM(c.From));
    InjectKey(VK_CONTROL, true);
    if (c.Shift) InjectKey(VK_SHIFT, true);
    Key(c.Vk);
    if (c.Shift) InjectKey(VK_SHIFT, false);
    InjectKey(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(Sel(e), c.Want) << "from " << c.From;
  }
  // Ctrl+A is not select-all on the classic edit.
  SendMessage(e, EM_SETSEL, 2, 2);
  Chord(VK_CONTROL, 'A');
  EXPECT_EQ(Sel(e), std::make_pair(2, 2));
  EXPECT_EQ(GetWindowText(e), "one two  three");
}

TEST_F(EditTest, MouseClickShiftClickDragAndDoubleClick) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "alpha beta gamma");
  POINT p3 = ScreenPosOf(e, 3), p8 = ScreenPosOf(e, 8), p12 = ScreenPosOf(e, 12);
  InjectMouse(p3.X, p3.Y, TMouseAction::LeftDown);
  InjectMouse(p3.X, p3.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(Sel(e), std::make_pair(3, 3));
  POINT c8 = p8;
  ScreenToClient(e, &c8);
  Click(e, c8.X, c8.Y, TTestButton::Left, MK_SHIFT);  // Shift goes down before and up after
  EXPECT_EQ(Sel(e), std::make_pair(3, 8));
  Backend.AdvanceClock(1000);  // no double click
  InjectMouse(p12.X, p12.Y, TMouseAction::LeftDown);
  InjectMouse(p8.X, p8.Y, TMouseAction::Move);
  InjectMouse(p8.X, p8.Y, TMouseAction::LeftUp);
  Pump();
  EXPECT_EQ(Sel(e), std::make_pair(8, 12));
  Backend.AdvanceClock(1000);
  for (int i = 0; i < 2; ++i) {
    InjectMouse(p8.X, p8.Y, TMouseAction::LeftDown);
    InjectMouse(p8.X, p8.Y, TMouseAction::LeftUp);
  }
  Pump();
  EXPECT_EQ(Sel(e), std::make_pair(6, 10));  // "beta"
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EditTest, MultiLineLinesAndVerticalKeys) {
  HWND e = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL, "abcd\r\nsecond line\r\n\r\nabcd",
                    {10, 10, 210, 110});
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
  struct Case {
    int Line, Index, Length;
  };
  const Case lines[] = {{0, 0, 4}, {1, 6, 11}, {2, 19, 0}, {3, 21, 4}};
  for (const Case& c : lines) {
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, WPARAM(c.Line), 0), c.Index);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, WPARAM(c.Index), 0), c.Length);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, WPARAM(c.Index), 0), c.Line);
  }
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 4, 0), -1);
  char buf[32]{};
  WORD size = sizeof buf;
  std::memcpy(buf, &size, sizeof size);
  EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf)), 11);
  EXPECT_EQ(String(buf, 11), "second line");
  SetFocus(e);
  SendMessage(e, EM_SETSEL, 3, 3);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, WPARAM(-1), 0), 1);
  Key(VK_DOWN);
  EXPECT_EQ(Sel(e), std::make_pair(19, 19));  // the empty line
  Key(VK_DOWN);
  EXPECT_EQ(Sel(e), std::make_pair(24, 24));  // back to the column where possible
  Key(VK_RETURN);
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 5);
  EXPECT_EQ(GetWindowText(e), "abcd\r\nsecond line\r\n\r\nabc\r\nd");
  EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0),
            LRESULT(DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS));
}

TEST_F(EditTest, WordWrapBreaksAfterBlanksAndScrolls) {
  HWND e = MakeEdit(ES_MULTILINE, "", {10, 10, 80, 60});
  SetWindowText(e, "aaaa bbbb cccc dddd eeee ffff gggg hhhh");
  LRESULT lines = SendMessage(e, EM_GETLINECOUNT, 0, 0);
  EXPECT_GT(lines, 2);
  String text = GetWindowText(e);
  for (int i = 1; i < lines; ++i) {
    LRESULT start = SendMessage(e, EM_LINEINDEX, WPARAM(i), 0);
    EXPECT_EQ(text[size_t(start) - 1], ' ') << "line " << i;  // wrapped after a blank
  }
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_EQ(HIWORD(uintptr_t(SendMessage(e, EM_SCROLL, SB_LINEDOWN, 0))), TRUE);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  SendMessage(e, EM_LINESCROLL, 0, -5);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessage(e, EM_SETSEL, WPARAM(-1), 0);
  SendMessage(e, EM_SETSEL, 38, 38);
  SendMessage(e, EM_SCROLLCARET, 0, 0);
  EXPECT_GT(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditTest, StylesFilterWhatIsTyped) {
  HWND number = MakeEdit(ES_NUMBER | ES_AUTOHSCROLL);
  SetFocus(number);
  size_t beeps = BeepLog().size();
  Type("1a2");
  EXPECT_EQ(GetWindowText(number), "12");
  EXPECT_EQ(BeepLog().size(), beeps + 1);
  HWND upper = MakeEdit(ES_UPPERCASE | ES_AUTOHSCROLL, "", {10, 40, 210, 61});
  SetFocus(upper);
  Type("abc");
  EXPECT_EQ(GetWindowText(upper), "ABC");
  HWND ro = MakeEdit(ES_READONLY | ES_AUTOHSCROLL, "fixed", {10, 70, 210, 91});
  SetFocus(ro);
  Type("x");
  Key(VK_BACK);
  EXPECT_EQ(GetWindowText(ro), "fixed");
  SendMessage(ro, EM_SETREADONLY, FALSE, 0);
  Type("x");
  EXPECT_EQ(GetWindowText(ro), "xfixed");
  EXPECT_EQ(SendMessage(ro, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS));
}

TEST_F(EditTest, TheContextMenuOffersTheEditingCommands) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "Hello world");
  SetFocus(e);
  SendMessage(e, EM_SETSEL, 2, 2);
  // A right click asks for the menu through the default window procedure; the menu's own loop
  // reads the key queued behind the click: "Select &All".
  POINT p{50, 8};
  ClientToScreen(e, &p);
  InjectMouse(p.X, p.Y, TMouseAction::Move);
  InjectMouse(p.X, p.Y, TMouseAction::RightDown);
  InjectMouse(p.X, p.Y, TMouseAction::RightUp);
  InjectKey('A', true);
  InjectKey('A', false);
  Pump();
  EXPECT_EQ(Sel(e), std::make_pair(0, 11));
  // So does the menu key, at the caret: "&Delete".
  InjectKey(VK_APPS, true);
  InjectKey(VK_APPS, false);
  InjectKey('D', true);
  InjectKey('D', false);
  Pump();
  EXPECT_EQ(GetWindowText(e), "");
  EXPECT_TRUE(SendMessage(e, EM_CANUNDO, 0, 0));
}

TEST_F(EditTest, FocusNotifiesAndShowsTheCaretAtTheInsertionPoint) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, "abc");
  HWND other = MakeEdit(ES_AUTOHSCROLL, "", {10, 40, 210, 61});
  Log.clear();
  SetFocus(e);
  SendMessage(e, EM_SETSEL, 2, 2);
  POINT caret{};
  GetCaretPos(&caret);
  EXPECT_EQ(caret.X, GET_X_LPARAM(SendMessage(e, EM_POSFROMCHAR, 2, 0)));
  SetFocus(other);
  EXPECT_EQ(Notes(e), (std::vector<int>{EN_SETFOCUS, EN_KILLFOCUS}));
  LOGFONT large;
  large.lfHeight = -20;
  HFONT font = CreateFontIndirect(large);
  SendMessage(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(e, WM_GETFONT, 0, 0)), font);
  DestroyWindow(e);
  DeleteObject(font);
}

// A parent whose class has a cursor answers WM_SETCURSOR for its children by default, with the
// cursor of the child under the mouse.
TEST_F(EditTest, TheTextCursorShowsOverAnEditOnAParentWithACursorOfItsOwn) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "ArrowParent";
  RegisterClass(wc);
  Parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400}, 0, "ArrowParent");
  HWND e = MakeEdit(0, "text");
  SetCursor(nullptr);
  SendMessage(e, WM_SETCURSOR, WPARAM(e), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_IBEAM));
  SendMessage(Parent, WM_SETCURSOR, WPARAM(Parent), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

// A selection dragged past the end of the text goes on selecting while the button is held; an
// edit that leaves the screen under the drag (itself or the window it lies in hidden) lets go as
// on a release: it selects no further and gives the capture back, and the next drag selects again.
TEST_F(EditTest, ADragPastTheEndThatLeavesTheScreenLetsGo) {
  for (bool windowHidden : {false, true}) {
    HWND e = MakeEdit(ES_AUTOHSCROLL, "the quick brown fox jumps over the lazy dog and runs far away from it");
    HWND hidden = windowHidden ? Parent : e;
    auto pass = [this](DWORD ms) {
      for (DWORD t = 0; t < ms; t += 10) {
        Backend.AdvanceClock(10);
        Pump();
      }
    };
    RECT c{};
    GetClientRect(e, &c);
    MouseDown(e, 2, 5);
    MoveMouse(e, c.Right + 10, 5);
    pass(300);
    std::pair<int, int> held = Sel(e);
    ShowWindow(hidden, SW_HIDE);
    pass(1000);
    EXPECT_EQ(Sel(e), held) << windowHidden;
    EXPECT_NE(GetCapture(), e) << windowHidden;
    MouseUp(e, c.Right + 10, 5);
    ShowWindow(hidden, SW_SHOW);
    Pump();
    SendMessage(e, EM_SETSEL, 0, 0);
    MouseDown(e, 2, 5);
    MoveMouse(e, c.Right + 10, 5);
    pass(300);
    EXPECT_EQ(Sel(e), held) << windowHidden;
    MouseUp(e, c.Right + 10, 5);
    DestroyWindow(e);
  }
}

}  // namespace
