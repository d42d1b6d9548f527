#pragma once
// The spreadsheet application as the program's exports meet it, with every automation call they
// make recorded in order (the member's name, the call's kind and its arguments), saving bare
// names into a temporary documents folder and showing nothing on the desktop. The spreadsheet
// application can also be made missing, as on a workstation without one.

#include <stdlib.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/ole/ComObj.h"
#include "platform/ole/ExcelModel.h"
#include "platform/testing/TempFolder.h"

struct TOleCall {
  String Member;
  Word Flags = 0;
  std::vector<Variant> Args;
};

// An automation object that records each call before passing it on; the objects it answers are
// recorded the same way.
class TRecordingDispatch : public IDispatch {
public:
  TRecordingDispatch(std::shared_ptr<IDispatch> Inner, std::vector<TOleCall>* Calls)
      : inner_(std::move(Inner)), calls_(Calls) {}

  DISPID GetIDsOfNames(const String& name) override {
    DISPID id = inner_->GetIDsOfNames(name);
    names_[id] = name;
    return id;
  }
  HRESULT Invoke(DISPID dispId, Word flags, std::vector<Variant>& args, Variant* result,
                 TExcepInfo* excepInfo) override {
    calls_->push_back({names_[dispId], flags, args});
    // The spreadsheet takes back only its own objects (a range from two of its cells).
    for (Variant& arg : args)
      if (VarType(arg) == varDispatch)
        if (auto recorded = std::dynamic_pointer_cast<TRecordingDispatch>(arg.GetVarDispatch())) arg = recorded->inner_;
    HRESULT status = inner_->Invoke(dispId, flags, args, result, excepInfo);
    if (result && VarType(*result) == varDispatch)
      *result = Variant(std::make_shared<TRecordingDispatch>(result->GetVarDispatch(), calls_));
    return status;
  }

private:
  std::shared_ptr<IDispatch> inner_;
  std::vector<TOleCall>* calls_;
  std::map<DISPID, String> names_;
};

class TRecordingSpreadsheet {
public:
  TRecordingSpreadsheet() {
    setenv("VELMORA_DOCUMENTS_DIR", documents_.GetName().c_str(), 1);
    handOff_ = SetDesktopHandOff({[] { return false; }, [](const String&) {}});
    real_ = RegisterOleProvider(kProgID, [this]() -> std::shared_ptr<IDispatch> {
      std::shared_ptr<IDispatch> excel = real_();
      if (!recording_) return excel;
      return std::make_shared<TRecordingDispatch>(excel, &Calls);
    });
  }
  ~TRecordingSpreadsheet() {
    RegisterOleProvider(kProgID, real_);
    SetDesktopHandOff(handOff_);
    unsetenv("VELMORA_DOCUMENTS_DIR");
  }
  TRecordingSpreadsheet(const TRecordingSpreadsheet&) = delete;
  TRecordingSpreadsheet& operator=(const TRecordingSpreadsheet&) = delete;

  // Whether the calls are recorded (a long export need not keep its blocks).
  void Record(bool On) { recording_ = On; }
  // A workstation without the spreadsheet application.
  void Uninstall() { UnregisterOleProvider(kProgID); }

  // Where a bare file name is saved.
  String SavedPath(const String& name) const { return ResolveSavePath(name); }
  // The calls of member Name, in order.
  std::vector<TOleCall> CallsOf(const String& Name) const {
    std::vector<TOleCall> found;
    for (const TOleCall& call : Calls)
      if (call.Member == Name) found.push_back(call);
    return found;
  }

  std::vector<TOleCall> Calls;

private:
  static constexpr const char* kProgID = "Excel.Application";
  TTempFolder documents_{"export"};
  TDesktopHandOff handOff_;
  TOleFactory real_;
  bool recording_ = true;
};
