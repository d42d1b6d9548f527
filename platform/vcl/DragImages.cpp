// Drag images: the window that shows a TDragImageList's image under the cursor.

#include "platform/vcl/Controls.h"

VCL_IMPLEMENT_CLASS(TDragImageList)

namespace {

const char* const kDragImageClass = "VelmoraDragImage";
// The window's pixels of this colour are see-through: it fills what the image's mask leaves out.
constexpr COLORREF kSeeThrough = RGB(255, 0, 254);

}  // namespace

TDragImageList::~TDragImageList() { EndDrag(); }

bool TDragImageList::SetDragImage(Integer Index, Integer HotSpotX, Integer HotSpotY) {
  if (Index < 0 || Index >= GetCount()) return false;
  dragIndex_ = Index;
  hotSpot_ = TPoint{HotSpotX, HotSpotY};
  if (window_) InvalidateRect(window_, nullptr, TRUE);
  return true;
}

LRESULT TDragImageList::ImageWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (auto* list = reinterpret_cast<TDragImageList*>(GetWindowLongPtr(hwnd, GWLP_USERDATA))) list->PaintImage(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

void TDragImageList::PaintImage(HDC dc) {
  RECT r{0, 0, GetWidth(), GetHeight()};
  HBRUSH key = CreateSolidBrush(kSeeThrough);
  FillRect(dc, &r, key);
  DeleteObject(key);
  ImageList_DrawEx(this, dragIndex_, dc, 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
}

bool TDragImageList::BeginDrag(HWND Window, Integer X, Integer Y) {
  if (dragIndex_ < 0 || dragIndex_ >= GetCount()) return false;
  EndDrag();
  WNDCLASS wc;
  if (!GetClassInfo(nullptr, kDragImageClass, &wc)) {
    wc = WNDCLASS();
    wc.lpfnWndProc = &TDragImageList::ImageWndProc;
    wc.lpszClassName = kDragImageClass;
    RegisterClass(wc);
  }
  window_ = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED, kDragImageClass, "",
                           WS_POPUP, 0, 0, GetWidth(), GetHeight(), nullptr, nullptr, nullptr, nullptr);
  if (!window_) return false;
  SetWindowLongPtr(window_, GWLP_USERDATA, LONG_PTR(this));
  SetLayeredWindowAttributes(window_, kSeeThrough, 255, LWA_COLORKEY);
  lockWindow_ = Window;
  shown_ = false;
  return DragMove(X, Y);
}

bool TDragImageList::DragMove(Integer X, Integer Y) {
  if (!window_) return false;
  POINT p{X, Y};
  if (lockWindow_) ClientToScreen(lockWindow_, &p);
  SetWindowPos(window_, HWND_TOPMOST, p.X - hotSpot_.X, p.Y - hotSpot_.Y, GetWidth(), GetHeight(), SWP_NOACTIVATE);
  return true;
}

bool TDragImageList::EndDrag() {
  if (!window_) return false;
  HWND h = window_;
  window_ = nullptr;
  shown_ = false;
  DestroyWindow(h);
  return true;
}

void TDragImageList::ShowDragImage() {
  if (!window_ || shown_) return;
  shown_ = true;
  ShowWindow(window_, SW_SHOWNOACTIVATE);
}

void TDragImageList::HideDragImage() {
  if (!window_ || !shown_) return;
  shown_ = false;
  ShowWindow(window_, SW_HIDE);
}

// ---- drag objects ----

void TDragObject::ShowDragImage() {
  if (TDragImageList* images = GetDragImages()) images->ShowDragImage();
}

void TDragObject::HideDragImage() {
  if (TDragImageList* images = GetDragImages()) images->HideDragImage();
}

TDragImageList* TBaseDragControlObject::GetDragImages() { return control_->GetDragImages(); }

TDragImageHidden::TDragImageHidden() {
  TDragObject* drag = DragObject();
  TDragImageList* images = drag ? drag->GetDragImages() : nullptr;
  if (!images || !images->GetDragImageShown()) return;
  images_ = images;
  images_->HideDragImage();
}

TDragImageHidden::~TDragImageHidden() {
  // The drag may have ended while the window painted.
  if (images_ && images_->GetDragging()) images_->ShowDragImage();
}
