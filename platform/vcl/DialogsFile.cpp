// The open and save dialogs (Dialogs.h).

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/classes/PublishedDescription.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Strings.h"
#include "platform/vcl/DialogsInternal.h"

using namespace dialogs;
namespace fs = std::filesystem;

VCL_IMPLEMENT_CLASS(TOpenDialog)
VCL_IMPLEMENT_CLASS(TSaveDialog)

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), files_(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

void TOpenDialog::DescribePublished(TPublishedInfo& P) {
  P.Property("DefaultExt", &TOpenDialog::GetDefaultExt, &TOpenDialog::SetDefaultExt);
  P.Property("FileName", &TOpenDialog::GetFileName, &TOpenDialog::SetFileName);
  P.Property("Filter", &TOpenDialog::GetFilter, &TOpenDialog::SetFilter);
  P.Property("FilterIndex", &TOpenDialog::GetFilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
  P.Property("InitialDir", &TOpenDialog::GetInitialDir, &TOpenDialog::SetInitialDir);
  P.Property("Options", &TOpenDialog::GetOptions, &TOpenDialog::SetOptions)
      .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing});
  P.Property("Title", &TOpenDialog::GetTitle, &TOpenDialog::SetTitle);
  P.Event("OnCanClose", &TOpenDialog::GetOnCanClose, &TOpenDialog::SetOnCanClose);
  P.Event("OnTypeChange", &TOpenDialog::GetOnTypeChange, &TOpenDialog::SetOnTypeChange);
  P.Event("OnFolderChange", &TOpenDialog::GetOnFolderChange, &TOpenDialog::SetOnFolderChange);
}

namespace {

struct TFilterItem {
  String Description;
  std::vector<String> Patterns;
};

// "Text (*.txt)|*.txt;*.text|All (*.*)|*.*" in pairs; a text without "|" filters by itself.
std::vector<TFilterItem> ParseFilter(const String& filter) {
  std::vector<String> parts;
  size_t start = 0;
  for (size_t bar; (bar = filter.find('|', start)) != String::npos; start = bar + 1)
    parts.push_back(filter.substr(start, bar - start));
  parts.push_back(filter.substr(start));
  if (parts.size() == 1) parts.push_back(parts[0]);
  std::vector<TFilterItem> items;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    TFilterItem item{parts[i], {}};
    size_t from = 0;
    for (size_t semi; from <= parts[i + 1].size(); from = semi + 1) {
      semi = parts[i + 1].find(';', from);
      if (semi == String::npos) semi = parts[i + 1].size();
      String pattern = Trim(parts[i + 1].substr(from, semi - from));
      if (!pattern.empty()) item.Patterns.push_back(pattern);
    }
    if (!item.Description.empty() || !item.Patterns.empty()) items.push_back(std::move(item));
  }
  return items;
}

// '*' any run, '?' one character, letters without case; "*.*" matches every name.
bool WildcardMatch(const std::u16string& pattern, const std::u16string& name) {
  size_t p = 0, n = 0, starP = std::u16string::npos, starN = 0;
  auto same = [](char16_t a, char16_t b) {
    auto lower = [](char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c; };
    return lower(a) == lower(b);
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u16string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

bool Matches(const std::vector<String>& patterns, const String& name) {
  if (patterns.empty()) return true;
  std::u16string wide = Utf8ToWide(name);
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const String& p) { return p == "*.*" || p == "*" || WildcardMatch(Utf8ToWide(p), wide); });
}

// `"a.txt" "b.txt"` (as a multiple selection shows) or one name.
std::vector<String> SplitNames(const String& text) {
  if (text.empty() || text.front() != '"') return {text};
  std::vector<String> names;
  for (size_t i = 0; i < text.size();) {
    size_t open = text.find('"', i);
    if (open == String::npos) break;
    size_t close = text.find('"', open + 1);
    if (close == String::npos) close = text.size();
    if (close > open + 1) names.push_back(text.substr(open + 1, close - open - 1));
    i = close + 1;
  }
  return names;
}

bool HasWildcard(const String& s) { return s.find_first_of("*?") != String::npos; }

String FolderItem(const String& name) { return "[" + name + "]"; }

}  // namespace

// ==== The dialog's window ====================================================================================
class TOpenDialog::TFileDialogForm {
public:
  explicit TFileDialogForm(TOpenDialog& owner) : owner_(owner), filters_(ParseFilter(owner.filter_)) {
    bool save = owner.IsSaveDialog();
    String title = !owner.title_.empty() ? owner.title_ : String(save ? Tr("Save As", "另存为") : Tr("Open", "打开"));
    bool readOnlyBox = !save && !owner.options_.Contains(ofHideReadOnly);
    form_ = NewDialogForm(title, 420, readOnlyBox ? 292 : 270);
    TForm* f = form_.get();
    PlaceLabel(f, Bounds(8, 10, 80, 16), Tr("Look in:", "查找范围:"));
    folderLabel_ = PlaceLabel(f, Bounds(92, 10, 320, 16), "");
    list_ = Place<TDlgItem<TListBox>>(f, Bounds(8, 32, 404, 168), lst1);
    list_->SetMultiSelect(owner.options_.Contains(ofAllowMultiSelect));
    list_->SetOnClick(TNotifyEvent::Bind<&TFileDialogForm::ListSelChange>(this));
    list_->SetOnDblClick(TNotifyEvent::Bind<&TFileDialogForm::ListDblClick>(this));
    PlaceLabel(f, Bounds(8, 212, 88, 16), Tr("File name:", "文件名:"));
    name_ = PlaceEdit(f, Bounds(100, 209, 224, 21), edt1);
    PlaceOkButton(f, Bounds(332, 208, 80, 23), save ? Tr("&Save", "保存(&S)") : Tr("&Open", "打开(&O)"),
                  TNotifyEvent::Bind<&TFileDialogForm::OkClick>(this));
    PlaceLabel(f, Bounds(8, 240, 88, 16), Tr("Files of type:", "文件类型:"));
    filterCombo_ = PlaceDropDownList(f, Bounds(100, 237, 224, 21), cmb1);
    filterCombo_->SetOnChange(TNotifyEvent::Bind<&TFileDialogForm::FilterChange>(this));
    PlaceButton(f, Bounds(332, 236, 80, 23), CancelText(), mrCancel)->SetCancel(true);
    if (readOnlyBox)
      readOnly_ = PlaceCheck<TCheckBox>(f, Bounds(100, 266, 224, 18), Tr("Open as &read-only", "以只读方式打开(&R)"),
                                        owner.options_.Contains(ofReadOnly), chx1);
    FocusWhenShown(f, name_);
    f->HandleNeeded();
    for (const TFilterItem& item : filters_) filterCombo_->GetItems()->Add(item.Description);
    if (!filters_.empty())
      filterCombo_->SetItemIndex(std::clamp<Integer>(owner.filterIndex_, 1, Integer(filters_.size())) - 1);
    StartIn(owner.initialDir_, owner.fileName_);
  }

  bool Run() {
    if (owner_.Run(form_.get()) != mrOk) return false;
    owner_.files_->Clear();
    for (const String& name : chosen_) owner_.files_->Add(name);
    owner_.fileName_ = chosen_.front();
    if (!filters_.empty()) owner_.filterIndex_ = filterCombo_->GetItemIndex() + 1;
    if (readOnly_) {
      if (readOnly_->GetChecked())
        owner_.options_ << ofReadOnly;
      else
        owner_.options_ >> ofReadOnly;
    }
    return true;
  }

private:
  struct TEntry {
    String Name;
    bool Folder;
  };

  // The folder of InitialDir, else of FileName, else the working folder.
  void StartIn(const String& initialDir, const String& fileName) {
    std::error_code ec;
    fs::path file = fs::path(fileName);
    fs::path start = fs::current_path(ec);
    if (!initialDir.empty() && fs::is_directory(initialDir, ec))
      start = fs::absolute(initialDir, ec);
    else if (file.has_parent_path() && fs::is_directory(file.parent_path(), ec))
      start = fs::absolute(file.parent_path(), ec);
    name_->SetText(file.filename().string());
    Open(start, false);
  }

  std::vector<String> Patterns() const {
    if (!typedPattern_.empty()) return {typedPattern_};
    Integer i = filters_.empty() ? -1 : filterCombo_->GetItemIndex();
    return i < 0 ? std::vector<String>{} : filters_[size_t(i)].Patterns;
  }

  void Open(const fs::path& folder, bool notify) {
    folder_ = folder.lexically_normal();
    if (folder_.has_relative_path() && !folder_.has_filename()) folder_ = folder_.parent_path();
    folderLabel_->SetCaption(folder_.string());
    Fill();
    if (notify && owner_.GetOnFolderChange()) owner_.GetOnFolderChange()(&owner_);
  }

  void Fill() {
    std::vector<TEntry> folders, files;
    std::error_code ec;
    std::vector<String> patterns = Patterns();
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
      String name = e.path().filename().string();
      if (name.empty() || name[0] == '.') continue;
      std::error_code kindError;
      if (e.is_directory(kindError))
        folders.push_back({name, true});
      else if (Matches(patterns, name))
        files.push_back({name, false});
    }
    auto byName = [](const TEntry& a, const TEntry& b) { return AnsiCompareText(a.Name, b.Name) < 0; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    entries_.clear();
    if (folder_.has_relative_path()) entries_.push_back({"..", true});
    entries_.insert(entries_.end(), folders.begin(), folders.end());
    entries_.insert(entries_.end(), files.begin(), files.end());
    list_->Clear();
    for (const TEntry& e : entries_) list_->GetItems()->Add(e.Folder ? FolderItem(e.Name) : e.Name);
  }

  // The chosen items of the list, in order.
  std::vector<Integer> Selected() {
    std::vector<Integer> items;
    for (Integer i = 0, n = list_->GetItems()->GetCount(); i < n; ++i)
      if (list_->GetSelected(i)) items.push_back(i);
    return items;
  }

  const TEntry* SelectedFolder() {
    std::vector<Integer> sel = Selected();
    if (sel.size() != 1 || !entries_[size_t(sel[0])].Folder) return nullptr;
    return &entries_[size_t(sel[0])];
  }

  void OpenEntry(const TEntry& e) { Open(e.Name == ".." ? folder_.parent_path() : folder_ / e.Name, true); }

  void ListSelChange(TObject*) {
    std::vector<String> names;
    for (Integer i : Selected())
      if (!entries_[size_t(i)].Folder) names.push_back(entries_[size_t(i)].Name);
    if (names.empty()) return;
    if (names.size() == 1) {
      name_->SetText(names[0]);
      return;
    }
    String text;
    for (const String& n : names) text += (text.empty() ? "\"" : " \"") + n + "\"";
    name_->SetText(text);
  }

  void ListDblClick(TObject*) {
    if (const TEntry* folder = SelectedFolder())
      OpenEntry(*folder);
    else if (!Selected().empty())
      OkClick(nullptr);
  }

  void FilterChange(TObject*) {
    typedPattern_.clear();
    Fill();
    if (owner_.GetOnTypeChange()) owner_.GetOnTypeChange()(&owner_);
  }

  fs::path Resolve(const String& name) const {
    fs::path p(name);
    return p.is_absolute() ? p : folder_ / p;
  }

  // Enter or OK: opens a folder (chosen in the list or typed), filters by a typed pattern, or
  // checks the typed names and ends the dialog with them.
  void OkClick(TObject*) {
    String text = Trim(name_->GetText());
    if (text.empty() || form_->GetActiveControl() == list_) {
      if (const TEntry* folder = SelectedFolder()) {
        OpenEntry(*folder);
        return;
      }
    }
    if (text.empty()) return;
    std::vector<String> names = SplitNames(text);
    if (names.size() == 1 && HasWildcard(names[0]) && names[0].find('/') == String::npos) {
      typedPattern_ = names[0];
      Fill();
      return;
    }
    std::error_code ec;
    if (names.size() == 1 && fs::is_directory(Resolve(names[0]), ec)) {
      name_->SetText("");
      Open(fs::absolute(Resolve(names[0]), ec), true);
      return;
    }
    if (names.size() > 1 && !list_->GetMultiSelect()) names.resize(1);
    std::vector<String> chosen;
    for (const String& name : names) {
      fs::path p = Resolve(name);
      if (!p.has_extension() && !DefaultExtension().empty()) p += "." + DefaultExtension();
      if (!Acceptable(p)) return;
      chosen.push_back(p.lexically_normal().string());
    }
    bool canClose = true;
    if (owner_.GetOnCanClose()) owner_.GetOnCanClose()(&owner_, canClose);
    if (!canClose) return;
    chosen_ = std::move(chosen);
    form_->SetModalResult(mrOk);
  }

  // DefaultExt without the dots it may have been given with: a name gets one dot before it.
  String DefaultExtension() const {
    const String& ext = owner_.defaultExt_;
    return ext.substr(std::min(ext.find_first_not_of('.'), ext.size()));
  }

  // The options' checks of one chosen file; a failed check has told the user why.
  bool Acceptable(const fs::path& p) {
    std::error_code ec;
    const String caption = form_->GetCaption();
    const String shown = p.string();
    bool save = owner_.IsSaveDialog();
    if ((save || owner_.options_.Contains(ofPathMustExist) || owner_.options_.Contains(ofFileMustExist)) &&
        !fs::is_directory(p.parent_path(), ec)) {
      DialogBox(p.parent_path().string() + Tr("\nThe folder does not exist.\nCheck the path and try again.",
                                              "\n路径不存在。\n请检查路径是否正确，然后重试。"),
                caption, MB_OK | MB_ICONWARNING);
      return false;
    }
    bool exists = fs::exists(p, ec);
    if (!exists && owner_.options_.Contains(ofFileMustExist)) {
      DialogBox(shown + Tr("\nFile not found.\nCheck the file name and try again.",
                           "\n找不到文件。\n请检查文件名是否正确，然后重试。"),
                caption, MB_OK | MB_ICONWARNING);
      return false;
    }
    if (!exists && owner_.options_.Contains(ofCreatePrompt))
      return DialogBox(shown + Tr("\nThis file does not exist.\nDo you want to create it?",
                                  "\n此文件不存在。\n要创建该文件吗?"),
                       caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (exists && save && owner_.options_.Contains(ofOverwritePrompt))
      return DialogBox(shown + Tr(" already exists.\nDo you want to replace it?", " 已存在。\n要替换它吗?"), caption,
                       MB_YESNO | MB_ICONWARNING) == IDYES;
    return true;
  }

  TOpenDialog& owner_;
  std::vector<TFilterItem> filters_;
  std::unique_ptr<TForm> form_;
  TStaticText* folderLabel_ = nullptr;
  TListBox* list_ = nullptr;
  TEdit* name_ = nullptr;
  TComboBox* filterCombo_ = nullptr;
  TCheckBox* readOnly_ = nullptr;
  fs::path folder_;
  std::vector<TEntry> entries_;
  String typedPattern_;
  std::vector<String> chosen_;
};

// The dialog never changes the process's working folder (as if ofNoChangeDir were always set):
// the program opens its data files by paths relative to it.
bool TOpenDialog::Execute() {
  TFileDialogForm dialog(*this);
  return dialog.Run();
}
