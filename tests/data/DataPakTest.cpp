// The built data.pak holds every fixed name the game loads and every picture decodes with the engine's decoders.
#include "DataPak.h"

#include "engine/graphics/ImageCodecs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Compares the built archive with the manifest, then decodes its pictures and measures the pixels.
// Decode reads an entry through the shared DataPak and returns a Picture with its own copy of the
// 16-bit pixels, stored row by row; the later tests check sizes, count colours or walk single rows
// of it. Tests assert that a picture is ok before they index its pixels, because a failed decode
// leaves the vector empty.
bool EndsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

struct Picture {
    std::vector<uint16_t> pixels;
    int32_t width = 0, height = 0;
    bool ok = false;
};

// The ending picks the decoder, and it is case-sensitive: anything but ".jpg" goes to DecodeBmp.
// ok becomes true only when the decoder returned 0 and delivered pixels.
Picture Decode(const std::string& name) {
    Picture p;
    std::vector<uint8_t> bytes = DataPak::Get().Read(name);
    uint16_t* px = nullptr;
    host::HRESULT r = EndsWith(name, ".jpg") ? DecodeJpeg(bytes.data(), bytes.size(), &px, &p.width, &p.height)
                                             : DecodeBmp(bytes.data(), bytes.size(), &px, &p.width, &p.height);
    if (r == 0 && px) {
        p.pixels.assign(px, px + size_t(p.width) * p.height);
        p.ok = true;
    }
    // The decoder's array belongs to the caller. It was copied above, and deleting a null pointer
    // does nothing.
    delete[] px;
    return p;
}

int CountColour(const Picture& p, uint16_t c) {
    int n = 0;
    for (uint16_t v : p.pixels) n += v == c;
    return n;
}

TEST(DataPak, HoldsEveryNameOfTheManifest) {
    ASSERT_TRUE(DataPak::Get().Ok()) << "build data.pak first";
    std::vector<ManifestLine> manifest = ReadManifest();
    // ReadManifest returns an empty list when the file cannot be opened; without this floor the
    // loop would then pass without checking anything.
    ASSERT_GT(manifest.size(), 100u);
    for (const ManifestLine& m : manifest) {
        if (m.where == "music") {
            struct stat st;
            std::string path = std::string(KABOLTER_BIN_DIR) + "/music/" + m.name;
            EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
            EXPECT_FALSE(DataPak::Get().Has(m.name)) << m.name << " belongs beside the program";
        } else {
            EXPECT_TRUE(DataPak::Get().Has(m.name)) << m.name;
        }
    }
}

TEST(DataPak, EveryPictureDecodesWithThePlainHeaders) {
    int pictures = 0;
    for (const std::string& name : DataPak::Get().Names()) {
        bool bmp = EndsWith(name, ".bmp"), jpg = EndsWith(name, ".jpg");
        if (!bmp && !jpg) continue;
        ++pictures;
        std::vector<uint8_t> bytes = DataPak::Get().Read(name);
        // 54 bytes are the 14-byte file header and the 40-byte info header of a BMP. Stopping here
        // keeps the fixed offsets read below inside the data.
        ASSERT_GT(bytes.size(), 54u) << name;
        if (bmp) {
            // BMP numbers are little-endian, so the bytes 40, 0 give 40.
            EXPECT_EQ(bytes[14] | bytes[15] << 8, 40) << name << ": header size";
            int bpp = bytes[28] | bytes[29] << 8;
            EXPECT_TRUE(bpp == 16 || bpp == 24) << name;
        } else {
            // Baseline frame: FF C0, length, precision, height, width, component count 3.
            size_t i = 2;
            // Stays 0 when no FF C0 segment is found, for example in a progressive JPEG, and the
            // check after the loop then fails. The scan starts at 2, behind the start-of-image
            // marker.
            int components = 0;
            // The component count lies 9 bytes after the marker's start (2 marker, 2 length, 1
            // precision, 2 height, 2 width), so i + 9 must be inside the data.
            while (i + 9 < bytes.size() && bytes[i] == 0xFF) {
                uint8_t marker = bytes[i + 1];
                size_t len = size_t(bytes[i + 2]) << 8 | bytes[i + 3];
                if (marker == 0xC0) {
                    components = bytes[i + 9];
                    break;
                }
                // The length counts its own two bytes but not the marker's: a segment at 2 with
                // length 16 is followed by the next one at 20.
                i += 2 + len;
            }
            EXPECT_EQ(components, 3) << name;
        }
        Picture p = Decode(name);
        EXPECT_TRUE(p.ok) << name;
        EXPECT_GT(p.width, 0);
        EXPECT_GT(p.height, 0);
    }
    // Guards against an archive with few or no pictures, which the loop alone would accept.
    EXPECT_GT(pictures, 150);
}

// Sizes the HUD, keyboard and skins are laid out against.
TEST(DataPak, LayoutPicturesHaveTheirSizes) {
    struct Size {
        const char* name;
        int w, h;
    } sizes[] = {
        {"gui\\guiTextBg.bmp", 80, 16},   {"gui\\guiTextBgBig.bmp", 160, 32}, {"gui\\guiSlate.bmp", 80, 16},
        {"gui\\guiSlateBig.bmp", 160, 32}, {"gui\\guiButton.bmp", 80, 16},    {"gui\\guiButtonBig.bmp", 160, 32},
        {"gui\\angle bg.bmp", 80, 16},     {"gui\\angle bgBig.bmp", 160, 32}, {"gui\\guiFireBig.bmp", 80, 80},
        {"gui\\guiAngleBig.bmp", 81, 81},  {"gui\\lc keyboard.bmp", 240, 80}, {"gui\\uc keyboard.bmp", 240, 80},
        {"gui\\kabolter\\button.bmp", 48, 48}, {"gui\\weapons depot.jpg", 480, 480},
    };
    for (const Size& s : sizes) {
        Picture p = Decode(s.name);
        ASSERT_TRUE(p.ok) << s.name;
        EXPECT_EQ(p.width, s.w) << s.name;
        EXPECT_EQ(p.height, s.h) << s.name;
    }
}

// The keyboard widget finds keys by black pixels on five scan lines: exactly the separators are black there.
TEST(DataPak, KeyboardScanLinesHoldOnlyTheSeparators) {
    const int scan[5] = {1, 18, 34, 50, 66};
    const int keysPerRow[5] = {14, 14, 13, 12, 6};
    for (const char* name : {"gui\\lc keyboard.bmp", "gui\\uc keyboard.bmp"}) {
        Picture p = Decode(name);
        ASSERT_TRUE(p.ok);
        for (int r = 0; r < 5; ++r) {
            int keys = 0;
            bool inKey = false;
            for (int x = 0; x < p.width; ++x) {
                bool black = p.pixels[size_t(scan[r]) * p.width + x] == 0;
                // A key is counted where a run of non-black pixels begins, at the left edge or
                // after a separator. Thirteen separators inside a row therefore give 14 keys, and
                // a stray black pixel within a key would count it twice.
                if (!black && !inKey) ++keys;
                inKey = !black;
            }
            EXPECT_EQ(keys, keysPerRow[r]) << name << " row " << r;
        }
    }
}

// Tanks: keyed sprites whose paint is the team grey and its shade; wrecks are never recoloured.
TEST(DataPak, TankPicturesCarryKeyAndTeamGreys) {
    for (const char* model : {"MA1", "Green", "TRZQ", "Kabolter", "Sentry"}) {
        std::string base = std::string("tanks\\") + model;
        Picture body = Decode(base + " body.bmp"), turret = Decode(base + " turret.bmp"), wreck = Decode(base + " wreck.bmp");
        ASSERT_TRUE(body.ok && turret.ok && wreck.ok) << model;
        EXPECT_GT(CountColour(body, 0xF81F), 0) << model;
        // The grey must cover more than a tenth of the picture: over 80 pixels for a body of 40 by
        // 20.
        EXPECT_GT(CountColour(body, 0xC618), body.width * body.height / 10) << model;
        EXPECT_GT(CountColour(body, 0x630C), 0) << model;
        EXPECT_GT(CountColour(turret, 0x630C) + CountColour(turret, 0xC618), 0) << model;
        EXPECT_EQ(CountColour(wreck, 0xC618) + CountColour(wreck, 0x630C), 0) << model;
        EXPECT_EQ(wreck.width, body.width);
        EXPECT_EQ(wreck.height, body.height);
        // The body stands on its bottom row (its pivot is the bottom centre), balanced about the middle.
        int lowest = -1;
        long sumX = 0, count = 0;
        for (int y = 0; y < body.height; ++y)
            for (int x = 0; x < body.width; ++x)
                if (body.pixels[size_t(y) * body.width + x] != 0xF81F) {
                    // Rows are visited from top to bottom, so the last assignment is the lowest
                    // row with a pixel that is not the key colour.
                    lowest = y;
                    sumX += x;
                    ++count;
                }
        // One empty row at the bottom is tolerated: with height 20, lowest may be 18 or 19.
        EXPECT_GE(lowest, body.height - 2) << model;
        // Also keeps the division below from having a zero count.
        ASSERT_GT(count, 0);
        // The mean column may be off the middle by a tenth of the width: for width 40 it must lie
        // from 16 to 24.
        EXPECT_NEAR(double(sumX) / count, body.width / 2.0, body.width / 10.0) << model;
    }
}

// The shock wave's normal map is neutral (0x7BFF) outside its ring.
TEST(DataPak, ShockWaveMapIsNeutralAtItsCorners) {
    Picture p = Decode("effects\\explosion1.bmp");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.pixels[0], 0x7BFF);
    EXPECT_EQ(p.pixels.back(), 0x7BFF);
    // At least one pixel must differ, so an entirely neutral map fails.
    EXPECT_LT(CountColour(p, 0x7BFF), p.width * p.height);
}

}  // namespace
