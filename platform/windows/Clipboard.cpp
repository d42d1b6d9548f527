// Movable memory blocks and the clipboard. Text formats: CF_UNICODETEXT is UTF-16 (NUL-terminated);
// CF_TEXT and CF_OEMTEXT are code page 936 bytes (NUL-terminated). Whichever text format is put on
// the clipboard, the others are synthesized from it on reading, as the platform does.

#include <cstring>
#include <unordered_set>

#include "platform/rtl/CodePage.h"
#include "platform/windows/WinInternal.h"

using namespace wm;

// ==== Global memory ===================================================================================
namespace {

struct Block {
  std::vector<BYTE> Data;
  int Locks = 0;
};
std::unordered_set<Block*>& Blocks() {
  static std::unordered_set<Block*> blocks;
  return blocks;
}
// Blocks left at exit (owned by the clipboard or leaked by callers) are freed with the process.
struct BlockReaper {
  ~BlockReaper() {
    for (Block* b : Blocks()) delete b;
  }
};
Block* AsBlock(HGLOBAL mem) {
  auto* b = static_cast<Block*>(mem);
  return Blocks().count(b) ? b : nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
  Blocks();  // the set outlives the reaper that empties it at exit
  static BlockReaper reaper;
  auto* b = new Block;
  b->Data.assign(std::max<size_t>(bytes, 1), 0);  // always zeroed: no stale bytes ever leak out
  b->Data.resize(bytes);
  Blocks().insert(b);
  return b;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, size_t bytes, UINT flags) {
  Block* b = AsBlock(mem);
  // A locked block would move under the pointer its user holds.
  if (!b || b->Locks > 0) return nullptr;
  b->Data.resize(bytes, 0);
  return b;
}

void* GlobalLock(HGLOBAL mem) {
  Block* b = AsBlock(mem);
  if (!b) return nullptr;
  if (b->Data.capacity() == 0) b->Data.reserve(1);
  ++b->Locks;
  return b->Data.data();
}

BOOL GlobalUnlock(HGLOBAL mem) {
  Block* b = AsBlock(mem);
  if (!b || b->Locks == 0) return FALSE;
  return --b->Locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL mem) {
  Block* b = AsBlock(mem);
  return b ? b->Data.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
  Block* b = AsBlock(mem);
  if (!b) return mem;
  Blocks().erase(b);
  delete b;
  return nullptr;
}

// ==== Clipboard ====================================================================================
namespace {

struct Clipboard {
  bool Open = false;
  HWND OpenedBy = nullptr;
  HWND Owner = nullptr;
  bool Changed = false;                        // set since opening: store on close
  TWindowBackend::ClipboardContents Contents;  // what the clipboard holds
  std::map<UINT, HGLOBAL> Handed;              // blocks given out by GetClipboardData
};
Clipboard& Board() {
  static Clipboard c;
  return c;
}

void FreeHanded() {
  for (auto& [f, h] : Board().Handed) GlobalFree(h);
  Board().Handed.clear();
}

std::vector<BYTE> BytesOf(HGLOBAL mem) {
  Block* b = AsBlock(mem);
  return b ? b->Data : std::vector<BYTE>{};
}

HGLOBAL BlockOf(const std::vector<BYTE>& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!bytes.empty()) std::memcpy(AsBlock(h)->Data.data(), bytes.data(), bytes.size());
  return h;
}

// Text up to its terminator (or the block's end when it has none).
std::string Narrow(const std::vector<BYTE>& b) {
  size_t n = 0;
  while (n < b.size() && b[n]) ++n;
  return std::string(reinterpret_cast<const char*>(b.data()), n);
}
std::u16string Wide(const std::vector<BYTE>& b) {
  std::u16string s;
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    char16_t c = char16_t(b[i] | (b[i + 1] << 8));
    if (!c) break;
    s.push_back(c);
  }
  return s;
}
std::vector<BYTE> FromNarrow(const std::string& s) {
  std::vector<BYTE> b(s.begin(), s.end());
  b.push_back(0);
  return b;
}
std::vector<BYTE> FromWide(const std::u16string& s) {
  std::vector<BYTE> b;
  for (char16_t c : s) {
    b.push_back(BYTE(c & 0xFF));
    b.push_back(BYTE(c >> 8));
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

bool IsText(UINT f) { return f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT; }

const std::vector<BYTE>* Stored(UINT format) {
  auto& c = Board().Contents;
  if (format >= 0xC000) {
    auto it = c.Registered.find(RegisteredName(format));
    return it == c.Registered.end() ? nullptr : &it->second;
  }
  auto it = c.Standard.find(format);
  return it == c.Standard.end() ? nullptr : &it->second;
}

// The text format the others are made from: Unicode when present, else the 936 text.
UINT TextSource() {
  for (UINT f : {UINT(CF_UNICODETEXT), UINT(CF_TEXT), UINT(CF_OEMTEXT)})
    if (Stored(f)) return f;
  return 0;
}

std::vector<BYTE> Synthesize(UINT format) {
  UINT src = TextSource();
  const std::vector<BYTE>& bytes = *Stored(src);
  String utf8 = src == CF_UNICODETEXT ? WideToUtf8(Wide(bytes)) : Ansi936ToUtf8(Narrow(bytes));
  return format == CF_UNICODETEXT ? FromWide(Utf8ToWide(utf8)) : FromNarrow(Utf8ToAnsi936(utf8));
}

std::vector<UINT> Available() {
  auto& c = Board().Contents;
  std::vector<UINT> formats;
  for (auto& [f, b] : c.Standard) formats.push_back(f);
  for (auto& [name, b] : c.Registered) formats.push_back(RegisterName(name));
  if (TextSource())
    for (UINT f : {UINT(CF_TEXT), UINT(CF_OEMTEXT), UINT(CF_UNICODETEXT)})
      if (!Stored(f)) formats.push_back(f);
  return formats;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  Clipboard& c = Board();
  if (c.Open && c.OpenedBy != owner) return FALSE;
  if (!c.Open) {
    // Blocks handed out under an earlier opening held what the clipboard held then; another
    // program may have changed it since.
    FreeHanded();
    c.Contents = WindowBackend().LoadClipboard();
    c.Changed = false;
  }
  c.Open = true;
  c.OpenedBy = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = Board();
  if (!c.Open) return FALSE;
  if (c.Changed) WindowBackend().StoreClipboard(c.Contents);
  c.Open = false;
  c.OpenedBy = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = Board();
  if (!c.Open) return FALSE;
  if (c.Owner && c.Owner != c.OpenedBy && Find(c.Owner)) SendMessage(c.Owner, WM_DESTROYCLIPBOARD, 0, 0);
  FreeHanded();
  c.Contents = {};
  c.Owner = c.OpenedBy;
  c.Changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE mem) {
  Clipboard& c = Board();
  if (!c.Open || !format || !AsBlock(mem)) return nullptr;
  std::vector<BYTE> bytes = BytesOf(mem);
  GlobalFree(mem);  // the clipboard owns the block: its bytes are kept, the block is done with
  if (format >= 0xC000) {
    String name = RegisteredName(format);
    if (name.empty()) return nullptr;
    c.Contents.Registered[name] = std::move(bytes);
  } else {
    c.Contents.Standard[format] = std::move(bytes);
  }
  auto it = c.Handed.find(format);
  if (it != c.Handed.end()) {
    GlobalFree(it->second);
    c.Handed.erase(it);
  }
  c.Changed = true;
  HGLOBAL handed = BlockOf(*Stored(format));
  c.Handed[format] = handed;
  return handed;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = Board();
  if (!c.Open) return nullptr;
  auto it = c.Handed.find(format);
  if (it != c.Handed.end()) return it->second;
  const std::vector<BYTE>* stored = Stored(format);
  std::vector<BYTE> bytes;
  if (stored)
    bytes = *stored;
  else if (IsText(format) && TextSource())
    bytes = Synthesize(format);
  else
    return nullptr;
  HGLOBAL h = BlockOf(bytes);
  c.Handed[format] = h;
  return h;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = Board();
  if (!c.Open) c.Contents = WindowBackend().LoadClipboard();
  for (UINT f : Available())
    if (f == format) return TRUE;
  return FALSE;
}

UINT EnumClipboardFormats(UINT format) {
  if (!Board().Open) return 0;
  std::vector<UINT> all = Available();
  if (format == 0) return all.empty() ? 0 : all.front();
  for (size_t i = 0; i + 1 < all.size(); ++i)
    if (all[i] == format) return all[i + 1];
  return 0;
}

int CountClipboardFormats() {
  Clipboard& c = Board();
  if (!c.Open) c.Contents = WindowBackend().LoadClipboard();
  return int(Available().size());
}

UINT RegisterClipboardFormat(const String& name) { return RegisterName(name); }

int GetClipboardFormatName(UINT format, String* name) {
  String n = RegisteredName(format);
  if (!name || n.empty()) return 0;
  *name = n;
  return int(n.size());
}

HWND GetClipboardOwner() { return Board().Owner; }
