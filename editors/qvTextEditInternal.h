#pragma once
// What the text editor's unit shares with the editors derived from it inside this library; it needs
// the published-property templates, so only files that define a published table include it.

#include "editors/qvTextEdit.h"
#include "platform/classes/PublishedDescription.h"

// The published table of a text editor class T: its settings and the control's properties and events.
template <class T> void DescribeTextEditPublished(TPublishedInfo& P) {
  P.Property("Properties", &T::GetProperties, &T::SetProperties);
  P.Property("BeepOnEnter", &T::GetBeepOnEnter, &T::SetBeepOnEnter).Default(true);
  P.Property("Style", &TqvCustomEdit::GetEditStyle, &T::SetEditStyle);
  P.Property("StyleDisabled", &TqvCustomEdit::GetEditStyleDisabled, &T::SetEditStyleDisabled);
  P.Property("StyleFocused", &TqvCustomEdit::GetEditStyleFocused, &T::SetEditStyleFocused);
  P.Property("StyleHot", &TqvCustomEdit::GetEditStyleHot, &T::SetEditStyleHot);
  P.Property("Text", &T::GetTextProp, &T::SetTextProp);
  P.Event("OnEditing", &TqvCustomEdit::OnEditing);
}
