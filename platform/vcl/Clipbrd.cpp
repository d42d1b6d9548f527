#include "platform/vcl/Clipbrd.h"
#include "platform/rtl/ScopeGuard.h"

#include <cstring>
#include <memory>

#include "platform/rtl/CodePage.h"

VCL_IMPLEMENT_CLASS(TClipboard)

TClipboard::~TClipboard() {
  if (openRefCount_ > 0) {
    openRefCount_ = 1;
    Close();
  }
}

void TClipboard::Open() {
  if (openRefCount_ == 0) {
    window_ = AllocateHWnd([this](TMessage& m) { m.Result = DefWindowProc(window_, m.Msg, m.WParam, m.LParam); });
    if (!OpenClipboard(window_)) {
      DeallocateHWnd(window_);
      window_ = nullptr;
      throw EClipboardException("Cannot open clipboard");
    }
    emptied_ = false;
  }
  ++openRefCount_;
}

void TClipboard::Close() {
  if (openRefCount_ == 0) return;
  if (--openRefCount_ > 0) return;
  CloseClipboard();
  DeallocateHWnd(window_);
  window_ = nullptr;
}

namespace {
// Open for the length of one call.
[[nodiscard]] auto OpenScope(TClipboard* c) {
  c->Open();
  return Finally([c] { c->Close(); });
}
}  // namespace

void TClipboard::Adding() {
  if (emptied_) return;
  EmptyClipboard();
  emptied_ = true;
}

void TClipboard::Clear() {
  auto open = OpenScope(this);
  EmptyClipboard();
  emptied_ = true;
}

bool TClipboard::HasFormat(Word Format) { return IsClipboardFormatAvailable(Format) != FALSE; }

Integer TClipboard::GetFormatCount() { return CountClipboardFormats(); }

Word TClipboard::GetFormats(Integer Index) {
  auto open = OpenScope(this);
  UINT format = 0;
  for (Integer i = 0; i <= Index; ++i) {
    format = EnumClipboardFormats(format);
    if (!format) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  }
  return Word(format);
}

HANDLE TClipboard::GetAsHandle(Word Format) {
  auto open = OpenScope(this);
  return GetClipboardData(Format);
}

void TClipboard::SetAsHandle(Word Format, HANDLE Value) {
  std::unique_ptr<void, HGLOBAL (*)(HGLOBAL)> block(Value, GlobalFree);
  auto open = OpenScope(this);
  Adding();
  if (!SetClipboardData(Format, block.get()))
    throw EClipboardException("Cannot put format " + std::to_string(Format) + " on the clipboard");
  block.release();  // the clipboard has it
}

String TClipboard::GetAsText() {
  auto open = OpenScope(this);
  HANDLE h = GetClipboardData(CF_UNICODETEXT);
  if (!h) return String();
  const auto* units = static_cast<const char16_t*>(GlobalLock(h));
  size_t n = GlobalSize(h) / sizeof(char16_t);
  size_t len = 0;
  while (len < n && units[len]) ++len;
  String text = WideToUtf8(std::u16string_view(units, len));
  GlobalUnlock(h);
  return text;
}

void TClipboard::SetAsText(const String& Value) {
  WideString wide = Utf8ToWide(Value);
  size_t bytes = (wide.size() + 1) * sizeof(char16_t);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
  std::memcpy(GlobalLock(h), wide.c_str(), bytes);
  GlobalUnlock(h);
  SetAsHandle(CF_UNICODETEXT, h);
}

namespace {
// Made on first use.
constinit TUnitObject<TClipboard> gClipboard;
}  // namespace

constinit TUnit ClipbrdUnit("Clipbrd", {}, nullptr, FreeUnitObject<gClipboard>);

TClipboard* Clipboard() { return &gClipboard.MadeIn(ClipbrdUnit); }

TClipboard* SetClipboard(TClipboard* NewClipboard) {
  ClipbrdUnit.Require();
  return gClipboard.Exchange(NewClipboard);
}
