#pragma once
// The form a floating docked control lives in.

#include "platform/vcl/Forms.h"

// A small tool window that is a dock site: the control that floats in it fills its client area;
// when its last control leaves (docked elsewhere), the form goes too.
class TCustomDockForm : public TCustomForm {
  VCL_DECLARE_CLASS(TCustomDockForm, TCustomForm)
public:
  explicit TCustomDockForm(TComponent* AOwner);
  // Built in code: there is no description to read.
  void AfterConstruction() override { DoCreate(); }

protected:
  void DoAddDockClient(TControl* Client, const TRect& ARect) override;
  void DoRemoveDockClient(TControl* Client) override;
};
