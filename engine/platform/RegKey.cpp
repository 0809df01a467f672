// RegKey: the holder of one registry key.
#include "engine/platform/RegKey.h"

// Keeps at most one registry key open and reads 32-bit values from it. Open acquires the new key
// in a local first, so a failure leaves the held one usable, and Close may be called repeatedly
// because an empty holder reports success.
host::LSTATUS RegKey::Open(host::HKEY root, const char* path, uint32_t access) {
    host::HKEY opened = nullptr;
    const host::LSTATUS r = host::RegOpenKeyEx(root, path, 0, access, &opened);
    if (r != host::ERROR_SUCCESS)
        return r;
    const host::LSTATUS closed = Close();
    m_key = opened;
    return closed;
}

host::LSTATUS RegKey::Close() {
    if (!m_key)
        return host::ERROR_SUCCESS;
    const host::LSTATUS r = host::RegCloseKey(m_key);
    // Cleared even when closing failed, so the destructor does not close the same handle again.
    m_key = nullptr;
    return r;
}

host::LSTATUS RegKey::QueryDword(const char* name, uint32_t* value) const {
    if (!m_key)
        return host::ERROR_INVALID_HANDLE;
    uint8_t data[4];
    uint32_t type = 0, size = sizeof data;
    const host::LSTATUS r = host::RegQueryValueEx(m_key, name, nullptr, &type, data, &size);
    if (r != host::ERROR_SUCCESS)
        return r;
    if (type != host::REG_DWORD || size != 4)
        return host::ERROR_INVALID_PARAMETER;
    // The lowest byte comes first: 01 02 00 00 gives 0x0201, which is 513.
    if (value)
        *value = (uint32_t)data[0] | ((uint32_t)data[1] << 8) | ((uint32_t)data[2] << 16) | ((uint32_t)data[3] << 24);
    return host::ERROR_SUCCESS;
}
