#pragma once
// The locate dialog "定位号": the operator types an order number and Enter shows that order in the
// order form, which "定位" has already switched to showing saved orders. It is made once as the
// program starts. Its controls, texts and event bindings come from its embedded description
// (resources/forms/TF_process_info_dialog.dfm). The number typed reaches the database as a bound
// parameter; an order without lines is shown with an empty line list.

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

inline constexpr const char* NoSuchOrderText = "无此单据号！";

class TF_process_info_dialog : public TForm {
  VCL_DECLARE_CLASS(TF_process_info_dialog, TForm)
public:
  explicit TF_process_info_dialog(TComponent* AOwner) : TForm(AOwner) {}
  ~TF_process_info_dialog() override;
  static void DescribePublished(TPublishedInfo& P);

  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;

  void FormShow(TObject* Sender);
  void Edit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);

private:
  // Shows the order Number in the order form and closes; "无此单据号！" when no header with a
  // company has that number.
  void Locate(const String& Number);
};

// The one instance, made as the program starts; destroying it clears the reference.
extern TF_process_info_dialog* F_process_info_dialog;
