// GdiDisplay: a memory DIB section (top-down, 565 or 888 bit fields) that is blitted to the main window.
#include "engine/platform/GdiDisplay.h"

// Keeps an off-screen DIB section selected into a memory DC; callers draw through Bits, and
// Present blits the result to a window. Present fails until Create has succeeded. Create with an
// accepted depth frees the former buffer first, so a pointer from Bits lasts only until the next
// such Create or Free.
GdiDisplay::GdiDisplay()
    : m_memoryDC(nullptr), m_bits(nullptr), m_section(nullptr), m_width(0), m_height(0), m_bitsPerPixel(0) {}

GdiDisplay::~GdiDisplay() { Free(); }

int GdiDisplay::Create(host::HWND window, uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    // Tested before Free, so an unsupported depth leaves the present buffer intact.
    if (bitsPerPixel != 16 && bitsPerPixel != 32)
        return 0;
    Free();
    host::BitmapInfo info;
    info.width = (int32_t)width;
    info.height = -(int32_t)height;         // rows top-down
    info.planes = 1;
    info.bitCount = (uint16_t)bitsPerPixel;
    info.compression = host::BI_BITFIELDS;
    if (bitsPerPixel == 16) {
        info.redMask = 0xF800;
        info.greenMask = 0x07E0;
        info.blueMask = 0x001F;
    } else {
        info.redMask = 0xFF0000;
        info.greenMask = 0xFF00;
        info.blueMask = 0xFF;
    }
    // The window's DC serves only as the model for the memory DC and is given back at once.
    host::HDC windowDC = host::GetDC(window);
    if (!windowDC)
        return 0;
    m_memoryDC = host::CreateCompatibleDC(windowDC);
    host::ReleaseDC(window, windowDC);
    if (!m_memoryDC)
        return 0;
    void* bits = nullptr;
    m_section = host::CreateDIBSection(m_memoryDC, &info, host::DIB_RGB_COLORS, &bits);
    // Free also disposes of the memory DC made above.
    if (!m_section || !bits) {
        Free();
        return 0;
    }
    host::SelectObject(m_memoryDC, m_section);
    m_bits = bits;
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    return 1;
}

void GdiDisplay::Free() {
    // GDI does not delete a bitmap that is still selected into a DC, so the DC goes first.
    if (m_memoryDC) {
        host::SelectObject(m_memoryDC, nullptr);
        host::DeleteDC(m_memoryDC);
    }
    if (m_section)
        host::DeleteObject(m_section);
    m_memoryDC = nullptr;
    m_bits = nullptr;
    m_section = nullptr;
    m_width = m_height = m_bitsPerPixel = 0;
}

int GdiDisplay::Present(host::HWND window, int32_t sourceX, int32_t sourceY, uint32_t width, uint32_t height) {
    if (!m_memoryDC || !window)
        return 0;
    host::RECT client;
    if (!host::GetClientRect(window, &client))
        return 0;
    host::HDC dc = host::GetDC(window);
    if (!dc)
        return 0;
    // The source offsets count only in the 1:1 case; a client area of another size receives the
    // whole buffer.
    const int cw = client.right - client.left, ch = client.bottom - client.top;
    bool ok;
    if (cw == (int)width && ch == (int)height)
        ok = host::BitBlt(dc, 0, 0, (int)width, (int)height, m_memoryDC, sourceX, sourceY);
    else
        ok = host::StretchBlt(dc, 0, 0, cw, ch, m_memoryDC, 0, 0, (int)m_width, (int)m_height);
    host::ReleaseDC(window, dc);
    return ok ? 1 : 0;
}
