// BitmapFont: the glyph table, measuring, drawing a line and a glyph, styles and glyph sprites.
#include "engine/graphics/BitmapFont.h"
#include <cstring>
#include <new>
#include "engine/graphics/CopyGlyph.h"
#include "engine/graphics/MaskedGlyph.h"
#include "engine/graphics/PixelListGlyph.h"
#include "engine/graphics/RunGlyph.h"
#include "host/TextTrace.h"

namespace {

// Turns a font strip into a glyph table, then measures and draws single lines of text with it.
// BuildGlyphTable comes first: it fills m_offsets and m_widths in parallel, and measuring, drawing
// and BuildGlyphSprites look glyphs up there. DrawText measures a line, shifts x for the
// alignment, reports the line to the trace and passes it to DrawSpan. That draws each glyph from
// the pre-built sprites when there is one for every glyph, and otherwise from the strip through
// DrawGlyph.
const int32_t kMaxGlyphs = 224;     // codes 32..255

} // namespace

/*
====================
BitmapFont::BitmapFont
====================
*/
BitmapFont::BitmapFont()
    : m_target(nullptr), m_letterSpacing(0), m_lineSpacing(0), m_spriteKind(0), m_drawMode(FontKeyed),
      m_shadow(0), m_shadowDx(1), m_shadowDy(1), m_shadowColour(0x0000), m_textColour(0xFFFF), m_pattern(nullptr)
{
}

/*
====================
BitmapFont::~BitmapFont
====================
*/
BitmapFont::~BitmapFont()
{
    FreeGlyphSprites();
}

/*
====================
BitmapFont::BuildGlyphTable

Each run of marker pixels in row 0 is one glyph. A row that ends in unmarked pixels after its last run gives one
more glyph of width 0 at the strip's width, as the scan starts a glyph whenever it is not yet at the end.
====================
*/
bool BitmapFont::BuildGlyphTable()
{
    if (m_pixels == nullptr) {
        return false;
    }
    // A second build replaces the table rather than adding to it.
    m_widths.m_count = 0;
    m_offsets.m_count = 0;
    if (!m_widths.SetCapacity(kMaxGlyphs, true) || !m_offsets.SetCapacity(kMaxGlyphs, true)) {
        return false;
    }
    const int32_t w = m_width;
    const uint16_t* row = m_pixels;
    int32_t x = 0;
    while (x < w) {
        // With w = 10 and markers in columns 2 to 4 and 6 to 9, the scan stores offsets 2 and 6
        // with widths 3 and 4.
        while (x < w && row[x] != kGlyphMarker) {
            ++x;
        }
        const int32_t offset = x;
        while (x < w && row[x] == kGlyphMarker) {
            ++x;
        }
        // The offset goes in first, so if the second append fails, GlyphCount, which counts
        // widths, still covers only glyphs that have an offset. Widths are kept in 8 bits, so a
        // marker run must not exceed 255 columns.
        if (!m_offsets.Append(uint16_t(offset)) || !m_widths.Append(uint8_t((x - offset) & 255))) {
            return false;
        }
    }
    return true;
}

/*
====================
BitmapFont::GlyphIndex
====================
*/
int32_t BitmapFont::GlyphIndex(uint8_t code) const
{
    // Adding 224 modulo 256 subtracts 32: code 65 gives 289 & 255 = 33. Codes below 32 land on 224
    // to 255, beyond a table of up to 224 glyphs, and give -1.
    const int32_t index = (code + 224) & 255;
    return index < m_widths.Count() ? index : -1;
}

/*
====================
BitmapFont::LineHeight
====================
*/
int32_t BitmapFont::LineHeight() const
{
    // Row 0 holds the markers and is no part of a glyph: a strip 17 rows high with line spacing 2
    // gives 16 + 2 = 18.
    return int32_t(m_height) - 1 + m_lineSpacing;
}

/*
====================
BitmapFont::CharWidth
====================
*/
int32_t BitmapFont::CharWidth(uint8_t code) const
{
    const int32_t glyph = GlyphIndex(code);
    // A code without a glyph takes no room, not even the letter spacing, just as DrawSpan skips it
    // without moving x.
    return glyph < 0 ? 0 : m_widths[glyph] + m_letterSpacing;
}

/*
====================
BitmapFont::SpanWidth
====================
*/
int32_t BitmapFont::SpanWidth(const char* text, int32_t length) const
{
    int32_t width = 0;
    for (int32_t i = 0; i < length; ++i) {
        width += CharWidth(uint8_t(text[i]));
    }
    return width;
}

/*
====================
BitmapFont::TextWidth
====================
*/
int32_t BitmapFont::TextWidth(const char* text) const
{
    return text == nullptr ? 0 : SpanWidth(text, int32_t(strlen(text)));
}

/*
====================
BitmapFont::WordWidth
====================
*/
int32_t BitmapFont::WordWidth(const char* text) const
{
    if (text == nullptr) {
        return 0;
    }
    const char* blank = strchr(text, ' ');
    // A text that starts with a blank gives 0. Only ' ' ends the word; tabs and line ends are
    // measured as part of it.
    return SpanWidth(text, blank != nullptr ? int32_t(blank - text) : int32_t(strlen(text)));
}

/*
====================
BitmapFont::AverageCharWidth
====================
*/
int32_t BitmapFont::AverageCharWidth() const
{
    // A font without glyphs has no average (and must not divide by zero).
    return GlyphCount() > 0 ? int32_t(m_width) / GlyphCount() : 0;
}

/*
====================
BitmapFont::GetStyle
====================
*/
void BitmapFont::GetStyle(FontStyle* style) const
{
    // Copies the same fields that SetStyle writes, so a style can be saved, changed and put back.
    // The target and both spacings are not part of it.
    style->drawMode = m_drawMode;
    style->shadow = m_shadow;
    style->shadowDx = m_shadowDx;
    style->shadowDy = m_shadowDy;
    style->shadowColour = m_shadowColour;
    style->textColour = m_textColour;
    style->pattern = m_pattern;
}

/*
====================
BitmapFont::SetStyle
====================
*/
void BitmapFont::SetStyle(const FontStyle& style)
{
    m_drawMode = style.drawMode;
    m_shadow = style.shadow;
    m_shadowDx = style.shadowDx;
    m_shadowDy = style.shadowDy;
    m_shadowColour = style.shadowColour;
    m_textColour = style.textColour;
    // Only the pointer is kept, so the pattern surface must live as long as DrawGlyph may use it.
    m_pattern = style.pattern;
}

/*
====================
BitmapFont::DrawGlyph

The cell is the glyph's columns from row 1 to the bottom of the strip.
====================
*/
void BitmapFont::DrawGlyph(Surface* dst, int glyph, int x, int y)
{
    if (dst == nullptr || glyph < 0 || glyph >= GlyphCount()) {
        return;
    }
    const int sx = m_offsets[glyph];
    const int w = m_widths[glyph];
    const int h = int(m_height) - 1;
    switch (m_drawMode) {
    case FontKeyed:
        dst->BlitKeyedRect(*this, sx, 1, w, h, x, y, kColourKey);
        break;
    case FontTinted:
        if (m_shadow) {
            // The shadow goes down first so that the glyph covers it where the two overlap.
            dst->BlitTintedRect(*this, m_shadowColour, sx, 1, w, h, x + m_shadowDx, y + m_shadowDy);
        }
        dst->BlitTintedRect(*this, m_textColour, sx, 1, w, h, x, y);
        break;
    case FontPatterned:
        // Nothing to show through the glyphs: nothing is drawn, the shadow neither.
        if (m_pattern == nullptr) {
            break;
        }
        if (m_shadow) {
            dst->BlitTintedRect(*this, m_shadowColour, sx, 1, w, h, x + m_shadowDx, y + m_shadowDy);
        }
        dst->BlitMaskedRect(*m_pattern, *this, sx, 1, w, h, x, y);
        break;
    case FontOpaque:
        dst->BlitRect(*this, sx, 1, w, h, x, y);
        if (m_shadow) {
            // Here the shadow flag fills the letter gap instead: at x = 100 with w = 8 and spacing
            // 2 the rectangle runs from 108 to 110, so no background shows between opaque cells.
            dst->FillRect(x + w, y, x + w + m_letterSpacing, y + h, m_shadowColour, 255);
        }
        break;
    default:
        break;
    }
}

/*
====================
BitmapFont::DrawSpan
====================
*/
void BitmapFont::DrawSpan(Surface* dst, int x, int y, const char* text, int32_t length)
{
    if (dst == nullptr) {
        return;
    }
    const int32_t glyphs = GlyphCount();
    // One glyph index serves both arrays, so the sprites are used only when their count matches
    // the table's.
    const bool sprites = glyphs > 0 && m_sprites.Count() == glyphs;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t code = uint8_t(text[i]);
        if (code < 32) {
            continue;
        }
        const int32_t glyph = GlyphIndex(code);
        if (glyph < 0) {
            continue;
        }
        if (sprites) {
            // This path bypasses DrawGlyph and its choice by draw mode.
            m_sprites[glyph]->Draw(dst, x, y, 255);
        } else {
            DrawGlyph(dst, glyph, x, y);
        }
        // This is the step CharWidth reports; if the two differed, centred and right-aligned text
        // would end in the wrong place.
        x += m_widths[glyph] + m_letterSpacing;
    }
}

/*
====================
BitmapFont::Trace
====================
*/
void BitmapFont::Trace(const Surface* dst, const char* text, int32_t length, int x, int y, int width) const
{
    // Only the screen's coordinates mean something to a script that taps what it saw.
    if (dst != &g_screen || length <= 0) {
        return;
    }
    char line[1024];
    // Leaves room for the terminator: 1500 bytes are cut to 1023, while the reported width still
    // covers the whole text.
    const int32_t n = length < int32_t(sizeof(line)) - 1 ? length : int32_t(sizeof(line)) - 1;
    memcpy(line, text, size_t(n));
    // The source may be a piece of a longer text, as DrawWrappedText passes it, so the copy needs
    // its own terminator.
    line[n] = 0;
    host::ReportDrawnText(line, x, y, width, LineHeight());
}

/*
====================
BitmapFont::DrawText
====================
*/
int32_t BitmapFont::DrawText(Surface* dst, int x, int y, uint32_t flags, const char* text)
{
    if (m_pixels == nullptr || text == nullptr || text[0] == 0) {
        return 0;
    }
    const int32_t length = int32_t(strlen(text));
    const int32_t width = SpanWidth(text, length);
    // Returns before dst is used, so measuring works with a null surface.
    if (flags & TextMeasure) {
        return width;
    }
    if (flags & TextCentre) {
        // A width of 51 shifts x by 25; with TextRight set as well the total is 76.
        x -= width / 2;
    }
    if (flags & TextRight) {
        x -= width;
    }
    // Comes after the alignment, so the trace gets the line's real left end.
    Trace(dst, text, length, x, y, width);
    DrawSpan(dst, x, y, text, length);
    return width;
}

/*
====================
BitmapFont::Draw
====================
*/
void BitmapFont::Draw(int x, int y, uint32_t flags, const char* text)
{
    DrawText(m_target, x, y, flags, text);
}

/*
====================
BitmapFont::BuildGlyphSprites
====================
*/
bool BitmapFont::BuildGlyphSprites(int32_t kind)
{
    // Frees the old set before the kind is checked, so a rejected kind also leaves the font
    // without sprites, drawing through DrawGlyph.
    FreeGlyphSprites();
    if (kind == 0) {
        return true;
    }
    if (m_pixels == nullptr || kind < 0 || kind > 4) {
        return false;
    }
    for (int32_t g = 0; g < GlyphCount(); ++g) {
        GlyphSprite* sprite = nullptr;
        switch (kind) {
        case 1: sprite = new (std::nothrow) MaskedGlyph; break;
        case 2: sprite = new (std::nothrow) RunGlyph; break;
        case 4: sprite = new (std::nothrow) PixelListGlyph; break;
        // The range check above leaves only kind 3 for this branch.
        default: sprite = new (std::nothrow) CopyGlyph; break;
        }
        if (sprite == nullptr || !sprite->Build(*this, m_offsets[g], 1, m_widths[g], int(m_height) - 1) ||
            !m_sprites.Append(sprite)) {
            // This sprite did not get into m_sprites, so FreeGlyphSprites cannot reach it;
            // deleting null does nothing.
            delete sprite;
            FreeGlyphSprites();
            return false;
        }
    }
    // Set only once the whole set is built; after a failure it stays 0.
    m_spriteKind = kind;
    return true;
}

/*
====================
BitmapFont::FreeGlyphSprites
====================
*/
void BitmapFont::FreeGlyphSprites()
{
    for (GlyphSprite* sprite : m_sprites) {
        delete sprite;
    }
    // With the array empty DrawSpan falls back to DrawGlyph, and a repeated call finds nothing to
    // delete.
    m_sprites.Free();
    m_spriteKind = 0;
}
