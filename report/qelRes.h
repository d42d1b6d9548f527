#pragma once
// The report library's one string table, with the viewer's tool-bar pictures, the language files
// found beside the program, the script engine's message texts and the help file.

#include <memory>
#include <vector>

#include "platform/rtl/StringList.h"
#include "platform/rtl/Units.h"

class TBitmap;
class TImageList;

class TqelResources : public TObject {
  VCL_DECLARE_CLASS(TqelResources, TObject)
public:
  // Filled with the built-in texts; the language list is read from the program's folder.
  TqelResources();
  ~TqelResources() override;

  // A new name is added; a known one (names ignore case) gets the new text.
  void AddText(const String& Name, const String& Value);
  // One name=value pair a line, split at the first "="; lines missing either are skipped.
  void LoadText(const String& Text);
  // The text of Name, or Name itself when the table has none; one leading "!" is dropped.
  String GetText(const String& Name) const;
  String GetTextById(Integer Id) const;
  Integer GetCount() const { return names_->GetCount(); }

  // The preview's 16 x 16 tool-bar pictures, unpacked from the resource "PreviewButtons" on
  // first use.
  TImageList* GetPreviewButtonImages();
  // The object pictures from the resource "ObjectButtons", which this program does not carry:
  // EResNotFound.
  TImageList* GetObjectButtonImages();
  // Appends the bitmap's 16 x 16 cells (after clearing the list when Clear); the preview's list
  // holds its own pictures first.
  void SetPreviewButtonImages(TBitmap* Bitmap, bool Clear);
  void SetObjectButtonImages(TBitmap* Bitmap, bool Clear);

  // Copies the seventeen script messages' texts from the table into the script engine.
  void UpdateScriptMessages() const;

  // The "*.qec" files beside the program: "Chinese" for "CHINESE.qec", sorted.
  const TStrings* GetLanguageList() const { return languages_.get(); }
  const String& GetHelpFile() const { return helpFile_; }
  // What the help viewer is asked to open for Form: the help file beside the program, with the
  // topic of the form's class when it has one ("...QEUser.chm::/Designer.htm").
  String GetHelpTarget(TObject* Form) const;
  // Opens the help for Form; nothing when the viewer is not available.
  void ShowHelp(TObject* Form) const;

private:
  TImageList* LoadImages(std::unique_ptr<TImageList>& List, const char* ResourceName);
  void FillLanguageList();

  std::unique_ptr<TStringList> names_;  // sorted; each carries the index of its text
  std::vector<String> texts_;
  std::unique_ptr<TImageList> previewImages_;
  std::unique_ptr<TImageList> objectImages_;
  std::unique_ptr<TStringList> languages_;
  String helpFile_ = "QEUser.chm";
};

// The shared instance, made on first use and freed when the program ends.
TqelResources* Resources();
// Keeps the report library's resources for the process.
extern TUnit qelResUnit;

// The built-in table: 193 lines, 177 entries (resource "qelrcClass").
String BuiltInResourceText();
