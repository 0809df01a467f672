// Colour effects of the battle: the offset-map distortion of shock waves (a normal map turned into pixel offsets,
// then a displaced copy) and the hue/saturation recolouring of team pictures that keeps each pixel's lightness.
#pragma once
#include <cstdint>

class Surface;

// Fills output (the normal map's size) with signed offsets into pictures of the reference's width; the neutral
// normal 0x7BFF gives 0. a blends the normal with the view direction, k is the strength in pixels.
void BuildOffsetMap(const Surface& reference, const Surface& normalMap, Surface& output, float a, float k);

// Copies into the destination rectangle (x, y, width, height) each pixel displaced by the offset map, stretched
// over the rectangle; offset 0 and offsets leaving the source's pixels keep the destination pixel.
void OffsetMapBlit(const Surface& src, Surface& dst, const Surface& map, int x, int y, int width, int height);

// Copies each pixel of the destination rectangle (x, y, width, height) from the source position displaced by the
// map pixel at the same place in the rectangle: dx = expanded red - 127, dy = expanded green - 127. The map colour
// 0x7BEF, and displacements leaving the source, keep the destination pixel. Clipped to the destination's clip
// rectangle and to the map.
void DisplaceByColourMap(const Surface& src, Surface& dst, const Surface& map, int x, int y, int width, int height);

// A unit value -1..1 coded as a byte: (int)((x + 1) * 127.5).
int UnitToByte(float x);

// Integer HSL on a 256-step hue circle; hue out in degrees, saturation and lightness 0..1.
void RgbToHsl(int r, int g, int b, float* hue, float* saturation, float* lightness);
// Channels 0..255 from hue in degrees, saturation and lightness 0..1.
void HslToRgb(float hue, float saturation, float lightness, int* r, int* g, int* b);

// The pixel at the given hue and saturation with its own lightness; black stays black.
uint16_t RecolourPixel(uint16_t pixel, float hue, float saturation);
void RecolourPixelInPlace(uint16_t* pixel, float hue, float saturation);

// HSV in floats: hue in degrees 0..360, saturation and value 0..1; channels 0..255 (truncated on the way back).
void RgbToHsv(int r, int g, int b, float* hue, float* saturation, float* value);
void HsvToRgb(float hue, float saturation, float value, int* r, int* g, int* b);
