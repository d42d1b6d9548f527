#pragma once
// Text layout: the text of a text object wrapped to the object's width, with its formatting tags
// (<b>, <i>, <u>, <strike>, <sub>, <sup>, <font color=...>) and optional hyphenation, measured
// for the engine and split where a page ends. All measuring happens on a private canvas at 600
// dots per inch (report units are 96 per inch), so that lines break alike on every device.
//
// The layout works on characters (code points): positions, widths and records count them, and
// the platform's one text path measures them, so a character beyond the Basic Multilingual
// Plane is never cut in two. Every caller brackets a whole measuring or drawing sequence between
// Lock and Unlock.

#include "report/qelClassComponents.h"

// The formatting of one visible character of a wrapped line.
struct TqelHTMLTag {
  // The character's position in the plain text, 1-based, counting tags and line ends.
  Integer CharPos = 0;
  Integer FontSize = 0;    // points
  Integer DropFactor = 0;  // 1 for a subscript
  TFontStyles FontStyle;
  TColor FontColor = clBlack;
  // Style, colour and size equal those of the character before: no new run starts here.
  bool SameAsPrevious = true;
  // The size differs from the default size (sub- and superscripts): widths are 1 / 1.5.
  bool Reduced = false;
};
using TqelHTMLTags = std::vector<TqelHTMLTag>;

// The records of every wrapped line, and the tag parser's state.
class TqelHTMLTagsList {
public:
  bool IsAllowTags() const { return allowTags_; }
  void SetAllowTags(bool Value) { allowTags_ = Value; }
  // Forgets every line; the defaults and the current format become these.
  void Reset(TColor Color, Integer Size, TFontStyles Style);
  // Starts the records of a source line and answers its visible characters, tags removed, each
  // with its record; a line left empty becomes one blank.
  std::u32string ExpandTags(const std::u32string& Line);
  Integer GetCount() const { return static_cast<Integer>(lines_.size()); }
  const TqelHTMLTags& GetItems(Integer Index) const { return lines_[size_t(Index)]; }
  TqelHTMLTags& GetItems(Integer Index) { return lines_[size_t(Index)]; }
  // The last line's records from At on become a new line; with Hyphen the old line gets a copy
  // of its last record for the "-".
  void SplitLast(size_t At, bool Hyphen);
  // Drops the lines from Index on.
  void Truncate(Integer Index) { lines_.resize(size_t(Index)); }

private:
  // The record before the one being added: of this line, of the line before, or the defaults.
  bool IsSameAsPrevious(const TqelHTMLTag& Tag) const;
  // The tag that starts at Line[Pos] (a "<") applied: its length, or 0 when it is ordinary text.
  size_t ApplyTag(const std::u32string& Line, size_t Pos);
  size_t ApplyFontColor(const std::u32string& Line, size_t Pos);

  std::vector<TqelHTMLTags> lines_;
  bool allowTags_ = true;
  TColor defaultColor_ = clBlack, color_ = clBlack;
  Integer defaultSize_ = 0, size_ = 0;
  TFontStyles defaultStyle_, style_;
  Integer drop_ = 0;
  Integer charPos_ = 1;
};

enum TqelHAlign { haLeft, haRight, haCenter, haBlock };
VCL_ENUM_TYPEINFO(TqelHAlign, "haLeft", "haRight", "haCenter", "haBlock")
enum TqelVAlign { vaTop, vaBottom, vaCenter };
VCL_ENUM_TYPEINFO(TqelVAlign, "vaTop", "vaBottom", "vaCenter")

// Paragraph flags of a wrapped line.
constexpr Integer qelParagraphStart = 1;
constexpr Integer qelParagraphEnd = 2;

class TqelDrawText : public TObject {
  VCL_DECLARE_CLASS(TqelDrawText, TObject)
public:
  static constexpr Integer LayoutDpi = 600;
  static constexpr Integer ScreenDpi = 96;
  // Report units to layout units.
  static constexpr Extended LayoutScale = Extended(LayoutDpi) / ScreenDpi;

  TqelDrawText();
  ~TqelDrawText() override;

  // Lock on an object that is already locked raises EInvalidOperation: everything runs on one
  // thread, so the holder sits below the caller and waiting could never end.
  void Lock();
  void Unlock() { busy_ = false; }
  bool IsBusy() const { return busy_; }

  // The measuring font takes the font's face, style, character set and colour, at 600 dpi.
  void SetFont(TFont* Font);
  void SetOptions(bool WordWrap, bool AllowHTMLTags, Integer Rotation, bool Wysiwyg, bool Clipped, bool WordBreak,
                  bool RTLReading);
  void SetSpacings(Extended LineSpacing, Extended CharSpacing, Extended ParagraphGap);
  void SetDimensions(const TRect& LayoutRect, const TRect& DeviceRect, Extended ScaleX, Extended ScaleY,
                     Extended DeviceScale);
  // Wraps the source lines into Lines, with a record per character and the paragraph flags.
  void SetText(const TWideStrings& Source);
  // A paragraph continued from the page before, or on the next one: the first line does not
  // start one, or the last does not end one.
  void SetParaBreaks(bool FirstParaBreak, bool LastParaBreak);

  // Report units: the measuring font's height plus LineSpacing.
  Extended GetLineHeight() const;
  Extended CalcHeight() const;
  // The widest line with its character spacing and paragraph gap, tags not applied.
  Extended CalcWidth();
  // The height below the last whole line that fits: 0 when none fits, 0.0001 when they fit
  // exactly. Lines of no height (a negative LineSpacing) leave the whole height spare.
  Extended GetSpareHeight() const;
  // Keeps the lines that fit in LayoutRect and answers the rest of the text, prefixed with the
  // format in force at its start when tags are allowed; InsideParagraph tells whether the split
  // falls inside a paragraph. Nothing is split when everything fits.
  WideString SplitAtBounds(bool& InsideParagraph);
  // The source text, after a split the part that fits.
  WideString GetFittedText() const;

  const TWideStrings& GetLines() const { return *lines_; }
  Integer GetLineFlags(Integer Index) const { return lineFlags_[size_t(Index)]; }
  const TqelHTMLTagsList& GetTags() const { return tags_; }
  TCanvas* GetMeasureCanvas() const;
  Integer GetFontSize() const { return fontSize_; }
  Integer GetRotation() const { return rotation_; }
  Integer GetTextOutOptions() const { return textOutOptions_; }
  // Character widths of line LineIndex at 600 dpi, each with CharSpacing (layout units), reduced
  // for sub- and superscripts; with Cumulative each is the running sum. Answers the total.
  Integer CalcLineWidths(const std::u32string& Line, bool Cumulative, Integer CharSpacing, Integer LineIndex,
                         std::vector<Integer>& Widths);
  // Letters of the word at From (0-based) to hyphenate before the character at Overflow: the
  // largest break of the word's Russian syllables before it, or 0.
  static Integer HyphenPart(const std::u32string& Text, size_t From, size_t Overflow);

  // Draws the lines into DeviceRect on a screen or printer canvas, rotated by Rotation and
  // aligned. With Wysiwyg, line pitches and character widths are corrected by whole pixels so
  // that lines end where they end at 600 dpi. Drawing leaves the records as they are, so the
  // same text draws alike again.
  void Draw(TCanvas* Canvas, TqelHAlign HAlign, TqelVAlign VAlign);
  // Adds Count steps of Step to Values[Lo..Hi], spread evenly; nothing without room.
  static void SpreadPixels(std::vector<Integer>& Values, Integer Lo, Integer Hi, Integer Step, Integer Count);
  // A copy of Font turned by Rotation degrees (escapement and orientation).
  static std::unique_ptr<TFont> CreateRotatedFont(TFont* Font, Integer Rotation);

private:
  // What a drawing needs of its device: printers size fonts by their resolution.
  struct TDevice {
    TCanvas* Canvas = nullptr;
    bool Printer = false;
    Integer DpiX = ScreenDpi, DpiY = ScreenDpi;
    Extended Sin = 0, Cos = 1;  // of the rotation, in device directions
  };
  Integer DeviceFontHeight(Integer Size) const;
  // The device font takes the record's format (turned when the text is).
  void SelectFormat(const TqelHTMLTag& Tag);
  void DrawLine(Integer LineIndex, TqelHAlign Align, Integer Width, Integer Y, Integer X);
  // Device widths of the line's characters with the device's character spacing.
  Integer DeviceWidths(const std::u32string& Line, const TqelHTMLTags& Tags, std::vector<Integer>& Widths);
  void DrawRuns(const std::u32string& Line, const TqelHTMLTags& Tags, const std::vector<Integer>& Widths, Integer X,
                Integer Y);

  void WrapLine(const std::u32string& Line, Integer MaxWidth, Integer CharSpacing, Integer FirstWidth);
  void AddLine(const std::u32string& Chars);
  Integer MeasureRun(const std::u32string& Line, size_t From, size_t To, Integer* Extents);

  bool busy_ = false;
  TBitmap* measureBitmap_;
  TWideStrings* lines_;
  std::vector<Integer> lineFlags_;
  TqelHTMLTagsList tags_;
  std::vector<Integer> charWidths_;
  std::vector<Integer> measureBuffer_;
  std::u32string plainText_;
  Integer fontSize_ = 10;
  Extended charSpacing_ = 0, lineSpacing_ = 0, paragraphGap_ = 0;
  Integer textOutOptions_ = 0;
  TRect layoutRect_, deviceRect_;
  Extended deviceScale_ = 1, scaleX_ = 1, scaleY_ = 1;
  Integer rotation_ = 0;
  bool rtlReading_ = false, wordBreak_ = false, wordWrap_ = true, wysiwyg_ = true;
  TDevice device_;
};
