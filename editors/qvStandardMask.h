#pragma once
// The standard edit mask: a string of position codes, each standing for one character of the
// text (a fixed literal, or a class of characters that may be required or optional and may force
// letter case). The standard mask mode of the masked editor asks it how a value looks inside the
// mask, which value a masked text holds, and whether a text fills the mask. Positions are
// characters (code points) of the UTF-8 text.

#include <memory>
#include <vector>

#include "platform/rtl/System.h"

class TqvStandardMaskCustomItem {
public:
  virtual ~TqvStandardMaskCustomItem() = default;
  // Whether ACh fits the position; a many item converts ACh to its letter case either way.
  virtual bool Check(char32_t& ACh) const = 0;
};

class TqvStandardMaskLiteralItem : public TqvStandardMaskCustomItem {
public:
  explicit TqvStandardMaskLiteralItem(char32_t ALiteral) : literal_(ALiteral) {}
  bool Check(char32_t& ACh) const override { return ACh == literal_; }
  char32_t GetLiteral() const { return literal_; }

private:
  char32_t literal_;
};

// Letter case a many item forces: 0 upper, 1 lower, 2 none.
enum : Byte { smcUpper = 0, smcLower = 1, smcNone = 2 };

class TqvStandardMaskManyItem : public TqvStandardMaskCustomItem {
public:
  TqvStandardMaskManyItem(Byte ACaseControl, bool AOptional) : caseControl_(ACaseControl), optional_(AOptional) {}
  bool Check(char32_t& ACh) const override;
  Byte GetCaseControl() const { return caseControl_; }
  bool IsOptional() const { return optional_; }

protected:
  virtual bool Accepts(char32_t ACh) const = 0;

private:
  Byte caseControl_;
  bool optional_;
};

class TqvStandardMaskAlphaItem : public TqvStandardMaskManyItem {
public:
  using TqvStandardMaskManyItem::TqvStandardMaskManyItem;

protected:
  bool Accepts(char32_t ACh) const override;
};

class TqvStandardMaskAlphaNumericItem : public TqvStandardMaskManyItem {
public:
  using TqvStandardMaskManyItem::TqvStandardMaskManyItem;

protected:
  bool Accepts(char32_t ACh) const override;
};

class TqvStandardMaskASCIIItem : public TqvStandardMaskManyItem {
public:
  using TqvStandardMaskManyItem::TqvStandardMaskManyItem;

protected:
  bool Accepts(char32_t) const override { return true; }
};

class TqvStandardMaskNumericItem : public TqvStandardMaskManyItem {
public:
  using TqvStandardMaskManyItem::TqvStandardMaskManyItem;

protected:
  bool Accepts(char32_t ACh) const override;
};

// A digit or a sign; always optional.
class TqvStandardMaskNumericSymbolItem : public TqvStandardMaskManyItem {
public:
  TqvStandardMaskNumericSymbolItem(Byte ACaseControl, bool) : TqvStandardMaskManyItem(ACaseControl, true) {}

protected:
  bool Accepts(char32_t ACh) const override;
};

class TqvStandardMask {
public:
  TqvStandardMask() = default;
  TqvStandardMask(const TqvStandardMask&) = delete;
  TqvStandardMask& operator=(const TqvStandardMask&) = delete;

  void SetMask(const String& Value);
  void Clear();
  Integer GetCount() const { return Integer(items_.size()); }
  const TqvStandardMaskCustomItem* GetItem(Integer AIndex) const { return items_.at(size_t(AIndex)).get(); }

  // Fits a text into the mask; the result always has GetCount characters.
  void Format(String& AText, bool AConvertCase, bool ATextHasLiterals) const;
  // The value a masked text holds.
  void ToValueText(String& AText) const;
  // Whether the text fills the mask; accepted characters are case-converted in place.
  bool IsValid(String& AText) const;
  String GetEmptyValue() const;
  String GetEmptyDisplayText() const;

  char32_t GetBlank() const { return blank_; }
  bool IsLeading() const { return leading_; }
  bool GetSaveLiteralCharacters() const { return saveLiteralCharacters_; }
  const String& GetMaskText() const { return maskText_; }

private:
  void ParseMask(const std::vector<char32_t>& AMask);
  bool ParseTail(const std::vector<char32_t>& AMask, size_t P);
  bool IsMany(size_t AIndex) const;

  char32_t blank_ = '_';
  std::vector<std::unique_ptr<TqvStandardMaskCustomItem>> items_;
  bool leading_ = false;
  bool saveLiteralCharacters_ = true;
  String maskText_;
};
