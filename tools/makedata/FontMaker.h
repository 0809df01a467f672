// FontMaker: renders font strips (every glyph for codes 32..255 side by side under a marker row) from TrueType
// fonts through FreeType, with the colours, outline and shadow baked in and the key 0xF81F around the glyphs.
#pragma once

#include "DataSet.h"

#include <cstdint>
#include <string>

struct FontStyle {
    const char* name;      // file name the game loads, e.g. "fonts\Arial 14.bmp"
    const char* face;      // TrueType file below the font folder
    int pixelSize;         // nominal size in pixels (the em)
    int outline;           // outline thickness in pixels (0 none)
    uint32_t top, bottom;  // fill colour gradient from the cell's top to its bottom
    uint32_t edge;         // outline colour, or the colour anti-aliased edges fade to without an outline
    bool shadow;           // a one-pixel drop shadow in the edge colour (fonts without outline)
    bool mono;             // hinted one-bit rendering for pixel-crisp small text
    int extraSpacing;      // pixels added to every advance
};

class FontMaker {
public:
    explicit FontMaker(std::string fontFolder);
    ~FontMaker();
    bool Ok() const { return m_library != nullptr; }
    // Renders one strip into the data set; false when the face cannot be loaded.
    bool Make(DataSet& out, const FontStyle& style);
    // Renders a text line for labels (contact sheet) into an 8-bit coverage buffer.
    int RenderLine(const char* text, int pixelSize, std::vector<uint8_t>& coverage, int& width, int& height);

private:
    std::string m_folder;
    void* m_library = nullptr;
};

// Every strip the game loads, in all three screen-width sets.
extern const FontStyle kFontStyles[];
extern const int kFontStyleCount;

// Text drawn into a canvas with a TrueType face (labels on buttons, logos, keyboards).
enum TextAlign { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };
struct TextPaint {
    const char* face = "DejaVuSans-Bold.ttf";
    int pixelSize = 12;
    Rgba colour = Rgba{1, 1, 1, 1};
    Rgba colourBottom = Rgba{-1, 0, 0, 0};  // r < 0: no gradient
    int outline = 0;
    Rgba outlineColour = Rgba{0, 0, 0, 1};
    int align = AlignCentre;
};
// Draws one line with its baseline at y (x by the alignment); returns the width.
int DrawText(Canvas& c, float x, float y, const char* text, const TextPaint& paint);
void SetTextFontFolder(const std::string& folder);
