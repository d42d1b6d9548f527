#include "platform/ole/AutoObject.h"

#include "platform/rtl/Strings.h"

namespace {

constexpr DISPID kDispIdValue = 0;

}  // namespace

void OleCheckFail(HRESULT status) { throw EOleSysError(OleErrorText(status), status); }

// ---- TOleArgs ----

void TOleArgs::Expect(Integer min, Integer max) const {
  if (GetCount() < min || GetCount() > max) OleCheckFail(DISP_E_BADPARAMCOUNT);
}

bool TOleArgs::Has(Integer index) const {
  return index >= 0 && index < GetCount() && !VarIsEmpty(args_[static_cast<size_t>(index)]);
}

const Variant& TOleArgs::GetAt(Integer index) const {
  if (!Has(index)) OleCheckFail(DISP_E_PARAMNOTFOUND);
  return args_[static_cast<size_t>(index)];
}

// Runs a conversion of the platform's Variant rules, reporting its failure as a type mismatch.
template <class F>
static auto Convert(const Variant& v, F convert) {
  if (VarIsNull(v) || VarIsArray(v) || VarIsType(v, varDispatch)) OleCheckFail(DISP_E_TYPEMISMATCH);
  try {
    return convert(v);
  } catch (const EVariantError&) {
    OleCheckFail(DISP_E_TYPEMISMATCH);
  } catch (const EConvertError&) {
    OleCheckFail(DISP_E_TYPEMISMATCH);
  }
}

Integer TOleArgs::GetInt(Integer index) const {
  return Convert(GetAt(index), [](const Variant& v) { return v.AsInteger(); });
}

double TOleArgs::GetDouble(Integer index) const {
  return Convert(GetAt(index), [](const Variant& v) { return v.AsDouble(); });
}

bool TOleArgs::GetBool(Integer index) const {
  return Convert(GetAt(index), [](const Variant& v) { return v.AsBoolean(); });
}

String TOleArgs::GetStr(Integer index) const {
  return Convert(GetAt(index), [](const Variant& v) { return v.AsString(); });
}

// ---- TDispatchMembers ----

void TDispatchMembers::Add(TDispatchMember member, bool isDefault) {
  DISPID id = static_cast<DISPID>(members_.size()) + 1;
  byName_.emplace(LowerCase(member.Name), id);
  members_.push_back(std::move(member));
  if (isDefault) default_ = id;
}

DISPID TDispatchMembers::Find(const String& name) const {
  auto it = byName_.find(LowerCase(name));
  return it == byName_.end() ? DISPID_UNKNOWN : it->second;
}

const TDispatchMember* TDispatchMembers::At(DISPID id) const {
  if (id == kDispIdValue) id = default_;
  if (id < 1 || id > static_cast<DISPID>(members_.size())) return nullptr;
  return &members_[static_cast<size_t>(id - 1)];
}

// ---- TAutoObject ----

DISPID TAutoObject::GetIDsOfNames(const String& name) { return GetMembers().Find(name); }

Variant TAutoObject::Dispatch(const TDispatchMember& member, Word flags, std::vector<Variant>& args) {
  if (!(flags & DISPATCH_PROPERTYPUT)) {
    if (!member.Get) OleCheckFail(DISP_E_MEMBERNOTFOUND);
    return member.Get(*this, TOleArgs(args));
  }
  if (args.empty()) OleCheckFail(DISP_E_BADPARAMCOUNT);
  Variant value = std::move(args.back());
  args.pop_back();
  if (member.Put) {
    member.Put(*this, TOleArgs(args), value);
    return {};
  }
  // No putter: assign the default member of the object the getter yields.
  if (!member.Get || member.IsMethod) OleCheckFail(DISP_E_MEMBERNOTFOUND);
  Variant object = member.Get(*this, TOleArgs(args));
  std::shared_ptr<IDispatch> target = VarIsType(object, varDispatch) ? object.GetVarDispatch() : nullptr;
  if (!target) OleCheckFail(DISP_E_MEMBERNOTFOUND);
  std::vector<Variant> putArgs{std::move(value)};
  TExcepInfo info;
  HRESULT status = target->Invoke(kDispIdValue, DISPATCH_PROPERTYPUT, putArgs, nullptr, &info);
  if (status == DISP_E_EXCEPTION) throw EOleException(info.Description, status, info.Source, {});
  if (status < 0) OleCheckFail(status);
  return {};
}

HRESULT TAutoObject::Invoke(DISPID dispId, Word flags, std::vector<Variant>& args, Variant* result,
                            TExcepInfo* excepInfo) {
  const TDispatchMember* member = GetMembers().At(dispId);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  auto fail = [&](const String& description) {
    if (excepInfo) {
      excepInfo->Source = GetSourceName();
      excepInfo->Description = description;
      excepInfo->SCode = DISP_E_EXCEPTION;
    }
    return DISP_E_EXCEPTION;
  };
  try {
    Variant value = Dispatch(*member, flags, args);
    if (result) *result = std::move(value);
    return S_OK;
  } catch (const EOleException& e) {
    return fail(e.GetMessage());
  } catch (const EOleSysError& e) {
    return e.GetErrorCode();
  } catch (const Exception& e) {
    return fail(e.GetMessage());
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}
