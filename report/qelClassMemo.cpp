// Text objects: what a memo prints for one copy (a field's value or its expressions evaluated and
// formatted, the highlight's condition, repeats suppressed, the rest flowed on), how it measures,
// splits and draws through the text layout, and the differences prepared pages store.
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/qelClassComponents.h"
#include "report/qelClassDataSets.h"
#include "report/qelClassVariables.h"
#include "report/qelClassStyles.h"
#include "report/qelClassPages.h"
#include "report/qelClassDrawText.h"
#include "report/qelClassViews.h"
#include "report/qelClassMemo.h"
#include "report/qelClassReport.h"
#include "report/qelClassInternal.h"
#include "report/qelDiffTextInternal.h"
#include "report/qelRes.h"
#include "report/qelUtils.h"

VCL_IMPLEMENT_CLASS(TqelCustomMemoView)
VCL_IMPLEMENT_CLASS(TqelMemoView)
VCL_IMPLEMENT_CLASS(TqelSysMemoView)

// One bracketed expression of a text, read once: its text, and the format it carries after " #".
struct TqelMemoExpression {
  enum TKind { ekValue, ekPageTotal, ekCopyName };
  explicit TqelMemoExpression(const WideString& Source);
  String Text;
  // nullptr: the text object's DisplayFormat.
  std::unique_ptr<TqelFormat> Format;
  TKind Kind = ekValue;
  // How the report found Text the last time: kept however often the text is read.
  mutable TqelReport::TNameHint Hint;
};

// A text read into its literal parts and expressions, each expression read once: rows print the
// same text again and again.
struct TqelMemoTemplate {
  TqelMemoTemplate(const WideString& Text, const String& ExpressionDelimiters);
  struct TPart {
    WideString Literal;
    // nullptr after the last expression.
    std::unique_ptr<TqelMemoExpression> Expression;
  };
  WideString Source;
  std::vector<TPart> Parts;
};

namespace {

const TRect kUnboundedRect(0, 0, 10000, 10000);

Integer RoundedToPixel(Extended Value) { return static_cast<Integer>(Round(Value)); }

// A number (or Boolean) equal to 0; texts never are.
bool IsZeroValue(const Variant& Value) { return !VarIsStr(Value) && VarIsNumeric(Value) && Value.AsDouble() == 0; }

// Replaces the first occurrence of the upper-case ASCII Pattern in Text, ignoring letter case.
bool ReplaceFirstIgnoringCase(WideString& Text, std::string_view Pattern, const WideString& With) {
  for (size_t i = 0; i + Pattern.size() <= Text.size(); ++i) {
    size_t j = 0;
    while (j < Pattern.size() && AsciiUpper(Text[i + j]) == char16_t(Pattern[j])) ++j;
    if (j < Pattern.size()) continue;
    Text.replace(i, Pattern.size(), With);
    return true;
  }
  return false;
}

// The format an expression carries after " #": its first letter gives the kind; a numeric
// format writes every ",", "-" and "." as "." and keeps the last of them as its separator.
std::unique_ptr<TqelFormat> ParseFormat(String Text) {
  auto format = std::make_unique<TqelFormat>();
  if (Text.empty()) return format;
  switch (Text[0]) {
    case 'N':
    case 'n': {
      format->SetKind(fkNumeric);
      for (char& ch : Text)
        if (ch == ',' || ch == '-' || ch == '.') {
          format->SetDecimalSeparator(String(1, ch));
          ch = '.';
        }
      break;
    }
    case 'D':
    case 'd':
    case 'T':
    case 't': format->SetKind(fkDateTime); break;
    case 'B':
    case 'b': format->SetKind(fkBoolean); break;
    default: break;
  }
  format->SetFormatStr(Text.substr(1));
  return format;
}

String FormatNumber(const Variant& Value, const TqelFormat& Format) {
  const String& pattern = Format.GetFormatStr();
  String text;
  if (pattern.find('#') != String::npos)
    text = FormatFloat(pattern, Value.AsDouble());
  else if (pattern.find('d') != String::npos)
    text = ::Format(pattern, {Value.AsInteger()});
  else
    text = ::Format(pattern, {Value.AsDouble()});
  const String& separator = Format.GetDecimalSeparator();
  if (separator.size() == 1 && separator[0] != FormatSettings.DecimalSeparator)
    for (char& ch : text)
      if (ch == FormatSettings.DecimalSeparator) ch = separator[0];
  return text;
}

}  // namespace

TqelMemoExpression::TqelMemoExpression(const WideString& Source) : Text(WideToUtf8(Source)) {
  const size_t hash = Text.find(" #");
  if (hash != String::npos && Text.find(')', hash + 2) == String::npos) {
    Format = ParseFormat(Text.substr(hash + 2));
    Text.resize(hash);
  }
  if (SameText(Text, "TOTALPAGES#"))
    Kind = ekPageTotal;
  else if (SameText(Text, "COPYNAME#"))
    Kind = ekCopyName;
}

TqelMemoTemplate::TqelMemoTemplate(const WideString& Text, const String& ExpressionDelimiters) : Source(Text) {
  const size_t comma = ExpressionDelimiters.find(',');
  // Without a comma there is no opening delimiter, and nothing is an expression.
  if (comma == String::npos) {
    Parts.push_back({Text, nullptr});
    return;
  }
  const WideString open = Utf8ToWide(ExpressionDelimiters.substr(0, comma));
  const WideString close = Utf8ToWide(ExpressionDelimiters.substr(comma + 1));
  for (const TqelBracketedPart& part : SplitBracketed(Text, open, close))
    Parts.push_back(
        {part.Literal, part.IsExpression ? std::make_unique<TqelMemoExpression>(part.Expression) : nullptr});
}

namespace {

// "No,Yes": the text after the first comma for True, the text before it otherwise.
String FormatBoolean(const Variant& Value, const String& Pattern) {
  const size_t comma = Pattern.find(',');
  if (Value == Variant(true)) return comma == String::npos ? Pattern : Pattern.substr(comma + 1);
  return comma == String::npos ? String() : Pattern.substr(0, comma);
}

// Appends Value as Format shows it; a value Format cannot show raises before anything is appended.
void AppendFormatted(WideString& Text, const Variant& Value, const TqelFormat& Format) {
  switch (Format.GetKind()) {
    case fkNumeric: AppendUtf8ToWide(Text, FormatNumber(Value, Format)); return;
    case fkDateTime: AppendUtf8ToWide(Text, FormatDateTime(Format.GetFormatStr(), VarToDateTime(Value))); return;
    case fkBoolean: AppendUtf8ToWide(Text, FormatBoolean(Value, Format.GetFormatStr())); return;
    case fkText: break;
  }
  AppendVarToWideStr(Text, Value);
}

// Twice the gap, and the share of the frame and the shadow on the two sides that have them.
Extended TextInset(const TqelFrame* Frame, Extended Gap, TqelFrameType Before, TqelFrameType After) {
  Extended inset = 2 * Gap;
  if (Frame->GetTyp().Contains(Before)) inset += (Frame->GetWidth() - 1) / 2;
  if (Frame->GetTyp().Contains(After)) inset += Frame->GetWidth() / 2;
  if (Frame->IsDropShadow()) inset += Frame->GetShadowWidth();
  return inset;
}

// The layout locked for a drawing or a split, which the highlight may colour: the lock and the
// view's colour are given back however the work ends.
auto LockKeepingColor(TqelDrawText* Layout, TqelView* View) {
  const TColor color = View->GetColor();
  Layout->Lock();
  return Finally([Layout, View, color] {
    Layout->Unlock();
    View->SetColor(color);
  });
}

// The common published properties of both text objects.
void DescribeMemoProperties(TPublishedInfo& P) {
  using M = TqelCustomMemoView;
  P.Property("AutoWidth", &M::IsAutoWidth, &M::SetAutoWidth).Default(false);
  P.Property("BrushStyle", &M::GetBrushStyle, &M::SetBrushStyle).Default(bsSolid);
  P.Property("CharSpacing", &M::GetCharSpacing, &M::SetCharSpacing).Stored([](M* m) {
    return m->GetCharSpacing() != 0;
  });
  P.Property("Color", &M::GetColor, &M::SetColor).Default(clTransparent);
  P.Property("DisplayFormat", &M::GetDisplayFormat, &M::SetDisplayFormat);
  P.Property("ParentFont", &M::IsParentFont, &M::SetParentFont).Default(true);
  P.Property("Font", &M::GetFont, &M::SetFont).Stored([](M* m) { return !m->IsParentFont(); });
  P.Property("Frame", &M::GetFrame, &M::SetFrame);
  P.Property("GapX", &M::GetGapX, &M::SetGapX).Stored([](M* m) { return m->GetGapX() != 2; });
  P.Property("GapY", &M::GetGapY, &M::SetGapY).Stored([](M* m) { return m->GetGapY() != 1; });
  P.Property("HAlign", &M::GetHAlign, &M::SetHAlign).Default(haLeft);
  P.Property("HideZeros", &M::IsHideZeros, &M::SetHideZeros).Default(false);
  P.Property("Highlight", &M::GetHighlight, &M::SetHighlight).Stored([](M* m) {
    return !Trim(m->GetHighlight()->GetCondition()).empty();
  });
  P.Property("Memo", &M::GetMemo, &M::SetMemo);
  P.Property("Rotation", &M::GetRotation, &M::SetRotation).Default(0);
  P.Property("RTLReading", &M::IsRTLReading, &M::SetRTLReading).Default(false);
  P.Property("Style", &M::GetStyle, &M::SetStyle);
  P.Property("SuppressRepeated", &M::IsSuppressRepeated, &M::SetSuppressRepeated).Default(false);
  P.Property("VAlign", &M::GetVAlign, &M::SetVAlign).Default(vaTop);
  P.Property("WordWrap", &M::IsWordWrap, &M::SetWordWrap).Default(true);
}

}  // namespace

// ---- Life and settings ----

TqelCustomMemoView::TqelCustomMemoView(TComponent* AOwner)
    : TqelStretcheable(AOwner),
      displayFormat_(std::make_unique<TqelFormat>()),
      highlight_(std::make_unique<TqelHighlight>()),
      memo_(std::make_unique<TWideStrings>()),
      lastValue_(Null()) {
  SetComponentFlags(GetComponentFlags() & ~cfFullDiff);
}

TqelCustomMemoView::~TqelCustomMemoView() { SetFlowTo(nullptr); }

void TqelCustomMemoView::DescribePublished(TPublishedInfo& P) {
  using M = TqelCustomMemoView;
  P.Property("FirstParaBreak", &M::IsFirstParaBreak, &M::SetFirstParaBreak).Default(false);
  P.Property("LastParaBreak", &M::IsLastParaBreak, &M::SetLastParaBreak).Default(false);
}

void TqelMemoView::DescribePublished(TPublishedInfo& P) {
  using M = TqelCustomMemoView;
  DescribeMemoProperties(P);
  P.Property("AllowExpressions", &M::IsAllowExpressions, &M::SetAllowExpressions).Default(true);
  P.Property("AllowHTMLTags", &M::IsAllowHTMLTags, &M::SetAllowHTMLTags).Default(false);
  P.Property("Clipped", &M::IsClipped, &M::SetClipped).Default(true);
  P.Property("Cursor", &M::GetCursor, &M::SetCursor).Default(0);
  P.Property("DataField", &M::GetDataField, &M::SetDataField);
  P.Property("DataSet", &M::GetDataSet, &M::SetDataSet);
  P.Property("DataSetName", &M::GetDataSetName, &M::SetDataSetName);
  P.Property("ExpressionDelimiters", &M::GetExpressionDelimiters, &M::SetExpressionDelimiters).Stored([](M* m) {
    return m->GetExpressionDelimiters() != "[,]";
  });
  P.Property("FlowTo", &M::GetFlowTo, &M::SetFlowTo);
  P.Property("LineSpacing", &M::GetLineSpacing, &M::SetLineSpacing).Stored([](M* m) {
    return m->GetLineSpacing() != 2;
  });
  P.Property("ParagraphGap", &M::GetParagraphGap, &M::SetParagraphGap).Stored([](M* m) {
    return m->GetParagraphGap() != 0;
  });
  P.Property("StretchMode", &M::GetStretchMode, &M::SetStretchMode).Default(smDontStretch);
  P.Property("TagStr", &M::GetTagStr, &M::SetTagStr);
  P.Property("Underlines", &M::IsUnderlines, &M::SetUnderlines).Default(false);
  P.Property("URL", &M::GetURL, &M::SetURL);
  P.Property("WordBreak", &M::IsWordBreak, &M::SetWordBreak).Default(false);
  P.Property("Wysiwyg", &M::IsWysiwyg, &M::SetWysiwyg).Default(true);
}

void TqelSysMemoView::DescribePublished(TPublishedInfo& P) { DescribeMemoProperties(P); }

String TqelCustomMemoView::GetDescription() { return Resources()->GetText("obText"); }

String TqelSysMemoView::GetDescription() { return Resources()->GetText("obSysText"); }

void TqelCustomMemoView::SetFlowTo(TqelCustomMemoView* Value) {
  qelPrintSettingsChanged();
  if (flowTo_) flowTo_->RemoveFreeNotification(this);
  flowTo_ = Value;
  if (flowTo_) flowTo_->FreeNotification(this);
}

void TqelCustomMemoView::Notification(TComponent* AComponent, TOperation Operation) {
  TqelStretcheable::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == flowTo_) {
    flowTo_ = nullptr;
    qelPrintSettingsChanged();
  }
}

void TqelCustomMemoView::SetStyle(const String& Value) {
  style_ = Value;
  if (TqelReport* report = GetReport()) ApplyStyle(report->GetStyles()->Find(Value));
}

void TqelCustomMemoView::ApplyStyle(TqelStyleItem* Item) {
  if (!Item) return;
  SetColor(Item->GetColor());
  SetFont(Item->GetFont());
  SetFrame(Item->GetFrame());
}

// ---- One printed copy ----

void TqelCustomMemoView::SaveState() {
  TqelStretcheable::SaveState();
  if (IsDataField() || IsAsSaved()) return;
  if (!savedMemo_) savedMemo_ = std::make_unique<TWideStrings>();
  savedMemo_->AssignLines(*memo_);
  linesSavedAt_ = memo_->GetChangeCount();
  savedIsParsed_ = false;
  // What was set aside is no longer what is saved.
  hasLinesAside_ = false;
}

void TqelCustomMemoView::RestoreState() {
  if (!IsDataField()) {
    if (!savedMemo_) {
      memo_->Clear();
    } else if (hasLinesAside_) {
      // The saved lines themselves, whatever became of the copy's.
      memo_->SwapLines(*linesAside_);
      linesSavedAt_ = memo_->GetChangeCount();
    } else if (!IsAsSaved()) {
      memo_->AssignLines(*savedMemo_);
      linesSavedAt_ = memo_->GetChangeCount();
    }
  }
  hasLinesAside_ = false;
  TqelStretcheable::RestoreState();
}

bool TqelCustomMemoView::IsAsSaved() const { return savedMemo_ && memo_->GetChangeCount() == linesSavedAt_; }

bool TqelCustomMemoView::IsParsedTextCurrent() const {
  // Other delimiters drop it.
  if (!parsedText_) return false;
  // Lines unchanged since they were read, or as they were saved when those were the text read,
  // need no comparing.
  return memo_->GetChangeCount() == linesParsedAt_ || (savedIsParsed_ && IsAsSaved()) ||
         memo_->IsText(parsedText_->Source);
}

namespace {

// Where the rest of Memo's text goes: nowhere when following FlowTo leads back to Memo, since the
// rest would then overwrite the part of the text that fits (the memo's own, or the part a memo
// of the circle printed).
TqelCustomMemoView* FlowTarget(const TqelCustomMemoView* Memo) {
  std::unordered_set<const TqelCustomMemoView*> seen{Memo};
  for (const TqelCustomMemoView* at = Memo->GetFlowTo(); at; at = at->GetFlowTo()) {
    if (at == Memo) return nullptr;
    if (!seen.insert(at).second) break;
  }
  return Memo->GetFlowTo();
}

}  // namespace

void TqelCustomMemoView::FetchData() {
  TqelStretcheable::FetchData();
  if (IsDataField())
    FetchFieldData();
  else if (allowExpressions_)
    ExpandExpressions();
  TqelReport* report = GetReport();
  if (report) report->SetScriptValue(value_);
  highlight_->SetActive(false);
  if (report && !highlight_->GetCondition().empty()) {
    const Variant active = report->Calc(highlight_->GetCondition());
    highlight_->SetActive(!VarIsNull(active) && !VarIsEmpty(active) && active.AsBoolean());
  }
  if (suppressRepeated_) {
    const WideString text = GetMemoText();
    if (VarIsNull(lastValue_) || VarToWideStr(lastValue_) != text)
      lastValue_ = Variant(text);
    else
      memo_->Clear();
  }
  if (TqelCustomMemoView* target = FlowTarget(this)) {
    StartSplit();
    FitPart();
    target->SetMemoText(partText_);
    target->SetAllowExpressions(false);
  }
}

void TqelCustomMemoView::FetchFieldData() {
  TqelDataSet* dataSet = GetDataSet();
  const String& field = GetDataField();
  if (dataSet->IsBlobField(field)) {
    TStringList lines;
    dataSet->AssignBlobTo(field, &lines);
    memo_->Assign(&lines);
    return;
  }
  value_ = dataSet->Value(field);
  WideString text =
      displayFormat_->GetKind() == fkText ? dataSet->DisplayText(field) : FormatValue(value_, displayFormat_.get());
  if (hideZeros_ && IsZeroValue(value_)) text.clear();
  memo_->SetText(text);
}

bool TqelCustomMemoView::IsFetchPlain(TqelReport* Report) {
  if (flowTo_ || suppressRepeated_ || !highlight_->GetCondition().empty()) return false;
  if (!GetOnBeforePrint().empty() || !GetOnAfterData().empty() || !GetOnAfterPrint().empty()) return false;
  if (GetTagStr().find('[') != String::npos || GetURL().find('[') != String::npos) return false;
  if (IsDataField() || !allowExpressions_) return true;
  return Report && AreExpressionsPlain(Report);
}

bool TqelCustomMemoView::AreExpressionsPlain(TqelReport* Report) {
  // Asked on every row the first of two passes lays out: the text is read again only when the
  // lines or what the report's names stand for have changed.
  const TPlainExpressions found{false, memo_->GetChangeCount(), Report->GetNamesGeneration()};
  if (plainExpressions_.LinesAt == found.LinesAt && plainExpressions_.NamesGeneration == found.NamesGeneration)
    return plainExpressions_.Plain;
  ParseText();
  plainExpressions_ = found;
  for (const TqelMemoTemplate::TPart& part : parsedText_->Parts) {
    const TqelMemoExpression* expression = part.Expression.get();
    if (expression && expression->Kind == TqelMemoExpression::ekValue &&
        !Report->IsPlainName(expression->Text, &expression->Hint))
      return false;
  }
  plainExpressions_.Plain = true;
  return true;
}

void TqelCustomMemoView::ParseText() {
  if (!IsParsedTextCurrent()) parsedText_ = std::make_shared<TqelMemoTemplate>(GetMemoText(), expressionDelimiters_);
  savedIsParsed_ = IsAsSaved();
  linesParsedAt_ = memo_->GetChangeCount();
}

void TqelCustomMemoView::ExpandExpressions() {
  ParseText();
  // Held here: what the expressions run may set this text again.
  const std::shared_ptr<const TqelMemoTemplate> parsed = parsedText_;
  if (parsed->Parts.size() < 2) return;
  // Taken out while it is built: what the expressions run may expand this text again.
  WideString text = std::move(expandedText_);
  text.clear();
  for (const TqelMemoTemplate::TPart& part : parsed->Parts) {
    if (!part.Literal.empty()) text += part.Literal;
    if (part.Expression) AppendExpression(text, *part.Expression);
  }
  if (text != parsed->Source) ShowExpandedText(text);
  expandedText_ = std::move(text);
}

void TqelCustomMemoView::ShowExpandedText(WideString& Text) {
  if (!IsAsSaved()) {
    memo_->ExchangeText(Text);
    return;
  }
  // The saved lines step aside for the copy, and RestoreState swaps them back.
  if (!linesAside_) linesAside_ = std::make_unique<TWideStrings>();
  linesAside_->ExchangeText(Text);
  memo_->SwapLines(*linesAside_);
  hasLinesAside_ = true;
}

WideString TqelCustomMemoView::EvaluateExpression(const WideString& Text) {
  WideString value;
  AppendExpression(value, TqelMemoExpression(Text));
  return value;
}

void TqelCustomMemoView::AppendExpression(WideString& Text, const TqelMemoExpression& Expression) {
  switch (Expression.Kind) {
    // The page count and the copy's name are known only when the prepared page is drawn.
    case TqelMemoExpression::ekPageTotal: value_ = Variant(String("[TotalPages#]")); break;
    case TqelMemoExpression::ekCopyName: value_ = Variant(String("[CopyName#]")); break;
    case TqelMemoExpression::ekValue: {
      TqelReport* report = GetReport();
      if (!report)
        throw EInvalidOperation("The text object " + GetName() + " belongs to no report to evaluate " +
                                Expression.Text);
      value_ = report->Calc(Expression.Text, nullptr, &Expression.Hint);
      break;
    }
  }
  if (hideZeros_ && IsZeroValue(value_)) return;
  AppendFormattedValue(Text, value_, Expression.Format ? Expression.Format.get() : displayFormat_.get());
}

WideString TqelCustomMemoView::FormatValue(const Variant& Value, const TqelFormat* Format) {
  WideString text;
  AppendFormattedValue(text, Value, Format);
  return text;
}

void TqelCustomMemoView::AppendFormattedValue(WideString& Text, const Variant& Value, const TqelFormat* Format) {
  if (VarIsType(Value, varNull) || VarIsType(Value, varEmpty)) return;
  try {
    AppendFormatted(Text, Value, *Format);
  } catch (const Exception&) {
    // Nothing was appended: the value shows as its plain text instead.
    AppendVarToWideStr(Text, Value);
  }
}

void TqelCustomMemoView::ReplacePageTotals() {
  if (!allowExpressions_) return;
  // Replaced in the wide text itself, so that no character of the memo is lost on the way.
  WideString text = GetMemoText();
  bool replaced = ReplaceFirstIgnoringCase(text, "[TOTALPAGES#]", Utf8ToWide(IntToStr(pageTotal_)));
  const Variant copyName = qelGlobalVariables()->GetVariable("CopyName" + IntToStr(copyNumber_));
  replaced = ReplaceFirstIgnoringCase(text, "[COPYNAME#]", VarToWideStr(copyName)) || replaced;
  if (replaced) memo_->SetText(text);
}

String TqelCustomMemoView::GetComponentText() {
  WideString text = GetMemoText();
  // Searched as it is drawn: the page total in place of its placeholder.
  if (allowExpressions_) ReplaceFirstIgnoringCase(text, "[TOTALPAGES#]", Utf8ToWide(IntToStr(pageTotal_)));
  return WideToUtf8(text);
}

// ---- Layout, measuring and splitting ----

TqelDrawText* TqelCustomMemoView::GetLayout() const {
  TqelReport* report = GetReport();
  return report ? report->GetDrawText() : &gqelMemoLayout.MadeIn(qelClassUnit);
}

Extended TqelCustomMemoView::HorizontalInset() const { return TextInset(GetFrame(), gapX_, ftLeft, ftRight); }

Extended TqelCustomMemoView::VerticalInset() const { return TextInset(GetFrame(), gapY_, ftTop, ftBottom); }

void TqelCustomMemoView::PrepareDraw(TCanvas* Canvas, Extended ScaleX, Extended ScaleY, Extended OffsetX,
                                     Extended OffsetY) {
  TqelStretcheable::PrepareDraw(Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
  const Extended w = GetFrame()->GetWidth();
  const TqelFrameTypes typ = GetFrame()->GetTyp();
  textRect_.Left =
      GetX() + (typ.Contains(ftLeft) ? RoundedToPixel((ScaleX * w - 1) / 2) : 0) + RoundedToPixel(ScaleX * gapX_);
  textRect_.Top =
      GetY() + (typ.Contains(ftTop) ? RoundedToPixel((ScaleY * w - 1) / 2) : 0) + RoundedToPixel(ScaleY * gapY_);
  textRect_.Right =
      GetX1() - (typ.Contains(ftRight) ? RoundedToPixel(ScaleX * w / 2) : 0) - RoundedToPixel(ScaleX * gapX_) + 1;
  textRect_.Bottom =
      GetY1() - (typ.Contains(ftBottom) ? RoundedToPixel(ScaleY * w / 2) : 0) - RoundedToPixel(ScaleY * gapY_) + 1;
}

void TqelCustomMemoView::PrepareLayout(TqelDrawText* Layout) const {
  Layout->SetFont(highlight_->IsActive() ? highlight_->GetFont() : GetFont());
  Layout->SetOptions(wordWrap_, allowHTMLTags_, rotation_, wysiwyg_, clipped_, wordBreak_, rtlReading_);
  Layout->SetSpacings(lineSpacing_, charSpacing_, paragraphGap_);
}

void TqelCustomMemoView::FitWidth(TqelDrawText* Layout) {
  Layout->SetDimensions(kUnboundedRect, kUnboundedRect, 1, 1, 1);
  Layout->SetText(*memo_);
  const Extended width = Layout->CalcWidth() + HorizontalInset();
  const Extended spare = GetWidth() - width;
  if (hAlign_ == haRight)
    SetLeft(GetLeft() + spare);
  else if (hAlign_ == haCenter)
    SetLeft(GetLeft() + spare / 2);
  SetWidth(width);
  if (GetParent()) GetParent()->AlignChildren();
}

void TqelCustomMemoView::SetTextParams(TqelDrawText* Layout, TCanvas* Canvas, Extended ScaleX, Extended ScaleY,
                                       Extended OffsetX, Extended OffsetY) {
  PrepareLayout(Layout);
  if (highlight_->IsActive()) SetColor(highlight_->GetColor());
  if (!IsDesigning() && autoWidth_) FitWidth(Layout);
  PrepareDraw(Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
  const TRect device = textRect_;
  PrepareDraw(Canvas, 1, 1, 0, 0);
  if (!printing_) deviceScale_ = 1;
  Layout->SetDimensions(textRect_, device, ScaleX, ScaleY, deviceScale_);
  Layout->SetText(*memo_);
  Layout->SetParaBreaks(firstParaBreak_, lastParaBreak_);
}

Extended TqelCustomMemoView::MeasureText(bool Unbounded, const std::function<Extended(TqelDrawText*)>& Size) {
  TqelDrawText* layout = GetLayout();
  layout->Lock();
  auto unlock = Finally([layout] { layout->Unlock(); });
  PrepareLayout(layout);
  TRect rect = kUnboundedRect;
  if (!Unbounded) {
    PrepareDraw(nullptr, 1, 1, 0, 0);
    rect = textRect_;
  }
  layout->SetDimensions(rect, rect, 1, 1, 1);
  layout->SetText(*memo_);
  return RoundedToPixel(Size(layout));
}

Extended TqelCustomMemoView::CalcHeight() {
  return MeasureText(autoWidth_, [this](TqelDrawText* Layout) { return Layout->CalcHeight() + VerticalInset(); });
}

Extended TqelCustomMemoView::CalcWidth() {
  return MeasureText(true, [this](TqelDrawText* Layout) { return Layout->CalcWidth() + HorizontalInset(); });
}

void TqelCustomMemoView::StartSplit() {
  partText_ = GetMemoText();
  firstParaBreak_ = false;
  lastParaBreak_ = false;
}

Extended TqelCustomMemoView::FitPart() {
  TqelDrawText* layout = GetLayout();
  auto unlock = LockKeepingColor(layout, this);
  memo_->SetText(partText_);
  SetTextParams(layout, nullptr, 1, 1, 0, 0);
  bool insideParagraph = false;
  partText_ = layout->SplitAtBounds(insideParagraph);
  memo_->SetText(layout->GetFittedText());
  lastParaBreak_ = insideParagraph;
  const Extended spare = layout->GetSpareHeight();
  return spare == 0 ? GetHeight() : spare;
}

// ---- Drawing ----

void TqelCustomMemoView::Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) {
  if (!IsDesigning())
    ReplacePageTotals();
  else if (IsDataField())
    memo_->SetText(Utf8ToWide("[" + GetDataSetName() + ".\"" + GetDataField() + "\"]"));
  TqelDrawText* layout = GetLayout();
  auto unlock = LockKeepingColor(layout, this);
  SetTextParams(layout, Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
  TqelStretcheable::Draw(Canvas, ScaleX, ScaleY, OffsetX, OffsetY);
  if (underlines_ && rotation_ == 0) DrawUnderlines();
  layout->Draw(Canvas, hAlign_, vAlign_);
}

void TqelCustomMemoView::DrawUnderlines() {
  TPen* pen = GetCanvas()->GetPen();
  pen->SetColor(GetFrame()->GetColor());
  pen->SetWidth(GetFrameWidth());
  pen->SetStyle(psSolid);
  pen->SetMode(pmCopy);
  const Extended step = GetLayout()->GetLineHeight() * GetScaleY();
  // Lines of no height (a negative line spacing) have nothing under them to rule.
  if (step <= 0) return;
  for (Extended y = GetY() + step + (gapY_ - lineSpacing_ + 1) * GetScaleY(); y < GetY1(); y += step) {
    GetCanvas()->MoveTo(GetX(), RoundedToPixel(y));
    GetCanvas()->LineTo(GetX1(), RoundedToPixel(y));
  }
}

// ---- Differences of a printed copy ----

void TqelCustomMemoView::AppendTextDiff(String& Text) const {
  // The lines are escaped where they lie, the CR LF between two lines as in the joined text, and
  // Text grows once. Most texts are short enough to be written into a buffer on the stack even
  // in the longest form of every unit (a reference, five bytes) and appended in one piece; a
  // longer one is measured first and written in place.
  static constexpr std::u16string_view kLineBreak = u"\r\n";
  static constexpr std::string_view kStart = " u=\"";
  const Integer count = memo_->GetCount();
  auto write = [this, count](char* out) {
    out = std::copy(kStart.begin(), kStart.end(), out);
    for (Integer i = 0; i < count; ++i) {
      if (i > 0) out = WriteEscapedXML(out, kLineBreak);
      out = WriteEscapedXML(out, memo_->GetLine(i));
    }
    *out++ = '"';
    return out;
  };
  size_t units = 0;
  for (Integer i = 0; i < count; ++i) units += (i > 0 ? kLineBreak.size() : 0) + memo_->GetLine(i).size();
  char buffer[256];
  constexpr size_t kLongestUnit = 5;
  if (kStart.size() + 1 + kLongestUnit * units <= sizeof(buffer)) {
    Text.append(buffer, static_cast<size_t>(write(buffer) - buffer));
    return;
  }
  size_t size = kStart.size() + 1 + size_t(count - 1) * EscapedXMLBound(kLineBreak);
  for (Integer i = 0; i < count; ++i) size += EscapedXMLBound(memo_->GetLine(i));
  const size_t at = Text.size();
  Text.resize(at + size);
  Text.resize(static_cast<size_t>(write(Text.data() + at) - Text.data()));
}

String TqelCustomMemoView::DiffText(TqelComponent* Reference) {
  String text = TqelStretcheable::DiffText(Reference);
  auto* ref = ClassCast<TqelCustomMemoView>(Reference);
  if (ref) {
    if (autoWidth_ != ref->autoWidth_) text += DiffBoolAttribute("AutoWidth", autoWidth_);
    if (charSpacing_ != ref->charSpacing_) text += DiffFloatAttribute("CharSpacing", charSpacing_);
    if (gapX_ != ref->gapX_) text += DiffFloatAttribute("GapX", gapX_);
    if (gapY_ != ref->gapY_) text += DiffFloatAttribute("GapY", gapY_);
    if (hAlign_ != ref->hAlign_) text += DiffNumberAttribute("HAlign", Integer(hAlign_));
    if (highlight_->IsActive() != ref->highlight_->IsActive())
      text += DiffBoolAttribute("Highlight.Active", highlight_->IsActive());
    if (lineSpacing_ != ref->lineSpacing_) text += DiffFloatAttribute("LineSpacing", lineSpacing_);
  }
  AppendTextDiff(text);
  if (ref) {
    if (paragraphGap_ != ref->paragraphGap_) text += DiffFloatAttribute("ParagraphGap", paragraphGap_);
    if (rotation_ != ref->rotation_) text += DiffNumberAttribute("Rotation", rotation_);
    if (rtlReading_ != ref->rtlReading_) text += DiffBoolAttribute("RTLReading", rtlReading_);
    if (underlines_ != ref->underlines_) text += DiffBoolAttribute("Underlines", underlines_);
    if (vAlign_ != ref->vAlign_) text += DiffNumberAttribute("VAlign", Integer(vAlign_));
    if (wordWrap_ != ref->wordWrap_) text += DiffBoolAttribute("WordWrap", wordWrap_);
  }
  if (firstParaBreak_) text += DiffAttribute("FirstParaBreak", "1");
  if (lastParaBreak_) text += DiffAttribute("LastParaBreak", "1");
  // The next stored part of a split text starts as a continued paragraph.
  firstParaBreak_ = lastParaBreak_;
  lastParaBreak_ = false;
  return text;
}
