#pragma once
// Buttons with glyphs: the speed button (a graphic control, alone or in an exclusive group) and
// the bitmap button (a push button drawn by its owner, with standard kinds).

#include <algorithm>
#include <memory>

#include "platform/vcl/StdCtrls.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
VCL_ENUM_TYPEINFO(TButtonLayout, "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom")
// The look of a button: its index is also the image it takes from a glyph strip.
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
VCL_ENUM_TYPEINFO(TButtonStyle, "bsAutoDetect", "bsWin31", "bsNew")
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
VCL_ENUM_TYPEINFO(TBitBtnKind, "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort",
                  "bkRetry", "bkIgnore", "bkAll")
using TNumGlyphs = Integer;  // 1 .. 4

// A glyph strip and how a button draws it with its caption. The strip holds NumGlyphs images
// side by side: up, disabled, down, exclusive (held down). A state without an image of its own
// uses the up image (exclusive: the down image, when there is one); the disabled image is made
// from the up image (its dark pixels embossed in the highlight and shadow colours). The colour
// of the bottom-left pixel is transparent.
class TButtonGlyph {
public:
  TButtonGlyph();
  ~TButtonGlyph();
  TBitmap* GetGlyph() const { return glyph_.get(); }
  void SetGlyph(TBitmap* Value);
  TNumGlyphs GetNumGlyphs() const { return numGlyphs_; }
  // Outside 1..4 it is brought inside.
  void SetNumGlyphs(TNumGlyphs Value);
  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }

  // Lays out the glyph and the caption in Client (Margin -1: centred; Spacing -1: the free space
  // shared evenly), moved by Offset, and draws them. Answers where the caption went.
  TRect Draw(TCanvas* Canvas, const TRect& Client, const TPoint& Offset, const String& Caption, TButtonLayout Layout,
             Integer Margin, Integer Spacing, TButtonState State, bool BiDiRightToLeft);
  // The image of one state (a bitmap of one glyph's size); nullptr without a glyph.
  std::unique_ptr<TBitmap> StateImage(TButtonState State);
  TSize GetGlyphSize() const;

private:
  TNotifyEvent onChange_;
  void GlyphChanged(TObject*);
  std::unique_ptr<TBitmap> glyph_;
  TNumGlyphs numGlyphs_ = 1;
};

// ---- Speed button --------------------------------------------------------------------------------
// A graphic button. With GroupIndex 0 it springs back up; with a GroupIndex it stays Down when
// clicked and the other buttons of that index on the same parent go up (AllowAllUp: a click on
// the down button of the group takes it up again). Flat: no frame until the mouse is over it.
// Where a glyph button puts its glyph and caption: Layout (the glyph's side), Margin (edge to
// glyph; -1 centres) and Spacing (glyph to caption; -1 centres the caption in the rest). A change
// repaints the button.
template <class Base>
class TGlyphLayoutControl : public Base {
public:
  using Base::Base;
  TButtonLayout GetLayout() const { return layout_; }
  void SetLayout(TButtonLayout Value) {
    layout_ = Value;
    this->Invalidate();
  }
  Integer GetMargin() const { return margin_; }
  void SetMargin(Integer Value) {
    margin_ = std::max<Integer>(Value, -1);
    this->Invalidate();
  }
  Integer GetSpacing() const { return spacing_; }
  void SetSpacing(Integer Value) {
    spacing_ = std::max<Integer>(Value, -1);
    this->Invalidate();
  }

private:
  TButtonLayout layout_ = blGlyphLeft;
  Integer margin_ = -1;
  Integer spacing_ = 4;
};

class TSpeedButton : public TGlyphLayoutControl<TGraphicControl> {
  VCL_DECLARE_CLASS(TSpeedButton, TGraphicControl)
public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TSpeedButton>& M);

  bool GetAllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool Value);
  Integer GetGroupIndex() const { return groupIndex_; }
  void SetGroupIndex(Integer Value);
  bool GetDown() const { return down_; }
  // Without a group the button cannot stay down; the only down button of a group stays down
  // unless AllowAllUp.
  void SetDown(bool Value);
  bool GetFlat() const { return flat_; }
  void SetFlat(bool Value);
  TBitmap* GetGlyph() const { return glyph_.GetGlyph(); }
  void SetGlyph(TBitmap* Value) { glyph_.SetGlyph(Value); }
  TNumGlyphs GetNumGlyphs() const { return glyph_.GetNumGlyphs(); }
  void SetNumGlyphs(TNumGlyphs Value) { glyph_.SetNumGlyphs(Value); }
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool Value);
  TButtonState GetState() const { return state_; }
  bool GetMouseInControl() const { return mouseInControl_; }

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // Tells the other buttons of the group (CM_BUTTONPRESSED to the parent's controls).
  void UpdateExclusive();
  void CMButtonPressed(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message) { Invalidate(); }
  void CMFontChanged(TMessage& Message) { Invalidate(); }
  void CMDialogChar(TMessage& Message);
  void CMSysColorChange(TMessage& Message) { Invalidate(); }

  TButtonState state_ = bsUp;
  bool mouseInControl_ = false;
  bool dragging_ = false;

private:
  void GlyphChanged(TObject*) { Invalidate(); }
  void PaintFace(TCanvas* Canvas, TRect& Face);
  bool PaintThemedFace(TCanvas* Canvas, const TRect& Face);

  TButtonGlyph glyph_;
  bool allowAllUp_ = false;
  Integer groupIndex_ = 0;
  bool down_ = false;
  bool flat_ = false;
  bool transparent_ = true;
};

// ---- Bitmap button ---------------------------------------------------------------------------------
// A push button drawn by itself (BS_OWNERDRAW, CN_DRAWITEM) with a glyph beside its caption. A
// Kind other than bkCustom gives the caption, the modal result, Default or Cancel and a glyph of
// that kind; bkClose closes the form when clicked.
class TBitBtn : public TGlyphLayoutControl<TButton> {
  VCL_DECLARE_CLASS(TBitBtn, TButton)
public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TBitBtn>& M);

  TBitmap* GetGlyph() const { return glyph_.GetGlyph(); }
  void SetGlyph(TBitmap* Value);
  TNumGlyphs GetNumGlyphs() const { return glyph_.GetNumGlyphs(); }
  void SetNumGlyphs(TNumGlyphs Value) { glyph_.SetNumGlyphs(Value); }
  // bkCustom once the caption or the modal result no longer are the kind's.
  TBitBtnKind GetKind();
  void SetKind(TBitBtnKind Value);
  // Kept for descriptions; the look follows the themes switch.
  TButtonStyle GetStyle() const { return style_; }
  void SetStyle(TButtonStyle Value) { style_ = Value; }
  void Click() override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void SetButtonStyle(bool ADefault) override;
  void CNDrawItem(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);

private:
  bool IsCustom();
  void DrawItem(const DRAWITEMSTRUCT& Item);
  void GlyphChanged(TObject*) { Invalidate(); }

  TButtonGlyph glyph_;
  std::unique_ptr<TCanvas> canvas_;
  TBitBtnKind kind_ = bkCustom;
  TButtonStyle style_ = bsAutoDetect;
  bool isFocused_ = false;
  bool mouseInControl_ = false;
  bool glyphModified_ = false;  // a glyph set by hand: the button is no longer of its kind
};

void RegisterButtonsClasses();
