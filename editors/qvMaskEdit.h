#pragma once
// The masked editor's mask logic. A mode object decides what each editing key, each typed
// character and each paste does to the text and the cursor of one masked editor, formats values
// for display, takes the value text out and validates the whole text. There is one mode per mask
// kind: the standard mask, the regular expression, and the regular expression that also types
// the literal characters the expression requires next.
//
// A mode talks to its editor through IqvMaskEditHost and reads the settings it needs through
// IqvMaskEditSettings, so that a mode without an editor (the settings' display mode) formats and
// validates values alone. Positions are characters (code points) of the UTF-8 text.

#include <memory>
#include <string>
#include <vector>

#include "editors/qvEdit.h"
#include "editors/qvFilterControlUtils.h"
#include "editors/qvRegExpr.h"
#include "editors/qvStandardMask.h"
#include "editors/qvTextEdit.h"
#include "platform/vcl/StdCtrls.h"

// Raised when a regular-expression mask does not compile.
VELMORA_EXCEPTION(EqvMaskEditError, EqvEditError)

enum TqvEditMaskKind : Byte { emkStandard, emkRegExpr, emkRegExprEx };
VCL_ENUM_TYPEINFO(TqvEditMaskKind, "emkStandard", "emkRegExpr", "emkRegExprEx")

// True for an empty text and for one made only of NUL, tab, line feed, form feed, carriage
// return and space: such a mask is no mask.
bool IsBlankMask(const String& AText);

// The settings a mode reads: the masked editor's settings object answers them.
class IqvMaskEditSettings {
public:
  virtual ~IqvMaskEditSettings() = default;
  virtual bool GetBeepOnError() const = 0;
  virtual bool GetCaseInsensitive() const = 0;
  virtual bool GetIgnoreMaskBlank() const = 0;
};

// What a mode asks of its editor. Selection writes through SetSelStart and SetSelLength are
// reported back to the mode (HandleMouseDown), the quiet ones are not. SendKeyDown and SendChar
// let the inner edit perform a standard movement, deletion or typing without the editor's own
// key events.
class IqvMaskEditHost {
public:
  virtual ~IqvMaskEditHost() = default;
  virtual const IqvMaskEditSettings& GetMaskSettings() = 0;
  // The editor's window and its inner edit exist.
  virtual bool HasWindow() = 0;
  virtual bool IsMasked() = 0;
  // The inner edit's text (the editor's Text and display text).
  virtual String GetInnerText() = 0;
  virtual void SetDisplayText(const String& AText) = 0;
  // The data binding's display value and display text.
  virtual String GetBindingDisplayText() = 0;
  virtual void SetBindingDisplayText(const String& AText) = 0;
  virtual Integer GetSelStart() = 0;
  virtual Integer GetSelLength() = 0;
  virtual void SetSelStart(Integer Value) = 0;
  virtual void SetSelLength(Integer Value) = 0;
  virtual void SetSelStartQuietly(Integer Value) = 0;
  virtual void SetSelLengthQuietly(Integer Value) = 0;
  virtual Integer GetCaretPosition() = 0;
  virtual void SendKeyDown(Word AKey, TShiftState AShift) = 0;
  virtual void SendChar(char32_t ACh) = 0;
  // The Shift flag: recorded on every key-down that reaches the mask routing.
  virtual bool GetShiftFlag() = 0;
  virtual void SetShiftFlag(bool Value) = 0;
  // Consulted before the standard mode writes a character at a 1-based position; a refusal
  // drops it, a character changed to 0 is dropped with a beep.
  virtual bool AcceptsMaskChar(char32_t& ACh, Integer APosition) = 0;
  virtual bool IsChangedSinceEnter() = 0;
  // The settings' display value of the edit value, for the editor's focus state.
  virtual String GetPreparedDisplayText() = 0;
  virtual void ChangeEditValue(const String& AValue) = 0;
};

class TqvMaskEditCustomMode {
public:
  TqvMaskEditCustomMode(IqvMaskEditHost* AEdit, const IqvMaskEditSettings* AProperties);
  virtual ~TqvMaskEditCustomMode() = default;
  TqvMaskEditCustomMode(const TqvMaskEditCustomMode&) = delete;
  TqvMaskEditCustomMode& operator=(const TqvMaskEditCustomMode&) = delete;

  virtual TqvEditMaskKind GetKind() const = 0;
  virtual void FinishPaste() = 0;
  virtual void CompileMask(const String& AMask) = 0;
  virtual String GetEmptyText() = 0;
  virtual String FormatText(const String& AText, bool ATextHasLiterals) = 0;
  virtual void PrepareSelectAll() = 0;
  virtual bool IsCursorAtStart() = 0;
  virtual bool IsCursorAtEnd() = 0;
  virtual bool IsTextValid(const String& AText) = 0;
  virtual void HandleMouseDown() = 0;
  virtual void PreparePaste() = 0;
  virtual bool PressBackspace() = 0;
  virtual bool PressDelete() = 0;
  virtual bool PressEnd() = 0;
  virtual bool PressHome() = 0;
  virtual bool PressLeft() = 0;
  virtual bool PressRight() = 0;
  virtual bool PressChar(char32_t& ACh) = 0;
  virtual void SyncToText(const String& AText) = 0;
  virtual void RefreshEditValue();
  virtual void ApplyPendingEmptyValue() = 0;
  virtual String MakeValueText(const String& AText, bool ATextHasLiterals) = 0;

  const String& GetMaskText() const { return maskText_; }
  TEditCharCase GetCharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase Value) { charCase_ = Value; }
  Byte GetEchoMode() const { return echoMode_; }
  void SetEchoMode(Byte Value) { echoMode_ = Value; }
  Integer GetClipboardTextLength() const { return clipboardTextLength_; }
  void SetClipboardTextLength(Integer Value) { clipboardTextLength_ = Value; }
  IqvMaskEditHost* GetEdit() const { return edit_; }

protected:
  // Bound to an editor whose inner edit exists.
  bool IsBound() const { return edit_ && edit_->HasWindow(); }
  const IqvMaskEditSettings& Settings() const;
  void Beep() const;
  void SetMaskText(const String& Value) { maskText_ = Value; }
  bool needUpdateEditValue_ = false;

private:
  TEditCharCase charCase_ = ecNormal;
  Byte echoMode_ = 0;
  String maskText_;
  const IqvMaskEditSettings* properties_;
  Integer clipboardTextLength_ = 0;
  IqvMaskEditHost* edit_;
};

class TqvMaskEditStandardMode : public TqvMaskEditCustomMode {
public:
  using TqvMaskEditCustomMode::TqvMaskEditCustomMode;
  TqvEditMaskKind GetKind() const override { return emkStandard; }
  void FinishPaste() override;
  void CompileMask(const String& AMask) override;
  String GetEmptyText() override { return mask_.GetEmptyValue(); }
  String FormatText(const String& AText, bool ATextHasLiterals) override;
  void PrepareSelectAll() override {}
  bool IsCursorAtStart() override;
  bool IsCursorAtEnd() override;
  bool IsTextValid(const String& AText) override;
  void HandleMouseDown() override;
  void PreparePaste() override;
  bool PressBackspace() override;
  bool PressDelete() override;
  bool PressEnd() override;
  bool PressHome() override;
  bool PressLeft() override;
  bool PressRight() override;
  bool PressChar(char32_t& ACh) override;
  void SyncToText(const String&) override { HandleMouseDown(); }
  void RefreshEditValue() override;
  void ApplyPendingEmptyValue() override;
  String MakeValueText(const String& AText, bool ATextHasLiterals) override;
  // The character an emptied position gets.
  virtual char32_t BlankCharAt(Integer) { return mask_.GetBlank(); }

  const TqvStandardMask& GetMask() const { return mask_; }

private:
  bool IsLiteralAt(Integer P) const;
  bool IsManyAt(Integer P) const;
  // Literal positions from P in the direction Step (+1 or -1), stopping at the mask's ends.
  Integer LiteralRun(Integer P, Integer Step) const;
  void MoveSelection(Integer AStart);

  TqvStandardMask mask_;
  Integer pasteStart_ = 0;
};

class TqvMaskEditRegExprMode : public TqvMaskEditCustomMode {
public:
  TqvMaskEditRegExprMode(IqvMaskEditHost* AEdit, const IqvMaskEditSettings* AProperties);
  TqvEditMaskKind GetKind() const override { return emkRegExpr; }
  void FinishPaste() override {}
  void CompileMask(const String& AMask) override;
  String GetEmptyText() override { return {}; }
  String FormatText(const String& AText, bool ATextHasLiterals) override;
  void PrepareSelectAll() override;
  bool IsCursorAtStart() override;
  bool IsCursorAtEnd() override;
  bool IsTextValid(const String& AText) override;
  void HandleMouseDown() override { mouseAction_ = true; }
  void PreparePaste() override {}
  bool PressBackspace() override;
  bool PressDelete() override;
  bool PressEnd() override;
  bool PressHome() override;
  bool PressLeft() override;
  bool PressRight() override;
  bool PressChar(char32_t& ACh) override;
  void SyncToText(const String& AText) override;
  void RefreshEditValue() override;
  void ApplyPendingEmptyValue() override {}
  String MakeValueText(const String& AText, bool) override { return AText; }
  virtual void CutSelection();
  virtual void PutSelectionBack();

  TqvRegExpr& GetRegExpr() { return regExpr_; }
  // The text before the cursor (fed to the expression) and from the cursor on.
  String GetHead() const;
  String GetTail() const;

protected:
  // Head and Tail rebuilt from the editor after a selection change, or when they no longer
  // make up the editor's text.
  virtual void Resync();
  bool IsOutOfStep();
  void Restart(const String& AText);
  bool TailFits();
  void TruncateTail();
  // Cuts the selection for Backspace (ABackwards) or Delete; false when the tail no longer fits
  // and had to go too.
  bool DeleteSelection(bool ABackwards);
  // A second expression compiled from the same source, for judging a whole text.
  std::unique_ptr<TqvRegExpr> CopyCompilation() const;
  // Feeds ACh and appends it to Head; a character the expression refuses still joins Head
  // (the text may hold it, after a paste) but is never stepped back over.
  bool FeedToHead(char32_t ACh);
  // Moves the last character of Head to the front of Tail, stepping back over it when it was fed.
  void MoveHeadToTail();
  void MoveTailToHead();
  Integer HeadLength() const { return Integer(head_.size()); }

  std::u32string head_;
  std::vector<bool> fed_;  // per character of Head: the expression accepted it
  std::u32string select_;
  std::u32string tail_;
  bool beginCursor_ = false;
  bool mouseAction_ = false;
  TqvRegExpr regExpr_;
};

// The regular expression that also types the literal characters it requires next: typing the
// last digit before a literal inserts the literal at once, and Backspace right after it removes
// the literal with the digit. The cursor never rests before a literal the expression inserts
// (but at the start, before the literals the expression begins with).
class TqvMaskEditRegExprExMode : public TqvMaskEditRegExprMode {
public:
  TqvMaskEditRegExprExMode(IqvMaskEditHost* AEdit, const IqvMaskEditSettings* AProperties);
  TqvEditMaskKind GetKind() const override { return emkRegExprEx; }
  void CompileMask(const String& AMask) override;
  String GetEmptyText() override;
  String FormatText(const String& AText, bool ATextHasLiterals) override;
  void PrepareSelectAll() override;
  bool IsTextValid(const String& AText) override;
  void PreparePaste() override { Resync(); }
  bool PressBackspace() override;
  bool PressDelete() override;
  bool PressEnd() override;
  bool PressHome() override;
  bool PressLeft() override;
  bool PressRight() override;
  bool PressChar(char32_t& ACh) override;
  void SyncToText(const String& AText) override;
  void ApplyPendingEmptyValue() override;
  void CutSelection() override;
  void PutSelectionBack() override;

protected:
  void Resync() override;

private:
  // Every key begins with the resync and empty buffers, and ends with nothing selected kept.
  IqvMaskEditHost& BeginKey();
  void EndKey();
  void ClearBuffers();
  // The literals the expression begins with, as a copy compilation completes them.
  std::u32string LeadingLiterals(TqvRegExpr& ACopy);
  // Literals switched on again; the literals that completes are taken into Head: from Tail when
  // the text has them, typed otherwise, so the expression never stands past Head. True when
  // it took any (the cursor then stands after them).
  bool LiteralsOn();
  void KeepLiteralsBehindHead();
  // A selection from 0 shrinks to start after the literals the expression begins with, which
  // stay; false when it begins with none.
  bool SkipLeadingLiterals();
  void StepRight();
  void StepLeft();
  void AcceptTail();
  void HandleTail();
  // Moves ACount characters from the end of Head to the front of Tail without stepping back.
  void ShiftHeadToTail(size_t ACount);

  std::u32string internalUpdate_;
  Integer deleteNumber_ = 0;
  std::u32string update_;
};

// ==== The masked editor ============================================================================

// Makes a mode of one kind; with no editor, the settings given answer the mode's questions.
using TqvMaskEditModeClass = std::unique_ptr<TqvMaskEditCustomMode> (*)(IqvMaskEditHost* AEdit,
                                                                        const IqvMaskEditSettings* AProperties);

// The masked editor's settings: the mask, its notation and how blanks and case are judged.
class TqvCustomMaskEditProperties : public TqvCustomTextEditProperties, public IqvMaskEditSettings {
  VCL_DECLARE_CLASS(TqvCustomMaskEditProperties, TqvCustomTextEditProperties)
public:
  using CreateArg = TPersistent*;
  explicit TqvCustomMaskEditProperties(TPersistent* AOwner);
  ~TqvCustomMaskEditProperties() override;
  void Assign(TPersistent* Source) override;

  bool GetAlwaysShowBlanksAndLiterals() const { return alwaysShowBlanksAndLiterals_; }
  void SetAlwaysShowBlanksAndLiterals(bool Value);
  bool GetBeepOnError() const override { return TqvCustomTextEditProperties::GetBeepOnError(); }
  bool GetCaseInsensitive() const override { return caseInsensitive_; }
  void SetCaseInsensitive(bool Value);
  // The stored mask; a blank standard mask gives way to the data binding's default mask.
  String GetEditMask() const;
  // Raises EqvMaskEditError, keeping the stored mask, when a regular expression does not compile.
  void SetEditMask(const String& Value);
  bool GetIgnoreMaskBlank() const override { return ignoreMaskBlank_; }
  void SetIgnoreMaskBlank(bool Value);
  TqvEditMaskKind GetMaskKind() const { return maskKind_; }
  void SetMaskKind(TqvEditMaskKind Value);
  bool IsMasked() const { return !IsBlankMask(GetEditMask()); }
  // The stored mask text, written without compiling (a change of notation clears it).
  void StoreEditMask(const String& Value) { editMask_ = Value; }

  virtual TqvMaskEditModeClass GetModeClass(TqvEditMaskKind AKind) const;
  // A mode bound to these settings and no editor, compiled with the mask; none without a mask.
  std::unique_ptr<TqvMaskEditCustomMode> CreateDisplayMode() const;
  std::unique_ptr<TqvMaskEditCustomMode> CreateBareMode() const;

  void Changed() override;
  Byte GetSourceFormatOptions() const override;
  bool UsesLookupData() const override;
  bool IsEditValueValid(Variant& AEditValue, bool AEditFocused) override;
  void MaxLengthChanged() override;
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) override;
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TqvCustomEdit* AEdit) override;
  void SetCharCase(TEditCharCase Value) override;
  TClass EditClass() const override;

private:
  template <class T>
  void Store(T& AField, const T& AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
  }

  bool alwaysShowBlanksAndLiterals_ = false;
  bool caseInsensitive_ = true;
  String editMask_;
  bool ignoreMaskBlank_ = false;
  TqvEditMaskKind maskKind_ = emkStandard;
  std::unique_ptr<TqvMaskEditCustomMode> displayMode_;
  bool resettingMaxLength_ = false;
};

// The masked editor's settings, published for form descriptions.
class TqvMaskEditProperties : public TqvCustomMaskEditProperties {
  VCL_DECLARE_CLASS(TqvMaskEditProperties, TqvCustomMaskEditProperties)
public:
  using CreateArg = TPersistent*;
  using TqvCustomMaskEditProperties::TqvCustomMaskEditProperties;
  static void DescribePublished(TPublishedInfo& P);
};

class TqvMaskEditHost;

// The text editor whose text is held to its settings' mask: keys, characters, clipboard work and
// clicks go through the mode of the mask's notation. The editor's own positions (SelStart,
// SelLength, the caret) are the inner edit's UTF-16 units; its mode sees characters (code points)
// through TqvMaskEditHost, so a character beyond the basic plane is one position of a mask and is
// never split.
class TqvCustomMaskEdit : public TqvCustomTextEdit {
  VCL_DECLARE_CLASS(TqvCustomMaskEdit, TqvCustomTextEdit)
public:
  using CreateArg = TComponent*;
  explicit TqvCustomMaskEdit(TComponent* AOwner) : TqvCustomMaskEdit(AOwner, false) {}
  TqvCustomMaskEdit(TComponent* AOwner, bool AIsInplace);
  ~TqvCustomMaskEdit() override;

  TqvCustomMaskEditProperties* GetActiveProperties() {
    return static_cast<TqvCustomMaskEditProperties*>(TqvCustomEdit::GetActiveProperties());
  }
  TqvCustomMaskEditProperties* GetProperties() {
    return static_cast<TqvCustomMaskEditProperties*>(TqvCustomEdit::GetProperties());
  }
  // Made on first use as a standard mode; the settings' notation replaces it on their first change.
  TqvMaskEditCustomMode* GetMode();

  // The slots of a masked editor, in order. AcceptsMaskChar is consulted before the standard
  // mode writes a character at a 1-based position; a refusal drops it, a character changed to 0
  // is dropped with a beep.
  virtual bool AcceptsMaskChar(char32_t&, Integer) { return true; }
  virtual void ReapplyText();

  bool IsMasked() { return GetActiveProperties()->IsMasked(); }
  // The inner edit's text (the editor's display text).
  String GetInnerText() { return TqvCustomEdit::GetDisplayText(); }
  // The editor's window and its inner edit exist.
  bool HasWindow();
  // Selection writes in UTF-16 units that the mode does not hear of.
  void SetSelStartQuietly(Integer Value);
  void SetSelLengthQuietly(Integer Value);
  // A key or a character done by the inner edit without the editor's own key events; a character
  // beyond the basic plane goes as its two units.
  void SendKeyDown(Word AKey, TShiftState AShift);
  void SendChar(char32_t ACh);

  // Overrides of the text editor.
  void Loaded() override;
  void InnerEditChanged(TObject* Sender) override;
  void DoEditKeyDown(Word& Key, TShiftState Shift) override;
  void DoEditKeyPress(char16_t& Key) override;
  void ApplyDisplayValue(const Variant& AValue) override;
  void PropertiesChanged(TObject* Sender) override;
  void SynchronizeDisplayValue() override;
  void CutToClipboard() override;
  TClass GetPropertiesClass() const override { return TqvCustomMaskEditProperties::StaticClass(); }
  void PasteFromClipboard() override;
  void DisplayToEditValue(const Variant& ADisplay, Variant& AEdit, bool AEditFocused) override;
  String GetText() override;
  bool SetText(const String& AText) override;
  void SelectionChanged(TObject* Sender) override;
  void ReplaceSelection(const String& AText) override;

protected:
  void DblClick() override;
  void DoEnter() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(WideChar& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;

private:
  friend class TqvMaskEditHost;
  // The mode's formatting of an edit value's text for the inner edit.
  String FormatForDisplay(const String& AText);
  // A key the mask routing handles; false when the key is to go no further.
  bool RouteMaskKey(Word& Key, TShiftState Shift);
  // The character a typed unit completes: a high surrogate waits for its low half (0 until then),
  // a low one without it is no character.
  char32_t JoinTypedUnit(char16_t AUnit);
  void ApplyPropertiesToMode(TqvCustomMaskEditProperties* AProperties);
  void SendToInnerEdit(UINT AMsg, WPARAM AParam);
  String GetBindingDisplayText();
  void SetBindingDisplayText(const String& AText);
  String GetPreparedDisplayText();

  std::unique_ptr<IqvMaskEditHost> host_;
  std::unique_ptr<TqvMaskEditCustomMode> mode_;
  bool suppressKeys_ = false;
  bool shiftFlag_ = false;
  bool quietSelection_ = false;
  char16_t typedHigh_ = 0;  // the first half of a character typed as two units
  String valueText_;
};

// The masked editor as a form description places it.
class TqvMaskEdit : public TqvCustomMaskEdit {
  VCL_DECLARE_CLASS(TqvMaskEdit, TqvCustomMaskEdit)
public:
  using CreateArg = TComponent*;
  using TqvCustomMaskEdit::TqvCustomMaskEdit;
  static void DescribePublished(TPublishedInfo& P);
  TqvMaskEditProperties* GetProperties() {
    return static_cast<TqvMaskEditProperties*>(TqvCustomMaskEdit::GetProperties());
  }
  void SetProperties(TqvMaskEditProperties* Value) { GetProperties()->Assign(Value); }
  TClass GetPropertiesClass() const override { return TqvMaskEditProperties::StaticClass(); }
};

// The filter row's helper for masked editors: a TqvMaskEdit, the pattern operators only for text
// that no mask holds.
class TqvFilterMaskEditHelper : public TqvFilterTextEditHelper {
public:
  TClass FilterEditorClass() const override;
  void AllowedOperators(TqvCustomEditProperties* AEditProperties, TqvValueTypeClass AValueTypeClass,
                        TqvFilterOperators& AOperators, bool AExtended) const override;
  void PrepareFilterProperties(TqvCustomEditProperties* AProperties, TqvCustomEditProperties* ASourceProperties,
                               bool AKeepButtons) const override;
};
extern const TqvFilterMaskEditHelper qvFilterMaskEditHelper;

// The masked editor's unit: its start registers the editor's settings in the editor registry, its
// filter helper and the editor for form descriptions; it starts with the program.
extern TUnit qvMaskEditUnit;
// Starts the unit unless it has started, for anyone who needs the classes known.
void RegisterMaskEditClasses();
