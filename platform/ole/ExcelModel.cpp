#include "platform/ole/ExcelModel.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

#include "platform/rtl/Format.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

String EnvOr(const char* name, const String& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? String(value) : fallback;
}

// A new empty file from a mkstemp pattern, readable as the user's umask allows (mkstemp gives
// 0600, which a workbook shared with others should not have).
String CreateUniqueFile(String pattern) {
  int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  return pattern;
}

std::mutex& HandOffLock() {
  static std::mutex lock;
  return lock;
}

TDesktopHandOff& CurrentHandOff() {
  static TDesktopHandOff handOff = DefaultDesktopHandOff();
  return handOff;
}

// Whether an existing file at path must not be replaced: it is write-protected (no one may write
// it, as a read-only file on any desktop), or this user may not write it. The workbook is saved
// through a new file renamed over the old one, which only the folder's permission would decide.
bool IsWriteProtected(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Writes book to target through a temporary file beside it, so that target never holds a part.
void WriteWholeFile(const TWorkbookModel& book, const fs::path& target) {
  String temp = CreateUniqueFile((target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string());
  if (temp.empty()) throw ESheetError("Cannot save '" + target.string() + "': " + String(std::strerror(errno)));
  std::error_code ec;
  {
    auto removeTemp = OnFailure([&] { fs::remove(temp, ec); });
    WriteWorkbookFile(book, temp);
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    String reason = std::strerror(errno);
    fs::remove(temp, ec);
    throw ESheetError("Cannot save '" + target.string() + "': " + reason);
  }
}

// A file name made of Name: characters no file name on any desktop takes become '-'.
String FileNameOf(const String& Name) {
  String result = Trim(Name);
  for (char& c : result)
    if (static_cast<unsigned char>(c) < 0x20 || std::strchr("/\\:*?\"<>|", c)) c = '-';
  return result;
}

// Reserves a new file "Base.xlsx", else "Base (2).xlsx", ... in folder; answers its path.
String ReserveNewFile(const fs::path& folder, const String& base) {
  for (Integer n = 1;; ++n) {
    const fs::path path = folder / (base + (n > 1 ? " (" + IntToStr(n) + ")" : String()) + ".xlsx");
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path.string();
    }
    if (errno != EEXIST) throw ESheetError("Cannot create '" + path.string() + "': " + String(std::strerror(errno)));
  }
}

// Writes book, whose contents are not on disk, to a new file in the documents folder named after
// Title (the workbook's name when Title is empty); answers the file's path.
String WriteDocumentsCopy(const TWorkbookModel& book, const String& Title) {
  String base = FileNameOf(Title);
  if (base.empty()) base = FileNameOf(book.GetName());
  const String path = ReserveNewFile(DocumentsFolder(), base);
  std::error_code ec;
  auto removeReserved = OnFailure([&] { fs::remove(path, ec); });
  WriteWholeFile(book, path);
  return path;
}

void ReportNotShown(const TDesktopHandOff& handOff, const String& path, const String& reason) noexcept {
  try {
    if (handOff.Failed) {
      handOff.Failed(path, reason);
      return;
    }
  } catch (...) {  // Failed must not raise; what it could not take still reaches the error output
  }
  std::fprintf(stderr, "The workbook %s could not be shown on the desktop: %s\n", path.c_str(), reason.c_str());
}

}  // namespace

// ---- Paths ----

String DocumentsFolder() {
  String folder = EnvOr("VELMORA_DOCUMENTS_DIR", EnvOr("XDG_DOCUMENTS_DIR", ""));
  if (folder.empty()) folder = (fs::path(EnvOr("HOME", "/tmp")) / "Documents").string();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw ESheetError("Cannot create the documents folder '" + folder + "': " + ec.message());
  return folder;
}

String ResolveSavePath(const String& fileName) {
  fs::path path(fileName);
  if (path.is_relative()) path = fs::path(DocumentsFolder()) / path;
  String extension = LowerCase(path.extension().string());
  if (extension == ".xls")
    path.replace_extension(".xlsx");
  else if (extension.empty())
    path += ".xlsx";
  return path.lexically_normal().string();
}

// ---- TWorkbookModel ----

TWorkbookModel::TWorkbookModel(String name, std::shared_ptr<TStyleTable> styles)
    : name_(std::move(name)), styles_(std::move(styles)) {
  for (Integer i = 0; i < kSheetsInNewWorkbook; ++i)
    sheets_.push_back(std::make_shared<TSheet>(GetNewSheetName(), styles_, this));
  active_ = sheets_.front();
}

TWorkbookModel::~TWorkbookModel() { Close(); }

String TWorkbookModel::GetName() const { return path_.empty() ? name_ : fs::path(path_).filename().string(); }

String TWorkbookModel::GetFullName() const { return path_.empty() ? name_ : path_; }

String TWorkbookModel::GetNewSheetName() {
  String name;
  do name = "Sheet" + IntToStr(++sheetCounter_);
  while (SheetNamed(name));
  return name;
}

std::shared_ptr<TSheet> TWorkbookModel::SheetAt(Integer index) const {
  if (index < 1 || index > GetSheetCount())
    throw ESheetError("Sheet index " + IntToStr(index) + " is out of range 1.." + IntToStr(GetSheetCount()));
  return sheets_[static_cast<size_t>(index - 1)];
}

std::shared_ptr<TSheet> TWorkbookModel::SheetNamed(const String& name) const {
  for (const auto& sheet : sheets_)
    if (AnsiSameText(sheet->GetName(), name)) return sheet;
  return nullptr;
}

Integer TWorkbookModel::IndexOf(const TSheet& sheet) const {
  for (size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i].get() == &sheet) return static_cast<Integer>(i + 1);
  throw ESheetError("The worksheet '" + sheet.GetName() + "' does not belong to this workbook");
}

std::shared_ptr<TSheet> TWorkbookModel::AddSheet(const TSheet* before, const TSheet* after) {
  size_t position = 0;
  if (before)
    position = static_cast<size_t>(IndexOf(*before) - 1);
  else if (after)
    position = static_cast<size_t>(IndexOf(*after));
  else if (auto active = GetActiveSheet())
    position = static_cast<size_t>(IndexOf(*active) - 1);
  auto sheet = std::make_shared<TSheet>(GetNewSheetName(), styles_, this);
  sheets_.insert(sheets_.begin() + static_cast<std::ptrdiff_t>(position), sheet);
  active_ = sheet;
  MarkModified();
  return sheet;
}

void TWorkbookModel::DeleteSheet(const TSheet& sheet) {
  size_t index = static_cast<size_t>(IndexOf(sheet) - 1);
  if (sheets_.size() == 1) throw ESheetError("A workbook must contain at least one worksheet");
  std::shared_ptr<TSheet> removed = sheets_[index];
  sheets_.erase(sheets_.begin() + static_cast<std::ptrdiff_t>(index));
  if (GetActiveSheet() == removed || !GetActiveSheet()) active_ = sheets_[std::min(index, sheets_.size() - 1)];
  removed->Detach();
  MarkModified();
}

void TWorkbookModel::Activate(const TSheet& sheet) { active_ = sheets_[static_cast<size_t>(IndexOf(sheet) - 1)]; }

void TWorkbookModel::SaveAs(const String& fileName) {
  if (Trim(fileName).empty()) throw ESheetError("A workbook cannot be saved without a file name");
  fs::path target(ResolveSavePath(fileName));
  std::error_code ec;
  if (!fs::is_directory(target.parent_path(), ec))
    throw ESheetError("Cannot save '" + target.string() + "': the folder '" + target.parent_path().string() +
                      "' does not exist");
  if (IsWriteProtected(target)) throw ESheetError("Cannot save '" + target.string() + "': the file is read-only");
  WriteWholeFile(*this, target);
  path_ = target.string();
  saved_ = stored_ = true;
}

void TWorkbookModel::Save() { SaveAs(path_.empty() ? name_ : path_); }

void TWorkbookModel::Close() {
  closed_ = true;
  for (const auto& sheet : sheets_) sheet->Detach();
}

// ---- TApplicationModel ----

TApplicationModel::TApplicationModel() : styles_(std::make_shared<TStyleTable>()) {}

TApplicationModel::~TApplicationModel() {
  HandOffToDesktop();
  for (const auto& book : books_) book->Close();
}

std::shared_ptr<TWorkbookModel> TApplicationModel::AddWorkbook() {
  books_.push_back(std::make_shared<TWorkbookModel>("Book" + IntToStr(++bookCounter_), styles_));
  return books_.back();
}

std::shared_ptr<TWorkbookModel> TApplicationModel::WorkbookAt(Integer index) const {
  if (index < 1 || index > GetWorkbookCount())
    throw ESheetError("Workbook index " + IntToStr(index) + " is out of range 1.." + IntToStr(GetWorkbookCount()));
  return books_[static_cast<size_t>(index - 1)];
}

std::shared_ptr<TWorkbookModel> TApplicationModel::GetActiveWorkbook() const {
  return books_.empty() ? nullptr : books_.back();
}

void TApplicationModel::CloseWorkbook(const TWorkbookModel& book) {
  auto it = std::find_if(books_.begin(), books_.end(), [&](const auto& b) { return b.get() == &book; });
  if (it == books_.end()) return;
  (*it)->Close();
  books_.erase(it);
}

void TApplicationModel::Quit() {
  for (const auto& book : books_) book->Close();
  books_.clear();
  visible_ = false;
}

void TApplicationModel::HandOffToDesktop() noexcept {
  if (!visible_ || books_.empty()) return;
  TDesktopHandOff handOff;
  {
    std::lock_guard guard(HandOffLock());
    handOff = CurrentHandOff();
  }
  try {
    if (!handOff.CanShow || !handOff.CanShow() || !handOff.Show) return;
  } catch (const std::exception& e) {
    ReportNotShown(handOff, String(), e.what());
    return;
  }
  const String title = caption_ == kDefaultSpreadsheetCaption ? String() : caption_;
  for (const auto& book : books_) {
    String path = book->GetStored() ? book->GetFullName() : String();
    try {
      if (path.empty()) path = WriteDocumentsCopy(*book, title);
      handOff.Show(path);
    } catch (const std::exception& e) {
      // Releasing the application must not fail; the operator learns why the workbook is not shown.
      ReportNotShown(handOff, path, e.what());
    }
  }
}

// ---- Desktop hand-off ----

TDesktopHandOff DefaultDesktopHandOff() {
  TDesktopHandOff handOff;
  handOff.CanShow = [] {
    if (EnvOr("QT_QPA_PLATFORM", "") == "offscreen") return false;
    return !EnvOr("DISPLAY", "").empty() || !EnvOr("WAYLAND_DISPLAY", "").empty();
  };
  handOff.Show = OpenOnDesktop;
  return handOff;
}

void OpenOnDesktop(const String& path) {
  // The shell starts xdg-open in the background and ends with its status when it ends within two
  // seconds, else with 0 and leaves it running (the system then reaps it).
  const char* script =
      "xdg-open \"$1\" >/dev/null 2>&1 & p=$!; i=0; "
      "while kill -0 $p 2>/dev/null; do [ $i -ge 20 ] && exit 0; sleep 0.1; i=$((i+1)); done; wait $p";
  const char* argv[] = {"/bin/sh", "-c", script, "sh", path.c_str(), nullptr};
  pid_t pid;
  if (int error = posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ))
    throw ESheetError("Cannot start the desktop's handler: " + String(std::strerror(error)));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw ESheetError("Cannot wait for the desktop's handler: " + String(std::strerror(errno)));
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) throw ESheetError("xdg-open is not installed");
  if (WEXITSTATUS(status) != 0)
    throw ESheetError("No program on the desktop opens it (xdg-open ended with " + IntToStr(WEXITSTATUS(status)) + ")");
}

TDesktopHandOff SetDesktopHandOff(TDesktopHandOff handOff) {
  std::lock_guard guard(HandOffLock());
  std::swap(CurrentHandOff(), handOff);
  return handOff;
}

TWorkbooksNotShown::TWorkbooksNotShown() {
  std::lock_guard guard(HandOffLock());
  previous_ = std::exchange(CurrentHandOff().Failed, [this](const String& path, const String& reason) {
    workbooks_.push_back({path, reason});
  });
}

TWorkbooksNotShown::~TWorkbooksNotShown() {
  std::lock_guard guard(HandOffLock());
  CurrentHandOff().Failed = previous_;
}
