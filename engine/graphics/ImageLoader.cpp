// The picture loader of the resource caches and the game's picture cache.
#include "engine/graphics/ImageLoader.h"
#include <new>
#include "engine/graphics/LoadImage.h"
#include "engine/graphics/Surface.h"

ImageLoader   g_imageLoader;
// Holds the loader's address, so it is defined after the loader: built later and destroyed
// earlier, it never outlives it.
ResourceCache g_imageCache(&g_imageLoader, 32);

/*
====================
ImageLoader::Load
====================
*/
host::HRESULT ImageLoader::Load(const char* name, void** object, const char* pakPath)
{
    *object = nullptr;
    Surface* surface = new (std::nothrow) Surface;
    if (surface == nullptr) {
        return host::E_OUTOFMEMORY;
    }
    const host::HRESULT hr = LoadImage(name, surface, pakPath);
    if (host::Failed(hr)) {
        // The surface is still ours until it is stored in *object, which stays null on this path.
        delete surface;
        return hr;
    }
    *object = surface;
    return host::S_OK;
}

/*
====================
ImageLoader::Unload
====================
*/
host::HRESULT ImageLoader::Unload(const char*, void* object)
{
    // The cast must match the type Load stored, since void* carries none.
    delete static_cast<Surface*>(object);
    return host::S_OK;
}
