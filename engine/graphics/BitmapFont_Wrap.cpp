// BitmapFont: the word-wrapped layout. Paragraphs end at "\r\n" and words at single blanks; words are measured and
// drawn in place (no copy of the text, no allocation), and every offset is taken from the text itself, so the end
// position a pager gets back always matches the caller's text.
#include <cstring>
#include "engine/graphics/BitmapFont.h"

namespace {

// The next piece of [start, end) up to the delimiter; false when nothing is left. A delimiter at the very end
// gives no empty piece, doubled ones give empty pieces.
bool NextPiece(const char* text, int32_t end, int32_t* start, const char* delimiter, int32_t* pieceEnd)
{
    if (*start >= end) {
        return false;
    }
    const int32_t delimiterLength = int32_t(strlen(delimiter));
    int32_t i = *start;
    while (i < end && !(i + delimiterLength <= end && memcmp(text + i, delimiter, size_t(delimiterLength)) == 0)) {
        ++i;
    }
    *pieceEnd = i;
    return true;
}

} // namespace

/*
====================
BitmapFont::DrawWrappedText
====================
*/
int32_t BitmapFont::DrawWrappedText(Surface* dst, int x, int y, int boxWidth, int boxHeight, uint32_t flags,
                                    const char* text, int32_t* endPos, int32_t* widest, int32_t charLimit)
{
    if (m_pixels == nullptr || text == nullptr) {
        return 0;
    }
    if (widest != nullptr) {
        *widest = 0;
    }
    const bool measure = (flags & TextMeasure) != 0;
    const int32_t length = int32_t(strlen(text));
    const int32_t lineHeight = LineHeight();
    const int32_t space = CharWidth(' ');
    const int x0 = x;
    const int y0 = y;
    int penX = x0;
    int penY = y0;
    int32_t lines = 0;
    int32_t stopAt = -1;

    int32_t paragraph = 0;
    int32_t paragraphEnd = 0;
    while (stopAt < 0 && NextPiece(text, length, &paragraph, "\r\n", &paragraphEnd)) {
        const int32_t nextParagraph = paragraphEnd + 2 < length ? paragraphEnd + 2 : length;
        penX = x0;
        if (flags & TextCentre) {
            penX = x0 - SpanWidth(text + paragraph, paragraphEnd - paragraph) / 2;
        }
        if (flags & TextRight) {
            penX -= SpanWidth(text + paragraph, paragraphEnd - paragraph);
        }
        int32_t wordsOnLine = 0;
        // The line being built, for the drawn-text trace: its first and last drawn character and its left end.
        int32_t lineFirst = -1;
        int32_t lineLast = -1;
        int lineX = penX;

        int32_t word = paragraph;
        int32_t wordEnd = paragraph;
        while (NextPiece(text, paragraphEnd, &word, " ", &wordEnd)) {
            const int32_t wordLength = wordEnd - word;
            const int32_t ww = SpanWidth(text + word, wordLength);
            if (boxWidth != -1 && penX + ww > x0 + boxWidth && wordsOnLine > 0) {
                if (lineFirst >= 0) {
                    Trace(measure ? nullptr : dst, text + lineFirst, lineLast - lineFirst, lineX, penY,
                          penX - space - lineX);
                }
                penX = x0;
                penY += lineHeight;
                ++lines;
                wordsOnLine = 0;
                lineFirst = -1;
                if (boxHeight != -1 && penY >= y0 + boxHeight) {
                    stopAt = word;
                    break;
                }
            }
            // The character limit shows the first charLimit characters; the layout itself never changes.
            int32_t shown = wordLength;
            if (charLimit >= 0) {
                shown = word >= charLimit ? 0 : (word + wordLength <= charLimit ? wordLength : charLimit - word);
            }
            if (!measure && shown > 0) {
                DrawSpan(dst, penX, penY, text + word, shown);
                if (lineFirst < 0) {
                    lineFirst = word;
                    lineX = penX;
                }
                lineLast = word + shown;
            }
            if (widest != nullptr && penX + ww - x0 > *widest) {
                *widest = penX + ww - x0;
            }
            ++wordsOnLine;
            penX += ww + space;
            word = wordEnd + 1;
        }
        if (lineFirst >= 0) {
            Trace(measure ? nullptr : dst, text + lineFirst, lineLast - lineFirst, lineX, penY, penX - space - lineX);
        }
        penX = x0;
        penY += lineHeight;
        ++lines;
        paragraph = nextParagraph;
        if (stopAt < 0 && boxHeight != -1 && penY + lineHeight >= y0 + boxHeight) {
            stopAt = nextParagraph;
        }
    }
    if (endPos != nullptr) {
        *endPos = stopAt >= 0 ? stopAt : length;
    }
    return lines;
}

/*
====================
BitmapFont::WrappedHeight
====================
*/
int32_t BitmapFont::WrappedHeight(const char* text, int boxWidth, int32_t* widest)
{
    return DrawWrappedText(m_target, 0, 0, boxWidth, -1, TextMeasure, text, nullptr, widest, -1) * LineHeight();
}
