#include "report/qelUtils.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "platform/classes/DataModule.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TypInfo.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/Forms.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassOptions.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassReport.h"
#include "report/qelRes.h"

VCL_IMPLEMENT_CLASS(TqelRectArea)

namespace {

constexpr Extended kOverlapTolerance = 0.0001;

bool IsUtf8Continuation(char Ch) { return (static_cast<Byte>(Ch) & 0xC0) == 0x80; }

// The next position to examine: one code unit on, and past the rest of a multi-byte UTF-8
// character, never beyond the end.
Integer NextScanPos(const String& Text, Integer Pos) {
  ++Pos;
  while (Pos <= static_cast<Integer>(Text.size()) && IsUtf8Continuation(Text[Pos - 1])) ++Pos;
  return Pos;
}
Integer NextScanPos(const WideString&, Integer Pos) { return Pos + 1; }

template <class S>
bool MatchesAt(const S& Text, Integer Pos, const S& Part) {
  return !Part.empty() && Text.compare(Pos - 1, Part.size(), Part) == 0;
}

template <class S>
bool ExtractBracketedIn(const S& Text, const S& Open, const S& Close, S& Result, Integer& EndPos, Integer& StartPos) {
  Result.clear();
  const Integer length = static_cast<Integer>(Text.size());
  StartPos = std::max<Integer>(StartPos, 1);
  EndPos = length;
  if (Text.empty() || StartPos > length) return false;
  Integer depth = 0;
  bool inDouble = false, inSingle = false, opened = false;
  Integer closeAt = 0;
  for (Integer i = StartPos; i <= length; i = NextScanPos(Text, i)) {
    const auto ch = Text[i - 1];
    if (!inDouble && !inSingle) {
      if (MatchesAt(Text, i, Open)) {
        if (!opened) StartPos = i;
        opened = true;
        ++depth;
      } else if (opened && MatchesAt(Text, i, Close) && --depth == 0) {
        closeAt = i;
        break;
      }
    }
    if (ch == '"' && !inSingle)
      inDouble = !inDouble;
    else if (ch == '\'' && !inDouble)
      inSingle = !inSingle;
  }
  if (!opened) return false;
  const Integer from = StartPos + static_cast<Integer>(Open.size());
  const Integer to = closeAt ? closeAt : length + 1;
  if (to > from) Result = Text.substr(from - 1, to - from);
  EndPos = closeAt ? closeAt + static_cast<Integer>(Close.size()) - 1 : length;
  return closeAt != 0;
}

// Walks Text's expressions as ReplaceBracketed replaces them, in order: Literal gets the text
// before each expression and, last, the text after the last one; Expression the text between
// the delimiters of each.
template <class S, class L, class E>
void ForEachBracketed(const S& Text, const S& Open, const S& Close, L&& Literal, E&& Expression) {
  size_t done = 0;
  if (!Open.empty() && !Close.empty())
    for (size_t at = Text.find(Open); at != S::npos; at = Text.find(Open, done)) {
      Integer startPos = static_cast<Integer>(at) + 1, endPos = 0;
      S inner;
      if (!ExtractBracketedIn(Text, Open, Close, inner, endPos, startPos)) break;
      Literal(Text.substr(done, at - done));
      Expression(inner);
      done = static_cast<size_t>(endPos);
    }
  Literal(Text.substr(done));
}

template <class S>
void ReplaceBracketedIn(S& Text, const S& Open, const S& Close, const std::function<S(const S&)>& Evaluate) {
  S text;
  ForEachBracketed(
      Text, Open, Close, [&text](const S& Literal) { text += Literal; },
      [&text, &Evaluate](const S& Expression) { text += Evaluate(Expression); });
  Text = std::move(text);
}

Integer HexDigitValue(char Ch) {
  if (Ch >= '0' && Ch <= '9') return Ch - '0';
  if (Ch >= 'A' && Ch <= 'F') return Ch - 'A' + 10;
  if (Ch >= 'a' && Ch <= 'f') return Ch - 'a' + 10;
  return -1;
}

// Adds From..To as decimal texts, clamped to the pages 1..PageCount.
void AddPageRange(TStrings* List, Integer From, Integer To, Integer PageCount) {
  From = std::max(From, 1);
  To = std::min(To, PageCount);
  for (Integer page = From; page <= To; ++page) List->Add(IntToStr(page));
}

}  // namespace

TqelRect MakeRect(Extended Left, Extended Top, Extended Right, Extended Bottom) { return {Left, Top, Right, Bottom}; }

bool TqelRectArea::OverlapsHorizontally(const TqelRectArea& Other) const {
  return Other.x_ < x1_ - kOverlapTolerance && Other.x1_ > x_ + kOverlapTolerance;
}

bool TqelRectArea::OverlapsVertically(const TqelRectArea& Other) const {
  return Other.y_ < y1_ - kOverlapTolerance && Other.y1_ > y_ + kOverlapTolerance;
}

std::unique_ptr<TqelRectArea> TqelRectArea::HorizontalIntersection(const TqelRectArea& Other) const {
  if (!OverlapsHorizontally(Other)) return nullptr;
  return std::make_unique<TqelRectArea>(MaxValue(x_, Other.x_), 0, MinValue(x1_, Other.x1_), 0);
}

Integer NearestPixel(Extended Value) {
  constexpr Integer kFarPixels = 1 << 28;
  return static_cast<Integer>(Round(std::clamp<Extended>(Value, -kFarPixels, kFarPixels)));
}

Extended MaxValue(Extended A, Extended B) { return B > A ? B : A; }
Extended MinValue(Extended A, Extended B) { return B < A ? B : A; }

String NextToken(const String& Text, Integer& Pos, char Delimiter) {
  const size_t start = static_cast<size_t>(std::max<Integer>(Pos, 1)) - 1;
  if (start >= Text.size()) {
    Pos = static_cast<Integer>(Text.size()) + 1;
    return String();
  }
  size_t stop = Text.find(Delimiter, start);
  if (stop == String::npos) stop = Text.size();
  Pos = static_cast<Integer>(stop) + 2;
  return Text.substr(start, stop - start);
}

void SplitString(const String& Text, TStrings* List, char Delimiter) {
  List->Clear();
  Integer pos = 1;
  while (pos <= static_cast<Integer>(Text.size())) List->Add(NextToken(Text, pos, Delimiter));
}

Extended StrToFloatAny(const String& Text) {
  String text;
  text.reserve(Text.size());
  for (char ch : Text) {
    if (ch == ' ') continue;
    text += (ch == ',' || ch == '.') ? FormatSettings.DecimalSeparator : ch;
  }
  return StrToFloat(text);
}

String FloatToStrShort(Extended Value) {
  if (std::trunc(Value) == Value) return FloatToStr(Value);
  return Format("%2.2f", {Value});
}

void ParsePageRanges(const String& Text, TStrings* List, Integer PageCount) {
  List->Clear();
  String text;
  for (char ch : Text)
    if (ch != ' ') text += ch;
  if (text.empty()) return;
  if (text.back() == '-') text += IntToStr(PageCount);
  text += ',';
  Integer rangeStart = 0;
  bool inRange = false;
  size_t numberStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '-' && text[i] != ',') continue;
    const Integer number = StrToInt(text.substr(numberStart, i - numberStart));
    numberStart = i + 1;
    if (text[i] == '-') {
      rangeStart = number;
      inRange = true;
    } else if (inRange) {
      AddPageRange(List, rangeStart, number, PageCount);
      inRange = false;
    } else {
      List->Add(IntToStr(number));
    }
  }
}

void ParseSelectedPages(const String& Text, TStrings* List, Integer PageCount) {
  ParsePageRanges(Text, List, PageCount);
  if (Text.find_first_not_of(' ') == String::npos) return;
  for (Integer i = 0; i < List->GetCount(); ++i) {
    const Integer page = StrToInt(List->Get(i));
    if (page >= 1 && page <= PageCount) return;
  }
  throw Exception(Format("The page numbers \"%s\" select none of the %d pages", {Text, PageCount}));
}

bool ExtractBracketed(const String& Text, const String& Open, const String& Close, String& Result, Integer& EndPos,
                      Integer& StartPos) {
  return ExtractBracketedIn(Text, Open, Close, Result, EndPos, StartPos);
}

bool ExtractBracketed(const WideString& Text, const WideString& Open, const WideString& Close, WideString& Result,
                      Integer& EndPos, Integer& StartPos) {
  return ExtractBracketedIn(Text, Open, Close, Result, EndPos, StartPos);
}

void ReplaceBracketed(String& Text, const String& Open, const String& Close,
                      const std::function<String(const String&)>& Evaluate) {
  ReplaceBracketedIn(Text, Open, Close, Evaluate);
}

void ReplaceBracketed(WideString& Text, const WideString& Open, const WideString& Close,
                      const std::function<WideString(const WideString&)>& Evaluate) {
  ReplaceBracketedIn(Text, Open, Close, Evaluate);
}

std::vector<TqelBracketedPart> SplitBracketed(const WideString& Text, const WideString& Open, const WideString& Close) {
  std::vector<TqelBracketedPart> parts(1);
  ForEachBracketed(
      Text, Open, Close, [&parts](const WideString& Literal) { parts.back().Literal = Literal; },
      [&parts](const WideString& Expression) {
        parts.back().Expression = Expression;
        parts.back().IsExpression = true;
        parts.emplace_back();
      });
  return parts;
}

String StreamToHex(TStream* Stream) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const Int64 size = Stream->GetSize();
  std::vector<Byte> bytes(static_cast<size_t>(size));
  Stream->SetPosition(0);
  if (size > 0) Stream->ReadBuffer(bytes.data(), static_cast<Integer>(size));
  String hex;
  hex.reserve(bytes.size() * 2);
  for (Byte b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

void HexToStream(const String& Text, TStream* Stream) {
  if (Text.size() % 2 != 0) throw EConvertError("Hexadecimal text of odd length (" + IntToStr(Text.size()) + ")");
  std::vector<Byte> bytes(Text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const Integer high = HexDigitValue(Text[2 * i]), low = HexDigitValue(Text[2 * i + 1]);
    if (high < 0 || low < 0)
      throw EConvertError("Invalid hexadecimal digit at position " + IntToStr(2 * i + 1 + (high >= 0)));
    bytes[i] = static_cast<Byte>(high * 16 + low);
  }
  Stream->SetPosition(0);
  if (!bytes.empty()) Stream->WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

Cardinal StreamCRC32(TStream* Stream) {
  const Int64 saved = Stream->GetPosition();
  Stream->SetPosition(0);
  uLong crc = crc32(0L, Z_NULL, 0);
  Byte buffer[8192];
  for (Integer got; (got = Stream->Read(buffer, sizeof buffer)) > 0;) crc = crc32(crc, buffer, static_cast<uInt>(got));
  Stream->SetPosition(saved);
  return static_cast<Cardinal>(crc);
}

void ImageListFromStrip(TBitmap* Bitmap, Integer CellWidth, Integer CellHeight, TCustomImageList* SecondList,
                        TCustomImageList* List) {
  if (CellWidth <= 0 || CellHeight <= 0) return;
  bool toSecond = false;
  for (Integer top = 0; top < Bitmap->GetHeight(); top += CellHeight)
    for (Integer left = 0; left < Bitmap->GetWidth(); left += CellWidth) {
      TBitmap cell;
      cell.SetSize(CellWidth, CellHeight);
      cell.GetCanvas()->CopyRect(TRect(0, 0, CellWidth, CellHeight), Bitmap->GetCanvas(),
                                 TRect(left, top, left + CellWidth, top + CellHeight));
      TCustomImageList* target = SecondList && toSecond ? SecondList : List;
      target->AddMasked(&cell, cell.GetTransparentColor());
      toSecond = !toSecond;
    }
}

void DrawTransparentBitmap(TCanvas* Canvas, Integer X, Integer Y, TBitmap* Bitmap) {
  if (!Bitmap) return;
  TImageList list(nullptr);
  list.SetWidth(Bitmap->GetWidth());
  list.SetHeight(Bitmap->GetHeight());
  list.AddMasked(Bitmap, Bitmap->GetTransparentColor());
  list.Draw(Canvas, X, Y, 0);
}

void StretchDIB(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap) {
  const Integer width = Bitmap->GetWidth(), height = Bitmap->GetHeight();
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> bits(static_cast<size_t>(width) * height);
  if (!GetDIBits(nullptr, Bitmap->GetHandle(), 0, height, bits.data(), &info, DIB_RGB_COLORS)) return;
  HDC dc = Canvas->GetHandle();
  const int oldMode = SetStretchBltMode(dc, HALFTONE);
  StretchDIBits(dc, Rect.Left, Rect.Top, Rect.Right - Rect.Left, Rect.Bottom - Rect.Top, 0, 0, width, height,
                bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
}

void DrawGraphic(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, bool ViaBitmap) {
  if (!ViaBitmap || Graphic->InheritsFrom(TMetafile::StaticClass())) {
    Canvas->StretchDraw(Rect, Graphic);
    return;
  }
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(Graphic->GetWidth(), Graphic->GetHeight());
  bitmap.GetCanvas()->Draw(0, 0, Graphic);
  StretchDIB(Canvas, Rect, &bitmap);
}

void ErrorMessageBox(const String& Text) {
  const String caption = Resources()->GetText("mbError");
  if (Application)
    Application->MessageBox(Text, caption, MB_OK | MB_ICONERROR);
  else
    MessageBoxProc(Text, caption, MB_OK | MB_ICONERROR);
}

void ShowReportError(TqelReport* Report, const String& Text) {
  switch (Report->GetEngineOptions()->GetNewSilentMode()) {
    case simMessageBoxes: ErrorMessageBox(Text); break;
    case simSilent: break;
    case simReThrow: throw Exception(Text);
  }
}

String GetTempFileNameIn(const String& Dir) {
  return GetTempFileName(Dir.empty() ? String() : IncludeTrailingPathDelimiter(Dir), "qe");
}

void WriteCollection(TCollection* Collection, TWriter* Writer, const TqelItemAttributes* Attributes) {
  if (!Attributes) {
    Writer->WriteCollection(Collection);
    return;
  }
  Writer->WriteListBegin();
  for (Integer i = 0; i < Collection->GetCount(); ++i) {
    Writer->WriteListBegin();
    Writer->WriteString(Attributes->PropsToText(Collection->GetItem(i)));
    Writer->WriteListEnd();
  }
  Writer->WriteListEnd();
}

void ReadCollection(TCollection* Collection, TReader* Reader, const TqelItemAttributes& Attributes) {
  if (Reader->NextValue() == vaCollection) {
    Reader->ReadCollection(Collection);
    for (Integer i = 0; i < Collection->GetCount(); ++i) DecodeItemStrings(Collection->GetItem(i));
    return;
  }
  Reader->ReadListBegin();
  Collection->Clear();
  while (!Reader->EndOfList()) {
    Reader->ReadListBegin();
    const String text = Reader->ReadString();
    Reader->ReadListEnd();
    Attributes.TextToProps(Collection->Add(), text);
  }
  Reader->ReadListEnd();
}

String DecodeHighBytes(const String& Text) {
  String decoded;
  std::string bytes;  // a run of decoded bytes, in the system code page
  auto flush = [&] {
    if (bytes.empty()) return;
    decoded += Ansi936ToUtf8(bytes);
    bytes.clear();
  };
  for (size_t i = 0; i < Text.size(); ++i) {
    // Only an ASCII character after the 1 is an escaped byte; anything else is left as written.
    if (Text[i] == '\x01' && i + 1 < Text.size() && static_cast<Byte>(Text[i + 1]) < 0x80) {
      bytes += static_cast<char>(static_cast<Byte>(Text[++i]) + 128);
      continue;
    }
    flush();
    decoded += Text[i];
  }
  flush();
  return decoded;
}

void DecodeItemStrings(TPersistent* Item) {
  for (const TPropInfo* prop : GetPropList(Item)) {
    if (!prop->IsWritable()) continue;
    const TTypeKind kind = prop->GetPropType()->GetKind();
    if (kind == tkLString || kind == tkWString || kind == tkString) {
      const String text = GetStrProp(Item, prop);
      const String decoded = DecodeHighBytes(text);
      if (decoded != text) SetStrProp(Item, prop, decoded);
    } else if (kind == tkVariant) {
      const Variant value = GetVariantProp(Item, prop);
      if (!VarIsStr(value)) continue;
      const String text = VarToStr(value);
      const String decoded = DecodeHighBytes(text);
      if (decoded != text) SetVariantProp(Item, prop, Variant(decoded));
    }
  }
}

namespace {

// Whether Object is a report, known by its class's name so that the utilities stand below the
// report classes.
bool IsReport(TObject* Object) {
  for (TClass cls = Object->ClassType(); cls; cls = cls->ClassParent())
    if (SameText(cls->ClassName(), "TqelReport")) return true;
  return false;
}

TComponent* FindIn(TComponent* Owner, const String& Name) { return Owner ? Owner->FindComponent(Name) : nullptr; }

}  // namespace

TComponent* FindComponentByPath(TComponent* Owner, const String& Name) {
  try {
    const size_t dot = Name.find('.');
    if (dot == String::npos) {
      TComponent* found = FindIn(Owner, Name);
      if (!found && Owner && IsReport(Owner)) found = FindIn(Owner->GetOwner(), Name);
      return found;
    }
    TComponent* global = FindGlobalComponent(Name.substr(0, dot));
    const String rest = Name.substr(dot + 1);
    const size_t second = rest.find('.');
    if (second == String::npos) return FindIn(global, rest);
    return FindIn(FindIn(global, rest.substr(0, second)), rest.substr(second + 1));
  } catch (const Exception&) {
    throw EClassNotFound("Missing " + Name);
  }
}

String GetComponentFullName(TComponent* Report, TComponent* Component) {
  if (!Component) return String();
  TComponent* owner = Component->GetOwner();
  if (!owner || owner == Report || (Report && owner == Report->GetOwner())) return Component->GetName();
  if (owner->InheritsFrom(TForm::StaticClass()) || owner->InheritsFrom(TDataModule::StaticClass()))
    return owner->GetName() + "." + Component->GetName();
  return Component->GetName();
}
