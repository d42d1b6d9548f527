#include "script/zn_imessages.h"

#include <array>

#include "platform/rtl/Strings.h"

String SLangNotFound;
String SInvalidLanguage;
String SIdRedeclared;
String SUnknownType;
String SIncompatibleTypes;
String SIdUndeclared;
String SClassRequired;
String SIndexRequired;
String SStringError;
String SClassError;
String SArrayRequired;
String SVarRequired;
String SNotEnoughParams;
String STooManyParams;
String SLeftCantAssigned;
String SForError;
String SEventError;

namespace {

struct TznInitialMessage {
  TznMessage Message;
  const char* Initial;
};

// Four texts end in a colon and a blank: the builder appends the name directly.
const std::array<TznInitialMessage, 17> kMessages = {{
    {{"SLangNotFound", &SLangNotFound}, "Language '%s' not found"},
    {{"SInvalidLanguage", &SInvalidLanguage}, "Invalid language definition"},
    {{"SIdRedeclared", &SIdRedeclared}, "Identifier redeclared: "},
    {{"SUnknownType", &SUnknownType}, "Unknown type: "},
    {{"SIncompatibleTypes", &SIncompatibleTypes}, "Incompatible types"},
    {{"SIdUndeclared", &SIdUndeclared}, "Undeclared identifier: "},
    {{"SClassRequired", &SClassRequired}, "Class type required"},
    {{"SIndexRequired", &SIndexRequired}, "Index required"},
    {{"SStringError", &SStringError}, "Strings doesn't have properties or methods"},
    {{"SClassError", &SClassError}, "Class %s does not have a default property"},
    {{"SArrayRequired", &SArrayRequired}, "Array type required"},
    {{"SVarRequired", &SVarRequired}, "Variable required"},
    {{"SNotEnoughParams", &SNotEnoughParams}, "Not enough actual parameters"},
    {{"STooManyParams", &STooManyParams}, "Too many actual parameters"},
    {{"SLeftCantAssigned", &SLeftCantAssigned}, "Left side cannot be assigned to"},
    {{"SForError", &SForError}, "For loop variable must be numeric variable"},
    {{"SEventError", &SEventError}, "Event handler must be a procedure"},
}};

std::array<TznMessage, 17> MessageTable() {
  std::array<TznMessage, 17> table{};
  for (size_t i = 0; i < kMessages.size(); ++i) table[i] = kMessages[i].Message;
  return table;
}

const std::array<TznMessage, 17> kTable = MessageTable();

// The texts are in force from the program's start, as a unit's start-up would set them.
[[maybe_unused]] const bool kInitialised = (ResetScriptMessages(), true);

}  // namespace

std::span<const TznMessage> GetScriptMessages() { return kTable; }

bool SetScriptMessage(const String& Key, const String& Text) {
  for (const TznMessage& m : kTable)
    if (SameText(m.Key, Key)) {
      *m.Text = Text;
      return true;
    }
  return false;
}

void ResetScriptMessages() {
  for (const TznInitialMessage& m : kMessages) *m.Message.Text = m.Initial;
}
