#pragma once
// What the form-description fuzz targets share: the input is read onto a form as a stored form
// brings it. A description that cannot be read raises an error and leaves no component behind;
// one that reads has every component exercised and is written back.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "fuzz/FuzzSupport.h"
#include "platform/classes/Filer.h"
#include "platform/vcl/Forms.h"

template <class TExercise>
int FuzzFormDescription(const uint8_t* data, size_t size, TExercise Exercise) {
  const String text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<TForm> form(TForm::CreateNew(nullptr));
  try {
    ReadComponentFromText(text, form.get());
  } catch (const Exception&) {
    Check(form->GetComponentCount() == 0);
    return 0;
  }
  try {
    for (Integer i = 0; i < form->GetComponentCount(); ++i) Exercise(form->GetComponent(i));
    WriteComponentToText(form.get());
  } catch (const EOutOfResources&) {
    // a bitmap the graphics cannot make
  }
  return 0;
}

// Paints the control on a bitmap of its size. Painting needs a bitmap that large: a size no screen
// has (negative, or over 2000 pixels) is first replaced by Width x Height.
inline void PaintOnBitmap(TWinControl* Control, Integer Width, Integer Height) {
  if (Control->GetWidth() > 2000 || Control->GetHeight() > 2000 || Control->GetWidth() < 0 || Control->GetHeight() < 0)
    Control->SetBounds(0, 0, Width, Height);
  TBitmap target;
  target.SetSize(std::max(1, Control->GetWidth()), std::max(1, Control->GetHeight()));
  Control->PaintTo(target.GetCanvas()->GetHandle(), 0, 0);
}
