#pragma once
// TPersistent: objects that can be assigned from each other and stored in form descriptions.

#include "platform/rtl/Object.h"

class TFiler;  // the form-description reader and writer

class TPersistent : public TObject {
  VCL_DECLARE_CLASS(TPersistent, TObject)
public:
  // Copies Source into this object. Falls back to Source->AssignTo(this); when neither knows the
  // other's class, raises EConvertError "Cannot assign a <source class> to a <target class>".
  virtual void Assign(TPersistent* Source);
  // The owner in the sense of GetNamePath ("Form1.Grid1.Columns[2]"), not the component owner.
  virtual TPersistent* GetOwner() const { return nullptr; }
  virtual String GetNamePath();

protected:
  virtual void AssignTo(TPersistent* Dest);
  // Extra data stored with the object's published properties (binary or custom values).
  virtual void DefineProperties(TFiler* Filer) {}
  friend class TFiler;
};
