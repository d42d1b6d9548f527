// Menu layout and drawing: popups (check marks, radio bullets, embossed disabled items,
// separators, bold default items, the shortcut column, submenu arrows, columns) and menu bars.

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/windows/MenuInternal.h"

using namespace menus;

namespace {

constexpr int kGutterCheckGap = 6;                // around the check-mark box in the left gutter
constexpr int kArrowSpace = 17;                   // the right gutter, where the submenu arrow goes
constexpr int kShortcutGap = 12;                  // between the label and the shortcut column
constexpr int kColumnGap = 4;                     // before a column that starts with a bar break
constexpr int kBarPad = 6;                        // left and right of a menu-bar item's text
constexpr DWORD kPaintWherePattern = 0x00B8074A;  // the brush where the source is black

int MenuCheckSize() { return GetSystemMetrics(SM_CXMENUCHECK); }
int Gutter() { return MenuCheckSize() + kGutterCheckGap; }

HFONT MenuFont(bool bold) {
  NONCLIENTMETRICS ncm;
  ncm.cbSize = sizeof(ncm);
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
  LOGFONT lf = ncm.lfMenuFont;
  if (bold) lf.lfWeight = FW_BOLD;
  return CreateFontIndirect(lf);
}

// The menu font selected into a DC for the lifetime of the object.
class FontScope : public TSelectedObject {
public:
  FontScope(HDC dc, bool bold) : TSelectedObject(dc, MenuFont(bold), soOwned) {}
};

// A memory DC for measuring text with the menu font.
class MeasureDC {
public:
  MeasureDC() : dc_(CreateCompatibleDC(nullptr)), font_(std::make_unique<FontScope>(dc_, false)) {}
  ~MeasureDC() {
    font_.reset();
    DeleteDC(dc_);
  }
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;
  HDC dc() const { return dc_; }

private:
  HDC dc_;
  std::unique_ptr<FontScope> font_;
};

String Label(const String& text) { return text.substr(0, text.find('\t')); }
String Shortcut(const String& text) {
  size_t tab = text.find('\t');
  return tab == String::npos ? String() : text.substr(tab + 1);
}

SIZE MenuTextSize(HDC dc, const String& text, UINT extra) {
  RECT r{0, 0, 0, 0};
  if (text.empty()) return {0, 0};
  DrawText(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE | extra);
  return {r.Right - r.Left, r.Bottom - r.Top};
}

int TextHeight(HDC dc) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  return tm.tmHeight;
}

SIZE BitmapSize(HBITMAP bmp) {
  BITMAP bm;
  if (!bmp || !GetObject(bmp, sizeof(bm), &bm)) return {0, 0};
  return {bm.bmWidth, bm.bmHeight};
}

SIZE MeasureOwnerDrawn(const Item& it, HWND owner, int defaultHeight) {
  MEASUREITEMSTRUCT mis;
  mis.CtlType = ODT_MENU;
  mis.itemID = it.Id;
  mis.itemData = it.Data;
  mis.itemHeight = UINT(defaultHeight);
  if (owner) SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  return {int(mis.itemWidth), int(mis.itemHeight)};
}

// ---- Popups -------------------------------------------------------------------------------------
struct Column {
  size_t First = 0;
  size_t End = 0;
  int Left = 0;
  int LabelWidth = 0;
  int ShortcutWidth = 0;
  int Width = 0;
};

struct Measured {
  SIZE Size{};
  int Label = 0;
  int Shortcut = 0;
};

Measured MeasurePopupItem(HDC dc, const Item& it, HWND owner) {
  int textHeight = TextHeight(dc);
  int rowHeight = std::max(textHeight + 4, MenuCheckSize() + 4);
  Measured m;
  if (it.IsSeparator()) {
    m.Size = {0, GetSystemMetrics(SM_CYMENU) / 2};
  } else if (it.Type & MFT_OWNERDRAW) {
    m.Size = MeasureOwnerDrawn(it, owner, rowHeight);
  } else if (it.Type & MFT_BITMAP) {
    SIZE b = BitmapSize(it.Bitmap);
    m.Label = b.cx;
    m.Size = {0, std::max(b.cy + 2, rowHeight)};
  } else {
    std::optional<FontScope> bold;  // the default item is drawn, so measured, in bold
    if (it.State & MFS_DEFAULT) bold.emplace(dc, true);
    m.Label = MenuTextSize(dc, Label(it.Text), 0).cx;
    m.Shortcut = MenuTextSize(dc, Shortcut(it.Text), DT_NOPREFIX).cx;
    m.Size = {0, rowHeight};
  }
  return m;
}

bool StartsColumn(const Item& it, size_t index, int y, int height, int maxHeight) {
  if (index == 0) return false;
  if (it.Type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) return true;
  return y + height > maxHeight - kPopupBorder;
}

void PlaceColumn(Menu* m, const Column& c, const std::vector<Measured>& sizes) {
  int y = kPopupBorder;
  for (size_t i = c.First; i < c.End; ++i) {
    Item& it = m->Items[i];
    it.Rect = {c.Left, y, c.Left + c.Width, y + sizes[i].Size.cy};
    it.TabX = c.Left + Gutter() + c.LabelWidth + kShortcutGap;
    y += sizes[i].Size.cy;
  }
}

void FinishColumn(Column& c, const std::vector<Measured>& sizes) {
  int ownerDrawn = 0;
  for (size_t i = c.First; i < c.End; ++i) {
    c.LabelWidth = std::max(c.LabelWidth, sizes[i].Label);
    c.ShortcutWidth = std::max(c.ShortcutWidth, sizes[i].Shortcut);
    ownerDrawn = std::max(ownerDrawn, int(sizes[i].Size.cx));
  }
  int text = Gutter() + c.LabelWidth + (c.ShortcutWidth ? kShortcutGap + c.ShortcutWidth : 0) + kArrowSpace;
  c.Width = std::max(text, ownerDrawn);
}

// ---- Drawing helpers -----------------------------------------------------------------------------
// A menu glyph (DFC_MENU: check, bullet, arrow) in a colour, centred in r.
void Glyph(HDC dc, const RECT& r, UINT kind, COLORREF colour) {
  int n = std::min({MenuCheckSize(), int(r.Right - r.Left), int(r.Bottom - r.Top)});
  if (n <= 0) return;
  int x = r.Left + (r.Right - r.Left - n) / 2, y = r.Top + (r.Bottom - r.Top - n) / 2;
  TBitmapDC mem(CreateCompatibleBitmap(dc, n, n), TSelectedObject::soOwned);
  RECT g{0, 0, n, n};
  DrawFrameControl(mem.GetHandle(), &g, DFC_MENU, kind);
  TSelectedObject brush(dc, CreateSolidBrush(colour), TSelectedObject::soOwned);
  BitBlt(dc, x, y, n, n, mem.GetHandle(), 0, 0, kPaintWherePattern);
}

void Blit(HDC dc, HBITMAP bmp, int x, int y) {
  SIZE s = BitmapSize(bmp);
  if (!s.cx) return;
  TBitmapDC mem(bmp);
  BitBlt(dc, x, y, s.cx, s.cy, mem.GetHandle(), 0, 0, SRCCOPY);
}

void BlitCentredV(HDC dc, HBITMAP bmp, int x, const RECT& r) {
  SIZE s = BitmapSize(bmp);
  Blit(dc, bmp, x, r.Top + (r.Bottom - r.Top - s.cy) / 2);
}

// Text in a colour; disabled items not highlighted are embossed (a light copy one pixel down
// and right under the shadow-coloured text).
void Text(HDC dc, const String& text, RECT r, UINT format, COLORREF colour, bool embossed) {
  if (embossed) {
    RECT lit = r;
    OffsetRect(lit, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawText(dc, text, -1, &lit, format);
    colour = GetSysColor(COLOR_BTNSHADOW);
  }
  SetTextColor(dc, colour);
  DrawText(dc, text, -1, &r, format);
}

void GlyphMaybeEmbossed(HDC dc, RECT r, UINT kind, COLORREF colour, bool embossed) {
  if (embossed) {
    RECT lit = r;
    OffsetRect(lit, 1, 1);
    Glyph(dc, lit, kind, GetSysColor(COLOR_BTNHIGHLIGHT));
    colour = GetSysColor(COLOR_BTNSHADOW);
  }
  Glyph(dc, r, kind, colour);
}

UINT OwnerDrawState(const Item& it) {
  UINT s = 0;
  if (it.State & MFS_HILITE) s |= ODS_SELECTED;
  if (it.State & MF_GRAYED) s |= ODS_GRAYED;
  if (it.State & MF_DISABLED) s |= ODS_DISABLED;
  if (it.State & MFS_CHECKED) s |= ODS_CHECKED;
  if (it.State & MFS_DEFAULT) s |= ODS_DEFAULT;
  return s;
}

void DrawOwnerDrawn(const Menu* m, const Item& it, HWND owner, HDC dc, const RECT& r) {
  if (!owner) return;
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_MENU;
  dis.itemID = it.Id;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = OwnerDrawState(it);
  dis.hwndItem = reinterpret_cast<HWND>(m->Handle);
  dis.hDC = dc;
  dis.rcItem = r;
  dis.itemData = it.Data;
  SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
}

HBRUSH Background(const Menu* m) { return m->Back ? m->Back : GetSysColorBrush(COLOR_MENU); }

void PaintCheck(HDC dc, const Item& it, const RECT& r, COLORREF colour, bool embossed) {
  RECT box{r.Left, r.Top, r.Left + Gutter(), r.Bottom};
  HBITMAP custom = (it.State & MFS_CHECKED) ? it.Checked : it.Unchecked;
  if (custom) {
    SIZE s = BitmapSize(custom);
    Blit(dc, custom, box.Left + (Gutter() - s.cx) / 2, box.Top + (r.Bottom - r.Top - s.cy) / 2);
  } else if (it.State & MFS_CHECKED) {
    GlyphMaybeEmbossed(dc, box, (it.Type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK, colour, embossed);
  }
}

void PaintPopupItem(const Menu* m, const Item& it, size_t index, HWND owner, HDC dc, bool cues) {
  RECT r = it.Rect;
  if (index > 0 && (it.Type & MFT_MENUBARBREAK) && r.Top == kPopupBorder) {
    RECT line{r.Left - kColumnGap / 2 - 1, kPopupBorder, r.Left, m->Size.cy - kPopupBorder};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
  }
  if (it.IsSeparator()) {
    RECT line{r.Left + 1, r.Top + (r.Bottom - r.Top) / 2 - 1, r.Right - 1, r.Bottom};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  if (it.Type & MFT_OWNERDRAW) return DrawOwnerDrawn(m, it, owner, dc, r);
  bool hot = (it.State & MFS_HILITE) != 0, embossed = it.IsDisabled() && !hot;
  FillRect(dc, &r, hot ? GetSysColorBrush(COLOR_HIGHLIGHT) : Background(m));
  COLORREF colour = GetSysColor(hot ? (it.IsDisabled() ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT) : COLOR_MENUTEXT);
  PaintCheck(dc, it, r, colour, embossed);
  if (it.Type & MFT_BITMAP) {
    BlitCentredV(dc, it.Bitmap, r.Left + Gutter(), r);
  } else {
    FontScope font(dc, (it.State & MFS_DEFAULT) != 0);
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | (cues ? 0 : DT_HIDEPREFIX);
    Text(dc, Label(it.Text), RECT{r.Left + Gutter(), r.Top, r.Right - kArrowSpace, r.Bottom}, format, colour, embossed);
    String shortcut = Shortcut(it.Text);
    if (!shortcut.empty())
      Text(dc, shortcut, RECT{it.TabX, r.Top, r.Right - kArrowSpace, r.Bottom},
           DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, colour, embossed);
  }
  if (it.Sub)
    GlyphMaybeEmbossed(dc, RECT{r.Right - kArrowSpace, r.Top, r.Right - 2, r.Bottom}, DFCS_MENUARROW, colour, embossed);
}

// ---- Menu bars ---------------------------------------------------------------------------------------
int BarItemWidth(HDC dc, const Item& it, HWND owner) {
  if (it.Type & MFT_OWNERDRAW) return MeasureOwnerDrawn(it, owner, TextHeight(dc)).cx;
  if (it.Type & MFT_BITMAP) return BitmapSize(it.Bitmap).cx + 2 * 2;
  return MenuTextSize(dc, Label(it.Text), 0).cx + 2 * kBarPad;
}

// Right-justified items (and those after them) move to the row's right end.
void JustifyRow(Menu* m, size_t first, size_t end, int width) {
  for (size_t i = first; i < end; ++i) {
    if (!(m->Items[i].Type & MFT_RIGHTJUSTIFY)) continue;
    int shift = width - m->Items[end - 1].Rect.Right;
    for (size_t j = i; j < end; ++j) OffsetRect(m->Items[j].Rect, shift, 0);
    return;
  }
}

}  // namespace

namespace menus {

void LayoutPopup(Menu* m, HWND owner, int workHeight) {
  MeasureDC measure;
  std::vector<Measured> sizes;
  for (const Item& it : m->Items) sizes.push_back(MeasurePopupItem(measure.dc(), it, owner));
  int maxHeight = m->MaxHeight ? int(m->MaxHeight) : workHeight;
  std::vector<Column> columns(1);
  int y = kPopupBorder;
  for (size_t i = 0; i < m->Items.size(); ++i) {
    if (StartsColumn(m->Items[i], i, y, sizes[i].Size.cy, maxHeight)) {
      columns.back().End = i;
      columns.push_back(Column{i, 0});
      y = kPopupBorder;
    }
    y += sizes[i].Size.cy;
  }
  columns.back().End = m->Items.size();
  int x = kPopupBorder, height = kPopupBorder;
  for (Column& c : columns) {
    if (c.First > 0 && (m->Items[c.First].Type & MFT_MENUBARBREAK)) x += kColumnGap;
    c.Left = x;
    FinishColumn(c, sizes);
    PlaceColumn(m, c, sizes);
    x += c.Width;
    if (c.End > c.First) height = std::max(height, int(m->Items[c.End - 1].Rect.Bottom));
  }
  m->Size = {std::max(x, 2 * kPopupBorder + 1) + kPopupBorder, std::max(height, 2 * kPopupBorder + 1) + kPopupBorder};
}

int LayoutBar(Menu* m, HWND owner, int width) {
  MeasureDC measure;
  int row = GetSystemMetrics(SM_CYMENU);
  int x = 0, y = 0;
  size_t rowStart = 0;
  for (size_t i = 0; i < m->Items.size(); ++i) {
    Item& it = m->Items[i];
    int w = BarItemWidth(measure.dc(), it, owner);
    bool breakRow = (it.Type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) || x + w > width;
    if (breakRow && x > 0) {
      JustifyRow(m, rowStart, i, width);
      rowStart = i;
      x = 0;
      y += row;
    }
    it.Rect = {x, y, x + w, y + row};
    x += w;
  }
  if (rowStart < m->Items.size()) JustifyRow(m, rowStart, m->Items.size(), width);
  return y + row;
}

void PaintPopup(Menu* m, HWND owner, HDC dc, bool cues) {
  RECT all{0, 0, m->Size.cx, m->Size.cy};
  FillRect(dc, &all, Background(m));
  DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
  SetBkMode(dc, TRANSPARENT);
  FontScope font(dc, false);
  for (size_t i = 0; i < m->Items.size(); ++i) PaintPopupItem(m, m->Items[i], i, owner, dc, cues);
}

void PaintBar(Menu* m, HWND owner, HDC dc, POINT origin, int width, bool cues) {
  int height = m->Items.empty() ? GetSystemMetrics(SM_CYMENU) : int(m->Items.back().Rect.Bottom);
  RECT all{origin.X, origin.Y, origin.X + width, origin.Y + height};
  FillRect(dc, &all, Background(m));
  SetBkMode(dc, TRANSPARENT);
  FontScope font(dc, false);
  for (const Item& it : m->Items) {
    RECT r = it.Rect;
    OffsetRect(r, origin.X, origin.Y);
    if (it.Type & MFT_OWNERDRAW) {
      DrawOwnerDrawn(m, it, owner, dc, r);
      continue;
    }
    bool hot = (it.State & MFS_HILITE) != 0;
    if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    if (it.Type & MFT_BITMAP) {
      BlitCentredV(dc, it.Bitmap, r.Left + 2, r);
      continue;
    }
    COLORREF colour = GetSysColor(hot ? (it.IsDisabled() ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT) : COLOR_MENUTEXT);
    Text(dc, Label(it.Text), r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | (cues ? 0 : DT_HIDEPREFIX), colour,
         it.IsDisabled() && !hot);
  }
}

int ItemAt(const Menu* m, POINT pt) {
  for (size_t i = 0; i < m->Items.size(); ++i)
    if (PtInRect(m->Items[i].Rect, pt)) return int(i);
  return -1;
}

}  // namespace menus
