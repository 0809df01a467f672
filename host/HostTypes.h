// The plain Win32-shaped types the engine and game are written against: HRESULT-style results and their codes.
// Ours, in namespace host; the window, message and key declarations live beside this file.
#pragma once
#include <cstdint>

namespace host {

typedef int32_t HRESULT;

const HRESULT S_OK          = 0;
const HRESULT S_FALSE       = 1;            // success with nothing new to do
const HRESULT E_FAIL        = (HRESULT)0x80004005u;
const HRESULT E_POINTER     = (HRESULT)0x80004003u;
const HRESULT E_INVALIDARG  = (HRESULT)0x80070057u;
const HRESULT E_OUTOFMEMORY = (HRESULT)0x8007000Eu; // also: the caller's buffer is too small

inline bool Succeeded(HRESULT hr) { return hr >= 0; }
inline bool Failed(HRESULT hr) { return hr < 0; }

} // namespace host
