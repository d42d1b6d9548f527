#pragma once
// The report object model.
//
// Every element of a design is a TqelComponent: the report itself (TqelReport, the root of the
// tree), its pages, bands and printable objects, its datasets and dialog controls. Two relations
// hold them together: the platform owner, which is the report (so the report frees everything it
// owns), and the Parent, the container in the tree, whose Objects list gives the children in
// z-order and stream order. A tree never holds a cycle: SetParent refuses the object itself and
// its descendants.
//
// Geometry is in pixels at 96 per inch (one millimetre is 3.77953 units), kept as doubles;
// AbsLeft and AbsTop add up the parents'. Fonts are inherited down the tree while ParentFont is
// set. Objects are copied and stored through report XML (report/qelXMLSerializer.h).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/data/DB.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/print/Printers.h"
#include "platform/rtl/Dispatch.h"
#include "platform/rtl/Lists.h"
#include "report/qelWideStrings.h"

class TqelReport;
class TqelBand;
class TqelSubreport;
class TqelXMLSerializer;

enum TqelRestriction { rfDontModify, rfDontSize, rfDontMove, rfDontDelete, rfDontEdit };
VCL_ENUM_TYPEINFO(TqelRestriction, "rfDontModify", "rfDontSize", "rfDontMove", "rfDontDelete", "rfDontEdit")
using TqelRestrictions = Set<TqelRestriction>;

// No fill: drawing steps skip this colour.
constexpr TColor clTransparent = TColor(0x1FFFFFFF);

// A length that cannot be drawn: one whose pixels do not fit an Integer (infinity and NaN too).
// Page sizes and margins and frame widths refuse such a value and keep the one they had.
class TqelInvalidLengthException : public EPropertyError {
public:
  explicit TqelInvalidLengthException(const String& Name);
};

// Whether a length can be drawn: its pixels (Value x PixelsPerUnit) fit an Integer.
bool qelIsDrawableLength(Extended Value, Extended PixelsPerUnit);
// Value when it can be drawn; otherwise raises TqelInvalidLengthException naming the property.
Extended qelDrawableLength(const char* Name, Extended Value, Extended PixelsPerUnit);

// ComponentFlags: copied into prepared pages; stored there with its full attribute text.
constexpr Integer cfShownInPrepared = 2;
constexpr Integer cfFullDiff = 4;

// How printable children are aligned inside their container (AlignChildren).
enum TqelAlign { baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient };
VCL_ENUM_TYPEINFO(TqelAlign, "baNone", "baLeft", "baRight", "baCenter", "baWidth", "baBottom", "baClient")

// Grows with every change of a setting that decides whether a band can be laid out without
// reading its texts: which objects a container holds, and each object's events, stretching, what
// its text reads and what else it evaluates. A verdict about those settings holds while the
// version stays (a text's lines have their own change count).
uint64_t qelPrintSettingsVersion();
void qelPrintSettingsChanged();

class TqelComponent : public TComponent {
  VCL_DECLARE_CLASS(TqelComponent, TComponent)
public:
  // The platform owner is the report enclosing AOwner when AOwner is a report object (AOwner
  // otherwise); a report object given as AOwner becomes the Parent.
  explicit TqelComponent(TComponent* AOwner);
  // The alternate constructor of the designer: the object is marked as being designed.
  static TqelComponent* DesignCreate(TClass AClass, TComponent* AOwner, Integer Flags);
  ~TqelComponent() override;

  // ---- tree ----
  TqelComponent* GetParent() const { return parent_; }
  // Moves the object to Index among its parent's Objects (clamped to the list).
  void SetOrder(Integer Index);
  // Moves the object to the end of Value's Objects. The object itself or one of its descendants
  // as the new parent would make a cycle: EInvalidOperation, nothing changes.
  virtual void SetParent(TqelComponent* Value);
  const std::vector<TqelComponent*>& GetObjects() const { return objects_; }
  // Grows with every change to Objects (one added, removed or moved): an answer kept about them
  // knows, without walking them, whether it still holds.
  uint64_t GetObjectsChangeCount() const { return objectsChanges_; }
  // Every descendant, depth first, each before its children; refreshed on each call.
  const std::vector<TqelComponent*>& GetAllObjects();
  // Objects and AllObjects as platform lists, for scripts: filled anew on each call and kept
  // by the object, so that changing a list changes nothing in the tree.
  TList* GetObjectsList();
  TList* GetAllObjectsList();
  // The first of AllObjects with that name, ignoring case; nullptr when none.
  TqelComponent* FindObject(const String& AName);
  // The report at the root of the Parent chain (the object itself included), nullptr outside a
  // report. Asked on every row by every text: the answer is kept until any report object
  // changes its parent.
  TqelReport* GetReport() const;
  // Grows with every change of parent of any report object: an answer kept about where objects
  // lie (which report, which bands a page holds) still holds while the count stays.
  static uint64_t GetParentChangeCount();
  // Frees the children, except those inherited from an ancestor report, which are cleared.
  virtual void Clear();

  // ---- geometry ----
  double GetLeft() const { return left_; }
  double GetTop() const { return top_; }
  double GetWidth() const { return width_; }
  double GetHeight() const { return height_; }
  virtual void SetLeft(double Value);
  virtual void SetTop(double Value);
  virtual void SetWidth(double Value);
  virtual void SetHeight(double Value);
  void SetBounds(double ALeft, double ATop, double AWidth, double AHeight);
  double GetAbsLeft() const;
  double GetAbsTop() const;
  // Places the printable children (those whose IsAlignable answers true) by their Align value.
  virtual void AlignChildren();

  // ---- appearance ----
  TFont* GetFont() const { return font_; }
  // Copies Value into the own font; ParentFont is off afterwards.
  virtual void SetFont(TFont* Value);
  bool IsParentFont() const { return parentFont_; }
  virtual void SetParentFont(bool Value);
  bool IsVisible() const { return visible_; }
  virtual void SetVisible(bool Value) { visible_ = Value; }
  Integer GetGroupIndex() const { return groupIndex_; }
  void SetGroupIndex(Integer Value) { groupIndex_ = Value; }
  TqelRestrictions GetRestrictions() const { return restrictions_; }
  void SetRestrictions(TqelRestrictions Value) { restrictions_ = Value; }
  Integer GetComponentFlags() const { return componentFlags_; }
  void SetComponentFlags(Integer Value) { componentFlags_ = Value; }
  virtual String GetDescription();

  // ---- names ----
  // A change of letter case only is ignored. In a report, a name another object has raises
  // "prDupl" and an inherited object cannot be renamed.
  void SetName(const String& Value) override;
  // BaseName + the first free number among the names of the report's objects.
  void CreateUniqueName();
  // The class name without "Tqel" and "View" ("Memo" for TqelMemoView).
  virtual String GetBaseName() const;

  // ---- state ----
  bool IsDesigning() const { return designing_; }
  void SetDesigning(bool Value) { designing_ = Value; }
  bool IsLoading() const;
  void SetLoading(bool Value) { loading_ = Value; }
  bool IsWriting() const { return writing_; }
  void SetWriting(bool Value) { writing_ = Value; }
  bool IsAncestor() const;
  void SetAncestor(bool Value) { ancestor_ = Value; }
  TqelComponent* GetSourceObject() const { return sourceObject_; }
  void SetSourceObject(TqelComponent* Value) { sourceObject_ = Value; }
  const String& GetPreparedAlias() const { return preparedAlias_; }
  void SetPreparedAlias(const String& Value) { preparedAlias_ = Value; }

  // ---- copying and storage ----
  // Copies Source's properties (not its children) through report XML; this object's own
  // children are freed.
  void Assign(TPersistent* Source) override;
  // Makes this object a copy of Source with all its descendants.
  void AssignAll(TqelComponent* Source);
  // Clears the object and reads it with its children from report XML; reading problems go to
  // the report's Errors.
  virtual void LoadFromStream(TStream* Stream);
  virtual void SaveToStream(TStream* Stream, bool SaveChildren = true, bool SaveDefaultValues = false);
  // Called for every object when the report script is prepared.
  virtual void PrepareForRun() {}

  // ---- differences stored by prepared pages ----
  // The attributes in which this object differs from Reference: " l=", " t=", " w=", " h=",
  // " Visible=", the font, " ParentFont=", " Tag=".
  virtual String DiffText(TqelComponent* Reference);
  // The font properties that differ, each as Prefix + "Font.<name>=" + quoted value.
  static String DiffFont(TFont* Font, TFont* ReferenceFont, std::string_view Prefix);
  // The object's full attribute text as the serializer writes it, then its DiffText.
  String FullDiffText(TqelComponent* Reference);

  // The platform's child enumeration: the Objects.
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  TComponent* GetChildOwner() override { return this; }
  TComponent* GetParentComponent() override { return parent_; }
  bool HasParent() override { return parent_ != nullptr; }
  void SetParentComponent(TComponent* Value) override;

protected:
  void BeforeDestruction() override;
  // The own font changed: ParentFont is off, and the children that inherit get the font.
  virtual void FontChanged(TObject* Sender);
  // A band always stores its top in its differences.
  virtual bool IsTopAlwaysDiffed() const { return false; }
  // A text object that sizes itself stores no width in its differences.
  virtual bool IsWidthDiffed() const { return true; }
  // What the designer's alternate constructor passes as its creation flag.
  virtual void DesignCreated(Integer Flags) {}
  // Positions inside a dialog page are its form's: AbsLeft and AbsTop stop there.
  virtual bool IsPositionOrigin() const { return false; }
  // The children AlignChildren places (printable objects), and their Align value.
  virtual bool IsAlignable() const { return false; }
  virtual TqelAlign GetAlign() const { return baNone; }

private:
  void Detach();
  void FreeChildren();
  bool IsSelfOrAncestorOf(const TqelComponent* Other) const;
  void CollectAll(std::vector<TqelComponent*>& List) const;

  TFont* font_;
  std::vector<TqelComponent*> objects_;
  uint64_t objectsChanges_ = 0;
  std::vector<TqelComponent*> allObjects_;
  std::unique_ptr<TList> objectsList_, allObjectsList_;
  TqelComponent* parent_ = nullptr;
  mutable TqelReport* report_ = nullptr;
  mutable uint64_t reportAt_ = 0;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool parentFont_ = true;
  Integer groupIndex_ = 0;
  bool designing_ = false;
  bool loading_ = false;
  bool writing_ = false;
  TqelRestrictions restrictions_;
  bool visible_ = true;
  bool ancestor_ = false;
  Integer componentFlags_ = cfShownInPrepared;
  TqelComponent* sourceObject_ = nullptr;
  String preparedAlias_;
};

// Base of everything placed on a page or band.
class TqelReportComponent : public TqelComponent {
  VCL_DECLARE_CLASS(TqelReportComponent, TqelComponent)
public:
  explicit TqelReportComponent(TComponent* AOwner) : TqelComponent(AOwner) {}
  static void DescribePublished(TPublishedInfo& P);

  const String& GetComponentDescription() const { return description_; }
  void SetComponentDescription(const String& Value) { description_ = Value; }
  virtual void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) {}
  // SavedRect := the bounds; RestoreState puts them back.
  virtual void SaveState();
  virtual void RestoreState();
  virtual void FetchData() {}
  // The script procedure the object runs before, or after, every copy it prints ("" for none),
  // asked for every copy: bands and views hold theirs, any other class is asked through its
  // published property, the answer held by the object until it is asked again.
  virtual const String& GetPrintEvent(bool After);
  virtual String GetComponentText() { return String(); }
  // AbsLeft, AbsTop, AbsLeft + Width, AbsTop + Height.
  virtual TRect GetRealBounds();
  std::vector<TqelComponent*>& GetShiftChildren() { return shiftChildren_; }
  // An object the engine moved from a horizontal band into a vertical band, where it is one of
  // the cells the horizontal band shows in every column: that horizontal band (never stored).
  TqelBand* GetCellSourceBand() const { return cellSourceBand_; }
  void SetCellSourceBand(TqelBand* Value) { cellSourceBand_ = Value; }

private:
  String description_;
  String printEvent_;
  TqelBand* cellSourceBand_ = nullptr;
  double savedLeft_ = 0, savedTop_ = 0, savedWidth_ = 0, savedHeight_ = 0;
  std::vector<TqelComponent*> shiftChildren_;
};

// A non-visual component (datasets, databases): not shown in prepared pages, 28 x 28 in design.
class TqelDialogComponent : public TqelReportComponent {
  VCL_DECLARE_CLASS(TqelDialogComponent, TqelReportComponent)
public:
  explicit TqelDialogComponent(TComponent* AOwner);

protected:
  // "pLeft" and "pTop" in form descriptions, for a component that belongs to a report.
  void DefineProperties(TFiler* Filer) override;
};

// A report object that wraps one platform control (made by a concrete subclass); its geometry,
// visibility and font are pushed to the control.
class TqelDialogControl : public TqelReportComponent {
  VCL_DECLARE_CLASS(TqelDialogControl, TqelReportComponent)
public:
  explicit TqelDialogControl(TComponent* AOwner);
  ~TqelDialogControl() override;
  static void DescribePublished(TPublishedInfo& P);

  TControl* GetControl() const { return control_; }
  void SetLeft(double Value) override;
  void SetTop(double Value) override;
  void SetWidth(double Value) override;
  void SetHeight(double Value) override;
  void SetVisible(bool Value) override;
  void SetParentFont(bool Value) override;
  void SetParent(TqelComponent* Value) override;
  void SetName(const String& Value) override;
  // The class name without "Tqel" and "Control".
  String GetBaseName() const override;
  bool IsEnabled() const;
  void SetEnabled(bool Value);
  String GetHint() const;
  void SetHint(const String& Value);

protected:
  // Takes ownership of the control a subclass makes.
  void SetControl(TControl* Value);
  void FontChanged(TObject* Sender) override;

private:
  TControl* control_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Report datasets: every source of rows a report reads. Texts name a dataset by its UserName
// ("qelDBDataset1"."零件图号"). All datasets of the process are listed, under a lock, so that
// designs resolve dataset names (FindDataSet).

enum TqelRangeBegin { rbFirst, rbCurrent };
VCL_ENUM_TYPEINFO(TqelRangeBegin, "rbFirst", "rbCurrent")
enum TqelRangeEnd { reLast, reCurrent, reCount };
VCL_ENUM_TYPEINFO(TqelRangeEnd, "reLast", "reCurrent", "reCount")
enum TqelFieldType { fftNumeric, fftString, fftBoolean };
VCL_ENUM_TYPEINFO(TqelFieldType, "fftNumeric", "fftString", "fftBoolean")

using TqelCheckEOFEvent = TEvent<void(TObject* Sender, bool& Eof)>;
using TqelGetValueEvent = TEvent<void(const String& VarName, Variant& Value)>;

class TqelDataSet : public TqelDialogComponent {
  VCL_DECLARE_CLASS(TqelDataSet, TqelDialogComponent)
public:
  explicit TqelDataSet(TComponent* AOwner);
  ~TqelDataSet() override;
  static void DescribePublished(TPublishedInfo& P);

  virtual WideString DisplayText(const String& Index);
  virtual Integer DisplayWidth(const String& Index);
  virtual TqelFieldType FieldType(const String& Index);
  virtual Variant Value(const String& Index);
  virtual void Initialize() {}
  virtual void Finalize() {}
  virtual void Open();
  virtual void Close();
  virtual void First();
  virtual void Next();
  virtual void Prior();
  virtual bool Eof();
  virtual Integer FieldsCount();
  virtual bool IsBlobField(const String& Index);
  virtual Integer RecordCount();
  virtual void AssignBlobTo(const String& Index, TObject* Target) {}
  virtual void GetFieldList(TStrings* List);
  // Whether GetFieldList names the field, ignoring case.
  bool HasField(const String& Name);

  const String& GetUserName() const { return userName_; }
  // A name that is blank raises "prInvProp"; the name is kept as given.
  virtual void SetUserName(const String& Value);
  // The user name follows the component name until it is set otherwise.
  void SetName(const String& Value) override;

  bool IsCloseDataSource() const { return closeDataSource_; }
  void SetCloseDataSource(bool Value) { closeDataSource_ = Value; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool Value) { enabled_ = Value; }
  bool IsOpenDataSource() const { return openDataSource_; }
  void SetOpenDataSource(bool Value) { openDataSource_ = Value; }
  TqelRangeBegin GetRangeBegin() const { return rangeBegin_; }
  void SetRangeBegin(TqelRangeBegin Value) { rangeBegin_ = Value; }
  TqelRangeEnd GetRangeEnd() const { return rangeEnd_; }
  void SetRangeEnd(TqelRangeEnd Value) { rangeEnd_ = Value; }
  Integer GetRangeEndCount() const { return rangeEndCount_; }
  void SetRangeEndCount(Integer Value) { rangeEndCount_ = Value; }
  TqelReport* GetReportRef() const { return reportRef_; }
  void SetReportRef(TqelReport* Value) { reportRef_ = Value; }
  Integer GetRecNo() const { return recNo_; }
  bool IsOpened() const { return opened_; }

  const TqelCheckEOFEvent& GetOnCheckEOF() const { return onCheckEOF_; }
  void SetOnCheckEOF(const TqelCheckEOFEvent& Value) { onCheckEOF_ = Value; }
  const TNotifyEvent& GetOnFirst() const { return onFirst_; }
  void SetOnFirst(const TNotifyEvent& Value) { onFirst_ = Value; }
  const TNotifyEvent& GetOnNext() const { return onNext_; }
  void SetOnNext(const TNotifyEvent& Value) { onNext_ = Value; }
  const TNotifyEvent& GetOnPrior() const { return onPrior_; }
  void SetOnPrior(const TNotifyEvent& Value) { onPrior_ = Value; }
  const TNotifyEvent& GetOnOpen() const { return onOpen_; }
  void SetOnOpen(const TNotifyEvent& Value) { onOpen_ = Value; }
  const TNotifyEvent& GetOnClose() const { return onClose_; }
  void SetOnClose(const TNotifyEvent& Value) { onClose_ = Value; }

protected:
  void SetOpened(bool Value) { opened_ = Value; }
  // Adds a line to the errors of the report that runs the dataset.
  void ReportError(const String& Text);

private:
  bool closeDataSource_ = false;
  bool enabled_ = true;
  bool openDataSource_ = true;
  bool rangeEndReached_ = false;
  TqelRangeBegin rangeBegin_ = rbFirst;
  TqelRangeEnd rangeEnd_ = reLast;
  Integer rangeEndCount_ = 0;
  TqelReport* reportRef_ = nullptr;
  String userName_;
  bool opened_ = false;
  Integer recNo_ = 0;
  TqelCheckEOFEvent onCheckEOF_;
  TNotifyEvent onFirst_, onNext_, onPrior_, onOpen_, onClose_;
};

// Values from an event.
class TqelUserDataSet : public TqelDataSet {
  VCL_DECLARE_CLASS(TqelUserDataSet, TqelDataSet)
public:
  explicit TqelUserDataSet(TComponent* AOwner);
  ~TqelUserDataSet() override;
  static void DescribePublished(TPublishedInfo& P);
  TStrings* GetFields() const { return fields_; }
  void SetFields(TStrings* Value) { fields_->Assign(Value); }
  void GetFieldList(TStrings* List) override;
  Integer FieldsCount() override { return fields_->GetCount(); }
  Variant Value(const String& Index) override;
  WideString DisplayText(const String& Index) override;

  const TqelGetValueEvent& GetOnGetValue() const { return onGetValue_; }
  void SetOnGetValue(const TqelGetValueEvent& Value) { onGetValue_ = Value; }

private:
  TStringList* fields_;
  TqelGetValueEvent onGetValue_;
};

// A dataset whose fields may be renamed: FieldAliases lines "field=alias"; a field name written
// "-field" hides the field.
class TqelCustomDBDataSet : public TqelDataSet {
  VCL_DECLARE_CLASS(TqelCustomDBDataSet, TqelDataSet)
public:
  explicit TqelCustomDBDataSet(TComponent* AOwner);
  ~TqelCustomDBDataSet() override;
  static void DescribePublished(TPublishedInfo& P);
  TStrings* GetFieldAliases() const { return fieldAliases_; }
  void SetFieldAliases(TStrings* Value) { fieldAliases_->Assign(Value); }
  // The field an alias stands for (the alias itself when no line names it).
  String ConvertAlias(const String& Alias) const;
  Integer FieldsCount() override;

protected:
  // Alias -> platform field, sorted, ignoring case; filled when the platform dataset opens.
  TStringList* GetFieldMap() const { return fieldMap_; }

private:
  TStringList* fieldAliases_;
  TStringList* fieldMap_;
};

// Rows of a platform dataset (the application's queries).
class TqelDBDataset : public TqelCustomDBDataSet, private TDataSetListener {
  VCL_DECLARE_CLASS(TqelDBDataset, TqelCustomDBDataSet)
public:
  explicit TqelDBDataset(TComponent* AOwner);
  ~TqelDBDataset() override;
  static void DescribePublished(TPublishedInfo& P);

  TDataSet* GetDataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* Value);
  TDataSource* GetDataSource() const { return dataSource_; }
  void SetDataSource(TDataSource* Value);

  // Listens to the platform dataset's opening and closing beside its handlers, which stay the
  // application's; "DataSet %s is not connected to data" without one. Finalize stops listening,
  // returns to the record the range started from and closes the dataset when CloseDataSource
  // asks.
  void Initialize() override;
  void Finalize() override;
  void Open() override;
  void Close() override;
  void First() override;
  void Next() override;
  void Prior() override;
  bool Eof() override;
  Variant Value(const String& Index) override;
  WideString DisplayText(const String& Index) override;
  Integer DisplayWidth(const String& Index) override;
  TqelFieldType FieldType(const String& Index) override;
  bool IsBlobField(const String& Index) override;
  Integer RecordCount() override;
  void AssignBlobTo(const String& Index, TObject* Target) override;
  void GetFieldList(TStrings* List) override;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void BeforeDestruction() override;

private:
  void UpdateEffectiveDataSet();
  void FillFieldMap();
  void DataSetNotify(TDataSet* DataSet, TDataSetNotifyKind Kind) override;
  void Unhook();
  TField* MappedField(const String& Index, bool& Mapped) const;
  String NotFoundText(const String& Index) const;

  TDataSet* dataSet_ = nullptr;
  TDataSource* dataSource_ = nullptr;
  TDataSet* effective_ = nullptr;
  TDataSet* hooked_ = nullptr;
  TBookmark bookmark_;
  bool hasBookmark_ = false;
  bool pastRangeEnd_ = false;
};

// A database component of a report; the system defines no concrete one.
class TqelCustomDatabase : public TqelDialogComponent {
  VCL_DECLARE_CLASS(TqelCustomDatabase, TqelDialogComponent)
public:
  using TqelDialogComponent::TqelDialogComponent;
  virtual void SetConnected(bool Value) {}
  virtual bool GetConnected() { return false; }
  virtual void SetDatabaseName(const String& Value) {}
  virtual String GetDatabaseName() { return String(); }
  virtual void SetLoginPrompt(bool Value) {}
  virtual bool GetLoginPrompt() { return false; }
  virtual void SetLogin(const String& Login, const String& Password) {}
  virtual void FromString(const String& Connection) {}
  virtual String ToString() { return String(); }
};

// The dataset of that user name among the process's datasets (ignoring case): when Requester is
// a report, one it owns or one its owner (its form) owns first; otherwise the first made, where a
// dataset another report owns is not taken when Requester is a report. Current when none
// matches or Requester is nullptr; nullptr for an empty name.
TqelDataSet* FindDataSet(TqelDataSet* Current, const String& Name, TComponent* Requester);

// ---------------------------------------------------------------------------------------------
// Variables: named values of a report (its Variables) or of the process (qelGlobalVariables).
// Names need not be unique; lookups take the first match, ignoring case.

class TqelVariable : public TCollectionItem {
  VCL_DECLARE_CLASS(TqelVariable, TCollectionItem)
public:
  explicit TqelVariable(TCollection* Collection);
  static void DescribePublished(TPublishedInfo& P);
  // Copies Name and Value from another variable; any other source is ignored.
  void Assign(TPersistent* Source) override;
  const String& GetName() const { return name_; }
  void SetName(const String& Value) { name_ = Value; }
  const Variant& GetValue() const { return value_; }
  void SetValue(const Variant& Value) { value_ = Value; }

private:
  String name_;
  Variant value_;
};

class TqelVariables : public TCollection {
  VCL_DECLARE_CLASS(TqelVariables, TCollection)
public:
  TqelVariables() : TCollection(TqelVariable::StaticClass()) {}
  TqelVariable* Add() { return static_cast<TqelVariable*>(TCollection::Add()); }
  TqelVariable* GetItems(Integer Index) const { return static_cast<TqelVariable*>(GetItem(Index)); }
  Integer IndexOf(const String& Name) const;
  // The first variable's value, Null when there is none.
  Variant GetVariable(const String& Name) const;
  // Replaces the first variable's value, or appends a variable of that name.
  void SetVariable(const String& Name, const Variant& Value);
};

// Variables addressed by any key, through the key's text (1 and "1" are one entry).
class TqelArray : public TCollection {
  VCL_DECLARE_CLASS(TqelArray, TCollection)
public:
  TqelArray() : TCollection(TqelVariable::StaticClass()) {}
  Integer IndexOf(const Variant& Key) const;
  Variant GetVariable(const Variant& Key) const;
  void SetVariable(const Variant& Key, const Variant& Value);
};

// The process-wide variables every report script sees.
TqelVariables* qelGlobalVariables();

// The object model's unit: registers the report classes that stored reports and forms name, and
// keeps the process's report datasets, global variables and load lock, and the engine factories
// and password prompt that other units install.
extern TUnit qelClassUnit;

// ---------------------------------------------------------------------------------------------
// Options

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

// ---------------------------------------------------------------------------------------------
// The report's dataset list and styles.

class TqelDataSet;

class TqelDataSetItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TqelDataSetItem, TCollectionItem)
public:
  explicit TqelDataSetItem(TCollection* Collection) : TCollectionItem(Collection) {}
  static void DescribePublished(TPublishedInfo& P);
  TqelDataSet* GetDataSet() const { return dataSet_; }
  // Stores the dataset and takes its UserName as the name.
  void SetDataSet(TqelDataSet* Value);
  // The dataset's UserName while one is set, else the name stored.
  String GetDataSetName() const;
  // Stores the name and looks the dataset up among the process's (a name that matches none
  // keeps the dataset).
  void SetDataSetName(const String& Value);

private:
  TqelDataSet* dataSet_ = nullptr;
  String dataSetName_;
};

class TqelReportDataSets : public TCollection {
  VCL_DECLARE_CLASS(TqelReportDataSets, TCollection)
public:
  explicit TqelReportDataSets(TqelReport* Report);
  TqelReport* GetReport() const { return report_; }
  TqelDataSetItem* GetItems(Integer Index) const { return static_cast<TqelDataSetItem*>(GetItem(Index)); }
  TqelDataSetItem* Add() { return static_cast<TqelDataSetItem*>(TCollection::Add()); }
  // Each dataset gets the report and its Initialize when a run starts, its Finalize at the end.
  void Initialize();
  void Finalize();
  // The first item with that dataset object, or whose dataset's UserName is Name (ignoring case).
  TqelDataSetItem* FindItem(TqelDataSet* DataSet) const;
  TqelDataSetItem* Find(const String& Name) const;

protected:
  // Items added, taken out or moved change which dataset a name finds.
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
  void Update(TCollectionItem* Item) override;

private:
  TqelReport* report_;
};

class TqelFrame;

class TqelStyleItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TqelStyleItem, TCollectionItem)
public:
  explicit TqelStyleItem(TCollection* Collection);
  ~TqelStyleItem() override;
  static void DescribePublished(TPublishedInfo& P);
  // Name (without the duplicate check), Color, Font and Frame of another style.
  void Assign(TPersistent* Source) override;
  const String& GetName() const { return name_; }
  // "Duplicate name" when another style of the list has it (ignoring case).
  void SetName(const String& Value);
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  TFont* GetFont() const { return font_; }
  void SetFont(TFont* Value) { font_->Assign(Value); }
  TqelFrame* GetFrame() const { return frame_.get(); }
  void SetFrame(TqelFrame* Value);

private:
  String name_;
  TColor color_;
  TFont* font_;
  std::unique_ptr<TqelFrame> frame_;
};

class TqelStyles : public TCollection {
  VCL_DECLARE_CLASS(TqelStyles, TCollection)
public:
  explicit TqelStyles(TqelReport* Report) : TCollection(TqelStyleItem::StaticClass()), report_(Report) {}
  TqelStyleItem* Add() { return static_cast<TqelStyleItem*>(TCollection::Add()); }
  TqelStyleItem* GetItems(Integer Index) const { return static_cast<TqelStyleItem*>(GetItem(Index)); }
  TqelStyleItem* Find(const String& Name) const;
  TqelReport* GetReport() const { return report_; }

private:
  TqelReport* report_;
};

// A report object's dataset kept with its name: the name is the dataset's UserName while one is
// set; a name given alone is looked up among the process's datasets. The holder hears when the
// dataset goes and passes it to Removed.
class TqelDataSetRef {
public:
  TqelDataSet* Get() const { return dataSet_; }
  void Set(TqelComponent* Holder, TqelDataSet* Value);
  String GetName() const;
  // A dataset another report owns is not taken.
  void SetName(TqelComponent* Holder, const String& Value);
  // A dataset that goes away is forgotten; its name stays.
  void Removed(TComponent* Component);

private:
  TqelDataSet* dataSet_ = nullptr;
  String name_;
};

// ---------------------------------------------------------------------------------------------
// Bands: the strips of a report page that the engine repeats and places; the class alone decides
// a band's role. A band holds printable objects as its children.

// A script event property: the name of a procedure of the report script ("" for none).
using TqelNotifyEvent = String;

class TqelBand;
class TqelChild;

class TqelBand : public TqelReportComponent {
  VCL_DECLARE_CLASS(TqelBand, TqelReportComponent)
public:
  explicit TqelBand(TComponent* AOwner);
  ~TqelBand() override;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  // The position of the band's class in the engine's table of 18 band kinds (0 for a kind the
  // table does not hold, such as a plain data band).
  Integer KindIndex() const;

  // On a dot-matrix page, Left snaps to whole characters (9.6 pixels), Top and Height to whole
  // lines (17 pixels), ties to even.
  void SetLeft(double Value) override;
  void SetTop(double Value) override;
  void SetHeight(double Value) override;

  // The band printed after this one. A chain that leads back to this band raises "Circular
  // child reference is not allowed" and changes nothing.
  TqelChild* GetChild() const { return child_; }
  void SetChild(TqelChild* Value);
  bool IsAllowSplit() const { return allowSplit_; }
  void SetAllowSplit(bool Value) { allowSplit_ = Value; }
  bool IsKeepChild() const { return keepChild_; }
  void SetKeepChild(bool Value) { keepChild_ = Value; }
  const String& GetOutlineText() const { return outlineText_; }
  void SetOutlineText(const String& Value) { outlineText_ = Value; }
  bool IsPrintChildIfInvisible() const { return printChildIfInvisible_; }
  void SetPrintChildIfInvisible(bool Value) { printChildIfInvisible_ = Value; }
  bool IsStartNewPage() const { return startNewPage_; }
  void SetStartNewPage(bool Value) { startNewPage_ = Value; }
  bool IsStretched() const { return stretched_; }
  void SetStretched(bool Value) { stretched_ = Value; }
  bool IsVertical() const { return vertical_; }
  void SetVertical(bool Value) { vertical_ = Value; }
  const TqelNotifyEvent& GetOnAfterCalcHeight() const { return onAfterCalcHeight_; }
  void SetOnAfterCalcHeight(const TqelNotifyEvent& Value) { onAfterCalcHeight_ = Value; }
  const TqelNotifyEvent& GetOnAfterPrint() const { return onAfterPrint_; }
  void SetOnAfterPrint(const TqelNotifyEvent& Value) { onAfterPrint_ = Value; }
  const TqelNotifyEvent& GetOnBeforePrint() const { return onBeforePrint_; }
  void SetOnBeforePrint(const TqelNotifyEvent& Value) { onBeforePrint_ = Value; }
  const String& GetPrintEvent(bool After) override { return After ? onAfterPrint_ : onBeforePrint_; }

  // What the engine keeps in a band while it runs (never stored).
  // Set while the engine moves the band, which did not fit, to the next column or page: the
  // scripts that run meanwhile (a page footer's, the next page header's) can tell.
  bool IsOverflow() const { return overflow_; }
  void SetOverflow(bool Value) { overflow_ = Value; }
  TList* GetSubBands() const { return subBands_.get(); }
  // The subreports among Objects, visible or not, in their order: looked for again only after
  // Objects changed, so that the rows of a band without any ask nothing.
  const std::vector<TqelSubreport*>& GetSubreports();
  // The group header or data band's header and footer, and a data band's first group header.
  TqelBand* GetHeaderBand() const { return headerBand_; }
  void SetHeaderBand(TqelBand* Value) { headerBand_ = Value; }
  TqelBand* GetFooterBand() const { return footerBand_; }
  void SetFooterBand(TqelBand* Value) { footerBand_ = Value; }
  TqelBand* GetFirstGroup() const { return firstGroup_; }
  void SetFirstGroup(TqelBand* Value) { firstGroup_ = Value; }
  // The row's number within its group, and within the whole run.
  Integer GetRowNo() const { return rowNo_; }
  void SetRowNo(Integer Value) { rowNo_ = Value; }
  Integer GetRowNoTotal() const { return rowNoTotal_; }
  void SetRowNoTotal(Integer Value) { rowNoTotal_ = Value; }
  // How many objects the band had before the engine added any for a row (-1: not counted yet).
  Integer GetSavedObjectCount() const { return savedObjectCount_; }
  void SetSavedObjectCount(Integer Value) { savedObjectCount_ = Value; }
  // Whether cells of vertical bands are laid out in the band.
  bool IsHoldingVerticalCells() const { return holdingVerticalCells_; }
  void SetHoldingVerticalCells(bool Value) { holdingVerticalCells_ = Value; }
  // The height the band took when it was last printed (stretched bands).
  double GetPrintedHeight() const { return printedHeight_; }
  void SetPrintedHeight(double Value) { printedHeight_ = Value; }
  // Set while a copy of the band is laid out without its texts read: nothing of its objects
  // changes, so nothing is saved or given back.
  bool IsLaidOutUnread() const { return laidOutUnread_; }
  void SetLaidOutUnread(bool Value) { laidOutUnread_ = Value; }

protected:
  bool IsTopAlwaysDiffed() const override { return true; }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Value snapped to the dot-matrix grid Unit when the band lies on a dot-matrix page.
  double Snapped(double Value, double Unit) const;

private:
  std::unique_ptr<TList> subBands_;
  TqelBand* headerBand_ = nullptr;
  TqelBand* footerBand_ = nullptr;
  TqelBand* firstGroup_ = nullptr;
  Integer rowNo_ = 0;
  Integer rowNoTotal_ = 0;
  Integer savedObjectCount_ = -1;
  bool holdingVerticalCells_ = false;
  double printedHeight_ = 0;
  bool laidOutUnread_ = false;
  TqelChild* child_ = nullptr;
  bool allowSplit_ = false;
  bool keepChild_ = false;
  String outlineText_;
  bool printChildIfInvisible_ = false;
  bool startNewPage_ = false;
  bool stretched_ = false;
  bool vertical_ = false;
  bool overflow_ = false;
  TqelNotifyEvent onAfterCalcHeight_, onAfterPrint_, onBeforePrint_;
  std::vector<TqelSubreport*> subreports_;
  std::optional<uint64_t> subreportsAt_;
};

// A band repeated for every row of its dataset, or RowCount times without one.
class TqelDataBand : public TqelBand {
  VCL_DECLARE_CLASS(TqelDataBand, TqelBand)
public:
  explicit TqelDataBand(TComponent* AOwner);
  ~TqelDataBand() override;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  Integer GetColumns() const { return columns_; }
  void SetColumns(Integer Value) { columns_ = Value; }
  double GetColumnWidth() const { return columnWidth_; }
  void SetColumnWidth(double Value) { columnWidth_ = Value; }
  double GetColumnGap() const { return columnGap_; }
  void SetColumnGap(double Value) { columnGap_ = Value; }
  TqelDataSet* GetDataSet() const { return dataSet_.Get(); }
  void SetDataSet(TqelDataSet* Value) { dataSet_.Set(this, Value); }
  String GetDataSetName() const { return dataSet_.GetName(); }
  void SetDataSetName(const String& Value) { dataSet_.SetName(this, Value); }
  bool IsFooterAfterEach() const { return footerAfterEach_; }
  void SetFooterAfterEach(bool Value) { footerAfterEach_ = Value; }
  bool IsKeepFooter() const { return keepFooter_; }
  void SetKeepFooter(bool Value) { keepFooter_ = Value; }
  bool IsKeepHeader() const { return keepHeader_; }
  void SetKeepHeader(bool Value) { keepHeader_ = Value; }
  bool IsKeepTogether() const { return keepTogether_; }
  void SetKeepTogether(bool Value) { keepTogether_ = Value; }
  bool IsPrintIfDetailEmpty() const { return printIfDetailEmpty_; }
  void SetPrintIfDetailEmpty(bool Value) { printIfDetailEmpty_ = Value; }
  Integer GetRowCount() const { return rowCount_; }
  // Also the number of rows the band's own row-count dataset yields.
  void SetRowCount(Integer Value);
  const TqelNotifyEvent& GetOnMasterDetail() const { return onMasterDetail_; }
  void SetOnMasterDetail(const TqelNotifyEvent& Value) { onMasterDetail_ = Value; }

  // The dataset the engine runs the band over when it has no DataSet and a positive RowCount.
  TqelUserDataSet* GetRowCountDataSet() const { return rowCountDataSet_; }
  Integer CurColumnNo = 0;
  double ColumnsMaxY = 0;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  Integer columns_ = 0;
  double columnWidth_ = 0, columnGap_ = 0;
  TqelDataSetRef dataSet_;
  bool footerAfterEach_ = false;
  bool keepFooter_ = false;
  bool keepHeader_ = false;
  bool keepTogether_ = false;
  bool printIfDetailEmpty_ = false;
  Integer rowCount_ = 0;
  TqelNotifyEvent onMasterDetail_;
  TqelUserDataSet* rowCountDataSet_;
};

// Band kinds that add nothing but their role; those of the second group publish more of the
// fields every band has.
#define QEL_BAND_CLASS(Name, Parent) \
  class Name : public Parent {       \
    VCL_DECLARE_CLASS(Name, Parent)  \
  public:                            \
    using Parent::Parent;            \
  };
#define QEL_PUBLISHING_BAND_CLASS(Name, Parent)       \
  class Name : public Parent {                        \
    VCL_DECLARE_CLASS(Name, Parent)                   \
  public:                                             \
    using Parent::Parent;                             \
    static void DescribePublished(TPublishedInfo& P); \
  };

QEL_BAND_CLASS(TqelMasterData, TqelDataBand)
QEL_BAND_CLASS(TqelDetailData, TqelDataBand)
QEL_BAND_CLASS(TqelSubdetailData, TqelDataBand)
QEL_BAND_CLASS(TqelDataBand4, TqelDataBand)
QEL_BAND_CLASS(TqelDataBand5, TqelDataBand)
QEL_BAND_CLASS(TqelDataBand6, TqelDataBand)
QEL_BAND_CLASS(TqelColumnFooter, TqelBand)
// The engine's invisible carrier of objects placed directly on a page; never placed itself.
QEL_BAND_CLASS(TqelNullBand, TqelBand)
QEL_PUBLISHING_BAND_CLASS(TqelFooter, TqelBand)
QEL_PUBLISHING_BAND_CLASS(TqelColumnHeader, TqelBand)
QEL_PUBLISHING_BAND_CLASS(TqelReportTitle, TqelBand)
QEL_PUBLISHING_BAND_CLASS(TqelReportSummary, TqelBand)
QEL_PUBLISHING_BAND_CLASS(TqelChild, TqelBand)
#undef QEL_BAND_CLASS
#undef QEL_PUBLISHING_BAND_CLASS

class TqelHeader : public TqelBand {
  VCL_DECLARE_CLASS(TqelHeader, TqelBand)
public:
  using TqelBand::TqelBand;
  static void DescribePublished(TPublishedInfo& P);
  bool IsReprintOnNewPage() const { return reprintOnNewPage_; }
  void SetReprintOnNewPage(bool Value) { reprintOnNewPage_ = Value; }

private:
  bool reprintOnNewPage_ = false;
};

class TqelPageHeader : public TqelBand {
  VCL_DECLARE_CLASS(TqelPageHeader, TqelBand)
public:
  using TqelBand::TqelBand;
  static void DescribePublished(TPublishedInfo& P);
  bool IsPrintOnFirstPage() const { return printOnFirstPage_; }
  void SetPrintOnFirstPage(bool Value) { printOnFirstPage_ = Value; }

private:
  bool printOnFirstPage_ = true;
};

class TqelPageFooter : public TqelBand {
  VCL_DECLARE_CLASS(TqelPageFooter, TqelBand)
public:
  using TqelBand::TqelBand;
  static void DescribePublished(TPublishedInfo& P);
  bool IsPrintOnFirstPage() const { return printOnFirstPage_; }
  void SetPrintOnFirstPage(bool Value) { printOnFirstPage_ = Value; }
  bool IsPrintOnLastPage() const { return printOnLastPage_; }
  void SetPrintOnLastPage(bool Value) { printOnLastPage_ = Value; }

private:
  bool printOnFirstPage_ = true;
  bool printOnLastPage_ = true;
};

class TqelGroupHeader : public TqelBand {
  VCL_DECLARE_CLASS(TqelGroupHeader, TqelBand)
public:
  using TqelBand::TqelBand;
  static void DescribePublished(TPublishedInfo& P);
  // With DrillDown, the group's number travels as the Tag of its copy in the prepared pages.
  String DiffText(TqelComponent* Reference) override;

  const String& GetCondition() const { return condition_; }
  void SetCondition(const String& Value) { condition_ = Value; }
  bool IsDrillDown() const { return drillDown_; }
  void SetDrillDown(bool Value) { drillDown_ = Value; }
  bool IsExpandDrillDown() const { return expandDrillDown_; }
  void SetExpandDrillDown(bool Value) { expandDrillDown_ = Value; }
  bool IsKeepTogether() const { return keepTogether_; }
  void SetKeepTogether(bool Value) { keepTogether_ = Value; }
  bool IsReprintOnNewPage() const { return reprintOnNewPage_; }
  void SetReprintOnNewPage(bool Value) { reprintOnNewPage_ = Value; }
  bool IsResetPageNumbers() const { return resetPageNumbers_; }
  void SetResetPageNumbers(bool Value) { resetPageNumbers_ = Value; }
  bool IsShowFooterIfDrillDown() const { return showFooterIfDrillDown_; }
  void SetShowFooterIfDrillDown(bool Value) { showFooterIfDrillDown_ = Value; }
  // The condition's value for the group being printed (run time).
  Variant ConditionValue;

private:
  String condition_;
  bool drillDown_ = false;
  bool expandDrillDown_ = false;
  bool keepTogether_ = false;
  bool reprintOnNewPage_ = false;
  bool resetPageNumbers_ = false;
  bool showFooterIfDrillDown_ = false;
};

class TqelGroupFooter : public TqelBand {
  VCL_DECLARE_CLASS(TqelGroupFooter, TqelBand)
public:
  using TqelBand::TqelBand;
  static void DescribePublished(TPublishedInfo& P);
  bool IsHideIfSingleDataRecord() const { return hideIfSingleDataRecord_; }
  void SetHideIfSingleDataRecord(bool Value) { hideIfSingleDataRecord_ = Value; }

private:
  bool hideIfSingleDataRecord_ = false;
};

class TqelOverlay : public TqelBand {
  VCL_DECLARE_CLASS(TqelOverlay, TqelBand)
public:
  using TqelBand::TqelBand;
  static void DescribePublished(TPublishedInfo& P);
  bool IsPrintOnTop() const { return printOnTop_; }
  void SetPrintOnTop(bool Value) { printOnTop_ = Value; }

private:
  bool printOnTop_ = false;
};

// ---------------------------------------------------------------------------------------------
// Pages: the report's children. A report page is printed with its paper, margins and columns; the
// data page holds the non-visual data components.

enum TqelDuplexMode { dmNone, dmVertical, dmHorizontal, dmSimplex };
VCL_ENUM_TYPEINFO(TqelDuplexMode, "dmNone", "dmVertical", "dmHorizontal", "dmSimplex")

// Millimetres to report pixels.
constexpr double kqelMillimetre = 3.77953;

class TqelFrame;
class TqelSubreport;
class TqelView;
struct TqelMemoExpression;
struct TqelMemoTemplate;

class TqelPage : public TqelComponent {
  VCL_DECLARE_CLASS(TqelPage, TqelComponent)
public:
  using TqelComponent::TqelComponent;
  static void DescribePublished(TPublishedInfo& P);
};

class TqelReportPage : public TqelPage {
  VCL_DECLARE_CLASS(TqelReportPage, TqelPage)
public:
  // Portrait A4 (paper 9), bins 7, no margins.
  explicit TqelReportPage(TComponent* AOwner);
  ~TqelReportPage() override;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;
  String GetBaseName() const override { return "Page"; }

  // Margins 10 mm; paper and orientation as the current printer has them.
  virtual void SetDefaults();
  // Whether bands snap to the character grid of a dot-matrix printer.
  virtual bool IsDotMatrix() const { return false; }
  // The bands sized to the printable area and their objects aligned in them.
  void AlignChildren() override;
  // The first child of that class, or nullptr.
  TqelComponent* FindBand(TClass BandClass) const;

  double GetPaperWidth() const { return paperWidth_; }
  // Rounded to 8 decimals; the paper becomes a custom size (256).
  virtual void SetPaperWidth(double Value);
  double GetPaperHeight() const { return paperHeight_; }
  virtual void SetPaperHeight(double Value);
  Integer GetPaperSize() const { return paperSize_; }
  // A paper the paper table knows gives its width and height (exchanged in landscape).
  virtual void SetPaperSize(Integer Value);
  TPrinterOrientation GetOrientation() const { return orientation_; }
  // A change exchanges the paper's width and height and rotates the margins with the paper.
  void SetOrientation(TPrinterOrientation Value);
  Integer GetBin() const { return bin_; }
  void SetBin(Integer Value) { bin_ = Value; }
  Integer GetBinOtherPages() const { return binOtherPages_; }
  void SetBinOtherPages(Integer Value) { binOtherPages_ = Value; }
  TqelDuplexMode GetDuplex() const { return duplex_; }
  void SetDuplex(TqelDuplexMode Value) { duplex_ = Value; }
  double GetLeftMargin() const { return leftMargin_; }
  void SetLeftMargin(double Value);
  double GetRightMargin() const { return rightMargin_; }
  void SetRightMargin(double Value);
  double GetTopMargin() const { return topMargin_; }
  void SetTopMargin(double Value);
  double GetBottomMargin() const { return bottomMargin_; }
  void SetBottomMargin(double Value);
  bool IsMirrorMargins() const { return mirrorMargins_; }
  void SetMirrorMargins(bool Value) { mirrorMargins_ = Value; }
  Integer GetColumns() const { return columns_; }
  // A positive count divides the printable width into equal columns and lists their left edges.
  void SetColumns(Integer Value);
  double GetColumnWidth() const { return columnWidth_; }
  void SetColumnWidth(double Value) { columnWidth_ = Value; }
  TStrings* GetColumnPositions() const { return columnPositions_.get(); }
  void SetColumnPositions(TStrings* Value) { columnPositions_->Assign(Value); }
  TqelDataSet* GetDataSet() const { return dataSet_.Get(); }
  void SetDataSet(TqelDataSet* Value) { dataSet_.Set(this, Value); }
  String GetDataSetName() const { return dataSet_.GetName(); }
  void SetDataSetName(const String& Value) { dataSet_.SetName(this, Value); }
  bool IsEndlessHeight() const { return endlessHeight_; }
  void SetEndlessHeight(bool Value) { endlessHeight_ = Value; }
  bool IsEndlessWidth() const { return endlessWidth_; }
  void SetEndlessWidth(bool Value) { endlessWidth_ = Value; }
  bool IsLargeDesignHeight() const { return largeDesignHeight_; }
  void SetLargeDesignHeight(bool Value) { largeDesignHeight_ = Value; }
  bool IsPrintIfEmpty() const { return printIfEmpty_; }
  void SetPrintIfEmpty(bool Value) { printIfEmpty_ = Value; }
  bool IsPrintOnPreviousPage() const { return printOnPreviousPage_; }
  void SetPrintOnPreviousPage(bool Value) { printOnPreviousPage_ = Value; }
  bool IsResetPageNumbers() const { return resetPageNumbers_; }
  void SetResetPageNumbers(bool Value) { resetPageNumbers_ = Value; }
  bool IsTitleBeforeHeader() const { return titleBeforeHeader_; }
  void SetTitleBeforeHeader(bool Value) { titleBeforeHeader_ = Value; }
  const String& GetOutlineText() const { return outlineText_; }
  void SetOutlineText(const String& Value) { outlineText_ = Value; }
  TStrings* GetHGuides() const { return hGuides_.get(); }
  void SetHGuides(TStrings* Value) { hGuides_->Assign(Value); }
  TStrings* GetVGuides() const { return vGuides_.get(); }
  void SetVGuides(TStrings* Value) { vGuides_->Assign(Value); }
  const TqelNotifyEvent& GetOnAfterPrint() const { return onAfterPrint_; }
  void SetOnAfterPrint(const TqelNotifyEvent& Value) { onAfterPrint_ = Value; }
  const TqelNotifyEvent& GetOnBeforePrint() const { return onBeforePrint_; }
  void SetOnBeforePrint(const TqelNotifyEvent& Value) { onBeforePrint_ = Value; }
  const TqelNotifyEvent& GetOnManualBuild() const { return onManualBuild_; }
  void SetOnManualBuild(const TqelNotifyEvent& Value) { onManualBuild_ = Value; }

  // ---- the background: a picture, colour and frame over the printable area ----
  TPicture* GetBackPicture() const { return backPicture_.get(); }
  void SetBackPicture(TPicture* Value) { backPicture_->Assign(Value); }
  TColor GetColor() const;
  void SetColor(TColor Value);
  TqelFrame* GetFrame() const;
  void SetFrame(TqelFrame* Value);
  // Draws the background over the printable area, inside the margins, at the scales given.
  void DrawBackground(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY);
  // The subreport whose page this is (a subreport page), or nullptr.
  TqelSubreport* GetSubReport() const { return subReport_; }
  void SetSubReport(TqelSubreport* Value) { subReport_ = Value; }
  // The top-level master data bands the engine runs, horizontal and vertical (run time).
  TList* GetMasterBands() const { return masterBands_.get(); }
  TList* GetVMasterBands() const { return vMasterBands_.get(); }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The paper's size in millimetres, keeping its number.
  void SetPaperDimensions(double Width, double Height);

private:
  // Width and Height follow the paper.
  void UpdateSize();
  // The printable area in report units.
  double PrintableWidth() const;
  double PrintableHeight() const;

  double paperWidth_ = 0, paperHeight_ = 0;
  Integer paperSize_ = 0;
  TPrinterOrientation orientation_ = poPortrait;
  Integer bin_, binOtherPages_;
  TqelDuplexMode duplex_ = dmNone;
  double leftMargin_ = 0, rightMargin_ = 0, topMargin_ = 0, bottomMargin_ = 0;
  bool mirrorMargins_ = false;
  Integer columns_ = 0;
  double columnWidth_ = 0;
  std::unique_ptr<TStringList> columnPositions_;
  TqelDataSetRef dataSet_;
  bool endlessHeight_ = false;
  bool endlessWidth_ = false;
  bool largeDesignHeight_ = false;
  bool printIfEmpty_ = true;
  bool printOnPreviousPage_ = false;
  bool resetPageNumbers_ = false;
  bool titleBeforeHeader_ = true;
  String outlineText_;
  std::unique_ptr<TStringList> hGuides_, vGuides_;
  TqelNotifyEvent onAfterPrint_, onBeforePrint_, onManualBuild_;
  // Holds the colour and frame of the background; drawn with the picture between its fill and
  // its frame.
  std::unique_ptr<TqelView> background_;
  std::unique_ptr<TPicture> backPicture_;
  TqelSubreport* subReport_ = nullptr;
  std::unique_ptr<TList> masterBands_ = std::make_unique<TList>();
  std::unique_ptr<TList> vMasterBands_ = std::make_unique<TList>();
};

// The page of the report's non-visual data components (datasets, databases), 1000 x 1000.
class TqelDataPage : public TqelPage {
  VCL_DECLARE_CLASS(TqelDataPage, TqelPage)
public:
  explicit TqelDataPage(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;
  String GetBaseName() const override { return "Data"; }
};

// ---------------------------------------------------------------------------------------------
// Text layout: the text of a text object wrapped to the object's width, with its formatting tags
// (<b>, <i>, <u>, <strike>, <sub>, <sup>, <font color=...>) and optional hyphenation, measured
// for the engine and split where a page ends. All measuring happens on a private canvas at 600
// dots per inch (report units are 96 per inch), so that lines break alike on every device.
//
// The layout works on characters (code points): positions, widths and records count them, and
// the platform's one text path measures them, so a character beyond the Basic Multilingual
// Plane is never cut in two. Every caller brackets a whole measuring or drawing sequence between
// Lock and Unlock.

// The formatting of one visible character of a wrapped line.
struct TqelHTMLTag {
  // The character's position in the plain text, 1-based, counting tags and line ends.
  Integer CharPos = 0;
  Integer FontSize = 0;    // points
  Integer DropFactor = 0;  // 1 for a subscript
  TFontStyles FontStyle;
  TColor FontColor = clBlack;
  // Style, colour and size equal those of the character before: no new run starts here.
  bool SameAsPrevious = true;
  // The size differs from the default size (sub- and superscripts): widths are 1 / 1.5.
  bool Reduced = false;
};
using TqelHTMLTags = std::vector<TqelHTMLTag>;

// The records of every wrapped line, and the tag parser's state.
class TqelHTMLTagsList {
public:
  bool IsAllowTags() const { return allowTags_; }
  void SetAllowTags(bool Value) { allowTags_ = Value; }
  // Forgets every line; the defaults and the current format become these.
  void Reset(TColor Color, Integer Size, TFontStyles Style);
  // Starts the records of a source line and answers its visible characters, tags removed, each
  // with its record; a line left empty becomes one blank.
  std::u32string ExpandTags(const std::u32string& Line);
  Integer GetCount() const { return static_cast<Integer>(lines_.size()); }
  const TqelHTMLTags& GetItems(Integer Index) const { return lines_[size_t(Index)]; }
  TqelHTMLTags& GetItems(Integer Index) { return lines_[size_t(Index)]; }
  // The last line's records from At on become a new line; with Hyphen the old line gets a copy
  // of its last record for the "-".
  void SplitLast(size_t At, bool Hyphen);
  // Drops the lines from Index on.
  void Truncate(Integer Index) { lines_.resize(size_t(Index)); }

private:
  // The record before the one being added: of this line, of the line before, or the defaults.
  bool IsSameAsPrevious(const TqelHTMLTag& Tag) const;
  // The tag that starts at Line[Pos] (a "<") applied: its length, or 0 when it is ordinary text.
  size_t ApplyTag(const std::u32string& Line, size_t Pos);
  size_t ApplyFontColor(const std::u32string& Line, size_t Pos);

  std::vector<TqelHTMLTags> lines_;
  bool allowTags_ = true;
  TColor defaultColor_ = clBlack, color_ = clBlack;
  Integer defaultSize_ = 0, size_ = 0;
  TFontStyles defaultStyle_, style_;
  Integer drop_ = 0;
  Integer charPos_ = 1;
};

enum TqelHAlign { haLeft, haRight, haCenter, haBlock };
VCL_ENUM_TYPEINFO(TqelHAlign, "haLeft", "haRight", "haCenter", "haBlock")
enum TqelVAlign { vaTop, vaBottom, vaCenter };
VCL_ENUM_TYPEINFO(TqelVAlign, "vaTop", "vaBottom", "vaCenter")

// Paragraph flags of a wrapped line.
constexpr Integer qelParagraphStart = 1;
constexpr Integer qelParagraphEnd = 2;

class TqelDrawText : public TObject {
  VCL_DECLARE_CLASS(TqelDrawText, TObject)
public:
  static constexpr Integer LayoutDpi = 600;
  static constexpr Integer ScreenDpi = 96;
  // Report units to layout units.
  static constexpr Extended LayoutScale = Extended(LayoutDpi) / ScreenDpi;

  TqelDrawText();
  ~TqelDrawText() override;

  // Lock on an object that is already locked raises EInvalidOperation: everything runs on one
  // thread, so the holder sits below the caller and waiting could never end.
  void Lock();
  void Unlock() { busy_ = false; }
  bool IsBusy() const { return busy_; }

  // The measuring font takes the font's face, style, character set and colour, at 600 dpi.
  void SetFont(TFont* Font);
  void SetOptions(bool WordWrap, bool AllowHTMLTags, Integer Rotation, bool Wysiwyg, bool Clipped, bool WordBreak,
                  bool RTLReading);
  void SetSpacings(Extended LineSpacing, Extended CharSpacing, Extended ParagraphGap);
  void SetDimensions(const TRect& LayoutRect, const TRect& DeviceRect, Extended ScaleX, Extended ScaleY,
                     Extended DeviceScale);
  // Wraps the source lines into Lines, with a record per character and the paragraph flags.
  void SetText(const TWideStrings& Source);
  // A paragraph continued from the page before, or on the next one: the first line does not
  // start one, or the last does not end one.
  void SetParaBreaks(bool FirstParaBreak, bool LastParaBreak);

  // Report units: the measuring font's height plus LineSpacing.
  Extended GetLineHeight() const;
  Extended CalcHeight() const;
  // The widest line with its character spacing and paragraph gap, tags not applied.
  Extended CalcWidth();
  // The height below the last whole line that fits: 0 when none fits, 0.0001 when they fit
  // exactly. Lines of no height (a negative LineSpacing) leave the whole height spare.
  Extended GetSpareHeight() const;
  // Keeps the lines that fit in LayoutRect and answers the rest of the text, prefixed with the
  // format in force at its start when tags are allowed; InsideParagraph tells whether the split
  // falls inside a paragraph. Nothing is split when everything fits.
  WideString SplitAtBounds(bool& InsideParagraph);
  // The source text, after a split the part that fits.
  WideString GetFittedText() const;

  const TWideStrings& GetLines() const { return *lines_; }
  Integer GetLineFlags(Integer Index) const { return lineFlags_[size_t(Index)]; }
  const TqelHTMLTagsList& GetTags() const { return tags_; }
  TCanvas* GetMeasureCanvas() const;
  Integer GetFontSize() const { return fontSize_; }
  Integer GetRotation() const { return rotation_; }
  Integer GetTextOutOptions() const { return textOutOptions_; }
  // Character widths of line LineIndex at 600 dpi, each with CharSpacing (layout units), reduced
  // for sub- and superscripts; with Cumulative each is the running sum. Answers the total.
  Integer CalcLineWidths(const std::u32string& Line, bool Cumulative, Integer CharSpacing, Integer LineIndex,
                         std::vector<Integer>& Widths);
  // Letters of the word at From (0-based) to hyphenate before the character at Overflow: the
  // largest break of the word's Russian syllables before it, or 0.
  static Integer HyphenPart(const std::u32string& Text, size_t From, size_t Overflow);

  // Draws the lines into DeviceRect on a screen or printer canvas, rotated by Rotation and
  // aligned. With Wysiwyg, line pitches and character widths are corrected by whole pixels so
  // that lines end where they end at 600 dpi. Drawing leaves the records as they are, so the
  // same text draws alike again.
  void Draw(TCanvas* Canvas, TqelHAlign HAlign, TqelVAlign VAlign);
  // Adds Count steps of Step to Values[Lo..Hi], spread evenly; nothing without room.
  static void SpreadPixels(std::vector<Integer>& Values, Integer Lo, Integer Hi, Integer Step, Integer Count);
  // A copy of Font turned by Rotation degrees (escapement and orientation).
  static std::unique_ptr<TFont> CreateRotatedFont(TFont* Font, Integer Rotation);

private:
  // What a drawing needs of its device: printers size fonts by their resolution.
  struct TDevice {
    TCanvas* Canvas = nullptr;
    bool Printer = false;
    Integer DpiX = ScreenDpi, DpiY = ScreenDpi;
    Extended Sin = 0, Cos = 1;  // of the rotation, in device directions
  };
  Integer DeviceFontHeight(Integer Size) const;
  // The device font takes the record's format (turned when the text is).
  void SelectFormat(const TqelHTMLTag& Tag);
  void DrawLine(Integer LineIndex, TqelHAlign Align, Integer Width, Integer Y, Integer X);
  // Device widths of the line's characters with the device's character spacing.
  Integer DeviceWidths(const std::u32string& Line, const TqelHTMLTags& Tags, std::vector<Integer>& Widths);
  void DrawRuns(const std::u32string& Line, const TqelHTMLTags& Tags, const std::vector<Integer>& Widths, Integer X,
                Integer Y);

  void WrapLine(const std::u32string& Line, Integer MaxWidth, Integer CharSpacing, Integer FirstWidth);
  void AddLine(const std::u32string& Chars);
  Integer MeasureRun(const std::u32string& Line, size_t From, size_t To, Integer* Extents);

  bool busy_ = false;
  TBitmap* measureBitmap_;
  TWideStrings* lines_;
  std::vector<Integer> lineFlags_;
  TqelHTMLTagsList tags_;
  std::vector<Integer> charWidths_;
  std::vector<Integer> measureBuffer_;
  std::u32string plainText_;
  Integer fontSize_ = 10;
  Extended charSpacing_ = 0, lineSpacing_ = 0, paragraphGap_ = 0;
  Integer textOutOptions_ = 0;
  TRect layoutRect_, deviceRect_;
  Extended deviceScale_ = 1, scaleX_ = 1, scaleY_ = 1;
  Integer rotation_ = 0;
  bool rtlReading_ = false, wordBreak_ = false, wordWrap_ = true, wysiwyg_ = true;
  TDevice device_;
};

// ---------------------------------------------------------------------------------------------
// Printable objects: TqelView is the base of everything that puts ink on a page, with its frame
// (four lines and a drop shadow), background and hatch, dataset field and the differences
// prepared pages store for each printed copy. Text objects also own a highlight and a display
// format.

enum TqelFrameStyle { fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble };
VCL_ENUM_TYPEINFO(TqelFrameStyle, "fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot", "fsDouble")
enum TqelFrameType { ftLeft, ftRight, ftTop, ftBottom };
VCL_ENUM_TYPEINFO(TqelFrameType, "ftLeft", "ftRight", "ftTop", "ftBottom")
using TqelFrameTypes = Set<TqelFrameType>;
enum TqelShiftMode { smDontShift, smAlways, smWhenOverlapped };
VCL_ENUM_TYPEINFO(TqelShiftMode, "smDontShift", "smAlways", "smWhenOverlapped")
enum TqelStretchMode { smDontStretch, smActualHeight, smMaxHeight };
VCL_ENUM_TYPEINFO(TqelStretchMode, "smDontStretch", "smActualHeight", "smMaxHeight")
enum TqelFormatKind { fkText, fkNumeric, fkDateTime, fkBoolean };
VCL_ENUM_TYPEINFO(TqelFormatKind, "fkText", "fkNumeric", "fkDateTime", "fkBoolean")

class TqelFrame;

// One side of a frame; stored only where it differs from its frame.
class TqelFrameLine : public TPersistent {
  VCL_DECLARE_CLASS(TqelFrameLine, TPersistent)
public:
  explicit TqelFrameLine(TqelFrame* AFrame) : frame_(AFrame) {}
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  TqelFrame* GetFrame() const { return frame_; }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  TqelFrameStyle GetStyle() const { return style_; }
  void SetStyle(TqelFrameStyle Value) { style_ = Value; }
  Extended GetWidth() const { return width_; }
  // A width that cannot be drawn raises TqelInvalidLengthException.
  void SetWidth(Extended Value);

private:
  TqelFrame* frame_;
  TColor color_ = clBlack;
  TqelFrameStyle style_ = fsSolid;
  Extended width_ = 1;
};

// Writing the frame's Color, Style or Width writes all four lines; the lines are published after
// those, so a stored line value read later survives.
class TqelFrame : public TPersistent {
  VCL_DECLARE_CLASS(TqelFrame, TPersistent)
public:
  TqelFrame();
  ~TqelFrame() override;
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;

  TqelFrameLine* GetLeftLine() const { return lines_[0]; }
  TqelFrameLine* GetTopLine() const { return lines_[1]; }
  TqelFrameLine* GetRightLine() const { return lines_[2]; }
  TqelFrameLine* GetBottomLine() const { return lines_[3]; }
  void SetLeftLine(TqelFrameLine* Value) { lines_[0]->Assign(Value); }
  void SetTopLine(TqelFrameLine* Value) { lines_[1]->Assign(Value); }
  void SetRightLine(TqelFrameLine* Value) { lines_[2]->Assign(Value); }
  void SetBottomLine(TqelFrameLine* Value) { lines_[3]->Assign(Value); }
  // Left, top, right, bottom: the order prepared pages store them in.
  const std::array<TqelFrameLine*, 4>& GetLines() const { return lines_; }

  TColor GetColor() const { return color_; }
  void SetColor(TColor Value);
  bool IsDropShadow() const { return dropShadow_; }
  void SetDropShadow(bool Value) { dropShadow_ = Value; }
  TColor GetShadowColor() const { return shadowColor_; }
  void SetShadowColor(TColor Value) { shadowColor_ = Value; }
  Extended GetShadowWidth() const { return shadowWidth_; }
  // Widths (here and below) that cannot be drawn raise TqelInvalidLengthException.
  void SetShadowWidth(Extended Value);
  TqelFrameStyle GetStyle() const { return style_; }
  void SetStyle(TqelFrameStyle Value);
  TqelFrameTypes GetTyp() const { return typ_; }
  void SetTyp(TqelFrameTypes Value) { typ_ = Value; }
  Extended GetWidth() const { return width_; }
  void SetWidth(Extended Value);

private:
  std::array<TqelFrameLine*, 4> lines_;
  TColor color_ = clBlack;
  bool dropShadow_ = false;
  TColor shadowColor_ = clBlack;
  Extended shadowWidth_ = 4;
  TqelFrameStyle style_ = fsSolid;
  TqelFrameTypes typ_;
  Extended width_ = 1;
};

class TqelView : public TqelReportComponent {
  VCL_DECLARE_CLASS(TqelView, TqelReportComponent)
public:
  explicit TqelView(TComponent* AOwner);
  ~TqelView() override;
  static void DescribePublished(TPublishedInfo& P);

  TqelAlign GetAlign() const override { return align_; }
  void SetAlign(TqelAlign Value) { align_ = Value; }
  TBrushStyle GetBrushStyle() const { return brushStyle_; }
  void SetBrushStyle(TBrushStyle Value) { brushStyle_ = Value; }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  Integer GetCursor() const { return cursor_; }
  void SetCursor(Integer Value) { cursor_ = Value; }
  const String& GetDataField() const { return dataField_; }
  void SetDataField(const String& Value) {
    dataField_ = Value;
    qelPrintSettingsChanged();
  }
  TqelDataSet* GetDataSet() const { return dataSet_; }
  // Also makes DataSetName the dataset's user name (empty for none).
  void SetDataSet(TqelDataSet* Value);
  // The bound dataset's user name, else the name as stored.
  String GetDataSetName() const;
  // Keeps the name and binds the dataset of that name the report finds.
  void SetDataSetName(const String& Value);
  TqelFrame* GetFrame() const { return frame_; }
  void SetFrame(TqelFrame* Value) { frame_->Assign(Value); }
  bool IsPrintable() const { return printable_; }
  void SetPrintable(bool Value) { printable_ = Value; }
  TqelShiftMode GetShiftMode() const { return shiftMode_; }
  void SetShiftMode(TqelShiftMode Value) { shiftMode_ = Value; }
  const String& GetTagStr() const { return tagStr_; }
  void SetTagStr(const String& Value) {
    tagStr_ = Value;
    qelPrintSettingsChanged();
  }
  const String& GetURL() const { return url_; }
  void SetURL(const String& Value) {
    url_ = Value;
    qelPrintSettingsChanged();
  }
  // The names of the script procedures run around printing and on a click in the preview.
  const String& GetOnAfterData() const { return onAfterData_; }
  void SetOnAfterData(const String& Value) {
    onAfterData_ = Value;
    qelPrintSettingsChanged();
  }
  const String& GetOnAfterPrint() const { return onAfterPrint_; }
  void SetOnAfterPrint(const String& Value) {
    onAfterPrint_ = Value;
    qelPrintSettingsChanged();
  }
  const String& GetOnBeforePrint() const { return onBeforePrint_; }
  void SetOnBeforePrint(const String& Value) {
    onBeforePrint_ = Value;
    qelPrintSettingsChanged();
  }
  const String& GetPrintEvent(bool After) override { return After ? onAfterPrint_ : onBeforePrint_; }
  const String& GetOnPreviewClick() const { return onPreviewClick_; }
  void SetOnPreviewClick(const String& Value) { onPreviewClick_ = Value; }

  // A dataset is bound and DataField names a field.
  bool IsDataField() const { return dataSet_ && !dataField_.empty(); }

  // The device geometry: X, Y, X1, Y1 (the shadow taken off the right and bottom edges), the
  // frame's width in pixels, and the canvas and factors drawn with.
  virtual void PrepareDraw(TCanvas* Canvas, Extended ScaleX, Extended ScaleY, Extended OffsetX, Extended OffsetY);
  // The colour (unless transparent), then the hatch in the frame's colour.
  virtual void FillBackground();
  // The drop shadow, then the sides of the frame that Typ names.
  virtual void DrawBorder();
  void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;
  void SaveState() override;
  void RestoreState() override;
  // TagStr and URL with their bracketed expressions evaluated, for one printed copy.
  void FetchData() override;
  // Each "[...]" of Text replaced by the value the report gives its expression (nothing for an
  // object outside a report).
  void ExpandBrackets(String& Text);
  // The component's differences, then BrushStyle, Align, Color, the frame, Cursor, Printable,
  // TagStr and URL where they differ from Reference.
  String DiffText(TqelComponent* Reference) override;

  Integer GetX() const { return x_; }
  Integer GetY() const { return y_; }
  Integer GetX1() const { return x1_; }
  Integer GetY1() const { return y1_; }
  Integer GetWidthPx() const { return x1_ - x_; }
  Integer GetHeightPx() const { return y1_ - y_; }
  Integer GetFrameWidth() const { return frameWidth_; }
  TCanvas* GetCanvas() const { return canvas_; }
  Extended GetScaleX() const { return scaleX_; }
  Extended GetScaleY() const { return scaleY_; }
  Extended GetOffsetX() const { return offsetX_; }
  Extended GetOffsetY() const { return offsetY_; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool IsAlignable() const override { return true; }
  // Offsets -(W div 2) .. (W div 2) - (1 when W is even) across the line, one pixel each; W 0 is 1.
  void DrawThickLine(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer W);
  void SetLinePen(const TqelFrameLine* Line);
  // Moves the device rectangle PrepareDraw computed (the frame of a dot-matrix text runs between
  // its cells).
  void SetDeviceRect(Integer X, Integer Y, Integer X1, Integer Y1) {
    x_ = X;
    y_ = Y;
    x1_ = X1;
    y1_ = Y1;
  }
  // Side: 0 left, 1 right, 2 top, 3 bottom; JoinA and JoinB: the sides meeting its two ends.
  void DrawFrameLine(Integer X1, Integer Y1, Integer X2, Integer Y2, const TqelFrameLine* Line, Integer Side,
                     bool JoinA, bool JoinB);

private:
  String FrameDiffText(const TqelFrame* Reference) const;

  TqelAlign align_ = baNone;
  TBrushStyle brushStyle_ = bsSolid;
  TColor color_ = clTransparent;
  Integer cursor_ = 0;
  String dataField_;
  TqelDataSet* dataSet_ = nullptr;
  String dataSetName_;
  TqelFrame* frame_;
  bool printable_ = true;
  TqelShiftMode shiftMode_ = smAlways;
  String tagStr_, savedTagStr_;
  String url_, savedURL_;
  String onAfterData_, onAfterPrint_, onBeforePrint_, onPreviewClick_;
  Integer x_ = 0, y_ = 0, x1_ = 0, y1_ = 0, frameWidth_ = 0;
  Extended scaleX_ = 1, scaleY_ = 1, offsetX_ = 0, offsetY_ = 0;
  TCanvas* canvas_ = nullptr;
};

// What the engine stretches and splits over pages (text and line objects).
class TqelStretcheable : public TqelView {
  VCL_DECLARE_CLASS(TqelStretcheable, TqelView)
public:
  using TqelView::TqelView;
  TqelStretchMode GetStretchMode() const { return stretchMode_; }
  void SetStretchMode(TqelStretchMode Value) {
    stretchMode_ = Value;
    qelPrintSettingsChanged();
  }
  // The height the object needs (the base: its Height).
  virtual Extended CalcHeight() { return GetHeight(); }
  // Keeps what fits in the height for this part and the rest for the next; answers the height
  // left at the bottom (the base: 0).
  virtual Extended FitPart() { return 0; }
  virtual void StartSplit() {}

private:
  TqelStretchMode stretchMode_ = smDontStretch;
};

// Colouring of a text object while its Condition holds (Active is the latest result).
class TqelHighlight : public TPersistent {
  VCL_DECLARE_CLASS(TqelHighlight, TPersistent)
public:
  TqelHighlight();
  ~TqelHighlight() override;
  static void DescribePublished(TPublishedInfo& P);
  // Font, colour and condition; not Active.
  void Assign(TPersistent* Source) override;
  bool IsActive() const { return active_; }
  void SetActive(bool Value) { active_ = Value; }
  TColor GetColor() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  const String& GetCondition() const { return condition_; }
  void SetCondition(const String& Value) {
    condition_ = Value;
    qelPrintSettingsChanged();
  }
  TFont* GetFont() const { return font_; }
  void SetFont(TFont* Value) { font_->Assign(Value); }

private:
  bool active_ = false;
  TColor color_ = clTransparent;
  String condition_;
  TFont* font_;
};

// A text object's display format.
class TqelFormat : public TPersistent {
  VCL_DECLARE_CLASS(TqelFormat, TPersistent)
public:
  static void DescribePublished(TPublishedInfo& P);
  void Assign(TPersistent* Source) override;
  const String& GetDecimalSeparator() const { return decimalSeparator_; }
  void SetDecimalSeparator(const String& Value) { decimalSeparator_ = Value; }
  const String& GetFormatStr() const { return formatStr_; }
  void SetFormatStr(const String& Value) { formatStr_ = Value; }
  TqelFormatKind GetKind() const { return kind_; }
  void SetKind(TqelFormatKind Value) { kind_ = Value; }

private:
  String decimalSeparator_;
  String formatStr_;
  TqelFormatKind kind_ = fkText;
};

// ---------------------------------------------------------------------------------------------
// Text objects: a memo of lines that may hold expressions between delimiters ("[" and "]" unless
// ExpressionDelimiters says otherwise), evaluated for every printed copy, or the value of a
// dataset field; formatted by the display format, coloured while the highlight's condition
// holds, laid out by the report's TqelDrawText, measured and split for the engine.

class TqelStyleItem;

// What the serializer asks of a text object: its text, stored as the "Text" attribute (UTF-8)
// apart from the published properties.
class IqelMemoText {
public:
  virtual ~IqelMemoText() = default;
  virtual WideString GetMemoText() const = 0;
  virtual void SetMemoText(const WideString& Value) = 0;
};

class TqelCustomMemoView : public TqelStretcheable, public IqelMemoText {
  VCL_DECLARE_CLASS(TqelCustomMemoView, TqelStretcheable)
public:
  explicit TqelCustomMemoView(TComponent* AOwner);
  ~TqelCustomMemoView() override;
  // FirstParaBreak and LastParaBreak.
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  bool IsAllowExpressions() const { return allowExpressions_; }
  void SetAllowExpressions(bool Value) {
    allowExpressions_ = Value;
    qelPrintSettingsChanged();
  }
  bool IsAllowHTMLTags() const { return allowHTMLTags_; }
  void SetAllowHTMLTags(bool Value) { allowHTMLTags_ = Value; }
  bool IsAutoWidth() const { return autoWidth_; }
  void SetAutoWidth(bool Value) { autoWidth_ = Value; }
  Extended GetCharSpacing() const { return charSpacing_; }
  void SetCharSpacing(Extended Value) { charSpacing_ = Value; }
  bool IsClipped() const { return clipped_; }
  void SetClipped(bool Value) { clipped_ = Value; }
  TqelFormat* GetDisplayFormat() const { return displayFormat_.get(); }
  void SetDisplayFormat(TqelFormat* Value) { displayFormat_->Assign(Value); }
  // The opening and the closing delimiter, separated by the first comma.
  const String& GetExpressionDelimiters() const { return expressionDelimiters_; }
  // The text is read again with them.
  void SetExpressionDelimiters(const String& Value) {
    expressionDelimiters_ = Value;
    parsedText_.reset();
    plainExpressions_ = {};
    qelPrintSettingsChanged();
  }
  // The text object that receives what does not fit; forgotten when it goes.
  TqelCustomMemoView* GetFlowTo() const { return flowTo_; }
  void SetFlowTo(TqelCustomMemoView* Value);
  Extended GetGapX() const { return gapX_; }
  void SetGapX(Extended Value) { gapX_ = Value; }
  Extended GetGapY() const { return gapY_; }
  void SetGapY(Extended Value) { gapY_ = Value; }
  TqelHAlign GetHAlign() const { return hAlign_; }
  void SetHAlign(TqelHAlign Value) { hAlign_ = Value; }
  TqelVAlign GetVAlign() const { return vAlign_; }
  void SetVAlign(TqelVAlign Value) { vAlign_ = Value; }
  bool IsHideZeros() const { return hideZeros_; }
  void SetHideZeros(bool Value) { hideZeros_ = Value; }
  TqelHighlight* GetHighlight() const { return highlight_.get(); }
  void SetHighlight(TqelHighlight* Value) { highlight_->Assign(Value); }
  Extended GetLineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(Extended Value) { lineSpacing_ = Value; }
  TWideStrings* GetMemo() const { return memo_.get(); }
  void SetMemo(TWideStrings* Value) { memo_->Assign(Value); }
  Extended GetParagraphGap() const { return paragraphGap_; }
  void SetParagraphGap(Extended Value) { paragraphGap_ = Value; }
  Integer GetRotation() const { return rotation_; }
  // Kept modulo 360, with the sign of Value.
  void SetRotation(Integer Value) { rotation_ = Value % 360; }
  bool IsRTLReading() const { return rtlReading_; }
  void SetRTLReading(bool Value) { rtlReading_ = Value; }
  const String& GetStyle() const { return style_; }
  // Applies the report's style of that name; a name no style has changes nothing else.
  void SetStyle(const String& Value);
  bool IsSuppressRepeated() const { return suppressRepeated_; }
  void SetSuppressRepeated(bool Value) {
    suppressRepeated_ = Value;
    qelPrintSettingsChanged();
  }
  bool IsUnderlines() const { return underlines_; }
  void SetUnderlines(bool Value) { underlines_ = Value; }
  bool IsWordBreak() const { return wordBreak_; }
  void SetWordBreak(bool Value) { wordBreak_ = Value; }
  bool IsWordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value) { wordWrap_ = Value; }
  bool IsWysiwyg() const { return wysiwyg_; }
  void SetWysiwyg(bool Value) { wysiwyg_ = Value; }
  // This part's first line continues a paragraph of an earlier part; its last line goes on in a
  // later one.
  bool IsFirstParaBreak() const { return firstParaBreak_; }
  void SetFirstParaBreak(bool Value) { firstParaBreak_ = Value; }
  bool IsLastParaBreak() const { return lastParaBreak_; }
  void SetLastParaBreak(bool Value) { lastParaBreak_ = Value; }

  // ---- run time ----
  // The value of the last field read or expression evaluated.
  const Variant& GetValue() const { return value_; }
  // The text printed last time (SuppressRepeated); Null at first.
  const Variant& GetLastValue() const { return lastValue_; }
  void SetLastValue(const Variant& Value) { lastValue_ = Value; }
  // The next copy prints its text even when it repeats the last one.
  void ResetSuppress() { lastValue_ = Variant(String()); }
  // The text still to be placed while the object is split.
  const WideString& GetPartText() const { return partText_; }
  // Inside the gaps and the frame, in report pixels (of the last PrepareDraw).
  const TRect& GetTextRect() const { return textRect_; }
  // Written by whoever draws a prepared page, before Draw.
  Integer GetPageTotal() const { return pageTotal_; }
  void SetPageTotal(Integer Value) { pageTotal_ = Value; }
  Integer GetCopyNumber() const { return copyNumber_; }
  void SetCopyNumber(Integer Value) { copyNumber_ = Value; }
  // Set when a prepared page is printed (DeviceScale applies then); 1 on a screen.
  bool IsPrinting() const { return printing_; }
  void SetPrinting(bool Value) { printing_ = Value; }
  Extended GetDeviceScale() const { return deviceScale_; }
  void SetDeviceScale(Extended Value) { deviceScale_ = Value; }

  // The memo's text, each line followed by CR LF.
  WideString GetMemoText() const override { return memo_->GetText(); }
  void SetMemoText(const WideString& Value) override { memo_->SetText(Value); }

  // Twice GapX, and the frame's and shadow's share on the sides that have them.
  Extended HorizontalInset() const;
  Extended VerticalInset() const;
  // The geometry of the view, and TextRect inside its frame and gaps.
  void PrepareDraw(TCanvas* Canvas, Extended ScaleX, Extended ScaleY, Extended OffsetX, Extended OffsetY) override;
  // Background, frame, underlines and the text as laid out, aligned by HAlign and VAlign.
  void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;
  // Lines under every text line, in the frame's colour.
  void DrawUnderlines();
  void SaveState() override;
  void RestoreState() override;
  // One printed copy: the field's value or the expressions evaluated, the highlight's
  // condition, repeats suppressed, and the rest flowed into FlowTo.
  void FetchData() override;
  // Whether FetchData would only read, and nothing but the printed copy would see what it read:
  // the object runs no script of its own, has no highlight, repeats or flow to follow, and its
  // text is a field's or its expressions read fields and system variables only. Report is the
  // report the object prints in: the engine asks of every text of a band on every row.
  bool IsFetchPlain(TqelReport* Report);
  // The memo text, with the page total in place of "[TOTALPAGES#]" as it is drawn.
  String GetComponentText() override;
  Extended CalcHeight() override;
  Extended FitPart() override;
  void StartSplit() override;
  // The width the text needs on one line per memo line, with the insets.
  virtual Extended CalcWidth();
  // The view's differences, the text's settings, the text itself as "u" and the paragraph
  // breaks; the next part then starts as a continued paragraph.
  String DiffText(TqelComponent* Reference) override;

  // The value of Text: an expression, followed after " #" by a format of its own ("n%2.2f",
  // "dyyyy-mm-dd", "bNo,Yes"); "TotalPages#" and "CopyName#" are left for drawing time.
  WideString EvaluateExpression(const WideString& Text);
  // Value as Format shows it; a value it cannot format shows as its plain text.
  static WideString FormatValue(const Variant& Value, const TqelFormat* Format);
  // "[TOTALPAGES#]" becomes the page total and "[COPYNAME#]" the name of the copy.
  void ReplacePageTotals();
  // The style's colour, font and frame.
  void ApplyStyle(TqelStyleItem* Item);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool IsWidthDiffed() const override { return !autoWidth_; }

private:
  // The report's layout, or the one shared by text objects outside a report.
  TqelDrawText* GetLayout() const;
  // Font (the highlight's while it is active), options and spacings.
  void PrepareLayout(TqelDrawText* Layout) const;
  void SetTextParams(TqelDrawText* Layout, TCanvas* Canvas, Extended ScaleX, Extended ScaleY, Extended OffsetX,
                     Extended OffsetY);
  // The width fitted to the text, keeping the side HAlign holds.
  void FitWidth(TqelDrawText* Layout);
  // Size of the layout set for measuring at scale 1 (within TextRect, or on unbounded lines),
  // rounded to a whole pixel.
  Extended MeasureText(bool Unbounded, const std::function<Extended(TqelDrawText*)>& Size);
  void FetchFieldData();
  // The expression evaluated and appended to Text as it prints: rows build their text in one
  // room, with no text of each value's own in between.
  void AppendExpression(WideString& Text, const TqelMemoExpression& Expression);
  static void AppendFormattedValue(WideString& Text, const Variant& Value, const TqelFormat* Format);
  // Whether every expression of the text reads only a field or a system variable of Report: kept
  // while the lines, the delimiters and the report's names stay as they were when it was found.
  bool AreExpressionsPlain(TqelReport* Report);
  // parsedText_ read from the text the lines hold now.
  void ParseText();
  void ExpandExpressions();
  // Text in the lines' place for this copy; Text is left holding some text of the lines'.
  void ShowExpandedText(WideString& Text);
  // Whether the lines are still the ones SaveState copied, without comparing them.
  bool IsAsSaved() const;
  // Whether parsedText_ was read from the text the lines hold now.
  bool IsParsedTextCurrent() const;
  // The attribute "u" appended to Text: the lines escaped, joined by CR LF, none after the last.
  void AppendTextDiff(String& Text) const;

  bool allowExpressions_ = true;
  bool allowHTMLTags_ = false;
  bool autoWidth_ = false;
  Extended charSpacing_ = 0;
  bool clipped_ = true;
  std::unique_ptr<TqelFormat> displayFormat_;
  String expressionDelimiters_ = "[,]";
  TqelCustomMemoView* flowTo_ = nullptr;
  Extended gapX_ = 2, gapY_ = 1;
  TqelHAlign hAlign_ = haLeft;
  TqelVAlign vAlign_ = vaTop;
  bool hideZeros_ = false;
  std::unique_ptr<TqelHighlight> highlight_;
  Extended lineSpacing_ = 2;
  std::unique_ptr<TWideStrings> memo_;
  Extended paragraphGap_ = 0;
  Integer rotation_ = 0;
  bool rtlReading_ = false;
  String style_;
  bool suppressRepeated_ = false;
  bool underlines_ = false;
  bool wordBreak_ = false;
  bool wordWrap_ = true;
  bool wysiwyg_ = true;
  bool firstParaBreak_ = false, lastParaBreak_ = false;

  Variant value_;
  Variant lastValue_;
  // The design's lines while a copy prints.
  std::unique_ptr<TWideStrings> savedMemo_;
  // The lines' change count when they were last the saved ones: a row whose lines nobody
  // changed saves and gives back nothing.
  uint64_t linesSavedAt_ = 0;
  // Whether the saved lines are the text parsedText_ was read from.
  bool savedIsParsed_ = false;
  // The saved lines themselves, set aside while the expanded text shows in their place (when
  // hasLinesAside_): RestoreState swaps them back instead of copying the saved ones over the copy.
  std::unique_ptr<TWideStrings> linesAside_;
  bool hasLinesAside_ = false;
  // The lines' change count when they were last known to be the text parsedText_ was read from.
  uint64_t linesParsedAt_ = 0;
  // What AreExpressionsPlain found, for the lines' change count and the report's names
  // generation it found it at (0: nothing found yet).
  struct TPlainExpressions {
    bool Plain = false;
    uint64_t LinesAt = 0;
    uint64_t NamesGeneration = 0;
  } plainExpressions_;
  // The text as ExpandExpressions last read it.
  std::shared_ptr<const TqelMemoTemplate> parsedText_;
  // Where ExpandExpressions builds the text: every row builds it again into the same room.
  WideString expandedText_;
  WideString partText_;
  TRect textRect_;
  Integer pageTotal_ = 0, copyNumber_ = 0;
  bool printing_ = false;
  Extended deviceScale_ = 1;
};

// The text object of the designs.
class TqelMemoView : public TqelCustomMemoView {
  VCL_DECLARE_CLASS(TqelMemoView, TqelCustomMemoView)
public:
  using TqelCustomMemoView::TqelCustomMemoView;
  static void DescribePublished(TPublishedInfo& P);
};

// A text object for system texts ("[PAGE#]", "[TOTALPAGES#]", "[DATE]"), publishing less.
class TqelSysMemoView : public TqelCustomMemoView {
  VCL_DECLARE_CLASS(TqelSysMemoView, TqelCustomMemoView)
public:
  using TqelCustomMemoView::TqelCustomMemoView;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;
};

// ---------------------------------------------------------------------------------------------
// Line, shape and picture objects: printable objects besides text, drawn with the frame's pen and
// stored in prepared pages through their differences only.

enum TqelShapeKind { skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2 };
VCL_ENUM_TYPEINFO(TqelShapeKind, "skRectangle", "skRoundRectangle", "skEllipse", "skTriangle", "skDiamond",
                  "skDiagonal1", "skDiagonal2")

class TqelShapeView : public TqelView {
  VCL_DECLARE_CLASS(TqelShapeView, TqelView)
public:
  explicit TqelShapeView(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  TqelShapeKind GetShape() const { return shape_; }
  void SetShape(TqelShapeKind Value) { shape_ = Value; }
  // The corner size of a rounded rectangle; 0 takes a quarter of the shorter side.
  Integer GetCurve() const { return curve_; }
  void SetCurve(Integer Value) { curve_ = Value; }

  // The outline filled with the colour and the brush; a double frame draws the shape again inside.
  void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;
  // The view's differences and the shape's kind.
  String DiffText(TqelComponent* Reference) override;

protected:
  // The designer's creation flag is the kind.
  void DesignCreated(Integer Flags) override;

private:
  void DrawShape();
  // The bounds of the inner shape of a double frame, w the frame's width.
  void ShrinkForInnerShape(Extended W);

  TqelShapeKind shape_ = skRectangle;
  Integer curve_ = 0;
};

class TqelCustomLineView : public TqelStretcheable {
  VCL_DECLARE_CLASS(TqelCustomLineView, TqelStretcheable)
public:
  explicit TqelCustomLineView(TComponent* AOwner);
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  bool IsDiagonal() const { return diagonal_; }
  void SetDiagonal(bool Value) { diagonal_ = Value; }
  bool IsArrowStart() const { return arrowStart_; }
  void SetArrowStart(bool Value) { arrowStart_ = Value; }
  bool IsArrowEnd() const { return arrowEnd_; }
  void SetArrowEnd(bool Value) { arrowEnd_ = Value; }
  bool IsArrowSolid() const { return arrowSolid_; }
  void SetArrowSolid(bool Value) { arrowSolid_ = Value; }
  Integer GetArrowWidth() const { return arrowWidth_; }
  void SetArrowWidth(Integer Value) { arrowWidth_ = Value; }
  Integer GetArrowLength() const { return arrowLength_; }
  void SetArrowLength(Integer Value) { arrowLength_ = Value; }

  // A straight line first becomes vertical (Width <= Height) or horizontal; then the line and its
  // arrow heads.
  void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;

protected:
  // 0 straight, 1 diagonal, 2 arrow at the end, 3 at the start, 4 at both.
  void DesignCreated(Integer Flags) override;

private:
  // A head with its tip at (TipX, TipY) on the line coming from (FromX, FromY).
  void DrawArrow(Integer TipX, Integer TipY, Integer FromX, Integer FromY);

  bool diagonal_ = false;
  bool arrowStart_ = false, arrowEnd_ = false, arrowSolid_ = false;
  Integer arrowWidth_ = 5, arrowLength_ = 20;
};

class TqelLineView : public TqelCustomLineView {
  VCL_DECLARE_CLASS(TqelLineView, TqelCustomLineView)
public:
  using TqelCustomLineView::TqelCustomLineView;
  static void DescribePublished(TPublishedInfo& P);
};

class TqelPictureView : public TqelView {
  VCL_DECLARE_CLASS(TqelPictureView, TqelView)
public:
  // White, stretched, keeping the aspect ratio.
  explicit TqelPictureView(TComponent* AOwner);
  ~TqelPictureView() override;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  TPicture* GetPicture() const { return picture_.get(); }
  void SetPicture(TPicture* Value) { picture_->Assign(Value); }
  bool IsAutoSize() const { return autoSize_; }
  // With a picture loaded, the object takes the picture's size in pixels.
  void SetAutoSize(bool Value);
  bool IsCenter() const { return center_; }
  void SetCenter(bool Value) { center_ = Value; }
  bool IsKeepAspectRatio() const { return keepAspectRatio_; }
  void SetKeepAspectRatio(bool Value) { keepAspectRatio_ = Value; }
  bool IsStretched() const { return stretched_; }
  void SetStretched(bool Value) { stretched_ = Value; }
  const String& GetFileLink() const { return fileLink_; }
  void SetFileLink(const String& Value) { fileLink_ = Value; }
  // The 1-based index of the picture in the prepared pages' picture cache (0 for none).
  Integer GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer Value) { imageIndex_ = Value; }
  // Whether a design stores the picture (prepared pages turn it off while they copy an object).
  bool IsPictureStored() const { return pictureStored_; }
  void SetPictureStored(bool Value) { pictureStored_ = Value; }
  // Set by every change of the picture, cleared when a copy stores it.
  bool IsPictureChanged() const { return pictureChanged_; }
  void SetPictureChanged(bool Value) { pictureChanged_ = Value; }

  void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;
  // The file FileLink names (brackets expanded; a missing file clears the picture), else a blob
  // field's picture.
  void FetchData() override;
  // The format is told by the first bytes (a blob's 8-byte header 01 00 00 01 + length skipped):
  // a bitmap, JPEG, placeable or enhanced metafile, or icon. S_OK when a picture was loaded;
  // E_INVALIDARG, with the picture cleared, for anything else or for data its format's reader
  // refuses.
  HRESULT LoadPictureFromStream(TStream* Stream);
  // A changed picture goes into the prepared pages' picture cache first; the view's differences,
  // then always the cache index.
  String DiffText(TqelComponent* Reference) override;

private:
  void PictureChanged(TObject* Sender);
  // The target rectangle of a stretched picture.
  TRect StretchedRect(Integer PictureWidth, Integer PictureHeight) const;
  void DrawUnstretched(TGraphic* Graphic);

  std::unique_ptr<TPicture> picture_;
  bool autoSize_ = false;
  bool center_ = false;
  bool keepAspectRatio_ = true;
  bool stretched_ = true;
  String fileLink_;
  Integer imageIndex_ = 0;
  bool pictureStored_ = true;
  bool pictureChanged_ = false;
};

// ---------------------------------------------------------------------------------------------
// The report component's partners. The engine that builds pages, the prepared pages with their
// outline and the preview control are reached through these abstract bases, so that the report
// depends on none of the classes that implement them.

class TqelCustomPreviewPages;
class TqelCustomExportFilter;
class TqelXMLItem;
class TqelPictureView;
class TqelProgress;
class TCustomIniFile;
class TTimer;
class TznCustomVariable;
class TznScript;
struct TqelNameLookup;
class TqelNameLookups;

enum TqelProgressType { ptRunning, ptExporting, ptPrinting };
VCL_ENUM_TYPEINFO(TqelProgressType, "ptRunning", "ptExporting", "ptPrinting")

using TqelBeforePrintEvent = TEvent<void(TqelReportComponent* Sender)>;
using TqelProgressEvent = TEvent<void(TqelReport* Sender, TqelProgressType ProgressType, Integer Progress)>;
using TqelClickObjectEvent =
    TEvent<void(TqelReportComponent* View, TMouseButton Button, TShiftState Shift, bool& Modified)>;
using TqelLoadTemplateEvent = TEvent<void(TqelReport* Report, const String& TemplateName)>;
using TqelManualBuildEvent = TEvent<void(TqelReportPage* Page)>;
using TqelShowDialogPageEvent = TEvent<void(TqelPage* Page)>;
// The mouse rests on a view of the preview's prepared page.
using TqelMouseOverObjectEvent = TEvent<void(TqelReportComponent* View)>;
// A page of the prepared pages goes to the printer, as its CopyNo-th copy.
using TqelPrintPageEvent = TEvent<void(Integer Page, Integer CopyNo)>;
// A function of the report script that the application answers; stored only.
using TqelUserFunctionEvent = TEvent<void(const String& MethodName, Variant& Params, Variant& Result)>;

class TqelCustomEngine : public TPersistent {
  VCL_DECLARE_CLASS(TqelCustomEngine, TPersistent)
public:
  explicit TqelCustomEngine(TqelReport* AReport);
  ~TqelCustomEngine() override;
  static void DescribePublished(TPublishedInfo& P);

  // Prints what closes the current page.
  virtual void FinishPage() = 0;
  // The next column, or a new page after the last.
  virtual void NewColumn() = 0;
  virtual void NewPage() = 0;
  // One band and its child bands.
  virtual void ShowBand(TqelBand* Band) = 0;
  virtual void ShowBandOfClass(TClass BandClass) = 0;
  virtual double PageHeadersHeight() = 0;
  virtual double PageFootersHeight() = 0;
  virtual double FreeSpace() = 0;
  // The total a SUM, AVG, MIN, MAX or COUNT call (Name in upper case) shows in the band being
  // printed; Null when no call of the design matches.
  virtual Variant GetAggregateValue(const String& Name, const String& Expression, TqelBand* Band, Integer Flags) = 0;
  // Builds the report into the prepared pages: true when the band checks passed and the dialogs
  // were confirmed.
  virtual bool Run() = 0;
  // Asks the report to stop (scripts: "procedure StopReport").
  void StopReport();

  TqelReport* GetReport() const { return report_; }
  TqelCustomPreviewPages* GetPreviewPages() const { return previewPages_; }
  void SetPreviewPages(TqelCustomPreviewPages* Value) { previewPages_ = Value; }
  // The objects told when a band is output; the report empties it before every run.
  TList* GetNotifyList() const { return notifyList_.get(); }
  // The drill-down groups the user toggled in the preview ("<group header>.<group number>",
  // sorted, each once); kept between runs.
  TStringList* GetDrillDownKeys() const { return drillDownKeys_.get(); }
  bool IsRunning() const { return running_; }
  void SetRunning(bool Value) { running_ = Value; }
  // The system variables "Line" and "Line#".
  Integer GetCurLine() const { return curLine_; }
  void SetCurLine(Integer Value) { curLine_ = Value; }
  Integer GetCurLineThrough() const { return curLineThrough_; }
  void SetCurLineThrough(Integer Value) { curLineThrough_ = Value; }

  Integer GetCurColumn() const { return curColumn_; }
  void SetCurColumn(Integer Value) { curColumn_ = Value; }
  Integer GetCurVColumn() const { return curVColumn_; }
  void SetCurVColumn(Integer Value) { curVColumn_ = Value; }
  double GetCurX() const { return curX_; }
  void SetCurX(double Value) { curX_ = Value; }
  double GetCurY() const { return curY_; }
  void SetCurY(double Value) { curY_ = Value; }
  // The report's EngineOptions.DoublePass.
  bool IsDoublePass() const;
  bool IsFinalPass() const { return finalPass_; }
  void SetFinalPass(bool Value) { finalPass_ = Value; }
  double GetPageHeight() const { return pageHeight_; }
  void SetPageHeight(double Value) { pageHeight_ = Value; }
  double GetPageWidth() const { return pageWidth_; }
  void SetPageWidth(double Value) { pageWidth_ = Value; }
  double GetStartDate() const { return startDate_; }
  void SetStartDate(double Value) { startDate_ = Value; }
  double GetStartTime() const { return startTime_; }
  void SetStartTime(double Value) { startTime_ = Value; }
  Integer GetTotalPages() const { return totalPages_; }
  void SetTotalPages(Integer Value) { totalPages_ = Value; }

  const TqelShowDialogPageEvent& GetOnShowDialogPage() const { return onShowDialogPage_; }
  void SetOnShowDialogPage(const TqelShowDialogPageEvent& Value) { onShowDialogPage_ = Value; }

private:
  TqelShowDialogPageEvent onShowDialogPage_;
  TqelReport* report_;
  TqelCustomPreviewPages* previewPages_ = nullptr;
  std::unique_ptr<TList> notifyList_;
  std::unique_ptr<TStringList> drillDownKeys_;
  bool running_ = false;
  Integer curLine_ = 0, curLineThrough_ = 0;
  Integer curColumn_ = 0, curVColumn_ = 0;
  double curX_ = 0, curY_ = 0;
  bool finalPass_ = false;
  double pageHeight_ = 0, pageWidth_ = 0;
  double startDate_ = 0, startTime_ = 0;
  Integer totalPages_ = 0;
};

// The bookmark tree of the prepared pages.
class TqelCustomOutline : public TPersistent {
  VCL_DECLARE_CLASS(TqelCustomOutline, TPersistent)
public:
  explicit TqelCustomOutline(TqelCustomPreviewPages* APreviewPages) : previewPages_(APreviewPages) {}
  TqelCustomPreviewPages* GetPreviewPages() const { return previewPages_; }
  // The engine through the prepared pages: where it is when scripts add items.
  TqelCustomEngine* GetEngine() const;

  virtual void AddItem(const String& Text, Integer Top) = 0;
  virtual void LevelRoot() = 0;
  virtual void LevelUp() = 0;
  virtual Integer EntryCount() = 0;
  virtual void GetEntry(Integer Index, String& Text, Integer& Page, Integer& Top) = 0;
  virtual void EnterEntry(Integer Index) = 0;
  // What the engine needs to move a keep block to the next page: the item made last (nullptr
  // for none), and every item made after Entry moved to the next page, Shift lower.
  virtual TqelXMLItem* LastEntry() = 0;
  virtual void MoveEntriesAfter(TqelXMLItem* Entry, Integer Shift) = 0;

private:
  TqelCustomPreviewPages* previewPages_;
};

enum TqelPageAddMode { pamReuse, pamAppend };

// The prepared pages the engine writes into and the preview, printing and export read from.
class TqelCustomPreviewPages : public TObject {
  VCL_DECLARE_CLASS(TqelCustomPreviewPages, TObject)
public:
  explicit TqelCustomPreviewPages(TqelReport* AReport) : report_(AReport) {}
  ~TqelCustomPreviewPages() override;

  virtual Integer Count() = 0;
  // The page Index re-created for drawing, and its size in pixels.
  virtual TqelReportPage* Page(Integer Index) = 0;
  virtual TPoint PageSize(Integer Index) = 0;
  // Empties the pages; OutputPage -1.
  virtual void Clear() = 0;
  // Starts a build (and its progress display).
  virtual void PrepareBuild() = 0;
  // Stores a placed object (a band with its shown objects) on the output page.
  virtual void AppendObject(TqelReportComponent* Object) = 0;
  // Starts a new output page for a design page, or moves on to an existing one (PageAddMode).
  virtual void AppendPage(TqelReportPage* Page) = 0;
  // Keeps a copy of a design page, or of one object on the last such copy, as the source that
  // placed objects are stored against.
  virtual void RegisterSourcePage(TqelReportPage* Page) = 0;
  virtual void RegisterSourceObject(TqelReportComponent* Object) = 0;
  // Where the current pass starts, and taking back what it added.
  virtual void MarkPassStart() = 0;
  virtual void DropPassOutput() = 0;
  // Moves the output page's objects from Position on aside; returns how many stay.
  virtual Integer CutFrom(Integer Position) = 0;
  virtual void FinishBuild() = 0;
  // Numbers the page just started, and closes a numbering group.
  virtual void CountLogicalPage() = 0;
  virtual void CloseLogicalGroup() = 0;
  // Puts the objects set aside by CutFrom back, their first one at (X, Y); returns how far they
  // moved down (0 for none).
  virtual double PasteAt(double X, double Y) = 0;
  // Anchors after FromIndex move to the next page, Shift lower.
  virtual void MoveAnchors(Integer FromIndex, Integer Shift) = 0;
  virtual void CachePicture(TqelPictureView* Picture) = 0;
  // Whether the output page already holds Band.
  virtual bool HasBandOnPage(TqelBand* Band) = 0;
  // The number of objects on the output page.
  virtual Integer ObjectPosition() = 0;
  virtual Integer LastAnchorIndex() = 0;
  // The lowest band bottom on the output page.
  virtual double BottomOfBands() = 0;
  // The source copy of a page of endless size takes the size its content gave it (pixels).
  virtual void SetSourcePageSize(TqelReportPage* Page, double Width, double Height) = 0;
  // The logical page number of the output page, and the total of its numbering group.
  virtual Integer LogicalPageNumber() = 0;
  virtual Integer LogicalPageTotal() = 0;
  virtual void AddEmptyPage(Integer Index) = 0;
  virtual void DeletePage(Integer Index) = 0;
  // Stores Page in full as page Index (an edited page of the preview).
  virtual void ModifyPage(Integer Index, TqelReportPage* Page) = 0;
  virtual void DrawPage(Integer Index, TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX,
                        double OffsetY) = 0;
  // The mouse at (X, Y) over page Index: hyperlinks, the cursor to show and, on a click, the
  // report's click handling.
  virtual void ObjectOver(Integer Index, Integer X, Integer Y, TMouseButton Button, TShiftState Shift, double Scale,
                          double OffsetX, double OffsetY, bool Click, TCursor& Cursor) = 0;
  // Appends every prepared page of Report.
  virtual void AppendPreparedPages(TqelReport* Report) = 0;
  virtual void ReadStream(TStream* Stream, bool Partial) = 0;
  virtual void WriteStream(TStream* Stream) = 0;
  // Whether FileName exists; a missing file raises when FailIfMissing.
  virtual bool LoadFromFile(const String& FileName, bool FailIfMissing) = 0;
  virtual void SaveToFile(const String& FileName) = 0;
  // Feeds the pages to an export filter; false when there is none or it was cancelled.
  virtual bool Export(TqelCustomExportFilter* Filter) = 0;
  // Sends the pages to the printer as PrintOptions say; false when there is no printer or the
  // print dialog was cancelled.
  virtual bool Print() = 0;

  TqelReport* GetReport() const { return report_; }
  TqelCustomOutline* GetOutline() const { return outline_.get(); }
  TqelCustomEngine* GetEngine() const { return engine_; }
  void SetEngine(TqelCustomEngine* Value) { engine_ = Value; }
  TqelPageAddMode GetPageAddMode() const { return pageAddMode_; }
  void SetPageAddMode(TqelPageAddMode Value) { pageAddMode_ = Value; }
  Integer GetOutputPage() const { return outputPage_; }
  void SetOutputPage(Integer Value) { outputPage_ = Value; }
  Integer GetCurrentPage() const { return currentPage_; }
  void SetCurrentPage(Integer Value) { currentPage_ = Value; }
  Integer GetNumberingStart() const { return numberingStart_; }
  void SetNumberingStart(Integer Value) { numberingStart_ = Value; }

protected:
  // The outline the implementation makes in its constructor; freed with the pages.
  void SetOutline(std::unique_ptr<TqelCustomOutline> Value) { outline_ = std::move(Value); }

private:
  TqelReport* report_;
  std::unique_ptr<TqelCustomOutline> outline_;
  TqelCustomEngine* engine_ = nullptr;
  TqelPageAddMode pageAddMode_ = pamReuse;
  Integer outputPage_ = -1;
  Integer currentPage_ = 0;
  Integer numberingStart_ = 0;
};

// A control that shows a report's prepared pages: the report drives it through these seven.
class TqelCustomPreview : public TCustomControl {
  VCL_DECLARE_CLASS(TqelCustomPreview, TCustomControl)
public:
  using TCustomControl::TCustomControl;
  // The report attached its prepared pages.
  virtual void Init() = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // Rebuilds the report in place.
  virtual void RefreshReport() = 0;
  // A build starts, finished a page (Progress: its 0-based index) or ends.
  virtual void ProgressStarted(TqelReport* Sender, TqelProgressType ProgressType, Integer Progress) = 0;
  virtual void ProgressAdvanced(TqelReport* Sender, TqelProgressType ProgressType, Integer Progress) = 0;
  virtual void ProgressStopped(TqelReport* Sender, TqelProgressType ProgressType, Integer Progress) = 0;
  // Where the hyperlinks of the pages lead: a page (1-based), or a place on one (Top in pixels
  // below its top margin).
  virtual void SetPageNo(Integer Value) = 0;
  virtual void ShowPosition(Integer Page, Integer Top) = 0;

  TqelReport* GetReport() const { return report_; }
  void SetReport(TqelReport* Value) { report_ = Value; }
  TqelCustomPreviewPages* GetPreviewPages() const { return previewPages_; }
  void SetPreviewPages(TqelCustomPreviewPages* Value) { previewPages_ = Value; }

private:
  TqelReport* report_ = nullptr;
  TqelCustomPreviewPages* previewPages_ = nullptr;
};

// The window a report opens to show its prepared pages in when it was given no preview control;
// the viewer's unit installs the factory that makes it.
class IqelPreviewWindow {
public:
  virtual ~IqelPreviewWindow() = default;
  // The window's own preview control.
  virtual TqelCustomPreview* GetPreviewControl() = 0;
  // Prepares the window (and its preview control) from the report's options.
  virtual void Init() = 0;
  // Modal: returns once the window closed. Modeless: the window frees itself when it closes.
  virtual void ShowPreview(bool Modal) = 0;
  // Progress and hyperlink texts in the window's status area.
  virtual void SetMessage(const String& Text) = 0;
  virtual void ClosePreview() = 0;
};
using TqelPreviewWindowFactory = std::function<IqelPreviewWindow*(TqelReport* Report)>;
void SetPreviewWindowFactory(TqelPreviewWindowFactory Factory);

// How reports make their engine and prepared pages; the engine's unit installs its own. Without
// them a report builds nothing ("No report engine is installed").
using TqelEngineFactory = std::function<TqelCustomEngine*(TqelReport* Report)>;
using TqelPreviewPagesFactory = std::function<TqelCustomPreviewPages*(TqelReport* Report)>;
void SetReportEngineFactories(TqelEngineFactory Engine, TqelPreviewPagesFactory PreviewPages);
// The engine's unit installs the engine alone, the prepared pages' unit the pages.
void SetReportEngineFactory(TqelEngineFactory Engine);
void SetPreviewPagesFactory(TqelPreviewPagesFactory PreviewPages);

// Every distinct expression text of a build compiled once, as a function "qe3f" + n of the
// report's script language, into a script of its own whose Parent is the scope it runs in.
class TqelExpressionCache : public TObject {
  VCL_DECLARE_CLASS(TqelExpressionCache, TObject)
public:
  explicit TqelExpressionCache(TznScript* AMainScript);
  ~TqelExpressionCache() override;

  // The value of Expression in Scope; with a compile or run error, Null and ErrorText set.
  Variant Calc(const String& Expression, TznScript* Scope, String& ErrorText);
  // Forgets every compiled expression.
  void Clear();
  const String& GetScriptLanguage() const { return scriptLanguage_; }
  void SetScriptLanguage(const String& Value) { scriptLanguage_ = Value; }
  TznScript* GetCacheScript() const { return cacheScript_.get(); }

private:
  // Compiles Expression as function Name; false with ErrorText when it does not compile to that
  // one function alone.
  bool Compile(const String& Expression, const String& Name, String& ErrorText);

  std::unique_ptr<TStringList> expressions_;
  std::unique_ptr<TznScript> cacheScript_;
  TznScript* mainScript_;
  String scriptLanguage_;
};

// ---------------------------------------------------------------------------------------------
// The report: the root of the tree. It owns everything that turns the design into prepared pages
// (the engine, the prepared pages, the report script with its expression cache) and shows them;
// it keeps its options, dataset list, variables and styles, the error list of the last load or
// build, the name of the object whose expression is evaluated, and the serializer of the load in
// progress.

class TqelReport : public TqelComponent {
  VCL_DECLARE_CLASS(TqelReport, TqelComponent)
public:
  explicit TqelReport(TComponent* AOwner);
  ~TqelReport() override;
  static void DescribePublished(TPublishedInfo& P);

  // Sorted, each text once.
  TStringList* GetErrors() const { return errors_; }
  const String& GetCurrentObjectName() const { return currentObjectName_; }
  void SetCurrentObjectName(const String& Value) { currentObjectName_ = Value; }
  TqelXMLSerializer* GetXMLSerializer() const { return xmlSerializer_; }
  void SetXMLSerializer(TqelXMLSerializer* Value) { xmlSerializer_ = Value; }
  String GetDescription() override;
  // Frees the objects, empties the dataset list, variables and styles, resets the options (each
  // only in part), the report dataset, the template and the script. Pages of an ancestor, event
  // handlers, IniFile, Preview, the progress settings and StoreInDFM stay.
  void Clear() override;

  TqelReportDataSets* GetDataSets() const { return dataSets_; }
  TqelVariables* GetVariables() const { return variables_; }
  TqelStyles* GetStyles() const { return styles_; }
  TqelEngineOptions* GetEngineOptions() const { return engineOptions_; }
  void SetEngineOptions(TqelEngineOptions* Value) { engineOptions_->Assign(Value); }
  TqelPreviewOptions* GetPreviewOptions() const { return previewOptions_; }
  void SetPreviewOptions(TqelPreviewOptions* Value) { previewOptions_->Assign(Value); }
  TqelPrintOptions* GetPrintOptions() const { return printOptions_; }
  void SetPrintOptions(TqelPrintOptions* Value) { printOptions_->Assign(Value); }
  TqelReportOptions* GetReportOptions() const { return reportOptions_; }
  void SetReportOptions(TqelReportOptions* Value) { reportOptions_->Assign(Value); }

  // ---- published settings ----
  // Always "4.3": a stored design cannot change it.
  String GetVersion() const { return "4.3"; }
  void SetVersion(const String&) {}
  const String& GetParentReport() const { return parentReport_; }
  // Loads the ancestor template of that name and marks everything it brought as inherited; an
  // empty name drops the template and every mark. A template already being loaded (a template
  // that names itself, or a cycle) raises EInvalidOperation.
  void SetParentReport(const String& Value);
  TqelDataSet* GetDataSet() const { return dataSet_.Get(); }
  void SetDataSet(TqelDataSet* Value) { dataSet_.Set(this, Value); }
  String GetDataSetName() const { return dataSet_.GetName(); }
  // Resolved among the datasets no other report owns.
  void SetDataSetName(const String& Value) { dataSet_.SetName(this, Value); }
  bool IsDotMatrixReport() const { return dotMatrixReport_; }
  void SetDotMatrixReport(bool Value) { dotMatrixReport_ = Value; }
  const String& GetIniFile() const { return iniFile_; }
  void SetIniFile(const String& Value) { iniFile_ = Value; }
  bool IsOldStyleProgress() const { return oldStyleProgress_; }
  void SetOldStyleProgress(bool Value) { oldStyleProgress_ = Value; }
  TqelCustomPreview* GetPreview() const { return preview_; }
  // A control attached gets the report and its prepared pages and is initialised; nil detaches
  // the one attached.
  void SetPreview(TqelCustomPreview* Value);
  const String& GetScriptLanguage() const { return scriptLanguage_; }
  void SetScriptLanguage(const String& Value) { scriptLanguage_ = Value; }
  TStrings* GetScriptText() const { return scriptText_.get(); }
  void SetScriptText(TStrings* Value) { scriptText_->Assign(Value); }
  bool IsShowProgress() const { return showProgress_; }
  void SetShowProgress(bool Value) { showProgress_ = Value; }
  bool IsStoreInDFM() const { return storeInDFM_; }
  void SetStoreInDFM(bool Value) { storeInDFM_ = Value; }
  const TqelNotifyEvent& GetOnRunDialogs() const { return onRunDialogs_; }
  void SetOnRunDialogs(const TqelNotifyEvent& Value) { onRunDialogs_ = Value; }
  const TqelNotifyEvent& GetOnStartReport() const { return onStartReport_; }
  void SetOnStartReport(const TqelNotifyEvent& Value) { onStartReport_ = Value; }
  const TqelNotifyEvent& GetOnStopReport() const { return onStopReport_; }
  void SetOnStopReport(const TqelNotifyEvent& Value) { onStopReport_ = Value; }

  // ---- building and showing ----
  // Builds and shows: the preview first and the build 50 ms later from the message loop, or,
  // with OldStyleProgress, the build first and the preview only after a build without errors.
  void ShowReport(bool ClearLastReport = true);
  // Builds into the prepared pages; true when pages were built without errors. The design is
  // saved before and restored after the build (EngineOptions.RestoreAfterBuild), errors are
  // shown once at the end. A report that is building refuses a second build (EInvalidOperation).
  bool BuildReport(bool ClearLastReport);
  // Shows the prepared pages in Preview; without one, in the preview window (EInvalidOperation
  // while the program has none).
  void ShowPreparedPages();
  // The preview window this report opened, while it is open.
  IqelPreviewWindow* GetPreviewForm() const { return previewForm_; }
  bool IsBuilding() const { return building_; }
  // The report's child at Index (its pages, the data page first) and how many there are.
  TqelComponent* Pages(Integer Index) const;
  Integer PagesCount() const { return static_cast<Integer>(GetObjects().size()); }
  // The dataset of the dataset list whose UserName is Alias (ignoring case), or nullptr.
  TqelDataSet* GetDataset(const String& Alias) const;
  // Registry-backed settings when IniFile begins with "\Software\", an ini file otherwise; the
  // caller frees it.
  TCustomIniFile* GetIniFileObject() const;
  // The printer PrintOptions.Printer names becomes the current one, when it is installed.
  void SelectPrinter();
  bool IsTerminated() const { return terminated_; }
  // True also stops the report script at its next statement.
  void SetTerminated(bool Value);

  // ---- progress (nothing at all in EngineOptions.ThreadSafeMode) ----
  virtual void DoProgressStart(TqelProgressType ProgressType);
  virtual void DoProgress(TqelProgressType ProgressType, Integer Progress);
  virtual void DoProgressStop(TqelProgressType ProgressType);
  // ---- the progress window (report/qelWindows.h) ----
  // Text in the progress window of an old-style build that runs.
  void SetProgressMessage(const String& Text);
  // The progress window while a build, print or export shows one.
  TqelProgress* GetProgressWindow() const { return progressWindow_.get(); }

  // ---- expressions ----
  // What a caller that evaluates the same text again and again keeps of its lookup between the
  // evaluations (one hint for one text): texts evaluate the same names on every row.
  struct TNameHint {
    const TqelNameLookup* Lookup = nullptr;
    uint64_t Generation = 0;
  };
  // The value of Expression: a name looked up directly (through Hint when given), anything else
  // through the expression cache in Scope (the report script when nullptr). An error goes to
  // Errors (prefixed with CurrentObjectName) and is raised.
  Variant Calc(const String& Expression, TznScript* Scope = nullptr, TNameHint* Hint = nullptr);
  // The value of a name: a dataset field, a system variable, OnGetValue, a report variable
  // (evaluated when it holds a one-line text), a global variable, a variable of the report
  // script. False when no source knows it.
  bool DoGetValue(const String& Name, Variant& Value, TNameHint* Hint = nullptr);
  // Whether Name is a dataset field or a system variable (through Hint when given): reading it
  // runs no script and changes nothing.
  bool IsPlainName(const String& Name, TNameHint* Hint = nullptr);
  // Changes whenever a name may be found otherwise than before (datasets or system variables
  // renamed, added or taken away): what was concluded from names holds while it stays.
  uint64_t GetNamesGeneration();
  TStrings* GetSystemVariableNames() const { return systemVariableNames_.get(); }
  TqelCustomEngine* GetEngine() const { return engine_.get(); }
  TqelCustomPreviewPages* GetPreviewPages() const { return previewPages_.get(); }
  // The text layout the report's text objects share.
  TqelDrawText* GetDrawText() const { return drawText_.get(); }
  TqelExpressionCache* GetExpressionCache() const { return expressionCache_.get(); }

  // ---- scripts ----
  TznScript* GetScript() const { return script_.get(); }
  // Declares the report's objects, the report, engine, outline, Value and the report functions
  // to the report script and compiles ScriptText; a compile error goes to Errors.
  bool PrepareScript();
  // Runs the script procedure ProcName with the object (as its handle), while the engine runs or
  // when RunAlways; a name that is no procedure does nothing.
  void DoNotifyEvent(TObject* Obj, const String& ProcName, bool RunAlways = false);
  // The same with an array of arguments, whose var parameters come back in Params.
  void DoParamEvent(const String& ProcName, Variant& Params, bool RunAlways = false);
  // The host's event, then the object's OnBeforePrint / OnAfterPrint procedure.
  void DoBeforePrint(TqelReportComponent* Obj);
  void DoAfterPrint(TqelReportComponent* Obj);
  // The object's OnPreviewClick procedure (View, Button, Shift, Modified), then the host's
  // OnClickObject, both with the same Modified.
  void DoPreviewClick(TqelReportComponent* View, TMouseButton Button, TShiftState Shift, bool& Modified);
  // The script variable "Value".
  void SetScriptValue(const Variant& Value);

  // ---- storage ----
  // Report XML with the password shifted by 10; a load keeps the application's settings and
  // asks for the password of a protected design (a wrong one leaves the report empty).
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream, bool SaveChildren = true, bool SaveDefaultValues = false) override;
  // Clears the report and loads the file when it exists (or raises when ExceptionIfNotFound);
  // whether the file existed.
  bool LoadFromFile(const String& AFileName, bool ExceptionIfNotFound = false);
  void SaveToFile(const String& AFileName);
  const String& GetFileName() const { return fileName_; }
  // True for an empty password or the one remembered; else asks in the password window (a
  // window that cannot be shown answers false, its error collected).
  bool CheckPassword();
  // A report without a data page gets one, named "Data", as its first child, and its datasets
  // and databases move onto it.
  void EnsureDataPage();
  TqelReport* GetParentReportObject() const { return parentReportObject_.get(); }
  bool IsReloadingAfterBuild() const { return reloadingAfterBuild_; }

  // ---- events ----
  const TqelBeforePrintEvent& GetOnAfterPrint() const { return onAfterPrint_; }
  void SetOnAfterPrint(const TqelBeforePrintEvent& Value) { onAfterPrint_ = Value; }
  const TqelBeforePrintEvent& GetOnBeforePrint() const { return onBeforePrint_; }
  void SetOnBeforePrint(const TqelBeforePrintEvent& Value) { onBeforePrint_ = Value; }
  const TNotifyEvent& GetOnBeforeConnect() const { return onBeforeConnect_; }
  void SetOnBeforeConnect(const TNotifyEvent& Value) { onBeforeConnect_ = Value; }
  const TNotifyEvent& GetOnBeginDoc() const { return onBeginDoc_; }
  void SetOnBeginDoc(const TNotifyEvent& Value) { onBeginDoc_ = Value; }
  const TNotifyEvent& GetOnEndDoc() const { return onEndDoc_; }
  void SetOnEndDoc(const TNotifyEvent& Value) { onEndDoc_ = Value; }
  const TNotifyEvent& GetOnPreview() const { return onPreview_; }
  void SetOnPreview(const TNotifyEvent& Value) { onPreview_ = Value; }
  const TNotifyEvent& GetOnPrintReport() const { return onPrintReport_; }
  void SetOnPrintReport(const TNotifyEvent& Value) { onPrintReport_ = Value; }
  const TNotifyEvent& GetOnAfterPrintReport() const { return onAfterPrintReport_; }
  void SetOnAfterPrintReport(const TNotifyEvent& Value) { onAfterPrintReport_ = Value; }
  const TNotifyEvent& GetOnClosePreview() const { return onClosePreview_; }
  void SetOnClosePreview(const TNotifyEvent& Value) { onClosePreview_ = Value; }
  const TqelClickObjectEvent& GetOnClickObject() const { return onClickObject_; }
  void SetOnClickObject(const TqelClickObjectEvent& Value) { onClickObject_ = Value; }
  const TqelGetValueEvent& GetOnGetValue() const { return onGetValue_; }
  void SetOnGetValue(const TqelGetValueEvent& Value) { onGetValue_ = Value; }
  const TqelManualBuildEvent& GetOnManualBuild() const { return onManualBuild_; }
  void SetOnManualBuild(const TqelManualBuildEvent& Value) { onManualBuild_ = Value; }
  const TqelProgressEvent& GetOnProgressStart() const { return onProgressStart_; }
  void SetOnProgressStart(const TqelProgressEvent& Value) { onProgressStart_ = Value; }
  const TqelProgressEvent& GetOnProgress() const { return onProgress_; }
  void SetOnProgress(const TqelProgressEvent& Value) { onProgress_ = Value; }
  const TqelProgressEvent& GetOnProgressStop() const { return onProgressStop_; }
  void SetOnProgressStop(const TqelProgressEvent& Value) { onProgressStop_ = Value; }
  const TqelLoadTemplateEvent& GetOnLoadTemplate() const { return onLoadTemplate_; }
  void SetOnLoadTemplate(const TqelLoadTemplateEvent& Value) { onLoadTemplate_ = Value; }
  const TqelMouseOverObjectEvent& GetOnMouseOverObject() const { return onMouseOverObject_; }
  void SetOnMouseOverObject(const TqelMouseOverObjectEvent& Value) { onMouseOverObject_ = Value; }
  const TqelPrintPageEvent& GetOnPrintPage() const { return onPrintPage_; }
  void SetOnPrintPage(const TqelPrintPageEvent& Value) { onPrintPage_ = Value; }
  const TqelUserFunctionEvent& GetOnUserFunction() const { return onUserFunction_; }
  void SetOnUserFunction(const TqelUserFunctionEvent& Value) { onUserFunction_ = Value; }

protected:
  // A dataset that goes away leaves the dataset list; a preview that goes away is forgotten.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The dataset list, the variables and the styles: "Datasets", "Variables" and "Style" (not
  // written while StoreInDFM is off).
  void DefineProperties(TFiler* Filer) override;
  // A form description holds the report's objects only while StoreInDFM is on.
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;

private:
  void BuildTimerFired(TObject* Sender);
  // A form description's reference to an object of this report found by name.
  void AncestorNotFound(TReader* Reader, const String& ComponentName, TClass ComponentClass, TComponent*& Component);
  // Steps of BuildReport.
  void CheckDataSets();
  bool RunBuild();
  // "The following error(s) have occured:" and the errors, as NewSilentMode says.
  void ShowErrors();
  // Script functions: Get, Set and IIF.
  Variant ScriptGet(const String& Name);
  Variant ScriptIIF(const Variant& Params);
  // What Name stands for among the fields and system variables, looked up once.
  const TqelNameLookup& LookUpName(const String& Name, TNameHint* Hint);
  TqelNameLookup ResolveName(const String& Name) const;
  void SystemVariableNamesChanged(TObject* Sender);
  bool FindFieldValue(const TqelNameLookup& Lookup, Variant& Value);
  // The system variable of that index; false for -1.
  bool FindSystemVariable(Integer Index, Variant& Value);
  bool FindVariable(const String& Name, Variant& Value);
  // Every object of the report and the report itself marked inherited, or not.
  void MarkAncestors(bool Value);
  void LoadTemplate(const String& Name);

  TqelReportDataSets* dataSets_;
  TqelVariables* variables_;
  TqelStyles* styles_;
  TqelEngineOptions* engineOptions_;
  TqelPreviewOptions* previewOptions_;
  TqelPrintOptions* printOptions_;
  TqelReportOptions* reportOptions_;
  TStringList* errors_;
  String currentObjectName_;
  TqelXMLSerializer* xmlSerializer_ = nullptr;

  std::unique_ptr<TznScript> script_;
  std::unique_ptr<TTimer> buildTimer_;
  String iniFile_ = "\\Software\\Ostrel";
  std::unique_ptr<TStringList> scriptText_;
  std::unique_ptr<TqelExpressionCache> expressionCache_;
  std::unique_ptr<TStringList> systemVariableNames_;
  std::unique_ptr<TqelNameLookups> nameLookups_;
  std::unique_ptr<TqelCustomEngine> engine_;
  std::unique_ptr<TqelCustomPreviewPages> previewPages_;
  std::unique_ptr<TqelDrawText> drawText_;
  std::unique_ptr<TqelReport> parentReportObject_;
  String parentReport_;
  TqelDataSetRef dataSet_;
  bool dotMatrixReport_ = false;
  bool oldStyleProgress_ = false;
  TqelCustomPreview* preview_ = nullptr;
  IqelPreviewWindow* previewForm_ = nullptr;
  String scriptLanguage_ = "PascalScript";
  bool showProgress_ = true;
  bool storeInDFM_ = true;
  TqelNotifyEvent onRunDialogs_, onStartReport_, onStopReport_;
  TqelBeforePrintEvent onAfterPrint_, onBeforePrint_;
  TNotifyEvent onBeforeConnect_, onBeginDoc_, onEndDoc_, onPreview_, onPrintReport_, onAfterPrintReport_,
      onClosePreview_;
  TqelClickObjectEvent onClickObject_;
  TqelGetValueEvent onGetValue_;
  TqelManualBuildEvent onManualBuild_;
  TqelProgressEvent onProgressStart_, onProgress_, onProgressStop_;
  TqelLoadTemplateEvent onLoadTemplate_;
  TqelMouseOverObjectEvent onMouseOverObject_;
  TqelPrintPageEvent onPrintPage_;
  TqelUserFunctionEvent onUserFunction_;
  String fileName_;
  bool terminated_ = false;
  bool building_ = false;
  bool reloadingAfterBuild_ = false;
  Integer valueDepth_ = 0;
  TznCustomVariable* valueVariable_ = nullptr;
  // ---- the progress window ----
  // Whether progress of that type shows in a progress window of the report's own.
  bool IsProgressWindowUsed(TqelProgressType ProgressType) const;
  std::unique_ptr<TqelProgress> progressWindow_;
};

// ---------------------------------------------------------------------------------------------
// Subreports: a framed grey view on a band that embeds a report page, whose output the engine
// places there; the view itself is not copied into prepared pages.

class TqelSubreport : public TqelView {
  VCL_DECLARE_CLASS(TqelSubreport, TqelView)
public:
  // Framed on all four sides, Tahoma 8, light grey.
  explicit TqelSubreport(TComponent* AOwner);
  ~TqelSubreport() override;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;
  // The framed view, with its name written in its font inside the top-left corner.
  void Draw(TCanvas* Canvas, double ScaleX, double ScaleY, double OffsetX, double OffsetY) override;

  TqelReportPage* GetPage() const { return page_; }
  // The page points back to its subreport while it is the subreport's page.
  void SetPage(TqelReportPage* Value);
  bool IsPrintOnParent() const { return printOnParent_; }
  void SetPrintOnParent(bool Value) { printOnParent_ = Value; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TqelReportPage* page_ = nullptr;
  bool printOnParent_ = false;
};

// ---------------------------------------------------------------------------------------------
// Dialog pages: a window shown to the user before the report is built, on which the page's
// dialog controls live. The window's events run the report script's procedures the page names.

class TqelDialogForm;

class TqelDialogPage : public TqelPage {
  VCL_DECLARE_CLASS(TqelDialogPage, TqelPage)
public:
  // Makes the window: one that reads no form description when the report runs thread-safe.
  // Tahoma 8, sizeable, centred on the screen, button-face coloured.
  explicit TqelDialogPage(TComponent* AOwner);
  ~TqelDialogPage() override;
  static void DescribePublished(TPublishedInfo& P);
  String GetDescription() override;

  TqelDialogForm* GetForm() const { return form_.get(); }
  // Shows the window modally with its events connected and the page following where the user
  // moves or sizes it; afterwards it stays on top of the others. The window's modal result.
  TModalResult ShowDialog();

  // Also the window's bounds, rounded.
  void SetLeft(double Value) override;
  void SetTop(double Value) override;
  void SetWidth(double Value) override;
  void SetHeight(double Value) override;
  // Applied when the window is shown.
  TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle Value) { borderStyle_ = Value; }
  // The window's.
  String GetCaption() const;
  void SetCaption(const String& Value);
  TColor GetColor() const;
  void SetColor(TColor Value);
  TPosition GetPosition() const { return position_; }
  void SetPosition(TPosition Value) { position_ = Value; }
  TWindowState GetWindowState() const { return windowState_; }
  void SetWindowState(TWindowState Value) { windowState_ = Value; }

  // The report script's procedures run for the window's events.
  const TqelNotifyEvent& GetOnActivate() const { return onActivate_; }
  void SetOnActivate(const TqelNotifyEvent& Value) { onActivate_ = Value; }
  const TqelNotifyEvent& GetOnClick() const { return onClick_; }
  void SetOnClick(const TqelNotifyEvent& Value) { onClick_ = Value; }
  const TqelNotifyEvent& GetOnCloseQuery() const { return onCloseQuery_; }
  void SetOnCloseQuery(const TqelNotifyEvent& Value) { onCloseQuery_ = Value; }
  const TqelNotifyEvent& GetOnDeactivate() const { return onDeactivate_; }
  void SetOnDeactivate(const TqelNotifyEvent& Value) { onDeactivate_ = Value; }
  const TqelNotifyEvent& GetOnHide() const { return onHide_; }
  void SetOnHide(const TqelNotifyEvent& Value) { onHide_ = Value; }
  const TqelNotifyEvent& GetOnKeyDown() const { return onKeyDown_; }
  void SetOnKeyDown(const TqelNotifyEvent& Value) { onKeyDown_ = Value; }
  const TqelNotifyEvent& GetOnKeyPress() const { return onKeyPress_; }
  void SetOnKeyPress(const TqelNotifyEvent& Value) { onKeyPress_ = Value; }
  const TqelNotifyEvent& GetOnKeyUp() const { return onKeyUp_; }
  void SetOnKeyUp(const TqelNotifyEvent& Value) { onKeyUp_ = Value; }
  const TqelNotifyEvent& GetOnResize() const { return onResize_; }
  void SetOnResize(const TqelNotifyEvent& Value) { onResize_ = Value; }
  const TqelNotifyEvent& GetOnShow() const { return onShow_; }
  void SetOnShow(const TqelNotifyEvent& Value) { onShow_ = Value; }

protected:
  void FontChanged(TObject* Sender) override;
  bool IsPositionOrigin() const override { return true; }

private:
  // The window's bounds copied into the page.
  void TakeBounds(TObject* Sender);
  void RunEvent(TObject* Sender, const String& ProcName);
  // The arguments as the procedure left them.
  Variant RunParamEvent(const String& ProcName, Variant Params);
  void KeyEvent(TObject* Sender, const String& ProcName, Word& Key, TShiftState Shift);
  void WindowActivate(TObject* Sender);
  void WindowClick(TObject* Sender);
  void WindowDeactivate(TObject* Sender);
  void WindowHide(TObject* Sender);
  void WindowResize(TObject* Sender);
  void WindowShow(TObject* Sender);
  void WindowCloseQuery(TObject* Sender, bool& CanClose);
  void WindowKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void WindowKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
  void WindowKeyPress(TObject* Sender, WideChar& Key);

  std::unique_ptr<TqelDialogForm> form_;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poScreenCenter;
  TWindowState windowState_ = wsNormal;
  TqelNotifyEvent onActivate_, onClick_, onCloseQuery_, onDeactivate_, onHide_, onKeyDown_, onKeyPress_, onKeyUp_,
      onResize_, onShow_;
};
