#pragma once
// A label whose caption shows a money amount in Chinese capitals. The order-entry form carries
// one, invisible, showing "零元整".

#include "platform/vcl/StdCtrls.h"

// The module's unit: it registers the label for form descriptions when the program starts.
extern TUnit LabelsmalltobigUnit;

class TLabelsmalltobig : public TLabel {
  VCL_DECLARE_CLASS(TLabelsmalltobig, TLabel)
public:
  explicit TLabelsmalltobig(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);

  double Getsmallmoney() const { return smallmoney_; }
  // Stores the amount and shows it in the long form.
  void Setsmallmoney(double Value);
  // The amount in the long form; reading it also puts that text in the caption.
  String Getbigmoney1();
  // The amount in the positional form.
  String Getbigmoney2() const;

  String smalltobig(double Amount) const;
  String smalltobig2(double Amount) const;

private:
  double smallmoney_ = 0;
};
