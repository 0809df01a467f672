// TextLoader and LoadTextFile: a data file handed back as a new 0-terminated text buffer (delete[] it).
#pragma once

#include "engine/platform/ResourceLoader.h"

// 0 with a new buffer of the file's bytes and a 0; the loader's code, or E_OUTOFMEMORY.
host::HRESULT LoadTextFile(const char* name, char** text, const char* pakPath);

class TextLoader : public ResourceLoader {
public:
    host::HRESULT   Load(const char* name, void** object, const char* pakPath) override;
    host::HRESULT   Unload(const char* name, void* object) override;
};

extern TextLoader g_textLoader;
