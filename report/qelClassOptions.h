#pragma once
// Options

#include "report/qelClassComponents.h"

enum TqelSilentMode { simMessageBoxes, simSilent, simReThrow };
VCL_ENUM_TYPEINFO(TqelSilentMode, "simMessageBoxes", "simSilent", "simReThrow")

class TqelEngineOptions : public TPersistent {
  VCL_DECLARE_CLASS(TqelEngineOptions, TPersistent)
public:
  static void DescribePublished(TPublishedInfo& P);
  // From other engine options: all but RestoreAfterBuild and ThreadSafeMode.
  void Assign(TPersistent* Source) override;
  // ConvertNulls on and DoublePass off again; nothing else changes.
  void Clear();

  bool IsConvertNulls() const { return convertNulls_; }
  void SetConvertNulls(bool Value) { convertNulls_ = Value; }
  bool IsRestoreAfterBuild() const { return restoreAfterBuild_; }
  void SetRestoreAfterBuild(bool Value) { restoreAfterBuild_ = Value; }
  bool IsDoublePass() const { return doublePass_; }
  void SetDoublePass(bool Value) { doublePass_ = Value; }
  Integer GetMaxMemSize() const { return maxMemSize_; }
  void SetMaxMemSize(Integer Value) { maxMemSize_ = Value; }
  bool IsPrintIfEmpty() const { return printIfEmpty_; }
  void SetPrintIfEmpty(bool Value) { printIfEmpty_ = Value; }
  bool IsThreadSafeMode() const { return threadSafeMode_; }
  void SetThreadSafeMode(bool Value) { threadSafeMode_ = Value; }
  TqelSilentMode GetNewSilentMode() const { return newSilentMode_; }
  void SetNewSilentMode(TqelSilentMode Value) { newSilentMode_ = Value; }
  // True for simSilent; writing false gives simMessageBoxes (whatever the mode was).
  bool IsSilentMode() const { return newSilentMode_ == simSilent; }
  void SetSilentMode(bool Value) { newSilentMode_ = Value ? simSilent : simMessageBoxes; }
  const String& GetTempDir() const { return tempDir_; }
  void SetTempDir(const String& Value) { tempDir_ = Value; }
  bool IsUseFileCache() const { return useFileCache_; }
  void SetUseFileCache(bool Value) { useFileCache_ = Value; }

private:
  bool convertNulls_ = true;
  bool restoreAfterBuild_ = true;
  bool doublePass_ = false;
  Integer maxMemSize_ = 10;
  bool printIfEmpty_ = true;
  bool threadSafeMode_ = false;
  TqelSilentMode newSilentMode_ = simMessageBoxes;
  String tempDir_;
  bool useFileCache_ = false;
};

enum TqelPreviewButton {
  pbPrint,
  pbLoad,
  pbSave,
  pbExport,
  pbZoom,
  pbFind,
  pbOutline,
  pbPageSetup,
  pbTools,
  pbEdit,
  pbNavigator,
  pbExportQuick,
  pbNoClose,
  pbNoFullScreen,
  pbNoEmail
};
VCL_ENUM_TYPEINFO(TqelPreviewButton, "pbPrint", "pbLoad", "pbSave", "pbExport", "pbZoom", "pbFind", "pbOutline",
                  "pbPageSetup", "pbTools", "pbEdit", "pbNavigator", "pbExportQuick", "pbNoClose", "pbNoFullScreen",
                  "pbNoEmail")
using TqelPreviewButtons = Set<TqelPreviewButton>;
enum TqelZoomMode { zmDefault, zmWholePage, zmPageWidth, zmManyPages };
VCL_ENUM_TYPEINFO(TqelZoomMode, "zmDefault", "zmWholePage", "zmPageWidth", "zmManyPages")

class TqelPreviewOptions : public TPersistent {
  VCL_DECLARE_CLASS(TqelPreviewOptions, TPersistent)
public:
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  // The outline and thumbnail settings and the page cache back to their defaults.
  void Clear();

  bool IsAllowEdit() const { return allowEdit_; }
  void SetAllowEdit(bool Value) { allowEdit_ = Value; }
  TqelPreviewButtons GetButtons() const { return buttons_; }
  void SetButtons(TqelPreviewButtons Value) { buttons_ = Value; }
  bool IsDoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool Value) { doubleBuffered_ = Value; }
  bool IsMaximized() const { return maximized_; }
  void SetMaximized(bool Value) { maximized_ = Value; }
  bool IsMDIChild() const { return mdiChild_; }
  void SetMDIChild(bool Value) { mdiChild_ = Value; }
  bool IsModal() const { return modal_; }
  void SetModal(bool Value) { modal_ = Value; }
  bool IsOutlineExpand() const { return outlineExpand_; }
  void SetOutlineExpand(bool Value) { outlineExpand_ = Value; }
  bool IsOutlineVisible() const { return outlineVisible_; }
  void SetOutlineVisible(bool Value) { outlineVisible_ = Value; }
  Integer GetOutlineWidth() const { return outlineWidth_; }
  void SetOutlineWidth(Integer Value) { outlineWidth_ = Value; }
  Integer GetPagesInCache() const { return pagesInCache_; }
  void SetPagesInCache(Integer Value) { pagesInCache_ = Value; }
  bool IsShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool Value) { showCaptions_ = Value; }
  bool IsThumbnailVisible() const { return thumbnailVisible_; }
  void SetThumbnailVisible(bool Value) { thumbnailVisible_ = Value; }
  double GetZoom() const { return zoom_; }
  void SetZoom(double Value) { zoom_ = Value; }
  TqelZoomMode GetZoomMode() const { return zoomMode_; }
  void SetZoomMode(TqelZoomMode Value) { zoomMode_ = Value; }

  static TqelPreviewButtons DefaultButtons();

private:
  bool allowEdit_ = true;
  TqelPreviewButtons buttons_ = DefaultButtons();
  bool doubleBuffered_ = true;
  bool maximized_ = true;
  bool mdiChild_ = false;
  bool modal_ = true;
  bool outlineExpand_ = true;
  bool outlineVisible_ = false;
  Integer outlineWidth_ = 120;
  Integer pagesInCache_ = 50;
  bool showCaptions_ = false;
  bool thumbnailVisible_ = false;
  double zoom_ = 1.0;
  TqelZoomMode zoomMode_ = zmDefault;
};

enum TqelPrintMode { pmDefault, pmSplit, pmJoin, pmScale };
VCL_ENUM_TYPEINFO(TqelPrintMode, "pmDefault", "pmSplit", "pmJoin", "pmScale")
enum TqelPrintPages { ppAll, ppOdd, ppEven };
VCL_ENUM_TYPEINFO(TqelPrintPages, "ppAll", "ppOdd", "ppEven")

class TqelPrintOptions : public TPersistent {
  VCL_DECLARE_CLASS(TqelPrintOptions, TPersistent)
public:
  TqelPrintOptions();
  static void DescribePublished(TPublishedInfo& P);
  // The published settings (not the pages per sheet).
  void Assign(TPersistent* Source) override;
  // Every setting back to its value after construction.
  void Clear();

  Integer GetCopies() const { return copies_; }
  void SetCopies(Integer Value) { copies_ = Value; }
  bool IsCollate() const { return collate_; }
  void SetCollate(bool Value) { collate_ = Value; }
  const String& GetPageNumbers() const { return pageNumbers_; }
  void SetPageNumbers(const String& Value) { pageNumbers_ = Value; }
  Integer GetPagesOnSheet() const { return pagesOnSheet_; }
  void SetPagesOnSheet(Integer Value) { pagesOnSheet_ = Value; }
  const String& GetPrinter() const { return printer_; }
  void SetPrinter(const String& Value) { printer_ = Value; }
  TqelPrintMode GetPrintMode() const { return printMode_; }
  void SetPrintMode(TqelPrintMode Value) { printMode_ = Value; }
  Integer GetPrintOnSheet() const { return printOnSheet_; }
  void SetPrintOnSheet(Integer Value) { printOnSheet_ = Value; }
  TqelPrintPages GetPrintPages() const { return printPages_; }
  void SetPrintPages(TqelPrintPages Value) { printPages_ = Value; }
  bool IsReverse() const { return reverse_; }
  void SetReverse(bool Value) { reverse_ = Value; }
  bool IsShowDialog() const { return showDialog_; }
  void SetShowDialog(bool Value) { showDialog_ = Value; }

private:
  Integer copies_;
  bool collate_;
  String pageNumbers_;
  Integer pagesOnSheet_;
  String printer_;
  TqelPrintMode printMode_;
  Integer printOnSheet_;
  TqelPrintPages printPages_;
  bool reverse_;
  bool showDialog_;
};

// Hands a connection string to whoever connects the report's databases.
using TqelConnectionEvent = TEvent<void(const String& ConnectionString)>;

class TqelReportOptions : public TPersistent {
  VCL_DECLARE_CLASS(TqelReportOptions, TPersistent)
public:
  explicit TqelReportOptions(TqelReport* Report);
  ~TqelReportOptions() override;
  static void DescribePublished(TPublishedInfo& P);
  // Everything published; ConnectionName as a value, without looking it up.
  void Assign(TPersistent* Source) override;
  // Everything empty again, the dates now.
  void Clear();

  const String& GetAuthor() const { return author_; }
  void SetAuthor(const String& Value) { author_ = Value; }
  bool IsCompressed() const { return compressed_; }
  void SetCompressed(bool Value) { compressed_ = Value; }
  const String& GetConnectionName() const { return connectionName_; }
  // Stores the name; with a handler to hear it, the connection of that name is read from the
  // registry (the machine's, then the user's) and each string found is handed over.
  void SetConnectionName(const String& Value);
  double GetCreateDate() const { return createDate_; }
  void SetCreateDate(double Value) { createDate_ = Value; }
  TStrings* GetDescription() const { return description_; }
  void SetDescription(TStrings* Value) { description_->Assign(Value); }
  const String& GetInitString() const { return initString_; }
  void SetInitString(const String& Value) { initString_ = Value; }
  const String& GetName() const { return name_; }
  void SetName(const String& Value) { name_ = Value; }
  double GetLastChange() const { return lastChange_; }
  void SetLastChange(double Value) { lastChange_ = Value; }
  const String& GetPassword() const { return password_; }
  void SetPassword(const String& Value) { password_ = Value; }
  TPicture* GetPicture() const { return picture_; }
  void SetPicture(TPicture* Value) { picture_->Assign(Value); }
  const String& GetVersionBuild() const { return versionBuild_; }
  void SetVersionBuild(const String& Value) { versionBuild_ = Value; }
  const String& GetVersionMajor() const { return versionMajor_; }
  void SetVersionMajor(const String& Value) { versionMajor_ = Value; }
  const String& GetVersionMinor() const { return versionMinor_; }
  void SetVersionMinor(const String& Value) { versionMinor_ = Value; }
  const String& GetVersionRelease() const { return versionRelease_; }
  void SetVersionRelease(const String& Value) { versionRelease_ = Value; }
  const String& GetRememberedPassword() const { return rememberedPassword_; }
  void SetRememberedPassword(const String& Value) { rememberedPassword_ = Value; }

  const TqelConnectionEvent& GetOnConnection() const { return onConnection_; }
  void SetOnConnection(const TqelConnectionEvent& Value) { onConnection_ = Value; }

private:
  TqelConnectionEvent onConnection_;
  String author_;
  bool compressed_ = false;
  String connectionName_;
  double createDate_ = 0;
  TStringList* description_;
  String initString_;
  String name_;
  double lastChange_ = 0;
  String password_;
  TPicture* picture_;
  String versionBuild_, versionMajor_, versionMinor_, versionRelease_;
  String rememberedPassword_;
  TqelReport* report_;
};
