// The grid unit: what every data grid shares, made when the unit starts and freed, last made
// first, when it stops.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubInternal.h"
#include "grid/data/DBGridWubCenter.h"
#include "grid/data/DBGridWubFilterEdit.h"

namespace {

constinit TUnitObject<TFont> gSortIndexFont;
constinit TUnitObject<TDBGridWubStyle> gDefaultStyle;
constinit TUnitObject<TBitmap> gTextBitmap;
constinit TUnitObject<TBitmap> gCellButtonBitmap;
constinit TUnitObject<TDBGridWubCenter> gCenter;
constinit TUnitObject<TImageList> gIndicatorImages;
constinit TUnitObject<TImageList> gSortMarkerImages;
HCURSOR gCursors[3] = {};
constinit TUnitObject<TPopupListboxItemWubLine> gFilterLineItem;
constinit TUnitObject<TPopupListboxItemWubSort> gFilterSortItems[2];
constinit TUnitObject<TPopupListboxItemWubSpec> gFilterSpecItems[6];
constinit TUnitObject<TPopupListboxItemWubData> gFilterDataItem;

constexpr TColor kTeal = TColor(0x808000);
constexpr TColor kFuchsia = TColor(0xFF00FF);

void LoadGridBitmap(TBitmap& Bitmap, const char* Name) { BitmapLoadFromResourceName(&Bitmap, Name); }

// The index digits are one pixel lower than the sort marker beside them.
void MakeSortIndexFont() {
  TBitmap marker;
  LoadGridBitmap(marker, "DBSMDOWNWUB");
  TFont& font = gSortIndexFont.Make();
  font.SetHeight(1 - marker.GetHeight());
  font.SetName("Arial");
}

void LoadCursors() {
  const char* const names[] = {"DOWNCURWUB", "RIGHTCURWUB", "LEFTCURWUB"};
  for (size_t i = 0; i < std::size(names); ++i) {
    gCursors[i] = LoadCursor(nullptr, String(names[i]));
    if (!gCursors[i]) throw EOutOfResources("Cannot load cursor resource");
  }
}

void DestroyCursors() {
  for (HCURSOR& cursor : gCursors) {
    if (cursor) DestroyCursor(cursor);
    cursor = nullptr;
  }
}

// Images of List's size from bitmaps, each transparent where it has its mask colour.
void AddGridImages(TImageList& List, std::initializer_list<std::pair<const char*, TColor>> Images) {
  for (const auto& [name, mask] : Images) {
    TBitmap bitmap;
    LoadGridBitmap(bitmap, name);
    if (List.GetCount() == 0) {
      List.SetWidth(bitmap.GetWidth());
      List.SetHeight(bitmap.GetHeight());
    }
    List.AddMasked(&bitmap, mask);
  }
}

// The outlined arrow with its white inside in the incremental search's colour: the current row
// while a search runs. The colour never becomes the teal the list masks with.
void AddHighlightedArrow(TImageList& List) {
  TBitmap bitmap;
  LoadGridBitmap(bitmap, "DBGARROWWUBW");
  TColor highlight = ColorToRGB(kIncSearchColor) == ColorToRGB(kTeal) ? TColor(RGB(0, 127, 127)) : kIncSearchColor;
  for (Integer y = 0; y < bitmap.GetHeight(); ++y)
    for (Integer x = 0; x < bitmap.GetWidth(); ++x)
      if (ColorToRGB(bitmap.GetCanvas()->GetPixels(x, y)) == ColorToRGB(clWhite))
        bitmap.GetCanvas()->SetPixels(x, y, highlight);
  if (List.GetCount() >= 7) List.Delete(6);
  List.AddMasked(&bitmap, kTeal);
}

void MakeImageLists() {
  TImageList& indicator = gIndicatorImages.Make(nullptr);
  AddGridImages(indicator, {{"DBGARROWWUB", clWhite},
                            {"DBEDITWUB", clWhite},
                            {"DBINSERTWUB", clWhite},
                            {"DBMULTIDOTWUB", clWhite},
                            {"DBMULTIARROWWUB", clWhite},
                            {"DBGARROWWUBW", kTeal}});
  AddHighlightedArrow(indicator);
  AddGridImages(gSortMarkerImages.Make(nullptr), {{"DBSMDOWNWUB", kFuchsia},
                                                  {"DBSMUPWUB", kFuchsia},
                                                  {"DROPDOWNWUB", clWhite},
                                                  {"DBSMDOWNWUB_1", kFuchsia},
                                                  {"DBSMUPWUB_1", kFuchsia}});
}

void MakeFilterListItems() {
  gFilterLineItem.Make();
  for (Byte kind = 1; kind <= 2; ++kind) gFilterSortItems[kind - 1].Make(kind);
  for (Byte kind = 0; kind < 6; ++kind) gFilterSpecItems[kind].Make(kind);
  gFilterDataItem.Make();
}

void FreeFilterListItems() {
  gFilterDataItem.Free();
  for (auto& item : gFilterSpecItems) item.Free();
  for (auto& item : gFilterSortItems) item.Free();
  gFilterLineItem.Free();
}

void InitializeGridUnit() {
  gDefaultStyle.Make();
  gCenter.Make();
  MakeSortIndexFont();
  LoadCursors();
  MakeImageLists();
  MakeFilterListItems();
}

void FinalizeGridUnit() {
  FreeFilterListItems();
  DestroyCursors();
  gSortMarkerImages.Free();
  gIndicatorImages.Free();
  gCellButtonBitmap.Free();
  gTextBitmap.Free();
  FreeIndicatorTitleMenu();
  gCenter.Free();
  gDefaultStyle.Free();
  gSortIndexFont.Free();
}

}  // namespace

constinit TUnit DBGridWubUnit("DBGridWub", {}, InitializeGridUnit, FinalizeGridUnit);

TFont* SortIndexFont() { return &gSortIndexFont.In(DBGridWubUnit); }

TDBGridWubStyle* GetDBGridWubDefaultStyle() {
  DBGridWubUnit.Require();
  return gDefaultStyle.Exists() ? &gDefaultStyle.In(DBGridWubUnit) : nullptr;
}

void ForgetDefaultStyle(TDBGridWubStyle* Style) {
  if (gDefaultStyle.Exists() && &gDefaultStyle.In(DBGridWubUnit) == Style) gDefaultStyle.Exchange(nullptr);
}

TDBGridWubCenter* GetDBGridWubCenter() {
  DBGridWubUnit.Require();
  return gCenter.Exists() ? &gCenter.In(DBGridWubUnit) : nullptr;
}

void ForgetCenter(TDBGridWubCenter* Center) {
  if (gCenter.Exists() && &gCenter.In(DBGridWubUnit) == Center) gCenter.Exchange(nullptr);
}

TBitmap& SharedTextBitmap() { return gTextBitmap.MadeIn(DBGridWubUnit); }

TBitmap& CellButtonBitmap() { return gCellButtonBitmap.MadeIn(DBGridWubUnit); }

TCustomImageList* GridIndicatorImages() { return &gIndicatorImages.In(DBGridWubUnit); }

TCustomImageList* SortMarkerImages() { return &gSortMarkerImages.In(DBGridWubUnit); }

HCURSOR GridCursor(TGridCursorWub Cursor) {
  DBGridWubUnit.Require();
  return gCursors[Cursor];
}

TPopupListboxItemWubLine* FilterLineItem() { return &gFilterLineItem.In(DBGridWubUnit); }

TPopupListboxItemWubSort* FilterSortItem(Byte Kind) { return &gFilterSortItems[Kind - 1].In(DBGridWubUnit); }

TPopupListboxItemWubSpec* FilterSpecItem(Byte Kind) { return &gFilterSpecItems[Kind].In(DBGridWubUnit); }

TPopupListboxItemWubData* FilterDataItem() { return &gFilterDataItem.In(DBGridWubUnit); }
