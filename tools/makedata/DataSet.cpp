// DataSet: file writing for makedata (BMP with the plain 40-byte header, baseline JPEG, raw bytes).
#include "DataSet.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

// Turns canvases into the 8-bit pixels the game will read and writes them as files under the root
// folder. Bmp and Jpeg both go through CanvasRgb, which settles key, team greys and dither; BmpRgb
// lays out the file and leaves the writing to Bytes, while Jpeg writes through libjpeg itself.
// Each written picture also goes through Record, which keeps a copy for the contact sheet. A
// failure to open or write a file sets a flag that is never cleared, so the caller can check once
// at the end.
uint16_t To565(int r, int g, int b) { return uint16_t((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }

// Scales each field so that its maximum reaches 255. A team grey of 192 comes back as 197, 194,
// 197, since green has 63 steps and the others 31.
void Expand565(uint16_t p, uint8_t& r, uint8_t& g, uint8_t& b) {
    r = uint8_t((p >> 11) * 255 / 31);
    g = uint8_t(((p >> 5) & 63) * 255 / 63);
    b = uint8_t((p & 31) * 255 / 31);
}

// Rounds before clamping, so colours that shading pushed above 1 end at 255 and don't wrap around.
static int Byte(float v) { return std::clamp(int(std::lround(v * 255.0f)), 0, 255); }

void CanvasRgb(const Canvas& c, Keying keying, std::vector<uint8_t>& rgb, bool resampled) {
    // Large opaque pictures (skies, panels, textures) are dithered; sprites keep their exact colours.
    bool dither = keying != Keying::Magenta && c.Width() * c.Height() >= 4096;
    rgb.assign(size_t(c.Width()) * c.Height() * 3, 0);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba& p = c.At(x, y);
            uint8_t* o = &rgb[(size_t(y) * c.Width() + x) * 3];
            int r, g, b;
            // Tested before the materials, so a marked pixel under half alpha still becomes the
            // key.
            if (keying == Keying::Magenta && p.a < 0.5f) {
                r = 255, g = 0, b = 255;
            } else if (c.MaterialAt(x, y) == MatTeam) {
                r = g = b = 192;  // 0xC618
            } else if (c.MaterialAt(x, y) == MatTeamDark) {
                r = g = b = 96;  // 0x630C
            } else {
                // Under Magenta the kept pixels are written at full strength, since the key has no
                // partial transparency; the other keyings darken them by their alpha.
                float a = keying == Keying::Magenta ? 1.0f : std::clamp(p.a, 0.0f, 1.0f);
                r = Byte(p.r * a), g = Byte(p.g * a), b = Byte(p.b * a);
                // Pure black is left undithered, so empty areas stay exactly black.
                if (dither && (r | g | b) != 0) {
                    // Ordered dither below the 565 step, so smooth gradients survive the game's truncation.
                    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
                    uint32_t hash = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u;
                    hash = (hash ^ (hash >> 15)) * 0x2C1B3C6Du;
                    // m runs from 0 to 15 and adds at most 7 to red and blue and 3 to green, just
                    // under one 565 step. Red 100 lies halfway between 96 and 104: m from 8 up
                    // lifts it to 104, so half the pattern's cells take each value. Both sources
                    // of m depend only on the position, so the output repeats from run to run.
                    int m = resampled ? int((hash >> 20) & 15) : kBayer[y & 3][x & 3];
                    r = std::min(255, r + (m * 8 + 4) / 16);
                    g = std::min(255, g + (m * 4 + 2) / 16);
                    b = std::min(255, b + (m * 8 + 4) / 16);
                }
                // Compared as 565 because many 8-bit colours fall on one value: 195, 193, 199
                // would read as the team grey 0xC618. Moving green by 4 is exactly one step,
                // enough to leave the reserved value.
                uint16_t v = To565(r, g, b);
                // Plain pixels must never read as the key or as a team grey.
                if (v == 0xF81F || v == 0xC618 || v == 0x630C) g = g >= 8 ? g - 4 : g + 4;
            }
            o[0] = uint8_t(r), o[1] = uint8_t(g), o[2] = uint8_t(b);
        }
}

static bool MakeFolders(const std::string& path) {
    // Starts at 1 to pass over the slash of an absolute path. The result of mkdir is ignored
    // because the folder usually exists already; a real failure shows when the file is opened.
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') {
            std::string dir = path.substr(0, i);
            mkdir(dir.c_str(), 0755);
        }
    return true;
}

std::string DataSet::PathOf(const std::string& name) const {
    std::string rel = name;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    return m_root + "/" + rel;
}

// Low byte first, as BMP headers need on any machine.
static void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
static void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

bool DataSet::Bytes(const std::string& name, const std::vector<uint8_t>& data) {
    std::string path = PathOf(name);
    MakeFolders(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "makedata: cannot write %s\n", path.c_str());
        m_failed = true;
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose stands first so that the file is closed even after a short write; it can also report
    // an error from flushing buffered data.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) m_failed = true;
    m_written.push_back(name);
    return ok;
}

bool DataSet::Record(const std::string& name, int w, int h, const std::vector<uint8_t>& rgb, bool keyed) {
    SheetEntry e;
    e.name = name;
    e.width = w;
    e.height = h;
    e.keyed = keyed;
    e.rgb.resize(rgb.size());
    // Stores the colours after the trip through 565, so the sheet shows the banding and dither the
    // game would.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) Expand565(To565(rgb[i], rgb[i + 1], rgb[i + 2]), e.rgb[i], e.rgb[i + 1], e.rgb[i + 2]);
    m_sheet.push_back(std::move(e));
    return true;
}

bool DataSet::BmpRgb(const std::string& name, int width, int height, const std::vector<uint8_t>& rgb, bool keyed) {
    // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
    uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
    std::vector<uint8_t> f;
    f.reserve(54 + stride * height);
    f.push_back('B');
    f.push_back('M');
    Put32(f, 54 + stride * height);
    Put32(f, 0);
    Put32(f, 54);
    Put32(f, 40);
    Put32(f, uint32_t(width));
    Put32(f, uint32_t(height));  // positive: bottom row first
    Put16(f, 1);
    Put16(f, 24);
    Put32(f, 0);
    Put32(f, stride * height);
    Put32(f, 2835);
    Put32(f, 2835);
    Put32(f, 0);
    Put32(f, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            // BMP stores blue first.
            f.push_back(p[2]);
            f.push_back(p[1]);
            f.push_back(p[0]);
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < stride; ++pad) f.push_back(0);
    }
    Record(name, width, height, rgb, keyed);
    return Bytes(name, f);
}

bool DataSet::Bmp(const std::string& name, const Canvas& c, Keying keying) {
    std::vector<uint8_t> rgb;
    CanvasRgb(c, keying, rgb);
    return BmpRgb(name, c.Width(), c.Height(), rgb, keying == Keying::Magenta);
}

bool DataSet::Jpeg(const std::string& name, const Canvas& c, int quality) {
    std::vector<uint8_t> rgb;
    // Asks for the noise dither, as for a picture that will be resampled.
    CanvasRgb(c, Keying::Opaque, rgb, true);
    std::string path = PathOf(name);
    MakeFolders(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        m_failed = true;
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The standard handler ends the process on a fatal libjpeg error, so such an error does not
    // come back to this function.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = JDIMENSION(c.Width());
    cinfo.image_height = JDIMENSION(c.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space set first, and resets the other parameters, so quality and sampling
    // factors must follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution chroma keeps the dither that smooths gradients in 565.
    for (int i = 0; i < cinfo.num_components; ++i) cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the row.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * c.Width() * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Writes out the remaining data, so it must come before fclose.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    bool ok = std::fclose(f) == 0;
    if (!ok) m_failed = true;
    // The sheet gets the pixels from before compression, without JPEG losses.
    Record(name, c.Width(), c.Height(), rgb, false);
    m_written.push_back(name);
    return ok;
}
