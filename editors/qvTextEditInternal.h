#pragma once
// What the text editor's unit shares with the editors derived from it inside this library; it needs
// the published-property templates, so only files that define a published table include it.

#include <initializer_list>
#include <map>
#include <string_view>

#include "editors/qvTextEdit.h"
#include "platform/classes/PublishedDescription.h"

// The settings rows the text editor family publishes, by name. Each settings class of the family
// lists the names it publishes, in its own order, and describes only the rows that are its own: a
// name no other class publishes, or a shared name with another default.
using TqvSettingRows = std::map<std::string_view, void (*)(TPublishedInfo&)>;
// The rows of the text editor's settings; of the masked editor's, with the text editor's; of the
// drop-down editors', with both. Each is defined in the unit of its editor.
const TqvSettingRows& TextEditSettingRows();
const TqvSettingRows& MaskEditSettingRows();
const TqvSettingRows& DropDownEditSettingRows();
// Describes the rows of the names given, in that order; a name without a row raises Exception.
void DescribeSettingRows(TPublishedInfo& P, const TqvSettingRows& ARows,
                         std::initializer_list<std::string_view> ANames);

// The published table of a text editor class T: its settings and the control's properties and events.
template <class T>
void DescribeTextEditPublished(TPublishedInfo& P) {
  P.Property("Properties", &T::GetProperties, &T::SetProperties);
  P.Property("BeepOnEnter", &T::GetBeepOnEnter, &T::SetBeepOnEnter).Default(true);
  P.Property("Style", &TqvCustomEdit::GetEditStyle, &T::SetEditStyle);
  P.Property("StyleDisabled", &TqvCustomEdit::GetEditStyleDisabled, &T::SetEditStyleDisabled);
  P.Property("StyleFocused", &TqvCustomEdit::GetEditStyleFocused, &T::SetEditStyleFocused);
  P.Property("StyleHot", &TqvCustomEdit::GetEditStyleHot, &T::SetEditStyleHot);
  P.Property("Text", &T::GetTextProp, &T::SetTextProp);
  P.Event("OnEditing", &TqvCustomEdit::GetOnEditing, &TqvCustomEdit::SetOnEditing);
}
