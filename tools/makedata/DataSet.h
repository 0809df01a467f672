// DataSet: the output folder of makedata; writes pictures (BMP, JPEG), sounds and other files under the names the
// game loads ("gui\arrow.bmp" becomes <root>/gui/arrow.bmp) and remembers every picture for the contact sheet.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

// How the transparent parts of a canvas are written.
enum class Keying {
    Magenta,  // alpha below one half becomes the key 0xF81F
    Black,    // composited over black (additive sprites, masks)
    Opaque,   // composited over black, no key expected
};

struct SheetEntry {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 8-bit RGB as the game sees it (565 expanded)
    bool keyed = false;
};

class DataSet {
public:
    explicit DataSet(std::string root) : m_root(std::move(root)) {}

    bool Bmp(const std::string& name, const Canvas& c, Keying keying);
    // Exact 24-bit pixels, rows top to bottom.
    bool BmpRgb(const std::string& name, int width, int height, const std::vector<uint8_t>& rgb, bool keyed);
    bool Jpeg(const std::string& name, const Canvas& c, int quality);
    bool Bytes(const std::string& name, const std::vector<uint8_t>& data);

    // A picture shown on the contact sheet only (a mock-up), not written to the output.
    void AddToSheet(const std::string& name, int w, int h, const std::vector<uint8_t>& rgb) { Record(name, w, h, rgb, false); }
    const std::vector<std::string>& Written() const { return m_written; }
    const std::vector<SheetEntry>& Sheet() const { return m_sheet; }
    bool Failed() const { return m_failed; }
    std::string PathOf(const std::string& name) const;

private:
    bool Record(const std::string& name, int w, int h, const std::vector<uint8_t>& rgb, bool keyed);

    std::string m_root;
    std::vector<std::string> m_written;
    std::vector<SheetEntry> m_sheet;
    bool m_failed = false;
};

// 8-bit channels as the game turns them into 565 and back (truncation, then expansion).
uint16_t To565(int r, int g, int b);
void Expand565(uint16_t p, uint8_t& r, uint8_t& g, uint8_t& b);
// Canvas pixel to 8-bit RGB under a keying, with the team greys exact and no accidental key or grey. Pictures the
// game resamples to another size (resampled) get a noise dither: an ordered pattern beats against the new pixel
// grid into a visible grid of dots.
void CanvasRgb(const Canvas& c, Keying keying, std::vector<uint8_t>& rgb, bool resampled = false);
