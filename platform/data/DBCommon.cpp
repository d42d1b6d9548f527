#include "platform/data/DBCommon.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "platform/rtl/UILanguage.h"

namespace {

// The messages a person's typing into a data-aware control can raise, in the language the user
// interface speaks; the others tell a program's developer of a mistake and stay as they are.
const char* InUserInterfaceLanguage(const char* pattern) {
  if (!IsChineseUserInterface()) return pattern;
  static constexpr std::pair<const char*, const char*> kChinese[] = {
      {DBMsg::FieldRequired, "字段“%s”必须有值。"},
      {DBMsg::FieldRangeError, "%s 不是字段“%s”的有效值，允许的范围是 %s 到 %s。"},
      {DBMsg::ValueTooLong, "字段“%s”的值超过了它的 %s 个字符。"},
      {DBMsg::InvalidBoolValue, "“%s”不是字段“%s”的有效逻辑值。"},
      {DBMsg::InvalidDateTime, "“%s”不是有效的日期和时间。"},
  };
  for (const auto& [english, chinese] : kChinese)
    if (std::strcmp(pattern, english) == 0) return chinese;
  return pattern;
}

}  // namespace

String DBFormat(const char* pattern, std::initializer_list<String> args) {
  pattern = InUserInterfaceLanguage(pattern);
  String out;
  auto next = args.begin();
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 's' && next != args.end()) {
      out += *next++;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

void DatabaseError(const String& message) { throw EDatabaseError(message); }

void DatabaseErrorFmt(const char* pattern, std::initializer_list<String> args) {
  throw EDatabaseError(DBFormat(pattern, args));
}
