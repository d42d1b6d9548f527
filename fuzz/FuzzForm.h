#pragma once
// What the form-description fuzz targets share: the input is read onto a form as a stored form
// brings it. A description that cannot be read raises an error and leaves no component behind;
// one that reads has every component exercised and is written back.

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
