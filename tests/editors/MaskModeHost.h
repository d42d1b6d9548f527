#pragma once
// A mask mode's editor for the tests and the fuzz target: the text, the selection and the caret
// of a single-line edit, with the masked editor's routing of keys, characters and pastes to its
// mode (a refused key goes no further, an allowed one is then done the way the inner edit does
// it). Free of GoogleTest, so that the fuzz target drives modes the same way.

#include <memory>
#include <string>

#include "editors/qvMaskEdit.h"
#include "platform/rtl/CodePage.h"
#include "platform/windows/Windows.h"

struct TMaskModeSettings : IqvMaskEditSettings {
  bool BeepOnError = false;
  bool CaseInsensitive = true;
  bool IgnoreMaskBlank = false;
  bool GetBeepOnError() const override { return BeepOnError; }
  bool GetCaseInsensitive() const override { return CaseInsensitive; }
  bool GetIgnoreMaskBlank() const override { return IgnoreMaskBlank; }
};

class TMaskModeHost : public IqvMaskEditHost {
public:
  TMaskModeSettings Settings;
  std::unique_ptr<TqvMaskEditCustomMode> Mode;

  // A mode of AKind bound to this editor, compiled with AMask, showing the empty text.
  void Start(TqvEditMaskKind AKind, const String& AMask) {
    if (AKind == emkStandard)
      Mode = std::make_unique<TqvMaskEditStandardMode>(this, nullptr);
    else if (AKind == emkRegExpr)
      Mode = std::make_unique<TqvMaskEditRegExprMode>(this, nullptr);
    else
      Mode = std::make_unique<TqvMaskEditRegExprExMode>(this, nullptr);
    Mode->CompileMask(AMask);
    ApplyDisplayValue(Mode->FormatText(Mode->GetEmptyText(), true));
    SetSelStart(0);
  }

  // The masked editor's key-down routing; Backspace arrives as its character.
  void Key(Word AKey, bool AShift = false) {
    if (AKey == VK_BACK) return Char(8);
    shift_ = AShift;
    bool allowed = true;
    switch (AKey) {
      case VK_LEFT: allowed = Mode->PressLeft(); break;
      case VK_RIGHT: allowed = Mode->PressRight(); break;
      case VK_HOME: allowed = Mode->PressHome(); break;
      case VK_END: allowed = Mode->PressEnd(); break;
      case VK_DELETE: allowed = Mode->PressDelete(); break;
      default: break;
    }
    if (allowed) EditKeyDown(AKey, AShift);
  }

  // The masked editor's character routing (Backspace included).
  void Char(char32_t ACh) {
    bool allowed = ACh == 8 ? Mode->PressBackspace() : Mode->PressChar(ACh);
    if (allowed) EditChar(ACh);
  }

  void Type(const String& AText) {
    for (char32_t ch : Chars(AText)) Char(ch);
  }

  // A paste through the masked editor: the mode prepares, the selection is replaced, the
  // result is formatted and shown, and the mode finishes.
  void Paste(const String& AText) {
    Integer length = Integer(Utf8Length(AText));
    Mode->SetClipboardTextLength(length);
    Mode->PreparePaste();
    std::u32string text = text_;
    Integer start = selStart_;
    text.replace(size_t(start), size_t(std::min<Integer>(selLength_, Integer(text.size()) - start)), Chars(AText));
    ApplyDisplayValue(Mode->FormatText(String(Str(text)), true));
    SetSelStart(std::min(start + length, Integer(text_.size())));
    Mode->FinishPaste();
  }

  String GetText() const { return Str(text_); }
  // The text with the selection in brackets, or a bar at the caret.
  String Picture() const {
    std::u32string t = text_;
    if (selLength_ == 0) {
      t.insert(size_t(selStart_), 1, U'|');
    } else {
      t.insert(size_t(selStart_ + selLength_), 1, U']');
      t.insert(size_t(selStart_), 1, U'[');
    }
    return Str(t);
  }

  // IqvMaskEditHost
  const IqvMaskEditSettings& GetMaskSettings() override { return Settings; }
  bool HasWindow() override { return true; }
  bool IsMasked() override { return !IsBlankMask(Mode->GetMaskText()); }
  String GetInnerText() override { return Str(text_); }
  void SetDisplayText(const String& AText) override {
    text_ = Chars(AText);
    selStart_ = selLength_ = caretAtStart_ = 0;
  }
  String GetBindingDisplayText() override { return Str(text_); }
  void SetBindingDisplayText(const String& AText) override { SetDisplayText(AText); }
  Integer GetSelStart() override { return selStart_; }
  Integer GetSelLength() override { return selLength_; }
  void SetSelStart(Integer Value) override {
    SetSelStartQuietly(Value);
    Mode->HandleMouseDown();
  }
  void SetSelLength(Integer Value) override {
    SetSelLengthQuietly(Value);
    Mode->HandleMouseDown();
  }
  // As on the platform's edit, a new start collapses the selection there.
  void SetSelStartQuietly(Integer Value) override {
    selStart_ = std::clamp(Value, 0, Integer(text_.size()));
    selLength_ = 0;
    caretAtStart_ = false;
  }
  void SetSelLengthQuietly(Integer Value) override {
    selLength_ = std::clamp(Value, 0, Integer(text_.size()) - selStart_);
  }
  Integer GetCaretPosition() override { return caretAtStart_ ? selStart_ : selStart_ + selLength_; }
  void SendKeyDown(Word AKey, TShiftState AShift) override { EditKeyDown(AKey, AShift.Contains(ssShift)); }
  void SendChar(char32_t ACh) override { EditChar(ACh); }
  bool GetShiftFlag() override { return shift_; }
  void SetShiftFlag(bool Value) override { shift_ = Value; }
  bool AcceptsMaskChar(char32_t&, Integer) override { return true; }
  bool IsChangedSinceEnter() override { return true; }
  String GetPreparedDisplayText() override { return Mode->FormatText(editValue_, false); }
  void ChangeEditValue(const String& AValue) override { editValue_ = AValue; }

private:
  static std::u32string Chars(const String& AText) {
    std::u32string chars;
    for (size_t pos = 0; pos < AText.size();) chars.push_back(Utf8Next(AText, pos));
    return chars;
  }
  static String Str(const std::u32string& AChars) {
    String s;
    for (char32_t ch : AChars) Utf8Append(s, ch);
    return s;
  }

  void ApplyDisplayValue(const String& AText) {
    SetDisplayText(AText);
    Mode->SyncToText(AText);
  }

  // What a single-line edit does with a key: the caret moves (Shift extends the selection from
  // its anchor), Delete removes the selection or the character after the caret.
  void EditKeyDown(Word AKey, bool AShift) {
    Integer size = Integer(text_.size());
    Integer caret = GetCaretPosition();
    Integer anchor = caretAtStart_ ? selStart_ + selLength_ : selStart_;
    Integer target = caret;
    switch (AKey) {
      case VK_LEFT: target = !AShift && selLength_ > 0 ? selStart_ : std::max(caret - 1, 0); break;
      case VK_RIGHT: target = !AShift && selLength_ > 0 ? selStart_ + selLength_ : std::min(caret + 1, size); break;
      case VK_HOME: target = 0; break;
      case VK_END: target = size; break;
      case VK_DELETE:
        if (selLength_ == 0 && selStart_ < size) selLength_ = 1;
        ReplaceSelection({});
        return;
      default: return;
    }
    if (!AShift) anchor = target;
    selStart_ = std::min(anchor, target);
    selLength_ = std::abs(target - anchor);
    caretAtStart_ = target < anchor;
  }

  void EditChar(char32_t ACh) {
    if (ACh == 8) {
      if (selLength_ == 0 && selStart_ > 0) {
        --selStart_;
        selLength_ = 1;
      }
      ReplaceSelection({});
    } else if (ACh >= 32) {
      ReplaceSelection(std::u32string(1, ACh));
    }
  }

  void ReplaceSelection(const std::u32string& AText) {
    text_.replace(size_t(selStart_), size_t(selLength_), AText);
    selStart_ += Integer(AText.size());
    selLength_ = 0;
    caretAtStart_ = false;
  }

  std::u32string text_;
  Integer selStart_ = 0;
  Integer selLength_ = 0;
  bool caretAtStart_ = false;
  bool shift_ = false;
  String editValue_;
};
