// ResourceCache: named objects over one ResourceLoader, each file decoded once. A name that failed once is never
// loaded again by the same cache. Objects stay owned by the cache: callers neither delete them nor use them after
// releasing them. Lock order: the cache's lock first, g_dataLock (inside the load) second.
#pragma once
#include <cstdint>
#include <mutex>

#include "engine/core/GrowArray.h"
#include "engine/core/StringArray.h"
#include "engine/platform/ResourceLoader.h"

class ResourceCache {
public:
                            ResourceCache(ResourceLoader* loader, int growStep);
    virtual                 ~ResourceCache();

    // 1 already cached, 0 loaded now, E_POINTER without a loader, E_FAIL for a name that failed before (or a load
    // without an object), else the loader's code. handle may be null.
    virtual host::HRESULT   Acquire(const char* name, void** handle, const char* pakPath);
    void*                   Find(const char* name);
    // 0 released, 1 not found, E_POINTER without a loader; looked up by handle when one is given, else by name.
    host::HRESULT           Release(const char* name, void* handle);
    host::HRESULT           ReleaseAll();   // the failed names stay
    int                     Count();
    void*                   HandleAt(int index);    // the object at that place in the cache, or null
    void                    SetRememberFailures(bool on) { m_rememberFailures = on ? 1 : 0; }

private:
    ResourceLoader*         m_loader;
    GrowArray<void*>        m_handles;
    StringArray             m_names;
    StringArray             m_failedNames;
    int32_t                 m_rememberFailures;
    std::recursive_mutex    m_lock;
};
