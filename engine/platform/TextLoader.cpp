// TextLoader and LoadTextFile: data files as new terminated texts.
#include "engine/platform/TextLoader.h"

#include <cstring>
#include <new>

#include "engine/platform/DataFiles.h"

// Turns a data file into a new text buffer with a 0 behind its bytes. Load passes LoadTextFile's
// buffer on through the ResourceLoader interface, and Unload frees it, so allocation and release
// must both stay the array form on char.
TextLoader g_textLoader;

host::HRESULT LoadTextFile(const char* name, char** text, const char* pakPath) {
    if (!text)
        return host::E_INVALIDARG;
    *text = nullptr;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    host::HRESULT r = LoadDataFile(name, pakPath, &data, &size);
    if (host::Failed(r))
        return r;
    // Widening before the + 1 keeps a size of 4294967295 from wrapping to 0 where size_t has 64
    // bits.
    char* copy = new (std::nothrow) char[(size_t)size + 1];
    if (!copy)
        return host::E_OUTOFMEMORY;
    if (size)
        memcpy(copy, data, size);
    copy[size] = 0;
    *text = copy;
    return host::S_OK;
}

host::HRESULT TextLoader::Load(const char* name, void** object, const char* pakPath) {
    char* text = nullptr;
    host::HRESULT r = LoadTextFile(name, &text, pakPath);
    // After a failure text is still null, so the caller gets null with the code; without an object
    // the buffer has no owner and is freed here.
    if (object)
        *object = text;
    else
        delete[] text;
    return r;
}

host::HRESULT TextLoader::Unload(const char*, void* object) {
    delete[] static_cast<char*>(object);
    return host::S_OK;
}
