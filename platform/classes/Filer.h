#pragma once
// Reading and writing component trees as form descriptions (the text form of FormText.h).
//
// TReader applies a description to components through the published-property tables: it creates
// the child components by class name (class registry), names them, gives them their owner (the
// root, or what the enclosing component's GetChildOwner says) and parent (SetParentComponent),
// sets property values, fills sub-objects ("Font.Name"), collections, string lists and the data
// that classes define themselves (DefineProperties), binds events to the root's published methods
// by name, and resolves component references once the whole root is read ("fix-ups").
// A reference "Module.Component" to a component of another root (form or data module) that does
// not exist yet stays pending in a global list and is resolved when that root finishes loading.
// Other roots are found by name through the procedures given to RegisterFindGlobalComponentProc
// (the screen registers one for its forms and data modules).
//
// While a read runs, the components read carry csLoading and csReading; afterwards every one of
// them receives Loaded() in the order they were read (the root first). A failed read raises
// EReadError (or EClassNotFound) naming the line and destroys the components it created, so no
// half-built tree survives.
//
// TWriter writes a component tree (the root and, through GetChildren, its children) storing only
// the properties that are stored and differ from their defaults.
//
// Entry points: ReadComponentFromText, CreateComponentFromText, WriteComponentToText, and
// InitInheritedComponent / ReadComponentRes, which read the descriptions embedded as resources
// (RT_RCDATA, named after the class in upper case).

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/classes/FormText.h"

class TStream;

// The kinds of values a DefineProperties reader can meet (the platform's numbering).
enum TValueType {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String
};

// Asked before the reader creates a component of ComponentClass: a component given in Component
// is read instead (named and read like a created one, but not destroyed when the read fails).
using TCreateComponentEvent = TEvent<void(TReader* Reader, TClass ComponentClass, TComponent*& Component)>;
// Asked when an inherited or inline component is not among the owner's components: a component
// given in Component is read as that one. ComponentClass is nullptr for an unregistered class.
using TAncestorNotFoundEvent =
    TEvent<void(TReader* Reader, const String& ComponentName, TClass ComponentClass, TComponent*& Component)>;

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

class TFiler : public TObject {
  VCL_DECLARE_CLASS(TFiler, TObject)
public:
  // The component whose description is read or written; references and events are resolved
  // against it.
  TComponent* GetRoot() const { return root_; }
  TComponent* GetLookupRoot() const { return lookupRoot_; }
  // The object the written one is compared with (nullptr: the class defaults).
  TPersistent* GetAncestor() const { return ancestor_; }
  void SetAncestor(TPersistent* Value) { ancestor_ = Value; }

  // Called from DefineProperties: data stored under Name besides the published properties.
  // HasData says whether the writer stores it for the object at hand.
  virtual void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) = 0;
  // The same for raw bytes, handed to the procedures as a stream.
  virtual void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData, bool HasData) = 0;

protected:
  void SetRoot(TComponent* Value) { root_ = lookupRoot_ = Value; }
  // Lets the reader and writer reach the protected DefineProperties of any object.
  void CallDefineProperties(TPersistent* Instance) { Instance->DefineProperties(this); }

private:
  TComponent* root_ = nullptr;
  TComponent* lookupRoot_ = nullptr;
  TPersistent* ancestor_ = nullptr;
};

class TReader : public TFiler {
  VCL_DECLARE_CLASS(TReader, TFiler)
public:
  // Parses the text at once; bad syntax raises EReadError naming the line.
  explicit TReader(const String& Text);
  ~TReader() override;

  // Reads the description onto Root, whose class name must be the description's.
  void ReadRootComponent(TComponent* Root);
  // Creates the root from the description's class (with Owner) and reads it. The caller owns the
  // result unless Owner does.
  TComponent* CreateRootComponent(TComponent* Owner);

  // The body of TComponent::ReadState: the properties and children of the description that is
  // being read onto Instance.
  void ReadData(TComponent* Instance);
  // While ReadData runs: the owner and parent that children read now receive.
  TComponent* GetOwner() const { return owner_; }
  TComponent* GetParent() const { return parent_; }

  // Applies the description's properties to Instance as data Instance defines itself
  // (DefineProperties), as WriteDefinedProperties wrote them; references resolve against Root.
  // A property Instance does not define raises EReadError naming the line.
  void ReadDefinedProperties(TPersistent* Instance, TComponent* Root);

  // Consulted whenever a component is about to be created or an ancestor is missing; a
  // component's ReadState may replace them while its children are read.
  TCreateComponentEvent GetOnCreateComponent() const { return onCreateComponent_; }
  void SetOnCreateComponent(const TCreateComponentEvent& Value) { onCreateComponent_ = Value; }
  TAncestorNotFoundEvent GetOnAncestorNotFound() const { return onAncestorNotFound_; }
  void SetOnAncestorNotFound(const TAncestorNotFoundEvent& Value) { onAncestorNotFound_ = Value; }

  // ---- for DefineProperties reading procedures ----
  TValueType NextValue() const;
  // Moves past the next value and returns its type; a list is entered instead (as
  // ReadListBegin does).
  TValueType ReadValue();
  void SkipValue();
  bool EndOfList() const;
  void ReadListBegin();
  void ReadListEnd();
  Integer ReadInteger();  // a value outside Integer raises EReadError
  Int64 ReadInt64();
  double ReadFloat();  // integers are accepted
  Currency ReadCurrency();
  String ReadString();
  String ReadIdent();
  bool ReadBoolean();
  // Clears Collection and reads a collection value ("< item ... end >") into it.
  void ReadCollection(TCollection* Collection);

  void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData, bool HasData) override;

private:
  TAncestorNotFoundEvent onAncestorNotFound_;
  TCreateComponentEvent onCreateComponent_;
  struct Impl;
  friend struct Impl;
  // TComponent lets the reader and writer change its state; these pass that on to the helpers.
  static void IncludeState(TComponent* Component, TComponentStateE State);
  static void ExcludeState(TComponent* Component, TComponentStateE State);
  std::unique_ptr<Impl> impl_;
  TComponent* owner_ = nullptr;
  TComponent* parent_ = nullptr;
};

class TWriter : public TFiler {
  VCL_DECLARE_CLASS(TWriter, TFiler)
public:
  TWriter();
  ~TWriter() override;

  // Writes Root with its children; the result is the description's text.
  String WriteRootComponent(TComponent* Root);

  // The body of TComponent::WriteState: Instance's properties and its children.
  void WriteData(TComponent* Instance);
  // Only the data Instance defines itself (DefineProperties), as a description of Instance's
  // class without published properties or children; "" when it stores no such data. Root is
  // what references are named against.
  String WriteDefinedProperties(TPersistent* Instance, TComponent* Root);

  // ---- for DefineProperties writing procedures ----
  void WriteListBegin();
  void WriteListEnd();
  void WriteInteger(Int64 Value);
  void WriteFloat(double Value);
  void WriteCurrency(Currency Value);
  void WriteString(const String& Value);
  void WriteIdent(const String& Value);
  void WriteBoolean(bool Value);
  void WriteCollection(TCollection* Collection);

  void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData, bool HasData) override;

private:
  struct Impl;
  friend struct Impl;
  static void IncludeState(TComponent* Component, TComponentStateE State);
  static void ExcludeState(TComponent* Component, TComponentStateE State);
  std::unique_ptr<Impl> impl_;
};

// Reads Text onto the existing Root (its class must be the description's).
void ReadComponentFromText(const String& Text, TComponent* Root);
// Creates the component the description names (its class must be registered) with Owner.
TComponent* CreateComponentFromText(const String& Text, TComponent* Owner);
String WriteComponentToText(TComponent* Root);

// Reads the embedded descriptions of Instance's class and of its ancestors below RootAncestor
// (a form reads TForm1's description, an inherited form its ancestor's first). Returns whether
// any description was found.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor);
// Reads the description embedded under ResName (RT_RCDATA) onto Instance; false when there is
// no such resource.
bool ReadComponentRes(const String& ResName, TComponent* Instance);

// Finding other roots ("DataModule1" in "DataModule1.ADOConnection1") by name.
using TFindGlobalComponent = TComponent* (*)(const String& Name);
void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc);
void UnregisterFindGlobalComponentProc(TFindGlobalComponent Proc);
TComponent* FindGlobalComponent(const String& Name);

// Resolves the pending references to components of other roots that can be resolved now. Runs
// at the end of every root's read; call it after creating a root by other means.
void GlobalFixupReferences();
