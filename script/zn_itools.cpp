#include "script/zn_itools.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/Format.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Strings.h"
#include "script/zn_ibasic.h"
#include "script/zn_icpp.h"
#include "script/zn_ijs.h"
#include "script/zn_imessages.h"
#include "script/zn_ipascal.h"

namespace {

using TLanguageList = std::vector<std::pair<String, std::shared_ptr<const String>>>;

void Store(TLanguageList& List, const String& Name, const String& Grammar) {
  auto text = std::make_shared<const String>(Grammar);
  for (auto& entry : List)
    if (SameText(entry.first, Name)) {
      entry.second = std::move(text);
      return;
    }
  List.emplace_back(Name, std::move(text));
}

constinit TUnitObject<TLanguageList> gLanguages;

// The built-in languages come in when the unit starts, on the registry's first use, so they are
// in place whichever start-up code asks first, and a host's own registration made afterwards
// replaces them.
void StartLanguages() {
  gLanguages.Make();
  RegisterPascalScript();
  RegisterCppScript();
  RegisterBasicScript();
  RegisterJScript();
}

}  // namespace

constinit TUnit zn_ilanguagesUnit("zn_ilanguages", {}, StartLanguages, FreeUnitObject<gLanguages>);

namespace {
TLanguageList& Languages() { return gLanguages.In(zn_ilanguagesUnit); }
}  // namespace

void RegisterLanguage(const String& Name, const String& Grammar) { Store(Languages(), Name, Grammar); }

std::shared_ptr<const String> GetLanguageGrammar(const String& Name) {
  for (const auto& entry : Languages())
    if (SameText(entry.first, Name)) return entry.second;
  throw Exception(Format(SLangNotFound, {Name}));
}

bool RegisterLanguageResource(const String& Name) {
  TResourceData data;
  if (!FindResourceData(Name, RT_RCDATA, data)) return false;
  RegisterLanguage(Name, String(reinterpret_cast<const char*>(data.Data), data.Size));
  return true;
}
