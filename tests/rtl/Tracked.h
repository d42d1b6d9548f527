#pragma once
// An object that counts its deletions, for the tests of lists that own their objects.

#include "platform/rtl/Object.h"

class Tracked : public TObject {
public:
  explicit Tracked(int& deletions) : deletions_(deletions) {}
  ~Tracked() override { ++deletions_; }

private:
  int& deletions_;
};
