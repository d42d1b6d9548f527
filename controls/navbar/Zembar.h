#pragma once
// The navigation bar TZembar: a column of header groups (TfepHeader), each holding command
// buttons (TfepButton). Every paint lays the bar out anew and draws it into an off-screen 32-bit
// bitmap that is copied to the window in one step; the rectangles that paint leaves are what
// mouse handling and header sliding test against.

#include <memory>

#include "controls/navbar/ZembarDragData.h"
#include "controls/navbar/ZembarEditor.h"
#include "controls/navbar/ZembarSettings.h"
#include "platform/ole/DragDrop.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Menus.h"
#include "platform/rtl/Units.h"
#include "platform/vcl/StdCtrls.h"

// The unit holding the live bars of the process, with OLE drag and drop initialised for them.
extern TUnit ZembarUnit;

class TZembar;
class TfepHeader;
class TfepButton;

enum TfepViewStyle { vsExplorerBar, vsOutlook };
VCL_ENUM_TYPEINFO(TfepViewStyle, "vsExplorerBar", "vsOutlook")
// Scoped: the tree view's sort type already has an stNone.
enum class TfepHeaderScrollType { stNone, stLinear, stAccelerated };
VCL_ENUM_TYPEINFO(TfepHeaderScrollType, "stNone", "stLinear", "stAccelerated")
enum TfepExplorerMethod { emStandard, emCloseUp };
VCL_ENUM_TYPEINFO(TfepExplorerMethod, "emStandard", "emCloseUp")
enum TfepScrollView { ssNormal, ssExpress, ssToolBox };
VCL_ENUM_TYPEINFO(TfepScrollView, "ssNormal", "ssExpress", "ssToolBox")
enum TfepPreSet {
  psOutlook,
  psFlatOutlook,
  psOutlookExpress,
  psOffice,
  psOfficeXP,
  psOffice2000,
  psToolBox,
  psFlatToolBox,
  psExplorerBar,
  psExplorerBarXP,
  psExplorerBar2000
};
VCL_ENUM_TYPEINFO(TfepPreSet, "psOutlook", "psFlatOutlook", "psOutlookExpress", "psOffice", "psOfficeXP",
                  "psOffice2000", "psToolBox", "psFlatToolBox", "psExplorerBar", "psExplorerBarXP", "psExplorerBar2000")
enum TfepBarOption {
  boAcceptOLEDrop,
  boActivateToolBoxScroller,
  boAlwaysFlatScroller,
  boAutoScroll,
  boAutoChangeHeader,
  boChangeToDisabled,
  boExplorerBorder,
  boFocusOnMouseEnter,
  boHeaderFrame,
  boInternalDrop,
  hoShowFocusRect
};
VCL_ENUM_TYPEINFO(TfepBarOption, "boAcceptOLEDrop", "boActivateToolBoxScroller", "boAlwaysFlatScroller", "boAutoScroll",
                  "boAutoChangeHeader", "boChangeToDisabled", "boExplorerBorder", "boFocusOnMouseEnter",
                  "boHeaderFrame", "boInternalDrop", "hoShowFocusRect")
using TfepBarOptions = Set<TfepBarOption>;
enum TfepHeaderOption {
  hoActivateOnSelect,
  hoAlwaysFlat,
  hoButtonDown,
  hoCustomSettings,
  hoDrawBorder,
  hoDrawCaptionBorder,
  hoDrawDisabledButton,
  hoDrawDownButton,
  hoDrawFocusedButton,
  hoFocusDisabled,
  hoNoCaption,
  hoReadOnlyCaption,
  hoRoundedHeader,
  hoShowSelectedImage,
  hoShowStatusButton,
  hoUseHighlightFont
};
VCL_ENUM_TYPEINFO(TfepHeaderOption, "hoActivateOnSelect", "hoAlwaysFlat", "hoButtonDown", "hoCustomSettings",
                  "hoDrawBorder", "hoDrawCaptionBorder", "hoDrawDisabledButton", "hoDrawDownButton",
                  "hoDrawFocusedButton", "hoFocusDisabled", "hoNoCaption", "hoReadOnlyCaption", "hoRoundedHeader",
                  "hoShowSelectedImage", "hoShowStatusButton", "hoUseHighlightFont")
using TfepHeaderOptions = Set<TfepHeaderOption>;
enum TfepHeaderState { hsOpened, hsClosed };
VCL_ENUM_TYPEINFO(TfepHeaderState, "hsOpened", "hsClosed")
enum TfepButtonKind { bkButton, bkLabel, bkCheckBox, bkPushButton, bkRadioButton };
VCL_ENUM_TYPEINFO(TfepButtonKind, "bkButton", "bkLabel", "bkCheckBox", "bkPushButton", "bkRadioButton")
enum TfepButtonState { hbsUp, hbsDown, hbsFocused, hbsDisabled };
VCL_ENUM_TYPEINFO(TfepButtonState, "hbsUp", "hbsDown", "hbsFocused", "hbsDisabled")
enum TfepButtonOption {
  boAutoWidthLabel,
  boCustomFont,
  boCustomStyle,
  boCustomView,
  boUnderlineFont,
  boReadOnlyCaption
};
VCL_ENUM_TYPEINFO(TfepButtonOption, "boAutoWidthLabel", "boCustomFont", "boCustomStyle", "boCustomView",
                  "boUnderlineFont", "boReadOnlyCaption")
using TfepButtonOptions = Set<TfepButtonOption>;
enum TfepDropMode { dmNowhere, dmButton };
VCL_ENUM_TYPEINFO(TfepDropMode, "dmNowhere", "dmButton")

using TfepEventDrawHeaderButtons = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, Integer ActiveIndex)>;
using TfepEventDrawButton = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, TfepButtonState AState)>;
using TfepEventDrawStatusButton = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, TfepHeaderState AState)>;
using TfepEventDrawHeader = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect)>;
using TfepEventHeaderChange = TEvent<void(TObject* Sender, Integer OldIndex, Integer NewIndex)>;
using TfepEventCanChangeHeader = TEvent<void(TObject* Sender, TfepHeader* NewHeader, bool& CanChange)>;
using TfepEventChangeViewStyle =
    TEvent<void(TObject* Sender, TfepViewStyle OldStyle, TfepViewStyle NewStyle, bool& CanChange)>;
using TfepEventCheckScroll = TEvent<void(TObject* Sender, bool& ScrollUpNeed, bool& ScrollDownNeed, bool& Automatic)>;
using TfepEventBeforeDrawCommandButton = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect& AButtonRect,
                                                     TRect& AFocusRect, TRect& AImageRect, TRect& ALabelRect)>;
using TfepEventDrawCommandButton = TEvent<void(TObject* Sender, TCanvas* ACanvas, TfepButtonView AView,
                                               TfepButtonState AState, TRect AImageRect, TRect ALabelRect)>;
using TfepEventAfterDrawCommandButton =
    TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect AImageRect, TRect ALabelRect)>;
using TfepEventAfterChangeStyle = TEvent<void(TObject* Sender, TfepPreSet NewStyle)>;
using TfepEventDragAllowed = TEvent<void(TZembar* Sender, TfepButton* Button, bool& Allowed)>;
using TfepEventDragOver = TEvent<void(TZembar* Sender, TObject* Source, TShiftState Shift, TDragState State, TPoint Pt,
                                      TfepDropMode Mode, Integer& Effect, bool& Accept)>;
using TfepEventDragEnter = TEvent<void(TZembar* Sender, IDataObject* DataObject, TObject* Source, TShiftState Shift,
                                       TDragState State, TPoint Pt, TfepDropMode Mode, Integer& Effect, bool& Accept)>;
using TfepEventDragDrop =
    TEvent<void(TZembar* Sender, TObject* Source, IDataObject* DataObject, const std::vector<Word>& Formats,
                TShiftState Shift, TPoint Pt, Integer& Effect, TfepDropMode Mode)>;

class TfepDragDropManager;

// DrawText flags for a reading direction: right-to-left alignment swaps left and right (centred
// text stays), right-to-left reading adds DT_RTLREADING.
UINT fepBiDiFlags(UINT Flags, bool RightToLeftAlignment, bool RightToLeftReading);

// The rectangle of something not shown: hit tests never match it.
inline constexpr TRect kfepHidden{-1000, -1000, -1000, -1000};

// ==== Buttons =======================================================================================
class TfepButtons : public TOwnedCollection {
  VCL_DECLARE_CLASS(TfepButtons, TOwnedCollection)
public:
  TfepButtons(TfepHeader* Header, TZembar* Bar);
  TfepButton* GetItem(Integer Index) const;
  TfepHeader* GetHeader() const { return header_; }
  TZembar* GetBar() const { return bar_; }

private:
  TfepHeader* header_;
  TZembar* bar_;
};

class TfepButton;

// The link of a button to its action: a property follows the action while the button's value
// still equals the action's.
class TfepButtonActionLink : public TActionLink {
  VCL_DECLARE_CLASS(TfepButtonActionLink, TActionLink)
public:
  explicit TfepButtonActionLink(TObject* AClient);
  bool IsCaptionLinked() override;
  bool IsEnabledLinked() override;
  bool IsHelpContextLinked() override;
  bool IsHintLinked() override;
  bool IsImageIndexLinked() override;
  bool IsVisibleLinked() override;
  bool IsOnExecuteLinked() override;
  void SetCaption(const String& Value) override;
  void SetEnabled(bool Value) override;
  void SetHelpContext(Integer Value) override;
  void SetHint(const String& Value) override;
  void SetImageIndex(Integer Value) override;
  void SetVisible(bool Value) override;
  void SetOnExecute(const TNotifyEvent& Value) override;

private:
  TfepButton* client_;
};

class TfepButton : public TCollectionItem {
  VCL_DECLARE_CLASS(TfepButton, TCollectionItem)
public:
  explicit TfepButton(TCollection* Collection);
  ~TfepButton() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  String GetDisplayName() override { return name_; }

  TBasicAction* GetAction() const { return actionLink_ ? actionLink_->GetAction() : nullptr; }
  void SetAction(TBasicAction* Value);
  bool GetAutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value) { Update(autoSize_, Value); }
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment Value) { Update(alignment_, Value); }
  bool GetAllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
  Integer GetButtonIndex() const { return GetIndex(); }
  void SetButtonIndex(Integer Value);
  TfepButtonKind GetButtonKind() const { return kind_; }
  void SetButtonKind(TfepButtonKind Value) { Update(kind_, Value); }
  TfepButtonStyle GetButtonStyle() const { return style_; }
  void SetButtonStyle(TfepButtonStyle Value) { Update(style_, Value); }
  TfepButtonView GetButtonView() const { return view_; }
  void SetButtonView(TfepButtonView Value) { Update(view_, Value); }
  TBiDiMode GetBiDiMode() const { return biDiMode_; }
  virtual void SetBiDiMode(TBiDiMode Value);
  bool GetChecked() const { return checked_; }
  void SetChecked(bool Value);
  const String& GetCaption() const { return caption_; }
  void SetCaption(const String& Value) { Update(caption_, Value); }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value);
  TCursor GetCursor() const { return cursor_; }
  void SetCursor(TCursor Value) { cursor_ = Value; }
  TCheckBoxState GetCheckState() const { return checkState_; }
  void SetCheckState(TCheckBoxState Value);
  bool GetEnabled() const { return enabled_; }
  // The application enables and disables its commands through this.
  void SetEnabled(bool Value) { Update(enabled_, Value); }
  TFont* GetFont() const { return font_.get(); }
  void SetFont(TFont* Value);
  TFont* GetHighlightFont() const { return highlightFont_.get(); }
  void SetHighlightFont(TFont* Value);
  THelpContext GetHelpContext() const { return helpContext_; }
  void SetHelpContext(THelpContext Value) { Update(helpContext_, Value); }
  Word GetHeight() const { return height_; }
  void SetHeight(Word Value);
  const String& GetHint() const { return hint_; }
  void SetHint(const String& Value) { Update(hint_, Value); }
  Integer GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer Value) { Update(imageIndex_, Value); }
  Integer GetMargin() const { return margin_; }
  void SetMargin(Integer Value) { Update(margin_, Value); }
  const String& GetName() const { return name_; }
  void SetName(const String& Value);
  TComponent* GetPopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TComponent* Value) { popupMenu_ = Value; }
  bool GetShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool Value) { Update(showAccelChar_, Value); }
  bool GetParentBiDiMode() const { return parentBiDiMode_; }
  virtual void SetParentBiDiMode(bool Value) { Update(parentBiDiMode_, Value); }
  Integer GetTag() const { return tag_; }
  void SetTag(Integer Value) { tag_ = Value; }
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool Value) { Update(transparent_, Value); }
  TfepButtonOptions GetOptions() const { return options_; }
  void SetOptions(TfepButtonOptions Value) { Update(options_, Value); }
  const String& GetUserString() const { return userString_; }
  void SetUserString(const String& Value) { userString_ = Value; }
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value) { Update(visible_, Value); }
  Word GetWidth() const { return width_; }
  void SetWidth(Word Value);
  bool GetWordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value) { Update(wordWrap_, Value); }

  TfepHeader* GetHeader() const;
  TZembar* GetBar() const;
  Integer GetHeaderIndex() const;
  bool IsFirstVisible() const;
  bool IsLastVisible() const;
  TfepBarSettings* GetActiveSettings() const;
  TfepButtonView GetActiveView() const;
  TfepButtonStyle GetActiveStyle() const;
  TFont* ActiveFont(bool Highlight) const;
  // Right to left only where the system's locale writes that way.
  bool UseRightToLeftAlignment() const;
  bool UseRightToLeftReading() const;

  // The next check state as a click gives it: with AllowGrayed unchecked, checked, grayed; else
  // checked and unchecked.
  void StepCheckState();
  // Fires OnClick (nothing when disabled); stops the button's alert first.
  virtual void Click();
  void StopAlert();

  // Run-time state shared with the bar's paint and input: where the last paint put the button
  // and its parts.
  const TRect& GetButtonRect() const { return buttonRect_; }
  void SetButtonRect(const TRect& Value) { buttonRect_ = Value; }
  const TRect& GetCheckRect() const { return checkRect_; }
  void SetCheckRect(const TRect& Value) { checkRect_ = Value; }
  const TRect& GetImageRect() const { return imageRect_; }
  void SetImageRect(const TRect& Value) { imageRect_ = Value; }
  const TRect& GetFocusRect() const { return focusRect_; }
  void SetFocusRect(const TRect& Value) { focusRect_ = Value; }
  const TRect& GetLabelRect() const { return labelRect_; }
  void SetLabelRect(const TRect& Value) { labelRect_ = Value; }
  // Hover: 0 normal, 1 pressed, 2 hot; held down by the mouse; alerting and its blink phase; the
  // drop mark a drag shows at it.
  Integer GetHoverState() const { return hoverState_; }
  void SetHoverState(Integer Value) { hoverState_ = Value; }
  bool IsPressed() const { return pressed_; }
  void SetPressed(bool Value) { pressed_ = Value; }
  bool IsAlerting() const { return alerting_; }
  void SetAlerting(bool Value) { alerting_ = Value; }
  bool GetAlertPhase() const { return alertPhase_; }
  void SetAlertPhase(bool Value) { alertPhase_ = Value; }
  Integer GetDropMarkKind() const { return dropMarkKind_; }
  void SetDropMarkKind(Integer Value) { dropMarkKind_ = Value; }
  // The state the button is drawn in: hover, or pressed when it is the header's selection.
  Integer GetVisualState() const;
  void HideRects();

  TNotifyEvent GetOnClick() const { return onClick_; }
  void SetOnClick(const TNotifyEvent& Value) { onClick_ = Value; }
  TfepEventBeforeDrawCommandButton GetOnBeforeDrawButton() const { return onBeforeDrawButton_; }
  void SetOnBeforeDrawButton(const TfepEventBeforeDrawCommandButton& Value) { onBeforeDrawButton_ = Value; }
  TfepEventDrawCommandButton GetOnDrawButton() const { return onDrawButton_; }
  void SetOnDrawButton(const TfepEventDrawCommandButton& Value) { onDrawButton_ = Value; }
  TfepEventAfterDrawCommandButton GetOnAfterDrawButton() const { return onAfterDrawButton_; }
  void SetOnAfterDrawButton(const TfepEventAfterDrawCommandButton& Value) { onAfterDrawButton_ = Value; }

  // Reports a change to the bar, which repaints.
  void Changed();

protected:
  // Takes the action's values: all of them, or with CheckDefaults only where the button still
  // has its initial value.
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  virtual TClass GetActionLinkClass() { return TfepButtonActionLink::StaticClass(); }

private:
  // The bar's handler, given to a button made in a header's collection; none otherwise.
  TNotifyEvent changeHandler_;
  TRect buttonRect_ = kfepHidden;
  TRect checkRect_ = kfepHidden;
  TRect imageRect_ = kfepHidden;
  TRect focusRect_ = kfepHidden;
  TRect labelRect_ = kfepHidden;
  Integer hoverState_ = 0;
  bool pressed_ = false;
  bool alerting_ = false;
  bool alertPhase_ = false;
  Integer dropMarkKind_ = 0;
  TNotifyEvent onClick_;
  TfepEventBeforeDrawCommandButton onBeforeDrawButton_;
  TfepEventDrawCommandButton onDrawButton_;
  TfepEventAfterDrawCommandButton onAfterDrawButton_;
  template <class T>
  void Update(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
  }
  std::unique_ptr<TfepButtonActionLink> actionLink_;
  bool autoSize_ = true;
  TAlignment alignment_ = taCenter;
  bool allowGrayed_ = false;
  TfepButtonKind kind_ = bkButton;
  TfepButtonStyle style_ = bsLarge;
  TfepButtonView view_ = bvNormal;
  TBiDiMode biDiMode_ = bdLeftToRight;
  bool checked_ = false;
  String caption_;
  TColor color_ = clBtnFace;
  TCursor cursor_ = crDefault;
  TCheckBoxState checkState_ = cbUnchecked;
  bool enabled_ = true;
  std::unique_ptr<TFont> font_, highlightFont_;
  THelpContext helpContext_ = 0;
  Word height_ = 20;
  String hint_;
  Integer imageIndex_ = -1;
  Integer margin_ = 4;
  String name_;
  TComponent* popupMenu_ = nullptr;
  bool showAccelChar_ = true;
  bool parentBiDiMode_ = false;
  Integer tag_ = 0;
  bool transparent_ = true;
  TfepButtonOptions options_{boAutoWidthLabel, boUnderlineFont};
  String userString_;
  bool visible_ = true;
  Word width_ = 20;
  bool wordWrap_ = false;
};

// ==== Headers =======================================================================================
class TfepHeaders : public TOwnedCollection {
  VCL_DECLARE_CLASS(TfepHeaders, TOwnedCollection)
public:
  explicit TfepHeaders(TZembar* Bar);
  TfepHeader* GetItem(Integer Index) const;
  TZembar* GetBar() const { return bar_; }

protected:
  void Update(TCollectionItem* Item) override;

private:
  TZembar* bar_;
};

class TfepHeader : public TCollectionItem {
  VCL_DECLARE_CLASS(TfepHeader, TCollectionItem)
public:
  explicit TfepHeader(TCollection* Collection);
  // A header outside any collection (the close header) with its bar.
  explicit TfepHeader(TZembar* Bar);
  ~TfepHeader() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  String GetDisplayName() override { return name_; }

  bool GetAllowSelected() const { return allowSelected_; }
  void SetAllowSelected(bool Value);
  TfepBackground* GetBackground() const { return background_.get(); }
  void SetBackground(TfepBackground* Value) { background_->Assign(Value); }
  TfepGlyph* GetGlyph() const { return glyph_.get(); }
  void SetGlyph(TfepGlyph* Value) { glyph_->Assign(Value); }
  TfepButtonImages* GetImages() const { return images_.get(); }
  void SetImages(TfepButtonImages* Value) { images_->Assign(Value); }
  TfepButtons* GetButtons() const { return buttons_.get(); }
  void SetButtons(TfepButtons* Value);
  TBiDiMode GetBiDiMode() const { return biDiMode_; }
  virtual void SetBiDiMode(TBiDiMode Value) { Update(biDiMode_, Value); }
  const String& GetCaption() const { return caption_; }
  void SetCaption(const String& Value) { Update(caption_, Value); }
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool Value) { Update(enabled_, Value); }
  Word GetFirstButtonTop() const { return firstButtonTop_; }
  void SetFirstButtonTop(Word Value) { Update(firstButtonTop_, Value); }
  Integer GetHeaderIndex() const { return GetIndex(); }
  void SetHeaderIndex(Integer Value);
  TfepHeaderState GetHeaderState() const { return state_; }
  void SetHeaderState(TfepHeaderState Value);
  TfepBarSettings* GetSettings() const { return settings_.get(); }
  void SetSettings(TfepBarSettings* Value) { settings_->Assign(Value); }
  Integer GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer Value) { Update(imageIndex_, Value); }
  Word GetMargin() const { return margin_; }
  void SetMargin(Word Value) { Update(margin_, Value); }
  const String& GetName() const { return name_; }
  void SetName(const String& Value);
  TfepHeaderOptions GetOptions() const { return options_; }
  void SetOptions(TfepHeaderOptions Value) { Update(options_, Value); }
  bool GetOpened() const { return state_ == hsOpened; }
  void SetOpened(bool Value);
  TComponent* GetPopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TComponent* Value) { popupMenu_ = Value; }
  Integer GetTag() const { return tag_; }
  void SetTag(Integer Value) { tag_ = Value; }
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool Value) { Update(transparent_, Value); }
  Integer GetSelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(Integer Value);
  Word GetSpacing() const { return spacing_; }
  void SetSpacing(Word Value) { Update(spacing_, Value); }
  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value);
  const TNotifyEvent& GetOnChangeParameter() const { return onChangeParameter_; }
  void SetOnChangeParameter(const TNotifyEvent& Value);

  // The application takes its command buttons through this: nil when the header has no button
  // collection or Index is not below the count; a negative Index raises the list-index error.
  TfepButton* GetButtonByIndex(Integer Index) const;
  // nil for any index outside 0..count-1.
  TfepButton* GetButton(Integer Index) const;
  Integer GetButtonCount() const;
  TfepButton* AddButton();
  void DeleteButton(TfepButton* Button);
  void DeleteButtonByIndex(Integer Index);
  void ClearButtons();
  TZembar* GetBar() const;
  TfepBarSettings* GetActiveSettings() const;
  bool IsEnabled() const;
  void CheckRadioButton(TfepButton* Button);
  void ScrollUp();
  void ScrollDown();
  bool CanScrollUp() const { return firstVisibleIndex_ > 0; }
  bool CanScrollDown() const;
  TfepButton* GetFirstVisibleButton() const;
  TfepButton* GetLastVisibleButton() const;
  void BeginUpdate();
  void EndUpdate();
  // The caption's draw state: 0 normal, 1 pressed, 2 hot, 3 disabled.
  Integer GetCaptionState() const { return captionState_; }
  void SetCaptionState(Integer Value);

  // Reports a change to the bar.
  void Changed();
  // Right to left only where the system's locale writes that way.
  bool UseRightToLeftAlignment() const;
  bool UseRightToLeftReading() const;
  // The caption's image as the last paint chose it (list, index, state): empty when there is none.
  TBitmap* GetCaptionImage() const { return captionImage_.get(); }
  void RebuildCaptionImage(TCustomImageList* List, Integer State);
  // Cleared as the header goes: a change whose handlers may delete it checks it before going on.
  std::shared_ptr<const bool> GetAliveFlag() const { return alive_; }

  // Run-time state shared with the bar's paint and input: where the last paint put the header's
  // caption, body, status button and caption text.
  const TRect& GetCaptionRect() const { return captionRect_; }
  void SetCaptionRect(const TRect& Value) { captionRect_ = Value; }
  const TRect& GetBodyRect() const { return bodyRect_; }
  void SetBodyRect(const TRect& Value) { bodyRect_ = Value; }
  const TRect& GetStatusRect() const { return statusRect_; }
  void SetStatusRect(const TRect& Value) { statusRect_ = Value; }
  const TRect& GetCaptionTextRect() const { return captionTextRect_; }
  void SetCaptionTextRect(const TRect& Value) { captionTextRect_ = Value; }
  // The header's scroll position: its first shown button, and the last that fits.
  Integer GetFirstVisibleIndex() const { return firstVisibleIndex_; }
  void SetFirstVisibleIndex(Integer Value) { firstVisibleIndex_ = Value; }
  Integer GetLastFittingIndex() const { return lastFittingIndex_; }
  void SetLastFittingIndex(Integer Value) { lastFittingIndex_ = Value; }

  TNotifyEvent GetOnChange() const { return onChange_; }
  void SetOnChange(const TNotifyEvent& Value) { onChange_ = Value; }
  TfepEventCheckScroll GetOnCheckScroll() const { return onCheckScroll_; }
  void SetOnCheckScroll(const TfepEventCheckScroll& Value) { onCheckScroll_ = Value; }
  TfepEventDrawHeader GetOnDrawHeaderButton() const { return onDrawHeaderButton_; }
  void SetOnDrawHeaderButton(const TfepEventDrawHeader& Value) { onDrawHeaderButton_ = Value; }
  TfepEventDrawHeader GetOnDrawHeaderBody() const { return onDrawHeaderBody_; }
  void SetOnDrawHeaderBody(const TfepEventDrawHeader& Value) { onDrawHeaderBody_ = Value; }
  TfepEventDrawHeader GetOnAfterDrawHeaderButton() const { return onAfterDrawHeaderButton_; }
  void SetOnAfterDrawHeaderButton(const TfepEventDrawHeader& Value) { onAfterDrawHeaderButton_ = Value; }
  TfepEventDrawHeader GetOnAfterDrawHeaderBody() const { return onAfterDrawHeaderBody_; }
  void SetOnAfterDrawHeaderBody(const TfepEventDrawHeader& Value) { onAfterDrawHeaderBody_ = Value; }
  TfepEventDrawStatusButton GetOnDrawStatusButton() const { return onDrawStatusButton_; }
  void SetOnDrawStatusButton(const TfepEventDrawStatusButton& Value) { onDrawStatusButton_ = Value; }

private:
  TRect captionRect_;
  TRect bodyRect_;
  TRect statusRect_ = kfepHidden;
  TRect captionTextRect_;
  Integer firstVisibleIndex_ = 0;
  Integer lastFittingIndex_ = -1;
  TNotifyEvent onChange_;
  TfepEventCheckScroll onCheckScroll_;
  TfepEventDrawHeader onDrawHeaderButton_;
  TfepEventDrawHeader onDrawHeaderBody_;
  TfepEventDrawHeader onAfterDrawHeaderButton_;
  TfepEventDrawHeader onAfterDrawHeaderBody_;
  TfepEventDrawStatusButton onDrawStatusButton_;
  template <class T>
  void Update(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
  }
  void Init();
  void LeaveBar();
  bool allowSelected_ = false;
  std::unique_ptr<TfepBackground> background_;
  std::unique_ptr<TfepGlyph> glyph_;
  std::unique_ptr<TfepButtonImages> images_;
  std::unique_ptr<TfepButtons> buttons_;
  std::unique_ptr<TfepBarSettings> settings_;
  TBiDiMode biDiMode_ = bdLeftToRight;
  String caption_;
  bool enabled_ = true;
  Word firstButtonTop_ = 10;
  TfepHeaderState state_ = hsOpened;
  Integer imageIndex_ = -1;
  Word margin_ = 4;
  String name_;
  TfepHeaderOptions options_{hoButtonDown,        hoDrawCaptionBorder, hoDrawDisabledButton, hoDrawDownButton,
                             hoDrawFocusedButton, hoShowStatusButton,  hoUseHighlightFont};
  TComponent* popupMenu_ = nullptr;
  Integer tag_ = 0;
  bool transparent_ = false;
  Integer selectedIndex_ = -1;
  Word spacing_ = 2;
  bool visible_ = true;
  TNotifyEvent onChangeParameter_;
  Integer captionState_ = 0;
  std::unique_ptr<TBitmap> captionImage_;
  TZembar* bar_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  friend class TZembar;
};

// The explorer view's close header: a hidden header with a close box.
class TfepCloseButton : public TPersistent {
  VCL_DECLARE_CLASS(TfepCloseButton, TPersistent)
public:
  explicit TfepCloseButton(TZembar* Bar);
  ~TfepCloseButton() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  const String& GetCaption() const;
  void SetCaption(const String& Value);
  TFont* GetFont() const;
  void SetFont(TFont* Value);
  Integer GetHeight() const;
  void SetHeight(Integer Value);
  Integer GetImageIndex() const;
  void SetImageIndex(Integer Value);
  Word GetMargin() const;
  void SetMargin(Word Value);
  bool GetTransparent() const;
  void SetTransparent(bool Value);
  bool GetVisible() const;
  void SetVisible(bool Value);
  TfepHeader* GetHeader() const { return header_.get(); }

  TNotifyEvent GetOnClose() const { return onClose_; }
  void SetOnClose(const TNotifyEvent& Value) { onClose_ = Value; }
  // Where the close box is drawn (kfepHidden when not) and its state: 0 normal, 1 pressed, 2 hot.
  const TRect& GetBoxRect() const { return boxRect_; }
  void SetBoxRect(const TRect& Value) { boxRect_ = Value; }
  Integer GetState() const { return state_; }
  void SetState(Integer Value) { state_ = Value; }

private:
  TRect boxRect_ = kfepHidden;
  Integer state_ = 0;
  TNotifyEvent onClose_;
  template <class F>
  void Apply(F&& change);
  TZembar* bar_;
  std::unique_ptr<TfepHeader> header_;
};

// ==== The bar =======================================================================================
class TZembar : public TCustomControl {
  VCL_DECLARE_CLASS(TZembar, TCustomControl)
public:
  explicit TZembar(TComponent* AOwner);
  ~TZembar() override;
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TZembar>& M);

  // ---- published properties ----
  TfepHeader* GetActiveHeader() const { return activeHeader_; }
  void SetActiveHeader(TfepHeader* Value);
  TColor GetAlertColor() const { return alertColor_; }
  void SetAlertColor(TColor Value) { alertColor_ = Value; }
  Cardinal GetAutoButtonScrollDelay() const { return autoButtonScrollDelay_; }
  void SetAutoButtonScrollDelay(Cardinal Value) { autoButtonScrollDelay_ = Value; }
  Cardinal GetAutoScrollDelay() const { return autoScrollDelay_; }
  void SetAutoScrollDelay(Cardinal Value) { autoScrollDelay_ = Value; }
  Cardinal GetAutoChangeDelay() const { return autoChangeDelay_; }
  void SetAutoChangeDelay(Cardinal Value) { autoChangeDelay_ = Value; }
  Cardinal GetAlertInterval() const { return alertInterval_; }
  void SetAlertInterval(Cardinal Value);
  TfepBackground* GetBackground() const { return background_.get(); }
  void SetBackground(TfepBackground* Value) { background_->Assign(Value); }
  TBevelCut GetBevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut Value) { UpdateAndRedraw(bevelInner_, Value); }
  TBevelCut GetBevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut Value) { UpdateAndRedraw(bevelOuter_, Value); }
  TBevelWidth GetBevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(TBevelWidth Value) { UpdateAndRedraw(bevelWidth_, Value); }
  TfepBorder* GetBorder() const { return border_.get(); }
  void SetBorder(TfepBorder* Value) { border_->Assign(Value); }
  TBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);
  // The inherited border width; the window is made again with it.
  void SetBorderWidth(Integer Value);
  bool GetCommonStyle() const { return commonStyle_; }
  void SetCommonStyle(bool Value) { UpdateAndRedraw(commonStyle_, Value); }
  TfepCloseButton* GetCloseButton() const { return closeButton_.get(); }
  void SetCloseButton(TfepCloseButton* Value) { closeButton_->Assign(Value); }
  TColor GetDropMarkColor() const { return dropMarkColor_; }
  void SetDropMarkColor(TColor Value) { dropMarkColor_ = Value; }
  bool GetEachHeaderSelection() const { return eachHeaderSelection_; }
  void SetEachHeaderSelection(bool Value);
  TfepExplorerMethod GetExplorerMethod() const { return explorerMethod_; }
  void SetExplorerMethod(TfepExplorerMethod Value);
  bool GetFlat() const { return flat_; }
  void SetFlat(bool Value) { UpdateAndRedraw(flat_, Value); }
  TfepHeaders* GetHeaders() const { return headers_.get(); }
  void SetHeaders(TfepHeaders* Value) { headers_->Assign(Value); }
  TfepInplaceEditor* GetInplaceEditor() const { return inplaceEditor_.get(); }
  void SetInplaceEditor(TfepInplaceEditor* Value) { inplaceEditor_->Assign(Value); }
  TfepHeaderImages* GetHeaderImages() const { return headerImages_.get(); }
  void SetHeaderImages(TfepHeaderImages* Value) { headerImages_->Assign(Value); }
  Byte GetHeaderScrollAcceleration() const { return headerScrollAcceleration_; }
  void SetHeaderScrollAcceleration(Byte Value) { headerScrollAcceleration_ = Value ? Value : Byte(1); }
  Word GetScrollChange() const { return scrollChange_; }
  void SetScrollChange(Word Value) { scrollChange_ = Value; }
  TfepHeaderScrollType GetHeaderScrollType() const { return headerScrollType_; }
  void SetHeaderScrollType(TfepHeaderScrollType Value) { headerScrollType_ = Value; }
  Byte GetHeaderScrollValue() const { return headerScrollValue_; }
  void SetHeaderScrollValue(Byte Value) { headerScrollValue_ = Value ? Value : Byte(1); }
  TfepPreSet GetPreSet() const { return preSet_; }
  void SetPreSet(TfepPreSet Value);
  Word GetScrollBoxSize() const { return scrollBoxSize_; }
  void SetScrollBoxSize(Word Value) { UpdateAndRedraw(scrollBoxSize_, Value); }
  TfepBarSettings* GetSettings() const { return settings_.get(); }
  void SetSettings(TfepBarSettings* Value) { settings_->Assign(Value); }
  TfepScrollView GetScrollView() const { return scrollView_; }
  void SetScrollView(TfepScrollView Value) { UpdateAndRedraw(scrollView_, Value); }
  TfepBarOptions GetOptions() const { return options_; }
  void SetOptions(TfepBarOptions Value);
  String GetVersion() const;
  void SetVersion(const String&) {}
  TfepViewStyle GetViewStyle() const { return viewStyle_; }
  void SetViewStyle(TfepViewStyle Value);

  // ---- headers ----
  // nil when Index is at least the header count; a negative Index raises the list-index error.
  TfepHeader* GetHeaderByIndex(Integer Index) const;
  // nil for any index outside 0..count-1.
  TfepHeader* GetHeader(Integer Index) const;
  Integer GetHeaderCount() const;
  Integer GetVisibleHeaderCount() const;
  Integer GetActiveIndex() const;
  Integer NextVisibleHeaderIndex(Integer Index) const;
  void DeleteHeader(TfepHeader* Header);
  void DeleteHeaderByIndex(Integer Index);
  void ClearHeaders();

  // ---- update, redraw ----
  virtual void BeginUpdate();
  virtual void EndUpdate();
  bool IsUpdating() const { return updating_; }
  // Set once the bar has been read from a description or stream.
  bool IsLoaded() const { return loaded_; }
  // Invalidates the whole client area (no erase); nothing while loading or being destroyed.
  void Redraw();
  // The handler installed on every owned object.
  void ParameterChanged(TObject* Sender);
  // Ends a running slide at once in its end state (as an instant change would leave it).
  void FinishSlide();
  bool IsSliding() const { return slide_ != nullptr; }
  // The button that blinks (nil: none), timer 5.
  void SetAlertButton(TfepButton* Value);
  // The multi-open layout's scroll offset, by ScrollChange (not below 0).
  void ExplorerScrollUp();
  void ExplorerScrollDown();
  bool IsDesigning() const { return GetComponentState().Contains(csDesigning); }
  bool IsLoadingOrDestroying() const;
  // Single-open layout: only the active header has a body.
  bool IsSingleOpen() const { return viewStyle_ == vsOutlook || explorerMethod_ == emStandard; }
  bool IsEditing() const { return inplaceEditor_ && inplaceEditor_->IsEditing(); }

  // ---- storage ----
  virtual void LoadFromFile(const String& FileName);
  virtual void LoadFromStream(TStream* Stream);
  virtual void SaveToFile(const String& FileName);
  virtual void SaveToStream(TStream* Stream);

  // ---- events ----
  TfepEventHeaderChange GetOnChange() const { return onChange_; }
  void SetOnChange(const TfepEventHeaderChange& Value) { onChange_ = Value; }
  TfepEventCanChangeHeader GetOnCanChange() const { return onCanChange_; }
  void SetOnCanChange(const TfepEventCanChangeHeader& Value) { onCanChange_ = Value; }
  TfepEventDrawButton GetOnDrawCloseButton() const { return onDrawCloseButton_; }
  void SetOnDrawCloseButton(const TfepEventDrawButton& Value) { onDrawCloseButton_ = Value; }
  TfepEventDrawHeaderButtons GetOnDrawHeaderButtons() const { return onDrawHeaderButtons_; }
  void SetOnDrawHeaderButtons(const TfepEventDrawHeaderButtons& Value) { onDrawHeaderButtons_ = Value; }
  TfepEventDrawHeaderButtons GetOnAfterDrawHeaderButtons() const { return onAfterDrawHeaderButtons_; }
  void SetOnAfterDrawHeaderButtons(const TfepEventDrawHeaderButtons& Value) { onAfterDrawHeaderButtons_ = Value; }
  TfepEventChangeViewStyle GetOnChangeViewStyle() const { return onChangeViewStyle_; }
  void SetOnChangeViewStyle(const TfepEventChangeViewStyle& Value) { onChangeViewStyle_ = Value; }
  TNotifyEvent GetOnHide() const { return onHide_; }
  void SetOnHide(const TNotifyEvent& Value) { onHide_ = Value; }
  TNotifyEvent GetOnShow() const { return onShow_; }
  void SetOnShow(const TNotifyEvent& Value) { onShow_ = Value; }
  TfepEventAfterChangeStyle GetOnAfterChangeStyle() const { return onAfterChangeStyle_; }
  void SetOnAfterChangeStyle(const TfepEventAfterChangeStyle& Value) { onAfterChangeStyle_ = Value; }
  TContextPopupEvent GetOnEditorContextPopup() const { return onEditorContextPopup_; }
  void SetOnEditorContextPopup(const TContextPopupEvent& Value) { onEditorContextPopup_ = Value; }
  TfepEventDragAllowed GetOnDragAllowed() const { return onDragAllowed_; }
  void SetOnDragAllowed(const TfepEventDragAllowed& Value) { onDragAllowed_ = Value; }
  TfepEventDragOver GetOnOleDragOver() const { return onOleDragOver_; }
  void SetOnOleDragOver(const TfepEventDragOver& Value) { onOleDragOver_ = Value; }
  TfepEventDragEnter GetOnOleDragEnter() const { return onOleDragEnter_; }
  void SetOnOleDragEnter(const TfepEventDragEnter& Value) { onOleDragEnter_ = Value; }
  TfepEventDragDrop GetOnOleDragDrop() const { return onOleDragDrop_; }
  void SetOnOleDragDrop(const TfepEventDragDrop& Value) { onOleDragDrop_ = Value; }

  // ---- drag and drop (ZembarDragDrop.cpp) ----
  // The bar of this process with that identity, while it lives; nil for any other value.
  static TZembar* FindLiveBar(uint32_t Identity);
  uint32_t GetIdentity() const { return identity_; }
  virtual HRESULT OleDragEnter(IDataObject* DataObject, DWORD Keys, DWORD& Effect, POINT Pt);
  virtual HRESULT OleDragOver(TObject* Source, DWORD Keys, DWORD& Effect, POINT Pt, TDragState State);
  virtual HRESULT OleDrop(IDataObject* DataObject, DWORD Keys, DWORD& Effect, POINT Pt);
  virtual bool OleDragLeave();
  virtual DWORD GetDropEffect(TObject* Source, TShiftState Shift, DWORD Allowed);
  virtual void InvalidateButton(TfepButton* Button);
  virtual void WriteButtonRecord(TfepRecordWriter& Writer, TfepButton* Button);
  virtual void DrawDropMark(TCanvas* Canvas, TRect R, Integer Kind);
  virtual void CheckDragAutoScroll(Integer X, Integer Y);
  virtual bool DoDragAllowed(TfepButton* Button);
  void PrepareButtonDrag(Integer X, Integer Y, TShiftState Shift);
  void StartButtonDrag();
  bool IsDragging() const { return dragWaiting_ || dragging_; }
  // The button under a point and its drop-mark kind (0 when none).
  TfepButton* DropTargetAt(Integer X, Integer Y, Integer& Kind);
  TfepHeader* DropHeaderAt(Integer X, Integer Y);
  // The payload of the resource format for the drag source button (empty without one).
  TfepBytes GetResourcePayload();
  TfepDragDropManager* GetDropManager() const { return dropManager_; }

  // ---- run-time state: hover, the scroll controls, the alert, a drop ----
  TfepButton* GetHotButton() const { return hotButton_; }
  TfepHeader* GetHotHeader() const { return hotHeader_; }
  TfepButton* GetDropTargetButton() const { return dropTargetButton_; }
  TfepButton* GetAlertButton() const { return alertButton_; }
  // The multi-open layout's scroll offset in pixels.
  Integer GetExplorerScrollOffset() const { return explorerScrollOffset_; }
  // Explorer up arrow (0), explorer down arrow (1), scroll-up box (2), scroll-down box (3): where
  // each is (kfepHidden or empty when not shown) and its state (0 normal, 1 pressed, 2 hot,
  // 3 disabled).
  const TRect& GetScrollRect(size_t K) const { return scrollRects_.at(K); }
  Integer GetScrollState(size_t K) const { return scrollStates_.at(K); }

protected:
  void CreateParams(TCreateParams& Params) override;
  // Aligned children stay inside the bevels.
  void AdjustClientRect(TRect& Rect) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  // The drop's work, which the handler may fail.
  HRESULT DropData(IDataObject* DataObject, DWORD Keys, DWORD& Effect, POINT Pt);
  bool InternalDrop(IDataObject* DataObject, TfepButton* Button, Integer Kind, DWORD& Effect);
  bool MoveDroppedButton(IDataObject* DataObject, TfepButton* Button, Integer Kind, DWORD& Effect);
  void Paint() override;
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void BeforeDestruction() override;

  virtual void DoChange(Integer OldIndex, Integer NewIndex);
  virtual void DoCanChange(TfepHeader* NewHeader, bool& CanChange);
  virtual void DoChangeViewStyle(TfepViewStyle Old, TfepViewStyle New, bool& CanChange);
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose();

  void WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }
  void WMSize(TMessage& Message) { Redraw(); }
  void CMVisibleChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMBorderChanged(TMessage& Message) { Redraw(); }
  void CMCtl3DChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMSysColorChange(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  // The bar's window timers, one identifier per purpose.
  static constexpr UINT_PTR kCloseTimer = 1, kExplorerScrollTimer = 2, kDragChangeTimer = 3, kDragScrollBoxTimer = 4,
                            kAlertTimer = 5, kSlideTimer = 6;
  void WMTimer(TMessage& Message);
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  // The close button, scroll boxes, caption and button under a client point become hot.
  void TrackMouse(TPoint p);
  // The same where the bar shows things now, after any paint that is due.
  void TrackMouseNow(TPoint p);
  // The index of the explorer arrow or scroll box under a client point, -1 when none.
  Integer ScrollControlAt(TPoint P) const;
  // Mouse wheel, one call per whole notch (the platform accumulates high-resolution deltas).
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;
  void DoContextPopup(const TPoint& MousePos, bool& Handled) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void CMDialogChar(TMessage& Message);
  void CMHintShow(TMessage& Message);
  void CNNotify(TMessage& Message);
  // A form designer asks whether the bar takes a mouse message: it never does, but it tracks the
  // mouse and acts on a left press itself.
  void CMDesignHitTest(TMessage& Message);
  // A press on the frame gives the bar the focus.
  void WMNCButtonDown(TMessage& Message);
  // A press the system cancels is undone before the release that ends it.
  void WMCancelMode(TMessage& Message);
  void ReleaseScrollControls();
  // The focus rectangle follows the focus.
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WndProc(TMessage& Message) override;
  // The class library's own drags (not OLE) over the bar.
  void CMDrag(TMessage& Message);

private:
  TfepEventHeaderChange onChange_;
  TfepEventCanChangeHeader onCanChange_;
  TfepEventDrawButton onDrawCloseButton_;
  TfepEventDrawHeaderButtons onDrawHeaderButtons_;
  TfepEventDrawHeaderButtons onAfterDrawHeaderButtons_;
  TfepEventChangeViewStyle onChangeViewStyle_;
  TNotifyEvent onHide_;
  TNotifyEvent onShow_;
  TfepEventAfterChangeStyle onAfterChangeStyle_;
  TContextPopupEvent onEditorContextPopup_;
  TfepEventDragAllowed onDragAllowed_;
  TfepEventDragOver onOleDragOver_;
  TfepEventDragEnter onOleDragEnter_;
  TfepEventDragDrop onOleDragDrop_;
  friend class TfepHeader;
  friend class TfepButton;
  template <class T>
  void UpdateAndRedraw(T& Field, const T& Value) {
    if (Field == Value) return;
    Field = Value;
    Redraw();
  }
  void SetActiveHeaderDirect(TfepHeader* Value) { activeHeader_ = Value; }
  // The picture of a header change sliding, one pass per timer tick; the change itself is made.
  struct TSlide {
    TfepHeader* Target = nullptr;
    TfepHeader* Old = nullptr;
    Integer Multiplier = 1;
    Integer PassesLeft = 0;
  };
  void StartSlide(TfepHeader* Value);
  bool SlideStep();
  // Ends a slide where it stands, without a redraw.
  void StopSlide();
  // Timer 5 of the alerting button, when there is one and the window exists.
  void StartAlertTimer();
  // Presets (ZembarPresets.cpp).
  void PresetBar(TBevelCut Inner, bool Flat, TfepViewStyle View);
  void OutlookBase(TColor B, TColor F, Word T);
  void OfficeBase();
  void ExplorerBase(TColor B, TColor P, Word T, bool WhiteFonts, bool CaptionBorder);
  void ExplorerBarXP();
  // Painting (ZembarPaint.cpp).
  void PaintBar(TBitmap* Bitmap);
  void PaintBackground(TBitmap* Bitmap, const TRect& Inner, const TRect& CoveredLater);
  TRect OpaqueOpenBody(const TRect& A, Integer S) const;
  Integer BottomStackTop(Integer First, const TRect& A, Integer S, Integer Placed) const;
  void PlaceHeaders(TCanvas* C, TRect& A, Integer S);
  void PaintScrollBoxes(TCanvas* C, const TRect& A);
  // The scroll-up (2) or scroll-down (3) box in its state.
  void PaintScrollBox(TCanvas* C, size_t K);
  void PaintExplorerArrows(TCanvas* C, const TRect& Inner);
  bool downNeeded_ = false;
  void PaintCloseHeader(TCanvas* C);
  void PaintAlert(TBitmap* Bitmap);
  void PaintParentLook(TCanvas* C);
  void PaintBevels(TCanvas* C, TRect R);

  std::unique_ptr<TSlide> slide_;
  // A going button or header is forgotten by the state that points at it.
  void ForgetButton(TfepButton* Button);
  void ForgetHeader(TfepHeader* Header);
  void ForgetEditTarget(TObject* Target);
  // Drag and drop.
  TfepButton* dragSourceButton_ = nullptr;
  TfepButton* dropTargetButton_ = nullptr;
  TfepHeader* dropHeader_ = nullptr;
  TfepDropMode dropMode_ = dmNowhere;
  TfepButton* savedDropTargetButton_ = nullptr;
  // Shared by layout, painting and input.
  Integer slidingIndex_ = -1;
  TfepHeader* hotHeader_ = nullptr;
  TfepHeader* bodyHeader_ = nullptr;
  TfepButton* hotButton_ = nullptr;
  Integer explorerScrollOffset_ = 0;
  std::array<TRect, 4> scrollRects_{kfepHidden, kfepHidden, kfepHidden, kfepHidden};
  std::array<Integer, 4> scrollStates_{};
  TfepButton* alertButton_ = nullptr;
  // The off-screen bitmap of the paint that is running.
  TBitmap* paintTarget_ = nullptr;
  std::unique_ptr<TBitmap> offscreen_;

  // Cleared when the bar is destroyed: a drag or a header change that outlives its bar checks it
  // before going on. Declared before the headers, which may still change the active one as they go.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  TfepHeader* activeHeader_ = nullptr;
  TColor alertColor_ = clRed;
  Cardinal autoButtonScrollDelay_ = 600, autoScrollDelay_ = 500, autoChangeDelay_ = 100, alertInterval_ = 500;
  std::unique_ptr<TfepHeaders> headers_;
  std::unique_ptr<TfepBackground> background_;
  std::unique_ptr<TfepBarSettings> settings_;
  std::unique_ptr<TfepHeaderImages> headerImages_;
  std::unique_ptr<TfepBorder> border_;
  std::unique_ptr<TfepCloseButton> closeButton_;
  std::unique_ptr<TfepInplaceEditor> inplaceEditor_;
  TBevelCut bevelInner_ = bvNone, bevelOuter_ = bvLowered;
  TBevelWidth bevelWidth_ = 1;
  TBorderStyle borderStyle_ = bsNone;
  bool commonStyle_ = true;
  TColor dropMarkColor_ = clBlack;
  bool eachHeaderSelection_ = false;
  TfepExplorerMethod explorerMethod_ = emCloseUp;
  bool flat_ = true;
  Byte headerScrollAcceleration_ = 5;
  Word scrollChange_ = 50;
  TfepHeaderScrollType headerScrollType_ = TfepHeaderScrollType::stAccelerated;
  Byte headerScrollValue_ = 20;
  TfepPreSet preSet_ = psOutlook;
  Word scrollBoxSize_ = 15;
  TfepScrollView scrollView_ = ssNormal;
  TfepBarOptions options_{boAcceptOLEDrop,     boAutoScroll,  boAutoChangeHeader,
                          boFocusOnMouseEnter, boHeaderFrame, boInternalDrop};
  TfepViewStyle viewStyle_ = vsOutlook;
  Integer updateCount_ = 0;
  bool updating_ = false;
  bool painting_ = false;
  Integer storedActiveIndex_ = -1;
  bool loaded_ = false;
  // Drag and drop.
  void RegisterDropTarget(bool Register);
  void EndDragOver();
  void EnterRegistry();
  void LeaveRegistry();
  TfepDragDropManager* dropManager_ = nullptr;
  uint32_t identity_ = 0;
  bool dragWaiting_ = false, dragging_ = false, dropAccepted_ = false, sourceDragRunning_ = false;
  Integer dragThreshold_ = 5;
  TPoint dragStart_;
};

// Registers the bar's classes with the class registry (done by the first bar created).
void RegisterZembarClasses();
