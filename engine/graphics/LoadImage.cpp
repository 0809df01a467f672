// LoadImage: fetches a data file and hands the bytes to the decoder its name asks for.
#include "engine/graphics/LoadImage.h"
#include <cstring>
#include <mutex>
#include "engine/graphics/ImageCodecs.h"
#include "engine/graphics/Surface.h"
#include "engine/platform/DataFiles.h"

/*
====================
LoadImage
====================
*/
host::HRESULT LoadImage(const char* name, Surface* surface, const char* pakPath)
{
    if (name == nullptr || surface == nullptr) {
        return host::E_INVALIDARG;
    }
    // The shared data buffer stays ours until the decoder is done with it.
    std::lock_guard<std::recursive_mutex> lock(g_dataLock);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    host::HRESULT hr = LoadDataFile(name, pakPath, &data, &size);
    if (host::Failed(hr)) {
        return hr;
    }
    uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    if (strstr(name, ".jpg") != nullptr) {
        hr = DecodeJpeg(data, size, &pixels, &width, &height);
    } else if (strstr(name, ".tga") != nullptr) {
        hr = DecodeTga(data, size, &pixels, &width, &height);
    } else {
        hr = DecodeBmp(data, size, &pixels, &width, &height);
    }
    if (host::Failed(hr) || pixels == nullptr) {
        delete[] pixels;
        return host::Failed(hr) ? hr : host::E_FAIL;
    }
    surface->Attach(pixels, width, height);
    return host::S_OK;
}
