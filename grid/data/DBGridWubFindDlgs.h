#pragma once
// The grid's find dialog "查找字符": a text, the column to search or all of them, how the text
// must match, the direction, and the find button pressed again and again to step from match to
// match. One dialog serves every grid of the program; its unit installs it as the grid library's
// find dialog when the program starts.

#include "grid/base/DBCtrlsWubCombo.h"
#include "grid/data/DBGridWub.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TDBGridWubFindDlg : public TForm {
  VCL_DECLARE_CLASS(TDBGridWubFindDlg, TForm)
public:
  explicit TDBGridWubFindDlg(TComponent* AOwner);
  ~TDBGridWubFindDlg() override;
  static void DescribePublished(TPublishedInfo& P);

  TLabel* Label1 = nullptr;
  TDBComboBoxWub* cbText = nullptr;
  TLabel* Label2 = nullptr;
  TDBComboBoxWub* cbFindIn = nullptr;
  TLabel* cbMatchType = nullptr;
  TDBComboBoxWub* cbMatchinType = nullptr;
  TLabel* Label3 = nullptr;
  TDBComboBoxWub* cbFindDirection = nullptr;
  TDBCheckBoxWub* cbCharCase = nullptr;
  TDBCheckBoxWub* cbUseFormat = nullptr;
  TButton* bFind = nullptr;
  TButton* bCancel = nullptr;
  TLabel* Label4 = nullptr;
  TDBComboBoxWub* dbcTreeFindRange = nullptr;

  // Shows the dialog for Grid with Text to find: modally, or staying on top while the grid stays
  // usable.
  void Prepare(TCustomDBGridWub* Grid, const String& Text, bool Modal);

  // Searches once from the grid's position; a text found nowhere is said so.
  void bFindClick(TObject* Sender);
  void bCancelClick(TObject* Sender) { Close(); }
  void cbFindInChange(TObject* Sender);
  // A changed text, direction or range starts a new series of searches.
  void cbTextChange(TObject* Sender);
  // Enter searches; Esc closes a dialog that is not modal (a modal one leaves it to bCancel).
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject*) { columns_.Clear(); }

  TCustomDBGridWub* GetGrid() const { return grid_; }
  // Whether the next search is the first of a series (from the first record with direction all).
  bool IsFirstTry() const { return firstTry_; }
  const TColumnsWubList& GetColumnsToSearch() const { return columns_; }

  // What the controls ask of the search.
  Byte SearchOptions() const;
  TLocateDirectionWub SearchDirection(bool CtrlDown) const;
  TLocateMatchWub SearchMatching() const;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  bool IsAllSelected() const;
  void FillFindIn();
  void AddToHistory(const String& Text);

  TCustomDBGridWub* grid_ = nullptr;
  bool firstTry_ = true;
  TColumnsWubList columns_;
  Integer designedHeight_ = 0;
};

// The one dialog, made on first use and owned by the application; Text2 is ignored.
void ShowGridFindDialog(TCustomDBGridWub* Grid, const String& Text, const String& Text2, bool Modal);
// The dialog made so far, nullptr before the first use.
TDBGridWubFindDlg* GetDBGridWubFindDlg();

extern TUnit DBGridWubFindDlgsUnit;
