// Picture decoders (BMP, TGA, JPEG held in memory -> 565 pixels) and the JPEG screenshot writer.
// Every decoder hands back a new[]-allocated buffer of width x height 565 pixels, rows top to bottom, stride = width;
// the caller owns it (Surface::Attach adopts it). On failure the out-parameters are null / 0 and nothing is kept.
#pragma once
#include <cstddef>
#include <cstdint>
#include "host/HostTypes.h"

class Surface;

// 5- and 6-bit channels expanded to 8 bits: floor(v * 255 / 31) and floor(v * 255 / 63).
extern const uint8_t kExpand5[32];
extern const uint8_t kExpand6[64];

// Largest picture a decoder accepts: sides of 1..65535 (a Surface holds 16-bit sizes) and at most this many pixels,
// so a tiny hostile header cannot make us allocate and fill gigabytes.
const int32_t kMaxImageSide = 65535;
const int64_t kMaxImagePixels = int64_t(1) << 26;

// Windows bitmap: 1, 4, 8 (also 8-bit run-length), 16 (5-5-5), 24 and 32 bits; bottom-up or top-down rows; info
// headers of 40 bytes or more, the pixels at the file header's data offset.
host::HRESULT DecodeBmp(const uint8_t* bytes, size_t size, uint16_t** pixels, int32_t* width, int32_t* height);

// Targa: types 2 (true colour) and 10 (run-length true colour) at 16, 24 and 32 bits; the origin bit is honoured
// (the game's own uncompressed 565 pictures keep their stored order).
host::HRESULT DecodeTga(const uint8_t* bytes, size_t size, uint16_t** pixels, int32_t* width, int32_t* height);

// Baseline or progressive JPEG through libjpeg; greyscale pictures come out as grey 565.
host::HRESULT DecodeJpeg(const uint8_t* bytes, size_t size, uint16_t** pixels, int32_t* width, int32_t* height);

// Writes a 565 picture as a baseline JPEG file at quality 0..100. A failure leaves no file behind.
host::HRESULT SaveJpeg(const char* path, const uint16_t* pixels, int32_t width, int32_t height, int32_t quality);

// Writes a surface as a bottom-up 24-bit BMP (40-byte header); the file is replaced whole or not at all. True when
// written.
bool SaveBmp(const char* path, const Surface& surface);
