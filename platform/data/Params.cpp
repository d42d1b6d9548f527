// Parameters of SQL statements: TParam and TParams, with the ":name" markers of SQL text.

#include "platform/classes/PublishedDescription.h"
#include "platform/data/DB.h"
#include "platform/data/NamesInternal.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TParam)
VCL_IMPLEMENT_CLASS(TParams)

TParam::TParam(TCollection* Collection) : TCollectionItem(Collection) {}

void TParam::DescribePublished(TPublishedInfo& P) {
  P.Property("Name", &TParam::GetName, &TParam::SetName);
  P.Property("DataType", &TParam::GetDataType, &TParam::SetDataType).Default(ftUnknown);
  P.Property("NumericScale", &TParam::GetNumericScale, &TParam::SetNumericScale).Default(0);
  P.Property("ParamType", &TParam::GetParamType, &TParam::SetParamType).Default(ptInput);
  P.Property("Precision", &TParam::GetPrecision, &TParam::SetPrecision).Default(0);
  P.Property("Size", &TParam::GetSize, &TParam::SetSize).Default(0);
  P.Property("Value", &TParam::GetValue, &TParam::SetValue);
}

namespace {
TFieldType TypeOfVariant(const Variant& v) {
  switch (VarType(v) & varTypeMask) {
    case varSmallint:
    case varShortInt:
    case varByte: return ftSmallint;
    case varInteger:
    case varWord: return ftInteger;
    case varInt64:
    case varLongWord:
    case varUInt64: return ftLargeint;
    case varSingle:
    case varDouble: return ftFloat;
    case varCurrency: return ftCurrency;
    case varDate: return ftDateTime;
    case varBoolean: return ftBoolean;
    case varString: return ftString;
    case varOleStr: return ftWideString;
    default: return ftUnknown;
  }
}
}  // namespace

void TParam::SetValue(const Variant& Value) {
  value_ = Value;
  if (dataType_ == ftUnknown) dataType_ = TypeOfVariant(Value);
}

void TParam::SetAsDateTime(TDateTime Value) {
  dataType_ = ftDateTime;
  value_ = VarFromDateTime(Value);
}

TParams::TParams(TPersistent* owner, TClass itemClass) : TCollection(itemClass), owner_(owner) {}

TParam* TParams::CreateParam(TFieldType type, const String& name, TParamType paramType) {
  auto* p = static_cast<TParam*>(Add());
  p->SetName(name);
  p->SetDataType(type);
  p->SetParamType(paramType);
  return p;
}

TParam* TParams::FindParam(const String& name) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (AnsiSameText(GetParam(i)->GetName(), name)) return GetParam(i);
  return nullptr;
}

TParam* TParams::ParamByName(const String& name) const {
  TParam* p = FindParam(name);
  if (!p) DatabaseErrorFmt(DBMsg::ParameterNotFound, {name});
  return p;
}

namespace {
using data_names::IsNameChar;

// The position after a quoted part or comment that starts at i, or i when none starts there.
size_t SkipQuotedOrComment(const String& sql, size_t i) {
  char c = sql[i];
  if (c == '\'' || c == '"' || c == '`' || c == '[') {
    char close = c == '[' ? ']' : c;
    size_t end = sql.find(close, i + 1);
    return end == String::npos ? sql.size() : end + 1;
  }
  if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
    size_t end = sql.find('\n', i);
    return end == String::npos ? sql.size() : end + 1;
  }
  if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
    size_t end = sql.find("*/", i + 2);
    return end == String::npos ? sql.size() : end + 2;
  }
  return i;
}
}  // namespace

std::vector<String> ParseParamNames(const String& sql) {
  std::vector<String> names;
  for (size_t i = 0; i < sql.size();) {
    size_t skipped = SkipQuotedOrComment(sql, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    if (sql[i] == ':' && i + 1 < sql.size() && IsNameChar(sql[i + 1]) && (i == 0 || sql[i - 1] != ':')) {
      size_t start = ++i;
      while (i < sql.size() && IsNameChar(sql[i])) ++i;
      names.push_back(sql.substr(start, i - start));
      continue;
    }
    ++i;
  }
  return names;
}

std::vector<String> TParams::ParseSQL(const String& sql, bool doCreate) {
  std::vector<String> names = ParseParamNames(sql);
  if (!doCreate) return names;
  // Parameters whose names stay keep their settings and values; a name used twice is one
  // parameter; the others go.
  BeginUpdate();
  auto endUpdate = Finally([this] { EndUpdate(); });
  Integer placed = 0;
  for (const String& name : names) {
    TParam* p = FindParam(name);
    if (p && p->GetIndex() < placed) continue;
    if (!p) p = CreateParam(ftUnknown, name, ptInput);
    p->SetIndex(placed++);
  }
  while (GetCount() > placed) Delete(GetCount() - 1);
  return names;
}
