#pragma once
// The texts of the script engine's compile and run errors. They start in English; a host with a
// string table of its own (the report library) copies its texts over them by key once it has
// loaded that table, so the engine speaks the host's language without depending on it. Every
// raiser reads the variable at the moment it raises.

#include <span>

#include "platform/rtl/System.h"

extern String SLangNotFound;  // formatted with the language name
extern String SInvalidLanguage;
extern String SIdRedeclared;  // followed directly by the name
extern String SUnknownType;   // followed directly by the type name
extern String SIncompatibleTypes;
extern String SIdUndeclared;  // followed directly by the name
extern String SClassRequired;
extern String SIndexRequired;
extern String SStringError;
extern String SClassError;  // formatted with the class name
extern String SArrayRequired;
extern String SVarRequired;
extern String SNotEnoughParams;
extern String STooManyParams;
extern String SLeftCantAssigned;
extern String SForError;
extern String SEventError;

// One message: its key ("SIdUndeclared") and the variable that holds its text.
struct TznMessage {
  const char* Key;
  String* Text;
};

// The seventeen messages in a fixed order.
std::span<const TznMessage> GetScriptMessages();
// Sets the text of the message with that key (compared ignoring case); false when no message
// has that key, and then nothing changes.
bool SetScriptMessage(const String& Key, const String& Text);
// Puts the initial English texts back.
void ResetScriptMessages();
