#pragma once
// What the sources of the custom control base and the containers share.

// Raises a flag for the life of a scope and gives it back its value afterwards.
class TFlagScope {
public:
  explicit TFlagScope(bool& AFlag) : flag_(AFlag), saved_(AFlag) { flag_ = true; }
  ~TFlagScope() { flag_ = saved_; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& flag_;
  bool saved_;
};
