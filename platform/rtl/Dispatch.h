#pragma once
// Late-bound automation: the dispatch interface an automation object implements, so that
// scripts and the spreadsheet export can call its members by name through a Variant.
//
// Contract of an implementation:
// - GetIDsOfNames maps a member name (matched without regard to case) to its DISPID, or returns
//   DISPID_UNKNOWN when the object has no such member.
// - Invoke runs the member. args are in call order (first argument first); a property put gets
//   the new value as the last element. result is nullptr when the caller wants none. The return
//   value is a status: S_OK, a DISP_E_* code, or DISP_E_EXCEPTION after filling excepInfo (when
//   given) with the description of the failure. Implementations report failures by status, not
//   by throwing.
// Objects are shared through std::shared_ptr; the last reference destroys the object.

#include <memory>
#include <vector>

#include "platform/rtl/System.h"
#include "platform/rtl/Variant.h"

using HRESULT = int32_t;
using DISPID = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;

constexpr Word DISPATCH_METHOD = 1;
constexpr Word DISPATCH_PROPERTYGET = 2;
constexpr Word DISPATCH_PROPERTYPUT = 4;

// What an object tells about an exception it raised inside Invoke.
struct TExcepInfo {
  String Source;
  String Description;
  String HelpFile;
  HRESULT SCode = 0;
};

class IDispatch {
public:
  virtual ~IDispatch() = default;
  virtual DISPID GetIDsOfNames(const String& name) = 0;
  virtual HRESULT Invoke(DISPID dispId, Word flags, std::vector<Variant>& args, Variant* result,
                         TExcepInfo* excepInfo) = 0;
};

VELMORA_EXCEPTION(EOleError, Exception)

// A failure status from an automation object.
class EOleSysError : public EOleError {
public:
  EOleSysError(String message, HRESULT errorCode) : EOleError(std::move(message)), errorCode_(errorCode) {}
  HRESULT GetErrorCode() const { return errorCode_; }
  const char* ClassName() const override { return "EOleSysError"; }

private:
  HRESULT errorCode_;
};

// An exception the automation object described (its Description is the message).
class EOleException : public EOleSysError {
public:
  EOleException(String message, HRESULT errorCode, String source, String helpFile)
      : EOleSysError(std::move(message), errorCode), source_(std::move(source)), helpFile_(std::move(helpFile)) {}
  const String& GetSource() const { return source_; }
  const String& GetHelpFile() const { return helpFile_; }
  const char* ClassName() const override { return "EOleException"; }

private:
  String source_;
  String helpFile_;
};

// Calls member dispId of object late-bound. args are in call order (a property put's value
// last); flags are DISPATCH_METHOD, DISPATCH_PROPERTYGET (either or both) or DISPATCH_PROPERTYPUT.
// Answers the member's result when wantResult and the call is not a property put (which yields
// none), Unassigned otherwise. A failure status raises: DISP_E_EXCEPTION as EOleException with
// the object's description (or the status text when it gave none), source and help file; any
// other as EOleSysError with OleErrorText. A null object raises EOleError.
Variant DispatchInvoke(IDispatch* object, DISPID dispId, Word flags, std::vector<Variant>& args, bool wantResult);

// The system's text for a status ("Unknown name.", "Type mismatch.", ...); a status without a
// text gives "OLE error " and the status as eight hexadecimal digits.
String OleErrorText(HRESULT status);
