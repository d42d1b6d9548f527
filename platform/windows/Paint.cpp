// Painting: window pixels, update regions, paint and window DCs, scrolling, the caret, and the
// composition of each top-level window's tree into the surface the backend shows.

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/graphics/SurfaceDC.h"
#include "platform/rtl/Assert.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/windows/WinInternal.h"

using namespace wm;

// ==== Regions ======================================================================================
namespace wm {

Rgn::Rgn(const RECT& r) : h_(CreateRectRgnIndirect(&r)) {}
Rgn::Rgn(const Rgn& o) : h_(nullptr) { *this = o; }
Rgn& Rgn::operator=(const Rgn& o) {
  if (this == &o) return *this;
  if (!o.h_) {
    if (h_) SetRectRgn(h_, 0, 0, 0, 0);
    return *this;
  }
  if (!h_) h_ = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(h_, o.h_, nullptr, RGN_COPY);
  return *this;
}
Rgn& Rgn::operator=(Rgn&& o) noexcept {
  if (this != &o) {
    if (h_) DeleteObject(h_);
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}
Rgn::~Rgn() {
  if (h_) DeleteObject(h_);
}
Rgn Rgn::Copy(HRGN h) {
  Rgn r;
  if (h) {
    r.h_ = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(r.h_, h, nullptr, RGN_COPY);
  }
  return r;
}
bool Rgn::IsEmpty() const { return GetComplexity() == NULLREGION; }
RECT Rgn::GetBox() const {
  RECT r{};
  if (h_) GetRgnBox(h_, &r);
  return r;
}
std::vector<RECT> Rgn::GetRects() const { return GetRegionRects(h_); }
int Rgn::GetComplexity() const {
  if (!h_) return NULLREGION;
  RECT r;
  return GetRgnBox(h_, &r);
}
void Rgn::Combine(const Rgn& o, int mode) {
  if (!h_) h_ = CreateRectRgn(0, 0, 0, 0);
  if (!o.h_) {
    if (mode == RGN_AND) SetRectRgn(h_, 0, 0, 0, 0);
    return;
  }
  CombineRgn(h_, h_, o.h_, mode);
}
void Rgn::Or(const Rgn& o) { Combine(o, RGN_OR); }
void Rgn::And(const Rgn& o) { Combine(o, RGN_AND); }
void Rgn::Diff(const Rgn& o) { Combine(o, RGN_DIFF); }
void Rgn::Offset(int dx, int dy) {
  if (h_) OffsetRgn(h_, dx, dy);
}

}  // namespace wm

// ==== Pixels ======================================================================================
namespace {

struct DcRecord {
  HWND Hwnd;
  bool Frame;
};
std::unordered_map<HDC, DcRecord>& Dcs() {
  static std::unordered_map<HDC, DcRecord> dcs;
  return dcs;
}
// Bitmaps replaced while a DC still drew into them; deleted once free.
std::vector<HBITMAP>& Retired() {
  static std::vector<HBITMAP> retired;
  return retired;
}
void Retire(HBITMAP b) {
  if (b && !DeleteObject(b)) Retired().push_back(b);
}
void SweepRetired() {
  std::erase_if(Retired(), [](HBITMAP b) { return DeleteObject(b) != FALSE; });
}

// A window's buffers are painted before they are shown: their memory is cleared only where a
// reader or a partial drawing meets what nothing painted.
HBITMAP NewPixels(int w, int h) { return CreateSurfaceBitmap(w, h); }

int ClientW(Window* w) { return w->Client.Right - w->Client.Left; }
int ClientH(Window* w) { return w->Client.Bottom - w->Client.Top; }
RECT ClientArea(Window* w) { return {0, 0, ClientW(w), ClientH(w)}; }

// The part of an area (client coordinates) that the window's own drawing reaches: what its shown
// children cover is left out when it clips them.
Rgn OwnPart(Window* w, Rgn area) {
  if (w->Style & WS_CLIPCHILDREN) area.Diff(CoveredByChildren(w));
  return area;
}

// A DC on the window's client pixels that draws only inside area (client coordinates).
HDC ClientDcIn(Window* w, const Rgn& area) {
  const Rgn nothing(RECT{});
  return DcForWindow(w, false, area.IsEmpty() ? nothing.get() : area.get());
}

bool SameSize(HBITMAP b, int w, int h) {
  TPixelBuffer p = GetSurfacePixels(b, RECT{}, RECT{});
  return p.Width == std::max(w, 1) && p.Height == std::max(h, 1);
}

void CopyPixels(HBITMAP from, HBITMAP to) {
  TPixelBuffer a = GetSurfacePixels(from, RECT{}, RECT{});
  CopySurfaceArea(from, RECT{0, 0, a.Width, a.Height}, to, POINT{0, 0});
}

}  // namespace

// ==== Painting straight into the top-level window's surface =========================================
// Copying each window's buffer into its top-level window's surface at every composition walks a
// window's pixels twice; a child that nothing else composed reaches paints into the surface itself
// instead, at its client area's place there. That is a shown child, neither layered, transparent
// nor shaped, without shown children and without the caret (the composition draws the caret into
// the surface), lying inside its parent's client area, where neither it nor a window holding it
// overlaps a shown sibling, on a top-level window neither layered nor shaped. Every other window
// paints into a buffer of its own. A child that moves on the surface, or stops being one that
// may paint there, takes its pixels back into its buffer before anything else draws where they
// lie: when it next paints or is read, at the next composition, or when its size changes.
namespace {

bool OwnsCaret(const Window* w);

std::vector<HWND>& DirectWindows() {
  static std::vector<HWND> direct;
  return direct;
}

bool Opaque(const Window* w) { return !(w->ExStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) && !w->Shape; }

// Inside its parent's client area, over no shown sibling.
bool SitsAlone(Window* w) {
  RECT inside;
  if (!IntersectRect(inside, w->Rect, ClientArea(w->Parent)) || inside != w->Rect) return false;
  for (Window* s : w->Parent->Children)
    if (s != w && (s->Style & WS_VISIBLE) && IntersectRect(inside, s->Rect, w->Rect)) return false;
  return true;
}

RECT ClientOnSurface(Window* w) {
  POINT o = WindowOriginInTop(w);
  RECT r = w->Client;
  OffsetRect(r, o.X, o.Y);
  return r;
}

// The part of the window's client area (surface coordinates) its top-level window shows: what
// lies inside the window itself and inside the client area of every window holding it, up to
// the top-level window's own rectangle. A child may lie partly or wholly outside its parent.
RECT ShownClientOnSurface(Window* w) {
  RECT shown = ClientOnSurface(w);
  Window* a = w;
  for (; a->IsChild(); a = a->Parent) {
    POINT o = WindowOriginInTop(a);
    IntersectRect(shown, shown, RECT{o.X, o.Y, o.X + a->GetWidth(), o.Y + a->GetHeight()});
    IntersectRect(shown, shown, ClientOnSurface(a->Parent));
  }
  IntersectRect(shown, shown, RECT{0, 0, a->GetWidth(), a->GetHeight()});
  return shown;
}

// The top-level window's shape leaves none of the area (its coordinates) out: a themed form's,
// which cuts only its frame's corners, leaves its client area whole.
bool ShapeHolds(const Window* top, const RECT& area) {
  if (!top->Shape) return true;
  Rgn outside(area);
  outside.Diff(Rgn::Copy(top->Shape));
  return outside.IsEmpty();
}

bool CanPaintDirect(Window* w) {
  if (!w->IsChild() || !Visible(w) || OwnsCaret(w) || ClientW(w) <= 0 || ClientH(w) <= 0) return false;
  for (Window* c : w->Children)
    if (c->Style & WS_VISIBLE) return false;
  Window* a = w;
  for (; a->IsChild(); a = a->Parent)
    if (!Opaque(a) || !SitsAlone(a)) return false;
  // Its client area lies whole on the surface: a window may answer WM_NCCALCSIZE with a client
  // area larger than itself.
  const RECT at = ClientOnSurface(w);
  return a->Parent == S().Desktop && !(a->ExStyle & WS_EX_LAYERED) && ShapeHolds(a, at) &&
         ShownClientOnSurface(w) == at;
}

// The window's client DCs still open draw where its pixels are now.
void RetargetClientDcs(Window* w, HBITMAP pixels, const RECT* area) {
  for (const auto& [dc, record] : Dcs())
    if (record.Hwnd == w->Handle && !record.Frame) RetargetSurfaceDC(dc, pixels, area);
}

// The client area's pixels go back from the surface into the window's buffer.
void LeaveDirect(Window* w) {
  std::erase(DirectWindows(), w->Handle);
  w->Direct = false;
  w->ClientDrawn = true;
  Window* top = Find(w->DirectTop);
  if (top && top->Surface) CopySurfaceArea(top->Surface, w->DirectAt, w->ClientPixels, POINT{0, 0});
  RetargetClientDcs(w, w->ClientPixels, nullptr);
}

// The windows painting into the surface of the top-level window.
std::vector<Window*> DirectOn(Window* top) {
  std::vector<Window*> on;
  for (HWND h : DirectWindows())
    if (Window* w = Find(h); w && w->DirectTop == top->Handle) on.push_back(w);
  return on;
}

void CheckDirect(Window* w) {
  if (!w->Direct) return;
  Window* top = TopLevelOf(w);
  if (!top || top->Handle != w->DirectTop || ClientOnSurface(w) != w->DirectAt || !CanPaintDirect(w)) LeaveDirect(w);
}

// The surface at the window's size; the windows painting into one of another size take their
// pixels back first.
void EnsureSurface(Window* top) {
  if (top->Surface && SameSize(top->Surface, top->GetWidth(), top->GetHeight())) return;
  for (Window* w : DirectOn(top)) LeaveDirect(w);
  Retire(top->Surface);
  top->Surface = NewPixels(top->GetWidth(), top->GetHeight());
}

// A child about to paint moves onto its top-level window's surface when it may and no other
// window's pixels still lie where it would paint; its buffer's pixels go with it.
void TryDirect(Window* w) {
  if (w->Direct || !CanPaintDirect(w)) return;
  Window* top = TopLevelOf(w);
  const RECT at = ClientOnSurface(w);
  RECT overlap;
  for (Window* d : DirectOn(top))
    if (IntersectRect(overlap, d->DirectAt, at)) return;
  EnsureSurface(top);
  CopySurfaceArea(w->ClientPixels, ClientArea(w), top->Surface, POINT{at.Left, at.Top});
  w->Direct = true;
  w->DirectTop = top->Handle;
  w->DirectAt = at;
  DirectWindows().push_back(w->Handle);
  RetargetClientDcs(w, top->Surface, &w->DirectAt);
}

// The client area's pixels where the window paints them.
TPixelBuffer ClientView(Window* w) {
  CheckDirect(w);
  Window* top = w->Direct ? Find(w->DirectTop) : nullptr;
  if (!top) return GetBitmapPixels(w->ClientPixels);
  const RECT& a = w->DirectAt;
  TPixelBuffer p = GetSurfacePixels(top->Surface, a, RECT{});
  VELMORA_ASSERT(a.Left >= 0 && a.Top >= 0 && a.Right <= p.Width && a.Bottom <= p.Height);
  return {p.Bits + size_t(a.Top) * p.Stride + a.Left, a.Right - a.Left, a.Bottom - a.Top, p.Stride, p.Monochrome};
}

}  // namespace

namespace wm {

// The contents are copied into resized pixels only when they hold a drawing that may still be
// shown: pixels no DC ever had are as blank as new ones, and a window off the screen is painted
// whole when it shows. (Copying a maximized window's blank pixels, and its last picture as its
// menu went while it was being destroyed, was a fifth of the program's start.)
void EnsurePixels(Window* w, bool keepContents) {
  if (w->Direct) LeaveDirect(w);
  if (!w->ClientPixels || !SameSize(w->ClientPixels, ClientW(w), ClientH(w))) {
    HBITMAP fresh = NewPixels(ClientW(w), ClientH(w));
    bool kept = keepContents && w->ClientPixels && w->ClientDrawn && Visible(w);
    if (kept) CopyPixels(w->ClientPixels, fresh);
    Retire(w->ClientPixels);
    w->ClientPixels = fresh;
    w->ClientDrawn = kept;
  }
  bool framed = w->Client != RECT{0, 0, w->GetWidth(), w->GetHeight()};
  if (!framed) {
    Retire(w->FramePixels);
    w->FramePixels = nullptr;
  } else if (!w->FramePixels || !SameSize(w->FramePixels, w->GetWidth(), w->GetHeight()) || w->FrameHole != w->Client) {
    Retire(w->FramePixels);
    w->FramePixels = NewPixels(w->GetWidth(), w->GetHeight());
    // The client area is composed over the frame buffer's inside, which is never shown: it counts
    // as drawn, so that a frame drawn piece by piece never clears it. A client area larger than
    // its window has no inside beyond the buffer.
    RECT inside{};
    IntersectRect(inside, w->Client, RECT{0, 0, w->GetWidth(), w->GetHeight()});
    GetSurfacePixels(w->FramePixels, RECT{}, inside);
    w->FrameHole = w->Client;
    w->NcPending = true;
  }
  if (w->ShapeMask) {
    DeleteObject(w->ShapeMask);
    w->ShapeMask = nullptr;
  }
}

void FreePixels(Window* w) {
  std::erase(DirectWindows(), w->Handle);
  w->Direct = false;
  Retire(w->ClientPixels);
  Retire(w->FramePixels);
  Retire(w->Surface);
  Retire(w->ShapeMask);
  w->ClientPixels = w->FramePixels = w->Surface = w->ShapeMask = nullptr;
}

void MarkDirty(Window* w, const RECT& r) {
  Window* top = TopLevelOf(w);
  if (!top || top->Parent != S().Desktop || !Visible(w)) return;
  POINT o = WindowOriginInTop(w);
  RECT d = r;
  OffsetRect(d, o.X, o.Y);
  RECT bounds{0, 0, top->GetWidth(), top->GetHeight()};
  if (IntersectRect(d, d, bounds)) top->Dirty.push_back(d);
}

void MarkDirtyAll(Window* w) { MarkDirty(w, RECT{0, 0, w->GetWidth(), w->GetHeight()}); }

bool LetsParentThrough(const Window* c) { return (c->ExStyle & WS_EX_LAYERED) && c->LayeredFlags; }

Rgn CoveredByChild(Window* c) {
  if (!c->IsChild() || !(c->Style & WS_VISIBLE) || LetsParentThrough(c) || (c->ExStyle & WS_EX_TRANSPARENT))
    return Rgn();
  if (!c->Shape) return Rgn(c->Rect);
  Rgn shape = Rgn::Copy(c->Shape);
  shape.And(Rgn(RECT{0, 0, c->GetWidth(), c->GetHeight()}));
  shape.Offset(c->Rect.Left, c->Rect.Top);
  return shape;
}

Rgn CoveredByChildren(Window* w) {
  Rgn covered;
  for (Window* c : w->Children) covered.Or(CoveredByChild(c));
  return covered;
}

void Uncover(Window* parent, const Rgn& area) {
  if (!(parent->Style & WS_CLIPCHILDREN) || area.IsEmpty()) return;
  RedrawWindow(parent->Handle, nullptr, area.get(), RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
}

void UncoverParent(Window* child, Rgn before) {
  if (before.IsEmpty()) return;
  before.Diff(CoveredByChild(child));
  Uncover(child->Parent, before);
}

void InvalidateWhole(Window* w, bool erase) {
  if (!Visible(w)) return;
  w->Update = Rgn(ClientArea(w));
  w->Erase = w->Erase || erase;
  w->NcPending = true;
}

void PaintNonClient(Window* w) {
  if (!w->NcPending) return;
  w->NcPending = false;
  if (!w->FramePixels) return;
  HWND h = w->Handle;
  SendMessage(h, WM_NCPAINT, 1, 0);
  if ((w = Find(h))) MarkDirtyAll(w);
}

HDC DcForWindow(Window* w, bool frame, HRGN clip) {
  HDC dc = nullptr;
  if (frame && w->FramePixels) {
    dc = CreateSurfaceDC(w->FramePixels, clip);
  } else {
    CheckDirect(w);
    TryDirect(w);
    w->ClientDrawn = true;
    Window* top = w->Direct ? Find(w->DirectTop) : nullptr;
    dc = top ? CreateSurfaceDC(top->Surface, clip, &w->DirectAt) : CreateSurfaceDC(w->ClientPixels, clip);
  }
  if (dc) Dcs()[dc] = DcRecord{w->Handle, frame && w->FramePixels};
  return dc;
}

void ReleaseWindowDCs(Window* w) {
  std::erase_if(Dcs(), [&](const auto& kv) {
    if (kv.second.Hwnd != w->Handle) return false;
    DeleteDC(kv.first);
    return true;
  });
}

}  // namespace wm

namespace {

int ReleaseWindowDc(HWND, HDC dc) {
  auto it = Dcs().find(dc);
  if (it == Dcs().end()) return 0;
  DcRecord rec = it->second;
  Dcs().erase(it);
  DeleteDC(dc);
  SweepRetired();
  if (Window* w = Find(rec.Hwnd)) {
    if (rec.Frame)
      MarkDirtyAll(w);
    else {
      RECT c = w->Client;
      MarkDirty(w, c);
    }
  }
  return 1;
}

// GetDC clips the children of a window whose style asks for it.
HDC GetWindowDcForGdi(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (!(w->Style & WS_CLIPCHILDREN)) return DcForWindow(w, false, nullptr);
  return ClientDcIn(w, OwnPart(w, Rgn(ClientArea(w))));
}

// GetDC and ReleaseDC of the graphics layer reach windows through this provider.
const bool kProviderInstalled = [] {
  SetWindowDcProvider(WindowDcProvider{GetWindowDcForGdi, ReleaseWindowDc});
  return true;
}();

}  // namespace

// ==== Update regions ===================================================================================
namespace {

// Sends what a window's pending erase needs now: the frame, then WM_ERASEBKGND over the update.
void EraseNow(Window* w) {
  HWND h = w->Handle;
  PaintNonClient(w);
  if (!(w = Find(h)) || !w->Erase) return;
  w->Erase = false;
  HDC dc = ClientDcIn(w, OwnPart(w, w->Update));
  if (!SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0))
    if (Window* x = Find(h)) x->Erase = true;
  ReleaseWindowDc(h, dc);
}

void UpdateNow(HWND h, bool children) {
  Window* w = Find(h);
  if (!w || !Visible(w) || !w->Redraw) return;
  PaintNonClient(w);
  if (!(w = Find(h))) return;
  if (!w->Update.IsEmpty() || w->InternalPaint) SendMessage(h, WM_PAINT, 0, 0);
  if (!children || !(w = Find(h))) return;
  std::vector<HWND> kids;
  for (Window* c : w->Children) kids.push_back(c->Handle);
  for (HWND k : kids) UpdateNow(k, true);
}

void EraseTree(HWND h, bool children) {
  Window* w = Find(h);
  if (!w || !Visible(w) || !w->Redraw) return;
  EraseNow(w);
  if (!children || !(w = Find(h))) return;
  std::vector<HWND> kids;
  for (Window* c : w->Children) kids.push_back(c->Handle);
  for (HWND k : kids) EraseTree(k, true);
}

void Redraw(Window* w, const Rgn& area, UINT flags) {
  if (flags & RDW_INVALIDATE) {
    if (Visible(w)) {
      Rgn a = area;
      a.And(Rgn(ClientArea(w)));
      w->Update.Or(a);
      if ((flags & RDW_ERASE) && !a.IsEmpty()) w->Erase = true;
      if (flags & RDW_FRAME) w->NcPending = true;
      if (flags & RDW_INTERNALPAINT) w->InternalPaint = true;
    }
  }
  if (flags & RDW_VALIDATE) {
    w->Update.Diff(area);
    if (w->Update.IsEmpty() && (flags & RDW_NOERASE)) w->Erase = false;
    if (flags & RDW_NOFRAME) w->NcPending = false;
    if (flags & RDW_NOINTERNALPAINT) w->InternalPaint = false;
  }
  bool kids = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->Style & WS_CLIPCHILDREN));
  if (!kids) return;
  for (Window* c : w->Children) {
    Rgn part = area;
    part.And(Rgn(c->Rect));
    if (part.IsEmpty()) continue;
    part.Offset(-(c->Rect.Left + c->Client.Left), -(c->Rect.Top + c->Client.Top));
    Redraw(c, part, flags);
  }
}

}  // namespace

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags) {
  if (!hwnd) {
    std::vector<HWND> tops;
    for (Window* c : S().Desktop->Children) tops.push_back(c->Handle);
    for (HWND t : tops) RedrawWindow(t, rect, rgn, flags | RDW_ALLCHILDREN);
    return TRUE;
  }
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  Rgn area = rgn ? Rgn::Copy(rgn) : Rgn(rect ? *rect : ClientArea(w));
  Redraw(w, area, flags);
  bool kids = (flags & RDW_ALLCHILDREN) != 0;
  if (flags & RDW_UPDATENOW)
    UpdateNow(hwnd, kids);
  else if (flags & RDW_ERASENOW)
    EraseTree(hwnd, kids);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? UINT(RDW_ERASE) : 0u));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  if (!rgn) return InvalidateRect(hwnd, nullptr, erase);
  return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? UINT(RDW_ERASE) : 0u));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
  if (!rgn) return ValidateRect(hwnd, nullptr);
  return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (erase) {
    EraseNow(w);
    if (!(w = Find(hwnd))) return FALSE;
  }
  if (rect) *rect = w->Update.GetBox();
  return !w->Update.IsEmpty();
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  Window* w = Find(hwnd);
  if (!w || !rgn) return ERROR;
  if (erase) {
    EraseNow(w);
    if (!(w = Find(hwnd))) return ERROR;
  }
  if (w->Update.IsEmpty()) {
    SetRectRgn(rgn, 0, 0, 0, 0);
    return NULLREGION;
  }
  return CombineRgn(rgn, w->Update.get(), nullptr, RGN_COPY);
}

BOOL UpdateWindow(HWND hwnd) {
  if (!Find(hwnd)) return FALSE;
  UpdateNow(hwnd, true);
  return TRUE;
}

namespace wm {
namespace {
bool FilterHolds(Window* w, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(intptr_t(-1))) return false;
  Window* f = Find(filter);
  return f && IsDescendant(f, w);
}

Window* Search(Window* parent, HWND filter, Window** frameOnly) {
  for (Window* c : parent->Children) {
    if (!(c->Style & WS_VISIBLE) || !c->Redraw) continue;
    if (FilterHolds(c, filter)) {
      if (!c->Update.IsEmpty() || c->InternalPaint) return c;
      if (c->NcPending && !*frameOnly) *frameOnly = c;
    }
    if (Window* d = Search(c, filter, frameOnly)) return d;
  }
  return nullptr;
}
}  // namespace

Window* FindPaintable(Window* root, HWND filter) {
  for (;;) {
    Window* frameOnly = nullptr;
    if (Window* w = Search(root, filter, &frameOnly)) return w;
    if (!frameOnly) return nullptr;
    PaintNonClient(frameOnly);  // a frame alone is painted without WM_PAINT
  }
}
}  // namespace wm

// ==== Paint and window DCs ================================================================================
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = Find(hwnd);
  if (!w || !ps) return nullptr;
  PaintNonClient(w);
  if (!(w = Find(hwnd))) return nullptr;
  Rgn area = std::move(w->Update);
  w->Update = Rgn();
  w->InternalPaint = false;
  bool erase = w->Erase;
  w->Erase = false;
  area.And(Rgn(ClientArea(w)));
  area = OwnPart(w, std::move(area));
  HDC dc = ClientDcIn(w, area);
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  ps->rcPaint = area.GetBox();
  if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  ReleaseWindowDc(hwnd, ps->hdc);
  return TRUE;
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  if (!hwnd) return GetDC(nullptr);
  Window* w = Find(hwnd);
  // The region passed in belongs to the window manager from here on.
  Rgn given = Rgn::Copy(clip);
  if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) DeleteObject(clip);
  if (!w) return nullptr;
  bool frame = flags & DCX_WINDOW;
  RECT all = (frame && w->FramePixels) ? RECT{0, 0, w->GetWidth(), w->GetHeight()} : ClientArea(w);
  Rgn area(all);
  if ((flags & DCX_INTERSECTRGN) && given.get()) area.And(given);
  if ((flags & DCX_EXCLUDERGN) && given.get()) area.Diff(given);
  if (flags & DCX_INTERSECTUPDATE) area.And(w->Update);
  if (flags & DCX_CLIPCHILDREN) {
    Rgn children = CoveredByChildren(w);
    if (frame && w->FramePixels) children.Offset(w->Client.Left, w->Client.Top);
    area.Diff(children);
  }
  if (flags & DCX_VALIDATE) w->Update.Diff(area);
  if (area.IsEmpty()) area = Rgn(RECT{});
  return DcForWindow(w, frame, area.get());
}

HDC GetWindowDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_WINDOW); }

// ==== Scrolling ===================================================================================
namespace {
void MoveCaretWithScroll(HWND hwnd, const RECT& scrolled, int dx, int dy);
}  // namespace

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updateRect,
                   UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return ERROR;
  RECT area = ClientArea(w);
  if (scroll) IntersectRect(area, area, *scroll);
  if (clip) IntersectRect(area, area, *clip);
  RECT dest = area;
  OffsetRect(dest, dx, dy);
  bool moved = IntersectRect(dest, dest, area);
  if (moved) {
    TPixelBuffer px = ClientView(w);
    int width = dest.Right - dest.Left;
    auto copyRow = [&](int y) {
      std::memmove(px.Bits + size_t(y) * px.Stride + dest.Left, px.Bits + size_t(y - dy) * px.Stride + (dest.Left - dx),
                   size_t(width) * 4);
    };
    if (dy > 0)
      for (int y = dest.Bottom - 1; y >= dest.Top; --y) copyRow(y);
    else
      for (int y = dest.Top; y < dest.Bottom; ++y) copyRow(y);
  }
  Rgn uncovered(area);
  if (moved) uncovered.Diff(Rgn(dest));
  // A window that clips its children never drew under them, and those pixels scrolled too: where
  // they land outside the children (once those that scroll along have moved) they are due as well.
  Rgn unpainted;
  if (moved && (w->Style & WS_CLIPCHILDREN)) {
    unpainted = CoveredByChildren(w);
    unpainted.And(Rgn(area));
    unpainted.Offset(dx, dy);
    unpainted.And(Rgn(dest));
  }
  // A pending update inside the scrolled area moves with the pixels.
  Rgn pending = w->Update;
  pending.And(Rgn(area));
  w->Update.Diff(Rgn(area));
  pending.Offset(dx, dy);
  pending.And(Rgn(area));
  w->Update.Or(pending);
  MoveCaretWithScroll(hwnd, scroll ? *scroll : ClientArea(w), dx, dy);
  if (flags & SW_SCROLLCHILDREN) {
    std::vector<HWND> kids;
    RECT overlap;
    for (Window* c : w->Children)
      if (!scroll || IntersectRect(overlap, c->Rect, *scroll)) kids.push_back(c->Handle);
    for (HWND k : kids) {
      Window* c = Find(k);
      if (!c) continue;
      SetWindowPos(k, nullptr, c->Rect.Left + dx, c->Rect.Top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    if (!(w = Find(hwnd))) return ERROR;
  }
  uncovered.Or(OwnPart(w, std::move(unpainted)));
  if (flags & SW_INVALIDATE)
    RedrawWindow(hwnd, nullptr, uncovered.IsEmpty() ? Rgn(RECT{}).get() : uncovered.get(),
                 RDW_INVALIDATE | RDW_NOCHILDREN | ((flags & SW_ERASE) ? UINT(RDW_ERASE) : 0u));
  if (update) {
    if (uncovered.IsEmpty())
      SetRectRgn(update, 0, 0, 0, 0);
    else
      CombineRgn(update, uncovered.get(), nullptr, RGN_COPY);
  }
  if (updateRect) *updateRect = uncovered.GetBox();
  if ((w = Find(hwnd))) MarkDirty(w, w->Client);
  return uncovered.GetComplexity();
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0u : UINT(SW_SCROLLCHILDREN));
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}

// ==== Caret ======================================================================================
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;  // XORed in: inverts the pixel

struct Caret {
  HWND Hwnd = nullptr;
  int Width = 0;
  int Height = 0;
  // What each pixel is XORed with (rows of Width); empty: a solid caret that inverts every pixel.
  std::vector<uint32_t> Pattern;
  POINT Pos{};
  int Hidden = 1;  // hide count: shown at 0
  bool On = false;
  DWORD Next = 0;
  UINT BlinkTime = 530;
};
Caret& TheCaret() {
  static Caret caret;
  return caret;
}

bool OwnsCaret(const Window* w) { return TheCaret().Hwnd == w->Handle; }

void DirtyCaret() {
  Caret& c = TheCaret();
  if (Window* w = Find(c.Hwnd)) {
    RECT r{c.Pos.X, c.Pos.Y, c.Pos.X + c.Width, c.Pos.Y + c.Height};
    OffsetRect(r, w->Client.Left, w->Client.Top);
    MarkDirty(w, r);
  }
}

void RestartBlink() {
  Caret& c = TheCaret();
  c.On = true;
  c.Next = TickNow() + c.BlinkTime;
}

}  // namespace

namespace {
// A gray caret inverts every other pixel, as the halftone brush would.
std::vector<uint32_t> GrayPattern(int width, int height) {
  std::vector<uint32_t> p(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p[size_t(y) * width + x] = ((x + y) & 1) ? 0 : kWhite;
  return p;
}

// The bitmap's own pixels, copied: the caret does not depend on the bitmap living on.
std::vector<uint32_t> BitmapPattern(const TPixelBuffer& b) {
  std::vector<uint32_t> p(size_t(b.Width) * size_t(b.Height));
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x) p[size_t(y) * b.Width + x] = b.Bits[size_t(y) * b.Stride + x] & kWhite;
  return p;
}
}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!Find(hwnd)) return FALSE;
  TPixelBuffer pixels;
  const bool gray = bitmap == reinterpret_cast<HBITMAP>(uintptr_t(1));
  if (bitmap && !gray && !(pixels = GetBitmapPixels(bitmap)).Bits) return FALSE;
  DestroyCaret();
  Caret& c = TheCaret();
  c.Hwnd = hwnd;
  c.Width = pixels.Bits ? pixels.Width : width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.Height = pixels.Bits ? pixels.Height : height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  c.Pattern = pixels.Bits ? BitmapPattern(pixels) : gray ? GrayPattern(c.Width, c.Height) : std::vector<uint32_t>{};
  c.Pos = {};
  c.Hidden = 1;
  c.On = false;
  return TRUE;
}

BOOL DestroyCaret() {
  Caret& c = TheCaret();
  if (!c.Hwnd) return FALSE;
  DirtyCaret();
  UINT blink = c.BlinkTime;
  c = Caret{};
  c.BlinkTime = blink;
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  Caret& c = TheCaret();
  if (!c.Hwnd || (hwnd && hwnd != c.Hwnd) || c.Hidden == 0) return FALSE;
  if (--c.Hidden == 0) {
    RestartBlink();
    DirtyCaret();
  }
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  Caret& c = TheCaret();
  if (!c.Hwnd || (hwnd && hwnd != c.Hwnd)) return FALSE;
  if (c.Hidden++ == 0) DirtyCaret();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  Caret& c = TheCaret();
  if (!c.Hwnd) return FALSE;
  DirtyCaret();
  c.Pos = {x, y};
  RestartBlink();
  DirtyCaret();
  return TRUE;
}

BOOL GetCaretPos(POINT* pt) {
  if (!pt) return FALSE;
  *pt = TheCaret().Pos;
  return TRUE;
}

BOOL SetCaretBlinkTime(UINT ms) {
  if (ms == 0) return FALSE;
  TheCaret().BlinkTime = ms;
  return TRUE;
}

UINT GetCaretBlinkTime() { return TheCaret().BlinkTime; }

BOOL GetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info) {
  if (!info || (threadId && threadId != GetWindowThreadProcessId(GetDesktopWindow(), nullptr) &&
                threadId != GetCurrentThreadId()))
    return FALSE;
  const State& s = S();
  const Caret& c = TheCaret();
  *info = GUITHREADINFO{};
  info->hwndActive = s.Active;
  info->hwndFocus = s.Focus;
  info->hwndCapture = s.Capture;
  info->hwndCaret = c.Hwnd;
  if (c.Hwnd) info->rcCaret = {c.Pos.X, c.Pos.Y, c.Pos.X + c.Width, c.Pos.Y + c.Height};
  if (c.Hwnd && !c.Hidden) info->flags |= GUI_CARETBLINKING;
  return TRUE;
}

namespace {
// A caret inside the scrolled rectangle (client coordinates) moves with the pixels.
void MoveCaretWithScroll(HWND hwnd, const RECT& scrolled, int dx, int dy) {
  const Caret& c = TheCaret();
  if (c.Hwnd == hwnd && PtInRect(scrolled, c.Pos)) SetCaretPos(c.Pos.X + dx, c.Pos.Y + dy);
}
}  // namespace

namespace wm {
void CaretBlink() {
  Caret& c = TheCaret();
  if (!c.Hwnd || c.Hidden) return;
  DWORD now = TickNow();
  if (LONG(now - c.Next) < 0) return;
  c.On = !c.On;
  c.Next = now + c.BlinkTime;
  DirtyCaret();
}

DWORD CaretNextDue() {
  const Caret& c = TheCaret();
  return (c.Hwnd && !c.Hidden) ? c.Next : INFINITE_WAIT;
}

void OnDestroyed(Window* w) {
  if (TheCaret().Hwnd == w->Handle) DestroyCaret();
}
}  // namespace wm

// ==== Composition ======================================================================================
namespace {

constexpr uint32_t ToPixelWord(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

const TPixelBuffer* ShapeOf(Window* w, TPixelBuffer& buf) {
  if (!w->Shape) return nullptr;
  if (!w->ShapeMask) {
    w->ShapeMask = CreateBitmap(std::max(w->GetWidth(), 1), std::max(w->GetHeight(), 1), 1, 32, nullptr);
    HDC dc = CreateSurfaceDC(w->ShapeMask, nullptr);
    auto deleteDC = Finally([dc] { DeleteDC(dc); });
    FillRgn(dc, w->Shape, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  buf = GetBitmapPixels(w->ShapeMask);
  return &buf;
}

// A run of pixels given the alpha byte in place, for the pixels windows painted straight into the
// surface, in a loop that vectorises, eight pixels a step where the processor can.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
void MarkShown(uint32_t* p, int n, uint32_t shown) {
  for (int x = 0; x < n; ++x) p[x] = (p[x] & 0xFFFFFF) | shown;
}

// Copies src (placed at ox, oy on the surface) into the clip rectangle of the surface; the shape
// (window coordinates, at sx, sy) and a child's layered attributes apply per pixel. Every pixel
// put takes the top-level window's alpha (shown, in the alpha byte's place).
void Blit(const TPixelBuffer& dst, HBITMAP src, int ox, int oy, RECT clip, const TPixelBuffer* shape, int sx, int sy,
          const Window* layered, uint32_t shown) {
  TPixelBuffer s = GetSurfacePixels(src, RECT{}, RECT{});
  RECT r{ox, oy, ox + s.Width, oy + s.Height};
  if (!IntersectRect(r, r, clip)) return;
  VELMORA_ASSERT(r.Left >= 0 && r.Top >= 0 && r.Right <= dst.Width && r.Bottom <= dst.Height);
  GetSurfacePixels(src, RECT{r.Left - ox, r.Top - oy, r.Right - ox, r.Bottom - oy}, RECT{});  // what is read
  if (!shape && !layered) {  // a window's buffer is never the surface it is composed on
    CopyPixelsShown(dst.Bits + size_t(r.Top) * dst.Stride + r.Left, dst.Stride,
                    s.Bits + size_t(r.Top - oy) * s.Stride + (r.Left - ox), s.Stride, r.Right - r.Left,
                    r.Bottom - r.Top, shown);
    return;
  }
  uint32_t key = layered ? ToPixelWord(layered->LayeredKey) : 0;
  bool useKey = layered && (layered->LayeredFlags & LWA_COLORKEY);
  int alpha = (layered && (layered->LayeredFlags & LWA_ALPHA)) ? layered->LayeredAlpha : 255;
  for (int y = r.Top; y < r.Bottom; ++y) {
    uint32_t* d = dst.Bits + size_t(y) * dst.Stride;
    const uint32_t* p = s.Bits + size_t(y - oy) * s.Stride - ox;
    for (int x = r.Left; x < r.Right; ++x) {
      if (shape && !(shape->Bits[size_t(y - sy) * shape->Stride + (x - sx)] & 0xFFFFFF)) continue;
      uint32_t v = p[x] & 0xFFFFFF;
      if (useKey && v == key) continue;
      if (alpha == 255) {
        d[x] = v | shown;
        continue;
      }
      uint32_t o = d[x], out = 0;
      for (int sh = 0; sh <= 16; sh += 8) {
        int a = (v >> sh) & 0xFF, b = (o >> sh) & 0xFF;
        out |= uint32_t((a * alpha + b * (255 - alpha)) / 255) << sh;
      }
      d[x] = out | shown;
    }
  }
}

// The part of rectangle p outside c, as up to four rectangles added to out.
void AddOutside(const RECT& p, const RECT& c, std::vector<RECT>& out) {
  RECT in;
  if (!IntersectRect(in, p, c)) {
    out.push_back(p);
    return;
  }
  const RECT outside[4] = {{p.Left, p.Top, p.Right, in.Top},
                           {p.Left, in.Bottom, p.Right, p.Bottom},
                           {p.Left, in.Top, in.Left, in.Bottom},
                           {in.Right, in.Top, p.Right, in.Bottom}};
  for (const RECT& r : outside)
    if (!IsRectEmpty(r)) out.push_back(r);
}

// The frame's pixels around the client area, never its inside: the client is composed over it,
// or, shaped or layered, lets what lies below show there.
void BlitFrame(const TPixelBuffer& dst, HBITMAP frame, int ox, int oy, const RECT& clip, const RECT& client,
               const TPixelBuffer* shape, const Window* layered, uint32_t shown) {
  std::vector<RECT> sides;
  AddOutside(clip, client, sides);
  for (const RECT& side : sides) Blit(dst, frame, ox, oy, side, shape, ox, oy, layered, shown);
}

// What shows of a client area (clip, surface coordinates, the client's origin at cx, cy): a
// shown child that is neither shaped nor layered puts its own pixels over all of its rectangle,
// so the parent's are not copied there first. A client split into many pieces by its children
// is copied whole past the first few.
std::vector<RECT> UncoveredParts(Window* w, int cx, int cy, const RECT& clip) {
  constexpr size_t kMostParts = 32;
  std::vector<RECT> parts{clip}, next;
  for (Window* c : w->Children) {
    if (!(c->Style & WS_VISIBLE) || c->Shape || LetsParentThrough(c)) continue;
    RECT cover = c->Rect;
    OffsetRect(cover, cx, cy);
    next.clear();
    for (const RECT& p : parts) AddOutside(p, cover, next);
    if (next.size() > kMostParts) break;
    parts.swap(next);
  }
  return parts;
}

// The parts outside the areas windows paint straight into the surface.
std::vector<RECT> Outside(std::vector<RECT> parts, const std::vector<RECT>& holes) {
  std::vector<RECT> next;
  for (const RECT& hole : holes) {
    next.clear();
    for (const RECT& p : parts) AddOutside(p, hole, next);
    parts.swap(next);
  }
  return parts;
}

void ComposeTree(const TPixelBuffer& dst, Window* w, int ox, int oy, RECT clip, bool top, uint32_t shown,
                 const std::vector<RECT>& direct) {
  TPixelBuffer shapeBuf;
  const TPixelBuffer* shape = top ? nullptr : ShapeOf(w, shapeBuf);
  const Window* layered = (!top && LetsParentThrough(w)) ? w : nullptr;
  RECT own{ox, oy, ox + w->GetWidth(), oy + w->GetHeight()};
  IntersectRect(clip, clip, own);
  int cx = ox + w->Client.Left, cy = oy + w->Client.Top;
  RECT clientClip{cx, cy, cx + ClientW(w), cy + ClientH(w)};
  if (w->FramePixels) BlitFrame(dst, w->FramePixels, ox, oy, clip, clientClip, shape, layered, shown);
  if (!IntersectRect(clientClip, clientClip, clip)) return;
  if (!w->Direct)
    for (const RECT& part : Outside(UncoveredParts(w, cx, cy, clientClip), direct))
      Blit(dst, w->ClientPixels, cx, cy, part, shape, ox, oy, layered, shown);
  for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it)
    if ((*it)->Style & WS_VISIBLE)
      ComposeTree(dst, *it, cx + (*it)->Rect.Left, cy + (*it)->Rect.Top, clientClip, false, shown, direct);
}

void DrawCaret(Window* top, const TPixelBuffer& dst) {
  const Caret& c = TheCaret();
  Window* w = Find(c.Hwnd);
  if (!w || c.Hidden || !c.On || TopLevelOf(w) != top || !Visible(w)) return;
  // Only the caret's pixels that show are inverted: its window may lie partly or wholly outside
  // a window holding it (an edit near the edge of a form made smaller than its contents).
  const RECT client = ClientOnSurface(w);
  const int left = client.Left + c.Pos.X, upper = client.Top + c.Pos.Y;
  RECT r{left, upper, left + c.Width, upper + c.Height};
  if (!IntersectRect(r, r, ShownClientOnSurface(w)) || !IntersectRect(r, r, RECT{0, 0, dst.Width, dst.Height})) return;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      dst.Bits[size_t(y) * dst.Stride + x] ^=
          c.Pattern.empty() ? kWhite : c.Pattern[size_t(y - upper) * c.Width + (x - left)];
}

// What the desktop shows of each pixel, in the alpha byte's place: the alpha of a layered
// window, else all of it.
uint32_t ShownAlpha(Window* top) {
  const bool faded = (top->ExStyle & WS_EX_LAYERED) && (top->LayeredFlags & LWA_ALPHA);
  return uint32_t(faded ? top->LayeredAlpha : 255) << 24;
}

// The composition gave every pixel the window's alpha; the pixels its colour key or its shape
// hide show nothing. The shape's outside is a few rectangles (a themed form's corners), cleared
// without going through the pixels it keeps.
void HideKeyedAndShapedOut(Window* top, const TPixelBuffer& dst) {
  const uint32_t key = ToPixelWord(top->LayeredKey);
  if ((top->ExStyle & WS_EX_LAYERED) && (top->LayeredFlags & LWA_COLORKEY))
    for (int y = 0; y < dst.Height; ++y) {
      uint32_t* row = dst.Bits + size_t(y) * dst.Stride;
      for (int x = 0; x < dst.Width; ++x)
        if ((row[x] & 0xFFFFFF) == key) row[x] &= 0xFFFFFF;
    }
  if (!top->Shape) return;
  Rgn outside(RECT{0, 0, dst.Width, dst.Height});
  outside.Diff(Rgn::Copy(top->Shape));
  for (const RECT& r : outside.GetRects())
    for (int y = r.Top; y < r.Bottom; ++y) MarkShown(dst.Bits + size_t(y) * dst.Stride + r.Left, r.Right - r.Left, 0);
}

// A top-level window that is not layered shows every pixel of its surface whole: what its shape
// leaves out, the desktop leaves out itself (it follows the window's region).
bool ShowsWhole(const Window* top) { return !LetsParentThrough(top); }

// Composes the window's tree into its surface. The alpha byte of what windows painted straight
// into the surface is set only when the surface's alpha is read (keepAlpha): the presentation of
// a window showing every pixel whole reads the surface as opaque, and only such a window has
// children painting there.
void Compose(Window* top, bool keepAlpha) {
  EnsureSurface(top);
  // The areas of the windows still painting straight into the surface are left as they painted
  // them, what they have not painted yet black.
  std::vector<RECT> direct;
  for (Window* w : DirectOn(top)) {
    CheckDirect(w);
    if (!w->Direct) continue;
    direct.push_back(w->DirectAt);
    GetSurfacePixels(top->Surface, w->DirectAt, RECT{});
  }
  // The tree covers the window's rectangle; only a surface wider than an empty window is read
  // where nothing was put.
  const RECT own{0, 0, top->GetWidth(), top->GetHeight()};
  TPixelBuffer dst = GetSurfacePixels(top->Surface, RECT{0, 0, std::max(own.Right, 1), std::max(own.Bottom, 1)}, own);
  const uint32_t shown = ShownAlpha(top);
  ComposeTree(dst, top, 0, 0, RECT{0, 0, dst.Width, dst.Height}, true, shown, direct);
  if (keepAlpha)
    for (const RECT& r : direct)
      for (int y = r.Top; y < r.Bottom; ++y)
        MarkShown(dst.Bits + size_t(y) * dst.Stride + r.Left, r.Right - r.Left, shown);
  DrawCaret(top, dst);
  HideKeyedAndShapedOut(top, dst);
}

// The pixel of the window at the point (window coordinates) as it is shown: a top-level window's
// composed surface, a child's own pixels; nullopt where it has none.
std::optional<uint32_t> ShownPixel(Window* w, POINT pt) {
  HBITMAP pixels = nullptr;
  if (w->Parent == S().Desktop) {
    if (!w->Surface || !w->Dirty.empty() || !SameSize(w->Surface, w->GetWidth(), w->GetHeight())) Compose(w, true);
    pixels = w->Surface;
  } else if (PtInRect(w->Client, pt)) {
    TPixelBuffer px = ClientView(w);
    pt = {pt.X - w->Client.Left, pt.Y - w->Client.Top};
    if (pt.X >= px.Width || pt.Y >= px.Height) return std::nullopt;
    return px.Bits[size_t(pt.Y) * px.Stride + pt.X] & 0xFFFFFF;
  } else {
    pixels = w->FramePixels;
  }
  if (!pixels) return std::nullopt;
  TPixelBuffer px = GetBitmapPixels(pixels);
  if (pt.X < 0 || pt.Y < 0 || pt.X >= px.Width || pt.Y >= px.Height) return std::nullopt;
  return px.Bits[size_t(pt.Y) * px.Stride + pt.X] & 0xFFFFFF;
}

}  // namespace

namespace wm {
bool ColourKeyedAt(Window* w, POINT pt) {
  if (!(w->ExStyle & WS_EX_LAYERED) || !(w->LayeredFlags & LWA_COLORKEY)) return false;
  std::optional<uint32_t> pixel = ShownPixel(w, pt);
  return pixel && *pixel == ToPixelWord(w->LayeredKey);
}
}  // namespace wm

HBITMAP GetWindowSurface(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->Parent != S().Desktop) return nullptr;
  Compose(w, true);
  return w->Surface;
}

void FlushWindowSurfaces() {
  std::vector<HWND> tops;
  for (Window* c : S().Desktop->Children)
    if (!c->Dirty.empty()) tops.push_back(c->Handle);
  for (HWND h : tops) {
    Window* w = Find(h);
    if (!w) continue;
    std::vector<RECT> dirty = std::move(w->Dirty);
    w->Dirty.clear();
    if (!Visible(w)) continue;
    const bool opaque = ShowsWhole(w);
    Compose(w, !opaque);
    WindowBackend().Present(h, w->Surface, dirty, opaque);
  }
}
