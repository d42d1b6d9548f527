#pragma once
// The string-table texts the object model, the serializer and the datasets show, until they are
// read from the report library's string table.

#include "platform/rtl/System.h"

String qelText(const String& Name);
