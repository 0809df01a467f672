// SoundLoader: data files as sound records.
#include "engine/platform/SoundLoader.h"

#include <cstring>
#include <new>
#include <strings.h>

#include "engine/platform/DataFiles.h"
#include "engine/platform/SoundRecord.h"

namespace {

// Needs a length of at least 3: ending points at the last three characters, so a shorter name
// would be read from before its start. Load checks the length first.
bool IsSampleName(const char* name, size_t length) {
    const char* ending = name + length - 3;
    return !strcasecmp(ending, "wav") || !strcasecmp(ending, "ogg") || !strcasecmp(ending, "mp3");
}

} // namespace

host::HRESULT SoundLoader::Load(const char* name, void** object, const char* pakPath) {
    if (object)
        *object = nullptr;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    host::HRESULT r = LoadDataFile(name, pakPath, &data, &size);
    if (host::Failed(r))
        return r;
    SoundRecord* record = new (std::nothrow) SoundRecord();
    if (!record)
        return host::E_OUTOFMEMORY;
    const size_t length = name ? strlen(name) : 0;
    if (length < 3) {
        // Nothing has been loaded into the record yet, so it can go without Free.
        delete record;
        return host::E_FAIL;
    }
    const bool loaded = IsSampleName(name, length) ? record->LoadSample(data, size) : record->LoadSong(data, size);
    // With a null object this is a trial load: the record is dropped again and the result only
    // says whether the bytes loaded. Free comes before delete because SoundRecord has no
    // destructor to release its library objects.
    if (!loaded || !object) {
        record->Free();
        delete record;
        return loaded ? host::S_OK : host::E_FAIL;
    }
    *object = record;
    return host::S_OK;
}

host::HRESULT SoundLoader::Unload(const char*, void* object) {
    SoundRecord* record = static_cast<SoundRecord*>(object);
    if (record) {
        record->Free();
        delete record;
    }
    return host::S_OK;
}
