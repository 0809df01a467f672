// RegKey: holds one open registry key and closes it when done. Opening another key closes the one held before,
// but only once the new one is open.
#pragma once
#include <cstdint>
#include "host/Registry.h"

class RegKey {
public:
                    RegKey() : m_key(nullptr) {}
                    ~RegKey() { Close(); }

    // The system's error code on failure (the old key is kept); on success the result of closing the old key.
    host::LSTATUS   Open(host::HKEY root, const char* path, uint32_t access);
    host::LSTATUS   Close();
    // ERROR_SUCCESS with the value filled, else the system's code (the value is left alone).
    host::LSTATUS   QueryDword(const char* name, uint32_t* value) const;
    bool            IsOpen() const { return m_key != nullptr; }
    host::HKEY      Handle() const { return m_key; }

private:
                    RegKey(const RegKey&) = delete;
    RegKey&         operator=(const RegKey&) = delete;

    host::HKEY      m_key;
};
