#pragma once
// The report library's registries, filled by other units when the program starts: the report
// object classes the tools offer (with their tool image and kind), the export filters the preview
// offers, and the property editors an object inspector would use for published properties of
// given types. Each registry is made on first use and lives as long as the program.
//
// The property editors: an editor edits one property of a list of objects, reading from the
// first and writing to every object whose property can be written. Its value is a text; editors
// of properties with named values list them (GetValues), and Edit steps to the next value or opens
// the property's dialog.

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/StringList.h"

// ---- Report object classes ---------------------------------------------------------------------

// ObjectKind bits: data component, report object, dialog control, dot-matrix object.
constexpr Integer okDataComponent = 1;
constexpr Integer okReportObject = 2;
constexpr Integer okDialogControl = 4;
constexpr Integer okDotMatrix = 8;

class TqelObjectItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TqelObjectItem, TCollectionItem)
public:
  explicit TqelObjectItem(TCollection* Collection) : TCollectionItem(Collection) {}
  ~TqelObjectItem() override;

  TClass GetObjectClass() const { return objectClass_; }
  TBitmap* GetToolBitmap() const { return toolBitmap_; }
  Integer GetToolImageIndex() const { return toolImageIndex_; }
  const String& GetHint() const { return hint_; }
  const String& GetCategoryName() const { return categoryName_; }
  Word GetSubKey() const { return subKey_; }
  Integer GetObjectKind() const { return objectKind_; }
  // What RegisterObject lists; the bitmap is the item's from then on.
  void Init(TClass ObjectClass, TBitmap* ToolBitmap, const String& Hint, const String& CategoryName, Word SubKey,
            Integer ToolImageIndex, Integer ObjectKind);

private:
  TClass objectClass_ = nullptr;
  TBitmap* toolBitmap_ = nullptr;
  Integer toolImageIndex_ = -1;
  String hint_;
  String categoryName_;
  Word subKey_ = 0;
  Integer objectKind_ = 0;
};

class TqelObjectCollection : public TCollection {
  VCL_DECLARE_CLASS(TqelObjectCollection, TCollection)
public:
  TqelObjectCollection() : TCollection(TqelObjectItem::StaticClass()) {}
  TqelObjectItem* GetItems(Integer Index) const { return static_cast<TqelObjectItem*>(GetItem(Index)); }
};

TqelObjectCollection* ObjectRegistry();
// Registers AClass with the platform's class registry (so report XML can name it) and lists it,
// unless the same class with the same SubKey is listed already. The bitmap, when given, is taken
// over and made dormant. An empty ObjectKind is derived from the class: a dataset or database is
// a data component, a dialog control or component a dialog control, anything else a report object.
void RegisterObject(TClass AClass, TBitmap* Bitmap, const String& Hint, const String& CategoryName, Word SubKey = 0,
                    Integer ImageIndex = -1, Integer ObjectKind = 0);

// ---- Export filters ----------------------------------------------------------------------------

class TqelExportFilterItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TqelExportFilterItem, TCollectionItem)
public:
  explicit TqelExportFilterItem(TCollection* Collection) : TCollectionItem(Collection) {}
  TObject* GetFilter() const { return filter_; }
  void SetFilter(TObject* Value) { filter_ = Value; }

private:
  TObject* filter_ = nullptr;
};

class TqelExportFilterCollection : public TCollection {
  VCL_DECLARE_CLASS(TqelExportFilterCollection, TCollection)
public:
  TqelExportFilterCollection() : TCollection(TqelExportFilterItem::StaticClass()) {}
  TqelExportFilterItem* GetItems(Integer Index) const { return static_cast<TqelExportFilterItem*>(GetItem(Index)); }
};

TqelExportFilterCollection* ExportFilterRegistry();

// ---- Property editors --------------------------------------------------------------------------

// GetAttributes bits.
constexpr Integer paValueList = 1;
constexpr Integer paSortList = 2;
constexpr Integer paDialog = 4;
constexpr Integer paMultiSelect = 8;
constexpr Integer paSubProperties = 16;
constexpr Integer paReadOnly = 32;
constexpr Integer paOwnerDraw = 64;

class TqelPropertyEditor : public TObject {
  VCL_DECLARE_CLASS(TqelPropertyEditor, TObject)
public:
  // Editors are made from their class with the designer (TMetaClass::Create).
  using CreateArg = TObject*;
  explicit TqelPropertyEditor(TObject* Designer);
  ~TqelPropertyEditor() override;

  // The objects edited and the property of each.
  void AddComponent(TPersistent* Component, const TPropInfo* Prop);
  TObject* GetDesigner() const { return designer_; }
  TStrings* GetValueList() const { return values_.get(); }
  Integer GetIndent() const { return indent_; }
  void SetIndent(Integer Value) { indent_ = Value; }

  // Steps to the value after the current one (the first after the last); false without values.
  virtual bool Edit();
  virtual Integer GetAttributes() { return paMultiSelect; }
  virtual String GetName();
  virtual Integer GetExtraWidth() { return indent_ + 2; }
  virtual String GetValue() { return "(Unknown)"; }
  // Fills the value list (sorted when the attributes say so).
  virtual void GetValues();
  virtual void SetValue(const String& Value) {}
  virtual void ListDrawValue(TCanvas* Canvas, Integer Index, const TRect& Rect);
  virtual void PropDrawValue(TCanvas* Canvas, const TRect& Rect);

protected:
  // The edited object at Index and its property; EListError for an index outside the objects (an
  // editor given none has no value to read).
  TPersistent* GetComponent(Integer Index) const { return Edited(Index).Object; }
  const TPropInfo* GetProp(Integer Index) const { return Edited(Index).Prop; }
  Integer GetComponentCount() const { return static_cast<Integer>(components_.size()); }
  Int64 GetOrdValue() const;
  void SetOrdValue(Int64 Value);
  String GetStrValue() const;
  void SetStrValue(const String& Value);
  double GetFloatValue() const;
  void SetFloatValue(double Value);
  void SetObjectValue(TObject* Value);

private:
  struct TEdited {
    TPersistent* Object;
    const TPropInfo* Prop;
  };
  const TEdited& Edited(Integer Index) const;
  TObject* designer_;
  std::vector<TEdited> components_;
  std::unique_ptr<TStringList> values_;
  Integer indent_ = 0;
};

using TqelPropertyEditorClass = TClass;

class TqelIntegerProperty : public TqelPropertyEditor {
  VCL_DECLARE_CLASS(TqelIntegerProperty, TqelPropertyEditor)
public:
  using TqelPropertyEditor::TqelPropertyEditor;
  String GetValue() override;
  void SetValue(const String& Value) override;
};

class TqelStringProperty : public TqelPropertyEditor {
  VCL_DECLARE_CLASS(TqelStringProperty, TqelPropertyEditor)
public:
  using TqelPropertyEditor::TqelPropertyEditor;
  String GetValue() override { return GetStrValue(); }
  void SetValue(const String& Value) override { SetStrValue(Value); }
};

class TqelClassProperty : public TqelPropertyEditor {
  VCL_DECLARE_CLASS(TqelClassProperty, TqelPropertyEditor)
public:
  using TqelPropertyEditor::TqelPropertyEditor;
  Integer GetAttributes() override { return paMultiSelect | paSubProperties | paReadOnly; }
  String GetValue() override;
};

class TqelNameProperty : public TqelStringProperty {
  VCL_DECLARE_CLASS(TqelNameProperty, TqelStringProperty)
public:
  using TqelStringProperty::TqelStringProperty;
  Integer GetAttributes() override { return 0; }
};

class TqelColorProperty : public TqelIntegerProperty {
  VCL_DECLARE_CLASS(TqelColorProperty, TqelIntegerProperty)
public:
  using TqelIntegerProperty::TqelIntegerProperty;
  Integer GetAttributes() override { return paMultiSelect | paValueList | paOwnerDraw; }
  String GetValue() override;
  void GetValues() override;
  void SetValue(const String& Value) override;
  bool Edit() override;
  void ListDrawValue(TCanvas* Canvas, Integer Index, const TRect& Rect) override;
  void PropDrawValue(TCanvas* Canvas, const TRect& Rect) override;
};

class TqelFontProperty : public TqelClassProperty {
  VCL_DECLARE_CLASS(TqelFontProperty, TqelClassProperty)
public:
  using TqelClassProperty::TqelClassProperty;
  Integer GetAttributes() override { return paMultiSelect | paSubProperties | paReadOnly | paDialog; }
  bool Edit() override;
};

class TqelFontNameProperty : public TqelStringProperty {
  VCL_DECLARE_CLASS(TqelFontNameProperty, TqelStringProperty)
public:
  using TqelStringProperty::TqelStringProperty;
  Integer GetAttributes() override { return paMultiSelect | paSortList | paValueList; }
  void GetValues() override;
};

class TqelFontCharsetProperty : public TqelIntegerProperty {
  VCL_DECLARE_CLASS(TqelFontCharsetProperty, TqelIntegerProperty)
public:
  using TqelIntegerProperty::TqelIntegerProperty;
  Integer GetAttributes() override { return paMultiSelect | paSortList | paValueList; }
  String GetValue() override;
  void GetValues() override;
  void SetValue(const String& Value) override;
};

class TqelModalResultProperty : public TqelIntegerProperty {
  VCL_DECLARE_CLASS(TqelModalResultProperty, TqelIntegerProperty)
public:
  using TqelIntegerProperty::TqelIntegerProperty;
  Integer GetAttributes() override { return paMultiSelect | paValueList; }
  String GetValue() override;
  void GetValues() override;
  void SetValue(const String& Value) override;
};

class TqelShortCutProperty : public TqelPropertyEditor {
  VCL_DECLARE_CLASS(TqelShortCutProperty, TqelPropertyEditor)
public:
  using TqelPropertyEditor::TqelPropertyEditor;
  Integer GetAttributes() override { return paMultiSelect | paValueList; }
  String GetValue() override;
  void GetValues() override;
  // "(None)" or an empty text clears the shortcut; a text that names no key raises
  // EConvertError and changes nothing.
  void SetValue(const String& Value) override;
};

class TqelCursorProperty : public TqelIntegerProperty {
  VCL_DECLARE_CLASS(TqelCursorProperty, TqelIntegerProperty)
public:
  using TqelIntegerProperty::TqelIntegerProperty;
  Integer GetAttributes() override { return paMultiSelect | paSortList | paValueList; }
  String GetValue() override;
  void GetValues() override;
  void SetValue(const String& Value) override;
};

class TqelDateTimeProperty : public TqelPropertyEditor {
  VCL_DECLARE_CLASS(TqelDateTimeProperty, TqelPropertyEditor)
public:
  using TqelPropertyEditor::TqelPropertyEditor;
  String GetValue() override;
  void SetValue(const String& Value) override;
};

class TqelDateProperty : public TqelPropertyEditor {
  VCL_DECLARE_CLASS(TqelDateProperty, TqelPropertyEditor)
public:
  using TqelPropertyEditor::TqelPropertyEditor;
  String GetValue() override;
  void SetValue(const String& Value) override;
};

class TqelTimeProperty : public TqelPropertyEditor {
  VCL_DECLARE_CLASS(TqelTimeProperty, TqelPropertyEditor)
public:
  using TqelPropertyEditor::TqelPropertyEditor;
  String GetValue() override;
  void SetValue(const String& Value) override;
};

class TqelPropertyEditorItem : public TCollectionItem {
  VCL_DECLARE_CLASS(TqelPropertyEditorItem, TCollectionItem)
public:
  explicit TqelPropertyEditorItem(TCollection* Collection) : TCollectionItem(Collection) {}
  const TTypeInfo* GetPropertyType() const { return propertyType_; }
  TClass GetComponentClass() const { return componentClass_; }
  const String& GetPropertyName() const { return propertyName_; }
  TqelPropertyEditorClass GetEditorClass() const { return editorClass_; }
  void Init(const TTypeInfo* PropertyType, TClass ComponentClass, const String& PropertyName,
            TqelPropertyEditorClass EditorClass);

private:
  const TTypeInfo* propertyType_ = nullptr;
  TClass componentClass_ = nullptr;
  String propertyName_;
  TqelPropertyEditorClass editorClass_ = nullptr;
};

class TqelPropertyEditorCollection : public TCollection {
  VCL_DECLARE_CLASS(TqelPropertyEditorCollection, TCollection)
public:
  TqelPropertyEditorCollection() : TCollection(TqelPropertyEditorItem::StaticClass()) {}
  TqelPropertyEditorItem* GetItems(Integer Index) const { return static_cast<TqelPropertyEditorItem*>(GetItem(Index)); }
};

// Holds the editors of the colour, font, cursor, shortcut, modal-result, name and date types
// from its first use on.
TqelPropertyEditorCollection* PropertyEditorRegistry();
// ComponentClass nullptr: any class; PropertyName "": any property of the type.
void RegisterPropertyEditor(const TTypeInfo* PropertyType, TClass ComponentClass, const String& PropertyName,
                            TqelPropertyEditorClass EditorClass);
