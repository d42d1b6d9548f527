// The built-in theme engine: the classes described in ThemeEngineParts.cpp, drawn by the pixel
// code of ThemeEngineRaster.cpp.

#include <algorithm>
#include <optional>

#include "platform/rtl/Strings.h"
#include "platform/windows/ThemeEngine.h"

namespace theme {
namespace {

using TColorTable = std::vector<std::pair<int, COLORREF>>;

std::optional<COLORREF> Lookup(const TColorTable& table, int propId) {
  for (const auto& [id, color] : table)
    if (id == propId) return color;
  return std::nullopt;
}

std::optional<COLORREF> Defined(COLORREF c) { return c == CLR_NONE ? std::nullopt : std::optional<COLORREF>(c); }

// The colour in the middle of a vertical gradient.
COLORREF Middle(COLORREF a, COLORREF b) {
  return RGB(BYTE((GetRValue(a) + GetRValue(b)) / 2), BYTE((GetGValue(a) + GetGValue(b)) / 2),
             BYTE((GetBValue(a) + GetBValue(b)) / 2));
}

std::optional<COLORREF> LookColor(const TPartLook& look, int propId) {
  const bool filled = look.FillTop != CLR_NONE;
  const bool gradient = filled && look.FillTop != look.FillBottom;
  switch (propId) {
    case TMT_BORDERCOLOR:
    case TMT_BORDERCOLORHINT: return Defined(look.Border);
    case TMT_FILLCOLOR:
    case TMT_FILLCOLORHINT:
      return filled ? std::optional<COLORREF>(Middle(look.FillTop, look.FillBottom)) : std::nullopt;
    case TMT_GRADIENTCOLOR1: return gradient ? Defined(look.FillTop) : std::nullopt;
    case TMT_GRADIENTCOLOR2: return gradient ? Defined(look.FillBottom) : std::nullopt;
    case TMT_TEXTCOLOR: return Defined(look.Text);
    case TMT_ACCENTCOLORHINT: return Defined(look.Accent);
    default: return std::nullopt;
  }
}

class TLookClass : public TThemeClass {
public:
  explicit TLookClass(const TClassDef& def) : def_(def) {}

  HRESULT DrawBackground(HDC dc, int part, int state, const RECT& rect) const override {
    const TPartDef* def = Find(part, state);
    if (!def) return kInvalidArg;
    PaintLook(dc, Place(*def, rect), def->Look(Normalized(state)));
    return S_OK;
  }

  HRESULT GetPartSize(int part, int state, const RECT* rect, THEMESIZE size, SIZE* result) const override {
    const TPartDef* def = Find(part, state);
    if (!def) return kInvalidArg;
    if (!result) return kNullPointer;
    switch (size) {
      case TS_MIN: *result = def->Metrics.Min; return S_OK;
      case TS_TRUE: *result = def->Metrics.True; return S_OK;
      case TS_DRAW: {
        if (!rect) {
          *result = def->Metrics.True;
          return S_OK;
        }
        const RECT placed = Place(*def, *rect);
        *result = SIZE{placed.GetWidth(), placed.GetHeight()};
        return S_OK;
      }
    }
    return kInvalidArg;
  }

  HRESULT GetContentMargins(int part, int state, MARGINS* margins) const override {
    const TPartDef* def = Find(part, state);
    if (!def) return kInvalidArg;
    if (!margins) return kNullPointer;
    *margins = def->Metrics.Content;
    return S_OK;
  }

  HRESULT GetBackgroundRegion(int part, int state, const RECT& rect, HRGN* region) const override {
    const TPartDef* def = Find(part, state);
    if (!def) return kInvalidArg;
    if (!region) return kNullPointer;
    *region = LookRegion(def->Look(Normalized(state)), Place(*def, rect));
    return S_OK;
  }

  // Part 0 is the class itself: only the class's and the look's colours.
  HRESULT GetColor(int part, int state, int propId, COLORREF* color) const override {
    if (!color) return kNullPointer;
    std::optional<COLORREF> found;
    if (part != 0) {
      const TPartDef* def = Find(part, state);
      if (!def) return kInvalidArg;
      found = LookColor(def->Look(Normalized(state)), propId);
    }
    if (!found) found = Lookup(def_.Colors, propId);
    if (!found) found = Lookup(LookColors(), propId);
    if (!found) return E_PROP_ID_UNSUPPORTED;
    *color = *found;
    return S_OK;
  }

  bool IsPartiallyTransparent(int part, int state) const override {
    const TPartDef* def = Find(part, state);
    return def && IsLookPartiallyTransparent(def->Look(Normalized(state)));
  }

private:
  const TClassDef& def_;

  static int Normalized(int state) { return state == 0 ? 1 : state; }

  const TPartDef* Find(int part, int state) const {
    for (const TPartDef& def : def_.Parts)
      if (def.Part == part) return state >= 0 && state <= def.MaxState ? &def : nullptr;
    return nullptr;
  }

  // Where a part is painted inside rect: fixed parts at their true size (square ones staying
  // square when shrunk), centred.
  static RECT Place(const TPartDef& def, const RECT& rect) {
    if (!def.Metrics.Fixed) return rect;
    const SIZE t = def.Metrics.True;
    int w = std::clamp(rect.GetWidth(), 0, t.cx), h = std::clamp(rect.GetHeight(), 0, t.cy);
    if (t.cx == t.cy) w = h = std::min(w, h);
    const int left = rect.Left + (rect.GetWidth() - w) / 2, top = rect.Top + (rect.GetHeight() - h) / 2;
    return RECT{left, top, left + w, top + h};
  }
};

class TLookEngine : public TThemeEngine {
public:
  std::shared_ptr<const TThemeClass> OpenClass(const String& className) const override {
    for (const TClassDef& def : LookClasses())
      if (SameText(def.Name, className)) return std::make_shared<TLookClass>(def);
    return nullptr;
  }
  TThemeNames GetNames() const override { return {"Luna.msstyles", "NormalColor", "NormalSize"}; }
};

}  // namespace
}  // namespace theme

std::shared_ptr<TThemeEngine> DefaultThemeEngine() {
  static const std::shared_ptr<TThemeEngine> engine = std::make_shared<theme::TLookEngine>();
  return engine;
}
