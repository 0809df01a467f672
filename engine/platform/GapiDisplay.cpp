// GapiDisplay: the back end that writes into the device's frame buffer through the game-display library, the
// display driver's raw frame buffer or a frame buffer that host/ describes, turned to the display mode.
#include "engine/platform/GapiDisplay.h"

#include <cstddef>
#include <cstring>
#include <strings.h>

#include "engine/platform/Application.h"
#include "engine/platform/RegKey.h"
#include "host/Device.h"

// Drives the device's screen directly: Load binds the library's entry points, Open takes the
// display full screen and settles the frame size, and Present turns the logical back buffer and
// copies it into the frame buffer. Present picks its target in a fixed order: the custom
// description, then the raw frame buffer, then the library's own. Registry overrides gathered
// during Open pass through OverrideGeometry both there and in Present, so both judge a geometry by
// the same test. Changed pixels are found through a compare cache that the caller owns and passes
// to Present.
GapiDisplay::GapiDisplay() {
    m_opened = false;
    m_customBuffer = false;
    memset(&m_custom, 0, sizeof m_custom);
    m_rawFrameBuffer = false;
    m_dramBuffer = false;
    m_window = nullptr;
    m_library = nullptr;
    m_allowRaw = true;
    m_ignoredRegistryBuffer = false;
    m_overrideFields = 0;
    memset(&m_overrides, 0, sizeof m_overrides);
    m_refusedOverrides = false;
    m_frameWidth = m_frameHeight = m_frameBits = 0;
    ForgetEntries();
}

GapiDisplay::~GapiDisplay() { Unload(); }

// Null entry pointers are how the other methods tell that a call is missing, so they must be
// cleared whenever the library goes; a stale one would point into freed code.
void GapiDisplay::ForgetEntries() {
    memset(&m_properties, 0, sizeof m_properties);
    memset(&m_keys, 0, sizeof m_keys);
    m_openDisplay = nullptr;
    m_closeDisplay = nullptr;
    m_beginDraw = nullptr;
    m_endDraw = nullptr;
    m_openInput = nullptr;
    m_closeInput = nullptr;
    m_getDisplayProperties = nullptr;
    m_getDefaultKeys = nullptr;
    m_suspend = nullptr;
    m_resume = nullptr;
    m_setViewport = nullptr;
    m_isDisplayDRAMBuffer = nullptr;
}

/*
====================
GapiDisplay::Load
====================
*/
int GapiDisplay::Load() {
    // Closes an open display and frees a library loaded earlier, whose handle would otherwise be
    // overwritten and leaked.
    Unload();
    m_library = host::LoadGapiLibrary("\\Windows\\gx.dll");
    if (!m_library)
        m_library = host::LoadGapiLibrary("gx.dll");
    if (!m_library)
        return 0;
    m_openDisplay = (host::GXOpenDisplayProc)host::GetGapiProcAddress(m_library, "GXOpenDisplay");
    m_closeDisplay = (host::GXCloseDisplayProc)host::GetGapiProcAddress(m_library, "GXCloseDisplay");
    m_beginDraw = (host::GXBeginDrawProc)host::GetGapiProcAddress(m_library, "GXBeginDraw");
    m_endDraw = (host::GXEndDrawProc)host::GetGapiProcAddress(m_library, "GXEndDraw");
    m_openInput = (host::GXOpenInputProc)host::GetGapiProcAddress(m_library, "GXOpenInput");
    m_closeInput = (host::GXCloseInputProc)host::GetGapiProcAddress(m_library, "GXCloseInput");
    m_getDisplayProperties =
        (host::GXGetDisplayPropertiesProc)host::GetGapiProcAddress(m_library, "GXGetDisplayProperties");
    m_getDefaultKeys = (host::GXGetDefaultKeysProc)host::GetGapiProcAddress(m_library, "GXGetDefaultKeys");
    m_suspend = (host::GXSuspendProc)host::GetGapiProcAddress(m_library, "GXSuspend");
    m_resume = (host::GXResumeProc)host::GetGapiProcAddress(m_library, "GXResume");
    m_setViewport = (host::GXSetViewportProc)host::GetGapiProcAddress(m_library, "GXSetViewport");
    m_isDisplayDRAMBuffer =
        (host::GXIsDisplayDRAMBufferProc)host::GetGapiProcAddress(m_library, "GXIsDisplayDRAMBuffer");
    // Only GXOpenDisplay is required here. The other entries may be null and are tested where they
    // are called.
    if (!m_openDisplay) {
        Unload();
        return 0;
    }
    host::OsVersionInfo v;
    // Versions 4.21 and 5.0 qualify, 4.20 does not. The flag only permits the raw path: Open
    // clears it again when the driver gives no frame buffer.
    if (host::GetVersionEx(&v) && m_allowRaw && ((v.major == 4 && v.minor >= 21) || v.major >= 5))
        m_rawFrameBuffer = true;
    return 1;
}

void GapiDisplay::Unload() {
    // Close calls through m_closeDisplay, so it has to run before the entries are forgotten and
    // the library is freed.
    if (m_opened)
        Close();
    ForgetEntries();
    if (m_library)
        host::FreeGapiLibrary(m_library);
    m_library = nullptr;
}

/*
====================
GapiDisplay::Open
====================
*/
int GapiDisplay::Open(host::HWND window) {
    if (!m_library && !Load())
        return 0;
    // A second Open is refused and leaves the open display as it is.
    if (m_opened)
        return 0;
    if (!m_openDisplay(window, host::GX_FULLSCREEN)) {
        ShowLastError();
        return 0;
    }
    // Without this entry m_properties stays all zero, and the 16 bit test below then refuses the
    // device.
    if (m_getDisplayProperties)
        m_properties = m_getDisplayProperties();
    m_window = window;
    // m_opened is still false here, so Close would do nothing; the display just opened is
    // therefore closed through the entry itself.
    if (m_properties.bitsPerPixel != 16 || (m_properties.format & host::kfDirect565) == 0) {
        if (m_closeDisplay)
            m_closeDisplay();
        host::MessageBox(window, "This application only supports 16 bit 565 color devices.", "Error", 0);
        return 0;
    }
    if (m_getDefaultKeys)
        m_keys = m_getDefaultKeys(host::GX_NORMALKEYS);
    m_dramBuffer = m_isDisplayDRAMBuffer && m_isDisplayDRAMBuffer() == 1;
    ApplyOverrides();
    // For a custom buffer the frame size was already set by SetCustomBuffer.
    if (!m_customBuffer) {
        host::RawFrameBufferInfo raw;
        // When the raw query fails, the flag is dropped so that Present goes to the library's
        // frame buffer too, matching the size stored here.
        if (m_rawFrameBuffer && host::GetRawFrameBuffer(&raw) > 0) {
            // A negative size becomes 0 instead of wrapping to a huge unsigned number.
            m_frameWidth = raw.width > 0 ? (uint32_t)raw.width : 0;
            m_frameHeight = raw.height > 0 ? (uint32_t)raw.height : 0;
            m_frameBits = raw.bitsPerPixel;
        } else {
            m_rawFrameBuffer = false;
            m_frameWidth = m_properties.width;
            m_frameHeight = m_properties.height;
            m_frameBits = m_properties.bitsPerPixel;
        }
    }
    // The back buffer is made for the frame size the overrides leave.
    if (m_overrideFields) {
        // Signed 64-bit values hold negative pitches and large products. Pitches are in bytes and
        // are halved into steps of 16-bit pixels, so 480 bytes become a step of 240.
        int64_t w = m_frameWidth, h = m_frameHeight, xs, ys;
        if (m_customBuffer) {
            xs = m_custom.xPitch / 2;
            ys = m_custom.yPitch / 2;
        } else {
            host::RawFrameBufferInfo raw;
            const bool haveRaw = m_rawFrameBuffer && host::GetRawFrameBuffer(&raw) > 0;
            xs = haveRaw ? raw.xStride / 2 : m_properties.xPitch / 2;
            ys = haveRaw ? raw.yStride / 2 : m_properties.yPitch / 2;
        }
        const uint32_t geometry = GapiOverrideWidth | GapiOverrideHeight | GapiOverrideXPitch | GapiOverrideYPitch;
        // Only the size is kept, since Present works out the steps again for each frame. A false
        // answer also comes when no geometry was given, so the refusal is noted only if a geometry
        // bit is set.
        if (OverrideGeometry(&w, &h, &xs, &ys)) {
            m_frameWidth = (uint32_t)w;
            m_frameHeight = (uint32_t)h;
        } else if (m_overrideFields & geometry) {
            m_refusedOverrides = true;
        }
    }
    m_opened = true;
    return 1;
}

/*
====================
GapiDisplay::ApplyOverrides

A frame-buffer address from the registry or from a table of device models would be written to blindly, so the
address is never taken from there: only host/ (or a test) hands one over, with memory it owns. A "buffer" value that
is present is only noted, for the log. The rest of the description (begin and end draw, width, height, pitches) is
kept and applied where the frame buffer can honour it.
====================
*/
int GapiDisplay::ApplyOverrides() {
    // Cleared before the key is opened, so that a missing key leaves no overrides from an earlier
    // Open. A missing key is not a failure.
    m_overrideFields = 0;
    memset(&m_overrides, 0, sizeof m_overrides);
    m_refusedOverrides = false;
    RegKey key;
    if (key.Open(host::HKEY_LOCAL_MACHINE, "Software\\Brmx\\Quarn Engine", host::KEY_READ) != host::ERROR_SUCCESS)
        return 1;
    uint32_t buffer = 0;
    m_ignoredRegistryBuffer = key.QueryDword("buffer", &buffer) == host::ERROR_SUCCESS && buffer != 0;
    struct Field {
        const char* name;
        uint32_t    bit;
        uint32_t*   value;
    };
    // The pitches are signed but read as DWORDs with the same bits: 0xFFFFFE20 arrives as -480, a
    // frame buffer that runs backwards.
    const Field fields[] = {
        {"begindraw", GapiOverrideBeginDraw, &m_overrides.beginDraw},
        {"enddraw", GapiOverrideEndDraw, &m_overrides.endDraw},
        {"width", GapiOverrideWidth, &m_overrides.width},
        {"height", GapiOverrideHeight, &m_overrides.height},
        {"xpitch", GapiOverrideXPitch, reinterpret_cast<uint32_t*>(&m_overrides.xPitch)},
        {"ypitch", GapiOverrideYPitch, reinterpret_cast<uint32_t*>(&m_overrides.yPitch)},
    };
    // A bit records that the value was present, not that it is non-zero, so a registry 0 can
    // switch begin or end draw off.
    for (const Field& f : fields)
        if (key.QueryDword(f.name, f.value) == host::ERROR_SUCCESS)
            m_overrideFields |= f.bit;
    // The custom description's own switches follow the registry where it gives them.
    if (m_overrideFields & GapiOverrideBeginDraw)
        m_custom.beginDraw = m_overrides.beginDraw;
    if (m_overrideFields & GapiOverrideEndDraw)
        m_custom.endDraw = m_overrides.endDraw;
    return 1;
}

/*
====================
GapiDisplay::OverrideGeometry
====================
*/
bool GapiDisplay::OverrideGeometry(int64_t* width, int64_t* height, int64_t* xStep, int64_t* yStep) const {
    const uint32_t geometry = GapiOverrideWidth | GapiOverrideHeight | GapiOverrideXPitch | GapiOverrideYPitch;
    if ((m_overrideFields & geometry) == 0)
        return false;
    // The candidates stay in locals until they pass the range check, so a refusal never leaves the
    // caller with a half-replaced geometry.
    int64_t w = *width, h = *height, xs = *xStep, ys = *yStep;
    if ((m_overrideFields & GapiOverrideWidth) && m_overrides.width)
        w = m_overrides.width;
    if ((m_overrideFields & GapiOverrideHeight) && m_overrides.height)
        h = m_overrides.height;
    // Tested after halving: a pitch of 1 byte would give a step of 0 and put all pixels of a row
    // in one place, so it counts as not given.
    if ((m_overrideFields & GapiOverrideXPitch) && m_overrides.xPitch / 2)
        xs = m_overrides.xPitch / 2;
    if ((m_overrideFields & GapiOverrideYPitch) && m_overrides.yPitch / 2)
        ys = m_overrides.yPitch / 2;
    // The pixels a geometry addresses, as offsets from its first pixel: the new ones must lie within the old.
    auto span = [](int64_t fw, int64_t fh, int64_t sx, int64_t sy, int64_t* lo, int64_t* hi) {
        // For 240x320 with steps 1 and 240, ax is 239 and ay is 76560, giving offsets 0 to 76799.
        // With an x step of -1 the range is -239 to 76560.
        const int64_t ax = (fw - 1) * sx, ay = (fh - 1) * sy;
        *lo = (ax < 0 ? ax : 0) + (ay < 0 ? ay : 0);
        *hi = (ax > 0 ? ax : 0) + (ay > 0 ? ay : 0);
    };
    // Empty sizes would make the spans meaningless, and the upper limit keeps the products of the
    // new geometry far inside 64 bits.
    if (w <= 0 || h <= 0 || *width <= 0 || *height <= 0 || w > 0xFFFF || h > 0xFFFF)
        return false;
    int64_t lo, hi, foundLo, foundHi;
    span(w, h, xs, ys, &lo, &hi);
    span(*width, *height, *xStep, *yStep, &foundLo, &foundHi);
    // Against a found range of 0 to 76799, a height of 160 ends at 38399 and is accepted, while a
    // width of 320 with unchanged steps ends at 76879 and is refused.
    if (lo < foundLo || hi > foundHi)
        return false;
    *width = w;
    *height = h;
    *xStep = xs;
    *yStep = ys;
    return true;
}

// The library stays loaded and its entries bound, so Open can follow without another Load.
int GapiDisplay::Close() {
    if (!m_opened)
        return 0;
    if (m_closeDisplay)
        m_closeDisplay();
    m_opened = false;
    return 1;
}

// Only the pointer is copied, so the memory must outlive every Present that uses it. A null
// address selects the raw or library path again and leaves the frame size alone.
void GapiDisplay::SetCustomBuffer(const GapiCustomBuffer& buffer) {
    m_custom = buffer;
    m_customBuffer = buffer.address != nullptr;
    if (m_customBuffer) {
        m_frameWidth = buffer.width;
        m_frameHeight = buffer.height;
        m_frameBits = buffer.bitsPerPixel;
    }
}

// The frame size keeps its last values until the next Open sets them.
void GapiDisplay::ClearCustomBuffer() {
    memset(&m_custom, 0, sizeof m_custom);
    m_customBuffer = false;
}

int GapiDisplay::OpenInput() { return m_openInput ? m_openInput() : 0; }
int GapiDisplay::CloseInput() { return m_closeInput ? m_closeInput() : 0; }
int GapiDisplay::Suspend() { return m_suspend ? m_suspend() : 0; }
int GapiDisplay::Resume() { return m_resume ? m_resume() : 0; }

namespace {

// Writes logical pixels [x0, x1) of one row. `dst` is where logical x = 0 of the row lands and `step` the
// frame-buffer distance (in pixels) from one logical x to the next.
void CopyRun(const uint16_t* src, uint16_t* cache, uint16_t* dst, ptrdiff_t step, int x0, int x1, bool pairs,
             bool useCache) {
    int x = x0;
    // A run from 0 to 5 moves pixels 0-1 and 2-3 here and leaves pixel 4 to the loop below.
    if (pairs) {
        // Two pixels at a time, compared as one 32-bit word: x in the low half, x + 1 in the high half.
        for (; x + 1 < x1; x += 2) {
            const uint32_t word = (uint32_t)src[x] | ((uint32_t)src[x + 1] << 16);
            if (useCache) {
                // If either pixel differs, both are written and both cache entries updated.
                const uint32_t old = (uint32_t)cache[x] | ((uint32_t)cache[x + 1] << 16);
                if (old == word)
                    continue;
                cache[x] = src[x];
                cache[x + 1] = src[x + 1];
            }
            // Two separate stores, because the neighbours lie `step` apart in the frame buffer and
            // are adjacent only when it is 1 or -1.
            dst[x * step] = (uint16_t)word;
            dst[(x + 1) * step] = (uint16_t)(word >> 16);
        }
    }
    // Single pixels, and the last pixel of an odd-width row.
    for (; x < x1; ++x) {
        if (useCache) {
            if (cache[x] == src[x])
                continue;
            cache[x] = src[x];
        }
        dst[x * step] = src[x];
    }
}

void CopyRow(const uint16_t* src, uint16_t* cache, uint16_t* dst, ptrdiff_t step, int x0, int x1, bool pairs,
             bool useCache) {
    // With a step of 1 the frame row has the same order as the source row, so one block copy does
    // it.
    if (!useCache && step == 1) {
        memcpy(dst + x0, src + x0, (size_t)(x1 - x0) * 2);
        return;
    }
    // The cache pointer may be null on this path; passing false keeps CopyRun from touching it.
    if (!useCache) {
        CopyRun(src, cache, dst, step, x0, x1, pairs, false);
        return;
    }
    // Most of a frame is unchanged: groups of 16 pixels that match the cache are passed over whole.
    const int kGroup = 16;
    int x = x0;
    while (x < x1) {
        // The last group may be short: 40 pixels go as 16, 16 and 8.
        const int end = x + kGroup < x1 ? x + kGroup : x1;
        if (memcmp(src + x, cache + x, (size_t)(end - x) * 2) != 0)
            CopyRun(src, cache, dst, step, x, end, pairs, true);
        x = end;
    }
}

} // namespace

/*
====================
GapiDisplay::Present
====================
*/
int GapiDisplay::Present(const uint16_t* back, uint32_t width, uint32_t height, uint32_t flags, int32_t left,
                         int32_t top, int32_t right, int32_t bottom, uint16_t* cache) {
    if (!m_opened || !back)
        return 0;

    enum { CaseCustom, CaseRaw, CaseLibrary } source;
    uint16_t* frame = nullptr;
    int64_t fw = 0, fh = 0, xs = 0, ys = 0;
    if (m_customBuffer && m_custom.address) {
        source = CaseCustom;
        // The result is ignored because the address comes from the description.
        if (m_custom.beginDraw && m_beginDraw)
            m_beginDraw();
        frame = m_custom.address;
        fw = m_custom.width;
        fh = m_custom.height;
        xs = m_custom.xPitch / 2;
        ys = m_custom.yPitch / 2;
    } else if (m_rawFrameBuffer) {
        source = CaseRaw;
        host::RawFrameBufferInfo raw;
        // The raw frame buffer is queried at each present and needs no begin or end draw, so
        // leaving here has nothing to undo.
        if (host::GetRawFrameBuffer(&raw) <= 0)
            return 0;
        frame = (uint16_t*)raw.framePointer;
        fw = raw.width;
        fh = raw.height;
        xs = raw.xStride / 2;
        ys = raw.yStride / 2;
    } else {
        source = CaseLibrary;
        const host::GXDisplayProperties p = m_getDisplayProperties ? m_getDisplayProperties() : m_properties;
        fw = p.width;
        fh = p.height;
        xs = p.xPitch / 2;
        ys = p.yPitch / 2;
        // The library's frame address comes from GXBeginDraw alone; without that entry the present
        // fails below.
        frame = m_beginDraw ? (uint16_t*)m_beginDraw() : nullptr;
    }
    if (!frame)
        return 0;

    // The answer is not needed: a refused override leaves the geometry found, and the present goes
    // on with that.
    OverrideGeometry(&fw, &fh, &xs, &ys);

    // Balances the begin call for the chosen source. Every return from here on has to go through
    // it, or the library would be left in the middle of a draw.
    auto finish = [&]() {
        if ((source == CaseCustom && m_custom.endDraw && m_endDraw) || (source == CaseLibrary && m_endDraw))
            m_endDraw();
    };
    // A description without a usable geometry has nothing defined to write: refuse it.
    if (fw <= 0 || fh <= 0 || xs == 0 || ys == 0) {
        finish();
        return 0;
    }

    const int W = (int)width, H = (int)height;
    if (flags & GapiWholeBuffer) {
        left = top = 0;
        right = W;
        bottom = H;
    }
    // -1 stands for the full extent on its side, such as right = W. Other negative values are
    // clamped to 0, so a right of -2 gives an empty rectangle.
    if (left == -1) left = 0;
    if (right == -1) right = W;
    if (top == -1) top = 0;
    if (bottom == -1) bottom = H;
    left = left < 0 ? 0 : left > W ? W : left;
    right = right < 0 ? 0 : right > W ? W : right;
    top = top < 0 ? 0 : top > H ? H : top;
    bottom = bottom < 0 ? 0 : bottom > H ? H : bottom;

    const bool pairs = (flags & GapiSinglePixels) == 0;
    // Pixels written without the cache are not recorded in it, so a caller that mixes both modes
    // must bring its cache up to date itself.
    const bool useCache = cache && (flags & GapiNoCache) == 0;
    const bool reversed = (flags & GapiReversed) != 0;
    if (pairs) {
        // Widens the rectangle to whole pairs: 3 to 7 becomes 2 to 8. At an odd right border it
        // stays at W, and CopyRun moves the last pixel singly.
        if ((left & 1) && left > 0) --left;
        if ((right & 1) && right < W) ++right;
    }

    // A 320x240 back buffer on a 240x320 frame is turned. For a square one both are true, and the
    // unturned branches win.
    const bool same = fw == W && fh == H;
    const bool turned = fw == H && fh == W;
    if (same || turned) {
        for (int y = top; y < bottom; ++y) {
            // Where logical x = 0 of this row lands, and the step for each logical x.
            int64_t origin, step;
            // With a 240x320 frame and steps 1 and 240, row 0 of the half turn starts at 76799 and
            // walks back by 1. Turned, it starts at 76560 and steps by -240 to end at 0; turned
            // and reversed, it starts at 239 and steps by 240 to end at 76799.
            if (same && !reversed)       { origin = (int64_t)y * ys;                            step = xs;  }
            else if (same)               { origin = (fw - 1) * xs + (fh - 1 - y) * ys;          step = -xs; }
            else if (!reversed)          { origin = (int64_t)y * xs + (fh - 1) * ys;            step = -ys; }
            else                         { origin = (fw - 1 - y) * xs;                          step = ys;  }
            // Back buffer and cache both hold W pixels per row without padding, in logical order.
            // The cache knows nothing of the direction, so after a change of GapiReversed
            // unchanged pixels would be skipped although their place has moved.
            CopyRow(back + (size_t)y * W, useCache ? cache + (size_t)y * W : nullptr, frame + origin,
                    (ptrdiff_t)step, left, right, pairs, useCache);
        }
    }
    finish();
    return 1;
}
