// Form descriptions as text, as they come from files, resources and other programs. The text is
// parsed and printed (the printed text must parse and print the same), and read onto components
// of every kind of stored value: what is read must be written, and the written text must read
// again and write the same.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fuzz/FormComponents.h"

namespace {

[[noreturn]] void Finding(const String& what, const String& text) {
  std::fprintf(stderr, "%s\n----\n%s\n----\n", what.c_str(), text.c_str());
  std::abort();
}

void ParseAndPrint(const String& text) {
  TFormObject tree;
  try {
    tree = ParseFormText(text);
  } catch (const EReadError&) {
    return;
  }
  const String printed = PrintFormText(tree);
  if (PrintFormText(ParseFormText(printed)) != printed) Finding("printed text prints differently", printed);
}

struct Deleter {
  void operator()(TComponent* c) const { delete c; }
};
using Owned = std::unique_ptr<TComponent, Deleter>;

void ReadAndWrite(const String& text) {
  Owned root;
  try {
    root.reset(CreateComponentFromText(text, nullptr));
  } catch (const Exception&) {
    return;
  }
  const String written = WriteComponentToText(root.get());
  root.reset();
  Owned again;
  try {
    again.reset(CreateComponentFromText(written, nullptr));
  } catch (const Exception& e) {
    Finding("written text does not read again: " + e.GetMessage(), written);
  }
  if (WriteComponentToText(again.get()) != written) Finding("read again, writes differently", written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterFormComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String text(reinterpret_cast<const char*>(data), size);
  ParseAndPrint(text);
  ReadAndWrite(text);
  return 0;
}
