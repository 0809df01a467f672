// Application: opening and closing the display back ends and presenting the back buffer.
#include "engine/platform/Application.h"

#include <cstdlib>
#include <cstring>

#include "engine/platform/RegKey.h"
#include "host/Registry.h"

/*
====================
Application::OpenDisplay

GAPI first when asked for; any refusal there falls back to the GDI back end.
====================
*/
host::HRESULT Application::OpenDisplay() {
    // Only zero is refused here; the value itself is not used further. The GAPI path takes its
    // mode from the AppInitialMode flags and the GDI path always sets DisplayMode16.
    if (m_params.displayMode == 0) {
        SetError("Display mode not set.", host::E_FAIL);
        return host::E_FAIL;
    }
    {
        RegKey engine;
        uint32_t forceGdi = 0;
        if (engine.Open(host::HKEY_LOCAL_MACHINE, "Software\\Brmx\\Quarn Engine", host::KEY_READ) ==
                host::ERROR_SUCCESS &&
            engine.QueryDword("forcegdi", &forceGdi) == host::ERROR_SUCCESS && forceGdi != 0) {
            m_log.Write("Registry setting forcing GDI\n");
            m_params.flags &= ~(uint32_t)AppUseGapi;
        }
        // Reset first, so that a missing registry key does not leave the angle of an earlier open.
        m_gdiRotationAngle = 0;
        RegKey rotation;
        if (rotation.Open(host::HKEY_LOCAL_MACHINE, "System\\GDI\\Rotation", host::KEY_READ) == host::ERROR_SUCCESS)
            rotation.QueryDword("Angle", &m_gdiRotationAngle);
    }

    // A screen with equal sides, such as 240 x 240, allows the raw frame buffer even when the
    // creation record does not ask for it.
    m_gapi.m_allowRaw = m_params.allowRawFrameBuffer != 0 || m_params.metricsWidth == m_params.metricsHeight;
    // A failed load is only logged. Input is opened next in either case, even when the GDI back
    // end will do the drawing.
    if (!m_gapi.Load())
        m_log.Printf("gx.init FAILED last error %u\n", host::GetLastError());
    m_gapi.OpenInput();

    if (m_params.flags & AppUseGapi) {
        if (m_gapi.Open(m_window)) {
            if (m_gapi.m_ignoredRegistryBuffer)
                m_log.Write("Registry frame-buffer address ignored\n");
            if (m_gapi.m_refusedOverrides)
                m_log.Write("Registry frame-buffer geometry does not fit the display: ignored\n");
            // Widened to 64 bits before multiplying. The division drops fractions, so a depth
            // below 8 bits gives 0 and is refused just like an empty frame; 240 x 320 at 16 bits
            // gives 153600.
            const uint64_t bytes = (uint64_t)m_gapi.FrameWidth() * m_gapi.FrameHeight() * (m_gapi.FrameBitsPerPixel() / 8);
            if (bytes == 0) {
                SetError("GX pixel properties are invalid.\n", host::E_FAIL);
                return host::E_FAIL;
            }
            // The back buffer always holds one 16-bit pixel per screen pixel, whatever the frame's pixel size.
            const size_t pixels = (size_t)m_gapi.FrameWidth() * m_gapi.FrameHeight();
            // Gives back the buffer of an earlier open; free accepts null.
            free(m_gapiBuffer);
            m_gapiBuffer = (uint16_t*)calloc(pixels, sizeof(uint16_t));
            if (!m_gapiBuffer) {
                SetError("Could not allocate GX buffer.\n", host::E_OUTOFMEMORY);
                return host::E_OUTOFMEMORY;
            }
            m_params.backBuffer = m_gapiBuffer;
            if ((m_params.flags & AppNoCompareCache) == 0) {
                free(m_gapiCache);
                m_gapiCache = (uint16_t*)calloc(pixels, sizeof(uint16_t));
                if (!m_gapiCache) {
                    SetError("Could not allocate GX cache buffer.\n", host::E_OUTOFMEMORY);
                    return host::E_OUTOFMEMORY;
                }
                // The new cache and the new back buffer are both all zero, so a comparison would
                // find nothing to draw. Invalidating makes the first Present rewrite the cache.
                InvalidateScreenCache();
            }
            m_params.physicalWidth = m_gapi.FrameWidth();
            m_params.physicalHeight = m_gapi.FrameHeight();
            // The order of the tests settles conflicting flags: with 0x20 and 0x40 both set, mode
            // 64 wins. With none set the mode stays 16.
            uint32_t mode = DisplayMode16;
            if (m_params.flags & AppInitialMode64)
                mode = DisplayMode64;
            else if (m_params.flags & AppInitialMode32)
                mode = DisplayMode32;
            else if (m_params.flags & AppInitialMode128)
                mode = DisplayMode128;
            return SetDisplayMode(mode);
        }
        m_log.Write("gx.Open FAILED\n");
        m_params.flags &= ~(uint32_t)AppUseGapi;
    }

    // The GDI back end runs unrotated, whatever mode was asked for.
    m_params.displayMode = DisplayMode16;
    m_params.physicalWidth = m_params.metricsWidth;
    m_params.physicalHeight = m_params.metricsHeight;
    if (m_gdi.Create(m_window, m_params.physicalWidth, m_params.physicalHeight, m_params.gdiBitsPerPixel)) {
        m_params.backBuffer = (uint16_t*)m_gdi.Bits();
        m_params.logicalWidth = m_params.physicalWidth;
        m_params.logicalHeight = m_params.physicalHeight;
        m_params.flags |= AppGdiBuffer;
        return SetDisplayMode(DisplayMode16);
    }
    m_params.flags &= ~(uint32_t)AppGdiBuffer;
    SetError("Could not create GDI buffer.\n", host::E_FAIL);
    return host::E_FAIL;
}

host::HRESULT Application::CloseDisplay() {
    m_gapi.CloseInput();
    if (m_gapi.m_opened)
        m_gapi.Close();
    // Must come before the frees, while both owners still hold their addresses. The back buffer
    // pointer is only an alias, and one that belongs to neither back end is left alone.
    if (m_params.backBuffer == m_gapiBuffer || m_params.backBuffer == (uint16_t*)m_gdi.Bits())
        m_params.backBuffer = nullptr;
    free(m_gapiBuffer);
    free(m_gapiCache);
    m_gapiBuffer = nullptr;
    m_gapiCache = nullptr;
    m_gdi.Free();
    return host::S_OK;
}

// The pointer is borrowed: CloseDisplay frees the memory behind it. With no display open the
// result can be null together with S_OK.
host::HRESULT Application::GetBackBuffer(uint16_t** out) const {
    if (!out)
        return host::E_POINTER;
    *out = m_params.backBuffer;
    return host::S_OK;
}

/*
====================
Application::Present
====================
*/
host::HRESULT Application::Present() {
    // S_FALSE counts as success, so a caller that tests only for failure carries on. A pending
    // cache invalidation stays pending.
    if (!m_active)
        return host::S_FALSE;
    const uint32_t w = m_params.logicalWidth, h = m_params.logicalHeight;
    if (m_gapi.m_opened) {
        if (m_cacheInvalid && m_gapiCache) {
            m_cacheInvalid = 0;
            // Each 32-bit word of the cache becomes the back buffer's word plus 0x10001: every pixel differs.
            const uint16_t* back = m_params.backBuffer;
            const size_t n = (size_t)w * h;
            size_t i = 0;
            for (; i + 1 < n; i += 2) {
                // Pixels 0x1234 and 0x0005 become 0x1235 and 0x0006. A carry is harmless: 0xFFFF
                // and 0x0005 become 0x0000 and 0x0007, as the upper pixel then moves by 2.
                const uint32_t word = ((uint32_t)back[i] | ((uint32_t)back[i + 1] << 16)) + 0x10001u;
                m_gapiCache[i] = (uint16_t)word;
                m_gapiCache[i + 1] = (uint16_t)(word >> 16);
            }
            // With an odd pixel count the last one has no partner; the cast wraps 0xFFFF to 0.
            if (i < n)
                m_gapiCache[i] = (uint16_t)(back[i] + 1);
        }
        uint32_t flags = 0;
        // The flag is tested as well as the pointer, because it can be set through Params while a
        // cache is still allocated.
        if (!m_gapiCache || (m_params.flags & AppNoCompareCache))
            flags |= GapiNoCache;
        if (m_params.flags & AppSinglePixels)
            flags |= GapiSinglePixels;
        if (m_params.displayMode == DisplayMode64 || m_params.displayMode == DisplayMode128)
            flags |= GapiReversed;
        int32_t l = m_params.dirtyLeft, t = m_params.dirtyTop, r = m_params.dirtyRight, b = m_params.dirtyBottom;
        if (l == 0 && t == 0 && r == 0 && b == 0)
            l = t = r = b = -1;
        return m_gapi.Present(m_params.backBuffer, w, h, flags, l, t, r, b, m_gapiCache) ? host::S_OK : host::E_FAIL;
    }
    // The dirty rectangle and the compare cache play no part here; the whole logical screen is
    // presented.
    return m_gdi.Present(m_window, 0, 0, w, h) ? host::S_OK : host::E_FAIL;
}
