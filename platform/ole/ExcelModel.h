#pragma once
// Workbooks and the spreadsheet application that holds them, with saving to Office Open XML
// workbook files and the hand-off of visible workbooks to the desktop's spreadsheet program.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ole/SheetModel.h"

class TApplicationModel;

// A new workbook has this many sheets, named Sheet1, Sheet2, ...
constexpr Integer kSheetsInNewWorkbook = 3;

class TWorkbookModel {
public:
  TWorkbookModel(String name, std::shared_ptr<TStyleTable> styles);
  ~TWorkbookModel();
  TWorkbookModel(const TWorkbookModel&) = delete;
  TWorkbookModel& operator=(const TWorkbookModel&) = delete;

  // "Book1" until saved, then the file's name; FullName is the file's path once saved.
  String GetName() const;
  String GetFullName() const;

  Integer GetSheetCount() const { return static_cast<Integer>(sheets_.size()); }
  // By position from 1 (DISP_E_BADINDEX-style ESheetError when outside) or by name (any case).
  std::shared_ptr<TSheet> SheetAt(Integer index) const;
  std::shared_ptr<TSheet> SheetNamed(const String& name) const;
  Integer IndexOf(const TSheet& sheet) const;  // from 1
  // Adds a sheet before `before`, else after `after`, else before the active sheet; the new
  // sheet becomes the active one.
  std::shared_ptr<TSheet> AddSheet(const TSheet* before, const TSheet* after);
  // Removes a sheet; a workbook keeps at least one. The next sheet (or the previous, for the
  // last) becomes active when the active one goes.
  void DeleteSheet(const TSheet& sheet);
  std::shared_ptr<TSheet> GetActiveSheet() const { return active_.lock(); }
  void Activate(const TSheet& sheet);

  // Saved is what callers see and set; Stored tells whether the file on disk holds the
  // current contents (false after any change), whatever Saved was set to.
  bool GetSaved() const { return saved_; }
  void SetSaved(bool Value) { saved_ = Value; }
  bool GetStored() const { return stored_; }
  void MarkModified() {
    saved_ = false;
    stored_ = false;
  }

  // Writes the workbook (see ResolveSavePath for the name); on success FullName is the file.
  // Failures raise ESheetError naming the file; no partial file is left behind.
  void SaveAs(const String& fileName);
  // Saves under FullName, or as a new file named after the workbook when never saved.
  void Save();
  // Detaches every sheet; the workbook is unusable afterwards.
  void Close();
  bool GetClosed() const { return closed_; }

  const std::vector<std::shared_ptr<TSheet>>& GetSheets() const { return sheets_; }

private:
  String GetNewSheetName();

  String name_;
  String path_;
  std::shared_ptr<TStyleTable> styles_;
  std::vector<std::shared_ptr<TSheet>> sheets_;
  std::weak_ptr<TSheet> active_;
  Integer sheetCounter_ = 0;
  bool saved_ = true;
  bool stored_ = false;
  bool closed_ = false;
};

// The application's caption until one is set.
inline constexpr const char* kDefaultSpreadsheetCaption = "Spreadsheet";

class TApplicationModel {
public:
  TApplicationModel();
  // The last reference is gone: visible workbooks go to the desktop (see TDesktopHandOff).
  ~TApplicationModel();
  TApplicationModel(const TApplicationModel&) = delete;
  TApplicationModel& operator=(const TApplicationModel&) = delete;

  bool GetVisible() const { return visible_; }
  void SetVisible(bool Value) { visible_ = Value; }
  bool GetDisplayAlerts() const { return displayAlerts_; }
  void SetDisplayAlerts(bool Value) { displayAlerts_ = Value; }
  bool GetScreenUpdating() const { return screenUpdating_; }
  void SetScreenUpdating(bool Value) { screenUpdating_ = Value; }
  const String& GetCaption() const { return caption_; }
  void SetCaption(const String& Value) { caption_ = Value; }

  std::shared_ptr<TWorkbookModel> AddWorkbook();
  Integer GetWorkbookCount() const { return static_cast<Integer>(books_.size()); }
  std::shared_ptr<TWorkbookModel> WorkbookAt(Integer index) const;  // from 1
  std::shared_ptr<TWorkbookModel> GetActiveWorkbook() const;
  void CloseWorkbook(const TWorkbookModel& book);
  // Closes every workbook without saving and hides the application.
  void Quit();

private:
  void HandOffToDesktop() noexcept;

  std::shared_ptr<TStyleTable> styles_;
  std::vector<std::shared_ptr<TWorkbookModel>> books_;
  Integer bookCounter_ = 0;
  bool visible_ = false;
  bool displayAlerts_ = true;
  bool screenUpdating_ = true;
  String caption_ = kDefaultSpreadsheetCaption;
};

// The folder a bare file name is saved in: $VELMORA_DOCUMENTS_DIR, else $XDG_DOCUMENTS_DIR,
// else ~/Documents; created when missing.
String DocumentsFolder();
// The path a workbook is saved under: a relative name is taken in DocumentsFolder(); ".xls" or
// no extension becomes ".xlsx", the format written.
String ResolveSavePath(const String& fileName);

// Writes book as an Office Open XML workbook at path (the caller takes care of temporary names).
// Sheet names are made valid and unique in the file, and formulas follow the renames.
void WriteWorkbookFile(const TWorkbookModel& book, const String& path);
// The memory the table of texts shared between cells may take while a workbook is written; a
// text new beyond it is written in its cell instead (the file format takes both, and reads the
// same). Answers the limit it replaces.
size_t SetSharedTextMemory(size_t bytes);
// The sheet names a file gets: at most 31 characters, none of []:*?/\, no leading or trailing
// apostrophe, not empty, unique without regard to case ("name (2)", ...).
std::vector<String> FileSheetNames(const std::vector<String>& names);

// How workbooks left visible reach the operator when the application is released. CanShow
// decides whether a desktop is there (default: a display is set and QT_QPA_PLATFORM is not
// "offscreen"); Show opens a workbook file and raises when the desktop cannot open it (default:
// OpenOnDesktop). A visible workbook whose contents are not on disk is first written to a new
// file in DocumentsFolder(), named after the application's caption when one was set, else after
// the workbook ("Book1.xlsx", "Book1 (2).xlsx", ...), so that it is kept where the operator finds
// it. A workbook that cannot be shown (its copy not written, Show failing) is reported to Failed
// with its file ("" when none was written) and the reason (Failed must not raise), and to the
// error output when no Failed is set; releasing the application itself never fails.
struct TDesktopHandOff {
  std::function<bool()> CanShow;
  std::function<void(const String& path)> Show;
  std::function<void(const String& path, const String& reason)> Failed = {};
};
// Installs a hand-off and returns the one it replaces.
TDesktopHandOff SetDesktopHandOff(TDesktopHandOff handOff);
TDesktopHandOff DefaultDesktopHandOff();

// Opens a file with the desktop's handler (xdg-open) and waits up to two seconds for its verdict:
// xdg-open ends at once with a failure when nothing on the desktop opens the file, while a
// handler it runs in the foreground keeps it going, which counts as opened. Raises ESheetError
// when xdg-open is missing or fails.
void OpenOnDesktop(const String& path);

// While one lives, the workbooks the desktop could not show are collected here instead of going
// to the installed hand-off's Failed; the hand-off is as before when it goes.
class TWorkbooksNotShown {
public:
  struct TWorkbook {
    String Path, Reason;
  };
  TWorkbooksNotShown();
  ~TWorkbooksNotShown();
  TWorkbooksNotShown(const TWorkbooksNotShown&) = delete;
  TWorkbooksNotShown& operator=(const TWorkbooksNotShown&) = delete;

  const std::vector<TWorkbook>& GetWorkbooks() const { return workbooks_; }

private:
  std::vector<TWorkbook> workbooks_;
  std::function<void(const String& path, const String& reason)> previous_;
};
