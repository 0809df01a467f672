// BitmapFont: text drawn from a font strip, one 565 picture holding every glyph side by side under a marker row that
// tells where each glyph starts and how wide it is. Measures and draws single lines with alignment flags, prints
// formatted text (always drawn as plain text), and lays out word-wrapped paragraphs in a box. Every string drawn on
// g_screen is reported to the drawn-text trace.
#pragma once
#include <cstdint>
#include "engine/core/GrowArray.h"
#include "engine/graphics/FontStyle.h"
#include "engine/graphics/Surface.h"

class GlyphSprite;

// Text flags; both alignment bits may be set, their shifts then add up.
const uint32_t TextCentre = 1;      // x is the centre
const uint32_t TextRight = 2;       // x is the right end
const uint32_t TextMeasure = 4;     // measure only, draw nothing

enum FontDrawMode {
    FontKeyed = 0,                  // coloured cells, 0xF81F transparent
    FontTinted = 1,                 // coverage cells in m_textColour
    FontPatterned = 2,              // coverage cells showing m_pattern
    FontOpaque = 3                  // coloured cells copied whole
};

// Colour of the marker runs in row 0 of a strip.
const uint16_t kGlyphMarker = 0x07FF;

class BitmapFont : public Surface {
public:
                    BitmapFont();
                    ~BitmapFont();

    // Glyph table from the marker row of the strip; false without strip pixels or when an array cannot grow.
    bool            BuildGlyphTable();
    int32_t         GlyphCount() const { return m_widths.Count(); }
    int32_t         GlyphIndex(uint8_t code) const;         // -1 when the code has no glyph

    void            SetTarget(Surface* target) { m_target = target; }
    Surface*        Target() const { return m_target; }
    void            SetLetterSpacing(int32_t pixels) { m_letterSpacing = pixels; }
    void            SetLineSpacing(int32_t pixels) { m_lineSpacing = pixels; }
    int32_t         LetterSpacing() const { return m_letterSpacing; }
    int32_t         LineSpacing() const { return m_lineSpacing; }
    int32_t         LineHeight() const;                     // strip height - 1 + line spacing

    int32_t         CharWidth(uint8_t code) const;          // glyph width + letter spacing, 0 without a glyph
    int32_t         TextWidth(const char* text) const;      // includes the spacing after the last glyph
    int32_t         WordWidth(const char* text) const;      // TextWidth up to the first blank
    int32_t         AverageCharWidth() const;               // strip width / glyph count

    void            GetStyle(FontStyle* style) const;
    void            SetStyle(const FontStyle& style);

    // One line of plain text; the measured width (also when clipped or measure-only).
    int32_t         DrawText(Surface* dst, int x, int y, uint32_t flags, const char* text);
    void            Draw(int x, int y, uint32_t flags, const char* text);   // on the target; not a format
    int32_t         Print(int x, int y, uint32_t flags, const char* format, ...)
                        __attribute__((format(printf, 5, 6)));
    int32_t         PrintTo(Surface* dst, int x, int y, uint32_t flags, const char* format, ...)
                        __attribute__((format(printf, 6, 7)));

    // Word-wrapped layout in a box (-1: no limit; a character limit below 0: none). Paragraphs end at "\r\n",
    // words at single blanks. endPos: offset of the first character not laid out; widest: widest line. The number
    // of lines: one per wrap and one per paragraph.
    int32_t         DrawWrappedText(Surface* dst, int x, int y, int boxWidth, int boxHeight, uint32_t flags,
                                    const char* text, int32_t* endPos, int32_t* widest, int32_t charLimit);
    int32_t         PrintWrappedTo(Surface* dst, int x, int y, int boxWidth, int boxHeight, uint32_t flags,
                                   const char* format, ...) __attribute__((format(printf, 8, 9)));
    int32_t         PrintWrapped(int x, int y, int boxWidth, int boxHeight, const char* format, ...)
                        __attribute__((format(printf, 6, 7)));
    int32_t         WrappedHeight(const char* text, int boxWidth, int32_t* widest);
    // The expansion broken into lines first ("\r\n" before each word that would pass the box width, words wider
    // than the box split between characters), then drawn wrapped on the target; the number of lines.
    int32_t         PrintHardWrapped(int x, int y, int boxWidth, int boxHeight, const char* format, ...)
                        __attribute__((format(printf, 6, 7)));

    // One glyph's cell drawn by the draw mode at (x, y).
    void            DrawGlyph(Surface* dst, int glyph, int x, int y);

    // Pre-built glyph sprites (kind 1 masked, 2 runs, 3 copies, 4 pixel lists; 0 frees them); false when one
    // cannot be built.
    bool            BuildGlyphSprites(int32_t kind);
    void            FreeGlyphSprites();

    GrowArray<uint8_t>      m_widths;           // width of glyph k (code 32 + k)
    GrowArray<uint16_t>     m_offsets;          // first strip column of glyph k
    Surface*                m_target;
    int32_t                 m_letterSpacing;
    int32_t                 m_lineSpacing;
    int32_t                 m_spriteKind;
    uint32_t                m_drawMode;         // FontDrawMode
    uint8_t                 m_shadow;
    int32_t                 m_shadowDx;
    int32_t                 m_shadowDy;
    uint16_t                m_shadowColour;
    uint16_t                m_textColour;
    const Surface*          m_pattern;
    GrowArray<GlyphSprite*> m_sprites;

private:
    int32_t         SpanWidth(const char* text, int32_t length) const;
    // Draws length bytes of text at (x, y) without alignment or trace.
    void            DrawSpan(Surface* dst, int x, int y, const char* text, int32_t length);
    // The drawn-text trace: strings drawn on the screen, with their box.
    void            Trace(const Surface* dst, const char* text, int32_t length, int x, int y, int width) const;
};
