#include "script/zn_olehelper.h"

#include "platform/rtl/Dispatch.h"
#include "platform/rtl/Format.h"

VCL_IMPLEMENT_CLASS(TznOLEHelper)

namespace {

// The message of a failed call: the status, the member, the system's text for the status, then
// what the object told about its exception.
String OleFailure(HRESULT Status, const String& Member, const TExcepInfo& Info) {
  String message = "OLE error " + IntToHex(Status, 8) + ": " + Member + ": " + OleErrorText(Status);
  const std::pair<const char*, const String*> details[] = {
      {"Source        ::  ", &Info.Source},
      {"Description ::  ", &Info.Description},
      {"Help File     ::  ", &Info.HelpFile},
  };
  for (const auto& [label, text] : details)
    if (!text->empty()) message += "\r\n" + String(label) + *text;
  return message;
}

}  // namespace

TznOLEHelper::TznOLEHelper(const String& Name) : TznCustomHelper(Name, ztVariant, "Variant") {}

void TznOLEHelper::AddArgument() { Add(new TznParamItem("", ztVariant, "Variant", false, false)); }

std::vector<Variant> TznOLEHelper::Arguments(Integer Extra) const {
  Integer count = GetCount() + Extra;
  if (count > kMaxArguments)
    throw EznScriptError("Too many arguments for the automation member '" + GetName() + "': " + IntToStr(count) +
                         " (at most " + IntToStr(kMaxArguments) + ")");
  std::vector<Variant> args;
  args.reserve(static_cast<size_t>(count));
  for (Integer k = 0; k < GetCount(); ++k) args.push_back(GetParam(k)->GetValue());
  return args;
}

std::shared_ptr<IDispatch> TznOLEHelper::TakeObject() {
  // The helper keeps nothing between calls but its arguments, not even after a call that is
  // refused: a server the script has let go of ends when the script's last reference does.
  const Variant parent = GetParentValue();
  SetParentValue(Null());
  // A value that is no automation object fails in the Variant's own conversion.
  std::shared_ptr<IDispatch> object = parent.GetVarDispatch();
  if (!object) throw EOleError("Variant does not reference an automation object");
  return object;
}

Variant TznOLEHelper::Invoke(IDispatch& Object, std::vector<Variant>& Args, Word Flags, bool WantResult) {
  // An unknown name is not refused here: the object answers the call with its status.
  DISPID id = Object.GetIDsOfNames(GetName());
  Variant result;
  TExcepInfo info;
  HRESULT status = Object.Invoke(id, Flags, Args, WantResult ? &result : nullptr, &info);
  if (FAILED(status)) throw Exception(OleFailure(status, GetName(), info));
  return result;
}

Variant TznOLEHelper::GetValue() {
  std::shared_ptr<IDispatch> object = TakeObject();
  std::vector<Variant> args = Arguments(0);
  // A call whose result nobody reads is a plain method call.
  bool wantResult = GetNeedResult();
  Word flags = wantResult ? DISPATCH_METHOD | DISPATCH_PROPERTYGET : DISPATCH_METHOD;
  return Invoke(*object, args, flags, wantResult);
}

void TznOLEHelper::SetValue(const Variant& V) {
  std::shared_ptr<IDispatch> object = TakeObject();
  std::vector<Variant> args = Arguments(1);
  args.push_back(V);
  Invoke(*object, args, DISPATCH_PROPERTYPUT, false);
}
