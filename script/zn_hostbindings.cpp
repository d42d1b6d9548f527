#include "script/zn_hostbindings.h"

#include "script/zn_bindings.h"
#include "script/zn_iclassesrtti.h"
#include "script/zn_idialogsrtti.h"
#include "script/zn_iformsrtti.h"
#include "script/zn_igraphicsrtti.h"
#include "script/zn_iinirtti.h"

namespace {

const TznRTTIModuleClass kHostModules[] = {
    &CreateModule<zn_iinirtti::TFunctions>,     &CreateModule<zn_iclassesrtti::TFunctions>,
    &CreateModule<zn_idialogsrtti::TFunctions>, &CreateModule<zn_igraphicsrtti::TFunctions>,
    &CreateModule<zn_iformsrtti::TFunctions>,
};

}  // namespace

void RegisterHostBindingModules() {
  for (TznRTTIModuleClass module : kHostModules) RegisterBindingModule(module);
}

void UnregisterHostBindingModules() {
  for (TznRTTIModuleClass module : kHostModules) UnregisterBindingModule(module);
}
