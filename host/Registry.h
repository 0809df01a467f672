// The registry: a text file "registry.txt" in the program folder, read at the first call and written whole (through
// a temporary file) when a value changes. Reading never creates a key. Values the device's system owns
// (HasKeyboard, Owner, the GDI rotation Angle) come from the device profile while the file has none. A corrupt file
// is reported once on stderr, read as empty and never written over.
#pragma once
#include <cstdint>

namespace host {

struct RegistryKey;
typedef RegistryKey* HKEY;

extern HKEY const HKEY_CLASSES_ROOT;
extern HKEY const HKEY_CURRENT_USER;
extern HKEY const HKEY_LOCAL_MACHINE;

const uint32_t REG_NONE   = 0;
const uint32_t REG_SZ     = 1;
const uint32_t REG_BINARY = 3;
const uint32_t REG_DWORD  = 4;

const uint32_t KEY_QUERY_VALUE = 0x1;
const uint32_t KEY_SET_VALUE   = 0x2;
const uint32_t KEY_READ        = 0x20019;
const uint32_t KEY_WRITE       = 0x20006;
const uint32_t KEY_ALL_ACCESS  = 0xF003F;

const uint32_t REG_CREATED_NEW_KEY     = 1;
const uint32_t REG_OPENED_EXISTING_KEY = 2;

typedef int32_t LSTATUS;
const LSTATUS ERROR_SUCCESS        = 0;
const LSTATUS ERROR_FILE_NOT_FOUND = 2;
const LSTATUS ERROR_ACCESS_DENIED  = 5;
const LSTATUS ERROR_INVALID_HANDLE = 6;
const LSTATUS ERROR_INVALID_PARAMETER = 87;
const LSTATUS ERROR_MORE_DATA      = 234;
const LSTATUS ERROR_BADDB          = 1009;  // the registry file is corrupt
const LSTATUS ERROR_WRITE_FAULT    = 29;

// Key paths use backslashes and ignore case, as value names do.
LSTATUS RegOpenKeyEx(HKEY root, const char* path, uint32_t options, uint32_t access, HKEY* out);
LSTATUS RegCreateKeyEx(HKEY root, const char* path, uint32_t reserved, const char* keyClass, uint32_t options,
                       uint32_t access, void* security, HKEY* out, uint32_t* disposition);
// data null asks the size only; a buffer too small gives ERROR_MORE_DATA with the size needed.
LSTATUS RegQueryValueEx(HKEY key, const char* name, uint32_t* reserved, uint32_t* type, uint8_t* data,
                        uint32_t* size);
LSTATUS RegSetValueEx(HKEY key, const char* name, uint32_t reserved, uint32_t type, const uint8_t* data,
                      uint32_t size);
LSTATUS RegDeleteValue(HKEY key, const char* name);
LSTATUS RegCloseKey(HKEY key);

// Tests: forget what was read so the next call reads the file again.
void    ReloadRegistry();

} // namespace host
