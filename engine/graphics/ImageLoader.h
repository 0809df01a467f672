// ImageLoader: the resource loader that makes Surfaces from picture data files, and g_imageCache, the game's
// pictures by name over it.
#pragma once
#include "engine/platform/ResourceCache.h"
#include "engine/platform/ResourceLoader.h"

class ImageLoader : public ResourceLoader {
public:
    // A new Surface holding the decoded picture; E_OUTOFMEMORY, or LoadImage's code, with nothing kept.
    host::HRESULT   Load(const char* name, void** object, const char* pakPath) override;
    // Frees the surface's pixels and deletes it; a null object is nothing to do.
    host::HRESULT   Unload(const char* name, void* object) override;
};

extern ImageLoader   g_imageLoader;
extern ResourceCache g_imageCache;      // objects are Surface pointers, owned by the cache
