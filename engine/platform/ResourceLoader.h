// ResourceLoader: makes an object from a named data file and destroys it again; the caches hold one each.
#pragma once

#include "host/HostTypes.h"

class ResourceLoader {
public:
    virtual                 ~ResourceLoader() {}
    virtual host::HRESULT   Load(const char* name, void** object, const char* pakPath) = 0;
    virtual host::HRESULT   Unload(const char* name, void* object) = 0;     // 0
};
