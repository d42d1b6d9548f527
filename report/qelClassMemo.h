#pragma once
// Text objects: a memo of lines that may hold expressions between delimiters ("[" and "]" unless
// ExpressionDelimiters says otherwise), evaluated for every printed copy, or the value of a
// dataset field; formatted by the display format, coloured while the highlight's condition
// holds, laid out by the report's TqelDrawText, measured and split for the engine.

#include "report/qelClassViews.h"
#include "report/qelClassDrawText.h"

struct TqelMemoExpression;
struct TqelMemoTemplate;

class TqelStyleItem;

// What the serializer asks of a text object: its text, stored as the "Text" attribute (UTF-8)
// apart from the published properties.
class IqelMemoText {
public:
  virtual ~IqelMemoText() = default;
  virtual WideString GetMemoText() const = 0;
  virtual void SetMemoText(const WideString& Value) = 0;
};

class TqelCustomMemoView : public TqelStretcheable, public IqelMemoText {
  VCL_DECLARE_CLASS(TqelCustomMemoView, TqelStretcheable)
public:
  explicit TqelCustomMemoView(TComponent* AOwner);
  ~TqelCustomMemoView() override;
  // FirstParaBreak and LastParaBreak.
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  bool IsAllowExpressions() const { return allowExpressions_; }
  void SetAllowExpressions(bool Value) {
    allowExpressions_ = Value;
    qelPrintSettingsChanged();
  }
  bool IsAllowHTMLTags() const { return allowHTMLTags_; }
  void SetAllowHTMLTags(bool Value) { allowHTMLTags_ = Value; }
  bool IsAutoWidth() const { return autoWidth_; }
  void SetAutoWidth(bool Value) { autoWidth_ = Value; }
  Extended GetCharSpacing() const { return charSpacing_; }
  void SetCharSpacing(Extended Value) { charSpacing_ = Value; }
  bool IsClipped() const { return clipped_; }
  void SetClipped(bool Value) { clipped_ = Value; }
  TqelFormat* GetDisplayFormat() const { return displayFormat_.get(); }
  void SetDisplayFormat(TqelFormat* Value) { displayFormat_->Assign(Value); }
  // The opening and the closing delimiter, separated by the first comma.
  const String& GetExpressionDelimiters() const { return expressionDelimiters_; }
  // The text is read again with them.
  void SetExpressionDelimiters(const String& Value) {
    expressionDelimiters_ = Value;
    parsedText_.reset();
    plainExpressions_ = {};
    qelPrintSettingsChanged();
  }
  // The text object that receives what does not fit; forgotten when it goes.
  TqelCustomMemoView* GetFlowTo() const { return flowTo_; }
  void SetFlowTo(TqelCustomMemoView* Value);
  Extended GetGapX() const { return gapX_; }
  void SetGapX(Extended Value) { gapX_ = Value; }
  Extended GetGapY() const { return gapY_; }
  void SetGapY(Extended Value) { gapY_ = Value; }
  TqelHAlign GetHAlign() const { return hAlign_; }
  void SetHAlign(TqelHAlign Value) { hAlign_ = Value; }
  TqelVAlign GetVAlign() const { return vAlign_; }
  void SetVAlign(TqelVAlign Value) { vAlign_ = Value; }
  bool IsHideZeros() const { return hideZeros_; }
  void SetHideZeros(bool Value) { hideZeros_ = Value; }
  TqelHighlight* GetHighlight() const { return highlight_.get(); }
  void SetHighlight(TqelHighlight* Value) { highlight_->Assign(Value); }
  Extended GetLineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(Extended Value) { lineSpacing_ = Value; }
  TWideStrings* GetMemo() const { return memo_.get(); }
  void SetMemo(TWideStrings* Value) { memo_->Assign(Value); }
  Extended GetParagraphGap() const { return paragraphGap_; }
  void SetParagraphGap(Extended Value) { paragraphGap_ = Value; }
  Integer GetRotation() const { return rotation_; }
  // Kept modulo 360, with the sign of Value.
  void SetRotation(Integer Value) { rotation_ = Value % 360; }
  bool IsRTLReading() const { return rtlReading_; }
  void SetRTLReading(bool Value) { rtlReading_ = Value; }
  const String& GetStyle() const { return style_; }
  // Applies the report's style of that name; a name no style has changes nothing else.
  void SetStyle(const String& Value);
  bool IsSuppressRepeated() const { return suppressRepeated_; }
  void SetSuppressRepeated(bool Value) {
    suppressRepeated_ = Value;
    qelPrintSettingsChanged();
  }
  bool IsUnderlines() const { return underlines_; }
  void SetUnderlines(bool Value) { underlines_ = Value; }
  bool IsWordBreak() const { return wordBreak_; }
  void SetWordBreak(bool Value) { wordBreak_ = Value; }
  bool IsWordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value) { wordWrap_ = Value; }
  bool IsWysiwyg() const { return wysiwyg_; }
  void SetWysiwyg(bool Value) { wysiwyg_ = Value; }
  // This part's first line continues a paragraph of an earlier part; its last line goes on in a
  // later one.
  bool IsFirstParaBreak() const { return firstParaBreak_; }
  void SetFirstParaBreak(bool Value) { firstParaBreak_ = Value; }
  bool IsLastParaBreak() const { return lastParaBreak_; }
  void SetLastParaBreak(bool Value) { lastParaBreak_ = Value; }

  // ---- run time ----
  // The value of the last field read or expression evaluated.
  const Variant& GetValue() const { return value_; }
  // The text printed last time (SuppressRepeated); Null at first.
  const Variant& GetLastValue() const { return lastValue_; }
  void SetLastValue(const Variant& Value) { lastValue_ = Value; }
  // The next copy prints its text even when it repeats the last one.
  void ResetSuppress() { lastValue_ = Variant(String()); }
  // The text still to be placed while the object is split.
  const WideString& GetPartText() const { return partText_; }
  // Inside the gaps and the frame, in report pixels (of the last PrepareDraw).
  const TRect& GetTextRect() const { return textRect_; }
  // Written by whoever draws a prepared page, before Draw.
  Integer GetPageTotal() const { return pageTotal_; }
  void SetPageTotal(Integer Value) { pageTotal_ = Value; }
  Integer GetCopyNumber() const { return copyNumber_; }
  void SetCopyNumber(Integer Value) { copyNumber_ = Value; }
  // Set when a prepared page is printed (DeviceScale applies then); 1 on a screen.
  bool IsPrinting() const { return printing_; }
  void SetPrinting(bool Value) { printing_ = Value; }
  Extended GetDeviceScale() const { return deviceScale_; }
  void SetDeviceScale(Extended Value) { deviceScale_ = Value; }

  // The memo's text, each line followed by CR LF.
  WideString GetMemoText() const override { return memo_->GetText(); }
  void SetMemoText(const WideString& Value) override { memo_->SetText(Value); }

  // Twice GapX, and the frame's and shadow's share on the sides that have them.
  Extended HorizontalInset() const;
  Extended VerticalInset() const;
  // The geometry of the view, and TextRect inside its frame and gaps.
  void PrepareDraw(TCanvas* Canvas, Extended ScaleX, Extended ScaleY, Extended OffsetX, Extended OffsetY) override;
  // Background, frame, underlines and the text as laid out, aligned by HAlign and VAlign.
  void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;
  // Lines under every text line, in the frame's colour.
  void DrawUnderlines();
  void SaveState() override;
  void RestoreState() override;
  // One printed copy: the field's value or the expressions evaluated, the highlight's
  // condition, repeats suppressed, and the rest flowed into FlowTo.
  void FetchData() override;
  // Whether FetchData would only read, and nothing but the printed copy would see what it read:
  // the object runs no script of its own, has no highlight, repeats or flow to follow, and its
  // text is a field's or its expressions read fields and system variables only. Report is the
  // report the object prints in: the engine asks of every text of a band on every row.
  bool IsFetchPlain(TqelReport* Report);
  // The memo text, with the page total in place of "[TOTALPAGES#]" as it is drawn.
  String GetComponentText() override;
  Extended CalcHeight() override;
  Extended FitPart() override;
  void StartSplit() override;
  // The width the text needs on one line per memo line, with the insets.
  virtual Extended CalcWidth();
  // The view's differences, the text's settings, the text itself as "u" and the paragraph
  // breaks; the next part then starts as a continued paragraph.
  String DiffText(TqelComponent* Reference) override;

  // The value of Text: an expression, followed after " #" by a format of its own ("n%2.2f",
  // "dyyyy-mm-dd", "bNo,Yes"); "TotalPages#" and "CopyName#" are left for drawing time.
  WideString EvaluateExpression(const WideString& Text);
  // Value as Format shows it; a value it cannot format shows as its plain text.
  static WideString FormatValue(const Variant& Value, const TqelFormat* Format);
  // "[TOTALPAGES#]" becomes the page total and "[COPYNAME#]" the name of the copy.
  void ReplacePageTotals();
  // The style's colour, font and frame.
  void ApplyStyle(TqelStyleItem* Item);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool IsWidthDiffed() const override { return !autoWidth_; }

private:
  // The report's layout, or the one shared by text objects outside a report.
  TqelDrawText* GetLayout() const;
  // Font (the highlight's while it is active), options and spacings.
  void PrepareLayout(TqelDrawText* Layout) const;
  void SetTextParams(TqelDrawText* Layout, TCanvas* Canvas, Extended ScaleX, Extended ScaleY, Extended OffsetX,
                     Extended OffsetY);
  // The width fitted to the text, keeping the side HAlign holds.
  void FitWidth(TqelDrawText* Layout);
  // Size of the layout set for measuring at scale 1 (within TextRect, or on unbounded lines),
  // rounded to a whole pixel.
  Extended MeasureText(bool Unbounded, const std::function<Extended(TqelDrawText*)>& Size);
  void FetchFieldData();
  // The expression evaluated and appended to Text as it prints: rows build their text in one
  // room, with no text of each value's own in between.
  void AppendExpression(WideString& Text, const TqelMemoExpression& Expression);
  static void AppendFormattedValue(WideString& Text, const Variant& Value, const TqelFormat* Format);
  // Whether every expression of the text reads only a field or a system variable of Report: kept
  // while the lines, the delimiters and the report's names stay as they were when it was found.
  bool AreExpressionsPlain(TqelReport* Report);
  // parsedText_ read from the text the lines hold now.
  void ParseText();
  void ExpandExpressions();
  // Text in the lines' place for this copy; Text is left holding some text of the lines'.
  void ShowExpandedText(WideString& Text);
  // Whether the lines are still the ones SaveState copied, without comparing them.
  bool IsAsSaved() const;
  // Whether parsedText_ was read from the text the lines hold now.
  bool IsParsedTextCurrent() const;
  // The attribute "u" appended to Text: the lines escaped, joined by CR LF, none after the last.
  void AppendTextDiff(String& Text) const;

  bool allowExpressions_ = true;
  bool allowHTMLTags_ = false;
  bool autoWidth_ = false;
  Extended charSpacing_ = 0;
  bool clipped_ = true;
  std::unique_ptr<TqelFormat> displayFormat_;
  String expressionDelimiters_ = "[,]";
  TqelCustomMemoView* flowTo_ = nullptr;
  Extended gapX_ = 2, gapY_ = 1;
  TqelHAlign hAlign_ = haLeft;
  TqelVAlign vAlign_ = vaTop;
  bool hideZeros_ = false;
  std::unique_ptr<TqelHighlight> highlight_;
  Extended lineSpacing_ = 2;
  std::unique_ptr<TWideStrings> memo_;
  Extended paragraphGap_ = 0;
  Integer rotation_ = 0;
  bool rtlReading_ = false;
  String style_;
  bool suppressRepeated_ = false;
  bool underlines_ = false;
  bool wordBreak_ = false;
  bool wordWrap_ = true;
  bool wysiwyg_ = true;
  bool firstParaBreak_ = false, lastParaBreak_ = false;

  Variant value_;
  Variant lastValue_;
  // The design's lines while a copy prints.
  std::unique_ptr<TWideStrings> savedMemo_;
  // The lines' change count when they were last the saved ones: a row whose lines nobody
  // changed saves and gives back nothing.
  uint64_t linesSavedAt_ = 0;
  // Whether the saved lines are the text parsedText_ was read from.
  bool savedIsParsed_ = false;
  // The saved lines themselves, set aside while the expanded text shows in their place (when
  // hasLinesAside_): RestoreState swaps them back instead of copying the saved ones over the copy.
  std::unique_ptr<TWideStrings> linesAside_;
  bool hasLinesAside_ = false;
  // The lines' change count when they were last known to be the text parsedText_ was read from.
  uint64_t linesParsedAt_ = 0;
  // What AreExpressionsPlain found, for the lines' change count and the report's names
  // generation it found it at (0: nothing found yet).
  struct TPlainExpressions {
    bool Plain = false;
    uint64_t LinesAt = 0;
    uint64_t NamesGeneration = 0;
  } plainExpressions_;
  // The text as ExpandExpressions last read it.
  std::shared_ptr<const TqelMemoTemplate> parsedText_;
  // Where ExpandExpressions builds the text: every row builds it again into the same room.
  WideString expandedText_;
  WideString partText_;
  TRect textRect_;
  Integer pageTotal_ = 0, copyNumber_ = 0;
  bool printing_ = false;
  Extended deviceScale_ = 1;
};

// The text object of the designs.
class TqelMemoView : public TqelCustomMemoView {
  VCL_DECLARE_CLASS(TqelMemoView, TqelCustomMemoView)
public:
  using TqelCustomMemoView::TqelCustomMemoView;
  static void DescribePublished(TPublishedInfo& P);
};

// A text object for system texts ("[PAGE#]", "[TOTALPAGES#]", "[DATE]"), publishing less.
class TqelSysMemoView : public TqelCustomMemoView {
  VCL_DECLARE_CLASS(TqelSysMemoView, TqelCustomMemoView)
public:
  using TqelCustomMemoView::TqelCustomMemoView;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;
};
