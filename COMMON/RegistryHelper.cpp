// RegistryHelper: the sign-up tool's holder of one registry key. The asserts catch callers that use it wrongly in
// debug builds; release builds get the registry's own error codes instead.
#include "COMMON/RegistryHelper.h"

#include <cassert>

host::LSTATUS RegistryHelper::Close() {
    // Makes a repeated call harmless, such as the destructor running after an explicit Close.
    if (!m_key)
        return host::ERROR_SUCCESS;
    const host::LSTATUS r = host::RegCloseKey(m_key);
    // Forgotten even when RegCloseKey reports an error, so the same handle is not closed twice.
    m_key = nullptr;
    return r;
}

host::LSTATUS RegistryHelper::Create(host::HKEY parent, const char* path, const char* keyClass, uint32_t options,
                                     uint32_t access, void* security, uint32_t* disposition) {
    assert(parent);
    host::HKEY made = nullptr;
    uint32_t how = 0;
    // The result goes into a local first, so a failed call leaves the held key untouched in m_key.
    const host::LSTATUS r = host::RegCreateKeyEx(parent, path, 0, keyClass, options, access, security, &made, &how);
    // Written before the result is checked, so a failure also overwrites the caller's variable.
    if (disposition)
        *disposition = how;
    if (r != host::ERROR_SUCCESS)
        return r;
    Close();
    m_key = made;
    return r;
}

host::LSTATUS RegistryHelper::QueryDword(const char* name, uint32_t* value) const {
    uint8_t data[4];
    uint32_t type = 0, size = sizeof data;
    const host::LSTATUS r = host::RegQueryValueEx(m_key, name, nullptr, &type, data, &size);
    if (r != host::ERROR_SUCCESS)
        return r;
    assert(type == host::REG_DWORD && size == 4);
    if (type != host::REG_DWORD || size != 4)
        return host::ERROR_INVALID_PARAMETER;
    // Joined lowest byte first on any processor: 02 01 00 00 gives 0x102, or 258. A null value
    // only checks that the DWORD exists.
    if (value)
        *value = (uint32_t)data[0] | ((uint32_t)data[1] << 8) | ((uint32_t)data[2] << 16) | ((uint32_t)data[3] << 24);
    return r;
}

host::LSTATUS RegistryHelper::SetDword(const char* name, uint32_t value) {
    assert(m_key);
    // Must keep the byte order QueryDword reads: 258 is stored as 02 01 00 00.
    const uint8_t data[4] = {(uint8_t)value, (uint8_t)(value >> 8), (uint8_t)(value >> 16), (uint8_t)(value >> 24)};
    return host::RegSetValueEx(m_key, name, 0, host::REG_DWORD, data, sizeof data);
}
