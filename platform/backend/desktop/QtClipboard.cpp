// The window manager's clipboard store on the desktop clipboard. Text goes as UTF-8 plain text
// (CF_TEXT is code page 936 and is converted); a registered format goes under the MIME type
// "application/x-velmora-<name>", except the formats other programs know by a standard type
// (comma-separated values, rich text); other standard formats under
// "application/x-velmora-cf<number>", so that nothing put on the clipboard is lost. A MIME type is
// a token: bytes of a name outside letters, digits and "+-._" are written as %XX, as drags do.
// Text another program of the desktop put there ends its lines with LF (now and then a lone CR);
// it is read with CR LF, the line end the program's readers of clipboard text expect.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/backend/desktop/QtBackendInternal.h"
#include <algorithm>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"

namespace qtbackend {
namespace {

using Contents = TWindowBackend::ClipboardContents;
const QString kStandardPrefix = QString::fromStdString(MimeTypeOfName("cf"));

struct TKnownType {
  const char* Name;
  const char* Mime;
};
// The first type of a name is the one it is written under; every one is read.
constexpr TKnownType kKnownTypes[] = {
    {"Csv", "text/csv"}, {"Rich Text Format", "text/rtf"}, {"Rich Text Format", "application/rtf"}};

// The name the window manager keeps for a registered format (its first registered spelling).
String RegisteredSpelling(const String& name) {
  String spelling;
  GetClipboardFormatName(RegisterClipboardFormat(name), &spelling);
  return spelling.empty() ? name : spelling;
}

QString MimeOf(const String& name) {
  for (const TKnownType& t : kKnownTypes)
    if (SameText(name, t.Name)) return QString::fromLatin1(t.Mime);
  return QString::fromStdString(MimeTypeOfName(name));
}

QByteArray Bytes(const std::vector<BYTE>& b) {
  return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}
std::vector<BYTE> Bytes(const QByteArray& b) { return std::vector<BYTE>(b.begin(), b.end()); }

// The text of the text formats (Unicode first), as the clipboard would synthesize it.
QString TextOf(const Contents& c) {
  if (auto it = c.Standard.find(CF_UNICODETEXT); it != c.Standard.end()) {
    std::u16string s;
    for (size_t i = 0; i + 1 < it->second.size(); i += 2) {
      char16_t u = char16_t(it->second[i] | (it->second[i + 1] << 8));
      if (!u) break;
      s.push_back(u);
    }
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
  }
  for (UINT f : {UINT(CF_TEXT), UINT(CF_OEMTEXT)})
    if (auto it = c.Standard.find(f); it != c.Standard.end()) {
      std::string bytes(it->second.begin(), it->second.end());
      bytes.resize(std::min(bytes.size(), bytes.find('\0')));
      String utf8 = Ansi936ToUtf8(bytes);
      return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }
  return QString();
}

bool IsText(UINT f) { return f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT; }

// Every line end (LF, CR LF or a lone CR) as CR LF.
QString WithCrLf(const QString& text) {
  QString out;
  out.reserve(text.size() + text.count(u'\n'));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n') {
      out += c;
      continue;
    }
    out += QStringLiteral("\r\n");
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
  }
  return out;
}

std::vector<BYTE> UnicodeBytes(const QString& text) {
  std::vector<BYTE> b;
  for (QChar c : text) {
    b.push_back(BYTE(c.unicode() & 0xFF));
    b.push_back(BYTE(c.unicode() >> 8));
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

}  // namespace

void StoreClipboard(const Contents& contents) {
  auto data = std::make_unique<QMimeData>();
  bool hasText = false;
  for (auto& [format, bytes] : contents.Standard) {
    if (IsText(format))
      hasText = true;
    else
      data->setData(kStandardPrefix + QString::number(format), Bytes(bytes));
  }
  if (hasText) data->setText(TextOf(contents));
  for (auto& [name, bytes] : contents.Registered) data->setData(MimeOf(name), Bytes(bytes));
  QGuiApplication::clipboard()->setMimeData(data.release());
}

Contents LoadClipboard() {
  Contents c;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return c;
  if (data->hasText()) c.Standard[CF_UNICODETEXT] = UnicodeBytes(WithCrLf(data->text()));
  for (const QString& mime : data->formats()) {
    if (mime.startsWith(kStandardPrefix)) {
      bool ok = false;
      UINT format = mime.mid(kStandardPrefix.size()).toUInt(&ok);
      if (ok && format && format < 0xC000) c.Standard[format] = Bytes(data->data(mime));
    } else if (String name = NameOfMimeType(mime.toStdString()); !name.empty()) {
      c.Registered[RegisteredSpelling(name)] = Bytes(data->data(mime));
    } else {
      for (const TKnownType& t : kKnownTypes)
        if (mime == QLatin1String(t.Mime)) c.Registered[RegisteredSpelling(t.Name)] = Bytes(data->data(mime));
    }
  }
  return c;
}

}  // namespace qtbackend
