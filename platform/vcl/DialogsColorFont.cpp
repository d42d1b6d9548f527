// The colour and font dialogs (Dialogs.h).

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/classes/PublishedDescription.h"
#include "platform/vcl/DialogsInternal.h"

using namespace dialogs;

VCL_IMPLEMENT_CLASS(TColorDialog)
VCL_IMPLEMENT_CLASS(TFontDialog)

namespace {

constexpr Integer kCellWidth = 24, kCellHeight = 22, kColumns = 8;

// The classic 48 basic colours, row by row, as 0xRRGGBB.
constexpr std::array<uint32_t, 48> kBasicColors = {
    0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF, 0xFF0000, 0xFFFF00,
    0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF, 0x804040, 0xFF8040, 0x00FF00, 0x008080,
    0x004080, 0x8080FF, 0x800040, 0xFF0080, 0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0,
    0x800080, 0x8000FF, 0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,
    0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x400040, 0xFFFFFF};

TColor FromRrggbb(uint32_t v) { return TColor(RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v))); }

// A grid of colour cells; the chosen colour's cell is framed.
void PaintCells(TCanvas* c, const std::vector<TColor>& cells, TColor chosen) {
  for (size_t i = 0; i < cells.size(); ++i) {
    TRect r = Bounds(Integer(i % kColumns) * kCellWidth, Integer(i / kColumns) * kCellHeight, kCellWidth, kCellHeight);
    if (ColorToRGB(cells[i]) == ColorToRGB(chosen)) {
      c->GetBrush()->SetColor(clBlack);
      c->FrameRect(r);
    }
    InflateRect(r, -3, -3);
    c->GetPen()->SetColor(clBtnShadow);
    c->GetBrush()->SetColor(cells[i]);
    c->Rectangle(r);
  }
}

Integer CellAt(Integer x, Integer y, size_t count) {
  size_t i = size_t(y / kCellHeight) * kColumns + size_t(x / kCellWidth);
  return x >= 0 && y >= 0 && x < kColumns * kCellWidth && i < count ? Integer(i) : -1;
}

// "ColorA=RRGGBB"-style entries hold the colour's value in hexadecimal; "FFFFFFFF" is unused.
std::vector<TColor> CustomCells(TStrings* list) {
  std::vector<TColor> cells(16, clWhite);
  for (size_t i = 0; i < cells.size(); ++i) {
    String value = list->GetValues(String("Color") + char('A' + i));
    if (value.empty()) continue;
    char* end = nullptr;
    unsigned long v = std::strtoul(value.c_str(), &end, 16);
    if (*end == '\0' && v <= 0xFFFFFF) cells[i] = TColor(v);
  }
  return cells;
}

}  // namespace

// ==== Colour dialog ===========================================================================================
TColorDialog::TColorDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), customColors_(std::make_unique<TStringList>()) {}
TColorDialog::~TColorDialog() = default;

void TColorDialog::DescribePublished(TPublishedInfo& P) {
  P.Property("Color", &TColorDialog::GetColor, &TColorDialog::SetColor).Default(clBlack);
  P.Property("CustomColors", &TColorDialog::GetCustomColors, &TColorDialog::SetCustomColors);
  P.Property("Options", &TColorDialog::GetOptions, &TColorDialog::SetOptions).Default(TColorDialogOptions{});
}

class TColorDialog::TColorDialogForm {
public:
  explicit TColorDialogForm(TColorDialog& owner) : owner_(owner), color_(owner.color_) {
    for (uint32_t v : kBasicColors) basic_.push_back(FromRrggbb(v));
    custom_ = CustomCells(owner.customColors_.get());
    bool full = owner.options_.Contains(cdFullOpen) && !owner.options_.Contains(cdPreventFullOpen);
    form_ = NewDialogForm(Tr("Color", "颜色"), 300, 272);
    TForm* f = form_.get();
    PlaceLabel(f, Bounds(8, 8, 190, 16), Tr("Basic colors:", "基本颜色:"));
    basicGrid_ = Grid(Bounds(8, 26, kColumns * kCellWidth, 6 * kCellHeight), basic_);
    PlaceLabel(f, Bounds(8, 164, 190, 16), Tr("Custom colors:", "自定义颜色:"));
    customGrid_ = Grid(Bounds(8, 182, kColumns * kCellWidth, 2 * kCellHeight), custom_);
    sample_ = Place<TDlgPaintBox>(f, Bounds(212, 26, 80, 50));
    sample_->SetOnPaintCanvas([this](TCanvas* c, const TRect& r) {
      c->GetPen()->SetColor(clBlack);
      c->GetBrush()->SetColor(color_);
      c->Rectangle(r);
    });
    if (full) {
      const char* names[3][2] = {{"Red:", "红:"}, {"Green:", "绿:"}, {"Blue:", "蓝:"}};
      for (int i = 0; i < 3; ++i) {
        PlaceLabel(f, Bounds(212, 88 + i * 28, 40, 16), Tr(names[i][0], names[i][1]));
        edits_[i] = PlaceEdit(f, Bounds(252, 85 + i * 28, 40, 21), edt1 + i);
        edits_[i]->SetOnChange(TNotifyEvent::Bind<&TColorDialogForm::EditChange>(this));
      }
    }
    PlaceButton(f, Bounds(8, 240, 75, 23), OkText(), mrOk)->SetDefault(true);
    PlaceButton(f, Bounds(90, 240, 75, 23), CancelText(), mrCancel)->SetCancel(true);
    ShowInEdits();
  }

  bool Run() {
    if (owner_.Run(form_.get()) != mrOk) return false;
    owner_.color_ = color_;
    return true;
  }

private:
  TDlgPaintBox* Grid(const TRect& bounds, const std::vector<TColor>& cells) {
    auto* grid = Place<TDlgPaintBox>(form_.get(), bounds);
    grid->SetOnPaintCanvas([this, &cells](TCanvas* c, const TRect&) { PaintCells(c, cells, color_); });
    grid->SetOnPress([this, &cells](Integer x, Integer y) {
      if (Integer i = CellAt(x, y, cells.size()); i >= 0) Choose(cells[size_t(i)]);
    });
    return grid;
  }

  void Choose(TColor c) {
    color_ = c;
    ShowInEdits();
    Repaint();
  }

  void Repaint() {
    basicGrid_->Invalidate();
    customGrid_->Invalidate();
    sample_->Invalidate();
  }

  void ShowInEdits() {
    if (!edits_[0]) return;
    COLORREF rgb = ColorToRGB(color_);
    BYTE parts[3] = {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
    updating_ = true;
    for (int i = 0; i < 3; ++i) edits_[i]->SetText(std::to_string(parts[i]));
    updating_ = false;
  }

  // A part typed out of 0..255 (or not a number) counts as its nearest bound (0 when empty).
  void EditChange(TObject*) {
    if (updating_) return;
    BYTE parts[3];
    for (int i = 0; i < 3; ++i) {
      long v = std::strtol(edits_[i]->GetText().c_str(), nullptr, 10);
      parts[i] = BYTE(std::clamp(v, 0L, 255L));
    }
    color_ = TColor(RGB(parts[0], parts[1], parts[2]));
    Repaint();
  }

  TColorDialog& owner_;
  TColor color_;
  std::vector<TColor> basic_, custom_;
  std::unique_ptr<TForm> form_;
  TDlgPaintBox *basicGrid_ = nullptr, *customGrid_ = nullptr, *sample_ = nullptr;
  std::array<TEdit*, 3> edits_{};
  bool updating_ = false;
};

bool TColorDialog::Execute() {
  TColorDialogForm dialog(*this);
  return dialog.Run();
}

// ==== Font dialog ============================================================================================
namespace {

struct TFace {
  const char* Name;
  bool FixedPitch;
};
// The faces the font engine stands in for (it substitutes installed families for them).
constexpr TFace kFaces[] = {{"Arial", false},       {"Courier New", true},      {"MS Sans Serif", false},
                            {"Tahoma", false},      {"Times New Roman", false}, {"Verdana", false},
                            {"宋体", false},        {"新宋体", true},           {"黑体", false},
                            {"楷体_GB2312", false}, {"仿宋_GB2312", false}};

constexpr Integer kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct TNamedColor {
  TColor Color;
  const char* English;
  const char* Chinese;
};
constexpr TNamedColor kColors[] = {
    {clBlack, "Black", "黑色"},   {clMaroon, "Maroon", "褐红色"},   {clGreen, "Green", "绿色"},
    {clOlive, "Olive", "橄榄色"}, {clNavy, "Navy", "深蓝色"},       {clPurple, "Purple", "紫色"},
    {clTeal, "Teal", "深青色"},   {clGray, "Gray", "灰色"},         {clSilver, "Silver", "银色"},
    {clRed, "Red", "红色"},       {clLime, "Lime", "酸橙色"},       {clYellow, "Yellow", "黄色"},
    {clBlue, "Blue", "蓝色"},     {clFuchsia, "Fuchsia", "紫红色"}, {clAqua, "Aqua", "水绿色"},
    {clWhite, "White", "白色"}};

const TFontStyles kStyles[] = {TFontStyles{}, TFontStyles{fsItalic}, TFontStyles{fsBold},
                               TFontStyles{fsBold, fsItalic}};

}  // namespace

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), font_(std::make_unique<TFont>()) {}
TFontDialog::~TFontDialog() = default;

void TFontDialog::DescribePublished(TPublishedInfo& P) {
  P.Property("Font", &TFontDialog::GetFont, &TFontDialog::SetFont);
  P.Property("Options", &TFontDialog::GetOptions, &TFontDialog::SetOptions).Default(TFontDialogOptions{fdEffects});
  P.Property("Device", &TFontDialog::GetDevice, &TFontDialog::SetDevice).Default(fdScreen);
  P.Property("MinFontSize", &TFontDialog::GetMinFontSize, &TFontDialog::SetMinFontSize).Default(0);
  P.Property("MaxFontSize", &TFontDialog::GetMaxFontSize, &TFontDialog::SetMaxFontSize).Default(0);
}

class TFontDialog::TFontDialogForm {
public:
  explicit TFontDialogForm(TFontDialog& owner) : owner_(owner) {
    font_.Assign(owner.font_.get());
    bool effects = owner.options_.Contains(fdEffects);
    form_ = NewDialogForm(Tr("Font", "字体"), 460, effects ? 264 : 170);
    TForm* f = form_.get();
    PlaceLabel(f, Bounds(8, 8, 170, 16), Tr("Font:", "字体:"));
    faces_ = Place<TDlgItem<TListBox>>(f, Bounds(8, 26, 170, 130), cmb1);
    faces_->SetOnClick(TNotifyEvent::Bind<&TFontDialogForm::Changed>(this));
    PlaceLabel(f, Bounds(186, 8, 110, 16), Tr("Font style:", "字形:"));
    styles_ = Place<TDlgItem<TListBox>>(f, Bounds(186, 26, 110, 130), cmb2);
    styles_->SetOnClick(TNotifyEvent::Bind<&TFontDialogForm::Changed>(this));
    PlaceLabel(f, Bounds(304, 8, 60, 16), Tr("Size:", "大小:"));
    size_ = PlaceEdit(f, Bounds(304, 26, 60, 21), cmb3);
    size_->SetOnChange(TNotifyEvent::Bind<&TFontDialogForm::Changed>(this));
    sizes_ = Place<TDlgItem<TListBox>>(f, Bounds(304, 50, 60, 106), lst1);
    sizes_->SetOnClick(TNotifyEvent::Bind<&TFontDialogForm::SizePicked>(this));
    PlaceOkButton(f, Bounds(376, 26, 76, 23), OkText(), TNotifyEvent::Bind<&TFontDialogForm::OkClick>(this));
    PlaceButton(f, Bounds(376, 54, 76, 23), CancelText(), mrCancel)->SetCancel(true);
    if (effects) {
      const TFontStyles style = font_.GetStyle();
      strikeOut_ = PlaceCheck<TCheckBox>(f, Bounds(8, 166, 160, 18), Tr("Stri&keout", "删除线(&K)"),
                                         style.Contains(fsStrikeOut), chx1);
      strikeOut_->SetOnClick(TNotifyEvent::Bind<&TFontDialogForm::Changed>(this));
      underline_ = PlaceCheck<TCheckBox>(f, Bounds(8, 188, 160, 18), Tr("&Underline", "下划线(&U)"),
                                         style.Contains(fsUnderline), chx2);
      underline_->SetOnClick(TNotifyEvent::Bind<&TFontDialogForm::Changed>(this));
      PlaceLabel(f, Bounds(8, 212, 160, 16), Tr("Color:", "颜色:"));
      colors_ = PlaceDropDownList(f, Bounds(8, 230, 160, 21), cmb4);
      colors_->SetOnChange(TNotifyEvent::Bind<&TFontDialogForm::Changed>(this));
      PlaceLabel(f, Bounds(186, 166, 100, 16), Tr("Sample", "示例"));
      sample_ = Place<TDlgPaintBox>(f, Bounds(186, 184, 266, 72));
      sample_->SetOnPaintCanvas([this](TCanvas* c, const TRect& r) { PaintSample(c, r); });
    }
    f->HandleNeeded();
    filling_ = true;
    Fill();
    filling_ = false;
  }

  bool Run() {
    if (owner_.Run(form_.get()) != mrOk) return false;
    owner_.font_->Assign(&font_);
    return true;
  }

private:
  void Fill() {
    bool fixedOnly = owner_.options_.Contains(fdFixedPitchOnly);
    for (const TFace& face : kFaces)
      if (!fixedOnly || face.FixedPitch) faceNames_.push_back(face.Name);
    if (std::find(faceNames_.begin(), faceNames_.end(), font_.GetName()) == faceNames_.end())
      faceNames_.push_back(font_.GetName());
    for (const String& name : faceNames_) faces_->GetItems()->Add(name);
    faces_->SetItemIndex(
        Integer(std::find(faceNames_.begin(), faceNames_.end(), font_.GetName()) - faceNames_.begin()));
    const char* styleNames[4][2] = {
        {"Regular", "常规"}, {"Italic", "倾斜"}, {"Bold", "粗体"}, {"Bold Italic", "粗偏斜体"}};
    TFontStyles shape = font_.GetStyle() * TFontStyles{fsBold, fsItalic};
    for (int i = 0; i < 4; ++i) {
      styles_->GetItems()->Add(Tr(styleNames[i][0], styleNames[i][1]));
      if (kStyles[i] == shape) styles_->SetItemIndex(i);
    }
    for (Integer s : kSizes)
      if (InRange(s)) sizes_->GetItems()->Add(std::to_string(s));
    size_->SetText(std::to_string(font_.GetSize()));
    if (!colors_) return;
    for (const TNamedColor& c : kColors) {
      colors_->GetItems()->Add(Tr(c.English, c.Chinese));
      if (ColorToRGB(c.Color) == ColorToRGB(font_.GetColor()))
        colors_->SetItemIndex(colors_->GetItems()->GetCount() - 1);
    }
  }

  bool InRange(Integer size) const {
    if (!owner_.options_.Contains(fdLimitSize)) return size > 0;
    return size >= owner_.minFontSize_ && (owner_.maxFontSize_ <= 0 || size <= owner_.maxFontSize_);
  }

  // The size typed, or 0 when it is no whole number.
  Integer TypedSize() {
    String text = size_->GetText();
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && v > 0 && v < 1000 ? Integer(v) : 0;
  }

  void SizePicked(TObject*) {
    if (Integer i = sizes_->GetItemIndex(); i >= 0) size_->SetText(sizes_->GetItems()->Get(i));
  }

  // Every change shows at once in the sample.
  void Changed(TObject*) {
    if (filling_) return;
    if (Integer i = faces_->GetItemIndex(); i >= 0) font_.SetName(faceNames_[size_t(i)]);
    TFontStyles style;
    if (Integer i = styles_->GetItemIndex(); i >= 0) style = kStyles[i];
    if (strikeOut_ && strikeOut_->GetChecked()) style << fsStrikeOut;
    if (underline_ && underline_->GetChecked()) style << fsUnderline;
    font_.SetStyle(style);
    if (Integer s = TypedSize()) font_.SetSize(s);
    if (colors_)
      if (Integer i = colors_->GetItemIndex(); i >= 0) font_.SetColor(kColors[i].Color);
    if (sample_) sample_->Invalidate();
  }

  void PaintSample(TCanvas* c, TRect r) {
    c->GetBrush()->SetColor(clBtnFace);
    c->GetPen()->SetColor(clBtnShadow);
    c->Rectangle(r);
    c->SetFont(&font_);
    c->GetBrush()->SetStyle(bsClear);
    c->TextRect(r, String("AaBbYyZz"), TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
    c->GetBrush()->SetStyle(bsSolid);
  }

  void OkClick(TObject*) {
    Integer size = TypedSize();
    if (!size || !InRange(size)) {
      Integer low = owner_.options_.Contains(fdLimitSize) ? std::max(1, owner_.minFontSize_) : 1;
      Integer high = owner_.options_.Contains(fdLimitSize) && owner_.maxFontSize_ > 0 ? owner_.maxFontSize_ : 999;
      DialogBox(
          Format(Tr("The size must be a number between %d and %d.", "大小必须是 %d 到 %d 之间的数字。"), {low, high}),
          form_->GetCaption(), MB_OK | MB_ICONWARNING);
      return;
    }
    Changed(nullptr);
    form_->SetModalResult(mrOk);
  }

  TFontDialog& owner_;
  TFont font_;
  std::vector<String> faceNames_;
  std::unique_ptr<TForm> form_;
  TListBox *faces_ = nullptr, *styles_ = nullptr, *sizes_ = nullptr;
  TEdit* size_ = nullptr;
  TCheckBox *strikeOut_ = nullptr, *underline_ = nullptr;
  TComboBox* colors_ = nullptr;
  TDlgPaintBox* sample_ = nullptr;
  bool filling_ = false;
};

bool TFontDialog::Execute() {
  TFontDialogForm dialog(*this);
  return dialog.Run();
}
