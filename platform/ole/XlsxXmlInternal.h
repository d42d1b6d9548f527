#pragma once
// The text of a workbook file's XML parts: numbers as the file format writes them and texts
// escaped for element content and attributes.

#include <cstdint>
#include <string_view>

#include "platform/rtl/System.h"

// A number in its shortest exact form of at most 16 significant digits, with an exponent
// ("1E+20", "-1.5E-07") where the plain form would need more; never localised.
void AppendNumber(String& out, double value);
// A whole number's digits.
void AppendWhole(String& out, uint64_t value);
// Text as element content (&, < and > escaped) or, with attribute set, as an attribute value
// (the double quote too).
void AppendEscaped(String& out, std::string_view text, bool attribute = false);
// A cell text as the shared-string table holds it: control characters other than tab and line
// feed, which XML cannot carry, as _xHHHH_ (a literal _xHHHH_ in the text has its "_" written so,
// to read back unchanged), then escaped as element content.
void AppendCellText(String& out, std::string_view text);
// Whether a text written by AppendCellText begins or ends with white space, which a reader
// keeps only when told to.
bool NeedsSpacePreserved(std::string_view text);
// The number of characters (not bytes) of a UTF-8 text.
size_t CharacterCount(std::string_view text);
