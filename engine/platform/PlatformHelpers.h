// Platform helpers that several parts of the program call: paths in the program folder, the device owner's name,
// file tests, numbered free names, path cutting, memory use and the profiling hooks.
#pragma once
#include <cstdint>

#include "engine/core/String.h"

// The program folder with its trailing separator (host::ProgramFolder); "" when it cannot be had.
String      GetExecutableFolder();
// asIs: the name unchanged; otherwise the program folder and the name.
void        ExecutablePath(String& out, const char* name, bool asIs = false);
// The program folder, plus the sub path (created component by component when missing), with a trailing
// separator; null when a folder cannot be made. A shared buffer, valid until the next call.
const char* GetProfileDirectory(const char* subPath = nullptr);
// The device owner's name (registry HKCU "ControlPanel\Owner", value "Owner"); "" when there is none.
String      GetOwnerName();
int         FileExists(const char* path);   // 1 or 0
// prefix + middle + a zero-padded number of the given digits + suffix, the first that does not exist; 1 found,
// 0 when every number is taken.
int         FindFreeNumberedName(const char* prefix, const char* middle, const char* suffix, int digits, String& out);
void        FileNamePart(const char* path, char out[260]);     // from the last separator on, separator included
void        StripExtension(char* text);     // cuts at the last "."
void        StripLeadingSlash(char* text);  // one leading "\" or "/"
uint32_t    MemoryUsedSinceStart();         // 0 on the first call, then the bytes in use beyond that
void        GetProcessorNames(String& architecture, String& processor);
inline void ProfileBegin(const char*) {}
inline void ProfileEnd(const char*) {}
