#pragma once
// The thin layer through which the grid family reaches the windowing platform: one-line wrappers
// over platform calls, locale-aware string routines, character-set membership, bookmark
// comparison, the dataset behind an object's data-source property, and TMemoryStreamWub. The rest
// of the family calls these instead of the platform directly, so the platform details stay here.

#include "platform/classes/TypInfo.h"
#include "platform/data/DB.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/CharSet.h"
#include "platform/rtl/Streams.h"
#include "platform/windows/Windows.h"

// ---- Wrappers: each passes its arguments to the platform call of its name ----------------------
int ApiDrawText(HDC DC, const String& Text, int Length, RECT* Rect, UINT Format);
int ApiDrawTextEx(HDC DC, String& Text, int Length, RECT* Rect, UINT Format, DRAWTEXTPARAMS* Params);
BOOL ApiExtTextOut(HDC DC, int X, int Y, UINT Options, const RECT* ClipRect, const String& Text, int Length);
UINT ApiGetOutlineTextMetrics(HDC DC, UINT Size, OUTLINETEXTMETRIC* Metrics);
LRESULT ApiSendMessage(HWND Wnd, UINT Msg, WPARAM WParam, void* Record);
LRESULT ApiSendMessageText(HWND Wnd, UINT Msg, WPARAM WParam, const char* Text);
BOOL ApiSystemParametersInfo(UINT Action, UINT Param, void* Buffer, UINT WinIni);
BOOL ApiInvalidateRect(HWND Wnd, const RECT* Rect, BOOL Erase);
BOOL ApiValidateRect(HWND Wnd, const RECT* Rect);
int ApiScrollWindowEx(HWND Wnd, int DX, int DY, const RECT* ScrollRect, const RECT* ClipRect, HRGN UpdateRgn,
                      UINT Flags);
BOOL ApiScrollWindow(HWND Wnd, int DX, int DY, const RECT* ScrollRect, const RECT* ClipRect);
// Converts the rectangle's two corners from logical to device units in place.
BOOL ApiLPtoDP(HDC DC, TRect& Rect);
// The points are copied first, so the caller's array is never touched.
HRGN ApiCreatePolygonRgn(const std::vector<TPoint>& Points, int FillMode);
void ApiGetEditSelection(HWND Edit, DWORD& SelStart, DWORD& SelEnd);
// Instance nullptr: the system's built-in bitmaps (OBM_*).
HBITMAP ApiLoadBitmap(HINSTANCE Instance, int Id);
void BitmapLoadFromResourceName(TBitmap* Bitmap, const String& ResName);

// ---- Locale-aware text -------------------------------------------------------------------------
String LocaleUpperCase(const String& S);
String LocaleLowerCase(const String& S);
int LocaleCompareStr(const String& S1, const String& S2);   // case-sensitive: <0, 0, >0
int LocaleCompareText(const String& S1, const String& S2);  // ignoring case: <0, 0, >0
// The first Count characters of Text (UTF-8), never part of one.
String CharacterPrefix(const String& Text, size_t Count);

void VariantArrayRedim(Variant& A, Integer HighBound);

// ---- Values --------------------------------------------------------------------------------------
bool IsCharInSet(Byte C, const TSysCharSet& Set);
TRect EmptyRect();
void CopyRectTo(const TRect& Source, TRect& Target);
// A do-nothing handler for a persistent's notification.
void PersistentNotifyStub(TPersistent* Sender);
// The dataset's own order of two bookmarks: <0, 0, >0.
Integer DataSetCompareBookmarks(TDataSet* DataSet, const TBookmark& Bookmark1, const TBookmark& Bookmark2);
// The dataset of the data source held by Instance's class-kind property PropInfo; nullptr when
// there is no such property, it holds no data source, or reading it fails.
TDataSet* DataSetOfObjectProperty(TObject* Instance, const TPropInfo* PropInfo);

// ---- A memory stream that grows in large steps -----------------------------------------------------
class TMemoryStreamWub : public TMemoryStream {
  VCL_DECLARE_CLASS(TMemoryStreamWub, TMemoryStream)
public:
  // Capacities grow in multiples of twice this many bytes, unless a stream is given its own step.
  static inline constexpr Integer HalfMemoryDelta = 4096;

  explicit TMemoryStreamWub(Integer HalfDelta = HalfMemoryDelta) : halfDelta_(HalfDelta) {}

protected:
  void* Realloc(Int64& NewCapacity) override;

private:
  Integer halfDelta_;
};
