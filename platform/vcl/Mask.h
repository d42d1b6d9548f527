#pragma once
// Edit masks and the masked edit.
//
// A mask is up to three sections separated by ';': the mask itself, whether the literal
// characters are kept in the data ('0': no; anything else, or no section: yes) and the character
// that shows an empty position in the edit (default '_').
//
// Mask characters (each input character stands for one position of the text):
//   L letter, required        l letter, optional
//   A letter or digit, req.   a letter or digit, optional
//   C any character, req.     c any character, optional
//   0 digit, required         9 digit, optional          # digit or + or -, optional
//   : the time separator      / the date separator       _ a space
//   > upper case from here    < lower case from here     <> no case conversion from here
//   \ the next character is a literal                    ! a shorter value of input characters
//                                                           alone fills from the right
// Every other character is a literal. "Letter" means an ASCII letter or any character beyond
// ASCII (ideographs are letters). Positions count UTF-16 units, as the edit's positions do.

#include <vector>

#include "platform/vcl/StdCtrls.h"

VELMORA_EXCEPTION(EDBEditError, Exception)

// The message of an input that does not satisfy its mask.
extern const char* const SMaskEditErr;

// The parsed form of an edit mask.
class TEditMask {
public:
  enum TKind { mkLiteral, mkLetter, mkAlphaNum, mkAnyChar, mkDigit, mkDigitOrSign };
  enum TCase { mcNone, mcUpper, mcLower };
  struct TPosition {
    TKind Kind = mkLiteral;
    bool Required = false;
    TCase Case = mcNone;
    WideChar Literal = 0;
  };

  TEditMask() = default;
  // The separators ':' and '/' stand for are those of FormatSettings at the time of parsing.
  explicit TEditMask(const String& EditMask);

  bool IsEmpty() const { return positions_.empty(); }
  Integer GetLength() const { return Integer(positions_.size()); }
  const TPosition& At(Integer Index) const { return positions_[size_t(Index)]; }
  bool IsInput(Integer Index) const;
  bool SaveLiterals() const { return saveLiterals_; }
  WideChar GetBlank() const { return blank_; }
  bool GetReverse() const { return reverse_; }

  // The character as the position takes it (case converted), or 0 when it does not fit there.
  WideChar Accept(Integer Index, WideChar Ch) const;
  // The text of the mask's length with Value filled in: literals in their places, empty
  // positions as Blank. ValueHasLiterals: Value carries the literals too (a literal of Value in
  // a literal's place is taken as that literal).
  WideString Format(const WideString& Value, bool ValueHasLiterals, WideChar Blank) const;
  // The data of an edit text: its input characters (empty ones as spaces), with the literals
  // when WithLiterals.
  WideString Data(const WideString& EditText, bool WithLiterals) const;
  // The first position the edit text does not satisfy (a required one empty, or a character
  // that does not fit), or -1.
  Integer FirstInvalid(const WideString& EditText) const;
  // The first input position at or after Index (GetLength() when none), and before Index (-1).
  Integer NextInput(Integer Index) const;
  Integer PriorInput(Integer Index) const;

private:
  std::vector<TPosition> positions_;
  bool saveLiterals_ = true;
  WideChar blank_ = u'_';
  bool reverse_ = false;
};

// The value laid into the mask with spaces for the empty positions; the value carries the
// literals when the mask keeps them.
String FormatMaskText(const String& EditMask, const String& Value);
// The value (input characters only) laid into the mask, empty positions shown as Blank.
String MaskDoFormatText(const String& EditMask, const String& Value, WideChar Blank);

// ---- The masked edit -----------------------------------------------------------------------------
// An edit whose text keeps to EditMask. The window holds the edit text (literals and blanks);
// Text is its data (per the mask's literal flag). Typing overwrites the position at the caret and
// moves on past literals; Backspace and Delete empty positions; pasted text goes through the
// mask; Esc restores the text the control had when it was entered. Leaving the control checks
// the text (ValidateEdit), which raises EDBEditError with the caret on the first wrong position.
class TCustomMaskEdit : public TCustomEdit {
  VCL_DECLARE_CLASS(TCustomMaskEdit, TCustomEdit)
public:
  explicit TCustomMaskEdit(TComponent* AOwner);
  // MaxLength; EditMask and Text are published by TMaskEdit (data-aware edits store them their way).
  static void DescribePublished(TPublishedInfo& P);
  static void DescribeMessages(TMessageMapBuilder<TCustomMaskEdit>& M);

  const String& GetEditMask() const { return editMask_; }
  // Reformats the present data into the new mask.
  void SetEditMask(const String& Value);
  bool IsMasked() const { return !mask_.IsEmpty(); }
  // While masked the limit is the mask's length; the value set is kept for when it is not.
  Integer GetMaxLength() const;
  void SetMaxLength(Integer Value);
  // The text with literals and blank characters, as shown.
  String GetEditText();
  void SetEditText(const String& Value);
  // Raises EDBEditError (through ValidateError) when the modified text does not satisfy the mask,
  // with the caret placed on the first wrong position.
  virtual void ValidateEdit();
  // Back to the text the control had when it was entered.
  virtual void Reset();

protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  String GetTextValue() override;
  void SetTextValue(const String& Value) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  // Whether the text may change now (a read-only edit says no).
  virtual bool EditCanModify();
  // Beeps and raises EDBEditError with SMaskEditErr.
  virtual void ValidateError();
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);
  void CMWantSpecialKey(TMessage& Message);
  void WMPaste(TMessage& Message);
  void WMCut(TMessage& Message);
  void WMClear(TMessage& Message);
  void WMLButtonUp(TMessage& Message);

private:
  WideString GetWindowTextWide();
  // Writes the edit text (a programmatic change) and leaves the caret at Caret.
  void PutEditText(const WideString& Text, Integer Caret);
  // The user's change: replaces the window's text as an edit and leaves the caret at Caret.
  void ReplaceText(const WideString& Text, Integer Caret);
  void SetCaret(Integer Value);
  // Blanks the input positions from Start to End (exclusive); answers the new text.
  WideString Blanked(WideString Text, Integer Start, Integer End) const;
  void TypeChar(WideChar Ch);
  void DeleteKey(bool Backspace);
  void MoveCaret(Word Key);
  // Lays Text over the edit text from the caret on, skipping what does not fit.
  void InsertThroughMask(const WideString& Text);
  String editMask_;
  TEditMask mask_;
  WideString enteredText_;  // the edit text when the control was entered (Esc restores it)
  Integer maxLength_ = 0;
  bool reEntering_ = false;
  bool rawText_ =
      false;  // the window is made or destroyed: Text means the edit text  // ValidateEdit takes the focus back: not a new entry
};

class TMaskEdit : public TCustomMaskEdit {
  VCL_DECLARE_CLASS(TMaskEdit, TCustomMaskEdit)
public:
  using TCustomMaskEdit::TCustomMaskEdit;
  static void DescribePublished(TPublishedInfo& P);
};

void RegisterMaskClasses();
