// The EDIT class: single- and multi-line text editing with the platform's messages and
// notifications. The text is kept as UTF-16 so that every position the messages exchange counts
// UTF-16 code units, as on the platform; text crossing the message boundary is UTF-8.

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/windows/StdCtrlsInternal.h"

using namespace stdctl;

namespace {

constexpr int kDefaultLimit = 30000;
constexpr int kMaxLimit = 0x7FFFFFFE;

// Context-menu commands, numbered as the platform numbers them.
enum : UINT {
  kMenuUndo = 772,
  kMenuCut = 768,
  kMenuCopy = 769,
  kMenuPaste = 770,
  kMenuDelete = 771,
  kMenuSelectAll = 177
};

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || IsBreak(c); }

struct Line {
  int Start = 0;
  int Length = 0;       // without the line break
  int BreakLength = 0;  // the hard break that ends it (CR LF, CR or LF); 0 for a wrapped line
};

// The kinds of edits that merge into one undo step while they continue where the last one ended.
enum class Group { None, Typing, Deleting };

struct Snapshot {
  std::u16string Text;
  int Anchor = 0;
  int Caret = 0;
};

struct Edit {
  HWND Hwnd = nullptr;
  std::u16string Text;
  int Anchor = 0;  // the fixed end of the selection
  int Caret = 0;   // the moving end, where the caret shows
  bool Modified = false;
  int Limit = kDefaultLimit;
  char16_t Password = 0;
  int LeftMargin = 0, RightMargin = 0;
  HFONT Font = nullptr;
  int LineHeight = 13;
  RECT Format{};
  bool CustomRect = false;
  int FirstLine = 0;  // multi-line: the top visible line
  int XOffset = 0;    // pixels scrolled horizontally
  int GoalX = -1;     // Up/Down keep the column they started from
  std::vector<Line> Lines{Line{}};
  std::optional<Snapshot> Undo;
  Group UndoGroup = Group::None;
  int GroupEnd = -1;
  char16_t PendingHigh = 0;  // a high surrogate typed, waiting for its low half
  bool Focused = false;
  bool Selecting = false;
  POINT Mouse{};

  DWORD Style() const { return StyleOf(Hwnd); }
  bool Multi() const { return Style() & ES_MULTILINE; }
  int Length() const { return int(Text.size()); }
  int SelStart() const { return std::min(Anchor, Caret); }
  int SelEnd() const { return std::max(Anchor, Caret); }
  bool Wraps() const { return Multi() && !(Style() & (DWORD(ES_AUTOHSCROLL) | DWORD(WS_HSCROLL))); }
  bool Masked() const { return Password && !Multi(); }
  int VisibleLines() const { return std::max(1, (Format.Bottom - Format.Top) / LineHeight); }
};

TStates<Edit>& Edits() {
  static TStates<Edit> states;
  return states;
}

// ---- Measuring -------------------------------------------------------------------------------------
class TMeasure {
public:
  explicit TMeasure(const Edit& e) : e_(e), screen_(nullptr), font_(screen_.GetDC(), FontOrDefault(e.Font)) {}

  // x of every position start..start+len relative to the start (len + 1 values).
  std::vector<int> Extents(int start, int len) const { return ExtentsOn(screen_.GetDC(), e_, start, len); }

  static std::vector<int> ExtentsOn(HDC dc, const Edit& e, int start, int len) {
    std::vector<int> out(size_t(len) + 1, 0);
    if (len <= 0) return out;
    std::u16string shown =
        e.Masked() ? std::u16string(size_t(len), e.Password) : e.Text.substr(size_t(start), size_t(len));
    String utf8 = WideToUtf8(shown);
    std::vector<int> dx(shown.size() + 1, 0);
    SIZE size;
    GetTextExtentExPoint(dc, utf8, -1, 0, nullptr, dx.data(), &size);
    size_t cp = 0;
    for (int i = 0; i < len;) {
      bool pair = IsHighSurrogate(shown[size_t(i)]) && i + 1 < len && IsLowSurrogate(shown[size_t(i) + 1]);
      int x = dx[cp++];
      if (pair) out[size_t(i) + 1] = out[size_t(i)];
      i += pair ? 2 : 1;
      out[size_t(i)] = x;
    }
    return out;
  }

private:
  const Edit& e_;
  TWindowDC screen_;
  TSelectedObject font_;  // made after the DC, so undone before its release
};

String ShownText(const Edit& e, int start, int len) {
  if (e.Masked()) return WideToUtf8(std::u16string(size_t(len), e.Password));
  return WideToUtf8(std::u16string_view(e.Text).substr(size_t(start), size_t(len)));
}

// ---- Layout ----------------------------------------------------------------------------------------
// Margins that do not fit the window are left out: the text and the caret stay inside it.
void DefaultFormatRect(Edit& e) {
  RECT c = ClientRect(e.Hwnd);
  e.Format = c;
  if (c.Right - c.Left <= e.LeftMargin + e.RightMargin) return;
  e.Format.Left += e.LeftMargin;
  e.Format.Right -= e.RightMargin;
}

// Breaks one paragraph into lines no wider than the formatting rectangle, after blanks where
// possible.
void WrapParagraph(Edit& e, const TMeasure& m, int start, int len, int breakLength) {
  int width = e.Format.Right - e.Format.Left;
  std::vector<int> x = m.Extents(start, len);
  int pos = 0;
  while (x[size_t(len)] - x[size_t(pos)] > width && width > 0) {
    int fit = pos + 1;
    while (fit < len && x[size_t(fit) + 1] - x[size_t(pos)] <= width) ++fit;
    if (fit < len && IsLowSurrogate(e.Text[size_t(start + fit)])) --fit;
    int cut = fit;
    for (int i = fit; i > pos; --i)
      if (IsBlank(e.Text[size_t(start + i - 1)])) {
        cut = i;
        break;
      }
    // Blanks right after the cut stay on the line they end.
    while (cut < len && e.Text[size_t(start + cut)] == u' ') ++cut;
    if (cut >= len) break;
    e.Lines.push_back({start + pos, cut - pos, 0});
    pos = cut;
  }
  e.Lines.push_back({start + pos, len - pos, breakLength});
}

void Layout(Edit& e) {
  if (!e.CustomRect) DefaultFormatRect(e);
  e.Lines.clear();
  if (!e.Multi()) {
    e.Lines.push_back({0, e.Length(), 0});
    return;
  }
  TMeasure m(e);
  bool wrap = e.Wraps();
  int i = 0, n = e.Length();
  for (;;) {
    int j = i;
    while (j < n && !IsBreak(e.Text[size_t(j)])) ++j;
    int brk = j == n ? 0 : (e.Text[size_t(j)] == u'\r' && j + 1 < n && e.Text[size_t(j) + 1] == u'\n') ? 2 : 1;
    if (wrap)
      WrapParagraph(e, m, i, j - i, brk);
    else
      e.Lines.push_back({i, j - i, brk});
    if (j == n) break;
    i = j + brk;
  }
}

int LineOf(const Edit& e, int pos) {
  auto it = std::upper_bound(e.Lines.begin(), e.Lines.end(), pos, [](int p, const Line& l) { return p < l.Start; });
  return std::max(0, int(it - e.Lines.begin()) - 1);
}

int LineEnd(const Edit& e, int line) { return e.Lines[size_t(line)].Start + e.Lines[size_t(line)].Length; }

int LineWidth(const Edit& e, const TMeasure& m, int line) {
  const Line& l = e.Lines[size_t(line)];
  return m.Extents(l.Start, l.Length).back();
}

// The x where the line's text starts, before horizontal scrolling.
int LineLeft(const Edit& e, int width) {
  int room = e.Format.Right - e.Format.Left;
  DWORD align = e.Style() & (ES_CENTER | ES_RIGHT);
  if (width >= room || align == ES_LEFT) return e.Format.Left;
  return align == ES_RIGHT ? e.Format.Right - width : e.Format.Left + (room - width) / 2;
}

int LineTop(const Edit& e, int line) { return e.Format.Top + (line - e.FirstLine) * e.LineHeight; }

POINT PosOf(const Edit& e, const TMeasure& m, int pos) {
  int line = LineOf(e, pos);
  const Line& l = e.Lines[size_t(line)];
  std::vector<int> x = m.Extents(l.Start, l.Length);
  int at = std::clamp(pos - l.Start, 0, l.Length);
  return {LineLeft(e, x.back()) + x[size_t(at)] - e.XOffset, LineTop(e, line)};
}

int CharFromPoint(const Edit& e, const TMeasure& m, POINT p) {
  int line = e.Multi() ? std::clamp(e.FirstLine + (p.Y - e.Format.Top) / e.LineHeight - (p.Y < e.Format.Top ? 1 : 0), 0,
                                    int(e.Lines.size()) - 1)
                       : 0;
  const Line& l = e.Lines[size_t(line)];
  std::vector<int> x = m.Extents(l.Start, l.Length);
  int rel = p.X - LineLeft(e, x.back()) + e.XOffset;
  int best = 0;
  for (int i = 0; i <= l.Length; ++i) {
    if (i > 0 && i < l.Length && IsLowSurrogate(e.Text[size_t(l.Start + i)])) continue;
    if (std::abs(x[size_t(i)] - rel) < std::abs(x[size_t(best)] - rel)) best = i;
  }
  return l.Start + best;
}

// ---- Scrolling -------------------------------------------------------------------------------------
int MaxLineWidth(const Edit& e, const TMeasure& m) {
  int widest = 0;
  for (int i = 0; i < int(e.Lines.size()); ++i) widest = std::max(widest, LineWidth(e, m, i));
  return widest;
}

void UpdateScrollBars(Edit& e) {
  DWORD style = e.Style();
  if (!e.Multi()) return;
  if (style & WS_VSCROLL) {
    SCROLLINFO si;
    si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = int(e.Lines.size()) - 1 + e.VisibleLines() - 1;
    si.nPage = UINT(e.VisibleLines());
    si.nPos = e.FirstLine;
    SetScrollInfo(e.Hwnd, SB_VERT, &si, TRUE);
  }
  if (style & WS_HSCROLL) {
    TMeasure m(e);
    SCROLLINFO si;
    si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = MaxLineWidth(e, m) + (e.Format.Right - e.Format.Left) / 2;
    si.nPage = UINT(std::max(1, int(e.Format.Right - e.Format.Left)));
    si.nPos = e.XOffset;
    SetScrollInfo(e.Hwnd, SB_HORZ, &si, TRUE);
  }
}

void PlaceCaret(const Edit& e) {
  if (!e.Focused) return;
  TMeasure m(e);
  POINT p = PosOf(e, m, e.Caret);
  SetCaretPos(p.X, p.Y);
}

void Redraw(Edit& e) {
  UpdateScrollBars(e);
  InvalidateRect(e.Hwnd, nullptr, TRUE);
  PlaceCaret(e);
}

// Scrolls so that the caret shows; answers whether anything moved.
bool ScrollToCaret(Edit& e) {
  int oldFirst = e.FirstLine, oldX = e.XOffset;
  TMeasure m(e);
  int line = LineOf(e, e.Caret);
  if (e.Multi()) {
    if (line < e.FirstLine)
      e.FirstLine = line;
    else if (line >= e.FirstLine + e.VisibleLines())
      e.FirstLine = line - e.VisibleLines() + 1;
  }
  bool horizontal = e.Multi() ? !e.Wraps() : (e.Style() & ES_AUTOHSCROLL) != 0;
  if (horizontal) {
    int room = e.Format.Right - e.Format.Left;
    const Line& l = e.Lines[size_t(line)];
    std::vector<int> x = m.Extents(l.Start, l.Length);
    int at = LineLeft(e, x.back()) - e.Format.Left + x[size_t(e.Caret - l.Start)];
    if (at - e.XOffset < 0)
      e.XOffset = std::max(0, at - room / 3);
    else if (at - e.XOffset > room)
      e.XOffset = at - room * 2 / 3;
    // No empty room past the end of a single line.
    if (!e.Multi()) e.XOffset = std::clamp(e.XOffset, 0, std::max(0, x.back() - room + 1));
    e.XOffset = std::max(0, e.XOffset);
  } else {
    e.XOffset = 0;
  }
  return oldFirst != e.FirstLine || oldX != e.XOffset;
}

void ScrollLines(Edit& e, int lines) {
  int first = std::clamp(e.FirstLine + lines, 0, int(e.Lines.size()) - 1);
  if (first == e.FirstLine) return;
  e.FirstLine = first;
  Redraw(e);
}

void ScrollPixels(Edit& e, int dx) {
  int x = std::max(0, e.XOffset + dx);
  if (x == e.XOffset) return;
  e.XOffset = x;
  Redraw(e);
}

// ---- Selection ---------------------------------------------------------------------------------------
void SetSelection(Edit& e, int anchor, int caret) {
  anchor = std::clamp(anchor, 0, e.Length());
  caret = std::clamp(caret, 0, e.Length());
  bool changed = anchor != e.Anchor || caret != e.Caret;
  bool showed = e.Anchor != e.Caret, shows = anchor != caret;
  e.Anchor = anchor;
  e.Caret = caret;
  e.UndoGroup = Group::None;
  bool scrolled = ScrollToCaret(e);
  if (scrolled || (changed && (showed || shows)))
    Redraw(e);
  else
    PlaceCaret(e);
}

void MoveCaret(Edit& e, int pos, bool extend) { SetSelection(e, extend ? e.Anchor : pos, pos); }

int PrevChar(const Edit& e, int pos) {
  if (pos <= 0) return 0;
  --pos;
  if (pos > 0 && IsLowSurrogate(e.Text[size_t(pos)]) && IsHighSurrogate(e.Text[size_t(pos) - 1])) --pos;
  if (pos > 0 && e.Text[size_t(pos)] == u'\n' && e.Text[size_t(pos) - 1] == u'\r') --pos;
  return pos;
}

int NextChar(const Edit& e, int pos) {
  int n = e.Length();
  if (pos >= n) return n;
  if (e.Text[size_t(pos)] == u'\r' && pos + 1 < n && e.Text[size_t(pos) + 1] == u'\n') return pos + 2;
  if (IsHighSurrogate(e.Text[size_t(pos)]) && pos + 1 < n && IsLowSurrogate(e.Text[size_t(pos) + 1])) return pos + 2;
  return pos + 1;
}

// Word moves: Ctrl+Right goes to the start of the next word, Ctrl+Left to the start of this or
// the previous word; words are separated by blanks and line breaks.
int WordRight(const Edit& e, int pos) {
  int n = e.Length();
  while (pos < n && !IsBlank(e.Text[size_t(pos)])) ++pos;
  while (pos < n && IsBlank(e.Text[size_t(pos)])) ++pos;
  return pos;
}

int WordLeft(const Edit& e, int pos) {
  while (pos > 0 && IsBlank(e.Text[size_t(pos) - 1])) --pos;
  while (pos > 0 && !IsBlank(e.Text[size_t(pos) - 1])) --pos;
  return pos;
}

// The word (or run of blanks) under a position, for a double click.
std::pair<int, int> WordAt(const Edit& e, int pos) {
  int n = e.Length();
  if (n == 0) return {0, 0};
  int at = std::min(pos, n - 1);
  bool blank = IsBlank(e.Text[size_t(at)]);
  int from = at, to = at;
  while (from > 0 && IsBlank(e.Text[size_t(from) - 1]) == blank && !IsBreak(e.Text[size_t(from) - 1])) --from;
  while (to < n && IsBlank(e.Text[size_t(to)]) == blank && !IsBreak(e.Text[size_t(to)])) ++to;
  return {from, to};
}

// ---- Changing the text -------------------------------------------------------------------------------
std::u16string Cased(const Edit& e, std::u16string text) {
  DWORD style = e.Style();
  if (!(style & (ES_UPPERCASE | ES_LOWERCASE))) return text;
  String utf8 = WideToUtf8(text);
  return Utf8ToWide((style & ES_UPPERCASE) ? AnsiUpperCase(utf8) : AnsiLowerCase(utf8));
}

// ES_OEMCONVERT: text the user enters makes the round trip through the OEM code page (936 here),
// so that what the edit holds can be stored where only that code page fits; a character it
// cannot hold becomes '?'.
std::u16string OemConverted(const Edit& e, std::u16string text) {
  if (!(e.Style() & ES_OEMCONVERT)) return text;
  return Utf8ToWide(Ansi936ToUtf8(Utf8ToAnsi936(WideToUtf8(text))));
}

// The content after an edit is complete: the display catches up (EN_UPDATE is sent before it
// repaints), then EN_CHANGE, inside the message that changed the text.
void Changed(Edit& e) {
  HWND hwnd = e.Hwnd;
  Notify(hwnd, EN_UPDATE);
  Edit* alive = Edits().Find(hwnd);
  if (!alive) return;
  Redraw(*alive);
  UpdateWindow(hwnd);
  Notify(hwnd, EN_CHANGE);
}

// Whether the text would still be shown without scrolling where the style forbids it: a
// single-line edit without ES_AUTOHSCROLL keeps its text within its width, a multi-line one
// without ES_AUTOVSCROLL within its height.
bool FitsUnscrolled(Edit& e) {
  DWORD style = e.Style();
  if (!e.Multi()) {
    if (style & ES_AUTOHSCROLL) return true;
    TMeasure m(e);
    return LineWidth(e, m, 0) <= e.Format.Right - e.Format.Left;
  }
  if (style & (DWORD(ES_AUTOVSCROLL) | DWORD(WS_VSCROLL))) return true;
  return int(e.Lines.size()) <= e.VisibleLines();
}

// Replaces [from, to) as the user does (typing, deleting, pasting, EM_REPLACESEL): within the
// limit (the text is cut to fit and EN_MAXTEXT sent), merging into the running undo step when the
// edit continues it (same group, where the last one ended, nothing selected). Answers whether
// anything changed.
bool ReplaceRange(Edit& e, int from, int to, std::u16string text, Group group) {
  text = Cased(e, OemConverted(e, std::move(text)));
  int room = e.Limit - (e.Length() - (to - from));
  bool cut = int(text.size()) > std::max(room, 0);
  if (cut) {
    size_t keep = size_t(std::max(room, 0));
    if (keep > 0 && keep < text.size() && IsLowSurrogate(text[keep])) --keep;
    text.resize(keep);
  }
  if (text.empty() && from == to) {
    if (cut) Notify(e.Hwnd, EN_MAXTEXT);
    return false;
  }
  Snapshot before{e.Text, e.Anchor, e.Caret};
  e.Text.replace(size_t(from), size_t(to - from), text);
  Layout(e);
  if (!FitsUnscrolled(e)) {
    e.Text = std::move(before.Text);
    Layout(e);
    Notify(e.Hwnd, EN_MAXTEXT);
    return false;
  }
  bool continues = group != Group::None && group == e.UndoGroup && e.Undo && before.Anchor == before.Caret &&
                   (e.GroupEnd == from || e.GroupEnd == to);
  if (!continues) e.Undo = std::move(before);
  e.UndoGroup = group;
  e.Anchor = e.Caret = from + int(text.size());
  e.GroupEnd = e.Caret;
  e.Modified = true;
  e.GoalX = -1;
  ScrollToCaret(e);
  if (cut) Notify(e.Hwnd, EN_MAXTEXT);
  Changed(e);
  return true;
}

bool ReplaceSelection(Edit& e, std::u16string text, Group group) {
  return ReplaceRange(e, e.SelStart(), e.SelEnd(), std::move(text), group);
}

void EmptyUndo(Edit& e) {
  e.Undo.reset();
  e.UndoGroup = Group::None;
}

bool UndoLast(Edit& e) {
  if (!e.Undo) return false;
  Snapshot now{e.Text, e.Anchor, e.Caret};
  e.Text = e.Undo->Text;
  e.Anchor = std::min(e.Undo->Anchor, e.Length());
  e.Caret = std::min(e.Undo->Caret, e.Length());
  e.Undo = std::move(now);  // a second undo redoes
  e.UndoGroup = Group::None;
  e.Modified = true;
  Layout(e);
  ScrollToCaret(e);
  Changed(e);
  return true;
}

// Program text notifies the parent only in a single-line edit; a multi-line one just shows it.
void SetText(Edit& e, const char* utf8) {
  e.Text = Cased(e, Utf8ToWide(utf8 ? utf8 : ""));
  e.Anchor = e.Caret = 0;
  e.FirstLine = 0;
  e.XOffset = 0;
  e.Modified = false;
  EmptyUndo(e);
  Layout(e);
  if (e.Style() & ES_MULTILINE)
    Redraw(e);
  else
    Changed(e);
}

// ---- Clipboard -----------------------------------------------------------------------------------
void CopySelection(const Edit& e) {
  // Password text never leaves the control.
  if (e.Masked() || e.SelStart() == e.SelEnd()) return;
  std::u16string_view sel = std::u16string_view(e.Text).substr(size_t(e.SelStart()), size_t(e.SelEnd() - e.SelStart()));
  if (!OpenClipboard(e.Hwnd)) return;
  EmptyClipboard();
  size_t bytes = (sel.size() + 1) * sizeof(char16_t);
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
  auto* p = static_cast<char16_t*>(GlobalLock(mem));
  std::memcpy(p, sel.data(), sel.size() * sizeof(char16_t));
  p[sel.size()] = 0;
  GlobalUnlock(mem);
  SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
}

std::u16string ClipboardText(HWND hwnd) {
  std::u16string text;
  if (!OpenClipboard(hwnd)) return text;
  if (HANDLE mem = GetClipboardData(CF_UNICODETEXT)) {
    size_t units = GlobalSize(mem) / sizeof(char16_t);
    if (auto* p = static_cast<const char16_t*>(GlobalLock(mem))) {
      text.assign(p, std::find(p, p + units, u'\0'));
      GlobalUnlock(mem);
    }
  }
  CloseClipboard();
  return text;
}

bool ReadOnly(const Edit& e) { return e.Style() & ES_READONLY; }

void Paste(Edit& e) {
  if (ReadOnly(e)) return;
  std::u16string text = ClipboardText(e.Hwnd);
  // A single line takes what comes before the first line break.
  if (!e.Multi()) text.resize(size_t(std::find_if(text.begin(), text.end(), IsBreak) - text.begin()));
  if (!text.empty()) ReplaceSelection(e, text, Group::None);
}

void Cut(Edit& e) {
  if (ReadOnly(e) || e.Masked()) return;
  CopySelection(e);
  ReplaceSelection(e, u"", Group::None);
}

void Clear(Edit& e) {
  if (!ReadOnly(e)) ReplaceSelection(e, u"", Group::None);
}

// ---- Keyboard ------------------------------------------------------------------------------------
void Backspace(Edit& e) {
  if (e.Anchor != e.Caret)
    ReplaceSelection(e, u"", Group::None);
  else if (e.Caret > 0)
    ReplaceRange(e, PrevChar(e, e.Caret), e.Caret, u"", Group::Deleting);
}

void DeleteForward(Edit& e) {
  if (e.Anchor != e.Caret)
    ReplaceSelection(e, u"", Group::None);
  else if (e.Caret < e.Length())
    ReplaceRange(e, e.Caret, NextChar(e, e.Caret), u"", Group::Deleting);
}

void TypeUnit(Edit& e, char16_t c) {
  if (IsHighSurrogate(c)) {
    e.PendingHigh = c;
    return;
  }
  std::u16string text(1, c);
  if (IsLowSurrogate(c)) {
    if (!e.PendingHigh) return;
    text.insert(text.begin(), e.PendingHigh);
  }
  e.PendingHigh = 0;
  ReplaceSelection(e, text, Group::Typing);
}

void OnChar(Edit& e, WPARAM ch) {
  char16_t c = char16_t(ch);
  switch (c) {
    // The clipboard keys send their messages, so that a window that subclasses the edit sees them.
    case 0x03: SendMessage(e.Hwnd, WM_COPY, 0, 0); return;
    case 0x16: SendMessage(e.Hwnd, WM_PASTE, 0, 0); return;
    case 0x18: SendMessage(e.Hwnd, WM_CUT, 0, 0); return;
    case 0x1A:
      if (!ReadOnly(e)) UndoLast(e);
      return;
    default: break;
  }
  if (ReadOnly(e)) return;
  if (c == 0x08) return Backspace(e);
  if (c == u'\r' || c == u'\n') {
    if (e.Multi()) ReplaceSelection(e, u"\r\n", Group::None);
    return;
  }
  if (c == u'\t') {
    if (e.Multi()) ReplaceSelection(e, u"\t", Group::Typing);
    return;
  }
  if (c < 0x20 || c == 0x7F) return;
  if ((e.Style() & ES_NUMBER) && !(c >= u'0' && c <= u'9')) {
    MessageBeep(0);
    return;
  }
  TypeUnit(e, c);
}

void MoveVertically(Edit& e, int lines, bool extend) {
  TMeasure m(e);
  if (e.GoalX < 0) e.GoalX = PosOf(e, m, e.Caret).X;
  int line = std::clamp(LineOf(e, e.Caret) + lines, 0, int(e.Lines.size()) - 1);
  int goal = e.GoalX;
  int oldFirst = e.FirstLine;
  if (line < e.FirstLine || line >= e.FirstLine + e.VisibleLines())
    e.FirstLine = std::clamp(e.FirstLine + lines, 0, int(e.Lines.size()) - 1);
  int pos = CharFromPoint(e, m, {goal, LineTop(e, line)});
  if (oldFirst != e.FirstLine) Redraw(e);
  MoveCaret(e, pos, extend);
  e.GoalX = goal;
}

void ActOnKey(Edit& e, WPARAM vk) {
  bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
  int line = LineOf(e, e.Caret);
  switch (vk) {
    case VK_LEFT:
      if (!shift && !ctrl && e.Anchor != e.Caret) return MoveCaret(e, e.SelStart(), false);
      return MoveCaret(e, ctrl ? WordLeft(e, e.Caret) : PrevChar(e, e.Caret), shift);
    case VK_RIGHT:
      if (!shift && !ctrl && e.Anchor != e.Caret) return MoveCaret(e, e.SelEnd(), false);
      return MoveCaret(e, ctrl ? WordRight(e, e.Caret) : NextChar(e, e.Caret), shift);
    case VK_HOME: return MoveCaret(e, ctrl ? 0 : e.Lines[size_t(line)].Start, shift);
    case VK_END: return MoveCaret(e, ctrl ? e.Length() : LineEnd(e, line), shift);
    case VK_UP:
      if (!e.Multi()) return ActOnKey(e, VK_LEFT);
      return MoveVertically(e, -1, shift);
    case VK_DOWN:
      if (!e.Multi()) return ActOnKey(e, VK_RIGHT);
      return MoveVertically(e, 1, shift);
    case VK_PRIOR:
      if (e.Multi()) MoveVertically(e, -e.VisibleLines(), shift);
      return;
    case VK_NEXT:
      if (e.Multi()) MoveVertically(e, e.VisibleLines(), shift);
      return;
    case VK_DELETE:
      if (shift) return void(SendMessage(e.Hwnd, WM_CUT, 0, 0));
      if (!ReadOnly(e)) DeleteForward(e);
      return;
    case VK_INSERT:
      if (ctrl)
        SendMessage(e.Hwnd, WM_COPY, 0, 0);
      else if (shift)
        SendMessage(e.Hwnd, WM_PASTE, 0, 0);
      return;
    default: return;
  }
}

// ---- Mouse ------------------------------------------------------------------------------------------
void DragTo(Edit& e, POINT p) {
  TMeasure m(e);
  e.Mouse = p;
  MoveCaret(e, CharFromPoint(e, m, p), true);
  RECT c = ClientRect(e.Hwnd);
  bool outside = p.X < e.Format.Left || p.X >= e.Format.Right || p.Y < c.Top || p.Y >= c.Bottom;
  if (outside)
    SetTimer(e.Hwnd, kDragTimer, kDragRepeat, nullptr);
  else
    KillTimer(e.Hwnd, kDragTimer);
}

// While the mouse holds outside the text, the text keeps scrolling toward it.
void DragRepeat(Edit& e) {
  RECT c = ClientRect(e.Hwnd);
  int pos = e.Caret;
  if (e.Multi() && e.Mouse.Y < c.Top)
    pos = e.Lines[size_t(std::max(0, LineOf(e, pos) - 1))].Start;
  else if (e.Multi() && e.Mouse.Y >= c.Bottom)
    pos = LineEnd(e, std::min(int(e.Lines.size()) - 1, LineOf(e, pos) + 1));
  else if (e.Mouse.X < e.Format.Left)
    pos = PrevChar(e, pos);
  else if (e.Mouse.X >= e.Format.Right)
    pos = NextChar(e, pos);
  MoveCaret(e, pos, true);
}

void OnButtonDown(Edit& e, POINT p, bool shift) {
  if (GetFocus() != e.Hwnd) SetFocus(e.Hwnd);
  Edit* alive = Edits().Find(e.Hwnd);
  if (!alive) return;
  TMeasure m(e);
  MoveCaret(e, CharFromPoint(e, m, p), shift);
  e.GoalX = -1;
  e.Selecting = true;
  SetCapture(e.Hwnd);
}

void EndDrag(Edit& e) {
  e.Selecting = false;
  KillTimer(e.Hwnd, kDragTimer);
}

// ---- Painting ---------------------------------------------------------------------------------------
void PaintLine(const Edit& e, HDC dc, int line, bool showSelection) {
  const Line& l = e.Lines[size_t(line)];
  std::vector<int> x = TMeasure::ExtentsOn(dc, e, l.Start, l.Length);
  int left = LineLeft(e, x.back()) - e.XOffset;
  int top = LineTop(e, line);
  TextOut(dc, left, top, ShownText(e, l.Start, l.Length));
  int a = std::max(e.SelStart(), l.Start), b = std::min(e.SelEnd(), l.Start + l.Length);
  if (!showSelection || a >= b) return;
  RECT sel{left + x[size_t(a - l.Start)], top, left + x[size_t(b - l.Start)], top + e.LineHeight};
  FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
  COLORREF old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  TextOut(dc, sel.Left, top, ShownText(e, a, b - a));
  SetTextColor(dc, old);
}

void Paint(const Edit& e, WPARAM wParam) {
  TPaint paint(e.Hwnd, wParam);
  HDC dc = paint.GetDC();
  bool enabled = IsWindowEnabled(e.Hwnd);
  // Read-only and disabled edits are coloured like statics, as on the platform.
  UINT msg = (!enabled || ReadOnly(e)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HBRUSH brush = ControlColor(e.Hwnd, msg, dc);
  RECT c = ClientRect(e.Hwnd);
  FillRect(dc, &c, brush);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  TSelectedObject font(dc, FontOrDefault(e.Font));
  int saved = SaveDC(dc);
  auto restore = Finally([dc, saved] { RestoreDC(dc, saved); });
  IntersectClipRect(dc, e.Format.Left, e.Format.Top, e.Format.Right, e.Format.Bottom);
  SetBkMode(dc, TRANSPARENT);
  bool showSelection = e.Focused || (e.Style() & ES_NOHIDESEL);
  int last = std::min(int(e.Lines.size()), e.FirstLine + e.VisibleLines() + 1);
  for (int line = e.Multi() ? e.FirstLine : 0; line < last; ++line) PaintLine(e, dc, line, showSelection);
}

// ---- Messages ---------------------------------------------------------------------------------------
void ApplyFont(Edit& e, HFONT font) {
  e.Font = font;
  TEXTMETRIC tm = FontMetrics(font);
  e.LineHeight = std::max<int>(1, tm.tmHeight);
  // EC_USEFONTINFO margins: a little room on each side, from the font's average width.
  e.LeftMargin = e.RightMargin = std::max<int>(1, tm.tmAveCharWidth / 3);
  e.CustomRect = false;
  Layout(e);
  if (e.Focused) {
    CreateCaret(e.Hwnd, nullptr, 1, e.LineHeight);
    ShowCaret(e.Hwnd);
  }
  ScrollToCaret(e);
  PlaceCaret(e);
}

// The lines laid out again (for a new size, margins or mask) with the caret kept in view.
void Reflow(Edit& e) {
  Layout(e);
  ScrollToCaret(e);
  Redraw(e);
}

// The text's rectangle follows the window and the margins again.
LRESULT FitFormatToWindow(Edit& e) {
  e.CustomRect = false;
  Reflow(e);
  return 0;
}

LRESULT SetMargins(Edit& e, WPARAM which, LPARAM values) {
  int fontMargin = std::max<int>(1, FontMetrics(e.Font).tmAveCharWidth / 3);
  auto value = [&](WORD v) { return v == EC_USEFONTINFO ? fontMargin : int(v); };
  if (which & EC_LEFTMARGIN) e.LeftMargin = value(LOWORD(uintptr_t(values)));
  if (which & EC_RIGHTMARGIN) e.RightMargin = value(HIWORD(uintptr_t(values)));
  return FitFormatToWindow(e);
}

void SetSelFromMessage(Edit& e, WPARAM w, LPARAM l) {
  int start = int(w), end = int(l);
  if (start == -1) return SetSelection(e, e.Caret, e.Caret);
  if (end < 0) end = e.Length();
  if (start < 0) start = 0;
  SetSelection(e, start, end);
}

LRESULT GetSel(const Edit& e, WPARAM w, LPARAM l) {
  if (auto* p = reinterpret_cast<DWORD*>(w)) *p = DWORD(e.SelStart());
  if (auto* p = reinterpret_cast<DWORD*>(l)) *p = DWORD(e.SelEnd());
  if (e.SelEnd() > 0xFFFF) return -1;
  return MAKELRESULT(WORD(e.SelStart()), WORD(e.SelEnd()));
}

LRESULT LineLength(const Edit& e, WPARAM w) {
  if (!e.Multi()) return e.Length();
  int index = int(w);
  if (index < 0) {
    int a = LineOf(e, e.SelStart()), b = LineOf(e, e.SelEnd());
    return (e.SelStart() - e.Lines[size_t(a)].Start) + (LineEnd(e, b) - e.SelEnd());
  }
  if (index > e.Length()) return 0;
  return e.Lines[size_t(LineOf(e, index))].Length;
}

LRESULT GetLine(const Edit& e, WPARAM w, LPARAM l) {
  auto* buffer = reinterpret_cast<char*>(l);
  int line = e.Multi() ? int(w) : 0;
  if (!buffer || line < 0 || line >= int(e.Lines.size())) return 0;
  WORD size = 0;
  std::memcpy(&size, buffer, sizeof size);
  const Line& ln = e.Lines[size_t(line)];
  String text = WideToUtf8(std::u16string_view(e.Text).substr(size_t(ln.Start), size_t(ln.Length)));
  size_t n = Utf8Fit(text, size);  // the line goes without a NUL
  std::memcpy(buffer, text.data(), n);
  return LRESULT(n);
}

LRESULT FirstVisible(const Edit& e) {
  if (e.Multi()) return e.FirstLine;
  TMeasure m(e);
  std::vector<int> x = m.Extents(0, e.Length());
  return std::lower_bound(x.begin(), x.end(), e.XOffset) - x.begin();
}

LRESULT ScrollCommand(Edit& e, int code) {
  int lines = 0;
  switch (code) {
    case SB_LINEUP: lines = -1; break;
    case SB_LINEDOWN: lines = 1; break;
    case SB_PAGEUP: lines = -e.VisibleLines(); break;
    case SB_PAGEDOWN: lines = e.VisibleLines(); break;
    default: return FALSE;
  }
  int before = e.FirstLine;
  ScrollLines(e, lines);
  return MAKELRESULT(WORD(SHORT(e.FirstLine - before)), TRUE);
}

void OnVScroll(Edit& e, WPARAM w) {
  Notify(e.Hwnd, EN_VSCROLL);
  Edit* alive = Edits().Find(e.Hwnd);
  if (!alive) return;
  int code = int(SHORT(LOWORD(w)));
  switch (code) {
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollLines(e, int(SHORT(HIWORD(w))) - e.FirstLine); break;
    case SB_TOP: ScrollLines(e, -e.FirstLine); break;
    case SB_BOTTOM: ScrollLines(e, int(e.Lines.size())); break;
    default: ScrollCommand(e, code); break;
  }
}

void OnHScroll(Edit& e, WPARAM w) {
  Notify(e.Hwnd, EN_HSCROLL);
  Edit* alive = Edits().Find(e.Hwnd);
  if (!alive) return;
  int room = e.Format.Right - e.Format.Left;
  int step = std::max<int>(1, FontMetrics(e.Font).tmAveCharWidth);
  switch (int(SHORT(LOWORD(w)))) {
    case SB_LINELEFT: ScrollPixels(e, -step); break;
    case SB_LINERIGHT: ScrollPixels(e, step); break;
    case SB_PAGELEFT: ScrollPixels(e, -room); break;
    case SB_PAGERIGHT: ScrollPixels(e, room); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollPixels(e, int(SHORT(HIWORD(w))) - e.XOffset); break;
    case SB_LEFT: ScrollPixels(e, -e.XOffset); break;
    default: break;
  }
}

LRESULT DlgCode(const Edit& e, LPARAM l) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (!e.Multi()) return code;
  // Escape still belongs to the dialog; Enter too unless the edit wants returns.
  if (auto* msg = reinterpret_cast<const MSG*>(l); msg && msg->message == WM_KEYDOWN) {
    if (msg->wParam == VK_ESCAPE) return code;
    if (msg->wParam == VK_RETURN && !(e.Style() & ES_WANTRETURN)) return code;
  }
  return code | DLGC_WANTALLKEYS;
}

void ContextMenu(Edit& e, LPARAM l) {
  HWND hwnd = e.Hwnd;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  Edit* alive = Edits().Find(hwnd);
  if (!alive) return;
  bool ro = ReadOnly(e), sel = e.SelStart() != e.SelEnd();
  auto flag = [](bool on) { return on ? UINT(MF_ENABLED) : UINT(MF_GRAYED); };
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING | flag(!ro && e.Undo.has_value()), kMenuUndo, "&Undo");
  AppendMenu(menu, MF_SEPARATOR, 0);
  AppendMenu(menu, MF_STRING | flag(!ro && sel && !e.Masked()), kMenuCut, "Cu&t");
  AppendMenu(menu, MF_STRING | flag(sel && !e.Masked()), kMenuCopy, "&Copy");
  AppendMenu(menu, MF_STRING | flag(!ro && IsClipboardFormatAvailable(CF_UNICODETEXT)), kMenuPaste, "&Paste");
  AppendMenu(menu, MF_STRING | flag(!ro && sel), kMenuDelete, "&Delete");
  AppendMenu(menu, MF_SEPARATOR, 0);
  AppendMenu(menu, MF_STRING | flag(e.SelEnd() - e.SelStart() < e.Length()), kMenuSelectAll, "Select &All");
  POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  if (l == -1) {  // from the keyboard: at the caret
    GetCaretPos(&at);
    ClientToScreen(hwnd, &at);
  }
  UINT cmd = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.X, at.Y, 0, hwnd, nullptr));
  DestroyMenu(menu);
  switch (cmd) {
    case kMenuUndo: SendMessage(hwnd, WM_UNDO, 0, 0); break;
    case kMenuCut: SendMessage(hwnd, WM_CUT, 0, 0); break;
    case kMenuCopy: SendMessage(hwnd, WM_COPY, 0, 0); break;
    case kMenuPaste: SendMessage(hwnd, WM_PASTE, 0, 0); break;
    case kMenuDelete: SendMessage(hwnd, WM_CLEAR, 0, 0); break;
    case kMenuSelectAll: SendMessage(hwnd, EM_SETSEL, 0, -1); break;
    default: break;
  }
}

void OnCreate(Edit& e, const CREATESTRUCT* cs) {
  if (e.Style() & ES_PASSWORD) e.Password = u'*';
  ApplyFont(e, nullptr);
  e.Text = Cased(e, Utf8ToWide(cs ? cs->lpszName : String()));
  Layout(e);
  UpdateScrollBars(e);
}

void OnSetFocus(Edit& e) {
  e.Focused = true;
  CreateCaret(e.Hwnd, nullptr, 1, e.LineHeight);
  PlaceCaret(e);
  ShowCaret(e.Hwnd);
  if (e.Anchor != e.Caret) InvalidateRect(e.Hwnd, nullptr, TRUE);
  Notify(e.Hwnd, EN_SETFOCUS);
}

void OnKillFocus(Edit& e) {
  e.Focused = false;
  DestroyCaret();
  if (e.Anchor != e.Caret && !(e.Style() & ES_NOHIDESEL)) InvalidateRect(e.Hwnd, nullptr, TRUE);
  Notify(e.Hwnd, EN_KILLFOCUS);
}

LRESULT OnSetFont(Edit& e, HFONT font, bool redraw) {
  ApplyFont(e, font);
  if (redraw) Redraw(e);
  return 0;
}

// Enabling and style changes change the look and may change the wrapping.
LRESULT Restyle(Edit& e) {
  Layout(e);
  Redraw(e);
  return 0;
}

// The default procedure still sees the key (the menu key asks for the menu).
LRESULT OnKeyDown(Edit& e, WPARAM vk, LPARAM l) {
  HWND hwnd = e.Hwnd;
  ActOnKey(e, vk);
  return DefWindowProc(hwnd, WM_KEYDOWN, vk, l);
}

LRESULT SelectWordAt(Edit& e, LPARAM l) {
  TMeasure m(e);
  auto [from, to] = WordAt(e, CharFromPoint(e, m, {GET_X_LPARAM(l), GET_Y_LPARAM(l)}));
  SetSelection(e, from, to);
  return 0;
}

LRESULT OnMouseMove(Edit& e, LPARAM l) {
  if (e.Selecting && GetCapture() == e.Hwnd) DragTo(e, {GET_X_LPARAM(l), GET_Y_LPARAM(l)});
  return 0;
}

LRESULT OnButtonUp(Edit& e) {
  if (GetCapture() == e.Hwnd) ReleaseCapture();
  EndDrag(e);
  return 0;
}

// An edit no longer on the screen (it or its window hidden under the held button) lets go as on a
// release: it must not go on selecting text nobody sees.
LRESULT OnTimer(Edit& e, WPARAM id) {
  if (id != kDragTimer || !e.Selecting) return 0;
  if (!IsWindowVisible(e.Hwnd)) return OnButtonUp(e);
  DragRepeat(e);
  return 0;
}

// A single-line edit leaves the wheel to its parent.
LRESULT OnWheel(Edit& e, WPARAM w, LPARAM l) {
  if (!e.Multi()) return DefWindowProc(e.Hwnd, WM_MOUSEWHEEL, w, l);
  ScrollLines(e, -GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA * kWheelLines);
  return 0;
}

// Replacing by message ends the typing group; without canUndo it cannot be undone at all.
LRESULT OnReplaceSel(Edit& e, bool canUndo, const char* text) {
  HWND hwnd = e.Hwnd;
  e.UndoGroup = Group::None;
  ReplaceSelection(e, Utf8ToWide(text ? text : ""), Group::None);
  if (Edit* alive = Edits().Find(hwnd); alive && !canUndo) EmptyUndo(*alive);
  return 0;
}

// 0 lifts the limit as far as it goes.
LRESULT SetLimit(Edit& e, WPARAM limit) {
  e.Limit = limit == 0 ? kMaxLimit : int(std::min<WPARAM>(limit, kMaxLimit));
  return 0;
}

LRESULT SetModify(Edit& e, bool modified) {
  e.Modified = modified;
  return 0;
}

void SetStyleBit(const Edit& e, DWORD bit, bool on) {
  DWORD style = e.Style();
  SetWindowLongPtr(e.Hwnd, GWL_STYLE, LONG_PTR(on ? (style | bit) : (style & ~bit)));
}

LRESULT SetReadOnly(Edit& e, bool on) {
  SetStyleBit(e, ES_READONLY, on);
  InvalidateRect(e.Hwnd, nullptr, TRUE);
  return TRUE;
}

// Only a single-line edit masks its text; 0 shows it again.
LRESULT SetPasswordChar(Edit& e, WPARAM ch) {
  if (e.Multi()) return 0;
  e.Password = char16_t(ch);
  SetStyleBit(e, ES_PASSWORD, ch != 0);
  Reflow(e);
  return 0;
}

LRESULT GetFormatRect(const Edit& e, RECT* r) {
  if (r) *r = e.Format;
  return 0;
}

// A null rectangle gives the text back its place from the window and margins.
LRESULT SetFormatRect(Edit& e, const RECT* r, bool redraw) {
  e.CustomRect = r != nullptr;
  if (r) e.Format = *r;
  Layout(e);
  ScrollToCaret(e);
  if (redraw) Redraw(e);
  return 0;
}

LRESULT PosFromChar(const Edit& e, WPARAM w) {
  if (int(w) < 0 || int(w) >= e.Length()) return -1;
  TMeasure m(e);
  POINT p = PosOf(e, m, int(w));
  return MAKELRESULT(WORD(SHORT(p.X)), WORD(SHORT(p.Y)));
}

LRESULT CharFromPos(const Edit& e, LPARAM l) {
  TMeasure m(e);
  int pos = CharFromPoint(e, m, {GET_X_LPARAM(l), GET_Y_LPARAM(l)});
  return MAKELRESULT(WORD(pos), WORD(LineOf(e, pos)));
}

// -1 asks for the line of the selection's start.
LRESULT LineFromChar(const Edit& e, WPARAM w) {
  if (!e.Multi()) return 0;
  return LineOf(e, int(w) < 0 ? e.SelStart() : std::min(int(w), e.Length()));
}

// -1 asks for the caret's line.
LRESULT LineIndex(const Edit& e, WPARAM w) {
  int line = int(w) < 0 ? LineOf(e, e.Caret) : int(w);
  return line < int(e.Lines.size()) ? e.Lines[size_t(line)].Start : -1;
}

// Lines down by l and characters right by w (the latter only where lines do not wrap).
LRESULT LineScroll(Edit& e, WPARAM w, LPARAM l) {
  if (!e.Multi()) return FALSE;
  HWND hwnd = e.Hwnd;
  int charWidth = std::max<int>(1, FontMetrics(e.Font).tmAveCharWidth);
  ScrollLines(e, int(l));
  if (Edit* alive = Edits().Find(hwnd); alive && !alive->Wraps()) ScrollPixels(*alive, int(w) * charWidth);
  return TRUE;
}

LRESULT OnScrollCaret(Edit& e) {
  if (ScrollToCaret(e)) Redraw(e);
  return TRUE;
}

LRESULT EditMessage(Edit& e, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_CREATE: OnCreate(e, reinterpret_cast<const CREATESTRUCT*>(l)); return 0;
    case WM_SETTEXT: SetText(e, reinterpret_cast<const char*>(l)); return TRUE;
    case WM_GETTEXT: return LRESULT(CopyUtf8ToBuffer(WideToUtf8(e.Text), reinterpret_cast<char*>(l), w));
    case WM_GETTEXTLENGTH: return LRESULT(WideToUtf8(e.Text).size());
    case WM_SETFONT: return OnSetFont(e, reinterpret_cast<HFONT>(w), l != 0);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(e.Font);
    case WM_SIZE: return FitFormatToWindow(e);
    case WM_PAINT: Paint(e, w); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE:
    case WM_STYLECHANGED: return Restyle(e);
    case WM_SETFOCUS: OnSetFocus(e); return 0;
    case WM_KILLFOCUS: OnKillFocus(e); return 0;
    case WM_GETDLGCODE: return DlgCode(e, l);
    case WM_CHAR: OnChar(e, w); return 0;
    case WM_KEYDOWN: return OnKeyDown(e, w, l);
    case WM_LBUTTONDOWN: OnButtonDown(e, {GET_X_LPARAM(l), GET_Y_LPARAM(l)}, (w & MK_SHIFT) != 0); return 0;
    case WM_LBUTTONDBLCLK: return SelectWordAt(e, l);
    case WM_MOUSEMOVE: return OnMouseMove(e, l);
    case WM_LBUTTONUP: return OnButtonUp(e);
    case WM_CAPTURECHANGED: EndDrag(e); return 0;
    case WM_TIMER: return OnTimer(e, w);
    case WM_MOUSEWHEEL: return OnWheel(e, w, l);
    case WM_VSCROLL: OnVScroll(e, w); return 0;
    case WM_HSCROLL: OnHScroll(e, w); return 0;
    case WM_CONTEXTMENU: ContextMenu(e, l); return 0;
    case WM_CUT: Cut(e); return 0;
    case WM_COPY: CopySelection(e); return 0;
    case WM_PASTE: Paste(e); return 0;
    case WM_CLEAR: Clear(e); return 0;
    case WM_UNDO:
    case EM_UNDO: return UndoLast(e) ? TRUE : FALSE;
    case EM_CANUNDO: return e.Undo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER: EmptyUndo(e); return 0;
    case EM_GETSEL: return GetSel(e, w, l);
    case EM_SETSEL: SetSelFromMessage(e, w, l); return 0;
    case EM_REPLACESEL: return OnReplaceSel(e, w != 0, reinterpret_cast<const char*>(l));
    case EM_SETLIMITTEXT: return SetLimit(e, w);
    case EM_GETLIMITTEXT: return e.Limit;
    case EM_GETMODIFY: return e.Modified ? TRUE : FALSE;
    case EM_SETMODIFY: return SetModify(e, w != 0);
    case EM_SETREADONLY: return SetReadOnly(e, w != 0);
    case EM_SETPASSWORDCHAR: return SetPasswordChar(e, w);
    case EM_GETPASSWORDCHAR: return e.Password;
    case EM_SETMARGINS: return SetMargins(e, w, l);
    case EM_GETMARGINS: return MAKELRESULT(WORD(e.LeftMargin), WORD(e.RightMargin));
    case EM_GETRECT: return GetFormatRect(e, reinterpret_cast<RECT*>(l));
    case EM_SETRECT: return SetFormatRect(e, reinterpret_cast<const RECT*>(l), true);
    case EM_SETRECTNP: return SetFormatRect(e, reinterpret_cast<const RECT*>(l), false);
    case EM_POSFROMCHAR: return PosFromChar(e, w);
    case EM_CHARFROMPOS: return CharFromPos(e, l);
    case EM_LINEFROMCHAR: return LineFromChar(e, w);
    case EM_LINEINDEX: return LineIndex(e, w);
    case EM_LINELENGTH: return LineLength(e, w);
    case EM_GETLINE: return GetLine(e, w, l);
    case EM_GETLINECOUNT: return LRESULT(e.Lines.size());
    case EM_GETFIRSTVISIBLELINE: return FirstVisible(e);
    case EM_LINESCROLL: return LineScroll(e, w, l);
    case EM_SCROLL: return e.Multi() ? ScrollCommand(e, int(w)) : FALSE;
    case EM_SCROLLCARET: return OnScrollCaret(e);
    default: return DefWindowProc(e.Hwnd, msg, w, l);
  }
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return Edits().Route(hwnd, msg, w, l, EditMessage); }

}  // namespace

void RegisterEditClass() { RegisterControlClass("EDIT", EditProc, CS_PARENTDC, IDC_IBEAM); }
