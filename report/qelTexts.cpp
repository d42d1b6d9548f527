#include "report/qelTextsInternal.h"

#include <map>

String qelText(const String& Name) {
  static const std::map<String, String> texts = {
      {"xrCantFindClass", "Cannot find class"},
      {"dbNotConn", "DataSet %s is not connected to data"},
      {"dbFldNotFound", "Field not found:"},
      {"prDefault", "Default"},
  };
  auto it = texts.find(Name);
  return it == texts.end() ? Name : it->second;
}
