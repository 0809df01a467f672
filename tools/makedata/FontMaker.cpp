// FontMaker: FreeType glyph rendering into keyed font strips.
#include "FontMaker.h"
#include "PixelFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// Our own choices of face, size and colour for each file the game loads. Dark-text fonts are drawn on the light
// pop-up balloons and buttons, with a light rim that keeps them readable wherever they land on a dark panel; the
// rest are light text with outline or shadow for the dark HUD and menus.
const FontStyle kFontStyles[] = {
    // name                                         face                  px  ol  top       bottom    edge      shadow mono sp
    {"fonts\\UPF Silkscreen ReMix 8.bmp",           "pixel",              8, 0, 0xE8F0D8, 0xC8D4B8, 0x101010, false, true, 0},
    {"fonts\\UPF Silkscreen ReMix 8 white.bmp",     "pixel",              8, 0, 0xFFFFFF, 0xFFFFFF, 0x000000, false, true, 0},
    {"fonts\\UPF Silkscreen ReMix 8 black.bmp",     "pixel",              8, 1, 0x000000, 0x101828, 0xE8E4D8, false, true, 0},
    {"fonts\\UPF Silkscreen ReMix 8 outlined.bmp",  "pixel",              8, 1, 0xFFFFFF, 0xE0E8F0, 0x000000, false, true, 0},
    {"fonts\\Trebuchet MS 9 bold.bmp",              "DejaVuSans-Bold.ttf", 10, 1, 0x101828, 0x101828, 0xF4EED8, false, false, 0},
    {"fonts\\Verdana 10 bold outlined.bmp",         "DejaVuSans-Bold.ttf", 10, 1, 0xFFFFFF, 0xFFE8A0, 0x000000, false, false, 0},
    {"fonts\\Arial 14.bmp",                         "DejaVuSans.ttf",     12, 0, 0xFFFFFF, 0xE4ECF4, 0x000000, true, false, 0},
    {"fonts\\Arial 14 outlined.bmp",                "DejaVuSans.ttf",     12, 1, 0xFFFFFF, 0xE4ECF4, 0x000000, false, false, 0},
    {"fonts\\Arial Black 16 outlined.bmp",          "DejaVuSans-Bold.ttf", 15, 1, 0xFFF4B0, 0xF09020, 0x200800, false, false, 0},
    {"fonts\\Microsoft Sans Serif 12.bmp",          "DejaVuSans.ttf",     12, 1, 0x101828, 0x101828, 0xF4EED8, false, false, 0},
    {"fonts\\Microsoft Sans Serif 14.bmp",          "DejaVuSans.ttf",     13, 1, 0x101828, 0x101828, 0xF4EED8, false, false, 0},
    {"fonts\\Microsoft Sans Serif 18.bmp",          "DejaVuSans.ttf",     17, 1, 0x101828, 0x101828, 0xF4EED8, false, false, 0},
    {"fonts\\Trebuchet MS 18.bmp",                  "DejaVuSans-Bold.ttf", 16, 1, 0x101828, 0x101828, 0xF4EED8, false, false, 0},
    {"fonts\\BeijingSSK 16.bmp",                    "DejaVuSans-Bold.ttf", 15, 0, 0xFFFFFF, 0xDCE6F0, 0x000000, true, false, 0},
    {"fonts\\BeijingSSK 16 outlined.bmp",           "DejaVuSans-Bold.ttf", 15, 1, 0xFFFFFF, 0xDCE6F0, 0x000000, false, false, 0},
    {"fonts\\BeijingSSK 20.bmp",                    "DejaVuSans-Bold.ttf", 19, 0, 0xFFFFFF, 0xDCE6F0, 0x000000, true, false, 0},
    {"fonts\\BeijingSSK 20 outlined.bmp",           "DejaVuSans-Bold.ttf", 19, 2, 0xFFFFFF, 0xDCE6F0, 0x000000, false, false, 0},
    {"fonts\\BazoukSSK 28 bold outlined.bmp",       "DejaVuSans-Bold.ttf", 27, 2, 0xFFF6C0, 0xF08818, 0x1C0800, false, false, 1},
    {"fonts\\fire.bmp",                             "DejaVuSerif-Bold.ttf", 22, 1, 0xFFF080, 0xE83800, 0x300000, false, false, 0},
};
// Counted from the table itself, so a new row is picked up without touching anything else.
const int kFontStyleCount = int(sizeof(kFontStyles) / sizeof(kFontStyles[0]));

FontMaker::FontMaker(std::string fontFolder) : m_folder(std::move(fontFolder)) {
    FT_Library lib = nullptr;
    // On failure m_library stays null, and that null is what Ok(), Make and RenderLine test before
    // using FreeType.
    if (FT_Init_FreeType(&lib) == 0) m_library = lib;
}

FontMaker::~FontMaker() {
    if (m_library) FT_Done_FreeType(FT_Library(m_library));
}

namespace {

// Coverage is stored row by row, from 0 (empty) to 1 (full). The cell height is not kept here
// because all glyphs of a strip share it.
struct Glyph {
    int width = 0;                  // cell width
    std::vector<float> coverage;    // cell width x cell height
};

// Reads as empty outside the cell, so the outline and shadow look-ups in Make can step past its
// borders without checks of their own.
float Cov(const Glyph& g, int h, int x, int y) {
    if (x < 0 || y < 0 || x >= g.width || y >= h) return 0;
    return g.coverage[size_t(y) * g.width + x];
}

}  // namespace

// Works in two passes: first all 224 coverage cells, already padded for outline and shadow, then
// the coloured strip, whose width is known only once each cell has been measured.
bool FontMaker::Make(DataSet& out, const FontStyle& s) {
    if (!m_library) return false;
    // The pixel face: our own glyphs for ASCII, FreeType's one-bit rendering for the Latin-1 rest.
    bool pixel = std::string(s.face) == "pixel";
    FT_Face face = nullptr;
    std::string path = m_folder + "/" + (pixel ? "DejaVuSans-Bold.ttf" : s.face);
    // The pixel style opens a TrueType face too, because its codes from 160 up are rendered from
    // it.
    if (FT_New_Face(FT_Library(m_library), path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "makedata: cannot open font %s\n", path.c_str());
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(s.pixelSize));
    // FreeType metrics are in 1/64 pixel, so the shift by 6 gives whole pixels. The descender is
    // negative below the baseline and is negated first: -200 becomes 200, then 3.
    int ascent = int(face->size->metrics.ascender >> 6);
    int descent = int(-face->size->metrics.descender >> 6);
    // DejaVu's ascender leaves room for accents; trim it so lines sit closer, keeping capitals whole.
    int capTop = 0;
    if (FT_Load_Char(face, 'A', FT_LOAD_DEFAULT) == 0) capTop = int(face->glyph->metrics.horiBearingY >> 6);
    // With a 12 pixel face and capitals 9 rows high the ascent is at most 9 + 2 = 11. Parts of
    // accents above that are cut by the bounds test in the copy loop below.
    ascent = std::min(ascent, capTop + std::max(1, s.pixelSize / 5));
    // These must add up to 9, the number of rows read from each kPixelGlyphs entry, or the table
    // glyphs would not fit the cell.
    if (pixel) ascent = 7, descent = 2;
    int o = s.outline;
    int shadow = s.shadow ? 1 : 0;
    // The outline needs rows above and below the glyph, the shadow just one below. The cell widths
    // reserve their columns in the same way.
    int cellH = ascent + descent + 2 * o + shadow;
    int baseline = o + ascent;

    FT_Int32 flags = s.mono ? (FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) : (FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
    std::vector<Glyph> glyphs(224);
    for (int k = 0; k < 224; ++k) {
        int code = 32 + k;
        Glyph& g = glyphs[k];
        // Codes 127 to 159 still get a narrow empty cell: readers find a glyph by counting marker
        // runs, so leaving one out would shift all later characters.
        bool printable = !(code >= 127 && code < 160);
        int advance = printable ? s.pixelSize / 3 : 1;   // codes the game never draws keep the strip short
        FT_GlyphSlot slot = face->glyph;
        if (pixel && code < 127) {
            const uint8_t* rows = kPixelGlyphs[code - 32];
            // Narrows the five-column glyph to the columns that hold ink, which makes the font
            // proportional. Bit 16 is the leftmost column, so ink in columns 1 to 3 gives lo = 1
            // and hi = 3.
            int lo = 5, hi = -1;
            for (int r = 0; r < 9; ++r)
                for (int b = 0; b < 5; ++b)
                    if (rows[r] & (16 >> b)) lo = std::min(lo, b), hi = std::max(hi, b);
            // Without this the untouched start values 5 and -1 would make the width negative.
            if (hi < 0) lo = 0, hi = 1;  // the blank: two columns plus the gap
            // Inked columns, one gap column, then room for outline and shadow: ink in columns 1 to
            // 3 with outline 1 gives 3 + 1 + 2 = 6.
            g.width = hi - lo + 1 + 1 + 2 * o + shadow;
            g.coverage.assign(size_t(g.width) * cellH, 0.0f);
            for (int r = 0; r < 9; ++r)
                for (int b = lo; b <= hi; ++b)
                    if (rows[r] & (16 >> b)) g.coverage[size_t(o + r) * g.width + (o + b - lo)] = 1.0f;
            continue;
        }
        bool have = printable && FT_Load_Char(face, FT_ULong(code), flags) == 0;
        int left = 0;
        if (have) {
            // Adding 32 rounds the 1/64 pixel advance to the nearest pixel: 416 (6.5 pixels)
            // becomes 7.
            advance = int((slot->advance.x + 32) >> 6);
            left = slot->bitmap_left;
        }
        // A glyph that starts left of its pen position is moved right by that amount, since a cell
        // has no columns before its first. With left = -2 the shift is 2 and the bitmap begins at
        // column 0.
        int shift = std::max(0, -left);
        int bw = have ? int(slot->bitmap.width) : 0;
        // The cell holds the advance or the bitmap, whichever reaches further. Advance 7, left 1
        // and a bitmap 8 wide give 9 columns, or 11 with outline 1.
        g.width = std::max(advance + shift, left + shift + bw) + 2 * o + shadow + s.extraSpacing;
        // A cell without columns would have no marker run and would throw off the glyph count.
        if (g.width < 1) g.width = 1;
        g.coverage.assign(size_t(g.width) * cellH, 0.0f);
        if (!have) continue;
        const FT_Bitmap& bm = slot->bitmap;
        for (int y = 0; y < int(bm.rows); ++y)
            for (int x = 0; x < int(bm.width); ++x) {
                float c;
                // One-bit bitmaps pack eight pixels to a byte, leftmost in the highest bit: x = 10
                // is bit 5 of byte 1. Other bitmaps are read as one byte per pixel.
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    c = (bm.buffer[y * bm.pitch + (x >> 3)] >> (7 - (x & 7))) & 1 ? 1.0f : 0.0f;
                else
                    c = bm.buffer[y * bm.pitch + x] / 255.0f;
                // bitmap_top counts upwards from the baseline while cell rows count downwards,
                // hence the subtraction.
                int cx = o + shift + left + x, cy = baseline - slot->bitmap_top + y;
                if (cx >= 0 && cy >= 0 && cx < g.width && cy < cellH) g.coverage[size_t(cy) * g.width + cx] = c;
            }
    }
    FT_Done_Face(face);

    int total = 0;
    // Each glyph brings one separator column; the last one is taken off again below. Widths 3 and
    // 4 give 4 + 5 - 1 = 8.
    for (const Glyph& g : glyphs) total += g.width + 1;
    total -= 1;  // the strip ends inside the last run, so no empty extra glyph is found
    // Row 0 holds the markers, so the cell rows start at 1.
    int height = cellH + 1;
    std::vector<uint8_t> rgb(size_t(total) * height * 3);
    auto put = [&](int x, int y, uint32_t c) {
        uint8_t* p = &rgb[(size_t(y) * total + x) * 3];
        p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c);
    };
    Rgba top = HexRgb(s.top), bottom = HexRgb(s.bottom), edge = HexRgb(s.edge);
    auto pack = [](const Rgba& c) {
        auto b = [](float v) { return uint32_t(std::clamp(int(std::lround(v * 255)), 0, 255)); };
        uint32_t v = b(c.r) << 16 | b(c.g) << 8 | b(c.b);
        // A colour that would turn into the key in 16 bits would become a hole in the glyph.
        // Flipping the lowest green bit that 565 keeps avoids this with the smallest change:
        // 0xFF00FF becomes 0xFF04FF.
        if (To565(int(v >> 16), int((v >> 8) & 255), int(v & 255)) == 0xF81F) v ^= 0x000400;
        return v;
    };
    int x0 = 0;
    for (int k = 0; k < 224; ++k) {
        const Glyph& g = glyphs[k];
        for (int x = 0; x < g.width; ++x) {
            put(x0 + x, 0, 0x00FFFF);  // marker 0x07FF
            for (int y = 0; y < cellH; ++y) {
                float c = Cov(g, cellH, x, y);
                // The gradient spans the rows between the outlines: with ascent 11, descent 2 and
                // outline 1, row 1 gives 0 and row 13 gives 12 / 12 = 1. Outline and shadow rows
                // fall outside and are clamped.
                float t = cellH > 1 ? float(y - o) / float(std::max(1, ascent + descent - 1)) : 0.0f;
                Rgba fill = Mix(top, bottom, std::clamp(t, 0.0f, 1.0f));
                // The key is the default and bypasses pack, which would alter it.
                uint32_t colour = 0xFF00FF;
                if (o > 0) {
                    // Highest coverage within a rounded disc around the pixel, itself included.
                    // Outline 1 has the limit 2 and takes the full 3 x 3 square; outline 2 has the
                    // limit 6 and drops only the corners, where 4 + 4 = 8.
                    float ring = 0;
                    for (int dy = -o; dy <= o; ++dy)
                        for (int dx = -o; dx <= o; ++dx)
                            if (dx * dx + dy * dy <= o * o + o) ring = std::max(ring, Cov(g, cellH, x + dx, y + dy));
                    // A keyed strip has no partial transparency, so a threshold decides what is
                    // drawn. Inside it, coverage 0 gives the pure edge colour and 1 the pure fill.
                    if (ring >= 0.45f) colour = pack(Mix(edge, fill, c));
                } else if (c >= 0.35f) {
                    // Kept pixels start at a quarter of the fill colour at coverage 0.35 and reach
                    // all of it at about 0.69, which keeps thin strokes from sinking into the edge
                    // colour.
                    colour = pack(Mix(edge, fill, std::min(1.0f, (c - 0.35f) / 0.45f + 0.25f)));
                } else if (shadow && Cov(g, cellH, x - 1, y - 1) >= 0.5f) {
                    // Falls on pixels the glyph leaves free whose upper left neighbour is at least
                    // half covered.
                    colour = pack(edge);
                }
                put(x0 + x, y + 1, colour);
            }
        }
        // The separator is key-coloured in row 0 too, which splits neighbouring marker runs. The
        // last glyph has none, as its column would lie outside the strip.
        if (k < 223)
            for (int y = 0; y < height; ++y) put(x0 + g.width, y, 0xFF00FF);
        x0 += g.width + 1;
    }
    return out.BmpRgb(s.name, total, height, rgb, true);
}

// Returns the width, or 0 with width and height zeroed and the buffer untouched when the library
// or face is unavailable.
int FontMaker::RenderLine(const char* text, int pixelSize, std::vector<uint8_t>& coverage, int& width, int& height) {
    width = height = 0;
    if (!m_library) return 0;
    FT_Face face = nullptr;
    std::string path = m_folder + "/DejaVuSans.ttf";
    if (FT_New_Face(FT_Library(m_library), path.c_str(), 0, &face) != 0) return 0;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    int ascent = int(face->size->metrics.ascender >> 6), descent = int(-face->size->metrics.descender >> 6);
    height = ascent + descent;
    int pen = 0;
    // The first pass only sums advances to size the buffer. Each byte is taken as one character
    // code, and the cast keeps codes above 127 from turning negative where char is signed.
    for (const char* p = text; *p; ++p)
        if (FT_Load_Char(face, FT_ULong(uint8_t(*p)), FT_LOAD_DEFAULT) == 0) pen += int((face->glyph->advance.x + 32) >> 6);
    width = pen + 2;
    coverage.assign(size_t(width) * height, 0);
    pen = 0;
    for (const char* p = text; *p; ++p) {
        if (FT_Load_Char(face, FT_ULong(uint8_t(*p)), FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        for (int y = 0; y < int(g->bitmap.rows); ++y)
            for (int x = 0; x < int(g->bitmap.width); ++x) {
                int cx = pen + g->bitmap_left + x, cy = ascent - g->bitmap_top + y;
                // Neighbouring bitmaps may overlap, so the stronger coverage wins instead of the
                // later glyph erasing the earlier one.
                if (cx >= 0 && cy >= 0 && cx < width && cy < height)
                    coverage[size_t(cy) * width + cx] = std::max(coverage[size_t(cy) * width + cx], g->bitmap.buffer[y * g->bitmap.pitch + x]);
            }
        pen += int((g->advance.x + 32) >> 6);
    }
    FT_Done_Face(face);
    return width;
}

static std::string g_textFolder = "/usr/share/fonts/truetype/dejavu";

// Affects later DrawText calls only; a FontMaker keeps the folder it was built with.
void SetTextFontFolder(const std::string& folder) { g_textFolder = folder; }

int DrawText(Canvas& c, float x, float y, const char* text, const TextPaint& paint) {
    // Created on the first call and kept for later ones, while the face is opened and closed on
    // each call.
    static FT_Library lib = nullptr;
    if (!lib && FT_Init_FreeType(&lib) != 0) return 0;
    FT_Face face = nullptr;
    std::string path = g_textFolder + "/" + paint.face;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return 0;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(paint.pixelSize));
    int width = 0;
    for (const char* p = text; *p; ++p)
        if (FT_Load_Char(face, FT_ULong(uint8_t(*p)), FT_LOAD_DEFAULT) == 0) width += int((face->glyph->advance.x + 32) >> 6);
    // Alignment moves the start by the measured width: centring 41 pixels on x = 100 starts the
    // pen at 80.
    int pen = int(x);
    if (paint.align == AlignCentre) pen -= width / 2;
    if (paint.align == AlignRight) pen -= width;
    int ascent = int(face->size->metrics.ascender >> 6);
    // Coverage of the whole line first, so the outline can surround it.
    int margin = paint.outline + 2;
    int lw = width + 2 * margin, lh = int((face->size->metrics.height >> 6)) + 2 * margin;
    std::vector<float> cov(size_t(lw) * lh, 0.0f);
    int lx = 0;
    for (const char* p = text; *p; ++p) {
        if (FT_Load_Char(face, FT_ULong(uint8_t(*p)), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        for (int gy = 0; gy < int(g->bitmap.rows); ++gy)
            for (int gx = 0; gx < int(g->bitmap.width); ++gx) {
                int cx = margin + lx + g->bitmap_left + gx, cy = margin + ascent - g->bitmap_top + gy;
                if (cx >= 0 && cy >= 0 && cx < lw && cy < lh)
                    cov[size_t(cy) * lw + cx] = std::max(cov[size_t(cy) * lw + cx], g->bitmap.buffer[gy * g->bitmap.pitch + gx] / 255.0f);
            }
        lx += int((g->advance.x + 32) >> 6);
    }
    FT_Done_Face(face);
    // Places the buffer so that its row margin + ascent, the baseline, lands on y.
    int ox = pen - margin, oy = int(y) - ascent - margin;
    // The gradient runs from about capital height down to the baseline; at 20 pixels that is 14
    // rows. Accents above and descenders below are clamped to the end colours.
    int capTop = margin + ascent - int(paint.pixelSize * 0.73f), base = margin + ascent;
    for (int yy = 0; yy < lh; ++yy)
        for (int xx = 0; xx < lw; ++xx) {
            float k = cov[size_t(yy) * lw + xx];
            if (paint.outline > 0) {
                float ring = 0;
                int o = paint.outline;
                for (int dy = -o; dy <= o; ++dy)
                    for (int dx = -o; dx <= o; ++dx) {
                        int sx = xx + dx, sy = yy + dy;
                        if (dx * dx + dy * dy <= o * o + o && sx >= 0 && sy >= 0 && sx < lw && sy < lh)
                            ring = std::max(ring, cov[size_t(sy) * lw + sx]);
                    }
                // Blended before the fill and also beneath it, so soft glyph edges fade into the
                // outline and not into the canvas. The factor firms up faint rims: 0.5 becomes
                // 0.75.
                if (ring > 0) c.Blend(ox + xx, oy + yy, paint.outlineColour, std::min(1.0f, ring * 1.5f));
            }
            if (k > 0) {
                Rgba col = paint.colour;
                if (paint.colourBottom.r >= 0) {
                    float t = std::clamp(float(yy - capTop) / float(std::max(1, base - capTop)), 0.0f, 1.0f);
                    col = Mix(paint.colour, paint.colourBottom, t);
                }
                c.Blend(ox + xx, oy + yy, col, k);
            }
        }
    return width;
}
