#include "platform/rtl/Persistent.h"

VCL_IMPLEMENT_CLASS(TPersistent)

void TPersistent::Assign(TPersistent* Source) {
  if (Source)
    Source->AssignTo(this);
  else
    throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + (Dest ? Dest->ClassName() : String("nil")));
}

String TPersistent::GetNamePath() {
  TPersistent* owner = GetOwner();
  String ownerPath = owner ? owner->GetNamePath() : String();
  return ownerPath.empty() ? ClassName() : ownerPath + "." + ClassName();
}
