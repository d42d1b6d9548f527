#include "grid/base/WubLibVCL.h"

#include <limits>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"

int ApiDrawText(HDC DC, const String& Text, int Length, RECT* Rect, UINT Format) {
  return DrawText(DC, Text, Length, Rect, Format);
}

int ApiDrawTextEx(HDC DC, String& Text, int Length, RECT* Rect, UINT Format, DRAWTEXTPARAMS* Params) {
  return DrawTextEx(DC, Text, Length, Rect, Format, Params);
}

BOOL ApiExtTextOut(HDC DC, int X, int Y, UINT Options, const RECT* ClipRect, const String& Text, int Length) {
  return ExtTextOut(DC, X, Y, Options, ClipRect, Text, Length, nullptr);
}

UINT ApiGetOutlineTextMetrics(HDC DC, UINT Size, OUTLINETEXTMETRIC* Metrics) {
  return GetOutlineTextMetrics(DC, Size, Metrics);
}

LRESULT ApiSendMessage(HWND Wnd, UINT Msg, WPARAM WParam, void* Record) {
  return SendMessage(Wnd, Msg, WParam, reinterpret_cast<LPARAM>(Record));
}

LRESULT ApiSendMessageText(HWND Wnd, UINT Msg, WPARAM WParam, const char* Text) {
  return SendMessage(Wnd, Msg, WParam, reinterpret_cast<LPARAM>(Text));
}

BOOL ApiSystemParametersInfo(UINT Action, UINT Param, void* Buffer, UINT WinIni) {
  return SystemParametersInfo(Action, Param, Buffer, WinIni);
}

BOOL ApiInvalidateRect(HWND Wnd, const RECT* Rect, BOOL Erase) { return InvalidateRect(Wnd, Rect, Erase); }

BOOL ApiValidateRect(HWND Wnd, const RECT* Rect) { return ValidateRect(Wnd, Rect); }

int ApiScrollWindowEx(HWND Wnd, int DX, int DY, const RECT* ScrollRect, const RECT* ClipRect, HRGN UpdateRgn,
                      UINT Flags) {
  return ScrollWindowEx(Wnd, DX, DY, ScrollRect, ClipRect, UpdateRgn, nullptr, Flags);
}

BOOL ApiScrollWindow(HWND Wnd, int DX, int DY, const RECT* ScrollRect, const RECT* ClipRect) {
  return ScrollWindow(Wnd, DX, DY, ScrollRect, ClipRect);
}

BOOL ApiLPtoDP(HDC DC, TRect& Rect) {
  POINT corners[2] = {TPoint(Rect.Left, Rect.Top), TPoint(Rect.Right, Rect.Bottom)};
  BOOL result = LPtoDP(DC, corners, 2);
  Rect = TRect(corners[0].X, corners[0].Y, corners[1].X, corners[1].Y);
  return result;
}

HRGN ApiCreatePolygonRgn(const std::vector<TPoint>& Points, int FillMode) {
  std::vector<POINT> copy = Points;
  return CreatePolygonRgn(copy.data(), static_cast<int>(copy.size()), FillMode);
}

void ApiGetEditSelection(HWND Edit, DWORD& SelStart, DWORD& SelEnd) {
  SendMessage(Edit, EM_GETSEL, reinterpret_cast<WPARAM>(&SelStart), reinterpret_cast<LPARAM>(&SelEnd));
}

HBITMAP ApiLoadBitmap(HINSTANCE Instance, int Id) { return LoadBitmap(Instance, Id); }

void BitmapLoadFromResourceName(TBitmap* Bitmap, const String& ResName) { Bitmap->LoadFromResourceName(ResName); }

String LocaleUpperCase(const String& S) { return AnsiUpperCase(S); }
String LocaleLowerCase(const String& S) { return AnsiLowerCase(S); }
int LocaleCompareStr(const String& S1, const String& S2) { return AnsiCompareStr(S1, S2); }
int LocaleCompareText(const String& S1, const String& S2) { return AnsiCompareText(S1, S2); }

String CharacterPrefix(const String& Text, size_t Count) { return Text.substr(0, Utf8Offset(Text, Count)); }

void VariantArrayRedim(Variant& A, Integer HighBound) { VarArrayRedim(A, HighBound); }

bool IsCharInSet(Byte C, const TSysCharSet& Set) { return Set.Contains(C); }

TRect EmptyRect() { return TRect(0, 0, 0, 0); }

void CopyRectTo(const TRect& Source, TRect& Target) { Target = Source; }

void PersistentNotifyStub(TPersistent*) {}

Integer DataSetCompareBookmarks(TDataSet* DataSet, const TBookmark& Bookmark1, const TBookmark& Bookmark2) {
  return DataSet->CompareBookmarks(Bookmark1, Bookmark2);
}

TDataSet* DataSetOfObjectProperty(TObject* Instance, const TPropInfo* PropInfo) {
  if (!Instance || !PropInfo || PropInfo->GetPropType()->GetKind() != tkClass) return nullptr;
  try {
    auto* source = dynamic_cast<TDataSource*>(GetObjectProp(Instance, PropInfo));
    return source ? source->GetDataSet() : nullptr;
  } catch (const Exception&) {
    return nullptr;
  }
}

VCL_IMPLEMENT_CLASS(TMemoryStreamWub)

void* TMemoryStreamWub::Realloc(Int64& NewCapacity) {
  const Int64 step = 2 * Int64(halfDelta_);
  // A request too large to round is far past what a stream may hold: the base refuses it.
  const bool roundable = NewCapacity <= std::numeric_limits<Int64>::max() - step;
  if (NewCapacity > 0 && NewCapacity != GetSize() && roundable) NewCapacity = (NewCapacity + step - 1) / step * step;
  return TMemoryStream::Realloc(NewCapacity);
}
