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

// A new empty file from a mkstemps pattern, readable as the user's umask allows (mkstemps gives
// 0600, which a workbook shared with others should not have).
String CreateUniqueFile(String pattern, int suffixLength) {
  int fd = mkstemps(pattern.data(), suffixLength);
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

// Writes a copy of book to a new temporary .xlsx file for the desktop program to open.
String WriteTemporaryCopy(const TWorkbookModel& book) {
  String pattern = (fs::temp_directory_path() / (book.GetName() + "-XXXXXX.xlsx")).string();
  String path = CreateUniqueFile(pattern, 5);
  if (path.empty()) throw ESheetError("Cannot create a temporary workbook file: " + String(std::strerror(errno)));
  WriteWorkbookFile(book, path);
  return path;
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
  String temp = CreateUniqueFile((target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string(), 0);
  if (temp.empty()) throw ESheetError("Cannot save '" + target.string() + "': " + String(std::strerror(errno)));
  {
    auto removeTemp = OnFailure([&] { fs::remove(temp, ec); });
    WriteWorkbookFile(*this, temp);
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    String reason = std::strerror(errno);
    fs::remove(temp, ec);
    throw ESheetError("Cannot save '" + target.string() + "': " + reason);
  }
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
  try {
    {
      std::lock_guard guard(HandOffLock());
      handOff = CurrentHandOff();
    }
    if (!handOff.CanShow || !handOff.CanShow() || !handOff.Show) return;
    for (const auto& book : books_) handOff.Show(book->GetStored() ? book->GetFullName() : WriteTemporaryCopy(*book));
  } catch (const std::exception& e) {
    // Releasing the application must not fail; the operator learns why the workbook is not shown.
    const String message = String("The workbook could not be shown on the desktop: ") + e.what();
    if (handOff.Failed)
      handOff.Failed(message);
    else
      std::fprintf(stderr, "%s\n", message.c_str());
  }
}

// ---- Desktop hand-off ----

TDesktopHandOff DefaultDesktopHandOff() {
  TDesktopHandOff handOff;
  handOff.CanShow = [] {
    if (EnvOr("QT_QPA_PLATFORM", "") == "offscreen") return false;
    return !EnvOr("DISPLAY", "").empty() || !EnvOr("WAYLAND_DISPLAY", "").empty();
  };
  handOff.Show = [](const String& path) {
    // The shell puts xdg-open in the background and ends at once, so nothing is left to reap.
    const char* argv[] = {"/bin/sh", "-c", "xdg-open \"$1\" >/dev/null 2>&1 &", "sh", path.c_str(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) == 0)
      waitpid(pid, nullptr, 0);
  };
  return handOff;
}

TDesktopHandOff SetDesktopHandOff(TDesktopHandOff handOff) {
  std::lock_guard guard(HandOffLock());
  std::swap(CurrentHandOff(), handOff);
  return handOff;
}
