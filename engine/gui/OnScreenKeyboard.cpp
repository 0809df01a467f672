// OnScreenKeyboard: the key table and the separator scan that finds the tapped key.
#include "engine/gui/OnScreenKeyboard.h"

#include <cstring>

#include "engine/graphics/Surface.h"

namespace {

const int32_t kRowHeight = 17;
const int32_t kRows = 5;
const int32_t kScanLines[kRows] = {1, 18, 34, 50, 66};

// Character k of a row is key k; a blank is no key.
const char* const kLower[kRows] = {" 1234567890-=", " qwertyuiop[]", " asdfghjkl;'", " zxcvbnm,./", "  `\\     "};
const char* const kUpper[kRows] = {" !@#$%^&*()_+", " QWERTYUIOP{}", " ASDFGHJKL:\"", " ZXCVBNM<>?", "  ~|     "};

// Pixels outside the picture count as separators, so the scan always ends.
bool IsSeparator(const Surface& picture, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height()) {
        return true;
    }
    return picture.Row(y)[x] == 0;
}

// The key whose boundaries lie strictly either side of dx, or -1.
int32_t FindKey(const Surface& picture, int32_t ys, int32_t step, int32_t dx)
{
    int32_t left = 0;
    for (int32_t key = 0; left < picture.Width(); ++key) {
        int32_t right = left + step;
        while (!IsSeparator(picture, right, ys)) {
            right += step;
        }
        if (left < dx && dx < right) {
            return key;
        }
        if (dx <= right) {
            return -1;      // on a boundary
        }
        left = right;
    }
    return -1;
}

}  // namespace

OnScreenKeyboard::OnScreenKeyboard() : m_shift(1), m_x(0), m_y(0), m_width(0), m_height(0)
{
}

void OnScreenKeyboard::SetPlacement(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
}

void OnScreenKeyboard::Draw(Surface* dst, const Surface* lower, const Surface* upper) const
{
    const Surface* picture = m_shift ? upper : lower;
    if (dst && picture) {
        dst->Blit(*picture, m_x, m_y);
    }
}

// ================
// OnScreenKeyboard::KeyAt
// ================
int32_t OnScreenKeyboard::KeyAt(int32_t tapX, int32_t tapY, const Surface* picture, int32_t scale)
{
    if (!picture || scale < 1) {
        return -1;          // a step of 0 would never leave the first key
    }
    const int32_t dx = tapX - m_x;
    const int32_t dy = tapY - m_y;
    if (dx < 0 || dy < 0 || dx >= picture->Width() || dy >= picture->Height()) {
        return -1;
    }
    const int32_t row = dy / (kRowHeight * scale);
    if (row >= kRows) {
        return -1;
    }
    const int32_t key = FindKey(*picture, kScanLines[row] * scale, scale, dx);
    if (key < 0) {
        return -1;
    }
    if (row == 2 && key == 0) {
        m_shift ^= 1;
        return -1;
    }
    if (row == 0 && key == 13) {
        return kKeyBackspace;
    }
    if (row == 3 && key >= 11) {
        return kKeyEnter;
    }
    if (row == 4 && key == 4) {
        return kKeySpace;
    }
    const char* chars = (m_shift ? kUpper : kLower)[row];
    if (key >= int32_t(strlen(chars)) || chars[key] == ' ') {
        return -1;
    }
    return uint8_t(chars[key]);
}
