#pragma once
// Creating automation objects by ProgID. Servers are in-process providers registered under
// their ProgID; the spreadsheet application ("Excel.Application") is always available.
// Calling their members by DISPID: DispatchInvoke (platform/rtl/Dispatch.h).

#include <functional>

#include "platform/rtl/Dispatch.h"

constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT MK_E_UNAVAILABLE = static_cast<HRESULT>(0x800401E3u);

using TOleFactory = std::function<std::shared_ptr<IDispatch>()>;

// Registers (or replaces) the provider of progID and answers the provider it replaces (empty
// when there was none); the ProgID matches without regard to case.
TOleFactory RegisterOleProvider(const String& progID, TOleFactory factory);
// Removes a provider; unknown ProgIDs are ignored.
void UnregisterOleProvider(const String& progID);

// A new object of the provider registered under progID, as a dispatch Variant. An unknown ProgID
// raises EOleSysError (CO_E_CLASSSTRING) "Invalid class string, ProgID: "<progID>"".
Variant CreateOleObject(const String& progID);
// Attaching to a running server is not offered: every ProgID answers as a server with no running
// object would, EOleSysError (MK_E_UNAVAILABLE) "Operation unavailable", after the same ProgID
// check as CreateOleObject.
Variant GetActiveOleObject(const String& progID);
