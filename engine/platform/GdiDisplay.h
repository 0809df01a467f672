// GdiDisplay: the display back end over a memory DIB (16 or 32 bits per pixel) that is blitted to the window.
#pragma once
#include <cstdint>
#include "host/Gdi.h"

class GdiDisplay {
public:
                        GdiDisplay();
                        ~GdiDisplay();

    int                 Create(host::HWND window, uint32_t width, uint32_t height, uint32_t bitsPerPixel);  // 1 on success
    void                Free();
    // Copies the buffer to the window: 1:1 when the client area has exactly width x height, else stretched.
    int                 Present(host::HWND window, int32_t sourceX, int32_t sourceY, uint32_t width, uint32_t height);

    void*               Bits() const { return m_bits; }

    host::HDC           m_memoryDC;
    void*               m_bits;
    host::HBITMAP       m_section;
    uint32_t            m_width;
    uint32_t            m_height;
    uint32_t            m_bitsPerPixel;
};
