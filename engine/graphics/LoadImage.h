// LoadImage: a picture data file decoded into a Surface, the decoder chosen by the name.
#pragma once
#include "host/HostTypes.h"

class Surface;

// A name containing ".jpg" is decoded as JPEG, one containing ".tga" as TGA, any other as BMP. On success the
// surface (empty or detached beforehand) owns the new pixels; on failure it is left as it was and the loader's or
// decoder's code is returned (E_INVALIDARG for a null name or surface).
host::HRESULT LoadImage(const char* name, Surface* surface, const char* pakPath);
