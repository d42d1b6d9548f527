#include "application/U_Dresk_Velmora.h"

#include "application/DatabaseBackup.h"
#include "application/U_dept.h"
#include "application/U_load.h"
#include "application/U_process_find.h"
#include "application/U_process_info.h"
#include "application/U_process_in_products.h"
#include "application/U_process_remember.h"
#include "application/U_user.h"
#include "application/U_user_password_edit.h"
#include "platform/classes/LifeWatch.h"
#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/ScopeGuard.h"

VCL_IMPLEMENT_CLASS(TF_main)

TF_main* F_main = nullptr;

namespace {

// The commands' pictures: one strip of 32 x 32 images, magenta where the background shows.
constexpr const char* kCommandImages = "MAIN_COMMANDS";
constexpr const char* kBackgroundPicture = "MAIN_BACKGROUND";

// Order entry, the operator list and the password form are made for one use and free themselves
// when closed. One whose showing fails (its show handler raised) is freed at once: the error is
// reported as any other, and no hidden half-made form stays behind to pile up with every try.
template <class TScreen>
void ShowForOneUse(TScreen*& Global, TComponent* Owner) {
  TScreen* screen = New<TScreen>(Owner);
  Global = screen;
  TComponentLife life(screen);
  auto drop = OnFailure([&] {
    if (life.IsAlive()) delete screen;
  });
  screen->ShowModal();
}

}  // namespace

// The description names the navigation bar's classes, which the reader must know first.
TF_main::TF_main(TComponent* AOwner) : TForm(AOwner) { RegisterZembarClasses(); }

TF_main::~TF_main() {
  if (F_main == this) F_main = nullptr;
}

void TF_main::DescribePublished(TPublishedInfo& P) {
  using F = TF_main;
  P.Field("Panel1", &F::Panel1);
  P.Field("ToolBar1", &F::ToolBar1);
  P.Field("ToolButton1", &F::ToolButton1);
  P.Field("ToolButton2", &F::ToolButton2);
  P.Field("ToolButton7", &F::ToolButton7);
  P.Field("ToolButton3", &F::ToolButton3);
  P.Field("ToolButton4", &F::ToolButton4);
  P.Field("ToolButton5", &F::ToolButton5);
  P.Field("ToolButton8", &F::ToolButton8);
  P.Field("ToolButton6", &F::ToolButton6);
  P.Field("Zembar1", &F::Zembar1);
  P.Field("Image1", &F::Image1);
  P.Field("StatusBar1", &F::StatusBar1);
  P.Field("MainMenu1", &F::MainMenu1);
  P.Field("N3", &F::N3);
  P.Field("N2", &F::N2);
  P.Field("N7", &F::N7);
  P.Field("N4", &F::N4);
  P.Field("N5", &F::N5);
  P.Field("N6", &F::N6);
  P.Field("N1", &F::N1);
  P.Field("SaveDialog1", &F::SaveDialog1);
  P.Field("ImageList1", &F::ImageList1);
  P.Method("FormCreate", &F::FormCreate);
  P.Method("FormActivate", &F::FormActivate);
  P.Method("ToolButton6Click", &F::ToolButton6Click);
  P.Method("ToolButton8Click", &F::ToolButton8Click);
  P.Method("ToolButton4Click", &F::ToolButton4Click);
  P.Method("Zembar1Headers0Buttons1Click", &F::Zembar1Headers0Buttons1Click);
  P.Method("ToolButton1Click", &F::ToolButton1Click);
  P.Method("N4Click", &F::N4Click);
  P.Method("Zembar1Headers1Buttons0Click", &F::Zembar1Headers1Buttons0Click);
  P.Method("N5Click", &F::N5Click);
  P.Method("ToolButton2Click", &F::ToolButton2Click);
  P.Method("Zembar1Headers1Buttons2Click", &F::Zembar1Headers1Buttons2Click);
  P.Method("N6Click", &F::N6Click);
  P.Method("ToolButton7Click", &F::ToolButton7Click);
  P.Method("N2Click", &F::N2Click);
  P.Method("Zembar1Headers0Buttons0Click", &F::Zembar1Headers0Buttons0Click);
  P.Method("Zembar1Headers1Buttons1Click", &F::Zembar1Headers1Buttons1Click);
  P.Method("N1Click", &F::N1Click);
}

void TF_main::FormCreate(TObject*) {
  ImageList1->ResourceLoad(rtBitmap, kCommandImages, clFuchsia);
  Image1->GetPicture()->GetBitmap()->LoadFromResourceName(kBackgroundPicture);
}

void TF_main::FormActivate(TObject*) {
  // Coming back from a modal screen activates the window again; the login belongs to the first
  // activation only.
  if (loginShown_) return;
  loginShown_ = true;
  F_load->ShowModal();
}

void TF_main::ToolButton6Click(TObject*) { AskToExit(); }

void TF_main::N1Click(TObject*) { AskToExit(); }

void TF_main::ToolButton8Click(TObject*) { BackupDatabase(SaveDialog1); }

void TF_main::ToolButton4Click(TObject*) { ShowForOneUse(F_user_password_edit, this); }

// Administrators only: the role disables the button for the others, and the handler refuses too.
void TF_main::Zembar1Headers0Buttons1Click(TObject*) {
  RequireAdministrator();
  ShowForOneUse(F_user, this);
}

void TF_main::ToolButton1Click(TObject*) { ShowOrderEntry(); }
void TF_main::N4Click(TObject*) { ShowOrderEntry(); }
void TF_main::Zembar1Headers1Buttons0Click(TObject*) { ShowOrderEntry(); }

// Operators and administrators only: the role disables the commands for viewers, and this
// refuses too.
void TF_main::ShowOrderEntry() {
  RequireDataChangeRole();
  ShowForOneUse(F_process_info, this);
}

void TF_main::N5Click(TObject*) { ShowSummaryQuery(); }

void TF_main::Zembar1Headers1Buttons1Click(TObject*) { ShowSummaryQuery(); }

void TF_main::ToolButton2Click(TObject*) { F_process_remember->ShowModal(); }

void TF_main::Zembar1Headers1Buttons2Click(TObject*) { F_process_remember->ShowModal(); }

// The new instance takes the place of the last in F_process_remember; the last stays alive.
void TF_main::N6Click(TObject*) {
  F_process_remember = New<TF_process_remember>(this);
  F_process_remember->ShowModal();
}

void TF_main::ToolButton7Click(TObject*) { F_process_in_products->ShowModal(); }

void TF_main::N2Click(TObject*) { ShowMasterData(); }

void TF_main::Zembar1Headers0Buttons0Click(TObject*) { ShowMasterData(); }

void TF_main::ShowMasterData() {
  F_dept_info = New<TF_dept_info>(this);
  F_dept_info->ShowModal();
}

void TF_main::ShowSummaryQuery() {
  F_process_find->BitBtn9->SetEnabled(false);
  F_process_find->ShowModal();
}

bool TF_main::CloseQuery() {
  for (TCustomForm* screen : OpenScreens())
    if (!screen->CloseQuery()) return false;
  return TForm::CloseQuery();
}

// The program's other forms that show, in the desktop's order: the one on top first.
std::vector<TCustomForm*> TF_main::OpenScreens() const {
  std::vector<TCustomForm*> screens;
  EnumWindows(
      [&](HWND Window, LPARAM) {
        auto* form = dynamic_cast<TCustomForm*>(FindControl(Window));
        if (form && form != this && form->GetVisible()) screens.push_back(form);
        return TRUE;
      },
      0);
  return screens;
}

void TF_main::AskToExit() {
  if (Application->MessageBox(ExitQuestionText, ExitQuestionCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) Close();
}
