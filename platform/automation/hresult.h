#pragma once
// Result codes of the automation layer: the standard codes that callers of a
// dispatch interface expect, and the control errors 0x800A0000 + n.

#include <cstdint>

namespace platform::automation {

using HRESULT = std::int32_t;

constexpr HRESULT hresult(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = hresult(0x80004001);
constexpr HRESULT E_NOINTERFACE = hresult(0x80004002);
constexpr HRESULT E_POINTER = hresult(0x80004003);
constexpr HRESULT E_FAIL = hresult(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = hresult(0x8007000E);
constexpr HRESULT E_INVALIDARG = hresult(0x80070057);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresult(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = hresult(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = hresult(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = hresult(0x80020006);
constexpr HRESULT DISP_E_EXCEPTION = hresult(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = hresult(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = hresult(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = hresult(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = hresult(0x8002000F);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresult(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = hresult(0x80040154);
constexpr HRESULT CO_E_DLLNOTFOUND = hresult(0x8004F001);
constexpr HRESULT CO_E_ERRORINDLL = hresult(0x800401F9);

// Errors of controls: 0x800A0000 plus the error number (380 invalid property
// value, 381 invalid index, 383 read-only property, 1000 and up the control's own).
constexpr HRESULT ctl_error(std::uint32_t number) { return hresult(0x800A0000u | (number & 0xFFFFu)); }
constexpr HRESULT CTL_E_INVALIDPROPERTYVALUE = ctl_error(380);
constexpr HRESULT CTL_E_INVALIDPROPERTYARRAYINDEX = ctl_error(381);
constexpr HRESULT CTL_E_SETNOTSUPPORTED = ctl_error(383);
constexpr HRESULT CTL_E_GETNOTSUPPORTED = ctl_error(394);

constexpr bool succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool failed(HRESULT hr) { return hr < 0; }

}  // namespace platform::automation
