// RegistryHelper: holds one registry key opened (or made) by the sign-up tool and closes it when done. The keys
// live in the same registry file the game reads (host/Registry.h).
#pragma once
#include <cstdint>

#include "host/Registry.h"

class RegistryHelper {
public:
                    RegistryHelper() : m_key(nullptr) {}
                    ~RegistryHelper() { Close(); }

    // RegCloseKey of the held key, if any; ERROR_SUCCESS without one.
    host::LSTATUS   Close();
    // Opens or makes parent\path; on success the key held so far is closed and the new one held. disposition
    // (may be null) gets REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
    host::LSTATUS   Create(host::HKEY parent, const char* path, const char* keyClass, uint32_t options,
                           uint32_t access, void* security, uint32_t* disposition);
    // A REG_DWORD value; a value of another type or size is ERROR_INVALID_PARAMETER and leaves *value alone.
    host::LSTATUS   QueryDword(const char* name, uint32_t* value) const;
    host::LSTATUS   SetDword(const char* name, uint32_t value);
    bool            IsOpen() const { return m_key != nullptr; }

private:
                    RegistryHelper(const RegistryHelper&) = delete;
    RegistryHelper& operator=(const RegistryHelper&) = delete;

    host::HKEY      m_key;
};
