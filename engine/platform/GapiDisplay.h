// GapiDisplay: the display back end that writes the back buffer straight into the device's frame buffer, turned
// to the display mode, touching only the pixels that changed since the last present (compare cache).
#pragma once
#include <cstdint>
#include "host/Gapi.h"

// Flags of GapiDisplay::Present.
enum GapiPresentFlags : uint32_t {
    GapiReversed     = 0x1,     // half turn (modes 64 and 128)
    GapiWholeBuffer  = 0x4,     // ignore the rectangle
    GapiNoCache      = 0x8,     // write every pixel of the rectangle
    GapiSinglePixels = 0x10     // move pixels one by one instead of in pairs
};

// A frame buffer described by hand instead of by the library. Only host/ or a test supplies one: an address from
// outside (registry, built-in tables) is never written to.
struct GapiCustomBuffer {
    uint16_t* address;
    uint32_t  beginDraw;        // call GXBeginDraw before writing
    uint32_t  endDraw;          // call GXEndDraw after writing
    uint32_t  width;
    uint32_t  height;
    uint32_t  bitsPerPixel;
    int32_t   xPitch;           // bytes
    int32_t   yPitch;           // bytes
};

// The registry values GapiDisplay::ApplyOverrides found.
enum GapiOverride : uint32_t {
    GapiOverrideBeginDraw = 0x1,
    GapiOverrideEndDraw   = 0x2,
    GapiOverrideWidth     = 0x4,
    GapiOverrideHeight    = 0x8,
    GapiOverrideXPitch    = 0x10,
    GapiOverrideYPitch    = 0x20
};

class GapiDisplay {
public:
                        GapiDisplay();
                        ~GapiDisplay();

    int                 Load();                 // 1 when the library and its GXOpenDisplay were found
    void                Unload();
    bool                IsLoaded() const { return m_library != nullptr; }
    int                 Open(host::HWND window);  // 1 on success
    int                 ApplyOverrides();
    int                 Close();
    // Copies the rectangle of the W x H logical back buffer to the frame buffer; 1 on success (also when the frame
    // buffer's size matches neither W x H nor H x W and nothing is copied), 0 on failure.
    int                 Present(const uint16_t* back, uint32_t width, uint32_t height, uint32_t flags,
                                int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t* cache);

    // Frame size found at open (raw answer or display properties).
    uint32_t            FrameWidth() const { return m_frameWidth; }
    uint32_t            FrameHeight() const { return m_frameHeight; }
    uint32_t            FrameBitsPerPixel() const { return m_frameBits; }

    void                SetCustomBuffer(const GapiCustomBuffer& buffer);   // host-supplied memory only
    void                ClearCustomBuffer();

    // Entry calls that exist only when the library provides them; each answers 0 when it is missing.
    int                 OpenInput();
    int                 CloseInput();
    int                 Suspend();
    int                 Resume();

    bool                        m_opened;
    bool                        m_customBuffer;
    GapiCustomBuffer            m_custom;
    bool                        m_rawFrameBuffer;
    bool                        m_dramBuffer;
    host::HWND                  m_window;
    host::GapiLibrary*          m_library;
    host::GXDisplayProperties   m_properties;
    host::GXKeyList             m_keys;         // all 0 until the display is opened
    host::GXOpenDisplayProc          m_openDisplay;
    host::GXCloseDisplayProc         m_closeDisplay;
    host::GXBeginDrawProc            m_beginDraw;
    host::GXEndDrawProc              m_endDraw;
    host::GXOpenInputProc            m_openInput;
    host::GXCloseInputProc           m_closeInput;
    host::GXGetDisplayPropertiesProc m_getDisplayProperties;
    host::GXGetDefaultKeysProc       m_getDefaultKeys;
    host::GXSuspendProc              m_suspend;
    host::GXResumeProc               m_resume;
    host::GXSetViewportProc          m_setViewport;
    host::GXIsDisplayDRAMBufferProc  m_isDisplayDRAMBuffer;
    bool                        m_allowRaw;
    bool                        m_ignoredRegistryBuffer;    // a registry frame-buffer address was present
    // The registry's description (everything but the address): which fields it gave (GapiOverride bits) and their
    // values. A geometry is used only where it stays inside the frame buffer found; otherwise it is refused.
    uint32_t                    m_overrideFields;
    GapiCustomBuffer            m_overrides;
    bool                        m_refusedOverrides;         // a registry geometry did not fit the frame buffer
    uint32_t                    m_frameWidth;
    uint32_t                    m_frameHeight;
    uint32_t                    m_frameBits;

private:
    void                ForgetEntries();
    // Replaces the geometry found (frame size and steps in pixels) by the registry's non-zero values when every
    // pixel they address lies inside what was found; false (nothing changed) otherwise.
    bool                OverrideGeometry(int64_t* width, int64_t* height, int64_t* xStep, int64_t* yStep) const;
};
