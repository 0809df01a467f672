// ResourceCache: named objects over one loader, with the names that failed remembered (see ResourceCache.h).
#include "engine/platform/ResourceCache.h"

// Maps names to loaded objects through two parallel arrays, where a name and its handle share an
// index. Acquire looks there first, then in the failed names, and only then asks the loader;
// Release and ReleaseAll hand objects back to it. No uses are counted, so one Release unloads an
// object however often it was acquired. The destructor still calls the loader, which must
// therefore outlive the cache.
ResourceCache::ResourceCache(ResourceLoader* loader, int growStep) : m_loader(loader), m_rememberFailures(1) {
    m_handles.SetGrowStep(growStep);
    m_names.SetGrowStep(growStep);
}

ResourceCache::~ResourceCache() { ReleaseAll(); }

void* ResourceCache::Find(const char* name) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    int i = name ? m_names.IndexOf(name) : -1;
    return i < 0 ? nullptr : m_handles[i];
}

host::HRESULT ResourceCache::Acquire(const char* name, void** handle, const char* pakPath) {
    if (!m_loader)
        return host::E_POINTER;
    if (!name)
        return host::E_INVALIDARG;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Find takes the lock a second time on this thread, which is why the mutex is recursive.
    if (void* cached = Find(name)) {
        if (handle)
            *handle = cached;
        return 1;
    }
    // With remembering switched off, the list is neither consulted nor extended, but earlier
    // entries stay and count again once it is switched on.
    if (m_rememberFailures && m_failedNames.IndexOf(name) >= 0)
        return host::E_FAIL;
    void* object = nullptr;
    host::HRESULT r = m_loader->Load(name, &object, pakPath);
    if (host::Failed(r)) {
        if (m_rememberFailures)
            m_failedNames.Append(String(name));
        return r;
    }
    if (!object)
        return host::E_FAIL;
    if (!m_names.Append(String(name)) || !m_handles.Append(object)) {
        // If only the handle failed to go in, the name is one ahead and must come out, or later
        // indexes would no longer pair up.
        if (m_names.Count() > m_handles.Count())
            m_names.RemoveRange(m_names.Count() - 1, 1);
        m_loader->Unload(name, object);
        return host::E_OUTOFMEMORY;
    }
    if (handle)
        *handle = object;
    return host::S_OK;
}

host::HRESULT ResourceCache::Release(const char* name, void* handle) {
    if (!m_loader)
        return host::E_POINTER;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    int i = handle ? m_handles.Find(handle) : (name ? m_names.IndexOf(name) : -1);
    if (i < 0)
        return 1;
    // Unload comes before the removals because its arguments are read from the arrays.
    m_loader->Unload(m_names[i].c_str(), m_handles[i]);
    m_names.RemoveRange(i, 1);
    m_handles.RemoveRange(i, 1);
    return host::S_OK;
}

host::HRESULT ResourceCache::ReleaseAll() {
    if (!m_loader)
        return host::E_POINTER;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    for (int i = 0; i < m_handles.Count(); ++i)
        m_loader->Unload(m_names[i].c_str(), m_handles[i]);
    m_handles.Free();
    m_names.Free();
    return host::S_OK;
}

int ResourceCache::Count() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_names.Count();
}

void* ResourceCache::HandleAt(int index) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return index >= 0 && index < m_handles.Count() ? m_handles[index] : nullptr;
}
