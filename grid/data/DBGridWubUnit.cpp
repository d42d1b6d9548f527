// The grid unit: what every data grid shares, made when the unit starts and freed, last made
// first, when it stops.

#include "grid/data/DBGridWub.h"
#include "grid/data/DBGridWubInternal.h"

namespace {

constinit TUnitObject<TFont> gSortIndexFont;
constinit TUnitObject<TDBGridWubStyle> gDefaultStyle;
constinit TUnitObject<TBitmap> gTextBitmap;
constinit TUnitObject<TDBGridWubCenter> gCenter;

void MakeSortIndexFont() {
  TFont& font = gSortIndexFont.Make();
  font.SetName("Arial");
  font.SetHeight(-7);
}

void InitializeGridUnit() {
  MakeSortIndexFont();
  gDefaultStyle.Make();
  gCenter.Make();
}

void FinalizeGridUnit() {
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
