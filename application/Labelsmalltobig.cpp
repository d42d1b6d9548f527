#include "application/Labelsmalltobig.h"

#include "application/smallbigconvert.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/classes/TypInfo.h"

VCL_IMPLEMENT_CLASS(TLabelsmalltobig)

constinit TUnit LabelsmalltobigUnit("Labelsmalltobig", {&ClassesUnit},
                                    [] { RegisterClass(TLabelsmalltobig::StaticClass()); });

namespace {
// Registered wherever the class is linked, so that form descriptions can name it.
[[maybe_unused]] const TUnitAtStartUp gLabelsmalltobigAtStartUp(LabelsmalltobigUnit);
}  // namespace

TLabelsmalltobig::TLabelsmalltobig(TComponent* AOwner) : TLabel(AOwner) { Getbigmoney1(); }

void TLabelsmalltobig::DescribePublished(TPublishedInfo& P) {
  P.Property("smallmoney", &TLabelsmalltobig::Getsmallmoney, &TLabelsmalltobig::Setsmallmoney);
  P.Property("bigmoney1", &TLabelsmalltobig::Getbigmoney1);
  P.Property("bigmoney2", &TLabelsmalltobig::Getbigmoney2);
}

void TLabelsmalltobig::Setsmallmoney(double Value) {
  smallmoney_ = Value;
  Getbigmoney1();
}

String TLabelsmalltobig::Getbigmoney1() {
  String text = SmallToBig(smallmoney_);
  SetCaption(text);
  return text;
}

String TLabelsmalltobig::Getbigmoney2() const { return SmallToBig2(smallmoney_); }

String TLabelsmalltobig::smalltobig(double Amount) const { return SmallToBig(Amount); }

String TLabelsmalltobig::smalltobig2(double Amount) const { return SmallToBig2(Amount); }
