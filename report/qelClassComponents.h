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
class TqelDataSet;
class TqelSubreport;
class TqelXMLSerializer;

enum TqelRestriction { rfDontModify, rfDontSize, rfDontMove, rfDontDelete, rfDontEdit };
VCL_ENUM_TYPEINFO(TqelRestriction, "rfDontModify", "rfDontSize", "rfDontMove", "rfDontDelete", "rfDontEdit")
using TqelRestrictions = Set<TqelRestriction>;

// No fill: drawing steps skip this colour.
constexpr TColor clTransparent = TColor(0x1FFFFFFF);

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

// A script event property: the name of a procedure of the report script ("" for none).
using TqelNotifyEvent = String;

// A value asked for by name: the report's and a user dataset's OnGetValue.
using TqelGetValueEvent = TEvent<void(const String& VarName, Variant& Value)>;

// The object model's unit: registers the report classes that stored reports and forms name, and
// keeps the process's report datasets, global variables and load lock, and the engine factories
// and password prompt that other units install.
extern TUnit qelClassUnit;
