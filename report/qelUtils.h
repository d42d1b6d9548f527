#pragma once
// Small services the report classes, the engine, the serializer, the prepared pages, the printer
// layer and the viewer share: rectangle tests, text tokens, tolerant numbers, page ranges,
// bracketed expressions, hexadecimal streams and the CRC-32.

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

// ---- Rectangles of the engine's shift tree (pixels; overlaps need more than 0.0001) ----

struct TqelRect {
  Extended Left = 0, Top = 0, Right = 0, Bottom = 0;
};
TqelRect MakeRect(Extended Left, Extended Top, Extended Right, Extended Bottom);

class TqelRectArea : public TObject {
  VCL_DECLARE_CLASS(TqelRectArea, TObject)
public:
  TqelRectArea(Extended AX, Extended AY, Extended AX1, Extended AY1) : x_(AX), y_(AY), x1_(AX1), y1_(AY1) {}
  Extended GetX() const { return x_; }
  Extended GetY() const { return y_; }
  Extended GetX1() const { return x1_; }
  Extended GetY1() const { return y1_; }

  bool OverlapsHorizontally(const TqelRectArea& Other) const;
  bool OverlapsVertically(const TqelRectArea& Other) const;
  // The common horizontal span (Y and Y1 0), or nothing when the two do not overlap.
  std::unique_ptr<TqelRectArea> HorizontalIntersection(const TqelRectArea& Other) const;

private:
  Extended x_, y_, x1_, y1_;
};

// Device pixels of a length, at most 2^28 either way: farther than any canvas reaches, so a length
// beyond it draws as that one, and sums of a few such lengths still fit an Integer.
Integer NearestPixel(Extended Value);

// Ties give A.
Extended MaxValue(Extended A, Extended B);
Extended MinValue(Extended A, Extended B);

// ---- Text ----

// The characters from Pos (1-based) up to the next Delimiter or the end; Pos moves past the
// delimiter.
String NextToken(const String& Text, Integer& Pos, char Delimiter);
// Clears List and adds every token: an empty text adds nothing, a trailing delimiter adds no
// empty item, two delimiters in a row add an empty one.
void SplitString(const String& Text, TStrings* List, char Delimiter);

// Reads "1,5", "1.5" and "1 000,25" alike: both separators become the locale's, spaces go.
// Bad text raises EConvertError as StrToFloat does.
Extended StrToFloatAny(const String& Text);
// A whole value in the general format, anything else with two decimals ("%2.2f").
String FloatToStrShort(Extended Value);

// The pages a text such as "1,3,5-12" selects, as decimal strings in the order written. A text
// ending in "-" runs to PageCount; a range is clamped to 1..PageCount, and one that runs backwards
// ("5-3") selects nothing. A number that is not one raises EConvertError.
void ParsePageRanges(const String& Text, TStrings* List, Integer PageCount);
// ParsePageRanges for a print or an export: an empty text (all pages) is taken as it is, but a
// text that selects none of the pages 1..PageCount ("5-9" of 3 pages, "0", "3-1") raises an
// Exception. Otherwise its empty list would be taken for every page, or its pages for nothing.
void ParseSelectedPages(const String& Text, TStrings* List, Integer PageCount);

// ---- Bracketed expressions ----

// From the Open delimiter at StartPos (1-based) to its matching Close, honouring nesting and
// texts in single or double quotes. Result is the text between them, EndPos the last character
// of the Close (or the end of the text when it never closes); true when the Close was found. The
// 8-bit form walks the UTF-8 text character by character, so no byte inside a character is taken
// for a delimiter.
bool ExtractBracketed(const String& Text, const String& Open, const String& Close, String& Result, Integer& EndPos,
                      Integer& StartPos);
bool ExtractBracketed(const WideString& Text, const WideString& Open, const WideString& Close, WideString& Result,
                      Integer& EndPos, Integer& StartPos);
// Replaces each expression, from an Open to its matching Close as ExtractBracketed finds it, by
// what Evaluate gives for the text between them; the scan goes on after the inserted text. An
// Open without its Close ends the scan and stays as it is, and an empty delimiter replaces
// nothing. What Evaluate raises passes on, with Text as it was.
void ReplaceBracketed(String& Text, const String& Open, const String& Close,
                      const std::function<String(const String&)>& Evaluate);
void ReplaceBracketed(WideString& Text, const WideString& Open, const WideString& Close,
                      const std::function<WideString(const WideString&)>& Evaluate);
// A text cut at its expressions, as ReplaceBracketed finds them: each part is the literal text
// before an expression and the expression between its delimiters; the last part has no
// expression and holds the text after the last one (the whole text when there is none).
struct TqelBracketedPart {
  WideString Literal;
  WideString Expression;
  bool IsExpression = false;
};
std::vector<TqelBracketedPart> SplitBracketed(const WideString& Text, const WideString& Open, const WideString& Close);

// ---- Streams and checksums ----

// The whole stream, from position 0, as upper-case hexadecimal, two digits a byte.
String StreamToHex(TStream* Stream);
// Decodes the pairs of Text and writes them at position 0 of Stream. An odd length or a
// character that is no hexadecimal digit raises EConvertError before anything is written.
void HexToStream(const String& Text, TStream* Stream);
// The CRC-32 zlib uses, over the whole stream from position 0; the position is kept.
Cardinal StreamCRC32(TStream* Stream);

// ---- Pictures ----

class TBitmap;
class TCanvas;
class TCustomImageList;
class TGraphic;
struct TRect;

// Cuts Bitmap into cells, rows from the top and left to right within a row (a row is read while
// its top edge is inside the bitmap), and appends each cell masked by its transparent colour to
// List, or alternately to List and SecondList when that is given (the first cell to List).
void ImageListFromStrip(TBitmap* Bitmap, Integer CellWidth, Integer CellHeight, TCustomImageList* SecondList,
                        TCustomImageList* List);
// Draws Bitmap at (X, Y) without its transparent colour; nothing for nil.
void DrawTransparentBitmap(TCanvas* Canvas, Integer X, Integer Y, TBitmap* Bitmap);

// Draws Bitmap stretched into Rect as a device-independent bitmap, with half-tone stretching.
void StretchDIB(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap);
// A metafile, or any graphic when ViaBitmap is false, is stretch-drawn directly; otherwise the
// graphic is first drawn into a 32-bit bitmap of its own size, which is then stretched.
void DrawGraphic(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, bool ViaBitmap);

// ---- Messages and files ----

class TqelReport;

// The application's message box with Text, the caption of the string table's "mbError" and the
// error icon.
void ErrorMessageBox(const String& Text);
// An error of a report's load or build, as its EngineOptions.NewSilentMode says: in the error
// message box (simMessageBoxes), not at all (simSilent) or raised as an Exception (simReThrow).
void ShowReportError(TqelReport* Report, const String& Text);
// A new empty temporary file with the prefix "qe" in Dir (the system's temporary folder when Dir
// is empty); its full name. Dir is used whole, however long.
String GetTempFileNameIn(const String& Dir);

// ---- Collections inside form descriptions ----

class TCollection;
class TPersistent;
class TReader;
class TWriter;

// How the report XML serializer turns a collection item into XML attributes and back. The
// report hands one to the collection routines while it writes its properties or loads.
struct TqelItemAttributes {
  std::function<String(TPersistent* Item)> PropsToText;
  std::function<void(TPersistent* Item, const String& Text)> TextToProps;
};

// With Attributes: a list holding, per item, a list with one string of the item's attributes;
// without: the platform's collection value.
void WriteCollection(TCollection* Collection, TWriter* Writer, const TqelItemAttributes* Attributes);
// Reads either form. The platform's collection value is read the standard way, and then the
// string properties of every item are decoded (DecodeItemStrings); a list clears the collection
// and adds an item for each nested list, applying its attribute string.
void ReadCollection(TCollection* Collection, TReader* Reader, const TqelItemAttributes& Attributes);
// The older files keep each byte above 127 of a string property as the character 1 followed by
// the byte - 128. Every string property (and Variant holding a string) of Item is decoded so,
// the bytes taken in the system code page; a property is written only when its text changes.
void DecodeItemStrings(TPersistent* Item);
// The text of one such property decoded.
String DecodeHighBytes(const String& Text);

// ---- Components by name ----

class TComponent;

// "Global.Component" or "Global.Container.Component" among the application's forms and data
// modules; a plain name among Owner's components and, when Owner is a report with an owner,
// among that owner's. Not found gives nullptr; a failure while looking raises EClassNotFound
// "Missing <Name>".
TComponent* FindComponentByPath(TComponent* Owner, const String& Name);
// How the report refers to Component: its plain name when it has no owner or belongs to the
// report or the report's owner, else "Form.Name" for a component of a form or data module.
String GetComponentFullName(TComponent* Report, TComponent* Component);
