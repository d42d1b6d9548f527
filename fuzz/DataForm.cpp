// Form descriptions and data modules holding the data-access components, as stored forms bring
// them: connections, queries, datasets, commands, data sources and persistent fields of every
// kind. The text is read onto a form; every dataset then lists its fields and parameters, every
// field gives its name and text, every connection its provider, and the form is written back. A
// description that cannot be read raises an error and leaves nothing behind. The database engine
// opens no file outside the fuzzer's folder, whatever a connection or a query names.

#include "fuzz/FuzzDatabaseFolder.h"
#include "fuzz/FuzzForm.h"
#include "platform/data/ADODB.h"
#include "platform/testing/TempFiles.h"
#include "platform/vcl/Forms.h"

namespace {

void Exercise(TComponent* component) {
  if (auto* dataSet = dynamic_cast<TDataSet*>(component)) {
    for (Integer i = 0; i < dataSet->GetFields().GetCount(); ++i) {
      TField* field = dataSet->GetFields()[i];
      field->GetDisplayName();
      field->GetDisplayText();
      Check(dataSet->FindField(field->GetFieldName()) != nullptr);
    }
  } else if (auto* connection = dynamic_cast<TADOConnection*>(component)) {
    connection->GetProvider();
  } else if (auto* command = dynamic_cast<TADOCommand*>(component)) {
    command->GetParameters()->GetCount();
  } else if (auto* source = dynamic_cast<TDataSource*>(component)) {
    source->GetState();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application = new TApplication(nullptr);
  RegisterDataClasses();
  static TTempFolder folder("fuzz-dataform");
  ConfineDatabaseFiles(folder.GetDir());
  WriteBytes(folder.Path("orders.mdb"), "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzFormDescription(data, size, Exercise);
}
