// Drag and drop with the desktop through Qt: MIME conversion, QDrag for drags leaving the
// program, and an application-wide event filter that turns Qt's drag events over the program's
// windows into calls of the drop sink.

#include "platform/backend/desktop/QtDragDrop.h"

#include <cctype>
#include <memory>
#include <string_view>

#include <QClipboard>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QWindow>

#include "platform/backend/desktop/QtBackendInternal.h"
#include "platform/rtl/CodePage.h"

// ==== MIME form ==========================================================================================
namespace qtbackend {
namespace {

constexpr std::string_view kOurPrefix = "application/x-velmora-";

bool IsTokenByte(unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.' || c == '_'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

String MimeTypeOfName(const String& name) {
  static const char hex[] = "0123456789ABCDEF";
  String out(kOurPrefix);
  for (unsigned char c : name) {
    if (IsTokenByte(c)) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

String NameOfMimeType(const String& type) {
  if (type.rfind(kOurPrefix, 0) != 0) return "";
  String out;
  for (size_t i = kOurPrefix.size(); i < type.size(); ++i) {
    if (type[i] != '%') {
      out += type[i];
      continue;
    }
    int hi = i + 2 < type.size() ? HexValue(type[i + 1]) : -1;
    int lo = hi >= 0 ? HexValue(type[i + 2]) : -1;
    if (lo < 0) return "";
    out += char(hi * 16 + lo);
    i += 2;
  }
  return out;
}

}  // namespace qtbackend

namespace {

const String kText = "text/plain";

// Text up to its terminator (or the end of the bytes when there is none).
String TextOf(const std::vector<BYTE>& bytes, bool wide) {
  if (!wide) {
    size_t n = 0;
    while (n < bytes.size() && bytes[n]) ++n;
    return Ansi936ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), n));
  }
  std::u16string s;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char16_t c = char16_t(bytes[i] | (bytes[i + 1] << 8));
    if (!c) break;
    s.push_back(c);
  }
  return WideToUtf8(s);
}

std::vector<BYTE> WideBytes(const String& utf8) {
  std::vector<BYTE> b;
  for (char16_t c : Utf8ToWide(utf8)) {
    b.push_back(BYTE(c & 0xFF));
    b.push_back(BYTE(c >> 8));
  }
  b.insert(b.end(), {0, 0});
  return b;
}

std::vector<BYTE> NarrowBytes(const String& utf8) {
  std::string s = Utf8ToAnsi936(utf8);
  std::vector<BYTE> b(s.begin(), s.end());
  b.push_back(0);
  return b;
}

}  // namespace

std::vector<TMimeEntry> MimeEntriesOf(const TDragFormats& data) {
  std::vector<TMimeEntry> entries;
  for (const auto& [name, bytes] : data.Registered) entries.push_back({qtbackend::MimeTypeOfName(name), bytes});
  auto text = [&](UINT format) { return data.Standard.find(format); };
  auto unicode = text(CF_UNICODETEXT), ansi = text(CF_TEXT);
  String utf8 = unicode != data.Standard.end() ? TextOf(unicode->second, true)
                : ansi != data.Standard.end()  ? TextOf(ansi->second, false)
                                               : String();
  if (unicode != data.Standard.end() || ansi != data.Standard.end())
    entries.push_back({kText, std::vector<BYTE>(utf8.begin(), utf8.end())});
  return entries;
}

TDragFormats DragFormatsOfMime(const std::vector<TMimeEntry>& entries) {
  TDragFormats data;
  for (const TMimeEntry& e : entries) {
    if (e.Type == kText) {
      String utf8(e.Bytes.begin(), e.Bytes.end());
      data.Standard[CF_UNICODETEXT] = WideBytes(utf8);
      data.Standard[CF_TEXT] = NarrowBytes(utf8);
    } else if (String name = qtbackend::NameOfMimeType(e.Type); !name.empty()) {
      data.Registered[name] = e.Bytes;
    }
  }
  return data;
}

// ==== Qt ===================================================================================================
namespace {

// Qt's drop actions have the DROPEFFECT values.
static_assert(Qt::CopyAction == 1 && Qt::MoveAction == 2 && Qt::LinkAction == 4);
constexpr DWORD kEffects = 1 | 2 | 4;

Qt::DropActions ActionsOf(DWORD effects) { return Qt::DropActions(int(effects & kEffects)); }
DWORD EffectsOf(Qt::DropActions actions) { return DWORD(actions.toInt()) & kEffects; }

DWORD KeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  DWORD keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  if (modifiers & Qt::AltModifier) keys |= MK_ALT;
  return keys;
}

QMimeData* ToQMime(const TDragFormats& data) {
  auto* mime = new QMimeData;
  for (const TMimeEntry& e : MimeEntriesOf(data))
    mime->setData(QString::fromStdString(e.Type),
                  QByteArray(reinterpret_cast<const char*>(e.Bytes.data()), qsizetype(e.Bytes.size())));
  return mime;
}

// Only the types we understand are fetched: each fetch may ask the other program for its bytes.
TDragFormats FromQMime(const QMimeData& mime) {
  std::vector<TMimeEntry> entries;
  auto add = [&](const String& type, const QByteArray& bytes) {
    entries.push_back({type, std::vector<BYTE>(bytes.begin(), bytes.end())});
  };
  for (const QString& type : mime.formats())
    if (!qtbackend::NameOfMimeType(type.toStdString()).empty()) add(type.toStdString(), mime.data(type));
  if (mime.hasText()) add(kText, mime.text().toUtf8());
  return DragFormatsOfMime(entries);
}

POINT ScreenPoint(QObject* window, QPointF pos) {
  QPoint global = static_cast<QWindow*>(window)->mapToGlobal(pos.toPoint());
  return {global.x(), global.y()};
}

// Accepts the drag with the effect chosen, or refuses it.
void Answer(QDropEvent* e, DWORD effect) {
  effect &= kEffects;
  if (effect) {
    e->setDropAction(Qt::DropAction(int(effect & -effect)));  // one action: the lowest bit chosen
    e->accept();
  } else {
    e->ignore();
  }
}

// Qt's drag took the release of the button that ended it: the window manager is told, so that
// its mouse state is right again.
void ReleaseButtons() {
  static const struct {
    int Vk;
    TMouseAction Up;
  } buttons[] = {
      {VK_LBUTTON, TMouseAction::LeftUp}, {VK_RBUTTON, TMouseAction::RightUp}, {VK_MBUTTON, TMouseAction::MiddleUp}};
  QPoint pt = QCursor::pos();
  for (const auto& b : buttons)
    if (GetAsyncKeyState(b.Vk) & 0x8000) InjectMouse(pt.x(), pt.y(), b.Up);
}

// Hands a drag event over a window to the sink and answers the effect it chose (none for a leave).
DWORD Deliver(TNativeDropSink& sink, QObject* window, QEvent* event) {
  if (event->type() == QEvent::DragLeave) {
    sink.DragLeave();
    return 0;
  }
  const auto* e = static_cast<const QDropEvent*>(event);  // a drag enter or move is a drop event too
  const POINT at = ScreenPoint(window, e->position());
  const DWORD keys = KeysOf(e->buttons(), e->modifiers()), allowed = EffectsOf(e->possibleActions());
  switch (event->type()) {
    case QEvent::DragEnter: return sink.DragEnter(FromQMime(*e->mimeData()), at, keys, allowed);
    case QEvent::DragMove: return sink.DragOver(at, keys, allowed);
    default: return sink.Drop(at, keys, allowed);
  }
}

class TQtDragDrop : public QObject, public TNativeDragDrop {
public:
  ~TQtDragDrop() override { SetNativeDragDrop(nullptr); }

  bool CanDragOut() const override { return true; }

  DWORD DragOut(const TDragFormats& data, DWORD allowed) override {
    QDrag drag(this);
    drag.setMimeData(ToQMime(data));
    DWORD effect = EffectsOf(drag.exec(ActionsOf(allowed)));
    ReleaseButtons();
    return effect;
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    TNativeDropSink* sink = NativeDropSink();
    const QEvent::Type type = event->type();
    if (!sink || !watched->isWindowType() ||
        (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop))
      return false;
    // The sink runs the program's drop targets, whose errors must not unwind through Qt's delivery
    // of the drag: the drag is refused and the error comes out of the window manager's wait.
    DWORD effect = 0;
    try {
      effect = Deliver(*sink, watched, event);
    } catch (...) {
      qtbackend::RaiseAfterEvents(std::current_exception());
    }
    if (type != QEvent::DragLeave) Answer(static_cast<QDropEvent*>(event), effect);
    return true;
  }
};

}  // namespace

void InstallQtDragDrop() {
  static QPointer<TQtDragDrop> qt;
  if (qt) return;
  if (!qGuiApp) throw EInvalidOperation("InstallQtDragDrop: there is no QGuiApplication");
  qt = new TQtDragDrop;
  qt->setParent(qGuiApp);  // lives as long as the application
  qGuiApp->installEventFilter(qt);
  SetNativeDragDrop(qt);
}

void SetDesktopClipboardMime(const std::vector<TMimeEntry>& entries) {
  auto mime = std::make_unique<QMimeData>();
  for (const TMimeEntry& e : entries)
    mime->setData(QString::fromUtf8(e.Type.data(), qsizetype(e.Type.size())),
                  QByteArray(reinterpret_cast<const char*>(e.Bytes.data()), qsizetype(e.Bytes.size())));
  QGuiApplication::clipboard()->setMimeData(mime.release());
}
