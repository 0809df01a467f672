// SoundLoader: makes a SoundRecord from a named data file: a sample for names ending in "wav", "ogg" or "mp3" (any
// case), a tracker module for anything else. g_soundLoader is the one instance, under both sound caches.
#pragma once

#include "engine/platform/ResourceLoader.h"

class SoundLoader : public ResourceLoader {
public:
    host::HRESULT   Load(const char* name, void** object, const char* pakPath) override;
    host::HRESULT   Unload(const char* name, void* object) override;
};

extern SoundLoader g_soundLoader;
