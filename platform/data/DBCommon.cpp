#include "platform/data/DBCommon.h"

#include <initializer_list>

String DBFormat(const char* pattern, std::initializer_list<String> args) {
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
