// The start-up log blocks: system facts, the GAPI display and the clocks (see SystemInfo.h).
#include "engine/platform/SystemInfo.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/platform/Application.h"
#include "engine/platform/GapiDisplay.h"
#include "engine/platform/PlatformHelpers.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/Gapi.h"
#include "host/Gdi.h"
#include "host/HostFiles.h"
#include "host/Window.h"

// Collects the lines of one block so that it reaches the log in one write.
static void Add(String& block, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Each call formats one piece and appends it, so a caller can build a block without measuring it.
// The fixed buffer holds 1023 characters and the 0; vsnprintf cuts longer text there, and then the
// line end in the format is lost too.
static void Add(String& block, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    block += line;
}

// Each query stands alone: a failed one adds its own line and the next still runs, so the block
// reaches the log whatever the device refuses to tell.
void LogSystemInfo(LogFile& log) {
    String block;
    char text[256];
    if (host::SystemParametersInfo(host::SPI_GETOEMINFO, sizeof text, text)) {
        // The last byte is forced to 0 so that %s stops inside the buffer even when the answer
        // fills all 256 bytes.
        text[sizeof text - 1] = 0;
        Add(block, "OEM: %s\n", text);
    } else {
        Add(block, "OEM: Could not get oem info.\n");
    }
    String architecture, processor;
    GetProcessorNames(architecture, processor);
    Add(block, "Processor: %s\n", processor.c_str());
    if (host::SystemParametersInfo(host::SPI_GETPLATFORMTYPE, sizeof text, text)) {
        text[sizeof text - 1] = 0;
        Add(block, "Platform: %s\n", text);
    } else {
        Add(block, "Platform: Could not get platform info.\n");
    }
    host::OsVersionInfo version = {};
    if (host::GetVersionEx(&version)) {
        version.servicePack[sizeof version.servicePack - 1] = 0;
        Add(block, "Version: %u.%u\nBuild %u\n", version.major, version.minor, version.build);
        Add(block, "Platform: %u\n", version.platformId);
        // An empty service pack text gets no line at all, so a missing "Info:" does not mean that
        // the query failed.
        if (version.servicePack[0])
            Add(block, "Info: %s\n", version.servicePack);
    } else {
        Add(block, "Could not get version info.\n");
    }
    host::MemoryStatus memory = {};
    host::GlobalMemoryStatus(&memory);
    // Multiplying by this turns bytes into units of 1048576: 268435456 bytes print as 256.00 MB.
    const double mb = 1.0 / 1048576.0;
    Add(block, "Mem load: %d\n", (int)memory.memoryLoad);
    Add(block, "Mem phys total: %.2f MB\n", (double)memory.totalPhys * mb);
    Add(block, "Mem phys avail: %.2f MB\n", (double)memory.availPhys * mb);
    Add(block, "Mem virt total: %.2f MB\n", (double)memory.totalVirtual * mb);
    Add(block, "Mem virt avail: %.2f MB\n", (double)memory.availVirtual * mb);
    uint64_t freeBytes = 0, total = 0, totalFree = 0;
    if (host::GetDiskFreeSpaceEx(host::ProgramFolder(), &freeBytes, &total, &totalFree)) {
        Add(block, "Free disk: %.2f MB\n", (double)freeBytes * mb);
        Add(block, "Total disk: %.2f MB\n", (double)total * mb);
    } else {
        Add(block, "Could not get disk info.\n");
    }
    block += "\n";
    log.Write(block.c_str());
}

// The display is only read here. The block is written at the end, after the driver query, so the
// null test can return 1 with the log untouched.
int LogDisplayInfo(LogFile& log, const GapiDisplay* display) {
    if (!display)
        return 1;
    String block;
    block += "GAPI properties:\n";
    char path[1024];
    // The path line appears only when a library is loaded and its name can be read; the properties
    // below are logged either way.
    if (display->m_library && host::GetGapiLibraryFileName(display->m_library, path, sizeof path)) {
        path[sizeof path - 1] = 0;
        Add(block, "DLL path: %s\n", path);
    }
    const host::GXDisplayProperties& p = display->m_properties;
    Add(block, "width:%d height:%d\n", (int)p.width, (int)p.height);
    Add(block, "xpitch:%d ypitch:%d\n", (int)p.xPitch, (int)p.yPitch);
    Add(block, "ffFormat:0x%08x\n", (unsigned)p.format);
    block += "format flags:\n";
    // Every bit is tested on its own, so one format can give several lines: kfDirect together with
    // kfDirect565 adds the "actual level" line and then "565". The order is that of the table, and
    // a bit without an entry shows only in the hex value above.
    struct Flag { uint32_t bit; const char* text; };
    static const Flag flags[] = {
        {host::kfLandscape, "Screen is rotated 270 degrees.\n"},
        {host::kfPalette, "Pixel values are indexes into a palette.\n"},
        {host::kfDirect, "Pixel values contain actual level information.\n"},
        {host::kfDirect555, "555\n"},
        {host::kfDirect565, "565\n"},
        {host::kfDirect888, "888\n"},
        {host::kfDirect444, "444\n"},
        {host::kfDirectInverted, "Direct Inverted\n"},
    };
    for (const Flag& f : flags)
        if (p.format & f.bit)
            block += f.text;
    Add(block, "DRAM Buffer: %d\n", display->m_dramBuffer ? 1 : 0);
    const host::GXKeyList& k = display->m_keys;
    Add(block, "vkUp:    %d\n", k.up.vk);
    Add(block, "vkDown:  %d\n", k.down.vk);
    Add(block, "vkLeft:  %d\n", k.left.vk);
    Add(block, "vkRight: %d\n", k.right.vk);
    Add(block, "vkA:     %d\n", k.a.vk);
    Add(block, "vkB:     %d\n", k.b.vk);
    Add(block, "vkC:     %d\n", k.c.vk);
    Add(block, "vkStart: %d\n", k.start.vk);
    block += "\n";
    host::RawFrameBufferInfo raw = {};
    int escape = host::GetRawFrameBuffer(&raw);
    block += "GETRAWFRAMEBUFFER info\n";
    Add(block, "ExtEscape returned %d\n", escape);
    // The return value is logged in every case, but the fields of raw only after a positive one;
    // otherwise they may still be the zeros set above and would read like real values.
    if (escape > 0) {
        // The screen's device context that the escape goes to, and where the driver says the frame lies.
        host::HDC screen = host::GetDC(nullptr);
        // Going through uintptr_t to unsigned long long fits the format at either pointer size; 08
        // is a minimum width, so a longer value is not cut.
        Add(block, "HDC %08llx\n", (unsigned long long)(uintptr_t)screen);
        // GetDC must be paired with ReleaseDC; the handle is only needed for its value in the line
        // above.
        host::ReleaseDC(nullptr, screen);
        Add(block, "cxPixels:%d cyPixels:%d\n", (int)raw.width, (int)raw.height);
        Add(block, "cxStride:%d cyStride:%d\n", (int)raw.xStride, (int)raw.yStride);
        Add(block, "pFramePointer: %08llx\n", (unsigned long long)(uintptr_t)raw.framePointer);
        Add(block, "wBPP: %u\n", (unsigned)raw.bitsPerPixel);
        Add(block, "wFormat: %u\n", (unsigned)raw.format);
    }
    block += "\n";
    log.Write(block.c_str());
    return 0;
}

// Before the Application exists g_app is null, and the call returns 1 through the null test of the
// long form.
int LogDisplayInfo() { return LogDisplayInfo(g_log, g_app ? &g_app->Gapi() : nullptr); }

void LogTimerInfo(LogFile& log) {
    int64_t freq = 0, count = 0;
    host::QueryPerformanceFrequency(&freq);
    host::QueryPerformanceCounter(&count);
    // The high and low 32 bits are printed as two numbers: 4294967301 appears as "1 5". The cast
    // to uint64_t keeps the shift unsigned.
    log.Printf("QPF: %u %u\n", (unsigned)((uint64_t)freq >> 32), (unsigned)(uint64_t)freq);
    log.Printf("QPC: %u %u\n", (unsigned)((uint64_t)count >> 32), (unsigned)(uint64_t)count);
    // The same sample as the line before, now as one number, since count is not read again.
    log.Printf("QPC: %llu\n", (unsigned long long)count);
    log.Printf("GTC: %u\n", (unsigned)host::GetTickCount());
    log.Write("\n");
}
