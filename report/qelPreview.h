#pragma once
// The report viewer: its small controls (a scrolling area with its own positions, ranges and
// page sizes; the flat zoom box; the tool-bar panel that holds other controls).

#include <memory>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "report/qelClass.h"

class TFont;

// The height of a font's characters on the screen (tmHeight).
Integer FontTextHeight(TFont* Font);
// A percent (A < 100) or per mille (from 100 up) of C1 mixed into C2, system colours resolved.
TColor Blend(TColor C1, TColor C2, Integer A);

// ---- Scroll window ---------------------------------------------------------------------------
// A control that keeps its own scroll positions, ranges and page sizes in pixels and shows them
// on the window's two scroll bars. A position is kept within 0 .. Range - Page; a descendant
// hears of every change through HorzPositionChanged and VertPositionChanged.
class TqelScrollWin : public TCustomControl {
  VCL_DECLARE_CLASS(TqelScrollWin, TCustomControl)
public:
  explicit TqelScrollWin(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TqelScrollWin>& M);

  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  Integer GetHorzPage() const { return horz_.Page; }
  void SetHorzPage(Integer Value);
  Integer GetHorzPosition() const { return horz_.Position; }
  void SetHorzPosition(Integer Value);
  Integer GetHorzRange() const { return horz_.Range; }
  void SetHorzRange(Integer Value);
  Integer GetVertPage() const { return vert_.Page; }
  void SetVertPage(Integer Value);
  Integer GetVertPosition() const { return vert_.Position; }
  void SetVertPosition(Integer Value);
  Integer GetVertRange() const { return vert_.Range; }
  void SetVertRange(Integer Value);
  Integer GetLargeChange() const { return largeChange_; }
  void SetLargeChange(Integer Value) { largeChange_ = Value; }
  Integer GetSmallChange() const { return smallChange_; }
  void SetSmallChange(Integer Value) { smallChange_ = Value; }

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  // After the position changed.
  virtual void HorzPositionChanged() {}
  virtual void VertPositionChanged() {}

private:
  struct TAxis {
    Integer Page = 0, Position = 0, Range = 0;
  };
  TAxis& Axis(int Bar) { return Bar == SB_HORZ ? horz_ : vert_; }
  void SetRange(int Bar, Integer Value);
  void SetPosition(int Bar, Integer Value);
  void ScrollBy(int Bar, TMessage& Message);
  void WMHScroll(TMessage& Message) { ScrollBy(SB_HORZ, Message); }
  void WMVScroll(TMessage& Message) { ScrollBy(SB_VERT, Message); }
  void WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }
  void WMGetDlgCode(TMessage& Message);

  TBorderStyle borderStyle_ = bsNone;
  TAxis horz_, vert_;
  Integer largeChange_ = 10;
  Integer smallChange_ = 1;
};

// ---- Flat combo box --------------------------------------------------------------------------
// A drop-down combo with an editable text, drawn flat: a frame that lights up while the mouse is
// over it or it has the focus, and a narrow drop-down button; its list may be wider than the
// control (ListWidth).
class TqelCustomComboBox : public TCustomComboBox {
  VCL_DECLARE_CLASS(TqelCustomComboBox, TCustomComboBox)
public:
  explicit TqelCustomComboBox(TComponent* AOwner);
  static void DescribeMessages(TMessageMapBuilder<TqelCustomComboBox>& M);

  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value);
  // 0: as wide as the control.
  Integer GetListWidth() const { return listWidth_; }
  void SetListWidth(Integer Value) { listWidth_ = Value; }
  Integer GetButtonWidth() const { return buttonWidth_; }
  // Room left of the text for an image.
  Integer GetEditOffset() const { return editOffset_; }
  void SetEditOffset(Integer Value) { editOffset_ = Value; }
  bool IsMouseInControl() const { return mouseInControl_; }
  // Whether the list, placed below the control, would reach past the screen's bottom.
  bool IsUpDropdown() const { return upDropdown_; }
  // The list's height: DropDownCount rows or fewer when there are fewer items, plus 2.
  Integer DropDownHeight();

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CloseUp() override;
  void EditWndProc(TMessage& Message) override;
  void ListWndProc(TMessage& Message) override;
  // Draws the image of item Index left of the text; here the window colour when there is room.
  virtual void DrawImage(HDC DC, Integer Index, const TRect& R);
  bool IsHot();
  void DrawFrame(HDC DC, bool Highlighted);
  // 0 normal, 1 hot, 2 dropped down.
  void DrawButton(HDC DC, Integer State);
  void DrawDisabled(HDC DC);

private:
  void WMPaint(TMessage& Message);
  void WMWindowPosChanging(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  // Frame and button as the state says, on the control's own DC.
  void PaintLook(bool Highlighted, Integer ButtonState);
  void DrawArrow(HDC DC, TColor Color);
  bool IsEditFocused();

  Integer buttonWidth_ = 11;
  Integer editOffset_ = 0;
  Integer listWidth_ = 0;
  bool mouseInControl_ = false;
  bool upDropdown_ = false;
  bool readOnly_ = false;
};

class TqelComboBox : public TqelCustomComboBox {
  VCL_DECLARE_CLASS(TqelComboBox, TqelCustomComboBox)
public:
  using TqelCustomComboBox::TqelCustomComboBox;
  static void DescribePublished(TPublishedInfo& P);
};

// ---- Tool-bar panel --------------------------------------------------------------------------
// A plain panel in the button-face colour that holds controls (the zoom box, the page box) on a
// tool bar; on a panel of a side bar it stacks to the top instead of the left.
class TqelTBPanel : public TPanel {
  VCL_DECLARE_CLASS(TqelTBPanel, TPanel)
public:
  explicit TqelTBPanel(TComponent* AOwner);
  void SetParent(TWinControl* Value) override;

protected:
  void Paint() override;
};

// ---- Page area -------------------------------------------------------------------------------

// One page's rectangle in workspace pixels at the workspace's zoom. The sizes are 32-bit: a page
// at a large zoom or of endless height is wider than 16 bits hold.
class TqelPageItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TqelPageItem, TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  Integer Width = 0, Height = 0;
  Integer OffsetX = 0, OffsetY = 0;
  TRect GetBounds() const { return TRect(OffsetX, OffsetY, OffsetX + Width, OffsetY + Height); }
};

// The pages flowed into centred rows 10 pixels apart.
class TqelPageList : public TCollection {
  VCL_DECLARE_CLASS(TqelPageList, TCollection)
public:
  TqelPageList() : TCollection(TqelPageItem::StaticClass()) {}
  TqelPageItem* GetItems(Integer Index) const { return static_cast<TqelPageItem*>(GetItem(Index)); }
  // The widest row of the last layout.
  Integer GetMaxWidth() const { return maxWidth_; }

  void AddPage(Integer W, Integer H, Extended Zoom);
  void CalcBounds(Integer ClientWidth);
  // The last page whose top lies at or above Y (a fifth of its height below Y too when X is 0);
  // with an X, the page among the 40 around it whose rectangle holds (X, Y). -1: none.
  Integer FindPage(Integer Y, Integer X) const;
  // The page's rectangle, or an A4 page's centred at Zoom for an index outside the list.
  TRect GetPageBounds(Integer Index, Integer ClientWidth, Extended Zoom) const;
  // (MaxWidth, the bottom of the last page); (0, 0) for no page.
  TPoint GetMaxBounds() const;

private:
  Integer maxWidth_ = 0;
};
