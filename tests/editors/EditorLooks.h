#pragma once
// The five looks the editors' pictures are taken in: the four kinds of look and feel and the
// native style, given to an editor through its style.

#include "editors/qvEdit.h"
#include "lookandfeel/qvLookAndFeels.h"

struct TEditorLook {
  const char* Name;
  TqvLookAndFeelKind Kind;
  bool Native;
};

inline constexpr TEditorLook kEditorLooks[] = {{"Flat", lfFlat, false},
                                               {"Standard", lfStandard, false},
                                               {"UltraFlat", lfUltraFlat, false},
                                               {"Office11", lfOffice11, false},
                                               {"Native", lfStandard, true}};

inline void ApplyEditorLook(TqvCustomEdit* AEdit, const TEditorLook& ALook) {
  AEdit->GetEditStyle()->GetLookAndFeel()->SetKind(ALook.Kind);
  AEdit->GetEditStyle()->GetLookAndFeel()->SetNativeStyle(ALook.Native);
}
